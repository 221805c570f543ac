#pragma once
// A loaded case with run results filled in directly (no engine), and the byte layout its result file must
// have, for the result-file tests.
#include <cstdint>
#include <string>
#include <vector>

#include "model/InputDocument.h"

namespace vorlik::test {

// Evaluation times of the three transients of tests/data/results/case.dat (the second has none).
constexpr int kStepCounts[3] = {4, 0, 2};
constexpr int kCrackCount = 30;
constexpr int kSampleCount = 120;  // max_sample of the case

// Fills every run result of the document (events, node residual stresses, cracks, samples, frequencies,
// SeedUsed) with values that depend on variant, so that two variants differ everywhere.
void FillRunResults(InputDocument& document, int variant);

// The run results as the result file holds them (between header and log) plus the seed: equal
// snapshots mean equal results.
std::string ResultSnapshot(const InputDocument& document);

// The log lines (code page 932) of the filled run and the log file they make.
std::vector<std::string> LogLines();
std::string LogFileBytes(const std::vector<std::string>& lines);

// Where every field that holds a count lies, and every boundary between fields, in the result file of a
// filled run; size is the whole file's size.
struct ResultLayout {
    std::vector<size_t> boundaries;
    std::vector<size_t> countFields;  // offsets of the int32 counts (steps, cracks, samples, log lengths)
    std::vector<size_t> stepCountFields;
    size_t crackBlock = 0;
    size_t frequencyBlock = 0;
    size_t logBlock = 0;
    size_t size = 0;
};
ResultLayout ExpectedLayout(int nodeCount, const std::vector<std::string>& logLines);

// A result file with its first transient block, as the count at its start and nodeCount size it, replaced by
// the block of a transient without evaluation times.
std::string WithFirstTransientBlockEmpty(const std::string& file, int nodeCount);

}  // namespace vorlik::test
