#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <functional>
#include <limits>

#include "analysis/AnalysisLog.h"
#include "analysis/ResultFile.h"
#include "analysis/RunAnalysis.h"
#include "analysis/RunContext.h"
#include "core/VorlikApp.h"
#include "model/InputFileHash.h"
#include "platform/Encoding.h"
#include "platform/FileIO.h"
#include "platform/RecordingUi.h"
#include "tests/TestSupport.h"
#include "tests/results/ResultFileSupport.h"

namespace vorlik {
namespace {

namespace fs = std::filesystem;

const char kLogOpenFailed[] = "解析ログファイルのオープンに失敗しました。";

template <typename T>
T At(const std::string& bytes, size_t offset) {
    T value{};
    std::memcpy(&value, bytes.data() + offset, sizeof value);
    return value;
}

template <typename T>
void Put(std::string& bytes, size_t offset, T value) {
    std::memcpy(bytes.data() + offset, &value, sizeof value);
}

class ResultFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        InstallResultFileHandlers();
        casePath_ = folder_.File("case.dat");
        resultPath_ = casePath_ + ".out";
        logPath_ = casePath_ + ".log";
        test::WriteFile(casePath_, test::ReadFile(test::DataPath("results/case.dat")));
        ASSERT_TRUE(Doc().LoadInputFile(casePath_, 0));
        ASSERT_EQ(Doc().events.GetCount(), 3);
        Doc().CreateResults(1);
        Doc().CurrentResults->ResultPath = resultPath_;
        test::WriteFile(logPath_, test::LogFileBytes(test::LogLines()));
        ui->Clear();
    }
    void TearDown() override {
        SetResultFileLoader(nullptr);
        Doc().ResetDocument(1);
        Doc().ResetDocument(0);
        SeedUsed = 0;
    }

    static InputDocument& Doc() { return theApp.InputDocument; }
    int NodeCount() const { return theApp.InputDocument.plant.GetNodeCount(); }

    // The result file of a filled run (variant 1).
    std::string SaveFilledRun() {
        test::FillRunResults(Doc(), 1);
        EXPECT_TRUE(SaveResultFile(Doc(), ""));
        return test::ReadFile(resultPath_);
    }

    int Load(const std::string& path) { return LoadResultFile(Doc(), *Doc().CurrentResults, path, ""); }

    ScopedRecordingUi ui;
    test::ScratchFolder folder_;
    std::string casePath_;
    std::string resultPath_;
    std::string logPath_;
};

TEST_F(ResultFileTest, FileHasTheLayoutOfItsCounts) {
    const std::string bytes = SaveFilledRun();
    const int n = NodeCount();
    ASSERT_EQ(n, 56);
    const std::vector<std::string> lines = test::LogLines();
    const test::ResultLayout layout = test::ExpectedLayout(n, lines);

    // Header, per-transient blocks (a block without evaluation times is its count alone), residual
    // stresses, cracks, two material blocks, frequencies, log.
    size_t expected = 20;
    for (int s : test::kStepCounts) expected += s >= 1 ? 3228 + 8 * n + 8 * s + 48 * n * s : 4;
    expected += 40 * n + 4 + 56 * test::kCrackCount + 2 * (4 + 48 * test::kSampleCount) + 3200;
    for (const std::string& line : lines) expected += 4 + line.size();
    expected += 4;
    EXPECT_EQ(expected, layout.size);
    ASSERT_EQ(bytes.size(), expected);

    EXPECT_EQ(At<double>(bytes, 0), 2024.0208);
    EXPECT_EQ(At<std::uint64_t>(bytes, 8), 4001u);
    EXPECT_EQ(At<std::int32_t>(bytes, 16), HashInputFile(casePath_));
    for (size_t k = 0; k < 3; ++k) EXPECT_EQ(At<std::int32_t>(bytes, layout.stepCountFields[k]), test::kStepCounts[k]);
    // The block without evaluation times: its count, then at once the next block's.
    EXPECT_EQ(At<std::int32_t>(bytes, layout.stepCountFields[1] + 4), test::kStepCounts[2]);
    // Node positions of the first block are the x values of the first base-temperature curve.
    EXPECT_EQ(At<double>(bytes, 24 + 8), Doc().events.GetEvent(0)->StepBaseTemperature[0].XValues[1]);
    // The frequency block in file order: mean initiation, mean failure, then 95 % initiation.
    const AnalysisResults& results = *Doc().CurrentResults;
    EXPECT_EQ(At<double>(bytes, layout.frequencyBlock), results.InitiationFrequencyMean[0]);
    EXPECT_EQ(At<double>(bytes, layout.frequencyBlock + 400), results.FailureFrequencyMean[0]);
    EXPECT_EQ(At<double>(bytes, layout.frequencyBlock + 800), results.InitiationFrequency95[0]);
    EXPECT_EQ(At<double>(bytes, layout.frequencyBlock + 1200), results.FailureFrequency95[0]);
    // The stored log: each line as read, then -1.
    EXPECT_EQ(At<std::int32_t>(bytes, layout.logBlock), static_cast<std::int32_t>(lines[0].size()));
    EXPECT_EQ(bytes.substr(layout.logBlock + 4, lines[0].size()), lines[0]);
    EXPECT_EQ(At<std::int32_t>(bytes, bytes.size() - 4), -1);
    EXPECT_TRUE(ui->Texts("message").empty());
}

TEST_F(ResultFileTest, SaveLoadSaveGivesIdenticalBytesAndTheLog) {
    const std::string saved = SaveFilledRun();
    const std::string filled = test::ResultSnapshot(Doc());
    fs::remove(logPath_);
    test::FillRunResults(Doc(), 2);
    ASSERT_NE(test::ResultSnapshot(Doc()), filled);

    ASSERT_EQ(Load(resultPath_), 1);
    EXPECT_EQ(test::ResultSnapshot(Doc()), filled);
    EXPECT_EQ(Doc().CurrentResults->ResultPath, resultPath_);
    EXPECT_EQ(SeedUsed, 4001u);
    EXPECT_EQ(test::ReadFile(logPath_), test::LogFileBytes(test::LogLines()));
    EXPECT_TRUE(ui->Texts("message").empty());
    const std::vector<std::string> logView = ui->Texts("log");
    ASSERT_FALSE(logView.empty());
    EXPECT_EQ(logView.back(), "解析ログを " + logPath_ + " に保存しました。");

    // What the post-processing reads: curves of node points, crack metals, refitted stresses.
    const TransientEvent& first = *Doc().events.GetEvent(0);
    ASSERT_EQ(first.StepCount, 4);
    ASSERT_EQ(first.StepWeldAxialStress.size(), 4u);
    EXPECT_EQ(first.StepWeldAxialStress[3].Count, NodeCount());
    EXPECT_EQ(first.StressFits[0][0].Count, 4);
    EXPECT_EQ(Doc().events.GetEvent(1)->StressFits[0][0].Count, 0);
    ASSERT_EQ(Doc().cracks.InstanceCount, test::kCrackCount);
    for (int c = 0; c < Doc().cracks.InstanceCount; ++c) {
        const CrackInstance& crack = *Doc().cracks.Instances[static_cast<size_t>(c)];
        EXPECT_EQ(crack.Material, (crack.Flags & CrackFlags::GrowsInBase) ? &Doc().materials.base
                                                                           : &Doc().materials.weld);
        EXPECT_EQ(crack.MapEntry, -1);
    }
    EXPECT_EQ(Doc().residual.NodeTables[3].Count, NodeCount());

    fs::rename(resultPath_, folder_.File("first.out"));
    ASSERT_TRUE(SaveResultFile(Doc(), ""));
    EXPECT_EQ(test::ReadFile(resultPath_), saved);
}

TEST_F(ResultFileTest, ACrackCellIsKeptOnlyWhileAMapIsInUse) {
    test::FillRunResults(Doc(), 1);
    Doc().cracks.Instances[0]->MapEntry = 4;
    ASSERT_TRUE(SaveResultFile(Doc(), ""));
    const std::string bytes = test::ReadFile(resultPath_);
    const test::ResultLayout layout = test::ExpectedLayout(NodeCount(), test::LogLines());
    const size_t firstRecord = layout.crackBlock + 4;
    EXPECT_EQ(At<std::int32_t>(bytes, firstRecord + 8), 5);
    EXPECT_EQ(At<std::int32_t>(bytes, firstRecord + 56 + 8), -1);
    EXPECT_EQ(At<std::int32_t>(bytes, firstRecord + 12), 0);

    ASSERT_EQ(Load(resultPath_), 1);
    EXPECT_EQ(Doc().cracks.Instances[0]->MapEntry, -1);  // no map loaded
    Doc().neutron.Map.Count = 10;
    ASSERT_EQ(Load(resultPath_), 1);
    EXPECT_EQ(Doc().cracks.Instances[0]->MapEntry, 4);
    EXPECT_EQ(Doc().cracks.Instances[1]->MapEntry, -1);
}

// A transient whose block has no evaluation times holds no run results once loaded: neither those of the
// case before nor any that were in the document when the file was written.
void ExpectNoRunResults(const TransientEvent& event) {
    EXPECT_EQ(event.StepCount, 0);
    EXPECT_TRUE(event.StepTimes.empty());
    for (const std::vector<Curve>* curves : {&event.StepBaseTemperature, &event.StepBaseHoopStress,
                                             &event.StepBaseAxialStress, &event.StepWeldTemperature,
                                             &event.StepWeldHoopStress, &event.StepWeldAxialStress}) {
        EXPECT_TRUE(curves->empty());
    }
    for (const auto& group : event.StressFits) {
        for (const Curve& curve : group) EXPECT_EQ(curve.Count, 0);
    }
    EXPECT_EQ(event.MeanFrequency, 0.0);
    EXPECT_EQ(event.BaseFailureDepth, 0.0);
    EXPECT_EQ(event.WeldFailureDepth, 0.0);
    for (const EfpyArray* values : {&event.CpiMean, &event.CpfMean, &event.Cpi95, &event.Cpf95, &event.Cpi99,
                                    &event.Cpf99, &event.Cpi999, &event.Cpf999}) {
        for (double value : *values) EXPECT_EQ(value, 0.0);
    }
}

TEST_F(ResultFileTest, ATransientWithoutTimesLoadsWithoutRunResults) {
    SaveFilledRun();
    ASSERT_EQ(Doc().events.GetEvent(1)->MeanFrequency, 2e-6);  // held, but not stored
    test::FillRunResults(Doc(), 2);
    ASSERT_EQ(Load(resultPath_), 1);
    ExpectNoRunResults(*Doc().events.GetEvent(1));
    EXPECT_EQ(Doc().events.GetEvent(2)->MeanFrequency, 3e-6);
}

// The block of a transient without evaluation times, put into the file of a real run in place of its one
// transient's block, is its count alone in either version: the rest of the run loads as it was, and saving
// again writes the same bytes. Cut short, the file is refused.
TEST_F(ResultFileTest, AnEmptyTransientBlockLoadsInEitherVersion) {
    Doc().events.RemoveEvent(2);
    Doc().events.RemoveEvent(1);
    ASSERT_TRUE(Doc().SaveInputFile(casePath_));
    ASSERT_TRUE(RunAnalysis());
    ASSERT_GE(Doc().events.GetEvent(0)->StepCount, 1);
    const std::string empty = test::WithFirstTransientBlockEmpty(test::ReadFile(resultPath_), NodeCount());
    ASSERT_EQ(At<std::int32_t>(empty, 20), 0);
    const std::string log = test::ReadFile(logPath_);
    Doc().events.GetEvent(0)->ClearEventResults();
    const std::string expected = test::ResultSnapshot(Doc());

    for (double version : {2024.0207, 2024.0208}) {
        SCOPED_TRACE(version);
        std::string bytes = empty;
        Put(bytes, 0, version);
        test::WriteFile(resultPath_, bytes);
        test::FillRunResults(Doc(), 2);
        ui->Clear();
        ASSERT_EQ(Load(resultPath_), 1);
        EXPECT_TRUE(ui->Texts("message").empty());
        ExpectNoRunResults(*Doc().events.GetEvent(0));
        EXPECT_EQ(test::ResultSnapshot(Doc()), expected);
        EXPECT_EQ(test::ReadFile(logPath_), log);
        ASSERT_TRUE(SaveResultFile(Doc(), ""));
        EXPECT_EQ(test::ReadFile(resultPath_), empty);

        for (size_t cut : {size_t{24}, bytes.size() - 1}) {
            SCOPED_TRACE(cut);
            test::WriteFile(resultPath_, bytes.substr(0, cut));
            test::FillRunResults(Doc(), 2);
            const std::string before = test::ResultSnapshot(Doc());
            ui->Clear();
            EXPECT_EQ(Load(resultPath_), 0);
            EXPECT_EQ(ui->Texts("message"), std::vector<std::string>{kResultFileDamagedMessage});
            EXPECT_EQ(test::ResultSnapshot(Doc()), before);
        }
    }
}

TEST_F(ResultFileTest, TheOlderFormatLoads) {
    const std::string saved = SaveFilledRun();
    const std::string expected = test::ResultSnapshot(Doc());

    std::string older = saved;
    Put(older, 0, 2024.0207);
    test::WriteFile(resultPath_, older);
    test::FillRunResults(Doc(), 2);
    ASSERT_EQ(Load(resultPath_), 1);
    EXPECT_EQ(test::ResultSnapshot(Doc()), expected);
    EXPECT_TRUE(ui->Texts("message").empty());
}

TEST_F(ResultFileTest, AFileThatCannotBeOpenedIsReported) {
    test::FillRunResults(Doc(), 2);
    const std::string before = test::ResultSnapshot(Doc());
    const std::string missing = folder_.File("missing.dat.out");
    EXPECT_EQ(Load(missing), 0);
    const std::vector<std::string> errors = ui->Texts("file-error");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].rfind(missing + ": ", 0), 0u);
    EXPECT_TRUE(ui->Texts("message").empty());
    EXPECT_EQ(Doc().CurrentResults->ResultPath, resultPath_);
    EXPECT_EQ(test::ResultSnapshot(Doc()), before);
}

TEST_F(ResultFileTest, OtherVersionsAreRefused) {
    const std::string saved = SaveFilledRun();
    test::FillRunResults(Doc(), 2);
    const std::string before = test::ResultSnapshot(Doc());
    const std::string oldVersion = kOldResultVersionMessage;
    ASSERT_EQ(oldVersion,
              "警告：旧バージョンの結果のため、フォーマットの相違により読込ができません。\r再計算を実行してください。");
    const struct {
        double version;
        std::string message;
        bool mirrored;
    } cases[] = {
        {2024.0206, oldVersion, false},
        {1.0, oldVersion, false},
        {-std::numeric_limits<double>::infinity(), oldVersion, false},
        {std::numeric_limits<double>::quiet_NaN(), kResultFileDamagedMessage, true},
        {2024.02075, kResultFileDamagedMessage, true},
        {2024.0209, kResultFileDamagedMessage, true},
        {std::numeric_limits<double>::infinity(), kResultFileDamagedMessage, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.version);
        ui->Clear();
        std::string bytes = saved;
        Put(bytes, 0, c.version);
        test::WriteFile(resultPath_, bytes);
        EXPECT_EQ(Load(resultPath_), 0);
        EXPECT_EQ(ui->Texts("message"), std::vector<std::string>{c.message});
        EXPECT_EQ(ui->Texts("changelog"), c.mirrored ? std::vector<std::string>{c.message} : std::vector<std::string>{});
        EXPECT_TRUE(ui->Texts("question").empty());
        EXPECT_EQ(test::ResultSnapshot(Doc()), before);
        EXPECT_EQ(Doc().CurrentResults->ResultPath, resultPath_);
    }
}

TEST_F(ResultFileTest, AnEditedInputAsksBeforeLoading) {
    SaveFilledRun();
    const std::string filled = test::ResultSnapshot(Doc());
    test::WriteFile(casePath_, test::ReadFile(casePath_) + "comment edited after the run\r\n");
    const std::string question = "入力データの改竄を検出しました。\r結果ファイルの読込を中止しますか？";

    // Yes: stop, nothing loaded.
    test::FillRunResults(Doc(), 2);
    const std::string other = test::ResultSnapshot(Doc());
    ui->QueueAnswer(kAnswerYes);
    EXPECT_EQ(Load(resultPath_), 0);
    EXPECT_EQ(ui->Texts("question"), std::vector<std::string>{question});
    EXPECT_TRUE(ui->Texts("changelog").empty());
    EXPECT_TRUE(ui->Texts("message").empty());
    EXPECT_EQ(test::ResultSnapshot(Doc()), other);

    // No: go on and load the results of the old input.
    ui->Clear();
    ui->QueueAnswer(kAnswerNo);
    EXPECT_EQ(Load(resultPath_), 1);
    EXPECT_EQ(ui->Texts("question"), std::vector<std::string>{question});
    const std::vector<std::string> changeLog = ui->Texts("changelog");
    ASSERT_FALSE(changeLog.empty());
    EXPECT_EQ(changeLog[0], "結果ファイルの読込を続行します。");
    EXPECT_EQ(test::ResultSnapshot(Doc()), filled);
}

TEST_F(ResultFileTest, BlocksThatDoNotFitTheChangedCaseAreRefused) {
    SaveFilledRun();
    const struct {
        const char* what;
        void (*change)(InputDocument&);
    } cases[] = {
        {"a transient fewer", [](InputDocument& d) { d.events.RemoveEvent(2); }},
        {"a transient more", [](InputDocument& d) { d.events.InsertEvent(3)->event_name = "D"; }},
        {"fewer nodes", [](InputDocument& d) { d.plant.base_division.Set("40"); }},
        {"more nodes", [](InputDocument& d) { d.plant.clad_division.Set("12"); }},
        {"more samples", [](InputDocument& d) { d.materials.max_sample.Set("150"); }},
        {"fewer samples", [](InputDocument& d) { d.materials.max_sample.Set("100"); }},
    };
    const std::string original = test::ReadFile(casePath_);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(Doc().LoadInputFile(casePath_, 0));
        Doc().CreateResults(1);
        Doc().CurrentResults->ResultPath = resultPath_;
        c.change(Doc());
        test::WriteFile(casePath_, original + "comment changed\r\n");
        test::WriteFile(logPath_, "unchanged");
        const std::string before = test::ResultSnapshot(Doc());
        ui->Clear();
        EXPECT_EQ(Load(resultPath_), 0);  // the question is answered No: go on
        EXPECT_EQ(ui->Texts("question").size(), 1u);
        const std::vector<std::string> messages = ui->Texts("message");
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_TRUE(messages[0] == kResultFileMismatchMessage || messages[0] == kCrackListDamagedMessage)
            << messages[0];
        EXPECT_EQ(test::ResultSnapshot(Doc()), before);
        EXPECT_EQ(test::ReadFile(logPath_), "unchanged");
        test::WriteFile(casePath_, original);
    }
}

TEST_F(ResultFileTest, AMissingLogIsStoredAsTheEndAlone) {
    fs::remove(logPath_);
    const std::string bytes = SaveFilledRun();
    const test::ResultLayout layout = test::ExpectedLayout(NodeCount(), {});
    ASSERT_EQ(bytes.size(), layout.size);
    EXPECT_EQ(At<std::int32_t>(bytes, layout.logBlock), -1);
    EXPECT_EQ(ui->Texts("message"), std::vector<std::string>{kLogOpenFailed});
    EXPECT_EQ(ui->Texts("changelog"), std::vector<std::string>{kLogOpenFailed});
    EXPECT_EQ(ui->Texts("file-error").size(), 1u);

    // Loading it makes an empty log file.
    ui->Clear();
    ASSERT_EQ(Load(resultPath_), 1);
    EXPECT_TRUE(FileExists(logPath_));
    EXPECT_EQ(test::ReadFile(logPath_), "");
}

TEST_F(ResultFileTest, AFailedWriteIsReportedAndKeepsTheEarlierFile) {
    test::FillRunResults(Doc(), 1);
    const std::string missingFolder = folder_.File("no-such-folder/case.dat.out");
    EXPECT_FALSE(SaveResultFile(Doc(), missingFolder));
    EXPECT_FALSE(FileExists(missingFolder));
    EXPECT_EQ(ui->Texts("message").back(), kResultFileWriteFailedMessage);
    EXPECT_EQ(ui->Texts("changelog").back(), kResultFileWriteFailedMessage);
    EXPECT_FALSE(ui->Texts("file-error").empty());

    // As after every failed write, the file of an earlier run stays as it was and no temporary is left (a
    // result of another input is refused or questioned by its stored hash when it is loaded). A name one
    // byte too long for the temporary file makes the write fail.
    ui->Clear();
    const std::string longName = folder_.File(std::string(250, 'r') + ".out");
    test::WriteFile(longName, "an earlier result");
    const std::vector<std::string> before = test::FolderEntries(folder_.Path());
    EXPECT_FALSE(SaveResultFile(Doc(), longName));
    EXPECT_EQ(test::ReadFile(longName), "an earlier result");
    EXPECT_EQ(test::FolderEntries(folder_.Path()), before);
    EXPECT_EQ(ui->Texts("message").back(), kResultFileWriteFailedMessage);
}

// Through a symbolic link the result goes to the link's file and the link stays; results that are not fit
// to be written remove that file, not the link.
TEST_F(ResultFileTest, AResultThroughASymbolicLinkWritesItsTarget) {
    fs::create_directory(folder_.File("real"));
    test::WriteFile(folder_.File("real/kept.out"), "an earlier result");
    fs::create_symlink("real/kept.out", resultPath_);
    const std::string bytes = SaveFilledRun();
    EXPECT_EQ(test::ReadFile(folder_.File("real/kept.out")), bytes);
    EXPECT_EQ(fs::read_symlink(resultPath_), "real/kept.out");
    EXPECT_EQ(test::FolderEntries(folder_.File("real")), std::vector<std::string>{"kept.out"});
    ASSERT_EQ(Load(resultPath_), 1);

    Doc().CurrentResults->FailureFrequency99[0] = std::numeric_limits<double>::infinity();
    EXPECT_FALSE(SaveResultFile(Doc(), ""));
    EXPECT_FALSE(fs::exists(folder_.File("real/kept.out")));
    EXPECT_EQ(fs::read_symlink(resultPath_), "real/kept.out");
}

// A FIFO (with a reader waiting on it) or a device at the result path is neither replaced nor written.
TEST_F(ResultFileTest, AResultPathThatIsNotARegularFileIsRefusedAndLeftAlone) {
    test::FillRunResults(Doc(), 1);
    const test::NotRegularFiles targets(folder_, "fifo.out");
    const std::vector<std::string> before = test::FolderEntries(folder_.Path());
    for (const std::string& path : targets.Paths()) {
        SCOPED_TRACE(path);
        ui->Clear();
        EXPECT_FALSE(SaveResultFile(Doc(), path));
        EXPECT_EQ(ui->Texts("message").back(), kResultFileWriteFailedMessage);
        EXPECT_EQ(ui->Texts("file-error").back(), path + ": not a regular file");
    }
    EXPECT_TRUE(targets.LeftAlone());
    EXPECT_EQ(test::FolderEntries(folder_.Path()), before);
}

// The loader refuses a file with a number that is not finite in it; so such results are never written, and
// the file of an earlier run at the path goes, so that nothing there passes for this run's result.
TEST_F(ResultFileTest, ResultsWithANumberThatIsNotFiniteAreNotWritten) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        const char* name;
        std::function<void(InputDocument&)> spoil;
    };
    const Case cases[] = {
        {"a hoop stress", [&](InputDocument& d) { d.events.GetEvent(0)->StepBaseHoopStress[2].YValues[7] = inf; }},
        {"an evaluation time", [&](InputDocument& d) { d.events.GetEvent(2)->StepTimes[1] = nan; }},
        {"a failure depth of a transient without times",
         [&](InputDocument& d) { d.events.GetEvent(1)->BaseFailureDepth = nan; }},
        {"a CPF percentile", [&](InputDocument& d) { d.events.GetEvent(0)->Cpf999[48] = -inf; }},
        {"a node residual stress",
         [&](InputDocument& d) {
             std::array<std::vector<double>, 4> stresses;
             std::vector<double> x;
             for (int i = 0; i < d.plant.GetNodeCount(); ++i) {
                 x.push_back(i);
                 for (std::vector<double>& s : stresses) s.push_back(1.0);
             }
             stresses[3][5] = nan;
             d.residual.StoreNodeStresses(x, stresses);
         }},
        {"a crack's half length", [&](InputDocument& d) { d.cracks.Instances[4]->HalfLength = inf; }},
        {"a weld flux sample", [&](InputDocument& d) { d.materials.weld.FluxSamples[9] = nan; }},
        {"a yearly frequency", [&](InputDocument& d) { d.CurrentResults->FailureFrequency99[0] = inf; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ui->Clear();
        test::WriteFile(resultPath_, "an earlier result");
        test::FillRunResults(Doc(), 1);
        ASSERT_TRUE(StoredResultsFinite(Doc(), *Doc().CurrentResults));
        c.spoil(Doc());
        EXPECT_FALSE(StoredResultsFinite(Doc(), *Doc().CurrentResults));
        EXPECT_FALSE(SaveResultFile(Doc(), ""));
        EXPECT_FALSE(FileExists(resultPath_));
        EXPECT_EQ(ui->Texts("message"),
                  std::vector<std::string>{"致命：解析結果に有限でない値が生じたため、結果ファイルを保存しませんでした。"
                                           "入力データを見直してください。"});
        EXPECT_EQ(ui->Texts("changelog"), ui->Texts("message"));
    }
    // The same results without the spoilt value are written and read back.
    ui->Clear();
    test::FillRunResults(Doc(), 1);
    ASSERT_TRUE(SaveResultFile(Doc(), ""));
    EXPECT_EQ(Load(resultPath_), 1);
    EXPECT_TRUE(ui->Texts("message").empty());
}

TEST_F(ResultFileTest, TheCaseFileOffersItsResult) {
    test::FillRunResults(Doc(), 1);
    ASSERT_TRUE(Doc().SaveInputFile(casePath_));
    ASSERT_TRUE(SaveResultFile(Doc(), ""));
    const std::string filled = test::ResultSnapshot(Doc());
    fs::remove(logPath_);

    Doc().ResetDocument(1);
    Doc().ResetDocument(0);
    ui->Clear();
    ui->QueueAnswer(kAnswerYes);
    ASSERT_TRUE(Doc().LoadInputFile(casePath_, 0));
    EXPECT_EQ(ui->Texts("question"),
              std::vector<std::string>{"指定のデータは結果ファイルを含みます。\r結果ファイルを読み込みますか？"});
    ASSERT_NE(Doc().CurrentResults, nullptr);
    EXPECT_EQ(Doc().CurrentResults->ResultPath, resultPath_);
    EXPECT_EQ(test::ResultSnapshot(Doc()), filled);
    EXPECT_EQ(test::ReadFile(logPath_), test::LogFileBytes(test::LogLines()));
}

TEST_F(ResultFileTest, TheRunEndsWithItsResultFile) {
    test::FillRunResults(Doc(), 1);
    ASSERT_TRUE(Doc().SaveInputFile(casePath_));
    ASSERT_TRUE(RunAnalysis());
    const std::string bytes = test::ReadFile(resultPath_);
    ASSERT_GE(bytes.size(), 20u);
    EXPECT_EQ(At<double>(bytes, 0), 2024.0208);
    EXPECT_EQ(At<std::uint64_t>(bytes, 8), 17u);  // the case's random_seed
    EXPECT_EQ(At<std::int32_t>(bytes, 16), HashInputFile(casePath_));

    test::FillRunResults(Doc(), 2);
    ASSERT_EQ(Load(resultPath_), 1);
    EXPECT_EQ(SeedUsed, 17u);
    const std::string log = test::ReadFile(logPath_);
    EXPECT_EQ(log.rfind(ToCp932(kAnalysisBanner) + "\r\n", 0), 0u);
}

TEST_F(ResultFileTest, TheRunsCracksAndSamplesRoundTrip) {
    ASSERT_TRUE(Doc().SaveInputFile(casePath_));
    ASSERT_TRUE(RunAnalysis());
    ASSERT_GT(Doc().cracks.InstanceCount, 0);
    ASSERT_EQ(Doc().materials.base.SampleCount, test::kSampleCount);
    const std::string saved = test::ReadFile(resultPath_);  // written by the run
    const std::string run = test::ResultSnapshot(Doc());
    const std::string logFile = test::ReadFile(logPath_);
    size_t logBlock = 4;
    for (const std::string& line : SplitLines(logFile)) logBlock += 4 + line.size();
    EXPECT_EQ(saved.size(), 20 + (run.size() - 8) + logBlock);  // the snapshot ends with the 8-byte seed

    test::FillRunResults(Doc(), 2);
    ASSERT_EQ(Load(resultPath_), 1);
    EXPECT_EQ(test::ResultSnapshot(Doc()), run);
    EXPECT_EQ(test::ReadFile(logPath_), logFile);
    fs::rename(resultPath_, folder_.File("first.out"));
    ASSERT_TRUE(SaveResultFile(Doc(), ""));
    EXPECT_EQ(test::ReadFile(resultPath_), saved);
}

}  // namespace
}  // namespace vorlik
