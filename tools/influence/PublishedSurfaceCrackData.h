#pragma once
// Published influence coefficients of surface cracks in cylinders; source and transcription in
// PublishedSurfaceCrackData.cpp and resources/influence/README.md.

namespace vorlik::influence {

constexpr int kOuterAxialSurfaceCrackRowCount = 160;
extern const double kOuterAxialSurfaceCrackRows[kOuterAxialSurfaceCrackRowCount][17];

}  // namespace vorlik::influence
