#pragma once
// The postulated-crack step of a run: the crack list of every material sample and crack category, and the
// log lines that count its cracks by category, orientation and metal.
#include <array>
#include <string>

#include "model/CrackSampling.h"

namespace vorlik {

class RandomVariable;

// The counters of one run: per category (clad, base, weld, base_surf, weld_surf, base_embe, weld_embe) the
// cracks whose Flags equal the category's kind code (k) and the others (o).
struct CrackListTotals {
    std::array<int, 7> k{};
    std::array<int, 7> o{};
    // The list would have passed sources.CrackLimit: sampling stopped there and no totals were logged.
    bool LimitReached = false;
    // The variable whose draw failed (CrackSampler::FailedDraw): sampling stopped there and no totals were
    // logged; empty when every draw succeeded.
    std::string FailedDraw;
};

// Fills the crack list of sources.cracks (which the caller has emptied) for maxSample samples and writes
// the step's log lines; the plant's type chooses the categories. Returns the counters.
CrackListTotals BuildCrackList(const CrackSamplingSources& sources, const RandomVariable& maxSample);

// PFM 2500 of the current run: the case's crack list from the run's plant, neutron section with its map,
// materials and max_sample, the application's sampling mode and its random engine. A list that would pass
// kMaxExpectedCrackCount stops the run with the message of code 2700, a failed draw with the message that names
// its variable (StopRunForFailedDraw); the cracks drawn so far are dropped.
void BuildCrackList();

}  // namespace vorlik
