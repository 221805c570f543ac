#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "analysis/MonteCarlo.h"
#include "platform/NumberText.h"

namespace vorlik {
namespace {

// Survival of sample s at EFPY j: 1 - (s + 1) / (n + 1) scaled by (j + 1) / 49, in a scrambled sample
// order so that the sort has work to do.
double Survival(int rank, int n, int j) { return 1.0 - (rank + 1.0) / (n + 1.0) * (j + 1.0) / 49.0; }

SampleTable Ramp(int n) {
    SampleTable table;
    table.Resize(n);
    for (int j = 0; j < 49; ++j) {
        std::span<double> row = table.Row(j);
        for (int s = 0; s < n; ++s) {
            const int rank = (s * 7919) % n;
            row[static_cast<std::size_t>(s)] = Survival(rank, n, j);
        }
    }
    return table;
}

TEST(SampleStatisticsTest, PercentilesReadSortedEntries50_10_1ForThousandSamples) {
    const int n = 1000;  // 7919 is prime, so the scramble is a permutation
    SampleTable table = Ramp(n);
    std::vector<double> means(49);
    for (int j = 0; j < 49; ++j) {
        double sum = 0.0;
        for (double v : table.Row(j)) sum += 1.0 - v;
        means[static_cast<std::size_t>(j)] = sum / n;
    }
    ProbabilityStatistics stats;
    ComputeSampleStatistics(table, stats);
    for (int j : {0, 1, 20, 48}) {
        SCOPED_TRACE(j);
        const auto cpiOfRank = [&](int rank) { return 1.0 - Survival(rank, n, j); };
        // Sorted ascending survival: entry k holds the sample of rank n - 1 - k.
        EXPECT_EQ(stats.Mean[static_cast<std::size_t>(j)], means[static_cast<std::size_t>(j)]);
        EXPECT_EQ(stats.P95[static_cast<std::size_t>(j)], cpiOfRank(n - 1 - 50));
        EXPECT_EQ(stats.P99[static_cast<std::size_t>(j)], cpiOfRank(n - 1 - 10));
        EXPECT_EQ(stats.P999[static_cast<std::size_t>(j)], cpiOfRank(n - 1 - 1));
        const std::span<const double> row = table.Row(j);
        EXPECT_TRUE(std::is_sorted(row.begin(), row.end()));
    }
}

TEST(SampleStatisticsTest, FewSamplesGiveTheLargestValue) {
    struct Case {
        int n;
        bool p95Largest;
        bool p99Largest;
    };
    for (const Case c : {Case{5, true, true}, Case{19, true, true}, Case{50, false, true}, Case{99, false, true},
                         Case{500, false, false}}) {
        SCOPED_TRACE(c.n);
        SampleTable table = Ramp(c.n);
        ProbabilityStatistics stats;
        ComputeSampleStatistics(table, stats);
        const double largest = 1.0 - table.Row(48)[0];
        EXPECT_EQ(stats.P999[48], largest);
        EXPECT_EQ(stats.P99[48] == largest, c.p99Largest);
        EXPECT_EQ(stats.P95[48] == largest, c.p95Largest);
    }
}

TEST(SampleStatisticsTest, PercentilesAreKeptNonDecreasingFromEfpyTwoButMeansAreNot) {
    SampleTable table;
    table.Resize(4);
    // CPI of the one largest sample per EFPY: 0.5, 0.2, 0.4, 0.1, then 0.1 onwards.
    const double largest[] = {0.5, 0.2, 0.4, 0.1};
    for (int j = 0; j < 49; ++j) {
        std::span<double> row = table.Row(j);
        for (double& v : row) v = 1.0;
        row[2] = 1.0 - (j < 4 ? largest[j] : 0.1);
    }
    ProbabilityStatistics stats;
    ComputeSampleStatistics(table, stats);
    EXPECT_DOUBLE_EQ(stats.P95[0], 0.5);
    EXPECT_DOUBLE_EQ(stats.P95[1], 0.2);  // EFPY 1 is not compared with EFPY 0
    EXPECT_DOUBLE_EQ(stats.P95[2], 0.4);
    EXPECT_DOUBLE_EQ(stats.P95[3], 0.4);
    EXPECT_DOUBLE_EQ(stats.P999[48], 0.4);
    EXPECT_DOUBLE_EQ(stats.Mean[3], 0.1 / 4);
    EXPECT_DOUBLE_EQ(stats.Mean[2], 0.4 / 4);
}

TEST(SampleStatisticsTest, ValuesThatAreNotFiniteNeverReachTheSort) {
    SampleTable table;
    table.Resize(3);
    for (int j = 0; j < 49; ++j) {
        std::span<double> row = table.Row(j);
        row[0] = std::nan("");
        row[1] = 0.25;
        row[2] = INFINITY;
    }
    ProbabilityStatistics stats;
    ComputeSampleStatistics(table, stats);
    EXPECT_DOUBLE_EQ(stats.Mean[10], 0.75 / 3);
    EXPECT_DOUBLE_EQ(stats.P95[10], 0.75);
    EXPECT_EQ(table.Row(10)[2], 1.0);
}

TEST(SampleStatisticsTest, LogTableOfThousandSamplesHas51RowsFrom100To95) {
    SampleTable initiation = Ramp(1000);
    SampleTable failure = Ramp(1000);
    for (double& v : failure.Row(48)) v = 1.0 - (1.0 - v) / 2.0;
    ProbabilityStatistics a;
    ProbabilityStatistics b;
    ComputeSampleStatistics(initiation, a);
    ComputeSampleStatistics(failure, b);
    const std::vector<std::string> lines = PercentileTableLines(initiation, failure);
    ASSERT_EQ(lines.size(), 52u);
    EXPECT_EQ(lines[0], "      Percentile Table 100-95 at last EFPY");
    for (int k = 0; k <= 50; ++k) {
        const std::string label = CFormat("%5.1f", 100.0 - 0.1 * k);
        EXPECT_EQ(
            lines[static_cast<std::size_t>(k + 1)],
            label + CFormat(" Percentile CPI = %g CPF = %g", 1.0 - initiation.Row(48)[static_cast<std::size_t>(k)],
                            1.0 - failure.Row(48)[static_cast<std::size_t>(k)]));
    }
    EXPECT_EQ(lines[1].substr(0, 17), "100.0 Percentile ");
    EXPECT_EQ(lines[51].substr(0, 17), " 95.0 Percentile ");
    EXPECT_EQ(lines[1], "100.0 Percentile CPI = " + FormatG(1000.0 / 1001.0) + " CPF = " + FormatG(500.0 / 1001.0));
}

TEST(SampleStatisticsTest, SmallSampleTableStopsAtItsLastEntry) {
    SampleTable initiation = Ramp(10);
    SampleTable failure = Ramp(10);
    const std::vector<std::string> lines = PercentileTableLines(initiation, failure);
    ASSERT_EQ(lines.size(), 2u);  // 50 * 10 / 1000 = 0: the 100 % row only
    EXPECT_EQ(lines[1].substr(0, 5), "100.0");
}

// Each percentile is carried forward from its own value at the EFPY before. With n samples the percentiles
// read sorted entries 50 n / 1000, 10 n / 1000 and n / 1000: for 20 samples entries 1, 0, 0 (the second
// largest CPI, then the largest twice), for 100 samples entries 5, 1, 0 (the sixth, second and first
// largest). At EFPY 2 the largest CPIs are 0.9, 0.8, 0.7, 0.6, 0.5, 0.4 (the rest 0), at EFPY 3 and after
// one tenth of them, so from EFPY 3 on every percentile keeps its EFPY 2 value.
TEST(SampleStatisticsTest, EachPercentileCarriesItsOwnValueForward) {
    const struct {
        int n;
        double p95;
        double p99;
        double p999;
    } cases[] = {{20, 0.8, 0.9, 0.9}, {100, 0.4, 0.8, 0.9}};
    const double largest[] = {0.9, 0.8, 0.7, 0.6, 0.5, 0.4};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.n);
        SampleTable table;
        table.Resize(c.n);
        for (int j = 0; j < 49; ++j) {
            std::span<double> row = table.Row(j);
            for (double& v : row) v = 1.0;
            if (j < 2) continue;
            const double scale = j == 2 ? 1.0 : 0.1;
            // Spread over the samples so that the sort has to find them.
            for (int k = 0; k < 6; ++k) row[static_cast<size_t>((7 * k + 3) % c.n)] = 1.0 - scale * largest[k];
        }
        ProbabilityStatistics stats;
        ComputeSampleStatistics(table, stats);
        for (int j : {2, 3, 48}) {
            SCOPED_TRACE(j);
            const std::size_t k = static_cast<std::size_t>(j);
            EXPECT_DOUBLE_EQ(stats.P95[k], c.p95);
            EXPECT_DOUBLE_EQ(stats.P99[k], c.p99);
            EXPECT_DOUBLE_EQ(stats.P999[k], c.p999);
        }
        // The means are not carried: at EFPY 3 the sum of the six CPIs (3.9) by ten, over n.
        EXPECT_NEAR(stats.Mean[3], 0.39 / c.n, 1e-15);
    }
}

}  // namespace
}  // namespace vorlik
