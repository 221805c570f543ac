// A run of two transients checked against what it is made of: the replay of each crack, and the yearly
// frequencies as sums over the transients.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <random>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "analysis/AnalysisLog.h"
#include "analysis/CrackReplay.h"
#include "analysis/ResultFile.h"
#include "analysis/RunContext.h"
#include "core/VorlikApp.h"
#include "model/Validation.h"
#include "platform/Encoding.h"
#include "platform/FileIO.h"
#include "platform/NumberText.h"
#include "platform/RecordingUi.h"
#include "tests/TestSupport.h"

namespace vorlik {
namespace {

struct CrackLine {
    std::string event;
    int id = 0;
    std::string cpi, cpf;
};

// The "name : Crack ID = %d / CPI = %g / CPF = %g at EFPY = 48.0" lines of a log.
std::vector<CrackLine> CrackLines(const std::string& logPath) {
    std::vector<CrackLine> lines;
    const std::string marker = " : Crack ID = ";
    for (const std::string& line : SplitLines(FromCp932(test::ReadFile(logPath)))) {
        const size_t at = line.find(marker);
        if (at == std::string::npos) continue;
        int id = 0;
        char cpi[64] = {0}, cpf[64] = {0};
        if (std::sscanf(line.c_str() + at, " : Crack ID = %d / CPI = %63s / CPF = %63s at EFPY = 48.0", &id, cpi,
                        cpf) == 3)
            lines.push_back({line.substr(0, at), id, cpi, cpf});
    }
    return lines;
}

// One run of the sample run case with 20 material samples, a second transient colder than the first, a weld
// metal without yield strength, and an irradiation temperature that every crack draws anew from its own
// stream; shared by the tests below.
class TwoTransientRun : public testing::Test {
protected:
    static void SetUpTestSuite() {
        folder_ = std::make_unique<test::ScratchFolder>();
        ScopedRecordingUi ui;
        const std::string casePath = folder_->File("case.dat");
        resultPath_ = casePath + ".out";
        InstallResultFileHandlers();
        InputDocument& document = theApp.InputDocument;
        testing::internal::CaptureStdout();
        test::WriteFile(casePath, test::ReadFile(test::DataPath("analysis/pwr_run.dat")));
        bool ready = document.LoadInputFile(casePath, 0);
        document.materials.max_sample.Set("20");
        if (ready) {
            TransientEvent second = *document.events.GetEvent(0);
            second.event_name = "冷却事象B";
            second.time_temperature.ResetTable();
            second.time_temperature.ParseRow("0 288");
            second.time_temperature.ParseRow("60 120");
            second.time_temperature.ParseRow("1000 10");
            *document.events.InsertEvent(1) = second;
        }
        // A weld metal of almost no yield strength (1 MPa): a weld crack that initiates runs through the wall.
        // Its tensile strength keeps the intact wall standing: each transient's first step (288 degC) has
        // 15.5 MPa, the others 2 MPa. At 288 degC Y + U = 270 MPa gives a through-wall depth of
        // (270 x 205.5 - 15.5 sqrt(3) x 1994.5) / (270 + 15.5 sqrt(3)) = 6.5 mm; below 280 degC Y + U = 35 MPa
        // gives (35 x 205.5 - 2 sqrt(3) x 1994.5) / (35 + 2 sqrt(3)) = 7.4 mm; both lie inside the start depth
        // of every weld crack (7.5 mm and deeper with the cladding). The wall would collapse below Y + U =
        // 260.6 and 33.6 MPa.
        XYTable& yield = document.materials.weld.temp_yield;
        yield.ResetTable();
        yield.ParseRow("20 1");
        yield.ParseRow("350 1");
        XYTable& tensile = document.materials.weld.temp_tensile;
        tensile.ResetTable();
        for (const char* row : {"20 34", "280 34", "288 269", "350 269"}) tensile.ParseRow(row);
        document.plant.irradiation_temperature.Reset(RandomVariableType::Normal);
        document.plant.irradiation_temperature.Set("Normal 288 15");
        theApp.MaxThreads = std::max(theApp.MaxThreads, 4);
        ready = ready && ValidateDocument(theApp) == 0;
        document.CreateResults(1);
        document.CurrentResults->ResultPath = resultPath_;
        ran_ = ready && document.SaveInputFile(casePath) && RunAnalysis();
        testing::internal::GetCapturedStdout();
    }
    static void TearDownTestSuite() {
        theApp.InputDocument.ResetDocument(1);
        theApp.InputDocument.ResetDocument(0);
        SetResultFileLoader(nullptr);
        folder_.reset();
    }
    void SetUp() override { ASSERT_TRUE(ran_); }

    static std::unique_ptr<test::ScratchFolder> folder_;
    static std::string resultPath_;
    static bool ran_;
    ScopedRecordingUi ui_;
};

std::unique_ptr<test::ScratchFolder> TwoTransientRun::folder_;
std::string TwoTransientRun::resultPath_;
bool TwoTransientRun::ran_ = false;

// The replay of one crack after a run (what the per-crack sheets of the report show) gives what the run
// computed for it under every transient: the crack's draws come from the stream of (seed, transient, crack),
// so a replay bound to another transient draws other plant values.
TEST_F(TwoTransientRun, EveryTransientReplaysTheRunsOwnNumbersWithADistributedPlantValue) {
    InputDocument& document = theApp.InputDocument;
    const std::vector<CrackLine> lines = CrackLines(LogPathForResult(resultPath_));
    int secondTransientLines = 0;
    for (int eventIndex = 0; eventIndex < 2; ++eventIndex) {
        const std::string name = document.events.GetEvent(eventIndex)->event_name;
        const CrackReplay replay(document, theApp, theApp.SifCalculator, static_cast<std::uint32_t>(SeedUsed),
                                 eventIndex);
        ASSERT_TRUE(replay.Valid());
        CrackWorkspace work;
        for (const CrackLine& line : lines) {
            if (line.event != name) continue;
            SCOPED_TRACE(testing::Message() << name << " crack " << line.id);
            ASSERT_GE(line.id, 1);
            ASSERT_LE(line.id, document.cracks.InstanceCount);
            double baseDepth = 0.0, weldDepth = 0.0;
            EXPECT_TRUE(replay.Evaluate(*document.cracks.Instances[static_cast<size_t>(line.id - 1)], line.id - 1,
                                        work, baseDepth, weldDepth));
            EXPECT_EQ(CFormat("%g", work.CrackCpi[48]), line.cpi);
            EXPECT_EQ(CFormat("%g", work.CrackCpf[48]), line.cpf);
            if (eventIndex == 1) ++secondTransientLines;
        }
    }
    EXPECT_GE(secondTransientLines, 5) << "the second transient should follow several cracks through the wall";
    // The crack's plant value is its own draw: two cracks see different irradiation temperatures.
    const CrackReplay replay(document, theApp, theApp.SifCalculator, static_cast<std::uint32_t>(SeedUsed), 1);
    EXPECT_NE(replay.PlantFor(0).IrradiationTemperature, replay.PlantFor(1).IrradiationTemperature);
}

// The plant values a replay gives a crack (the report shows them and evaluates the crack with them) are the
// ones the run drew for that crack under that transient: the first draws of the stream that the standard
// library's seed_seq makes of (seed, transient, crack). Evaluated with them, every crack the second transient
// logged gives the logged numbers again.
TEST_F(TwoTransientRun, AReplayGivesACrackThePlantValuesItsTransientDrewForIt) {
    InputDocument& document = theApp.InputDocument;
    const auto seed = static_cast<std::uint32_t>(SeedUsed);
    const CrackReplay first(document, theApp, theApp.SifCalculator, seed, 0);
    const CrackReplay second(document, theApp, theApp.SifCalculator, seed, 1);
    for (int crack : {0, 1, 5, document.cracks.InstanceCount - 1}) {
        SCOPED_TRACE(crack);
        std::array<double, 2> drawn{};
        for (std::uint32_t transient : {0u, 1u}) {
            std::seed_seq words{seed, transient, static_cast<std::uint32_t>(crack)};
            RandomEngine engine(words);
            ScopedRandomEngine bind(engine);
            drawn[transient] = document.plant.irradiation_temperature.Get(-1);
        }
        ASSERT_NE(drawn[0], drawn[1]);
        EXPECT_EQ(first.PlantFor(crack).IrradiationTemperature, drawn[0]);
        EXPECT_EQ(second.PlantFor(crack).IrradiationTemperature, drawn[1]);
    }
    const double clad = document.plant.clad_thickness.Get(-1);
    CrackWorkspace work;
    int lines = 0;
    for (const CrackLine& line : CrackLines(LogPathForResult(resultPath_))) {
        if (line.event != second.Event().event_name) continue;
        SCOPED_TRACE(line.id);
        const CrackInstance& crack = *document.cracks.Instances[static_cast<size_t>(line.id - 1)];
        work.Prepare(second.Event().StepCount);
        double baseDepth = 0.0, weldDepth = 0.0;
        EvaluateCrack(second.Setup(), second.Event(), clad, crack, second.PlantFor(line.id - 1), work, baseDepth,
                      weldDepth);
        EXPECT_EQ(CFormat("%g", work.CrackCpi[48]), line.cpi);
        EXPECT_EQ(CFormat("%g", work.CrackCpf[48]), line.cpf);
        ++lines;
    }
    EXPECT_GE(lines, 5);
}

// The yearly frequencies of the run are the sums over its transients, in list order, of the transient's
// mean yearly frequency times its conditional probability at each EFPY (the percentiles alike).
TEST_F(TwoTransientRun, YearlyFrequenciesAreTheFrequencyWeightedSumsOverTheTransients) {
    const InputDocument& document = theApp.InputDocument;
    const AnalysisResults& results = *document.CurrentResults;
    const TransientEvent& a = *document.events.GetEvent(0);
    const TransientEvent& b = *document.events.GetEvent(1);
    // The case's Fixed 1e-06, averaged over one draw per crack.
    ASSERT_NEAR(a.MeanFrequency, 1e-6, 1e-17);
    ASSERT_NEAR(b.MeanFrequency, 1e-6, 1e-17);
    ASSERT_GT(a.CpiMean[48], 0.0);
    ASSERT_GT(b.CpiMean[48], a.CpiMean[48]);  // the colder transient initiates more
    ASSERT_GT(b.CpfMean[48], 0.0);
    const struct {
        const char* name;
        const EfpyArray& frequency;
        const EfpyArray TransientEvent::*probability;
    } arrays[] = {
        {"initiation mean", results.InitiationFrequencyMean, &TransientEvent::CpiMean},
        {"initiation 95", results.InitiationFrequency95, &TransientEvent::Cpi95},
        {"initiation 99", results.InitiationFrequency99, &TransientEvent::Cpi99},
        {"initiation 99.9", results.InitiationFrequency999, &TransientEvent::Cpi999},
        {"failure mean", results.FailureFrequencyMean, &TransientEvent::CpfMean},
        {"failure 95", results.FailureFrequency95, &TransientEvent::Cpf95},
        {"failure 99", results.FailureFrequency99, &TransientEvent::Cpf99},
        {"failure 99.9", results.FailureFrequency999, &TransientEvent::Cpf999},
    };
    for (const auto& array : arrays) {
        SCOPED_TRACE(array.name);
        for (std::size_t j = 0; j < 49; ++j) {
            const double expected =
                0.0 + a.MeanFrequency * (a.*array.probability)[j] + b.MeanFrequency * (b.*array.probability)[j];
            EXPECT_DOUBLE_EQ(array.frequency[j], expected) << "EFPY " << j;
        }
    }
    EXPECT_GT(results.InitiationFrequencyMean[48], 0.0);
    EXPECT_GT(results.FailureFrequencyMean[48], 0.0);
}

}  // namespace
}  // namespace vorlik
