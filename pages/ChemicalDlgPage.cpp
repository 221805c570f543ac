#include "pages/ChemicalDlgPage.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "pages/ControlPlacement.h"
#include "pages/DistributionEditor.h"
#include "core/VorlikApp.h"

namespace vorlik {

namespace {

namespace Id = DistributionEditorId;

struct ChemistryItem {
    int radioId;
    const char* caption;
    int base;
    int copper;
    int x;  // dialog units
    int y;
    int width;
};

const ChemistryItem kItems[] = {
    // Up to the weld radios, so that the captions show whole beside the indicator.
    {1700, "母材 Cu 含有量", 1, 1, 4, 12, 72},
    {1701, "母材 Ni 含有量", 1, 0, 4, 28, 72},
    {1702, "溶接材 Cu 含有量", 0, 1, 76, 12, 82},
    {1703, "溶接材 Ni 含有量", 0, 0, 76, 28, 82},
};

const char kUnit[] = "wt%";

// The caption of a pair of flags.
std::string CaptionOfFlags(int base, int copper) {
    for (const ChemistryItem& item : kItems) {
        if ((base != 0) == (item.base != 0) && (copper != 0) == (item.copper != 0)) return item.caption;
    }
    return std::string();
}

const ChemistryItem* ItemOfCaption(const std::string& caption) {
    for (const ChemistryItem& item : kItems)
        if (caption == item.caption) return &item;
    return nullptr;
}

}  // namespace

CChemicalDlgPage::CChemicalDlgPage(PageHost* host, QWidget* parent) : CTemplateDlgPage(kDialogId, host, parent) {
    AddDistributionEditor(*this, 0, 0);
    SetItemTextAndEnable(1, Id::Group, "化学成分");
    for (const ChemistryItem& item : kItems) {
        auto* radio = AddRadio(item.radioId, item.caption, item.x, item.y, item.width, 12);
        const int id = item.radioId;
        connect(radio, &QRadioButton::clicked, this, [this, id]() { OnBnClickedChemistryItem(id); });
    }
    AddLabel(-1, "分布タイプ", 3, 46, 41, 12);
    PlaceControls(*this, {
                             {Id::Group, 0, 0, 160, 188},
                             {Id::Kind, 44, 44, kKindComboWidth, 13},
                             {Id::FirstCaption, 4, 62, 36, 12},
                             {Id::SecondCaption, 4, 78, 36, 12},
                             {Id::MaxCaption, 4, 94, 36, 12},
                             {Id::MinCaption, 4, 110, 36, 12},
                             {Id::First, 44, 60, 64, 12},
                             {Id::Second, 44, 76, 64, 12},
                             {Id::Maximum, 44, 92, 64, 12},
                             {Id::Minimum, 44, 108, 64, 12},
                             {Id::FirstUnit, 112, 62, 40, 12},
                             {Id::MaxUnit, 112, 94, 40, 12},
                             {Id::MinUnit, 112, 110, 40, 12},
                             {Id::Delete, 112, 76, 40, 12},
                             {Id::List, 4, 124, 152, 60},
                         });
    connect(ControlAs<QComboBox>(Id::Kind), &QComboBox::currentIndexChanged, this,
            [this]() { OnDistributionKindChanged(*this, SelectedRow); });
    connect(ControlAs<QPushButton>(Id::Delete), &QPushButton::clicked, this,
            [this]() { OnDeleteDistributionRow(*this, CurrentVariable(), SelectedRow); });

    // What OnInitDialog does.
    EditingControlId = 0;
    SelectedRow = 0;
    SelectChemistryItem("母材 Cu 含有量");
    SelectComboItem(1, Id::Kind, 0);
}

std::string CChemicalDlgPage::SelectChemistryItem(const std::string& caption) {
    if (!caption.empty()) {
        if (const ChemistryItem* item = ItemOfCaption(caption)) {
            BaseMetalSelected = item->base;
            CopperSelected = item->copper;
        }
        return caption;
    }
    return CaptionOfFlags(BaseMetalSelected, CopperSelected);
}

MaterialData* CChemicalDlgPage::GetChemistryMaterial(const std::string& caption) {
    const ChemistryItem* item = ItemOfCaption(caption);
    if (!item) return nullptr;
    return item->base ? &theApp.InputDocument.materials.base : &theApp.InputDocument.materials.weld;
}

RandomVariable* CChemicalDlgPage::GetChemistryVariable(MaterialData* material, const std::string& caption) {
    const ChemistryItem* item = ItemOfCaption(caption);
    if (!material || !item) return nullptr;
    return item->copper ? &material->cu_content : &material->ni_content;
}

void CChemicalDlgPage::GetChemistryTexts(MaterialData* material, const std::string& caption, std::string& text,
                                         std::string& maximum, std::string& minimum) {
    const RandomVariable* variable = GetChemistryVariable(material, caption);
    text = variable ? variable->ToString("%s %g %g") : std::string();
    maximum = variable ? variable->GetMaxLimitString("%g") : std::string();
    minimum = variable ? variable->GetMinLimitString("%g") : std::string();
}

void CChemicalDlgPage::SetChemistryTexts(MaterialData* material, const std::string& caption, const std::string& text,
                                         const std::string& maximum, const std::string& minimum) {
    RandomVariable* variable = GetChemistryVariable(material, caption);
    if (!variable) return;
    variable->Set(text);
    if (variable == &material->cu_content) {
        material->SetCuMaxLimit(maximum);
        material->SetCuMinLimit(minimum);
    } else {
        material->SetNiMaxLimit(maximum);
        material->SetNiMinLimit(minimum);
    }
}

RandomVariable* CChemicalDlgPage::CurrentVariable() {
    const std::string caption = SelectChemistryItem("");
    return GetChemistryVariable(GetChemistryMaterial(caption), caption);
}

std::string CChemicalDlgPage::EditChangeLine(int id) const {
    const std::string caption = CaptionOfFlags(BaseMetalSelected, CopperSelected);
    switch (id) {
        case Id::First:
        case Id::Second: return caption + "の分布パラメータを変更しました。";
        case Id::Maximum: return caption + "の最大値を変更しました。";
        case Id::Minimum: return caption + "の最小値を変更しました。";
        default: return std::string();
    }
}

void CChemicalDlgPage::UpdateChemistrySelectors(int revert) {
    for (const ChemistryItem& item : kItems) {
        const int marked = (BaseMetalSelected != 0) == (item.base != 0) && (CopperSelected != 0) == (item.copper != 0);
        // The radios only choose what is shown: enabled also while results exist.
        ExchangeCheck(revert, 1, item.radioId, marked);
    }
}

void CChemicalDlgPage::ExchangeControls(int revert) {
    const std::string caption = SelectChemistryItem("");
    MaterialData* material = GetChemistryMaterial(caption);
    UpdateChemistrySelectors(revert);
    RandomVariable* variable = GetChemistryVariable(material, caption);
    const DistributionTexts formed = ExchangeDistribution(*this, revert, InputEnabled(), SelectedRow, variable);
    if (revert == 0 && variable && formed.Changed) SetChemistryTexts(material, caption, formed.Text, formed.Maximum, formed.Minimum);
    std::string text, maximum, minimum;
    GetChemistryTexts(material, caption, text, maximum, minimum);
    LastPreview = PaintDistributionPreview(*this, text, maximum, minimum, "");
    UpdateChemistryCaptions();
}

void CChemicalDlgPage::UpdateChemistryCaptions() {
    SelectComboItem(InputEnabled(), Id::Kind, -1);
    UpdateDistributionCaptions(*this, kUnit);
}

void CChemicalDlgPage::OnBnClickedChemistryItem(int radioId) {
    for (const ChemistryItem& item : kItems) {
        if (item.radioId != radioId) continue;
        SelectChemistryItem(item.caption);
        AppendChangeLog(std::string(item.caption) + "を選択しました。");
        SelectedRow = 0;
        update();
        UpdateControls(1);
        return;
    }
}

void CChemicalDlgPage::OnListClick(int listId, int row) {
    if (listId != Id::List || !Control(Id::List)->isEnabled()) return;
    OnDistributionListClick(*this, CurrentVariable(), row, SelectedRow);
}

}  // namespace vorlik
