#include "random/Curve.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <vector>

namespace vorlik {
namespace {

Curve Points(const std::vector<std::pair<double, double>>& points) {
    Curve curve;
    curve.ResetCurve();
    for (const auto& [x, y] : points) curve.AppendPoint(x, y);
    return curve;
}

TEST(CurveTest, NewCurveIsEmptyAndUsable) {
    Curve curve;
    EXPECT_EQ(curve.Count, 0);
    EXPECT_EQ(curve.Capacity, 10);
    int segment = 0;
    EXPECT_EQ(curve.InterpolateCurve(segment, 3.0, 0, 0), 0.0);
    EXPECT_EQ(curve.InterpolateCurve(segment, 3.0, 1, 0), 0.0);
    EXPECT_EQ(curve.IntegrateCurve(10.0, 0.0), 0.0);
    curve.SetPoint(1.0, 2.0);
    EXPECT_EQ(curve.Count, 1);
    Curve appended;
    appended.AppendPoint(4.0, 5.0);
    EXPECT_EQ(appended.Count, 1);
    EXPECT_EQ(appended.YValues[0], 5.0);
}

TEST(CurveTest, AppendGrowsByTen) {
    Curve curve;
    curve.ResetCurve();
    std::vector<int> capacities;
    for (int i = 0; i < 12; ++i) {
        curve.AppendPoint(i, i);
        capacities.push_back(curve.Capacity);
    }
    const std::vector<int> expected = {10, 20, 20, 20, 20, 20, 20, 20, 20, 20, 20, 30};
    EXPECT_EQ(capacities, expected);
    EXPECT_EQ(curve.XValues.size(), 30u);
}

TEST(CurveTest, OnePointCurveIsConstant) {
    Curve curve = Points({{3, 7}});
    for (double x : {-10.0, 3.0, 2.9, 3.1, 100.0}) {
        SCOPED_TRACE(x);
        int segment = 0;
        EXPECT_EQ(curve.InterpolateCurve(segment, x, 0, 0), 7.0);
        EXPECT_EQ(curve.InterpolateCurve(segment, x, 1, 1), 7.0);
    }
}

TEST(CurveTest, InterpolationWithACallerHeldSegment) {
    Curve curve = Points({{0, 0}, {10, 100}, {20, 0}});
    int segment = 0;
    EXPECT_DOUBLE_EQ(curve.InterpolateCurve(segment, 5, 0, 0), 50.0);
    EXPECT_EQ(segment, 0);
    EXPECT_DOUBLE_EQ(curve.InterpolateCurve(segment, 15, 0, 0), 50.0);
    EXPECT_EQ(segment, 1);
    // The walk never moves back: the line of segment 1 is extended to x = 5.
    EXPECT_DOUBLE_EQ(curve.InterpolateCurve(segment, 5, 0, 0), 150.0);
    EXPECT_DOUBLE_EQ(curve.InterpolateCurve(segment, 20, 0, 0), 0.0);
    EXPECT_DOUBLE_EQ(curve.InterpolateCurve(segment, 25, 0, 0), 0.0);
    EXPECT_DOUBLE_EQ(curve.InterpolateCurve(segment, -5, 0, 0), 0.0);
    int stale = 7;  // beyond the last point
    EXPECT_DOUBLE_EQ(curve.InterpolateCurve(stale, 15, 0, 0), 0.0);
    int negative = -3;
    EXPECT_DOUBLE_EQ(curve.InterpolateCurve(negative, 15, 0, 0), 50.0);
}

TEST(CurveTest, BisectionGivesTheScansValueOnAscendingCurves) {
    std::mt19937 engine(11);
    std::uniform_real_distribution<double> uniform(0.0, 1.0);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    for (int count : {0, 1, 2, 3, 17, 56}) {
        for (bool repeats : {false, true}) {
            SCOPED_TRACE(testing::Message() << count << " points, repeated x " << repeats);
            Curve curve;
            double x = -3.0;
            for (int i = 0; i < count; ++i) {
                // Repeated x make vertical steps; the scan takes the first segment to their right.
                if (!(repeats && i % 4 == 2)) x += 0.1 + uniform(engine);
                curve.AppendPoint(x, 100.0 * uniform(engine) - 50.0);
            }
            std::vector<double> asks = {nan, -1e300, 1e300};
            for (int i = 0; i < count; ++i) {
                const double at = curve.XValues[static_cast<size_t>(i)];
                asks.insert(asks.end(), {at, std::nextafter(at, -1e300), std::nextafter(at, 1e300)});
            }
            for (int i = 0; i < 200; ++i) asks.push_back(-4.0 + (x + 5.0) * uniform(engine));
            for (double ask : asks) {
                SCOPED_TRACE(ask);
                const double scan = curve.InterpolateLinear(ask);
                const double bisection = curve.InterpolateAscending(ask);
                EXPECT_TRUE(bisection == scan || (std::isnan(scan) && std::isnan(bisection))) << bisection << " " << scan;
            }
        }
    }
}

TEST(CurveTest, TrapezoidIntegral) {
    Curve curve = Points({{0, 1}, {10, 1}});
    const struct {
        double a;
        double b;
        double expected;
    } cases[] = {
        {10, 0, 10},  {0, 10, -10}, {5, -5, 10},  // extended below the first point
        {15, 5, 5},                               // nothing above the last point
        {20, 15, 0},  {15, 20, 0},  {10, 10, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.a);
        SCOPED_TRACE(c.b);
        EXPECT_DOUBLE_EQ(curve.IntegrateCurve(c.a, c.b), c.expected);
    }

    Curve ramp = Points({{0, 0}, {10, 10}, {20, 0}});
    EXPECT_DOUBLE_EQ(ramp.IntegrateCurve(20, 0), 100.0);
    EXPECT_DOUBLE_EQ(ramp.IntegrateCurve(15, 5), 75.0);
    EXPECT_DOUBLE_EQ(ramp.IntegrateCurve(30, 15), 12.5);

    Curve single = Points({{3, 2}});
    EXPECT_DOUBLE_EQ(single.IntegrateCurve(4, 1), 6.0);
    EXPECT_DOUBLE_EQ(single.IntegrateCurve(1, 4), -6.0);
}

TEST(CurveTest, SetPointKeepsXOrder) {
    Curve curve = Points({{0, 0}, {10, 10}});
    curve.SetPoint(5, 1);
    EXPECT_EQ(curve.Count, 3);
    EXPECT_EQ(curve.XValues[1], 5.0);
    EXPECT_EQ(curve.YValues[1], 1.0);
    curve.SetPoint(5.00000000001, 2);
    EXPECT_EQ(curve.Count, 3);
    EXPECT_EQ(curve.XValues[1], 5.00000000001);
    EXPECT_EQ(curve.YValues[1], 2.0);
    curve.SetPoint(20, 3);
    curve.SetPoint(-1, 4);
    EXPECT_EQ(curve.Count, 5);
    EXPECT_EQ(std::vector<double>(curve.XValues.begin(), curve.XValues.begin() + 5),
              (std::vector<double>{-1, 0, 5.00000000001, 10, 20}));
    curve.InsertPoint(-1);
    curve.InsertPoint(6);
    EXPECT_EQ(curve.Count, 5);
}

TEST(CurveTest, SortByX) {
    Curve curve = Points({{3, 30}, {1, 10}, {2, 20}});
    curve.SortByX();
    EXPECT_EQ(std::vector<double>(curve.XValues.begin(), curve.XValues.begin() + 3),
              (std::vector<double>{1, 2, 3}));
    EXPECT_EQ(std::vector<double>(curve.YValues.begin(), curve.YValues.begin() + 3),
              (std::vector<double>{10, 20, 30}));
}

TEST(CurveTest, PolynomialFits) {
    Curve line = Points({{1, 3}, {3, 7}});
    line.FitPolynomial();
    EXPECT_NEAR(line.Coefficients[3], 2.0, 1e-12);
    EXPECT_NEAR(line.Coefficients[4], 1.0, 1e-12);
    EXPECT_EQ(line.Coefficients[0], 0.0);
    EXPECT_EQ(line.Coefficients[1], 0.0);
    EXPECT_EQ(line.Coefficients[2], 0.0);

    Curve quartic;
    for (int i = 0; i < 7; ++i) {
        const double x = i * 0.5;
        quartic.AppendPoint(x, x * x * x * x - 2 * x + 1);
    }
    int segment = 0;
    EXPECT_NEAR(quartic.InterpolateCurve(segment, 1.25, 1, 0), std::pow(1.25, 4) - 2.5 + 1, 1e-9);
    // Clamped to the last point unless asked otherwise.
    EXPECT_NEAR(quartic.InterpolateCurve(segment, 4.0, 1, 0), 81 - 6 + 1, 1e-8);
    EXPECT_NEAR(quartic.InterpolateCurve(segment, 4.0, 1, 1), 256 - 8 + 1, 1e-7);

    Curve sameX = Points({{2, 1}, {2, 3}});
    sameX.FitPolynomial();
    for (double c : sameX.Coefficients) EXPECT_TRUE(std::isfinite(c));
    EXPECT_NEAR(sameX.Coefficients[4], 2.0, 1e-12);
}

}  // namespace
}  // namespace vorlik
