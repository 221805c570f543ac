#pragma once
// Helpers of the report tests: running a program without a shell, and reading a package back.
#include <map>
#include <string>
#include <vector>

namespace vorlik::test {

struct ProcessOutcome {
    int status = -1;
    std::string out, err;
};

// Runs program with args in folder (empty: the current one); standard output and error are collected.
ProcessOutcome RunProcess(const std::string& program, const std::vector<std::string>& args,
                          const std::string& folder = std::string());

// The independent reader's check of a workbook (mode "package" or "report").
ProcessOutcome CheckWithOpenpyxl(const std::string& mode, const std::string& workbook);

// Entries of a zip archive in their stored order, with their bytes; empty when it cannot be read.
std::vector<std::pair<std::string, std::string>> ReadZipEntries(const std::string& path);

// Files in folder whose names begin with prefix.
std::vector<std::string> FilesStartingWith(const std::string& folder, const std::string& prefix);

// A transient's frequency as a table of 20,000 values of equal probability: its values run along one row of
// the event frequency sheet, 3,619 columns past the grid.
std::string WideFrequencyTable();
// What that sheet's note says of it.
extern const char kWideFrequencyNote[];
// The tests' small run case with the frequency of its transient replaced by WideFrequencyTable; "" when the
// case does not hold the frequency it replaces.
std::string RunCaseWithWideFrequency();

}  // namespace vorlik::test
