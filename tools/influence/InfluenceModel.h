#pragma once
// Influence coefficients of cracks in a vessel wall computed from published stress-intensity solutions.
// The sources and approximations of every table are listed in resources/influence/README.md.
#include <array>
#include <string>
#include <vector>

namespace vorlik::influence {

enum class Orientation { Circumferential, Axial };
enum class Side { Inner, Outer };

// Free single-edge-cracked strip (ends free to rotate): K for the stress (x/a)^k, x from the cracked
// face, divided by sqrt(pi a); alpha = a/t.
std::array<double, 5> EdgeCrackFreeStrip(double alpha);

// Uniform tension and pure bending of the free single-edge-cracked strip.
double EdgeCrackTension(double alpha);
double EdgeCrackBending(double alpha);

// Long crack in a cylinder (360-degree circumferential or infinitely long axial): K for (x/a)^k divided
// by sqrt(pi a); tOverRi = wall thickness / inner radius. The published finite-element coefficients,
// interpolated between their radius ratios and depths, mistyped cells of the copy replaced.
std::array<double, 5> LongCrack(double alpha, double tOverRi, Orientation orientation, Side side);

// A cell of the published long-crack tables that is out of line with its neighbours, and its replacement.
struct MistypedLongCrackCell {
    Orientation orientation;
    Side side;
    double tOverRi;
    double alpha;
    int coefficient;  // k of G_k
    double published;
    double replacement;
};
std::vector<MistypedLongCrackCell> MistypedLongCrackCells();

// Glinka & Shen universal weight function with M2 = 3, fitted to the factors of the stresses 1 and x/a;
// returns the factors of (x/a)^k, k = 0..4.
std::array<double, 5> UniversalWeightFunction(double g0, double g1);

// Newman-Raju uniform-tension factor of a semi-elliptical surface crack in a wide plate at the parametric
// angle phi (pi/2: deepest point): K = sigma sqrt(pi a / Q) F.
double SurfaceCrackTension(double aOverC, double aOverT, double phi);
double SurfaceCrackShapeQ(double aOverC);

// Published finite-element values for an axial semi-elliptical surface crack at the outside of a cylinder at
// its deepest point: {G0, G1}, K for (x/a)^k divided by sqrt(pi a), a/c one of the published 0.0625, 0.125,
// 0.25, 0.5, 1; a/t in 0.2..0.8 and t/Ri in 0..1 interpolated linearly between the published values.
std::array<double, 2> PublishedOuterAxialSurfaceCrack(double aOverC, double alpha, double tOverRi);

// Deepest point of a semi-elliptical surface crack: K for (x/a)^k divided by sqrt(pi a).
std::array<double, 4> SurfaceCrackDeepest(double aOverL, double alpha, double tOverRi, Orientation orientation,
                                          Side side);

// Embedded elliptical crack, tip 1 (near) or 2 (far): K for (x/t)^k, x from the surface the crack's
// position is measured from, divided by sqrt(pi a) and multiplied by the shape factor.
std::array<double, 5> EmbeddedCrack(double aOverL, double aOverDa, double daOverT, int tip);

// Shape factor of an embedded crack by which its K is divided.
double EmbeddedShapeFactor(double aOverL);

// The complete compiled-in data source, byte for byte as committed.
std::string GenerateInfluenceDataSource();

}  // namespace vorlik::influence
