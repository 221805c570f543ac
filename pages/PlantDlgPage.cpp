#include "pages/PlantDlgPage.h"

#include <QCheckBox>
#include <QGroupBox>

#include "core/VorlikApp.h"
#include "pages/DialogUnits.h"
#include "pages/FigurePanel.h"
#include "pages/PageFigures.h"
#include "figures/FigureCanvas.h"
#include "figures/GeometryFigure.h"

namespace vorlik {

namespace {

struct PlantEdit {
    int id;
    const char* caption;
    const char* unit;
    RandomVariable PlantData::*variable;
    const char* format;
    const char* line;
    int x;  // dialog units: caption left; the edit and unit follow
    int y;
};

// Two columns inside the group box 1021.
const PlantEdit kPlantEdits[] = {
    {1100, "母材内半径", "mm", &PlantData::body_radius, "%g", "母材内半径を変更しました。", 8, 14},
    {1101, "母材厚さ", "mm", &PlantData::base_thickness, "%g", "母材厚さを変更しました。", 8, 30},
    {1102, "クラッド厚さ", "mm", &PlantData::clad_thickness, "%g", "クラッド厚さを変更しました。", 8, 46},
    {1103, "胴部高さ", "mm", &PlantData::body_height, "%g", "胴部高さを変更しました。", 8, 62},
    {1104, "母材部の分割数", "", &PlantData::base_division, "%d", "母材部の分割数を変更しました。", 212, 14},
    {1105, "クラッド部の分割数", "", &PlantData::clad_division, "%d", "クラッド部の分割数を変更しました。", 212, 30},
    {1106, "照射温度", "℃", &PlantData::irradiation_temperature, "%g", "照射温度を変更しました。", 212, 46},
};

constexpr int kCaptionWidth = 80;
constexpr int kEditWidth = 72;

}  // namespace

CPlantDlgPage::CPlantDlgPage(PageHost* host, QWidget* parent) : CTemplateDlgPage(kDialogId, host, parent) {
    AddGroup(1021, "圧力容器情報", 0, 0, 416, 82);
    for (const PlantEdit& edit : kPlantEdits) {
        AddLabel(-1, edit.caption, edit.x, edit.y + 2, kCaptionWidth, 12);
        AddEdit(edit.id, edit.x + kCaptionWidth + 4, edit.y, kEditWidth, 12, Qt::AlignRight);
        if (*edit.unit) AddLabel(-1, edit.unit, edit.x + kCaptionWidth + kEditWidth + 8, edit.y + 2, 20, 12);
    }
    auto* bwr = AddCheck(1107, "BWRモード", 212, 62, 100, 12);
    connect(bwr, &QCheckBox::clicked, this, [this]() { ToggleBwrMode(); });
}

std::string CPlantDlgPage::EditChangeLine(int id) const {
    for (const PlantEdit& edit : kPlantEdits) {
        if (edit.id == id) return edit.line;
    }
    return std::string();
}

void CPlantDlgPage::ExchangeControls(int revert) {
    PlantData& plant = theApp.InputDocument.plant;
    ExchangePlantParameters(revert);
    PaintGeometryFigure(plant);
    SetCheckAndEnable(1, InputEnabled(), 1107, plant.plant_type);
}

void CPlantDlgPage::ExchangePlantParameters(int revert) {
    PlantData& plant = theApp.InputDocument.plant;
    for (const PlantEdit& edit : kPlantEdits) ExchangeVariable(revert, edit.id, plant.*edit.variable, edit.format);
}

QRect CPlantDlgPage::FigureArea() const {
    const FigurePanel* panel = FindPanel(*this, "geometry");
    return panel ? panel->geometry() : QRect();
}

QImage CPlantDlgPage::FigureImage() const {
    const FigurePanel* panel = FindPanel(*this, "geometry");
    return panel ? panel->Image() : QImage();
}

void CPlantDlgPage::PaintGeometryFigure(const PlantData& plant) { vorlik::PaintGeometryFigure(*this, 1021, plant); }

void CPlantDlgPage::resizeEvent(QResizeEvent* event) {
    CTemplateDlgPage::resizeEvent(event);
    PaintGeometryFigure(theApp.InputDocument.plant);
}

void CPlantDlgPage::ToggleBwrMode() {
    PlantData& plant = theApp.InputDocument.plant;
    plant.plant_type = plant.plant_type ? 0 : 1;
    if (plant.plant_type) {
        AppendChangeLog("BWR モードに変更しました。");
        AppendChangeLog("注）JEAG 4640 には準拠しませんが、外表面と外側内部の亀裂の評価が可能になります。");
    } else {
        AppendChangeLog("通常モードに変更しました。");
        AppendChangeLog("注）外表面と外側内部の亀裂の評価はできませんが、JEAG 4640 に準拠した評価が可能になります。");
    }
    // Called from other pages too: the box follows the flag without a refresh of this page.
    SetCheckAndEnable(1, InputEnabled(), 1107, plant.plant_type);
}

}  // namespace vorlik
