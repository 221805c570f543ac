#include "analysis/FailureDepth.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace vorlik {
namespace {

double ClampedEntry(std::span<const double> values, int index) {
    if (values.empty()) return 0.0;
    const std::size_t last = values.size() - 1;
    return values[std::min(static_cast<std::size_t>(std::max(index, 0)), last)];
}

bool WallIsFinite(const WallGeometry& wall) {
    return std::isfinite(FailureDepthCap(wall)) && std::isfinite(wall.BodyRadius);
}

// The ligament beyond the tip collapses once its flow stress (the mean of yield and tensile strength) times
// the plane-strain von Mises factor 2/sqrt(3) no longer carries the pressure acting out to the tip's radius.
// NaN where the formula does not apply: no load that can collapse the ligament (a denominator of 0 or
// below) or a value that is not finite.
double FormulaDepth(double strengthSum, double pressure, const WallGeometry& wall) {
    const double pressureTerm = pressure * std::sqrt(3.0);
    const double denominator = strengthSum + pressureTerm;
    if (!std::isfinite(strengthSum) || !std::isfinite(pressure) || !(denominator > 0.0)) return std::nan("");
    const double depth =
        (strengthSum * (wall.CladThickness + wall.BaseThickness) - pressureTerm * (wall.BodyRadius - wall.CladThickness)) /
        denominator;
    return std::isfinite(depth) ? depth : std::nan("");
}

}  // namespace

double FailureDepthCap(const WallGeometry& wall) { return wall.CladThickness + 0.8 * wall.BaseThickness; }

double PlasticCollapseDepth(double strengthSum, double pressure, const WallGeometry& wall) {
    if (!WallIsFinite(wall)) return 0.0;
    const double cap = FailureDepthCap(wall);
    const double depth = FormulaDepth(strengthSum, pressure, wall);
    if (std::isnan(depth)) return cap;
    return std::min(depth, cap);
}

bool IntactWallCollapses(double strengthSum, double pressure, const WallGeometry& wall) {
    return WallIsFinite(wall) && FormulaDepth(strengthSum, pressure, wall) <= 0.0;
}

double ComputeFailureDepths(const WallGeometry& wall, int first, int last, std::span<const double> pressure,
                            std::span<const double> strengthSum, std::span<double> depths) {
    double depth = 0.0;
    double unused = 0.0;
    ComputeFailureDepthsOf(
        wall, first, last,
        [&](int step) {
            const double strength = ClampedEntry(strengthSum, step);
            return FailureDepthStep{ClampedEntry(pressure, step), strength, strength};
        },
        depths, std::span<double>(), depth, unused);
    return depth;
}

}  // namespace vorlik
