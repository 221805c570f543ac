#include "tools/influence/InfluenceModel.h"

#include <algorithm>
#include <utility>
#include <cmath>
#include <vector>

#include "platform/NumberText.h"
#include "tools/influence/PublishedLongCrackData.h"
#include "tools/influence/PublishedSurfaceCrackData.h"

namespace vorlik::influence {
namespace {

constexpr double kPi = 3.14159265358979323846;

// Gauss-Legendre nodes and weights on [0, 1] (weights sum to 1), found by Newton iteration on the
// Legendre polynomial; the same every run, so the data regenerate byte for byte.
struct Quadrature {
    std::vector<double> x;
    std::vector<double> w;
};

Quadrature MakeGaussLegendre(int n) {
    Quadrature q;
    q.x.resize(static_cast<std::size_t>(n));
    q.w.resize(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        double z = std::cos(kPi * (i + 0.75) / (n + 0.5));
        double derivative = 1.0;
        for (int iteration = 0; iteration < 100; ++iteration) {
            double p1 = 1.0;
            double p2 = 0.0;
            for (int j = 1; j <= n; ++j) {
                const double p3 = p2;
                p2 = p1;
                p1 = ((2.0 * j - 1.0) * z * p2 - (j - 1.0) * p3) / j;
            }
            derivative = n * (z * p1 - p2) / (z * z - 1.0);
            const double previous = z;
            z = previous - p1 / derivative;
            if (std::fabs(z - previous) < 1e-15) break;
        }
        q.x[static_cast<std::size_t>(i)] = 0.5 * (1.0 - z);
        q.w[static_cast<std::size_t>(i)] = 1.0 / ((1.0 - z * z) * derivative * derivative);
    }
    return q;
}

const Quadrature& Gauss() {
    static const Quadrature q = MakeGaussLegendre(64);
    return q;
}

double Power(double x, int k) {
    double r = 1.0;
    for (int i = 0; i < k; ++i) r *= x;
    return r;
}

// ---------------------------------------------------------------------------------------------------------
// Edge crack in a strip.

// Tada, Paris, Irwin, The Stress Analysis of Cracks Handbook (1973; 3rd ed. 2000): single-edge-cracked
// strip in tension and in pure bending, 0.5 % for any a/t.
double TadaTension(double alpha) {
    if (alpha <= 0.0) return 0.752 + 0.37;
    const double b = kPi * alpha / 2.0;
    return std::sqrt(std::tan(b) / b) * (0.752 + 2.02 * alpha + 0.37 * Power(1.0 - std::sin(b), 3)) / std::cos(b);
}

double TadaBending(double alpha) {
    if (alpha <= 0.0) return 0.923 + 0.199;
    const double b = kPi * alpha / 2.0;
    return std::sqrt(std::tan(b) / b) * (0.923 + 0.199 * Power(1.0 - std::sin(b), 4)) / std::cos(b);
}

// Point-force Green's function of the edge-cracked strip in the handbook's closed form, K = 2 P / sqrt(pi a)
// F(u, a/t) for a pair of forces at u = c/a, with the half-plane exponent 5/4. It is returned times the
// Jacobian of u = 1 - w^2, which cancels its square-root singularity at the tip. Only its shape is used:
// its tension integral is scaled to the tension formula above.
double PointForceShapeTimesJacobian(double u, double w, double alpha) {
    const double root = w * std::sqrt(1.0 + u);  // sqrt(1 - u^2)
    const double f = 3.52 * (1.0 - u) / std::pow(1.0 - alpha, 1.5) - (4.35 - 5.28 * u) / std::sqrt(1.0 - alpha) +
                     ((1.30 - 0.30 * std::pow(u, 1.25)) / root + 0.83 - 1.76 * u) * (1.0 - (1.0 - u) * alpha);
    return f * 2.0 * w;  // du = 2 w dw
}

}  // namespace

double EdgeCrackTension(double alpha) { return TadaTension(alpha); }
double EdgeCrackBending(double alpha) { return TadaBending(alpha); }

std::array<double, 5> EdgeCrackFreeStrip(double alpha) {
    const Quadrature& q = Gauss();
    std::array<double, 5> g{};
    for (std::size_t i = 0; i < q.x.size(); ++i) {
        const double w = q.x[i];
        const double u = 1.0 - w * w;
        const double f = PointForceShapeTimesJacobian(u, w, alpha) * 2.0 / kPi;
        for (int k = 0; k < 5; ++k) g[static_cast<std::size_t>(k)] += q.w[i] * f * Power(u, k);
    }
    const double scale = TadaTension(alpha) / g[0];
    for (double& value : g) value *= scale;
    return g;
}

// ---------------------------------------------------------------------------------------------------------
// Long cracks in a cylinder: the published finite-element coefficients (PublishedLongCrackData.cpp).
namespace {

// The published radius ratios and depths, in the order of the rows.
constexpr int kLongWallCount = 10;
constexpr int kLongDepthCount = 5;
constexpr double kLongTableWalls[kLongWallCount] = {0.001, 0.00333, 0.01, 0.01667, 0.025, 0.05, 0.1, 0.2, 0.3333, 1.0};
constexpr double kLongTableDepths[kLongDepthCount] = {0.0, 0.2, 0.4, 0.6, 0.8};
// A ratio of neighbouring coefficients that departs by more than this from its neighbours along both axes
// marks a mistyped cell: the table's own ratios depart by at most 2.9 % along either axis.
constexpr double kMistypedDeparture = 0.05;

using LongTable = std::array<std::array<std::array<double, 5>, kLongDepthCount>, kLongWallCount>;

LongTable VerbatimLongTable(Orientation orientation, Side side) {
    const double(*rows)[12] = orientation == Orientation::Axial ? kAxialLongCrackRows : kCircLongCrackRows;
    LongTable table{};
    for (int i = 0; i < kLongWallCount; ++i) {
        for (int j = 0; j < kLongDepthCount; ++j) {
            const double* row = rows[i * kLongDepthCount + j];
            const bool keysMatch = std::fabs(row[0] - kLongTableWalls[i]) < 1e-9 &&
                                   std::fabs(row[1] - kLongTableDepths[j]) < 1e-9;
            for (int k = 0; k < 5; ++k) {
                table[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)][static_cast<std::size_t>(k)] =
                    keysMatch ? row[2 + (side == Side::Outer ? 5 : 0) + k] : std::nan("");
            }
        }
    }
    return table;
}

double Ratio(const LongTable& t, int i, int j, int k) {
    const auto& g = t[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)];
    return g[static_cast<std::size_t>(k)] / g[static_cast<std::size_t>(k - 1)];
}

// The ratio G_k / G_(k-1) at radius ratio i interpolated linearly in ln(t/Ri) from radius ratios i - 1 and i + 1.
double RatioAcrossWalls(const LongTable& t, int i, int j, int k) {
    const double w = std::log(kLongTableWalls[i] / kLongTableWalls[i - 1]) /
                     std::log(kLongTableWalls[i + 1] / kLongTableWalls[i - 1]);
    return (1.0 - w) * Ratio(t, i - 1, j, k) + w * Ratio(t, i + 1, j, k);
}

bool RatioDeparts(const LongTable& t, int i, int j, int k) {
    const double r = Ratio(t, i, j, k);
    const double acrossDepths = 0.5 * (Ratio(t, i, j - 1, k) + Ratio(t, i, j + 1, k));  // equal steps in a/t
    return std::fabs(r / RatioAcrossWalls(t, i, j, k) - 1.0) > kMistypedDeparture &&
           std::fabs(r / acrossDepths - 1.0) > kMistypedDeparture;
}

// Mistyped cells of the published table and the table with them replaced. A wrong G_k shows as a jump of the
// ratios G_k / G_(k-1) and G_(k+1) / G_k against their neighbours along both axes (of the first ratio
// alone for G0, of the last alone for G4). The cell is replaced by the ratio interpolated across the
// neighbouring radius ratios, times the coefficient next to it in the same row.
struct CheckedLongTable {
    LongTable table;
    std::vector<MistypedLongCrackCell> mistyped;
};

CheckedLongTable CheckLongTable(Orientation orientation, Side side) {
    CheckedLongTable checked{VerbatimLongTable(orientation, side), {}};
    const LongTable verbatim = checked.table;
    for (int i = 1; i + 1 < kLongWallCount; ++i) {
        for (int j = 1; j + 1 < kLongDepthCount; ++j) {
            bool departs[6] = {};
            for (int k = 1; k < 5; ++k) departs[k] = RatioDeparts(verbatim, i, j, k);
            for (int k = 1; k < 5; ++k) {
                if (!departs[k]) continue;
                const int cell = k == 1 && !departs[2] ? 0 : k;
                auto& g = checked.table[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)];
                const double ratio = RatioAcrossWalls(verbatim, i, j, cell == 0 ? 1 : cell);
                const double replacement = cell == 0 ? g[1] / ratio : g[static_cast<std::size_t>(cell - 1)] * ratio;
                checked.mistyped.push_back({orientation, side, kLongTableWalls[i], kLongTableDepths[j], cell,
                                            g[static_cast<std::size_t>(cell)], replacement});
                g[static_cast<std::size_t>(cell)] = replacement;
                if (cell == k && k < 4) ++k;  // the next ratio shares the cell
            }
        }
    }
    return checked;
}

const CheckedLongTable& CheckedTable(Orientation orientation, Side side) {
    static const CheckedLongTable tables[4] = {
        CheckLongTable(Orientation::Circumferential, Side::Inner), CheckLongTable(Orientation::Circumferential, Side::Outer),
        CheckLongTable(Orientation::Axial, Side::Inner), CheckLongTable(Orientation::Axial, Side::Outer)};
    return tables[(orientation == Orientation::Axial ? 2 : 0) + (side == Side::Outer ? 1 : 0)];
}

double Lagrange(const double* x, const double* y, int n, double at) {
    double sum = 0.0;
    for (int i = 0; i < n; ++i) {
        double basis = 1.0;
        for (int j = 0; j < n; ++j) {
            if (j != i) basis *= (at - x[j]) / (x[i] - x[j]);
        }
        sum += basis * y[i];
    }
    return sum;
}

}  // namespace

std::vector<MistypedLongCrackCell> MistypedLongCrackCells() {
    std::vector<MistypedLongCrackCell> cells;
    for (Orientation orientation : {Orientation::Axial, Orientation::Circumferential}) {
        for (Side side : {Side::Inner, Side::Outer}) {
            const auto& found = CheckedTable(orientation, side).mistyped;
            cells.insert(cells.end(), found.begin(), found.end());
        }
    }
    return cells;
}

std::array<double, 5> LongCrack(double alpha, double tOverRi, Orientation orientation, Side side) {
    // Between the published radius ratios: the cubic in ln(t/Ri) through the four nearest (two on either
    // side, or the first or last four at the ends of the published axis). Between the published depths: the
    // ratio to the free edge-cracked strip of the same depth, a quartic in a/t through all five depths, so
    // that the strip's steep rise with depth is carried by the strip and only the wall's smooth effect is
    // interpolated.
    const LongTable& table = CheckedTable(orientation, side).table;
    tOverRi = std::clamp(tOverRi, kLongTableWalls[0], kLongTableWalls[kLongWallCount - 1]);
    alpha = std::clamp(alpha, 0.0, kLongTableDepths[kLongDepthCount - 1]);
    int wall = -1;
    for (int i = 0; i < kLongWallCount; ++i) {
        if (std::fabs(tOverRi / kLongTableWalls[i] - 1.0) < 1e-9) wall = i;
    }
    int first = 0;
    while (first + 1 < kLongWallCount && kLongTableWalls[first + 1] < tOverRi) ++first;
    first = std::clamp(first - 1, 0, kLongWallCount - 4);
    double lnWalls[4];
    for (int i = 0; i < 4; ++i) lnWalls[i] = std::log(kLongTableWalls[first + i]);
    std::array<std::array<double, 5>, kLongDepthCount> atWall{};
    for (int j = 0; j < kLongDepthCount; ++j) {
        for (int k = 0; k < 5; ++k) {
            const auto sj = static_cast<std::size_t>(j);
            const auto sk = static_cast<std::size_t>(k);
            if (wall >= 0) {
                atWall[sj][sk] = table[static_cast<std::size_t>(wall)][sj][sk];
            } else {
                double values[4];
                for (int i = 0; i < 4; ++i) values[i] = table[static_cast<std::size_t>(first + i)][sj][sk];
                atWall[sj][sk] = Lagrange(lnWalls, values, 4, std::log(tOverRi));
            }
        }
    }
    for (int j = 0; j < kLongDepthCount; ++j) {
        if (std::fabs(alpha - kLongTableDepths[j]) < 1e-9) return atWall[static_cast<std::size_t>(j)];
    }
    const std::array<double, 5> strip = EdgeCrackFreeStrip(alpha);
    std::array<double, 5> g{};
    for (int k = 0; k < 5; ++k) {
        const auto sk = static_cast<std::size_t>(k);
        double ratios[kLongDepthCount];
        for (int j = 0; j < kLongDepthCount; ++j) {
            ratios[j] = atWall[static_cast<std::size_t>(j)][sk] / EdgeCrackFreeStrip(kLongTableDepths[j])[sk];
        }
        g[sk] = strip[sk] * Lagrange(kLongTableDepths, ratios, kLongDepthCount, alpha);
    }
    return g;
}
std::array<double, 5> UniversalWeightFunction(double g0, double g1) {
    // m(x, a) = 2 / sqrt(2 pi (a - x)) [1 + M1 s^1/2 + M2 s + M3 s^3/2], s = 1 - x/a, M2 = 3; its integral
    // against (x/a)^k is a sum of beta functions B((i + 1)/2, k + 1).
    auto beta = [](double p, double q) { return std::exp(std::lgamma(p) + std::lgamma(q) - std::lgamma(p + q)); };
    const double c = std::sqrt(2.0) / kPi;
    double b[5][4];
    for (int k = 0; k < 5; ++k) {
        for (int i = 0; i < 4; ++i) b[k][i] = beta((i + 1) / 2.0, k + 1.0);
    }
    const double m2 = 3.0;
    const double r0 = g0 / c - b[0][0] - b[0][2] * m2;
    const double r1 = g1 / c - b[1][0] - b[1][2] * m2;
    const double det = b[0][1] * b[1][3] - b[0][3] * b[1][1];
    const double m1 = (r0 * b[1][3] - b[0][3] * r1) / det;
    const double m3 = (b[0][1] * r1 - r0 * b[1][1]) / det;
    std::array<double, 5> g{};
    for (int k = 0; k < 5; ++k) g[static_cast<std::size_t>(k)] = c * (b[k][0] + m1 * b[k][1] + m2 * b[k][2] + m3 * b[k][3]);
    g[0] = g0;
    g[1] = g1;
    return g;
}

// ---------------------------------------------------------------------------------------------------------
// Semi-elliptical surface cracks, deepest point.

// Newman & Raju, An empirical stress-intensity factor equation for the surface crack (1981), wide plate.
double SurfaceCrackShapeQ(double aOverC) { return 1.0 + 1.464 * std::pow(aOverC, 1.65); }

double SurfaceCrackTension(double aOverC, double aOverT, double phi) {
    const double m1 = 1.13 - 0.09 * aOverC;
    const double m2 = -0.54 + 0.89 / (0.2 + aOverC);
    const double m3 = 0.5 - 1.0 / (0.65 + aOverC) + 14.0 * std::pow(1.0 - aOverC, 24.0);
    const double g = 1.0 + (0.1 + 0.35 * aOverT * aOverT) * Power(1.0 - std::sin(phi), 2);
    const double c = std::cos(phi);
    const double s = std::sin(phi);
    const double fphi = std::pow(aOverC * aOverC * c * c + s * s, 0.25);
    return (m1 + m2 * aOverT * aOverT + m3 * Power(aOverT, 4)) * g * fphi;
}

namespace {

// Published depths and radius ratios of the outer axial surface crack's table, in the order of its rows.
const double kSurfaceTableDepths[] = {0.2, 0.4, 0.6, 0.8};
const double kSurfaceTableWalls[] = {0.0, 0.01, 0.01667, 0.05, 0.1, 0.2, 0.33333, 1.0};

bool SameKey(double a, double b) { return std::fabs(a - b) < 1e-9; }

// {G0, G1} at the deepest point of the published row (t/Ri, a/c, a/t), divided by sqrt(Q) so that they
// multiply sqrt(pi a) like the tables' coefficients.
std::array<double, 2> PublishedRow(double wall, double aOverC, double alpha) {
    for (const auto& row : kOuterAxialSurfaceCrackRows) {
        if (!SameKey(row[0], wall) || !SameKey(row[1], aOverC) || !SameKey(row[2], alpha)) continue;
        std::array<double, 2> g{};
        for (int i = 0; i < 7; ++i) {
            g[0] += row[3 + 2 * i];
            g[1] += row[4 + 2 * i];
        }
        const double q = std::sqrt(SurfaceCrackShapeQ(aOverC));
        return {g[0] / q, g[1] / q};
    }
    return {std::nan(""), std::nan("")};
}

}  // namespace

std::array<double, 2> PublishedOuterAxialSurfaceCrack(double aOverC, double alpha, double tOverRi) {
    const int depths = 4;
    const int walls = 8;
    alpha = std::clamp(alpha, kSurfaceTableDepths[0], kSurfaceTableDepths[depths - 1]);
    tOverRi = std::clamp(tOverRi, 0.0, kSurfaceTableWalls[walls - 1]);
    int i = 0;
    while (i < depths - 2 && alpha > kSurfaceTableDepths[i + 1]) ++i;
    int j = 0;
    while (j < walls - 2 && tOverRi > kSurfaceTableWalls[j + 1]) ++j;
    const double u = (alpha - kSurfaceTableDepths[i]) / (kSurfaceTableDepths[i + 1] - kSurfaceTableDepths[i]);
    const double v = (tOverRi - kSurfaceTableWalls[j]) / (kSurfaceTableWalls[j + 1] - kSurfaceTableWalls[j]);
    std::array<double, 2> g{};
    for (int k = 0; k < 2; ++k) {
        const double a00 = PublishedRow(kSurfaceTableWalls[j], aOverC, kSurfaceTableDepths[i])[k];
        const double a10 = PublishedRow(kSurfaceTableWalls[j], aOverC, kSurfaceTableDepths[i + 1])[k];
        const double a01 = PublishedRow(kSurfaceTableWalls[j + 1], aOverC, kSurfaceTableDepths[i])[k];
        const double a11 = PublishedRow(kSurfaceTableWalls[j + 1], aOverC, kSurfaceTableDepths[i + 1])[k];
        g[k] = (1.0 - u) * (1.0 - v) * a00 + u * (1.0 - v) * a10 + (1.0 - u) * v * a01 + u * v * a11;
    }
    return g;
}

std::array<double, 4> SurfaceCrackDeepest(double aOverL, double alpha, double tOverRi, Orientation orientation,
                                          Side side) {
    const std::array<double, 5> longCrack = LongCrack(alpha, tOverRi, orientation, side);
    if (aOverL <= 0.0) return {longCrack[0], longCrack[1], longCrack[2], longCrack[3]};
    const double aOverC = 2.0 * aOverL;
    const double g22 = 0.55 - 1.05 * std::pow(aOverC, 0.75) + 0.47 * std::pow(aOverC, 1.5);
    auto flatPlate = [&](double depth) -> std::array<double, 2> {
        const double g0 = SurfaceCrackTension(aOverC, depth, kPi / 2.0) / std::sqrt(SurfaceCrackShapeQ(aOverC));
        // Factor of x/a relative to that of 1: the slope of the Newman-Raju (1984) bending correction H2 at
        // the deepest point, with its a/t -> 0 value taken between the edge crack (0.609) and the
        // semicircular crack of Raju & Newman (1986) (0.471 / 0.659 = 0.715), which the bending fit misses
        // by a few per cent.
        const double ratio = 0.609 + (0.715 - 0.609) * aOverC - g22 * depth / 2.0;
        return {g0, ratio * g0};
    };
    std::array<double, 2> g01 = flatPlate(alpha);
    const bool published = orientation == Orientation::Axial && side == Side::Outer && tOverRi > 0.0 && alpha > 0.0;
    if (published) {
        // The cylinder's own finite-element values; the flat plate stays the limit t/Ri = 0. Shallower than
        // the published a/t = 0.2 the flat plate is scaled by the published-to-flat ratio at 0.2, which
        // fades linearly to 1 at a/t = 0, where the crack does not feel the wall.
        const double first = kSurfaceTableDepths[0];
        if (alpha >= first) {
            g01 = PublishedOuterAxialSurfaceCrack(aOverC, alpha, tOverRi);
        } else {
            const std::array<double, 2> atFirst = PublishedOuterAxialSurfaceCrack(aOverC, first, tOverRi);
            const std::array<double, 2> flat = flatPlate(first);
            for (std::size_t k = 0; k < 2; ++k) g01[k] *= 1.0 + (atFirst[k] / flat[k] - 1.0) * alpha / first;
        }
    }
    std::array<double, 5> g = UniversalWeightFunction(g01[0], g01[1]);
    // A crack of finite length is never given more than the long crack of the same depth in the same wall;
    // published values are taken as they are (the publication's own long crack lies above them).
    const double scale = published ? 1.0 : std::min(1.0, longCrack[0] / g[0]);
    return {g[0] * scale, g[1] * scale, g[2] * scale, g[3] * scale};
}

// ---------------------------------------------------------------------------------------------------------
// Embedded elliptical cracks.
namespace {

// Complete elliptic integrals of the first and second kind of parameter m = k^2 (arithmetic-geometric mean).
void EllipticIntegrals(double m, double& first, double& second) {
    double a = 1.0;
    double b = std::sqrt(1.0 - m);
    double c = std::sqrt(m);
    double sum = c * c / 2.0;
    double power = 1.0;
    for (int i = 0; i < 60 && std::fabs(c) > 1e-17; ++i) {
        const double an = (a + b) / 2.0;
        const double bn = std::sqrt(a * b);
        c = (a - b) / 2.0;
        a = an;
        b = bn;
        power *= 2.0;
        sum += power * c * c / 2.0;
    }
    first = kPi / (2.0 * a);
    second = first * (1.0 - sum);
}

double Binomial(int n, int k) {
    double r = 1.0;
    for (int i = 1; i <= k; ++i) r = r * (n - k + i) / i;
    return r;
}

// Regular part of the kernel of an edge dislocation density on a crack normal to the free edge of a
// half-plane, x and t the distances from the edge (Erdogan, Gupta & Cook, Numerical solution of singular
// integral equations, 1973).
double HalfPlaneKernel(double x, double t) {
    const double s = x + t;
    return -1.0 / s + 6.0 * x / (s * s) - 4.0 * x * x / (s * s * s);
}

// Plane crack from depth d to d + 2 (lengths in half crack lengths) in a strip of thickness w under uniform
// pressure, each free edge represented by its half-plane image kernel (their interaction neglected).
// Solved by Gauss-Chebyshev quadrature; returns K / (sigma sqrt(pi a)) at the near and the far tip.
void EccentricCrackUniform(double d, double w, double& nearTip, double& farTip) {
    constexpr int n = 40;
    double nodes[n];
    for (int i = 0; i < n; ++i) nodes[i] = std::cos(kPi * (2.0 * (i + 1) - 1.0) / (2.0 * n));
    double m[n][n + 1];
    const double centre = d + 1.0;
    for (int k = 0; k < n - 1; ++k) {
        const double r = std::cos(kPi * (k + 1) / n);
        const double x = centre + r;
        for (int i = 0; i < n; ++i) {
            const double t = centre + nodes[i];
            const double regular = HalfPlaneKernel(x, t) - HalfPlaneKernel(w - x, w - t);
            m[k][i] = (1.0 / (nodes[i] - r) + regular) / n;
        }
        m[k][n] = 1.0;
    }
    for (int i = 0; i < n; ++i) m[n - 1][i] = kPi / n;  // the crack closes: no net dislocation
    m[n - 1][n] = 0.0;
    for (int col = 0; col < n; ++col) {
        int pivot = col;
        for (int row = col + 1; row < n; ++row) {
            if (std::fabs(m[row][col]) > std::fabs(m[pivot][col])) pivot = row;
        }
        for (int c = 0; c <= n; ++c) std::swap(m[col][c], m[pivot][c]);
        for (int row = col + 1; row < n; ++row) {
            const double factor = m[row][col] / m[col][col];
            for (int c = col; c <= n; ++c) m[row][c] -= factor * m[col][c];
        }
    }
    double g[n];
    for (int row = n - 1; row >= 0; --row) {
        double sum = m[row][n];
        for (int c = row + 1; c < n; ++c) sum -= m[row][c] * g[c];
        g[row] = sum / m[row][row];
    }
    // The density's regular factor at the tips, by Lagrange extrapolation from the nodes; it is exactly +-1
    // for the crack in an infinite body.
    auto extrapolate = [&](double z) {
        double sum = 0.0;
        for (int i = 0; i < n; ++i) {
            double basis = 1.0;
            for (int j = 0; j < n; ++j) {
                if (j != i) basis *= (z - nodes[j]) / (nodes[i] - nodes[j]);
            }
            sum += basis * g[i];
        }
        return sum;
    };
    farTip = extrapolate(1.0);
    nearTip = -extrapolate(-1.0);
}

}  // namespace

double EmbeddedShapeFactor(double aOverL) { return std::sqrt(1.0 + 4.593 * std::pow(aOverL, 1.65)); }

std::array<double, 5> EmbeddedCrack(double aOverL, double aOverDa, double daOverT, int tip) {
    const double aOverC = 2.0 * aOverL;
    // Infinite body, stress eta^j along the minor axis (eta = 1 at the tip), relative to uniform stress.
    // Through crack (a/c = 0): 1, 1/2, 1/2, 3/8, 3/8. Penny crack (a/c = 1), from its exact weight
    // function: 1, 2/3, 3/5, 18/35, 151/315. Linear stress on an ellipse, exactly (Shah & Kobayashi,
    // Stress intensity factor for an elliptical crack under arbitrary normal loading, 1971):
    // E k^2 / ((1 + k^2) E - k'^2 K); the higher terms move between the two limits in the same proportion.
    const double through[5] = {1.0, 0.5, 0.5, 0.375, 0.375};
    const double penny[5] = {1.0, 2.0 / 3.0, 0.6, 18.0 / 35.0, 151.0 / 315.0};
    double uniform = 1.0;  // K / (sigma sqrt(pi a)) = 1 / E(k)
    double blend = 0.0;
    if (aOverC >= 1.0) {
        uniform = 2.0 / kPi;
        blend = 1.0;
    } else if (aOverC > 0.0) {
        const double m = 1.0 - aOverC * aOverC;
        double first = 0.0;
        double second = 0.0;
        EllipticIntegrals(m, first, second);
        uniform = 1.0 / second;
        const double linear = second * m / ((1.0 + m) * second - (1.0 - m) * first);
        blend = (linear - 0.5) / (2.0 / 3.0 - 0.5);
    }
    // Free surfaces: the Newman-Raju (1984) embedded-crack factor at the minor axis for the crack centred in
    // a plate of thickness 2 (d + a). For the crack as it lies, nearer one surface than the other, its excess
    // over 1 is scaled by the ratio of the plane-strain excesses of the crack as it lies and of the centred
    // crack, both from the image-kernel solution above (1 for the centred crack). The magnification of a
    // non-uniform stress is that of a weight-function perturbation proportional to (1 - eta^2), which
    // vanishes at the tips: 1, 1/2, 1/2, 1/3, 1/3 of the uniform one.
    const double lambda = aOverDa;
    const double root = std::pow(aOverC, 1.5);
    double magnification =
        0.05 / (0.11 + root) * lambda * lambda + 0.29 / (0.23 + root) * Power(lambda, 4);
    if (lambda > 0.0) {
        const double ligament = 1.0 / lambda - 1.0;  // d / a
        const double wall = 1.0 / (lambda * daOverT);  // t / a
        double nearActual = 0.0;
        double farActual = 0.0;
        double nearCentred = 0.0;
        double farCentred = 0.0;
        EccentricCrackUniform(ligament, wall, nearActual, farActual);
        EccentricCrackUniform(ligament, 2.0 * (ligament + 1.0), nearCentred, farCentred);
        const double actual = (tip == 2 ? farActual : nearActual) - 1.0;
        magnification *= actual / (nearCentred - 1.0);
    }
    const double share[5] = {1.0, 0.5, 0.5, 1.0 / 3.0, 1.0 / 3.0};
    const double shape = EmbeddedShapeFactor(aOverL);
    double basis[5];
    for (int j = 0; j < 5; ++j) {
        const double ratio = through[j] + (penny[j] - through[j]) * blend;
        basis[j] = shape * uniform * ratio * (1.0 + magnification * share[j]);
    }
    // x / t = e / t -+ (a / t) eta with e = d + a the depth of the centre; tip 1 lies toward the surface.
    const double centre = daOverT;
    const double half = aOverDa * daOverT;
    const double sign = tip == 2 ? 1.0 : -1.0;
    std::array<double, 5> g{};
    for (int k = 0; k < 5; ++k) {
        double sum = 0.0;
        for (int j = 0; j <= k; ++j) {
            sum += Binomial(k, j) * Power(centre, k - j) * Power(sign * half, j) * basis[j];
        }
        g[static_cast<std::size_t>(k)] = sum;
    }
    return g;
}

// ---------------------------------------------------------------------------------------------------------
// The compiled-in data source.
namespace {

const std::vector<double> kEmbeddedAspect = {0, 0.1, 0.2, 0.3, 0.4, 0.5};
const std::vector<double> kEmbeddedNearness = {0, 0.1, 0.2, 0.4, 0.6, 0.8};
const std::vector<double> kEmbeddedCentre = {0.01, 0.1, 0.2, 0.3, 0.4, 0.5};
const std::vector<double> kSurfaceAspect = {0, 0.03125, 0.0625, 0.125, 0.25, 0.5};
const std::vector<double> kSurfaceDepth = {0, 0.1, 0.2, 0.4, 0.6, 0.8};
const std::vector<double> kSurfaceWall = {0, 0.0125, 0.025, 0.05, 0.1, 0.2, 0.5, 1.0};
const std::vector<double> kLongDepth = {0, 0.1, 0.2, 0.3, 0.4, 0.5, 0.6, 0.7, 0.8};
const std::vector<double> kLongWall = {0.0025, 0.00625, 0.0125, 0.025, 0.05, 0.1, 0.2, 0.5, 1.0};

void AppendRow(std::string& out, const std::vector<double>& keys, const double* coefficients, int count) {
    out += "   ";
    for (double key : keys) out += " " + CFormat("%.10g", key) + ",";
    for (int i = 0; i < count; ++i) out += " " + CFormat("%.6g", coefficients[i]) + ",";
    out += "\n";
}

void AppendEndRow(std::string& out, int keys, int coefficients) {
    const std::vector<double> minusOne(static_cast<std::size_t>(keys), -1.0);
    const std::vector<double> zero(static_cast<std::size_t>(coefficients), 0.0);
    AppendRow(out, minusOne, zero.data(), coefficients);
}

void AppendEmbedded(std::string& out, int tip) {
    out += CFormat("const double kTable%d[] = {\n", tip);
    out += CFormat("    // a/l, a/(d + a), (d + a)/t, G0..G4 at tip %d\n", tip);
    for (double aspect : kEmbeddedAspect) {
        for (double nearness : kEmbeddedNearness) {
            for (double centre : kEmbeddedCentre) {
                const std::array<double, 5> g = EmbeddedCrack(aspect, nearness, centre, tip);
                AppendRow(out, {aspect, nearness, centre}, g.data(), 5);
            }
        }
    }
    AppendEndRow(out, 3, 5);
    out += "};\n\n";
}

void AppendSurface(std::string& out, int table, Orientation orientation, Side side, const char* title) {
    out += CFormat("const double kTable%d[] = {\n", table);
    out += CFormat("    // %s: a/l, a/t, t/Ri, G0..G3 at the deepest point\n", title);
    for (double aspect : kSurfaceAspect) {
        for (double depth : kSurfaceDepth) {
            for (double wall : kSurfaceWall) {
                const std::array<double, 4> g = SurfaceCrackDeepest(aspect, depth, wall, orientation, side);
                AppendRow(out, {aspect, depth, wall}, g.data(), 4);
            }
        }
    }
    AppendEndRow(out, 3, 4);
    out += "};\n\n";
}

void AppendLong(std::string& out, int table, Orientation orientation, Side side, const char* title) {
    out += CFormat("const double kTable%d[] = {\n", table);
    out += CFormat("    // %s: a/t, t/Ri, G0..G4\n", title);
    for (double depth : kLongDepth) {
        for (double wall : kLongWall) {
            const std::array<double, 5> g = LongCrack(depth, wall, orientation, side);
            AppendRow(out, {depth, wall}, g.data(), 5);
        }
    }
    AppendEndRow(out, 2, 5);
    out += "};\n\n";
}

}  // namespace

std::string GenerateInfluenceDataSource() {
    std::string out;
    out += "// Generated by vorlik-influence-gen (tools/influence); do not edit. Sources, validity and accuracy:\n";
    out += "// resources/influence/README.md.\n";
    out += "#include \"analysis/InfluenceData.h\"\n\n";
    out += "namespace vorlik {\nnamespace {\n\n";
    AppendEmbedded(out, 1);
    AppendEmbedded(out, 2);
    AppendSurface(out, 3, Orientation::Circumferential, Side::Inner, "inner circumferential surface crack");
    AppendLong(out, 4, Orientation::Circumferential, Side::Inner, "inner 360-degree circumferential crack");
    AppendLong(out, 5, Orientation::Axial, Side::Inner, "inner infinitely long axial crack");
    AppendSurface(out, 6, Orientation::Circumferential, Side::Outer, "outer circumferential surface crack");
    AppendSurface(out, 7, Orientation::Axial, Side::Outer, "outer axial surface crack");
    AppendLong(out, 8, Orientation::Circumferential, Side::Outer, "outer 360-degree circumferential crack");
    AppendLong(out, 9, Orientation::Axial, Side::Outer, "outer infinitely long axial crack");
    out += "const double* const kTables[] = {kTable1, kTable2, kTable3, kTable4, kTable5,\n";
    out += "                                 kTable6, kTable7, kTable8, kTable9};\n";
    out += "const int kKeyCounts[] = {3, 3, 3, 2, 2, 3, 3, 2, 2};\n";
    out += "const int kCoefficientCounts[] = {5, 5, 4, 5, 5, 4, 4, 5, 5};\n\n";
    out += "bool IsTable(int table) { return table >= 1 && table <= kInfluenceDataTableCount; }\n\n";
    out += "}  // namespace\n\n";
    out += "const double* InfluenceData(int table) { return IsTable(table) ? kTables[table - 1] : nullptr; }\n\n";
    out += "int InfluenceDataKeyCount(int table) { return IsTable(table) ? kKeyCounts[table - 1] : 0; }\n\n";
    out += "int InfluenceDataCoefficientCount(int table) { return IsTable(table) ? kCoefficientCounts[table - 1] : 0; }\n\n";
    out += "}  // namespace vorlik\n";
    return out;
}

}  // namespace vorlik::influence
