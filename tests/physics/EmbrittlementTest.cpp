/*
 * Checks the embrittlement shift model against hand-written and separately computed values, and
 * checks that its three ways of getting a shift agree: the single call PredictEmbrittlement, the
 * fixed-point curve filled by PredictEmbrittlementCurve and the incremental EmbrittlementWalk. All
 * three must give bit-equal results, and the walk must do so for requests in any order. Non-finite
 * or non-positive flux or EFPY must give zero, and an absurd flux must still end with a finite
 * shift. The remaining tests cover the helpers around the model: flux attenuation through the
 * wall, linear interpolation of a shift curve, whole-EFPY tables and bounded sample lookup.
 */
#include "analysis/Embrittlement.h"

#include "random/Curve.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <vector>

namespace vorlik {
namespace {

// 365.25 days of 86400 s, or 31,557,600 s; dividing a fluence by flux times this gives EFPY.
constexpr double SecondsPerEfpy = 365.25 * 24.0 * 3600.0;

struct Material {
    double temperature;
    double flux;  // n/(cm2 s)
    double cu;
    double ni;
};

// Typical surface flux, a copper-free steel (no precipitation), copper above the cap, flux above the point
// where the fluence step is capped, a hot thin-nickel steel.
const Material Materials[] = {{288.0, 3e10, 0.16, 0.6},
                              {288.0, 1e10, 0.03, 0.6},
                              {288.0, 3e10, 0.7, 0.6},
                              {288.0, 5e11, 0.16, 0.6},
                              {320.0, 8e9, 0.25, 0.1}};

// One step of the equations written out for the first step from the start state (H = L = O = B = 0,
// M = min(Cu, 0.5)), as an independent check of the step arithmetic.
double FirstStepShift(const Material& m, double* fluenceAfterStep) {
    // The step is 5e-11 until 5 / flux is shorter, which happens above a flux of 1e11: at 3e10,
    // tau = 5e-11 and f = 1; at 5e11, tau = 1e-11 and f = 0.2.
    const double tau = std::min(5e-11, 5.0 / m.flux);
    const double f = tau / 5e-11;
    // g is 1.5 at a flux of 3e10 and 5 at 5e11; c below scales it by 1e17 to the fluence at the
    // end of the step.
    const double g = tau * m.flux;
    const double mm = 0.75 + 3.6670381e-7 * std::pow(m.flux, 0.6162143);
    // Copper enters capped at 0.5, the same rule that CopperAboveHalfPercentCountsAsHalf checks on
    // the library side.
    const double cu = std::min(m.cu, 0.5);
    const double t = 578.51852 * mm * mm * std::pow((1 + 17.879868 * m.ni) / 11.727920799999998, 2);
    const double a = std::pow(0.73319 * (1 + 0.35092239 * std::pow(m.ni, 4.3288847)) /
                                  (1 + 0.35092239 * std::pow(0.6, 4.3288847)),
                              2);
    const double e = 0.7162 * std::pow((1.869 - 0.00457 * m.temperature) / 0.55284, 2);
    const double ff = std::pow((11.937318 + 0.49388038 * m.ni) / 12.233646228, 2);
    const double i = e * ff * g;
    // Only copper above 0.04 feeds h and the drop of M; for the 0.03 steel v is 0, so M is
    // unchanged and the shift comes only from the terms in l, c and o.
    const double v = std::max(cu - 0.04, 0.0);
    const double h = v * v * t * f;
    // l is never above i, so o is never negative.
    const double l = std::min(((cu + 0.02) * mm + 1e-4) * i * 0.83530827, i);
    const double hl = h + l;
    const double mAfter = cu - 0.00035228183 * v * v * mm * mm * f * h - 1.6983018e-5 * v * mm * hl * f;
    const double o = std::max(i - l, 0.0);
    const double c = 1e17 * g;
    *fluenceAfterStep = c;
    return std::sqrt((((cu - mAfter) / hl * 0.66826 + 5.0523112e-6) * a + 6.0761276e-25 * c) * hl * 90903.3474633124 +
                     7.97249615600881 * o);
}

// Across the first step the shift is linear in fluence from (0, 0), so 40 % of the step's fluence
// must give 40 % of its shift.
TEST(Embrittlement, FirstStepMatchesTheEquations) {
    for (const Material& m : Materials) {
        SCOPED_TRACE(m.flux);
        SCOPED_TRACE(m.cu);
        double stepFluence = 0.0;
        const double stepShift = FirstStepShift(m, &stepFluence);
        ASSERT_GT(stepShift, 0.0);
        // Inside the first step the shift is interpolated from (0, 0).
        const double efpy = 0.4 * stepFluence / (SecondsPerEfpy * m.flux);
        EXPECT_NEAR(PredictEmbrittlement(m.temperature, m.flux, m.cu, m.ni, efpy), 0.4 * stepShift, 1e-9 * stepShift);
    }
}

TEST(Embrittlement, MatchesAnIndependentStepByStepEvaluation) {
    // Values of a separate implementation of the same equations (double precision, written apart from this
    // code); at 32 EFPY the flux of 5e11 takes about 1010 capped steps, the others about 202.
    struct Case {
        Material m;
        double efpy;
        double shift;
    };
    const Case cases[] = {{{288.0, 3e10, 0.16, 0.6}, 32.0, 77.58724766148535},
                          {{288.0, 3e10, 0.16, 0.6}, 48.0, 84.98003747137639},
                          {{288.0, 1e10, 0.03, 0.6}, 32.0, 10.171982163975136},
                          {{288.0, 5e11, 0.16, 0.6}, 32.0, 376.9147876994957},
                          {{290.0, 4e10, 0.10, 0.8}, 1.0, 10.57060609450456},
                          {{288.0, 3e10, 0.6, 0.6}, 32.0, 139.31066103085433}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shift);
        // The relative tolerance of 1e-9 allows for the two computations rounding differently.
        EXPECT_NEAR(PredictEmbrittlement(c.m.temperature, c.m.flux, c.m.cu, c.m.ni, c.efpy), c.shift, 1e-9 * c.shift);
    }
}

TEST(Embrittlement, CurvePointsEqualSingleEvaluations) {
    for (const Material& m : Materials) {
        SCOPED_TRACE(m.flux);
        SCOPED_TRACE(m.cu);
        ShiftCurve curve;
        // -5 marks any point the fill leaves unwritten, so a skipped point cannot pass as a zero.
        curve.Shift.fill(-5.0);
        PredictEmbrittlementCurve(curve, m.temperature, m.flux, m.cu, m.ni);
        EXPECT_EQ(curve.Shift[0], 0.0);
        for (std::size_t point = 0; point < ShiftCurvePointCount; ++point) {
            SCOPED_TRACE(ShiftCurveEfpy[point]);
            // Exact equality: each curve point must come from the same arithmetic as a single
            // call.
            EXPECT_EQ(curve.Shift[point],
                      PredictEmbrittlement(m.temperature, m.flux, m.cu, m.ni, ShiftCurveEfpy[point]));
            if (point > 0) {
                EXPECT_GT(curve.Shift[point], curve.Shift[point - 1]);
            }
        }
    }
}

TEST(Embrittlement, AWalkGivesTheSingleEvaluationAtEveryEfpyInAnyOrder) {
    // Whole years up, each asked twice; years inside one fluence step; then back down (the walk starts again)
    // and up past where it stopped.
    std::vector<double> years;
    // Each whole year is asked twice, so a repeated request at the walk's current EFPY must return
    // the same value.
    for (int j = 0; j <= 48; ++j) years.insert(years.end(), {double(j), double(j)});
    // Increments of 0.0004 stay within one fluence step and exercise interpolation inside it.
    for (double efpy = 7.0; efpy < 7.01; efpy += 0.0004) years.push_back(efpy);
    // 30.5 after 48 moves backwards; -1, 0 and 1e-9 probe the zero end; 47.99 and 48 move forward
    // again.
    years.insert(years.end(), {30.5, 30.25, 0.0, 2.0, -1.0, 47.99, 48.0, 1.0, 1e-9});
    std::vector<Material> materials(std::begin(Materials), std::end(Materials));
    // Reaches the step cap near 24 EFPY; and one flux for which the model gives nothing.
    materials.push_back({288.0, 6.6e14, 0.16, 0.6});
    materials.push_back({288.0, 0.0, 0.16, 0.6});
    for (const Material& m : materials) {
        SCOPED_TRACE(m.flux);
        SCOPED_TRACE(m.cu);
        EmbrittlementWalk walk;
        walk.Start(m.temperature, m.flux, m.cu, m.ni);
        for (double efpy : years) {
            SCOPED_TRACE(efpy);
            const double fresh = PredictEmbrittlement(m.temperature, m.flux, m.cu, m.ni, efpy);
            // The walk may keep state between calls, but that state must never change a result
            // compared with a fresh evaluation.
            ASSERT_EQ(walk.ShiftAt(efpy), fresh);
        }
    }
    // Starting again forgets the previous inputs.
    EmbrittlementWalk walk;
    walk.Start(288.0, 3e10, 0.16, 0.6);
    (void)walk.ShiftAt(40.0);
    // Start with other inputs; the next value must match a fresh call for the new material, with
    // nothing carried over from the first.
    walk.Start(288.0, 1e10, 0.03, 0.6);
    EXPECT_EQ(walk.ShiftAt(20.0), PredictEmbrittlement(288.0, 1e10, 0.03, 0.6, 20.0));
}

TEST(Embrittlement, CopperAboveHalfPercentCountsAsHalf) {
    for (double efpy : {1.0, 9.5, 48.0}) {
        SCOPED_TRACE(efpy);
        // 0.6 gives the same shift as 0.5 while 0.4 gives less, so the cap sits at 0.5.
        EXPECT_EQ(PredictEmbrittlement(288.0, 3e10, 0.6, 0.6, efpy), PredictEmbrittlement(288.0, 3e10, 0.5, 0.6, efpy));
        EXPECT_LT(PredictEmbrittlement(288.0, 3e10, 0.4, 0.6, efpy), PredictEmbrittlement(288.0, 3e10, 0.5, 0.6, efpy));
    }
    ShiftCurve high;
    ShiftCurve capped;
    PredictEmbrittlementCurve(high, 288.0, 3e10, 0.6, 0.6);
    PredictEmbrittlementCurve(capped, 288.0, 3e10, 0.5, 0.6);
    // The whole curves must match point for point, not only the sampled years.
    EXPECT_EQ(high.Shift, capped.Shift);
}

TEST(Embrittlement, NegativeContentsCountAsZero) {
    // Negative copper and nickel count as zero; even with nickel at zero, a positive shift
    // remains.
    EXPECT_EQ(PredictEmbrittlement(288.0, 3e10, -0.05, 0.6, 32.0), PredictEmbrittlement(288.0, 3e10, 0.0, 0.6, 32.0));
    EXPECT_EQ(PredictEmbrittlement(288.0, 3e10, 0.16, -0.2, 32.0), PredictEmbrittlement(288.0, 3e10, 0.16, 0.0, 32.0));
    EXPECT_GT(PredictEmbrittlement(288.0, 3e10, 0.16, -0.2, 32.0), 0.0);
}

TEST(Embrittlement, NoValueGivesZeroShift) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        const char* what;
        double temperature, flux, cu, ni, efpy;
    };
    // Each case has one bad input and otherwise typical values; with denorm_min, tau is 5e-11 and
    // the step's fluence underflows to 0.
    const Case cases[] = {{"zero flux", 288, 0.0, 0.16, 0.6, 32},
                          {"negative flux", 288, -3e10, 0.16, 0.6, 32},
                          {"flux whose step underflows", 288, std::numeric_limits<double>::denorm_min(), 0.16, 0.6, 32},
                          {"infinite flux", 288, inf, 0.16, 0.6, 32},
                          {"NaN flux", 288, nan, 0.16, 0.6, 32},
                          {"NaN temperature", nan, 3e10, 0.16, 0.6, 32},
                          {"NaN copper", 288, 3e10, nan, 0.6, 32},
                          {"infinite nickel", 288, 3e10, 0.16, inf, 32},
                          {"EFPY 0", 288, 3e10, 0.16, 0.6, 0},
                          {"negative EFPY", 288, 3e10, 0.16, 0.6, -3},
                          {"NaN EFPY", 288, 3e10, 0.16, 0.6, nan},
                          {"infinite EFPY", 288, 3e10, 0.16, 0.6, inf}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(PredictEmbrittlement(c.temperature, c.flux, c.cu, c.ni, c.efpy), 0.0);
        ShiftCurve curve;
        curve.Shift.fill(-5.0);
        PredictEmbrittlementCurve(curve, c.temperature, c.flux, c.cu, c.ni);
        // The curve takes no EFPY, so only the cases with a bad material input, all at EFPY 32,
        // must give a zero curve.
        if (c.efpy == 32) {
            // A value-initialized curve, all zeros.
            ShiftCurve zero{};
            EXPECT_EQ(curve.Shift, zero.Shift);
        }
    }
}

TEST(Embrittlement, AbsurdFluxEndsWithAFiniteShift) {
    // 1e30 n/(cm2 s) would need about 3e21 steps; the step cap ends the walk.
    const double single = PredictEmbrittlement(288.0, 1e30, 0.16, 0.6, 48.0);
    EXPECT_TRUE(std::isfinite(single));
    EXPECT_GE(single, 0.0);
    ShiftCurve curve;
    PredictEmbrittlementCurve(curve, 288.0, 1e30, 0.16, 0.6);
    // Shift[12] is the point at 48 EFPY, so the curve must end exactly where the capped single
    // evaluation does.
    EXPECT_EQ(curve.Shift[12], single);
    for (double shift : curve.Shift) EXPECT_TRUE(std::isfinite(shift));
}

TEST(Embrittlement, AttenuatesFluxThroughTheWall) {
    // The first argument is scaled by 1e9 and decays as exp(-0.24 x depth / 25.4): a depth of 25.4
    // gives e^-0.24, 254 gives e^-2.4, and zero flux stays zero.
    EXPECT_DOUBLE_EQ(AttenuateFlux(2.5, 0.0), 2.5e9);
    EXPECT_DOUBLE_EQ(AttenuateFlux(2.5, 25.4), 2.5e9 * std::exp(-0.24));
    EXPECT_DOUBLE_EQ(AttenuateFlux(1.0, 254.0), 1e9 * std::exp(-2.4));
    EXPECT_EQ(AttenuateFlux(0.0, 100.0), 0.0);
}

TEST(Embrittlement, InterpolatesTheCurveLinearlyAndHoldsItBeyondTheEnds) {
    ShiftCurve curve;
    // Setting Shift to 3 x point^2 over the EFPY points 0, 1, 1.5, 3, 6, ..., 40, 48 makes each
    // interpolated value easy to check by hand.
    for (std::size_t point = 0; point < ShiftCurvePointCount; ++point) curve.Shift[point] = 3.0 * point * point;
    for (std::size_t point = 0; point < ShiftCurvePointCount; ++point)
        EXPECT_EQ(InterpolateShift(curve, ShiftCurveEfpy[point]), curve.Shift[point]);
    EXPECT_DOUBLE_EQ(InterpolateShift(curve, 0.5), 1.5);              // (0,0)-(1,3)
    // 2.0 lies one third of the way from 1.5 to 3, giving 12 + 15 / 3 = 17.
    EXPECT_DOUBLE_EQ(InterpolateShift(curve, 2.0), 12.0 + 15.0 / 3.0);  // (1.5,12)-(3,27)
    // 44 lies halfway from 40 to 48, giving 363 + 34.5 = 397.5.
    EXPECT_DOUBLE_EQ(InterpolateShift(curve, 44.0), 363.0 + 69.0 / 2.0);  // (40,363)-(48,432)
    // Beyond 48 the last point is held; below 0, and for NaN, the result is 0.
    EXPECT_EQ(InterpolateShift(curve, 60.0), 432.0);
    EXPECT_EQ(InterpolateShift(curve, -1.0), 0.0);
    EXPECT_EQ(InterpolateShift(curve, std::numeric_limits<double>::quiet_NaN()), 0.0);

    std::array<double, WholeEfpyCount> whole{};
    // One value per whole EFPY from 0, each equal to interpolating at that year; years 6 and 48
    // fall exactly on curve points 4 and 12.
    ShiftAtWholeEfpy(curve, whole);
    for (std::size_t efpy = 0; efpy < WholeEfpyCount; ++efpy)
        EXPECT_EQ(whole[efpy], InterpolateShift(curve, static_cast<double>(efpy))) << efpy;
    EXPECT_EQ(whole[6], curve.Shift[4]);
    EXPECT_EQ(whole[48], curve.Shift[12]);
}

TEST(Embrittlement, WholeEfpyShiftsOfARealCurveRise) {
    ShiftCurve curve;
    // Flux attenuated from 30 at depth 40, a realistic in-wall material.
    PredictEmbrittlementCurve(curve, 288.0, AttenuateFlux(30.0, 40.0), 0.16, 0.6);
    std::array<double, WholeEfpyCount> whole{};
    ShiftAtWholeEfpy(curve, whole);
    EXPECT_EQ(whole[0], 0.0);
    // After year 0, each whole EFPY gives a strictly higher shift.
    for (std::size_t efpy = 1; efpy < WholeEfpyCount; ++efpy) EXPECT_GT(whole[efpy], whole[efpy - 1]) << efpy;
}

TEST(Embrittlement, FillsACurveWithTheSamePoints) {
    ShiftCurve shifts;
    PredictEmbrittlementCurve(shifts, 288.0, 3e10, 0.16, 0.6);
    Curve curve;
    // The model fill must drop this point and leave exactly the 13 model points.
    curve.AppendPoint(99.0, 99.0);  // an earlier content is dropped
    PredictEmbrittlementCurve(curve, 288.0, 3e10, 0.16, 0.6);
    ASSERT_EQ(curve.Count, 13);
    std::array<double, WholeEfpyCount> whole{};
    ShiftAtWholeEfpy(shifts, whole);
    // segment is a hint carried from one call to the next; the ascending EFPY let it advance
    // through the curve.
    int segment = 0;
    for (std::size_t point = 0; point < ShiftCurvePointCount; ++point) {
        EXPECT_EQ(curve.XValues[point], ShiftCurveEfpy[point]);
        EXPECT_EQ(curve.YValues[point], shifts.Shift[point]);
    }
    for (std::size_t efpy = 0; efpy < WholeEfpyCount; ++efpy)
        EXPECT_EQ(curve.InterpolateCurve(segment, static_cast<double>(efpy), 0, 0), whole[efpy]) << efpy;
}

TEST(Embrittlement, ReadsSamplesOrZero) {
    const std::vector<double> samples = {0.1, 0.2, 0.3};
    EXPECT_EQ(SampleOrZero(samples, 0), 0.1);
    EXPECT_EQ(SampleOrZero(samples, 2), 0.3);
    // An index past the end, a negative index or an empty vector gives 0 rather than reading out
    // of range.
    EXPECT_EQ(SampleOrZero(samples, 3), 0.0);
    EXPECT_EQ(SampleOrZero(samples, -1), 0.0);
    EXPECT_EQ(SampleOrZero({}, 0), 0.0);
}

}  // namespace
}  // namespace vorlik
