#include "analysis/Embrittlement.h"

#include <algorithm>
#include <cmath>

#include "random/Curve.h"

namespace vorlik {
namespace {

using RateConstants = EmbrittlementRates;
using Walk = EmbrittlementWalkState;

// False where the model has no value for these inputs.
bool MakeRateConstants(double temperature, double flux, double cu, double ni, RateConstants& k) {
    if (!std::isfinite(temperature) || !std::isfinite(flux) || !std::isfinite(cu) || !std::isfinite(ni) ||
        flux <= 0.0)
        return false;
    cu = std::max(cu, 0.0);
    ni = std::max(ni, 0.0);
    const double tau = std::min(5e-11, 5.0 / flux);
    k.f = tau / 5e-11;
    k.g = tau * flux;
    // A flux so small that the step underflows would never reach its target fluence.
    if (!(k.g > 0.0) || !std::isfinite(k.g)) return false;
    k.m = 0.75 + 3.6670381e-7 * std::pow(flux, 0.6162143);
    k.cuEffective = std::min(cu, 0.5);
    const double nickelTerm = (1.0 + 17.879868 * ni) / 11.727920799999998;
    k.t = 578.51852 * (k.m * k.m) * (nickelTerm * nickelTerm);
    const double aRoot = 0.73319 * (1.0 + 0.35092239 * std::pow(ni, 4.3288847)) /
                         (1.0 + 0.35092239 * std::pow(0.6, 4.3288847));
    k.a = aRoot * aRoot;
    const double eRoot = (1.869 - 0.00457 * temperature) / 0.55284;
    const double e = 0.7162 * (eRoot * eRoot);
    const double fRoot = (11.937318 + 0.49388038 * ni) / 12.233646228;
    const double fTerm = fRoot * fRoot;
    k.i = e * fTerm * k.g;
    return true;
}

void Step(Walk& walk, const RateConstants& k) {
    EmbrittlementState& s = walk.state;
    const double v = std::max(s.M - 0.04, 0.0);
    const double w = v * v * k.t * k.f;
    s.B = s.B + k.g;
    const double c = 1e17 * s.B;
    const double x = s.O * k.f + k.i;
    const double y = std::min(((s.M + 0.02) * k.m + 1e-4) * x * 0.83530827, x);
    s.H = s.H + w;
    s.L = s.L + y;
    const double hl = s.H + s.L;
    s.M = s.M - 0.00035228183 * v * v * k.m * k.m * k.f * w - 1.6983018e-5 * v * k.m * hl * k.f;
    s.O = s.O + std::max(k.i - y, 0.0);
    walk.shift = std::sqrt(((((k.cuEffective - s.M) / hl) * 0.66826 + 5.0523112e-6) * k.a + 6.0761276e-25 * c) *
                               hl * 90903.3474633124 +
                           7.97249615600881 * s.O);
    walk.fluence = c;
    ++walk.steps;
}

double Interpolate(double target, double previousFluence, double previousShift, const Walk& walk) {
    return ((target - previousFluence) * walk.shift + (walk.fluence - target) * previousShift) /
           (walk.fluence - previousFluence);
}

// At least one step, then on until the fluence reaches target; the shift at target is interpolated
// between the last two states, which are left in previousFluence and previousShift.
double AdvanceTo(Walk& walk, const RateConstants& k, double target, double& previousFluence, double& previousShift) {
    previousFluence = walk.fluence;
    previousShift = walk.shift;
    do {
        if (walk.steps >= MaxEmbrittlementSteps) return walk.shift;
        previousFluence = walk.fluence;
        previousShift = walk.shift;
        Step(walk, k);
    } while (walk.fluence < target);
    return Interpolate(target, previousFluence, previousShift, walk);
}

double AdvanceTo(Walk& walk, const RateConstants& k, double target) {
    double previousFluence = 0.0;
    double previousShift = 0.0;
    return AdvanceTo(walk, k, target, previousFluence, previousShift);
}

double FluenceAt(double efpy, double flux) { return efpy * 365.25 * 24.0 * 3600.0 * flux; }

double FiniteOrZero(double value) { return std::isfinite(value) ? value : 0.0; }

Walk StartWalk(const RateConstants& k) {
    Walk walk;
    walk.state.M = k.cuEffective;
    return walk;
}

}  // namespace

double AttenuateFlux(double surfaceFlux, double depthMm) {
    return surfaceFlux * std::exp(-0.24 * depthMm / 25.4) * FluxScale;
}

// Rate-equation model of solute-cluster and matrix-damage growth of the form developed by CRIEPI and adopted
// in JEAC 4201-2007 (Japan Electric Association, "Method of Surveillance Tests for Structural Materials of
// Nuclear Reactors", 2007).
double PredictEmbrittlement(double temperature, double flux, double cu, double ni, double efpy) {
    RateConstants k;
    if (!std::isfinite(efpy) || efpy <= 0.0 || !MakeRateConstants(temperature, flux, cu, ni, k)) return 0.0;
    Walk walk = StartWalk(k);
    return FiniteOrZero(AdvanceTo(walk, k, FluenceAt(efpy, flux)));
}

void EmbrittlementWalk::Start(double temperature, double flux, double cu, double ni) {
    k_ = RateConstants{};
    valid_ = MakeRateConstants(temperature, flux, cu, ni, k_);
    flux_ = flux;
    walk_ = StartWalk(k_);
    previousFluence_ = 0.0;
    previousShift_ = 0.0;
    target_ = 0.0;
}

double EmbrittlementWalk::ShiftAt(double efpy) {
    if (!std::isfinite(efpy) || efpy <= 0.0 || !valid_) return 0.0;
    const double target = FluenceAt(efpy, flux_);
    if (target < target_) {
        walk_ = StartWalk(k_);
        previousFluence_ = 0.0;
        previousShift_ = 0.0;
    }
    target_ = target;
    // Every state before the current one lies below the last target, hence below this one: a fresh walk would
    // stop at the current state too, unless it has yet to reach the target.
    if (walk_.steps > 0 && !(walk_.fluence < target)) {
        return FiniteOrZero(Interpolate(target, previousFluence_, previousShift_, walk_));
    }
    return FiniteOrZero(AdvanceTo(walk_, k_, target, previousFluence_, previousShift_));
}

void PredictEmbrittlementCurve(ShiftCurve& curve, double temperature, double flux, double cu, double ni) {
    curve.Shift.fill(0.0);
    RateConstants k;
    if (!MakeRateConstants(temperature, flux, cu, ni, k)) return;
    Walk walk = StartWalk(k);
    for (std::size_t point = 1; point < ShiftCurvePointCount; ++point)
        curve.Shift[point] = FiniteOrZero(AdvanceTo(walk, k, FluenceAt(ShiftCurveEfpy[point], flux)));
}

void PredictEmbrittlementCurve(Curve& curve, double temperature, double flux, double cu, double ni) {
    ShiftCurve shifts;
    PredictEmbrittlementCurve(shifts, temperature, flux, cu, ni);
    curve.ResetCurve();
    for (std::size_t point = 0; point < ShiftCurvePointCount; ++point)
        curve.AppendPoint(ShiftCurveEfpy[point], shifts.Shift[point]);
}

double InterpolateShift(const ShiftCurve& curve, double efpy) {
    if (std::isnan(efpy)) return 0.0;
    if (efpy < ShiftCurveEfpy.front()) return curve.Shift.front();
    // The segment whose right end lies beyond efpy, so that a point's own EFPY gives its value exactly.
    for (std::size_t point = 0; point + 1 < ShiftCurvePointCount; ++point) {
        if (ShiftCurveEfpy[point + 1] > efpy) {
            const double x0 = ShiftCurveEfpy[point];
            const double y0 = curve.Shift[point];
            const double y1 = curve.Shift[point + 1];
            return y0 + (y1 - y0) * (efpy - x0) / (ShiftCurveEfpy[point + 1] - x0);
        }
    }
    return curve.Shift.back();
}

void ShiftAtWholeEfpy(const ShiftCurve& curve, std::span<double, WholeEfpyCount> shifts) {
    for (std::size_t efpy = 0; efpy < WholeEfpyCount; ++efpy)
        shifts[efpy] = InterpolateShift(curve, static_cast<double>(efpy));
}

}  // namespace vorlik
