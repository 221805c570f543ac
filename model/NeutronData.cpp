#include "model/NeutronData.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "model/CrackSampling.h"
#include "model/PhysicalBounds.h"

namespace vorlik {

void NeutronData::SetDefaults() {
    neutron_irradiation.Reset(RandomVariableType::Normal);
    plant_efpy.Reset(RandomVariableType::Real);
    Map.SetDefaults();
}

int NeutronData::ReadBlock(KeywordReader& in) {
    int importCode = 0;
    KeywordLine line;
    while (in.Next(line)) {
        const std::string& key = line.key;
        const std::string& value = line.value;
        if (key == "neutron_irradiation") in.Read(line, neutron_irradiation);
        if (key == "max_irradiation") in.ReadMaxLimit(line, neutron_irradiation);
        if (key == "min_irradiation") in.ReadMinLimit(line, neutron_irradiation);
        if (key == "plant_efpy") in.Read(line, plant_efpy);
        // The import reports its own failures and leaves the map without a path then.
        if (key == "embrittlementmap_file") {
            const int code = Map.ImportFluenceMap(value);
            if (code != 0) importCode = code;
        }
        if (key == "end_neutron") return importCode;
    }
    return importCode;
}

void NeutronData::WriteBlock(KeywordWriter& out) const {
    out.Write("begin_neutron\n");
    out.WriteValue(neutron_irradiation, "  neutron_irradiation %s %g %g\n");
    out.WriteMaxLimit(neutron_irradiation, "  max_irradiation     %g\n");
    out.WriteMinLimit(neutron_irradiation, "  min_irradiation     %g\n");
    out.WriteValue(plant_efpy, "  plant_efpy          %g\n");
    if (!Map.Path.empty()) out.Write("  embrittlementmap_file " + Map.Path + " \n");
    out.Write("end_neutron\n");
}

namespace {

// Written so that NaN fails as well; an infinite EFPY would make every flux 0.
bool EfpyUnusable(const RandomVariable& efpy) {
    const double value = efpy.Get(-1);
    return !(value >= 1e-10) || !std::isfinite(value);
}

// The flux a run forms from a fluence of this magnitude over the smallest EFPY plant_efpy gives; infinite when
// that EFPY is not positive.
double LargestFlux(double fluence, const RandomVariable& efpy) {
    double low = 0.0;
    double high = 0.0;
    if (!efpy.DrawRange(low, high) || !(low > 0.0)) return std::numeric_limits<double>::infinity();
    return fluence / (low * kSecondsPerEfpy) * 1e10;
}

// Written so that NaN fails.
bool FluxWithinBound(double flux) { return flux <= kMaxFlux; }

}  // namespace

void NeutronData::TakeMeanFromMap() {
    std::string head = neutron_irradiation.ToString("%s %g %g").substr(0, 3);
    for (char& c : head)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (head != "NOR") neutron_irradiation.Set("Normal 0 1");
    plant_efpy.Set("48");
    neutron_irradiation.SetMaxLimit("");
    neutron_irradiation.SetMinLimit("");
    neutron_irradiation.Param1 = 0.0;
}

int NeutronData::Validate() const {
    if (!Map.Path.empty()) {
        if (Map.Count <= 0) return 3112;
        // With a map the variable gives the spread of the fluxes, which the run stores per sample: its
        // numbers must be finite here as well.
        if (!neutron_irradiation.LimitsFinite()) return 3101;
        if (!neutron_irradiation.NumbersFinite()) return 3102;
        // The map's fluence is turned into a flux over plant_efpy, so it must be positive here too.
        if (EfpyUnusable(plant_efpy)) return 3103;
        // The reader bounds each cell's fluence; the flux of the largest still depends on plant_efpy.
        double largest = 0.0;
        for (int k = 0; k < Map.Count && static_cast<size_t>(k) < Map.Entries.size(); ++k)
            largest = std::max(largest, Map.Entries[static_cast<size_t>(k)].Fluence);
        const double flux = LargestFlux(largest, plant_efpy);
        if (!FluxWithinBound(flux)) return 3103;
        // Each crack's flux is drawn about its cell's with the spread, without limits.
        RandomVariable drawn;
        drawn.Reset(RandomVariableType::Normal);
        drawn.Flags = RandomVariableFlags::Defined;
        drawn.Param1 = flux;
        drawn.Param2 = std::max(FluenceMapSpread(*this), 0.0);
        if (!WithinBound(drawn, kMaxFlux)) return 3102;
        return 0;
    }
    if (neutron_irradiation.ToString("%s %g %g").empty()) return 3100;
    const std::string maxText = neutron_irradiation.GetMaxLimitString("%g");
    const std::string minText = neutron_irradiation.GetMinLimitString("%g");
    if (!neutron_irradiation.LimitsFinite()) return 3101;
    if (!maxText.empty() && !minText.empty() &&
        neutron_irradiation.GetMinLimit() > neutron_irradiation.GetMaxLimit()) {
        return 3101;
    }
    if (!neutron_irradiation.NumbersFinite() || neutron_irradiation.Check(1) != 0) return 3102;
    if (!WithinBound(neutron_irradiation, kMaxFluence)) return 3102;
    if (EfpyUnusable(plant_efpy)) return 3103;
    double low = 0.0;
    double high = 0.0;
    neutron_irradiation.DrawRange(low, high);
    if (!FluxWithinBound(LargestFlux(std::max(std::fabs(low), std::fabs(high)), plant_efpy))) return 3103;
    return 0;
}

}  // namespace vorlik
