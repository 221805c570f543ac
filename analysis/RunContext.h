#pragma once
// The working references of a run, bound by PrepareAnalysis and read by every step.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "analysis/ResidualStress.h"
#include "analysis/TransientWork.h"
#include "model/CrackSampling.h"
#include "random/RandomEngine.h"

namespace vorlik {

class InputDocument;
struct AnalysisResults;
class PlantData;
class NeutronData;
class MaterialData;
class ResidualStressData;
class RtndtSettings;
class TransientEvent;
class CrackData;
class CrackSet;
class SifCalculator;
class RunSettings;

// Crack category tokens in the order the run binds them.
constexpr std::array<const char*, 7> kRunCrackTokens = {"clad",      "base",      "weld",     "base_surf",
                                                        "weld_surf", "base_embe", "weld_embe"};

struct RunContext {
    InputDocument* document = nullptr;
    AnalysisResults* results = nullptr;
    PlantData* plant = nullptr;
    NeutronData* neutron = nullptr;
    MaterialData* base = nullptr;
    MaterialData* clad = nullptr;
    MaterialData* weld = nullptr;
    std::array<CrackData*, 7> crackCategories{};  // in the order of kRunCrackTokens
    CrackSet* cracks = nullptr;
    SifCalculator* sif = nullptr;
    RtndtSettings* rtndt = nullptr;
    const RunSettings* settings = nullptr;  // seed, threads, sampling mode of the case
    RandomEngine* engine = nullptr;         // the run's serial stream; null: the default engine
    ResidualStressData* residual = nullptr;
    const std::string* pascalMode = nullptr;
    double InnerRadius = 0.0;    // mm, radius of the cladding/base interface
    double BaseThickness = 0.0;  // mm
    double CladThickness = 0.0;  // mm
    int RunEventCount = 0;
    std::vector<TransientEvent*> RunEvents;
    std::vector<TransientWork> RunWork;  // parallel to RunEvents
    NodeResidualStress NodeResidual;     // written by the residual-stress step
    long long CrackLimit = static_cast<long long>(kMaxExpectedCrackCount);  // the most cracks the list may hold

    // A step that cannot go on stops the run: the later steps are skipped and no result file is written.
    bool Stopped = false;
    std::string StopMessage;
};

// The engine of the run's serial draws.
RandomEngine& RunEngine(const RunContext& run);
// 1 plain random sampling, 0 Latin hypercube; plain without settings.
int RunLhsNotUsed(const RunContext& run);

// The run of the process (one run at a time).
RunContext& CurrentRun();

// The seed given to the random engine by the last run (32 bits in a 64-bit field).
extern std::uint64_t SeedUsed;

// Builds the run's property curves of the three materials and takes the wall dimensions from the case;
// again whenever the case's tables or plant change during the run.
void TakeMaterialsAndWall(RunContext& run, InputDocument& document);

// Ends the run after the current step; the message has been shown by the caller.
void StopRun(const std::string& message);

// The message of a run stopped because a draw of the named variable fell outside its limits on every attempt of
// Get.
std::string FailedDrawMessage(const std::string& variable);
// Nothing when variable is empty. Otherwise shows FailedDrawMessage and stops the run: no result file, and one of
// an earlier run at the run's result path is removed (it would be taken for this run's), as when results are not
// finite.
void StopRunForFailedDraw(const std::string& variable);

// A stop asked from another thread (the window closing during a run). The run checks it before every step
// and for every crack, then ends as a failing step does, with this line in its log and no result file.
extern const char kRunStopMessage[];
void RequestRunStop();
bool RunStopRequested();
// Called by whoever starts a run, before the worker exists.
void ClearRunStopRequest();

}  // namespace vorlik
