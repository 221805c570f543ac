#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "analysis/ResultFile.h"
#include "model/InputDocument.h"
#include "platform/FileIO.h"
#include "platform/RecordingUi.h"
#include "tests/TestSupport.h"
#include "tests/qt/report/ReportTestSupport.h"
#include "tests/qt/report/SheetReadBack.h"

namespace vorlik {
namespace {

namespace fs = std::filesystem;

std::string RunnerPath() {
    return (fs::read_symlink("/proc/self/exe").parent_path() / "vorlik-run").string();
}

// The sheet titles of the console lines, in order.
std::vector<std::string> ConsoleSheets(const std::string& out) {
    std::vector<std::string> titles;
    for (const std::string& line : SplitLines(out)) {
        const std::string ending = "の出力...";
        if (line.size() > ending.size() && line.compare(line.size() - ending.size(), ending.size(), ending) == 0)
            titles.push_back(line.substr(0, line.size() - ending.size()));
    }
    return titles;
}

// The sheet a console title announces: most titles are the sheet's name; a crack size sheet's is its kind
// caption followed by "亀裂寸法", and a per-crack sheet's name is followed by a blank.
std::string SheetOfConsoleTitle(std::string title) {
    const std::string size = "亀裂寸法";
    if (!title.empty() && title.back() == ' ') title.pop_back();
    if (title.size() > size.size() && title.compare(title.size() - size.size(), size.size(), size) == 0)
        return size + "（" + title.substr(0, title.size() - size.size()) + "）";
    return title;
}

std::vector<std::string> SplitTabs(const std::string& line) {
    std::vector<std::string> parts;
    size_t start = 0, tab;
    while ((tab = line.find('\t', start)) != std::string::npos) {
        parts.push_back(line.substr(start, tab - start));
        start = tab + 1;
    }
    parts.push_back(line.substr(start));
    return parts;
}

// One run of the tests' small case, shared by the tests below (a run takes seconds).
class VorlikRunReport : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        if (!FileExists(RunnerPath())) return;
        folder_ = std::make_unique<test::ScratchFolder>();
        test::WriteFile(folder_->File("case.dat"), test::ReadFile(test::DataPath("analysis/pwr_run.dat")));
        run_ = test::RunProcess(RunnerPath(), {"--report", "run.xlsx", "case.dat"}, folder_->Path().string());
    }
    static void TearDownTestSuite() { folder_.reset(); }
    void SetUp() override {
        if (!folder_) GTEST_SKIP() << "vorlik-run is not built";
    }
    static test::ProcessOutcome Runner(const std::vector<std::string>& args) {
        return test::RunProcess(RunnerPath(), args, folder_->Path().string());
    }

    static std::unique_ptr<test::ScratchFolder> folder_;
    static test::ProcessOutcome run_;
};

std::unique_ptr<test::ScratchFolder> VorlikRunReport::folder_;
test::ProcessOutcome VorlikRunReport::run_;

TEST_F(VorlikRunReport, WritesTheReportAfterTheRun) {
    ASSERT_EQ(run_.status, 0) << run_.err;
    const std::vector<std::string> sheets = ConsoleSheets(run_.out);
    ASSERT_GE(sheets.size(), 2u);
    EXPECT_EQ(sheets.front(), "一般情報");
    EXPECT_EQ(sheets.back(), "解析ログ");
    // The sheet lines follow the run's summary.
    EXPECT_LT(run_.out.find("結果ファイル："), run_.out.find("一般情報の出力..."));

    const test::ProcessOutcome check = test::CheckWithOpenpyxl("report", folder_->File("run.xlsx"));
    ASSERT_EQ(check.status, 0) << check.out << check.err;
    // The console named the sheets in the workbook's order.
    std::vector<std::string> named;
    for (const std::string& title : sheets) named.push_back(SheetOfConsoleTitle(title));
    EXPECT_EQ(SplitTabs(SplitLines(check.out).at(0)), named);
}

TEST_F(VorlikRunReport, WritesTheReportFromTheStoredResultsWithoutRunning) {
    ASSERT_EQ(run_.status, 0) << run_.err;
    const std::string logBefore = test::ReadFile(folder_->File("case.dat.log"));
    const test::ProcessOutcome again = Runner({"--from-results", "--report", "stored", "--event", "1", "--time", "2",
                                               "--position", "3", "--crack", "1", "--efpy", "48", "case.dat"});
    ASSERT_EQ(again.status, 0) << again.err;
    EXPECT_NE(again.err.find("結果ファイルを読み込みますか？\n-> はい\n"), std::string::npos) << again.err;
    EXPECT_EQ(again.out.find("計算開始"), std::string::npos);  // nothing was run
    EXPECT_EQ(test::ReadFile(folder_->File("case.dat.log")), logBefore);
    EXPECT_EQ(ConsoleSheets(again.out), ConsoleSheets(run_.out));
    const test::ProcessOutcome check = test::CheckWithOpenpyxl("report", folder_->File("stored.xlsx"));
    EXPECT_EQ(check.status, 0) << check.out << check.err;
}

TEST_F(VorlikRunReport, RefusesChoicesTheResultsDoNotHaveAndReportsFailures) {
    ASSERT_EQ(run_.status, 0) << run_.err;
    test::WriteFile(folder_->File("kept.xlsx"), "old workbook");
    // The ranges the messages name, from the results themselves: the cracks and the evaluation times of the
    // event.
    int cracks = 0;
    int steps = 0;
    {
        ScopedRecordingUi ui;
        ui->QueueAnswer(kAnswerYes);
        InputDocument document;
        document.ResetDocument(0);
        testing::internal::CaptureStdout();
        InstallResultFileHandlers();
        const bool loaded = document.LoadInputFile(folder_->File("case.dat"), 0);
        SetResultFileLoader(nullptr);
        testing::internal::GetCapturedStdout();
        ASSERT_TRUE(loaded);
        ASSERT_NE(document.CurrentResults, nullptr);
        cracks = document.cracks.InstanceCount;
        steps = document.events.GetEvent(0)->StepCount;
    }
    ASSERT_GT(cracks, 1);
    ASSERT_GT(steps, 1);
    struct Case {
        std::vector<std::string> args;
        int status;
        std::string message;
    };
    const Case cases[] = {
        {{"--from-results", "--report", "kept.xlsx", "--event", "0", "case.dat"}, 64,
         "vorlik-run: no event 0 (events 1 to 1)\n"},
        {{"--from-results", "--report", "kept.xlsx", "--event", "99", "case.dat"}, 64,
         "vorlik-run: no event 99 (events 1 to 1)\n"},
        {{"--from-results", "--report", "kept.xlsx", "--time", "100000", "case.dat"}, 64,
         "vorlik-run: no time step 100000 (event 1 has time steps 1 to " + std::to_string(steps) + ")\n"},
        {{"--from-results", "--report", "kept.xlsx", "--position", "0", "case.dat"}, 64,
         "vorlik-run: no wall node 0 (wall nodes 1 to 56)\n"},
        {{"--from-results", "--report", "kept.xlsx", "--position", "1000", "case.dat"}, 64,
         "vorlik-run: no wall node 1000 (wall nodes 1 to 56)\n"},
        // The crack and EFPY are refused as the others are, never moved into range behind the user's back.
        {{"--from-results", "--report", "kept.xlsx", "--crack", "99999999", "case.dat"}, 64,
         "vorlik-run: no crack 99999999 (cracks 1 to " + std::to_string(cracks) + ")\n"},
        {{"--from-results", "--report", "kept.xlsx", "--crack", "0", "case.dat"}, 64,
         "vorlik-run: no crack 0 (cracks 1 to " + std::to_string(cracks) + ")\n"},
        {{"--from-results", "--report", "kept.xlsx", "--crack", "-5", "case.dat"}, 64,
         "vorlik-run: no crack -5 (cracks 1 to " + std::to_string(cracks) + ")\n"},
        {{"--from-results", "--report", "kept.xlsx", "--efpy", "60", "case.dat"}, 64,
         "vorlik-run: no EFPY 60 (EFPY 0 to 48)\n"},
        {{"--from-results", "--report", "kept.xlsx", "--efpy", "-0.5", "case.dat"}, 64,
         "vorlik-run: no EFPY -0.5 (EFPY 0 to 48)\n"},
        {{"--from-results", "--report", "kept.xlsx", "--efpy", "nan", "case.dat"}, 64,
         "vorlik-run: no EFPY nan (EFPY 0 to 48)\n"},
        {{"--from-results", "--report", "kept.xlsx", "--efpy", "48x", "case.dat"}, 64, "usage: vorlik-run"},
        {{"--from-results", "--report", "kept.xlsx", "--crack", "x", "case.dat"}, 64, "usage: vorlik-run"},
        {{"--from-results", "--report", "kept.xlsx", "--event", "1", "--event", "1", "case.dat"}, 64,
         "usage: vorlik-run"},
        {{"--event", "1", "case.dat"}, 64, "usage: vorlik-run"},
        {{"--from-results", "case.dat"}, 64, "usage: vorlik-run"},
        {{"--from-results", "--report", "kept.xlsx", "case.dat", "more.dat"}, 64, "usage: vorlik-run"},
        {{"--from-results", "--report", "nowhere/kept.xlsx", "case.dat"}, 1,
         "nowhere/kept.xlsx: No such file or directory\n"},
        {{"--from-results", "--report", "kept.xlsx", "missing.dat"}, 1, "vorlik-run: cannot read missing.dat\n"},
    };
    for (const Case& c : cases) {
        const test::ProcessOutcome outcome = Runner(c.args);
        EXPECT_EQ(outcome.status, c.status) << c.args.back() << " " << outcome.err;
        EXPECT_NE(outcome.err.find(c.message), std::string::npos) << outcome.err;
        EXPECT_EQ(test::ReadFile(folder_->File("kept.xlsx")), "old workbook");
    }
    EXPECT_FALSE(fs::exists(folder_->File("nowhere")));
    EXPECT_EQ(test::FilesStartingWith(folder_->Path().string(), ".kept.xlsx"), std::vector<std::string>());
}

}  // namespace
}  // namespace vorlik

namespace vorlik {
namespace {

// Standard error without the lines the toolkit adds about its environment.
std::string WithoutToolkitNotes(const std::string& err) {
    std::string kept;
    for (const std::string& line : SplitLines(err))
        if (line.rfind("QStandardPaths:", 0) != 0) kept += line + "\n";
    return kept;
}

// A log file that cannot be written (a folder of its name): the workbook is still written, with the general
// sheet's not-found text and no log sheet, and the runner ends with exit 1, after the run as after a load of
// stored results.
TEST(VorlikRunUnwritableLog, TheReportIsWrittenAndTheRunnerEndsWithExit1) {
    if (!FileExists(RunnerPath())) GTEST_SKIP() << "vorlik-run is not built";
    test::ScratchFolder folder;
    test::WriteFile(folder.File("case.dat"), test::ReadFile(test::DataPath("analysis/pwr_run.dat")));
    fs::create_directory(folder.File("case.dat.log"));
    const std::string log = folder.File("case.dat.log");
    const std::string unwritable = log + ": Is a directory\n";
    const std::string openFailed = "解析ログファイルのオープンに失敗しました。\n";
    const test::ProcessOutcome run =
        test::RunProcess(RunnerPath(), {"--report", "run.xlsx", "case.dat"}, folder.Path().string());
    EXPECT_EQ(run.status, 1);
    // The run's report of its log, then the report's of the general sheet (box and line) and of the log sheet.
    EXPECT_EQ(WithoutToolkitNotes(run.err), unwritable + openFailed + unwritable + openFailed + unwritable +
                           "vorlik-run: the run could not read or write a file\n");
    const test::ProcessOutcome stored = test::RunProcess(
        RunnerPath(), {"--from-results", "--report", "stored.xlsx", "case.dat"}, folder.Path().string());
    EXPECT_EQ(stored.status, 1);
    EXPECT_NE(stored.err.find("-> はい\n" + unwritable + openFailed), std::string::npos) << stored.err;
    const std::string last = "vorlik-run: a file of the results could not be read or written\n";
    ASSERT_GE(stored.err.size(), last.size());
    EXPECT_EQ(stored.err.substr(stored.err.size() - last.size()), last);
    for (const char* workbook : {"run.xlsx", "stored.xlsx"}) {
        SCOPED_TRACE(workbook);
        std::string book;
        for (const auto& [name, bytes] : test::ReadZipEntries(folder.File(workbook)))
            if (name == "xl/workbook.xml") book = bytes;
        EXPECT_NE(book.find("name=\"一般情報\""), std::string::npos) << book;
        EXPECT_EQ(book.find("name=\"解析ログ\""), std::string::npos) << book;
    }
    EXPECT_TRUE(fs::is_directory(log));
}

// A report with a sheet cut at the grid (an event frequency table too wide for its sheet): the workbook is
// written, the note printed, and the runner ends with exit 1.
TEST(VorlikRunCutReport, TheWorkbookIsWrittenTheNotePrintedAndTheRunnerEndsWithExit1) {
    if (!FileExists(RunnerPath())) GTEST_SKIP() << "vorlik-run is not built";
    test::ScratchFolder folder;
    const std::string text = test::RunCaseWithWideFrequency();
    ASSERT_FALSE(text.empty());
    test::WriteFile(folder.File("case.dat"), text);
    const test::ProcessOutcome run =
        test::RunProcess(RunnerPath(), {"--report", "cut.xlsx", "case.dat"}, folder.Path().string());
    EXPECT_EQ(run.status, 1);
    const std::string note = std::string(test::kWideFrequencyNote) + "\n";
    const std::string tail = "解析ログの出力...\n" + note;
    ASSERT_GE(run.out.size(), tail.size());
    EXPECT_EQ(run.out.substr(run.out.size() - tail.size()), tail);
    EXPECT_EQ(WithoutToolkitNotes(run.err), note + "vorlik-run: the report was cut at the edge of the spreadsheet grid\n");
    const test::ReadBack back = test::ReadWorkbooks("過渡事象発生頻度!XFD2;過渡事象発生頻度!#size", {folder.File("cut.xlsx")});
    ASSERT_TRUE(back.ok) << back.errors;
    EXPECT_EQ(back.Cell(folder.File("cut.xlsx"), "過渡事象発生頻度", "XFD2"), "8.1905e-07");
    EXPECT_EQ(back.At(folder.File("cut.xlsx"), "過渡事象発生頻度!#size"), (std::vector<std::string>{"3", "16384"}));
}

}  // namespace
}  // namespace vorlik
