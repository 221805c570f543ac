/*
 * Draws the crack list one material sample at a time and logs how many cracks fell in each
 * category. Every sample runs through the categories in kTokens order: the first three for every
 * plant, all seven when the plant IsBwr. With Latin hypercube sampling, each sample also gets one
 * stratified probability for count and one for density. A stop inside the sampler ends the draw at
 * once and returns totals that carry only the stop cause, with no total lines logged. The
 * no-argument BuildCrackList builds the sources from the current run and drops every crack drawn
 * when the draw stopped.
 */
#include "analysis/CrackListStep.h"

#include <string>

#include "analysis/AnalysisLog.h"
#include "analysis/RunContext.h"
#include "model/InputDocument.h"
#include "model/PlantData.h"
#include "model/ValidationMessageTable.h"
#include "platform/Console.h"
#include "platform/NumberText.h"
#include "platform/UiServices.h"
#include "random/LatinHypercube.h"
#include "random/RandomVariable.h"

namespace vorlik {

namespace {

// Index c of a token is also the index of its counters in totals.k and totals.o, so the order here
// fixes the order of the log lines.
const char* const kTokens[7] = {"clad", "base", "weld", "base_surf", "weld_surf", "base_embe", "weld_embe"};

// Category lines of the BWR-only categories, in log order (the order of sampling).
const char* const kOuterCategoryLines[4] = {
    "　　母材部外表面亀裂：total %d cracks",
    "　　溶接部外表面亀裂：total %d cracks",
    "　　母材部外側内部亀裂：total %d cracks",
    "　　溶接部外側内部亀裂：total %d cracks",
};

const char* const kCircumferentialLine = "　　　周方向亀裂：total %d cracks";
const char* const kAxialLine = "　　　軸方向亀裂：total %d cracks";

}  // namespace

CrackListTotals BuildCrackList(const CrackSamplingSources& sources, const RandomVariable& maxSample) {
    WriteLogLine("******");
    WriteLogLine("　PFM 2500：想定亀裂");

    RandomEngine& engine = *sources.engine;
    ScopedRandomEngine bind(engine);
    // Without Latin hypercube sampling, pCount and pDensity stay at -1 when they are passed to the
    // sampler.
    const bool lhs = sources.LhsNotUsed == 0;
    LatinHypercubeStrata strata;
    // Column 0 of the strata is read as the count probability and column 1 as the density
    // probability, one row per sample.
    SetupLatinHypercube(strata, maxSample.GetInteger(), 2, engine);

    CrackSampler sampler(sources);
    CrackListTotals totals;
    const bool bwr = sources.plant->IsBwr();
    for (int i = 0; i < maxSample.GetInteger(); ++i) {
        double pCount = -1.0;
        double pDensity = -1.0;
        if (lhs) {
            pCount = LatinHypercubeProbability(strata, 0, i, engine);
            pDensity = LatinHypercubeProbability(strata, 1, i, engine);
        }
        // Reports every 100th sample, counting from 1: when i is 99 the line reads 100 of
        // maxSample.
        if ((i + 1) % 100 == 0) {
            const std::string line =
                CFormat("進捗状況（亀裂リストの作成）: %10d/%10d\n", i + 1, maxSample.GetInteger());
            WriteConsole(line);
        }
        const int categories = bwr ? 7 : 3;
        // The Stopped test also ends the inner loop, so a stop in one category skips the rest of
        // that sample's categories.
        for (int c = 0; c < categories && !sampler.Stopped(); ++c)
            sampler.GenerateAssumedCracks(kTokens[c], i, totals.k[static_cast<size_t>(c)],
                                          totals.o[static_cast<size_t>(c)], pCount, pDensity);
        // The check bounds what the densities make likely; a run that draws past the bound stops here,
        // before the list outgrows the memory.
        if (sampler.Stopped()) {
            // Returns before any total line is written, so a stopped run logs no counts.
            totals.LimitReached = sampler.LimitReached();
            totals.FailedDraw = sampler.FailedDraw();
            return totals;
        }
    }

    const auto& k = totals.k;
    const auto& o = totals.o;
    // The clad line logs k and o under metal lines. For categories 1 onward, k goes on the
    // circumferential line and o on the axial line.
    WriteLogLine(CFormat("　　クラッド内表面亀裂：total %d cracks", k[0] + o[0]));
    WriteLogLine(CFormat("　　　母材部を進展する亀裂：total %d cracks", k[0]));
    WriteLogLine(CFormat("　　　溶接部を進展する亀裂：total %d cracks", o[0]));
    WriteLogLine(CFormat("　　母材部内部亀裂：total %d cracks", k[1] + o[1]));
    WriteLogLine(CFormat(kCircumferentialLine, k[1]));
    WriteLogLine(CFormat(kAxialLine, o[1]));
    WriteLogLine(CFormat("　　溶接部内部亀裂：total %d cracks", k[2] + o[2]));
    WriteLogLine(CFormat(kCircumferentialLine, k[2]));
    WriteLogLine(CFormat(kAxialLine, o[2]));
    if (bwr) {
        for (int c = 3; c < 7; ++c) {
            const size_t at = static_cast<size_t>(c);
            // c - 3 maps categories 3..6 onto rows 0..3 of kOuterCategoryLines.
            WriteLogLine(CFormat(kOuterCategoryLines[c - 3], k[at] + o[at]));
            WriteLogLine(CFormat(kCircumferentialLine, k[at]));
            WriteLogLine(CFormat(kAxialLine, o[at]));
        }
    }
    return totals;
}

void BuildCrackList() {
    RunContext& run = CurrentRun();
    InputDocument& document = *run.document;
    CrackSamplingSources sources;
    sources.plant = run.plant;
    sources.neutron = run.neutron;
    sources.base = run.base;
    sources.weld = run.weld;
    // Falls back to the document's own crack list when the run has none.
    sources.cracks = run.cracks != nullptr ? run.cracks : &document.cracks;
    sources.map = &run.neutron->Map;
    sources.LhsNotUsed = RunLhsNotUsed(run);
    sources.engine = &RunEngine(run);
    sources.CrackLimit = run.CrackLimit;
    const CrackListTotals totals = BuildCrackList(sources, document.materials.max_sample);
    // Nothing of a stopped run is kept; the cracks drawn so far go at once.
    if (totals.LimitReached || !totals.FailedDraw.empty()) sources.cracks->ClearCrackInstances();
    if (totals.LimitReached) {
        const std::string message = ValidationMessageText(kCrackCountTooLarge);
        ReportMessage(message);
        StopRun(message);
    }
    // Called even when every draw succeeded; totals.FailedDraw is then empty.
    StopRunForFailedDraw(totals.FailedDraw);
}

}  // namespace vorlik
