#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <future>
#include <regex>

#include "analysis/AnalysisLog.h"
#include "analysis/PfmSteps.h"
#include "analysis/RunAnalysis.h"
#include "analysis/RunContext.h"
#include "core/VorlikApp.h"
#include "model/CrackSet.h"
#include "platform/Encoding.h"
#include "platform/FileIO.h"
#include "platform/RecordingUi.h"
#include "tests/TestSupport.h"

namespace vorlik {
namespace {

int savedCount = 0;
std::string savedPath;

bool RecordSave(InputDocument&, const std::string& path) {
    ++savedCount;
    savedPath = path;
    return true;
}

class RunAnalysisTest : public ::testing::Test {
protected:
    void SetUp() override {
        savedCount = 0;
        savedPath.clear();
    }
    void TearDown() override {
        theApp.InputDocument.ResetDocument(1);
        theApp.InputDocument.ResetDocument(0);
    }

    // Loads the fixture case, lets edit change it, and prepares the results of a run into the folder.
    std::string Prepare(const std::function<void(InputDocument&)>& edit = nullptr) {
        InputDocument& document = theApp.InputDocument;
        EXPECT_TRUE(document.LoadInputFile(test::DataPath("analysis/pwr_run.dat"), 0));
        if (edit) edit(document);
        document.CreateResults(1);
        const std::string result = folder_.File("case.dat.out");
        document.CurrentResults->ResultPath = result;
        return result;
    }

    std::vector<std::string> LogLines(const std::string& result) {
        return SplitLines(FromCp932(test::ReadFile(LogPathForResult(result))));
    }

    test::ScratchFolder folder_;
};

TEST_F(RunAnalysisTest, WritesTheLogFrameAndTheTransientHistories) {
    ScopedRecordingUi ui;
    const std::string result = Prepare();
    std::promise<bool> ended;
    int endCalls = 0;
    std::thread worker = StartAnalysisThread(
        [&](bool completed) {
            ++endCalls;
            ended.set_value(completed);
        },
        RecordSave);
    const bool completed = ended.get_future().get();
    worker.join();
    EXPECT_TRUE(completed);
    EXPECT_EQ(endCalls, 1);
    EXPECT_EQ(savedCount, 1);
    EXPECT_EQ(savedPath, result);
    EXPECT_EQ(SeedUsed, 17u);
    EXPECT_TRUE(ui->Texts("message").empty());

    const std::string bytes = test::ReadFile(folder_.File("case.dat.log"));
    EXPECT_NE(bytes.find("\r\n"), std::string::npos);
    for (size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\n') {
            ASSERT_EQ(bytes[i - 1], '\r') << i;
        }
    }
    const std::vector<std::string> lines = LogLines(result);
    ASSERT_GE(lines.size(), 6u);
    EXPECT_EQ(lines[0], kAnalysisBanner);
    EXPECT_TRUE(std::regex_match(lines[1], std::regex("計算開始　\\d{4}/\\d{2}/\\d{2} \\d{2}:\\d{2}:\\d{2}")))
        << lines[1];
    // The thermal and mechanical steps in full; after them every step opens with its frame lines in the
    // run's fixed order.
    const std::vector<std::string> steps(lines.begin() + 2, lines.end() - 2);
    const std::vector<std::string> expected = {
        "******", "　PFM 2100：事象の選定", "　　最大事象数：1", "　　-> 冷却事象A",
        "******", "　PFM 2200：温度分布の時刻歴", "　　-> 冷却事象A",
        "******", "　PFM 2300：応力分布の時刻歴", "　　-> 冷却事象A",
        "******", "　PFM 2400：溶接残留応力分布"};
    ASSERT_GE(steps.size(), expected.size());
    EXPECT_EQ(std::vector<std::string>(steps.begin(), steps.begin() + expected.size()), expected);
    // Every step's title line, each once, in the fixed order; the parallel evaluation of the cracks opens
    // with its thread line between the last header and the event frequencies.
    std::vector<std::string> titles;
    for (size_t i = 0; i + 1 < steps.size(); ++i) {
        if (steps[i] == "******") titles.push_back(steps[i + 1]);
        if (steps[i].rfind("（Parallel Computing with ", 0) == 0) titles.push_back(steps[i]);
    }
    const std::vector<std::string> order = {
        "　PFM 2100：事象の選定",
        "　PFM 2200：温度分布の時刻歴",
        "　PFM 2300：応力分布の時刻歴",
        "　PFM 2400：溶接残留応力分布",
        "　PFM 2500：想定亀裂",
        "　PFM 2600：応力拡大係数",
        "　PFM 3100：中性子照射量",
        "　PFM 3200：化学成分",
        "　PFM 3300：関連温度",
        "　PFM 3400：破壊靱性",
        "　PFM 3500：亀裂伝播停止靱性",
        "　PFM 5210：亀裂進展",
        "　PFM 5220：亀裂伝播停止",
        "　PFM 5230：亀裂貫通",
        "　PFM 5310：条件付亀裂進展確率",
        "　PFM 5320：条件付亀裂貫通確率",
        "（Parallel Computing with 1 Threads）",
        "　PFM 5400：過渡事象の発生頻度",
        "　PFM 5510：亀裂進展頻度",
        "　PFM 5520：亀裂貫通頻度"};
    EXPECT_EQ(titles, order);
    EXPECT_TRUE(std::regex_match(lines[lines.size() - 2], std::regex("　経過時間　[0-9.e+-]+ sec")))
        << lines[lines.size() - 2];
    EXPECT_TRUE(std::regex_match(lines.back(), std::regex("計算終了　\\d{4}/\\d{2}/\\d{2} \\d{2}:\\d{2}:\\d{2}")));
    EXPECT_EQ(ui->Texts("log"), lines);

    const std::vector<std::string> changes = ui->Texts("changelog");
    ASSERT_EQ(changes.size(), 3u);
    EXPECT_EQ(changes[0], lines[1]);
    EXPECT_EQ(changes[1], lines.back());
    EXPECT_EQ(changes[2], "解析結果の保存中...");

    // The run's histories are in the event; the work records are gone.
    const TransientEvent& event = *theApp.InputDocument.events.GetEvent(0);
    ASSERT_EQ(event.StepCount, 4);
    EXPECT_EQ(event.StepTimes, (std::vector<double>{0, 10, 60, 1000}));
    ASSERT_EQ(event.StepBaseTemperature.size(), 4u);
    const Curve& start = event.StepBaseTemperature[0];
    const Curve& end = event.StepBaseTemperature[3];
    ASSERT_EQ(start.Count, 56);
    ASSERT_EQ(end.Count, 56);
    EXPECT_DOUBLE_EQ(start.XValues[0], -5.5);
    EXPECT_DOUBLE_EQ(start.XValues[55], 200);
    for (int i = 0; i < 56; ++i) EXPECT_DOUBLE_EQ(start.YValues[static_cast<size_t>(i)], 288);
    EXPECT_LT(end.YValues[0], 80);   // the cooled inner surface
    EXPECT_GT(end.YValues[55], 150);  // the outer surface lags behind
    for (int i = 1; i < 56; ++i) EXPECT_GE(end.YValues[static_cast<size_t>(i)], end.YValues[static_cast<size_t>(i - 1)] - 1e-6);
    // At the start only pressure acts: the inner hoop stress of the thick cylinder at 15.5 MPa (no thermal
    // stress at the reference temperature of 288).
    EXPECT_NEAR(event.StepBaseHoopStress[0].YValues[0], 158.566, 1e-3);
    EXPECT_NEAR(event.StepBaseAxialStress[0].YValues[0], 71.533, 1e-3);
    EXPECT_GT(event.StepBaseHoopStress[3].YValues[0], 200);  // a cold inner surface is pulled open

    for (size_t g = 0; g < 8; ++g) {
        for (size_t s = 0; s < 10; ++s) {
            const Curve& fit = event.StressFits[g][s];
            ASSERT_EQ(fit.Count, 4) << g << " " << s;
            for (int j = 0; j < 4; ++j) {
                EXPECT_EQ(fit.XValues[static_cast<size_t>(j)], event.StepTimes[static_cast<size_t>(j)]);
                EXPECT_TRUE(std::isfinite(fit.YValues[static_cast<size_t>(j)]));
                if (s == 4) {
                    EXPECT_EQ(fit.YValues[static_cast<size_t>(j)], 0);
                }
            }
        }
    }
    // The weld residual stress (55 MPa at the outer surface, where the outer fits start) enters the weld
    // fits, not the base fits; the quartic follows the piecewise-linear profile only roughly.
    const ResidualStressData& residual = theApp.InputDocument.residual;
    for (const XYTable& table : residual.NodeTables) EXPECT_EQ(table.Count, 56);
    EXPECT_NEAR(event.StressFits[6][5].YValues[0] - event.StressFits[4][5].YValues[0], 55, 3.0);
    EXPECT_TRUE(CurrentRun().RunWork.empty());
    EXPECT_FALSE(AnalysisLogIsOpen());
    EXPECT_GT(theApp.SifCalculator.InnerSurfaceTables[0].nx, 0);  // the influence grids are loaded for the run
}

TEST_F(RunAnalysisTest, ARunOfTheSameCaseGivesTheSameHistories) {
    ScopedRecordingUi ui;
    Prepare();
    ASSERT_TRUE(RunAnalysis(RecordSave));
    const std::vector<double> first = theApp.InputDocument.events.GetEvent(0)->StepWeldHoopStress[2].YValues;
    ASSERT_TRUE(RunAnalysis(RecordSave));
    EXPECT_EQ(theApp.InputDocument.events.GetEvent(0)->StepWeldHoopStress[2].YValues, first);
    EXPECT_EQ(savedCount, 2);
}

TEST_F(RunAnalysisTest, AFoldedMeshStopsTheRunWithoutAResult) {
    ScopedRecordingUi ui;
    const std::string result = Prepare([](InputDocument& document) {
        document.plant.clad_division.Set("2");
        document.plant.base_division.Set("60");
        document.plant.clad_thickness.Set("10");
        document.plant.base_thickness.Set("100");
    });
    EXPECT_FALSE(RunAnalysis(RecordSave));
    EXPECT_EQ(savedCount, 0);
    EXPECT_EQ(ui->Texts("message"), std::vector<std::string>{"母材部の板厚方向分割数が不適切です。"});
    const std::vector<std::string> changes = ui->Texts("changelog");
    EXPECT_EQ(std::count(changes.begin(), changes.end(), "解析結果の保存中..."), 0);
    const std::vector<std::string> lines = LogLines(result);
    ASSERT_GE(lines.size(), 4u);
    EXPECT_EQ(lines[lines.size() - 3], "母材部の板厚方向分割数が不適切です。");
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "　PFM 2200：温度分布の時刻歴"), 0);
}

TEST_F(RunAnalysisTest, ARunWithoutAResultSaverStopsWithAMessage) {
    ScopedRecordingUi ui;
    const std::string result = Prepare();
    EXPECT_FALSE(RunAnalysis(MakeRunSetup(nullptr)));
    EXPECT_EQ(ui->Texts("message"), std::vector<std::string>{kNoResultSaverMessage});
    const std::vector<std::string> changes = ui->Texts("changelog");
    EXPECT_EQ(std::count(changes.begin(), changes.end(), "解析結果の保存中..."), 0);
    const std::vector<std::string> lines = LogLines(result);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "　PFM 2100：事象の選定"), 0);
    ASSERT_GE(lines.size(), 4u);
    EXPECT_EQ(lines[lines.size() - 3], kNoResultSaverMessage);
    EXPECT_FALSE(std::filesystem::exists(result));
}

TEST_F(RunAnalysisTest, TooManyNodesStopTheRunBeforeAnythingIsSized) {
    ScopedRecordingUi ui;
    Prepare([](InputDocument& document) { document.plant.base_division.Set("2000000000"); });
    EXPECT_FALSE(RunAnalysis(RecordSave));
    EXPECT_EQ(savedCount, 0);
    EXPECT_EQ(ui->Texts("message"),
              std::vector<std::string>{"板厚方向（母材部＋クラッド）の分割数が 99 を超えています。"});
    EXPECT_TRUE(CurrentRun().RunWork.empty());
}

// The pressure at which the case's intact wall collapses, by hand: the failure depth
// ((Y + U)(c + b) - p sqrt(3)(R - c)) / ((Y + U) + p sqrt(3)) is not above 0 from
// p = (Y + U)(c + b) / (sqrt(3)(R - c)). The transient's steps lie at the coolant temperatures of its rows,
// 288, 274.1, 214.9 and 31 degC. Between 200 and 300 degC the base metal's yield strength falls by as much as
// its tensile strength rises (440 + 590 = 430 + 600 = 1030 MPa), so Y + U = 1030 MPa at the first three
// steps, 1093.1 MPa at 31 degC, and the weld metal's 1075.6 MPa or more. With R = 2000, c = 5.5, b = 200:
// p = 1030 x 205.5 / (sqrt(3) x 1994.5) = 61.2709 MPa.
TEST_F(RunAnalysisTest, APressureThatCollapsesTheIntactWallStopsTheRunWithoutAResult) {
    const struct {
        const char* name;
        std::vector<const char*> pressureRows;
        const char* message;  // empty: the run completes
    } cases[] = {
        {"just below the collapse, constant", {"0 61.26", "1000 61.26"}, ""},
        {"just above the collapse, constant",
         {"0 61.28", "1000 61.28"},
         "致命：圧力だけで亀裂のない壁が塑性崩壊するため、結果ファイルを保存せずに解析を中止しました"
         "（事象 冷却事象A、時刻 0 s、圧力 61.28 MPa）。入力データを見直してください。"},
        {"above it at one step only", {"0 15.5", "10 15.5", "60 61.28", "1000 2"},
         "致命：圧力だけで亀裂のない壁が塑性崩壊するため、結果ファイルを保存せずに解析を中止しました"
         "（事象 冷却事象A、時刻 60 s、圧力 61.28 MPa）。入力データを見直してください。"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScopedRecordingUi ui;
        savedCount = 0;
        const std::string result = Prepare([&](InputDocument& document) {
            document.materials.max_sample.Set("20");
            XYTable& pressure = document.events.GetEvent(0)->time_pressure;
            pressure.ResetTable();
            for (const char* row : c.pressureRows) pressure.ParseRow(row);
        });
        const bool completed = RunAnalysis(RecordSave);
        const std::vector<std::string> lines = LogLines(result);
        const std::vector<std::string> changes = ui->Texts("changelog");
        if (std::string(c.message).empty()) {
            EXPECT_TRUE(completed);
            EXPECT_EQ(savedCount, 1);
            EXPECT_TRUE(ui->Texts("message").empty());
            EXPECT_EQ(std::count(changes.begin(), changes.end(), "解析結果の保存中..."), 1);
        } else {
            EXPECT_FALSE(completed);
            EXPECT_EQ(savedCount, 0);
            EXPECT_EQ(ui->Texts("message"), std::vector<std::string>{c.message});
            EXPECT_EQ(std::count(changes.begin(), changes.end(), "解析結果の保存中..."), 0);
            ASSERT_GE(lines.size(), 4u);
            EXPECT_EQ(lines[lines.size() - 3], c.message);
            // No crack was evaluated: the wall is checked before the loop.
            EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                                    [](const std::string& line) { return line.find("Crack ID") != std::string::npos; }),
                      0);
        }
    }
}

TEST_F(RunAnalysisTest, UndefinedSeedTakesOneFromTheDevice) {
    ScopedRecordingUi ui;
    Prepare([](InputDocument&) { theApp.RandomSeed.Reset(RandomVariableType::Integer); });
    ASSERT_TRUE(RunAnalysis(RecordSave));
    EXPECT_LE(SeedUsed, 0xFFFFFFFFu);
    const std::uint64_t drawn = SeedUsed;
    const RandomEngine afterFirst = theApp.RandomEngine;
    // The seed drawn is the whole story of the run: giving it back as the case's seed repeats every draw.
    Prepare([drawn](InputDocument&) { theApp.RandomSeed.Set(std::to_string(drawn)); });
    ASSERT_TRUE(RunAnalysis(RecordSave));
    EXPECT_EQ(SeedUsed, drawn);
    EXPECT_TRUE(theApp.RandomEngine == afterFirst);
}

TEST_F(RunAnalysisTest, RepeatedWorkerMessagesAreShownOnceAndLogged) {
    ScopedRecordingUi ui;
    const std::string result = Prepare([](InputDocument& document) {
        // A division count held as a real number warns on every read during the run.
        document.plant.clad_division.Type = RandomVariableType::Real;
        document.plant.clad_division.Value = 11;
    });
    ASSERT_TRUE(RunAnalysis(RecordSave));
    const std::string warning = "警告：型変換（double->int）が生じました (GetInteger)";
    EXPECT_EQ(ui->Texts("message"), std::vector<std::string>{warning});
    const std::vector<std::string> lines = LogLines(result);
    EXPECT_GE(std::count(lines.begin(), lines.end(), warning), 2);
    // Outside the run every message is shown again.
    theApp.InputDocument.plant.clad_division.GetInteger();
    EXPECT_EQ(ui->Texts("message").size(), 2u);
}

TEST_F(RunAnalysisTest, VflawTablesStayAsLoadedAndAreNotReadAgain) {
    // The run only reads the tables; the file may be gone by its end without the case losing them.
    ScopedRecordingUi ui;
    const std::string table = folder_.File("surface.csv");
    test::WriteFile(table, test::ReadFile(test::DataPath("analysis/vflaw-surface-100.csv")));
    int loaded = 0;
    std::vector<double> densities;
    Prepare([&](InputDocument& document) {
        CrackData& clad = *document.cracks.GetCrackData("clad");
        ASSERT_EQ(clad.LoadVflawForCrack(table, 1, 1, ""), 0);
        loaded = clad.vflaw.EntryCount;
        densities = clad.vflaw.Densities;
    });
    ASSERT_GT(loaded, 0);
    std::filesystem::remove(table);
    ASSERT_TRUE(RunAnalysis(RecordSave));
    const CrackData& clad = *theApp.InputDocument.cracks.GetCrackData("clad");
    EXPECT_EQ(clad.vflaw.Path, table);
    EXPECT_EQ(clad.vflaw.EntryCount, loaded);
    EXPECT_EQ(clad.vflaw.Densities, densities);
    EXPECT_TRUE(ui->Texts("message").empty());
}

TEST(StoreEventHistory, MissingTimeEndsWithTheMessage) {
    ScopedRecordingUi ui;
    TransientWork work;
    work.NodeX = {-1, 0, 1};
    work.TableTimes = {0, 10, 20};
    work.TableTimeCount = 3;
    work.Times = {0, 5, 10, 15};  // 20 is missing
    work.TimeCount = 4;
    AllocateStepArrays(work, 3);
    for (size_t k = 0; k < 4; ++k) work.BaseTemperature[k] = {k * 1.0, k * 2.0, k * 3.0};
    TransientEvent event;
    EXPECT_FALSE(StoreEventHistory(event, work, 3));
    EXPECT_EQ(ui->Texts("message"), std::vector<std::string>{"致命：応力拡大係数の評価に必要なデータが欠落しています。"});
    ASSERT_EQ(event.StepCount, 3);
    ASSERT_EQ(event.StepBaseTemperature.size(), 3u);
    EXPECT_EQ(event.StepBaseTemperature[1].Count, 3);
    EXPECT_EQ(event.StepBaseTemperature[1].YValues[2], 6.0);  // refined time 2 (10 s) at node 2
    EXPECT_EQ(event.StepBaseTemperature[2].Count, 0);
}

}  // namespace
}  // namespace vorlik

namespace vorlik {
namespace {

TEST(StressIntensityStep, MissingHistoryStopsTheRun) {
    ScopedRecordingUi ui;
    RunContext& run = CurrentRun();
    PlantData plant;
    plant.SetDefaults();
    plant.base_division.Set("2");
    plant.clad_division.Set("2");
    ResidualStressData residual;
    residual.SetDefaults();
    TransientEvent event;
    event.event_name = "A";
    TransientWork work;
    work.NodeX = {-2, -1e-8, 0, 1e-8, 10};
    work.TableTimes = {0, 30};
    work.Times = {0, 15};
    work.TimeCount = 2;
    work.TableTimeCount = 2;
    AllocateStepArrays(work, 5);
    run = RunContext();
    run.plant = &plant;
    run.residual = &residual;
    run.RunEventCount = 1;
    run.RunEvents = {&event};
    run.RunWork = {work};
    ComputeStressIntensity();
    EXPECT_TRUE(run.Stopped);
    EXPECT_EQ(run.StopMessage, "致命：応力拡大係数の評価に必要なデータが欠落しています。");
    EXPECT_EQ(ui->Texts("message"), std::vector<std::string>{run.StopMessage});
    EXPECT_EQ(residual.NodeTables[0].Count, 0);  // nothing after the failing history was done
    for (const auto& group : event.StressFits)
        for (const Curve& c : group) EXPECT_EQ(c.Count, 0);
    run = RunContext();
}

}  // namespace
}  // namespace vorlik
