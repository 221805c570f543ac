// A run from the window: start, end, exit during a run, and the sample case end to end against vorlik-run.
#include <QProcess>
#include <filesystem>

#include "WindowFixture.h"
#include "platform/Encoding.h"
#include "tests/TestSupport.h"

namespace vorlik::test {
namespace {

namespace fs = std::filesystem;

InputDocument& Doc() { return theApp.InputDocument; }

const char* const kTransients[] = {
    "ITRAN=002_ISEQ=003.dat", "ITRAN=003_ISEQ=007.dat", "ITRAN=008_ISEQ=056.dat",     "ITRAN=010_ISEQ=060.dat",
    "ITRAN=020_ISEQ=071.dat", "ITRAN=031_ISEQ=094.dat", "ITRAN=032_ISEQ=097.dat",     "ITRAN=034_ISEQ=103.dat",
    "ITRAN=045_ISEQ=114.dat", "ITRAN=054_ISEQ=123.dat", "ITRAN=057_ISEQ=126_mod.dat", "ITRAN=060_ISEQ=129.dat",
    "ITRAN=061_ISEQ=130.dat"};

std::string Transient(const char* name) { return SampleFile(std::string("過渡事象_運転履歴/") + name); }

// Bytes of a result file without the input hash and without the stored log (which holds times).
struct ResultParts {
    std::string versionAndSeed;
    std::string blocks;
};
ResultParts SplitResultFile(const std::string& resultPath) {
    const std::string bytes = ReadFile(resultPath);
    const std::string log = ReadFile(resultPath.substr(0, resultPath.size() - 3) + "log");
    // The stored log: a 4-byte length and the bytes of each line of the log file, then a 4-byte -1.
    size_t stored = 4;
    for (size_t at = 0; at < log.size();) {
        const size_t end = log.find("\r\n", at);
        const size_t lineEnd = end == std::string::npos ? log.size() : end;
        stored += 4 + (lineEnd - at);
        at = end == std::string::npos ? log.size() : end + 2;
    }
    ResultParts parts;
    if (bytes.size() < 20 + stored) return parts;
    parts.versionAndSeed = bytes.substr(0, 16);
    parts.blocks = bytes.substr(20, bytes.size() - 20 - stored);
    return parts;
}

const char kExitQuestion[] = "解析の実行中です。強制終了しますか？";

// The file dialogs and questions of the window are answered through its services, from a script.
class RunWindowTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        script = std::make_unique<ScriptedDialogs>(window->Services());
        SetUi(script.get());
    }
    void TearDown() override {
        SetUi(&window->Services());
        WindowTest::TearDown();
    }
    void LoadSampleCase(int transients) {
        ASSERT_TRUE(Doc().LoadInputFile(SampleFile("PWRnoEVENT.dat"), 0));
        for (int i = 0; i < transients; ++i) ASSERT_TRUE(Doc().LoadInputFile(Transient(kTransients[i]), 1));
        Doc().materials.max_sample.Set("20");
        window->SelectPage(101);
    }
    ScratchFolder scratch;
    std::unique_ptr<ScriptedDialogs> script;
};

TEST_F(RunWindowTest, ExitDuringARunAnsweredNoLetsTheRunComplete) {
    LoadSampleCase(2);
    const std::string run = scratch.File("run.dat");
    script->QueueFile(run);
    Click(1004);
    ASSERT_TRUE(window->AnalysisRunning());
    script->QueueAnswer(7);
    Click(1);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(script->Seen().back(), std::string("question ") + kExitQuestion);
    EXPECT_EQ(LastLine(), "解析を続行します。");
    ASSERT_TRUE(WaitForRunEnd());
    EXPECT_TRUE(fs::exists(run + ".out"));
    EXPECT_NE(Doc().CurrentResults, nullptr);
    EXPECT_EQ(LastLine(), "解析を終了しました。");
    EXPECT_EQ(VisiblePages(), std::vector<int>{120});
}

// The run ends while the exit question is open (the question's own event loop takes the end of the run):
// the question is closed, and nothing is logged for it after the end line.
TEST_F(RunWindowTest, TheRunEndingWhileTheExitQuestionIsOpenClosesIt) {
    LoadSampleCase(2);
    const std::string run = scratch.File("run.dat");
    script->QueueFile(run);
    Click(1004);
    ASSERT_TRUE(window->AnalysisRunning());
    script->ShowUnscriptedQuestions = true;
    // Left open; answered No only if it were still open once the run had ended.
    ModalAnswerer answers({ButtonOnce(7, [this] { return !window->AnalysisRunning(); })});
    Click(1);
    EXPECT_EQ(script->Seen().back(), std::string("question ") + kExitQuestion);
    EXPECT_EQ(answers.AnswersGiven(), 0u);  // the window closed it
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_FALSE(window->AnalysisRunning());
    const auto lines = window->ChangeLogLines();
    EXPECT_EQ(lines.back(), "解析を終了しました。");
    EXPECT_EQ(std::find(lines.begin(), lines.end(), "解析を続行します。"), lines.end());
    EXPECT_TRUE(fs::exists(run + ".out"));
    EXPECT_NE(Doc().CurrentResults, nullptr);
    EXPECT_EQ(VisiblePages(), std::vector<int>{120});
    // With the run over, exit asks nothing.
    const size_t asked = script->Seen().size();
    Click(1);
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(script->Seen().size(), asked);
}

TEST_F(RunWindowTest, TheCloseBoxDuringARunAsksStopsTheRunAndWritesNoResultFile) {
    LoadSampleCase(13);
    const std::string run = scratch.File("run.dat");
    script->QueueFile(run);
    Click(1004);
    ASSERT_TRUE(window->AnalysisRunning());
    script->QueueAnswer(6);
    window->close();
    EXPECT_FALSE(window->isVisible());
    EXPECT_FALSE(window->AnalysisRunning());
    EXPECT_EQ(theApp.AnalysisThread, nullptr);
    EXPECT_EQ(script->Seen().back(), std::string("question ") + kExitQuestion);
    EXPECT_FALSE(fs::exists(run + ".out"));
    std::string stopLine;
    Utf8ToCp932("解析を強制終了しました。\r\n", stopLine);
    EXPECT_NE(ReadFile(run + ".log").find(stopLine), std::string::npos);
}

TEST_F(RunWindowTest, TheSampleCaseEndToEndAndAgainstTheHeadlessRunner) {
    const std::string filter = "file 入力データファイル（*.dat)|*.dat|全て(*.*)|*.*||";
    // Load and save elsewhere: the same bytes.
    const std::string saved = scratch.File("saved.dat");
    script->QueueAnswer(6);
    script->QueueFile(SampleFile("PWRnoEVENT.dat"));
    script->QueueFile(saved);
    Click(1001);
    EXPECT_EQ(window->ChangeLogLines(), std::vector<std::string>{"全てのデータをファイルから読み込みました。"});
    Click(1002);
    EXPECT_EQ(LastLine(), "全てのデータをファイルに保存しました。");
    EXPECT_EQ(ReadFile(saved), ReadFile(SampleFile("PWRnoEVENT.dat")));
    // Import the thirteen transients.
    for (const char* name : kTransients) {
        script->QueueAnswer(6);
        script->QueueFile(Transient(name));
        Click(1016);
        ASSERT_EQ(window->ChangeLogLines(), std::vector<std::string>{"全てのデータをファイルから取り込みました。"});
    }
    ASSERT_EQ(Doc().events.GetCount(), 13);
    Doc().materials.max_sample.Set("20");
    std::vector<std::string> asked = {"question 今までの入力データが全て消去されます。\rよろしいですか？", filter, filter};
    for (size_t i = 0; i < std::size(kTransients); ++i) {
        asked.push_back("question 一部の入力データが上書きされます。\rよろしいですか？");
        asked.push_back(filter);
    }
    EXPECT_EQ(script->Seen(), asked);

    const std::string run = scratch.File("run.dat");
    script->QueueFile(run);
    Click(1004);
    ASSERT_TRUE(window->AnalysisRunning());
    EXPECT_EQ(LastLine(), "解析を開始しました。");
    EXPECT_EQ(VisiblePages(), std::vector<int>{101});
    for (int id : {1000, 1001, 1002, 1003, 1004, 1005, 1016}) EXPECT_FALSE(Enabled(id)) << id;
    EXPECT_TRUE(Enabled(1));
    ASSERT_TRUE(WaitForRunEnd());

    const auto lines = window->ChangeLogLines();
    const auto start = std::find(lines.begin(), lines.end(), "解析を開始しました。");
    ASSERT_NE(start, lines.end());
    EXPECT_EQ(lines.back(), "解析を終了しました。");
    EXPECT_NE(std::find(start, lines.end(), "解析結果の保存中..."), lines.end());
    for (int id : {1000, 1001, 1005}) EXPECT_TRUE(Enabled(id)) << id;
    for (int id : {1002, 1003, 1004, 1016}) EXPECT_FALSE(Enabled(id)) << id;
    EXPECT_TRUE(Enabled(1008));
    EXPECT_EQ(VisiblePages(), std::vector<int>{120});
    // The run's file dialog and nothing else: no box came up during the run.
    asked.push_back(filter);
    EXPECT_EQ(script->Seen(), asked);
    ASSERT_TRUE(fs::exists(run + ".out"));

    // The headless runner on a copy of the run's input file.
    const fs::path other = scratch.Path() / "headless";
    fs::create_directories(other);
    fs::copy_file(run, other / "run.dat");
    QProcess runner;
    runner.setWorkingDirectory(QString::fromStdString(other.string()));
    runner.start(QStringLiteral(VORLIK_BINARY_DIR "/vorlik-run"), {QStringLiteral("run.dat")});
    ASSERT_TRUE(runner.waitForFinished(600000));
    ASSERT_EQ(runner.exitCode(), 0) << runner.readAllStandardError().toStdString();
    const ResultParts mine = SplitResultFile(run + ".out");
    const ResultParts theirs = SplitResultFile((other / "run.dat.out").string());
    ASSERT_FALSE(mine.blocks.empty());
    EXPECT_EQ(mine.versionAndSeed, theirs.versionAndSeed);
    EXPECT_TRUE(mine.blocks == theirs.blocks) << mine.blocks.size() << " / " << theirs.blocks.size();
}

}  // namespace
}  // namespace vorlik::test
