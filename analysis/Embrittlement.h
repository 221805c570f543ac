#pragma once
// Irradiation shift of the reference temperature (RTndt) at a crack tip: a rate-equation model stepped in
// fixed fluence increments, evaluated at one EFPY or as a curve over the tabulated EFPY points.
// Everything here is a pure function of plain numbers so the parallel crack loop can call it without
// allocating or touching shared state.
#include <array>
#include <cstddef>
#include <span>

namespace vorlik {

class Curve;

// Stored fluxes are in 1e9 n/(cm2 s); the model works in n/(cm2 s).
inline constexpr double FluxScale = 1e9;

// EFPY points at which a shift curve is tabulated; read in between by linear interpolation.
inline constexpr std::size_t ShiftCurvePointCount = 13;
inline constexpr std::array<double, ShiftCurvePointCount> ShiftCurveEfpy = {
    0.0, 1.0, 1.5, 3.0, 6.0, 9.0, 12.0, 15.0, 18.0, 24.0, 32.0, 40.0, 48.0};

// Whole EFPY values at which results are reported (0..48).
inline constexpr std::size_t WholeEfpyCount = 49;

// Steps one evaluation may take from zero fluence. Fluxes up to 1e11 n/(cm2 s) need about 303 steps for
// 48 EFPY; only an absurd flux reaches the cap, which keeps such a sample from stalling the run.
inline constexpr long MaxEmbrittlementSteps = 1000000;

// State of the rate equations; B counts fluence in units of 1e17 n/cm2.
struct EmbrittlementState {
    double H = 0.0;
    double L = 0.0;
    double M = 0.0;
    double O = 0.0;
    double B = 0.0;
};

// Shift (degC) at the 13 points of ShiftCurveEfpy; Shift[0] is the shift at EFPY 0, always 0.
struct ShiftCurve {
    std::array<double, ShiftCurvePointCount> Shift{};
};

// Flux in n/(cm2 s) at depthMm below the inner surface, from a surface flux in 1e9 n/(cm2 s).
double AttenuateFlux(double surfaceFlux, double depthMm);

// Shift (degC) after efpy years at flux (n/(cm2 s)), irradiation temperature (degC), Cu and Ni (wt%).
// Returns 0 where the model gives no value: flux <= 0 or so small that a step adds no fluence, any input
// that is not finite, efpy <= 0. Cu above 0.5 counts as 0.5; negative contents count as 0.
double PredictEmbrittlement(double temperature, double flux, double cu, double ni, double efpy);

// Constants of the rate equations for one (temperature, flux, Cu, Ni).
struct EmbrittlementRates {
    double f = 0.0;  // time scaling when the fluence step is capped
    double g = 0.0;  // fluence step in 1e17 n/cm2
    double m = 0.0;
    double cuEffective = 0.0;
    double t = 0.0;
    double a = 0.0;
    double i = 0.0;
};

// A state with the fluence (n/cm2) and shift it has reached and the steps taken to it.
struct EmbrittlementWalkState {
    EmbrittlementState state;
    double fluence = 0.0;
    double shift = 0.0;
    long steps = 0;
};

// PredictEmbrittlement of one (temperature, flux, Cu, Ni) at many EFPY, walking the rate equations once
// while the EFPY asked for does not fall. Each value is bit for bit the one PredictEmbrittlement returns: a
// fresh evaluation passes through the same states and interpolates between the same two. An EFPY below the
// last one asked for starts the walk again.
class EmbrittlementWalk {
public:
    void Start(double temperature, double flux, double cu, double ni);
    double ShiftAt(double efpy);

private:
    EmbrittlementRates k_;
    EmbrittlementWalkState walk_;
    double flux_ = 0.0;
    double previousFluence_ = 0.0;  // the state before walk_, which the interpolation reads
    double previousShift_ = 0.0;
    double target_ = 0.0;  // fluence of the last EFPY asked for
    bool valid_ = false;
};

// Fills curve with the shift at every point of ShiftCurveEfpy, carrying one state from point to point;
// each point equals PredictEmbrittlement at its EFPY. All points are 0 where the model gives no value.
void PredictEmbrittlementCurve(ShiftCurve& curve, double temperature, double flux, double cu, double ni);

// The same points as a Curve (x = EFPY, y = shift), for users that read curves; the curve is reset first.
void PredictEmbrittlementCurve(Curve& curve, double temperature, double flux, double cu, double ni);

// Shift at efpy, linear between the curve's points and held constant beyond them; 0 for a non-finite efpy.
double InterpolateShift(const ShiftCurve& curve, double efpy);

// The curve read at EFPY 0, 1, ..., 48.
void ShiftAtWholeEfpy(const ShiftCurve& curve, std::span<double, WholeEfpyCount> shifts);

// Entry index of a per-sample array, or 0 when the index lies outside it.
inline double SampleOrZero(std::span<const double> samples, long index) {
    return index >= 0 && static_cast<std::size_t>(index) < samples.size() ? samples[static_cast<std::size_t>(index)]
                                                                           : 0.0;
}

}  // namespace vorlik
