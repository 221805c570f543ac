#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "analysis/ResultFile.h"
#include "analysis/RunContext.h"
#include "core/VorlikApp.h"
#include "platform/BinaryIO.h"
#include "platform/Encoding.h"
#include "platform/FileIO.h"
#include "platform/RecordingUi.h"
#include "tests/TestSupport.h"

extern char** environ;

namespace vorlik {
namespace {

namespace fs = std::filesystem;

// The runner is built beside the test executable.
std::string RunnerPath() {
    return (fs::read_symlink("/proc/self/exe").parent_path() / "vorlik-run").string();
}

struct Outcome {
    int status = -1;  // the exit status; -1 when a signal ended the runner
    int signal = 0;
    std::string out, err;
};

// What a runner is given besides its arguments.
struct RunnerLimits {
    rlim_t fileSize = RLIM_INFINITY;  // RLIMIT_FSIZE; the runner itself must keep SIGXFSZ from ending it
    // An alarm that ends a runner that waits for ever (on a FIFO), so that the test fails instead of hanging;
    // 0: none.
    unsigned guardSeconds = 0;
};

// The address space each runner may take. The test cases need a few hundred megabytes; a bound of the check
// that no longer holds then ends the child (out of memory) instead of exhausting the machine.
constexpr rlim_t kRunnerAddressSpace = rlim_t{2} << 30;
#if defined(__SANITIZE_ADDRESS__)
// The address sanitizer reserves terabytes of address space for its shadow memory; in that build the
// sanitizer's own limit on resident memory stands in for the address-space limit.
constexpr bool kLimitAddressSpace = false;
#else
constexpr bool kLimitAddressSpace = true;
#endif

// The environment of a runner: the test's own, with the sanitizer's memory limit where it stands in.
std::vector<std::string> RunnerEnvironment() {
    std::vector<std::string> environment;
    std::string sanitizer = "ASAN_OPTIONS=";
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string text = *entry;
        if (text.rfind("ASAN_OPTIONS=", 0) == 0)
            sanitizer = text + ":";
        else
            environment.push_back(text);
    }
    if (!kLimitAddressSpace) sanitizer += "hard_rss_limit_mb=" + std::to_string(kRunnerAddressSpace >> 20);
    if (sanitizer != "ASAN_OPTIONS=") environment.push_back(sanitizer);
    return environment;
}

// Runs the runner in folder (its current directory) with the arguments, under the address-space limit and
// the limits given; no shell is involved. Everything the child needs is prepared before the fork: between
// fork and exec it only makes system calls.
Outcome RunRunner(const test::ScratchFolder& folder, const std::vector<std::string>& args,
                  const RunnerLimits& limits = {}) {
    Outcome outcome;
    const std::string outPath = folder.File("stdout.txt"), errPath = folder.File("stderr.txt");
    const std::string directory = folder.Path().string();
    const std::string program = RunnerPath();
    std::vector<char*> argv = {const_cast<char*>(program.c_str())};
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    const std::vector<std::string> environment = RunnerEnvironment();
    std::vector<char*> envp;
    for (const std::string& entry : environment) envp.push_back(const_cast<char*>(entry.c_str()));
    envp.push_back(nullptr);
    const rlimit fileSize{limits.fileSize, limits.fileSize};
    struct sigaction defaultAction {};
    defaultAction.sa_handler = SIG_DFL;
    const pid_t pid = fork();
    if (pid == 0) {
        const rlimit limit{kRunnerAddressSpace, kRunnerAddressSpace};
        const int out = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if ((kLimitAddressSpace && setrlimit(RLIMIT_AS, &limit) != 0) || chdir(directory.c_str()) != 0 ||
            out < 0 || err < 0 || dup2(out, 1) < 0 || dup2(err, 2) < 0 ||
            sigaction(SIGXFSZ, &defaultAction, nullptr) != 0 ||
            (limits.fileSize != RLIM_INFINITY && setrlimit(RLIMIT_FSIZE, &fileSize) != 0))
            _exit(126);
        if (limits.guardSeconds > 0) alarm(limits.guardSeconds);  // kept across exec
        execve(program.c_str(), argv.data(), envp.data());
        _exit(127);
    }
    if (pid > 0) {
        int wstatus = 0;
        waitpid(pid, &wstatus, 0);
        outcome.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : -1;
        outcome.signal = WIFSIGNALED(wstatus) ? WTERMSIG(wstatus) : 0;
    }
    outcome.out = test::ReadFile(outPath);
    outcome.err = test::ReadFile(errPath);
    return outcome;
}

class VorlikRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!FileExists(RunnerPath())) GTEST_SKIP() << "vorlik-run is not built";
        test::WriteFile(folder_.File("case.dat"), test::ReadFile(test::DataPath("analysis/pwr_run.dat")));
    }
    test::ScratchFolder folder_;
};

TEST_F(VorlikRunTest, RunsAValidCaseAndWritesInputAndLog) {
    const Outcome run = RunRunner(folder_, {"case.dat"});
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string input = FromCp932(test::ReadFile(folder_.File("case.dat")));
    EXPECT_NE(input.find("result_file"), std::string::npos);
    EXPECT_NE(input.find(folder_.File("case.dat.out")), std::string::npos);
    const std::vector<std::string> log = SplitLines(FromCp932(test::ReadFile(folder_.File("case.dat.log"))));
    ASSERT_GT(log.size(), 5u);
    EXPECT_EQ(log[2], "******");
    EXPECT_EQ(log[3], "　PFM 2100：事象の選定");
    EXPECT_EQ(log.back().rfind("計算終了　", 0), 0u);
    // Every log line reached standard output, in order.
    size_t at = 0;
    for (const std::string& line : log) {
        at = run.out.find(line + "\n", at);
        ASSERT_NE(at, std::string::npos) << line;
    }
    EXPECT_TRUE(fs::is_directory(folder_.File("DATA")));  // a first start unpacks the sample folder
}

TEST_F(VorlikRunTest, SavesTheRunUnderAnotherNameAndMergesImports) {
    test::WriteFile(folder_.File("more.dat"),
                    ToCp932("begin_event\r\n  event_name          冷却事象B\r\n  event_frequency     Fixed 2e-06\r\n"
                            "  time_temperature    0 288\r\n  time_temperature    500 100\r\n"
                            "  time_transfer       0 5000\r\n  time_transfer       500 5000\r\n"
                            "  time_pressure       0 15.5\r\n  time_pressure       500 15.5\r\nend_event\r\n"));
    const std::string original = test::ReadFile(folder_.File("case.dat"));
    const Outcome run = RunRunner(folder_, {"--save", "run.dat", "case.dat", "more.dat"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(test::ReadFile(folder_.File("case.dat")), original);
    const std::string saved = FromCp932(test::ReadFile(folder_.File("run.dat")));
    EXPECT_NE(saved.find("冷却事象B"), std::string::npos);
    const std::string log = FromCp932(test::ReadFile(folder_.File("run.dat.log")));
    EXPECT_NE(log.find("　　最大事象数：2\r\n"), std::string::npos);
    EXPECT_NE(log.find("　　-> 冷却事象B\r\n"), std::string::npos);
}

// Everything a run computes, as the result file stores it between its header and the stored log (the header
// holds the input file's hash, and the input names its own folder; the log holds times).
std::string ComputedBlocks(RecordingUi& ui, const std::string& inputPath, uint64_t& seed, int& cracks) {
    InstallResultFileHandlers();
    ui.QueueAnswer(kAnswerYes);  // load the result file the input names
    InputDocument& document = theApp.InputDocument;
    testing::internal::CaptureStdout();
    const bool loaded = document.LoadInputFile(inputPath, 0);
    testing::internal::GetCapturedStdout();
    std::string blocks;
    if (loaded && document.CurrentResults) {
        BinaryWriter out;
        WriteResultBlocks(out, document, *document.CurrentResults);
        blocks = out.Bytes();
    }
    seed = SeedUsed;
    cracks = document.cracks.InstanceCount;
    document.ResetDocument(1);
    document.ResetDocument(0);
    return blocks;
}

TEST_F(VorlikRunTest, TwoFreshProcessesComputeTheSameResults) {
    test::ScratchFolder second;
    test::WriteFile(second.File("case.dat"), test::ReadFile(folder_.File("case.dat")));
    const Outcome first = RunRunner(folder_, {"case.dat"});
    ASSERT_EQ(first.status, 0) << first.err;
    const Outcome again = RunRunner(second, {"case.dat"});
    ASSERT_EQ(again.status, 0) << again.err;

    ScopedRecordingUi ui;
    uint64_t seed1 = 0, seed2 = 0;
    int cracks1 = 0, cracks2 = 0;
    const std::string blocks1 = ComputedBlocks(*ui, folder_.File("case.dat"), seed1, cracks1);
    const std::string blocks2 = ComputedBlocks(*ui, second.File("case.dat"), seed2, cracks2);
    EXPECT_TRUE(ui->Texts("message").empty());
    EXPECT_EQ(ui->Texts("question").size(), 2u);
    ASSERT_FALSE(blocks1.empty());
    EXPECT_EQ(seed1, 17u);
    EXPECT_EQ(seed2, 17u);
    EXPECT_GT(cracks1, 0);
    EXPECT_EQ(cracks1, cracks2);
    EXPECT_TRUE(blocks1 == blocks2) << "the computed blocks of the two runs differ";
}

TEST_F(VorlikRunTest, InvalidCasePrintsTheCheckMessage) {
    std::string text = FromCp932(test::ReadFile(folder_.File("case.dat")));
    const size_t at = text.find("body_radius             2000");
    ASSERT_NE(at, std::string::npos);
    text.replace(at, 28, "body_radius             0");
    test::WriteFile(folder_.File("case.dat"), ToCp932(text));
    const Outcome run = RunRunner(folder_, {"case.dat"});
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find("母材内半径の値が不適切です。\n"), std::string::npos) << run.err;
    EXPECT_FALSE(FileExists(folder_.File("case.dat.log")));
}

// A number that is not finite, a negative fixed frequency or a crack count no memory holds: the check
// refuses the case (exit 2, its message on standard error) before anything is saved or allocated.
TEST_F(VorlikRunTest, CasesThatCannotRunAreRefusedByTheCheck) {
    struct Case {
        const char* line;
        const char* replacement;
        const char* message;
    };
    const Case cases[] = {
        {"body_radius             2000", "body_radius             nan", "母材内半径の値が不適切です。"},
        {"irradiation_temperature 288", "irradiation_temperature nan", "照射温度の値が不適切です。"},
        {"plant_efpy          48", "plant_efpy          nan", "定格負荷相当年数の値が不適切であり、中性子束が計算できません。"},
        {"temp_elastic          20 202000", "temp_elastic          20 nan", "母材のヤング率の内容が不適切です。"},
        {"time_pressure", "time_pressure       600 inf\r\n  time_pressure", "内圧履歴の内容が不適切です。"},
        {"event_frequency     ", "event_frequency     Fixed -1e-06\r\n  ignored_frequency   ",
         "発生頻度の設定が不適切です。"},
        {"max_sample            1000", "max_sample            1000000",
         "致命：想定亀裂数の期待値が上限の 10000000 個を超えています（亀裂データがメモリに収まりません）。"
         "亀裂密度、評価領域の寸法または最大サンプル数を見直してください。"},
        // Values the run's arithmetic cannot keep finite: the run would end with exit 0 and a result file its
        // own loader refuses.
        {"time_pressure       0 15.5", "time_pressure       0 -1e308", "内圧履歴の内容が不適切です。"},
        {"time_pressure       0 15.5", "time_pressure       0 1e308", "内圧履歴の内容が不適切です。"},
        // A density whose median is small and whose tail reaches past every memory (the first density is
        // the cladding's).
        {"crack_density         Lognormal 0.5 1", "crack_density         Lognormal 0.5 100",
         "致命：想定亀裂数の期待値が上限の 10000000 個を超えています（亀裂データがメモリに収まりません）。"
         "亀裂密度、評価領域の寸法または最大サンプル数を見直してください。"},
        {"crack_density         Lognormal 0.5 1", "crack_density         Lognormal 0.5 11",
         "致命：想定亀裂数の期待値が上限の 10000000 個を超えています（亀裂データがメモリに収まりません）。"
         "亀裂密度、評価領域の寸法または最大サンプル数を見直してください。"},
    };
    const std::string original = FromCp932(test::ReadFile(folder_.File("case.dat")));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.replacement);
        std::string text = original;
        const size_t at = text.find(c.line);
        ASSERT_NE(at, std::string::npos);
        text.replace(at, std::string(c.line).size(), c.replacement);
        const std::string bytes = ToCp932(text);
        test::WriteFile(folder_.File("case.dat"), bytes);
        const Outcome run = RunRunner(folder_, {"case.dat"});
        EXPECT_EQ(run.status, 2) << run.err;
        EXPECT_NE(run.err.find(std::string(c.message) + "\n"), std::string::npos) << run.err;
        EXPECT_TRUE(test::ReadFile(folder_.File("case.dat")) == bytes);
        EXPECT_FALSE(FileExists(folder_.File("case.dat.log")));
        EXPECT_FALSE(FileExists(folder_.File("case.dat.out")));
    }
}

// A number field of a case file or of an import that is no whole number is named with its file, line and key,
// and nothing is run or written (exit 1): the run would otherwise use the number's longest prefix.
TEST_F(VorlikRunTest, DamagedNumbersAreNamedAndNothingIsRunOrWritten) {
    const std::string original = test::ReadFile(folder_.File("case.dat"));
    std::string text = FromCp932(original);
    const std::string line = "body_radius             2000";
    text.replace(text.find(line), line.size(), "body_radius             2000abc");
    const std::string damaged = ToCp932(text);
    test::WriteFile(folder_.File("case.dat"), damaged);
    Outcome run = RunRunner(folder_, {"--save", "run.dat", "case.dat"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "入力データファイル case.dat の 4 行目の数値が不正です：body_radius 2000abc\n"
                       "vorlik-run: numbers in case.dat cannot be read; nothing was run or saved\n");
    EXPECT_TRUE(test::ReadFile(folder_.File("case.dat")) == damaged);
    for (const char* name : {"run.dat", "run.dat.out", "run.dat.log", "case.dat.out", "case.dat.log"})
        EXPECT_FALSE(FileExists(folder_.File(name))) << name;

    test::WriteFile(folder_.File("case.dat"), original);
    test::WriteFile(folder_.File("import.dat"), "begin_event\r\n  event_name          X\r\n"
                                                "  event_frequency     Fixed 0.001 0\r\n"
                                                "  time_pressure       0 1,5\r\n  time_pressure       60 1\r\nend_event\r\n");
    run = RunRunner(folder_, {"case.dat", "import.dat"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "入力データファイル import.dat の 4 行目の数値が不正です：time_pressure 0 1,5\n"
                       "vorlik-run: numbers in import.dat cannot be read; nothing was run or saved\n");
    EXPECT_TRUE(test::ReadFile(folder_.File("case.dat")) == original);
    EXPECT_FALSE(FileExists(folder_.File("case.dat.out")));
    EXPECT_FALSE(FileExists(folder_.File("case.dat.log")));
}

// With a fluence map in use the variable's spread is stored with every sample: numbers that are not finite
// are refused as without a map.
TEST_F(VorlikRunTest, NeutronIrradiationThatIsNotFiniteIsRefusedWithAMap) {
    test::WriteFile(folder_.File("map.csv"), test::ReadFile(test::DataPath("files/pascal-map-92x10.csv")));
    const std::string original = FromCp932(test::ReadFile(folder_.File("case.dat")));
    for (const char* value : {"Normal 3 nan", "Normal 3 -inf", "Normal -inf -inf"}) {
        SCOPED_TRACE(value);
        std::string text = original;
        const std::string line = "neutron_irradiation Normal 3.5 0.4";
        text.replace(text.find(line), line.size(), std::string("neutron_irradiation ") + value);
        text.insert(text.find("end_neutron"), "  embrittlementmap_file " + folder_.File("map.csv") + "\r\n");
        test::WriteFile(folder_.File("case.dat"), ToCp932(text));
        const Outcome run = RunRunner(folder_, {"case.dat"});
        EXPECT_EQ(run.status, 2) << run.err;
        EXPECT_NE(run.err.find("中性子照射量の設定が不適切です。\n"), std::string::npos) << run.err;
        EXPECT_FALSE(FileExists(folder_.File("case.dat.out")));
    }
}

// An outside file the case names that cannot be read stops the runner before it saves anything: the
// user's case keeps its line naming the file.
TEST_F(VorlikRunTest, UnreadableOutsideFileStopsBeforeAnythingIsSaved) {
    const std::string map = test::ReadFile(test::DataPath("files/pascal-map-92x10.csv"));
    struct Case {
        const char* name;
        std::string mapBytes;  // empty: no map file at all
        std::string message;   // what the reader said
    };
    const Case cases[] = {
        {"map cut to 300 bytes", map.substr(0, 300), "照射量分布マップデータの内容が不適切です。"},
        {"map missing", std::string(),
         "照射量分布マップデータの外部ファイルの読込に失敗しました（No such file or directory）：" + folder_.File("map.csv")},
    };
    const std::string original = FromCp932(test::ReadFile(folder_.File("case.dat")));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(folder_.File("map.csv"));
        if (!c.mapBytes.empty()) test::WriteFile(folder_.File("map.csv"), c.mapBytes);
        std::string text = original;
        const size_t at = text.find("end_neutron");
        ASSERT_NE(at, std::string::npos);
        text.insert(at, "  embrittlementmap_file " + folder_.File("map.csv") + " \r\n");
        const std::string bytes = ToCp932(text);
        test::WriteFile(folder_.File("case.dat"), bytes);
        const Outcome run = RunRunner(folder_, {"case.dat"});
        EXPECT_EQ(run.status, 1) << run.err;
        EXPECT_NE(run.err.find("vorlik-run: an outside file named by case.dat cannot be read; nothing was saved\n"),
                  std::string::npos)
            << run.err;
        EXPECT_NE(run.err.find(c.message + "\n"), std::string::npos) << run.err;
        EXPECT_TRUE(test::ReadFile(folder_.File("case.dat")) == bytes);
        EXPECT_FALSE(FileExists(folder_.File("case.dat.out")));
        EXPECT_FALSE(FileExists(folder_.File("case.dat.log")));
    }
}

// A case file whose bytes are not code page 932 (saved as UTF-8) is not loaded half-garbled.
TEST_F(VorlikRunTest, CaseFileNotInCodePage932IsRefusedWithAMessage) {
    const std::string utf8 = FromCp932(test::ReadFile(folder_.File("case.dat")));
    test::WriteFile(folder_.File("utf8.dat"), utf8);
    const Outcome run = RunRunner(folder_, {"utf8.dat"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "入力データファイルを読み込めませんでした（文字コードが CP932 ではありません）：utf8.dat\n"
                       "vorlik-run: cannot read utf8.dat\n");
    EXPECT_TRUE(test::ReadFile(folder_.File("utf8.dat")) == utf8);
    EXPECT_FALSE(FileExists(folder_.File("utf8.dat.out")));
}

// A pressure the intact wall cannot carry (above 61.2709 MPa, worked out in RunAnalysisTest) passes the
// check, which bounds pressures at 1e4 MPa, and stops the run: exit 1, the message, no result file.
TEST_F(VorlikRunTest, APressureThatCollapsesTheWallEndsWithoutAResultFile) {
    std::string text = FromCp932(test::ReadFile(folder_.File("case.dat")));
    for (const std::string row : {"time_pressure       0 15.5", "time_pressure       1000 2"}) {
        const size_t at = text.find(row);
        ASSERT_NE(at, std::string::npos) << row;
        text.replace(at, row.size(), row.substr(0, row.rfind(' ') + 1) + "61.28");
    }
    test::WriteFile(folder_.File("case.dat"), ToCp932(text));
    const Outcome run = RunRunner(folder_, {"case.dat"});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("致命：圧力だけで亀裂のない壁が塑性崩壊するため、結果ファイルを保存せずに解析を中止しました"
                           "（事象 冷却事象A、時刻 0 s、圧力 61.28 MPa）。入力データを見直してください。\n"),
              std::string::npos)
        << run.err;
    EXPECT_FALSE(FileExists(folder_.File("case.dat.out")));
    EXPECT_TRUE(FileExists(folder_.File("case.dat.log")));
}

TEST_F(VorlikRunTest, FailuresExitNonZeroWithAMessage) {
    Outcome run = RunRunner(folder_, {"missing.dat"});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("missing.dat"), std::string::npos);
    run = RunRunner(folder_, {});
    EXPECT_EQ(run.status, 64);
    EXPECT_NE(run.err.find("usage: vorlik-run"), std::string::npos);
    run = RunRunner(folder_, {"--save"});
    EXPECT_EQ(run.status, 64);
    run = RunRunner(folder_, {"--save", "nodir/run.dat", "case.dat"});
    EXPECT_EQ(run.status, 1);
    EXPECT_FALSE(FileExists(folder_.File("nodir/run.dat.log")));
}

// A report choice that no result can have is refused before anything runs, with the range there is.
TEST_F(VorlikRunTest, ReportChoicesOutOfRangeAreRefusedBeforeTheRun) {
    const struct {
        std::vector<std::string> args;
        const char* message;
    } cases[] = {
        {{"--report", "r.xlsx", "--efpy", "60", "case.dat"}, "vorlik-run: no EFPY 60 (EFPY 0 to 48)\n"},
        {{"--report", "r.xlsx", "--efpy", "-1e-300", "case.dat"}, "vorlik-run: no EFPY -1e-300 (EFPY 0 to 48)\n"},
        {{"--report", "r.xlsx", "--event", "2", "case.dat"}, "vorlik-run: no event 2 (events 1 to 1)\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        const Outcome run = RunRunner(folder_, c.args);
        EXPECT_EQ(run.status, 64);
        EXPECT_EQ(run.err, c.message);
        EXPECT_FALSE(FileExists(folder_.File("case.dat.out")));
        EXPECT_FALSE(FileExists(folder_.File("case.dat.log")));
    }
}

// Long enough for any refusal, even under the sanitizers; a runner that waits on a FIFO is ended by it.
constexpr unsigned kHangGuardSeconds = 120;

// A FIFO would hold the load for ever and /dev/zero never end; a file far beyond any case is refused before it
// is read. The message names the file as for one that is missing, and nothing is saved.
TEST_F(VorlikRunTest, ACaseOrImportThatIsNotARegularFileIsRefused) {
    ASSERT_EQ(mkfifo(folder_.File("fifo.dat").c_str(), 0600), 0);
    test::WriteFile(folder_.File("huge.dat"), "");
    fs::resize_file(folder_.File("huge.dat"), kMaxTextFileBytes + 1);
    fs::create_directory(folder_.File("folder.dat"));
    struct Case {
        std::vector<std::string> args;
        std::string err;
    };
    const Case cases[] = {
        {{"fifo.dat"}, "fifo.dat: not a regular file\nvorlik-run: cannot read fifo.dat\n"},
        {{"case.dat", "fifo.dat"}, "fifo.dat: not a regular file\nvorlik-run: cannot read fifo.dat\n"},
        {{"/dev/zero"}, "/dev/zero: not a regular file\nvorlik-run: cannot read /dev/zero\n"},
        {{"case.dat", "/dev/zero"}, "/dev/zero: not a regular file\nvorlik-run: cannot read /dev/zero\n"},
        {{"case.dat", "folder.dat"}, "folder.dat: Is a directory\nvorlik-run: cannot read folder.dat\n"},
        {{"huge.dat"}, "huge.dat: File too large\nvorlik-run: cannot read huge.dat\n"},
        {{"case.dat", "huge.dat"}, "huge.dat: File too large\nvorlik-run: cannot read huge.dat\n"},
    };
    const std::string original = test::ReadFile(folder_.File("case.dat"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.back());
        const Outcome run = RunRunner(folder_, c.args, {RLIM_INFINITY, kHangGuardSeconds});
        EXPECT_EQ(run.signal, 0);
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.err, c.err);
        EXPECT_TRUE(test::ReadFile(folder_.File("case.dat")) == original);
        EXPECT_FALSE(FileExists(folder_.File("case.dat.out")));
        EXPECT_FALSE(FileExists(folder_.File("case.dat.log")));
    }
    EXPECT_TRUE(fs::is_fifo(folder_.File("fifo.dat")));
}

// The input file of the run is not saved over a FIFO or a device: they stay as they are and nothing runs.
TEST_F(VorlikRunTest, TheRunIsNotSavedOverSomethingThatIsNotARegularFile) {
    const test::NotRegularFiles targets(folder_, "fifo.dat");
    for (const std::string& target : targets.Paths()) {
        SCOPED_TRACE(target);
        const Outcome run = RunRunner(folder_, {"--save", target, "case.dat"}, {RLIM_INFINITY, kHangGuardSeconds});
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.err, target + ": not a regular file\nvorlik-run: cannot write " + target + "\n");
        EXPECT_FALSE(FileExists(target + ".log"));
        EXPECT_FALSE(FileExists(target + ".out"));
    }
    EXPECT_TRUE(targets.LeftAlone());
}

// Under a file-size limit the result cannot be written: the run ends as on a full disk, with the message and
// exit 1 instead of the signal, no temporary left, the earlier result and workbook as they were.
TEST_F(VorlikRunTest, AFileSizeLimitFailsLikeAFullDisk) {
    test::WriteFile(folder_.File("case.dat.out"), "an earlier result");
    test::WriteFile(folder_.File("r.xlsx"), "an earlier workbook");
    fs::create_directory(folder_.File("DATA"));  // the sample folder holds files beyond the limit
    // Above the case, its log and standard output (each under 1 MB), below its result (3.4 MB).
    constexpr rlim_t kLimit = rlim_t{2} << 20;
    const Outcome run = RunRunner(folder_, {"--report", "r.xlsx", "case.dat"}, {kLimit, 0});
    EXPECT_EQ(run.signal, 0);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, folder_.File("case.dat.out") +
                           ": File too large\n致命：結果ファイルの書込に失敗しました。\n"
                           "vorlik-run: the run did not complete\n");
    EXPECT_EQ(test::ReadFile(folder_.File("case.dat.out")), "an earlier result");
    EXPECT_EQ(test::ReadFile(folder_.File("r.xlsx")), "an earlier workbook");
    EXPECT_EQ(test::FolderEntries(folder_.Path()),
              (std::vector<std::string>{"DATA", "case.dat", "case.dat.log", "case.dat.out", "r.xlsx", "stderr.txt",
                                        "stdout.txt"}));
}

// One run saved through symbolic links, shared by the tests below (a run takes a second or more): the input
// file through a relative link into another folder, the result through a dangling link, the log through a
// link to an older log.
class VorlikRunLinkedTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        if (!FileExists(RunnerPath())) return;
        folder_ = std::make_unique<test::ScratchFolder>();
        test::WriteFile(folder_->File("case.dat"), test::ReadFile(test::DataPath("analysis/pwr_run.dat")));
        fs::create_directory(folder_->File("real"));
        test::WriteFile(folder_->File("real/run.dat.log"), "an older log\r\n");
        fs::create_symlink("real/run.dat", folder_->File("link.dat"));
        fs::create_symlink("real/run.dat.out", folder_->File("link.dat.out"));
        fs::create_symlink(folder_->File("real/run.dat.log"), folder_->File("link.dat.log"));
        run_ = RunRunner(*folder_, {"--save", "link.dat", "case.dat"});
    }
    static void TearDownTestSuite() { folder_.reset(); }
    void SetUp() override {
        if (!folder_) GTEST_SKIP() << "vorlik-run is not built";
        ASSERT_EQ(run_.status, 0) << run_.err;
    }
    static std::unique_ptr<test::ScratchFolder> folder_;
    static Outcome run_;
};

std::unique_ptr<test::ScratchFolder> VorlikRunLinkedTest::folder_;
Outcome VorlikRunLinkedTest::run_;

TEST_F(VorlikRunLinkedTest, EachFileGoesThroughItsLinkAndTheLinksStay) {
    EXPECT_EQ(fs::read_symlink(folder_->File("link.dat")), "real/run.dat");
    EXPECT_EQ(fs::read_symlink(folder_->File("link.dat.out")), "real/run.dat.out");
    EXPECT_EQ(fs::read_symlink(folder_->File("link.dat.log")), folder_->File("real/run.dat.log"));
    EXPECT_EQ(test::FolderEntries(folder_->File("real")),
              (std::vector<std::string>{"run.dat", "run.dat.log", "run.dat.out"}));
    EXPECT_EQ(test::FolderEntries(folder_->Path()),
              (std::vector<std::string>{"DATA", "case.dat", "link.dat", "link.dat.log", "link.dat.out", "real",
                                        "stderr.txt", "stdout.txt"}));
    // The input file names the result by the path the run was saved under.
    const std::string input = FromCp932(test::ReadFile(folder_->File("real/run.dat")));
    EXPECT_NE(input.find("result_file           " + folder_->File("link.dat.out") + "\r\n"), std::string::npos);
    const std::string result = test::ReadFile(folder_->File("real/run.dat.out"));
    ASSERT_GE(result.size(), 8u);
    double version = 0;
    std::memcpy(&version, result.data(), sizeof version);
    EXPECT_EQ(version, kResultFileVersion);
    const std::vector<std::string> log = SplitLines(FromCp932(test::ReadFile(folder_->File("real/run.dat.log"))));
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.back().rfind("計算終了　", 0), 0u);
}

// The workbook is written like the result: under a file-size limit it fails as on a full disk, and the
// earlier workbook stays.
TEST_F(VorlikRunLinkedTest, AWorkbookUnderAFileSizeLimitFailsLikeAFullDisk) {
    test::WriteFile(folder_->File("r.xlsx"), "an earlier workbook");
    const std::vector<std::string> before = test::FolderEntries(folder_->Path());
    // Above what the report prints, below the workbook (over 200 KB).
    const Outcome run = RunRunner(*folder_, {"--from-results", "--report", "r.xlsx", "link.dat"}, {64 << 10, 0});
    EXPECT_EQ(run.signal, 0);
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("\nr.xlsx: File too large\n"), std::string::npos) << run.err;
    EXPECT_EQ(test::ReadFile(folder_->File("r.xlsx")), "an earlier workbook");
    EXPECT_EQ(test::FolderEntries(folder_->Path()), before);
    fs::remove(folder_->File("r.xlsx"));
}

// A run stopped after it saved its input file leaves that file beside the result of the run before. The
// runner does not report those results under the new case.
TEST_F(VorlikRunLinkedTest, ResultsOfAnotherInputFileAreRefused) {
    const std::string bytes = test::ReadFile(folder_->File("real/run.dat"));
    test::WriteFile(folder_->File("changed.dat"), bytes + "comment line added after the run\r\n");
    const Outcome run = RunRunner(*folder_, {"--from-results", "--report", "changed.xlsx", "changed.dat"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "指定のデータは結果ファイルを含みます。\r結果ファイルを読み込みますか？\n-> はい\n"
                       "vorlik-run: 入力データの改竄を検出しました。（結果ファイル：" +
                           folder_->File("link.dat.out") + "、入力データファイル：changed.dat）\n");
    EXPECT_FALSE(FileExists(folder_->File("changed.xlsx")));
    fs::remove(folder_->File("changed.dat"));
}

// The cases that a run could not carry through are refused by the check (exit 2, the item's message)
// before anything is drawn or written: a million and one samples (the crack densities of 1e-12 leave no cracks to
// bound), a weld crack position Uniform 0 75 kept below 2.5 (one draw in 30 inside: 0.967^99 = 0.035 per draw), a
// base Cu content Normal 0.16 2.5 kept within 0.11..0.21 (1.6 % inside: 0.984^99 = 0.2 per sample).
TEST_F(VorlikRunTest, CasesWhoseSamplesOrDrawsARunCannotCarryAreRefused) {
    const struct {
        const char* name;
        std::vector<std::pair<std::string, std::string>> edits;  // every occurrence of the first becomes the second
        const char* err;
    } cases[] = {
        {"1000001 samples",
         {{"crack_density         Lognormal 0.5 1", "crack_density         Fixed 1e-12 0"},
          {"max_sample            1000", "max_sample            1000001"}},
         "最大サンプル数が不適切です。\n"},
        {"weld position below 2.5",
         {{"crack_position        Uniform 0 75\r\n  aspect_ratio          Fixed 6 0\r\nend_crack\r\nbegin_event",
           "crack_position        Uniform 0 75\r\n  maximum_position      2.5\r\n  aspect_ratio          Fixed 6 0\r\n"
           "end_crack\r\nbegin_event"}},
         "溶接部内部の亀裂位置の設定が不適切です。\n"},
        {"base Cu Normal 0.16 2.5",
         {{"cu_content            Normal 0.16 0.01", "cu_content            Normal 0.16 2.5"}},
         "母材 Cu 含有量の設定が不適切です。\n"},
    };
    const std::string original = FromCp932(test::ReadFile(folder_.File("case.dat")));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string text = original;
        for (const auto& [from, to] : c.edits) {
            ASSERT_NE(text.find(from), std::string::npos) << from;
            for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
                text.replace(at, from.size(), to);
        }
        const std::string bytes = ToCp932(text);
        test::WriteFile(folder_.File("case.dat"), bytes);
        const Outcome run = RunRunner(folder_, {"case.dat"});
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.err, c.err);
        EXPECT_EQ(run.out.find("計算開始"), std::string::npos);  // nothing was run
        EXPECT_TRUE(test::ReadFile(folder_.File("case.dat")) == bytes);
        EXPECT_FALSE(FileExists(folder_.File("case.dat.log")));
        EXPECT_FALSE(FileExists(folder_.File("case.dat.out")));
    }
}

// A log file the run cannot create (a folder of its name): the run goes on and writes its result, the failure is
// reported once, and the runner ends with exit 1, as for any file it cannot write.
TEST_F(VorlikRunTest, ALogFileThatCannotBeWrittenEndsWithExit1) {
    fs::create_directory(folder_.File("case.dat.log"));
    const Outcome run = RunRunner(folder_, {"case.dat"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, folder_.File("case.dat.log") + ": Is a directory\n解析ログファイルのオープンに失敗しました。\n"
                       "vorlik-run: the run could not read or write a file\n");
    EXPECT_TRUE(FileExists(folder_.File("case.dat.out")));
    EXPECT_TRUE(fs::is_directory(folder_.File("case.dat.log")));
    EXPECT_NE(run.out.find("結果ファイル：" + folder_.File("case.dat.out") + "\n"), std::string::npos) << run.out;
}

}  // namespace
}  // namespace vorlik
