#include "pages/MaterialDlgPage.h"

#include <QPushButton>
#include <QRadioButton>

#include "core/VorlikApp.h"
#include "pages/TableEditor.h"

namespace vorlik {

namespace {

struct MaterialKind {
    int radioId;
    const char* caption;
    const char* key;
    const char* line;
};

const MaterialKind kMaterials[] = {
    {1200, "母材", "base", "母材を選択しました。"},
    {1201, "クラッド", "clad", "クラッドを選択しました。"},
    {1202, "溶接材", "weld", "溶接材を選択しました。"},
};

struct Property {
    int radioId;
    const char* caption;
    XYTable MaterialData::*table;
    const char* unit;
    // Dialog units: the radios of one row, each wide enough for its caption beside the indicator.
    int x;
    int width;
};

const Property kProperties[] = {
    {1203, "質量密度", &MaterialData::temp_density, "kg/m^3", 4, 49},
    {1204, "比熱", &MaterialData::temp_heat, "J/kg/K", 53, 33},
    {1205, "熱伝導率", &MaterialData::temp_conductivity, "W/m/K", 86, 49},
    {1206, "瞬間線膨張係数", &MaterialData::temp_expansion, "mm/mm/K", 135, 73},
    {1207, "ヤング率", &MaterialData::temp_elastic, "MPa", 208, 49},
    {1208, "ポアソン比", &MaterialData::temp_poisson, "mm/mm", 257, 57},
    {1209, "降伏応力", &MaterialData::temp_yield, "MPa", 314, 49},
    {1210, "引張強さ", &MaterialData::temp_tensile, "MPa", 363, 49},
};

// Captions are compared in radio order without Poisson's ratio, which is what any other name gives.
const Property& PropertyOfName(const std::string& name) {
    for (const Property& property : kProperties) {
        if (property.radioId != 1208 && name == property.caption) return property;
    }
    return kProperties[5];
}

}  // namespace

CMaterialDlgPage::CMaterialDlgPage(PageHost* host, QWidget* parent) : CTemplateDlgPage(kDialogId, host, parent) {
    AddGroup(-1, "材料種類", 0, 0, 416, 28);
    int x = 8;
    for (const MaterialKind& kind : kMaterials) {
        auto* radio = AddRadio(kind.radioId, kind.caption, x, 12, 64, 12);
        const int id = kind.radioId;
        connect(radio, &QRadioButton::clicked, this, [this, id]() { OnMaterialRadio(id); });
        x += kind.radioId == 1200 ? 68 : 64;
    }
    AddGroup(-1, "材料特性", 0, 32, 416, 280);
    for (const Property& property : kProperties) {
        auto* radio = AddRadio(property.radioId, property.caption, property.x, 44, property.width, 12);
        const int id = property.radioId;
        connect(radio, &QRadioButton::clicked, this, [this, id]() { OnPropertyRadio(id); });
    }
    AddLabel(-1, "温度", 8, 62, 36, 12);
    AddEdit(1211, 80, 60, 52, 12, Qt::AlignRight);
    AddLabel(-1, "℃", 136, 62, 40, 12);
    AddLabel(1022, std::string(), 8, 78, 68, 12);
    AddEdit(1212, 80, 76, 52, 12, Qt::AlignRight);
    // 44 units wide, the buttons moved right to make room, so that "mm/mm/K" shows whole.
    AddLabel(1021, std::string(), 136, 78, 44, 12);
    AddLabel(-1, "参照温度", 8, 94, 36, 12);
    AddEdit(1214, 80, 92, 52, 12, Qt::AlignRight);
    AddLabel(-1, "℃", 136, 94, 40, 12);
    auto* remove = AddButton(1032, "削　除", 180, 60, 48, 12);
    connect(remove, &QPushButton::clicked, this,
            [this]() { OnDeleteTableRow(*this, CurrentTable(), SelectedRow); });
    auto* copy = AddButton(1031, "コピー", 180, 76, 48, 12);
    connect(copy, &QPushButton::clicked, this, [this]() { OnCopyTableRows(*this, CurrentTable()); });
    AddList(1213, 4, 108, 128, 200);

    // What OnInitDialog does.
    EditingControlId = 0;
    SelectedRow = 0;
    SelectMaterialByKey("base");
    SelectProperty("質量密度");
    SetupListColumns(1213, {{"温度", 70}, {"NO PROPERTY", 100}});
}

int* CMaterialDlgPage::PropertyFlag(int index) {
    int* flags[] = {&DensitySelected, &HeatSelected,    &ConductivitySelected, &ExpansionSelected,
                    &ElasticSelected, &PoissonSelected, &YieldSelected,        &TensileSelected};
    return flags[index];
}

MaterialData* CMaterialDlgPage::SelectMaterialByKey(const std::string& key) {
    int* flags[] = {&BaseSelected, &CladSelected, &WeldSelected};
    if (!key.empty()) {
        for (int i = 0; i < 3; ++i) *flags[i] = key == kMaterials[i].key ? 1 : 0;
    }
    MaterialSet& materials = theApp.InputDocument.materials;
    MaterialData* records[] = {&materials.base, &materials.clad, &materials.weld};
    for (int i = 0; i < 3; ++i) {
        if (*flags[i]) return records[i];
    }
    return nullptr;
}

std::string CMaterialDlgPage::SelectProperty(const std::string& name) {
    if (!name.empty()) {
        for (int i = 0; i < 8; ++i) *PropertyFlag(i) = name == kProperties[i].caption ? 1 : 0;
        return name;
    }
    for (int i = 0; i < 8; ++i) {
        if (*PropertyFlag(i)) return kProperties[i].caption;
    }
    return std::string();
}

XYTable* CMaterialDlgPage::GetPropertyTable(const std::string& name, MaterialData* record) {
    if (!record) return nullptr;
    return &(record->*PropertyOfName(name).table);
}

std::string CMaterialDlgPage::GetPropertyUnit(const std::string& name) { return PropertyOfName(name).unit; }

XYTable* CMaterialDlgPage::CurrentTable() { return GetPropertyTable(SelectProperty(""), SelectMaterialByKey("")); }

std::string CMaterialDlgPage::EditChangeLine(int id) const {
    switch (id) {
        case 1211: return "選択データの温度を変更しました。";
        case 1212: return "選択データの特性値を変更しました。";
        case 1214: return "参照温度を変更しました。";
        default: return std::string();
    }
}

void CMaterialDlgPage::ExchangeControls(int revert) {
    MaterialData* record = SelectMaterialByKey("");
    XYTable* table = CurrentTable();
    const int enable = InputEnabled();
    const bool rowDeletable = table && SelectedRow >= 0 && table->Count > 0 && enable;
    ExchangeMaterialRadios(revert);
    ExchangePropertyTable(revert, enable);
    if (record) {
        ExchangeVariable(revert, 1214, record->ref_temperature, "%g");
    } else {
        ExchangeControlText(1, 0, 1214, std::string());
    }
    Control(1032)->setEnabled(rowDeletable);
    Control(1031)->setEnabled(true);
}

void CMaterialDlgPage::ExchangeMaterialRadios(int revert) {
    const int materialFlags[] = {BaseSelected, CladSelected, WeldSelected};
    for (int i = 0; i < 3; ++i) ExchangeCheck(1, 1, kMaterials[i].radioId, materialFlags[i]);
    for (int i = 0; i < 8; ++i) ExchangeCheck(1, 1, kProperties[i].radioId, *PropertyFlag(i));
    (void)revert;  // the marks always come from the page's flags
}

void CMaterialDlgPage::ExchangePropertyTable(int revert, int enable) {
    const std::string name = SelectProperty("");
    XYTable* table = CurrentTable();
    const std::string unit = GetPropertyUnit(name);
    SetItemTextAndEnable(1, 1021, unit);
    SetItemTextAndEnable(1, 1022, name);
    SetupListColumns(1213, {{"温度", 70}, {name, 100}});
    if (!table) return;
    EditTableRows(*this, revert, enable, 1213, 1211, 1212, *table, SelectedRow);
    PaintTableGraph(*this, 1213, table, "温度 [℃]", name + " [" + unit + "]");
}

void CMaterialDlgPage::OnMaterialRadio(int id) {
    for (const MaterialKind& kind : kMaterials) {
        if (kind.radioId != id) continue;
        SelectMaterialByKey(kind.key);
        update();
        UpdateControls(1);
        AppendChangeLog(kind.line);
        return;
    }
}

void CMaterialDlgPage::OnPropertyRadio(int id) {
    for (const Property& property : kProperties) {
        if (property.radioId != id) continue;
        SelectProperty(property.caption);
        AppendChangeLog(std::string(property.caption) + "を選択しました。");
        update();
        UpdateControls(1);
        return;
    }
}

void CMaterialDlgPage::OnListClick(int listId, int row) {
    if (listId != 1213 || !Control(1213)->isEnabled()) return;
    OnTableListClick(*this, CurrentTable(), row, SelectedRow);
}

}  // namespace vorlik
