#include "pages/WeldDlgPage.h"

#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>

#include "core/VorlikApp.h"
#include "pages/TableEditor.h"

namespace vorlik {

namespace {

struct Component {
    int radioId;
    const char* caption;
    int base;
    int circumferential;
    XYTable ResidualStressData::*table;
    int x;  // dialog units
    int y;
};

const Component kComponents[] = {
    {1506, "母材部周方向応力", 1, 1, &ResidualStressData::base_girth, 212, 60},
    {1507, "母材部軸方向応力", 1, 0, &ResidualStressData::base_axial, 296, 60},
    {1508, "溶接部周方向応力", 0, 1, &ResidualStressData::weld_girth, 212, 76},
    {1509, "溶接部軸方向応力", 0, 0, &ResidualStressData::weld_axial, 296, 76},
};

struct WeldLine {
    int id;
    RandomVariable PlantData::*variable;
    const char* format;
};

const WeldLine kWeldLines[] = {
    {1500, &PlantData::girth_width, "%g"},
    {1501, &PlantData::axial_width, "%g"},
    {1502, &PlantData::girth_division, "%d"},
    {1503, &PlantData::axial_division, "%d"},
};

}  // namespace

CWeldDlgPage::CWeldDlgPage(PageHost* host, QWidget* parent) : CTemplateDlgPage(kDialogId, host, parent) {
    AddGroup(-1, "溶接線情報", 0, 0, 416, 44);
    AddLabel(-1, "周方向溶接線の幅", 8, 14, 64, 12);
    AddEdit(1500, 76, 12, 64, 12, Qt::AlignRight);
    AddLabel(-1, "mm", 144, 14, 16, 12);
    AddLabel(-1, "軸方向溶接線の幅", 8, 30, 64, 12);
    AddEdit(1501, 76, 28, 64, 12, Qt::AlignRight);
    AddLabel(-1, "mm", 144, 30, 16, 12);
    AddLabel(-1, "胴部の軸方向分割数", 164, 14, 72, 12);
    AddEdit(1503, 240, 12, 64, 12, Qt::AlignRight);
    AddLabel(-1, "胴部の周方向分割数", 164, 30, 72, 12);
    AddEdit(1502, 240, 28, 64, 12, Qt::AlignRight);
    auto* off = AddCheck(1511, "残留応力は考慮しない", 308, 12, 100, 12);
    connect(off, &QCheckBox::clicked, this, [this]() { ToggleResidualStress(); });
    AddGroup(-1, "溶接残留応力", 0, 48, 416, 264);
    AddLabel(-1, "半径位置", 8, 62, 36, 12);
    AddEdit(1504, 88, 60, 44, 12, Qt::AlignRight);
    AddLabel(-1, "mm", 136, 62, 16, 12);
    AddLabel(1022, std::string(), 8, 78, 76, 12);
    AddEdit(1505, 88, 76, 44, 12, Qt::AlignRight);
    // Two units further left than "mm" above, up to the buttons, so that "MPa" shows whole.
    AddLabel(-1, "MPa", 134, 78, 17, 12);
    auto* remove = AddButton(1032, "削　除", 152, 60, 48, 12);
    connect(remove, &QPushButton::clicked, this,
            [this]() { OnDeleteTableRow(*this, CurrentTable(), SelectedRow); });
    auto* copy = AddButton(1031, "コピー", 152, 76, 48, 12);
    connect(copy, &QPushButton::clicked, this, [this]() { OnCopyTableRows(*this, CurrentTable()); });
    for (const Component& component : kComponents) {
        auto* radio = AddRadio(component.radioId, component.caption, component.x, component.y, 82, 12);
        const int id = component.radioId;
        connect(radio, &QRadioButton::clicked, this, [this, id]() { OnComponentRadio(id); });
    }
    AddList(1510, 4, 92, 128, 216);

    // What OnInitDialog does.
    EditingControlId = 0;
    SelectedRow = 0;
    SelectStressComponent("母材部周方向応力");
    SetupListColumns(1510, {{"半径位置", 90}, {"応力値", 80}});
}

std::string CWeldDlgPage::SelectStressComponent(const std::string& name) {
    if (!name.empty()) {
        for (const Component& component : kComponents) {
            if (name != component.caption) continue;
            BaseStressSelected = component.base;
            CircumferentialSelected = component.circumferential;
        }
        return name;
    }
    for (const Component& component : kComponents) {
        if ((BaseStressSelected != 0) == (component.base != 0) &&
            (CircumferentialSelected != 0) == (component.circumferential != 0))
            return component.caption;
    }
    return std::string();
}

XYTable* CWeldDlgPage::CurrentTable() {
    const std::string name = SelectStressComponent("");
    for (const Component& component : kComponents) {
        if (name == component.caption) return &(theApp.InputDocument.residual.*component.table);
    }
    return nullptr;
}

std::string CWeldDlgPage::EditChangeLine(int id) const {
    switch (id) {
        case 1500: return "周方向溶接線の幅を変更しました。";
        case 1501: return "軸方向溶接線の幅を変更しました。";
        case 1502: return "周方向分割数を変更しました。";
        case 1503: return "軸方向分割数を変更しました。";
        case 1504: return "選択データの半径位置を変更しました。";
        case 1505: return "選択データの応力値を変更しました。";
        default: return std::string();
    }
}

void CWeldDlgPage::ExchangeControls(int revert) {
    ResidualStressData& residual = theApp.InputDocument.residual;
    XYTable* table = CurrentTable();
    const int editable = residual.no_residual_stress == 0 && !ResultsExist() ? 1 : 0;
    const bool rowDeletable = table && SelectedRow >= 0 && table->Count > 0 && editable;
    Control(1032)->setEnabled(rowDeletable);
    Control(1031)->setEnabled(true);
    SetCheckAndEnable(1, InputEnabled(), 1511, residual.no_residual_stress);
    for (const Component& component : kComponents) {
        const int marked = (BaseStressSelected != 0) == (component.base != 0) &&
                           (CircumferentialSelected != 0) == (component.circumferential != 0);
        ExchangeCheck(1, 1, component.radioId, marked);
    }
    ExchangeWeldLines(revert);
    const std::string name = SelectStressComponent("");
    SetItemTextAndEnable(1, 1022, name);
    if (!table) return;
    EditTableRows(*this, revert, editable, 1510, 1504, 1505, *table, SelectedRow);
    PaintTableGraph(*this, 1510, table, "半径位置 [mm]", name + " [MPa]");
}

void CWeldDlgPage::ExchangeWeldLines(int revert) {
    PlantData& plant = theApp.InputDocument.plant;
    for (const WeldLine& line : kWeldLines) ExchangeVariable(revert, line.id, plant.*line.variable, line.format);
}

void CWeldDlgPage::ToggleResidualStress() {
    ResidualStressData& residual = theApp.InputDocument.residual;
    residual.no_residual_stress = residual.no_residual_stress == 0 ? 1 : 0;
    AppendChangeLog(residual.no_residual_stress ? "溶接残留応力は考慮しません。" : "溶接残留応力は考慮します。");
    UpdateControls(1);
}

void CWeldDlgPage::OnComponentRadio(int id) {
    for (const Component& component : kComponents) {
        if (component.radioId != id) continue;
        SelectStressComponent(component.caption);
        AppendChangeLog(std::string(component.caption) + "を選択しました。");
        update();
        UpdateControls(1);
        return;
    }
}

void CWeldDlgPage::OnListClick(int listId, int row) {
    if (listId != 1510 || !Control(1510)->isEnabled()) return;
    OnTableListClick(*this, CurrentTable(), row, SelectedRow);
}

}  // namespace vorlik
