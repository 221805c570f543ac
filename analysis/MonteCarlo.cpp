#include "analysis/MonteCarlo.h"

#include <omp.h>

#include <algorithm>
#include <cmath>

#include "analysis/AnalysisLog.h"
#include "analysis/RunContext.h"
#include "model/RunSettings.h"
#include "model/CrackInstance.h"
#include "model/CrackSet.h"
#include "model/InputDocument.h"
#include "model/MaterialData.h"
#include "model/NeutronData.h"
#include "model/PlantData.h"
#include "model/RtndtSettings.h"
#include "model/TransientEvent.h"
#include "platform/NumberText.h"
#include "random/RandomEngine.h"
#include "random/RandomVariable.h"
#include "random/XYTable.h"

namespace vorlik {
namespace {

constexpr int kLastEfpy = static_cast<int>(WholeEfpyCount) - 1;

bool Draws(const RandomVariable& variable) {
    switch (variable.Type) {
        case RandomVariableType::Undefined:
        case RandomVariableType::Integer:
        case RandomVariableType::Real:
        case RandomVariableType::Fixed:
            return false;
        default:
            return true;
    }
}

bool AnyRowDraws(const XYTable& table) {
    return std::any_of(table.YValues.begin(), table.YValues.end(), [](const RandomVariable& v) { return Draws(v); });
}

// What a transient's failure depths read besides the plant: the rows of pressure and coolant temperature and
// the event times of its window.
bool TransientWallDraws(const TransientEvent& event) {
    return AnyRowDraws(event.time_pressure) || AnyRowDraws(event.time_temperature) ||
           Draws(event.event_start_time) || Draws(event.event_end_time);
}

// The transient's wall with the given plant values over its window. Draws of its rows and times come from an
// engine of their own (no crack has this index), so that the run's stream is left as it was.
WallCollapse CheckTransientWall(const TransientEvent& event, int transientIndex, const PlantValues& plant,
                                const MaterialData& base, const MaterialData& weld, std::uint32_t seed) {
    RandomEngine engine;
    ScopedRandomEngine bind(engine);
    SeedFromWords(engine, seed, static_cast<std::uint32_t>(transientIndex), 0xFFFFFFFFu);
    int first = 0;
    int last = -1;
    GetEventWindow(event, first, last);
    std::vector<double> baseDepths(static_cast<std::size_t>(std::max(event.StepCount, 0)) + 1);
    std::vector<double> weldDepths(baseDepths.size());
    double baseDepth = 0.0;
    double weldDepth = 0.0;
    WallCollapse collapse;
    ComputeFailureDepth(event, plant, base, weld, first, last, baseDepths, weldDepths, baseDepth, weldDepth,
                        &collapse);
    return collapse;
}

}  // namespace

std::string WallCollapseMessage(const CollapsedWall& collapsed) {
    const TransientEvent& event = *collapsed.Transient;
    const int step = collapsed.Collapse.Step;
    const double time = step >= 0 && static_cast<std::size_t>(step) < event.StepTimes.size()
                            ? event.StepTimes[static_cast<std::size_t>(step)]
                            : 0.0;
    return CFormat(
        "致命：圧力だけで亀裂のない壁が塑性崩壊するため、"
        "結果ファイルを保存せずに解析を中止しました（事象 %s、時刻 %g s、圧力 %g MPa）。"
        "入力データを見直してください。",
        event.event_name.c_str(), time, collapsed.Collapse.Pressure);
}

CollapsedWall RunMonteCarlo(const MonteCarloJob& job) {
    const int threads = std::max(job.ThreadCount, 1);
    WriteLogLine(CFormat("（Parallel Computing with %d Threads）", threads));
    omp_set_num_threads(threads);
    // Messages that draws inside the loop raise crack after crack reach the user once: the run's filter,
    // installed here when the step runs outside a whole run.
    RepeatedMessageFilter& filter = RunMessageFilter();
    const bool ownFilter = !filter.Active();
    if (ownFilter) filter.Begin();
    struct EndFilter {
        RepeatedMessageFilter* filter;
        ~EndFilter() {
            if (filter != nullptr) filter->End();
        }
    } endFilter{ownFilter ? &filter : nullptr};

    const int n = job.SampleCount;
    SampleAccumulator products;
    products.Reset(n);
    CrackLoopStore store;

    CrackLoopJob loop;
    loop.Cracks = job.Cracks;
    loop.Setup = job.Setup;
    loop.Plant = job.Plant;
    loop.CladThickness = job.CladThickness;
    loop.Seed = job.Seed;
    loop.ThreadCount = threads;
    if (job.Plant != nullptr) {
        const PlantData& plant = *job.Plant;
        loop.PlantVaries = Draws(plant.body_radius) || Draws(plant.base_thickness) || Draws(plant.clad_thickness) ||
                           Draws(plant.irradiation_temperature);
        loop.FixedPlant = ReadPlantValues(plant);
    }
    // The walls first: a transient whose pressure alone collapses the wall stops the run before any crack.
    if (job.Plant != nullptr && job.Setup.Base != nullptr && job.Setup.Weld != nullptr) {
        for (std::size_t t = 0; t < job.Events.size(); ++t) {
            const WallCollapse collapse = CheckTransientWall(*job.Events[t], static_cast<int>(t), loop.FixedPlant,
                                                             *job.Setup.Base, *job.Setup.Weld, job.Seed);
            if (collapse.Found) return {job.Events[t], collapse};
        }
    }
    TipShiftTable tipShifts;
    if (!loop.PlantVaries && n >= 1 && !job.Events.empty()) {
        tipShifts.Build(loop.Setup, loop.Cracks, loop.FixedPlant, threads);
        loop.TipShifts = &tipShifts;
    }

    for (std::size_t t = 0; t < job.Events.size(); ++t) {
        TransientEvent& event = *job.Events[t];
        products.Reset(n);
        loop.Setup.KSource = job.PrepareTransient ? job.PrepareTransient(event) : nullptr;
        WriteLogLine("　　-> " + event.event_name);
        loop.Transient = &event;
        loop.Name = event.event_name;
        loop.TransientIndex = static_cast<int>(t);
        loop.StepCount = event.StepCount;
        loop.Setup.CheckEveryWall = loop.PlantVaries || TransientWallDraws(event);
        CrackLoopResult result;
        if (n >= 1) ParallelCrackLoop(loop, products.NoFailure, products.NoInitiation, result, store);
        if (result.Collapse.Found) {
            if (job.ReleaseTransients) job.ReleaseTransients();
            return {&event, result.Collapse};
        }
        if (result.FailureDepthSet) {
            event.BaseFailureDepth = result.BaseFailureDepth;
            event.WeldFailureDepth = result.WeldFailureDepth;
        }
        ProbabilityStatistics initiation;
        ProbabilityStatistics failure;
        products.ComputeStatistics(initiation, failure);
        for (std::size_t j = 0; j < WholeEfpyCount; ++j) {
            event.CpiMean[j] = initiation.Mean[j];
            event.Cpi95[j] = initiation.P95[j];
            event.Cpi99[j] = initiation.P99[j];
            event.Cpi999[j] = initiation.P999[j];
            event.CpfMean[j] = failure.Mean[j];
            event.Cpf95[j] = failure.P95[j];
            event.Cpf99[j] = failure.P99[j];
            event.Cpf999[j] = failure.P999[j];
        }
        for (const std::string& line : PercentileTableLines(products.NoInitiation, products.NoFailure)) WriteLogLine(line);
    }
    if (job.ReleaseTransients) job.ReleaseTransients();
    return {};
}

// Both fill the thread's history in place: the loop asks for a history per crack tip and per arrest, and
// its storage, sized once per transient, is reused.
void SifKSource::ComputeKHistory(const CrackInstance& crack, int point, KHistory& history) const {
    history.First = 0;
    history.Last = -1;
    history.Resize(KHistoryLength(*transient_));
    history.Resize(vorlik::ComputeKHistory(inputs_, &crack, transient_, history.First, history.Last, point,
                                           history.Temperature, history.K));
}

void SifKSource::BuildKTemperaturePath(const CrackInstance& crack, double depth, KHistory& history) const {
    history.Resize(KHistoryLength(*transient_));
    history.Resize(vorlik::BuildKTemperaturePath(inputs_, &crack, transient_, depth, history.First, history.Last,
                                                 history.Temperature, history.K));
}

void SifKSource::ComputeTipTemperatureAndK(const CrackInstance& crack, double depth, int step, double& temperature,
                                           double& k) const {
    vorlik::ComputeTipTemperatureAndK(inputs_, &crack, transient_, depth, step, temperature, k);
}

void RunMonteCarlo() {
    RunContext& run = CurrentRun();
    if (run.document == nullptr || run.cracks == nullptr || run.plant == nullptr || run.base == nullptr ||
        run.weld == nullptr || run.sif == nullptr) {
        return;
    }
    SifCalculator& sif = *run.sif;
    const SifInputs inputs = MakeRunSifInputs(sif);
    std::vector<std::unique_ptr<SifKSource>> sources;

    MonteCarloJob job;
    job.Events = run.RunEvents;
    const int count = std::clamp(run.cracks->InstanceCount, 0, static_cast<int>(run.cracks->Instances.size()));
    job.Cracks =
        std::span<const std::unique_ptr<CrackInstance>>(run.cracks->Instances.data(), static_cast<std::size_t>(count));
    job.Plant = run.plant;
    job.Setup.Base = run.base;
    job.Setup.Weld = run.weld;
    job.Setup.FluenceMapInUse = run.neutron != nullptr && !run.neutron->Map.Path.empty();
    job.Setup.ConsiderParentAndChild = run.rtndt == nullptr || run.rtndt->ConsiderParentAndChild != 0;
    job.CladThickness = run.CladThickness;
    job.Seed = static_cast<std::uint32_t>(SeedUsed);
    job.ThreadCount = run.settings != nullptr ? std::max(run.settings->GetThreadCount(), 1) : 1;
    // Read once: a max_sample that is not an Integer warns once per run, not once per transient.
    job.SampleCount = run.document->materials.GetMaxSample();
    job.PrepareTransient = [&](TransientEvent& transient) -> const CrackKSource* {
        BuildKCurveCache(sif, inputs, &transient);
        sources.push_back(std::make_unique<SifKSource>(inputs, transient));
        return sources.back().get();
    };
    job.ReleaseTransients = [&] { sif.ReleaseKCurveCache(); };
    const CollapsedWall collapsed = RunMonteCarlo(job);
    if (collapsed.Transient != nullptr) {
        const std::string message = WallCollapseMessage(collapsed);
        ReportMessage(message);
        StopRun(message);
    }
}

}  // namespace vorlik
