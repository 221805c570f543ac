// The Weld page: weld-line values, the four residual-stress profiles and the residual-stress switch.
#include <QCheckBox>
#include <QClipboard>
#include <QPushButton>
#include <QRadioButton>

#include "InputPageTestSupport.h"
#include "pages/FigurePanel.h"
#include "pages/WeldDlgPage.h"
#include "figures/TableGraph.h"

namespace vorlik::test {
namespace {

// Each test starts on the Weld page with the sample case loaded by Prepare, so the texts, rows and
// counts checked below are that case's values.
class WeldPageTest : public InputPageFixture<CWeldDlgPage> {
protected:
    void Prepare() override { LoadSampleCase(); }
    ResidualStressData& Residual() { return theApp.InputDocument.residual; }
    PlantData& Plant() { return theApp.InputDocument.plant; }
    // The image held by the page's panel named "graph1510", or a null image when that panel is not
    // found; the tests check for null before comparing.
    QImage ShownGraph() {
        FigurePanel* panel = FindPanel(*page, "graph1510");
        return panel ? panel->Image() : QImage();
    }
    // Draws the expected graph: the table with the radius caption and the given y caption, on a
    // white RGB32 image of the shown size. Comparing it with ShownGraph checks pixel for pixel
    // that the page draws the chosen profile.
    static QImage ExpectedGraph(const XYTable& table, const std::string& y, QSize size) {
        QImage image(size, QImage::Format_RGB32);
        image.fill(QColor(255, 255, 255));
        {
            FigureCanvas canvas(image);
            DrawTableGraph(canvas, table, "半径位置 [mm]", y, image.rect());
        }
        return image;
    }
};

TEST_F(WeldPageTest, StartsOnTheBaseMetalHoopProfile) {
    for (int id : {1500, 1501, 1502, 1503, 1504, 1505}) EXPECT_NE(As<QLineEdit>(id), nullptr) << id;
    EXPECT_EQ(As<QCheckBox>(1511)->text(), Q("残留応力は考慮しない"));
    EXPECT_EQ(TextOf(1500), "32");
    EXPECT_EQ(TextOf(1501), "33");
    EXPECT_EQ(TextOf(1502), "2");
    EXPECT_EQ(TextOf(1503), "2");
    // At start only radio 1506 is checked, matching the base-metal hoop caption in 1022.
    for (int id = 1506; id <= 1509; ++id) EXPECT_EQ(As<QRadioButton>(id)->isChecked(), id == 1506) << id;
    EXPECT_EQ(TextOf(1022), "母材部周方向応力");
    EXPECT_EQ(Headers(1510), (std::vector<std::string>{"半径位置:90", "応力値:80"}));
    // The list shows no rows at start, yet the graph is already drawn from base_girth.
    EXPECT_TRUE(Rows(1510).empty());
    const QImage shown = ShownGraph();
    ASSERT_FALSE(shown.isNull());
    EXPECT_EQ(shown, ExpectedGraph(Residual().base_girth, "母材部周方向応力 [MPa]", shown.size()));
}

TEST_F(WeldPageTest, RadiosChooseTheProfileWithTheirLines) {
    // Each radio stands for a profile given by two flags. For example, 1507 is base metal in the
    // axial direction, so base is 1 and hoop is 0.
    struct Case {
        int radio;
        const char* caption;
        XYTable ResidualStressData::*table;
        int base;
        int hoop;
    };
    const Case cases[] = {
        {1509, "溶接部軸方向応力", &ResidualStressData::weld_axial, 0, 0},
        {1508, "溶接部周方向応力", &ResidualStressData::weld_girth, 0, 1},
        {1507, "母材部軸方向応力", &ResidualStressData::base_axial, 1, 0},
        {1506, "母材部周方向応力", &ResidualStressData::base_girth, 1, 1},
    };
    for (const Case& c : cases) {
        host.lines.clear();
        Click(c.radio);
        EXPECT_EQ(host.lines, std::vector<std::string>{std::string(c.caption) + "を選択しました。"});
        EXPECT_EQ(page->BaseStressSelected, c.base);
        EXPECT_EQ(page->CircumferentialSelected, c.hoop);
        for (int id = 1506; id <= 1509; ++id) EXPECT_EQ(As<QRadioButton>(id)->isChecked(), id == c.radio) << id;
        EXPECT_EQ(TextOf(1022), c.caption);
        // The list's row count follows the chosen table's Count, so switching the radio also
        // switches the listed rows.
        EXPECT_EQ(Rows(1510).size(), size_t((Residual().*c.table).Count));
        const QImage shown = ShownGraph();
        EXPECT_EQ(shown, ExpectedGraph(Residual().*c.table, std::string(c.caption) + " [MPa]", shown.size()));
    }
}

TEST_F(WeldPageTest, WeldLineEditsStoreTheirOwnVariableWithTheirLine) {
    struct Case {
        int id;
        const char* typed;
        RandomVariable PlantData::*variable;
        const char* stored;
        const char* line;
    };
    const Case cases[] = {
        {1500, "30", &PlantData::girth_width, "30", "周方向溶接線の幅を変更しました。"},
        {1501, "31.5", &PlantData::axial_width, "31.5", "軸方向溶接線の幅を変更しました。"},
        {1502, "4", &PlantData::girth_division, "4", "周方向分割数を変更しました。"},
        {1503, "3", &PlantData::axial_division, "3", "軸方向分割数を変更しました。"},
        {1500, "", &PlantData::girth_width, "", "周方向溶接線の幅を変更しました。"},
    };
    for (const Case& c : cases) {
        host.lines.clear();
        Commit(c.id, c.typed);
        EXPECT_EQ(host.lines, std::vector<std::string>{c.line}) << c.id;
        EXPECT_EQ((Plant().*c.variable).ToString(""), c.stored) << c.id;
    }
    EXPECT_FALSE(Plant().girth_width.IsDefined());
    // Each went to its own variable only.
    EXPECT_EQ(Plant().girth_division.GetInteger(), 4);
    EXPECT_EQ(Plant().axial_division.GetInteger(), 3);
}

TEST_F(WeldPageTest, StressRowsAreEditedWithTheirLines) {
    // Radio 1508 selects the weld hoop profile, whose row 1 holds x 0 and y 55.
    Click(1508);
    ClickRow(1510, 1);
    EXPECT_EQ(TextOf(1504), "0");
    EXPECT_EQ(TextOf(1505), "55");
    host.lines.clear();
    Commit(1505, "60");
    EXPECT_EQ(host.lines, std::vector<std::string>{"選択データの応力値を変更しました。"});
    EXPECT_EQ(Rows(1510)[1], "0|60");
    host.lines.clear();
    // With x changed from 0 to 10, the edited row is then found at index 2 and stays selected.
    // Count stays 13, so editing x moves the row rather than adding one.
    Commit(1504, "10");
    EXPECT_EQ(host.lines, std::vector<std::string>{"選択データの半径位置を変更しました。"});
    EXPECT_EQ(Residual().weld_girth.Count, 13);
    EXPECT_EQ(Rows(1510)[2], "10|60");
    EXPECT_EQ(SelectedListRow(1510), 2);
}

TEST_F(WeldPageTest, SwitchingResidualStressOffLocksTheTableButNotTheRest) {
    Click(1508);
    ClickRow(1510, 0);
    host.lines.clear();
    // Clicking 1511 sets no_residual_stress to 1 and disables the list, its two row boxes and
    // 1032. The weld-line boxes, the radios, the switch and 1031 stay enabled.
    Click(1511);
    EXPECT_EQ(Residual().no_residual_stress, 1);
    EXPECT_TRUE(As<QCheckBox>(1511)->isChecked());
    for (int id : {1510, 1504, 1505, 1032}) EXPECT_FALSE(Control(id)->isEnabled()) << id;
    for (int id : {1500, 1501, 1502, 1503, 1506, 1507, 1508, 1509, 1511, 1031})
        EXPECT_TRUE(Control(id)->isEnabled()) << id;
    // The profile is still shown and the radios still switch it.
    Click(1509);
    EXPECT_EQ(Rows(1510).size(), 12u);
    EXPECT_EQ(TextOf(1022), "溶接部軸方向応力");
    // The toggle is called directly rather than clicked, and still adds its own line. That makes
    // the third entry of the recorded lines, in call order.
    page->ToggleResidualStress();
    EXPECT_EQ(Residual().no_residual_stress, 0);
    EXPECT_FALSE(As<QCheckBox>(1511)->isChecked());
    EXPECT_TRUE(Control(1510)->isEnabled());
    EXPECT_EQ(host.lines, (std::vector<std::string>{"溶接残留応力は考慮しません。", "溶接部軸方向応力を選択しました。",
                                                    "溶接残留応力は考慮します。"}));
}

TEST_F(WeldPageTest, CopyAndDeleteWorkOnTheChosenProfile) {
    Click(1509);
    QGuiApplication::clipboard()->clear();
    host.lines.clear();
    // Copy writes the chosen profile to the clipboard with one "x<TAB>y" line per row, each ending
    // in a newline: twelve lines for weld_axial.
    Click(1031);
    EXPECT_EQ(host.lines, std::vector<std::string>{"データをコピーしました。"});
    EXPECT_EQ(S(QGuiApplication::clipboard()->text()),
              "-5.5\t55\n0\t55\n20\t44.5\n40\t17\n60\t-17\n80\t-44.5\n100\t-55\n120\t-44.5\n140\t-17\n160\t17\n"
              "180\t44.5\n200\t55\n");
    // Row 11 is the last of the twelve. After it is deleted, Count drops to 11 and button 1032 is
    // disabled.
    ClickRow(1510, 11);
    host.lines.clear();
    Click(1032);
    EXPECT_EQ(host.lines, std::vector<std::string>{"指定のデータを削除しました。"});
    EXPECT_EQ(Residual().weld_axial.Count, 11);
    EXPECT_FALSE(Control(1032)->isEnabled());
}

}  // namespace
}  // namespace vorlik::test
