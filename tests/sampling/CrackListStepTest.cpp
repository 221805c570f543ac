/*
 * Checks the crack-list step of a sampling run. BuildCrackList draws the assumed cracks of every
 * sample into the case's crack list, logs a header and per-category totals, reports progress on
 * the console, and stops when the list would pass its limit. Each test builds a SamplingCase,
 * binds a recording UI for its scope, runs the step, and reads back the log, the console and the
 * crack list. A snapshot of the cracks and material samples after the fluence, chemistry and
 * reference-temperature steps lets whole runs be compared value for value. ApplicationRun points
 * the current run at the application's document, so the parameterless steps can be checked against
 * the direct ones.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "analysis/CrackListStep.h"
#include "analysis/MaterialSampling.h"
#include "analysis/RunContext.h"
#include "core/VorlikApp.h"
#include "platform/NumberText.h"
#include "platform/RecordingUi.h"
#include "tests/sampling/SamplingCase.h"

namespace vorlik {
namespace {

using test::SamplingCase;

// Gives each of the seven categories a uniform density between 0.5 and 6 cracks over its region,
// so every category draws cracks. Dividing by RegionSize turns a per-region count into a density,
// and Reset first keeps earlier settings of the variable from carrying over.
void GiveEveryCategoryCracks(SamplingCase& c) {
    for (const char* token : {"clad", "base", "weld", "base_surf", "weld_surf", "base_embe", "weld_embe"}) {
        CrackData* v = &c.Category(token);
        v->crack_density.Reset(RandomVariableType::Normal);
        v->crack_density.SetDistribution("uni", 0.5 / c.RegionSize(token), 6.0 / c.RegionSize(token));
    }
}

// Reads the integer after the full-width colon and the total marker; std::stoi stops at the
// trailing text. A line without the marker gives -1, so the sum check below fails instead of
// throwing.
int TotalOf(const std::string& line) {
    const std::string::size_type at = line.find("：total ");
    if (at == std::string::npos) return -1;
    return std::stoi(line.substr(at + std::string("：total ").size()));
}

// Runs both plant types under plain and Latin hypercube sampling; the two trace scopes name the
// combination in any failure.
TEST(CrackListStep, WritesNineTotalsForPwrAndTwentyOneForBwrThatAddUp) {
    for (int plantType : {0, 1}) {
        for (int lhsNotUsed : {1, 0}) {
            SCOPED_TRACE(plantType == 1 ? "BWR" : "PWR");
            SCOPED_TRACE(lhsNotUsed == 0 ? "Latin hypercube" : "plain");
            SamplingCase c;
            c.plant.plant_type = plantType;
            c.lhsNotUsed = lhsNotUsed;
            GiveEveryCategoryCracks(c);
            ScopedRecordingUi ui;
            // The returned totals hold the per-group split counts k and o, which the text checks
            // below rebuild the expected lines from.
            const CrackListTotals totals = BuildCrackList(c.CrackSources(), c.maxSample);

            const std::vector<std::string> log = ui->Texts("log");
            // The first two log lines are the separator and the step header; the rest come in
            // groups of three: a category total, then its two split totals.
            ASSERT_GE(log.size(), 2u);
            EXPECT_EQ(log[0], "******");
            EXPECT_EQ(log[1], "　PFM 2500：想定亀裂");
            const std::vector<std::string> lines(log.begin() + 2, log.end());
            // Plant type 0 lists three category groups and plant type 1 lists all seven, so 9 or
            // 21 lines.
            const size_t expectedLines = plantType == 1 ? 21 : 9;
            ASSERT_EQ(lines.size(), expectedLines);
            const std::vector<std::string> categories = {
                "　　クラッド内表面亀裂", "　　母材部内部亀裂", "　　溶接部内部亀裂", "　　母材部外表面亀裂",
                "　　溶接部外表面亀裂", "　　母材部外側内部亀裂", "　　溶接部外側内部亀裂"};
            int listed = 0;
            for (size_t g = 0; g < lines.size() / 3; ++g) {
                const int k = totals.k[g];
                const int o = totals.o[g];
                // Group 0 uses a different pair of split labels from every later group.
                const std::string first = g == 0 ? "　　　母材部を進展する亀裂" : "　　　周方向亀裂";
                const std::string second = g == 0 ? "　　　溶接部を進展する亀裂" : "　　　軸方向亀裂";
                EXPECT_EQ(lines[3 * g], categories[g] + "：total " + std::to_string(k + o) + " cracks");
                EXPECT_EQ(lines[3 * g + 1], first + "：total " + std::to_string(k) + " cracks");
                EXPECT_EQ(lines[3 * g + 2], second + "：total " + std::to_string(o) + " cracks");
                // States the rule straight from the text: each category total is the sum of its
                // two splits.
                EXPECT_EQ(TotalOf(lines[3 * g]), TotalOf(lines[3 * g + 1]) + TotalOf(lines[3 * g + 2]));
                EXPECT_GT(k + o, 0);
                listed += k + o;
            }
            // Every crack in the list belongs to exactly one listed group, so the group totals
            // must add up to the list's size.
            EXPECT_EQ(listed, c.cracks.InstanceCount);

            // The list runs sample by sample, and clad cracks carry Flags 23 or 31 only.
            int previous = 0;
            for (int i = 0; i < c.cracks.InstanceCount; ++i) {
                const CrackInstance& crack = *c.cracks.Instances[static_cast<size_t>(i)];
                EXPECT_GE(crack.SampleIndex, previous);
                previous = crack.SampleIndex;
                // Only cracks that are both inner-side and surface are held to the two clad flag
                // values.
                if ((crack.Flags & CrackFlags::InnerSide) && (crack.Flags & CrackFlags::Surface)) {
                    EXPECT_TRUE(crack.Flags == 23 || crack.Flags == 31) << crack.Flags;
                }
                // With plant type 0, every crack drawn is on the inner side.
                if (plantType == 0) {
                    EXPECT_TRUE(crack.Flags & CrackFlags::InnerSide);
                }
            }
        }
    }
}

// Drawing 250 samples passes the hundreds twice, so exactly two padded progress lines appear, and
// none of them reaches the log.
TEST(CrackListStep, ShowsProgressEveryHundredSamplesOnTheConsoleOnly) {
    SamplingCase c;
    c.maxSample.Set("250");
    ScopedRecordingUi ui;
    // Captures standard output so it can be compared with the recording UI's console text.
    testing::internal::CaptureStdout();
    BuildCrackList(c.CrackSources(), c.maxSample);
    const std::string console = testing::internal::GetCapturedStdout();
    EXPECT_EQ(console,
              "進捗状況（亀裂リストの作成）:        100/       250\n"
              "進捗状況（亀裂リストの作成）:        200/       250\n");
    // The console a window shows gets the same text.
    EXPECT_EQ(ui->ConsoleText(), console);
    for (const std::string& line : ui->Texts("log")) EXPECT_EQ(line.find("進捗状況"), std::string::npos);
}

// Flattened outcome of one run; the defaulted equality makes any differing value fail a
// comparison.
struct RunSnapshot {
    std::vector<std::vector<double>> cracks;
    std::vector<std::vector<double>> samples;
    bool operator==(const RunSnapshot&) const = default;
};

// Each crack becomes nine numbers: flags, depth, half length, position, both fluxes, a material
// code (1 base, 2 weld, 0 neither, by address), sample index and map entry. Then the six sample
// vectors of base and of weld follow in a fixed order.
RunSnapshot Snapshot(const CrackList& list, const MaterialData& base, const MaterialData& weld) {
    RunSnapshot snapshot;
    for (int i = 0; i < list.InstanceCount; ++i) {
        const CrackInstance& k = *list.Instances[static_cast<size_t>(i)];
        // Later tests index this row: 4 is the parent flux, 5 the child flux, and 7 the sample
        // index.
        snapshot.cracks.push_back({static_cast<double>(k.Flags), k.Depth, k.HalfLength, k.Position, k.ParentFlux,
                                   k.ChildFlux, k.Material == &base ? 1.0 : (k.Material == &weld ? 2.0 : 0.0),
                                   static_cast<double>(k.SampleIndex), static_cast<double>(k.MapEntry)});
    }
    for (const MaterialData* m : {&base, &weld}) {
        for (const std::vector<double>* a : {&m->InitialRtndtSamples, &m->ToughnessRtSamples, &m->SecondaryRtSamples,
                                             &m->CuSamples, &m->NiSamples, &m->FluxSamples})
            snapshot.samples.push_back(*a);
    }
    return snapshot;
}

// Steps 2500, 3100, 3200 and 3300 of one run on the case as it stands, after reseeding.
RunSnapshot RunSamplingSteps(SamplingCase& c) {
    // Reseeding and clearing the list first give every call the same starting state. Two calls on
    // one case can then differ only if a step reads something an earlier call left behind.
    c.engine.seed(20240208u);
    c.cracks.ClearCrackInstances();
    BuildCrackList(c.CrackSources(), c.maxSample);
    SampleFluence(c.MaterialSources());
    SampleChemistry(c.MaterialSources());
    ComputeReferenceTemperature(c.MaterialSources());
    return Snapshot(c.cracks, c.base, c.weld);
}

// Uses a case with plant type 1, so all seven categories draw, and covers both map modes and both
// sampling modes.
TEST(CrackListStep, FirstAndSecondRunOfACaseAgree) {
    for (bool map : {false, true}) {
        for (int lhsNotUsed : {1, 0}) {
            SCOPED_TRACE(map ? "fluence map" : "no map");
            SCOPED_TRACE(lhsNotUsed == 0 ? "Latin hypercube" : "plain");
            ScopedRecordingUi ui;
            SamplingCase c;
            c.plant.plant_type = 1;
            c.lhsNotUsed = lhsNotUsed;
            GiveEveryCategoryCracks(c);
            if (map) c.UseThreeCellMap();
            const RunSnapshot first = RunSamplingSteps(c);
            // A second run on the same case must reproduce the first exactly.
            const RunSnapshot second = RunSamplingSteps(c);
            ASSERT_FALSE(first.cracks.empty());
            EXPECT_EQ(first, second);
            // A freshly built case must match as well, so the first run cannot depend on state the
            // case held before any run.
            SamplingCase fresh;
            fresh.plant.plant_type = 1;
            fresh.lhsNotUsed = lhsNotUsed;
            GiveEveryCategoryCracks(fresh);
            if (map) fresh.UseThreeCellMap();
            EXPECT_EQ(RunSamplingSteps(fresh), first);
            // Every crack sees a flux: from its sample without a map, from its cell with one.
            for (const std::vector<double>& crack : first.cracks) {
                // Indices 4 and 5 are the parent and child flux of the crack.
                EXPECT_NE(crack[4], 0.0);
                EXPECT_NE(crack[5], 0.0);
                if (!map) {
                    // Index 7 is the sample index; without a map, the child flux equals the weld's
                    // flux sample for that sample.
                    const int s = static_cast<int>(crack[7]);
                    EXPECT_EQ(crack[5], c.weld.FluxSamples[static_cast<size_t>(s)]);
                }
            }
            // No message box appeared, so no step stopped the run.
            EXPECT_TRUE(ui->Texts("message").empty());
        }
    }
}

// The check bounds what the densities make likely; what the run draws past the bound is never appended.
// Five clad cracks per sample (a surface count rounds size x density = 5 to 5), 20 samples: a limit of 100
// holds every crack, one of 99 stops before the last sample's five.
TEST(CrackListStep, StopsBeforeTheListPassesItsLimit) {
    const struct {
        long long limit;
        bool reached;
        int held;
    } cases[] = {{100, false, 100}, {99, true, 95}, {5, false, 5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.limit);
        SamplingCase sampling;
        // A fixed density of 5 over the clad region gives five clad cracks per sample.
        sampling.Category("clad").crack_density.Set("Fixed " + FormatExact(5.0 / sampling.RegionSize("clad")));
        CrackSamplingSources sources = sampling.CrackSources();
        sources.CrackLimit = c.limit;
        // Only the limit-5 case shrinks the run to one sample.
        if (c.limit == 5) sampling.maxSample.Set("1");
        ScopedRecordingUi ui;
        const CrackListTotals totals = BuildCrackList(sources, sampling.maxSample);
        EXPECT_EQ(totals.LimitReached, c.reached);
        EXPECT_EQ(sampling.cracks.InstanceCount, c.held);
        // A stopped list logs no totals.
        EXPECT_EQ(ui->Texts("log").size(), c.reached ? 2u : 11u);
    }

    // A heavy tail: the few samples far out draw past any limit, and the list stops short of it.
    SamplingCase heavy;
    heavy.Category("clad").crack_density.Set("Lognormal 0.5 11");
    heavy.maxSample.Set("1000");
    CrackSamplingSources sources = heavy.CrackSources();
    sources.CrackLimit = 2000;
    ScopedRecordingUi ui;
    EXPECT_TRUE(BuildCrackList(sources, heavy.maxSample).LimitReached);
    // At most the limit, not exactly it: the stop comes before the batch of draws that would pass
    // it.
    EXPECT_LE(heavy.cracks.InstanceCount, 2000);
}

// The application's document holding a sampling case, with the current run pointed at it as the window's run
// points it; both go back as they were at the end of the scope.
class ApplicationRun {
public:
    // Saves the current run first so the destructor can restore it. The document is reset before
    // the case's inputs are copied in.
    explicit ApplicationRun(SamplingCase& c) : saved_(CurrentRun()) {
        InputDocument& document = theApp.InputDocument;
        document.ResetDocument(1);
        document.ResetDocument(0);
        document.plant = c.plant;
        document.neutron = c.neutron;
        // The map is assigned after the neutron inputs, since assigning those replaces the
        // document's map too.
        document.neutron.Map = c.map;
        document.materials.base = c.base;
        document.materials.weld = c.weld;
        document.materials.max_sample = c.maxSample;
        // Only density, depth, position and aspect ratio are copied for each category; the other
        // fields of the document's crack data stay as reset.
        for (const char* token : {"clad", "base", "weld", "base_surf", "weld_surf", "base_embe", "weld_embe"}) {
            CrackData& to = *document.cracks.GetCrackData(token);
            const CrackData& from = c.Category(token);
            to.crack_density = from.crack_density;
            to.crack_depth = from.crack_depth;
            to.crack_position = from.crack_position;
            to.aspect_ratio = from.aspect_ratio;
        }
        // Points every input of the current run at the application's objects, as a window's run
        // does. Stopped is cleared so a stop left by an earlier test does not end this run.
        RunContext& run = CurrentRun();
        run.document = &document;
        run.plant = &document.plant;
        run.neutron = &document.neutron;
        run.base = &document.materials.base;
        run.weld = &document.materials.weld;
        run.cracks = &document.cracks;
        run.rtndt = &theApp.RtndtSettings;
        run.settings = &theApp;
        run.engine = &theApp.RandomEngine;
        run.Stopped = false;
    }
    // Restores the saved run and resets the document, so later tests see neither this case nor its
    // cracks.
    ~ApplicationRun() {
        CurrentRun() = saved_;
        theApp.InputDocument.ResetDocument(1);
        theApp.InputDocument.ResetDocument(0);
    }
    // Copying is deleted because a copy's destructor would restore the run a second time.
    ApplicationRun(const ApplicationRun&) = delete;
    ApplicationRun& operator=(const ApplicationRun&) = delete;

    InputDocument& document() const { return theApp.InputDocument; }

private:
    // The current run as it was before construction, read back only in the destructor.
    const RunContext saved_;
};

// In a run the stop ends the run with the check's message of code 2700, and the cracks drawn so far go.
TEST(CrackListStep, ARunThatDrawsPastTheLimitStopsWithTheCheckMessage) {
    ScopedRecordingUi ui;
    SamplingCase c;
    c.Category("clad").crack_density.Set("Fixed " + FormatExact(5.0 / c.RegionSize("clad")));
    ApplicationRun application(c);
    RunContext& run = CurrentRun();
    // A limit of 99 with five clad cracks per sample is passed before the last sample, as in the
    // direct test above.
    run.CrackLimit = 99;

    // Reads its inputs from the current run; the stop shows in the run's Stopped flag and
    // StopMessage.
    BuildCrackList();
    const std::string message =
        "致命：想定亀裂数の期待値が上限の 10000000 個を超えています（亀裂データがメモリに収まりません）。"
        "亀裂密度、評価領域の寸法または最大サンプル数を見直してください。";
    EXPECT_TRUE(run.Stopped);
    EXPECT_EQ(run.StopMessage, message);
    EXPECT_EQ(ui->Texts("message"), std::vector<std::string>{message});
    // The stop leaves the document's crack list empty instead of holding the cracks drawn before
    // it.
    EXPECT_EQ(application.document().cracks.InstanceCount, 0);
}

// The parameterless steps on the application must give the same snapshot as the direct steps on
// the case. They use the same seed, sampling mode and deviation setting.
TEST(CrackListStep, RunStepsSampleTheCaseOfTheApplication) {
    ScopedRecordingUi ui;
    SamplingCase c;
    c.lhsNotUsed = 0;
    c.plant.plant_type = 1;
    GiveEveryCategoryCracks(c);
    c.UseThreeCellMap();

    RunSnapshot bound;
    {
        ApplicationRun application(c);
        // The run reads these settings through theApp, so they are set to match the case before
        // the steps run.
        theApp.RtndtSettings.PredictiveDeviation = c.predictiveDeviation;
        theApp.LhsNotUsed = 0;
        theApp.RandomEngine.seed(20240208u);
        BuildCrackList();
        SampleFluence();
        SampleChemistry();
        ComputeReferenceTemperature();
        const InputDocument& document = application.document();
        bound = Snapshot(document.cracks, document.materials.base, document.materials.weld);
    }
    // Sets the application back to plain sampling for later tests.
    theApp.LhsNotUsed = 1;

    // Runs after the scope closed, so the application run is already restored.
    const RunSnapshot direct = RunSamplingSteps(c);
    ASSERT_FALSE(direct.cracks.empty());
    EXPECT_EQ(bound, direct);
}

}  // namespace
}  // namespace vorlik
