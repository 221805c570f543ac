#include "random/LatinHypercube.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace vorlik {
namespace {

std::vector<double> Midpoints(int n) {
    std::vector<double> points;
    for (int j = 0; j < n; ++j) points.push_back((j + 0.5) / n);
    return points;
}

TEST(LatinHypercube, StrataArePermutedMidpoints) {
    const struct {
        int n;
        int k;
        int strata;
        int dimensions;
    } cases[] = {
        {4, 1, 4, 1},       {2048, 2, 2048, 2}, {2049, 1, 1024, 1}, {4096, 1, 2048, 1},
        {5000, 1, 1250, 1}, {10000, 1, 1250, 1}, {7, 12, 7, 8},     {7, 8, 7, 8},
        {3, 0, 3, 0},       {1, 3, 1, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.n);
        SCOPED_TRACE(c.k);
        RandomEngine engine;
        LatinHypercubeStrata strata;
        SetupLatinHypercube(strata, c.n, c.k, engine);
        EXPECT_EQ(strata.StratumCount, c.strata);
        EXPECT_EQ(strata.DimensionCount, c.dimensions);
        for (int d = 0; d < kLatinHypercubeMaxDimensions; ++d) {
            const std::vector<double>& dimension = strata.Strata[static_cast<size_t>(d)];
            if (d >= c.dimensions) {
                EXPECT_TRUE(dimension.empty());
                continue;
            }
            ASSERT_EQ(dimension.size(), static_cast<size_t>(c.strata) + 1);
            EXPECT_EQ(dimension.back(), 0.0);
            std::vector<double> sorted(dimension.begin(), dimension.end() - 1);
            std::sort(sorted.begin(), sorted.end());
            EXPECT_EQ(sorted, Midpoints(c.strata));
        }
    }
}

TEST(LatinHypercube, KnownShuffleOfAFreshEngine) {
    RandomEngine engine;
    LatinHypercubeStrata strata;
    SetupLatinHypercube(strata, 4, 1, engine);
    const std::vector<double> expected = {0.125, 0.875, 0.375, 0.625, 0.0};
    EXPECT_EQ(strata.Strata[0], expected);
}

TEST(LatinHypercube, SingleStratumDoesNotAdvanceTheEngine) {
    RandomEngine engine;
    const RandomEngine before = engine;
    LatinHypercubeStrata strata;
    SetupLatinHypercube(strata, 1, 3, engine);
    EXPECT_TRUE(engine == before);
    EXPECT_EQ(strata.Strata[2], (std::vector<double>{0.5, 0.0}));
}

TEST(LatinHypercube, RefillingEmptiesEarlierArrays) {
    RandomEngine engine;
    LatinHypercubeStrata strata;
    SetupLatinHypercube(strata, 10, 5, engine);
    SetupLatinHypercube(strata, 3, 2, engine);
    EXPECT_EQ(strata.Strata[1].size(), 4u);
    EXPECT_TRUE(strata.Strata[2].empty());
    EXPECT_TRUE(strata.Strata[4].empty());
}

TEST(LatinHypercube, NonPositiveCountGivesNoStrata) {
    for (int n : {0, -1, -100000}) {
        SCOPED_TRACE(n);
        RandomEngine engine;
        LatinHypercubeStrata strata;
        SetupLatinHypercube(strata, n, 2, engine);
        EXPECT_TRUE(strata.Strata[0].empty());
        EXPECT_EQ(LatinHypercubeProbability(strata, 0, 0, engine), -1.0);
    }
}

TEST(LatinHypercube, ShuffleUsesTheBoundEngine) {
    RandomEngine bound(3);
    RandomEngine copy(3);
    LatinHypercubeStrata a;
    LatinHypercubeStrata b;
    {
        ScopedRandomEngine bind(bound);
        SetupLatinHypercube(a, 50, 2);
    }
    SetupLatinHypercube(b, 50, 2, copy);
    EXPECT_EQ(a.Strata[0], b.Strata[0]);
    EXPECT_EQ(a.Strata[1], b.Strata[1]);
    EXPECT_TRUE(bound == copy);
}

TEST(LatinHypercube, CallersProbabilityStaysInsideItsStratum) {
    RandomEngine engine(99);
    LatinHypercubeStrata strata;
    const int n = 16;
    SetupLatinHypercube(strata, n, 2, engine);
    for (int i = 0; i < 3 * n; ++i) {
        const double midpoint = strata.Strata[1][static_cast<size_t>(i % n)];
        const double p = LatinHypercubeProbability(strata, 1, i, engine);
        EXPECT_GT(p, 0.0);
        EXPECT_LT(p, 1.0);
        EXPECT_GE(p, midpoint - 0.499 / n);
        EXPECT_LT(p, midpoint + 0.499 / n);
    }
    // Samples beyond the strata reuse them cyclically.
    RandomEngine a(5);
    RandomEngine b(5);
    EXPECT_EQ(LatinHypercubeProbability(strata, 0, 3, a), LatinHypercubeProbability(strata, 0, 3 + n, b));
    EXPECT_EQ(LatinHypercubeProbability(strata, 8, 0, a), -1.0);
}

// The jitter is uniform over the middle 0.998 of the stratum, on both sides of its midpoint. In units of a
// stratum width the offset from the midpoint is then uniform on (-0.499, 0.499): mean 0, variance
// 0.998^2 / 12 = 0.0830, and over 1000 draws some offsets come within 0.05 of either end. The standard error
// of the mean of 1000 offsets is 0.288 / sqrt(1000) = 0.0091, that of their variance 0.998^2 / sqrt(180 * 1000)
// = 0.0023; the tolerances are four of them.
TEST(LatinHypercube, JitterSpreadsOverTheWholeStratum) {
    RandomEngine engine(2024);
    LatinHypercubeStrata strata;
    const int n = 8;
    const int rounds = 1000;
    SetupLatinHypercube(strata, n, 1, engine);
    std::vector<std::vector<double>> offsets(n);
    for (int i = 0; i < n * rounds; ++i) {
        const double p = LatinHypercubeProbability(strata, 0, i, engine);
        // The stratum of sample i by its shuffled midpoint (j + 0.5) / n.
        const int j = static_cast<int>(std::lround(strata.Strata[0][static_cast<size_t>(i % n)] * n - 0.5));
        ASSERT_GE(p, static_cast<double>(j) / n);
        ASSERT_LT(p, static_cast<double>(j + 1) / n);
        offsets[static_cast<size_t>(j)].push_back(p * n - (j + 0.5));
    }
    for (int j = 0; j < n; ++j) {
        SCOPED_TRACE(j);
        const std::vector<double>& u = offsets[static_cast<size_t>(j)];
        ASSERT_EQ(u.size(), static_cast<size_t>(rounds));
        double sum = 0.0;
        double squares = 0.0;
        for (double x : u) {
            sum += x;
            squares += x * x;
        }
        const double mean = sum / rounds;
        EXPECT_NEAR(mean, 0.0, 0.037);
        EXPECT_NEAR(squares / rounds - mean * mean, 0.998 * 0.998 / 12.0, 0.0093);
        EXPECT_LT(*std::min_element(u.begin(), u.end()), -0.45);
        EXPECT_GT(*std::max_element(u.begin(), u.end()), 0.45);
        EXPECT_GE(*std::min_element(u.begin(), u.end()), -0.499 - 1e-12);
        EXPECT_LE(*std::max_element(u.begin(), u.end()), 0.499 + 1e-12);
    }
}

}  // namespace
}  // namespace vorlik
