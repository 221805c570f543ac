// The Operation history page: event list, history radios, the history table editor, start and end time.
#include <QPushButton>
#include <QRadioButton>

#include "InputPageTestSupport.h"
#include "pages/FigurePanel.h"
#include "pages/OperationDlgPage.h"
#include "figures/TableGraph.h"

namespace vorlik::test {
namespace {

const char kImported[] = "ITRAN=002_ISEQ=003";

// The sample case with its imported transient (event 0) and an unnamed event after it (event 1).
class OperationPageTest : public InputPageFixture<COperationDlgPage> {
protected:
    void Prepare() override {
        LoadSampleCase();
        Events().InsertEvent(Events().GetCount());
    }
    EventList& Events() { return theApp.InputDocument.events; }
    TransientEvent& Imported() { return *Events().GetEvent(0); }
    QImage ShownGraph() {
        FigurePanel* panel = FindPanel(*page, "graph1403");
        return panel && panel->isVisible() ? panel->Image() : QImage();
    }
    static QImage ExpectedGraph(const XYTable& table, const std::string& y, QSize size) {
        QImage image(size, QImage::Format_RGB32);
        image.fill(QColor(255, 255, 255));
        {
            FigureCanvas canvas(image);
            DrawTableGraph(canvas, table, "時間 [秒]", y, image.rect());
        }
        return image;
    }
};

TEST_F(OperationPageTest, StartsOnTheFirstEventsTemperatureHistory) {
    EXPECT_EQ(TextOf(1021), kImported);
    EXPECT_EQ(Headers(1301), std::vector<std::string>{"事象名:250"});
    EXPECT_EQ(Rows(1301), (std::vector<std::string>{kImported, "INVALID DATA"}));
    EXPECT_EQ(SelectedListRow(1301), 0);
    for (int id = 1400; id <= 1402; ++id) {
        EXPECT_EQ(As<QRadioButton>(id)->isChecked(), id == 1400) << id;
        EXPECT_TRUE(Control(id)->isEnabled()) << id;
    }
    EXPECT_EQ(TextOf(1022), "温度履歴");
    EXPECT_EQ(TextOf(1023), "℃");
    EXPECT_EQ(Headers(1403), (std::vector<std::string>{"時間:70", "温度履歴:100"}));
    EXPECT_EQ(Rows(1403).size(), size_t(Imported().time_temperature.Count));
    EXPECT_EQ(Rows(1403)[0], "0|288");
    EXPECT_EQ(TextOf(1404), "0");
    EXPECT_EQ(TextOf(1405), "288");
    for (int id : {1404, 1405, 1406, 1407, 1403, 1031, 1032}) EXPECT_TRUE(Control(id)->isEnabled()) << id;
    EXPECT_EQ(As<QPushButton>(1031)->text(), Q("コピー"));
    const QImage shown = ShownGraph();
    ASSERT_FALSE(shown.isNull());
    EXPECT_EQ(shown, ExpectedGraph(Imported().time_temperature, "温度履歴 [℃]", shown.size()));
}

TEST_F(OperationPageTest, HistoryRadiosChooseTableCaptionsAndGraph) {
    struct Case {
        int radio;
        const char* name;
        const char* unit;
        XYTable TransientEvent::*table;
    };
    const Case cases[] = {
        {1402, "内圧履歴", "MPa", &TransientEvent::time_pressure},
        {1401, "熱伝達係数履歴", "W/m^2/K", &TransientEvent::time_transfer},
        {1400, "温度履歴", "℃", &TransientEvent::time_temperature},
    };
    for (const Case& c : cases) {
        host.lines.clear();
        Click(c.radio);
        EXPECT_EQ(host.lines, std::vector<std::string>{std::string(c.name) + "を選択しました。"});
        for (int id = 1400; id <= 1402; ++id) EXPECT_EQ(As<QRadioButton>(id)->isChecked(), id == c.radio) << id;
        EXPECT_EQ(TextOf(1022), c.name);
        EXPECT_EQ(TextOf(1023), c.unit);
        EXPECT_EQ(Headers(1403), (std::vector<std::string>{"時間:70", std::string(c.name) + ":100"}));
        EXPECT_EQ(Rows(1403).size(), size_t((Imported().*c.table).Count));
        const QImage shown = ShownGraph();
        EXPECT_EQ(shown, ExpectedGraph(Imported().*c.table, std::string(c.name) + " [" + c.unit + "]", shown.size()))
            << c.name;
    }
}

TEST_F(OperationPageTest, EditsWriteTheirLinesAndStore) {
    Click(1402);
    struct Case {
        int id;
        const char* typed;
        const char* line;
    };
    const Case cases[] = {
        {1405, "15.4", "選択事象の履歴値を変更しました。"},
        {1404, "5", "選択事象の時間を変更しました。"},
        {1406, "10", "選択事象の開始時刻を変更しました。"},
        {1407, "3000", "選択事象の終了時刻を変更しました。"},
        {1406, "", "選択事象の開始時刻を変更しました。"},
    };
    for (const Case& c : cases) {
        host.lines.clear();
        Commit(c.id, c.typed);
        EXPECT_EQ(host.lines, std::vector<std::string>{c.line}) << c.id;
    }
    const XYTable& pressure = Imported().time_pressure;
    EXPECT_EQ(pressure.YValues[0].Get(-1), 15.4);
    // The typed time 5 added a row (5, 15.4) after time 0 and selected it.
    EXPECT_EQ(Rows(1403)[1], "5|15.4");
    EXPECT_EQ(SelectedListRow(1403), 1);
    EXPECT_FALSE(Imported().event_start_time.IsDefined());
    EXPECT_EQ(Imported().event_end_time.ToString("%g"), "3000");
}

TEST_F(OperationPageTest, AnUnnamedEventIsListedInvalidAndLocked) {
    host.lines.clear();
    ClickRow(1301, 1);
    EXPECT_EQ(host.lines, std::vector<std::string>{"無効な事象を選択しました。"});
    EXPECT_EQ(page->SelectedEvent, 1);
    EXPECT_EQ(TextOf(1021), "");
    for (int id : {1400, 1401, 1402, 1404, 1405, 1406, 1407, 1403, 1032}) EXPECT_FALSE(Control(id)->isEnabled()) << id;
    EXPECT_TRUE(Control(1301)->isEnabled());
    host.lines.clear();
    ClickRow(1301, 0);
    EXPECT_EQ(host.lines, std::vector<std::string>{std::string(kImported) + "を選択しました。"});
    EXPECT_TRUE(Control(1400)->isEnabled());
}

TEST_F(OperationPageTest, WithoutEventsEverythingIsEmptyAndNoGraphShows) {
    Events().Reset();
    page->UpdateControls(1);
    EXPECT_TRUE(Rows(1301).empty());
    EXPECT_TRUE(Rows(1403).empty());
    EXPECT_EQ(TextOf(1021), "");
    for (int id : {1404, 1405, 1406, 1407}) EXPECT_FALSE(Control(id)->isEnabled()) << id;
    EXPECT_TRUE(ShownGraph().isNull());
    // A click in the empty list selects nothing and writes nothing.
    host.lines.clear();
    ClickRow(1301, -1);
    EXPECT_EQ(page->SelectedEvent, -1);
    EXPECT_TRUE(host.lines.empty());
}

TEST_F(OperationPageTest, DeleteTurnsTheButtonOffUntilARowClick) {
    ClickRow(1403, 2);
    EXPECT_EQ(host.lines.back(), "選択中のデータを変更しました。");
    const int before = Imported().time_temperature.Count;
    Click(1032);
    EXPECT_EQ(host.lines.back(), "指定のデータを削除しました。");
    EXPECT_EQ(Imported().time_temperature.Count, before - 1);
    EXPECT_FALSE(Control(1032)->isEnabled());
    ClickRow(1403, 0);
    EXPECT_TRUE(Control(1032)->isEnabled());
}

}  // namespace
}  // namespace vorlik::test
