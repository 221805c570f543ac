// The commands of the main window: confirmations, file dialogs, change-log lines and pages afterwards,
// the check's report, and the faults mended around load, save, run and exit.
#include <QComboBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QThread>
#include <QTreeWidget>
#include <QLineEdit>
#include <filesystem>
#include <fstream>
#include <thread>

#include "WindowFixture.h"
#include "pages/ChemicalDlgPage.h"
#include "platform/Encoding.h"
#include "analysis/RunContext.h"
#include "app/window/QtUiServices.h"
#include "platform/Encoding.h"
#include "platform/RecordingUi.h"
#include "tests/TestSupport.h"

namespace vorlik::test {
namespace {

namespace fs = std::filesystem;

const char kDiscard[] = "今までの入力データが全て消去されます。\nよろしいですか？";
const char kOverwrite[] = "一部の入力データが上書きされます。\nよろしいですか？";

InputDocument& Doc() { return theApp.InputDocument; }

TEST_F(WindowTest, InitialiseWithResultsLeavesOnlyItsLine) {
    ASSERT_TRUE(Doc().LoadInputFile(SampleFile("PWRnoEVENT.dat"), 0));
    Doc().CreateResults(1);
    window->SelectPage(120);
    ModalAnswerer answers({Button(6)});
    Click(1000);
    EXPECT_EQ(answers.BoxTexts(), std::vector<std::string>{kDiscard});
    EXPECT_EQ(window->ChangeLogLines(), std::vector<std::string>{"全ての結果を含む、全てのデータを初期化しました。"});
    EXPECT_EQ(Doc().CurrentResults, nullptr);
    EXPECT_EQ(Doc().title, "データタイトル未設定");
    EXPECT_EQ(VisiblePages(), std::vector<int>{101});
    EXPECT_TRUE(Enabled(1004));
}

TEST_F(WindowTest, InitialiseWithoutResultsAndAnsweredNo) {
    ASSERT_TRUE(Doc().LoadInputFile(SampleFile("PWRnoEVENT.dat"), 0));
    const std::string loaded = Doc().SaveInputText("");
    {
        ModalAnswerer answers({Button(7)});
        Click(1000);
        EXPECT_EQ(Doc().SaveInputText(""), loaded);
        EXPECT_EQ(window->ChangeLogLines().size(), 2u);
    }
    ModalAnswerer answers({Button(6)});
    Click(1000);
    EXPECT_EQ(window->ChangeLogLines(), std::vector<std::string>{"全てのデータを初期化しました。"});
    EXPECT_NE(Doc().SaveInputText(""), loaded);
}

TEST_F(WindowTest, LoadAnsweredYesThenCancelKeepsTheLogAndShowsItsPage) {
    struct Case {
        bool results;
        int page;
    };
    for (const Case& c : {Case{false, 101}, Case{true, 120}}) {
        SCOPED_TRACE(c.page);
        if (c.results) Doc().CreateResults(1);
        window->SelectPage(105);
        const auto before = window->ChangeLogLines();
        ModalAnswerer answers({Button(6), File("")});
        Click(1001);
        ASSERT_EQ(answers.Seen().size(), 2u);
        EXPECT_EQ(answers.Seen()[0].text, kDiscard);
        EXPECT_EQ(answers.Seen()[1].kind, "file");
        EXPECT_EQ(window->ChangeLogLines(), before);
        EXPECT_EQ(VisiblePages(), std::vector<int>{c.page});
    }
}

TEST_F(WindowTest, TheInputFileDialogUsesTheFiltersSuffixAndSampleFolder) {
    ModalAnswerer answers({Button(6), File("")});
    Click(1016);
    ASSERT_EQ(answers.Seen().size(), 2u);
    EXPECT_EQ(answers.Seen()[0].text, kOverwrite);
    const ModalSeen& dialog = answers.Seen()[1];
    EXPECT_EQ(dialog.filters, (std::vector<std::string>{"入力データファイル（*.dat) (*.dat)", "全て(*.*) (*)"}));
    EXPECT_EQ(dialog.suffix, "dat");
    EXPECT_EQ(fs::path(dialog.folder), fs::path(SampleFolder() + "/DATA"));
    EXPECT_EQ(VisiblePages(), std::vector<int>{101});
}

TEST(FileDialogFilters, PipeFiltersBecomeNameFilters) {
    struct Case {
        const char* filter;
        QStringList expected;
    };
    const Case cases[] = {
        {"入力データファイル（*.dat)|*.dat|全て(*.*)|*.*||",
         {QString::fromUtf8("入力データファイル（*.dat) (*.dat)"), QString::fromUtf8("全て(*.*) (*)")}},
        {"PASCAL ファイル（*.csv)|*.csv|FAVOR ファイル（*.in)|*.in|全て(*.*)|*.*||",
         {QString::fromUtf8("PASCAL ファイル（*.csv) (*.csv)"), QString::fromUtf8("FAVOR ファイル（*.in) (*.in)"),
          QString::fromUtf8("全て(*.*) (*)")}},
        {"表(*.csv;*.txt)|*.csv;*.txt||", {QString::fromUtf8("表(*.csv;*.txt) (*.csv *.txt)")}},
        {"", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(QtUiServices::NameFilters(c.filter), c.expected) << c.filter;
}

TEST_F(WindowTest, BoxesAreCaptionedWithTheProgramAndBreakLinesAtCarriageReturns) {
    ModalAnswerer answers({Button(1), Button(6), Button(7)});
    EXPECT_EQ(Ui().ShowMessage("一行目\r二行目"), 1);
    EXPECT_EQ(Ui().AskYesNo("質問"), 6);
    EXPECT_EQ(Ui().AskYesNo("質問"), 7);
    ASSERT_EQ(answers.Seen().size(), 3u);
    EXPECT_EQ(answers.Seen()[0].text, "一行目\n二行目");
    EXPECT_EQ(answers.Seen()[0].title, "VORLIK");
    EXPECT_EQ(answers.Seen()[0].icon, static_cast<int>(QMessageBox::Warning));
    EXPECT_EQ(answers.Seen()[1].icon, static_cast<int>(QMessageBox::Question));
    Ui().ReportFileError("/nowhere/case.dat", "No such file or directory");
    ASSERT_EQ(answers.Seen().size(), 4u);
    EXPECT_EQ(answers.Seen()[3].text, "/nowhere/case.dat にアクセスできません。\nNo such file or directory");
}

TEST_F(WindowTest, AQuestionFromAnotherThreadIsAnsweredAfterTheLinesSentBeforeIt) {
    for (int answer : {6, 7}) {
        SCOPED_TRACE(answer);
        ModalAnswerer answers({Button(answer)});
        int got = 0;
        std::vector<std::string> linesWhenAsked;
        std::atomic<bool> done{false};
        std::thread worker([&] {
            Ui().AppendChangeLogLine("一");
            Ui().AppendChangeLogLine("二");
            got = Ui().AskYesNo("続けますか？");
            done = true;
        });
        ASSERT_TRUE(ProcessUntil([&] { return done.load(); }));
        worker.join();
        EXPECT_EQ(got, answer);
        const auto lines = window->ChangeLogLines();
        ASSERT_GE(lines.size(), 2u);
        EXPECT_EQ(lines[lines.size() - 2], "一");
        EXPECT_EQ(lines.back(), "二");
        EXPECT_EQ(answers.BoxTexts(), std::vector<std::string>{"続けますか？"});
    }
}

TEST_F(WindowTest, WorkForTheCaseFromAnotherThreadRunsOnTheWindowsThread) {
    QThread* ranOn = nullptr;
    std::atomic<bool> done{false};
    std::thread worker([&] {
        Ui().RunOnUiThread([&] { ranOn = QThread::currentThread(); });
        done = true;
    });
    ASSERT_TRUE(ProcessUntil([&] { return done.load(); }));
    worker.join();
    EXPECT_EQ(ranOn, QApplication::instance()->thread());
}

TEST_F(WindowTest, AFreshCasesCheckReportsTheInnerRadiusOnThePlantTab) {
    ModalAnswerer answers({Button(1)});
    Click(1003);
    EXPECT_EQ(LastLine(), "母材内半径の値が不適切です。");
    EXPECT_EQ(answers.BoxTexts(), std::vector<std::string>{"母材内半径の値が不適切です。"});
    EXPECT_EQ(CurrentTab(), 1);
    EXPECT_EQ(VisiblePages(), std::vector<int>{102});
}

TEST_F(WindowTest, ValidationCodesAreReportedWithTheirPage) {
    struct Case {
        int code;
        const char* line;
        int page;  // 0: the page stays
    };
    const Case cases[] = {
        {0, "入力データは正常です。", 0},
        {4242, "致命：未知のデータエラーコード（4242）を検出しました。", 0},
        {99999, "致命：未知のデータエラーコード（99999）を検出しました。", 0},
        {-5, "致命：未知のデータエラーコード（-5）を検出しました。", 0},
        {9900, "最大スレッド数が不適切です。", 101},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        window->SelectPage(108);
        ModalAnswerer answers({Button(1)});
        window->ReportValidationCode(c.code);
        EXPECT_EQ(LastLine(), c.line);
        EXPECT_EQ(answers.BoxTexts(), std::vector<std::string>{c.line});
        EXPECT_EQ(VisiblePages(), std::vector<int>{c.page == 0 ? 108 : c.page});
    }
}

TEST_F(WindowTest, AFreshCasesRunOpensNoFileDialog) {
    ModalAnswerer answers({Button(1)});
    Click(1004);
    ASSERT_EQ(answers.Seen().size(), 1u);
    EXPECT_EQ(answers.Seen()[0].kind, "box");
    EXPECT_EQ(answers.Seen()[0].text, "母材内半径の値が不適切です。");
    EXPECT_FALSE(window->AnalysisRunning());
    EXPECT_EQ(Doc().CurrentResults, nullptr);
    EXPECT_EQ(CurrentTab(), 1);
}

TEST_F(WindowTest, ExitWhileIdleAsksNothing) {
    ModalAnswerer answers;
    Click(1);
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(window->result(), QDialog::Accepted);
    EXPECT_TRUE(answers.Seen().empty());
}

TEST_F(WindowTest, ClearResultsEmptiesTheLogAndShowsTheGeneralPage) {
    Doc().CreateResults(1);
    window->SelectPage(120);
    window->UpdateButtons();
    ASSERT_TRUE(Enabled(1005));
    Click(1005);
    EXPECT_EQ(Doc().CurrentResults, nullptr);
    EXPECT_EQ(window->ChangeLogLines(), std::vector<std::string>{"全ての結果を消去しました。"});
    EXPECT_EQ(VisiblePages(), std::vector<int>{101});
    EXPECT_FALSE(Enabled(1005));
}

// --- faults mended; the services are scripted so that a file can fail where a dialog would refuse it ---

class ScriptedWindowTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        SetUi(&recorder);
    }
    void TearDown() override {
        SetUi(&window->Services());
        WindowTest::TearDown();
    }
    RecordingUi recorder;
    ScratchFolder scratch;
};

TEST_F(ScriptedWindowTest, AFailedLoadOrImportActsAsCancelled) {
    ASSERT_TRUE(Doc().LoadInputFile(SampleFile("PWRnoEVENT.dat"), 0));
    const std::string before = Doc().SaveInputText("");
    for (int button : {1001, 1016}) {
        SCOPED_TRACE(button);
        window->SelectPage(106);
        const auto lines = window->ChangeLogLines();
        recorder.QueueAnswer(6);
        recorder.QueueFile(scratch.File("missing.dat"));
        Click(button);
        EXPECT_EQ(window->ChangeLogLines(), lines);
        EXPECT_EQ(Doc().SaveInputText(""), before);
        EXPECT_EQ(recorder.Texts("file-error").size(), button == 1001 ? 1u : 2u);
        EXPECT_EQ(VisiblePages(), std::vector<int>{101});
    }
}

TEST_F(ScriptedWindowTest, ASuccessfulLoadLeavesOneLine) {
    recorder.QueueAnswer(6);
    recorder.QueueFile(SampleFile("PWRnoEVENT.dat"));
    Click(1001);
    EXPECT_EQ(window->ChangeLogLines(), std::vector<std::string>{"全てのデータをファイルから読み込みました。"});
    recorder.QueueAnswer(6);
    recorder.QueueFile(SampleFile("過渡事象_運転履歴/ITRAN=002_ISEQ=003.dat"));
    Click(1016);
    EXPECT_EQ(window->ChangeLogLines(), std::vector<std::string>{"全てのデータをファイルから取り込みました。"});
    EXPECT_EQ(Doc().events.GetCount(), 1);
}

// The fixture with lines replaced, as a case file in the scratch folder.
std::string WriteCaseWith(const ScratchFolder& folder, const std::string& name,
                          const std::vector<std::pair<std::string, std::string>>& replacements) {
    std::string text = FromCp932(ReadFile(DataPath("model/case-pwr.dat")));
    for (const auto& [line, replacement] : replacements) {
        const size_t at = text.find(line);
        EXPECT_NE(at, std::string::npos) << line;
        if (at != std::string::npos) text.replace(at, line.size(), replacement);
    }
    const std::string path = folder.File(name);
    WriteFile(path, ToCp932(text));
    return path;
}

// Numbers of a case file that are not whole: once the load ends, a change-log line names each (file, line,
// key, text) and one box lists them; the check names the first, and the run is refused before its dialog.
TEST_F(ScriptedWindowTest, DamagedNumbersAreShownAfterTheLoadAndTheCaseCannotRun) {
    const std::string path =
        WriteCaseWith(scratch, "damaged.dat",
                      {{"  body_radius             2000", "  body_radius             2000abc"},
                       {"  min_rtndt             -50", "  min_rtndt             ;"}});
    const std::string radius = "入力データファイル " + path + " の 6 行目の数値が不正です：body_radius 2000abc";
    const std::string rtndt = "入力データファイル " + path + " の 89 行目の数値が不正です：min_rtndt ;";
    recorder.QueueAnswer(6);
    recorder.QueueFile(path);
    Click(1001);
    EXPECT_EQ(window->ChangeLogLines(),
              (std::vector<std::string>{"全てのデータをファイルから読み込みました。", radius, rtndt}));
    EXPECT_EQ(recorder.Texts("message"),
              std::vector<std::string>{radius + "\r" + rtndt + "\r数値を修正するまで解析は実行できません。"});
    EXPECT_EQ(VisiblePages(), std::vector<int>{101});

    recorder.Clear();
    window->SelectPage(108);
    Click(1003);
    EXPECT_EQ(recorder.Texts("message"), std::vector<std::string>{radius});
    EXPECT_EQ(recorder.Texts("changelog"), std::vector<std::string>{radius});
    EXPECT_EQ(VisiblePages(), std::vector<int>{108});

    recorder.Clear();
    Click(1004);
    EXPECT_TRUE(recorder.Texts("file").empty());
    EXPECT_EQ(recorder.Texts("message"), std::vector<std::string>{radius});
    EXPECT_FALSE(window->AnalysisRunning());
    EXPECT_EQ(Doc().CurrentResults, nullptr);

    // Saved, the file keeps both fields as they were read.
    recorder.QueueFile(scratch.File("saved.dat"));
    Click(1002);
    EXPECT_TRUE(ReadFile(scratch.File("saved.dat")) == ReadFile(path));
}

// A weld Ni of Weibull 0.8 5 (a scale below 1 fails its check) reopens as it was saved: the chemistry page
// shows the kind and both parameters and an invalid preview, the check refuses the case naming the item, and
// a second save writes the same bytes.
TEST_F(ScriptedWindowTest, ADistributionThatFailsItsCheckReopensAsSaved) {
    const std::string path =
        // One thread, so that the check reaches the chemistry on a machine of any core count.
        WriteCaseWith(scratch, "weibull.dat",
                      {{"max_thread            4", "max_thread            1"},
                       {"  ni_content            Lognormal 0.8 0.1", "  ni_content            Weibull 0.8 5"}});
    recorder.QueueAnswer(6);
    recorder.QueueFile(path);
    Click(1001);
    EXPECT_EQ(window->ChangeLogLines(), std::vector<std::string>{"全てのデータをファイルから読み込みました。"});
    EXPECT_TRUE(recorder.Texts("message").empty());

    window->SelectPage(108);
    auto* page = dynamic_cast<CChemicalDlgPage*>(window->Page(108));
    ASSERT_NE(page, nullptr);
    QTest::mouseClick(page->findChild<QWidget*>("1703"), Qt::LeftButton);
    EXPECT_EQ(page->findChild<QComboBox*>("1033")->currentText().toStdString(), "ワイブル分布");
    EXPECT_EQ(page->findChild<QLineEdit*>("1034")->text().toStdString(), "0.8");
    EXPECT_EQ(page->findChild<QLineEdit*>("1035")->text().toStdString(), "5");
    EXPECT_EQ(page->LastPreview.Shown, "INVALID");

    recorder.Clear();
    Click(1003);
    EXPECT_EQ(recorder.Texts("message"),
              (std::vector<std::string>{"尺度係数の値が不適切です。", "溶接材 Ni 含有量の設定が不適切です。"}));
    EXPECT_EQ(VisiblePages(), std::vector<int>{108});

    recorder.QueueFile(scratch.File("again.dat"));
    Click(1002);
    EXPECT_TRUE(ReadFile(scratch.File("again.dat")) == ReadFile(path));
}

TEST_F(ScriptedWindowTest, AFailedSaveAddsNoLine) {
    recorder.QueueFile(scratch.File("no-folder/case.dat"));
    Click(1002);
    EXPECT_EQ(window->ChangeLogLines().size(), 2u);
    EXPECT_EQ(recorder.Texts("file-error").size(), 1u);
    recorder.QueueFile(scratch.File("case.dat"));
    Click(1002);
    EXPECT_EQ(LastLine(), "全てのデータをファイルに保存しました。");
    EXPECT_TRUE(fs::exists(scratch.File("case.dat")));
}

TEST_F(ScriptedWindowTest, ARunWhoseInputFileCannotBeWrittenStartsNothing) {
    ASSERT_TRUE(Doc().LoadInputFile(SampleFile("PWRnoEVENT.dat"), 0));
    ASSERT_TRUE(Doc().LoadInputFile(SampleFile("過渡事象_運転履歴/ITRAN=002_ISEQ=003.dat"), 1));
    recorder.QueueFile(scratch.File("no-folder/run.dat"));
    Click(1004);
    EXPECT_FALSE(window->AnalysisRunning());
    EXPECT_EQ(theApp.AnalysisThread, nullptr);
    EXPECT_EQ(Doc().CurrentResults, nullptr);
    EXPECT_EQ(recorder.Texts("file-error").size(), 1u);
    EXPECT_NE(LastLine(), "解析を開始しました。");
    EXPECT_TRUE(Enabled(1004));
    EXPECT_FALSE(Enabled(1005));
}

TEST_F(ScriptedWindowTest, ARunStoppedByAStepDropsItsResults) {
    ASSERT_TRUE(Doc().LoadInputFile(SampleFile("PWRnoEVENT.dat"), 0));
    ASSERT_TRUE(Doc().LoadInputFile(SampleFile("過渡事象_運転履歴/ITRAN=002_ISEQ=003.dat"), 1));
    // The run asks for its PASCAL file and is given one that is there but damaged, which ends the run.
    Doc().PascalMode = "inp";
    const std::string damaged = scratch.File("damaged.inp");
    {
        std::ofstream out(damaged, std::ios::binary);
        out << "no blocks here\r\n";
    }
    recorder.QueueFile(scratch.File("stopped.dat"));
    recorder.QueueFile(damaged);
    Click(1004);
    ASSERT_TRUE(window->AnalysisRunning());
    EXPECT_EQ(LastLine(), "解析を開始しました。");
    ASSERT_TRUE(WaitForRunEnd());
    EXPECT_EQ(Doc().CurrentResults, nullptr);
    EXPECT_EQ(VisiblePages(), std::vector<int>{101});
    // The worker's lines went to the scripted services, the window's own to its log.
    const auto workerLines = recorder.Texts("changelog");
    EXPECT_NE(std::find(workerLines.begin(), workerLines.end(),
                        "致命：PASCAL ファイル " + damaged + " に #TRANS ブロックがありません。"),
              workerLines.end());
    EXPECT_EQ(window->ChangeLogLines().back(), "解析を終了しました。");
    EXPECT_FALSE(fs::exists(scratch.File("stopped.dat.out")));
    EXPECT_TRUE(Enabled(1004));
    EXPECT_FALSE(Enabled(1005));
}

// --- an event is given a frequency only once it holds a name ---

// Clicks row `row` of a list of the page.
void ClickListRow(CTemplateDlgPage& page, int listId, int row) {
    auto* list = page.ControlAs<QTreeWidget>(listId);
    ASSERT_NE(list, nullptr);
    QTreeWidgetItem* item = list->topLevelItem(row);
    ASSERT_NE(item, nullptr) << row;
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, list->visualItemRect(item).center());
}

// Clicks into a box of the page, types over its text and presses Return, as a user does; a disabled box
// takes none of it.
void TypeAndReturn(CTemplateDlgPage& page, int id, const QString& text) {
    auto* box = page.ControlAs<QLineEdit>(id);
    ASSERT_NE(box, nullptr) << id;
    box->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(box->window()));
    QTest::mouseClick(box, Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(box->hasFocus(), box->isEnabled()) << id;
    box->selectAll();
    QTest::keyClicks(box, text);
    QTest::keyClick(box, Qt::Key_Return);
}

std::vector<std::string> ListTexts(CTemplateDlgPage& page, int listId) {
    std::vector<std::string> rows;
    auto* list = page.ControlAs<QTreeWidget>(listId);
    for (int i = 0; list && i < list->topLevelItemCount(); ++i) rows.push_back(list->topLevelItem(i)->text(0).toStdString());
    return rows;
}

TEST_F(WindowTest, ASecondEventRefusedTheFirstsNameGetsNoFrequencyAndSavesNone) {
    ScratchFolder scratch;
    const std::string saved = scratch.File("events.dat");
    ModalAnswerer answers({Button(6), Button(1), File(saved)});
    Click(1000);
    window->SelectPage(104);
    CTemplateDlgPage& page = *window->Page(104);
    ClickListRow(page, 1301, 0);
    TypeAndReturn(page, 1300, "A");
    ClickListRow(page, 1301, 1);
    TypeAndReturn(page, 1300, "A");
    EXPECT_EQ(answers.BoxTexts(), (std::vector<std::string>{kDiscard, "指定の事象名は登録済みです。"}));
    EXPECT_EQ(ListTexts(page, 1301), (std::vector<std::string>{"A", "NO DATA", "ADD DATA"}));

    // The edit still shows the refused name, but the event holds none: the editor stays closed.
    EXPECT_EQ(page.ControlAs<QLineEdit>(1300)->text(), "A");
    for (int id : {1033, 1034, 1035, 1036, 1037, 1038, 1039}) EXPECT_FALSE(page.Control(id)->isEnabled()) << id;
    TypeAndReturn(page, 1034, "0.001");
    EXPECT_FALSE(Doc().events.GetEvent(1)->event_frequency.IsDefined());
    EXPECT_EQ(window->ChangeLogLines(),
              (std::vector<std::string>{"全てのデータを初期化しました。", "新規事象を追加しました。", "事象名を変更しました。",
                                        "新規事象を追加しました。", "事象名を変更しました。",
                                        "指定の事象名は登録済みです。"}));
    const QString folder = qEnvironmentVariable("VORLIK_SCREENSHOT_DIR");
    if (!folder.isEmpty()) window->grab().save(folder + QStringLiteral("/event-refused-name.png"));

    Click(1002);
    ASSERT_EQ(answers.AnswersGiven(), 3u);
    const std::string text = FromCp932(ReadFile(saved));
    const std::string events = "begin_event\r\n  event_name          A\r\nend_event\r\n"
                               "begin_event\r\n  event_name          \r\nend_event\r\n";
    EXPECT_NE(text.find(events), std::string::npos) << text;
    EXPECT_EQ(text.find("event_frequency"), std::string::npos) << text;
}

}  // namespace
}  // namespace vorlik::test
