#include "analysis/FailureDepth.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace vorlik {
namespace {

const WallGeometry Wall = {2000.0, 5.0, 200.0};  // cap 5 + 0.8 x 200 = 165 mm

TEST(FailureDepth, ClosedForm) {
    // ((1000 x 205) - 15 sqrt(3) x 1995) / (1000 + 15 sqrt(3))
    EXPECT_NEAR(PlasticCollapseDepth(1000.0, 15.0, Wall), 149.2897, 5e-5);
    EXPECT_EQ(FailureDepthCap(Wall), 165.0);
}

TEST(FailureDepth, NeverExceedsTheCap) {
    EXPECT_EQ(PlasticCollapseDepth(1000.0, 0.0, Wall), 165.0);  // unloaded: formula gives c + b
    EXPECT_EQ(PlasticCollapseDepth(1000.0, 1.0, Wall), 165.0);
    EXPECT_LT(PlasticCollapseDepth(1000.0, 30.0, Wall), PlasticCollapseDepth(1000.0, 15.0, Wall));
}

TEST(FailureDepth, LoadThatCannotCollapseTheLigamentGivesTheCap) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        const char* what;
        double strength, pressure;
    };
    const Case cases[] = {{"no strength, no pressure", 0.0, 0.0},
                          {"suction beyond the strength", 100.0, -100.0},
                          {"NaN strength", nan, 15.0},
                          {"NaN pressure", 1000.0, nan},
                          {"infinite pressure", 1000.0, inf}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(PlasticCollapseDepth(c.strength, c.pressure, Wall), 165.0);
    }
    // Without strength any pressure collapses the wall at once.
    EXPECT_LT(PlasticCollapseDepth(0.0, 15.0, Wall), 0.0);
}

TEST(FailureDepth, WallWithoutFiniteDimensionsGivesZero) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_EQ(PlasticCollapseDepth(1000.0, 15.0, {2000.0, nan, 200.0}), 0.0);
    EXPECT_EQ(PlasticCollapseDepth(1000.0, 15.0, {nan, 5.0, 200.0}), 0.0);
    std::vector<double> depths(3, -7.0);
    const std::vector<double> pressure = {15.0};
    const std::vector<double> strength = {1000.0};
    EXPECT_EQ(ComputeFailureDepths({nan, 5.0, 200.0}, 0, 2, pressure, strength, depths), 0.0);
    EXPECT_EQ(depths, std::vector<double>(3, 0.0));
}

TEST(FailureDepth, RunningMinimumFromTheLastStepBack) {
    // Pressure rises then falls; strength falls as the wall cools.
    const std::vector<double> pressure = {0.0, 5.0, 15.0, 25.0, 10.0, 2.0};
    const std::vector<double> strength = {1100.0, 1050.0, 1000.0, 1000.0, 900.0, 900.0};
    std::vector<double> depths(6, -7.0);
    const double result = ComputeFailureDepths(Wall, 1, 4, pressure, strength, depths);
    EXPECT_EQ(depths[0], -7.0);  // outside the window: untouched
    EXPECT_EQ(depths[5], -7.0);
    double expected = 165.0;
    for (int step = 4; step >= 1; --step) {
        expected = std::min(expected, PlasticCollapseDepth(strength[step], pressure[step], Wall));
        EXPECT_EQ(depths[step], expected) << step;
        if (step < 4) {
            EXPECT_LE(depths[step], depths[step + 1]);
        }
        EXPECT_LE(depths[step], 165.0);
    }
    EXPECT_EQ(depths[1], PlasticCollapseDepth(1000.0, 25.0, Wall));  // the peak of the later steps
    EXPECT_EQ(result, depths[1]);
}

TEST(FailureDepth, EmptyWindowGivesTheCap) {
    std::vector<double> depths(2, -7.0);
    const std::vector<double> values = {15.0, 15.0};
    EXPECT_EQ(ComputeFailureDepths(Wall, 1, 0, values, values, depths), 165.0);
    EXPECT_EQ(depths, std::vector<double>(2, -7.0));
}

TEST(FailureDepth, ShortInputsReadTheirLastEntryAndEmptyOnesZero) {
    std::vector<double> depths(4, -7.0);
    const std::vector<double> onePressure = {15.0};
    const std::vector<double> oneStrength = {1000.0};
    EXPECT_NEAR(ComputeFailureDepths(Wall, 0, 3, onePressure, oneStrength, depths), 149.2897, 5e-5);
    for (double depth : depths) EXPECT_NEAR(depth, 149.2897, 5e-5);

    // No pressure given: pressure 0, nothing collapses.
    std::vector<double> unloaded(2, -7.0);
    EXPECT_EQ(ComputeFailureDepths(Wall, 0, 1, {}, oneStrength, unloaded), 165.0);
    EXPECT_EQ(unloaded, std::vector<double>(2, 165.0));

    // A window longer than the output array writes only what fits.
    std::vector<double> small(2, -7.0);
    ComputeFailureDepths(Wall, 0, 5, onePressure, oneStrength, small);
    EXPECT_NEAR(small[1], 149.2897, 5e-5);
}

// The formula's depth is not above 0 from p = (Y + U)(c + b) / (sqrt(3)(R - c)): for Y + U = 1000 MPa,
// 1000 x 205 / (sqrt(3) x 1995) = 59.32672 MPa.
TEST(FailureDepth, TheIntactWallCollapsesFromTheHandDerivedPressure) {
    EXPECT_FALSE(IntactWallCollapses(1000.0, 59.3267, Wall));
    EXPECT_TRUE(IntactWallCollapses(1000.0, 59.3268, Wall));
    EXPECT_GT(PlasticCollapseDepth(1000.0, 59.3267, Wall), 0.0);
    EXPECT_LE(PlasticCollapseDepth(1000.0, 59.3268, Wall), 0.0);
    EXPECT_TRUE(IntactWallCollapses(1000.0, 1e4, Wall));
    EXPECT_TRUE(IntactWallCollapses(0.0, 15.0, Wall));  // no strength: any pressure
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        const char* what;
        double strength, pressure;
        WallGeometry wall;
    };
    const Case holds[] = {{"unloaded", 1000.0, 0.0, Wall},
                          {"suction", 1000.0, -200.0, Wall},
                          {"suction beyond the strength", 100.0, -100.0, Wall},
                          {"no strength, no pressure", 0.0, 0.0, Wall},
                          {"NaN strength", nan, 15.0, Wall},
                          {"NaN pressure", 1000.0, nan, Wall},
                          {"infinite pressure", 1000.0, inf, Wall},
                          {"wall without a finite radius", 1000.0, 100.0, {nan, 5.0, 200.0}},
                          {"wall without a finite cladding", 1000.0, 100.0, {2000.0, inf, 200.0}}};
    for (const Case& c : holds) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(IntactWallCollapses(c.strength, c.pressure, c.wall));
    }
}

TEST(FailureDepth, TheEarliestStepOfTheWindowWhoseWallCollapsesIsNoted) {
    // 70 and 75 MPa collapse a wall of Y + U = 1000 MPa (above 59.33), 60 MPa one of 1000 MPa only in the
    // weld metal, whose Y + U here is 1000 against the base metal's 5000.
    const std::vector<double> pressure = {80.0, 10.0, 70.0, 10.0, 75.0, 10.0};
    const auto steps = [&](double baseStrength) {
        return [&pressure, baseStrength](int step) {
            return FailureDepthStep{pressure[static_cast<std::size_t>(step)], baseStrength, 1000.0};
        };
    };
    const struct {
        int first, last;
        bool found;
        int step;
        double pressure;
    } cases[] = {{1, 5, true, 2, 70.0}, {3, 5, true, 4, 75.0}, {0, 5, true, 0, 80.0}, {5, 5, false, 0, 0.0},
                 {3, 3, false, 0, 0.0}, {4, 3, false, 0, 0.0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.first << ".." << c.last);
        for (double baseStrength : {1000.0, 5000.0}) {
            std::vector<double> base(6, -7.0), weld(6, -7.0), baseAlone(6, -7.0), weldAlone(6, -7.0);
            double baseDepth = 0.0, weldDepth = 0.0, baseDepthAlone = 0.0, weldDepthAlone = 0.0;
            WallCollapse collapse;
            ComputeFailureDepthsOf(Wall, c.first, c.last, steps(baseStrength), base, weld, baseDepth, weldDepth,
                                   &collapse);
            EXPECT_EQ(collapse.Found, c.found);
            if (c.found) {
                EXPECT_EQ(collapse.Step, c.step);
                EXPECT_EQ(collapse.Pressure, c.pressure);
            }
            // Noting the collapse changes no depth.
            ComputeFailureDepthsOf(Wall, c.first, c.last, steps(baseStrength), baseAlone, weldAlone,
                                   baseDepthAlone, weldDepthAlone);
            EXPECT_EQ(base, baseAlone);
            EXPECT_EQ(weld, weldAlone);
            EXPECT_EQ(baseDepth, baseDepthAlone);
            EXPECT_EQ(weldDepth, weldDepthAlone);
        }
    }
}

}  // namespace
}  // namespace vorlik
