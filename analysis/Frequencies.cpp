#include "analysis/Frequencies.h"

#include <algorithm>
#include <array>

#include "analysis/AnalysisLog.h"
#include "analysis/RunContext.h"
#include "model/CrackSet.h"
#include "model/TransientEvent.h"
#include "random/LatinHypercube.h"
#include "random/RandomVariable.h"

namespace vorlik {
namespace {

constexpr std::size_t kEfpyEntries = 49;

void ClearEntries(EfpyArray& values) { std::fill(values.begin(), values.begin() + kEfpyEntries, 0.0); }

void WriteTransientLine(const TransientEvent& event) { WriteLogLine("　　-> " + event.event_name); }

}  // namespace

double EstimateMeanFrequency(const RandomVariable& frequency, int count, bool latinHypercube, RandomEngine& engine,
                             bool* failed) {
    if (failed != nullptr) *failed = false;
    if (count < 1) return 0.0;
    LatinHypercubeStrata strata;
    if (latinHypercube) SetupLatinHypercube(strata, count, 1, engine);
    double sum = 0.0;
    for (int j = 0; j < count; ++j) {
        const double p = latinHypercube ? LatinHypercubeProbability(strata, 0, j, engine) : -1.0;
        double draw = 0.0;
        if (!frequency.TryGet(engine, p, draw)) {
            if (failed != nullptr) *failed = true;
            return 0.0;
        }
        // A frequency cannot be negative: a draw below 0 (the tail of a Normal) counts as 0.
        sum += std::max(0.0, draw);
    }
    return sum / count;
}

void AddWeighted(EfpyArray& target, double weight, const EfpyArray& source) {
    for (std::size_t j = 0; j < kEfpyEntries; ++j) target[j] += weight * source[j];
}

std::string ComputeEventFrequencies(std::span<TransientEvent* const> events, int crackCount, bool latinHypercube,
                                    RandomEngine& engine) {
    WriteLogLine("******");
    WriteLogLine("　PFM 5400：過渡事象の発生頻度");
    for (TransientEvent* event : events) {
        WriteTransientLine(*event);
        bool failed = false;
        event->MeanFrequency =
            EstimateMeanFrequency(event->event_frequency, crackCount, latinHypercube, engine, &failed);
        if (failed) return "事象 " + event->event_name + " の発生頻度";
    }
    return std::string();
}

namespace {

// One yearly-frequency step: the four result arrays become the frequency-weighted sums of the transients'
// mean and percentile arrays.
void AccumulateFrequency(const char* title, std::span<TransientEvent* const> events,
                         const std::array<EfpyArray*, 4>& totals,
                         const std::array<EfpyArray TransientEvent::*, 4>& parts) {
    WriteLogLine("******");
    WriteLogLine(title);
    for (EfpyArray* total : totals) ClearEntries(*total);
    for (const TransientEvent* event : events) {
        WriteTransientLine(*event);
        for (std::size_t k = 0; k < totals.size(); ++k)
            AddWeighted(*totals[k], event->MeanFrequency, event->*parts[k]);
    }
}

}  // namespace

void AccumulateInitiationFrequency(std::span<TransientEvent* const> events, AnalysisResults& results) {
    AccumulateFrequency("　PFM 5510：亀裂進展頻度", events,
                        {&results.InitiationFrequencyMean, &results.InitiationFrequency95,
                         &results.InitiationFrequency99, &results.InitiationFrequency999},
                        {&TransientEvent::CpiMean, &TransientEvent::Cpi95, &TransientEvent::Cpi99,
                         &TransientEvent::Cpi999});
}

void AccumulateFailureFrequency(std::span<TransientEvent* const> events, AnalysisResults& results) {
    AccumulateFrequency("　PFM 5520：亀裂貫通頻度", events,
                        {&results.FailureFrequencyMean, &results.FailureFrequency95, &results.FailureFrequency99,
                         &results.FailureFrequency999},
                        {&TransientEvent::CpfMean, &TransientEvent::Cpf95, &TransientEvent::Cpf99,
                         &TransientEvent::Cpf999});
}

void ComputeEventFrequencies() {
    RunContext& run = CurrentRun();
    const int count = run.cracks != nullptr ? std::max(run.cracks->InstanceCount, 0) : 0;
    StopRunForFailedDraw(ComputeEventFrequencies(run.RunEvents, count, RunLhsNotUsed(run) == 0, RunEngine(run)));
}

void AccumulateInitiationFrequency() {
    RunContext& run = CurrentRun();
    if (run.results != nullptr) AccumulateInitiationFrequency(run.RunEvents, *run.results);
}

void AccumulateFailureFrequency() {
    RunContext& run = CurrentRun();
    if (run.results != nullptr) AccumulateFailureFrequency(run.RunEvents, *run.results);
}

}  // namespace vorlik
