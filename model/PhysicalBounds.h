#pragma once
// The largest magnitude the check lets each kind of physical quantity of a case take. Each bound lies far
// outside any vessel and transient, yet far enough below the range of a double that the run's arithmetic
// on it stays finite: stresses of pressure times radius over a thickness, stress intensities of a stress
// times the root of a length, half lengths of a ratio times a depth, the squares and exponentials of these.
// A case beyond a bound is refused with the code of the item that holds the value.
#include "random/RandomVariable.h"

namespace vorlik {

// Pressures, MPa (a vessel runs near 15).
constexpr double kMaxPressure = 1e4;
// Temperatures, degC: coolant, reference, irradiation (a vessel runs below 350).
constexpr double kMaxTemperature = 1e4;
// Times of a transient history, s (a transient lasts hours).
constexpr double kMaxTime = 1e9;
// Heat-transfer coefficients, W/m2/K (forced water convection stays below 1e5).
constexpr double kMaxHeatTransfer = 1e9;
// Lengths, mm: radius, thicknesses, height, weld widths, crack depths and positions (a vessel measures
// metres).
constexpr double kMaxLength = 1e6;
// Ratios, dimensionless: a crack's half length over its depth (tables reach 100).
constexpr double kMaxRatio = 1e4;
// Yearly frequencies of a transient, 1/year (a few per year at most).
constexpr double kMaxFrequency = 1e6;
// Fast-neutron fluences at the inner surface, 1e19 n/cm2: the draws of neutron_irradiation and the cells of a
// fluence map (an inner surface gathers a few over a vessel's life, fewer than 10). The embrittlement's rate
// equations step through the fluence a flux gathers, in steps of a fixed size once the flux is high, so a run
// takes time in proportion to the fluence beyond some 15: 100 samples run in seconds at this bound, in a minute
// at 1e4.
constexpr double kMaxFluence = 1e3;
// Fast-neutron fluxes as a run forms them, a fluence over plant_efpy, in 1e9 n/cm2/s (an inner surface sees some
// tens). The same steps for what a small plant_efpy or a fluence map's spread makes of a bounded fluence: over the
// 48 EFPY of the embrittlement curve this flux gathers 1.5 times kMaxFluence.
constexpr double kMaxFlux = 1e4;
// Percentages of a VFLAW row's cracks in one aspect-ratio column: a share of the row, 0 to 100.
constexpr double kMaxPercentage = 100.0;
// Material samples of a run (max_sample; a case takes a few thousand). Measured on the sample case: a sample costs
// a run 0.88 kB whatever the number of transients (the survival products of its 49 EFPY for initiation and for
// through-wall cracking, 784 B, and the six draws of base and weld metal, 96 B), its result file 98 B (those draws,
// and the log's percentile table, 0.05 lines of 27 B per transient), its report 0.78 kB and one row of the
// crack-count sheet; the cracks come on top (their own bound). Beyond 4.4e7 samples a result file would pass the 4
// GiB the program reads back. At this bound a run takes 0.9 GB and its report 0.8 GB, the result file 0.1 GB (1.4
// MB more per further transient), and the crack-count sheet (a row per sample and five more) stays within the
// 1,048,576 rows of a spreadsheet program.
constexpr int kMaxSampleCount = 1000000;
// Material property values of the eight property tables, in their own units (the largest, Young's modulus,
// is near 2e5 MPa).
constexpr double kMaxPropertyValue = 1e12;

// True when every value the variable can give (RandomVariable::DrawRange) is finite and no larger in
// magnitude than bound. A variable that is not Defined gives nothing and passes.
bool WithinBound(const RandomVariable& variable, double bound);

}  // namespace vorlik
