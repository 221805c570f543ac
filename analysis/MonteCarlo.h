#pragma once
// The Monte-Carlo step of a run: every sampled crack under every transient (CrackLoop), the per-sample
// products (SampleAccumulator) and their means and percentiles over the material samples for EFPY 0..48
// into each transient's result arrays.
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "analysis/CrackEvaluation.h"
#include "analysis/CrackLoop.h"
#include "analysis/RepeatedMessageFilter.h"
#include "analysis/SampleAccumulator.h"
#include "analysis/StressIntensity.h"
#include "model/AnalysisResults.h"

namespace vorlik {

struct CrackInstance;
class PlantData;
class TransientEvent;

// A whole Monte-Carlo step over plain inputs.
struct MonteCarloJob {
    std::vector<TransientEvent*> Events;
    std::span<const std::unique_ptr<CrackInstance>> Cracks;
    int SampleCount = 0;
    const PlantData* Plant = nullptr;
    CrackEvaluationSetup Setup;  // KSource comes from PrepareTransient
    double CladThickness = 0.0;
    std::uint32_t Seed = 0;
    int ThreadCount = 1;
    // Builds the K values of one transient before its loop and gives their source.
    std::function<const CrackKSource*(TransientEvent& transient)> PrepareTransient;
    // Releases what PrepareTransient built, once after the last transient.
    std::function<void()> ReleaseTransients;
};

// A transient whose pressure alone collapses the intact wall at some step of its window (the through-wall
// depth of the plastic-collapse formula is not above 0): the model no longer applies. Transient is null when
// no wall collapses.
struct CollapsedWall {
    const TransientEvent* Transient = nullptr;
    WallCollapse Collapse;
};

// The message that stops a run at a collapsed wall: the transient, the time of the step and its pressure.
std::string WallCollapseMessage(const CollapsedWall& collapsed);

// The log line, per transient the crack loop, the statistics into the transient's result arrays and the
// percentile table of EFPY 48. Before any crack is evaluated every transient's wall is checked with the
// plant values the loop reads when they are fixed; where a crack's wall or loads are its own draws, the
// loop checks each crack's wall. The first collapsed wall ends the step at once (the results are then
// incomplete) and is returned.
CollapsedWall RunMonteCarlo(const MonteCarloJob& job);

// K of the run's cracks from the influence-coefficient method and the K-curve cache of one transient.
class SifKSource : public CrackKSource {
public:
    SifKSource(const SifInputs& inputs, const TransientEvent& transient) : inputs_(inputs), transient_(&transient) {}
    void ComputeKHistory(const CrackInstance& crack, int point, KHistory& history) const override;
    void BuildKTemperaturePath(const CrackInstance& crack, double depth, KHistory& history) const override;
    void ComputeTipTemperatureAndK(const CrackInstance& crack, double depth, int step, double& temperature,
                                   double& k) const override;

private:
    SifInputs inputs_;
    const TransientEvent* transient_;
};

// The Monte-Carlo step of the run bound in CurrentRun(): its transients, crack list, materials and plant,
// the application's thread count and stress-intensity context, and the run's seed. A collapsed wall stops
// the run with WallCollapseMessage.
void RunMonteCarlo();

}  // namespace vorlik
