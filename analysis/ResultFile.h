#pragma once
// The result file of a run (*.out): a little-endian binary record of everything the run computed, tied to
// its input file by the input file's hash, so that a case can be reopened with its results and its log
// without running it again.
//
// Layout: version (double), seed (uint64), input hash (int32); one block per transient of the event
// list (its count of evaluation times, and only when that is at least 1 its node positions, times, node
// values per time, frequency, failure depths and probabilities); the node residual stresses; the crack
// list; the base and weld material samples; the eight yearly frequency arrays; the stored analysis log
// (length-prefixed lines ended by -1). Nothing follows the log.
#include <cstdint>
#include <string>

#include "platform/BinaryIO.h"

namespace vorlik {

class InputDocument;
class TransientEvent;
struct AnalysisResults;

constexpr double kResultFileVersion = 2024.0208;
// The one older format that still loads; its layout is the current one.
constexpr double kOlderResultFileVersion = 2024.0207;
// The most nodes a case that passes its check can have.
constexpr int kMaxResultNodes = 100;

extern const char kOldResultVersionMessage[];
extern const char kInputTamperedQuestion[];
extern const char kInputTamperedFollowUp[];
extern const char kResultFileDamagedMessage[];
extern const char kResultFileMismatchMessage[];
extern const char kResultFileWriteFailedMessage[];
extern const char kResultNotFiniteMessage[];

// Makes LoadResultFile the loader of a case's result file. Every front end calls it once at start-up; the
// run is given SaveResultFile as its saver (RunSetup).
void InstallResultFileHandlers();

// Writes the result file of the document's last run; an empty path means the ResultPath of
// CurrentResults. The whole file is written in one checked step, through a symbolic link to its target:
// false when it cannot be written (a full disk, a file-size limit, a path that names no regular file); the
// failure is reported, no temporary file is left and the file at the path, if any, is left as it was.
// Results holding a number that is not finite are not written either (kResultNotFiniteMessage): the
// loader would refuse them, and a file of an earlier run at the path is removed.
bool SaveResultFile(InputDocument& document, const std::string& path);

// The file of an earlier run at path would be taken for the result of a run whose results are not fit to be
// written, so it goes. Through a symbolic link the file it names goes and the link stays; nothing but a regular
// file goes.
void RemoveEarlierResult(const std::string& path);

// Whether every number the result file would store is finite, as the loader requires; the results of a
// transient without evaluation times, which its block does not store, are held to the same rule.
bool StoredResultsFinite(const InputDocument& document, const AnalysisResults& results);

// The blocks between the header and the stored log.
void WriteResultBlocks(BinaryWriter& out, const InputDocument& document, const AnalysisResults& results);

// Reads a result file into results (ResultPath and the frequencies) and into the document's transients,
// residual-stress node tables, crack list and materials. An empty input path means path minus its last
// four characters (".out"). Returns 1 when read, 0 when not: a file that is damaged, of another version or
// does not fit the loaded case is refused with a message, and then nothing but results.ResultPath has
// changed.
int LoadResultFile(InputDocument& document, AnalysisResults& results, const std::string& path,
                   const std::string& inputPath);

// One transient block for a wall of nodeCount nodes.
void WriteEventResults(BinaryWriter& out, const TransientEvent& event, int nodeCount);
// The step part of a block: node positions, evaluation times, and per time the six groups of node values.
void WriteEventSteps(BinaryWriter& out, const TransientEvent& event, int nodeCount);
// Reads one transient block into the run results of event; a block without evaluation times is its count
// alone and leaves the rest of event as it was. False when the block is damaged; event is then partly
// filled and must be dropped.
bool LoadEventResults(TransientEvent& event, BinaryReader& in, int nodeCount);
bool ReadEventSteps(TransientEvent& event, BinaryReader& in, int nodeCount);

}  // namespace vorlik
