#include "pages/NeutronDlgPage.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include "model/CrackSampling.h"
#include "model/files/OutsideText.h"
#include "pages/ControlPlacement.h"
#include "pages/DistributionEditor.h"
#include "pages/TableEditor.h"
#include "platform/UiServices.h"
#include "core/VorlikApp.h"

namespace vorlik {

namespace {

namespace Id = DistributionEditorId;

const char kUnit[] = "×10^19 n/cm^2";
const char kMapFilter[] =
    "PASCAL4 照射量分布マップデータファイル(*.csv)|*.csv|FAVOR 照射量分布マップデータファイル(*.in)|*.in||";

NeutronData& Neutron() { return theApp.InputDocument.neutron; }

}  // namespace

CNeutronDlgPage::CNeutronDlgPage(PageHost* host, QWidget* parent) : CTemplateDlgPage(kDialogId, host, parent) {
    AddDistributionEditor(*this, 0, 0);
    SetItemTextAndEnable(1, Id::Group, "中性子照射量（E>1MeV）");
    AddLabel(-1, "EFPY", 8, 14, 36, 12);
    AddEdit(1800, 48, 12, 48, 12, Qt::AlignRight);
    AddLabel(-1, "年", 100, 14, 36, 12);
    AddLabel(-1, "分布タイプ", 6, 30, 42, 12);
    PlaceControls(*this, {
                             {Id::Group, 0, 0, 160, 172},
                             {Id::Kind, 48, 28, kKindComboWidth, 13},
                             {Id::FirstCaption, 8, 46, 36, 12},
                             {Id::SecondCaption, 8, 62, 36, 12},
                             {Id::MaxCaption, 8, 78, 36, 12},
                             {Id::MinCaption, 8, 94, 36, 12},
                             {Id::First, 48, 45, 48, 12},
                             {Id::Second, 48, 61, 48, 12},
                             {Id::Maximum, 48, 77, 48, 12},
                             {Id::Minimum, 48, 93, 48, 12},
                             {Id::FirstUnit, 98, 47, 67, 12},
                             {Id::MaxUnit, 98, 79, 67, 12},
                             {Id::MinUnit, 98, 95, 67, 12},
                             {Id::Delete, 100, 60, 40, 12},
                             {Id::List, 4, 108, 152, 60},
                         });
    SetItemTextAndEnable(1, Id::FirstUnit, "×10^19n/cm^2");
    AddLabel(-1, "照射量分布マップ", 2, 178, 64, 12);
    AddEdit(3100, 66, 176, 242, 12)->setReadOnly(true);
    auto* set = AddButton(3101, "設　定", 312, 176, 48, 12);
    auto* clear = AddButton(3102, "解　除", 364, 176, 48, 12);
    connect(set, &QPushButton::clicked, this, [this]() { OnBnClickedFluenceMapSet(); });
    connect(clear, &QPushButton::clicked, this, [this]() { OnBnClickedFluenceMapClear(); });
    connect(ControlAs<QComboBox>(Id::Kind), &QComboBox::currentIndexChanged, this,
            [this]() { OnDistributionKindChanged(*this, SelectedRow); });
    connect(ControlAs<QPushButton>(Id::Delete), &QPushButton::clicked, this,
            [this]() { OnDeleteDistributionRow(*this, &Neutron().neutron_irradiation, SelectedRow); });

    // What OnInitDialog does.
    EditingControlId = 0;
    SelectedRow = 0;
    SelectComboItem(1, Id::Kind, 0);
}

bool CNeutronDlgPage::MapLoaded() { return !Neutron().Map.Path.empty(); }

std::string CNeutronDlgPage::EditChangeLine(int id) const {
    switch (id) {
        case Id::First:
        case Id::Second: return "中性子照射量の分布パラメータを変更しました。";
        case Id::Maximum: return "中性子照射量の最大値を変更しました。";
        case Id::Minimum: return "中性子照射量の最小値を変更しました。";
        case 1800: return "EFPY を変更しました。";
        default: return std::string();
    }
}

void CNeutronDlgPage::ExchangeEfpy(int revert) {
    NeutronData& neutron = Neutron();
    const int enable = InputEnabled() && !MapLoaded() ? 1 : 0;
    ExchangeVariable(revert, enable, 1800, neutron.plant_efpy, "%g");
    ExchangeControlText(1, 0, 3100, neutron.Map.Path);
}

void CNeutronDlgPage::ExchangeControls(int revert) {
    NeutronData& neutron = Neutron();
    RandomVariable& fluence = neutron.neutron_irradiation;
    const int enable = InputEnabled();
    Control(3101)->setEnabled(enable != 0);
    Control(3102)->setEnabled(enable != 0);
    ExchangeEfpy(revert);

    if (!MapLoaded()) {
        const DistributionTexts formed = ExchangeDistribution(*this, revert, enable, SelectedRow, &fluence);
        if (revert == 0) StoreDistribution(fluence, formed);
        UpdateFluenceCaptions();
        LastPreview = PaintDistributionPreview(*this, fluence.ToString("%s %g %g"), fluence.GetMaxLimitString("%g"),
                                 fluence.GetMinLimitString("%g"), "");
        return;
    }

    // With a map the mean comes from the map: a typed standard deviation is stored as the spread of a
    // normal distribution of mean 0 without limits; a refresh alone stores nothing.
    if (revert == 0 && BoxTyped(*this, enable, Id::Second)) {
        const std::string sigma = ExchangeControlText(0, enable, Id::Second, "");
        fluence.Set(FormDistributionText("nor", "0", sigma, "", ""));
        fluence.SetMaxLimit("");
        fluence.SetMinLimit("");
    }
    // The editor shows what the run uses, a normal distribution of mean 0 and the stored spread, whatever
    // the case holds until a commit normalises it.
    RandomVariable used;
    used.Reset(RandomVariableType::Normal);
    used.Param1 = 0.0;
    used.Param2 = FluenceMapSpread(neutron);
    used.Flags = RandomVariableFlags::Defined;
    ExchangeDistribution(*this, 1, 0, SelectedRow, &used);
    ShowDistributionLimits(*this, 0, "fix", "", "");
    LastPreview = PaintDistributionPreview(*this, fluence.ToString("%s %g %g"), "", "", "READ FROM FILE");
    UpdateFluenceCaptions();
    SelectComboItem(0, Id::Kind, -1);
    Control(Id::Second)->setEnabled(enable != 0);
}

void CNeutronDlgPage::UpdateFluenceCaptions() {
    SelectComboItem(InputEnabled(), Id::Kind, -1);
    UpdateDistributionCaptions(*this, kUnit);
    if (MapLoaded()) {
        // A map allows no limits.
        for (int id : {Id::MaxCaption, Id::MinCaption, Id::MaxUnit, Id::MinUnit}) SetItemTextAndEnable(1, id, "");
    }
}

void CNeutronDlgPage::OnBnClickedFluenceMapSet() {
    FileDialogRequest request;
    request.open = true;
    request.filter = kMapFilter;
    request.defaultExtension = "csv";
    request.initialFolder = OutsideDialogFolder();
    std::string path;
    if (Ui().ChooseFile(request, path)) {
        NeutronData& neutron = Neutron();
        // The import reports its own failures; only a map that was read makes the fluence its spread.
        if (neutron.Map.ImportFluenceMap(path) == 0) neutron.TakeMeanFromMap();
    }
    update();
    UpdateControls(1);
}

void CNeutronDlgPage::OnBnClickedFluenceMapClear() {
    Neutron().Map.SetDefaults();
    update();
    UpdateControls(1);
}

void CNeutronDlgPage::OnListClick(int listId, int row) {
    if (listId != Id::List || !Control(Id::List)->isEnabled()) return;
    OnDistributionListClick(*this, &Neutron().neutron_irradiation, row, SelectedRow);
}

}  // namespace vorlik
