#pragma once
// The crack loop of one transient on a team of threads. Results do not depend on the number of threads: a
// crack's draws come from an engine seeded from the words (seed, transient, crack index) through
// std::seed_seq, and the per-sample products
// are multiplied in crack order. The cracks are evaluated in blocks; after each block the factors of its
// cracks are multiplied into the sample tables, one EFPY row per thread, and its log lines are written in
// crack order.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "analysis/CrackEvaluation.h"
#include "analysis/SampleAccumulator.h"
#include "platform/LargeBuffer.h"

namespace vorlik {

struct CrackInstance;
class PlantData;
class TransientEvent;

// Cracks between two progress lines of the log.
inline constexpr int ProgressCadence = 100000;

// Cracks evaluated per block between two merges.
inline constexpr int CrackBlockSize = 65536;

// What one transient's crack loop reads.
struct CrackLoopJob {
    const TransientEvent* Transient = nullptr;
    std::string Name;
    int TransientIndex = 0;
    std::span<const std::unique_ptr<CrackInstance>> Cracks;
    CrackEvaluationSetup Setup;
    // Read for each crack when one of its values holds a distribution; otherwise FixedPlant is used.
    const PlantData* Plant = nullptr;
    PlantValues FixedPlant;
    bool PlantVaries = false;
    int StepCount = 0;
    double CladThickness = 0.0;  // of the run, added to the start depth of inner-side cracks
    std::uint32_t Seed = 0;
    int ThreadCount = 1;
    // The run's tip shifts, formed once for all transients; null, or ignored while the plant values vary
    // from crack to crack, to form them per crack.
    const TipShiftTable* TipShifts = nullptr;
    // Cracks evaluated between two merges into the sample tables; below 1 means CrackBlockSize.
    int BlockSize = CrackBlockSize;
};

// What the loop leaves besides the sample tables.
struct CrackLoopResult {
    // Through-wall depths after the window's first step, from the last crack (in crack order) that was
    // followed through the wall; unset when no crack was.
    bool FailureDepthSet = false;
    double BaseFailureDepth = 0.0;
    double WeldFailureDepth = 0.0;
    long long ThroughWallEvaluations = 0;
    // With CrackEvaluationSetup::CheckEveryWall, the first crack (in crack order) whose wall the pressure
    // alone collapses; the loop ends with the block that holds it.
    WallCollapse Collapse;
    long long CollapseCrack = -1;
};

// EvaluateCrack with the loop's setup, transient and cladding.
inline bool EvaluateCrack(const CrackLoopJob& job, const CrackInstance& crack, const PlantValues& plant,
                          CrackWorkspace& work, double& baseFailureDepth, double& weldFailureDepth,
                          TipShifts tips = {}) {
    return EvaluateCrack(job.Setup, *job.Transient, job.CladThickness, crack, plant, work, baseFailureDepth,
                         weldFailureDepth, tips);
}

// The crack loop's working memory: the per-thread workspaces and the block buffers of the factors. A run
// keeps one from transient to transient, since memory that many threads touch first at once is slow to map.
struct CrackLoopStore {
    std::vector<CrackWorkspace> Workspaces;
    LargeBuffer<double> CpiStore;
    LargeBuffer<double> CpfStore;
    std::unique_ptr<int[]> Samples;
    std::unique_ptr<unsigned char[]> Followed;
    std::size_t Stride = 0;  // cracks per EFPY row the buffers hold

    // Room for `threads` workspaces and EFPY rows of stride cracks; keeps what is already large enough.
    void Reserve(int threads, std::size_t stride);
};

// Runs the crack loop of one transient on job.ThreadCount threads (the sample tables must be sized and
// set to 1) and writes its progress and crack lines to the analysis log.
void ParallelCrackLoop(const CrackLoopJob& job, SampleTable& noFailure, SampleTable& noInitiation,
                       CrackLoopResult& result);
// The same in the given store.
void ParallelCrackLoop(const CrackLoopJob& job, SampleTable& noFailure, SampleTable& noInitiation,
                       CrackLoopResult& result, CrackLoopStore& store);

}  // namespace vorlik
