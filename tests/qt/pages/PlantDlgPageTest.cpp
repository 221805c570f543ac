// The Plant page: seven values in the vessel group, the BWR switch and the wall cross-section.
#include <QCheckBox>
#include <QGroupBox>

#include "InputPageTestSupport.h"
#include "pages/PlantDlgPage.h"

namespace vorlik::test {
namespace {

class PlantPageTest : public InputPageFixture<CPlantDlgPage> {
protected:
    void Prepare() override {
        PlantData& plant = theApp.InputDocument.plant;
        plant.body_radius.Set("2000");
        plant.base_thickness.Set("200");
        plant.clad_thickness.Set("5");
        plant.body_height.Set("4000");
        plant.base_division.Set("40");
        plant.clad_division.Set("10");
        plant.irradiation_temperature.Set("288");
    }
    PlantData& Plant() { return theApp.InputDocument.plant; }
    // A pixel in the middle of the base-metal band, in page coordinates: between the interface (W/2) and
    // the outer surface (W - 50), below the top of the wall section (H/2).
    QPoint BaseMetalPoint() {
        const QRect area = page->FigureArea();
        const int interface = area.width() / 2;
        const int outer = area.width() - 50;
        return area.topLeft() + QPoint((interface + outer) / 2, area.height() * 3 / 4);
    }
    QColor PagePixel(QPoint at) { return page->grab().toImage().pixelColor(at); }
};

TEST_F(PlantPageTest, SevenEditsSitInTheVesselGroupWithTheCheckBoxBelowIt) {
    auto* group = As<QGroupBox>(1021);
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->title(), Q("圧力容器情報"));
    for (int id = 1100; id <= 1106; ++id) {
        auto* edit = As<QLineEdit>(id);
        ASSERT_NE(edit, nullptr) << id;
        EXPECT_TRUE(group->geometry().contains(edit->geometry())) << id;
        EXPECT_EQ(edit->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight) << id;
    }
    ASSERT_NE(As<QCheckBox>(1107), nullptr);
    EXPECT_EQ(As<QCheckBox>(1107)->text(), Q("BWRモード"));
    // The figure fills the page below the group.
    const QRect area = page->FigureArea();
    EXPECT_EQ(area.top(), group->geometry().bottom() + 1 + 8);
    EXPECT_EQ(area.left(), group->geometry().left() + 8);
    EXPECT_EQ(area.bottom(), page->height() - 1 - 8);
}

TEST_F(PlantPageTest, EachEditShowsItsValueAndCommitsWithItsLine) {
    struct Case {
        int id;
        const char* shown;
        const char* typed;
        const char* stored;  // the variable's text afterwards
        const char* line;
    };
    const Case cases[] = {
        {1100, "2000", "2100", "2100", "母材内半径を変更しました。"},
        {1101, "200", "210", "210", "母材厚さを変更しました。"},
        {1102, "5", "5.5", "5.5", "クラッド厚さを変更しました。"},
        {1103, "4000", "4100", "4100", "胴部高さを変更しました。"},
        {1104, "40", "42", "42", "母材部の分割数を変更しました。"},
        {1105, "10", "12", "12", "クラッド部の分割数を変更しました。"},
        {1106, "288", "290", "290", "照射温度を変更しました。"},
    };
    RandomVariable PlantData::*variables[] = {
        &PlantData::body_radius,   &PlantData::base_thickness, &PlantData::clad_thickness,
        &PlantData::body_height,   &PlantData::base_division,  &PlantData::clad_division,
        &PlantData::irradiation_temperature};
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        EXPECT_EQ(TextOf(c.id), c.shown) << c.id;
        host.lines.clear();
        Commit(c.id, c.typed);
        EXPECT_EQ(host.lines, std::vector<std::string>{c.line}) << c.id;
        EXPECT_EQ((Plant().*variables[i]).ToString(""), c.stored) << c.id;
        page->UpdateControls(1);
        EXPECT_EQ(TextOf(c.id), c.stored) << c.id;
    }
}

TEST_F(PlantPageTest, BwrToggleWritesItsTwoLinesEachWay) {
    EXPECT_FALSE(As<QCheckBox>(1107)->isChecked());
    Click(1107);
    EXPECT_EQ(Plant().plant_type, 1);
    EXPECT_TRUE(As<QCheckBox>(1107)->isChecked());
    page->ToggleBwrMode();
    EXPECT_EQ(Plant().plant_type, 0);
    EXPECT_FALSE(As<QCheckBox>(1107)->isChecked());
    const std::vector<std::string> expected = {
        "BWR モードに変更しました。",
        "注）JEAG 4640 には準拠しませんが、外表面と外側内部の亀裂の評価が可能になります。",
        "通常モードに変更しました。",
        "注）外表面と外側内部の亀裂の評価はできませんが、JEAG 4640 に準拠した評価が可能になります。",
    };
    EXPECT_EQ(host.lines, expected);
}

TEST_F(PlantPageTest, FigureShowsTheBaseMetalUntilTheRadiusIsCleared) {
    EXPECT_EQ(PagePixel(BaseMetalPoint()), QColor(64, 64, 64));
    Commit(1100, "");
    EXPECT_FALSE(Plant().body_radius.IsDefined());
    EXPECT_EQ(PagePixel(BaseMetalPoint()), QColor(255, 255, 255));
    // The composed figure covers the whole area.
    const QImage figure = page->FigureImage();
    EXPECT_EQ(figure.size(), page->FigureArea().size());
}

TEST_F(PlantPageTest, ExactValuesSurviveReturnAndACommitOfAnotherBox) {
    Plant().body_radius.Set("2000.1234567");
    page->UpdateControls(1);
    EXPECT_EQ(TextOf(1100), "2000.12");
    for (bool results : {false, true}) {
        theApp.InputDocument.CreateResults(results ? 1 : 0);
        page->UpdateControls(1);
        Control(1100)->setFocus();
        Key(1100, Qt::Key_Return);
        EXPECT_EQ(Plant().body_radius.Get(-1), 2000.1234567) << results;
    }
    theApp.InputDocument.CreateResults(0);
    page->UpdateControls(1);
    Commit(1101, "210");
    EXPECT_EQ(Plant().body_radius.Get(-1), 2000.1234567);
    EXPECT_EQ(Plant().base_thickness.Get(-1), 210.0);
}

TEST_F(PlantPageTest, WithResultsEditsAndCheckBoxAreDisabledAndTheFigureStays) {
    theApp.InputDocument.CreateResults(1);
    page->UpdateControls(1);
    for (int id = 1100; id <= 1107; ++id) EXPECT_FALSE(Control(id)->isEnabled()) << id;
    EXPECT_EQ(PagePixel(BaseMetalPoint()), QColor(64, 64, 64));
}

}  // namespace
}  // namespace vorlik::test
