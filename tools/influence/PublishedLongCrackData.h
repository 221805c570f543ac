#pragma once
// Published influence coefficients of long cracks in cylinders; source and transcription in
// PublishedLongCrackData.cpp and resources/influence/README.md.

namespace vorlik::influence {

// Ten radius ratios (t/Ri 0.001 .. 1) times five depths (a/t 0 .. 0.8), in that order.
constexpr int kLongCrackRowCount = 50;
extern const double kAxialLongCrackRows[kLongCrackRowCount][12];
extern const double kCircLongCrackRows[kLongCrackRowCount][12];

}  // namespace vorlik::influence
