#pragma once
// A run of the loaded case: set-up, the numbered steps in their fixed order, tear-down, the result file and
// one call to the front end at the end.
#include <functional>
#include <string>
#include <thread>

#include "random/RandomEngine.h"

namespace vorlik {

class InputDocument;
class RunSettings;
class SifCalculator;

// Writes the result file of a run (SaveResultFile). False when it could not be written (reported by the
// saver).
using ResultFileSaver = bool (*)(InputDocument& document, const std::string& resultPath);

// What a run works on. The application object lends its own (MakeRunSetup); every pointer is required.
// A run without a saver stops with a message: a run whose results go nowhere is not a success.
struct RunSetup {
    InputDocument* document = nullptr;
    RunSettings* settings = nullptr;
    SifCalculator* sif = nullptr;
    RandomEngine* engine = nullptr;
    ResultFileSaver saver = nullptr;
};

// The one call that tells the front end that the run is over; completed is false when a step stopped it
// (its message has been shown) and no result file was written.
using AnalysisEndHandler = std::function<void(bool completed)>;

// The text of the banner, the first line of every analysis log.
extern const char kAnalysisBanner[];
// The message of a run that a step could not allocate memory for; the run stops without a result file.
extern const char kOutOfMemoryMessage[];

// The message of a run given no result-file saver.
extern const char kNoResultSaverMessage[];

// The body of the worker: runs the case of setup.document. Precondition: the document's CurrentResults
// exists and its ResultPath names the result file; the input file beside it has just been written. True
// when every step ran and the result file was written.
bool RunAnalysis(const RunSetup& setup);
void PrepareAnalysis(const RunSetup& setup);
void FinishAnalysis();

// One numbered step of the run.
using PfmStepFunction = void (*)();
// The steps of the run's fixed order on the run bound by PrepareAnalysis, from the first through last (all
// of them when last is null), ending early where a step stops the run. False when the run was stopped.
bool RunSteps(PfmStepFunction last);

// Starts the worker; onEnd is called once on the worker when the run is over.
std::thread StartAnalysisThread(const RunSetup& setup, AnalysisEndHandler onEnd);

}  // namespace vorlik
