#pragma once
// The last steps of a run: the mean yearly frequency of each transient, and the yearly frequencies of crack
// initiation and of through-wall cracking over EFPY 0..48 as frequency-weighted sums of the transients'
// conditional probabilities (mean and the three percentiles alike).
#include <span>
#include <string>

#include "model/AnalysisResults.h"
#include "random/RandomEngine.h"

namespace vorlik {

class RandomVariable;
class TransientEvent;

// Mean of `count` draws of frequency: with Latin hypercube sampling each draw takes the stratified
// probability of its index (strata set up anew for this variable), else a random draw. With no draws
// (an empty crack list) no frequency is estimated and the result is 0. A draw that falls outside the limits on
// every attempt ends the estimate: failed (when given) is set and the result is 0.
double EstimateMeanFrequency(const RandomVariable& frequency, int count, bool latinHypercube, RandomEngine& engine,
                             bool* failed = nullptr);

// target[j] += weight * source[j] for EFPY 0..48; entry 49 is left alone.
void AddWeighted(EfpyArray& target, double weight, const EfpyArray& source);

// Step 5400: MeanFrequency of every transient from crackCount draws, with its log lines. Returns the name of the
// first frequency whose draw failed ("事象 冷却事象A の発生頻度"), where the step stops; empty when none did.
std::string ComputeEventFrequencies(std::span<TransientEvent* const> events, int crackCount, bool latinHypercube,
                                    RandomEngine& engine);
// Step 5510: the four initiation arrays of results, rebuilt from zero, with the log lines.
void AccumulateInitiationFrequency(std::span<TransientEvent* const> events, AnalysisResults& results);
// Step 5520: the four through-wall arrays of results, rebuilt from zero, with the log lines.
void AccumulateFailureFrequency(std::span<TransientEvent* const> events, AnalysisResults& results);

// The three steps on the run bound in CurrentRun(), with the application's engine and sampling mode.
void ComputeEventFrequencies();
void AccumulateInitiationFrequency();
void AccumulateFailureFrequency();

}  // namespace vorlik
