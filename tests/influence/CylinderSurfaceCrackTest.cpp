// Outer axial surface cracks in cylinders (table 7) against the published finite-element influence
// coefficients the table was built from: API 579-1/ASME FFS-1, Fitness-For-Service, Annex 9B, Table 9B.13
// (longitudinal semi-elliptical surface crack at the outside of a cylinder; Anderson et al., WRC Bulletin 471,
// 2002), as transcribed in github.com/michael12simon/Crack-Propagation-Program (API-579_Table_9B13.csv).
// Each row below is typed from that table: t/Ri, a/c, a/t, then A0..A6 of G0 and of G1 interleaved. At the
// deepest point G_i is the sum of its A's, and the table's K = G_i sigma_i sqrt(pi a / Q), so the grids'
// coefficients (which multiply sqrt(pi a)) are G_i / sqrt(Q), Q = 1 + 1.464 (a/c)^1.65.
#include <cmath>

#include <gtest/gtest.h>

#include "analysis/SifCalculator.h"

namespace vorlik {
namespace {

class CylinderSurfaceCrack : public testing::Test {
protected:
    void SetUp() override { sif.LoadInfluenceTables(std::vector<const TransientEvent*>{}); }
    SifCalculator sif;
};

struct PublishedRow {
    double wall;
    double aOverC;
    double depth;
    double a[14];
};

TEST_F(CylinderSurfaceCrack, OuterAxialCrackHasThePublishedCoefficientsAtTheDeepestPoint) {
    const PublishedRow rows[] = {
        {0.1, 0.25, 0.8, {1.334144, 0.290713, -0.93928, 0.022228, 11.45855, 3.538267, -22.4475, -4.29767, 20.24804,
                          1.537866, -9.50951, 0.162356, 1.99072, -0.19626}},
        {0.1, 0.5, 0.6, {1.233426, 0.243496, -1.13486, 0.165645, 4.141111, 1.626148, -2.731, -1.22833, -4.96574,
                         -0.71668, 8.056155, 1.09129, -3.25817, -0.39306}},
        {0.05, 1.0, 0.8, {1.566988, 0.287327, -1.42439, 0.48235, 2.081699, 0.633935, -1.04066, -0.29531, -1.46525,
                          -1.20468, 2.209288, 1.324542, -0.80444, -0.44693}},
        {0.2, 0.125, 0.4, {0.470385, 0.05324, 1.554191, 0.36759, 0.546117, 1.561673, -1.3287, -0.15724, 0.196127,
                           -2.25283, 0.61567, 1.814452, -0.43574, -0.51898}},
        {0.2, 0.5, 0.8, {1.531283, 0.331258, -1.4214, 0.071817, 4.990615, 1.941243, -4.36837, -1.7261, -2.36111,
                         -0.11985, 5.141342, 0.569928, -1.96029, -0.19285}},
        {1.0, 0.25, 0.6, {0.7697939, 0.1214572, -0.1469814, 0.1522551, 6.3978662, 2.6166129, -12.353237,
                          -3.2859685, 14.107484, 3.1577678, -9.6706471, -2.7413387, 2.7305217, 0.9261632}},
    };
    for (const PublishedRow& row : rows) {
        SCOPED_TRACE(testing::Message() << "t/Ri " << row.wall << " a/c " << row.aOverC << " a/t " << row.depth);
        double g0 = 0.0;
        double g1 = 0.0;
        for (int i = 0; i < 7; ++i) {
            g0 += row.a[2 * i];
            g1 += row.a[2 * i + 1];
        }
        const double q = std::sqrt(1.0 + 1.464 * std::pow(row.aOverC, 1.65));
        const double aOverL = row.aOverC / 2.0;
        EXPECT_NEAR(sif.OuterAxialSurfaceTables[0].Interpolate(aOverL, row.depth, row.wall) * q / g0, 1.0, 0.005);
        EXPECT_NEAR(sif.OuterAxialSurfaceTables[1].Interpolate(aOverL, row.depth, row.wall) * q / g1, 1.0, 0.005);
    }
}

TEST_F(CylinderSurfaceCrack, DeepOuterAxialCrackInAUsualVesselLiesWellAboveTheFlatPlate) {
    // Published (Table 9B.13, a/c 0.25, a/t 0.8): the sums of the A's give G0 = 2.135 at t/Ri 0.1 against
    // 1.708 for the flat plate (t/Ri 0), 25 % higher; the flat plate alone would understate the crack.
    const double flat = sif.OuterAxialSurfaceTables[0].Interpolate(0.125, 0.8, 0.0);
    const double vessel = sif.OuterAxialSurfaceTables[0].Interpolate(0.125, 0.8, 0.1);
    EXPECT_GT(vessel, 1.15 * flat);
}

TEST_F(CylinderSurfaceCrack, FlatPlateLimitStaysNewmanRaju) {
    // t/Ri = 0, a/l 0.25 (a/c 0.5), a/t 0.8: Newman & Raju (1981), M1 = 1.085, M2 = 0.731429,
    // M3 = -0.369565, F = 1.401741, Q = 1.466489, so F / sqrt(Q) = 1.15753; the circumferential tables
    // 3 and 6 keep the same flat-plate value.
    for (const auto* grids : {&sif.InnerSurfaceTables, &sif.OuterCircSurfaceTables, &sif.OuterAxialSurfaceTables}) {
        EXPECT_NEAR((*grids)[0].Interpolate(0.25, 0.8, 0.0) / 1.15753, 1.0, 0.001);
    }
}

}  // namespace
}  // namespace vorlik
