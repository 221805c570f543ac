// What a run must be able to carry through: no more material samples than its memory, result file and report
// hold, and no limited variable whose draws may all miss their limits (Get gives up after 100 attempts).
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <span>
#include <string>

#include "core/VorlikApp.h"
#include "model/CrackSampling.h"
#include "model/DrawFailure.h"
#include "model/PhysicalBounds.h"
#include "model/Validation.h"
#include "model/ValidationMessageTable.h"
#include "platform/RecordingUi.h"
#include "random/RandomVariable.h"
#include "tests/TestSupport.h"
#include "tests/validation/ValidCaseTest.h"

namespace vorlik {
namespace {

// The valid PWR case of the validation data.
class RunDrawValidationTest : public ValidCaseTest {
protected:
    static CrackData& Category(const char* token) { return *document().cracks.GetCrackData(token); }
};

// With crack densities of 1e-12 (no cracks to speak of) a million samples pass and one more is refused by the item
// that holds max_sample, before the crack count is looked at.
TEST_F(RunDrawValidationTest, TheSampleCountIsBoundedAtAMillion) {
    EXPECT_EQ(kMaxSampleCount, 1000000);
    const auto sparse = [](const char* samples) {
        return [samples](InputDocument& d) {
            for (const char* token : {"clad", "base", "weld"}) Category(token).crack_density.Set("Fixed 1e-12 0");
            d.materials.max_sample.Set(samples);
        };
    };
    const MutationCase cases[] = {
        {"1000000", sparse("1000000"), 0},
        {"1000001", sparse("1000001"), 3310},
        {"10000000", sparse("10000000"), 3310},
        {"2147483647", sparse("2147483647"), 3310},
        {"1", sparse("1"), 0},
        {"0", sparse("0"), 3310},
    };
    ExpectEachCode(cases);
    ExpectRow(3310, "最大サンプル数が不適切です。", 110);
}

// Hand-worked shares of the draws each kind rejects; the standard normal distribution function from tables:
// Phi(-2) = 0.0227501, 1 - Phi(1) = 0.1586553, 1 - Phi(0.5) = 0.3085375.
TEST(RejectedShare, EachKindRejectsWhatLiesBeyondItsLimits) {
    const auto variable = [](const char* text, const char* max, const char* min) {
        RandomVariable v;
        v.Reset(RandomVariableType::Normal);
        v.Set(text);
        v.SetMaxLimit(max);
        v.SetMinLimit(min);
        return v;
    };
    const struct {
        const char* name;
        RandomVariable variable;
        double sigma;  // for a Normal draw; NaN: its own
        double share;
    } cases[] = {
        {"Uniform 0 10 within 1..7.5: (1 + 2.5) / 10", variable("Uniform 0 10", "7.5", "1"), NAN, 0.35},
        {"Uniform 0 10 with no limits", variable("Uniform 0 10", "", ""), NAN, 0.0},
        {"Normal 0 1 within -2..1: Phi(-2) + 1 - Phi(1)", variable("Normal 0 1", "1", "-2"), NAN,
         0.0227501 + 0.1586553},
        {"Normal 0 1 within -1..1, drawn with deviation 2: 2 (1 - Phi(0.5))", variable("Normal 0 1", "1", "-1"), 2.0,
         2 * 0.3085375},
        {"Lognormal 1 1 within 1/e..e: 2 (1 - Phi(1))",
         variable("Lognormal 1 1", "2.718281828459045", "0.36787944117144233"), NAN, 2 * 0.1586553},
        {"Lognormal 1 1 below 0 and above -1: all", variable("Lognormal 1 1", "-1", ""), NAN, 1.0},
        {"Weibull 2 1 within 1..2: 1 - e^-0.5 + e^-1", variable("Weibull 2 1", "2", "1"), NAN,
         1 - std::exp(-0.5) + std::exp(-1.0)},
        {"Exponential 0.5 within 0..2: e^-1", variable("Exponential 0.5", "2", "0"), NAN, std::exp(-1.0)},
        {"Exponential 0.5 above 4: 1 - e^-2", variable("Exponential 0.5", "", "4"), NAN, 1 - std::exp(-2.0)},
        {"Fixed 3 beyond its limits: never drawn", variable("Fixed 3", "1", "0"), NAN, 0.0},
        {"Table: limits are ignored", variable("Table 3 0 10 1 20 2 30 1", "15", "12"), NAN, 0.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const double share = std::isnan(c.sigma) ? RejectedShare(c.variable) : RejectedShare(c.variable, c.sigma);
        EXPECT_NEAR(share, c.share, 2e-7);
    }
}

// Draws too large for a double are rejected as if beyond a limit: a Lognormal 1 1000 goes beyond the largest
// double (ln 1.797693e308 = 709.7827) with the chance 1 - Phi(0.7097827) = 0.2389194, a Weibull of scale 1 and
// shape 0.001 with e^-(1.797693e308^0.001) = e^-e^0.7097827 = e^-2.033592 = 0.1308702.
TEST(RejectedShare, DrawsBeyondTheRangeOfADoubleCountAsRejected) {
    RandomVariable lognormal;
    lognormal.Reset(RandomVariableType::Normal);
    lognormal.Set("Lognormal 1 1000");
    EXPECT_NEAR(RejectedShare(lognormal), 0.2389194, 2e-7);
    RandomVariable weibull;
    weibull.Reset(RandomVariableType::Normal);
    weibull.Set("Weibull 1 0.001");
    EXPECT_NEAR(RejectedShare(weibull), 0.1308702, 2e-7);
}

// The closed form agrees with what the draws do: of 200000 random attempts (GetRandom, as Get makes them) the
// share rejected lies within five standard deviations, 5 sqrt(s (1 - s) / 200000), of the share s.
TEST(RejectedShare, AgreesWithTheShareOfDrawsGetRejects) {
    const struct {
        const char* text;
        const char* max;
        const char* min;
    } cases[] = {
        {"Uniform 0 75", "2.5", ""}, {"Normal 0.16 0.3", "0.21", "0.11"}, {"Lognormal 0.5 1", "0.4", "0.1"},
        {"Weibull 2 1.5", "3", "1"}, {"Exponential 0.5", "2", "0.5"}, {"Lognormal 1 1000", "", ""},
        {"Weibull 1 0.001", "", ""},
    };
    RandomEngine engine(17u);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        RandomVariable v;
        v.Reset(RandomVariableType::Normal);
        v.Set(c.text);
        v.SetMaxLimit(c.max);
        v.SetMinLimit(c.min);
        constexpr int kAttempts = 200000;
        int rejected = 0;
        for (int i = 0; i < kAttempts; ++i) {
            double out = 0.0;
            if (!v.GetRandom(engine, out, -1.0)) ++rejected;
        }
        const double share = RejectedShare(v);
        EXPECT_NEAR(static_cast<double>(rejected) / kAttempts, share, 5 * std::sqrt(share * (1 - share) / kAttempts));
    }
}

// draws x share^99: a share of one half and two draws give 2^-98; no draws cannot fail, whatever the share.
TEST(DrawFailureChance, IsTheDrawsTimesTheShareToThe99th) {
    RandomVariable half;
    half.Reset(RandomVariableType::Normal);
    half.Set("Uniform 0 10");
    half.SetMaxLimit("5");
    EXPECT_EQ(DrawFailureChance(half, 2.0), std::ldexp(1.0, -98));
    RandomVariable none;
    none.Reset(RandomVariableType::Normal);
    none.Set("Uniform 0 10");
    none.SetMinLimit("20");
    EXPECT_EQ(RejectedShare(none), 1.0);
    EXPECT_EQ(DrawFailureChance(none, 0.0), 0.0);
    EXPECT_EQ(DrawFailureChance(none, 1.0), 1.0);
    EXPECT_TRUE(DrawFailureAllowed(1e-6));
    EXPECT_FALSE(DrawFailureAllowed(std::nextafter(1e-6, 1.0)));
    EXPECT_FALSE(DrawFailureAllowed(std::numeric_limits<double>::quiet_NaN()));
}

// A crack variable: the weld cracks' density of 0.2 per m2 over the weld's 5.618 m2 at a quarter and three eighths
// of the wall (2 pi (2.075^2 - 2^2) 2 + 2 (4 - 0.05) 0.075 x 3 m2) gives one crack, and so one draw of its position,
// per sample: 100 draws. The position Uniform 0 75 with a maximum m misses with Q = (75 - m) / 75, and the run may
// fail with the chance 100 Q^99:
//   m = 12.75: Q = 0.83,     ln Q = -0.186330, 100 e^(99 ln Q) = 9.74e-7, allowed;
//   m = 12.7:  Q = 0.830667, ln Q = -0.185527, 100 e^(99 ln Q) = 1.055e-6, refused.
// Without the maximum the position rejects nothing; the clad cracks have no position, so none of their draws can
// miss. The maximum of 2.5 of the issue (one draw in 30 inside) is refused whatever the count.
TEST_F(RunDrawValidationTest, APositionWhoseDrawsMayMissIsRefusedWithItsOwnCode) {
    const auto position = [](const char* token, const char* max, const char* density = "Fixed 0.2 0") {
        return [=](InputDocument&) {
            Category("weld").crack_density.Set(density);
            Category(token).crack_position.SetMaxLimit(max);
        };
    };
    const MutationCase cases[] = {
        {"weld, maximum 12.75", position("weld", "12.75"), 0},
        {"weld, maximum 12.7", position("weld", "12.7"), 2552},
        {"weld, maximum 2.5", position("weld", "2.5"), 2552},
        // Two cracks per sample, 200 draws: 200 x 0.83^99 = 1.95e-6.
        {"weld, maximum 12.75, two cracks per sample", position("weld", "12.75", "Fixed 0.4 0"), 2552},
        // Fewer than one crack per sample in an embedded category: none.
        {"weld, maximum 2.5, 0.17 cracks per sample", position("weld", "2.5", "Fixed 0.03 0"), 0},
        {"clad, maximum 2.5: not drawn", position("clad", "2.5"), 0},
        {"base, maximum 2.5", position("base", "2.5"), 2532},
    };
    ExpectEachCode(cases);
    ExpectRow(2552, "溶接部内部の亀裂位置の設定が不適切です。", 107);
}

// A chemistry variable: the base metal's Cu, drawn once per sample, 100 draws, from Normal 0.16 s within 0.11..0.21.
// It misses with Q = erfc(0.05 / (sqrt(2) s)):
//   s = 0.233: erfc(0.151742) = 0.830085, 100 Q^99 = 9.84e-7, allowed;
//   s = 0.234: erfc(0.151094) = 0.830800, 100 Q^99 = 1.072e-6, refused.
// The Normal 0.16 2.5 (Q = 0.984) is refused, and so is each other metal's Cu or Ni with its own code.
TEST_F(RunDrawValidationTest, AChemistryWhoseDrawsMayMissIsRefusedWithItsOwnCode) {
    const auto set = [](bool weld, bool nickel, const char* text) {
        return [=](InputDocument& d) {
            MaterialData& metal = weld ? d.materials.weld : d.materials.base;
            RandomVariable& v = nickel ? metal.ni_content : metal.cu_content;
            v.Set(text);
            v.SetMaxLimit(nickel ? "0.65" : "0.21");
            v.SetMinLimit(nickel ? "0.55" : "0.11");
        };
    };
    const MutationCase cases[] = {
        {"base Cu s 0.233", set(false, false, "Normal 0.16 0.233"), 0},
        {"base Cu s 0.234", set(false, false, "Normal 0.16 0.234"), 3202},
        {"base Cu s 2.5", set(false, false, "Normal 0.16 2.5"), 3202},
        {"weld Cu s 0.234", set(true, false, "Normal 0.16 0.234"), 3208},
        {"base Ni s 0.233", set(false, true, "Normal 0.6 0.233"), 0},
        {"base Ni s 0.234", set(false, true, "Normal 0.6 0.234"), 3205},
        {"weld Ni s 0.234", set(true, true, "Normal 0.6 0.234"), 3211},
    };
    ExpectEachCode(cases);
    ExpectRow(3202, "母材 Cu 含有量の設定が不適切です。", 108);
}

// Every other limited variable a run draws, each refused by its own item when its draws keep one in 30 (a Uniform
// 0 75 whose maximum is 2.5, or a distribution whose limits keep as little), and passed where the run does not
// draw it.
TEST_F(RunDrawValidationTest, EachLimitedVariableIsRefusedByItsOwnItem) {
    const auto narrow = [](RandomVariable& v, const char* text, const char* max) {
        v.Set(text);
        v.SetMaxLimit(max);
        v.SetMinLimit("");
    };
    const MutationCase cases[] = {
        {"clad density", [&](InputDocument&) { narrow(Category("clad").crack_density, "Uniform 0 75", "2.5"); }, 2509},
        {"clad depth", [&](InputDocument&) { narrow(Category("clad").crack_depth, "Uniform 0 75", "2.5"); }, 2503},
        {"clad aspect ratio", [&](InputDocument&) { narrow(Category("clad").aspect_ratio, "Uniform 0 75", "2.5"); },
         2515},
        {"weld depth", [&](InputDocument&) { narrow(Category("weld").crack_depth, "Uniform 0 75", "2.5"); }, 2543},
        {"neutron irradiation",
         [&](InputDocument& d) { narrow(d.neutron.neutron_irradiation, "Uniform 0 75", "2.5"); }, 3102},
        {"event frequency",
         [&](InputDocument& d) { narrow(d.events.GetEvent(0)->event_frequency, "Uniform 0 75e-6", "2.5e-6"); }, 5402},
        {"event frequency of a case without cracks: not drawn",
         [&](InputDocument& d) {
             for (const char* token : {"clad", "base", "weld"}) Category(token).crack_density.Set("Fixed 0 0");
             narrow(d.events.GetEvent(0)->event_frequency, "Uniform 0 75e-6", "2.5e-6");
         },
         0},
        {"base initial RTndt, Uniform",
         [&](InputDocument& d) { narrow(d.materials.base.initial_rtndt, "Uniform -60 15", "-57.5"); }, 3302},
        {"weld initial RTndt, Uniform",
         [&](InputDocument& d) { narrow(d.materials.weld.initial_rtndt, "Uniform -60 15", "-57.5"); }, 3305},
    };
    ExpectEachCode(cases);
}

// With a fluence map the run takes the spread of neutron_irradiation, never a draw of it.
TEST_F(RunDrawValidationTest, NeutronIrradiationIsNotDrawnWithAMap) {
    LoadValidCase();
    ui_->QueueAnswer(kAnswerYes);
    ASSERT_EQ(document().neutron.Map.ImportFluenceMap(test::DataPath("files/pascal-map-92x10.csv")), 0);
    ASSERT_EQ(ValidateDocument(theApp), 0);
    // The import keeps the spread alone; Normal 3 0.3 within 1..2.5 misses with 1 - Phi(-1.667) = 0.952.
    document().neutron.neutron_irradiation.Set("Normal 3 0.3");
    document().neutron.neutron_irradiation.SetMaxLimit("2.5");
    document().neutron.neutron_irradiation.SetMinLimit("1");
    EXPECT_EQ(ValidateDocument(theApp), 0);
    document().neutron.Map.SetDefaults();
    EXPECT_EQ(ValidateDocument(theApp), 3102);
}

// A crack category is drawn as often as it has cracks, per sample rounded as the sampling rounds: with the weld's
// 5.618 m2 a density of 0.3 gives 1.685, one crack of an embedded category, two of a surface one; 0.03 gives 0.17,
// none embedded and one with the chance 0.17 at the surface.
TEST_F(RunDrawValidationTest, CracksAreCountedAsTheSamplingRoundsThem) {
    LoadValidCase();
    const CrackCategory* weld = FindCrackCategory("weld");
    ASSERT_NE(weld, nullptr);
    const double size = 2 * M_PI * (2.075 * 2.075 - 4.0) * 2 + 2 * (4 - 0.05) * 0.075 * 3;
    Category("weld").crack_density.Set("Fixed 0.3 0");
    EXPECT_DOUBLE_EQ(ExpectedCategoryCracks(document().cracks, document().plant, *weld, 100), 100.0);
    // The crack-count bound counts the expectation itself.
    Category("clad").crack_density.Set("Fixed 0 0");
    Category("base").crack_density.Set("Fixed 0 0");
    EXPECT_NEAR(ExpectedCrackCount(document().cracks, document().plant, 100), 100 * 0.3 * size, 1e-9);
    Category("weld").crack_density.Set("Fixed 0.03 0");
    EXPECT_DOUBLE_EQ(ExpectedCategoryCracks(document().cracks, document().plant, *weld, 100), 0.0);
    // The clad cracks over 2 pi R H = 2 pi x 2 x 4 m2: 0.03 gives 1.508, rounded to 2; 0.005 gives 0.2513.
    const CrackCategory* clad = FindCrackCategory("clad");
    Category("clad").crack_density.Set("Fixed 0.03 0");
    EXPECT_DOUBLE_EQ(ExpectedCategoryCracks(document().cracks, document().plant, *clad, 10), 20.0);
    Category("clad").crack_density.Set("Fixed 0.005 0");
    EXPECT_NEAR(ExpectedCategoryCracks(document().cracks, document().plant, *clad, 10), 10 * 0.005 * 16 * M_PI, 1e-12);
}

}  // namespace
}  // namespace vorlik
