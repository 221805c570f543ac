#pragma once
// Depth at which a crack counts as through the wall: plastic collapse of the ligament that remains between
// the crack tip and the outer surface under the internal pressure.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <span>

namespace vorlik {

// Wall dimensions in mm: BodyRadius is the radius of the cladding/base interface.
struct WallGeometry {
    double BodyRadius = 0.0;
    double CladThickness = 0.0;
    double BaseThickness = 0.0;
};

// No crack shallower than this (mm from the inner surface) counts as through the wall.
double FailureDepthCap(const WallGeometry& wall);

// Through-wall depth (mm from the inner surface) for the sum of yield stress and tensile strength and the
// pressure (MPa), never above FailureDepthCap. Where the ligament carries no load that can collapse it (a
// denominator of 0 or below, or a value that is not finite) the cap is returned; a wall whose dimensions are
// not finite gives 0, so that no crack is taken for contained by it.
double PlasticCollapseDepth(double strengthSum, double pressure, const WallGeometry& wall);

// True when the intact wall collapses: the formula's depth for strengthSum and pressure is finite and not above
// 0, so that the pressure alone, without any crack, exceeds what the wall carries and the model no longer
// applies. False where PlasticCollapseDepth gives the cap or the wall's dimensions are not finite.
bool IntactWallCollapses(double strengthSum, double pressure, const WallGeometry& wall);

// The earliest step of a window at which the intact wall of either metal collapses.
struct WallCollapse {
    bool Found = false;
    int Step = 0;
    double Pressure = 0.0;  // MPa, the pressure of that step
};

// For steps last down to first: depths[i] = the least PlasticCollapseDepth over steps i..last (the cap when
// none is lower), from pressure[i] and strengthSum[i]. An index beyond either input reads its last entry,
// an empty input reads 0. Writes only indices inside depths. Returns the running minimum after step first,
// the cap when last < first.
double ComputeFailureDepths(const WallGeometry& wall, int first, int last, std::span<const double> pressure,
                            std::span<const double> strengthSum, std::span<double> depths);

// What one step gives the through-wall depths of base and weld metal.
struct FailureDepthStep {
    double Pressure = 0.0;
    double BaseStrengthSum = 0.0;
    double WeldStrengthSum = 0.0;
};

// The running minimum of both metals at once, each step's values read once: stepValues(step) gives a
// FailureDepthStep. Writes only indices inside each span; baseDepth and weldDepth get the minimum after
// step first (the cap when last < first, 0 for a wall whose dimensions are not finite). With collapse, the
// earliest step whose intact wall collapses is noted there (left as it is when none does).
template <typename StepValues>
void ComputeFailureDepthsOf(const WallGeometry& wall, int first, int last, StepValues stepValues,
                            std::span<double> baseDepths, std::span<double> weldDepths, double& baseDepth,
                            double& weldDepth, WallCollapse* collapse = nullptr) {
    double cap = FailureDepthCap(wall);
    if (!std::isfinite(cap) || !std::isfinite(wall.BodyRadius)) cap = 0.0;
    baseDepth = cap;
    weldDepth = cap;
    for (int step = last; step >= first; --step) {
        const FailureDepthStep values = stepValues(step);
        baseDepth = std::min(PlasticCollapseDepth(values.BaseStrengthSum, values.Pressure, wall), baseDepth);
        weldDepth = std::min(PlasticCollapseDepth(values.WeldStrengthSum, values.Pressure, wall), weldDepth);
        if (collapse != nullptr && (IntactWallCollapses(values.BaseStrengthSum, values.Pressure, wall) ||
                                    IntactWallCollapses(values.WeldStrengthSum, values.Pressure, wall))) {
            *collapse = {true, step, values.Pressure};
        }
        if (step < 0) continue;
        const std::size_t at = static_cast<std::size_t>(step);
        if (at < baseDepths.size()) baseDepths[at] = baseDepth;
        if (at < weldDepths.size()) weldDepths[at] = weldDepth;
    }
}

}  // namespace vorlik
