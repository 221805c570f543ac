#include "analysis/MaterialSampling.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "analysis/AnalysisLog.h"
#include "analysis/RunContext.h"
#include "model/CrackSampling.h"
#include "model/InputDocument.h"
#include "model/MaterialData.h"
#include "model/NeutronData.h"
#include "model/files/FluenceMap.h"
#include "random/LatinHypercube.h"
#include "random/RandomVariable.h"

namespace vorlik {

namespace {

void Store(MaterialData& material, std::vector<double> MaterialData::*samples, int i, double value) {
    std::vector<double>& array = material.*samples;
    if (i < 0 || i >= material.SampleCount || static_cast<size_t>(i) >= array.size()) return;
    array[static_cast<size_t>(i)] = value;
}

bool MapInUse(const MaterialSamplingSources& sources) {
    return sources.map != nullptr && !sources.map->Path.empty();
}

void WriteHeader(const char* title) {
    WriteLogLine("******");
    WriteLogLine(title);
}

}  // namespace

std::string SampleFluence(const MaterialSamplingSources& sources) {
    WriteHeader("　PFM 3100：中性子照射量");
    RandomEngine& engine = *sources.engine;
    ScopedRandomEngine bind(engine);
    const bool lhs = sources.LhsNotUsed == 0;
    const bool map = MapInUse(sources);
    const NeutronData& neutron = *sources.neutron;

    const double seconds = neutron.plant_efpy.Get(engine, -1.0) * kSecondsPerEfpy;
    const int n = sources.maxSample->GetInteger();
    sources.base->ResizeSamples(n);
    sources.weld->ResizeSamples(n);
    LatinHypercubeStrata strata;
    if (lhs) SetupLatinHypercube(strata, n, 1, engine);

    for (int i = 0; i < sources.maxSample->GetInteger(); ++i) {
        double value = 0.0;
        if (map) {
            value = FluenceMapSpread(neutron);
        } else {
            const double p = lhs ? LatinHypercubeProbability(strata, 0, i, engine) : -1.0;
            double fluence = 0.0;
            if (!neutron.neutron_irradiation.TryGet(engine, p, fluence)) return "中性子照射量";
            // A non-positive period is refused by the case check; never divide by it here.
            value = seconds > 0.0 ? fluence / seconds * 1e10 : 0.0;
        }
        Store(*sources.base, &MaterialData::FluxSamples, i, value);
        Store(*sources.weld, &MaterialData::FluxSamples, i, value);
    }
    if (!map && sources.cracks != nullptr) FillCrackFluxes(*sources.cracks, *sources.weld);
    return std::string();
}

std::string SampleChemistry(const MaterialSamplingSources& sources) {
    WriteHeader("　PFM 3200：化学成分");
    RandomEngine& engine = *sources.engine;
    ScopedRandomEngine bind(engine);
    const bool lhs = sources.LhsNotUsed == 0;
    MaterialData& base = *sources.base;
    MaterialData& weld = *sources.weld;

    LatinHypercubeStrata strata;
    if (lhs) SetupLatinHypercube(strata, sources.maxSample->GetInteger(), 4, engine);
    auto probability = [&](int d, int i) { return lhs ? LatinHypercubeProbability(strata, d, i, engine) : -1.0; };

    const struct {
        MaterialData* material;
        RandomVariable MaterialData::*variable;
        std::vector<double> MaterialData::*samples;
        const char* name;
    } draws[] = {
        {&base, &MaterialData::cu_content, &MaterialData::CuSamples, "母材 Cu 含有量"},
        {&weld, &MaterialData::cu_content, &MaterialData::CuSamples, "溶接材 Cu 含有量"},
        {&base, &MaterialData::ni_content, &MaterialData::NiSamples, "母材 Ni 含有量"},
        {&weld, &MaterialData::ni_content, &MaterialData::NiSamples, "溶接材 Ni 含有量"},
    };
    for (int i = 0; i < sources.maxSample->GetInteger(); ++i) {
        for (int d = 0; d < 4; ++d) {
            double value = 0.0;
            if (!(draws[d].material->*draws[d].variable).TryGet(engine, probability(d, i), value)) return draws[d].name;
            Store(*draws[d].material, draws[d].samples, i, value);
        }
    }
    return std::string();
}

std::string ComputeReferenceTemperature(const MaterialSamplingSources& sources) {
    WriteHeader("　PFM 3300：関連温度");
    const std::string failed = SampleInitialRtndt(sources, *sources.base);
    return failed.empty() ? SampleInitialRtndt(sources, *sources.weld) : failed;
}

double ToughnessReferenceTemperature(double rt0, double a) {
    const double l = -std::log(1.0 - a);
    return rt0 + 15.6 - 67.56 * std::pow(l, 0.2320185614849188);
}

double ArrestReferenceTemperature(double rt0, double a) {
    const double l = -std::log(1.0 - a);
    const double z = std::sqrt(2.0) * InverseErf(2.0 * a - 1.0);
    const double t0 = rt0 - (243.8 * std::pow(l, 0.07390983000739099) - 188.8);
    double v = 0.0;
    if (t0 <= -74.6)
        v = 112.36;
    else if (t0 > 5.4)
        v = 0.0;
    else
        v = 7.588 - 1.405 * t0;
    const double mu = std::log(39.21 * std::exp(-0.006868 * t0));
    const double s2 = std::log(std::exp(2.0 * mu + 0.07579) - v) - 2.0 * mu;
    return t0 + std::exp(mu - s2 / 2.0 + std::sqrt(std::max(0.0, s2)) * z);
}

std::string SampleInitialRtndt(const MaterialSamplingSources& sources, MaterialData& material) {
    const int n = material.SampleCount;
    if (n <= 0) return std::string();
    RandomEngine& engine = *sources.engine;
    ScopedRandomEngine bind(engine);
    const bool lhs = sources.LhsNotUsed == 0;
    LatinHypercubeStrata strata;
    if (lhs) SetupLatinHypercube(strata, n, 2, engine);

    for (int i = 0; i < n; ++i) {
        double b = -1.0;
        double a = 0.0;
        if (lhs) {
            b = LatinHypercubeProbability(strata, 0, i, engine);
            a = LatinHypercubeProbability(strata, 1, i, engine);
        } else {
            RandomVariable uniform;
            uniform.SetDistribution("uni", 0.0, 1.0);
            do {
                a = uniform.Get(engine, -1.0);
            } while (!(a >= 1e-32 && a <= 1.0));
        }
        // a = 1 would make -ln(1 - a) infinite; a draw of [0, 1) never gives it, keep it so.
        if (a >= 1.0) a = std::nextafter(1.0, 0.0);
        const double extra =
            sources.predictiveDeviation != nullptr ? sources.predictiveDeviation->Get(engine, -1.0) : 0.0;
        double rt0 = 0.0;
        if (!material.initial_rtndt.TryGet(engine, b, rt0, 1, extra))
            return &material == sources.base ? "母材の初期関連温度" : "溶接材の初期関連温度";
        Store(material, &MaterialData::InitialRtndtSamples, i, rt0);
        Store(material, &MaterialData::ToughnessRtSamples, i, ToughnessReferenceTemperature(rt0, a));
        Store(material, &MaterialData::SecondaryRtSamples, i, ArrestReferenceTemperature(rt0, a));
    }
    return std::string();
}

MaterialSamplingSources CurrentMaterialSources() {
    RunContext& run = CurrentRun();
    MaterialSamplingSources sources;
    sources.neutron = run.neutron;
    sources.map = &run.neutron->Map;
    sources.base = run.base;
    sources.weld = run.weld;
    sources.maxSample = &run.document->materials.max_sample;
    sources.predictiveDeviation = run.rtndt != nullptr ? &run.rtndt->PredictiveDeviation : nullptr;
    sources.cracks = run.cracks != nullptr ? run.cracks : &run.document->cracks;
    sources.LhsNotUsed = RunLhsNotUsed(run);
    sources.engine = &RunEngine(run);
    return sources;
}

void SampleFluence() { StopRunForFailedDraw(SampleFluence(CurrentMaterialSources())); }
void SampleChemistry() { StopRunForFailedDraw(SampleChemistry(CurrentMaterialSources())); }
void ComputeReferenceTemperature() { StopRunForFailedDraw(ComputeReferenceTemperature(CurrentMaterialSources())); }

void WriteFractureToughnessHeader() { WriteHeader("　PFM 3400：破壊靱性"); }
void WriteArrestToughnessHeader() { WriteHeader("　PFM 3500：亀裂伝播停止靱性"); }
void WriteCrackGrowthHeader() { WriteHeader("　PFM 5210：亀裂進展"); }
void WriteCrackArrestHeader() { WriteHeader("　PFM 5220：亀裂伝播停止"); }
void WriteThroughWallHeader() { WriteHeader("　PFM 5230：亀裂貫通"); }
void WriteConditionalGrowthHeader() { WriteHeader("　PFM 5310：条件付亀裂進展確率"); }
void WriteConditionalFailureHeader() { WriteHeader("　PFM 5320：条件付亀裂貫通確率"); }

}  // namespace vorlik
