#include <cmath>

#include "core/VorlikApp.h"
#include "figures/GeometryFigure.h"
#include "platform/NumberText.h"
#include "report/InputSheets.h"

namespace vorlik {

namespace {

constexpr double kTwoPi = 6.283185307179586;
constexpr int kFigureWidth = 500;
constexpr int kFigureHeight = 300;

// "%.3f m" with the unit's exponent raised; an amount that is not finite leaves the cell empty.
RichText Amount(double value, const char* exponent) {
    if (!std::isfinite(value)) return RichText();
    return RichText(CFormat("%.3f m", value)).Superscript(exponent);
}

void Label(SheetPart& sheet, const char* label) { sheet.WriteCell(Boxed, label, 1); }

void Length(SheetPart& sheet, const RandomVariable& variable, const char* unit) {
    sheet.WriteCell(BoxedRight, variable.ToString("%g") + unit, 1);
}

}  // namespace

void WritePlantSheet(ReportContext& report, int) {
    const PlantData& plant = report.Document.plant;
    const bool bwr = plant.plant_type == 1;
    report.Announce("プラント情報");
    SheetPart& sheet = report.Writer.AddSheet(bwr ? "プラント情報（BWRモード）" : "プラント情報", 0);
    sheet.SetColumnWidth(1, 1, 23);
    sheet.SetColumnWidth(2, 2, 12);
    sheet.SetColumnWidth(3, 3, 7);

    const auto count = [&sheet](const RandomVariable& variable) {
        sheet.WriteCell(BoxedRight, variable.ToString("%d"), 0);
    };
    Label(sheet, "母材内半径");
    Length(sheet, plant.body_radius, " mm");
    sheet.WriteCell(BoxedRight, "分割数", 1);
    sheet.NextRow();
    Label(sheet, "母材厚さ");
    Length(sheet, plant.base_thickness, " mm");
    count(plant.base_division);
    sheet.NextRow();
    Label(sheet, "クラッド厚さ");
    Length(sheet, plant.clad_thickness, " mm");
    count(plant.clad_division);
    sheet.NextRow();
    // The girth weld row counts the axial divisions and the axial weld row the circumferential ones, as the
    // weld page pairs them.
    Label(sheet, "周方向溶接線の幅");
    Length(sheet, plant.girth_width, " mm");
    count(plant.axial_division);
    sheet.NextRow();
    Label(sheet, "軸方向溶接線の幅");
    Length(sheet, plant.axial_width, " mm");
    count(plant.girth_division);
    sheet.WriteEmpty(Plain);
    sheet.WriteCell(Plain, bwr ? "図　BWR 容器断面の概要" : "図　炉容器断面の概要", 1);
    sheet.NextRow();
    Label(sheet, "胴部高さ");
    Length(sheet, plant.body_height, " mm");
    sheet.NextRow();

    const double ri = plant.body_radius.Get(-1.0) / 1000.0;
    const double h = plant.body_height.Get(-1.0) / 1000.0;
    Label(sheet, "母材部内表面積");
    sheet.WriteText(BoxedRight, Amount(kTwoPi * ri * h, "2"));
    if (bwr) {
        sheet.NextRow();
        Label(sheet, "母材部外表面積");
        sheet.WriteText(BoxedRight, Amount(plant.GetWeldOuterArea() + plant.GetBaseOuterArea(), "2"));
    }
    sheet.NextRow();
    Label(sheet, "母材部体積");
    sheet.WriteText(BoxedRight, Amount(plant.GetBaseVolume(1.0), "3"));
    sheet.NextRow();
    Label(sheet, "母材／溶接材界面の面積");
    sheet.WriteText(BoxedRight, Amount(plant.GetWeldInterfaceArea(1.0), "2"));
    sheet.NextRow();
    Label(sheet, "照射温度");
    Length(sheet, plant.irradiation_temperature, " ℃");

    report.AddImage(2, 5, kFigureWidth, kFigureHeight, RenderGeometryFigure(plant));
    report.Writer.CloseSheet();
}

}  // namespace vorlik
