#include "analysis/CrackEvaluation.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "analysis/Toughness.h"
#include "model/CrackInstance.h"
#include "model/MaterialData.h"
#include "model/PlantData.h"
#include "model/TransientEvent.h"
#include "random/XYTable.h"

namespace vorlik {
namespace {

// Entry s of a per-sample array, 0 outside the material's samples.
double SampleValue(const std::vector<double>& values, int sampleCount, int s) {
    const std::size_t usable = std::min(values.size(), static_cast<std::size_t>(std::max(sampleCount, 0)));
    return SampleOrZero(std::span<const double>(values.data(), usable), s);
}

double ToughnessRt(const MaterialData& material, int s) {
    return SampleValue(material.ToughnessRtSamples, material.SampleCount, s);
}

ToughnessParameters KicOf(const MaterialData& material) { return ToughnessParameters(material.KicValues); }
ToughnessParameters KiaOf(const MaterialData& material) { return ToughnessParameters(material.KiaValues); }

// Value of row `row` of a time table, through Get; the last row beyond the end, 0 for an empty table.
double TableRowValue(const XYTable& table, int row) {
    const int count = std::min<int>(table.Count, static_cast<int>(table.YValues.size()));
    if (count <= 0) return 0.0;
    return table.YValues[static_cast<std::size_t>(std::clamp(row, 0, count - 1))].Get(-1);
}

double PropertyAt(const MaterialData& material, int k, double temperature) {
    return material.PropertyCurves[static_cast<std::size_t>(k)].InterpolateLinear(temperature);
}

// A probability as the products take it: finite, at most 1, and 0 where no factor applies.
double ProductProbability(double value, double zeroBelow) {
    if (!std::isfinite(value) || value < zeroBelow) return 0.0;
    return std::min(value, 1.0);
}

constexpr int kLastEfpy = static_cast<int>(WholeEfpyCount) - 1;

}  // namespace

void KHistory::Resize(int count) {
    Count = std::max(count, 0);
    Temperature.resize(static_cast<std::size_t>(Count));
    K.resize(static_cast<std::size_t>(Count));
}

void KHistory::Reserve(int count) {
    Temperature.reserve(static_cast<std::size_t>(std::max(count, 0)));
    K.reserve(static_cast<std::size_t>(std::max(count, 0)));
}

PlantValues ReadPlantValues(const PlantData& plant) {
    PlantValues values;
    values.Wall.BodyRadius = plant.body_radius.Get(-1);
    values.Wall.BaseThickness = plant.base_thickness.Get(-1);
    values.Wall.CladThickness = plant.clad_thickness.Get(-1);
    values.IrradiationTemperature = plant.irradiation_temperature.Get(-1);
    return values;
}

double GetTipPosition(const CrackInstance& crack, const WallGeometry& wall, int point) {
    const double c = wall.CladThickness;
    const double b = wall.BaseThickness;
    const double a = crack.Depth;
    const double y = crack.Position;
    const bool secondTip = point == 2 && crack.Material != nullptr && crack.Material->Point2NotUsed == 0;
    const bool inner = (crack.Flags & CrackFlags::InnerSide) != 0;
    if (crack.Flags & CrackFlags::Surface) return inner ? c + a : b + c - a;
    if (inner) return secondTip ? c + y + 2.0 * a : c + y;
    return secondTip ? b + c - y - 2.0 * a : b + c - y;
}

std::size_t ShiftMemo::Slot(double x, bool ownMaterial) {
    std::uint64_t h = 0;
    std::memcpy(&h, &x, sizeof h);
    h ^= ownMaterial ? 0xD6E8FEB86659FD93ull : 0;
    h ^= h >> 29;
    h *= 0xBF58476D1CE4E5B9ull;
    h ^= h >> 32;
    return static_cast<std::size_t>(h % kSize);
}

EmbrittlementWalk& ShiftMemo::Walk(double x, bool ownMaterial, bool& found) {
    Entry& entry = entries_[Slot(x, ownMaterial)];
    found = entry.Generation == generation_ && entry.X == x && entry.OwnMaterial == ownMaterial;
    if (!found) {
        // A slot taken by another position is simply walked again from the start when that one returns.
        entry.X = x;
        entry.OwnMaterial = ownMaterial;
        entry.Generation = generation_;
    }
    return entry.Walk;
}

double ComputeCrackShift(const CrackEvaluationSetup& setup, const CrackInstance& crack, const PlantValues& plant,
                         double x, double efpy, int own, ShiftMemo* memo) {
    const bool ownMaterial = own != 0 || crack.Material == setup.Base;
    const MaterialData* material = ownMaterial ? crack.Material : setup.Weld;
    if (material == nullptr) return 0.0;
    bool found = false;
    EmbrittlementWalk* walk = memo != nullptr ? &memo->Walk(x, ownMaterial, found) : nullptr;
    if (found) return walk->ShiftAt(efpy);
    const int s = crack.SampleIndex;
    const double surfaceFlux = setup.FluenceMapInUse ? (ownMaterial ? crack.ParentFlux : crack.ChildFlux)
                                                     : SampleValue(material->FluxSamples, material->SampleCount, s);
    const double cu = SampleValue(material->CuSamples, material->SampleCount, s);
    const double ni = SampleValue(material->NiSamples, material->SampleCount, s);
    const double flux = AttenuateFlux(surfaceFlux, x);
    if (walk == nullptr) return PredictEmbrittlement(plant.IrradiationTemperature, flux, cu, ni, efpy);
    walk->Start(plant.IrradiationTemperature, flux, cu, ni);
    return walk->ShiftAt(efpy);
}

void BuildShiftCurve(const CrackEvaluationSetup& setup, const CrackInstance& crack, const PlantValues& plant, double x,
                     std::span<double, WholeEfpyCount> shifts) {
    const MaterialData* material = crack.Material;
    if (material == nullptr) {
        std::fill(shifts.begin(), shifts.end(), 0.0);
        return;
    }
    const int s = crack.SampleIndex;
    const double surfaceFlux =
        setup.FluenceMapInUse ? crack.ParentFlux : SampleValue(material->FluxSamples, material->SampleCount, s);
    ShiftCurve curve;
    PredictEmbrittlementCurve(curve, plant.IrradiationTemperature, AttenuateFlux(surfaceFlux, x),
                              SampleValue(material->CuSamples, material->SampleCount, s),
                              SampleValue(material->NiSamples, material->SampleCount, s));
    ShiftAtWholeEfpy(curve, shifts);
}

ArrestToughness ComputeArrestToughness(const CrackEvaluationSetup& setup, const CrackInstance& crack,
                                       const PlantValues& plant, double depth, double efpy, double temperature,
                                       double probability, ShiftMemo* memo) {
    const int s = crack.SampleIndex;
    if (setup.ConsiderParentAndChild && !(crack.Flags & CrackFlags::GrowsInBase) && setup.Base != nullptr) {
        const MaterialData& base = *setup.Base;
        const double ownShift = ComputeCrackShift(setup, crack, plant, depth, efpy, 1, memo);
        const double parentShift = ComputeCrackShift(setup, crack, plant, depth, efpy, 0, memo);
        const double ownKia = KiaQuantile(KiaOf(base), ToughnessRt(base, s), ownShift, temperature, probability);
        const double parentKia = KiaQuantile(KiaOf(base), ToughnessRt(base, s), parentShift, temperature, probability);
        if (parentKia > ownKia) return {ownKia, ownShift};
        return {parentKia, parentShift};
    }
    const double shift = ComputeCrackShift(setup, crack, plant, depth, efpy, 1, memo);
    if (crack.Material == nullptr) return {UnboundedArrestToughness, shift};
    const MaterialData& material = *crack.Material;
    return {KiaQuantile(KiaOf(material), ToughnessRt(material, s), shift, temperature, probability), shift};
}

double ComputeInitiationProbability(const CrackInstance& crack, const KHistory& history, double shift, int first,
                                    int last, std::span<double> a, std::span<double> b) {
    double result = -1.0;
    if (crack.Material == nullptr) return result;
    last = std::min(last, history.Count - 1);
    if (first < 0 || last < first + 1) return result;
    const MaterialData& material = *crack.Material;
    const ToughnessParameters kic = KicOf(material);
    const double rt = ToughnessRt(material, crack.SampleIndex);
    const bool wps = material.WpsNotUsed == 0;
    const bool ace = wps && material.AceNotUsed == 0;
    const auto probability = [&](int i, double k) {
        return WeibullFailureProbability(kic, rt, shift, history.Temperature[static_cast<std::size_t>(i)], k);
    };
    const auto store = [](std::span<double> values, int i, double value) {
        if (i >= 0 && static_cast<std::size_t>(i) < values.size()) values[static_cast<std::size_t>(i)] = value;
    };

    const double kFirst = history.K[static_cast<std::size_t>(first)];
    double previous = probability(first, kFirst);
    double kPrevious = kFirst;
    double kMax = kFirst;
    double kMin = kFirst;
    double lastWritten = -1.0;
    for (int i = first + 1; i <= last; ++i) {
        const double k = history.K[static_cast<std::size_t>(i)];
        double threshold = 0.0;
        if (ace) {
            kMax = std::max(kMax, k);
            kMin = std::min(kMin, k);
            threshold = 2.0 * kMin > kMax ? kMax : kMin + 0.5 * kMax;
        }
        // Warm prestress: no initiation while K does not rise.
        if (!(wps && !(k > kPrevious))) {
            double p;
            if (ace && threshold > k) {
                p = -1.0;
            } else {
                p = probability(i, k);
                if (ace && p > 0.0) {
                    const double atThreshold = std::max(0.0, probability(i, threshold));
                    // At a threshold probability of 1 the step is certain to initiate; the ratio would be 0/0.
                    p = atThreshold >= 1.0 ? 1.0 : (p - atThreshold) / (1.0 - atThreshold);
                }
            }
            store(a, i, p);
            store(b, i, p);
            store(a, i - 1, previous);
            store(b, i - 1, previous);
            result = std::max(previous, std::max(p, result));
            lastWritten = p;
        }
        kPrevious = k;
        previous = lastWritten;
    }
    return result;
}

void ComputeFailureDepth(const TransientEvent& transient, const PlantValues& plant, const MaterialData& base,
                         const MaterialData& weld, int first, int last, std::span<double> baseDepths,
                         std::span<double> weldDepths, double& baseDepth, double& weldDepth,
                         WallCollapse* collapse) {
    ComputeFailureDepthsOf(
        plant.Wall, first, last,
        [&](int step) {
            FailureDepthStep values;
            values.Pressure = TableRowValue(transient.time_pressure, step);
            const double temperature = TableRowValue(transient.time_temperature, step);
            values.BaseStrengthSum = PropertyAt(base, 6, temperature) + PropertyAt(base, 7, temperature);
            values.WeldStrengthSum = PropertyAt(weld, 6, temperature) + PropertyAt(weld, 7, temperature);
            return values;
        },
        baseDepths, weldDepths, baseDepth, weldDepth, collapse);
}

void CrackWorkspace::Prepare(int stepCount) {
    StepStride = static_cast<std::size_t>(std::max(stepCount, 0)) + 1;
    StepProbabilities.resize(WholeEfpyCount * StepStride);
    StepScratch.resize(WholeEfpyCount * StepStride);
    Tip2Probabilities.resize(StepStride);
    Tip2Scratch.resize(StepStride);
    FailureDepthBase.resize(StepStride);
    FailureDepthWeld.resize(StepStride);
    if (FailureCurve.capacity() < 4 * StepStride) FailureCurve.reserve(4 * StepStride);
    History.Reserve(stepCount);
    ArrestHistory.Reserve(stepCount);
}

std::span<double> CrackWorkspace::StepRow(int efpy) {
    return std::span<double>(StepProbabilities).subspan(static_cast<std::size_t>(efpy) * StepStride, StepStride);
}

std::span<double> CrackWorkspace::ScratchRow(int efpy) {
    return std::span<double>(StepScratch).subspan(static_cast<std::size_t>(efpy) * StepStride, StepStride);
}

double EvaluateCrackProbability(const CrackEvaluationSetup& setup, const CrackInstance& crack, const PlantValues& plant,
                                int first, int last, std::span<const double> p, std::span<double> q, double startDepth,
                                double growthFraction, std::span<const double> failureDepths, double efpy,
                                CrackWorkspace& work) {
    std::vector<std::pair<double, double>>& curve = work.FailureCurve;
    curve.clear();
    first = std::max(first, 0);
    last = std::min(last, static_cast<int>(std::min(p.size(), failureDepths.size())) - 1);
    if (last < first || setup.KSource == nullptr) return -1.0;
    const CrackKSource& kSource = *setup.KSource;
    const int depthCount = static_cast<int>(failureDepths.size());

    // Follows an initiation at step i; true when it ends through the wall. bound < 0: re-initiation is
    // searched up to the end of the arrested crack's window.
    const auto follow = [&](int i, int bound) {
        double depth = startDepth;
        int m = i;
        for (int round = 0; round < MaxFollowRounds; ++round) {
            if (m < 0 || m >= depthCount) return true;
            const double failureDepth = failureDepths[static_cast<std::size_t>(m)];
            if (!(depth <= failureDepth)) return true;
            double temperature = 0.0;
            double k = 0.0;
            kSource.ComputeTipTemperatureAndK(crack, depth, m, temperature, k);
            const ArrestToughness arrest = ComputeArrestToughness(setup, crack, plant, depth, efpy, temperature,
                                                                  p[static_cast<std::size_t>(i)], &work.Shift);
            if (!(k > arrest.Kia)) {
                KHistory& path = work.ArrestHistory;
                kSource.BuildKTemperaturePath(crack, depth, path);
                m = path.First;
                const int pathLast = path.Last;
                const double reinitiation = ComputeInitiationProbability(crack, path, arrest.Shift, m, pathLast, q, q);
                if (!(reinitiation > p[static_cast<std::size_t>(i)])) return false;
                if (m < 0 || static_cast<std::size_t>(m) >= q.size()) return false;
                const int upper = std::min(bound < 0 ? pathLast : bound, static_cast<int>(q.size()) - 1);
                int best = m;
                for (int k2 = m + 1; k2 <= upper; ++k2) {
                    if (q[static_cast<std::size_t>(k2)] > q[static_cast<std::size_t>(best)]) best = k2;
                }
                m = best;
                if (m < 0 || m >= depthCount) return true;
            }
            // A growth step that does not deepen the crack (the tip sits at the failure depth, or a value
            // that is not finite) would repeat for ever: such a crack counts as through the wall.
            const double next = depth + (failureDepths[static_cast<std::size_t>(m)] - startDepth) * growthFraction;
            if (!(next > depth)) return true;
            depth = next;
        }
        return true;
    };
    const auto addArrest = [&](double x) {
        for (const auto& point : curve) {
            if (std::fabs(point.first - x) < 1e-10) return;
            if (point.first > x) break;
        }
        curve.emplace_back(x, 0.0);
    };

    int e = -1;
    for (int i = last; i >= first; --i) {
        const double pi = p[static_cast<std::size_t>(i)];
        if (!(pi >= 0.0)) continue;
        if (follow(i, -1)) {
            e = i;
            break;
        }
        addArrest(pi);
    }
    int k0 = last + 1;
    if (e >= first) {
        for (int i = first; i <= e; ++i) {
            const double pi = p[static_cast<std::size_t>(i)];
            if (!(pi >= 0.0)) continue;
            if (follow(i, e)) {
                k0 = i;
                break;
            }
            addArrest(pi);
        }
    }
    for (int k = k0; k <= e; ++k) {
        const double pk = p[static_cast<std::size_t>(k)];
        if (pk > 0.0) curve.emplace_back(pk, 0.5);
    }
    // The exchange sort of the curves, not a stable one: points of equal x (an arrest and a through-wall
    // path at the same probability) must keep the order it leaves them in, which the sum below depends on.
    for (std::size_t i = 0; i + 1 < curve.size(); ++i) {
        for (std::size_t j = i + 1; j < curve.size(); ++j) {
            if (curve[i].first > curve[j].first) std::swap(curve[i], curve[j]);
        }
    }
    if (curve.size() < 2) return -1.0;
    if (std::none_of(curve.begin(), curve.end(), [](const auto& point) { return point.second > 0.1; })) return -1.0;
    double sum = 0.0;
    for (std::size_t k = 1; k < curve.size(); ++k) {
        sum += (curve[k].first - curve[k - 1].first) * (curve[k].second + curve[k - 1].second);
    }
    return sum;
}

double ThroughWallStartDepth(const CrackInstance& crack, double cladThickness) {
    double depth = (crack.Flags & CrackFlags::Surface) ? crack.Depth : 2.0 * crack.Depth + crack.Position;
    if (crack.Flags & CrackFlags::InnerSide) depth += cladThickness;
    return depth;
}

namespace {

bool UsesTip2(const CrackInstance& crack) {
    return !(crack.Flags & CrackFlags::Surface) && crack.Material != nullptr && crack.Material->Point2NotUsed == 0;
}

}  // namespace

void TipShiftTable::Build(const CrackEvaluationSetup& setup, std::span<const std::unique_ptr<CrackInstance>> cracks,
                          const PlantValues& plant, int threads) {
    rows_.assign(2 * cracks.size(), kNoRow);
    std::uint32_t count = 0;
    for (std::size_t i = 0; i < cracks.size(); ++i) {
        const CrackInstance* crack = cracks[i].get();
        if (crack == nullptr || crack->Material == nullptr) continue;
        rows_[2 * i] = count++;
        if (UsesTip2(*crack)) rows_[2 * i + 1] = count++;
    }
    // Every row is written below; left uninitialised, its pages are first touched by the thread that fills it.
    values_ = AllocateLargeBuffer<double>(static_cast<std::size_t>(count) * WholeEfpyCount);
    if (values_ == nullptr && count > 0) {
        rows_.assign(rows_.size(), kNoRow);  // no room: every crack forms its own shifts, as before
        return;
    }
    const long n = static_cast<long>(cracks.size());
#pragma omp parallel for num_threads(std::max(threads, 1)) schedule(dynamic, 64)
    for (long i = 0; i < n; ++i) {
        const CrackInstance* crack = cracks[static_cast<std::size_t>(i)].get();
        for (int point = 1; point <= 2; ++point) {
            const std::uint32_t row = rows_[2 * static_cast<std::size_t>(i) + static_cast<std::size_t>(point - 1)];
            if (row == kNoRow) continue;
            BuildShiftCurve(setup, *crack, plant, GetTipPosition(*crack, plant.Wall, point),
                            std::span<double, WholeEfpyCount>(values_.get() + std::size_t{row} * WholeEfpyCount,
                                                              WholeEfpyCount));
        }
    }
}

TipShifts TipShiftTable::Tips(std::size_t crack) const {
    TipShifts tips;
    if (2 * crack + 1 >= rows_.size()) return tips;
    const auto at = [&](std::uint32_t row) {
        return row == kNoRow ? nullptr : values_.get() + std::size_t{row} * WholeEfpyCount;
    };
    tips.Tip1 = at(rows_[2 * crack]);
    tips.Tip2 = at(rows_[2 * crack + 1]);
    return tips;
}

bool EvaluateCrack(const CrackEvaluationSetup& setup, const TransientEvent& transient, double cladThickness,
                   const CrackInstance& crack, const PlantValues& plant, CrackWorkspace& work, double& baseFailureDepth,
                   double& weldFailureDepth, TipShifts tips) {
    std::array<double, WholeEfpyCount>& cpi = work.CrackCpi;
    std::array<double, WholeEfpyCount>& cpf = work.CrackCpf;
    cpi.fill(NotEvaluated);
    cpf.fill(NotEvaluated);
    work.Shift.Clear();
    work.Collapse = {};
    const auto clampAll = [&] {
        for (double& value : cpi) value = ProductProbability(value, ZeroProbability);
        for (double& value : cpf) value = ProductProbability(value, 0.0);
    };
    if (setup.KSource == nullptr || crack.Material == nullptr) {
        clampAll();
        return false;
    }
    const CrackKSource& kSource = *setup.KSource;

    KHistory& history = work.History;
    kSource.ComputeKHistory(crack, 1, history);
    if (static_cast<std::size_t>(history.Count) + 1 > work.StepStride) work.Prepare(history.Count);
    int first = history.First;
    int last = history.Last;
    const double* shifts = tips.Tip1;
    if (shifts == nullptr) {
        BuildShiftCurve(setup, crack, plant, GetTipPosition(crack, plant.Wall, 1), work.Shifts);
        shifts = work.Shifts.data();
    }
    // Rows are filled as the EFPY loop reaches them: a row it never reaches is never read.
    for (int j = kLastEfpy; j >= 0; --j) {
        std::span<double> row = work.StepRow(j);
        std::span<double> scratch = work.ScratchRow(j);
        std::fill(row.begin(), row.end(), NotEvaluated);
        std::fill(scratch.begin(), scratch.end(), NotEvaluated);
        cpi[static_cast<std::size_t>(j)] =
            ComputeInitiationProbability(crack, history, shifts[static_cast<std::size_t>(j)], first, last, row, scratch);
        if (cpi[static_cast<std::size_t>(j)] < 0.0) break;
    }

    if (UsesTip2(crack)) {
        // No resizing here: the rows of tip 1 are laid out with the current stride. Writes beyond the rows
        // are dropped by ComputeInitiationProbability, as they would be for tip 1.
        kSource.ComputeKHistory(crack, 2, history);
        first = history.First;
        last = history.Last;
        shifts = tips.Tip2;
        if (shifts == nullptr) {
            BuildShiftCurve(setup, crack, plant, GetTipPosition(crack, plant.Wall, 2), work.Shifts);
            shifts = work.Shifts.data();
        }
        for (int j = kLastEfpy; j >= 0; --j) {
            std::fill(work.Tip2Probabilities.begin(), work.Tip2Probabilities.end(), NotEvaluated);
            std::fill(work.Tip2Scratch.begin(), work.Tip2Scratch.end(), NotEvaluated);
            const double p = ComputeInitiationProbability(crack, history, shifts[static_cast<std::size_t>(j)], first,
                                                          last, work.Tip2Probabilities, work.Tip2Scratch);
            if (p < 0.0) break;
            if (p > cpi[static_cast<std::size_t>(j)]) {
                cpi[static_cast<std::size_t>(j)] = p;
                std::span<double> row = work.StepRow(j);
                std::span<double> scratch = work.ScratchRow(j);
                std::copy_n(work.Tip2Probabilities.begin(), row.size(), row.begin());
                std::copy_n(work.Tip2Scratch.begin(), scratch.size(), scratch.begin());
            }
        }
    }

    for (double& value : cpi) value = ProductProbability(value, ZeroProbability);
    if (setup.Base == nullptr || setup.Weld == nullptr) {
        cpf.fill(0.0);
        return false;
    }
    // A wall of fixed values and loads was checked once before the loop; only a crack's own draws need its own.
    WallCollapse* collapse = setup.CheckEveryWall ? &work.Collapse : nullptr;
    if (cpi[kLastEfpy] <= 0.0) {
        cpf.fill(0.0);
        // After every draw of the crack, so that the check changes none of its numbers.
        if (collapse != nullptr) {
            double baseDepth = 0.0;
            double weldDepth = 0.0;
            ComputeFailureDepth(transient, plant, *setup.Base, *setup.Weld, first, last, work.FailureDepthBase,
                                work.FailureDepthWeld, baseDepth, weldDepth, collapse);
        }
        return false;
    }

    const double startDepth = ThroughWallStartDepth(crack, cladThickness);
    ComputeFailureDepth(transient, plant, *setup.Base, *setup.Weld, first, last, work.FailureDepthBase,
                        work.FailureDepthWeld, baseFailureDepth, weldFailureDepth, collapse);
    const std::span<const double> failureDepths =
        (crack.Flags & CrackFlags::GrowsInBase) ? work.FailureDepthBase : work.FailureDepthWeld;
    for (int j = 0; j <= kLastEfpy; ++j) {
        const std::size_t k = static_cast<std::size_t>(j);
        if (cpi[k] > 0.0) {
            const double value =
                EvaluateCrackProbability(setup, crack, plant, first, last, work.StepRow(j), work.ScratchRow(j),
                                         startDepth, CrackGrowthFraction, failureDepths, static_cast<double>(j), work);
            cpf[k] = std::isfinite(value) ? std::min(value, 1.0) : -1.0;
        }
        if (j >= 1) cpf[k] = std::max(cpf[k], cpf[k - 1]);
        if (cpf[k] < 0.0) cpf[k] = 0.0;
    }
    return true;
}

}  // namespace vorlik
