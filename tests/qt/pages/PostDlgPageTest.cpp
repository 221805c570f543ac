// The post-processing page: choices kept in range, lists and captions from the results, the read-only
// rule during a run, and the report written from the page.
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <thread>

#include "../QtTestSupport.h"

#include "analysis/ResultFile.h"
#include "core/VorlikApp.h"
#include "model/CrackInstance.h"
#include "figures/DistributionPreview.h"
#include "pages/PageHost.h"
#include "pages/PostDlgPage.h"
#include "platform/FileIO.h"
#include "platform/RecordingUi.h"
#include "tests/TestSupport.h"
#include "tests/qt/report/ReportTestSupport.h"

namespace vorlik {
namespace {

namespace fs = std::filesystem;

QString Q(const std::string& text) { return QString::fromStdString(text); }

class RecordingHost : public PageHost {
public:
    void SelectPage(int) override {}
    void RefreshVisiblePage() override {}
    CTemplateDlgPage* Page(int) override { return nullptr; }
    void AppendChangeLogLine(const std::string& text) override { lines.push_back(text); }
    std::vector<std::string> lines;
};

// Records the save dialog's request as well as answering it.
class DialogSpyUi : public RecordingUi {
public:
    bool ChooseFile(const FileDialogRequest& request, std::string& path) override {
        requests.push_back(request);
        return RecordingUi::ChooseFile(request, path);
    }
    std::vector<FileDialogRequest> requests;
};

std::vector<std::string> Entries(QComboBox* combo) {
    std::vector<std::string> entries;
    for (int i = 0; i < combo->count(); ++i) entries.push_back(combo->itemText(i).toStdString());
    return entries;
}

// Shown at a time step: node positions, mm.
Curve Profile(std::initializer_list<double> positions) {
    Curve curve;
    for (double x : positions) curve.AppendPoint(x, 20.0);
    return curve;
}

void AddEvent(InputDocument& document, const std::string& name, std::vector<double> times,
              std::vector<Curve> profiles) {
    TransientEvent* event = document.events.InsertEvent(document.events.GetCount());
    event->event_name = name;
    event->StepCount = static_cast<int>(times.size());
    event->StepTimes = std::move(times);
    event->StepBaseTemperature = std::move(profiles);
}

void AddCrack(InputDocument& document, int flags, int sample) {
    auto crack = std::make_unique<CrackInstance>();
    crack->Flags = flags;
    crack->SampleIndex = sample;
    document.cracks.AddCrackInstance(std::move(crack));
}

// A case with results made in memory: five wall nodes, three events (the second unnamed), three cracks.
class PostPageTest : public ::testing::Test {
protected:
    void SetUp() override {
        InputDocument& document = theApp.InputDocument;
        document.ResetDocument(1);
        document.ResetDocument(0);
        document.plant.base_division.Set("3");
        document.plant.clad_division.Set("1");
        AddEvent(document, "小破断LOCA", {0.0, 10.0, 125.5},
                 {Profile({-5.5, 0.0, 33.3334, 66.6666, 100.25}), Profile({-5.25, 0.0, 33.0, 66.0, 99.0}),
                  Profile({-5.5, 0.0, 33.3334, 66.6666, 100.25})});
        AddEvent(document, "", {0.0, 7.25}, {Profile({-4, 0, 1, 2, 3}), Profile({-4, 0, 1, 2, 3})});
        AddEvent(document, "主蒸気管破断", {0.0}, {Profile({-5.5, 0.0, 33.3334, 66.6666, 100.25})});
        AddCrack(document, 31, 4);
        AddCrack(document, 16, 0);
        AddCrack(document, 29, 9);
        document.CreateResults(1);

        page = std::make_unique<CPostDlgPage>(&host);
        page->show();
        page->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(page.get()));
        page->UpdateControls(1);
        host.lines.clear();
    }
    void TearDown() override {
        theApp.AnalysisThread = nullptr;
        page.reset();
        theApp.InputDocument.ResetDocument(1);
        theApp.InputDocument.ResetDocument(0);
    }
    QLineEdit* Edit(int id) { return page->ControlAs<QLineEdit>(id); }
    QComboBox* Combo(int id) { return page->ControlAs<QComboBox>(id); }
    std::string Caption(int id) { return page->ControlAs<QLabel>(id)->text().toStdString(); }
    // Clicks into the box and types as a user does.
    void Type(int id, const std::string& text) {
        QLineEdit* edit = Edit(id);
        edit->setFocus();
        QApplication::processEvents();
        ASSERT_TRUE(edit->hasFocus());
        edit->selectAll();
        if (text.empty())
            QTest::keyClick(edit, Qt::Key_Delete);
        else
            QTest::keyClicks(edit, Q(text));
    }
    // The user moves a list's choice one entry down with the keyboard.
    void PickNext(int id) {
        QComboBox* combo = Combo(id);
        combo->setFocus();
        QApplication::processEvents();
        QTest::keyClick(combo, Qt::Key_Down);
    }

    RecordingHost host;
    std::unique_ptr<CPostDlgPage> page;
};

TEST_F(PostPageTest, StartsOnTheFirstEventAndShowsTheResults) {
    const ReportSelections& s = page->Selections;
    EXPECT_EQ(s.EventIndex, 0);
    EXPECT_EQ(s.TimeIndex, 0);
    EXPECT_EQ(s.PositionIndex, 0);
    EXPECT_EQ(s.CrackNumber, 1);
    EXPECT_EQ(s.EvaluationEfpy, 48.0);
    EXPECT_EQ(page->EditingHighlightMode, 1);
    EXPECT_EQ(Entries(Combo(2101)), (std::vector<std::string>{"小破断LOCA", "INVALID DATA", "主蒸気管破断"}));
    EXPECT_EQ(Entries(Combo(2102)),
              (std::vector<std::string>{"-5.500 mm", "+0.000 mm", "+33.333 mm", "+66.667 mm", "+100.250 mm"}));
    EXPECT_EQ(Entries(Combo(2103)), (std::vector<std::string>{"0.000 sec", "10.000 sec", "125.500 sec"}));
    for (int id : {2101, 2102, 2103}) EXPECT_EQ(Combo(id)->currentIndex(), 0) << id;
    EXPECT_EQ(Edit(1800)->text(), Q("48"));
    EXPECT_EQ(Edit(2104)->text(), Q("1"));
    EXPECT_EQ(Caption(1021), "/ 3");
    EXPECT_EQ(Caption(1022), "母材部を進展する周方向内表面亀裂");
    EXPECT_EQ(Caption(1025), "5");
    for (int id : {1800, 2104})
        EXPECT_EQ(static_cast<int>(Edit(id)->alignment() & Qt::AlignHorizontal_Mask), static_cast<int>(Qt::AlignRight))
            << id;
    EXPECT_EQ(page->ControlAs<QPushButton>(2100)->text(), QString::fromUtf8("報告書作成"));
    EXPECT_TRUE(host.lines.empty());
}

TEST_F(PostPageTest, NoControlCoversAnotherAndEveryTextFits) {
    page->Selections.CrackNumber = 3;
    page->UpdateControls(1);
    const QList<QWidget*> controls = page->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    ASSERT_EQ(controls.size(), 17);
    for (qsizetype i = 0; i < controls.size(); ++i) {
        const QWidget* a = controls[i];
        EXPECT_TRUE(page->rect().contains(a->geometry())) << a->objectName().toStdString();
        for (qsizetype j = i + 1; j < controls.size(); ++j) {
            const QWidget* b = controls[j];
            EXPECT_FALSE(a->geometry().intersects(b->geometry()))
                << a->objectName().toStdString() << " " << b->objectName().toStdString();
        }
        if (const auto* label = qobject_cast<const QLabel*>(a)) {
            EXPECT_LE(label->fontMetrics().horizontalAdvance(label->text()), label->width())
                << label->text().toStdString();
        }
    }
    QPushButton* button = page->ControlAs<QPushButton>(2100);
    EXPECT_LE(button->fontMetrics().horizontalAdvance(button->text()) + 8, button->width());
    for (int id : {2101, 2102, 2103}) EXPECT_GE(Combo(id)->height(), Combo(id)->fontMetrics().height() + 4) << id;
}

// A commit shows a corrected value at once; a text read without correction stays as typed until the next
// refresh, as on every page. A text that is not one number is refused and stays, highlighted.
TEST_F(PostPageTest, TypedEfpyIsKeptBetweenZeroAndFortyEight) {
    ScopedRecordingUi ui;
    struct Case {
        const char* typed;
        const char* shown;
        double stored;
        bool refused;
    };
    const Case cases[] = {{"60", "48", 48.0, false},       {"-5", "0", 0.0, false},
                          {"12.5", "12.5", 12.5, false},   {"abc", "abc", 12.5, true},
                          {"30years", "30years", 12.5, true}, {"48", "48", 48.0, false},
                          {"1e3", "48", 48.0, false},      {"nan", "0", 0.0, false},
                          {"-0.5", "0", 0.0, false},       {"", "", 0.0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        host.lines.clear();
        Type(1800, c.typed);
        EXPECT_EQ(page->EditingControlId, 1800);
        EXPECT_EQ(Edit(1800)->palette().color(QPalette::Active, QPalette::Base), QColor(0, 255, 255));
        EXPECT_EQ(Edit(1800)->palette().color(QPalette::Active, QPalette::Text), QColor(255, 0, 0));
        QTest::keyClick(Edit(1800), Qt::Key_Tab);
        EXPECT_EQ(Edit(1800)->text(), Q(c.shown));
        if (c.refused) {
            const std::string message = std::string("EFPY の数値が不正です：") + c.typed;
            EXPECT_EQ(page->Selections.EvaluationEfpy, c.stored);
            EXPECT_EQ(host.lines, std::vector<std::string>{message});
            EXPECT_EQ(page->EditingControlId, 1800);
            EXPECT_TRUE(Edit(1800)->hasFocus());
            EXPECT_EQ(Edit(1800)->palette().color(QPalette::Active, QPalette::Base), QColor(0, 255, 255));
            QTest::keyClick(Edit(1800), Qt::Key_Escape);
            EXPECT_EQ(Edit(1800)->text(), QString::number(c.stored));
            EXPECT_EQ(page->EditingControlId, 0);
            continue;
        }
        EXPECT_EQ(page->Selections.EvaluationEfpy, c.stored);
        EXPECT_EQ(host.lines, std::vector<std::string>{"EFPY を変更しました。"});
        EXPECT_EQ(page->EditingControlId, 0);
        EXPECT_EQ(Edit(1800)->palette().color(QPalette::Active, QPalette::Base), QColor(255, 255, 255));
        EXPECT_EQ(page->Selections.CrackNumber, 1);  // the other box is not touched
        page->UpdateControls(1);
        EXPECT_EQ(Edit(1800)->text(), QString::number(c.stored));
    }
}

TEST_F(PostPageTest, TypedCrackNumberIsKeptAmongTheCracksAndItsCaptionsFollow) {
    struct Case {
        const char* typed;
        const char* shown;
        int number;
        const char* kind;
        const char* sample;
    };
    const Case cases[] = {
        {"0", "1", 1, "母材部を進展する周方向内表面亀裂", "5"},
        {"2", "2", 2, "溶接部を進展する軸方向外側内部亀裂", "1"},
        {"7", "3", 3, "母材部を進展する周方向内部亀裂", "10"},
        {"-3", "1", 1, "母材部を進展する周方向内表面亀裂", "5"},
        {"x", "x", 1, "母材部を進展する周方向内表面亀裂", "5"},
        {"2", "2", 2, "溶接部を進展する軸方向外側内部亀裂", "1"},
        {"2.9", "2.9", 2, "溶接部を進展する軸方向外側内部亀裂", "1"},
        {"99999999999", "99999999999", 2, "溶接部を進展する軸方向外側内部亀裂", "1"},
        {"2147483647", "3", 3, "母材部を進展する周方向内部亀裂", "10"},
        {"-99999999999", "-99999999999", 3, "母材部を進展する周方向内部亀裂", "10"},
        {"", "1", 1, "母材部を進展する周方向内表面亀裂", "5"},
    };
    ScopedRecordingUi ui;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        host.lines.clear();
        ui->Clear();
        Type(2104, c.typed);
        QTest::keyClick(Edit(2104), Qt::Key_Return);
        EXPECT_EQ(page->Selections.CrackNumber, c.number);
        if (c.shown == std::string(c.typed) && c.shown != std::to_string(c.number)) {
            // Not one integer within the range of int: refused, kept as typed for correction.
            const std::string message = std::string("亀裂番号の数値が不正です：") + c.typed;
            EXPECT_EQ(host.lines, std::vector<std::string>{message});
            EXPECT_EQ(ui->Texts("message"), std::vector<std::string>{message});
            EXPECT_EQ(page->EditingControlId, 2104);
            EXPECT_EQ(Caption(1022), c.kind);
            QTest::keyClick(Edit(2104), Qt::Key_Escape);
            EXPECT_EQ(Edit(2104)->text(), QString::number(c.number));
            continue;
        }
        EXPECT_EQ(Edit(2104)->text(), Q(c.shown));
        EXPECT_EQ(Caption(1021), "/ 3");
        EXPECT_EQ(Caption(1022), c.kind);
        EXPECT_EQ(Caption(1025), c.sample);
        EXPECT_EQ(host.lines, std::vector<std::string>{"亀裂番号を変更しました。"});
        EXPECT_EQ(page->Selections.EvaluationEfpy, 48.0);
        page->UpdateControls(1);
        EXPECT_EQ(Edit(2104)->text(), QString::number(c.number));
    }
}

TEST_F(PostPageTest, EscapeDiscardsTheTypedNumberWithoutALine) {
    Type(2104, "3");
    QTest::keyClick(Edit(2104), Qt::Key_Escape);
    EXPECT_EQ(page->Selections.CrackNumber, 1);
    EXPECT_EQ(Edit(2104)->text(), Q("1"));
    EXPECT_TRUE(host.lines.empty());
    EXPECT_EQ(page->EditingControlId, 0);
}

TEST_F(PostPageTest, AnInvalidTimeOrPositionListsZeroes) {
    struct Case {
        int time, position;
        std::vector<std::string> positions, times;
        int shownPosition, shownTime;
    };
    const Case cases[] = {
        {0, -1, {"-5.500 mm", "+0.000 mm", "+33.333 mm", "+66.667 mm", "+100.250 mm"},
         {"0.000 sec", "0.000 sec", "0.000 sec"}, -1, 0},
        {-1, 0, {"+0.000 mm", "+0.000 mm", "+0.000 mm", "+0.000 mm", "+0.000 mm"},
         {"0.000 sec", "10.000 sec", "125.500 sec"}, 0, -1},
        {1, 5, {"-5.250 mm", "+0.000 mm", "+33.000 mm", "+66.000 mm", "+99.000 mm"},
         {"0.000 sec", "0.000 sec", "0.000 sec"}, -1, 1},
        {3, 4, {"+0.000 mm", "+0.000 mm", "+0.000 mm", "+0.000 mm", "+0.000 mm"},
         {"0.000 sec", "10.000 sec", "125.500 sec"}, 4, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "time " << c.time << " position " << c.position);
        page->Selections.TimeIndex = c.time;
        page->Selections.PositionIndex = c.position;
        page->UpdateControls(1);
        EXPECT_EQ(Entries(Combo(2102)), c.positions);
        EXPECT_EQ(Entries(Combo(2103)), c.times);
        EXPECT_EQ(Combo(2102)->currentIndex(), c.shownPosition);
        EXPECT_EQ(Combo(2103)->currentIndex(), c.shownTime);
        EXPECT_TRUE(page->ControlAs<QPushButton>(2100)->isEnabled());
    }
}

TEST_F(PostPageTest, PicksInTheListsAreLoggedAndShown) {
    PickNext(2103);
    EXPECT_EQ(page->Selections.TimeIndex, 1);
    EXPECT_EQ(host.lines, std::vector<std::string>{"10.000 sec を選択しました。"});
    // The positions are those of the chosen time step.
    EXPECT_EQ(Entries(Combo(2102)),
              (std::vector<std::string>{"-5.250 mm", "+0.000 mm", "+33.000 mm", "+66.000 mm", "+99.000 mm"}));
    PickNext(2102);
    EXPECT_EQ(page->Selections.PositionIndex, 1);
    EXPECT_EQ(host.lines.back(), "+0.000 mm を選択しました。");

    PickNext(2101);
    EXPECT_EQ(page->Selections.EventIndex, 1);
    EXPECT_EQ(host.lines.back(), "INVALID DATA を選択しました。");
    EXPECT_EQ(Entries(Combo(2103)), (std::vector<std::string>{"0.000 sec", "7.250 sec"}));
    EXPECT_EQ(Combo(2103)->currentIndex(), 1);
    PickNext(2101);
    EXPECT_EQ(page->Selections.EventIndex, 2);
    EXPECT_EQ(host.lines.back(), "主蒸気管破断 を選択しました。");
    // Time step 1 is beyond this event's one step: no time is shown chosen, the positions read zero.
    EXPECT_EQ(Entries(Combo(2103)), std::vector<std::string>{"0.000 sec"});
    EXPECT_EQ(Combo(2103)->currentIndex(), -1);
    EXPECT_EQ(Entries(Combo(2102)).front(), "+0.000 mm");
    EXPECT_EQ(host.lines.size(), 4u);
}

TEST_F(PostPageTest, NothingCanBeChosenWithoutResultsOrDuringARun) {
    std::thread idle([] {});
    idle.join();
    struct Case {
        const char* name;
        bool results, running, events;
        bool eventList, rest;
        const char* count;
    };
    const Case cases[] = {
        {"results", true, false, true, true, true, "/ 3"},
        {"during a run", true, true, true, false, false, ""},
        {"no results", false, false, true, false, false, ""},
        {"results without events", true, false, false, true, false, "/ 3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        InputDocument& document = theApp.InputDocument;
        if (c.results) document.CreateResults(1);
        else document.CreateResults(0);
        theApp.AnalysisThread = c.running ? &idle : nullptr;
        if (!c.events)
            while (document.events.GetCount() > 0) document.events.RemoveEvent(0);
        page->UpdateControls(1);
        EXPECT_EQ(Combo(2101)->isEnabled(), c.eventList);
        EXPECT_EQ(Edit(1800)->isEnabled(), c.eventList);
        EXPECT_EQ(Edit(2104)->isEnabled(), c.eventList);
        for (int id : {2102, 2103}) {
            EXPECT_EQ(Combo(id)->isEnabled(), c.rest) << id;
            EXPECT_EQ(Combo(id)->count() > 0, c.rest) << id;
        }
        EXPECT_EQ(page->ControlAs<QPushButton>(2100)->isEnabled(), c.rest);
        EXPECT_EQ(Edit(1800)->text().isEmpty(), !c.eventList);
        EXPECT_EQ(Caption(1021), c.count);
        // The kind and sample keep what they showed.
        EXPECT_EQ(Caption(1022), "母材部を進展する周方向内表面亀裂");
        EXPECT_EQ(Caption(1025), "5");
    }
    // A click on the disabled button during a run asks nothing and writes nothing.
    theApp.InputDocument.CreateResults(1);
    theApp.AnalysisThread = &idle;
    DialogSpyUi ui;
    SetUi(&ui);
    page->OnBnClickedReport();
    SetUi(nullptr);
    EXPECT_TRUE(ui.requests.empty());
    EXPECT_TRUE(host.lines.empty());
}

TEST_F(PostPageTest, WithResultsButNoCracksTheNumberRestsAtOne) {
    theApp.InputDocument.cracks.ClearCrackInstances();
    page->Selections.CrackNumber = 4;
    page->UpdateControls(1);
    EXPECT_EQ(page->Selections.CrackNumber, 1);
    Type(2104, "5");
    QTest::keyClick(Edit(2104), Qt::Key_Tab);
    EXPECT_EQ(page->Selections.CrackNumber, 1);
    EXPECT_EQ(Edit(2104)->text(), Q("1"));
    EXPECT_EQ(Caption(1021), "/ 0");
    EXPECT_EQ(Caption(1022), "");
    EXPECT_EQ(Caption(1025), "");
    EXPECT_EQ(host.lines, std::vector<std::string>{"亀裂番号を変更しました。"});
}

TEST_F(PostPageTest, ACancelledSaveDialogWritesNothing) {
    DialogSpyUi ui;
    SetUi(&ui);
    const std::string before = theApp.WorkingDirectory;
    theApp.WorkingDirectory = "/home/analyst/work";
    QTest::mouseClick(page->ControlAs<QPushButton>(2100), Qt::LeftButton);
    theApp.WorkingDirectory = before;
    SetUi(nullptr);
    ASSERT_EQ(ui.requests.size(), 1u);
    const FileDialogRequest& request = ui.requests[0];
    EXPECT_FALSE(request.open);
    EXPECT_EQ(request.filter, "XLSX ファイル（*.xlsx)|*.xlsx|全て(*.*)|*.*||");
    EXPECT_EQ(request.defaultExtension, "xlsx");
    EXPECT_EQ(request.initialFolder, "/home/analyst/work/DATA");
    EXPECT_EQ(request.initialName, "");
    EXPECT_TRUE(host.lines.empty());
}

// 報告書作成 takes what is typed in the boxes first, as Return would: a box left by a click included.
TEST_F(PostPageTest, TheReportButtonTakesTheTypedTextsFirst) {
    DialogSpyUi ui;
    SetUi(&ui);
    Type(1800, "32");
    QTest::mouseClick(Edit(2104), Qt::LeftButton);
    Edit(2104)->selectAll();
    QTest::keyClicks(Edit(2104), "2");
    // Both pending, red on cyan.
    for (int id : {1800, 2104}) {
        EXPECT_EQ(Edit(id)->palette().color(QPalette::Active, QPalette::Text), QColor(255, 0, 0)) << id;
        EXPECT_EQ(Edit(id)->palette().color(QPalette::Active, QPalette::Base), QColor(0, 255, 255)) << id;
    }
    QTest::mouseClick(page->ControlAs<QPushButton>(2100), Qt::LeftButton);
    SetUi(nullptr);
    EXPECT_EQ(host.lines, (std::vector<std::string>{"EFPY を変更しました。", "亀裂番号を変更しました。"}));
    EXPECT_EQ(page->Selections.EvaluationEfpy, 32.0);
    EXPECT_EQ(page->Selections.CrackNumber, 2);
    EXPECT_EQ(ui.requests.size(), 1u);  // then the save dialog, cancelled here
    for (int id : {1800, 2104})
        EXPECT_EQ(Edit(id)->palette().color(QPalette::Active, QPalette::Base), QColor(255, 255, 255)) << id;
}

// While a typed text is no number there is no report: the text is named, and every typed box stays as typed.
TEST_F(PostPageTest, NoReportWhileATypedTextIsRefused) {
    DialogSpyUi ui;
    SetUi(&ui);
    Type(1800, "1,5");
    QTest::mouseClick(Edit(2104), Qt::LeftButton);
    Edit(2104)->selectAll();
    QTest::keyClicks(Edit(2104), "2");
    QTest::mouseClick(page->ControlAs<QPushButton>(2100), Qt::LeftButton);
    SetUi(nullptr);
    const std::string message = "EFPY の数値が不正です：1,5";
    EXPECT_EQ(host.lines, std::vector<std::string>{message});
    EXPECT_EQ(ui.Texts("message"), std::vector<std::string>{message});
    EXPECT_TRUE(ui.requests.empty());
    EXPECT_EQ(page->Selections.EvaluationEfpy, 48.0);
    EXPECT_EQ(page->Selections.CrackNumber, 1);
    EXPECT_EQ(page->EditingControlId, 1800);
    EXPECT_EQ(QApplication::focusWidget(), Edit(1800));
    EXPECT_EQ(Edit(1800)->text(), Q("1,5"));
    EXPECT_EQ(Edit(2104)->text(), Q("2"));
    for (int id : {1800, 2104})
        EXPECT_EQ(Edit(id)->palette().color(QPalette::Active, QPalette::Base), QColor(0, 255, 255)) << id;
}

// The report from the page, on the tests' small run case with the results of a run by vorlik-run.
class PostPageReport : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        const std::string runner = (fs::read_symlink("/proc/self/exe").parent_path() / "vorlik-run").string();
        if (!FileExists(runner)) return;
        folder_ = std::make_unique<test::ScratchFolder>();
        fs::create_directory(folder_->Path() / "out");
        test::WriteFile(folder_->File("case.dat"), test::ReadFile(test::DataPath("analysis/pwr_run.dat")));
        run_ = test::RunProcess(runner, {"case.dat"}, folder_->Path().string());
        // The runner's report of the same results, for the page's to equal.
        if (run_.status == 0)
            runnerReport_ = test::RunProcess(runner, {"--from-results", "--report", "runner.xlsx", "case.dat"},
                                             folder_->Path().string());
    }
    static void TearDownTestSuite() { folder_.reset(); }
    void SetUp() override {
        if (!folder_) GTEST_SKIP() << "vorlik-run is not built";
        ASSERT_EQ(run_.status, 0) << run_.err;
        workingBefore_ = theApp.WorkingDirectory;
        theApp.WorkingDirectory = folder_->Path().string();
        theApp.RecordMaxThreads();  // as the window program does on its start
        InstallResultFileHandlers();
        InputDocument& document = theApp.InputDocument;
        document.ResetDocument(1);
        document.ResetDocument(0);
        ui_->QueueAnswer(kAnswerYes);  // load the stored results
        ASSERT_TRUE(document.LoadInputFile(folder_->File("case.dat"), 0));
        ASSERT_NE(document.CurrentResults, nullptr);
        ui_->Clear();
        page = std::make_unique<CPostDlgPage>(&host);
        page->show();
        page->UpdateControls(1);
    }
    void TearDown() override {
        page.reset();
        theApp.InputDocument.ResetDocument(1);
        theApp.InputDocument.ResetDocument(0);
        if (folder_) theApp.WorkingDirectory = workingBefore_;
    }

    static std::unique_ptr<test::ScratchFolder> folder_;
    static test::ProcessOutcome run_, runnerReport_;
    std::string workingBefore_;
    ScopedRecordingUi ui_;
    RecordingHost host;
    std::unique_ptr<CPostDlgPage> page;
};

std::unique_ptr<test::ScratchFolder> PostPageReport::folder_;
test::ProcessOutcome PostPageReport::run_;
test::ProcessOutcome PostPageReport::runnerReport_;

TEST_F(PostPageReport, TheButtonWritesTheWorkbook) {
    const InputDocument& document = theApp.InputDocument;
    ASSERT_GT(document.events.GetCount(), 0);
    EXPECT_EQ(page->ControlAs<QComboBox>(2101)->count(), document.events.GetCount());
    EXPECT_EQ(page->ControlAs<QComboBox>(2102)->count(), document.plant.GetNodeCount());
    EXPECT_EQ(page->ControlAs<QComboBox>(2103)->count(), document.events.GetEvent(0)->StepCount);
    EXPECT_EQ(page->ControlAs<QLabel>(1021)->text().toStdString(),
              "/ " + std::to_string(document.cracks.InstanceCount));
    const QImage shot = page->grab().toImage();
    if (const char* folder = std::getenv("VORLIK_SHOTS")) shot.save(QString::fromUtf8(folder) + "/post-page.png");

    const std::string chosen = folder_->File("out/報告");
    ui_->QueueFile(chosen);
    QPushButton* button = page->ControlAs<QPushButton>(2100);
    ASSERT_TRUE(button->isEnabled());
    testing::internal::CaptureStdout();
    QTest::mouseClick(button, Qt::LeftButton);
    const std::string console = testing::internal::GetCapturedStdout();
    EXPECT_EQ(host.lines, (std::vector<std::string>{"報告書の作成を開始しました。", "報告書の作成が完了しました。"}));
    EXPECT_EQ(ui_->Texts("file-error"), std::vector<std::string>());
    EXPECT_EQ(console.rfind("一般情報の出力...\n", 0), 0u) << console;
    const std::string lastLine = "解析ログの出力...\n";
    EXPECT_TRUE(console.size() > lastLine.size() && console.substr(console.size() - lastLine.size()) == lastLine)
        << console;
    EXPECT_EQ(test::FilesStartingWith(folder_->File("out"), ""), std::vector<std::string>{"報告.xlsx"});
    const test::ProcessOutcome check = test::CheckWithOpenpyxl("report", chosen + ".xlsx");
    EXPECT_EQ(check.status, 0) << check.out << check.err;
    const std::vector<std::string> lines = SplitLines(check.out);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0].rfind("一般情報\t", 0), 0u) << lines[0];
    EXPECT_EQ(lines[0].substr(lines[0].rfind('\t') + 1), "解析ログ");
}

// The same results give the same workbook from the page as from vorlik-run, part for part, pictures
// included, whatever distribution previews the session drew before.
TEST_F(PostPageReport, TheWorkbookEqualsTheRunnersWhateverPreviewsCameBefore) {
    ASSERT_EQ(runnerReport_.status, 0) << runnerReport_.err;
    for (const char* text : {"nor 7e-06 1e-06", "Table 2 0 1 0.4 2 0.6", "wei 10 2"})
        RenderDistributionPreview(text, "", "", 300, "", true);
    const std::string chosen = folder_->File("out/page.xlsx");
    ui_->QueueFile(chosen);
    testing::internal::CaptureStdout();
    QTest::mouseClick(page->ControlAs<QPushButton>(2100), Qt::LeftButton);
    testing::internal::GetCapturedStdout();
    ASSERT_EQ(host.lines.back(), "報告書の作成が完了しました。");

    const auto fromPage = test::ReadZipEntries(chosen);
    const auto fromRunner = test::ReadZipEntries(folder_->File("runner.xlsx"));
    ASSERT_FALSE(fromRunner.empty());
    std::vector<std::string> names, differing;
    for (const auto& [name, bytes] : fromRunner) names.push_back(name);
    ASSERT_EQ(fromPage.size(), fromRunner.size());
    int pictures = 0;
    for (size_t i = 0; i < fromPage.size(); ++i) {
        EXPECT_EQ(fromPage[i].first, fromRunner[i].first);
        if (fromPage[i].second != fromRunner[i].second) differing.push_back(fromPage[i].first);
        pictures += fromPage[i].first.rfind("xl/media/", 0) == 0;
    }
    EXPECT_EQ(differing, std::vector<std::string>());
    EXPECT_GT(pictures, 10) << "the distribution pictures of the input sheets";
}

TEST_F(PostPageReport, AFailedReportIsLoggedAsFailed) {
    ui_->QueueFile(folder_->File("missing/report.xlsx"));
    testing::internal::CaptureStdout();
    QTest::mouseClick(page->ControlAs<QPushButton>(2100), Qt::LeftButton);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(host.lines, (std::vector<std::string>{"報告書の作成を開始しました。", "報告書の作成に失敗しました。"}));
    EXPECT_EQ(ui_->Texts("file-error"),
              std::vector<std::string>{folder_->File("missing/report.xlsx") + ": No such file or directory"});
    EXPECT_FALSE(fs::exists(folder_->File("missing")));
}

}  // namespace
}  // namespace vorlik
