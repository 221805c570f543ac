#include "model/CrackSampling.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <limits>

#include "model/CrackData.h"
#include "model/CrackSet.h"
#include "model/MaterialData.h"
#include "model/NeutronData.h"
#include "model/PlantData.h"
#include "model/files/FluenceMap.h"
#include "random/RandomVariable.h"

namespace vorlik {

namespace {

constexpr double kTwoPi = 6.283185307179586;

enum class Region { Clad, BaseSurf, WeldSurf, Base, BaseEmbe, Weld, WeldEmbe, Unknown };

Region RegionOf(const std::string& token) {
    if (token == "clad") return Region::Clad;
    if (token == "base_surf") return Region::BaseSurf;
    if (token == "weld_surf") return Region::WeldSurf;
    if (token == "base") return Region::Base;
    if (token == "base_embe") return Region::BaseEmbe;
    if (token == "weld") return Region::Weld;
    if (token == "weld_embe") return Region::WeldEmbe;
    return Region::Unknown;
}

bool IsSurfaceRegion(Region region) {
    return region == Region::Clad || region == Region::BaseSurf || region == Region::WeldSurf;
}

CrackData* CategoryOf(CrackSet& set, Region region) {
    switch (region) {
        case Region::Clad: return &set.clad;
        case Region::BaseSurf: return &set.base_surf;
        case Region::WeldSurf: return &set.weld_surf;
        case Region::Base: return &set.base;
        case Region::BaseEmbe: return &set.base_embe;
        case Region::Weld: return &set.weld;
        case Region::WeldEmbe: return &set.weld_embe;
        default: return nullptr;
    }
}

// A count from an expectation; a value the conversion cannot hold never reaches it.
int ToCount(double x) {
    if (!std::isfinite(x) || x <= 0.0) return 0;
    if (x >= static_cast<double>(INT_MAX)) return INT_MAX;
    return static_cast<int>(x);
}

// The area (m2) or volume (m3) over which a category's density counts cracks, as the sampling takes it.
double RegionSize(const PlantData& plant, Region region, RandomEngine& engine) {
    switch (region) {
        case Region::Clad:
            return plant.body_radius.Get(engine, -1.0) / 1000.0 * kTwoPi * (plant.body_height.Get(engine, -1.0) / 1000.0);
        case Region::BaseSurf: return plant.GetBaseOuterArea();
        case Region::WeldSurf: return plant.GetWeldOuterArea();
        case Region::Base: return plant.GetBaseVolume(0.375);
        case Region::BaseEmbe: return plant.GetBaseVolume(1.0) - plant.GetBaseVolume(0.625);
        case Region::Weld: return plant.GetWeldInterfaceArea(0.375);
        case Region::WeldEmbe: return plant.GetWeldInterfaceArea(1.0) - plant.GetWeldInterfaceArea(0.625);
        default: return 0.0;
    }
}

struct Orientation {
    double t = 0.0;  // probability of the first choice
    int first = 0;
    int second = 0;
};

}  // namespace

int GetCrackRegionKind(int flags) {
    if (flags & CrackFlags::GrowsInBase) return BaseMetalRegion;
    return (flags & CrackFlags::Circumferential) ? GirthWeldRegion : AxialWeldRegion;
}

bool FluenceMapCoversCrackKinds(const FluenceMap& map, const PlantData& plant) {
    if (map.Path.empty()) return true;
    bool has[4] = {false, false, false, false};
    const int count = std::min(map.Count, static_cast<int>(map.Entries.size()));
    for (int i = 0; i < count; ++i) {
        const FluenceMapEntry& entry = map.Entries[static_cast<size_t>(i)];
        if (entry.IsVacant()) continue;
        if (entry.Kind >= BaseMetalRegion && entry.Kind <= GirthWeldRegion) has[entry.Kind] = true;
    }
    if (!has[BaseMetalRegion]) return false;
    if (plant.axial_division.GetInteger() - 1 >= 1 && !has[GirthWeldRegion]) return false;
    if (plant.girth_division.GetInteger() >= 1 && !has[AxialWeldRegion]) return false;
    return true;
}

double FluenceMapSpread(const NeutronData& neutron) {
    const RandomVariable& v = neutron.neutron_irradiation;
    if (v.Type == RandomVariableType::Integer || v.Type == RandomVariableType::Real ||
        v.Type == RandomVariableType::Fixed || v.Type == RandomVariableType::Undefined)
        return 0.0;
    return v.Param2;
}

void FillCrackFluxes(CrackList& list, const MaterialData& weld) {
    auto sampleOf = [](const MaterialData* material, int s) {
        if (material == nullptr || s < 0 || s >= material->SampleCount ||
            static_cast<size_t>(s) >= material->FluxSamples.size())
            return 0.0;
        return material->FluxSamples[static_cast<size_t>(s)];
    };
    for (int i = 0; i < list.InstanceCount; ++i) {
        CrackInstance* crack = list.Instances[static_cast<size_t>(i)].get();
        if (crack == nullptr) continue;
        crack->ParentFlux = sampleOf(crack->Material, crack->SampleIndex);
        crack->ChildFlux = sampleOf(&weld, crack->SampleIndex);
    }
}

bool CrackCountWithinBound(double expected) { return expected <= kMaxExpectedCrackCount; }

namespace {

// The mean of of(t) over the draws t of a crack density as the run draws them (see CrackDensityMean).
template <typename Of>
double MeanOverDensity(const RandomVariable& density, RandomEngine& engine, Of of) {
    switch (density.Type) {
        case RandomVariableType::Uniform:
        case RandomVariableType::Normal:
        case RandomVariableType::Lognormal:
        case RandomVariableType::Weibull:
        case RandomVariableType::Exponential:
        case RandomVariableType::Table:
            break;
        default: {
            double low = 0.0;
            double high = 0.0;
            return density.DrawRange(low, high) ? of(std::max(0.0, high)) : 0.0;
        }
    }
    // Midpoint rule on panels that halve towards 1, so that a heavy upper tail counts down to 2^-40 (a
    // standard normal quantile of about 7); the last panel runs to 1. A node beyond a limit is a draw the run
    // rejects, so the mean is over the nodes it keeps.
    constexpr int kPanels = 40;
    constexpr int kNodes = 64;
    const bool capped = (density.Flags & RandomVariableFlags::MaxLimitSet) != 0;
    double sum = 0.0;
    double kept = 0.0;
    double from = 0.0;
    double width = 0.5;
    for (int panel = 0; panel <= kPanels; ++panel, width *= 0.5) {
        const double w = (panel == kPanels ? 1.0 - from : width) / kNodes;
        for (int i = 0; i < kNodes; ++i) {
            double draw = 0.0;
            if (density.GetRandom(engine, draw, from + (i + 0.5) * w)) {
                sum += of(std::max(0.0, draw)) * w;
                kept += w;
            } else if (!std::isfinite(draw) && !capped) {
                return std::numeric_limits<double>::infinity();
            }
        }
        from += w * kNodes;
    }
    return kept > 0.0 ? sum / kept : 0.0;
}

// The cracks the sampling makes of an expectation x (region size times density) on average: a surface
// category rounds to the nearest count and below one half gives one crack with the chance x; an embedded
// category truncates, or with a VFLAW table rounds to the nearest.
double CrackCountOf(double x, bool surface, bool table) {
    if (!(x > 0.0)) return 0.0;
    if (surface && x < 0.5) return x;
    return std::floor(surface || table ? x + 0.5 : x);
}

// The cracks one category is expected to have over sampleCount samples: its region's size times its density
// (rounded as the sampling rounds when `rounded`), a VFLAW table row by row for the block each sample reads.
double CategoryCracks(const CrackSet& cracks, const PlantData& plant, const CrackCategory& category, int sampleCount,
                      bool rounded, RandomEngine& engine) {
    if (sampleCount < 1) return 0.0;
    if (category.bwrOnly && plant.plant_type != 1) return 0.0;
    const CrackData* v = cracks.GetCrackData(category.token);
    if (v == nullptr) return 0.0;
    const Region region = RegionOf(category.token);
    const bool surface = IsSurfaceRegion(region);
    const double size = std::max(0.0, RegionSize(plant, region, engine));
    const VflawFile& table = v->vflaw;
    const bool hasTable = !table.Path.empty();
    const auto count = [&](double density) {
        return rounded ? CrackCountOf(size * density, surface, hasTable) : size * density;
    };
    if (!hasTable) {
        if (!v->crack_density.IsDefined()) return 0.0;
        const double perSample = MeanOverDensity(v->crack_density, engine, count);
        return std::isfinite(perSample) ? perSample * sampleCount : perSample;
    }
    double total = 0.0;
    const int blocks = table.BlockCount();
    const std::size_t columns = static_cast<std::size_t>(table.ColumnCount());
    for (int b = 0; b < blocks; ++b) {
        // The samples that read block b: s = b, b + blocks, ... below sampleCount.
        const double uses = b < sampleCount ? static_cast<double>((sampleCount - 1 - b) / blocks + 1) : 0.0;
        for (int row = 0; row < kVflawBlockRows; ++row) {
            const std::size_t at = (static_cast<std::size_t>(b) * kVflawBlockRows + row) * columns;
            if (at >= table.Densities.size()) break;
            const double h = table.Densities[at];
            if (h > 0.0) total += count(h) * uses;
        }
    }
    return total;
}

}  // namespace

double CrackDensityMean(const RandomVariable& density, RandomEngine& engine) {
    return MeanOverDensity(density, engine, [](double t) { return t; });
}

double ExpectedCrackCount(const CrackSet& cracks, const PlantData& plant, int sampleCount) {
    // Its own engine: a check never moves the run's stream.
    RandomEngine engine(5489u);
    ScopedRandomEngine bind(engine);
    double total = 0.0;
    for (const CrackCategory& category : kCrackCategories) {
        const double expected = CategoryCracks(cracks, plant, category, sampleCount, false, engine);
        if (!std::isfinite(expected)) return expected;
        total += expected;
    }
    return total;
}

double ExpectedCategoryCracks(const CrackSet& cracks, const PlantData& plant, const CrackCategory& category,
                              int sampleCount) {
    RandomEngine engine(5489u);
    ScopedRandomEngine bind(engine);
    return CategoryCracks(cracks, plant, category, sampleCount, true, engine);
}

CrackSampler::CrackSampler(const CrackSamplingSources& sources) : sources_(sources), engine_(*sources.engine) {}

bool CrackSampler::MapInUse() const { return sources_.map != nullptr && !sources_.map->Path.empty(); }

CrackProbabilities CrackSampler::CrackProbabilitiesOf(const LatinHypercubeStrata& strata, int i) {
    CrackProbabilities p;
    p.fill(-1.0);
    if (!Lhs()) return p;
    for (int d = 1; d <= 7; ++d) p[static_cast<size_t>(d - 1)] = LatinHypercubeProbability(strata, d, i, engine_);
    return p;
}

double CrackSampler::Draw(const RandomVariable& variable, double p, const std::string& token, const char* what) {
    double out = 0.0;
    if (variable.TryGet(engine_, p, out) || !failedDraw_.empty()) return out;
    // The label without its last word, as the check's messages name the category's items.
    const CrackCategory* category = FindCrackCategory(token);
    std::string label = category != nullptr ? category->label : token;
    const std::string crack = "亀裂";
    if (label.size() >= crack.size() && label.compare(label.size() - crack.size(), crack.size(), crack) == 0)
        label.resize(label.size() - crack.size());
    failedDraw_ = label + what;
    return out;
}

bool CrackSampler::Admit(int count) {
    if (limitReached_) return false;
    const long long held = sources_.cracks->InstanceCount;
    if (static_cast<long long>(count) > sources_.CrackLimit - held) limitReached_ = true;
    return !limitReached_;
}

void CrackSampler::Append(std::unique_ptr<CrackInstance> crack, int kindCode, int& k, int& o) {
    if (crack->Flags == kindCode)
        ++k;
    else
        ++o;
    sources_.cracks->AddCrackInstance(std::move(crack));
}

void CrackSampler::GenerateAssumedCracks(const std::string& token, int s, int& k, int& o, double pCount,
                                         double pDensity) {
    ScopedRandomEngine bind(engine_);
    const Region region = RegionOf(token);
    CrackData* v = CategoryOf(*sources_.cracks, region);
    if (v == nullptr) return;
    if (!v->vflaw.Path.empty()) {
        GenerateVflawCracks(*v, token, s, k, o, pCount);
        return;
    }

    RandomVariable uniform;
    if (!Lhs()) uniform.SetDistribution("uni", 0.0, 1.0);
    const double t = Draw(v->crack_density, pDensity, token, "の亀裂密度");
    if (!failedDraw_.empty()) return;

    const PlantData& plant = *sources_.plant;
    double expected = 0.0;
    switch (region) {
        case Region::Clad:
            expected = plant.body_radius.Get(engine_, -1.0) / 1000.0 * kTwoPi *
                       (plant.body_height.Get(engine_, -1.0) / 1000.0) * t;
            break;
        case Region::BaseSurf: expected = plant.GetBaseOuterArea() * t; break;
        case Region::WeldSurf: expected = plant.GetWeldOuterArea() * t; break;
        case Region::Base: expected = plant.GetBaseVolume(0.375) * t; break;
        case Region::BaseEmbe: expected = (plant.GetBaseVolume(1.0) - plant.GetBaseVolume(0.625)) * t; break;
        case Region::Weld: expected = plant.GetWeldInterfaceArea(0.375) * t; break;
        case Region::WeldEmbe:
            expected = (plant.GetWeldInterfaceArea(1.0) - plant.GetWeldInterfaceArea(0.625)) * t;
            break;
        default: break;
    }
    const bool surface = IsSurfaceRegion(region);
    int count = ToCount(surface ? expected + 0.5 : expected);
    if (count < 1) {
        const double u = Lhs() ? pCount : uniform.Get(engine_, -1.0);
        if (surface && u < expected) count = 1;
    }
    if (count == 0 || !Admit(count)) return;

    LatinHypercubeStrata strata;
    SetupLatinHypercube(strata, count, 8, engine_);
    const int kindCode = GetCrackKindCode(token);
    for (int i = 0; i < count; ++i) {
        const CrackProbabilities p = CrackProbabilitiesOf(strata, i);
        std::unique_ptr<CrackInstance> crack = MakeCrackInstance(*v, token, s, p, nullptr, 0.0);
        if (!failedDraw_.empty()) return;
        Append(std::move(crack), kindCode, k, o);
    }
}

void CrackSampler::GenerateVflawCracks(const CrackData& v, const std::string& token, int s, int& k, int& o,
                                       double pCount) {
    ScopedRandomEngine bind(engine_);
    double u = pCount;
    if (!Lhs()) {
        RandomVariable uniform;
        uniform.SetDistribution("uni", 0.0, 1.0);
        u = uniform.Get(engine_, -1.0);
    }
    const Region region = RegionOf(token);
    const bool surface = IsSurfaceRegion(region);
    const PlantData& plant = *sources_.plant;
    const int kindCode = GetCrackKindCode(token);

    for (int i = 0; i < kVflawBlockRows; ++i) {
        RandomVariable aspect;
        const double h = v.vflaw.GetVflawRow(s, i, aspect);
        if (!(h > 0.0)) continue;
        double expected = 0.0;
        switch (region) {
            case Region::Clad:
                expected = plant.body_radius.Get(engine_, -1.0) / 1000.0 * kTwoPi *
                           (plant.body_height.Get(engine_, -1.0) / 1000.0) * h;
                break;
            case Region::BaseSurf: expected = plant.GetBaseOuterArea() * h; break;
            case Region::WeldSurf: expected = plant.GetWeldOuterArea() * h; break;
            case Region::Base: expected = plant.GetBaseVolume(0.375) * h; break;
            case Region::BaseEmbe: expected = (plant.GetBaseVolume(1.0) - plant.GetBaseVolume(0.625)) * h; break;
            case Region::Weld: expected = plant.GetWeldInterfaceArea(0.375) * h; break;
            case Region::WeldEmbe:
                expected = (plant.GetWeldInterfaceArea(1.0) - plant.GetWeldInterfaceArea(0.625)) * h;
                break;
            default: break;
        }
        int count = ToCount(expected + 0.5);
        if (surface && count < 1 && u < expected) count = 1;
        if (count <= 0) continue;
        if (!Admit(count)) return;

        LatinHypercubeStrata strata;
        SetupLatinHypercube(strata, count, 8, engine_);
        for (int n = 0; n < count; ++n) {
            const CrackProbabilities p = CrackProbabilitiesOf(strata, n);
            std::unique_ptr<CrackInstance> crack = MakeCrackInstance(v, token, s, p, &aspect, (i + 1) / 100.0);
            if (!failedDraw_.empty()) return;
            Append(std::move(crack), kindCode, k, o);
        }
    }
}

std::unique_ptr<CrackInstance> CrackSampler::MakeCrackInstance(const CrackData& v, const std::string& token, int s,
                                                               const CrackProbabilities& p,
                                                               const RandomVariable* aspect, double f) {
    ScopedRandomEngine bind(engine_);
    const PlantData& plant = *sources_.plant;
    const Region region = RegionOf(token);
    const bool surface = IsSurfaceRegion(region);

    Orientation orientation;
    switch (region) {
        case Region::Clad: {
            const double height = plant.body_height.Get(engine_, -1.0);
            const int girthWelds = plant.axial_division.GetInteger() - 1;
            orientation = {height > 0.0 ? girthWelds * plant.girth_width.Get(engine_, -1.0) / height : 0.0, 23, 31};
            break;
        }
        case Region::Base: orientation = {0.5, 29, 28}; break;
        case Region::BaseSurf: orientation = {0.5, 27, 26}; break;
        case Region::BaseEmbe: orientation = {0.5, 25, 24}; break;
        case Region::Weld:
        case Region::WeldSurf:
        case Region::WeldEmbe: {
            const double radius = plant.body_radius.Get(engine_, -1.0);
            const double height = plant.body_height.Get(engine_, -1.0);
            const int girthWelds = plant.axial_division.GetInteger() - 1;
            const int axialWelds = plant.girth_division.GetInteger();
            const double girthLength = kTwoPi * radius * girthWelds;
            const double total = girthLength + axialWelds * height;
            const double t = total > 0.0 ? girthLength / total : 0.0;
            if (region == Region::Weld) orientation = {t, 21, 20};
            if (region == Region::WeldSurf) orientation = {t, 19, 18};
            if (region == Region::WeldEmbe) orientation = {t, 17, 16};
            break;
        }
        default: break;
    }

    RandomVariable uniform;
    uniform.SetDistribution("uni", 0.0, 1.0);

    auto crack = std::make_unique<CrackInstance>();
    const double c = plant.clad_thickness.Get(engine_, -1.0);
    if (aspect == nullptr) {
        crack->Depth = Draw(v.crack_depth, p[0], token, "の亀裂深さ");
        crack->HalfLength = Draw(v.aspect_ratio, p[1], token, "亀裂のアスペクト比") * (c + crack->Depth);
    } else {
        const double b = plant.base_thickness.Get(engine_, -1.0);
        const double a = aspect->Get(engine_, p[0]);
        if (region == Region::Clad) {
            // The shallowest bins lie inside the cladding; such a crack reaches the interface, never less.
            crack->Depth = std::max(0.0, (c + b) * f - c);
        } else if (surface) {
            crack->Depth = (c + b) * f;
        } else {
            crack->Depth = (c + b) * f / 2.0;
        }
        if (v.fix_priority && v.crack_depth.IsDefined() && v.crack_depth.Type == RandomVariableType::Fixed)
            crack->Depth = Draw(v.crack_depth, p[0], token, "の亀裂深さ");
        const bool fixedAspect = v.fix_priority && v.aspect_ratio.IsDefined() &&
                                 v.aspect_ratio.Type == RandomVariableType::Fixed;
        if (!surface) {
            crack->HalfLength =
                fixedAspect ? Draw(v.aspect_ratio, p[1], token, "亀裂のアスペクト比") * crack->Depth : a * crack->Depth;
        } else if (fixedAspect) {
            crack->HalfLength = Draw(v.aspect_ratio, p[1], token, "亀裂のアスペクト比") * (c + crack->Depth);
        } else if (region == Region::Clad) {
            crack->HalfLength = (c + crack->Depth) * a / 2.0;
        } else {
            crack->HalfLength = crack->Depth * a / 2.0;
        }
    }
    crack->Position = surface ? 0.0 : Draw(v.crack_position, p[2], token, "の亀裂位置");

    const double u = Lhs() ? p[3] : uniform.Get(engine_, -1.0);
    crack->Flags = orientation.t > u ? orientation.first : orientation.second;
    crack->Material = (crack->Flags & CrackFlags::GrowsInBase) ? sources_.base : sources_.weld;

    PickFluenceEntry(*crack, GetCrackRegionKind(crack->Flags), p[6]);
    crack->SampleIndex = s;
    AssignCrackFlux(*crack, p[4], p[5]);
    return crack;
}

void CrackSampler::PickFluenceEntry(CrackInstance& crack, int kind, double p7) {
    crack.MapEntry = -1;
    if (!MapInUse()) return;
    ScopedRandomEngine bind(engine_);
    RandomVariable uniform;
    uniform.SetDistribution("uni", 0.0, 1.0);
    const double u = Lhs() ? p7 : uniform.Get(engine_, p7);

    const FluenceMap& map = *sources_.map;
    const int count = std::min(map.Count, static_cast<int>(map.Entries.size()));
    double sum = 0.0;
    int last = -1;
    for (int i = 0; i < count; ++i) {
        const FluenceMapEntry& entry = map.Entries[static_cast<size_t>(i)];
        if (entry.Kind != kind) continue;
        sum += entry.Weight;
        last = i;
        if (sum > u) {
            crack.MapEntry = i;
            return;
        }
    }
    crack.MapEntry = last;
}

void CrackSampler::AssignCrackFlux(CrackInstance& crack, double p5, double p6) {
    const int s = crack.SampleIndex;
    if (!MapInUse()) {
        // Provisional: the flux step makes these samples after the cracks and fills the fluxes again.
        auto sampleOf = [s](const MaterialData* material) {
            if (material == nullptr || s < 0 || s >= material->SampleCount ||
                static_cast<size_t>(s) >= material->FluxSamples.size())
                return 0.0;
            return material->FluxSamples[static_cast<size_t>(s)];
        };
        crack.ParentFlux = sampleOf(crack.Material);
        crack.ChildFlux = sampleOf(sources_.weld);
        return;
    }
    ScopedRandomEngine bind(engine_);
    const FluenceMap& map = *sources_.map;
    const double seconds = sources_.neutron->plant_efpy.Get(engine_, -1.0) * kSecondsPerEfpy;
    double f1 = 0.0;
    double f2 = 0.0;
    if (crack.MapEntry >= 0 && static_cast<size_t>(crack.MapEntry) < map.Entries.size() && seconds > 0.0) {
        f1 = map.Entries[static_cast<size_t>(crack.MapEntry)].Fluence / seconds * 1e10;
        f2 = map.GetGoverningEntry(crack.MapEntry).Fluence / seconds * 1e10;
    }
    // The spread the flux step stores for both metals in map mode, read at its source: the flux step has
    // not run yet when the cracks are sampled.
    const double spread = FluenceMapSpread(*sources_.neutron);
    if (spread > 0.0) {
        RandomVariable normal;
        normal.SetDistribution("nor", f1, spread);
        f1 = normal.Get(engine_, p5);
    }
    if (spread > 0.0) {
        RandomVariable normal;
        normal.SetDistribution("nor", f2, spread);
        f2 = normal.Get(engine_, p6);
    }
    crack.ParentFlux = f1;
    crack.ChildFlux = f2;
}

}  // namespace vorlik
