#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "analysis/RunContext.h"
#include "analysis/SifCalculator.h"
#include "analysis/StressIntensity.h"
#include "model/CrackInstance.h"
#include "model/MaterialData.h"
#include "model/PlantData.h"
#include "model/TransientEvent.h"
#include "random/Curve.h"

namespace vorlik {
namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kClad = 5.0;
constexpr double kBase = 200.0;
constexpr double kRadius = 2000.0;
constexpr double kWall = kClad + kBase;
constexpr double kRatio = kWall / (kRadius - kClad);

// A wall of 5 mm cladding on 200 mm base metal, and a transient of `steps` time steps 10 s apart whose
// opening stress is c0 = stress (plus any extra coefficients), whose wall temperature rises linearly from
// the inner to the outer surface and whose yield strength is high enough to make the plasticity negligible.
struct SifCase {
    SifCalculator sif;
    PlantData plant;
    MaterialData base;
    MaterialData weld;
    TransientEvent event;
    SifInputs in;

    explicit SifCase(int steps = 3, double yield = 1e9, int plantType = 0) {
        sif.LoadInfluenceTables(std::vector<TransientEvent*>{});
        plant.SetDefaults();
        plant.body_radius.Set("2000");
        plant.base_thickness.Set("200");
        plant.clad_thickness.Set("5");
        plant.plant_type = plantType;
        for (MaterialData* m : {&base, &weld}) {
            Curve& curve = m->PropertyCurves[6];
            curve.ResetCurve();
            curve.AppendPoint(-100.0, yield);
            curve.AppendPoint(400.0, yield);
        }
        event.MakeNew();
        event.StepCount = steps;
        event.StepTimes.clear();
        for (int j = 0; j < steps; ++j) event.StepTimes.push_back(10.0 * j);
        for (std::vector<Curve>* wall : {&event.StepBaseTemperature, &event.StepWeldTemperature}) {
            wall->assign(static_cast<size_t>(steps), Curve());
            for (int j = 0; j < steps; ++j) {
                (*wall)[static_cast<size_t>(j)].AppendPoint(-kClad, 100.0 + j);
                (*wall)[static_cast<size_t>(j)].AppendPoint(kBase, 305.0 + j);
            }
        }
        in = MakeSifInputs(sif, plant, base, weld);
    }

    // Coefficient `slot` of every group at every time step.
    void SetCoefficient(int slot, double value) {
        for (auto& group : event.StressFits) {
            Curve& curve = group[static_cast<size_t>(slot)];
            curve.ResetCurve();
            for (int j = 0; j < event.StepCount; ++j) curve.AppendPoint(event.StepTimes[static_cast<size_t>(j)], value);
        }
    }
    void SetUniformStress(double s) {
        SetCoefficient(0, s);
        SetCoefficient(5, s);
    }

    CrackInstance Crack(int flags, double depth, double halfLength, double position = 0.0) const {
        CrackInstance crack;
        crack.Flags = flags;
        crack.Depth = depth;
        crack.HalfLength = halfLength;
        crack.Position = position;
        crack.Material = (flags & CrackFlags::GrowsInBase) ? &base : &weld;
        return crack;
    }
};

// Flags of the eight long-crack classes: inner circumferential base, inner axial base, inner circumferential
// weld, inner axial weld, then the same on the outer side.
const int kClassFlags[8] = {31, 30, 23, 22, 27, 26, 19, 18};

const std::array<InfluenceTable2D, 5>& LongGrids(const SifCalculator& sif, int klass) {
    const bool circumferential = klass % 2 == 0;
    if (klass < 4) return circumferential ? sif.InnerCircLongTables : sif.InnerAxialLongTables;
    return circumferential ? sif.OuterCircLongTables : sif.OuterAxialLongTables;
}

TEST(StressIntensity, LongCrackWithUniformStressIsStressTimesG0TimesRootPiA) {
    for (bool cached : {false, true}) {
        SifCase c(3, 1e9, 1);
        c.SetUniformStress(150.0);
        if (cached) BuildKCurveCache(c.sif, c.in, &c.event);
        for (int klass = 0; klass < 8; ++klass) {
            SCOPED_TRACE(std::string(cached ? "cached " : "direct ") + std::to_string(klass));
            EXPECT_EQ(GetLongCrackClass(kClassFlags[klass]), klass);
            const CrackInstance crack = c.Crack(kClassFlags[klass], 1.0, 10.0);
            const double a = 5.0 / 16.0 * kWall;  // a cached depth
            double temperature = 0.0;
            double k = 0.0;
            ComputeTipTemperatureAndK(c.in, &crack, &c.event, a, 1, temperature, k);
            const double g0 = LongGrids(c.sif, klass)[0].Interpolate(a / kWall, kRatio);
            EXPECT_NEAR(k, 150.0 * g0 * std::sqrt(kPi * a / 1000.0), 1e-9);
            const double x = klass < 4 ? a - kClad : kBase - a;
            EXPECT_NEAR(temperature, 100.0 + 1.0 + (x + kClad) * 205.0 / kWall, 1e-9);
        }
    }
    SifCase c;
    // The shallow-crack end of the table: the flat edge crack's 1.12 of the published cylinder coefficients.
    EXPECT_NEAR(c.sif.InnerCircLongTables[0].Interpolate(1e-9, kRatio), 1.12, 1e-6);
}

TEST(StressIntensity, LongCrackUnderLinearStressFollowsTheWeightFunctionSum) {
    // Stress c0 + c1 u through the wall (u = depth / wall) is, on the crack faces, c0 + c1 (a / t) (x / a):
    // the superposed solutions give K = sqrt(pi a) (c0 G0 + c1 (a / t) G1), with G0 and G1 the influence
    // coefficients of uniform and of linear face loading at a / t.
    const double c0 = 150.0;
    const double c1 = -90.0;
    for (bool cached : {false, true}) {
        SifCase c(3, 1e9, 1);
        c.SetUniformStress(c0);
        c.SetCoefficient(1, c1);
        c.SetCoefficient(6, c1);
        if (cached) BuildKCurveCache(c.sif, c.in, &c.event);
        for (int klass = 0; klass < 8; ++klass) {
            for (double fraction : {5.0 / 16.0, 10.0 / 16.0}) {  // cached depths
                SCOPED_TRACE(std::string(cached ? "cached " : "direct ") + std::to_string(klass) + " " +
                             std::to_string(fraction));
                const CrackInstance crack = c.Crack(kClassFlags[klass], 1.0, 10.0);
                const double a = fraction * kWall;
                double temperature = 0.0;
                double k = 0.0;
                ComputeTipTemperatureAndK(c.in, &crack, &c.event, a, 1, temperature, k);
                const auto& grids = LongGrids(c.sif, klass);
                const double y = a / kWall;
                const double g0 = grids[0].Interpolate(y, kRatio);
                const double g1 = grids[1].Interpolate(y, kRatio);
                ASSERT_GT(std::fabs(g1), 0.1);
                EXPECT_NEAR(k, std::sqrt(kPi * a / 1000.0) * (c0 * g0 + c1 * y * g1), 1e-9);
            }
        }
    }
}

TEST(StressIntensity, RunInputsTakeTheDimensionsDrawnByTheRun) {
    SifCase c(3, 1e9, 1);
    RunContext& run = CurrentRun();
    const RunContext saved = run;
    run.CladThickness = kClad;
    run.BaseThickness = kBase;
    run.InnerRadius = kRadius;
    run.plant = &c.plant;
    run.base = &c.base;
    run.weld = &c.weld;
    const SifInputs in = MakeRunSifInputs(c.sif);
    run.sif = &c.sif;
    EXPECT_EQ(MakeRunSifInputs().sif, &c.sif);
    run = saved;
    EXPECT_EQ(in.sif, &c.sif);
    EXPECT_EQ(in.WallThickness(), kWall);
    EXPECT_EQ(in.WallRatio(), kRatio);
    EXPECT_EQ(in.PlantType, 1);
    EXPECT_EQ(in.base, &c.base);
    EXPECT_EQ(in.weld, &c.weld);
    EXPECT_EQ(c.in.WallRatio(), kRatio);
}

TEST(StressIntensity, PlasticityRaisesKAndFadesWithYieldStrength) {
    const double k0 = 80.0;
    double previous = 1e300;
    for (double yield : {100.0, 300.0, 1000.0, 1e4, 1e6}) {
        const double k = ApplyPlasticity(k0, yield, 20.0);
        EXPECT_GE(k, k0);
        EXPECT_LT(k, previous);
        previous = k;
        const double plasticZone = (k0 / yield) * (k0 / yield) / (6.0 * kPi);
        EXPECT_NEAR(k, k0 * std::sqrt((20.0 / 1000.0 + plasticZone) / (20.0 / 1000.0)), 1e-9 * k);
    }
    EXPECT_NEAR(previous, k0, 1e-6);
    EXPECT_EQ(ApplyPlasticity(0.0, 400.0, 0.0), 0.0);
}

TEST(StressIntensity, DepthZeroGivesZeroNeverNotANumber) {
    SifCase c(3, 400.0, 1);
    c.SetUniformStress(150.0);
    for (bool cached : {false, true}) {
        if (cached) BuildKCurveCache(c.sif, c.in, &c.event);
        for (int flags : kClassFlags) {
            SCOPED_TRACE(flags);
            const CrackInstance crack = c.Crack(flags, 1.0, 10.0);
            double temperature = 0.0;
            double k = 1.0;
            ComputeTipTemperatureAndK(c.in, &crack, &c.event, 0.0, 2, temperature, k);
            EXPECT_EQ(k, 0.0);
            EXPECT_TRUE(std::isfinite(temperature));
        }
    }
}

TEST(StressIntensity, EmbeddedShapeFactorAtHalfAspect) {
    EXPECT_NEAR(EmbeddedShapeFactor(0.5), 1.56956, 5e-6);
    EXPECT_DOUBLE_EQ(EmbeddedShapeFactor(0.5), std::sqrt(1.0 + 4.593 * std::pow(0.5, 1.65)));
    EXPECT_EQ(EmbeddedShapeFactor(0.0), 1.0);
}

TEST(StressIntensity, EmbeddedCrackDividesByTheShapeFactor) {
    SifCase c;
    c.SetUniformStress(100.0);
    for (bool outer : {false, true}) {
        for (int point : {1, 2}) {
            SCOPED_TRACE(std::string(outer ? "outer" : "inner") + " tip " + std::to_string(point));
            // Depth = HalfLength: a / l = 0.5.
            const CrackInstance crack = c.Crack(outer ? 25 : 29, 8.0, 8.0, 10.0);
            int first = -7;
            int last = -7;
            auto history = ComputeKHistory(c.in, &crack, &c.event, first, last, point);
            ASSERT_NE(history, nullptr);
            ASSERT_EQ(history->Count, 3);
            const double d = outer ? 10.0 : kClad + 10.0;
            const auto& grids = point == 2 ? c.sif.EmbeddedTip2Tables : c.sif.EmbeddedTip1Tables;
            const double g0 = grids[0].Interpolate(0.5, 8.0 / (d + 8.0), (d + 8.0) / kWall);
            EXPECT_NEAR(history->YValues[1], 100.0 * g0 / 1.5695600 * std::sqrt(kPi * 8.0 / 1000.0), 1e-4);
            // Either tip takes the temperature at tip 1: x = 10 inside, x = tb - 10 outside.
            const double x = outer ? kBase - 10.0 : 10.0;
            EXPECT_NEAR(history->XValues[1], 101.0 + (x + kClad), 1e-9);
        }
    }
}

TEST(StressIntensity, InnerSurfaceCrackSeesThePressureOnItsFaces) {
    SifCase c;
    c.SetUniformStress(100.0);
    c.event.time_pressure.AddRow(0.0, 10.0);
    c.event.time_pressure.AddRow(20.0, 30.0);
    const CrackInstance crack = c.Crack(31, 15.0, 40.0);
    int first = 0;
    int last = 0;
    auto history = ComputeKHistory(c.in, &crack, &c.event, first, last, 1);
    ASSERT_NE(history, nullptr);
    ASSERT_EQ(history->Count, 3);
    EXPECT_GE(history->Capacity, 3 + 16);
    const double a = kClad + 15.0;
    const double g0 = c.sif.InnerSurfaceTables[0].Interpolate(a / 80.0, a / kWall, kRatio);
    for (int j = 0; j < 3; ++j) {
        SCOPED_TRACE(j);
        const double pressure = 10.0 + 10.0 * j;
        EXPECT_NEAR(history->YValues[static_cast<size_t>(j)], (pressure + 100.0) * g0 * std::sqrt(kPi * a / 1000.0), 1e-9);
        EXPECT_NEAR(history->XValues[static_cast<size_t>(j)], 100.0 + j + 20.0, 1e-9);  // x = Depth
    }
    // A surface crack has one tip.
    auto second = ComputeKHistory(c.in, &crack, &c.event, first, last, 2);
    EXPECT_EQ(second->YValues, history->YValues);
    // The outer surface crack sees no pressure.
    const CrackInstance outer = c.Crack(27, 15.0, 40.0);
    auto outerHistory = ComputeKHistory(c.in, &outer, &c.event, first, last, 1);
    const double g0Outer = c.sif.OuterCircSurfaceTables[0].Interpolate(15.0 / 80.0, 15.0 / kWall, kRatio);
    EXPECT_NEAR(outerHistory->YValues[2], 100.0 * g0Outer * std::sqrt(kPi * 15.0 / 1000.0), 1e-9);
}

TEST(StressIntensity, NoCrackOrNoTransientGivesNothing) {
    SifCase c;
    const CrackInstance crack = c.Crack(31, 10.0, 20.0);
    int first = 42;
    int last = 43;
    EXPECT_EQ(ComputeKHistory(c.in, nullptr, &c.event, first, last, 1), nullptr);
    EXPECT_EQ(ComputeKHistory(c.in, &crack, nullptr, first, last, 1), nullptr);
    EXPECT_EQ(BuildKTemperaturePath(c.in, nullptr, &c.event, 5.0, first, last), nullptr);
    EXPECT_EQ(first, 42);
    EXPECT_EQ(last, 43);
    double temperature = 0.0;
    double k = 0.0;
    ComputeTipTemperatureAndK(c.in, &crack, nullptr, 5.0, 0, temperature, k);
    EXPECT_EQ(temperature, -300.0);
    EXPECT_EQ(k, -1e16);
    temperature = 0.0;
    k = 0.0;
    ComputeOuterTipTemperatureAndK(c.in, nullptr, &c.event, 5.0, 0, temperature, k);
    EXPECT_EQ(temperature, -300.0);
    EXPECT_EQ(k, -1e16);
}

TEST(StressIntensity, StorageOverloadsWriteOnlyWhatFits) {
    SifCase c(10);
    c.SetUniformStress(100.0);
    const CrackInstance crack = c.Crack(29, 8.0, 8.0, 10.0);
    int first = -7;
    int last = -7;
    auto curve = ComputeKHistory(c.in, &crack, &c.event, first, last, 2);
    ASSERT_NE(curve, nullptr);
    ASSERT_EQ(KHistoryLength(c.event), 10);
    auto curvePath = BuildKTemperaturePath(c.in, &crack, &c.event, 30.0, first, last);
    ASSERT_NE(curvePath, nullptr);
    struct Case {
        size_t temperatures;
        size_t ks;
        int written;
    };
    for (const Case& room : {Case{10, 10, 10}, Case{12, 12, 10}, Case{4, 12, 4}, Case{12, 6, 6}, Case{0, 10, 0}}) {
        SCOPED_TRACE(std::to_string(room.temperatures) + " " + std::to_string(room.ks));
        for (bool path : {false, true}) {
            SCOPED_TRACE(path ? "grown crack" : "as sampled");
            const Curve& expected = path ? *curvePath : *curve;
            std::vector<double> temperatures(room.temperatures, -5.0);
            std::vector<double> ks(room.ks, -5.0);
            first = 77;
            last = 77;
            const int written = path ? BuildKTemperaturePath(c.in, &crack, &c.event, 30.0, first, last, temperatures, ks)
                                     : ComputeKHistory(c.in, &crack, &c.event, first, last, 2, temperatures, ks);
            ASSERT_EQ(written, room.written);
            EXPECT_EQ(first, 0);
            EXPECT_EQ(last, 9);
            for (size_t j = 0; j < temperatures.size(); ++j)
                EXPECT_EQ(temperatures[j], static_cast<int>(j) < written ? expected.XValues[j] : -5.0) << j;
            for (size_t j = 0; j < ks.size(); ++j)
                EXPECT_EQ(ks[j], static_cast<int>(j) < written ? expected.YValues[j] : -5.0) << j;
        }
    }
    // Without a crack or a transient nothing is written and the window stays as it was.
    std::vector<double> temperatures(10, -5.0);
    std::vector<double> ks(10, -5.0);
    first = 42;
    last = 43;
    EXPECT_EQ(ComputeKHistory(c.in, nullptr, &c.event, first, last, 1, temperatures, ks), 0);
    EXPECT_EQ(ComputeKHistory(c.in, &crack, nullptr, first, last, 1, temperatures, ks), 0);
    EXPECT_EQ(BuildKTemperaturePath(c.in, &crack, nullptr, 5.0, first, last, temperatures, ks), 0);
    EXPECT_EQ(first, 42);
    EXPECT_EQ(last, 43);
    EXPECT_EQ(temperatures, std::vector<double>(10, -5.0));
    EXPECT_EQ(ks, std::vector<double>(10, -5.0));
}

TEST(StressIntensity, WindowFollowsStartAndEndTimes) {
    struct Case {
        const char* start;
        const char* end;
        int first;
        int last;
    };
    const Case cases[] = {
        {nullptr, nullptr, 0, 9},  // neither Defined
        {"30", "70", 3, 7},        // a step at the start or end time itself counts
        {"0", nullptr, 1, 9},      // the step at 0 does not lie after 0
        {"25", "64", 3, 6},
        {"500", nullptr, 10, 9},   // no step after the start: an empty window
        {nullptr, "-5", 0, -1},    // no step before the end: an empty window
    };
    for (const Case& w : cases) {
        SCOPED_TRACE(std::string(w.start ? w.start : "-") + " " + (w.end ? w.end : "-"));
        SifCase c(10);
        c.event.event_start_time.Reset(RandomVariableType::Real);
        c.event.event_end_time.Reset(RandomVariableType::Real);
        if (w.start) c.event.event_start_time.Set(w.start);
        if (w.end) c.event.event_end_time.Set(w.end);
        // Whatever an earlier crack left in the caller's variables is replaced.
        int first = 77;
        int last = 77;
        GetEventWindow(c.event, first, last);
        EXPECT_EQ(first, w.first);
        EXPECT_EQ(last, w.last);
        first = 77;
        last = 77;
        const CrackInstance crack = c.Crack(31, 10.0, 20.0);
        auto path = BuildKTemperaturePath(c.in, &crack, &c.event, 30.0, first, last);
        ASSERT_NE(path, nullptr);
        EXPECT_EQ(path->Count, 10);  // the path covers every step whatever the window
        EXPECT_EQ(first, w.first);
        EXPECT_EQ(last, w.last);
    }
}

TEST(StressIntensity, CacheHoldsSixteenDepthsPerStepAndInterpolatesLinearly) {
    for (int plantType : {0, 1}) {
        SCOPED_TRACE(plantType == 1 ? "BWR" : "PWR");
        SifCase c(4, 350.0, plantType);
        c.SetUniformStress(200.0);
        c.SetCoefficient(6, -150.0);  // c1: K bends with depth
        c.SetCoefficient(7, 40.0);
        BuildKCurveCache(c.sif, c.in, &c.event);
        ASSERT_EQ(c.sif.CachedEvent, &c.event);
        for (int klass = 0; klass < 8; ++klass) {
            SCOPED_TRACE(klass);
            const std::vector<Curve>& curves = c.sif.KCurveCache[static_cast<size_t>(klass)];
            ASSERT_EQ(curves.size(), 4u);
            for (const Curve& curve : curves) {
                if (klass >= 4 && plantType == 0) {
                    EXPECT_EQ(curve.Count, 0);
                    continue;
                }
                ASSERT_EQ(curve.Count, 16);
                for (int q = 0; q < 16; ++q) EXPECT_DOUBLE_EQ(curve.XValues[static_cast<size_t>(q)], q * 0.0625);
                EXPECT_EQ(curve.YValues[0], 0.0);
            }
        }

        const int classes = plantType == 1 ? 8 : 4;
        for (int klass = 0; klass < classes; ++klass) {
            SCOPED_TRACE(klass);
            const CrackInstance crack = c.Crack(kClassFlags[klass], 1.0, 10.0);
            auto kAt = [&](double a, CrackInstance const& which, bool direct) {
                double temperature = 0.0;
                double k = 0.0;
                if (direct) {
                    if (which.Flags & CrackFlags::InnerSide)
                        ComputeInnerTipTemperatureAndK(c.in, which, c.event, a, 2, temperature, k);
                    else
                        ComputeOuterTipTemperatureAndK(c.in, &which, &c.event, a, 2, temperature, k);
                } else {
                    ComputeTipTemperatureAndK(c.in, &which, &c.event, a, 2, temperature, k);
                }
                return k;
            };
            const double a4 = 4.0 / 16.0 * kWall;
            const double a5 = 5.0 / 16.0 * kWall;
            // Cache and direct agree at the cached depths.
            EXPECT_NEAR(kAt(a4, crack, false), kAt(a4, crack, true), 1e-9);
            EXPECT_NEAR(kAt(a5, crack, false), kAt(a5, crack, true), 1e-9);
            // The midpoint of two cached depths gives their mean.
            EXPECT_NEAR(kAt(0.5 * (a4 + a5), crack, false), 0.5 * (kAt(a4, crack, true) + kAt(a5, crack, true)), 1e-9);
            // Beyond 15/16 of the wall the last cached depth holds.
            EXPECT_NEAR(kAt(0.99 * kWall, crack, false), kAt(15.0 / 16.0 * kWall, crack, true), 1e-9);
            EXPECT_GT(kAt(a5, crack, true), kAt(a4, crack, true));
        }
        // Without the BWR outer classes an outer crack is computed directly.
        if (plantType == 0) {
            const CrackInstance outer = c.Crack(27, 1.0, 10.0);
            double t1 = 0.0;
            double k1 = 0.0;
            double t2 = 0.0;
            double k2 = 0.0;
            ComputeTipTemperatureAndK(c.in, &outer, &c.event, 50.0, 1, t1, k1);
            ComputeOuterTipTemperatureAndK(c.in, &outer, &c.event, 50.0, 1, t2, k2);
            EXPECT_EQ(k1, k2);
            EXPECT_GT(k1, 0.0);
        }
    }
}

TEST(StressIntensity, CacheBelongsToOneTransientAtATime) {
    SifCase c(3);
    c.SetUniformStress(100.0);
    BuildKCurveCache(c.sif, c.in, &c.event);
    const double before = c.sif.KCurveCache[0][1].YValues[5];
    // The same transient again: nothing is rebuilt, even if its stresses were changed meanwhile.
    c.SetUniformStress(300.0);
    BuildKCurveCache(c.sif, c.in, &c.event);
    EXPECT_EQ(c.sif.KCurveCache[0][1].YValues[5], before);
    EXPECT_EQ(c.sif.KCurveCache[0][1].Count, 16);

    TransientEvent other = c.event;
    other.StepCount = 2;
    other.StepTimes.resize(2);
    BuildKCurveCache(c.sif, c.in, &other);
    EXPECT_EQ(c.sif.CachedEvent, &other);
    ASSERT_EQ(c.sif.KCurveCache[0].size(), 2u);
    EXPECT_NEAR(c.sif.KCurveCache[0][1].YValues[5], 3.0 * before, 1e-9 * before);
    BuildKCurveCache(c.sif, c.in, nullptr);
    EXPECT_EQ(c.sif.CachedEvent, &other);
}

// An inner surface crack at a node of its grid: wall 5 + 195 mm on a 2000 mm inner radius (t / Ri = 0.1),
// A = 5 + 75 = 80 mm (a / t = 0.4), surface length 320 mm (a / l = 0.25). The influence coefficients read by
// hand from the inner surface table at (0.25, 0.4, 0.1) are G0..G3 = 0.98479, 0.633843, 0.495435, 0.418088,
// and K = sqrt(pi 0.080) (c0 G0 + c1 G1 0.4 + c2 G2 0.4^2 + c3 G3 0.4^3) with sqrt(pi 0.080) = 0.50132565.
// A cubic term alone of 1000 MPa gives 0.50132565 x 1000 x 0.418088 x 0.064 = 13.414287 MPa sqrt(m).
TEST(StressIntensity, InnerSurfaceCrackAddsUpItsFourStressTerms) {
    const double g[4] = {0.98479, 0.633843, 0.495435, 0.418088};
    const double root = 0.5013256549262001;
    const double y = 0.4;
    // Only the base metal's axial-stress fit (group 1) opens the crack; every other group and the
    // five-term set hold other values that must not be read.
    const auto setTerms = [](SifCase& c, const double terms[4]) {
        for (int group = 0; group < 8; ++group) {
            for (int slot = 0; slot < 10; ++slot) {
                Curve& curve = c.event.StressFits[static_cast<size_t>(group)][static_cast<size_t>(slot)];
                curve.ResetCurve();
                const double value = group == 1 && slot < 4 ? terms[slot] : 777.0;
                for (int j = 0; j < c.event.StepCount; ++j)
                    curve.AppendPoint(c.event.StepTimes[static_cast<size_t>(j)], value);
            }
        }
    };
    const auto kOf = [&](const double terms[4]) {
        SifCase c;
        c.in.BodyRadius = 2005.0;
        c.in.BaseThickness = 195.0;
        setTerms(c, terms);
        const CrackInstance crack = c.Crack(31, 75.0, 160.0);
        int first = 0;
        int last = 0;
        auto history = ComputeKHistory(c.in, &crack, &c.event, first, last, 1);
        EXPECT_NE(history, nullptr);
        EXPECT_EQ(history != nullptr ? history->Count : 0, 3);
        return history != nullptr && history->Count == 3 ? history->YValues[1] : 0.0;
    };
    const double cubic[4] = {0.0, 0.0, 0.0, 1000.0};
    EXPECT_NEAR(kOf(cubic), 13.414287386674253, 1e-9);

    const double mixed[4] = {100.0, -60.0, 40.0, 250.0};
    double sum = 0.0;
    double power = 1.0;
    for (int m = 0; m < 4; ++m) {
        SCOPED_TRACE(m);
        double alone[4] = {0.0, 0.0, 0.0, 0.0};
        alone[m] = mixed[m];
        const double expected = root * mixed[m] * g[m] * power;
        EXPECT_NEAR(kOf(alone), expected, 1e-9);
        sum += expected;
        power *= y;
    }
    // 49.3700 - 7.6263 + 1.5896 + 3.3536 = 46.6869
    EXPECT_NEAR(kOf(mixed), sum, 1e-9);
    EXPECT_NEAR(sum, 46.68693, 1e-4);
}

// An outer surface crack's tip lies its depth in from the outer surface: at x = tb - a. The wall temperature
// of step j rises by 1 degC per mm from 100 + j at the inner surface (x = -5), so a crack 15 mm deep has its
// tip at x = 185 and 290 + j degC there, whatever its orientation and metal.
TEST(StressIntensity, OuterSurfaceCrackTipTemperatureIsTakenFromTheOuterSurface) {
    SifCase c;
    c.SetUniformStress(100.0);
    for (int flags : {27, 26, 19, 18}) {
        SCOPED_TRACE(flags);
        const CrackInstance crack = c.Crack(flags, 15.0, 40.0);
        int first = 0;
        int last = 0;
        auto history = ComputeKHistory(c.in, &crack, &c.event, first, last, 1);
        ASSERT_NE(history, nullptr);
        ASSERT_EQ(history->Count, 3);
        for (int j = 0; j < 3; ++j) EXPECT_NEAR(history->XValues[static_cast<size_t>(j)], 290.0 + j, 1e-9) << j;
    }
}

}  // namespace
}  // namespace vorlik
