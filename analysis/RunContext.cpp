#include "analysis/RunContext.h"

#include <atomic>

#include "analysis/AnalysisLog.h"
#include "analysis/ResultFile.h"
#include "model/AnalysisResults.h"
#include "model/InputDocument.h"
#include "model/RunSettings.h"
#include "random/RandomEngine.h"

namespace vorlik {

std::uint64_t SeedUsed = 0;
const char kRunStopMessage[] = "解析を強制終了しました。";

namespace {
std::atomic<bool> stopRequested{false};
}  // namespace

void RequestRunStop() { stopRequested.store(true); }
bool RunStopRequested() { return stopRequested.load(std::memory_order_relaxed); }
void ClearRunStopRequest() { stopRequested.store(false); }

RandomEngine& RunEngine(const RunContext& run) {
    return run.engine != nullptr ? *run.engine : CurrentRandomEngine();
}

int RunLhsNotUsed(const RunContext& run) {
    return run.settings != nullptr ? run.settings->LhsNotUsed : 1;
}

RunContext& CurrentRun() {
    static RunContext context;
    return context;
}

void TakeMaterialsAndWall(RunContext& run, InputDocument& document) {
    run.base->BuildPropertyCurves();
    run.clad->BuildPropertyCurves();
    run.weld->BuildPropertyCurves();
    run.InnerRadius = document.plant.body_radius.Get(-1);
    run.BaseThickness = document.plant.base_thickness.Get(-1);
    run.CladThickness = document.plant.clad_thickness.Get(-1);
}

void StopRun(const std::string& message) {
    RunContext& run = CurrentRun();
    if (run.Stopped) return;
    run.Stopped = true;
    run.StopMessage = message;
}

std::string FailedDrawMessage(const std::string& variable) {
    return "致命：乱数値を上下限の範囲内で取得できないため、結果ファイルを保存せずに解析を中止しました（" + variable +
           "）。入力データを見直してください。";
}

void StopRunForFailedDraw(const std::string& variable) {
    RunContext& run = CurrentRun();
    if (variable.empty() || run.Stopped) return;
    const std::string message = FailedDrawMessage(variable);
    ReportMessage(message);
    if (run.results != nullptr && !run.results->ResultPath.empty()) RemoveEarlierResult(run.results->ResultPath);
    StopRun(message);
}

}  // namespace vorlik
