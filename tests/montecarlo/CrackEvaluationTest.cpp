#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "analysis/CrackEvaluation.h"
#include "analysis/Toughness.h"
#include "model/CrackInstance.h"
#include "model/MaterialData.h"
#include "model/TransientEvent.h"
#include "tests/montecarlo/SyntheticCase.h"

namespace vorlik {
namespace {

// Tip temperature 0 degC, reference temperature 0, shift 0: dT = 0 at every step.
struct InitiationFixture {
    MaterialData material;
    CrackInstance crack;
    KHistory history;

    explicit InitiationFixture(const std::vector<double>& k, int wpsNotUsed, int aceNotUsed) {
        test::SetToughness(material);
        material.WpsNotUsed = wpsNotUsed;
        material.AceNotUsed = aceNotUsed;
        crack.Material = &material;
        history.Resize(static_cast<int>(k.size()));
        for (std::size_t i = 0; i < k.size(); ++i) {
            history.Temperature[i] = 0.0;
            history.K[i] = k[i];
        }
        history.First = 0;
        history.Last = static_cast<int>(k.size()) - 1;
    }
    double P(double k) const {
        return WeibullFailureProbability(ToughnessParameters(material.KicValues), 0.0, 0.0, 0.0, k);
    }
    double Run(std::vector<double>& a, std::vector<double>& b) const {
        a.assign(history.K.size() + 1, NotEvaluated);
        b.assign(history.K.size() + 1, NotEvaluated);
        return ComputeInitiationProbability(crack, history, 0.0, history.First, history.Last, a, b);
    }
};

TEST(CrackEvaluationTest, TipPositionsFollowSideSurfaceAndSecondTip) {
    MaterialData withPoint2;
    MaterialData withoutPoint2;
    withoutPoint2.Point2NotUsed = 1;
    const WallGeometry wall{2000.0, 5.0, 200.0};
    struct Case {
        int flags;
        const MaterialData* material;
        int point;
        double expected;
    };
    const int inner = CrackFlags::Always | CrackFlags::InnerSide;
    const int outer = CrackFlags::Always;
    const Case cases[] = {
        {inner | CrackFlags::Surface, &withPoint2, 1, 5.0 + 10.0},
        {inner | CrackFlags::Surface, &withPoint2, 2, 5.0 + 10.0},
        {inner, &withPoint2, 1, 5.0 + 30.0},
        {inner, &withPoint2, 2, 5.0 + 30.0 + 20.0},
        {inner, &withoutPoint2, 2, 5.0 + 30.0},
        {outer | CrackFlags::Surface, &withPoint2, 1, 200.0 + 5.0 - 10.0},
        {outer, &withPoint2, 1, 200.0 + 5.0 - 30.0},
        {outer, &withPoint2, 2, 200.0 + 5.0 - 30.0 - 20.0},
        {outer, &withoutPoint2, 2, 200.0 + 5.0 - 30.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "flags " << c.flags << " point " << c.point);
        CrackInstance crack;
        crack.Flags = c.flags;
        crack.Depth = 10.0;
        crack.Position = (c.flags & CrackFlags::Surface) ? 0.0 : 30.0;
        crack.Material = c.material;
        EXPECT_DOUBLE_EQ(GetTipPosition(crack, wall, c.point), c.expected);
    }
}

TEST(CrackEvaluationTest, WindowOfOneStepCannotInitiate) {
    InitiationFixture f({50.0, 90.0}, 0, 0);
    std::vector<double> a;
    std::vector<double> b;
    a.assign(3, NotEvaluated);
    b.assign(3, NotEvaluated);
    EXPECT_EQ(ComputeInitiationProbability(f.crack, f.history, 0.0, 1, 1, a, b), -1.0);
    for (double v : a) EXPECT_EQ(v, NotEvaluated);
}

TEST(CrackEvaluationTest, WarmPrestressSkipsStepsWhereKDoesNotRise) {
    InitiationFixture f({20.0, 40.0, 35.0, 60.0}, 0, 1);
    std::vector<double> a;
    std::vector<double> b;
    const double result = f.Run(a, b);
    EXPECT_DOUBLE_EQ(a[0], f.P(20.0));
    EXPECT_DOUBLE_EQ(a[1], f.P(40.0));
    // The falling step is not evaluated; its entry takes the last probability written before it.
    EXPECT_DOUBLE_EQ(a[2], f.P(40.0));
    EXPECT_DOUBLE_EQ(a[3], f.P(60.0));
    EXPECT_EQ(a, b);
    EXPECT_DOUBLE_EQ(result, f.P(60.0));
}

// A flat K is no rise: under falling temperature the flat step would give a larger probability than the step
// before it, and warm prestress forbids it. K 20, 40, 40, 30 at 20, 0, -50, -50 degC: only step 1 counts.
TEST(CrackEvaluationTest, WarmPrestressSkipsAFlatStepUnderFallingTemperature) {
    InitiationFixture f({20.0, 40.0, 40.0, 30.0}, 0, 1);
    const double temperatures[4] = {20.0, 0.0, -50.0, -50.0};
    for (std::size_t i = 0; i < 4; ++i) f.history.Temperature[i] = temperatures[i];
    const ToughnessParameters kic(f.material.KicValues);
    const double atStep1 = WeibullFailureProbability(kic, 0.0, 0.0, 0.0, 40.0);
    const double flatStep = WeibullFailureProbability(kic, 0.0, 0.0, -50.0, 40.0);
    ASSERT_GT(atStep1, 0.0);
    ASSERT_GT(flatStep, atStep1);  // the colder flat step would initiate more easily
    std::vector<double> a;
    std::vector<double> b;
    const double result = f.Run(a, b);
    EXPECT_EQ(result, atStep1);
    EXPECT_EQ(a[0], WeibullFailureProbability(kic, 0.0, 0.0, 20.0, 20.0));
    EXPECT_EQ(a[1], atStep1);
    EXPECT_EQ(a[2], NotEvaluated);
    EXPECT_EQ(a[3], NotEvaluated);
    EXPECT_EQ(a, b);
}

TEST(CrackEvaluationTest, WithoutWarmPrestressEveryStepCountsAndAceNeverApplies) {
    InitiationFixture f({20.0, 40.0, 35.0, 60.0}, 1, 0);
    std::vector<double> a;
    std::vector<double> b;
    f.Run(a, b);
    EXPECT_DOUBLE_EQ(a[1], f.P(40.0));
    EXPECT_DOUBLE_EQ(a[2], f.P(35.0));
    EXPECT_DOUBLE_EQ(a[3], f.P(60.0));
}

TEST(CrackEvaluationTest, AceRenormalisesAboveTheThresholdAndRefusesBelowIt) {
    InitiationFixture f({20.0, 30.0, 50.0, 45.0, 70.0}, 0, 0);
    std::vector<double> a;
    std::vector<double> b;
    const double result = f.Run(a, b);
    const auto renormalised = [&](double k, double g) {
        const double m = std::max(0.0, f.P(g));
        return (f.P(k) - m) / (1.0 - m);
    };
    EXPECT_DOUBLE_EQ(a[1], 0.0);  // a new maximum below twice the minimum: the threshold is K itself
    EXPECT_DOUBLE_EQ(a[2], renormalised(50.0, 20.0 + 25.0));
    EXPECT_DOUBLE_EQ(a[4], renormalised(70.0, 20.0 + 35.0));
    EXPECT_DOUBLE_EQ(result, std::max(a[2], a[4]));

    InitiationFixture below({20.0, 100.0, 50.0, 60.0}, 0, 0);
    below.Run(a, b);
    EXPECT_EQ(a[3], -1.0);  // rises from 50 to 60 but stays below min(100, 20 + 50)
}

TEST(CrackEvaluationTest, AceWithCertainThresholdInitiationGivesOne) {
    InitiationFixture f({20.0, 1000.0, 2000.0}, 0, 0);
    ASSERT_EQ(f.P(1020.0), 1.0);
    std::vector<double> a;
    std::vector<double> b;
    const double result = f.Run(a, b);
    EXPECT_EQ(a[2], 1.0);
    EXPECT_EQ(result, 1.0);
}

// K at every depth and step is `k`; a history is flat at `k` (warm prestress evaluates none of its steps).
class ConstantK : public CrackKSource {
public:
    explicit ConstantK(double k, int steps) : k_(k), steps_(steps) {}
    void ComputeKHistory(const CrackInstance&, int, KHistory& history) const override { Fill(history); }
    void BuildKTemperaturePath(const CrackInstance&, double, KHistory& history) const override { Fill(history); }
    void ComputeTipTemperatureAndK(const CrackInstance&, double, int, double& temperature, double& k) const override {
        temperature = 0.0;
        k = k_;
    }

private:
    void Fill(KHistory& history) const {
        history.Resize(steps_);
        history.First = 0;
        history.Last = steps_ - 1;
        for (int i = 0; i < steps_; ++i) {
            history.Temperature[static_cast<std::size_t>(i)] = 0.0;
            history.K[static_cast<std::size_t>(i)] = k_;
        }
    }
    double k_;
    int steps_;
};

struct FollowFixture {
    MaterialData material;
    CrackInstance crack;
    CrackWorkspace work;
    PlantValues plant;

    FollowFixture() {
        test::SetToughness(material);
        material.SampleCount = 1;
        material.ToughnessRtSamples = {0.0};
        crack.Flags = CrackFlags::Always | CrackFlags::InnerSide | CrackFlags::Surface | CrackFlags::GrowsInBase;
        crack.Depth = 5.0;
        crack.Material = &material;
        work.Prepare(5);
        plant.Wall = {2000.0, 5.0, 200.0};
        plant.IrradiationTemperature = 288.0;
    }
    double Evaluate(const CrackKSource& source, std::vector<double> p, double startDepth,
                    const std::vector<double>& depths) {
        CrackEvaluationSetup setup;
        setup.Base = &material;
        setup.Weld = &material;
        setup.KSource = &source;
        std::vector<double> q = p;
        return EvaluateCrackProbability(setup, crack, plant, 0, static_cast<int>(p.size()) - 1, p, q, startDepth,
                                        CrackGrowthFraction, depths, 48.0, work);
    }
};

TEST(CrackEvaluationTest, EveryInitiationThroughTheWallGivesLargestMinusSmallest) {
    FollowFixture f;
    const ConstantK runs(1e6, 5);
    const double result = f.Evaluate(runs, {NotEvaluated, 0.1, 0.3, 0.2, 0.5}, 10.0, std::vector<double>(5, 100.0));
    EXPECT_NEAR(result, 0.5 - 0.1, 1e-15);
}

// At a step probability of 1 the arrest toughness has no upper bound, so those initiations arrest for good
// while the others run through: the curve holds an arrest and a through-wall point at x = 1, and the sum
// depends on the order the exchange sort leaves them in.
TEST(CrackEvaluationTest, TiedFailureCurvePointsKeepTheExchangeSortOrder) {
    struct Case {
        std::vector<double> p;
        double expected;
    };
    const Case cases[] = {
        {{0.3, 1.0, 0.9, 1.0}, 0.7},
        {{0.3, 0.9, 1.0}, 0.65},  // no tie: the arrest at 1 closes the curve by half
        {{1.0, 0.2, 0.6}, 0.6},
    };
    for (const Case& c : cases) {
        FollowFixture f;
        const ConstantK runs(1e6, static_cast<int>(c.p.size()));
        const double result = f.Evaluate(runs, c.p, 10.0, std::vector<double>(c.p.size(), 100.0));
        EXPECT_NEAR(result, c.expected, 1e-12) << c.p.size() << " steps";
    }
}

TEST(CrackEvaluationTest, EveryInitiationArrestingGivesNoThroughWallPath) {
    FollowFixture f;
    const ConstantK arrests(0.0, 5);
    EXPECT_EQ(f.Evaluate(arrests, {0.1, 0.3, 0.2, 0.5, NotEvaluated}, 10.0, std::vector<double>(5, 100.0)), -1.0);
}

// Every visit arrests (K = 0), but the arrested crack's path rises steeply, so it re-initiates each time.
class ArrestThenReinitiate : public CrackKSource {
public:
    void ComputeKHistory(const CrackInstance&, int, KHistory& history) const override { Fill(history); }
    void BuildKTemperaturePath(const CrackInstance&, double, KHistory& history) const override {
        ++paths;
        Fill(history);
    }
    void ComputeTipTemperatureAndK(const CrackInstance&, double, int, double& temperature, double& k) const override {
        temperature = 0.0;
        k = 0.0;
    }
    mutable int paths = 0;

private:
    static void Fill(KHistory& history) {
        history.Resize(5);
        history.First = 0;
        history.Last = 4;
        for (int i = 0; i < 5; ++i) {
            history.Temperature[static_cast<std::size_t>(i)] = 0.0;
            history.K[static_cast<std::size_t>(i)] = 20.0 * (i + 1);
        }
    }
};

TEST(CrackEvaluationTest, ArrestedCrackMovesOnlyByReinitiation) {
    FollowFixture f;
    f.material.AceNotUsed = 1;
    const ArrestThenReinitiate source;
    const double result =
        f.Evaluate(source, {0.0, 0.001, 0.002, NotEvaluated, 0.004}, 10.0, std::vector<double>(5, 100.0));
    // Every initiation runs through the wall by re-initiation: largest minus smallest positive probability.
    EXPECT_NEAR(result, 0.004 - 0.001, 1e-15);
    EXPECT_GT(source.paths, 8);  // at least the eight growth steps from 10 mm past 100 mm
}

// Every visit arrests (K = 0). At the start depth of 10 mm the arrested crack's path peaks at step 1, so it
// re-initiates there; one growth step deeper its path has no K and the arrest lasts.
class ReinitiateOnceAtStepOne : public CrackKSource {
public:
    void ComputeKHistory(const CrackInstance&, int, KHistory& history) const override { Fill(history, false); }
    void BuildKTemperaturePath(const CrackInstance&, double depth, KHistory& history) const override {
        Fill(history, depth == 10.0);
    }
    void ComputeTipTemperatureAndK(const CrackInstance&, double, int, double& temperature, double& k) const override {
        temperature = 0.0;
        k = 0.0;
    }

private:
    static void Fill(KHistory& history, bool peak) {
        history.Resize(4);
        history.First = 0;
        history.Last = 3;
        for (std::size_t i = 0; i < 4; ++i) {
            history.Temperature[i] = 0.0;
            history.K[i] = peak && i == 1 ? 200.0 : 0.0;
        }
    }
};

// A crack grows from a re-initiation by the through-wall depth of the step it re-initiates at, not of the
// step it first initiated at. The depth falls to 12 mm at step 1 and is 100 mm at steps 2 and 3; step 0's
// 5 mm lies inside the start depth. By hand, with growth fraction 1/8:
//   initiations at steps 3 and 2 arrest at 10 mm, re-initiate at step 1 and grow by (12 - 10) / 8 to
//   10.25 mm, still inside 12 mm, where they arrest for good: points (2e-6, 0) and (1e-6, 0);
//   the initiation at step 0 is through the wall at once: (5e-7, 0.5).
//   CPF = (1e-6 - 5e-7)(0 + 0.5) + (2e-6 - 1e-6)(0 + 0) = 2.5e-7.
// Growing by (100 - 10) / 8 instead would take them to 21.25 mm, through the 12 mm: 1.5e-6.
TEST(CrackEvaluationTest, AReinitiatedCrackGrowsByTheThroughWallDepthOfItsCurrentStep) {
    FollowFixture f;
    f.material.WpsNotUsed = 1;
    f.material.AceNotUsed = 1;
    const ReinitiateOnceAtStepOne source;
    // Precondition: the path at 10 mm re-initiates above both initiation probabilities.
    KHistory path;
    source.BuildKTemperaturePath(f.crack, 10.0, path);
    std::vector<double> scratch(5, NotEvaluated);
    ASSERT_GT(ComputeInitiationProbability(f.crack, path, 0.0, 0, 3, scratch, scratch), 2e-6);
    const double result = f.Evaluate(source, {5e-7, NotEvaluated, 1e-6, 2e-6}, 10.0, {5.0, 12.0, 100.0, 100.0});
    EXPECT_NEAR(result, 2.5e-7, 1e-21);
}

TEST(CrackEvaluationTest, GrowthThatCannotAdvanceCountsAsThroughTheWall) {
    // The start depth equals the failure depth: a growth step adds nothing, and the crack would be
    // followed for ever.
    FollowFixture f;
    const ConstantK runs(1e6, 5);
    const double result = f.Evaluate(runs, {0.1, 0.4, NotEvaluated, 0.2, 0.3}, 10.0, std::vector<double>(5, 10.0));
    EXPECT_NEAR(result, 0.4 - 0.1, 1e-15);
    const double notFinite = f.Evaluate(runs, {0.1, 0.4}, std::nan(""), std::vector<double>(2, 10.0));
    EXPECT_NEAR(notFinite, 0.3, 1e-15);
}

TEST(CrackEvaluationTest, FailureDepthMatchesPlasticCollapseAndNeverRisesBackInTime) {
    MaterialData base;
    MaterialData weld;
    test::SetToughness(base);
    test::SetToughness(weld);
    for (MaterialData* m : {&base, &weld}) {
        for (int k : {6, 7}) {
            Curve& curve = m->PropertyCurves[static_cast<std::size_t>(k)];
            curve.Count = 0;
            curve.AppendPoint(0.0, k == 6 ? 400.0 : 600.0);
            curve.AppendPoint(400.0, k == 6 ? 400.0 : 600.0);
        }
    }
    TransientEvent event;
    const double pressures[] = {5.0, 15.0, 8.0, 12.0, 3.0};
    for (int i = 0; i < 5; ++i) {
        event.time_pressure.AddRow(60.0 * i, pressures[i]);
        event.time_temperature.AddRow(60.0 * i, 200.0 - 30.0 * i);
    }
    PlantValues plant;
    plant.Wall = {2000.0, 5.0, 200.0};
    std::vector<double> baseDepths(6, -7.0);
    std::vector<double> weldDepths(6, -7.0);
    double baseDepth = 0.0;
    double weldDepth = 0.0;
    ComputeFailureDepth(event, plant, base, weld, 0, 4, baseDepths, weldDepths, baseDepth, weldDepth);
    const double cap = 5.0 + 0.8 * 200.0;
    EXPECT_NEAR(baseDepths[1], 149.2897, 5e-5);  // Y + U = 1000, p = 15: the lowest of the window
    EXPECT_EQ(baseDepth, baseDepths[0]);
    EXPECT_EQ(weldDepth, weldDepths[0]);
    EXPECT_EQ(baseDepths[5], -7.0);
    for (int i = 0; i < 5; ++i) {
        EXPECT_LE(baseDepths[static_cast<std::size_t>(i)], cap);
        if (i > 0) {
            EXPECT_LE(baseDepths[static_cast<std::size_t>(i - 1)], baseDepths[static_cast<std::size_t>(i)]);
        }
    }

    ComputeFailureDepth(event, plant, base, weld, 3, 2, baseDepths, weldDepths, baseDepth, weldDepth);
    EXPECT_EQ(baseDepth, cap);
    EXPECT_EQ(weldDepth, cap);
}

TEST(CrackEvaluationTest, WeldCrackArrestsWithTheLowerOfOwnAndParentToughness) {
    test::SyntheticCase data(2, 1, 1, 5);
    CrackInstance crack;
    crack.Flags = CrackFlags::Always | CrackFlags::InnerSide | CrackFlags::Surface;  // grows in weld metal
    crack.Depth = 10.0;
    crack.Material = &data.Weld;
    crack.SampleIndex = 1;
    crack.ParentFlux = 40.0;
    crack.ChildFlux = 5.0;
    CrackEvaluationSetup setup;
    setup.Base = &data.Base;
    setup.Weld = &data.Weld;
    setup.FluenceMapInUse = true;
    setup.ConsiderParentAndChild = true;
    PlantValues plant;
    plant.Wall = {2000.0, 5.0, 200.0};
    plant.IrradiationTemperature = 288.0;

    const double own = ComputeCrackShift(setup, crack, plant, 15.0, 32.0, 1);
    const double parent = ComputeCrackShift(setup, crack, plant, 15.0, 32.0, 0);
    ASSERT_GT(own, parent);  // the higher flux embrittles more and lowers the arrest toughness
    const double rt = data.Base.ToughnessRtSamples[1];
    const ArrestToughness both = ComputeArrestToughness(setup, crack, plant, 15.0, 32.0, 100.0, 0.3);
    EXPECT_EQ(both.Shift, own);
    EXPECT_EQ(both.Kia, KiaQuantile(ToughnessParameters(data.Base.KiaValues), rt, own, 100.0, 0.3));

    setup.ConsiderParentAndChild = false;
    data.Weld.KiaValues[0] = 50.0;
    const ArrestToughness alone = ComputeArrestToughness(setup, crack, plant, 15.0, 32.0, 100.0, 0.3);
    EXPECT_EQ(alone.Shift, own);
    EXPECT_EQ(alone.Kia,
              KiaQuantile(ToughnessParameters(data.Weld.KiaValues), data.Weld.ToughnessRtSamples[1], own, 100.0, 0.3));
}

TEST(CrackEvaluationTest, ShiftOfABaseCrackIgnoresTheOwnFlag) {
    test::SyntheticCase data(3, 1, 1, 5);
    CrackInstance crack;
    crack.Flags = CrackFlags::Always | CrackFlags::GrowsInBase;
    crack.Material = &data.Base;
    crack.SampleIndex = 2;
    CrackEvaluationSetup setup;
    setup.Base = &data.Base;
    setup.Weld = &data.Weld;
    PlantValues plant;
    plant.IrradiationTemperature = 288.0;
    const double own = ComputeCrackShift(setup, crack, plant, 20.0, 48.0, 1);
    EXPECT_GT(own, 0.0);
    EXPECT_EQ(ComputeCrackShift(setup, crack, plant, 20.0, 48.0, 0), own);
    crack.SampleIndex = 3;  // outside the samples: no flux, no shift
    EXPECT_EQ(ComputeCrackShift(setup, crack, plant, 20.0, 48.0, 1), 0.0);
}

TEST(CrackEvaluationTest, ThroughWallStartDepth) {
    CrackInstance crack;
    crack.Depth = 4.0;
    crack.Position = 10.0;
    crack.Flags = CrackFlags::Always | CrackFlags::Surface | CrackFlags::InnerSide;
    EXPECT_EQ(ThroughWallStartDepth(crack, 5.0), 9.0);
    crack.Flags = CrackFlags::Always | CrackFlags::InnerSide;
    EXPECT_EQ(ThroughWallStartDepth(crack, 5.0), 23.0);
    crack.Flags = CrackFlags::Always;
    EXPECT_EQ(ThroughWallStartDepth(crack, 5.0), 18.0);
}

}  // namespace
}  // namespace vorlik
