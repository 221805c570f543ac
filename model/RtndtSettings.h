#pragma once
// Reference-temperature settings of a run, kept in the application object beside the document.
#include "model/DrawFailure.h"
#include "model/KeywordFile.h"
#include "random/RandomVariable.h"

namespace vorlik {

class MaterialSet;

// Validation code of a PredictiveDeviation that no draw can use.
constexpr int kPredictiveDeviationInvalid = 3307;

// The chance, at most, that one of `samples` draws of an initial RTndt falls outside its limits on every attempt
// of Get (DrawFailureChance); a Normal one is drawn widened by the prediction's deviation (standard deviation
// hypot(sigma, deviation), limits and limit probabilities its own), the other kinds as they are.
double InitialRtndtFailureChance(const RandomVariable& initialRtndt, double deviation, double samples);

class RtndtSettings {
public:
    RandomVariable PredictiveDeviation;  // Real, °C
    RandomVariable ErrorLimit;           // Real, standard deviations
    int ConsiderParentAndChild = 1;

    // The reset state: both variables undefined Reals, the parent/child option on.
    void SetDefaults();
    void ReadBlock(KeywordReader& in);
    void WriteBlock(KeywordWriter& out) const;
    // 0, or 3306 when ErrorLimit is Defined and below 1.
    int ValidateErrorLimit() const;
    // 0, or 3307 when PredictiveDeviation is Defined and not finite or beyond the bound of temperatures, or
    // when it widens a metal's initial RTndt so far that a run's draws of it may fail (InitialRtndtFailureChance
    // above kMaxDrawFailureChance); 3302 or 3305 when the base or weld metal's initial RTndt fails so already
    // without it.
    int ValidatePredictiveDeviation(const MaterialSet& materials) const;
};

}  // namespace vorlik
