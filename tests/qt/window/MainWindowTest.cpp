// The main window: start state, page table and selection, buttons by state, keys, moves, tab colours.
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QTabBar>
#include <QTextBrowser>
#include <QTreeWidget>
#include <cmath>
#include <filesystem>

#include "WindowFixture.h"
#include "app/window/TabPageTable.h"
#include "random/RandomEngine.h"

namespace vorlik::test {
namespace {

QString Q(const char* text) { return QString::fromUtf8(text); }

// Checks the window as the fixture leaves it: thirteen tabs in order with the first selected, only
// page and pane 101 visible, the two opening change-log lines, the title and fixed size, then each
// bottom button's caption, enabled state and rectangle.
TEST_F(WindowTest, StartsOnTheGeneralPageWithItsPaneAndTheTwoOpeningLines) {
    // Expected tab captions, index for index; the count of 13 matches the thirteen page ids that
    // VisiblePages and VisiblePanes scan.
    const char* titles[] = {"一般情報", "プラント情報", "材料特性", "過渡事象", "運転履歴", "溶接情報", "亀裂寸法",
                            "化学成分", "中性子照射量", "関連温度", "破壊靭性", "オプション", "後処理"};
    QTabBar* bar = window->Tabs()->Bar();
    ASSERT_EQ(bar->count(), 13);
    for (int i = 0; i < 13; ++i) EXPECT_EQ(bar->tabText(i), Q(titles[i])) << i;
    EXPECT_EQ(CurrentTab(), 0);
    EXPECT_EQ(VisiblePages(), std::vector<int>{101});
    EXPECT_EQ(VisiblePanes(), std::vector<int>{101});
    EXPECT_EQ(window->ChangeLogLines(), (std::vector<std::string>{"VORLIK Version 2024.0208", "VORLIK 開発プロジェクト"}));
    EXPECT_EQ(window->windowTitle(), Q("VORLIK"));
    EXPECT_EQ(window->size(), QSize(1140, 660));

    struct Button {
        int id;
        const char* caption;
        bool enabled;
        QRect rect;
    };
    // One row per bottom button: its object name as a number, its caption, whether it is enabled
    // before any results exist, and its exact geometry. The buttons share y 528 and height 30, and
    // each x is the previous x plus its width, e.g. 84 + 66 = 150 for 1001.
    const Button buttons[] = {
        // 1014 reaches 1000 (56 units, not 52), so that its caption shows whole.
        {1014, "一般情報へ戻る", false, {0, 528, 84, 30}}, {1000, "初期化", true, {84, 528, 66, 30}},
        {1001, "読　込", true, {150, 528, 48, 30}},        {1016, "取 込", true, {198, 528, 48, 30}},
        {1002, "保　存", true, {246, 528, 48, 30}},        {1003, "確　認", true, {294, 528, 66, 30}},
        {1004, "解析実行", true, {360, 528, 66, 30}},      {1, "終　了", true, {432, 528, 66, 30}},
        {1005, "結果消去", false, {498, 528, 66, 30}},
    };
    // SCOPED_TRACE tags any failure with the button's id; an ASSERT failing here ends the whole
    // test, not just this row.
    for (const Button& b : buttons) {
        SCOPED_TRACE(b.id);
        // qobject_cast yields null when the control found by that object name is not a
        // QPushButton, which the ASSERT then reports.
        auto* button = qobject_cast<QPushButton*>(Control(b.id));
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->text(), Q(b.caption));
        EXPECT_EQ(button->isEnabled(), b.enabled);
        EXPECT_EQ(button->geometry(), b.rect);
    }
    // Control 1008 starts disabled and 1007 enabled; ButtonsFollowEditingRunningAndResults shows
    // 1008 enabled while a run is going or once results exist.
    EXPECT_FALSE(Enabled(1008));
    EXPECT_TRUE(Enabled(1007));
    // Pages and panes sit below the tabs, side by side.
    EXPECT_EQ(window->Page(101)->geometry(), QRect(0, 20, 623, 506));
    // The pane starts at x 624, one past the page's last column, so 623 + 1 + 516 = 1140, the full
    // window width.
    EXPECT_EQ(window->HelpPane(101)->geometry(), QRect(624, 20, 516, 506));
    // The pane of page 101 is named "127", the same id that FindPageId gives for any key it does
    // not know.
    EXPECT_EQ(window->HelpPane(101)->objectName(), Q("127"));
    // Pages are children of control 1006, not of the window itself.
    EXPECT_EQ(window->Page(101)->parentWidget(), Control(1006));
    // The two views sit below the buttons, from y 558 with height 102, which ends at 660, the
    // window height; 1007 spans x 0..563 and 1008 spans x 570..1139.
    EXPECT_EQ(Control(1007)->geometry(), QRect(0, 558, 564, 102));
    EXPECT_EQ(Control(1008)->geometry(), QRect(570, 558, 570, 102));
}

// FindPageId matches keys exactly and by case; an unknown, blank, upper-case or empty key falls
// back to 127. The post key gives 120, so ids 113 to 119 are skipped.
TEST(PageTable, FindPageIdByKey) {
    struct Case {
        const char* key;
        int id;
    };
    const Case cases[] = {{"gen", 101}, {"pla", 102}, {"mat", 103}, {"eve", 104}, {"ope", 105},
                          {"wel", 106}, {"cra", 107}, {"che", 108}, {"neu", 109}, {"rte", 110},
                          {"tou", 111}, {"opt", 112}, {"pst", 120}, {"xyz", 127}, {"   ", 127},
                          {"GEN", 127}, {"", 127}};
    for (const Case& c : cases) EXPECT_EQ(FindPageId(c.key), c.id) << c.key;
}

TEST_F(WindowTest, EveryTabShowsItsOwnPageAndPane) {
    const auto rows = TabPageRows();
    // Walks from the last tab to the first, so every step really changes the index; QTabBar emits
    // currentChanged only on a change, so a forward walk would signal nothing for tab 0, which is
    // already current.
    for (int i = static_cast<int>(rows.size()) - 1; i >= 0; --i) {
        SCOPED_TRACE(i);
        window->Tabs()->Bar()->setCurrentIndex(i);  // as a user's click does
        const int id = rows[static_cast<size_t>(i)].PageId;
        EXPECT_EQ(VisiblePages(), std::vector<int>{id});
        EXPECT_EQ(VisiblePanes(), std::vector<int>{id});
        EXPECT_EQ(window->Page(id)->objectName(), QString::number(id));
        // The button that returns to the first tab is enabled on every tab except the first.
        EXPECT_EQ(Enabled(1014), i != 0);
    }
}

TEST_F(WindowTest, AnIdOutsideTheTableShowsNothingAndKeepsTheTab) {
    // Selecting 105 first puts tab 4 in front; the unknown id 999 then hides every page and pane
    // but leaves the tab bar where it was.
    window->SelectPage(105);
    window->SelectPage(999);
    EXPECT_TRUE(VisiblePages().empty());
    EXPECT_TRUE(VisiblePanes().empty());
    EXPECT_EQ(CurrentTab(), 4);
}

// Counts UpdateControls(1) per page.
class RefreshCounter {
public:
    // Connects to Refreshed on each of the thirteen pages and counts only calls whose argument is
    // 1. The lambdas capture this, so the counter has to be destroyed before any page that can
    // still signal.
    explicit RefreshCounter(CVORLIKDlg& window) {
        for (int id : {101, 102, 103, 104, 105, 106, 107, 108, 109, 110, 111, 112, 120}) {
            connections_.push_back(QObject::connect(window.Page(id), &CTemplateDlgPage::Refreshed, [this, id](int revert) {
                if (revert == 1) ++counts[id];
            }));
        }
    }
    // Drops the connections so that later signals never reach a counter that no longer exists.
    ~RefreshCounter() {
        for (const QMetaObject::Connection& c : connections_) QObject::disconnect(c);
    }
    // Page id to count; operator[] reads 0 for a page that never signalled.
    std::map<int, int> counts;

private:
    std::vector<QMetaObject::Connection> connections_;
};

TEST_F(WindowTest, TheReferenceTemperatureTabRefreshesItsPageTwice) {
    struct Case {
        int tab, page, refreshes;
    };
    // Each case gets a fresh counter. Tab 9 (page 110) is refreshed twice, while the other tabs
    // tested are refreshed once.
    for (const Case& c : {Case{9, 110, 2}, Case{8, 109, 1}, Case{12, 120, 1}, Case{0, 101, 1}}) {
        SCOPED_TRACE(c.tab);
        RefreshCounter counter(*window);
        window->Tabs()->Bar()->setCurrentIndex(c.tab);
        EXPECT_EQ(counter.counts[c.page], c.refreshes);
        // The General page is refreshed with every selection, visible or not.
        if (c.page != 101) EXPECT_EQ(counter.counts[101], c.refreshes);
        // After a tab change, the window itself holds the focus, not a control on the page.
        EXPECT_EQ(QApplication::focusWidget(), window.get());
    }
}

TEST_F(WindowTest, WithResultsThePostPageShowsOnTheLastTab) {
    // With a result set present, page 120 can be selected; it lands on the last tab, index 12.
    theApp.InputDocument.CreateResults(1);
    window->SelectPage(120);
    EXPECT_EQ(VisiblePages(), std::vector<int>{120});
    EXPECT_EQ(VisiblePanes(), std::vector<int>{120});
    EXPECT_EQ(CurrentTab(), 12);
    EXPECT_TRUE(Enabled(1014));
    // Clicking 1014 goes back to page 101 and disables 1014 again.
    QTest::mouseClick(Control(1014), Qt::LeftButton);
    EXPECT_EQ(VisiblePages(), std::vector<int>{101});
    EXPECT_FALSE(Enabled(1014));
}

TEST_F(WindowTest, AMoveRefreshesOnceAndAMinimizeRestoreAgain) {
    RefreshCounter counter(*window);
    // The two moves come within one kSizeMoveDelay, so the second restarts the timer and Settle,
    // which waits three delays, sees a single refresh of page 101.
    window->move(window->pos() + QPoint(15, 10));
    window->move(window->pos() + QPoint(15, 10));  // one gesture: the timer restarts
    Settle();
    EXPECT_EQ(counter.counts[101], 1);
    // A minimize followed by a restore counts as a second size or move, giving a count of 2.
    window->showMinimized();
    QApplication::processEvents();
    window->showNormal();
    Settle();
    EXPECT_EQ(counter.counts[101], 2);
}

// Builds its own window rather than using the fixture, so the counter is connected before the
// first show. The resize that comes from showing the window yields no refresh, even after three
// delays.
TEST(WindowFirstResize, TheFirstResizeNeverRefreshes) {
    theApp.WorkingDirectory = SampleFolder();
    CVORLIKDlg window;
    RefreshCounter counter(window);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QTest::qWait(3 * CVORLIKDlg::kSizeMoveDelay);
    EXPECT_EQ(counter.counts[101], 0);
}

TEST_F(WindowTest, EscapeAndReturnNeverCloseTheWindowAndTabNeverMovesTheFocus) {
    struct Case {
        int focusId;
        Qt::Key key;
    };
    const Case cases[] = {{1000, Qt::Key_Escape}, {1000, Qt::Key_Return}, {1000, Qt::Key_Enter}, {1000, Qt::Key_Tab},
                          {1, Qt::Key_Return},    {1, Qt::Key_Escape},    {1007, Qt::Key_Tab},  {1007, Qt::Key_Escape},
                          {1003, Qt::Key_Backtab}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.focusId) + " " + std::to_string(c.key));
        // The focus is set and checked before the key, so a changed focus afterwards can only come
        // from the key.
        Control(c.focusId)->setFocus();
        QApplication::processEvents();
        ASSERT_EQ(QApplication::focusWidget(), Control(c.focusId));
        QTest::keyClick(QApplication::focusWidget(), c.key);
        QApplication::processEvents();
        EXPECT_TRUE(window->isVisible());
        EXPECT_EQ(window->result(), 0);
        EXPECT_EQ(QApplication::focusWidget(), Control(c.focusId));
    }
    // No command ran either: the log still holds just the opening lines.
    EXPECT_EQ(window->ChangeLogLines().size(), 2u);
}

TEST_F(WindowTest, ButtonsFollowEditingRunningAndResults) {
    struct Case {
        const char* state;
        bool running, results;
        // Columns: the state set up (running, results), then the expected enabled state of each
        // command button and of view 1008. For example, during a run every command button is off
        // but 1008 is on.
        bool b1000, b1001, b1002, b1003, b1004, b1016, b1005, v1008;
    };
    const Case cases[] = {
        {"editing", false, false, true, true, true, true, true, true, false, false},
        {"running", true, true, false, false, false, false, false, false, false, true},
        {"results", false, true, true, true, false, false, false, false, true, true},
    };
    // The real pointer is restored after the loop; EXPECT failures do not return early, so the
    // restore always runs.
    std::thread* const saved = theApp.AnalysisThread;
    std::thread standIn;  // a run is told by the pointer alone; it is never dereferenced
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        // Only whether the pointer is null is read, so the address of the idle local thread is
        // enough.
        theApp.AnalysisThread = c.running ? &standIn : nullptr;
        if (c.results) {
            theApp.InputDocument.CreateResults(1);
        } else {
            theApp.InputDocument.CreateResults(0);
        }
        // The state is changed behind the window's back, so the buttons are recomputed by calling
        // UpdateButtons directly.
        window->UpdateButtons();
        EXPECT_EQ(Enabled(1000), c.b1000);
        EXPECT_EQ(Enabled(1001), c.b1001);
        EXPECT_EQ(Enabled(1002), c.b1002);
        EXPECT_EQ(Enabled(1003), c.b1003);
        EXPECT_EQ(Enabled(1004), c.b1004);
        EXPECT_EQ(Enabled(1016), c.b1016);
        EXPECT_EQ(Enabled(1005), c.b1005);
        EXPECT_EQ(Enabled(1008), c.v1008);
        EXPECT_TRUE(Enabled(1));
        EXPECT_TRUE(Enabled(1007));
        EXPECT_TRUE(window->Tabs()->Bar()->isEnabled());
    }
    theApp.AnalysisThread = saved;
}

// Pixels of the tab row: yellow input tabs, a cyan post tab, red text only on the selected tab.
struct TabPixels {
    bool hasYellow = false, hasCyan = false, hasRed = false;
};
// Checks every pixel of rect, whose right and bottom edges are inclusive in QRect, for exactly
// pure yellow, cyan or red; one matching pixel sets the flag, and near shades do not count.
TabPixels Probe(const QImage& image, const QRect& rect) {
    TabPixels p;
    for (int y = rect.top(); y <= rect.bottom(); ++y) {
        for (int x = rect.left(); x <= rect.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c == QColor(255, 255, 0)) p.hasYellow = true;
            if (c == QColor(0, 255, 255)) p.hasCyan = true;
            if (c == QColor(255, 0, 0)) p.hasRed = true;
        }
    }
    return p;
}

TEST_F(WindowTest, TabsArePaintedInThePageColoursWithRedTextOnTheSelectedOne) {
    QTabBar* bar = window->Tabs()->Bar();
    // Selections 0, 5 and 12 cover the first tab, a middle one and the cyan post tab.
    for (int selected : {0, 5, 12}) {
        SCOPED_TRACE(selected);
        bar->setCurrentIndex(selected);
        const QImage image = bar->grab().toImage();
        for (int i = 0; i < bar->count(); ++i) {
            const TabPixels p = Probe(image, bar->tabRect(i));
            EXPECT_EQ(p.hasYellow, i != 12) << i;
            EXPECT_EQ(p.hasCyan, i == 12) << i;
            EXPECT_EQ(p.hasRed, i == selected) << i;
        }
        // Text is drawn without smoothing: only the two text colours and the fill inside a tab.
        const QRect r = bar->tabRect(selected);
        for (int y = r.top(); y <= r.bottom(); ++y) {
            for (int x = r.left(); x <= r.right(); ++x) {
                const QColor c = image.pixelColor(x, y);
                const bool fill = c == QColor(255, 255, 0) || c == QColor(0, 255, 255);
                // ASSERT stops at the first stray pixel instead of reporting every pixel of the
                // tab.
                ASSERT_TRUE(fill || c == QColor(255, 0, 0)) << x << "," << y;
            }
        }
    }
}

TEST_F(WindowTest, TheWindowsThreadDrawsFromAnEngineOfItsOwn) {
    // The window's thread draws from an engine that is not theApp.RandomEngine.
    ASSERT_NE(&CurrentRandomEngine(), &theApp.RandomEngine);
    EXPECT_TRUE(CurrentRandomEngine() == RandomEngine(kDefaultRandomSeed));  // seeded 5489, nothing drawn yet
    const RandomEngine runBefore = theApp.RandomEngine;
    ModalAnswerer unexpected;  // a box here would be a fault; it is closed and seen
    RandomVariable v;
    v.Reset(RandomVariableType::Normal);
    v.Set("Normal 0 1");
    // Get(-1) draws from the current thread's engine. Afterwards the application's engine equals
    // its copy from before, and the thread's engine no longer matches a freshly seeded one.
    const double drawn = v.Get(-1);
    EXPECT_TRUE(theApp.RandomEngine == runBefore);
    EXPECT_FALSE(CurrentRandomEngine() == RandomEngine(kDefaultRandomSeed));
    EXPECT_TRUE(std::isfinite(drawn));
    EXPECT_TRUE(unexpected.Seen().empty());
}

}  // namespace
}  // namespace vorlik::test

namespace vorlik::test {
namespace {

// Each tab with the sample case loaded, grabbed as the window shows it; with VORLIK_SCREENSHOT_DIR set
// the pictures are kept there for a person to look at.
TEST_F(WindowTest, EachTabWithTheSampleCaseRendersItsTabAndPage) {
    ASSERT_TRUE(theApp.InputDocument.LoadInputFile(SampleFile("PWRnoEVENT.dat"), 0));
    const QString folder = qEnvironmentVariable("VORLIK_SCREENSHOT_DIR");
    QTabBar* bar = window->Tabs()->Bar();
    for (int i = 0; i < bar->count(); ++i) {
        SCOPED_TRACE(i);
        bar->setCurrentIndex(i);
        QApplication::processEvents();
        // The whole window is grabbed, so the image size matches the fixed 1140 by 660 window.
        const QImage image = window->grab().toImage();
        ASSERT_EQ(image.size(), QSize(1140, 660));
        // The selected tab's red text is in the window's picture, inside that tab and no other.
        for (int t = 0; t < bar->count(); ++t) {
            // tabRect is in tab-bar coordinates, so it is shifted by the bar's offset inside the
            // window before the window image is probed.
            const QRect r = bar->tabRect(t).translated(bar->mapTo(window.get(), QPoint(0, 0)));
            EXPECT_EQ(Probe(image, r).hasRed, t == i) << t;
        }
        // The index is padded to two digits, giving tab00 to tab12, so the files sort in tab
        // order.
        if (!folder.isEmpty()) image.save(folder + QStringLiteral("/tab%1.png").arg(i, 2, 10, QChar('0')));
    }
}

}  // namespace
}  // namespace vorlik::test
