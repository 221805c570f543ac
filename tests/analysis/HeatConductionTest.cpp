#include <gtest/gtest.h>

#include <cmath>

#include "analysis/HeatConduction.h"
#include "analysis/TransientWork.h"

namespace vorlik {
namespace {

ThermalProperties ConstantProperties(double k, double rho, double c) {
    return {[k](double) { return k; }, [rho](double) { return rho; }, [c](double) { return c; }};
}

// A slab (thickness length, insulated at its far face) whose coolant falls linearly by drop over rampTime
// and then stays, with a film coefficient of Biot number bi. The response to a step of the coolant is the
// series solution of the plane wall (e.g. Incropera & DeWitt, "Fundamentals of Heat and Mass Transfer");
// the ramp is its Duhamel integral, done term by term in closed form.
class SlabRamp {
public:
    SlabRamp(double bi, double alpha, double length) : alpha_(alpha), length_(length) {
        for (int n = 0; n < 300; ++n) {
            double lo = n * M_PI + 1e-12, hi = n * M_PI + M_PI / 2 - 1e-12;
            for (int it = 0; it < 100; ++it) {
                const double mid = (lo + hi) / 2;
                (mid * std::tan(mid) < bi ? lo : hi) = mid;
            }
            const double lambda = (lo + hi) / 2;
            lambda_.push_back(lambda);
            c_.push_back(4 * std::sin(lambda) / (2 * lambda + std::sin(2 * lambda)));
        }
    }
    // Change of temperature at depth (m, from the cooled face) and time t.
    double Change(double depth, double t, double drop, double rampTime) const {
        const double xi = (length_ - depth) / length_;
        const double rate = drop / rampTime;
        const double end = std::min(t, rampTime);
        double response = end;  // integral of 1 - step fraction over the ramp
        for (size_t n = 0; n < lambda_.size(); ++n) {
            const double decay = lambda_[n] * lambda_[n] * alpha_ / (length_ * length_);
            response -= c_[n] * std::cos(lambda_[n] * xi) *
                        (std::exp(-decay * (t - end)) - std::exp(-decay * t)) / decay;
        }
        return -rate * response;
    }

private:
    double alpha_, length_;
    std::vector<double> lambda_, c_;
};

TEST(InterfaceMean, NeverInfinite) {
    EXPECT_DOUBLE_EQ(InterfaceMean(2, 2), 2);
    EXPECT_DOUBLE_EQ(InterfaceMean(1, 3), 1.5);
    EXPECT_DOUBLE_EQ(InterfaceMean(-1, -3), -1.5);
    EXPECT_EQ(InterfaceMean(0, 3), 0);
    EXPECT_EQ(InterfaceMean(0, 0), 0);
    EXPECT_EQ(InterfaceMean(1e-5, -1e-5), 0);  // opposite signs would give 1/0
    EXPECT_EQ(InterfaceMean(2e-5, -1e-5), 0);
}

TEST(Tridiagonal, SolvesAgainstDenseProduct) {
    std::vector<double> lower = {0, 1, -2, 0.5}, diagonal = {4, 5, 6, 3}, upper = {1, -1, 2, 0};
    const std::vector<double> expected = {1, -2, 3, 0.25};
    std::vector<double> rhs(4);
    for (size_t i = 0; i < 4; ++i) {
        rhs[i] = diagonal[i] * expected[i] + (i > 0 ? lower[i] * expected[i - 1] : 0) +
                 (i < 3 ? upper[i] * expected[i + 1] : 0);
    }
    ASSERT_TRUE(SolveTridiagonal(lower, diagonal, upper, rhs));
    for (size_t i = 0; i < 4; ++i) EXPECT_NEAR(rhs[i], expected[i], 1e-14);
    std::vector<double> bad = {1, 1};
    EXPECT_FALSE(SolveTridiagonal({0, 1}, {0, 1}, {1, 0}, bad));
    EXPECT_FALSE(SolveTridiagonal({0}, {1, 1}, {0, 0}, bad));
}

struct Wall {
    std::vector<double> x = BuildWallMesh(11, 56, 5.5, 200);
    ThermalProperties clad = ConstantProperties(16, 7900, 500);
    ThermalProperties base = ConstantProperties(40, 7800, 480);
    ConductionWall wall{&x, 2000, 11, &clad, &base};
};

TEST(HeatConduction, CoolantAtTheWallTemperatureChangesNothing) {
    Wall w;
    std::vector<double> times = {0, 10, 26, 60, 107, 1000};
    std::vector<std::vector<double>> history;
    for (double film : {0.0, 5000.0}) {
        SCOPED_TRACE(film);
        ASSERT_TRUE(ComputeWallTemperatureHistory(
            w.wall, times, 288, [](double) { return 288.0; }, [film](double) { return film; }, history));
        ASSERT_EQ(history.size(), times.size());
        for (const auto& row : history) {
            ASSERT_EQ(row.size(), 56u);
            for (double t : row) EXPECT_NEAR(t, 288, 1e-9);
        }
    }
}

TEST(HeatConduction, ZeroFilmCoefficientInsulatesTheWall) {
    Wall w;
    std::vector<std::vector<double>> history;
    ASSERT_TRUE(ComputeWallTemperatureHistory(
        w.wall, {0, 50, 500}, 250, [](double) { return 20.0; }, [](double) { return 0.0; }, history));
    for (const auto& row : history)
        for (double t : row) EXPECT_NEAR(t, 250, 1e-9);
}

TEST(HeatConduction, OneTimeLeavesTheInitialState) {
    Wall w;
    std::vector<std::vector<double>> history;
    ASSERT_TRUE(ComputeWallTemperatureHistory(
        w.wall, {0}, 100, [](double) { return 20.0; }, [](double) { return 1e4; }, history));
    ASSERT_EQ(history.size(), 1u);
    EXPECT_EQ(history[0], std::vector<double>(56, 100.0));
}

TEST(HeatConduction, MatchesTheSlabSeriesSolution) {
    // A thin wall on a very large radius behaves as a slab; same properties in cladding and base.
    std::vector<double> x = BuildWallMesh(11, 56, 5.5, 200);
    const double k = 40, rho = 7800, c = 480;
    ThermalProperties steel = ConstantProperties(k, rho, c);
    ConductionWall wall{&x, 1e9, 11, &steel, &steel};
    const double effectiveFilm = 1500;  // W/(m2 K)
    const double tableFilm = effectiveFilm / kFilmCoefficientFactor;
    const double initial = 290, drop = 250, rampTime = 300;
    TransientWork grid;
    std::vector<double> tableTimes;  // a table row every 100 s, as a transient table has them
    for (double t = 0; t <= 7200; t += 100) tableTimes.push_back(t);
    BuildTimeGrid(grid, tableTimes, {}, {});
    std::vector<std::vector<double>> history;
    auto coolant = [=](double t) { return initial - drop * std::min(t, rampTime) / rampTime; };
    ASSERT_TRUE(ComputeWallTemperatureHistory(
        wall, grid.Times, initial, coolant, [=](double) { return tableFilm; }, history));
    const double length = 0.2055;
    const SlabRamp exact(effectiveFilm * length / k, k / rho / c, length);
    double worst = 0;
    for (size_t l = 1; l < grid.Times.size(); ++l) {
        for (size_t i = 0; i < x.size(); ++i) {
            const double expected = initial + exact.Change((x[i] + 5.5) / 1000, grid.Times[l], drop, rampTime);
            worst = std::max(worst, std::fabs(history[l][i] - expected));
        }
    }
    EXPECT_LT(worst, 0.5);
    // The cooling is real: the inner surface has lost most of the difference by the end.
    EXPECT_LT(history.back()[0], 100);
    EXPECT_LT(history.back()[55], 200);
}

// The steady radial conduction of a cylinder without sources has T = A + B ln r (d/dr (r dT/dr) = 0): in the
// wall's interior, away from the two faces, one step leaves such a profile as it is. The curvature term
// (dT/dr) / r is what keeps it: the second derivative alone, -B / r^2, would cool every node by
// alpha dt B / r^2 (0.008 to 0.05 degC here), and with the curvature's sign turned by twice that.
TEST(HeatConduction, KeepsTheSteadyLogarithmicProfileOfACylinder) {
    std::vector<double> x;
    for (int i = 0; i <= 40; ++i) x.push_back(5.0 * i);  // 0 .. 200 mm, uniform
    const double k = 40, rho = 7800, c = 480;
    const double alpha = k / rho / c;
    ThermalProperties steel = ConstantProperties(k, rho, c);
    const double innerRadius = 100.0;  // mm: a strongly curved wall, r from 0.1 m to 0.3 m
    ConductionWall wall{&x, innerRadius, 0, &steel, &steel};
    const double a = 100.0, b = 50.0;
    std::vector<double> steady;
    for (double xi : x) steady.push_back(a + b * std::log((innerRadius + xi) / innerRadius));
    const double dt = 1.0;
    std::vector<double> next;
    ASSERT_TRUE(AdvanceWallTemperature(wall, steady, steady[0], 0.0, dt, next));
    for (size_t i = 10; i <= 30; ++i) {
        SCOPED_TRACE(i);
        const double r = (innerRadius + x[i]) / 1000.0;
        const double curvatureTerm = alpha * dt * b / (r * r);
        ASSERT_GT(curvatureTerm, 0.005);
        EXPECT_NEAR(next[i], steady[i], 0.02 * curvatureTerm);
    }
}

// The steady state of a cylinder cooled through a film at its inner surface r0 (held at its profile further
// out): T = A + B ln(r / r0), with the surface heat balance -k dT/dr = H (Tf - T) at r0, that is
// Tf = A - k B / (r0 H), H being the table's film coefficient times kFilmCoefficientFactor. One step from
// this state changes the inner node by dt times the scheme's residual there. The node's row is the interior
// row with a mirrored node carrying the film condition: alpha (T''_h + T' / r0), where the mirror makes
// T''_h = 2 (T(r0 + dx) - T(r0) - dx T'(r0)) / dx^2 = T'' + (dx / 3) T''' + ..., so the residual is
// alpha B / r0^2 (1 + 2 (ln(1 + e) - e) / e^2) with e = dx / r0, first order: (2/3) e alpha B / r0^2 for a
// small e (0.206 alpha B / r0^2 at e = 0.4). The curvature term alone is alpha T' / r0 = alpha B / r0^2; with
// its sign turned in the film row the residual is larger by 2 alpha B / r0^2 and does not vanish as the
// mesh is refined.
TEST(HeatConduction, KeepsTheSteadyStateOfAFilmCooledCylinderToFirstOrder) {
    const double k = 40, rho = 7800, c = 480;
    const double alpha = k / rho / c;
    ThermalProperties steel = ConstantProperties(k, rho, c);
    const double r0 = 0.05;  // m: the inner surface at 50 mm
    const double a = 200.0, b = 50.0;
    const double film = 1000.0;
    const double tf = a - k * b / (r0 * kFilmCoefficientFactor * film);
    std::vector<double> change;  // of the inner node in one step, in units of alpha dt B / r0^2
    for (double e : {0.4, 0.2, 0.1, 0.05}) {
        SCOPED_TRACE(e);
        std::vector<double> x, steady;
        for (int i = 0; i < 6; ++i) {
            x.push_back(1000.0 * e * r0 * i);  // mm from the inner surface
            steady.push_back(a + b * std::log(1.0 + e * i));
        }
        const ConductionWall wall{&x, 1000.0 * r0, 0, &steel, &steel};
        const double dx = e * r0;
        // K = alpha dt / dx^2 = 0.02: the insulated outer face, five nodes away, which this profile does not
        // satisfy, reaches the inner node in one step only as K^5.
        const double dt = 0.02 * dx * dx / alpha;
        std::vector<double> next;
        ASSERT_TRUE(AdvanceWallTemperature(wall, steady, tf, film, dt, next));
        change.push_back((next[0] - steady[0]) / (alpha * dt * b / (r0 * r0)));
        // Within the first-order bound e (above the leading 2e/3, below which the higher orders and the
        // implicit half of the step keep it), and of the leading term's sign.
        EXPECT_GT(change.back(), 0.0);
        EXPECT_LT(change.back(), e);
    }
    // Halving the mesh halves the change (first order).
    for (std::size_t i = 0; i + 1 < change.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_GT(change[i] / change[i + 1], 1.5);
        EXPECT_LT(change[i] / change[i + 1], 2.5);
    }
}

TEST(HeatConduction, WeldWallEqualsBaseWallForEqualProperties) {
    Wall w;
    ThermalProperties weld = w.base;
    ConductionWall weldWall{&w.x, 2000, 11, &w.clad, &weld};
    std::vector<std::vector<double>> a, b;
    auto coolant = [](double t) { return 290 - 0.1 * t; };
    auto film = [](double) { return 3000.0; };
    const std::vector<double> times = {0, 10, 30, 100, 400};
    ASSERT_TRUE(ComputeWallTemperatureHistory(w.wall, times, 290, coolant, film, a));
    ASSERT_TRUE(ComputeWallTemperatureHistory(weldWall, times, 290, coolant, film, b));
    EXPECT_EQ(a, b);
    EXPECT_LT(a.back()[0], a.back()[55]);  // cooled from the inside
}

// The rows of one step written out as a dense system and solved by Gauss-Jordan elimination without row
// exchanges: the solver used must give the same temperatures.
std::vector<double> DenseStep(const ConductionWall& w, const std::vector<double>& t, double tf, double h, double dt) {
    const std::vector<double>& x = *w.NodeX;
    const size_t n = x.size();
    std::vector<double> alpha(n);
    for (size_t i = 0; i < n; ++i) {
        auto value = [&](const ThermalProperties& p) {
            return p.Conductivity(t[i]) / p.Density(t[i]) / p.SpecificHeat(t[i]);
        };
        if (static_cast<int>(i) < w.CladDivision) {
            alpha[i] = value(*w.Clad);
        } else if (static_cast<int>(i) > w.CladDivision) {
            alpha[i] = value(*w.Metal);
        } else {
            auto mean = [](double a, double c) { return 2 / (1 / a + 1 / c); };
            alpha[i] = mean(w.Clad->Conductivity(t[i]), w.Metal->Conductivity(t[i])) /
                       mean(w.Clad->Density(t[i]), w.Metal->Density(t[i])) /
                       mean(w.Clad->SpecificHeat(t[i]), w.Metal->SpecificHeat(t[i]));
        }
    }
    std::vector<std::vector<double>> a(n, std::vector<double>(n, 0.0));
    std::vector<double> b(n, 0.0);
    double dx = (x[1] - x[0]) / 1000, r0 = (w.InterfaceRadius + x[0]) / 1000;
    double k = alpha[1] * dt / (dx * dx);
    const double beta = kFilmCoefficientFactor * h * alpha[0] / w.Metal->Conductivity(t[0]) * (1 / dx - 0.5 / r0) * dt;
    a[0][0] = 1 + k + beta;
    a[0][1] = -k;
    b[0] = (1 - k) * t[0] + k * t[1] - beta * (t[0] - 2 * tf);
    for (size_t i = 1; i + 1 < n; ++i) {
        const double dm = (x[i] - x[i - 1]) / 1000, dp = (x[i + 1] - x[i]) / 1000;
        const double r = (w.InterfaceRadius + x[i]) / 1000, q = dt / (dm + dp);
        const double u = q * (alpha[i + 1] / dp + 0.5 * alpha[i - 1] / r);
        const double d = q * (alpha[i + 1] / dp + alpha[i] / dm);
        const double l = q * (alpha[i] / dm - 0.5 * alpha[i - 1] / r);
        a[i][i - 1] = -l;
        a[i][i] = 1 + d;
        a[i][i + 1] = -u;
        b[i] = l * t[i - 1] + (1 - d) * t[i] + u * t[i + 1];
    }
    dx = (x[n - 1] - x[n - 2]) / 1000;
    k = alpha[n - 1] * dt / (dx * dx);
    a[n - 1][n - 2] = -k;
    a[n - 1][n - 1] = 1 + k;
    b[n - 1] = k * t[n - 2] + (1 - k) * t[n - 1];
    for (size_t p = 0; p < n; ++p) {
        const double pivot = a[p][p];
        for (size_t j = p + 1; j < n; ++j) a[p][j] /= pivot;
        b[p] /= pivot;
        for (size_t i = 0; i < n; ++i) {
            if (i == p) continue;
            const double m = a[i][p];
            for (size_t j = p + 1; j < n; ++j) a[i][j] -= m * a[p][j];
            b[i] -= m * b[p];
        }
    }
    return b;
}

TEST(HeatConduction, StepEqualsTheDenseGaussJordanSolution) {
    std::vector<double> x = BuildWallMesh(11, 56, 5.5, 200);
    ThermalProperties clad{[](double t) { return 14 + 0.02 * t; }, [](double) { return 7900.0; },
                           [](double t) { return 480 + 0.3 * t; }};
    ThermalProperties base{[](double t) { return 41 - 0.01 * t; }, [](double t) { return 7850 - 0.3 * t; },
                           [](double t) { return 450 + 0.4 * t; }};
    ConductionWall wall{&x, 2000, 11, &clad, &base};
    std::vector<double> t(56);
    for (size_t i = 0; i < 56; ++i) t[i] = 150 + 130 * std::sqrt((x[i] + 5.5) / 205.5);
    for (double dt : {1.0, 16.7, 47.0}) {
        SCOPED_TRACE(dt);
        std::vector<double> next;
        ASSERT_TRUE(AdvanceWallTemperature(wall, t, 60, 4000, dt, next));
        const std::vector<double> dense = DenseStep(wall, t, 60, 4000, dt);
        for (size_t i = 0; i < 56; ++i) EXPECT_NEAR(next[i], dense[i], 1e-3) << i;
    }
}

TEST(HeatConduction, RefusesArraysThatDoNotFitTheMesh) {
    Wall w;
    std::vector<double> next;
    EXPECT_FALSE(AdvanceWallTemperature(w.wall, std::vector<double>(10, 0.0), 0, 0, 1, next));
    std::vector<double> single = {0};
    ConductionWall tiny{&single, 2000, 11, &w.clad, &w.base};
    EXPECT_FALSE(AdvanceWallTemperature(tiny, {0}, 0, 0, 1, next));
}

}  // namespace
}  // namespace vorlik
