/*
 * Runs one transient's crack loop in blocks of cracks on an OpenMP team. Within a block, each
 * crack writes its CPI and CPF at EFPY 0..48 into EFPY-major block buffers, together with its
 * sample index and a followed flag. The same team then multiplies each EFPY row into the
 * noInitiation and noFailure tables, and the calling thread writes the block's log lines in crack
 * order. Per-thread records keep the number of through-wall evaluations, the failure depths of the
 * highest followed crack and the earliest wall collapse. These records are merged into the result
 * after each block and at the end.
 */
#include "analysis/CrackLoop.h"

#include <omp.h>

#include <algorithm>
#include <cstdint>
#include <new>

#include "analysis/AnalysisLog.h"
#include "analysis/RunContext.h"
#include "model/CrackInstance.h"
#include "platform/NumberText.h"
#include "random/RandomEngine.h"

namespace vorlik {
namespace {

// Row index of EFPY 48, the row the per-crack log line reports.
constexpr int kLastEfpy = static_cast<int>(WholeEfpyCount) - 1;

// Rounds the address up to the next multiple of 64. For example, 0x1008 becomes 0x1040. The 8
// spare doubles in each allocation cover a shift of at most 7 doubles.
double* AlignToCacheLine(double* p) {
    const std::uintptr_t address = reinterpret_cast<std::uintptr_t>(p);
    return reinterpret_cast<double*>((address + 63) & ~static_cast<std::uintptr_t>(63));
}

}  // namespace

// Workspaces only grow. The factor buffers are replaced, and their contents dropped, only when a
// larger stride is asked for.
void CrackLoopStore::Reserve(int threads, std::size_t stride) {
    if (Workspaces.size() < static_cast<std::size_t>(threads)) Workspaces.resize(static_cast<std::size_t>(threads));
    if (Stride >= stride) return;
    // Every entry is written by its crack before the merge reads it, so the buffers start uninitialised.
    CpiStore = AllocateLargeBuffer<double>(stride * WholeEfpyCount + 8);
    CpfStore = AllocateLargeBuffer<double>(stride * WholeEfpyCount + 8);
    if (CpiStore == nullptr || CpfStore == nullptr) throw std::bad_alloc();
    Samples.reset(new int[stride]);
    Followed.reset(new unsigned char[stride]);
    Stride = stride;
}

// Uses a fresh store, so nothing is kept for the next transient.
void ParallelCrackLoop(const CrackLoopJob& job, SampleTable& noFailure, SampleTable& noInitiation,
                       CrackLoopResult& result) {
    CrackLoopStore store;
    ParallelCrackLoop(job, noFailure, noInitiation, result, store);
}

void ParallelCrackLoop(const CrackLoopJob& job, SampleTable& noFailure, SampleTable& noInitiation,
                       CrackLoopResult& result, CrackLoopStore& store) {
    const int count = static_cast<int>(job.Cracks.size());
    // Sample indices outside [0, n) are stored as -1 for the merge.
    const int n = std::min(noFailure.SampleCount(), noInitiation.SampleCount());
    const int threads = std::max(job.ThreadCount, 1);
    if (count <= 0) return;

    struct ThreadRecord {
        long long LastFollowed = -1;
        double BaseFailureDepth = 0.0;
        double WeldFailureDepth = 0.0;
        long long Evaluations = 0;
        long long CollapseCrack = -1;
        WallCollapse Collapse;
    };
    std::vector<ThreadRecord> records(static_cast<std::size_t>(threads));
    // For example, 1000 cracks with the default block size give one block of 1000 cracks and a
    // stride of 1008.
    const int blockSize = std::min(job.BlockSize >= 1 ? job.BlockSize : CrackBlockSize, count);
    // EFPY-major, so that the thread that owns an EFPY row reads one contiguous stretch per block. Rows start
    // on cache lines and a chunk of 8 cracks fills whole lines, so threads never write to the same line.
    store.Reserve(threads, (static_cast<std::size_t>(blockSize) + 7) / 8 * 8);
    // The store may keep a larger stride from an earlier transient, so the rows use the stride it
    // holds, not the one asked for.
    const std::size_t stride = store.Stride;
    std::vector<CrackWorkspace>& workspaces = store.Workspaces;
    double* const cpiBlock = AlignToCacheLine(store.CpiStore.get());
    double* const cpfBlock = AlignToCacheLine(store.CpfStore.get());
    int* const sampleBlock = store.Samples.get();
    unsigned char* const followedBlock = store.Followed.get();

    for (int start = 0; start < count; start += blockSize) {
        const int end = std::min(start + blockSize, count);
#pragma omp parallel num_threads(threads)
        {
            const int thread = omp_get_thread_num();
            CrackWorkspace& work = workspaces[static_cast<std::size_t>(thread)];
            ThreadRecord& record = records[static_cast<std::size_t>(thread)];
            // A workspace already sized for this step count is reused without being prepared
            // again.
            if (work.StepStride != static_cast<std::size_t>(std::max(job.StepCount, 0)) + 1) {
                work.Prepare(job.StepCount);
            }
            // Each crack reseeds the engine from (seed, transient, crack index), so its draws do
            // not depend on which thread takes it.
            RandomEngine engine;
            ScopedDeferredSeed crackEngine(engine);
#pragma omp for schedule(dynamic, 8)
            for (int i = start; i < end; ++i) {
                const std::size_t at = static_cast<std::size_t>(i - start);
                if (RunStopRequested()) {  // the results of a stopped run are dropped; skip the work
                    sampleBlock[at] = -1;
                    followedBlock[at] = 0;
                    continue;
                }
                crackEngine.Reseed(job.Seed, static_cast<std::uint32_t>(job.TransientIndex),
                                   static_cast<std::uint32_t>(i));
                const CrackInstance* crack = job.Cracks[static_cast<std::size_t>(i)].get();
                double baseDepth = 0.0;
                double weldDepth = 0.0;
                bool followed = false;
                if (crack != nullptr) {
                    // When the plant varies, the plant values are drawn after the reseed, so each
                    // crack's wall comes from that crack's own engine.
                    const PlantValues plant =
                        job.PlantVaries && job.Plant != nullptr ? ReadPlantValues(*job.Plant) : job.FixedPlant;
                    // The shared tip shifts were formed for one set of plant values, so they are
                    // ignored while the plant values vary.
                    const TipShifts tips = job.TipShifts != nullptr && !job.PlantVaries
                                               ? job.TipShifts->Tips(static_cast<std::size_t>(i))
                                               : TipShifts{};
                    followed = EvaluateCrack(job, *crack, plant, work, baseDepth, weldDepth, tips);
                    // Dynamic scheduling hands a thread its cracks out of order, so the earliest
                    // collapse is kept by comparing indices.
                    if (work.Collapse.Found && (record.CollapseCrack < 0 || i < record.CollapseCrack)) {
                        record.CollapseCrack = i;
                        record.Collapse = work.Collapse;
                    }
                } else {
                    work.CrackCpi.fill(0.0);
                    work.CrackCpf.fill(0.0);
                }
                // Transposes the crack's values into column `at` of each EFPY row.
                for (std::size_t j = 0; j < WholeEfpyCount; ++j) {
                    cpiBlock[j * stride + at] = work.CrackCpi[j];
                    cpfBlock[j * stride + at] = work.CrackCpf[j];
                }
                const int s = crack != nullptr ? crack->SampleIndex : -1;
                sampleBlock[at] = s >= 0 && s < n ? s : -1;
                followedBlock[at] = followed ? 1 : 0;
                if (followed) {
                    ++record.Evaluations;
                    // The records outlive the blocks, so the highest index here is the thread's
                    // last followed crack over the whole loop.
                    if (i > record.LastFollowed) {
                        record.LastFollowed = i;
                        record.BaseFailureDepth = baseDepth;
                        record.WeldFailureDepth = weldDepth;
                    }
                }
            }
            // Each EFPY row belongs to one thread, and within it the factors go in crack order.
#pragma omp for schedule(static)
            for (int j = 0; j <= kLastEfpy; ++j) {
                std::span<double> initiation = noInitiation.Row(j);
                std::span<double> failure = noFailure.Row(j);
                const std::size_t cracks = static_cast<std::size_t>(end - start);
                const std::span<const int> samples(sampleBlock, cracks);
                MultiplySurvival(initiation, samples,
                                 std::span<const double>(cpiBlock + static_cast<std::size_t>(j) * stride, cracks));
                MultiplySurvival(failure, samples,
                                 std::span<const double>(cpfBlock + static_cast<std::size_t>(j) * stride, cracks));
            }
        }
        for (int i = start; i < end; ++i) {
            const std::size_t at = static_cast<std::size_t>(i - start);
            // The index counts from 0, so the first progress line reads 0/count, while Crack ID
            // counts from 1.
            if (i % ProgressCadence == 0) WriteLogLine(CFormat("%s : %d/%d", job.Name.c_str(), i, count));
            if (followedBlock[at]) {
                WriteLogLine(CFormat("%s : Crack ID = %d / CPI = %g / CPF = %g at EFPY = 48.0", job.Name.c_str(), i + 1,
                                     cpiBlock[kLastEfpy * stride + at], cpfBlock[kLastEfpy * stride + at]));
            }
        }
        // A collapsed wall ends the run: the blocks after it would only be thrown away.
        for (const ThreadRecord& record : records) {
            // Keeps the lowest collapsing crack index across the threads.
            if (record.CollapseCrack >= 0 &&
                (result.CollapseCrack < 0 || record.CollapseCrack < result.CollapseCrack)) {
                result.CollapseCrack = record.CollapseCrack;
                result.Collapse = record.Collapse;
            }
        }
        // Stops only after the block's factors have been merged and its lines logged.
        if (result.CollapseCrack >= 0) break;
    }

    const ThreadRecord* latest = nullptr;
    for (const ThreadRecord& record : records) {
        // Evaluations from every thread are summed, but the failure depths come only from the
        // record whose LastFollowed is highest.
        result.ThroughWallEvaluations += record.Evaluations;
        if (record.LastFollowed >= 0 && (latest == nullptr || record.LastFollowed > latest->LastFollowed)) {
            latest = &record;
        }
    }
    if (latest != nullptr) {
        result.FailureDepthSet = true;
        result.BaseFailureDepth = latest->BaseFailureDepth;
        result.WeldFailureDepth = latest->WeldFailureDepth;
    }
}

}  // namespace vorlik
