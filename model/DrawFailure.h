#pragma once
// Whether a run can carry through its draws of the variables that have limits. Get tries kGetAttempts times to
// draw a value inside the limits and then gives up; a run whose draw gave up holds no result. The check refuses a
// case in which that may happen: for each limited variable the chance that one of the run's draws of it misses on
// every attempt, draws x Q^(kGetAttempts - 1) with Q the share of its draws outside the limits (the first attempt,
// at a Latin-hypercube stratum, may miss whatever Q is).

namespace vorlik {

class InputDocument;
class PlantData;
class RandomVariable;

// The largest chance the check lets a run's draws of one variable have of failing.
constexpr double kMaxDrawFailureChance = 1e-6;

// The share of a variable's random draws that Get rejects: those beyond a limit that is set, and those beyond
// the range of a double (a draw that is not finite is never accepted). normalSigma is the standard deviation of a
// Normal draw (Param2 unless the draw widens it). 0 for the kinds that reject nothing: Integer, Real, Fixed and
// Table (a table ignores limits).
double RejectedShare(const RandomVariable& variable, double normalSigma);
double RejectedShare(const RandomVariable& variable);

// The chance, at most, that one of `draws` draws of the variable fails: draws x RejectedShare^(kGetAttempts - 1).
// 0 for no draws.
double DrawFailureChance(const RandomVariable& variable, double draws, double normalSigma);
double DrawFailureChance(const RandomVariable& variable, double draws);

// Whether a chance passes the check; NaN does not.
bool DrawFailureAllowed(double chance);

// The code of the first limited variable whose draws in a run of the case may fail, each with the number of draws
// a run makes of it: per crack category the density (once per sample; codes +9), then depth and aspect ratio
// (once per crack without a VFLAW table; +3, +15) and the position (once per crack of an embedded category;
// +12); neutron_irradiation (once per sample without a fluence map; 3102); the Cu and Ni contents of base and weld
// metal (once per sample; 3202, 3208, 3205, 3211); each transient's frequency (once per crack of the run; 5402).
// 0 when none may fail. The initial RTndt, which the prediction's deviation widens, is checked with that
// deviation (RtndtSettings::ValidatePredictiveDeviation). Expects a case whose sections and crack count passed
// their checks.
int ValidateRunDraws(const InputDocument& document);
// The same over another vessel than the case's (a PASCAL file's), whose regions hold the cracks.
int ValidateRunDraws(const InputDocument& document, const PlantData& plant);

}  // namespace vorlik
