/*
 * Runs one analysis of the loaded case from start to finish. StartAnalysisThread clears any stop
 * request and runs RunAnalysis on a worker. RunAnalysis binds the shared run context from
 * CurrentRun() to the document's parts through PrepareAnalysis, runs the step table through
 * RunSteps, and releases the per-run buffers in FinishAnalysis. It brackets the log with the
 * banner and the start and end times. Only a run that no step stopped reaches the saver.
 */
#include "analysis/RunAnalysis.h"

#include <atomic>
#include <chrono>
#include <ctime>
#include <mutex>
#include <new>
#include <random>
#include <set>

#include "analysis/AnalysisLog.h"
#include "analysis/CrackListStep.h"
#include "analysis/Frequencies.h"
#include "analysis/MaterialSampling.h"
#include "analysis/MonteCarlo.h"
#include "analysis/PfmSteps.h"
#include "analysis/RepeatedMessageFilter.h"
#include "analysis/RunContext.h"
#include "analysis/SifCalculator.h"
#include "model/InputDocument.h"
#include "model/RunSettings.h"
#include "model/CrackSet.h"
#include "platform/NumberText.h"
#include "platform/UiServices.h"
#include "platform/VectorState.h"

namespace vorlik {

const char kAnalysisBanner[] = "VORLIK Version 2024.0208 解析ログ";
const char kOutOfMemoryMessage[] = "致命：メモリが不足したため、解析を中止しました。";
const char kNoResultSaverMessage[] = "致命：結果ファイルの保存先が設定されていません。";

namespace {

// RunSteps compares run against its last argument, so each step is known by its function's
// address.
struct PfmStep {
    PfmStepFunction run;
};

// The fixed order of the run; the steps of crack sampling, material sampling, crack evaluation and the
// frequencies join this table in their places.
constexpr PfmStep kSteps[] = {
    {SelectEvents},               // PFM 2100
    {ComputeTemperatureHistory},  // PFM 2200
    {ComputeStressHistory},       // PFM 2300
    {ComputeResidualStress},          // PFM 2400
    {BuildCrackList},                 // PFM 2500
    {ComputeStressIntensity},         // PFM 2600
    {SampleFluence},                  // PFM 3100
    {SampleChemistry},                // PFM 3200
    {ComputeReferenceTemperature},    // PFM 3300
    {WriteFractureToughnessHeader},   // PFM 3400
    {WriteArrestToughnessHeader},     // PFM 3500
    {WriteCrackGrowthHeader},         // PFM 5210
    {WriteCrackArrestHeader},         // PFM 5220
    {WriteThroughWallHeader},         // PFM 5230
    {WriteConditionalGrowthHeader},   // PFM 5310
    {WriteConditionalFailureHeader},  // PFM 5320
    {RunMonteCarlo},                  // the parallel evaluation of every crack
    {ComputeEventFrequencies},        // PFM 5400
    {AccumulateInitiationFrequency},  // PFM 5510
    {AccumulateFailureFrequency},     // PFM 5520
};

// localtime_r fills a local struct, so threads do not share a buffer. strftime returns 0 when the
// text does not fit in 128 bytes, and the result is then empty.
std::string LocalTimeText(const char* format, std::time_t when) {
    std::tm local{};
    localtime_r(&when, &local);
    char buffer[128];
    const size_t n = std::strftime(buffer, sizeof buffer, format, &local);
    return std::string(buffer, n);
}

}  // namespace

// A pending stop request is turned into a stop before each step, and the loop ends once
// run.Stopped is set. The step equal to last still runs before the loop ends. A last that is not
// in the table lets every step run.
bool RunSteps(PfmStepFunction last) {
    RunContext& run = CurrentRun();
    for (const PfmStep& step : kSteps) {
        if (RunStopRequested()) StopRun(kRunStopMessage);
        if (run.Stopped) break;
        try {
            step.run();
        } catch (const std::bad_alloc&) {
            // What a step could not allocate ends the run, never the program; the cracks go first so that
            // the rest of the run's tear-down has memory to work with.
            if (run.cracks != nullptr) run.cracks->ClearCrackInstances();
            ReportMessage(kOutOfMemoryMessage);
            StopRun(kOutOfMemoryMessage);
        }
        // This test comes after the call, so last is included: RunSteps(ComputeStressHistory) runs
        // the first three steps.
        if (step.run == last) break;
    }
    return !run.Stopped;
}

void PrepareAnalysis(const RunSetup& setup) {
    RunContext& run = CurrentRun();
    InputDocument& document = *setup.document;
    RunSettings& settings = *setup.settings;
    run.document = &document;
    run.results = document.CurrentResults.get();
    run.plant = &document.plant;
    run.neutron = &document.neutron;
    run.base = &document.materials.base;
    run.clad = &document.materials.clad;
    run.weld = &document.materials.weld;
    TakeMaterialsAndWall(run, document);
    // Per-run state is reset here so that a context reused for a second run does not carry the
    // first run's events, work or stop message.
    run.RunEventCount = 0;
    run.RunEvents.clear();
    run.RunWork.clear();
    run.NodeResidual = NodeResidualStress();
    run.CrackLimit = static_cast<long long>(kMaxExpectedCrackCount);
    run.Stopped = false;
    run.StopMessage.clear();
    for (size_t k = 0; k < kRunCrackTokens.size(); ++k) {
        run.crackCategories[k] = document.cracks.GetCrackData(kRunCrackTokens[k]);
    }
    run.cracks = &document.cracks;
    // Crack instances of an earlier run on the same document are dropped before any step samples
    // new ones.
    run.cracks->ClearCrackInstances();
    run.sif = setup.sif;
    run.sif->LoadInfluenceTables(document.events);
    run.rtndt = &settings.RtndtSettings;
    run.settings = &settings;
    run.engine = setup.engine;
    run.residual = &document.residual;

    // A defined seed is cast to 32 bits, so a value of -1 becomes 4294967295. Without one, each
    // run draws a fresh seed from std::random_device. SeedUsed keeps whichever seed was given to
    // the engine.
    std::uint32_t seed;
    if (settings.RandomSeed.IsDefined()) {
        seed = static_cast<std::uint32_t>(settings.RandomSeed.GetInteger());
    } else {
        std::random_device device;
        seed = device();
    }
    setup.engine->seed(seed);
    SeedUsed = seed;

    run.pascalMode = &document.PascalMode;

    // The same message raised again and again during the run is shown once; its repeats go to the log.
    RunMessageFilter().Begin();

    // The log file is opened only for a named result file. A run without one is stopped in
    // RunAnalysis.
    const std::string resultPath = run.results ? run.results->ResultPath : std::string();
    if (!resultPath.empty()) OpenAnalysisLog(LogPathForResult(resultPath));
}

void FinishAnalysis() {
    CloseAnalysisLog();
    RunContext& run = CurrentRun();
    run.RunEvents.clear();
    // shrink_to_fit releases the memory of the run's event and work lists, not only their
    // contents.
    run.RunEvents.shrink_to_fit();
    run.RunWork.clear();
    run.RunWork.shrink_to_fit();
    // The filter is ended only if it is still active, so it is never ended twice.
    if (RunMessageFilter().Active()) RunMessageFilter().End();
}

bool RunAnalysis(const RunSetup& setup) {
    // The steady clock measures the elapsed time, so a change of the wall clock during the run
    // cannot distort it. std::time supplies the dates shown in the log.
    const auto start = std::chrono::steady_clock::now();
    const std::time_t startTime = std::time(nullptr);
    PrepareAnalysis(setup);
    RunContext& run = CurrentRun();

    ClearAnalysisLogView();
    WriteLogLine(kAnalysisBanner);
    const std::string startLine = LocalTimeText("計算開始　%Y/%m/%d %H:%M:%S", startTime);
    WriteLogLine(startLine);
    AppendChangeLogLine(startLine);

    // A missing result path or saver stops the run before the first step. The log still receives
    // the stop message, the elapsed time and the end line.
    if (!run.results || run.results->ResultPath.empty()) {
        const std::string message = "致命：結果ファイル名が設定されていません。";
        ReportMessage(message);
        StopRun(message);
    } else if (setup.saver == nullptr) {
        ReportMessage(kNoResultSaverMessage);
        StopRun(kNoResultSaverMessage);
    }
    RunSteps(nullptr);
    if (run.Stopped) WriteLogLine(run.StopMessage);

    const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    WriteLogLine(CFormat("　経過時間　%g sec", elapsed));
    const std::string endLine = LocalTimeText("計算終了　%Y/%m/%d %H:%M:%S", std::time(nullptr));
    WriteLogLine(endLine);
    AppendChangeLogLine(endLine);

    // Completion is read before FinishAnalysis tears the run down.
    const bool completed = !run.Stopped;
    FinishAnalysis();
    if (!completed) return false;
    AppendChangeLogLine("解析結果の保存中...");
    // The run reports the saver's outcome, so a result file that could not be written makes the
    // run count as not completed.
    return setup.saver(*setup.document, run.results->ResultPath);
}

// The stop request is cleared here, before the worker starts, so a request left from an earlier
// run cannot stop this one at its first step. setup is copied into the worker, but its pointers
// still refer to the caller's objects.
std::thread StartAnalysisThread(const RunSetup& setup, AnalysisEndHandler onEnd) {
    ClearRunStopRequest();
    return std::thread([setup, onEnd = std::move(onEnd)]() {
        // Before the parallel team exists: its threads inherit this thread's vector state.
        ClearInheritedVectorState();
        const bool completed = RunAnalysis(setup);
        if (onEnd) onEnd(completed);
    });
}

}  // namespace vorlik
