// The x-y table editor on a page of its own: row editing from the x and y boxes, list clicks, copy and
// delete, and the graph beside the list.
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>

#include "../QtTestSupport.h"
#include "pages/FigurePanel.h"
#include "pages/PageHost.h"
#include "pages/TableEditor.h"
#include "pages/TemplateDlgPage.h"
#include "figures/TableGraph.h"
#include "core/VorlikApp.h"

namespace vorlik {
namespace {

constexpr int kList = 1040;
constexpr int kX = 1041;
constexpr int kY = 1042;
constexpr int kCopy = 1031;
constexpr int kDelete = 1032;

QString Q(const std::string& text) { return QString::fromStdString(text); }
std::string S(const QString& text) { return text.toStdString(); }

class LogHost : public PageHost {
public:
    void SelectPage(int) override {}
    void RefreshVisiblePage() override {}
    CTemplateDlgPage* Page(int) override { return nullptr; }
    void AppendChangeLogLine(const std::string& text) override { lines.push_back(text); }
    std::vector<std::string> lines;
};

// A page with one table, as the material, history and weld pages bind the editor to their current table.
class TablePage : public CTemplateDlgPage {
public:
    explicit TablePage(PageHost* host) : CTemplateDlgPage(103, host) {
        AddList(kList, 10, 10, 120, 150);
        SetupListColumns(kList, {{"温度", 60}, {"値", 60}});
        AddEdit(kX, 10, 170, 55, 12, Qt::AlignRight);
        AddEdit(kY, 70, 170, 55, 12, Qt::AlignRight);
        AddButton(kCopy, "コピー", 10, 190, 50, 14);
        AddButton(kDelete, "削　除", 70, 190, 50, 14);
        resize(623, 474);
        connect(ControlAs<QPushButton>(kCopy), &QPushButton::clicked, this, [this] { OnCopyTableRows(*this, Current()); });
        connect(ControlAs<QPushButton>(kDelete), &QPushButton::clicked, this,
                [this] { OnDeleteTableRow(*this, Current(), SelectedRow); });
    }
    XYTable table;
    bool hasTable = true;
    int SelectedRow = 0;
    XYTable* Current() { return hasTable ? &table : nullptr; }

protected:
    void ExchangeControls(int revert) override {
        if (hasTable) EditTableRows(*this, revert, InputEnabled(), kList, kX, kY, table, SelectedRow);
        PaintTableGraph(*this, kList, Current(), "温度（℃）", "熱伝導率");
    }
    std::string EditChangeLine(int id) const override {
        return id == kX || id == kY ? "熱伝導率を変更しました。" : std::string();
    }
    void OnListClick(int listId, int row) override {
        if (listId == kList) OnTableListClick(*this, Current(), row, SelectedRow);
    }
    bool RepaintsOnCommit() const override { return true; }
};

class TableEditorTest : public ::testing::Test {
protected:
    void SetUp() override {
        theApp.InputDocument.ResetDocument(1);
        page = std::make_unique<TablePage>(&host);
        page->show();
        page->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(page.get()));
        page->UpdateControls(1);
    }
    void TearDown() override {
        page.reset();
        theApp.InputDocument.ResetDocument(1);
    }
    void Rows(std::initializer_list<std::pair<double, double>> rows, int selected) {
        page->table.ResetTable();
        for (const auto& [x, y] : rows) page->table.AddRow(x, y);
        page->SelectedRow = selected;
        page->UpdateControls(1);
        host.lines.clear();
    }
    QLineEdit* Edit(int id) { return page->ControlAs<QLineEdit>(id); }
    QTreeWidget* List() { return page->ControlAs<QTreeWidget>(kList); }
    void Type(int id, const std::string& text) {
        QLineEdit* edit = Edit(id);
        edit->setFocus();
        QApplication::processEvents();
        edit->selectAll();
        if (text.empty())
            QTest::keyClick(edit, Qt::Key_Delete);
        else
            QTest::keyClicks(edit, Q(text));
    }
    void Return(int id) { QTest::keyClick(Edit(id), Qt::Key_Return); }
    std::vector<std::pair<std::string, std::string>> ListRows() {
        std::vector<std::pair<std::string, std::string>> rows;
        for (int i = 0; i < List()->topLevelItemCount(); ++i)
            rows.emplace_back(S(List()->topLevelItem(i)->text(0)), S(List()->topLevelItem(i)->text(1)));
        return rows;
    }
    int SelectedListRow() {
        const auto selected = List()->selectedItems();
        return selected.size() == 1 ? List()->indexOfTopLevelItem(selected[0]) : -1;
    }
    std::string Formed() { return page->table.FormatRow(-1, "%g %g", "%g"); }

    LogHost host;
    std::unique_ptr<TablePage> page;
};

using ListRowsT = std::vector<std::pair<std::string, std::string>>;

TEST_F(TableEditorTest, TypedRowsAreAddedSortedAndSelected) {
    struct Case {
        const char* name;
        std::vector<std::pair<double, double>> rows;
        int selected;
        const char* x;  // nullptr: not typed
        const char* y;
        std::string table;
        int selectedAfter;
    };
    const Case cases[] = {
        {"x and y into an empty table", {}, 0, "150", "2.5", "1 0 150 2.5", 0},
        {"an existing x overwrites its y", {{100, 1}, {150, 2.5}}, 0, "150", "3", "2 0 100 1 150 3", 1},
        {"a smaller x moves to the top", {{100, 1}, {150, 2.5}}, 1, "20", "7", "3 0 20 7 100 1 150 2.5", 0},
        {"a y alone goes to the selected row", {{1234567, 1}, {2000000, 2}}, 0, nullptr, "5", "2 0 1.23457e+06 5 2e+06 2", 0},
        {"a cleared y unsets it", {{20, 1.5}, {100, 1.7}}, 1, nullptr, "", "2 0 20 1.5 100 --", 1},
        {"an x alone takes the shown y", {{20, 1.5}}, 0, "30", nullptr, "2 0 20 1.5 30 1.5", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        page->table.ResetTable();
        for (const auto& [x, y] : c.rows) page->table.AddRow(x, y);
        page->SelectedRow = c.selected;
        page->UpdateControls(1);
        host.lines.clear();
        if (c.x) Type(kX, c.x);
        if (c.y) Type(kY, c.y);
        Return(c.y ? kY : kX);
        EXPECT_EQ(Formed(), c.table);
        EXPECT_EQ(page->SelectedRow, c.selectedAfter);
        EXPECT_EQ(SelectedListRow(), c.selectedAfter);
        EXPECT_EQ(host.lines, std::vector<std::string>{"熱伝導率を変更しました。"});
    }
}

// x 1234567 shows as "1.23457e+06": a y edit must neither round it nor add a row.
TEST_F(TableEditorTest, AYEditKeepsTheRowsExactX) {
    Rows({{1234567, 1}}, 0);
    EXPECT_EQ(S(Edit(kX)->text()), "1.23457e+06");
    Type(kY, "2");
    Return(kY);
    ASSERT_EQ(page->table.Count, 1);
    EXPECT_EQ(page->table.XValues[0].Value, 1234567);
    EXPECT_EQ(page->table.YValues[0].Value, 2);
    // Return with nothing typed changes nothing.
    Edit(kX)->setFocus();
    Return(kX);
    EXPECT_EQ(page->table.Count, 1);
    EXPECT_EQ(page->table.XValues[0].Value, 1234567);
}

TEST_F(TableEditorTest, ClearedYShowsEmptyAndIsSkippedByGraphAndClipboard) {
    Rows({{20, 1.5}, {50, 9}, {100, 1.7}}, 1);
    Type(kY, "");
    Return(kY);
    EXPECT_EQ(ListRows(), (ListRowsT{{"20", "1.5"}, {"50", ""}, {"100", "1.7"}}));
    QTest::mouseClick(page->ControlAs<QPushButton>(kCopy), Qt::LeftButton);
    EXPECT_EQ(S(QGuiApplication::clipboard()->text()), "20\t1.5\n100\t1.7\n");
    // The graph is the one of the two complete rows.
    XYTable complete;
    complete.AddRow(20, 1.5);
    complete.AddRow(100, 1.7);
    const FigurePanel* panel = FindPanel(*page, "graph" + std::to_string(kList));
    ASSERT_NE(panel, nullptr);
    QImage expected(panel->size(), QImage::Format_RGB32);
    expected.fill(Qt::white);
    {
        FigureCanvas canvas(expected);
        DrawTableGraph(canvas, complete, "温度（℃）", "熱伝導率", expected.rect());
    }
    EXPECT_TRUE(panel->Image() == expected);
    const QWidget* list = List();
    EXPECT_EQ(panel->geometry().left(), list->geometry().right() + 1 + 8);
    EXPECT_EQ(panel->geometry().right() + 1, page->width() - 8);
    EXPECT_EQ(panel->geometry().top(), list->geometry().top());
}

TEST_F(TableEditorTest, CopyPutsTabbedLinesOnTheClipboard) {
    Rows({{20, 1.5}, {100, 1.7}}, 0);
    QGuiApplication::clipboard()->setText("old");
    QTest::mouseClick(page->ControlAs<QPushButton>(kCopy), Qt::LeftButton);
    EXPECT_EQ(S(QGuiApplication::clipboard()->text()), "20\t1.5\n100\t1.7\n");
    EXPECT_EQ(host.lines, std::vector<std::string>{"データをコピーしました。"});
    // An empty table copies the empty text; without a table nothing is copied and nothing logged.
    Rows({}, 0);
    QTest::mouseClick(page->ControlAs<QPushButton>(kCopy), Qt::LeftButton);
    EXPECT_EQ(S(QGuiApplication::clipboard()->text()), "");
    EXPECT_EQ(host.lines, std::vector<std::string>{"データをコピーしました。"});
    host.lines.clear();
    page->hasTable = false;
    QGuiApplication::clipboard()->setText("kept");
    QTest::mouseClick(page->ControlAs<QPushButton>(kCopy), Qt::LeftButton);
    EXPECT_EQ(S(QGuiApplication::clipboard()->text()), "kept");
    EXPECT_TRUE(host.lines.empty());
}

TEST_F(TableEditorTest, DeleteRemovesTheSelectedRowOnce) {
    Rows({{20, 1.5}, {100, 1.7}}, 0);
    QTest::mouseClick(page->ControlAs<QPushButton>(kDelete), Qt::LeftButton);
    EXPECT_EQ(Formed(), "1 0 100 1.7");
    EXPECT_EQ(page->SelectedRow, -1);
    EXPECT_EQ(host.lines, std::vector<std::string>{"指定のデータを削除しました。"});
    EXPECT_EQ(SelectedListRow(), -1);
    EXPECT_EQ(S(Edit(kX)->text()), "");
    QTest::mouseClick(page->ControlAs<QPushButton>(kDelete), Qt::LeftButton);
    EXPECT_EQ(Formed(), "1 0 100 1.7");
    EXPECT_EQ(host.lines.size(), 1u);
}

TEST_F(TableEditorTest, ListClicksSelectRows) {
    Rows({{20, 1.5}, {100, 1.7}}, 0);
    const QRect second = List()->visualItemRect(List()->topLevelItem(1));
    QTest::mouseClick(List()->viewport(), Qt::LeftButton, Qt::NoModifier, second.center());
    EXPECT_EQ(page->SelectedRow, 1);
    EXPECT_EQ(S(Edit(kX)->text()), "100");
    EXPECT_EQ(host.lines, std::vector<std::string>{"選択中のデータを変更しました。"});
    QTest::mouseClick(List()->viewport(), Qt::LeftButton, Qt::NoModifier,
                      QPoint(10, List()->viewport()->height() - 3));
    EXPECT_EQ(page->SelectedRow, -1);
    EXPECT_EQ(host.lines.size(), 1u);
}

TEST_F(TableEditorTest, WithResultsNothingIsApplied) {
    Rows({{20, 1.5}}, 0);
    theApp.InputDocument.CreateResults(1);
    page->UpdateControls(1);
    EXPECT_FALSE(Edit(kX)->isEnabled());
    EXPECT_FALSE(List()->isEnabled());
    Edit(kY)->setText("9");
    page->EditingControlId = kY;
    page->UpdateControls(0);
    EXPECT_EQ(Formed(), "1 0 20 1.5");
}

TEST(TableRows, HitTestSelectsOrInsertsAnEmptyRow) {
    XYTable table;
    table.AddRow(1, 2);
    int selected = 0;
    HitTestListRow(nullptr, 0, selected);
    EXPECT_EQ(selected, -1);
    HitTestListRow(&table, 0, selected);
    EXPECT_EQ(selected, 0);
    EXPECT_EQ(table.Count, 1);
    HitTestListRow(&table, 1, selected);
    EXPECT_EQ(selected, 1);
    ASSERT_EQ(table.Count, 2);
    EXPECT_FALSE(table.XValues[1].IsDefined());
    HitTestListRow(&table, -1, selected);
    EXPECT_EQ(selected, -1);
    EXPECT_EQ(table.Count, 2);
}

TEST(TableRows, ExactNumberTextReadsBackExactly) {
    struct Case {
        double value;
        const char* text;
    };
    const Case cases[] = {{0.1, "0.1"},     {1234567, "1234567"},   {0.1612345, "0.1612345"},
                          {2.5, "2.5"},     {1e-300, "1e-300"},      {1.0 / 3, "0.3333333333333333"},
                          {-0.0, "-0"},     {1234567.891, "1234567.891"}, {1e21, "1e+21"}};
    for (const Case& c : cases) {
        EXPECT_EQ(ExactNumberText(c.value), c.text);
        EXPECT_EQ(std::atof(ExactNumberText(c.value).c_str()), c.value);
    }
}

TEST(TableRows, ApplyTypedRowWithoutWidgets) {
    XYTable table;
    table.AddRow(10, 1);
    table.AddRow(30, 3);
    int selected = 1;
    EXPECT_FALSE(ApplyTypedRow(table, selected, TypedBox{false, "99"}, TypedBox{false, "99"}));
    EXPECT_EQ(table.FormatRow(-1, "%g %g", "%g"), "2 0 10 1 30 3");
    EXPECT_FALSE(ApplyTypedRow(table, selected, TypedBox{true, ""}, TypedBox{false, "1"}));
    int none = -1;
    EXPECT_FALSE(ApplyTypedRow(table, none, TypedBox{false, ""}, TypedBox{true, "4"}));
    EXPECT_TRUE(ApplyTypedRow(table, selected, TypedBox{true, "20"}, TypedBox{true, ""}));
    EXPECT_EQ(table.FormatRow(-1, "%g %g", "%g"), "3 0 10 1 20 -- 30 3");
    EXPECT_EQ(selected, 1);
}

}  // namespace
}  // namespace vorlik
