// Numbers that are not finite, and frequencies below 0, are refused by the check of the item that holds
// them, with that item's own code: a comparison with NaN is false, so a check written "x < limit" alone
// would let such a case run.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <iomanip>
#include <limits>
#include <span>
#include <string>

#include "core/VorlikApp.h"
#include "model/CrackSampling.h"
#include "model/PhysicalBounds.h"
#include "model/Validation.h"
#include "model/ValidationMessageTable.h"
#include "platform/NumberText.h"
#include "platform/RecordingUi.h"
#include "tests/TestSupport.h"
#include "tests/validation/ValidCaseTest.h"

namespace vorlik {
namespace {

class NonFiniteValidationTest : public ValidCaseTest {};

TEST_F(NonFiniteValidationTest, EachItemIsRefusedWithItsOwnCode) {
    const MutationCase cases[] = {
        {"body_radius nan", [](InputDocument& d) { d.plant.body_radius.Set("nan"); }, 1},
        {"base_thickness inf", [](InputDocument& d) { d.plant.base_thickness.Set("inf"); }, 2},
        {"clad_thickness -nan", [](InputDocument& d) { d.plant.clad_thickness.Set("-nan"); }, 3},
        {"body_height inf", [](InputDocument& d) { d.plant.body_height.Set("inf"); }, 6},
        {"irradiation_temperature nan", [](InputDocument& d) { d.plant.irradiation_temperature.Set("nan"); }, 7},
        {"girth_width nan", [](InputDocument& d) { d.plant.girth_width.Set("nan"); }, 17},
        {"axial_width inf", [](InputDocument& d) { d.plant.axial_width.Set("inf"); }, 18},
        {"neutron_irradiation mean nan",
         [](InputDocument& d) { d.neutron.neutron_irradiation.Set("Normal nan 0.3"); }, 3102},
        {"max_irradiation nan", [](InputDocument& d) { d.neutron.neutron_irradiation.SetMaxLimit("nan"); }, 3101},
        {"plant_efpy nan", [](InputDocument& d) { d.neutron.plant_efpy.Set("nan"); }, 3103},
        {"plant_efpy inf", [](InputDocument& d) { d.neutron.plant_efpy.Set("inf"); }, 3103},
        {"event_frequency Fixed -1e-06",
         [](InputDocument& d) { d.events.GetEvent(0)->event_frequency.Set("Fixed -1e-06"); }, 5402},
        {"event_frequency Fixed nan",
         [](InputDocument& d) { d.events.GetEvent(0)->event_frequency.Set("Fixed nan"); }, 5402},
        {"event_frequency negative table row",
         [](InputDocument& d) { d.events.GetEvent(0)->event_frequency.Set("Table 2 0 1e-06 0.5 -1e-06 0.5"); },
         5402},
        {"event_frequency table row inf",
         [](InputDocument& d) { d.events.GetEvent(0)->event_frequency.Set("Table 2 0 1e-06 0.5 inf 0.5"); }, 5402},
        {"event_frequency Lognormal nan",
         [](InputDocument& d) { d.events.GetEvent(0)->event_frequency.Set("Lognormal nan 0.5"); }, 5402},
        {"max_frequency inf", [](InputDocument& d) { d.events.GetEvent(0)->SetFrequencyMaxLimit("inf"); }, 5401},
        {"time_temperature time nan", [](InputDocument& d) { d.events.GetEvent(0)->time_temperature.ParseRow("nan 20"); },
         2201},
        {"time_transfer value nan", [](InputDocument& d) { d.events.GetEvent(0)->time_transfer.ParseRow("0 nan"); },
         2203},
        {"time_pressure 600 inf", [](InputDocument& d) { d.events.GetEvent(0)->time_pressure.ParseRow("600 inf"); },
         2300},
        {"base temp_elastic 20 nan", [](InputDocument& d) { d.materials.base.temp_elastic.ParseRow("20 nan"); }, 104},
        {"clad temp_density 20 inf", [](InputDocument& d) { d.materials.clad.temp_density.ParseRow("20 inf"); }, 200},
        {"weld temp_tensile 20 nan", [](InputDocument& d) { d.materials.weld.temp_tensile.ParseRow("20 nan"); }, 307},
        {"base cu_content nan", [](InputDocument& d) { d.materials.base.cu_content.Set("Normal nan 0.01"); }, 3202},
        {"base maximum_cu nan", [](InputDocument& d) { d.materials.base.SetCuMaxLimit("nan"); }, 3201},
        {"weld ni_content sd inf", [](InputDocument& d) { d.materials.weld.ni_content.Set("Normal 0.7 inf"); }, 3211},
        {"base initial_rtndt nan", [](InputDocument& d) { d.materials.base.initial_rtndt.Set("Normal nan 5"); }, 3302},
        {"base kic_param0 nan", [](InputDocument& d) { d.materials.base.SetKicParameter(0, "nan"); }, 3400},
        {"base kic_param9 inf", [](InputDocument& d) { d.materials.base.SetKicParameter(9, "inf"); }, 3400},
        {"weld kia_param1 inf", [](InputDocument& d) { d.materials.weld.SetKiaParameter(1, "inf"); }, 3502},
        {"base_girth 0 nan", [](InputDocument& d) { d.residual.base_girth.ParseRow("0 nan"); }, 2400},
        // A row added with a value that is not finite is refused too: no run starts with one.
        {"base temp_elastic row 500 nan added",
         [](InputDocument& d) { d.materials.base.temp_elastic.ParseRow("500 nan"); }, 104},
        {"weld_axial row inf 5 added", [](InputDocument& d) { d.residual.weld_axial.ParseRow("inf 5"); }, 2403},
        {"error_limit nan", [](InputDocument&) { theApp.RtndtSettings.ErrorLimit.Set("nan"); }, 3306},
        {"base crack_density nan",
         [](InputDocument& d) { d.cracks.GetCrackData("base")->crack_density.Set("Lognormal nan 1"); }, 2529},
        {"base maximum_depth inf",
         [](InputDocument& d) { d.cracks.GetCrackData("base")->crack_depth.SetMaxLimit("inf"); }, 2522},
        // A time added with a value that is not finite is a row of the time grid: the history is refused.
        {"time_temperature row nan 20 added",
         [](InputDocument& d) { d.events.GetEvent(0)->time_temperature.ParseRow("1800 nan"); }, 2201},
    };
    for (const MutationCase& c : cases) {
        SCOPED_TRACE(c.name);
        LoadValidCase();
        c.mutate(document());
        const int code = ValidateDocument(theApp);
        EXPECT_EQ(code, c.code);
        EXPECT_NE(LookupValidationMessage(code), nullptr) << code;
    }
}

// Numbers the run's arithmetic cannot keep finite (a stress of 1e308 MPa, a half length of 1e308 times a
// depth) are refused with the code of the item that holds them: each bound of a physical quantity passes
// at the bound and refuses beyond it, for a value and for the reach of a distribution's draws.
// The fluence without the limits of the valid case (1 to 5).
void Unlimited(InputDocument& d, const char* fluence) {
    d.neutron.neutron_irradiation.Set(fluence);
    d.neutron.neutron_irradiation.SetMaxLimit("");
    d.neutron.neutron_irradiation.SetMinLimit("");
}

TEST_F(NonFiniteValidationTest, ValuesBeyondTheBoundOfTheirQuantityAreRefused) {
    const auto base = [](InputDocument& d) { return d.cracks.GetCrackData("base"); };
    const MutationCase cases[] = {
        {"time_pressure 0 -1e308", [](InputDocument& d) { d.events.GetEvent(0)->time_pressure.ParseRow("0 -1e308"); },
         2300},
        {"time_pressure 0 1e308", [](InputDocument& d) { d.events.GetEvent(0)->time_pressure.ParseRow("0 1e308"); },
         2300},
        {"time_pressure 0 10000", [](InputDocument& d) { d.events.GetEvent(0)->time_pressure.ParseRow("0 10000"); }, 0},
        {"time_pressure 0 -10001",
         [](InputDocument& d) { d.events.GetEvent(0)->time_pressure.ParseRow("0 -10001"); }, 2300},
        {"time_pressure time 2e9", [](InputDocument& d) { d.events.GetEvent(0)->time_pressure.ParseRow("2e9 15"); },
         2300},
        {"time_temperature 0 1e5",
         [](InputDocument& d) { d.events.GetEvent(0)->time_temperature.ParseRow("0 1e5"); }, 2201},
        {"time_transfer 0 1e10", [](InputDocument& d) { d.events.GetEvent(0)->time_transfer.ParseRow("0 1e10"); },
         2203},
        {"event_frequency Fixed 1e300",
         [](InputDocument& d) { d.events.GetEvent(0)->event_frequency.Set("Fixed 1e300"); }, 5402},
        {"event_frequency Lognormal 1e-5 100 (draws reach e^1300)",
         [](InputDocument& d) { d.events.GetEvent(0)->event_frequency.Set("Lognormal 1e-05 100"); }, 5402},
        {"body_radius 1e6 without cracks",
         [](InputDocument& d) {
             d.plant.body_radius.Set("1e6");
             for (const char* token : {"clad", "base", "weld"}) d.cracks.GetCrackData(token)->crack_density.Set("Fixed 0");
         },
         0},
        {"body_radius 1.5e6", [](InputDocument& d) { d.plant.body_radius.Set("1.5e6"); }, 1},
        {"base_thickness 1e300", [](InputDocument& d) { d.plant.base_thickness.Set("1e300"); }, 2},
        {"body_height 1e300", [](InputDocument& d) { d.plant.body_height.Set("1e300"); }, 6},
        {"irradiation_temperature 1e300", [](InputDocument& d) { d.plant.irradiation_temperature.Set("1e300"); }, 7},
        {"girth_width 1e300", [](InputDocument& d) { d.plant.girth_width.Set("1e300"); }, 17},
        {"base crack_depth Fixed 1e308", [&](InputDocument& d) { base(d)->crack_depth.Set("Fixed 1e308 0"); }, 2523},
        {"base crack_position Normal 30 1e300",
         [&](InputDocument& d) { base(d)->crack_position.Set("Normal 30 1e300"); }, 2532},
        {"base aspect_ratio Fixed 1e308", [&](InputDocument& d) { base(d)->aspect_ratio.Set("Fixed 1e308 0"); }, 2535},
        {"base aspect_ratio Fixed 10000", [&](InputDocument& d) { base(d)->aspect_ratio.Set("Fixed 10000 0"); }, 0},
        // A limit cuts the reach of the draws: a wide distribution within its limits passes.
        {"base aspect_ratio Normal 6 3000 within 1..9000",
         [&](InputDocument& d) {
             base(d)->aspect_ratio.Set("Normal 6 3000");
             base(d)->aspect_ratio.SetMaxLimit("9000");
             base(d)->aspect_ratio.SetMinLimit("1");
         },
         0},
        {"base aspect_ratio Normal 6 3000 (draws reach 39006)",
         [&](InputDocument& d) { base(d)->aspect_ratio.Set("Normal 6 3000"); }, 2535},
        {"base aspect_ratio Lognormal 6 100", [&](InputDocument& d) { base(d)->aspect_ratio.Set("Lognormal 6 100"); },
         2535},
        {"weld temp_elastic 20 1e300",
         [](InputDocument& d) { d.materials.weld.temp_elastic.ParseRow("20 1e300"); }, 304},
        {"base temp_expansion row at 1e300 degC",
         [](InputDocument& d) { d.materials.base.temp_expansion.ParseRow("1e300 1.2e-05"); }, 103},
        {"base ref_temperature nan", [](InputDocument& d) { d.materials.base.ref_temperature.Set("nan"); }, 108},
        {"clad ref_temperature inf", [](InputDocument& d) { d.materials.clad.ref_temperature.Set("inf"); }, 208},
        {"weld ref_temperature 1e300", [](InputDocument& d) { d.materials.weld.ref_temperature.Set("1e300"); }, 308},
        {"weld ref_temperature 288", [](InputDocument& d) { d.materials.weld.ref_temperature.Set("288"); }, 0},
        {"predictive_deviation nan", [](InputDocument&) { theApp.RtndtSettings.PredictiveDeviation.Set("nan"); }, 3307},
        {"predictive_deviation -inf",
         [](InputDocument&) { theApp.RtndtSettings.PredictiveDeviation.Set("-inf"); }, 3307},
        {"predictive_deviation 13", [](InputDocument&) { theApp.RtndtSettings.PredictiveDeviation.Set("13"); }, 0},
        // Fluences, 1e19 n/cm2, bounded at 1e3 over the reach of the draws (mean + 13 deviations).
        {"neutron_irradiation Normal 1e6 0.3", [](InputDocument& d) { Unlimited(d, "Normal 1e6 0.3"); }, 3102},
        {"neutron_irradiation Normal 996 0.3 (draws reach 999.9)",
         [](InputDocument& d) { Unlimited(d, "Normal 996 0.3"); }, 0},
        {"neutron_irradiation Normal 997 0.3 (draws reach 1000.9)",
         [](InputDocument& d) { Unlimited(d, "Normal 997 0.3"); }, 3102},
        // The flux a run forms, fluence / (EFPY x 3.15576e7 s) x 1e10, bounded at 1e4 (1e9 n/cm2/s): with the
        // maximum fluence 5 the bound holds down to 5 / 31.5576 = 0.15844 EFPY.
        {"plant_efpy 0.1585 (flux 9996.2)", [](InputDocument& d) { d.neutron.plant_efpy.Set("0.1585"); }, 0},
        {"plant_efpy 0.1584 (flux 10002.6)", [](InputDocument& d) { d.neutron.plant_efpy.Set("0.1584"); }, 3103},
    };
    for (const MutationCase& c : cases) {
        SCOPED_TRACE(c.name);
        LoadValidCase();
        c.mutate(document());
        const int code = ValidateDocument(theApp);
        EXPECT_EQ(code, c.code);
        if (code != 0) {
            EXPECT_NE(LookupValidationMessage(code), nullptr) << code;
        }
    }
}

// The aspect ratio of an outer crack kind of a BWR case is bounded as the inner kinds' are.
TEST_F(NonFiniteValidationTest, AspectRatioOfAnOuterCrackKindIsBounded) {
    testing::internal::CaptureStdout();
    ASSERT_TRUE(document().LoadInputFile(test::DataPath("validation/complete-bwr.dat"), 0));
    testing::internal::GetCapturedStdout();
    ASSERT_EQ(ValidateDocument(theApp), 0);
    document().cracks.GetCrackData("base_surf")->aspect_ratio.Set("Fixed 1e308 0");
    EXPECT_EQ(ValidateDocument(theApp), 2575);
    document().cracks.GetCrackData("base_surf")->aspect_ratio.Set("Fixed 6 0");
    document().cracks.GetCrackData("weld_embe")->aspect_ratio.Set("Fixed 1e308 0");
    EXPECT_EQ(ValidateDocument(theApp), 2635);
}

// With a fluence map the variable gives the spread of the fluxes, which every sample stores: its numbers are
// checked as without a map.
TEST_F(NonFiniteValidationTest, NeutronIrradiationIsCheckedWithAMapToo) {
    const MutationCase cases[] = {
        {"Normal 3 nan", [](InputDocument& d) { d.neutron.neutron_irradiation.Set("Normal 3 nan"); }, 3102},
        {"Normal 3 -inf", [](InputDocument& d) { d.neutron.neutron_irradiation.Set("Normal 3 -inf"); }, 3102},
        {"Normal -inf -inf", [](InputDocument& d) { d.neutron.neutron_irradiation.Set("Normal -inf -inf"); }, 3102},
        {"maximum inf", [](InputDocument& d) { d.neutron.neutron_irradiation.SetMaxLimit("inf"); }, 3101},
        {"Normal 3 1", [](InputDocument& d) { d.neutron.neutron_irradiation.Set("Normal 3 1"); }, 0},
    };
    for (bool map : {false, true}) {
        for (const MutationCase& c : cases) {
            SCOPED_TRACE(testing::Message() << (map ? "map " : "no map ") << c.name);
            LoadValidCase();
            if (map) {
                ui_->QueueAnswer(kAnswerYes);
                ASSERT_EQ(document().neutron.Map.ImportFluenceMap(test::DataPath("files/pascal-map-92x10.csv")), 0);
                ASSERT_EQ(ValidateDocument(theApp), 0);
            }
            c.mutate(document());
            EXPECT_EQ(ValidateDocument(theApp), c.code);
        }
    }
}

// With a map the cells give the fluence: the largest cell of the 3 x 3 map, 0.9 x 2 = 1.8, over the EFPY gives
// the largest flux, 1.8 / (EFPY x 3.15576e7) x 1e10, which passes its bound of 1e4 down to 1.8 / 31.5576 =
// 0.057039 EFPY. At 48 EFPY that flux is 11.883, and the spread draws each crack's flux 13 deviations about it:
// 768 passes (9995.9), 769 does not (10008.9).
TEST_F(NonFiniteValidationTest, AMapsFluxIsBoundedOverTheEfpyAndTheReachOfItsSpread) {
    const MutationCase cases[] = {
        {"plant_efpy 0.0571", [](InputDocument& d) { d.neutron.plant_efpy.Set("0.0571"); }, 0},
        {"plant_efpy 0.0570", [](InputDocument& d) { d.neutron.plant_efpy.Set("0.0570"); }, 3103},
        {"spread 768", [](InputDocument& d) { d.neutron.neutron_irradiation.Set("Normal 0 768"); }, 0},
        {"spread 769", [](InputDocument& d) { d.neutron.neutron_irradiation.Set("Normal 0 769"); }, 3102},
    };
    for (const MutationCase& c : cases) {
        SCOPED_TRACE(c.name);
        LoadValidCase();
        ASSERT_EQ(document().neutron.Map.ImportFluenceMap(test::DataPath("files/pascal-map-3x3.csv")), 0);
        ASSERT_EQ(ValidateDocument(theApp), 0);
        c.mutate(document());
        EXPECT_EQ(ValidateDocument(theApp), c.code);
    }
    EXPECT_EQ(ValidationMessageText(3102), "中性子照射量の設定が不適切です。");
    EXPECT_EQ(ValidationMessageText(3103), "定格負荷相当年数の値が不適切であり、中性子束が計算できません。");
}

// The run draws each sample's initial RTndt from Normal(mean, hypot(sigma, predictive_deviation)) within the
// metal's limits and gives up after 100 attempts with a fatal message that names no input: the check refuses a
// deviation whose draws may fail, with its own code. With mean 0, sigma 3, limits -1..1 and one sample, a run
// fails with a chance of at most Q^99, Q = erfc(1 / (sqrt(2) s)) the mass outside the limits for s = hypot(3, d);
// Q^99 <= 1e-6 needs Q <= 10^(-6/99) = 0.86975, erf(1 / (sqrt(2) s)) >= 0.13025, 1 / (sqrt(2) s) >= 0.11595,
// s <= 6.098 and d <= 5.309: d = 5.3 gives Q^99 = 9.8e-7, d = 5.35 gives 1.09e-6 (its Q^100, 9.5e-7, would pass:
// the first attempt, at a stratum, counts as one that may miss), and ten samples give ten times as much.
TEST_F(NonFiniteValidationTest, APredictiveDeviationTheDrawsOfInitialRtndtCannotCarryIsRefused) {
    const auto narrow = [](RandomVariable& rt, const char* limit) {
        rt.Set("Normal 0 3");
        rt.SetMaxLimit(limit);
        rt.SetMinLimit(std::string("-") + limit);
    };
    const auto deviation = [](const char* value) { theApp.RtndtSettings.PredictiveDeviation.Set(value); };
    const MutationCase cases[] = {
        {"d 5.3", [&](InputDocument& d) { narrow(d.materials.base.initial_rtndt, "1"); deviation("5.3"); }, 0},
        {"d 5.35", [&](InputDocument& d) { narrow(d.materials.base.initial_rtndt, "1"); deviation("5.35"); }, 3307},
        {"d -5.35", [&](InputDocument& d) { narrow(d.materials.base.initial_rtndt, "1"); deviation("-5.35"); }, 3307},
        {"d 5.3, 10 samples",
         [&](InputDocument& d) {
             narrow(d.materials.base.initial_rtndt, "1");
             deviation("5.3");
             d.materials.max_sample.Set("10");
         },
         3307},
        {"weld d 5.3", [&](InputDocument& d) { narrow(d.materials.weld.initial_rtndt, "1"); deviation("5.3"); }, 0},
        {"weld d 5.35", [&](InputDocument& d) { narrow(d.materials.weld.initial_rtndt, "1"); deviation("5.35"); }, 3307},
        // The limits of the valid case leave 40 degC either side: 1e4, within the bound of temperatures, leaves
        // 0.3 % of the draws inside.
        {"d 1e4", [&](InputDocument&) { deviation("1e4"); }, 3307},
        // Limits that fail so without the deviation: erfc(0.1 / (sqrt(2) 3)) = 0.973, and 0.973^99 = 0.07.
        {"base limits +-0.1, d 0", [&](InputDocument& d) { narrow(d.materials.base.initial_rtndt, "0.1"); }, 3302},
        {"weld limits +-0.1, d 0", [&](InputDocument& d) { narrow(d.materials.weld.initial_rtndt, "0.1"); }, 3305},
    };
    for (const MutationCase& c : cases) {
        SCOPED_TRACE(c.name);
        LoadValidCase();
        document().materials.max_sample.Set("1");
        c.mutate(document());
        EXPECT_EQ(ValidateDocument(theApp), c.code);
    }
    EXPECT_EQ(ValidationMessageText(3307), "予測法の標準偏差の設定が不適切です。");
}

// A property table's temperatures are bounded as temperatures (1e4 degC), its values as property values (1e12):
// a row at 10001 degC is refused although its temperature lies far inside the bound of property values.
TEST_F(NonFiniteValidationTest, APropertyTablesTemperaturesAreBoundedAsTemperatures) {
    const MutationCase cases[] = {
        {"base temp_density row at 1e4 degC", [](InputDocument& d) { d.materials.base.temp_density.ParseRow("10000 7700"); },
         0},
        {"base temp_density row at 10001 degC",
         [](InputDocument& d) { d.materials.base.temp_density.ParseRow("10001 7700"); }, 100},
        {"base temp_density row at -10001 degC",
         [](InputDocument& d) { d.materials.base.temp_density.ParseRow("-10001 7700"); }, 100},
        {"weld temp_tensile row at 10001 degC",
         [](InputDocument& d) { d.materials.weld.temp_tensile.ParseRow("10001 500"); }, 307},
    };
    ExpectEachCode(cases);
}

// A normal distribution reaches 13 deviations either side of its mean: each end is held to the bound on its
// own. Normal -8700 100 reaches -10000 to -7400 and passes the bound of temperatures; Normal -8701 100 reaches
// -10001 with its high end, -7401, inside; and the same mirrored.
TEST_F(NonFiniteValidationTest, TheBoundOfADistributionHoldsAtBothEndsOfItsDraws) {
    const struct {
        const char* text;
        bool within;
    } cases[] = {
        {"Normal -8700 100", true}, {"Normal -8701 100", false}, {"Normal 8700 100", true}, {"Normal 8701 100", false},
        {"Uniform -10000 10000", true}, {"Uniform -10001 0", false}, {"Uniform 0 10001", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        RandomVariable temperature;
        temperature.Reset(RandomVariableType::Normal);
        temperature.Set(c.text);
        ASSERT_TRUE(temperature.IsDefined());
        EXPECT_EQ(WithinBound(temperature, kMaxTemperature), c.within);
    }
    // Through the check, on the fluence (bound 1e3): Normal -990 1 reaches -1003 while its high end, -977, is
    // inside.
    LoadValidCase();
    document().neutron.neutron_irradiation.Set("Normal -990 1");
    document().neutron.neutron_irradiation.SetMaxLimit("");
    document().neutron.neutron_irradiation.SetMinLimit("");
    EXPECT_EQ(ValidateDocument(theApp), 3102);
}

// The crack count a VFLAW table makes is counted by hand on two blocks of 100 rows (4 columns): sample s reads
// block s mod 2. Block 0 holds densities 1 (row 1) and 2 (row 100), block 1 holds 10 (row 1) and 20 (row 51),
// per square metre of the clad surface, 2 m x 2 pi x 4 m = 16 pi. One sample reads block 0: 3 x 16 pi; three
// samples read block 0 twice and block 1 once: (2 x 3 + 30) x 16 pi; four read each twice: 66 x 16 pi.
TEST_F(NonFiniteValidationTest, ExpectedCrackCountOfATwoBlockVflawTableCountsEachBlockBySamplesReadingIt) {
    LoadValidCase();
    InputDocument& d = document();
    for (const char* token : {"clad", "base", "weld"}) d.cracks.GetCrackData(token)->crack_density.Set("Fixed 0");
    VflawFile& table = d.cracks.GetCrackData("clad")->vflaw;
    table.Path = "two-blocks.csv";
    table.Surface = 1;
    table.PerArea = 1;
    table.EntryCount = 4 * 2 * kVflawBlockRows;
    table.Densities.assign(static_cast<size_t>(table.EntryCount), 0.0);
    table.Fractions.assign(static_cast<size_t>(table.EntryCount), 0.25);
    const auto setRow = [&table](int storedRow, double density) {
        for (int column = 0; column < 4; ++column) table.Densities[static_cast<size_t>(4 * storedRow + column)] = density;
    };
    setRow(0, 1.0);
    setRow(99, 2.0);
    setRow(100, 10.0);
    setRow(150, 20.0);
    ASSERT_EQ(table.BlockCount(), 2);
    const double surface = 16.0 * 3.141592653589793;
    EXPECT_DOUBLE_EQ(ExpectedCrackCount(d.cracks, d.plant, 1), 3.0 * surface);
    EXPECT_DOUBLE_EQ(ExpectedCrackCount(d.cracks, d.plant, 3), 36.0 * surface);
    EXPECT_DOUBLE_EQ(ExpectedCrackCount(d.cracks, d.plant, 4), 66.0 * surface);
}

// A distribution may draw below 0; that is no reason to refuse the case (the draw counts as 0).
TEST_F(NonFiniteValidationTest, FiniteValuesAndDistributionsThatMayDrawBelowZeroPass) {
    const MutationCase cases[] = {
        {"event_frequency Normal -1 0.1",
         [](InputDocument& d) { d.events.GetEvent(0)->event_frequency.Set("Normal -1 0.1"); }, 0},
        {"event_frequency Fixed 0", [](InputDocument& d) { d.events.GetEvent(0)->event_frequency.Set("Fixed 0"); }, 0},
        {"base_girth inf with residual stress off",
         [](InputDocument& d) {
             d.residual.base_girth.ParseRow("100 inf");
             d.residual.no_residual_stress = 1;
         },
         0},
        {"body_radius with more digits", [](InputDocument& d) { d.plant.body_radius.Set("2201.1634567"); }, 0},
    };
    ExpectEachCode(cases);
}

// A case whose cracks could not be held is refused before a run allocates anything.
TEST_F(NonFiniteValidationTest, ImpossibleCrackCountIsRefused) {
    // One block of a surface VFLAW table (4 columns) whose first row has the given density per square metre.
    const auto vflaw = [](double density) {
        return [density](InputDocument& d) {
            VflawFile& table = d.cracks.GetCrackData("clad")->vflaw;
            table.Path = "table.csv";
            table.Surface = 1;
            table.PerArea = 1;
            table.EntryCount = 4 * kVflawBlockRows;
            table.Densities.assign(static_cast<size_t>(table.EntryCount), 0.0);
            table.Fractions.assign(static_cast<size_t>(table.EntryCount), 0.25);
            table.Densities[0] = density;
        };
    };
    const MutationCase cases[] = {
        // Beyond the bound of the sample count, which is checked first.
        {"max_sample 400000000", [](InputDocument& d) { d.materials.max_sample.Set("400000000"); }, 3310},
        {"base density Fixed 1e9",
         [](InputDocument& d) { d.cracks.GetCrackData("base")->crack_density.Set("Fixed 1e9"); }, kCrackCountTooLarge},
        {"clad density Normal 1e9 1",
         [](InputDocument& d) { d.cracks.GetCrackData("clad")->crack_density.Set("Normal 1e9 1"); },
         kCrackCountTooLarge},
        {"VFLAW row density 1e9", vflaw(1e9), kCrackCountTooLarge},
        {"VFLAW row density 10", vflaw(10.0), 0},
        // Densities Lognormal 0.5 1 count at their mean, 0.5 e^(1/2) = 0.82 per unit: 100000 samples expect
        // some 4.9e6 cracks, 500000 samples 2.5e7, 1000000 samples 4.9e7. A maximum limit lowers the mean to what
        // the run can draw (a limit that leaves the run's draws of a density, one per sample, n Q^99 above 1e-6, Q
        // the share above the limit, is refused for those draws: 0.4 leaves Q = 1 - Phi(ln 0.8) = 0.588).
        {"max_sample 100000", [](InputDocument& d) { d.materials.max_sample.Set("100000"); }, 0},
        {"max_sample 1000000", [](InputDocument& d) { d.materials.max_sample.Set("1000000"); }, kCrackCountTooLarge},
        {"max_sample 500000", [](InputDocument& d) { d.materials.max_sample.Set("500000"); }, kCrackCountTooLarge},
        {"max_sample 500000, densities at most 0.4",
         [](InputDocument& d) {
             d.materials.max_sample.Set("500000");
             for (const char* token : {"clad", "base", "weld"})
                 d.cracks.GetCrackData(token)->crack_density.SetMaxLimit("0.4");
         },
         0},
        // Heavy tails whose median is small: every sample near the median, a few samples beyond all memory.
        {"clad density Lognormal 0.5 100",
         [](InputDocument& d) { d.cracks.GetCrackData("clad")->crack_density.Set("Lognormal 0.5 100"); },
         kCrackCountTooLarge},
        {"clad density Lognormal 0.5 11",
         [](InputDocument& d) { d.cracks.GetCrackData("clad")->crack_density.Set("Lognormal 0.5 11"); },
         kCrackCountTooLarge},
    };
    for (const MutationCase& c : cases) {
        SCOPED_TRACE(c.name);
        LoadValidCase();
        c.mutate(document());
        const int code = ValidateDocument(theApp);
        EXPECT_EQ(code, c.code);
        if (code == kCrackCountTooLarge) {
            EXPECT_STREQ(LookupValidationMessage(code)->Text,
                         "致命：想定亀裂数の期待値が上限の 10000000 個を超えています（亀裂データがメモリに収まりません）。"
                         "亀裂密度、評価領域の寸法または最大サンプル数を見直してください。");
        }
    }
}

// A distributed density counts with its mean as the run draws it, limits included; a table with its weighted
// mean. Closed forms: a lognormal of median m and log deviation s has the mean m e^(s^2/2); a uniform on
// [1, 5] cut at 3 is uniform on [1, 3]; a normal N(0, 1) with its negative draws counted as none has the
// mean 1/sqrt(2 pi).
TEST_F(NonFiniteValidationTest, ExpectedCrackCountTakesTheMeanOfEachDensityAsDrawn) {
    LoadValidCase();
    InputDocument& d = document();
    for (const char* token : {"clad", "base", "weld"}) d.cracks.GetCrackData(token)->crack_density.Set("Fixed 0");
    RandomVariable& density = d.cracks.GetCrackData("base")->crack_density;
    const double volume = d.plant.GetBaseVolume(0.375);
    const struct {
        const char* text;
        const char* maximum;
        double mean;
        double tolerance;
    } cases[] = {
        {"Lognormal 2 0.5", "", 2.0 * std::exp(0.125), 1e-4},
        {"Lognormal 0.5 3", "", 0.5 * std::exp(4.5), 1e-3},
        {"Uniform 1 5", "3", 2.0, 1e-9},
        {"Normal 0 1", "", 1.0 / std::sqrt(2.0 * 3.141592653589793), 1e-4},
        {"Exponential 0.25", "", 4.0, 1e-4},
        {"Table 3 0 1 0.5 4 0.25 2 0.25", "", 2.0, 1e-9},
        {"Fixed 7", "", 7.0, 0.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        density.Set(c.text);
        density.SetMaxLimit(c.maximum);
        density.SetMinLimit("");
        EXPECT_NEAR(ExpectedCrackCount(d.cracks, d.plant, 100) / (volume * 100), c.mean, c.mean * c.tolerance);
    }
    // A quantile that is not finite: the tail cannot be drawn from.
    density.Set("Lognormal 0.5 400");
    density.SetMaxLimit("");
    EXPECT_EQ(ExpectedCrackCount(d.cracks, d.plant, 100), std::numeric_limits<double>::infinity());
}

// The bound holds with its own value: a count of exactly 1e7 passes, the next double above is refused.
TEST_F(NonFiniteValidationTest, CrackCountOfExactlyTheBoundPassesAndTheNextDoubleAboveIsRefused) {
    EXPECT_TRUE(CrackCountWithinBound(1e7));
    EXPECT_FALSE(CrackCountWithinBound(std::nextafter(1e7, 2e7)));
    EXPECT_FALSE(CrackCountWithinBound(std::nan("")));

    // The same through the check: one sample, one category of fixed density d; d is moved by single steps
    // until size x d is exactly 1e7, and then the next double above.
    LoadValidCase();
    InputDocument& d = document();
    d.materials.max_sample.Set("1");
    for (const char* token : {"clad", "base", "weld"}) d.cracks.GetCrackData(token)->crack_density.Set("Fixed 0");
    const double size = d.plant.GetBaseVolume(0.375);
    const auto densityFor = [size](double target) {
        double density = target / size;
        for (int step = 0; step < 64 && size * density != target; ++step)
            density = std::nextafter(density, size * density < target ? 2.0 * density : 0.0);
        return density;
    };
    const struct {
        double count;
        int code;
    } cases[] = {{1e7, 0}, {std::nextafter(1e7, 2e7), kCrackCountTooLarge}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << std::setprecision(17) << c.count);
        const double density = densityFor(c.count);
        ASSERT_EQ(size * density, c.count);
        d.cracks.GetCrackData("base")->crack_density.Set("Fixed " + FormatExact(density));
        ASSERT_EQ(ExpectedCrackCount(d.cracks, d.plant, 1), c.count);
        EXPECT_EQ(ValidateDocument(theApp), c.code);
    }
}

// With fixed densities the expectation is the region size times the density times the samples.
TEST_F(NonFiniteValidationTest, ExpectedCrackCountOfFixedDensities) {
    LoadValidCase();
    InputDocument& d = document();
    for (const char* token : {"clad", "base", "weld"}) d.cracks.GetCrackData(token)->crack_density.Set("Fixed 0");
    d.cracks.GetCrackData("base")->crack_density.Set("Fixed 2");
    const double volume = d.plant.GetBaseVolume(0.375);
    EXPECT_DOUBLE_EQ(ExpectedCrackCount(d.cracks, d.plant, 100), volume * 2.0 * 100);
    d.cracks.GetCrackData("weld")->crack_density.Set("Fixed 3");
    EXPECT_DOUBLE_EQ(ExpectedCrackCount(d.cracks, d.plant, 7),
                     volume * 2.0 * 7 + d.plant.GetWeldInterfaceArea(0.375) * 3.0 * 7);
    EXPECT_EQ(ExpectedCrackCount(d.cracks, d.plant, 0), 0.0);
}

}  // namespace
}  // namespace vorlik
