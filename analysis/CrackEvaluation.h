#pragma once
// One crack under one transient: where its tips lie, the probability that it initiates (Weibull toughness
// with warm prestress and the ACE rule), the depth at which it counts as through the wall, and the
// probability that an initiation runs through the wall, following growth, arrest and re-initiation.
// Everything here runs on the threads of the parallel crack loop: it reads shared data only and works in a
// per-thread CrackWorkspace that is reused from crack to crack.
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <utility>
#include <vector>

#include "analysis/Embrittlement.h"
#include "analysis/FailureDepth.h"
#include "platform/LargeBuffer.h"

namespace vorlik {

struct CrackInstance;
class MaterialData;
class PlantData;
class TransientEvent;

// Value of a step or EFPY entry that has not been evaluated.
inline constexpr double NotEvaluated = -1e-16;
// Fraction of the remaining ligament a running crack advances per growth step.
inline constexpr double CrackGrowthFraction = 0.125;
// Growth and re-initiation rounds after which a followed crack counts as through the wall. Every round
// advances the crack, so a real history ends long before (about 1 / CrackGrowthFraction rounds per
// failure depth); only damaged inputs reach it.
inline constexpr int MaxFollowRounds = 10000;

// The temperature (x) and K (y) at a crack tip, one point per time step of the transient, and the
// transient's evaluation window [First, Last].
struct KHistory {
    std::vector<double> Temperature;
    std::vector<double> K;
    int Count = 0;
    int First = 0;
    int Last = -1;

    // Count points, reusing the storage of earlier cracks.
    void Resize(int count);
    // Room for count points, so that Resize up to count does not allocate.
    void Reserve(int count);
};

// The stress intensity at a crack for the transient being evaluated. Called from every thread at once.
class CrackKSource {
public:
    virtual ~CrackKSource() = default;
    // History of tip `point` (1 or 2) of the crack as sampled.
    virtual void ComputeKHistory(const CrackInstance& crack, int point, KHistory& history) const = 0;
    // History of the crack grown to depth (mm, as the through-wall evaluation counts it).
    virtual void BuildKTemperaturePath(const CrackInstance& crack, double depth, KHistory& history) const = 0;
    // Tip temperature (degC) and K (MPa sqrt(m)) of the crack grown to depth at time step `step`.
    virtual void ComputeTipTemperatureAndK(const CrackInstance& crack, double depth, int step, double& temperature,
                                           double& k) const = 0;
};

// Plant values one crack is evaluated with. Read once per crack, so that a plant variable that holds a
// distribution gives the crack one consistent wall.
struct PlantValues {
    WallGeometry Wall;
    double IrradiationTemperature = 0.0;
};

// Reads the plant values through Get (draws from the calling thread's engine where a variable holds a
// distribution).
PlantValues ReadPlantValues(const PlantData& plant);

// What a crack evaluation reads beside the crack.
struct CrackEvaluationSetup {
    const MaterialData* Base = nullptr;
    const MaterialData* Weld = nullptr;
    bool FluenceMapInUse = false;
    bool ConsiderParentAndChild = true;
    const CrackKSource* KSource = nullptr;
    // Every crack's wall is checked for collapse: set where a crack's wall or loads are its own draws, so that
    // the one check before the loop does not hold for every crack.
    bool CheckEveryWall = false;
};

// Radial position of tip `point` (1 or 2), mm from the inner surface.
double GetTipPosition(const CrackInstance& crack, const WallGeometry& wall, int point);

// Shift walks of the crack being evaluated, one per position and material. The through-wall evaluation asks
// for the same depths again and again, EFPY after EFPY (every initiation is followed from the same start
// depth in the same steps), and a walk carried from one EFPY to the next costs a year's steps where a fresh
// evaluation costs all the years before it.
class ShiftMemo {
public:
    // Forgets every entry; call when the crack changes.
    void Clear() { ++generation_; }
    // The walk of position x with the crack's own material (or else the weld metal); `found` false when it
    // is new and must be started.
    EmbrittlementWalk& Walk(double x, bool ownMaterial, bool& found);

private:
    struct Entry {
        double X = 0.0;
        std::uint64_t Generation = 0;
        bool OwnMaterial = false;
        EmbrittlementWalk Walk;
    };
    static constexpr std::size_t kSize = 512;
    static std::size_t Slot(double x, bool ownMaterial);
    std::array<Entry, kSize> entries_{};
    std::uint64_t generation_ = 1;
};

// RTndt shift (degC) at position x (mm from the inner surface) after efpy years, with the crack's own
// material (own set, or the crack lies in base metal) or else the weld metal.
double ComputeCrackShift(const CrackEvaluationSetup& setup, const CrackInstance& crack, const PlantValues& plant,
                         double x, double efpy, int own, ShiftMemo* memo = nullptr);

// The crack's shift at tip position x, read at EFPY 0..48.
void BuildShiftCurve(const CrackEvaluationSetup& setup, const CrackInstance& crack, const PlantValues& plant, double x,
                     std::span<double, WholeEfpyCount> shifts);

struct ArrestToughness {
    double Kia = 0.0;
    double Shift = 0.0;
};

// KIa of the crack at depth at the given tip temperature and probability, with the shift it was formed
// with. A crack in weld metal under the parent-and-child rule takes the lower of its own and its parent's
// arrest toughness, both from the base-metal model.
ArrestToughness ComputeArrestToughness(const CrackEvaluationSetup& setup, const CrackInstance& crack,
                                       const PlantValues& plant, double depth, double efpy, double temperature,
                                       double probability, ShiftMemo* memo = nullptr);

// Largest step initiation probability over the window [first, last] of the history, writing each step's
// probability into a and b (which may be the same array); negative when no step can initiate.
double ComputeInitiationProbability(const CrackInstance& crack, const KHistory& history, double shift, int first,
                                    int last, std::span<double> a, std::span<double> b);

// Through-wall depths of the transient for steps last down to first (running minimum of the plastic
// collapse depth), for base and weld metal; the values after step first are returned in baseDepth and
// weldDepth (the cap when the window is empty). With collapse, the earliest step whose intact wall the
// pressure alone collapses is noted there.
void ComputeFailureDepth(const TransientEvent& transient, const PlantValues& plant, const MaterialData& base,
                         const MaterialData& weld, int first, int last, std::span<double> baseDepths,
                         std::span<double> weldDepths, double& baseDepth, double& weldDepth,
                         WallCollapse* collapse = nullptr);

// Per-thread storage of the crack loop; sized once per transient and reused crack by crack.
struct CrackWorkspace {
    KHistory History;
    KHistory ArrestHistory;
    std::vector<std::pair<double, double>> FailureCurve;
    ShiftMemo Shift;
    std::vector<double> StepProbabilities;  // WholeEfpyCount rows of StepStride
    std::vector<double> StepScratch;
    std::vector<double> Tip2Probabilities;
    std::vector<double> Tip2Scratch;
    std::vector<double> FailureDepthBase;
    std::vector<double> FailureDepthWeld;
    std::array<double, WholeEfpyCount> Shifts{};
    std::array<double, WholeEfpyCount> CrackCpi{};
    std::array<double, WholeEfpyCount> CrackCpf{};
    // Where the wall of the crack last evaluated collapses under the pressure alone, if its wall was checked.
    WallCollapse Collapse;
    std::size_t StepStride = 0;

    // Room for histories of stepCount time steps.
    void Prepare(int stepCount);
    std::span<double> StepRow(int efpy);
    std::span<double> ScratchRow(int efpy);
};

// Probability that an initiation within [first, last] runs through the wall: every step i with p[i] >= 0
// is followed from depth startDepth through growth, arrest and re-initiation up to failureDepths; -1 when
// no initiation leads through the wall. q is the working copy of p.
double EvaluateCrackProbability(const CrackEvaluationSetup& setup, const CrackInstance& crack, const PlantValues& plant,
                                int first, int last, std::span<const double> p, std::span<double> q, double startDepth,
                                double growthFraction, std::span<const double> failureDepths, double efpy,
                                CrackWorkspace& work);

// Depth from which the through-wall evaluation starts: the far tip of the crack, measured from the inner
// surface for an inner-side crack (cladding included) and from the outer surface otherwise.
double ThroughWallStartDepth(const CrackInstance& crack, double cladThickness);

// Probabilities below this count as 0 in the per-sample products.
inline constexpr double ZeroProbability = 1e-100;

// Shifts at EFPY 0..48 of a crack's tips, where they were formed ahead of the crack's evaluation; a null
// tip is formed by the evaluation itself.
struct TipShifts {
    const double* Tip1 = nullptr;
    const double* Tip2 = nullptr;
};

// Every crack tip's shifts at EFPY 0..48 for a whole run. They depend on the crack, its sample and the wall,
// not on the transient, so a run forms them once and every transient's loop reads them; only valid while
// the plant values are the same for every crack and transient.
class TipShiftTable {
public:
    // The shifts of every tip that EvaluateCrack reads (tip 2 only where the crack uses it), on `threads`
    // threads.
    void Build(const CrackEvaluationSetup& setup, std::span<const std::unique_ptr<CrackInstance>> cracks,
               const PlantValues& plant, int threads);
    TipShifts Tips(std::size_t crack) const;
    std::size_t CrackCount() const { return rows_.size() / 2; }

private:
    static constexpr std::uint32_t kNoRow = 0xFFFFFFFFu;
    LargeBuffer<double> values_;        // rows of WholeEfpyCount shifts
    std::vector<std::uint32_t> rows_;   // tip 1 and tip 2 row of each crack
};

// Evaluates one crack under the transient: CPI and CPF at EFPY 0..48 into work.CrackCpi / work.CrackCpf,
// each clamped as the products take it (0 where no factor applies). The larger CPI of the two tips of an
// embedded crack counts. Tip shifts given in tips must be those BuildShiftCurve forms for the crack and plant.
// Returns true when the crack was followed through the wall; the transient's through-wall depths after the
// window's first step are then in baseFailureDepth and weldFailureDepth. With setup.CheckEveryWall,
// work.Collapse tells whether the crack's wall collapses under the pressure alone.
bool EvaluateCrack(const CrackEvaluationSetup& setup, const TransientEvent& transient, double cladThickness,
                   const CrackInstance& crack, const PlantValues& plant, CrackWorkspace& work, double& baseFailureDepth,
                   double& weldFailureDepth, TipShifts tips = {});

}  // namespace vorlik
