#pragma once
// Neutron irradiation of the inner surface: fluence, effective full-power years and an optional map file.
#include "model/KeywordFile.h"
#include "model/files/FluenceMap.h"
#include "random/RandomVariable.h"

namespace vorlik {

// Seconds of one effective full-power year of 365.25 days: a fluence over plant_efpy years of them, times 1e10,
// is the flux of a run in 1e9 n/cm2/s.
constexpr double kSecondsPerEfpy = 3.15576e7;

class NeutronData {
public:
    RandomVariable neutron_irradiation;  // a distribution; limits under max_/min_irradiation
    RandomVariable plant_efpy;           // Real
    // Its Path is the map file as the case names it (kept as read, saved unchanged); empty: no map.
    FluenceMap Map;

    // The reset state of the section.
    void SetDefaults();
    // 0, or the non-zero code of a fluence map the block names that could not be imported (the import has
    // reported it and left the map without a path).
    int ReadBlock(KeywordReader& in);
    void WriteBlock(KeywordWriter& out) const;
    // After a map was imported: the map gives the mean fluence, so the variable becomes a normal
    // distribution of mean 0 that keeps its standard deviation exactly (1 when it was no normal
    // distribution), without limits, and the EFPY becomes 48.
    void TakeMeanFromMap();
    // 0 or one of 3100, 3101, 3102, 3103, 3112. Beyond the bounds of fluence and flux (model/PhysicalBounds.h):
    // 3102 for the draws of neutron_irradiation, or with a map for the reach of its spread; 3103 for the flux
    // the largest fluence, drawn or of a map cell, gives over the smallest plant_efpy.
    int Validate() const;
};

}  // namespace vorlik
