#include "pages/RTemperatureDlgPage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <cmath>

#include "pages/ControlPlacement.h"
#include "pages/DistributionEditor.h"
#include "platform/NumberText.h"
#include "core/VorlikApp.h"

namespace vorlik {

namespace {

namespace Id = DistributionEditorId;

const char kBase[] = "母材";
const char kWeld[] = "溶接材";

// The two numbers after the keyword of a distribution text ("nor -20 9.4"); 0 for a missing one.
void ParametersOf(const std::string& text, double& first, double& second) {
    first = second = 0.0;
    const size_t a = text.find(' ');
    if (a == std::string::npos) return;
    const size_t b = text.find_first_not_of(' ', a);
    if (b == std::string::npos) return;
    first = CAtof(text.substr(b));
    const size_t c = text.find(' ', b);
    if (c == std::string::npos) return;
    second = CAtof(text.substr(c));
}

}  // namespace

CRTemperatureDlgPage::CRTemperatureDlgPage(PageHost* host, QWidget* parent)
    : CTemplateDlgPage(kDialogId, host, parent) {
    AddLabel(-1, "最大サンプル数", 2, 6, 58, 12);
    AddEdit(1900, 60, 4, 48, 12, Qt::AlignRight);
    AddDistributionEditor(*this, 0, 20);
    SetItemTextAndEnable(1, Id::Group, "初期関連温度");
    // Wider than 92 units, within the group, so that the captions show whole beside the indicator.
    auto* base = AddRadio(1200, "母材の初期関連温度", 4, 33, 100, 12);
    auto* weld = AddRadio(1202, "溶接材の初期関連温度", 4, 49, 100, 12);
    connect(base, &QRadioButton::clicked, this, [this]() { OnBnClickedRtndtMaterial(1200); });
    connect(weld, &QRadioButton::clicked, this, [this]() { OnBnClickedRtndtMaterial(1202); });
    AddLabel(-1, "分布タイプ", 3, 67, 41, 12);
    PlaceControls(*this, {
                             {Id::Group, 0, 20, 160, 188},
                             {Id::Kind, 44, 65, kKindComboWidth, 13},
                             {Id::FirstCaption, 4, 83, 36, 12},
                             {Id::SecondCaption, 4, 99, 36, 12},
                             {Id::MaxCaption, 4, 115, 36, 12},
                             {Id::MinCaption, 4, 131, 36, 12},
                             {Id::First, 44, 81, 64, 12},
                             {Id::Second, 44, 97, 64, 12},
                             {Id::Maximum, 44, 113, 64, 12},
                             {Id::Minimum, 44, 129, 64, 12},
                             {Id::FirstUnit, 112, 83, 40, 12},
                             {Id::MaxUnit, 112, 115, 40, 12},
                             {Id::MinUnit, 112, 131, 40, 12},
                             {Id::Delete, 112, 96, 40, 12},
                             {Id::List, 4, 144, 152, 60},
                         });
    AddLabel(-1, "予測法の標準偏差", 4, 214, 64, 12);
    AddEdit(1901, 72, 212, 56, 12, Qt::AlignRight);
    AddLabel(1029, "℃", 132, 214, 280, 12);
    AddLabel(-1, "打切り誤差", 4, 230, 64, 12);
    AddEdit(1902, 72, 228, 56, 12, Qt::AlignRight);
    AddLabel(-1, "σ", 132, 230, 28, 12);
    // Wider than 88 units (nothing stands to its right), so that the caption shows whole.
    auto* parentChild = AddCheck(1903, "Parent/Child を考慮", 72, 244, 92, 12);
    connect(parentChild, &QCheckBox::clicked, this, [this]() { ToggleParentChild(); });

    connect(ControlAs<QComboBox>(Id::Kind), &QComboBox::currentIndexChanged, this,
            [this]() { OnDistributionKindChanged(*this, SelectedRow); });
    connect(ControlAs<QPushButton>(Id::Delete), &QPushButton::clicked, this, [this]() {
        MaterialData* material = GetMaterialByName(SelectMaterial(""));
        OnDeleteDistributionRow(*this, material ? &material->initial_rtndt : nullptr, SelectedRow);
    });

    // What OnInitDialog does.
    EditingControlId = 0;
    SelectedRow = 0;
    SelectMaterial(kBase);
    SelectComboItem(1, Id::Kind, 0);
}

std::string CRTemperatureDlgPage::SelectMaterial(const std::string& caption) {
    if (!caption.empty()) {
        BaseMetalSelected = caption == kBase ? 1 : 0;
        return caption;
    }
    return BaseMetalSelected ? kBase : kWeld;
}

MaterialData* CRTemperatureDlgPage::GetMaterialByName(const std::string& caption) {
    if (caption == kBase) return &theApp.InputDocument.materials.base;
    if (caption == kWeld) return &theApp.InputDocument.materials.weld;
    return nullptr;
}

std::string CRTemperatureDlgPage::EditChangeLine(int id) const {
    const std::string caption = BaseMetalSelected ? kBase : kWeld;
    switch (id) {
        case Id::First:
        case Id::Second: return caption + "の初期関連温度の分布パラメータを変更しました。";
        case Id::Maximum: return caption + "の初期関連温度の最大値を変更しました。";
        case Id::Minimum: return caption + "の初期関連温度の最小値を変更しました。";
        case 1900: return "最大サンプル数を変更しました。";
        case 1901: return "予測法の標準偏差を変更しました。";
        case 1902: return "打切り誤差を変更しました。";
        default: return std::string();
    }
}

void CRTemperatureDlgPage::ExchangeControls(int revert) {
    const std::string caption = SelectMaterial("");
    MaterialData* material = GetMaterialByName(caption);
    RtndtSettings& settings = theApp.RtndtSettings;
    const int enable = InputEnabled();
    RandomVariable* rtndt = material ? &material->initial_rtndt : nullptr;

    ExchangeCheck(revert, 1, 1200, BaseMetalSelected);
    ExchangeCheck(revert, 1, 1202, BaseMetalSelected ? 0 : 1);
    ExchangeVariable(revert, 1900, theApp.InputDocument.materials.max_sample, "%d");
    SetCheckAndEnable(revert, enable, 1903, settings.ConsiderParentAndChild);

    // Normal: what the refresh shows (revert 1) or the kind chosen in the combo (revert 0).
    const std::string shownKind =
        revert ? (rtndt ? rtndt->ToString("%s %g %g").substr(0, 3) : std::string())
               : KeywordOfCaption(SelectComboString(Control(Id::Kind)->isEnabled() ? 1 : 0, Id::Kind, ""));
    const bool normal = revert ? (shownKind == "Nor") : (shownKind == "nor");
    const int settingsEnable = enable && normal ? 1 : 0;
    for (int id : {1901, 1902}) {
        RandomVariable& variable = id == 1901 ? settings.PredictiveDeviation : settings.ErrorLimit;
        ExchangeVariable(revert, settingsEnable, id, variable, "%g");
    }

    DistributionTexts formed = ExchangeDistribution(*this, revert, enable, SelectedRow, rtndt);
    std::string maximum = formed.Maximum;
    std::string minimum = formed.Minimum;
    if (normal) {
        double mean = 0.0;
        double sigma = 0.0;
        // The shown text (revert 1) or the committed tokens: typed texts, else exact values.
        ParametersOf(formed.Text, mean, sigma);
        // The prediction deviation at its exact value; an empty box counts as 0.
        const double predicted =
            settings.PredictiveDeviation.IsDefined() ? settings.PredictiveDeviation.Get(-1) : 0.0;
        combined_ = std::hypot(sigma, predicted);
        SetItemTextAndEnable(1, 1029, CFormat("℃ -> 各評価時期の標準偏差 = %.1f ℃", combined_));
        const bool limitsCommitted = revert == 0 && (formed.Changed || StoresEdit(1901) || StoresEdit(1902));
        if (limitsCommitted) {
            const bool truncated = !settings.ErrorLimit.ToString("%g").empty();
            const double t = settings.ErrorLimit.Get(-1);
            maximum = truncated ? CFormat("%g", mean + t * combined_) : std::string();
            minimum = truncated ? CFormat("%g", mean - t * combined_) : std::string();
            ExchangeControlText(1, 0, Id::Maximum, maximum);
            ExchangeControlText(1, 0, Id::Minimum, minimum);
            if (rtndt) {
                formed.Maximum = maximum;
                formed.Minimum = minimum;
                if (formed.Changed) {
                    StoreDistribution(*rtndt, formed);
                } else {
                    // Only the limits move; the distribution keeps its exact values.
                    rtndt->SetMaxLimit(maximum);
                    rtndt->SetMinLimit(minimum);
                }
            }
        }
        // Computed, never typed.
        Control(Id::Maximum)->setEnabled(false);
        Control(Id::Minimum)->setEnabled(false);
    } else {
        combined_ = 0.0;
        SetItemTextAndEnable(1, 1029, "℃");
        if (revert == 0 && rtndt) StoreDistribution(*rtndt, formed);
    }

    // The preview shows what is stored now; a normal one with the combined deviation.
    std::string previewText = rtndt ? rtndt->ToString("%s %g %g") : std::string();
    const std::string previewMax = rtndt ? rtndt->GetMaxLimitString("%g") : std::string();
    const std::string previewMin = rtndt ? rtndt->GetMinLimitString("%g") : std::string();
    if (normal && rtndt && rtndt->Type == RandomVariableType::Normal && !previewText.empty() &&
        previewText.find("--") == std::string::npos) {
        const double predicted =
            settings.PredictiveDeviation.IsDefined() ? settings.PredictiveDeviation.Get(-1) : 0.0;
        previewText = CFormat("nor %g %g", rtndt->Param1, std::hypot(rtndt->Param2, predicted));
    }
    LastPreview = PaintDistributionPreview(*this, previewText, previewMax, previewMin, "");
    UpdateRtndtCaptions();
}

void CRTemperatureDlgPage::UpdateRtndtCaptions() { UpdateDistributionCaptions(*this, "℃"); }

void CRTemperatureDlgPage::OnBnClickedRtndtMaterial(int radioId) {
    const std::string caption = radioId == 1200 ? kBase : kWeld;
    SelectMaterial(caption);
    AppendChangeLog(caption + "を選択しました。");
    SelectedRow = 0;
    update();
    UpdateControls(1);
}

void CRTemperatureDlgPage::ToggleParentChild() {
    int& flag = theApp.RtndtSettings.ConsiderParentAndChild;
    flag = flag == 0 ? 1 : 0;
    AppendChangeLog("Parent/Child 考慮フラグを変更しました。");
}

void CRTemperatureDlgPage::OnListClick(int listId, int row) {
    if (listId != Id::List || !Control(Id::List)->isEnabled()) return;
    MaterialData* material = GetMaterialByName(SelectMaterial(""));
    OnDistributionListClick(*this, material ? &material->initial_rtndt : nullptr, row, SelectedRow);
}

}  // namespace vorlik
