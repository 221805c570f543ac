#include "model/DrawFailure.h"

#include <cmath>
#include <limits>

#include "model/CrackData.h"
#include "model/CrackSampling.h"
#include "model/CrackSet.h"
#include "model/InputDocument.h"
#include "random/RandomVariable.h"

namespace vorlik {

namespace {

// Into [0, 1]; NaN stays NaN, so that it fails the check.
double ShareOf(double x) {
    if (x < 0.0) return 0.0;
    if (x > 1.0) return 1.0;
    return x;
}

constexpr int kEventFrequencyCheckFails = 5402;
constexpr int kNeutronCheckFails = 3102;

}  // namespace

double RejectedShare(const RandomVariable& v, double normalSigma) {
    // A limit that is not set stops at the largest double: what lies beyond it is infinite and rejected too.
    constexpr double kLargest = std::numeric_limits<double>::max();
    const double max = (v.Flags & RandomVariableFlags::MaxLimitSet) ? v.MaxLimit : kLargest;
    const double min = (v.Flags & RandomVariableFlags::MinLimitSet) ? v.MinLimit : -kLargest;
    const double sqrt2 = std::sqrt(2.0);
    double below = 0.0;
    double above = 0.0;
    switch (v.Type) {
        case RandomVariableType::Undefined:
            return 1.0;
        case RandomVariableType::Uniform: {
            const double width = v.Param2 - v.Param1;
            below = ShareOf((min - v.Param1) / width);
            above = ShareOf((v.Param2 - max) / width);
            break;
        }
        case RandomVariableType::Normal:
            below = 0.5 * std::erfc((v.Param1 - min) / (sqrt2 * normalSigma));
            above = 0.5 * std::erfc((max - v.Param1) / (sqrt2 * normalSigma));
            break;
        case RandomVariableType::Lognormal: {
            // Draws are positive.
            const double mu = std::log(v.Param1);
            below = min > 0.0 ? 0.5 * std::erfc((mu - std::log(min)) / (sqrt2 * v.Param2)) : 0.0;
            above = max > 0.0 ? 0.5 * std::erfc((std::log(max) - mu) / (sqrt2 * v.Param2)) : 1.0;
            break;
        }
        case RandomVariableType::Weibull:
            // Draws are 0 or more.
            below = min > 0.0 ? -std::expm1(-std::pow(min / v.Param1, v.Param2)) : 0.0;
            above = max >= 0.0 ? std::exp(-std::pow(max / v.Param1, v.Param2)) : 1.0;
            break;
        case RandomVariableType::Exponential:
            below = min > 0.0 ? -std::expm1(-v.Param1 * min) : 0.0;
            above = max >= 0.0 ? std::exp(-v.Param1 * max) : 1.0;
            break;
        default:
            return 0.0;
    }
    return ShareOf(below + above);
}

double RejectedShare(const RandomVariable& variable) { return RejectedShare(variable, variable.Param2); }

double DrawFailureChance(const RandomVariable& variable, double draws, double normalSigma) {
    if (draws <= 0.0) return 0.0;
    return draws * std::pow(RejectedShare(variable, normalSigma), kGetAttempts - 1);
}

double DrawFailureChance(const RandomVariable& variable, double draws) {
    return DrawFailureChance(variable, draws, variable.Param2);
}

bool DrawFailureAllowed(double chance) { return chance <= kMaxDrawFailureChance; }

int ValidateRunDraws(const InputDocument& document) { return ValidateRunDraws(document, document.plant); }

int ValidateRunDraws(const InputDocument& document, const PlantData& plant) {
    const auto allowed = [](const RandomVariable& v, double draws) {
        return DrawFailureAllowed(DrawFailureChance(v, draws));
    };
    const int sampleCount = static_cast<int>(document.materials.max_sample.Value);
    const double samples = sampleCount;

    double cracksInAll = 0.0;
    for (const CrackCategory& category : kCrackCategories) {
        if (category.bwrOnly && !plant.IsBwr()) continue;
        const CrackData* v = document.cracks.GetCrackData(category.token);
        if (v == nullptr) continue;
        const double cracks = ExpectedCategoryCracks(document.cracks, plant, category, sampleCount);
        cracksInAll += cracks;
        // A VFLAW table gives the densities and aspect ratios; a depth is drawn only when Fixed.
        const bool table = !v->vflaw.Path.empty();
        if (!allowed(v->crack_density, table ? 0.0 : samples))
            return category.codeBase + CrackCodeOffset::DensityCheckFails;
        if (!allowed(v->crack_depth, table ? 0.0 : cracks)) return category.codeBase + CrackCodeOffset::DepthCheckFails;
        if (!allowed(v->aspect_ratio, table ? 0.0 : cracks))
            return category.codeBase + CrackCodeOffset::AspectCheckFails;
        if (category.positionUsed && !allowed(v->crack_position, cracks))
            return category.codeBase + CrackCodeOffset::PositionCheckFails;
    }

    // With a fluence map the run takes the variable's spread instead of drawing it.
    if (document.neutron.Map.Path.empty() && !allowed(document.neutron.neutron_irradiation, samples))
        return kNeutronCheckFails;

    const MaterialData& base = document.materials.base;
    const MaterialData& weld = document.materials.weld;
    const struct {
        const RandomVariable* variable;
        int code;
    } chemistry[] = {{&base.cu_content, 3202}, {&weld.cu_content, 3208}, {&base.ni_content, 3205},
                     {&weld.ni_content, 3211}};
    for (const auto& item : chemistry) {
        if (!allowed(*item.variable, samples)) return item.code;
    }

    for (int i = 0; i < document.events.GetCount(); ++i) {
        if (!allowed(document.events.GetEvent(i)->event_frequency, cracksInAll)) return kEventFrequencyCheckFails;
    }
    return 0;
}

}  // namespace vorlik
