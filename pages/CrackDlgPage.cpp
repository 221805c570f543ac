#include "pages/CrackDlgPage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "model/files/OutsideText.h"
#include "pages/ControlPlacement.h"
#include "pages/DistributionEditor.h"
#include "pages/PageHost.h"
#include "pages/PlantDlgPage.h"
#include "platform/UiServices.h"
#include "core/VorlikApp.h"

namespace vorlik {

namespace {

namespace Id = DistributionEditorId;

struct CrackKind {
    int radioId;
    const char* caption;
    const char* token;
    bool bwrOnly;
    bool surface;
    const char* densityUnit;
    int x;  // dialog units
    int y;
    int width;
};

// In the order SelectCrackKind tests them. The outer-side embedded weld cracks are counted per area of the
// faces between base and weld metal, as the other weld kinds.
const CrackKind kKinds[] = {
    {1600, "クラッド内表面亀裂", "clad", false, true, "cracks/m^2", 4, 4, 88},
    {1601, "母材部内部亀裂", "base", false, false, "cracks/m^3", 4, 20, 88},
    {1602, "溶接部内部亀裂", "weld", false, false, "cracks/m^2", 4, 36, 88},
    {1611, "母材部外表面亀裂", "base_surf", true, true, "cracks/m^2", 100, 20, 84},
    {1612, "溶接部外表面亀裂", "weld_surf", true, true, "cracks/m^2", 100, 36, 84},
    {1613, "母材部外側内部亀裂", "base_embe", true, false, "cracks/m^3", 188, 20, 92},
    {1614, "溶接部外側内部亀裂", "weld_embe", true, false, "cracks/m^2", 188, 36, 92},
};

struct CrackQuantity {
    int radioId;
    const char* caption;
    int x;
    int y;
    int width;
};

const CrackQuantity kQuantities[] = {
    {1607, "初期亀裂深さ", 4, 88, 68},
    {1608, "初期アスペクト比", 76, 88, 80},
    {1609, "亀裂密度", 4, 104, 68},
    {1610, "初期亀裂位置", 76, 104, 80},
};

const char kDepth[] = "初期亀裂深さ";
const char kAspectRatio[] = "初期アスペクト比";
const char kDensity[] = "亀裂密度";
const char kPosition[] = "初期亀裂位置";
const char kClad[] = "クラッド内表面亀裂";
const char kVflawFilter[] = "VFLAW データファイル(*.csv)|*.csv|FAVOR データファイル(*.dat)|*.dat||";

const CrackKind* KindOfCaption(const std::string& caption) {
    for (const CrackKind& kind : kKinds)
        if (caption == kind.caption) return &kind;
    return nullptr;
}

int BwrMode() { return theApp.InputDocument.plant.plant_type; }

}  // namespace

CCrackDlgPage::CCrackDlgPage(PageHost* host, QWidget* parent) : CTemplateDlgPage(kDialogId, host, parent) {
    AddGroup(1029, "BWR モード", 92, 4, 320, 48);
    for (const CrackKind& kind : kKinds) {
        auto* radio = AddRadio(kind.radioId, kind.caption, kind.x, kind.y, kind.width, 12);
        const int id = kind.radioId;
        connect(radio, &QRadioButton::clicked, this, [this, id]() { OnBnClickedCrackKind(id); });
    }
    // One line right of the outer-side radios to the group's edge (wider than 120 units), so that the note
    // shows whole without wrapping.
    AddLabel(1030, "深さと位置は外表面からの長さとなる。", 280, 20, 131, 12);
    auto* bwr = AddCheck(1107, "BWRモード", 346, 34, 62, 14);
    connect(bwr, &QCheckBox::clicked, this, [this]() { OnBnClickedBwrMode(); });

    AddLabel(-1, "VFLAW", 4, 58, 27, 12);
    AddEdit(1604, 32, 56, 224, 12)->setReadOnly(true);
    // Three units further left and four wider than 54, so that the caption shows whole beside the box.
    auto* fix = AddCheck(1603, "固定値優先", 257, 56, 58, 12);
    connect(fix, &QCheckBox::clicked, this, [this]() { OnBnClickedFixPriority(); });
    auto* set = AddButton(1605, "設　定", 316, 56, 48, 12);
    auto* clear = AddButton(1606, "解　除", 364, 56, 48, 12);
    connect(set, &QPushButton::clicked, this, [this]() { OnBnClickedVflawSet(); });
    connect(clear, &QPushButton::clicked, this, [this]() { OnBnClickedVflawClear(); });

    AddDistributionEditor(*this, 0, 76);
    SetItemTextAndEnable(1, Id::Group, "亀裂寸法等");
    for (const CrackQuantity& quantity : kQuantities) {
        auto* radio = AddRadio(quantity.radioId, quantity.caption, quantity.x, quantity.y, quantity.width, 12);
        const int id = quantity.radioId;
        connect(radio, &QRadioButton::clicked, this, [this, id]() { OnBnClickedCrackQuantity(id); });
    }
    AddLabel(-1, "分布タイプ", 6, 122, 42, 12);
    PlaceControls(*this, {
                             {Id::Group, 0, 76, 160, 188},
                             {Id::Kind, 48, 121, kKindComboWidth, 13},
                             {Id::FirstCaption, 8, 138, 36, 12},
                             {Id::SecondCaption, 8, 154, 36, 12},
                             {Id::MaxCaption, 8, 170, 36, 12},
                             {Id::MinCaption, 8, 186, 36, 12},
                             {Id::First, 48, 136, 64, 12},
                             {Id::Second, 48, 152, 64, 12},
                             {Id::Maximum, 48, 168, 64, 12},
                             {Id::Minimum, 48, 184, 64, 12},
                             {Id::FirstUnit, 114, 138, 51, 12},
                             {Id::MaxUnit, 114, 170, 51, 12},
                             {Id::MinUnit, 114, 186, 51, 12},
                             {Id::Delete, 116, 152, 40, 12},
                             {Id::List, 4, 200, 152, 60},
                         });
    connect(ControlAs<QComboBox>(Id::Kind), &QComboBox::currentIndexChanged, this,
            [this]() { OnDistributionKindChanged(*this, SelectedRow); });
    connect(ControlAs<QPushButton>(Id::Delete), &QPushButton::clicked, this,
            [this]() { OnDeleteDistributionRow(*this, CurrentVariable(), SelectedRow); });

    // What OnInitDialog does.
    EditingControlId = 0;
    SelectedRow = 0;
    SelectCrackKind(kClad);
    SelectCrackQuantity(kDepth);
    SelectComboItem(1, Id::Kind, 0);
}

namespace {

// The page's flags in the order of the two tables above.
int CCrackDlgPage::* const kKindFlags[] = {
    &CCrackDlgPage::CladCrackSelected,     &CCrackDlgPage::BaseCrackSelected,     &CCrackDlgPage::WeldCrackSelected,
    &CCrackDlgPage::BaseSurfCrackSelected, &CCrackDlgPage::WeldSurfCrackSelected, &CCrackDlgPage::BaseEmbeCrackSelected,
    &CCrackDlgPage::WeldEmbeCrackSelected};
int CCrackDlgPage::* const kQuantityFlags[] = {&CCrackDlgPage::DepthSelected, &CCrackDlgPage::AspectRatioSelected,
                                              &CCrackDlgPage::DensitySelected, &CCrackDlgPage::PositionSelected};

}  // namespace

int* CCrackDlgPage::KindFlag(int index) { return &(this->*kKindFlags[index]); }

int CCrackDlgPage::KindFlagValue(int index) const { return this->*kKindFlags[index]; }

int* CCrackDlgPage::QuantityFlag(int index) { return &(this->*kQuantityFlags[index]); }

int CCrackDlgPage::QuantityFlagValue(int index) const { return this->*kQuantityFlags[index]; }

std::string CCrackDlgPage::SelectCrackKind(const std::string& caption) {
    if (!caption.empty()) {
        for (int i = 0; i < 7; ++i) *KindFlag(i) = caption == kKinds[i].caption ? 1 : 0;
        return caption;
    }
    return KindCaption();
}

std::string CCrackDlgPage::SelectCrackQuantity(const std::string& caption) {
    if (!caption.empty()) {
        for (int i = 0; i < 4; ++i) *QuantityFlag(i) = caption == kQuantities[i].caption ? 1 : 0;
        return caption;
    }
    return QuantityCaption();
}

std::string CCrackDlgPage::KindCaption() const {
    for (int i = 0; i < 7; ++i)
        if (KindFlagValue(i) == 1) return kKinds[i].caption;
    return std::string();
}

std::string CCrackDlgPage::QuantityCaption() const {
    for (int i = 0; i < 4; ++i)
        if (QuantityFlagValue(i) == 1) return kQuantities[i].caption;
    return std::string();
}

CrackData* CCrackDlgPage::GetCrackDataByCaption(const std::string& caption) {
    const CrackKind* kind = KindOfCaption(caption);
    return kind ? theApp.InputDocument.cracks.GetCrackData(kind->token) : nullptr;
}

std::string CCrackDlgPage::GetCrackUnit(const std::string& kind, const std::string& quantity) {
    if (quantity == kDepth || quantity == kPosition) return "mm";
    if (quantity == kDensity) {
        const CrackKind* row = KindOfCaption(kind);
        return row ? row->densityUnit : "";
    }
    return std::string();
}

RandomVariable* CCrackDlgPage::GetCrackQuantityVariable(CrackData* crack, const std::string& quantity) {
    if (!crack) return nullptr;
    if (quantity == kDepth) return &crack->crack_depth;
    if (quantity == kAspectRatio) return &crack->aspect_ratio;
    if (quantity == kDensity) return &crack->crack_density;
    if (quantity == kPosition) return &crack->crack_position;
    return nullptr;
}

void CCrackDlgPage::GetCrackQuantityTexts(CrackData* crack, const std::string& quantity, std::string& text,
                                          std::string& maximum, std::string& minimum) {
    const RandomVariable* variable = GetCrackQuantityVariable(crack, quantity);
    text = variable ? variable->ToString("%s %g %g") : std::string();
    maximum = variable ? variable->GetMaxLimitString("%g") : std::string();
    minimum = variable ? variable->GetMinLimitString("%g") : std::string();
}

void CCrackDlgPage::SetCrackQuantityTexts(CrackData* crack, const std::string& quantity, const std::string& text,
                                          const std::string& maximum, const std::string& minimum) {
    RandomVariable* variable = GetCrackQuantityVariable(crack, quantity);
    if (!variable) return;
    variable->Set(text);
    variable->SetMaxLimit(maximum);
    variable->SetMinLimit(minimum);
}

std::string CCrackDlgPage::FileNameOfPath(const std::string& path) {
    const size_t separator = path.find_last_of("\\/");
    return separator == std::string::npos ? path : path.substr(separator + 1);
}

RandomVariable* CCrackDlgPage::CurrentVariable() {
    return GetCrackQuantityVariable(GetCrackDataByCaption(KindCaption()), QuantityCaption());
}

std::string CCrackDlgPage::PreviewLabel() const {
    const CrackKind* kind = KindOfCaption(KindCaption());
    const std::string quantity = QuantityCaption();
    if (kind && kind->surface && quantity == kPosition) return "NOT USED";
    const CrackData* crack = GetCrackDataByCaption(KindCaption());
    if (quantity != kPosition && crack && !crack->vflaw.Path.empty()) return "READ FROM FILE";
    return std::string();
}

std::string CCrackDlgPage::EditChangeLine(int id) const {
    const std::string item = KindCaption() + "の" + QuantityCaption();
    switch (id) {
        case Id::First:
        case Id::Second: return item + "の分布パラメータを変更しました。";
        case Id::Maximum: return item + "の最大値を変更しました。";
        case Id::Minimum: return item + "の最小値を変更しました。";
        default: return std::string();
    }
}

void CCrackDlgPage::ExchangeControls(int revert) {
    const std::string kind = KindCaption();
    const std::string quantity = QuantityCaption();
    CrackData* crack = GetCrackDataByCaption(kind);
    UpdateCrackSelectors(revert);
    ExchangeControlText(1, 0, 1604, crack ? FileNameOfPath(crack->vflaw.Path) : std::string());

    const std::string label = PreviewLabel();
    const int editable = label.empty() && !ResultsExist() ? 1 : 0;
    RandomVariable* variable = GetCrackQuantityVariable(crack, quantity);
    const DistributionTexts formed = ExchangeDistribution(*this, revert, editable, SelectedRow, variable);
    if (revert == 0 && editable && formed.Changed)
        SetCrackQuantityTexts(crack, quantity, formed.Text, formed.Maximum, formed.Minimum);
    std::string text, maximum, minimum;
    GetCrackQuantityTexts(crack, quantity, text, maximum, minimum);
    LastPreview = PaintDistributionPreview(*this, text, maximum, minimum, label);

    if (BwrMode() == 0 && !CladCrackSelected && !BaseCrackSelected && !WeldCrackSelected) {
        // A BWR-only kind was chosen when the BWR mode went off: back to the cladding crack's depth. That
        // refresh shows the page whole; this one stops here, so its captions cannot overwrite it.
        SelectCrackKind(kClad);
        OnBnClickedCrackQuantity(1607);
        return;
    }
    UpdateCrackCaptions();
}

void CCrackDlgPage::UpdateCrackSelectors(int revert) {
    const std::string kindCaption = KindCaption();
    const CrackKind* chosen = KindOfCaption(kindCaption);
    CrackData* crack = GetCrackDataByCaption(kindCaption);
    const int enable = InputEnabled();
    Control(1605)->setEnabled(enable && crack);
    Control(1606)->setEnabled(enable && crack);
    for (int i = 0; i < 7; ++i) {
        // The radios only choose what is shown: enabled also while results exist.
        const int on = kKinds[i].bwrOnly ? BwrMode() : 1;
        ExchangeCheck(revert, on, kKinds[i].radioId, KindFlagValue(i));
    }
    for (int i = 0; i < 4; ++i) {
        const int on = kQuantities[i].radioId == 1610 ? (chosen && !chosen->surface ? 1 : 0) : 1;
        ExchangeCheck(revert, on, kQuantities[i].radioId, QuantityFlagValue(i));
    }
    SetCheckAndEnable(revert, enable, 1603, crack ? crack->fix_priority : 0);
    SetCheckAndEnable(revert, enable, 1107, BwrMode());
}

void CCrackDlgPage::UpdateCrackCaptions() {
    const std::string kind = KindCaption();
    const std::string quantity = QuantityCaption();
    const CrackKind* chosen = KindOfCaption(kind);
    const bool editable = PreviewLabel().empty() && !ResultsExist();
    SelectComboItem(editable ? 1 : 0, Id::Kind, -1);
    UpdateDistributionCaptions(*this, GetCrackUnit(kind, quantity));
    if (chosen && chosen->surface && quantity == kPosition) {
        // A surface crack has no position: no captions, no units.
        for (int id : {Id::FirstCaption, Id::SecondCaption, Id::MaxCaption, Id::MinCaption, Id::FirstUnit,
                       Id::MaxUnit, Id::MinUnit})
            SetItemTextAndEnable(1, id, "");
    }
    SetItemTextAndEnable(BwrMode(), 1029, "BWR モード");
    SetItemTextAndEnable(BwrMode(), 1030, "深さと位置は外表面からの長さになる。");
}

void CCrackDlgPage::OnBnClickedCrackKind(int radioId) {
    for (const CrackKind& kind : kKinds) {
        if (kind.radioId != radioId) continue;
        SelectCrackKind(kind.caption);
        AppendChangeLog(std::string(kind.caption) + "を選択しました。");
        SelectedRow = 0;
        update();
        UpdateControls(1);
        return;
    }
}

void CCrackDlgPage::OnBnClickedCrackQuantity(int radioId) {
    for (const CrackQuantity& quantity : kQuantities) {
        if (quantity.radioId != radioId) continue;
        SelectCrackQuantity(quantity.caption);
        AppendChangeLog(std::string(quantity.caption) + "を選択しました。");
        SelectedRow = 0;
        update();
        UpdateControls(1);
        return;
    }
}

void CCrackDlgPage::OnBnClickedFixPriority() {
    CrackData* crack = GetCrackDataByCaption(KindCaption());
    if (crack && !ResultsExist()) {
        crack->fix_priority = crack->fix_priority == 0 ? 1 : 0;
        AppendChangeLog("固定値優先フラグを変更しました。");
    }
    UpdateControls(1);
}

void CCrackDlgPage::OnBnClickedVflawSet() {
    const std::string kind = KindCaption();
    CrackData* crack = GetCrackDataByCaption(kind);
    if (crack && !ResultsExist()) {
        FileDialogRequest request;
        request.open = true;
        request.filter = kVflawFilter;
        request.defaultExtension = "csv";
        request.initialFolder = OutsideDialogFolder();
        std::string path;
        // As a case load reads it: the table kind follows from the crack kind; failures report themselves.
        if (Ui().ChooseFile(request, path)) crack->LoadVflawForCrack(path, 0, 0, kind);
    }
    update();
    UpdateControls(1);
}

void CCrackDlgPage::OnBnClickedVflawClear() {
    CrackData* crack = GetCrackDataByCaption(KindCaption());
    if (crack && !ResultsExist()) crack->vflaw.SetDefaults();
    update();
    UpdateControls(1);
}

void CCrackDlgPage::OnBnClickedBwrMode() {
    // The BWR mode belongs to the plant page: its toggle flips it and writes its lines.
    if (PageHost* host = Host()) {
        if (auto* plant = host->PageAs<CPlantDlgPage>(CPlantDlgPage::kDialogId)) plant->ToggleBwrMode();
    }
    UpdateControls(1);
}

void CCrackDlgPage::OnListClick(int listId, int row) {
    if (listId != Id::List || !Control(Id::List)->isEnabled()) return;
    OnDistributionListClick(*this, CurrentVariable(), row, SelectedRow);
}

}  // namespace vorlik
