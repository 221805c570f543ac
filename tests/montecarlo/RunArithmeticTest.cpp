// The run's arithmetic checked against values worked out by hand or from the parts it is made of: the
// per-sample products, the choice between the two tips of an embedded crack, the arrest toughness under
// the parent-and-child rule, the shift memo, and which metal's through-wall depth a crack is followed to.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>
#include <span>
#include <vector>

#include "analysis/CrackEvaluation.h"
#include "analysis/CrackLoop.h"
#include "analysis/SampleAccumulator.h"
#include "analysis/Toughness.h"
#include "model/CrackInstance.h"
#include "model/MaterialData.h"
#include "model/TransientEvent.h"
#include "platform/RecordingUi.h"
#include "tests/montecarlo/SyntheticCase.h"

namespace vorlik {
namespace {

using Efpy = std::array<double, WholeEfpyCount>;

Efpy Filled(double value) {
    Efpy a;
    a.fill(value);
    return a;
}

// Yield and tensile strength of 5000 MPa in the base metal and of 129 MPa in the weld metal, warm prestress
// and ACE off: a crack initiating in the weld counts as through the wall at once.
void MakeBaseStrongAndWeldWeak(test::SyntheticCase& data) {
    for (MaterialData* m : {&data.Base, &data.Weld}) {
        m->WpsNotUsed = 1;
        m->AceNotUsed = 1;
        for (int k : {6, 7}) {
            Curve& curve = m->PropertyCurves[static_cast<std::size_t>(k)];
            curve.ResetCurve();
            // Weld: Y + U = 258, so that under the transient's 15 MPa its through-wall depth is
            // (258 x 205 - 15 sqrt(3) x 1995) / (258 + 15 sqrt(3)) = 3.73 mm, inside every crack here, while
            // the intact wall still stands (it collapses below Y + U = 252.8).
            const double strength = m == &data.Base ? 5000.0 : 129.0;
            curve.AppendPoint(0.0, strength);
            curve.AppendPoint(400.0, strength);
        }
    }
}

TEST(RunArithmetic, TwoSamplesThreeCracksByHand) {
    // Sample 0 holds cracks A and B, sample 1 crack C. At every EFPY:
    //   A: CPI 0.5, CPF 0.2   B: CPI 0.4, CPF 0.1   C: CPI 0.3, CPF 0 (no factor)
    // Sample 0: CPI = 1 - (1 - 0.5)(1 - 0.4) = 0.7,  CPF = 1 - (1 - 0.2)(1 - 0.1) = 0.28
    // Sample 1: CPI = 1 - (1 - 0.3)         = 0.3,  CPF = 0
    // Mean CPI = (0.7 + 0.3) / 2 = 0.5, mean CPF = 0.14. With 2 samples each percentile index
    // (50 n / 1000, 10 n / 1000, n / 1000) is 0: the smallest survival product, i.e. the largest
    // probability: CPI 0.7 and CPF 0.28 for 95 %, 99 % and 99.9 %.
    SampleAccumulator products;
    products.Reset(2);
    products.AddCrack(0, Filled(0.5), Filled(0.2));
    products.AddCrack(0, Filled(0.4), Filled(0.1));
    products.AddCrack(1, Filled(0.3), Filled(0.0));
    products.AddCrack(2, Filled(0.9), Filled(0.9));   // outside the samples: ignored
    products.AddCrack(-1, Filled(0.9), Filled(0.9));  // a crack without a sample: ignored
    ProbabilityStatistics initiation;
    ProbabilityStatistics failure;
    products.ComputeStatistics(initiation, failure);
    for (std::size_t j = 0; j < WholeEfpyCount; ++j) {
        SCOPED_TRACE(j);
        EXPECT_NEAR(initiation.Mean[j], 0.5, 1e-15);
        EXPECT_NEAR(initiation.P95[j], 0.7, 1e-15);
        EXPECT_NEAR(initiation.P99[j], 0.7, 1e-15);
        EXPECT_NEAR(initiation.P999[j], 0.7, 1e-15);
        EXPECT_NEAR(failure.Mean[j], 0.14, 1e-15);
        EXPECT_NEAR(failure.P95[j], 0.28, 1e-15);
        EXPECT_NEAR(failure.P99[j], 0.28, 1e-15);
        EXPECT_NEAR(failure.P999[j], 0.28, 1e-15);
    }
}

TEST(RunArithmetic, ProductsVaryByEfpyAndMultiplyInCrackOrder) {
    // CPI of crack A rises linearly with EFPY j: 0.01 j; crack B is 0.5 from EFPY 10 on. One sample:
    //   j = 5:  1 - (1 - 0.05)            = 0.05
    //   j = 20: 1 - (1 - 0.20)(1 - 0.5)   = 0.60
    //   j = 48: 1 - (1 - 0.48)(1 - 0.5)   = 0.74
    Efpy a{};
    Efpy b{};
    for (std::size_t j = 0; j < WholeEfpyCount; ++j) {
        a[j] = 0.01 * static_cast<double>(j);
        b[j] = j >= 10 ? 0.5 : 0.0;
    }
    SampleAccumulator products;
    products.Reset(1);
    products.AddCrack(0, a, b);
    products.AddCrack(0, b, a);
    ProbabilityStatistics initiation;
    ProbabilityStatistics failure;
    products.ComputeStatistics(initiation, failure);
    const struct {
        std::size_t j;
        double expected;
    } cases[] = {{0, 0.0}, {5, 0.05}, {20, 0.60}, {48, 0.74}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.j);
        EXPECT_NEAR(initiation.Mean[c.j], c.expected, 1e-15);
        EXPECT_NEAR(failure.Mean[c.j], c.expected, 1e-15);
    }
}

// K at each tip: a history of 4 steps at 20 degC rising to the tip's last value; the arrested and grown
// crack sees K = 0 (it arrests and cannot re-initiate).
class TwoTipK : public CrackKSource {
public:
    TwoTipK(double tip1, double tip2) : last_{tip1, tip2} {}
    void ComputeKHistory(const CrackInstance&, int point, KHistory& history) const override {
        const double k = last_[point == 2 ? 1 : 0];
        Fill(history, {0.25 * k, 0.5 * k, 0.75 * k, k});
    }
    void BuildKTemperaturePath(const CrackInstance&, double, KHistory& history) const override {
        Fill(history, {0.0, 0.0, 0.0, 0.0});
    }
    void ComputeTipTemperatureAndK(const CrackInstance&, double, int, double& temperature, double& k) const override {
        temperature = 20.0;
        k = 0.0;
    }

private:
    static void Fill(KHistory& history, const std::array<double, 4>& k) {
        history.Resize(4);
        history.First = 0;
        history.Last = 3;
        for (std::size_t i = 0; i < 4; ++i) {
            history.Temperature[i] = 20.0;
            history.K[i] = k[i];
        }
    }
    std::array<double, 2> last_;
};

// K over four steps rising to a last value set by the crack's depth; a crack that has grown sees no K.
class DepthK : public CrackKSource {
public:
    void ComputeKHistory(const CrackInstance& crack, int, KHistory& history) const override {
        const double k = 40.0 + 5.0 * crack.Depth;
        history.Resize(4);
        history.First = 0;
        history.Last = 3;
        for (std::size_t i = 0; i < 4; ++i) {
            history.Temperature[i] = 20.0;
            history.K[i] = 0.25 * static_cast<double>(i + 1) * k;
        }
    }
    void BuildKTemperaturePath(const CrackInstance&, double, KHistory& history) const override {
        history.Resize(4);
        history.First = 0;
        history.Last = 3;
        for (std::size_t i = 0; i < 4; ++i) {
            history.Temperature[i] = 20.0;
            history.K[i] = 0.0;
        }
    }
    void ComputeTipTemperatureAndK(const CrackInstance&, double, int, double& temperature, double& k) const override {
        temperature = 20.0;
        k = 0.0;
    }
};

// The crack loop's own merge: the cracks of a sample combine as 1 - (1 - p1)(1 - p2)..., for CPI and for CPF,
// however the cracks fall into blocks and threads. Five weld cracks of two samples (0, 1, 0, 1, 0), in blocks
// of two: sample 0 has a crack in every block. Each crack's rows come from its evaluation alone; the weld
// metal is so weak that every initiation runs through the wall, so each crack has a CPF of its own.
TEST(RunArithmetic, TheCrackLoopMergesTheCracksOfASampleAsOneMinusTheProductOfSurvivals) {
    ScopedRecordingUi ui;
    test::SyntheticCase data(2, 1, 1, 4);
    MakeBaseStrongAndWeldWeak(data);
    const DepthK source;
    CrackEvaluationSetup setup;
    setup.Base = &data.Base;
    setup.Weld = &data.Weld;
    setup.KSource = &source;
    PlantValues plant;
    plant.Wall = {2000.0, 5.0, 200.0};
    plant.IrradiationTemperature = 288.0;
    const TransientEvent& transient = *data.Events[0];

    const int samples[5] = {0, 1, 0, 1, 0};
    std::vector<std::unique_ptr<CrackInstance>> cracks;
    std::vector<Efpy> cpi, cpf;
    for (int c = 0; c < 5; ++c) {
        auto crack = std::make_unique<CrackInstance>();
        crack->Flags = CrackFlags::Always | CrackFlags::InnerSide | CrackFlags::Surface;
        crack->Depth = 2.0 + 2.0 * c;
        crack->Material = &data.Weld;
        crack->SampleIndex = samples[c];
        CrackWorkspace work;
        work.Prepare(4);
        double baseDepth = 0.0, weldDepth = 0.0;
        EvaluateCrack(setup, transient, 5.0, *crack, plant, work, baseDepth, weldDepth);
        cpi.push_back(work.CrackCpi);
        cpf.push_back(work.CrackCpf);
        cracks.push_back(std::move(crack));
    }
    // Every crack of sample 0 can initiate and run through, each with probabilities of its own.
    for (int c : {0, 2, 4}) {
        ASSERT_GT(cpi[c][48], 0.0) << c;
        ASSERT_LT(cpi[c][48], 1.0) << c;
        ASSERT_GT(cpf[c][48], 0.0) << c;
    }
    ASSERT_NE(cpi[0][48], cpi[2][48]);
    ASSERT_NE(cpf[2][48], cpf[4][48]);

    for (int threads : {1, 2, 3}) {
        SCOPED_TRACE(threads);
        CrackLoopJob job;
        job.Transient = &transient;
        job.Name = "T";
        job.Cracks = std::span<const std::unique_ptr<CrackInstance>>(cracks.data(), cracks.size());
        job.Setup = setup;
        job.FixedPlant = plant;
        job.StepCount = 4;
        job.CladThickness = 5.0;
        job.Seed = 1;
        job.ThreadCount = threads;
        job.BlockSize = 2;
        SampleTable noFailure, noInitiation;
        noFailure.Resize(2);
        noInitiation.Resize(2);
        CrackLoopResult result;
        ParallelCrackLoop(job, noFailure, noInitiation, result);
        for (int j = 0; j < 49; ++j) {
            for (int s = 0; s < 2; ++s) {
                double survivesInitiation = 1.0, survivesFailure = 1.0;
                for (int c = 0; c < 5; ++c) {
                    if (samples[c] != s) continue;
                    if (cpi[c][j] > 0.0) survivesInitiation *= 1.0 - cpi[c][j];
                    if (cpf[c][j] > 0.0) survivesFailure *= 1.0 - cpf[c][j];
                }
                EXPECT_DOUBLE_EQ(noInitiation.Row(j)[s], survivesInitiation) << "EFPY " << j << " sample " << s;
                EXPECT_DOUBLE_EQ(noFailure.Row(j)[s], survivesFailure) << "EFPY " << j << " sample " << s;
            }
        }
    }
}

TEST(RunArithmetic, AnEmbeddedCrackTakesTheTipWithTheLargerInitiationProbability) {
    test::SyntheticCase data(2, 1, 1, 4);
    for (MaterialData* m : {&data.Base, &data.Weld}) {
        m->WpsNotUsed = 1;  // every step counts: the largest K (the last step) gives the largest probability
        m->AceNotUsed = 1;
        m->Point2NotUsed = 0;
    }
    CrackInstance crack;
    crack.Flags = CrackFlags::Always | CrackFlags::InnerSide | CrackFlags::GrowsInBase;  // embedded
    crack.Depth = 6.0;
    crack.Position = 12.0;
    crack.Material = &data.Base;
    crack.SampleIndex = 1;
    PlantValues plant;
    plant.Wall = {2000.0, 5.0, 200.0};
    plant.IrradiationTemperature = 288.0;
    // Tip positions by hand: tip 1 at cladding + position = 5 + 12 = 17 mm, tip 2 a further 2a = 12 mm in.
    const double tip1 = 17.0;
    const double tip2 = 29.0;
    const struct {
        double k1, k2;
        int expectedTip;
    } cases[] = {{90.0, 45.0, 1}, {45.0, 90.0, 2}, {70.0, 35.0, 1}, {35.0, 70.0, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.k1 << " " << c.k2);
        const TwoTipK source(c.k1, c.k2);
        CrackEvaluationSetup setup;
        setup.Base = &data.Base;
        setup.Weld = &data.Weld;
        setup.KSource = &source;
        CrackWorkspace work;
        work.Prepare(4);
        double baseDepth = 0.0;
        double weldDepth = 0.0;
        EvaluateCrack(setup, *data.Events[0], 5.0, crack, plant, work, baseDepth, weldDepth);
        // The winning tip's probability at its last step, with the shift at its own position.
        std::array<double, WholeEfpyCount> shifts{};
        BuildShiftCurve(setup, crack, plant, c.expectedTip == 1 ? tip1 : tip2, shifts);
        const double k = c.expectedTip == 1 ? c.k1 : c.k2;
        const ToughnessParameters kic(data.Base.KicValues);
        const double rt = data.Base.ToughnessRtSamples[1];
        std::array<double, WholeEfpyCount> other{};
        BuildShiftCurve(setup, crack, plant, c.expectedTip == 1 ? tip2 : tip1, other);
        ASSERT_NE(shifts[48], other[48]);  // the two positions see different embrittlement
        for (std::size_t j = 0; j < WholeEfpyCount; j += 6) {
            const double expected = WeibullFailureProbability(kic, rt, shifts[j], 20.0, k);
            ASSERT_GT(expected, 1e-6);
            ASSERT_LT(expected, 1.0);
            EXPECT_DOUBLE_EQ(work.CrackCpi[j], expected) << j;
        }
    }
}

TEST(RunArithmetic, WeldCrackArrestToughnessUnderTheParentAndChildRule) {
    // Under the rule a weld crack takes the lower arrest toughness of its own fluence and its parent's
    // (both from the base-metal model); a crack in base metal, or the rule off, takes its own.
    test::SyntheticCase data(2, 1, 1, 5);
    PlantValues plant;
    plant.Wall = {2000.0, 5.0, 200.0};
    plant.IrradiationTemperature = 288.0;
    const ToughnessParameters baseKia(data.Base.KiaValues);
    const ToughnessParameters weldKia(data.Weld.KiaValues);
    const double baseRt = data.Base.ToughnessRtSamples[1];
    const double weldRt = data.Weld.ToughnessRtSamples[1];
    data.Weld.KiaValues[0] = 50.0;
    const ToughnessParameters changedWeldKia(data.Weld.KiaValues);
    const struct {
        const char* name;
        bool rule;
        bool weld;
        double parentFlux, childFlux;
        bool expectOwn;
    } cases[] = {
        {"own fluence higher: own", true, true, 40.0, 5.0, true},
        {"parent fluence higher: parent", true, true, 5.0, 40.0, false},
        {"rule off: own weld model", false, true, 5.0, 40.0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CrackInstance crack;
        crack.Flags = CrackFlags::Always | CrackFlags::InnerSide | CrackFlags::Surface;
        crack.Depth = 10.0;
        crack.Material = &data.Weld;
        crack.SampleIndex = 1;
        crack.ParentFlux = c.parentFlux;
        crack.ChildFlux = c.childFlux;
        CrackEvaluationSetup setup;
        setup.Base = &data.Base;
        setup.Weld = &data.Weld;
        setup.FluenceMapInUse = true;
        setup.ConsiderParentAndChild = c.rule;
        const double own = ComputeCrackShift(setup, crack, plant, 15.0, 32.0, 1);
        const double parent = ComputeCrackShift(setup, crack, plant, 15.0, 32.0, 0);
        ASSERT_NE(own, parent);
        const ArrestToughness got = ComputeArrestToughness(setup, crack, plant, 15.0, 32.0, 100.0, 0.3);
        const double shift = c.expectOwn ? own : parent;
        EXPECT_EQ(got.Shift, shift);
        if (c.rule) {
            EXPECT_EQ(got.Kia, KiaQuantile(baseKia, baseRt, shift, 100.0, 0.3));
            // The lower of the two.
            EXPECT_LE(got.Kia, KiaQuantile(baseKia, baseRt, c.expectOwn ? parent : own, 100.0, 0.3));
        } else {
            EXPECT_EQ(got.Kia, KiaQuantile(changedWeldKia, weldRt, shift, 100.0, 0.3));
        }
    }
    (void)weldKia;
}

TEST(RunArithmetic, ShiftMemoKeysOnPositionAndMaterial) {
    ShiftMemo memo;
    bool found = true;
    (void)memo.Walk(10.0, true, found);
    EXPECT_FALSE(found);
    const struct {
        double x;
        bool own;
        bool found;
    } cases[] = {{10.0, true, true}, {10.0, false, false}, {11.0, true, false}, {10.0, true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << " " << c.own);
        (void)memo.Walk(c.x, c.own, found);
        EXPECT_EQ(found, c.found);
    }
    memo.Clear();
    (void)memo.Walk(10.0, true, found);
    EXPECT_FALSE(found);
    memo.Clear();

    // Through the memo the shift at every EFPY is the shift computed afresh.
    test::SyntheticCase data(2, 1, 1, 5);
    CrackInstance crack;
    crack.Flags = CrackFlags::Always | CrackFlags::GrowsInBase;
    crack.Material = &data.Base;
    crack.SampleIndex = 0;
    CrackEvaluationSetup setup;
    setup.Base = &data.Base;
    setup.Weld = &data.Weld;
    PlantValues plant;
    plant.IrradiationTemperature = 288.0;
    std::vector<double> years;
    for (int j = 0; j <= 48; ++j) years.push_back(j);
    for (int j = 48; j >= 0; j -= 7) years.push_back(j);
    years.insert(years.end(), {12.5, 12.25, 13.0});
    // Positions and materials interleaved as the through-wall evaluation asks for them; 20 mm twice, since
    // own and weld metal must not share a walk.
    const struct {
        double x;
        int own;
    } asks[] = {{20.0, 1}, {20.0, 0}, {35.5, 1}, {20.0, 1}};
    crack.Material = &data.Weld;
    crack.Flags = CrackFlags::Always;
    setup.FluenceMapInUse = true;
    crack.ParentFlux = 40.0;
    crack.ChildFlux = 15.0;
    for (double efpy : years) {
        for (const auto& ask : asks) {
            SCOPED_TRACE(testing::Message() << efpy << " " << ask.x << " " << ask.own);
            EXPECT_EQ(ComputeCrackShift(setup, crack, plant, ask.x, efpy, ask.own, &memo),
                      ComputeCrackShift(setup, crack, plant, ask.x, efpy, ask.own));
        }
    }
    EXPECT_NE(ComputeCrackShift(setup, crack, plant, 20.0, 48.0, 1), ComputeCrackShift(setup, crack, plant, 35.5, 48.0, 1));
    EXPECT_NE(ComputeCrackShift(setup, crack, plant, 20.0, 48.0, 1), ComputeCrackShift(setup, crack, plant, 20.0, 48.0, 0));
}

TEST(RunArithmetic, ACrackIsFollowedToTheThroughWallDepthOfItsOwnMetal) {
    // Base metal strong (its through-wall depth is the cap, 165 mm), weld metal so weak that its depth lies
    // inside the start depth of a 10 mm inner surface crack (15 mm with the cladding): a crack growing in weld
    // metal counts as through the wall at once, one growing in base metal arrests (K = 0 after initiation).
    test::SyntheticCase data(2, 1, 1, 4);
    MakeBaseStrongAndWeldWeak(data);
    PlantValues plant;
    plant.Wall = {2000.0, 5.0, 200.0};
    plant.IrradiationTemperature = 288.0;
    const TransientEvent& transient = *data.Events[0];
    // Preconditions from the collapse formula itself.
    std::vector<double> baseDepths(4);
    std::vector<double> weldDepths(4);
    double baseAfter = 0.0;
    double weldAfter = 0.0;
    ComputeFailureDepth(transient, plant, data.Base, data.Weld, 0, 3, baseDepths, weldDepths, baseAfter, weldAfter);
    ASSERT_GT(baseAfter, 15.0);
    ASSERT_LT(weldAfter, 15.0);

    const TwoTipK source(90.0, 90.0);
    const struct {
        bool growsInBase;
        bool throughWall;
    } cases[] = {{true, false}, {false, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.growsInBase ? "base" : "weld");
        CrackInstance crack;
        crack.Flags = CrackFlags::Always | CrackFlags::InnerSide | CrackFlags::Surface |
                      (c.growsInBase ? CrackFlags::GrowsInBase : 0);
        crack.Depth = 10.0;
        crack.Material = c.growsInBase ? &data.Base : &data.Weld;
        crack.SampleIndex = 0;
        CrackEvaluationSetup setup;
        setup.Base = &data.Base;
        setup.Weld = &data.Weld;
        setup.KSource = &source;
        CrackWorkspace work;
        work.Prepare(4);
        double baseDepth = -1.0;
        double weldDepth = -1.0;
        ASSERT_TRUE(EvaluateCrack(setup, transient, 5.0, crack, plant, work, baseDepth, weldDepth));
        EXPECT_EQ(baseDepth, baseAfter);
        EXPECT_EQ(weldDepth, weldAfter);
        ASSERT_GT(work.CrackCpi[48], 0.0);
        if (c.throughWall) {
            EXPECT_GT(work.CrackCpf[48], 0.0);
        } else {
            EXPECT_EQ(work.CrackCpf[48], 0.0);
        }
    }
}

}  // namespace
}  // namespace vorlik
