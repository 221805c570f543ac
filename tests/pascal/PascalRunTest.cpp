#include <gtest/gtest.h>

#include <cmath>
#include <algorithm>
#include <filesystem>
#include <functional>

#include "analysis/AnalysisLog.h"
#include "analysis/PfmSteps.h"
#include "analysis/RunAnalysis.h"
#include "analysis/RunContext.h"
#include "core/VorlikApp.h"
#include "model/DrawFailure.h"
#include "analysis/PascalRun.h"
#include "platform/Encoding.h"
#include "platform/FileIO.h"
#include "platform/NumberText.h"
#include "platform/RecordingUi.h"
#include "tests/TestSupport.h"

namespace vorlik {
namespace {

class PascalRunTest : public ::testing::Test {
protected:
    void TearDown() override {
        if (prepared_) {
            FinishAnalysis();
            // The run put back the services of the test body, which are gone by now.
            SetUi(nullptr);
        }
        theApp.InputDocument.ResetDocument(1);
        theApp.InputDocument.ResetDocument(0);
    }

    // Copies the PASCAL files into the scratch folder, loads the case in the given mode with two extra
    // transients, writes its input file as a run does and prepares the run.
    void Prepare(const std::string& mode) {
        for (const char* name : {"cooldown.inp", "cooldown.inp.tmp15", "cooldown.inp.str15"}) {
            std::filesystem::copy_file(test::DataPath(std::string("pascal/") + name), folder_.File(name));
        }
        InputDocument& document = theApp.InputDocument;
        ASSERT_TRUE(document.LoadInputFile(test::DataPath("pascal/pwr-case.dat"), 0));
        document.PascalMode = mode;
        for (const char* name : {"second", "third"}) {
            document.events.InsertEvent(document.events.GetCount())->event_name = name;
        }
        document.CreateResults(1);
        ASSERT_TRUE(document.SaveInputFile(InputPath()));
        PrepareAnalysis();
        prepared_ = true;
    }

    std::string InputPath() const { return folder_.File("case.dat"); }
    std::string InpPath() const { return folder_.File("cooldown.inp"); }

    // The steps of a run up to the stress intensity, with the PASCAL actions first in their steps.
    void RunSteps() {
        RunContext& run = CurrentRun();
        if (!ReadPascalInp()) SelectEvents();
        if (!run.Stopped && !ReadPascalTemperatureOutput()) ComputeTemperatureHistory();
        if (!run.Stopped && !ReadPascalStressOutput()) ComputeStressHistory();
        if (!run.Stopped) ComputeResidualStress();
        if (!run.Stopped) ComputeStressIntensity();
    }

    std::vector<std::string> Messages(RecordingUi& ui) { return ui.Texts("message"); }

    test::ScratchFolder folder_;
    bool prepared_ = false;
};

TEST_F(PascalRunTest, NoModeLeavesTheStepsToThemselves) {
    ScopedRecordingUi ui;
    Prepare("");
    EXPECT_EQ(ReadPascalInp(), 0);
    SelectEvents();
    EXPECT_EQ(ReadPascalTemperatureOutput(), 0);
    EXPECT_EQ(ReadPascalStressOutput(), 0);
    EXPECT_EQ(CurrentRun().RunEventCount, 3);
    EXPECT_TRUE(ui->Texts("file").empty());
}

TEST_F(PascalRunTest, ModeStrReadsEverythingFromTheFiles) {
    ScopedRecordingUi ui;
    Prepare("str");
    ui->QueueFile(InpPath());
    ASSERT_EQ(ReadPascalInp(), 1);
    RunContext& run = CurrentRun();
    ASSERT_FALSE(run.Stopped) << run.StopMessage;
    InputDocument& document = theApp.InputDocument;
    EXPECT_EQ(document.PascalBasePath, InpPath());

    // The case now holds the one PASCAL transient, vessel and mesh.
    ASSERT_EQ(document.events.GetCount(), 1);
    EXPECT_EQ(document.events.GetEvent(0)->event_name, "Small_[LOCA]_case_1");
    EXPECT_EQ(document.plant.body_radius.Get(-1), 2205.5);
    EXPECT_EQ(document.plant.base_thickness.Get(-1), 220.0);
    EXPECT_EQ(document.plant.clad_thickness.Get(-1), 5.5);
    EXPECT_EQ(document.plant.clad_division.GetInteger(), 3);
    EXPECT_EQ(document.plant.base_division.GetInteger(), 8);
    EXPECT_EQ(run.InnerRadius, 2205.5);
    EXPECT_EQ(run.BaseThickness, 220.0);
    EXPECT_EQ(run.CladThickness, 5.5);
    // The run's property curves follow the replaced tables.
    EXPECT_EQ(run.clad->PropertyCurves[0].YValues[0], 7900);

    ASSERT_EQ(run.RunEventCount, 1);
    ASSERT_EQ(run.RunEvents.size(), 1u);
    EXPECT_EQ(run.RunEvents[0], document.events.GetEvent(0));
    ASSERT_EQ(run.RunWork.size(), 1u);
    const TransientWork& work = run.RunWork[0];
    const std::vector<double> times = {0, 10, 30, 60, 100, 200, 300};
    EXPECT_EQ(work.Times, times);  // not split in this mode
    EXPECT_EQ(work.TimeCount, 7);
    EXPECT_EQ(work.TableTimes, times);
    EXPECT_EQ(work.TableTimeCount, 7);
    ASSERT_EQ(work.NodeX.size(), 12u);
    EXPECT_EQ(work.NodeX.front(), -5.5);
    EXPECT_EQ(work.NodeX[3], 0.0);
    EXPECT_EQ(work.NodeX.back(), 220.0);
    for (const NodeHistory* h : {&work.BaseTemperature, &work.BaseHoopStress, &work.WeldAxialStress}) {
        ASSERT_EQ(h->size(), 7u);
        EXPECT_EQ(h->back().size(), 12u);
    }

    // The input file beside the result describes the case as run.
    InputDocument reread;
    ASSERT_TRUE(reread.LoadInputFile(InputPath(), 0));
    EXPECT_EQ(reread.events.GetCount(), 1);
    EXPECT_EQ(reread.plant.body_radius.Get(-1), 2205.5);
    EXPECT_EQ(reread.plant.base_division.GetInteger(), 8);
    EXPECT_EQ(reread.PascalMode, "str");
    EXPECT_EQ(document.CurrentResults->ResultPath, InputPath() + ".out");

    ASSERT_EQ(ReadPascalTemperatureOutput(), 1);
    EXPECT_EQ(work.BaseTemperature[1][0], 274.2);
    EXPECT_EQ(work.WeldTemperature[6][0], 60.0);
    ASSERT_EQ(ReadPascalStressOutput(), 1);
    EXPECT_EQ(work.BaseAxialStress[0][0], 75.61);
    EXPECT_EQ(work.WeldAxialStress[0][0], 75.61);
    EXPECT_EQ(work.BaseHoopStress[0][0], 156.098);
    EXPECT_EQ(work.WeldHoopStress[0][0], 156.098);
    EXPECT_FALSE(run.Stopped);
    EXPECT_TRUE(Messages(*ui).empty());
}

TEST_F(PascalRunTest, TheDialogAsksForAnInpFileInTheDataFolder) {
    struct Spy : RecordingUi {
        FileDialogRequest seen;
        std::string answer;
        bool ChooseFile(const FileDialogRequest& request, std::string& path) override {
            seen = request;
            path = answer;
            return true;
        }
    } spy;
    spy.answer = InpPath();
    SetUi(&spy);
    Prepare("inp");
    const std::string workingDirectory = theApp.WorkingDirectory;
    theApp.WorkingDirectory = "/start";
    EXPECT_EQ(ReadPascalInp(), 1);
    theApp.WorkingDirectory = workingDirectory;
    EXPECT_TRUE(spy.seen.open);
    EXPECT_EQ(spy.seen.filter, "PASCAL INP データファイル（*.inp)|*.inp|全て(*.*)|*.*||");
    EXPECT_EQ(spy.seen.defaultExtension, "inp");
    EXPECT_EQ(spy.seen.initialFolder, "/start/DATA");
    EXPECT_FALSE(CurrentRun().Stopped);
    FinishAnalysis();
    prepared_ = false;
    SetUi(nullptr);
}

TEST_F(PascalRunTest, ModeInpSplitsTheTimesAndKeepsTheTableTimes) {
    ScopedRecordingUi ui;
    Prepare("inp");
    ui->QueueFile(InpPath());
    ASSERT_EQ(ReadPascalInp(), 1);
    const TransientWork& work = CurrentRun().RunWork[0];
    const std::vector<double> times = {0, 10, 30, 60, 100, 200, 300};
    EXPECT_EQ(work.TableTimes, times);
    EXPECT_EQ(work.TableTimeCount, 7);
    EXPECT_GT(work.TimeCount, 7);
    EXPECT_EQ(static_cast<size_t>(work.TimeCount), work.Times.size());
    for (double t : times) EXPECT_NE(std::find(work.Times.begin(), work.Times.end(), t), work.Times.end()) << t;
    for (size_t k = 1; k < work.Times.size(); ++k) EXPECT_GT(work.Times[k], work.Times[k - 1]);
    // Every per-time array is there for the computing steps.
    for (const NodeHistory* h : {&work.BaseTemperature, &work.BaseHoopStress, &work.BaseAxialStress,
                                 &work.WeldTemperature, &work.WeldHoopStress, &work.WeldAxialStress}) {
        ASSERT_EQ(h->size(), work.Times.size());
        EXPECT_EQ(h->front().size(), 12u);
    }
    EXPECT_EQ(ReadPascalTemperatureOutput(), 0);
    EXPECT_EQ(ReadPascalStressOutput(), 0);
}

TEST_F(PascalRunTest, EveryModeRunsThroughTheSteps) {
    for (const char* mode : {"inp", "tmp", "str"}) {
        SCOPED_TRACE(mode);
        ScopedRecordingUi ui;
        Prepare(mode);
        ui->QueueFile(InpPath());
        RunSteps();
        RunContext& run = CurrentRun();
        ASSERT_FALSE(run.Stopped) << run.StopMessage;
        EXPECT_TRUE(Messages(*ui).empty());
        const TransientEvent& event = *theApp.InputDocument.events.GetEvent(0);
        ASSERT_EQ(event.StepCount, 7);
        EXPECT_EQ(event.StepTimes, (std::vector<double>{0, 10, 30, 60, 100, 200, 300}));
        const Curve& last = event.StepBaseTemperature[6];
        ASSERT_EQ(last.Count, 12);
        EXPECT_EQ(last.XValues[0], -5.5);
        EXPECT_EQ(last.XValues[11], 220.0);
        for (double hoop : event.StepBaseHoopStress[6].YValues) EXPECT_TRUE(std::isfinite(hoop));
        if (std::string(mode) == "inp") {
            EXPECT_LT(last.YValues[0], 100);  // computed: cooled towards 60 at the wetted surface
        } else {
            EXPECT_EQ(last.YValues[0], 60.0);  // read
        }
        if (std::string(mode) == "str") {
            EXPECT_EQ(event.StepWeldAxialStress[0].YValues[0], 75.61);
        } else {
            EXPECT_NE(event.StepWeldAxialStress[0].YValues[0], 75.61);
        }
        for (const auto& group : event.StressFits) {
            for (const Curve& fit : group) ASSERT_EQ(fit.Count, 7);
        }
        FinishAnalysis();
        prepared_ = false;
        theApp.InputDocument.ResetDocument(1);
        theApp.InputDocument.ResetDocument(0);
        for (const char* name : {"cooldown.inp", "cooldown.inp.tmp15", "cooldown.inp.str15"}) {
            std::filesystem::remove(folder_.File(name));
        }
    }
}

struct FaultCase {
    const char* name;
    const char* mode;
    std::function<void(const std::string& folder)> damage;  // applied to the copied files
    bool choose = true;
    std::string message;  // {folder} stands for the scratch folder
};

TEST_F(PascalRunTest, FaultsAreReportedAndStopTheRunWithTheCaseUnchanged) {
    auto write = [](const std::string& path, const std::string& text) { test::WriteFile(path, text); };
    const FaultCase cases[] = {
        // Present but not readable: only a missing file falls back.
        {"inp is a folder", "inp",
         [](const std::string& f) {
             std::filesystem::remove(f + "/cooldown.inp");
             std::filesystem::create_directory(f + "/cooldown.inp");
         },
         true, "致命：PASCAL ファイル {folder}/cooldown.inp を開けません。"},
        {"no trans", "inp",
         [&](const std::string& f) { write(f + "/cooldown.inp", "#VESSEL\r\n0.2255 2.2 0 0 0.0055\r\n"); }, true, "致命：PASCAL ファイル {folder}/cooldown.inp に #TRANS ブロックがありません。"},
        {"truncated", "inp", [&](const std::string& f) { write(f + "/cooldown.inp", "#TRANS\r\n1\r\n3\r\n0 10\r\n"); },
         true, "致命：PASCAL ファイル {folder}/cooldown.inp の #TRANS ブロックが途中で終わっています。"},
        {"two clad nodes", "inp",
         [&](const std::string& f) {
             write(f + "/cooldown.inp.tmp15", "C\r\n0.0 1\r\n0.0055 1\r\n0.1 1\r\n0.2255 1\r\n");
         },
         true, "致命：PASCAL ファイル {folder}/cooldown.inp の形状：クラッドの板厚方向分割数が不適切です。"},
        {"thick cladding", "inp",
         [&](const std::string& f) {
             std::string text = test::ReadFile(f + "/cooldown.inp");
             text.replace(text.find("0.0055"), 6, "0.0300");
             write(f + "/cooldown.inp", text);
         },
         true, "致命：PASCAL ファイル {folder}/cooldown.inp の形状：母材厚さとクラッド厚さの比率が不適切です。"},
        {"one clad row", "inp",
         [&](const std::string& f) {
             std::string text = test::ReadFile(f + "/cooldown.inp");
             const size_t at = text.find("  2\r\n  20.0   0.0  1.95D+05");
             text.replace(at, 3, "  1");
             write(f + "/cooldown.inp", text);
         },
         true, "致命：PASCAL ファイル {folder}/cooldown.inp の材料特性：クラッドの瞬間線膨張係数の内容が不適切です。"},
        // The bounds of the check hold for what the file brings as well: a radius beyond the bound of lengths,
        // one within it whose inner surface would carry more cracks than the list may hold (1e7; here some
        // 1.9e7: 2 pi x 900 m x 4 m x 0.82 per m2, the mean of the density, x 1000 samples), a pressure beyond
        // the bound of pressures.
        {"inner radius 1e9 m", "inp",
         [&](const std::string& f) {
             std::string text = test::ReadFile(f + "/cooldown.inp");
             text.replace(text.find("2.2 "), 4, "1e9 ");
             write(f + "/cooldown.inp", text);
         },
         true, "致命：PASCAL ファイル {folder}/cooldown.inp の形状：母材内半径の値が不適切です。"},
        {"inner radius 900 m", "inp",
         [&](const std::string& f) {
             std::string text = test::ReadFile(f + "/cooldown.inp");
             text.replace(text.find("2.2 "), 4, "900 ");
             write(f + "/cooldown.inp", text);
         },
         true,
         "致命：PASCAL ファイル {folder}/cooldown.inp の形状：想定亀裂数の期待値が上限の 10000000 個を超えています"
         "（亀裂データがメモリに収まりません）。亀裂密度、評価領域の寸法または最大サンプル数を見直してください。"},
        {"pressure 1e308", "inp",
         [&](const std::string& f) {
             std::string text = test::ReadFile(f + "/cooldown.inp");
             text.replace(text.find("100.0  7.0"), 10, "100.0  1e308");
             write(f + "/cooldown.inp", text);
         },
         true, "致命：PASCAL ファイル {folder}/cooldown.inp の過渡事象：内圧履歴の内容が不適切です。"},
    };
    for (const FaultCase& c : cases) {
        SCOPED_TRACE(c.name);
        ScopedRecordingUi ui;
        Prepare(c.mode);
        if (c.damage) c.damage(folder_.Path().string());
        if (c.choose) ui->QueueFile(InpPath());
        const std::string inputBefore = test::ReadFile(InputPath());
        EXPECT_EQ(ReadPascalInp(), 1);
        std::string message = c.message;
        const size_t at = message.find("{folder}");
        if (at != std::string::npos) message.replace(at, 8, folder_.Path().string());
        RunContext& run = CurrentRun();
        EXPECT_TRUE(run.Stopped);
        EXPECT_EQ(run.StopMessage, message);
        EXPECT_EQ(Messages(*ui), std::vector<std::string>{message});
        EXPECT_EQ(ui->Texts("changelog"), std::vector<std::string>{message});
        EXPECT_EQ(theApp.InputDocument.events.GetCount(), 3);
        EXPECT_EQ(theApp.InputDocument.plant.body_radius.Get(-1), 2000);
        EXPECT_EQ(theApp.InputDocument.plant.clad_division.GetInteger(), 11);
        EXPECT_EQ(test::ReadFile(InputPath()), inputBefore);
        FinishAnalysis();
        prepared_ = false;
        theApp.InputDocument.ResetDocument(1);
        theApp.InputDocument.ResetDocument(0);
        for (const char* name : {"cooldown.inp", "cooldown.inp.tmp15", "cooldown.inp.str15"}) {
            std::filesystem::remove(folder_.File(name));
        }
    }
}

// What the reader of a PASCAL case does when a file is not there: the run goes on, and its log says how.
TEST_F(PascalRunTest, MissingFilesFallBackAsTheCaseDefines) {
    struct Case {
        const char* name;
        const char* mode;
        bool choose;
        const char* removed;  // file of the scratch folder removed first, or null
        int inpRead;          // ReadPascalInp's result
        int eventCount;       // transients the run evaluates
        const char* logLine;  // {folder} stands for the scratch folder
    };
    const Case cases[] = {
        {"cancelled", "inp", false, nullptr, 0, 3,
         "　　PASCAL 入力ファイルが選択されなかったため、入力データの過渡事象で解析します。"},
        {"no inp", "tmp", true, "cooldown.inp", 0, 3,
         "　　PASCAL ファイル {folder}/cooldown.inp がないため、入力データの過渡事象で解析します。"},
        {"no tmp15 for the mesh", "inp", true, "cooldown.inp.tmp15", 0, 1,
         "　　PASCAL ファイル {folder}/cooldown.inp.tmp15 がないため、入力データの分割と時刻で解析します。"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScopedRecordingUi ui;
        Prepare(c.mode);
        if (c.removed) std::filesystem::remove(folder_.File(c.removed));
        if (c.choose) ui->QueueFile(InpPath());
        EXPECT_EQ(ReadPascalInp(), c.inpRead);
        RunContext& run = CurrentRun();
        EXPECT_FALSE(run.Stopped);
        std::string line = c.logLine;
        const size_t at = line.find("{folder}");
        if (at != std::string::npos) line.replace(at, 8, folder_.Path().string());
        EXPECT_EQ(ui->Texts("log"), std::vector<std::string>{line});
        EXPECT_TRUE(Messages(*ui).empty());
        SelectEvents();
        EXPECT_FALSE(run.Stopped);
        EXPECT_EQ(run.RunEventCount, c.eventCount);
        if (c.eventCount == 1) {
            // The .inp data are in the case; the case's own divisions make the mesh.
            EXPECT_EQ(theApp.InputDocument.plant.clad_division.GetInteger(), 11);
            EXPECT_EQ(theApp.InputDocument.plant.clad_thickness.Get(-1), 5.5);
        }
        FinishAnalysis();
        prepared_ = false;
        theApp.InputDocument.ResetDocument(1);
        theApp.InputDocument.ResetDocument(0);
        for (const char* name : {"cooldown.inp", "cooldown.inp.tmp15", "cooldown.inp.str15"}) {
            std::filesystem::remove(folder_.File(name));
        }
    }
}

// A missing output leaves its step to compute the values itself.
TEST_F(PascalRunTest, MissingOutputsLeaveTheStepsToComputeThem) {
    for (const char* which : {"tmp15", "str15"}) {
        SCOPED_TRACE(which);
        ScopedRecordingUi ui;
        Prepare("str");
        ui->QueueFile(InpPath());
        ASSERT_EQ(ReadPascalInp(), 1);
        const std::string path = folder_.File(std::string("cooldown.inp.") + which);
        std::filesystem::remove(path);
        RunContext& run = CurrentRun();
        const int temperatureRead = ReadPascalTemperatureOutput();
        const int stressRead = ReadPascalStressOutput();
        const bool temperatureMissing = std::string(which) == "tmp15";
        EXPECT_EQ(temperatureRead, temperatureMissing ? 0 : 1);
        EXPECT_EQ(stressRead, temperatureMissing ? 1 : 0);
        EXPECT_FALSE(run.Stopped);
        const std::string line = "　　PASCAL ファイル " + path + " がないため、" +
                                 (temperatureMissing ? "温度分布" : "応力分布") + "を計算します。";
        const std::vector<std::string> log = ui->Texts("log");
        EXPECT_EQ(std::count(log.begin(), log.end(), line), 1);
        EXPECT_TRUE(Messages(*ui).empty());
        if (temperatureMissing) ComputeTemperatureHistory();
        else ComputeStressHistory();
        EXPECT_FALSE(run.Stopped);
        const TransientWork& work = run.RunWork[0];
        const auto& values = temperatureMissing ? work.BaseTemperature : work.BaseHoopStress;
        ASSERT_EQ(values.size(), static_cast<size_t>(work.TimeCount));
        for (const auto& row : values) {
            for (double v : row) EXPECT_TRUE(std::isfinite(v));
        }
        FinishAnalysis();
        prepared_ = false;
        theApp.InputDocument.ResetDocument(1);
        theApp.InputDocument.ResetDocument(0);
        for (const char* name : {"cooldown.inp", "cooldown.inp.tmp15", "cooldown.inp.str15"}) {
            std::filesystem::remove(folder_.File(name));
        }
    }
}

// A mesh read from the temperature output is taken for what it is: strictly rising from the inner surface,
// the interface at 0. The fold-back rule of the graded mesh this program builds does not apply to it.
TEST_F(PascalRunTest, AValidMeshFromTheFileIsTakenWhateverTheGradedMeshRule) {
    ScopedRecordingUi ui;
    Prepare("inp");
    // 10 mm cladding on 200 mm base metal: 3 cladding nodes (-10, -5, 0) and 96 base nodes up to 200.
    std::string inp = test::ReadFile(InpPath());
    const std::string vessel = "0.2255  2.2  0  0  0.0055";
    const size_t at = inp.find(vessel);
    ASSERT_NE(at, std::string::npos);
    inp.replace(at, vessel.size(), "0.2100  2.2  0  0  0.0100");
    test::WriteFile(InpPath(), inp);
    std::string tmp15 = "C mesh\r\n";
    std::vector<double> depths = {0.0, 0.005, 0.010};
    for (int k = 1; k <= 96; ++k) depths.push_back(0.010 + 0.200 * k / 96.0);
    for (double depth : depths) tmp15 += CFormat("%.9f 20.0\r\n", depth);
    tmp15 += "\r\n";
    test::WriteFile(folder_.File("cooldown.inp.tmp15"), tmp15);
    ui->QueueFile(InpPath());
    EXPECT_EQ(ReadPascalInp(), 1);
    RunContext& run = CurrentRun();
    EXPECT_FALSE(run.Stopped) << run.StopMessage;
    EXPECT_TRUE(Messages(*ui).empty());
    const PlantData& plant = theApp.InputDocument.plant;
    EXPECT_EQ(plant.clad_division.GetInteger(), 2);
    EXPECT_EQ(plant.base_division.GetInteger(), 96);
    EXPECT_EQ(plant.GetNodeCount(), 99);
    // The same divisions as a mesh this program would grade itself fold back, and are refused there.
    EXPECT_EQ(plant.ValidateGeometry(), 14);
    EXPECT_EQ(plant.ValidateGeometry(0), 0);
    ASSERT_EQ(run.RunWork.size(), 1u);
    const std::vector<double>& x = run.RunWork[0].NodeX;
    ASSERT_EQ(x.size(), 99u);
    EXPECT_EQ(x.front(), -10.0);
    EXPECT_EQ(x[2], 0.0);
    EXPECT_EQ(x.back(), 200.0);
    for (size_t k = 1; k < x.size(); ++k) EXPECT_GT(x[k], x[k - 1]);
}

TEST_F(PascalRunTest, ShortOutputsStopTheirSteps) {
    for (const char* which : {"tmp15", "str15"}) {
        SCOPED_TRACE(which);
        ScopedRecordingUi ui;
        Prepare("str");
        ui->QueueFile(InpPath());
        ASSERT_EQ(ReadPascalInp(), 1);
        const std::string path = folder_.File(std::string("cooldown.inp.") + which);
        std::vector<std::string> lines = SplitLines(test::ReadFile(path));
        lines.resize(60);
        std::string text;
        for (const std::string& line : lines) text += line + "\r\n";
        test::WriteFile(path, text);
        RunContext& run = CurrentRun();
        const int temperatureRead = ReadPascalTemperatureOutput();
        const int stressRead = run.Stopped ? 0 : ReadPascalStressOutput();
        EXPECT_EQ(temperatureRead, 1);
        const std::string message =
            "致命：PASCAL ファイル " + path + " の節点の行が時刻数 7 × 節点数 12 に足りません。";
        EXPECT_TRUE(run.Stopped);
        EXPECT_EQ(run.StopMessage, message);
        EXPECT_EQ(Messages(*ui), std::vector<std::string>{message});
        if (std::string(which) == "str15") {
            EXPECT_EQ(stressRead, 1);
        }
        FinishAnalysis();
        prepared_ = false;
        theApp.InputDocument.ResetDocument(1);
        theApp.InputDocument.ResetDocument(0);
        for (const char* name : {"cooldown.inp", "cooldown.inp.tmp15", "cooldown.inp.str15"}) {
            std::filesystem::remove(folder_.File(name));
        }
    }
}

}  // namespace
}  // namespace vorlik

namespace vorlik {
namespace {

// Services that watch the one call through which the PASCAL step changes the case.
class SwapWatchingUi : public RecordingUi {
public:
    void RunOnUiThread(const std::function<void()>& work) override {
        eventsBefore.push_back(theApp.InputDocument.events.GetCount());
        work();
        eventsAfter.push_back(theApp.InputDocument.events.GetCount());
        radiusAfter = theApp.InputDocument.plant.body_radius.Get(-1);
    }
    std::vector<int> eventsBefore, eventsAfter;
    double radiusAfter = 0.0;
};

TEST_F(PascalRunTest, TheCaseIsReplacedInsideOneCallOfTheFrontEnd) {
    SwapWatchingUi ui;
    SetUi(&ui);
    Prepare("str");
    ui.QueueFile(InpPath());
    ASSERT_EQ(ReadPascalInp(), 1);
    EXPECT_EQ(ui.eventsBefore, std::vector<int>{3});
    EXPECT_EQ(ui.eventsAfter, std::vector<int>{1});
    EXPECT_EQ(ui.radiusAfter, 2205.5);
    EXPECT_EQ(theApp.InputDocument.plant.body_radius.Get(-1), 2205.5);
}

TEST_F(PascalRunTest, ARefusedFileNeverReachesTheFrontEndsCall) {
    SwapWatchingUi ui;
    SetUi(&ui);
    Prepare("str");
    // A file that is there but cannot be read as a PASCAL input ends the run (a missing one falls back).
    test::WriteFile(folder_.File("damaged.inp"), "#TRANS\r\nnot a number\r\n");
    ui.QueueFile(folder_.File("damaged.inp"));
    ReadPascalInp();
    EXPECT_TRUE(CurrentRun().Stopped);
    EXPECT_TRUE(ui.eventsBefore.empty());
    EXPECT_EQ(theApp.InputDocument.events.GetCount(), 3);
}

// The draws of the crack variables are checked over the vessel the file describes, as the crack count is. Clad
// cracks of density 0.1 per m2 over the inner surface, 2 pi R x 4 m: the case's R = 2 m gives 5.03, five cracks
// per sample, 5000 draws of the depth in 1000 samples; the file's R = 20 m gives 50.3, 50000 draws. A depth
// Uniform 0 100 below 21 misses with Q = 0.79, Q^99 = e^(99 ln 0.79) = 7.32e-11: 5000 draws may fail with the
// chance 3.7e-7, which passes, 50000 with 3.7e-6, which does not.
TEST_F(PascalRunTest, TheDrawsAreCheckedOverTheFilesVessel) {
    ScopedRecordingUi ui;
    Prepare("inp");
    InputDocument& document = theApp.InputDocument;
    CrackData& clad = *document.cracks.GetCrackData("clad");
    clad.crack_density.Set("Fixed 0.1 0");
    clad.crack_depth.Set("Uniform 0 100");
    clad.crack_depth.SetMaxLimit("21");
    clad.crack_depth.SetMinLimit("");
    EXPECT_EQ(ValidateRunDraws(document), 0);
    std::string text = test::ReadFile(InpPath());
    text.replace(text.find("2.2 "), 4, "20 ");
    test::WriteFile(InpPath(), text);
    ui->QueueFile(InpPath());
    EXPECT_EQ(ReadPascalInp(), 1);
    const std::string message = "致命：PASCAL ファイル " + InpPath() + " の形状：クラッド内表面の亀裂深さの設定が不適切です。";
    EXPECT_TRUE(CurrentRun().Stopped);
    EXPECT_EQ(CurrentRun().StopMessage, message);
    EXPECT_EQ(Messages(*ui), std::vector<std::string>{message});
}

}  // namespace
}  // namespace vorlik
