// Long cracks in cylinders against two publications (sources in resources/influence/README.md).
//
// 1. The tables' own source: API 579-1/ASME FFS-1, Fitness-For-Service, Annex 9B, Table 9B.10 (infinitely
//    long axial crack) and Table 9B.11 (360-degree circumferential crack), inside and outside surface,
//    finite-element results of Anderson, Thorwald, Revelle, Osage, Janelle and Fuhry (WRC Bulletin 471,
//    2002). The numbers below are typed from the tables as transcribed in
//    github.com/michael12simon/Crack-Propagation-Program (API-579_Table_9B10.csv, API-579_Table_9B11.csv).
//
// 2. A cross-check against an independent fit: the long-crack formulas of tables 12.30 and 12.31 ("SIF for
//    pipes and cylinders", chapter 12, "K, J, compliance, and limit load solutions", pp. 635-636 of a
//    fracture-mechanics text; attributed there to its reference [11]), valid for 5 <= R/t <= 20.
//  - Long inner axial crack under internal pressure p: K = 2 p Ro^2 / (Ro^2 - Ri^2) sqrt(pi a) F,
//    F = 1.1 + A [4.951 (a/t)^2 + 1.092 (a/t)^4], A = (0.125 Ri/t - 0.25)^0.25 for Ri/t <= 10,
//    (0.2 Ri/t - 1)^0.25 for 10 <= Ri/t <= 20.
//  - Inner 360-degree circumferential crack under uniform axial tension: K = sigma sqrt(pi a) F,
//    F = 1.1 + A [1.948 (a/t)^1.5 + 0.3342 (a/t)^4.2], A = (0.125 R/t - 0.25)^0.25 for R/t <= 10,
//    (0.4 R/t - 3)^0.25 for 10 <= R/t <= 20.
//    The expected numbers are those formulas evaluated by hand at the stated points. The two publications
//    agree within 8.0 % at t/Ri 0.05..0.2 for a/t <= 0.6 (both cracks) and to a/t 0.8 for the
//    circumferential one; the axial fit parts from the finite-element results beyond a/t 0.6 (+6.4 % at
//    Ri/t 20 but +8.7 % at Ri/t 10 for a/t 0.7, +24 % at 0.8, where it is extrapolated), so the checks stay
//    where they agree, within 8.5 %.
#include <array>
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "analysis/SifCalculator.h"
#include "tools/influence/InfluenceModel.h"

namespace vorlik {
namespace {

class CylinderLongCrack : public testing::Test {
protected:
    void SetUp() override { sif.LoadInfluenceTables(std::vector<const TransientEvent*>{}); }
    SifCalculator sif;
};

// K / (sigma_bore sqrt(pi a)) of a long crack whose coefficients are read from the grids, under internal
// pressure: Lame hoop stress plus the pressure on the faces of the inner crack, expanded in powers of x/a by
// least squares (normal equations, Gauss-Jordan).
double PressureFactor(const std::array<InfluenceTable2D, 5>& grids, double depth, double wall, bool inner) {
    const double ri = 1.0 / wall;
    const double ro = ri + 1.0;
    auto stress = [&](double x) {
        const double r = inner ? ri + x : ro - x;
        return ri * ri / (ro * ro - ri * ri) * (1.0 + ro * ro / (r * r)) + (inner ? 1.0 : 0.0);
    };
    double m[5][6] = {};
    for (int i = 0; i <= 100; ++i) {
        const double u = i / 100.0;
        const double y = stress(depth * u) / stress(0.0);
        double powers[5] = {1.0, u, u * u, u * u * u, u * u * u * u};
        for (int r = 0; r < 5; ++r) {
            for (int c = 0; c < 5; ++c) m[r][c] += powers[r] * powers[c];
            m[r][5] += powers[r] * y;
        }
    }
    for (int c = 0; c < 5; ++c) {
        for (int r = 0; r < 5; ++r) {
            if (r == c) continue;
            const double f = m[r][c] / m[c][c];
            for (int k = 0; k < 6; ++k) m[r][k] -= f * m[c][k];
        }
    }
    double sum = 0.0;
    for (int k = 0; k < 5; ++k) sum += m[k][5] / m[k][k] * grids[static_cast<std::size_t>(k)].Interpolate(depth, wall);
    return sum;
}

struct PublishedPoint {
    double riOverT;
    double depth;
    double factor;
};

TEST_F(CylinderLongCrack, InnerAxialCrackUnderPressureAgreesWithTheFittedFormula) {
    // A = 1 at Ri/t = 10; 0.375^0.25 = 0.78254 at Ri/t = 5; 3^0.25 = 1.31607 at Ri/t = 20.
    const PublishedPoint points[] = {
        {10.0, 0.2, 1.2998}, {10.0, 0.4, 1.9201}, {10.0, 0.6, 3.0239}, {5.0, 0.3, 1.4556},
        {5.0, 0.6, 2.6055},  {20.0, 0.4, 2.1793}, {20.0, 0.5, 2.8188}, {20.0, 0.7, 4.6378},
    };
    for (const PublishedPoint& p : points) {
        SCOPED_TRACE(testing::Message() << "Ri/t " << p.riOverT << " a/t " << p.depth);
        EXPECT_NEAR(PressureFactor(sif.InnerAxialLongTables, p.depth, 1.0 / p.riOverT, true) / p.factor, 1.0, 0.085);
    }
}

TEST_F(CylinderLongCrack, InnerCircumferentialCrackInTensionAgreesWithTheFittedFormula) {
    // A = 1 at R/t = 10; 0.78254 at R/t = 5; 5^0.25 = 1.49535 at R/t = 20 (R taken as the inner radius).
    const PublishedPoint points[] = {
        {10.0, 0.4, 1.5999}, {10.0, 0.7, 2.3156}, {5.0, 0.6, 1.8391}, {20.0, 0.3, 1.5818}, {20.0, 0.8, 3.3801},
    };
    for (const PublishedPoint& p : points) {
        SCOPED_TRACE(testing::Message() << "R/t " << p.riOverT << " a/t " << p.depth);
        EXPECT_NEAR(sif.InnerCircLongTables[0].Interpolate(p.depth, 1.0 / p.riOverT) / p.factor, 1.0, 0.085);
    }
}

TEST_F(CylinderLongCrack, DeepAxialCracksAreRestrainedMoreAsTheWallThickens) {
    // A thicker wall (larger t/Ri) holds the cracked section more firmly, so a deep crack's G0 falls along
    // the whole radius-ratio axis, in both tables, also between the published radius ratios, and never by a
    // collapse between neighbouring points.
    const std::vector<double> walls = {0.0025, 0.00625, 0.0125, 0.025, 0.05, 0.1, 0.2, 0.5, 1.0};
    for (const auto* grids : {&sif.InnerAxialLongTables, &sif.OuterAxialLongTables}) {
        for (double depth : {0.7, 0.8}) {
            for (std::size_t i = 1; i < walls.size(); ++i) {
                SCOPED_TRACE(testing::Message() << "a/t " << depth << " t/Ri " << walls[i]);
                const double thinner = (*grids)[0].Interpolate(depth, walls[i - 1]);
                const double thicker = (*grids)[0].Interpolate(depth, walls[i]);
                EXPECT_LT(thicker, thinner);
                EXPECT_GT(thicker, 0.6 * thinner);
            }
        }
    }
}

TEST_F(CylinderLongCrack, DeepInnerAxialCrackIsFarBelowTheFreeStripInAUsualVessel) {
    // At t/Ri = 0.1 the free edge-cracked strip (Tada: 12.0 at a/t = 0.8) overstates the cylinder (Table
    // 9B.10 inside: G0 = 5.543784; the fitted formula's pressure factor 4.716) by a factor of about 2.2; the
    // tables must follow the cylinder.
    const double g0 = sif.InnerAxialLongTables[0].Interpolate(0.8, 0.1);
    EXPECT_LT(g0, 6.0);
    EXPECT_GT(g0, 4.0);
}

struct PublishedLongRow {
    const std::array<InfluenceTable2D, 5>* grids;
    const char* table;
    double wall;
    double depth;
    std::array<double, 5> g;
};

TEST_F(CylinderLongCrack, GridsHoldThePublishedFiniteElementCoefficients) {
    // Rows of Tables 9B.10 and 9B.11 at radius ratios and depths the grids share with them.
    const PublishedLongRow rows[] = {
        {&sif.InnerAxialLongTables, "9B.10 inside", 0.1, 0.8, {5.543784, 2.300604, 1.398958, 1.000682, 0.789201}},
        {&sif.InnerAxialLongTables, "9B.10 inside", 1.0, 0.4, {1.324233, 0.763056, 0.571186, 0.471434, 0.408975}},
        {&sif.OuterAxialLongTables, "9B.10 outside", 0.2, 0.6, {2.864663, 1.335823, 0.883295, 0.673156, 0.553201}},
        {&sif.OuterAxialLongTables, "9B.10 outside", 0.025, 0.2, {1.352815, 0.770943, 0.573978, 0.473214, 0.403667}},
        {&sif.InnerCircLongTables, "9B.11 inside", 0.05, 0.4, {1.700591, 0.906527, 0.650941, 0.523329, 0.442578}},
        {&sif.InnerCircLongTables, "9B.11 inside", 0.1, 0.2, {1.254559, 0.735816, 0.555784, 0.46081, 0.395216}},
        {&sif.OuterCircLongTables, "9B.11 outside", 1.0, 0.8, {2.592796, 1.258791, 0.852381, 0.658939, 0.545948}},
        {&sif.OuterCircLongTables, "9B.11 outside", 0.1, 0.6, {2.176175, 1.080225, 0.74504, 0.584239, 0.48642}},
    };
    for (const PublishedLongRow& row : rows) {
        for (std::size_t k = 0; k < 5; ++k) {
            SCOPED_TRACE(testing::Message() << row.table << " t/Ri " << row.wall << " a/t " << row.depth << " G" << k);
            EXPECT_NEAR((*row.grids)[k].Interpolate(row.depth, row.wall) / row.g[k], 1.0, 1e-5);
        }
    }
}

TEST_F(CylinderLongCrack, OuterAndInnerLongCracksDifferAsPublished) {
    // In a thick wall the outer crack is the worse one: at t/Ri 1, a/t 0.8, G0 outside / inside is
    // 2.778609 / 1.937307 for the axial crack (Table 9B.10) and 2.592796 / 1.550424 for the circumferential
    // one (Table 9B.11); in a thin wall (t/Ri 0.01, a/t 0.8) the two are within 0.5 % (10.53491 / 10.55482 and
    // 4.859478 / 4.812997).
    auto ratio = [](const std::array<InfluenceTable2D, 5>& outer, const std::array<InfluenceTable2D, 5>& inner,
                    double wall) { return outer[0].Interpolate(0.8, wall) / inner[0].Interpolate(0.8, wall); };
    EXPECT_NEAR(ratio(sif.OuterAxialLongTables, sif.InnerAxialLongTables, 1.0), 2.778609 / 1.937307, 1e-4);
    EXPECT_NEAR(ratio(sif.OuterCircLongTables, sif.InnerCircLongTables, 1.0), 2.592796 / 1.550424, 1e-4);
    EXPECT_NEAR(ratio(sif.OuterAxialLongTables, sif.InnerAxialLongTables, 0.0125), 1.0, 0.01);
    EXPECT_NEAR(ratio(sif.OuterCircLongTables, sif.InnerCircLongTables, 0.0125), 1.0, 0.015);
}

TEST_F(CylinderLongCrack, PointsBetweenThePublishedOnesLieBetweenThem) {
    // t/Ri 0.5 lies between the published 0.3333 and 1.0, a/t 0.7 between the published 0.6 and 0.8; deep
    // cracks rise with depth and fall with t/Ri there, so the grids' values lie between the published ones.
    // Inside axial crack, a/t 0.8 (Table 9B.10): 3.056124 at t/Ri 0.3333, 1.937307 at 1.0.
    const double atHalf = sif.InnerAxialLongTables[0].Interpolate(0.8, 0.5);
    EXPECT_LT(atHalf, 3.056124);
    EXPECT_GT(atHalf, 1.937307);
    // Outside circumferential crack, t/Ri 0.1 (Table 9B.11): 2.176175 at a/t 0.6, 2.89526 at 0.8.
    const double atDeep = sif.OuterCircLongTables[0].Interpolate(0.7, 0.1);
    EXPECT_LT(atDeep, 2.89526);
    EXPECT_GT(atDeep, 2.176175);
}

TEST(PublishedLongCrackCopy, TheOneMistypedCellIsFoundAndReplacedByItsNeighbours) {
    // Table 9B.10, t/Ri 0.3333, a/t 0.2, inside: G3 = 0.463081 and G4 = 0.359594 in the copy, so G4 / G3 =
    // 0.7765, where the same ratio is 0.854028 at t/Ri 0.2 (0.398757 / 0.466913) and 0.875183 at 1.0
    // (0.391564 / 0.447408), and 0.8541 at a/t 0 and 0.4 around it. The replacement is the ratio taken
    // linearly in ln(t/Ri) between t/Ri 0.2 and 1.0, times G3.
    const std::vector<influence::MistypedLongCrackCell> cells = influence::MistypedLongCrackCells();
    ASSERT_EQ(cells.size(), 1u);
    const influence::MistypedLongCrackCell& cell = cells[0];
    EXPECT_EQ(cell.orientation, influence::Orientation::Axial);
    EXPECT_EQ(cell.side, influence::Side::Inner);
    EXPECT_DOUBLE_EQ(cell.tOverRi, 0.3333);
    EXPECT_DOUBLE_EQ(cell.alpha, 0.2);
    EXPECT_EQ(cell.coefficient, 4);
    EXPECT_DOUBLE_EQ(cell.published, 0.359594);
    const double w = std::log(0.3333 / 0.2) / std::log(1.0 / 0.2);
    const double ratio = (1.0 - w) * 0.398757 / 0.466913 + w * 0.391564 / 0.447408;
    EXPECT_NEAR(cell.replacement, 0.463081 * ratio, 1e-9);
}

}  // namespace
}  // namespace vorlik
