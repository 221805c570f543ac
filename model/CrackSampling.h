#pragma once
// Postulated cracks of a run: per material sample and crack category, how many cracks the category has in
// its part of the wall, and for each its orientation, metal, size, position, fluence-map cell and flux.
// Every draw comes from one engine in a fixed order, so that a seed reproduces the crack list.
#include <array>
#include <memory>
#include <string>

#include "model/CrackInstance.h"
#include "random/LatinHypercube.h"
#include "random/RandomEngine.h"

namespace vorlik {

class CrackData;
struct CrackCategory;
class CrackList;
class CrackSet;
class FluenceMap;
class MaterialData;
class NeutronData;
class PlantData;
class RandomVariable;

// The most cracks a run may sample in all: the crack list and the result file grow with it, and far more
// than this would not fit the memory of the machines the program runs on.
constexpr double kMaxExpectedCrackCount = 1e7;
// Validation code of a case whose expected crack count exceeds that bound; also the message of a run that
// draws past it.
constexpr int kCrackCountTooLarge = 2700;

// What the sampling reads and where it writes; nothing is owned.
struct CrackSamplingSources {
    const PlantData* plant = nullptr;
    const NeutronData* neutron = nullptr;
    const MaterialData* base = nullptr;
    const MaterialData* weld = nullptr;
    CrackSet* cracks = nullptr;
    // The fluence map; null or an empty Path: no map in use.
    const FluenceMap* map = nullptr;
    int LhsNotUsed = 1;  // 0: Latin hypercube sampling
    RandomEngine* engine = nullptr;
    // The most cracks the list may hold; a category whose cracks would pass it appends none of them.
    long long CrackLimit = static_cast<long long>(kMaxExpectedCrackCount);
};

// Whether an expected crack count (ExpectedCrackCount) passes the check: at most kMaxExpectedCrackCount,
// that bound itself included; NaN fails.
bool CrackCountWithinBound(double expected);

// The mean of a crack density as the run draws it, its limits included, negative draws counting as none:
// the integral of its quantile over (0, 1). A table gives its weighted mean, a value itself. Infinite when a
// quantile is not finite: such a tail cannot be drawn from without running out of memory.
double CrackDensityMean(const RandomVariable& density, RandomEngine& engine);

// The number of cracks a run of the case is expected to sample: for each crack category the plant type
// uses, the size of its region times its density (CrackDensityMean; a VFLAW table row by row for the block
// each sample reads), over every material sample. Not finite when a density is not. The run bounds what it
// really draws on its own (CrackSampler::Admit).
double ExpectedCrackCount(const CrackSet& cracks, const PlantData& plant, int sampleCount);

// The number of cracks of one category a run of the case makes on average over sampleCount samples, rounded per
// sample (and per VFLAW row) as the sampling rounds: the number of draws of the category's depth, aspect ratio and
// position. 0 for a BWR-only category of a PWR case.
double ExpectedCategoryCracks(const CrackSet& cracks, const PlantData& plant, const CrackCategory& category,
                              int sampleCount);

// The stratified probabilities p1..p7 of one crack (index 0 holds p1); all -1 under plain sampling.
using CrackProbabilities = std::array<double, 7>;

class CrackSampler {
public:
    explicit CrackSampler(const CrackSamplingSources& sources);

    // Samples the cracks of one category for sample s and appends them to the crack list; k counts the
    // cracks whose Flags equal the category's kind code, o the others.
    void GenerateAssumedCracks(const std::string& token, int s, int& k, int& o, double pCount, double pDensity);
    // The same from the category's VFLAW table.
    void GenerateVflawCracks(const CrackData& v, const std::string& token, int s, int& k, int& o, double pCount);
    // aspect: the bin's aspect-ratio distribution, or null without a table; f: the bin's depth fraction.
    std::unique_ptr<CrackInstance> MakeCrackInstance(const CrackData& v, const std::string& token, int s,
                                                     const CrackProbabilities& p, const RandomVariable* aspect,
                                                     double f);
    // Sets MapEntry: a cell of the crack's region kind drawn by weight; -1 without a map.
    void PickFluenceEntry(CrackInstance& crack, int kind, double p7);
    // Sets ParentFlux and ChildFlux.
    void AssignCrackFlux(CrackInstance& crack, double p5, double p6);

    // True once a category's cracks would have passed CrackLimit; from then on nothing is appended.
    bool LimitReached() const { return limitReached_; }
    // The name of the first variable whose draw fell outside its limits on every attempt (as the check's
    // messages name it, "溶接部内部の亀裂位置"); empty while every draw succeeded. From then on nothing is
    // appended.
    const std::string& FailedDraw() const { return failedDraw_; }
    // Nothing more is appended: the limit was reached or a draw failed.
    bool Stopped() const { return limitReached_ || !failedDraw_.empty(); }

private:
    // False (and LimitReached) when count more cracks would pass CrackLimit.
    bool Admit(int count);
    bool Lhs() const { return sources_.LhsNotUsed == 0; }
    bool MapInUse() const;
    // p1..p7 of crack i of the strata, each with its own jitter draw; all -1 under plain sampling.
    CrackProbabilities CrackProbabilitiesOf(const LatinHypercubeStrata& strata, int i);
    void Append(std::unique_ptr<CrackInstance> crack, int kindCode, int& k, int& o);
    // A draw of one of the category's variables; a failed one is recorded under the variable's name (the
    // category's label and what).
    double Draw(const RandomVariable& variable, double p, const std::string& token, const char* what);

    CrackSamplingSources sources_;
    RandomEngine& engine_;
    bool limitReached_ = false;
    std::string failedDraw_;
};

// The fluence-map region kind of a crack: base metal for a crack growing in base metal, else girth weld for
// a circumferential and axial weld for an axial crack.
int GetCrackRegionKind(int flags);

// False when the map lacks a cell of a kind the case's cracks can need: base metal always, girth welds
// when the shell has girth welds, axial welds when it has axial welds. A map without such a cell cannot
// place those cracks, so the case is refused before a run.
bool FluenceMapCoversCrackKinds(const FluenceMap& map, const PlantData& plant);

// The flux spread of a run with a fluence map: Param2 of neutron_irradiation (its standard deviation when it
// is Normal); 0 for a plain or Fixed value, whose Param2 is no part of it.
double FluenceMapSpread(const NeutronData& neutron);

// Without a fluence map the cracks take their fluxes from the flux samples, which the flux step makes after
// the cracks were sampled: fills ParentFlux from the crack's material and ChildFlux from the weld metal
// (0 for a sample index outside the samples).
void FillCrackFluxes(CrackList& list, const MaterialData& weld);

}  // namespace vorlik
