// The window's console pane (the analysis-log view): the lines of a run, of a result-file load and of the
// report reach it as they are written, with the same text as standard output, and the window goes on
// painting while the report is written.
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <thread>

#include "WindowFixture.h"
#include "platform/Encoding.h"
#include "platform/FileIO.h"
#include "tests/TestSupport.h"
#include "tests/qt/report/ReportTestSupport.h"

namespace vorlik::test {
namespace {

namespace fs = std::filesystem;

InputDocument& Doc() { return theApp.InputDocument; }

// With VORLIK_SHOTS set, the window as it looks now, saved there under name.
void Shoot(QWidget* window, const char* name) {
    if (const char* folder = std::getenv("VORLIK_SHOTS"))
        window->grab().save(QString::fromUtf8(folder) + "/" + QString::fromUtf8(name));
}

size_t Count(const std::string& text, const std::string& part) {
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++count;
    return count;
}

// Counts the paint events of the widgets of one window.
class PaintCounter : public QObject {
public:
    explicit PaintCounter(QWidget* window) : window_(window) { qApp->installEventFilter(this); }
    ~PaintCounter() override { qApp->removeEventFilter(this); }
    int Paints() const { return paints_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && watched->isWidgetType() &&
            static_cast<QWidget*>(watched)->window() == window_)
            ++paints_;
        return false;
    }

private:
    QWidget* window_;
    int paints_ = 0;
};

// Holds the run's worker at its line "解析結果の保存中..." (after the log is complete, before the result
// file) until the window's thread lets it go, so that the test sees the pane while the run still runs.
class HoldingDialogs : public ScriptedDialogs {
public:
    using ScriptedDialogs::ScriptedDialogs;
    void AppendChangeLogLine(const std::string& line) override {
        ScriptedDialogs::AppendChangeLogLine(line);
        if (line != "解析結果の保存中...") return;
        std::unique_lock<std::mutex> lock(holdMutex_);
        held_ = true;
        // Bounded: without lines in the pane nobody lets it go, and the test fails instead of hanging.
        released_.wait_for(lock, std::chrono::seconds(30), [this] { return release_; });
    }
    bool Held() {
        std::lock_guard<std::mutex> lock(holdMutex_);
        return held_;
    }
    void Release() {
        {
            std::lock_guard<std::mutex> lock(holdMutex_);
            release_ = true;
        }
        released_.notify_all();
    }

private:
    std::mutex holdMutex_;
    std::condition_variable released_;
    bool held_ = false, release_ = false;
};

class ConsoleWindowTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        script = std::make_unique<HoldingDialogs>(window->Services());
        SetUi(script.get());
        pane = window->findChild<QPlainTextEdit*>(QStringLiteral("1008"));
        ASSERT_NE(pane, nullptr);
    }
    void TearDown() override {
        if (script) script->Release();
        SetUi(&window->Services());
        WindowTest::TearDown();
    }
    std::string PaneText() const { return pane->toPlainText().toUtf8().toStdString(); }
    // 読込 of the case with its result file, as a person does it.
    void LoadWithResults() {
        script->QueueAnswer(kAnswerYes);
        script->QueueFile(scratch.File("case.dat"));
        script->QueueAnswer(kAnswerYes);
        Click(1001);
        ASSERT_NE(Doc().CurrentResults, nullptr);
        ASSERT_EQ(VisiblePages(), std::vector<int>{120});
    }
    QPushButton* ReportButton() const { return window->Page(120)->ControlAs<QPushButton>(2100); }

    ScratchFolder scratch;
    std::unique_ptr<HoldingDialogs> script;
    QPlainTextEdit* pane = nullptr;
};

TEST_F(ConsoleWindowTest, ARunsLogLinesReachThePaneWhileItRunsAndMatchStandardOutput) {
    ASSERT_TRUE(Doc().LoadInputFile(SampleFile("PWRnoEVENT.dat"), 0));
    ASSERT_TRUE(Doc().LoadInputFile(SampleFile("過渡事象_運転履歴/ITRAN=002_ISEQ=003.dat"), 1));
    Doc().materials.max_sample.Set("20");
    window->SelectPage(101);
    pane->setPlainText(QStringLiteral("an earlier console text"));

    const std::string run = scratch.File("run.dat");
    script->QueueFile(run);
    testing::internal::CaptureStdout();
    Click(1004);
    ASSERT_TRUE(window->AnalysisRunning());
    // The worker waits after its last log line; the pane must show that line while the run still runs.
    const bool shown = ProcessUntil(
        [this] { return script->Held() && PaneText().find("計算終了　") != std::string::npos; }, 60000);
    const bool running = window->AnalysisRunning();
    const std::string whileHeld = PaneText();
    Shoot(window.get(), "console-run.png");
    script->Release();
    const bool ended = WaitForRunEnd();
    ProcessUntil([] { return false; }, 3 * QtUiServices::kConsoleDelay);
    const std::string console = testing::internal::GetCapturedStdout();
    ASSERT_TRUE(ended);
    EXPECT_TRUE(shown) << whileHeld;
    EXPECT_TRUE(running);

    // The pane was emptied as the run started and holds every line of the log file, in its order.
    const std::string log = FromCp932(ReadFile(run + ".log"));
    ASSERT_FALSE(log.empty());
    std::string logLines = log;
    for (size_t at = logLines.find("\r\n"); at != std::string::npos; at = logLines.find("\r\n", at)) logLines.erase(at, 1);
    EXPECT_EQ(whileHeld.find("an earlier console text"), std::string::npos);
    EXPECT_EQ(whileHeld.rfind(logLines.substr(0, logLines.find('\n') + 1), 0), 0u) << whileHeld.substr(0, 200);
    size_t from = 0;
    for (const std::string& line : SplitLines(logLines)) {
        const size_t at = whileHeld.find(line + "\n", from);
        ASSERT_NE(at, std::string::npos) << line;
        from = at + line.size() + 1;
    }
    // Console-only lines too: the crack list's progress (20 samples: none) and the result file's save.
    const std::string pane = PaneText();
    EXPECT_NE(pane.find("\nSaving Result of ITRAN=002_ISEQ=003 ..."), std::string::npos);
    // Standard output still gets the same text: the pane's text is what was written since the run began.
    ASSERT_GE(console.size(), pane.size());
    EXPECT_EQ(console.substr(console.size() - pane.size()), pane);
}

// A case with its results, made by vorlik-run on the tests' small run case, and its report by vorlik-run.
class ConsoleReportTest : public ConsoleWindowTest {
protected:
    void SetUp() override {
        ConsoleWindowTest::SetUp();
        // The thread count its own: the general sheets of the window and of the runner then agree whatever
        // team an earlier run of this process left as the default.
        std::string text = ReadFile(DataPath("analysis/pwr_run.dat"));
        const std::string seed = "random_seed           17\r\n";
        ASSERT_NE(text.find(seed), std::string::npos);
        text.insert(text.find(seed) + seed.size(), "max_thread            2\r\n");
        WriteFile(scratch.File("case.dat"), text);
        fs::create_directory(scratch.Path() / "out");
        const ProcessOutcome run = RunProcess(VORLIK_BINARY_DIR "/vorlik-run", {"case.dat"}, scratch.Path().string());
        ASSERT_EQ(run.status, 0) << run.err;
        const ProcessOutcome report = RunProcess(VORLIK_BINARY_DIR "/vorlik-run",
                                                 {"--from-results", "--report", "runner.xlsx", "case.dat"},
                                                 scratch.Path().string());
        ASSERT_EQ(report.status, 0) << report.err;
    }
};

TEST_F(ConsoleReportTest, TheResultFilesLoadLinesReachThePane) {
    testing::internal::CaptureStdout();
    LoadWithResults();
    ProcessUntil([] { return false; }, 3 * QtUiServices::kConsoleDelay);
    const std::string console = testing::internal::GetCapturedStdout();
    const std::string pane = PaneText();
    for (const char* line : {"\nLoading Result of Residual Stress ...", "\nLoading Result of Cracks ...",
                             "\nLoading Log Messages in Calculation ...\n"})
        EXPECT_NE(pane.find(line), std::string::npos) << line;
    EXPECT_NE(pane.find("解析ログを " + scratch.File("case.dat.log") + " に保存しました。\n"), std::string::npos);
    // The pane was emptied when the result file was taken up: it holds what standard output got since then.
    ASSERT_GE(console.size(), pane.size());
    EXPECT_EQ(console.substr(console.size() - pane.size()), pane);
    EXPECT_TRUE(Enabled(1008));
}

TEST_F(ConsoleReportTest, TheReportsSheetLinesReachThePaneWhileTheWindowPaints) {
    LoadWithResults();
    ProcessUntil([] { return false; }, 3 * QtUiServices::kConsoleDelay);
    const std::string before = PaneText();

    // For each text the pane shows: how many sheet lines it holds, and how many paints the window had then.
    PaintCounter paints(window.get());
    std::vector<std::pair<size_t, int>> seen;
    QObject::connect(pane, &QPlainTextEdit::textChanged, pane, [&] {
        seen.emplace_back(Count(PaneText(), "の出力...\n"), paints.Paints());
        if (seen.size() == 3) Shoot(window.get(), "console-report.png");
    });
    const std::string chosen = scratch.File("out/page.xlsx");
    script->QueueFile(chosen);
    testing::internal::CaptureStdout();
    QTest::mouseClick(ReportButton(), Qt::LeftButton);
    ProcessUntil([] { return false; }, 3 * QtUiServices::kConsoleDelay);
    const std::string console = testing::internal::GetCapturedStdout();
    EXPECT_EQ(LastLine(), "報告書の作成が完了しました。");

    // Every sheet's line, in order, on standard output and in the pane after what the load left there.
    ASSERT_EQ(console.rfind("一般情報の出力...\n", 0), 0u) << console;
    EXPECT_EQ(console.substr(console.size() - std::string("解析ログの出力...\n").size()), "解析ログの出力...\n");
    EXPECT_EQ(PaneText(), before + console);

    // Lines arrived while the report went on, and the window painted between two of its sheets.
    ASSERT_FALSE(seen.empty());
    const size_t sheets = Count(console, "の出力...\n");
    int paintsAtFirstSheet = -1, paintsBeforeLastSheet = -1;
    for (const auto& [lines, painted] : seen) {
        if (lines > 0 && lines < sheets && paintsAtFirstSheet < 0) paintsAtFirstSheet = painted;
        if (lines > 0 && lines < sheets) paintsBeforeLastSheet = painted;
    }
    ASSERT_GE(paintsAtFirstSheet, 0) << "no text with only some of the sheets' lines";
    EXPECT_GT(paintsBeforeLastSheet, paintsAtFirstSheet);

    // Written off the window's thread, the workbook is the runner's, part for part, pictures included.
    const auto fromWindow = ReadZipEntries(chosen);
    const auto fromRunner = ReadZipEntries(scratch.File("runner.xlsx"));
    ASSERT_FALSE(fromRunner.empty());
    ASSERT_EQ(fromWindow.size(), fromRunner.size());
    std::vector<std::string> differing;
    for (size_t i = 0; i < fromWindow.size(); ++i) {
        EXPECT_EQ(fromWindow[i].first, fromRunner[i].first);
        if (fromWindow[i].second != fromRunner[i].second) differing.push_back(fromWindow[i].first);
    }
    EXPECT_EQ(differing, std::vector<std::string>());
}

TEST_F(ConsoleReportTest, ACloseDuringTheReportWaitsForItsEnd) {
    LoadWithResults();
    script->QueueFile(scratch.File("out/closing.xlsx"));
    bool visibleDuringReport = false;
    QObject::connect(pane, &QPlainTextEdit::textChanged, pane, [&] {
        if (PaneText().find("解析ログの出力...") != std::string::npos) visibleDuringReport = window->isVisible();
    });
    // The close comes from the window system while the report is under way.
    QTimer::singleShot(0, window.get(), [this] { window->close(); });
    testing::internal::CaptureStdout();
    QTest::mouseClick(ReportButton(), Qt::LeftButton);
    testing::internal::GetCapturedStdout();
    EXPECT_TRUE(visibleDuringReport);
    EXPECT_EQ(LastLine(), "報告書の作成が完了しました。");
    EXPECT_TRUE(ProcessUntil([this] { return !window->isVisible(); }, 5000));
    const ProcessOutcome check = CheckWithOpenpyxl("report", scratch.File("out/closing.xlsx"));
    EXPECT_EQ(check.status, 0) << check.err;
}

// The tests' small run case with a transient frequency table too wide for its sheet, and its results.
class ConsoleCutReportTest : public ConsoleWindowTest {
protected:
    void SetUp() override {
        ConsoleWindowTest::SetUp();
        const std::string text = RunCaseWithWideFrequency();
        ASSERT_FALSE(text.empty());
        WriteFile(scratch.File("case.dat"), text);
        const ProcessOutcome run = RunProcess(VORLIK_BINARY_DIR "/vorlik-run", {"case.dat"}, scratch.Path().string());
        ASSERT_EQ(run.status, 0) << run.err;
    }
};

// The report command does not end on its completed line without the note of the cut sheet: the note comes
// after the sheet lines in the pane, in a box, and in the change log before that line.
TEST_F(ConsoleCutReportTest, TheNoteOfACutSheetPrecedesTheCompletedLine) {
    LoadWithResults();
    ProcessUntil([] { return false; }, 3 * QtUiServices::kConsoleDelay);
    script->QueueFile(scratch.File("cut.xlsx"));
    testing::internal::CaptureStdout();
    QTest::mouseClick(ReportButton(), Qt::LeftButton);
    ProcessUntil([] { return false; }, 3 * QtUiServices::kConsoleDelay);
    const std::string console = testing::internal::GetCapturedStdout();
    const std::string note = kWideFrequencyNote;
    const std::vector<std::string> lines = window->ChangeLogLines();
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(std::vector<std::string>(lines.end() - 2, lines.end()),
              (std::vector<std::string>{note, "報告書の作成が完了しました。"}));
    EXPECT_EQ(script->Seen().back(), "message " + note);
    const std::string tail = "解析ログの出力...\n" + note + "\n";
    ASSERT_GE(console.size(), tail.size());
    EXPECT_EQ(console.substr(console.size() - tail.size()), tail);
    EXPECT_NE(PaneText().find(tail), std::string::npos);
    EXPECT_TRUE(fs::exists(scratch.File("cut.xlsx")));
}

}  // namespace
}  // namespace vorlik::test
