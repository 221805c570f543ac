// A run whose log file cannot be created goes on without it: the failure is reported once, when the run opens
// the log, and the result file stores the log as missing without reporting it again.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "analysis/AnalysisLog.h"
#include "core/VorlikApp.h"
#include "platform/FileIO.h"
#include "platform/RecordingUi.h"
#include "tests/TestSupport.h"

namespace vorlik {
namespace {

const char kLogOpenFailed[] = "解析ログファイルのオープンに失敗しました。";

TEST(UnwritableLog, ARunReportsItsLogFileOnce) {
    test::ScratchFolder folder;
    ScopedRecordingUi ui;
    InputDocument& document = theApp.InputDocument;
    testing::internal::CaptureStdout();
    ASSERT_TRUE(document.LoadInputFile(test::DataPath("analysis/pwr_run.dat"), 0));
    document.materials.max_sample.Set("20");
    document.CreateResults(1);
    ASSERT_TRUE(document.SaveInputFile(folder.File("case.dat")));
    std::filesystem::create_directory(folder.File("case.dat.log"));
    const bool completed = RunAnalysis();
    testing::internal::GetCapturedStdout();

    EXPECT_TRUE(completed);
    EXPECT_EQ(ui->Texts("message"), std::vector<std::string>{kLogOpenFailed});
    EXPECT_EQ(ui->Texts("file-error"), std::vector<std::string>{folder.File("case.dat.log") + ": Is a directory"});
    // The result is written, its stored log the end mark alone (a stored log would begin with the banner).
    const std::string result = test::ReadFile(folder.File("case.dat.out"));
    ASSERT_GE(result.size(), 4u);
    EXPECT_EQ(result.substr(result.size() - 4), std::string(4, '\xFF'));
    EXPECT_EQ(result.find("VORLIK Version"), std::string::npos);
    document.ResetDocument(1);
    document.ResetDocument(0);
}

// A log file that a run did not try to open is still reported when it is missing.
TEST(UnwritableLog, AMissingLogOfAnotherResultIsReported) {
    test::ScratchFolder folder;
    ScopedRecordingUi ui;
    std::filesystem::create_directory(folder.File("a.dat.log"));
    EXPECT_FALSE(OpenAnalysisLog(folder.File("a.dat.log")));
    BinaryWriter out;
    AppendLogToFile(out, folder.File("b.dat.out"));
    AppendLogToFile(out, folder.File("a.dat.out"));
    // Reported once more for b, not for a; a second store of a's reports again.
    EXPECT_EQ(ui->Texts("message"), (std::vector<std::string>{kLogOpenFailed, kLogOpenFailed}));
    AppendLogToFile(out, folder.File("a.dat.out"));
    EXPECT_EQ(ui->Texts("message").size(), 3u);
    EXPECT_EQ(out.Bytes(), std::string(12, '\xFF'));
}

}  // namespace
}  // namespace vorlik
