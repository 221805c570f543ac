/*
 * Tests CrackSampler, which turns one category's density, depth, aspect ratio and position
 * variables, or a VFLAW table, into crack instances for one sample. Each test builds a
 * SamplingCase, sets one category, and constructs a sampler from the case's sources. It then calls
 * GenerateAssumedCracks with a token, a sample index, two counters it adds to, and two
 * probabilities that are -1 in plain sampling. Several tests replay the expected draws on a second
 * engine and compare engine states to pin down the order of draws. Others check how a fluence map
 * assigns cells and fluxes, and how FillCrackFluxes fills fluxes from samples afterwards.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "analysis/CrackEvaluation.h"
#include "model/CrackSampling.h"
#include "platform/RecordingUi.h"
#include "tests/sampling/SamplingCase.h"

namespace vorlik {
namespace {

using test::SamplingCase;
using test::SetVariable;

// All seven category tokens, in the order the crack-list step logs them.
const char* const kAllTokens[7] = {"clad", "base", "weld", "base_surf", "weld_surf", "base_embe", "weld_embe"};

// Surface categories round their expected count up; the others truncate it.
bool IsSurfaceToken(const std::string& token) {
    return token == "clad" || token == "base_surf" || token == "weld_surf";
}

// Fixes the density at one value; Reset first drops any earlier setting.
void SetDensity(CrackData& v, double density) {
    v.crack_density.Reset(RandomVariableType::Normal);
    v.crack_density.SetDistribution("fix", density, 0.0);
}

// A table of one whole block whose only populated bin is `bin`, with aspect ratio column 0.
void UseVflawBin(CrackData& v, const std::string& token, int bin, double density) {
    VflawFile& table = v.vflaw;
    table.SetDefaults();
    table.Path = "table.csv";
    // The table's surface flag follows the category, so its depth is measured as for that kind.
    table.Surface = IsSurfaceToken(token) ? 1 : 0;
    table.PerArea = 1;
    const int columns = table.ColumnCount();
    // Holds 100 depth bins, each a row of ColumnCount entries, stored row-major as bin * columns +
    // column.
    table.EntryCount = 100 * columns;
    table.Densities.assign(static_cast<size_t>(table.EntryCount), 0.0);
    table.Fractions.assign(static_cast<size_t>(table.EntryCount), 0.0);
    table.RowNumbers.assign(static_cast<size_t>(table.EntryCount), 0);
    table.ColumnNumbers.assign(static_cast<size_t>(table.EntryCount), 0);
    // Each bin puts its whole aspect-ratio fraction in column 0, so every crack drawn takes that
    // column's ratio.
    for (int row = 0; row < 100; ++row) table.Fractions[static_cast<size_t>(row * columns)] = 1.0;
    // Only the chosen bin gets a density, in every column, so all cracks fall in that bin.
    for (int column = 0; column < columns; ++column)
        table.Densities[static_cast<size_t>(bin * columns + column)] = density;
}

// Uses an expectation of 2.5 plus a small margin. Surface categories and any VFLAW table round it
// up to 3; embedded categories without a table truncate it to 2. The margin keeps the expectation
// above 2.5 after dividing and multiplying by the region size.
TEST(CrackSampling, ExpectedCountTwoAndAHalfRoundsSurfaceUpAndTruncatesEmbedded) {
    for (bool table : {false, true}) {
        for (const char* token : kAllTokens) {
            SCOPED_TRACE(std::string(token) + (table ? " with a VFLAW table" : ""));
            SamplingCase c;
            ScopedRecordingUi ui;
            const double density = (2.5 + 1e-9) / c.RegionSize(token);
            if (table)
                UseVflawBin(c.Category(token), token, 49, density);
            else
                SetDensity(c.Category(token), density);
            CrackSampler sampler(c.CrackSources());
            int k = 0;
            int o = 0;
            // Sample 0 with both probabilities -1, as in plain sampling; k and o receive the two
            // split counts.
            sampler.GenerateAssumedCracks(token, 0, k, o, -1.0, -1.0);
            const int expected = (table || IsSurfaceToken(token)) ? 3 : 2;
            EXPECT_EQ(c.cracks.InstanceCount, expected);
            EXPECT_EQ(k + o, expected);
            EXPECT_TRUE(ui->Texts("message").empty());
        }
    }
}

// With a table, the depth comes from the bin's place in the wall rather than from the depth
// variable.
TEST(CrackSampling, VflawBinSetsDepthFromTheWall) {
    for (const char* token : {"clad", "base_surf", "base_embe", "weld"}) {
        SCOPED_TRACE(token);
        SamplingCase c;
        UseVflawBin(c.Category(token), token, 49, 1.0 / c.RegionSize(token));
        CrackSampler sampler(c.CrackSources());
        int k = 0;
        int o = 0;
        sampler.GenerateAssumedCracks(token, 0, k, o, -1.0, -1.0);
        ASSERT_EQ(c.cracks.InstanceCount, 1);
        const CrackInstance& crack = *c.cracks.Instances[0];
        const double wall = 205.0;
        const std::string t = token;
        // Expected depths for bin 49: clad gives 102.5 - 5 = 97.5, base_surf gives 102.5, and
        // embedded gives 51.25.
        const double depth = t == "clad" ? wall * 0.5 - 5.0 : (t == "base_surf" ? wall * 0.5 : wall * 0.5 / 2.0);
        EXPECT_DOUBLE_EQ(crack.Depth, depth);
        // Column 0 of either table kind carries every crack.
        const double ratio = IsSurfaceToken(token) ? SurfaceAspectRatios[0] : EmbeddedAspectRatios[0];
        // Half length is (5 + depth) x ratio / 2 for clad, depth x ratio / 2 for base_surf, and
        // ratio x depth for embedded cracks.
        const double half = t == "clad" ? (5.0 + depth) * ratio / 2.0
                                        : (t == "base_surf" ? depth * ratio / 2.0 : ratio * depth);
        EXPECT_DOUBLE_EQ(crack.HalfLength, half);
    }
}

// The depth under the cladding is clamped at zero for the shallow bin, while the half length stays
// positive.
TEST(CrackSampling, ShallowCladBinNeverGivesANegativeDepth) {
    SamplingCase c;
    c.plant.clad_thickness.Set("10");  // bin 0: 2.1 mm of a 210 mm wall lies inside the cladding
    UseVflawBin(c.cracks.clad, "clad", 0, 1.0 / c.RegionSize("clad"));
    CrackSampler sampler(c.CrackSources());
    int k = 0;
    int o = 0;
    sampler.GenerateAssumedCracks("clad", 0, k, o, -1.0, -1.0);
    ASSERT_EQ(c.cracks.InstanceCount, 1);
    EXPECT_EQ(c.cracks.Instances[0]->Depth, 0.0);
    EXPECT_GT(c.cracks.Instances[0]->HalfLength, 0.0);
}

// With fix_priority set, the fixed depth and aspect ratio replace the table's values: depth 7 and
// half length 7 x 3 = 21.
TEST(CrackSampling, FixPriorityKeepsAFixedDepthAndAspectRatio) {
    SamplingCase c;
    UseVflawBin(c.cracks.base, "base", 49, 1.0 / c.RegionSize("base"));
    c.cracks.base.fix_priority = 1;
    SetVariable(c.cracks.base.crack_depth, RandomVariableType::Normal, "Fixed 7");
    SetVariable(c.cracks.base.aspect_ratio, RandomVariableType::Normal, "Fixed 3");
    CrackSampler sampler(c.CrackSources());
    int k = 0;
    int o = 0;
    sampler.GenerateAssumedCracks("base", 0, k, o, -1.0, -1.0);
    ASSERT_EQ(c.cracks.InstanceCount, 1);
    EXPECT_DOUBLE_EQ(c.cracks.Instances[0]->Depth, 7.0);
    EXPECT_DOUBLE_EQ(c.cracks.Instances[0]->HalfLength, 21.0);
}

// An expectation of 0.3 is below one. A surface category gives one crack with probability 0.3,
// about 600 of 2000 samples; an embedded one truncates to zero.
TEST(CrackSampling, SmallExpectationGivesOneSurfaceCrackInItsShareOfSamples) {
    for (const char* token : {"clad", "weld_surf", "base", "weld_embe"}) {
        SCOPED_TRACE(token);
        SamplingCase c;
        SetDensity(c.Category(token), 0.3 / c.RegionSize(token));
        CrackSampler sampler(c.CrackSources());
        int k = 0;
        int o = 0;
        const int samples = 2000;
        for (int s = 0; s < samples; ++s) sampler.GenerateAssumedCracks(token, s, k, o, -1.0, -1.0);
        if (IsSurfaceToken(token)) {
            // The 0.25 and 0.35 bounds leave room for sampling scatter around 600.
            EXPECT_GT(c.cracks.InstanceCount, 0.25 * samples);
            EXPECT_LT(c.cracks.InstanceCount, 0.35 * samples);
        } else {
            EXPECT_EQ(c.cracks.InstanceCount, 0);
        }
    }
    // Under Latin hypercube sampling the stratified probability decides.
    SamplingCase c;
    c.lhsNotUsed = 0;
    SetDensity(c.cracks.base_surf, 0.3 / c.RegionSize("base_surf"));
    CrackSampler sampler(c.CrackSources());
    int k = 0;
    int o = 0;
    // In Latin hypercube mode the stratified probability replaces the draw. 0.29 is below 0.3 and
    // gives a crack; 0.31 does not, so the count stays at one.
    sampler.GenerateAssumedCracks("base_surf", 0, k, o, 0.29, -1.0);
    EXPECT_EQ(c.cracks.InstanceCount, 1);
    sampler.GenerateAssumedCracks("base_surf", 1, k, o, 0.31, -1.0);
    EXPECT_EQ(c.cracks.InstanceCount, 1);
}

TEST(CrackSampling, CladCracksAreCircumferentialOverWeldByTheGirthShare) {
    SamplingCase c;
    c.plant.girth_width.Set("1000");  // two girth welds of 1 m on 8 m: a quarter of the surface
    // Forty cracks per sample over 100 samples gives exactly 4000.
    SetDensity(c.cracks.clad, 40.0 / c.RegionSize("clad"));
    CrackSampler sampler(c.CrackSources());
    int k = 0;
    int o = 0;
    for (int s = 0; s < 100; ++s) sampler.GenerateAssumedCracks("clad", s, k, o, -1.0, -1.0);
    ASSERT_EQ(c.cracks.InstanceCount, 4000);
    int overWeld = 0;
    for (int i = 0; i < c.cracks.InstanceCount; ++i) {
        const CrackInstance& crack = *c.cracks.Instances[static_cast<size_t>(i)];
        ASSERT_TRUE(crack.Flags == 23 || crack.Flags == 31) << crack.Flags;
        // Flag 31 takes the base material and 23 the weld.
        EXPECT_EQ(crack.Material, crack.Flags == 31 ? &c.base : &c.weld);
        // Every clad crack has position zero.
        EXPECT_EQ(crack.Position, 0.0);
        if (crack.Flags == 23) ++overWeld;
    }
    EXPECT_EQ(k, 4000 - overWeld);  // k counts the kind code 31, over base metal
    EXPECT_EQ(o, overWeld);
    // A quarter of 4000 is 1000; the bounds allow scatter.
    EXPECT_GT(overWeld, 850);
    EXPECT_LT(overWeld, 1150);
}

// Each non-clad category uses its own two flag values, and the GrowsInBase bit decides the
// material.
TEST(CrackSampling, EveryCategoryUsesItsOwnFlagPair) {
    const std::vector<std::pair<std::string, std::pair<int, int>>> pairs = {
        {"base", {29, 28}},      {"base_surf", {27, 26}}, {"base_embe", {25, 24}},
        {"weld", {21, 20}},      {"weld_surf", {19, 18}}, {"weld_embe", {17, 16}}};
    for (const auto& [token, flags] : pairs) {
        SCOPED_TRACE(token);
        SamplingCase c;
        SetDensity(c.Category(token), 300.0 / c.RegionSize(token));
        CrackSampler sampler(c.CrackSources());
        int k = 0;
        int o = 0;
        sampler.GenerateAssumedCracks(token, 0, k, o, -1.0, -1.0);
        // At least 299 allows truncation of an expectation that may land just below 300 after the
        // region-size division.
        ASSERT_GE(c.cracks.InstanceCount, 299);
        for (int i = 0; i < c.cracks.InstanceCount; ++i) {
            const CrackInstance& crack = *c.cracks.Instances[static_cast<size_t>(i)];
            ASSERT_TRUE(crack.Flags == flags.first || crack.Flags == flags.second) << crack.Flags;
            EXPECT_EQ(crack.Material, (crack.Flags & CrackFlags::GrowsInBase) ? &c.base : &c.weld);
        }
        EXPECT_GT(k, 0);
        EXPECT_GT(o, 0);
        // Base categories split evenly, so each count clears 100 of about 300; weld categories are
        // only checked for having both kinds.
        if (token.rfind("base", 0) == 0) {
            EXPECT_GT(k, 100);  // half and half
            EXPECT_GT(o, 100);
        }
    }
}

// Replays the draws of one embedded crack in the order they are stated and compares the crack.
TEST(CrackSampling, PlainDrawsFollowTheStatedOrder) {
    SamplingCase c;
    SetDensity(c.cracks.base, 1.5 / c.RegionSize("base"));  // one crack; SetupLatinHypercube(1) draws nothing
    CrackSampler sampler(c.CrackSources());
    int k = 0;
    int o = 0;
    sampler.GenerateAssumedCracks("base", 7, k, o, -1.0, -1.0);
    ASSERT_EQ(c.cracks.InstanceCount, 1);

    // The replay starts from the seed the case's engine is taken to start from; the final state
    // comparison fails on any extra or missing draw.
    RandomEngine replay(5489u);
    ScopedRandomEngine bind(replay);
    RandomVariable categoryUniform;
    categoryUniform.SetDistribution("uni", 0.0, 1.0);
    RandomVariable crackUniform;
    crackUniform.SetDistribution("uni", 0.0, 1.0);
    const CrackData& v = c.cracks.base;
    // Constructing the uniforms draws nothing. Only these four calls advance the replay, in the
    // order depth, aspect ratio, position, then the split uniform.
    const double depth = v.crack_depth.Get(replay, -1.0);
    const double ratio = v.aspect_ratio.Get(replay, -1.0);
    const double position = v.crack_position.Get(replay, -1.0);
    const double u = crackUniform.Get(replay, -1.0);

    const CrackInstance& crack = *c.cracks.Instances[0];
    EXPECT_EQ(crack.Depth, depth);
    // Embedded half length here is ratio x (5 + depth); the flag is 29 when u is below one half,
    // otherwise 28.
    EXPECT_EQ(crack.HalfLength, ratio * (5.0 + depth));
    EXPECT_EQ(crack.Position, position);
    EXPECT_EQ(crack.Flags, 0.5 > u ? 29 : 28);
    EXPECT_EQ(crack.SampleIndex, 7);
    // Without a map the crack has no cell, so MapEntry is -1.
    EXPECT_EQ(crack.MapEntry, -1);
    // Equal engine states show the sampler drew exactly these four values.
    EXPECT_EQ(c.engine, replay);
}

// With a table, one category uniform is drawn once for all bins. Then each populated bin draws its
// aspect variable, the position and the split uniform.
TEST(CrackSampling, PlainVflawDrawsFollowTheStatedOrder) {
    SamplingCase c;
    UseVflawBin(c.cracks.base_embe, "base_embe", 49, 1.2 / c.RegionSize("base_embe"));
    CrackSampler sampler(c.CrackSources());
    int k = 0;
    int o = 0;
    sampler.GenerateAssumedCracks("base_embe", 3, k, o, -1.0, -1.0);
    ASSERT_EQ(c.cracks.InstanceCount, 1);

    RandomEngine replay(5489u);
    ScopedRandomEngine bind(replay);
    RandomVariable categoryUniform;
    categoryUniform.SetDistribution("uni", 0.0, 1.0);
    categoryUniform.Get(replay, -1.0);  // u, for every bin
    double position = 0.0;
    double u = 0.0;
    for (int bin = 0; bin < 100; ++bin) {
        RandomVariable aspect;
        // Bins whose row value is not positive are skipped without drawing.
        if (!(c.cracks.base_embe.vflaw.GetVflawRow(3, bin, aspect) > 0.0)) continue;
        RandomVariable crackUniform;
        crackUniform.SetDistribution("uni", 0.0, 1.0);
        aspect.Get(replay, -1.0);
        position = c.cracks.base_embe.crack_position.Get(replay, -1.0);
        u = crackUniform.Get(replay, -1.0);
    }
    const CrackInstance& crack = *c.cracks.Instances[0];
    EXPECT_EQ(crack.Position, position);
    EXPECT_EQ(crack.Flags, 0.5 > u ? 25 : 24);
    // Bin 49 of an embedded table lies at a quarter of 205.
    EXPECT_DOUBLE_EQ(crack.Depth, 205.0 * 0.5 / 2.0);
    EXPECT_EQ(c.engine, replay);
}

// In Latin hypercube mode, seven jitter draws come before any variable is drawn.
TEST(CrackSampling, LatinHypercubeJittersComeFirst) {
    SamplingCase c;
    c.lhsNotUsed = 0;
    SetDensity(c.cracks.weld, 1.5 / c.RegionSize("weld"));
    CrackSampler sampler(c.CrackSources());
    int k = 0;
    int o = 0;
    sampler.GenerateAssumedCracks("weld", 0, k, o, 0.5, 0.5);
    ASSERT_EQ(c.cracks.InstanceCount, 1);

    RandomEngine replay(5489u);
    ScopedRandomEngine bind(replay);
    double p[7];
    // 0.5 - 0.499 + U x 0.998 keeps each probability between 0.001 and 0.999.
    for (double& value : p) value = 0.5 - 0.499 + GenerateUniform(replay) * 0.998;  // one stratum
    RandomVariable crackUniform;
    crackUniform.SetDistribution("uni", 0.0, 1.0);
    const CrackData& v = c.cracks.weld;
    const CrackInstance& crack = *c.cracks.Instances[0];
    // The jittered probabilities replace the plain draws: p[0] for depth, p[1] for aspect ratio,
    // p[2] for position and p[3] for the girth-or-axial choice.
    EXPECT_DOUBLE_EQ(crack.Depth, v.crack_depth.Get(replay, p[0]));
    EXPECT_DOUBLE_EQ(crack.HalfLength, v.aspect_ratio.Get(replay, p[1]) * (5.0 + crack.Depth));
    EXPECT_DOUBLE_EQ(crack.Position, v.crack_position.Get(replay, p[2]));
    // Two girth welds round 2 m, three axial welds of 8 m: the girth share of the weld length.
    const double girth = 6.283185307179586 * 2000.0 * 2.0;
    // The girth length is 4 x π x 2000 ≈ 25133 mm against 24000 mm of axial weld, so t ≈ 0.51.
    const double t = girth / (girth + 3.0 * 8000.0);
    EXPECT_EQ(crack.Flags, t > p[3] ? 21 : 20);
    EXPECT_EQ(c.engine, replay);
}

// With the three-cell map, each crack gets a cell of its own region kind. With no spread, the
// parent flux is the cell's fluence over 32 EFPY scaled by 1e10, and the child flux comes from the
// base cell of fluence 4.
TEST(CrackSampling, MapPlacesEveryCrackInACellOfItsKindAndTakesTheSpreadFromTheInput) {
    SamplingCase c;
    c.UseThreeCellMap();
    c.neutron.neutron_irradiation.Set("Fixed 3");  // no spread: the flux is the cell's
    // Stale samples of an earlier run must not matter.
    c.base.ResizeSamples(5);
    c.weld.ResizeSamples(5);
    c.base.FluxSamples.assign(5, 99.0);
    c.weld.FluxSamples.assign(5, 99.0);
    for (const char* token : {"clad", "base", "weld"}) SetDensity(c.Category(token), 200.0 / c.RegionSize(token));
    c.plant.girth_width.Set("1000");
    CrackSampler sampler(c.CrackSources());
    int k = 0;
    int o = 0;
    for (const char* token : {"clad", "base", "weld"}) sampler.GenerateAssumedCracks(token, 0, k, o, -1.0, -1.0);
    ASSERT_GT(c.cracks.InstanceCount, 500);
    // 32 EFPY in seconds, at 3.15576e7 seconds per year.
    const double seconds = 32.0 * 3.15576e7;
    for (int i = 0; i < c.cracks.InstanceCount; ++i) {
        const CrackInstance& crack = *c.cracks.Instances[static_cast<size_t>(i)];
        ASSERT_GE(crack.MapEntry, 0);
        EXPECT_EQ(c.map.Entries[static_cast<size_t>(crack.MapEntry)].Kind, GetCrackRegionKind(crack.Flags));
        const double own = c.map.Entries[static_cast<size_t>(crack.MapEntry)].Fluence / seconds * 1e10;
        EXPECT_DOUBLE_EQ(crack.ParentFlux, own);
        EXPECT_DOUBLE_EQ(crack.ChildFlux, 4.0 / seconds * 1e10);  // every cell is governed by the base cell
    }
}

// With a fluence map a weld crack's own shift (the initiation shift of its tips) comes from its own cell, and
// the shift of its child evaluation (the base-metal side of the parent-and-child rule) from the cell that
// governs it. By hand for the three-cell map at 32 EFPY: the flux is the fluence / (32 x 3.15576e7 s) x 1e10
// (in 1e9 n/cm2/s), at 25.4 mm below the surface times exp(-0.24). The shifts after 32 EFPY at 288 degC,
// Cu 0.2, Ni 0.8 from a separate implementation of the rate equations (which also gives the values the
// embrittlement tests keep, exactly): cell fluence 1 (girth weld) 84.60074086294865 degC, 2 (axial weld)
// 89.10075072865207 degC, 4 (the base cell that governs both) 97.95236453566616 degC.
TEST(CrackSampling, AWeldCrackOnAMapEmbrittlesWithItsCellAndItsChildWithTheGoverningCell) {
    SamplingCase c;
    c.UseThreeCellMap();
    c.neutron.neutron_irradiation.Set("Fixed 3");  // no spread: the flux is the cell's
    SetDensity(c.cracks.weld, 40.0 / c.RegionSize("weld"));
    CrackSampler sampler(c.CrackSources());
    int k = 0;
    int o = 0;
    sampler.GenerateAssumedCracks("weld", 0, k, o, -1.0, -1.0);
    // Chemistry is set after the cracks are drawn, for sample 0 only, which the shift reads
    // through the weld.
    c.weld.ResizeSamples(1);
    c.weld.CuSamples[0] = 0.2;
    c.weld.NiSamples[0] = 0.8;
    CrackEvaluationSetup setup;
    setup.Base = &c.base;
    setup.Weld = &c.weld;
    setup.FluenceMapInUse = true;
    PlantValues plant;
    plant.Wall = {2000.0, 5.0, 200.0};
    plant.IrradiationTemperature = 288.0;
    const double child = 97.95236453566616;
    bool seen[2] = {false, false};
    for (int i = 0; i < c.cracks.InstanceCount; ++i) {
        const CrackInstance& crack = *c.cracks.Instances[static_cast<size_t>(i)];
        const bool girth = (crack.Flags & CrackFlags::Circumferential) != 0;
        // Checks only the first girth crack and the first axial crack.
        if (seen[girth]) continue;
        seen[girth] = true;
        SCOPED_TRACE(girth ? "girth weld crack" : "axial weld crack");
        ASSERT_EQ(crack.Material, &c.weld);
        const double own = girth ? 84.60074086294865 : 89.10075072865207;
        // The last argument selects the evaluation: 0 gives the child's shift from the governing
        // cell, and 1 gives the crack's own shift.
        EXPECT_NEAR(ComputeCrackShift(setup, crack, plant, 25.4, 32.0, 0), child, 1e-9 * child);
        EXPECT_NEAR(ComputeCrackShift(setup, crack, plant, 25.4, 32.0, 1), own, 1e-9 * own);
        std::array<double, WholeEfpyCount> shifts{};
        // The curve over whole EFPY values holds the crack's own shift at index 32.
        BuildShiftCurve(setup, crack, plant, 25.4, shifts);
        EXPECT_NEAR(shifts[32], own, 1e-9 * own);
    }
    EXPECT_TRUE(seen[0] && seen[1]);
}

TEST(CrackSampling, MapSpreadIsDrawnOnTheFirstRunAsOnTheSecond) {
    // Draws the base cracks of one sample with or without leftover spread samples from an earlier
    // run; map mode must give the same fluxes either way.
    auto sample = [](bool staleSamples) {
        SamplingCase c;
        c.UseThreeCellMap();
        SetDensity(c.cracks.base, 5.5 / c.RegionSize("base"));
        if (staleSamples) {
            // What a previous run's flux step leaves behind in map mode: the spread.
            c.base.ResizeSamples(20);
            c.weld.ResizeSamples(20);
            c.base.FluxSamples.assign(20, 0.3);
            c.weld.FluxSamples.assign(20, 0.3);
        }
        CrackSampler sampler(c.CrackSources());
        int k = 0;
        int o = 0;
        sampler.GenerateAssumedCracks("base", 0, k, o, -1.0, -1.0);
        std::vector<double> fluxes;
        for (int i = 0; i < c.cracks.InstanceCount; ++i) {
            fluxes.push_back(c.cracks.Instances[static_cast<size_t>(i)]->ParentFlux);
            fluxes.push_back(c.cracks.Instances[static_cast<size_t>(i)]->ChildFlux);
        }
        return fluxes;
    };
    const std::vector<double> first = sample(false);
    // 5.5 truncates to five embedded cracks, two fluxes each.
    ASSERT_EQ(first.size(), 10u);
    EXPECT_EQ(first, sample(true));
    // The input spread moves the flux away from the bare fluence-4 value.
    EXPECT_NE(first[0], 4.0 / (32.0 * 3.15576e7) * 1e10);  // drawn around the cell's flux
}

// Without a map, cracks are drawn with zero fluxes. FillCrackFluxes fills them later from the flux
// samples by sample index.
TEST(CrackSampling, WithoutMapFluxesComeFromTheSamplesOnceTheyExist) {
    SamplingCase c;
    SetDensity(c.cracks.weld, 3.5 / c.RegionSize("weld"));
    SetDensity(c.cracks.base, 3.5 / c.RegionSize("base"));
    CrackSampler sampler(c.CrackSources());
    int k = 0;
    int o = 0;
    sampler.GenerateAssumedCracks("base", 1, k, o, -1.0, -1.0);
    sampler.GenerateAssumedCracks("weld", 1, k, o, -1.0, -1.0);
    sampler.GenerateAssumedCracks("weld", 4, k, o, -1.0, -1.0);
    // 3.5 truncates to three per call, over three calls.
    ASSERT_EQ(c.cracks.InstanceCount, 9);
    for (int i = 0; i < c.cracks.InstanceCount; ++i) EXPECT_EQ(c.cracks.Instances[static_cast<size_t>(i)]->ParentFlux, 0.0);

    c.base.ResizeSamples(3);
    c.weld.ResizeSamples(3);
    c.base.FluxSamples = {1.0, 2.0, 3.0};
    c.weld.FluxSamples = {10.0, 20.0, 30.0};
    // The weld samples supply every child flux; the parent flux comes from the crack's own
    // material.
    FillCrackFluxes(c.cracks, c.weld);
    for (int i = 0; i < c.cracks.InstanceCount; ++i) {
        const CrackInstance& crack = *c.cracks.Instances[static_cast<size_t>(i)];
        SCOPED_TRACE(i);
        if (crack.SampleIndex == 4) {
            EXPECT_EQ(crack.ParentFlux, 0.0);  // outside the samples
            EXPECT_EQ(crack.ChildFlux, 0.0);
        } else {
            EXPECT_EQ(crack.ParentFlux, crack.Material == &c.base ? 2.0 : 20.0);
            EXPECT_EQ(crack.ChildFlux, 20.0);
        }
    }
}

// The kind depends on metal and orientation, so a clad crack over weld (23) counts as girth weld.
TEST(CrackSampling, RegionKindFollowsMetalAndOrientation) {
    EXPECT_EQ(GetCrackRegionKind(31), BaseMetalRegion);
    EXPECT_EQ(GetCrackRegionKind(24), BaseMetalRegion);
    EXPECT_EQ(GetCrackRegionKind(23), GirthWeldRegion);
    EXPECT_EQ(GetCrackRegionKind(17), GirthWeldRegion);
    EXPECT_EQ(GetCrackRegionKind(20), AxialWeldRegion);
}

// A map must hold a cell of each kind the shell's welds need; a map with no cells is refused.
TEST(CrackSampling, MapWithoutACellKindTheShellNeedsIsRefused) {
    SamplingCase c;
    EXPECT_TRUE(FluenceMapCoversCrackKinds(c.map, c.plant));  // no map in use
    c.UseThreeCellMap();
    EXPECT_TRUE(FluenceMapCoversCrackKinds(c.map, c.plant));
    c.map.Entries[2].Kind = BaseMetalRegion;  // no girth cell while two girth welds exist
    EXPECT_FALSE(FluenceMapCoversCrackKinds(c.map, c.plant));
    c.plant.axial_division.Set("1");  // no girth welds: none needed
    EXPECT_TRUE(FluenceMapCoversCrackKinds(c.map, c.plant));
    c.map.Entries[1].Kind = BaseMetalRegion;  // no axial cell while three axial welds exist
    EXPECT_FALSE(FluenceMapCoversCrackKinds(c.map, c.plant));
    c.map.Count = 0;
    EXPECT_FALSE(FluenceMapCoversCrackKinds(c.map, c.plant));
}

TEST(CrackSampling, PickFluenceEntryWalksTheWeightsOfItsKind) {
    SamplingCase c;
    c.UseThreeCellMap();
    // Adds a fourth base cell so the base kind has two weights to walk.
    c.map.Entries.push_back(FluenceMapEntry{4, BaseMetalRegion, 8.0, 0.0, {{3, 3, 3}}});
    c.map.Entries[0].Weight = 0.25;
    c.map.Entries[3].Weight = 0.75;
    c.map.Count = 4;
    c.lhsNotUsed = 0;
    CrackSampler sampler(c.CrackSources());
    CrackInstance crack;
    // The probability walks the cumulative weights of the kind: 0.2 falls in the first 0.25, while
    // 0.3 and 0.9999999 fall in the next 0.75.
    sampler.PickFluenceEntry(crack, BaseMetalRegion, 0.2);
    EXPECT_EQ(crack.MapEntry, 0);
    sampler.PickFluenceEntry(crack, BaseMetalRegion, 0.3);
    EXPECT_EQ(crack.MapEntry, 3);
    sampler.PickFluenceEntry(crack, BaseMetalRegion, 0.9999999);
    EXPECT_EQ(crack.MapEntry, 3);
    // The girth kind has one cell, so any probability picks it.
    sampler.PickFluenceEntry(crack, GirthWeldRegion, 0.5);
    EXPECT_EQ(crack.MapEntry, 2);
}

}  // namespace
}  // namespace vorlik
