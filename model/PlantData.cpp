#include "model/PlantData.h"

#include <cmath>
#include <limits>

#include "model/PhysicalBounds.h"
#include "model/WallMesh.h"

namespace vorlik {

namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kTwoPi = 6.283185307179586;

void ResetReal(RandomVariable& v) {
    v.Reset(RandomVariableType::Real);
}

void ResetDivision(RandomVariable& v) {
    v.Flags |= RandomVariableFlags::Defined;
    v.Type = RandomVariableType::Integer;
    v.Value = 2;
}

double Metres(const RandomVariable& v) {
    return v.Get(-1) / 1000.0;
}

// Below 2, or of the Undefined type (after GetInteger's own message).
bool BadDivision(const RandomVariable& v) {
    const int n = v.GetInteger();
    return n < 2 || v.Type == RandomVariableType::Undefined;
}

}  // namespace

void PlantData::SetDefaults() {
    ResetReal(body_radius);
    ResetReal(base_thickness);
    ResetReal(clad_thickness);
    ResetReal(body_height);
    base_division.Reset(RandomVariableType::Integer);
    clad_division.Reset(RandomVariableType::Integer);
    ResetReal(irradiation_temperature);
    ResetReal(girth_width);
    ResetReal(axial_width);
    ResetDivision(girth_division);
    ResetDivision(axial_division);
    plant_type = 0;
}

void PlantData::ReadBlock(KeywordReader& in) {
    KeywordLine line;
    while (in.Next(line)) {
        const std::string& key = line.key;
        const std::string& value = line.value;
        if (key == "body_radius") in.Read(line, body_radius);
        if (key == "base_thickness") in.Read(line, base_thickness);
        if (key == "clad_thickness") in.Read(line, clad_thickness);
        if (key == "body_height") in.Read(line, body_height);
        if (key == "girth_width") in.Read(line, girth_width);
        if (key == "axial_width") in.Read(line, axial_width);
        if (key == "weld_width") {
            in.Read(line, girth_width);
            in.Read(line, axial_width);
        }
        if (key == "girth_division") in.Read(line, girth_division);
        if (key == "axial_division") in.Read(line, axial_division);
        if (key == "irradiation_temperature") in.Read(line, irradiation_temperature);
        if (key == "base_division") in.Read(line, base_division);
        if (key == "clad_division") in.Read(line, clad_division);
        if (key == "bwr") plant_type = 1;
        if (key == "plant_type") plant_type = value == "bwr" ? 1 : 0;
        if (key == "end_plant") return;
    }
}

void PlantData::WriteBlock(KeywordWriter& out) const {
    out.Write("begin_plant\n");
    out.WriteValue(body_radius, "  body_radius             %g\n");
    out.WriteValue(base_thickness, "  base_thickness          %g\n");
    out.WriteValue(clad_thickness, "  clad_thickness          %g\n");
    out.WriteValue(body_height, "  body_height             %g\n");
    out.WriteValue(girth_width, "  girth_width             %g\n");
    out.WriteValue(axial_width, "  axial_width             %g\n");
    out.WriteValue(girth_division, "  girth_division          %d\n");
    out.WriteValue(axial_division, "  axial_division          %d\n");
    out.WriteValue(irradiation_temperature, "  irradiation_temperature %g\n");
    out.WriteValue(base_division, "  base_division           %d\n");
    out.WriteValue(clad_division, "  clad_division           %d\n");
    out.Write(plant_type == 1 ? "  plant_type              bwr\n" : "  plant_type              pwr\n");
    out.Write("end_plant\n");
}

int PlantData::ValidateGeometry(int generatedMesh) const {
    // Written so that NaN fails: a comparison with NaN is false, and infinity is no length either.
    const auto tooSmall = [](double value) { return !(value >= 1e-10) || !std::isfinite(value); };
    if (tooSmall(body_radius.Get(-1)) || !WithinBound(body_radius, kMaxLength)) return 1;
    if (tooSmall(base_thickness.Get(-1)) || !WithinBound(base_thickness, kMaxLength)) return 2;
    if (tooSmall(clad_thickness.Get(-1)) || !WithinBound(clad_thickness, kMaxLength)) return 3;
    if (clad_thickness.Get(-1) > body_radius.Get(-1)) return 4;
    if (10.0 * clad_thickness.Get(-1) > base_thickness.Get(-1)) return 5;
    if (tooSmall(body_height.Get(-1)) || !WithinBound(body_height, kMaxLength)) return 6;
    if (tooSmall(irradiation_temperature.Get(-1)) || !WithinBound(irradiation_temperature, kMaxTemperature)) return 7;
    if (BadDivision(base_division)) return 14;
    if (BadDivision(clad_division)) return 15;
    if (GetNodeCount() > 100) return 16;
    // A cladding far thicker per division than the base metal folds the graded base mesh back on itself.
    if (generatedMesh != 0 &&
        !IsWallMeshAscending(clad_division.GetInteger(), base_division.GetInteger(), clad_thickness.Get(-1),
                             base_thickness.Get(-1)))
        return 14;
    return 0;
}

int PlantData::ValidateWeldLines() const {
    if (BadDivision(girth_division)) return 8;
    if (BadDivision(axial_division)) return 9;
    // A width that is not finite is refused as that width, before the products below could hide it.
    if (!std::isfinite(girth_width.Get(-1)) || !WithinBound(girth_width, kMaxLength)) return 17;
    if (!std::isfinite(axial_width.Get(-1)) || !WithinBound(axial_width, kMaxLength)) return 18;
    if (axial_division.GetInteger() * girth_width.Get(-1) > body_height.Get(-1)) return 10;
    if (girth_division.GetInteger() * axial_width.Get(-1) / 6.3 > body_radius.Get(-1)) return 11;
    if (!(girth_width.Get(-1) >= 1e-10)) return 17;
    if (!(axial_width.Get(-1) >= 1e-10)) return 18;
    return 0;
}

double PlantData::GetCladThickness() const {
    return clad_thickness.Get(-1);
}

int PlantData::GetNodeCount() const {
    // Summed wide and held at the int range: two huge division counts from a file must still read as
    // too many nodes, never wrap round to a small count that passes the node limit.
    const long long count =
        static_cast<long long>(base_division.GetInteger()) + clad_division.GetInteger() + 1;
    if (count > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (count < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(count);
}

// The weld-line geometry below is the established one of these assessments, crossings counted twice per
// axial weld whatever the number of girth welds; it is kept as it is so that crack counts stay comparable.
double PlantData::GetTotalWeldVolume() const {
    const double r = Metres(body_radius);
    const double ro = r + Metres(base_thickness);
    const double h = Metres(body_height);
    const double wg = Metres(girth_width);
    const double wa = Metres(axial_width);
    const int ng = girth_division.GetInteger();
    const double nG = axial_division.GetInteger() - 1.0;
    return kPi * (ro * ro - r * r) * wg * nG + (ro - r) * h * wa * ng - 2.0 * (ro - r) * wg * wa * ng;
}

double PlantData::GetBaseVolume(double x) const {
    const double r = Metres(body_radius);
    const double ro = r + Metres(base_thickness);
    const double h = Metres(body_height);
    const double rx = r + x * (ro - r);
    const double ring = ro * ro - r * r;
    return (kPi * ring * h - GetTotalWeldVolume()) * (rx * rx - r * r) / ring;
}

double PlantData::GetWeldOuterArea() const {
    const double ro = Metres(body_radius) + Metres(base_thickness);
    const double h = Metres(body_height);
    const double wg = Metres(girth_width);
    const double wa = Metres(axial_width);
    const int ng = girth_division.GetInteger();
    const double nG = axial_division.GetInteger() - 1.0;
    return (h - nG * wg) * wa * ng + kTwoPi * ro * wg * nG;
}

double PlantData::GetBaseOuterArea() const {
    const double ro = Metres(body_radius) + Metres(base_thickness);
    return kTwoPi * ro * Metres(body_height) - GetWeldOuterArea();
}

double PlantData::GetWeldInterfaceArea(double x) const {
    const double r = Metres(body_radius);
    const double ro = r + Metres(base_thickness);
    const double h = Metres(body_height);
    const double wg = Metres(girth_width);
    const int ng = girth_division.GetInteger();
    const double nG = axial_division.GetInteger() - 1.0;
    const double rx = r + x * (ro - r);
    return kTwoPi * (rx * rx - r * r) * nG + 2.0 * (h - wg) * (rx - r) * ng;
}

}  // namespace vorlik
