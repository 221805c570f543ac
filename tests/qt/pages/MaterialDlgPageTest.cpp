// The Material page: material and property radios, the property table editor, graph, copy and delete.
#include <QClipboard>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include "InputPageTestSupport.h"
#include "pages/FigurePanel.h"
#include "pages/MaterialDlgPage.h"
#include "pages/PlantDlgPage.h"
#include "figures/TableGraph.h"

namespace vorlik::test {
namespace {

const char kDensityRows[] = "20\t7850\n100\t7830\n200\t7800\n300\t7770\n350\t7750\n";

class MaterialPageTest : public InputPageFixture<CMaterialDlgPage> {
protected:
    void Prepare() override { LoadSampleCase(); }
    MaterialSet& Materials() { return theApp.InputDocument.materials; }
    // The graph the page shows, and the graph of table with these titles drawn at the same size.
    QImage ShownGraph() {
        FigurePanel* panel = FindPanel(*page, "graph1213");
        return panel ? panel->Image() : QImage();
    }
    static QImage ExpectedGraph(const XYTable& table, const std::string& x, const std::string& y, QSize size) {
        QImage image(size, QImage::Format_RGB32);
        image.fill(QColor(255, 255, 255));
        {
            FigureCanvas canvas(image);
            DrawTableGraph(canvas, table, x, y, image.rect());
        }
        return image;
    }
    std::vector<std::string> ExpectedRows(const XYTable& table) {
        std::vector<std::string> rows;
        for (int i = 0; i < table.Count; ++i) {
            std::string x;
            std::string y;
            table.GetRowStrings(i, x, y);
            rows.push_back((x.empty() ? "NO DATA" : x) + "|" + y);
        }
        return rows;
    }
};

TEST_F(MaterialPageTest, StartsWithBaseMetalDensity) {
    const char* captions[] = {"母材", "クラッド", "溶接材", "質量密度", "比熱", "熱伝導率", "瞬間線膨張係数",
                              "ヤング率", "ポアソン比", "降伏応力", "引張強さ"};
    for (int id = 1200; id <= 1210; ++id) {
        auto* radio = As<QRadioButton>(id);
        ASSERT_NE(radio, nullptr) << id;
        EXPECT_EQ(radio->text(), Q(captions[id - 1200]));
        EXPECT_EQ(radio->isChecked(), id == 1200 || id == 1203) << id;
    }
    for (int id : {1211, 1212, 1214}) EXPECT_NE(As<QLineEdit>(id), nullptr) << id;
    EXPECT_EQ(TextOf(1022), "質量密度");
    EXPECT_EQ(TextOf(1021), "kg/m^3");
    EXPECT_EQ(Headers(1213), (std::vector<std::string>{"温度:70", "質量密度:100"}));
    EXPECT_EQ(Rows(1213), (std::vector<std::string>{"20|7850", "100|7830", "200|7800", "300|7770", "350|7750"}));
    EXPECT_EQ(SelectedListRow(1213), 0);
    EXPECT_EQ(TextOf(1211), "20");
    EXPECT_EQ(TextOf(1212), "7850");
    EXPECT_EQ(TextOf(1214), "288");
    EXPECT_EQ(As<QPushButton>(1031)->text(), Q("コピー"));
    EXPECT_EQ(As<QPushButton>(1032)->text(), Q("削　除"));
    const QImage shown = ShownGraph();
    ASSERT_FALSE(shown.isNull());
    EXPECT_EQ(shown, ExpectedGraph(Materials().base.temp_density, "温度 [℃]", "質量密度 [kg/m^3]", shown.size()));
}

TEST_F(MaterialPageTest, EachPropertyRadioShowsItsTableUnitAndGraph) {
    struct Case {
        int radio;
        const char* name;
        const char* unit;
        XYTable MaterialData::*table;
    };
    const Case cases[] = {
        {1204, "比熱", "J/kg/K", &MaterialData::temp_heat},
        {1205, "熱伝導率", "W/m/K", &MaterialData::temp_conductivity},
        {1206, "瞬間線膨張係数", "mm/mm/K", &MaterialData::temp_expansion},
        {1207, "ヤング率", "MPa", &MaterialData::temp_elastic},
        {1208, "ポアソン比", "mm/mm", &MaterialData::temp_poisson},
        {1209, "降伏応力", "MPa", &MaterialData::temp_yield},
        {1210, "引張強さ", "MPa", &MaterialData::temp_tensile},
        {1203, "質量密度", "kg/m^3", &MaterialData::temp_density},
    };
    for (const Case& c : cases) {
        host.lines.clear();
        Click(c.radio);
        EXPECT_EQ(host.lines, std::vector<std::string>{std::string(c.name) + "を選択しました。"});
        for (int id = 1203; id <= 1210; ++id) EXPECT_EQ(As<QRadioButton>(id)->isChecked(), id == c.radio) << id;
        EXPECT_EQ(TextOf(1022), c.name);
        EXPECT_EQ(TextOf(1021), c.unit);
        EXPECT_EQ(Headers(1213), (std::vector<std::string>{"温度:70", std::string(c.name) + ":100"}));
        const XYTable& table = Materials().base.*c.table;
        EXPECT_EQ(Rows(1213), ExpectedRows(table)) << c.name;
        const QImage shown = ShownGraph();
        EXPECT_EQ(shown, ExpectedGraph(table, "温度 [℃]", std::string(c.name) + " [" + c.unit + "]", shown.size()))
            << c.name;
    }
}

TEST_F(MaterialPageTest, MaterialRadiosKeepThePropertyAndShowThatMaterialsTable) {
    Materials().weld.temp_poisson.ResetTable();
    Materials().weld.temp_poisson.AddRow(20, 0.29);
    Click(1208);
    host.lines.clear();
    Click(1202);
    EXPECT_EQ(host.lines, std::vector<std::string>{"溶接材を選択しました。"});
    EXPECT_TRUE(As<QRadioButton>(1202)->isChecked());
    EXPECT_FALSE(As<QRadioButton>(1200)->isChecked());
    EXPECT_TRUE(As<QRadioButton>(1208)->isChecked());
    EXPECT_EQ(Rows(1213), std::vector<std::string>{"20|0.29"});
    EXPECT_EQ(TextOf(1021), "mm/mm");
    Click(1201);
    EXPECT_EQ(host.lines.back(), "クラッドを選択しました。");
    Click(1200);
    EXPECT_EQ(host.lines.back(), "母材を選択しました。");
}

TEST_F(MaterialPageTest, TypedValueGoesToTheSelectedRowWithItsLine) {
    ClickRow(1213, 2);
    EXPECT_EQ(host.lines, std::vector<std::string>{"選択中のデータを変更しました。"});
    EXPECT_EQ(TextOf(1211), "200");
    host.lines.clear();
    Commit(1212, "7805");
    EXPECT_EQ(host.lines, std::vector<std::string>{"選択データの特性値を変更しました。"});
    EXPECT_EQ(Rows(1213)[2], "200|7805");
    EXPECT_EQ(Materials().base.temp_density.Count, 5);
    host.lines.clear();
    Commit(1211, "150");
    EXPECT_EQ(host.lines, std::vector<std::string>{"選択データの温度を変更しました。"});
    EXPECT_EQ(Materials().base.temp_density.Count, 6);
    EXPECT_EQ(SelectedListRow(1213), 2);
    host.lines.clear();
    Commit(1214, "");
    EXPECT_EQ(host.lines, std::vector<std::string>{"参照温度を変更しました。"});
    EXPECT_FALSE(Materials().base.ref_temperature.IsDefined());
}

TEST_F(MaterialPageTest, DeleteRemovesTheRowAndThenStaysOffUntilARowClick) {
    ClickRow(1213, 1);
    host.lines.clear();
    EXPECT_TRUE(Control(1032)->isEnabled());
    Click(1032);
    EXPECT_EQ(host.lines, std::vector<std::string>{"指定のデータを削除しました。"});
    EXPECT_EQ(Rows(1213), (std::vector<std::string>{"20|7850", "200|7800", "300|7770", "350|7750"}));
    EXPECT_EQ(page->SelectedRow, -1);
    EXPECT_EQ(SelectedListRow(1213), -1);
    EXPECT_FALSE(Control(1032)->isEnabled());
    ClickRow(1213, 3);
    EXPECT_TRUE(Control(1032)->isEnabled());
    EXPECT_EQ(page->SelectedRow, 3);
}

TEST_F(MaterialPageTest, ClickBelowTheRowsSelectsNoRowAndWritesNothing) {
    ClickRow(1213, 2);
    host.lines.clear();
    ClickRow(1213, -1);
    EXPECT_EQ(page->SelectedRow, -1);
    EXPECT_EQ(SelectedListRow(1213), -1);
    EXPECT_EQ(Rows(1213).size(), 5u);
    EXPECT_EQ(TextOf(1211), "");
    EXPECT_FALSE(Control(1032)->isEnabled());
    EXPECT_TRUE(host.lines.empty());
}

TEST_F(MaterialPageTest, CopyPutsTheCompleteRowsOnTheClipboard) {
    QGuiApplication::clipboard()->clear();
    Click(1031);
    EXPECT_EQ(host.lines, std::vector<std::string>{"データをコピーしました。"});
    EXPECT_EQ(S(QGuiApplication::clipboard()->text()), kDensityRows);
}

TEST_F(MaterialPageTest, ReadOnlyWithResultsButRadiosAndCopyWork) {
    theApp.InputDocument.CreateResults(1);
    page->UpdateControls(1);
    for (int id : {1211, 1212, 1214, 1213, 1032}) EXPECT_FALSE(Control(id)->isEnabled()) << id;
    for (int id = 1200; id <= 1210; ++id) EXPECT_TRUE(Control(id)->isEnabled()) << id;
    EXPECT_TRUE(Control(1031)->isEnabled());
    Click(1205);
    EXPECT_EQ(host.lines, std::vector<std::string>{"熱伝導率を選択しました。"});
    EXPECT_EQ(TextOf(1022), "熱伝導率");
}

// Values shown rounded keep their exact value, and no duplicate row appears, through Return on the
// Material page (with and without results) and a commit on the Plant page.
TEST_F(MaterialPageTest, ExactValuesSurviveReturnHereAndACommitOnThePlantPage) {
    Materials().base.temp_density.XValues[0].Set("20.1234567");
    theApp.InputDocument.plant.body_radius.Set("2000.1234567");
    CPlantDlgPage plant(&host);
    plant.resize(DialogRect(0, 0, 416, 316).size());
    plant.UpdateControls(1);
    page->UpdateControls(1);
    EXPECT_EQ(TextOf(1211), "20.1235");
    auto check = [&](const char* when) {
        const XYTable& density = Materials().base.temp_density;
        EXPECT_EQ(density.Count, 5) << when;
        EXPECT_EQ(density.XValues[0].Get(-1), 20.1234567) << when;
        EXPECT_EQ(density.YValues[0].Get(-1), 7850.0) << when;
        EXPECT_EQ(theApp.InputDocument.plant.body_radius.Get(-1), 2000.1234567) << when;
    };
    for (bool results : {false, true}) {
        theApp.InputDocument.CreateResults(results ? 1 : 0);
        page->UpdateControls(1);
        for (int id : {1211, 1212, 1214}) {
            Control(id)->setFocus();
            Key(id, Qt::Key_Return);
            check(results ? "Return with results" : "Return");
        }
    }
    theApp.InputDocument.CreateResults(0);
    plant.show();
    plant.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&plant));
    plant.UpdateControls(1);
    auto* thickness = plant.ControlAs<QLineEdit>(1101);
    thickness->setFocus();
    thickness->selectAll();
    QTest::keyClicks(thickness, "210");
    QTest::keyClick(thickness, Qt::Key_Return);
    EXPECT_EQ(theApp.InputDocument.plant.base_thickness.Get(-1), 210.0);
    check("commit of 1101");
    page->UpdateControls(1);
    check("refresh");
}

}  // namespace
}  // namespace vorlik::test
