#include "analysis/StressIntensity.h"

#include <algorithm>
#include <cmath>

#include "analysis/RunContext.h"
#include "model/CrackInstance.h"
#include "model/MaterialData.h"
#include "model/PlantData.h"
#include "model/TransientEvent.h"
#include "random/Curve.h"

namespace vorlik {

namespace {

constexpr double kPi = 3.141592653589793;
constexpr int kYieldProperty = 6;  // temp_yield among the property tables
constexpr int kFourTermSlot = 0;
constexpr int kFiveTermSlot = 5;
constexpr int kCachedDepths = 16;

double CurveAt(const Curve& curve, double x) { return curve.InterpolateLinear(x); }

// The pressure table read like InterpolateTable with the polynomial off and clamping on, without allocating:
// rows whose time or pressure is not given take no part, and an empty table gives 0.
double PressureAt(const TransientEvent& event, int j) {
    if (j < 0 || static_cast<size_t>(j) >= event.StepTimes.size()) return 0.0;
    const double x = event.StepTimes[static_cast<size_t>(j)];
    const XYTable& table = event.time_pressure;
    bool have = false;
    double px = 0.0;
    double py = 0.0;
    for (int i = 0; i < table.Count && static_cast<size_t>(i) < table.XValues.size() &&
                    static_cast<size_t>(i) < table.YValues.size();
         ++i) {
        if (!table.XValues[static_cast<size_t>(i)].IsDefined() || !table.YValues[static_cast<size_t>(i)].IsDefined())
            continue;
        double xi = 0.0;
        double yi = 0.0;
        table.GetRowValues(i, xi, yi);
        if (!have) {
            if (x < xi) return yi;
            have = true;
        } else if (x < xi) {
            return py + (yi - py) * (x - px) / (xi - px);
        }
        px = xi;
        py = yi;
    }
    return have ? py : 0.0;
}

double WallTemperature(const TransientEvent& event, bool baseWall, int j, double x) {
    const std::vector<Curve>& steps = baseWall ? event.StepBaseTemperature : event.StepWeldTemperature;
    if (j < 0 || static_cast<size_t>(j) >= steps.size()) return 0.0;
    // Built by SetPoint over the wall's nodes, so ascending.
    return steps[static_cast<size_t>(j)].InterpolateAscending(x);
}

double YieldAt(const MaterialData* material, double temperature) {
    if (material == nullptr) return 0.0;
    return CurveAt(material->PropertyCurves[kYieldProperty], temperature);
}

}  // namespace

int FitGroup(bool outer, bool baseWall, bool hoop) { return (outer ? 4 : 0) + (baseWall ? 0 : 2) + (hoop ? 0 : 1); }

void StressCoefficients(const TransientEvent& event, int group, int firstSlot, int j, double c[5]) {
    for (int k = 0; k < 5; ++k) {
        c[k] = 0.0;
        const int slot = firstSlot + k;
        if (slot > 9) continue;
        const Curve& curve = event.StressFits[static_cast<size_t>(group)][static_cast<size_t>(slot)];
        if (j >= 0 && j < curve.Count && static_cast<size_t>(j) < curve.YValues.size())
            c[k] = curve.YValues[static_cast<size_t>(j)];
    }
}

namespace {

// (p + c0) G0 + c1 G1 Y + ... over the first `terms` coefficients.
double WeightedSum(const double c[5], const double g[5], double y, int terms, double pressure) {
    double sum = (pressure + c[0]) * g[0];
    double power = 1.0;
    for (int k = 1; k < terms; ++k) {
        power *= y;
        sum += c[k] * g[k] * power;
    }
    return sum;
}

double StressIntensityOf(double sum, double shape, double aK, double sigmaY) {
    const double k0 = std::sqrt(kPi * std::max(aK, 0.0) / 1000.0) * sum / shape;
    return ApplyPlasticity(k0, sigmaY, aK);
}

std::unique_ptr<Curve> NewHistory(int steps) {
    auto curve = std::make_unique<Curve>();
    const size_t capacity = static_cast<size_t>(std::max(steps, 0)) + 16;
    curve->XValues.assign(capacity, 0.0);
    curve->YValues.assign(capacity, 0.0);
    curve->Capacity = static_cast<int>(capacity);
    curve->Count = 0;
    return curve;
}

int StepCountOf(const TransientEvent& event) {
    return std::max(0, std::min(event.StepCount, static_cast<int>(event.StepTimes.size())));
}

// Points of a history that fit both the transient and the caller's storage.
int PointsToWrite(const TransientEvent& event, std::span<double> temperatures, std::span<double> ks) {
    return static_cast<int>(std::min({static_cast<size_t>(StepCountOf(event)), temperatures.size(), ks.size()}));
}

// A new curve of one point per time step, filled by fill(temperatures, ks) -> points written.
template <typename Fill>
std::unique_ptr<Curve> NewFilledHistory(const TransientEvent& event, Fill fill) {
    auto history = NewHistory(StepCountOf(event));
    history->Count = fill(std::span<double>(history->XValues), std::span<double>(history->YValues));
    return history;
}

bool IsCircumferential(const CrackInstance& crack) { return (crack.Flags & CrackFlags::Circumferential) != 0; }
bool GrowsInBase(const CrackInstance& crack) { return (crack.Flags & CrackFlags::GrowsInBase) != 0; }

// Long inner crack at depth a, grids already read at (a / T, W).
double LongInnerK(const TransientEvent& event, const double g[5], double y, double a, int j, bool baseWall,
                  bool circumferential, const MaterialData* material, double tc, double& temperature) {
    double c[5];
    StressCoefficients(event, FitGroup(false, baseWall, !circumferential), kFiveTermSlot, j, c);
    temperature = WallTemperature(event, baseWall, j, a - tc);
    const double sum = WeightedSum(c, g, y, 5, PressureAt(event, j));
    return StressIntensityOf(sum, 1.0, a, YieldAt(material, temperature));
}

double LongOuterK(const TransientEvent& event, const double g[5], double y, double a, int j, bool baseWall,
                  bool circumferential, const MaterialData* material, double tb, double& temperature) {
    double c[5];
    StressCoefficients(event, FitGroup(true, baseWall, !circumferential), kFiveTermSlot, j, c);
    temperature = WallTemperature(event, baseWall, j, tb - a);
    const double sum = WeightedSum(c, g, y, 5, 0.0);
    return StressIntensityOf(sum, 1.0, a, YieldAt(material, temperature));
}

void ReadGrids(const std::array<InfluenceTable2D, 5>& grids, double y, double w, double g[5]) {
    for (int m = 0; m < 5; ++m) g[m] = grids[static_cast<size_t>(m)].Interpolate(y, w);
}

}  // namespace

SifInputs MakeSifInputs(const SifCalculator& sif, const PlantData& plant, const MaterialData& base,
                        const MaterialData& weld) {
    SifInputs in;
    in.sif = &sif;
    in.CladThickness = plant.clad_thickness.Get(-1.0);
    in.BaseThickness = plant.base_thickness.Get(-1.0);
    in.BodyRadius = plant.body_radius.Get(-1.0);
    in.PlantType = plant.plant_type;
    in.base = &base;
    in.weld = &weld;
    return in;
}

SifInputs MakeRunSifInputs(const SifCalculator& sif) {
    const RunContext& run = CurrentRun();
    SifInputs in;
    in.sif = &sif;
    in.CladThickness = run.CladThickness;
    in.BaseThickness = run.BaseThickness;
    in.BodyRadius = run.InnerRadius;
    in.PlantType = run.plant != nullptr ? run.plant->plant_type : 0;
    in.base = run.base;
    in.weld = run.weld;
    return in;
}

SifInputs MakeRunSifInputs() {
    const RunContext& run = CurrentRun();
    return MakeRunSifInputs(*run.sif);
}

double ApplyPlasticity(double k0, double sigmaY, double aK) {
    const double root = sigmaY * std::sqrt(kPi * std::max(aK, 0.0) / 1000.0);
    const double denominator = 6.0 * root * root;
    // At depth 0 both K0 and the yield term vanish; the correction is then no correction.
    if (!(denominator > 0.0)) return k0;
    return k0 * std::sqrt(1.0 + k0 * k0 / denominator);
}

double EmbeddedShapeFactor(double aOverL) { return std::sqrt(1.0 + 4.593 * std::pow(aOverL, 1.65)); }

int GetLongCrackClass(int flags) {
    const bool base = (flags & CrackFlags::GrowsInBase) != 0;
    const bool circumferential = (flags & CrackFlags::Circumferential) != 0;
    int k = circumferential ? (base ? SifCalculator::InnerCircBase : SifCalculator::InnerCircWeld) : (base ? SifCalculator::InnerAxialBase : SifCalculator::InnerAxialWeld);
    if (!(flags & CrackFlags::InnerSide)) k += 4;
    return k;
}

void GetEventWindow(const TransientEvent& event, int& first, int& last) {
    const int n = StepCountOf(event);
    const double s = event.event_start_time.IsDefined() ? 0.99999 * event.event_start_time.Get(-1.0) : -1e10;
    const double e = event.event_end_time.IsDefined() ? 1.00001 * event.event_end_time.Get(-1.0) : 1e10;
    first = n;
    for (int j = 0; j < n; ++j) {
        if (event.StepTimes[static_cast<size_t>(j)] > s) {
            first = j;
            break;
        }
    }
    last = -1;
    for (int j = n - 1; j >= 0; --j) {
        if (e > event.StepTimes[static_cast<size_t>(j)]) {
            last = j;
            break;
        }
    }
}

namespace {

int FillInnerSurfaceKPath(const SifInputs& in, const CrackInstance& crack, const TransientEvent& event,
                          std::span<double> temperatures, std::span<double> ks) {
    const double t = in.WallThickness();
    const double w = in.WallRatio();
    const double a = in.CladThickness + crack.Depth;
    const double y = a / t;
    const double l = 2.0 * crack.HalfLength;
    double g[5] = {0.0, 0.0, 0.0, 0.0, 0.0};
    for (int m = 0; m < 4; ++m) g[m] = in.sif->InnerSurfaceTables[static_cast<size_t>(m)].Interpolate(a / l, y, w);
    const bool baseWall = GrowsInBase(crack);
    // Inner surface cracks are circumferential in every generated list: the axial-stress fit, always.
    const int group = FitGroup(false, baseWall, false);
    const int n = PointsToWrite(event, temperatures, ks);
    for (int j = 0; j < n; ++j) {
        double c[5];
        StressCoefficients(event, group, kFourTermSlot, j, c);
        const double temperature = WallTemperature(event, baseWall, j, crack.Depth);
        const double sum = WeightedSum(c, g, y, 4, PressureAt(event, j));
        temperatures[static_cast<size_t>(j)] = temperature;
        ks[static_cast<size_t>(j)] = StressIntensityOf(sum, 1.0, a, YieldAt(crack.Material, temperature));
    }
    return n;
}

int FillOuterSurfaceKPath(const SifInputs& in, const CrackInstance& crack, const TransientEvent& event,
                          std::span<double> temperatures, std::span<double> ks) {
    const double t = in.WallThickness();
    const double w = in.WallRatio();
    const double a = crack.Depth;
    const double y = a / t;
    const double l = 2.0 * crack.HalfLength;
    const bool circumferential = IsCircumferential(crack);
    const auto& grids = circumferential ? in.sif->OuterCircSurfaceTables : in.sif->OuterAxialSurfaceTables;
    double g[5] = {0.0, 0.0, 0.0, 0.0, 0.0};
    for (int m = 0; m < 4; ++m) g[m] = grids[static_cast<size_t>(m)].Interpolate(a / l, y, w);
    const bool baseWall = GrowsInBase(crack);
    const int group = FitGroup(true, baseWall, !circumferential);
    const int n = PointsToWrite(event, temperatures, ks);
    for (int j = 0; j < n; ++j) {
        double c[5];
        StressCoefficients(event, group, kFiveTermSlot, j, c);
        const double temperature = WallTemperature(event, baseWall, j, in.BaseThickness - a);
        const double sum = WeightedSum(c, g, y, 4, 0.0);
        temperatures[static_cast<size_t>(j)] = temperature;
        ks[static_cast<size_t>(j)] = StressIntensityOf(sum, 1.0, a, YieldAt(crack.Material, temperature));
    }
    return n;
}

int FillEmbeddedKPath(const SifInputs& in, const CrackInstance& crack, const TransientEvent& event, int point,
                      bool outer, std::span<double> temperatures, std::span<double> ks) {
    const double t = in.WallThickness();
    const double a = crack.Depth;
    const double l = 2.0 * crack.HalfLength;
    const double d = outer ? crack.Position : in.CladThickness + crack.Position;
    const auto& grids = point == 2 ? in.sif->EmbeddedTip2Tables : in.sif->EmbeddedTip1Tables;
    double g[5];
    for (int m = 0; m < 5; ++m) g[m] = grids[static_cast<size_t>(m)].Interpolate(a / l, a / (d + a), (d + a) / t);
    const double shape = EmbeddedShapeFactor(a / l);
    const bool baseWall = GrowsInBase(crack);
    const int group = FitGroup(outer, baseWall, !IsCircumferential(crack));
    // Either tip takes the temperature at tip 1.
    const double tip = outer ? in.BaseThickness - crack.Position : crack.Position;
    const int n = PointsToWrite(event, temperatures, ks);
    for (int j = 0; j < n; ++j) {
        double c[5];
        StressCoefficients(event, group, kFiveTermSlot, j, c);
        double sum = 0.0;
        for (int m = 0; m < 5; ++m) sum += c[m] * g[m];
        const double temperature = WallTemperature(event, baseWall, j, tip);
        temperatures[static_cast<size_t>(j)] = temperature;
        ks[static_cast<size_t>(j)] = StressIntensityOf(sum, shape, a, YieldAt(crack.Material, temperature));
    }
    return n;
}

}  // namespace

std::unique_ptr<Curve> ComputeInnerSurfaceKPath(const SifInputs& in, const CrackInstance& crack,
                                                const TransientEvent& event) {
    return NewFilledHistory(event, [&](std::span<double> temperatures, std::span<double> ks) {
        return FillInnerSurfaceKPath(in, crack, event, temperatures, ks);
    });
}

std::unique_ptr<Curve> ComputeOuterSurfaceKPath(const SifInputs& in, const CrackInstance& crack,
                                                const TransientEvent& event) {
    return NewFilledHistory(event, [&](std::span<double> temperatures, std::span<double> ks) {
        return FillOuterSurfaceKPath(in, crack, event, temperatures, ks);
    });
}

std::unique_ptr<Curve> ComputeInnerEmbeddedKPath(const SifInputs& in, const CrackInstance& crack,
                                                 const TransientEvent& event, int point) {
    return NewFilledHistory(event, [&](std::span<double> temperatures, std::span<double> ks) {
        return FillEmbeddedKPath(in, crack, event, point, false, temperatures, ks);
    });
}

std::unique_ptr<Curve> ComputeOuterEmbeddedKPath(const SifInputs& in, const CrackInstance& crack,
                                                 const TransientEvent& event, int point) {
    return NewFilledHistory(event, [&](std::span<double> temperatures, std::span<double> ks) {
        return FillEmbeddedKPath(in, crack, event, point, true, temperatures, ks);
    });
}

int KHistoryLength(const TransientEvent& event) { return StepCountOf(event); }

int ComputeKHistory(const SifInputs& in, const CrackInstance* crack, const TransientEvent* event, int& first,
                    int& last, int point, std::span<double> temperatures, std::span<double> ks) {
    if (crack == nullptr || event == nullptr) return 0;
    GetEventWindow(*event, first, last);
    const bool inner = (crack->Flags & CrackFlags::InnerSide) != 0;
    const bool surface = (crack->Flags & CrackFlags::Surface) != 0;
    if (inner && surface) return FillInnerSurfaceKPath(in, *crack, *event, temperatures, ks);
    if (surface) return FillOuterSurfaceKPath(in, *crack, *event, temperatures, ks);
    return FillEmbeddedKPath(in, *crack, *event, point, !inner, temperatures, ks);
}

std::unique_ptr<Curve> ComputeKHistory(const SifInputs& in, const CrackInstance* crack, const TransientEvent* event,
                                       int& first, int& last, int point) {
    if (crack == nullptr || event == nullptr) return nullptr;
    return NewFilledHistory(*event, [&](std::span<double> temperatures, std::span<double> ks) {
        return ComputeKHistory(in, crack, event, first, last, point, temperatures, ks);
    });
}

void ComputeInnerTipTemperatureAndK(const SifInputs& in, const CrackInstance& crack, const TransientEvent& event,
                                    double a, int j, double& temperature, double& k) {
    const double y = a / in.WallThickness();
    const bool circumferential = IsCircumferential(crack);
    double g[5];
    ReadGrids(circumferential ? in.sif->InnerCircLongTables : in.sif->InnerAxialLongTables, y, in.WallRatio(), g);
    k = LongInnerK(event, g, y, a, j, GrowsInBase(crack), circumferential, crack.Material, in.CladThickness,
                   temperature);
}

void ComputeOuterTipTemperatureAndK(const SifInputs& in, const CrackInstance* crack, const TransientEvent* event,
                                    double a, int j, double& temperature, double& k) {
    if (crack == nullptr || event == nullptr) {
        temperature = -300.0;
        k = -1e16;
        return;
    }
    const double y = a / in.WallThickness();
    const bool circumferential = IsCircumferential(*crack);
    double g[5];
    ReadGrids(circumferential ? in.sif->OuterCircLongTables : in.sif->OuterAxialLongTables, y, in.WallRatio(), g);
    k = LongOuterK(*event, g, y, a, j, GrowsInBase(*crack), circumferential, crack->Material, in.BaseThickness,
                   temperature);
}

void InterpolateCachedK(const SifInputs& in, const CrackInstance& crack, const TransientEvent& event, double a,
                        int j, double& temperature, double& k) {
    const int klass = GetLongCrackClass(crack.Flags);
    const bool inner = (crack.Flags & CrackFlags::InnerSide) != 0;
    const std::vector<Curve>& curves = in.sif->KCurveCache[static_cast<size_t>(klass)];
    if (j < 0 || static_cast<size_t>(j) >= curves.size() || curves[static_cast<size_t>(j)].Count <= 0) {
        // A class the cache does not hold (outer side outside a BWR plant): computed directly.
        if (inner)
            ComputeInnerTipTemperatureAndK(in, crack, event, a, j, temperature, k);
        else
            ComputeOuterTipTemperatureAndK(in, &crack, &event, a, j, temperature, k);
        return;
    }
    const double t = in.WallThickness();
    const double x = inner ? a - in.CladThickness : t - in.CladThickness - a;
    temperature = WallTemperature(event, GrowsInBase(crack), j, x);
    k = curves[static_cast<size_t>(j)].InterpolateAscending(a / t);  // appended at ascending depths
}

void ComputeTipTemperatureAndK(const SifInputs& in, const CrackInstance* crack, const TransientEvent* event,
                               double a, int j, double& temperature, double& k) {
    if (crack == nullptr || event == nullptr) {
        temperature = -300.0;
        k = -1e16;
        return;
    }
    if (event == in.sif->CachedEvent) {
        InterpolateCachedK(in, *crack, *event, a, j, temperature, k);
    } else if (!(crack->Flags & CrackFlags::InnerSide)) {
        ComputeOuterTipTemperatureAndK(in, crack, event, a, j, temperature, k);
    } else {
        ComputeInnerTipTemperatureAndK(in, *crack, *event, a, j, temperature, k);
    }
}

int BuildKTemperaturePath(const SifInputs& in, const CrackInstance* crack, const TransientEvent* event, double a,
                          int& first, int& last, std::span<double> temperatures, std::span<double> ks) {
    if (crack == nullptr || event == nullptr) return 0;
    GetEventWindow(*event, first, last);
    const int n = PointsToWrite(*event, temperatures, ks);
    for (int j = 0; j < n; ++j) {
        ComputeTipTemperatureAndK(in, crack, event, a, j, temperatures[static_cast<size_t>(j)],
                                  ks[static_cast<size_t>(j)]);
    }
    return n;
}

std::unique_ptr<Curve> BuildKTemperaturePath(const SifInputs& in, const CrackInstance* crack,
                                             const TransientEvent* event, double a, int& first, int& last) {
    if (crack == nullptr || event == nullptr) return nullptr;
    return NewFilledHistory(*event, [&](std::span<double> temperatures, std::span<double> ks) {
        return BuildKTemperaturePath(in, crack, event, a, first, last, temperatures, ks);
    });
}

void BuildKCurveCache(SifCalculator& sif, const SifInputs& in, const TransientEvent* event) {
    if (event == nullptr || event == sif.CachedEvent) return;
    sif.ReleaseKCurveCache();
    const int n = StepCountOf(*event);
    for (std::vector<Curve>& curves : sif.KCurveCache) curves.assign(static_cast<size_t>(n), Curve());
    sif.CachedEvent = event;

    const double t = in.WallThickness();
    const double w = in.WallRatio();
    auto fill = [&](int firstClass, bool outer) {
        for (int klass = firstClass; klass < firstClass + 4; ++klass)
            for (Curve& curve : sif.KCurveCache[static_cast<size_t>(klass)]) curve.AppendPoint(0.0, 0.0);
        for (int q = 1; q < kCachedDepths; ++q) {
            const double y = q * 0.0625;
            const double a = y * t;
            double circ[5];
            double axial[5];
            ReadGrids(outer ? sif.OuterCircLongTables : sif.InnerCircLongTables, y, w, circ);
            ReadGrids(outer ? sif.OuterAxialLongTables : sif.InnerAxialLongTables, y, w, axial);
            for (int j = 0; j < n; ++j) {
                double temperature = 0.0;
                double k[4];
                for (int wall = 0; wall < 2; ++wall) {
                    const bool baseWall = wall == 0;
                    const MaterialData* material = baseWall ? in.base : in.weld;
                    if (outer) {
                        k[2 * wall] = LongOuterK(*event, circ, y, a, j, baseWall, true, material, in.BaseThickness,
                                                 temperature);
                        k[2 * wall + 1] = LongOuterK(*event, axial, y, a, j, baseWall, false, material,
                                                     in.BaseThickness, temperature);
                    } else {
                        k[2 * wall] = LongInnerK(*event, circ, y, a, j, baseWall, true, material, in.CladThickness,
                                                 temperature);
                        k[2 * wall + 1] = LongInnerK(*event, axial, y, a, j, baseWall, false, material,
                                                     in.CladThickness, temperature);
                    }
                }
                for (int c = 0; c < 4; ++c)
                    sif.KCurveCache[static_cast<size_t>(firstClass + c)][static_cast<size_t>(j)].AppendPoint(y, k[c]);
            }
        }
    };
    fill(SifCalculator::InnerCircBase, false);
    if (in.PlantType == 1) fill(SifCalculator::OuterCircBase, true);
}

}  // namespace vorlik
