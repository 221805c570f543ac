// The replay of one crack after a run (what the per-crack sheets of the report show) gives what the run
// computed for it, under every transient: the crack's draws come from the stream of (seed, transient, crack),
// so a case whose plant value is a distribution tells a replay bound to the wrong transient at once.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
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

TEST(CrackReplay, EveryTransientReplaysTheRunsOwnNumbersWithADistributedPlantValue) {
    ScopedRecordingUi ui;
    test::ScratchFolder folder;
    const std::string casePath = folder.File("case.dat");
    const std::string resultPath = casePath + ".out";
    InstallResultFileHandlers();
    InputDocument& document = theApp.InputDocument;
    testing::internal::CaptureStdout();
    test::WriteFile(casePath, test::ReadFile(test::DataPath("analysis/pwr_run.dat")));
    ASSERT_TRUE(document.LoadInputFile(casePath, 0));
    document.materials.max_sample.Set("4");
    // A second transient, colder than the first, and an irradiation temperature that every crack draws
    // anew from its own stream.
    TransientEvent second = *document.events.GetEvent(0);
    second.event_name = "冷却事象B";
    second.time_temperature.ResetTable();
    second.time_temperature.ParseRow("0 288");
    second.time_temperature.ParseRow("60 120");
    second.time_temperature.ParseRow("1000 10");
    *document.events.InsertEvent(1) = second;
    document.plant.irradiation_temperature.Reset(RandomVariableType::Normal);
    document.plant.irradiation_temperature.Set("Normal 288 15");
    theApp.MaxThreads = std::max(theApp.MaxThreads, 4);
    ASSERT_EQ(ValidateDocument(theApp), 0);
    document.CreateResults(1);
    document.CurrentResults->ResultPath = resultPath;
    ASSERT_TRUE(document.SaveInputFile(casePath));
    const bool completed = RunAnalysis();
    testing::internal::GetCapturedStdout();
    ASSERT_TRUE(completed);

    const std::vector<CrackLine> lines = CrackLines(LogPathForResult(resultPath));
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

    document.ResetDocument(1);
    document.ResetDocument(0);
    SetResultFileLoader(nullptr);
}

}  // namespace
}  // namespace vorlik
