#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <array>
#include <cmath>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "analysis/CrackLoop.h"
#include "analysis/MonteCarlo.h"
#include "platform/RecordingUi.h"
#include "random/RandomEngine.h"
#include "random/RandomVariable.h"
#include "tests/montecarlo/SyntheticCase.h"

namespace vorlik {
namespace {

using Arrays = std::vector<EfpyArray>;

Arrays ResultArrays(const test::SyntheticCase& data) {
    Arrays arrays;
    for (const auto& e : data.Events) {
        for (const EfpyArray* a :
             {&e->CpiMean, &e->Cpi95, &e->Cpi99, &e->Cpi999, &e->CpfMean, &e->Cpf95, &e->Cpf99, &e->Cpf999}) {
            arrays.push_back(*a);
        }
        EfpyArray depths{};
        depths[0] = e->BaseFailureDepth;
        depths[1] = e->WeldFailureDepth;
        arrays.push_back(depths);
    }
    return arrays;
}

struct RunOutput {
    Arrays Results;
    std::vector<std::string> Log;
};

RunOutput RunCase(int threads, int n = 6, int cracksPerSample = 8, double floor = 30.0) {
    ScopedRecordingUi ui;
    test::SyntheticCase data(n, cracksPerSample, 2, 24, floor);
    RunMonteCarlo(data.Job(threads));
    return {ResultArrays(data), ui->Texts("log")};
}

TEST(MonteCarloRunTest, ResultsAreProbabilitiesOrderedAndNonDecreasing) {
    ScopedRecordingUi ui;
    test::SyntheticCase data(6, 8, 2, 24);
    RunMonteCarlo(data.Job(2));
    double largestCpf = 0.0;
    for (const auto& e : data.Events) {
        SCOPED_TRACE(e->event_name);
        for (const EfpyArray* a :
             {&e->CpiMean, &e->Cpi95, &e->Cpi99, &e->Cpi999, &e->CpfMean, &e->Cpf95, &e->Cpf99, &e->Cpf999}) {
            for (int j = 0; j < 49; ++j) {
                EXPECT_GE((*a)[static_cast<std::size_t>(j)], 0.0);
                EXPECT_LE((*a)[static_cast<std::size_t>(j)], 1.0);
            }
        }
        for (int j = 0; j < 49; ++j) {
            const std::size_t k = static_cast<std::size_t>(j);
            EXPECT_LE(e->Cpi95[k], e->Cpi99[k]);
            EXPECT_LE(e->Cpi99[k], e->Cpi999[k]);
            EXPECT_LE(e->Cpf95[k], e->Cpf99[k]);
            EXPECT_LE(e->Cpf99[k], e->Cpf999[k]);
            EXPECT_LE(e->CpfMean[k], e->CpiMean[k] + 1e-15);
            if (j >= 1) {
                EXPECT_LE(e->CpfMean[k - 1], e->CpfMean[k]);
            }
            if (j >= 2) {
                for (const EfpyArray* a : {&e->Cpi95, &e->Cpi99, &e->Cpi999, &e->Cpf95, &e->Cpf99, &e->Cpf999}) {
                    EXPECT_LE((*a)[k - 1], (*a)[k]);
                }
            }
        }
        largestCpf = std::max(largestCpf, e->Cpf999[48]);
    }
    // The case is severe enough that the through-wall path is exercised.
    EXPECT_GT(largestCpf, 0.0);
    EXPECT_GT(data.Events[0]->CpiMean[48], data.Events[0]->CpiMean[0]);
}

TEST(MonteCarloRunTest, ResultsAndLogDoNotDependOnTheThreadCount) {
    const RunOutput one = RunCase(1);
    for (int threads : {2, 8}) {
        SCOPED_TRACE(threads);
        const RunOutput many = RunCase(threads);
        ASSERT_EQ(many.Results.size(), one.Results.size());
        for (std::size_t a = 0; a < one.Results.size(); ++a) {
            for (std::size_t j = 0; j < 50; ++j) {
                // Bitwise: the factors of each sample are multiplied in the same order.
                EXPECT_EQ(many.Results[a][j], one.Results[a][j]) << "array " << a << " EFPY " << j;
            }
        }
        ASSERT_EQ(many.Log.size(), one.Log.size());
        EXPECT_EQ(many.Log[0], "（Parallel Computing with " + std::to_string(threads) + " Threads）");
        EXPECT_TRUE(std::equal(one.Log.begin() + 1, one.Log.end(), many.Log.begin() + 1));
    }
}

TEST(MonteCarloRunTest, TransientResultsDoNotDependOnTheTransientsBefore) {
    // The loop keeps its storage from transient to transient: a longer or shorter transient run before must
    // leave nothing behind.
    const auto run = [](bool reversed, int threads) {
        ScopedRecordingUi ui;
        test::SyntheticCase data(6, 8, 2, 24);
        data.Events[1]->StepCount = 40;
        data.Sources[1] = std::make_unique<test::CooldownKSource>(40, 60.0, 45.0, 700.0, 65.0, 140.0);
        MonteCarloJob job = data.Job(threads);
        if (reversed) std::reverse(job.Events.begin(), job.Events.end());
        RunMonteCarlo(job);
        return ResultArrays(data);
    };
    for (int threads : {1, 3}) {
        SCOPED_TRACE(threads);
        const Arrays forward = run(false, threads);
        const Arrays backward = run(true, threads);
        ASSERT_EQ(forward.size(), 18u);
        // Both transients are severe enough to be followed through the wall.
        EXPECT_GT(forward[4][48], 0.0);
        EXPECT_GT(forward[13][48], 0.0);
        EXPECT_EQ(forward, backward);
    }
}

TEST(MonteCarloRunTest, DrawsInsideTheLoopAreReproducibleAcrossThreadCounts) {
    std::vector<Arrays> results;
    for (int threads : {1, 3}) {
        ScopedRecordingUi ui;
        test::SyntheticCase data(4, 6, 1, 20);
        data.Plant.irradiation_temperature.Set("nor 288 5");
        RunMonteCarlo(data.Job(threads));
        results.push_back(ResultArrays(data));
    }
    EXPECT_EQ(results[0], results[1]);
}

TEST(MonteCarloRunTest, LogShowsThreadsTransientsProgressAndInitiatingCracks) {
    const RunOutput out = RunCase(3, 4, 3);
    ASSERT_GE(out.Log.size(), 4u);
    EXPECT_EQ(out.Log[0], "（Parallel Computing with 3 Threads）");
    EXPECT_EQ(out.Log[1], "　　-> EVENT_1");
    EXPECT_EQ(out.Log[2], "EVENT_1 : 0/12");
    const auto second = std::find(out.Log.begin(), out.Log.end(), "　　-> EVENT_2");
    ASSERT_NE(second, out.Log.end());
    EXPECT_EQ(*(second + 1), "EVENT_2 : 0/12");
    const auto table = std::find(out.Log.begin(), second, "      Percentile Table 100-95 at last EFPY");
    ASSERT_NE(table, second);
    EXPECT_EQ(second - table, 2);  // 4 samples: the 100 % row only
    int crackLines = 0;
    for (auto line = out.Log.begin() + 3; line != table; ++line) {
        EXPECT_EQ(line->rfind("EVENT_1 : Crack ID = ", 0), 0u) << *line;
        EXPECT_NE(line->find(" at EFPY = 48.0"), std::string::npos);
        ++crackLines;
    }
    EXPECT_GT(crackLines, 0);
}

TEST(MonteCarloRunTest, CracksThatCannotInitiateChangeNothingAndWriteNoLine) {
    ScopedRecordingUi ui;
    test::SyntheticCase data(1000, 0, 1, 10);
    for (int s = 0; s < 5; ++s) {
        auto crack = std::make_unique<CrackInstance>();
        crack->Flags = CrackFlags::Always | CrackFlags::Surface | CrackFlags::InnerSide | CrackFlags::GrowsInBase;
        crack->Depth = 0.01;  // K stays below the location of the toughness distribution
        crack->Material = &data.Base;
        crack->SampleIndex = s;
        data.Cracks.push_back(std::move(crack));
    }
    RunMonteCarlo(data.Job(2));
    const TransientEvent& e = *data.Events[0];
    for (const EfpyArray* a : {&e.CpiMean, &e.Cpi95, &e.Cpi99, &e.Cpi999, &e.CpfMean, &e.Cpf95, &e.Cpf99, &e.Cpf999}) {
        for (std::size_t j = 0; j < 49; ++j) EXPECT_EQ((*a)[j], 0.0);
    }
    const std::vector<std::string> log = ui->Texts("log");
    ASSERT_EQ(log.size(), 3u + 1u + 51u);
    EXPECT_EQ(log[2], "EVENT_1 : 0/5");
    EXPECT_EQ(log[3], "      Percentile Table 100-95 at last EFPY");
    EXPECT_EQ(log[4], "100.0 Percentile CPI = 0 CPF = 0");
    EXPECT_EQ(log[54], " 95.0 Percentile CPI = 0 CPF = 0");
}

TEST(MonteCarloRunTest, EmptyCrackListGivesZeroProbabilities) {
    ScopedRecordingUi ui;
    test::SyntheticCase data(3, 0, 1, 10);
    data.Events[0]->CpiMean.fill(0.5);
    RunMonteCarlo(data.Job(2));
    EXPECT_EQ(data.Events[0]->CpiMean[10], 0.0);
    EXPECT_EQ(data.Events[0]->Cpf999[48], 0.0);
    EXPECT_EQ(ui->Texts("log")[2], "      Percentile Table 100-95 at last EFPY");
}

TEST(MonteCarloRunTest, RepeatedMessageIsShownOnceAndLoggedAfterwards) {
    ScopedRecordingUi ui;
    RepeatedMessageFilter once;
    {
        once.Begin();
#pragma omp parallel num_threads(4)
        {
            for (int i = 0; i < 5; ++i) Ui().ShowMessage("警告：同じ警告");
        }
        Ui().ShowMessage("警告：別の警告");
        Ui().ShowMessage("警告：別の警告");
        // Another thread outside the loop (the window thread) is not filtered.
        std::thread([] { Ui().ShowMessage("警告：別の警告"); }).join();
        once.End();
    }
    EXPECT_EQ(ui->Texts("message"), (std::vector<std::string>{"警告：同じ警告", "警告：別の警告", "警告：別の警告"}));
    std::vector<std::string> logged(19, "警告：同じ警告");
    logged.push_back("警告：別の警告");
    EXPECT_EQ(ui->Texts("log"), logged);
    Ui().ShowMessage("警告：同じ警告");  // no longer filtered
    once.ShowMessage("警告：同じ警告");  // nor through a services pointer fetched before End
    EXPECT_EQ(ui->Texts("message").size(), 5u);
}

// Draws one number per crack from the thread's engine and records it; K stays 0, so nothing initiates.
class DrawRecordingK : public CrackKSource {
public:
    explicit DrawRecordingK(const std::vector<std::unique_ptr<CrackInstance>>& cracks) : cracks_(cracks) {
        draws_.assign(cracks.size(), -1.0);
    }
    void ComputeKHistory(const CrackInstance& crack, int point, KHistory& history) const override {
        history.Resize(4);
        history.First = 0;
        history.Last = 3;
        std::fill(history.Temperature.begin(), history.Temperature.end(), 100.0);
        std::fill(history.K.begin(), history.K.end(), 0.0);
        if (point != 1) return;
        for (std::size_t i = 0; i < cracks_.size(); ++i) {
            if (cracks_[i].get() == &crack) draws_[i] = GenerateUniform(CurrentRandomEngine());
        }
    }
    void BuildKTemperaturePath(const CrackInstance& crack, double, KHistory& history) const override {
        ComputeKHistory(crack, 0, history);
    }
    void ComputeTipTemperatureAndK(const CrackInstance&, double, int, double& temperature, double& k) const override {
        temperature = 100.0;
        k = 0.0;
    }
    const std::vector<double>& Draws() const { return draws_; }

private:
    const std::vector<std::unique_ptr<CrackInstance>>& cracks_;
    mutable std::vector<double> draws_;  // one entry per crack, each written by one thread
};

TEST(MonteCarloRunTest, EachCrackDrawsFromTheStreamOfSeedTransientAndIndex) {
    ScopedRecordingUi ui;
    test::SyntheticCase data(3, 20, 1, 4);
    ASSERT_EQ(data.Cracks.size(), 60u);
    for (int threads : {1, 3, 8}) {
        SCOPED_TRACE(threads);
        const DrawRecordingK source(data.Cracks);
        CrackLoopJob job;
        job.Transient = data.Events[0].get();
        job.Name = "T";
        job.TransientIndex = 5;
        job.Cracks = std::span<const std::unique_ptr<CrackInstance>>(data.Cracks.data(), data.Cracks.size());
        job.Setup.Base = &data.Base;
        job.Setup.Weld = &data.Weld;
        job.Setup.KSource = &source;
        job.FixedPlant = ReadPlantValues(data.Plant);
        job.StepCount = 4;
        job.Seed = 777;
        job.ThreadCount = threads;
        SampleTable noFailure;
        SampleTable noInitiation;
        noFailure.Resize(3);
        noInitiation.Resize(3);
        CrackLoopResult result;
        ParallelCrackLoop(job, noFailure, noInitiation, result);
        for (std::size_t i = 0; i < data.Cracks.size(); ++i) {
            // The stream of crack i: the standard library's seed_seq of (seed, transient, index).
            std::seed_seq words{777u, 5u, static_cast<std::uint32_t>(i)};
            std::mt19937 expected(words);
            const double first = std::generate_canonical<double, 53>(expected);
            EXPECT_EQ(source.Draws()[i], first) << i;
        }
    }
}

}  // namespace
}  // namespace vorlik

namespace vorlik {
namespace {

// K that is not a number at every step and depth.
class BrokenK : public CrackKSource {
public:
    void ComputeKHistory(const CrackInstance&, int, KHistory& history) const override { Fill(history); }
    void BuildKTemperaturePath(const CrackInstance&, double, KHistory& history) const override { Fill(history); }
    void ComputeTipTemperatureAndK(const CrackInstance&, double, int, double& temperature, double& k) const override {
        temperature = std::nan("");
        k = std::nan("");
    }

private:
    static void Fill(KHistory& history) {
        history.Resize(6);
        history.First = 0;
        history.Last = 5;
        for (int i = 0; i < 6; ++i) {
            history.Temperature[static_cast<std::size_t>(i)] = 20.0;
            history.K[static_cast<std::size_t>(i)] = i == 3 ? 500.0 : std::nan("");
        }
    }
};

// Products of one transient's crack loop, each row in turn, both tables.
std::vector<double> LoopProducts(const test::SyntheticCase& data, std::size_t transient, const TipShiftTable* tips,
                                 bool plantVaries) {
    CrackLoopJob job;
    job.Transient = data.Events[transient].get();
    job.Name = "T";
    job.TransientIndex = static_cast<int>(transient);
    job.Cracks = std::span<const std::unique_ptr<CrackInstance>>(data.Cracks.data(), data.Cracks.size());
    job.Setup.Base = &data.Base;
    job.Setup.Weld = &data.Weld;
    job.Setup.KSource = data.Sources[transient].get();
    job.Plant = &data.Plant;
    job.FixedPlant = ReadPlantValues(data.Plant);
    job.PlantVaries = plantVaries;
    job.StepCount = data.Events[transient]->StepCount;
    job.CladThickness = 5.0;
    job.Seed = 99;
    job.ThreadCount = 3;
    job.TipShifts = tips;
    SampleTable noFailure;
    SampleTable noInitiation;
    noFailure.Resize(data.SampleCount);
    noInitiation.Resize(data.SampleCount);
    CrackLoopResult result;
    ParallelCrackLoop(job, noFailure, noInitiation, result);
    std::vector<double> products;
    for (int j = 0; j < 49; ++j) {
        for (const SampleTable* table : {&noInitiation, &noFailure}) {
            const auto row = table->Row(j);
            products.insert(products.end(), row.begin(), row.end());
        }
    }
    products.push_back(result.BaseFailureDepth);
    products.push_back(result.WeldFailureDepth);
    return products;
}

TEST(MonteCarloRunTest, TheRunsTipShiftsAreTheOnesEachCrackWouldFormAndChangeNoProduct) {
    ScopedRecordingUi ui;
    test::SyntheticCase data(5, 20, 2, 16, 20.0);
    data.Cracks[3]->Material = nullptr;
    data.Weld.Point2NotUsed = 1;
    CrackEvaluationSetup setup;
    setup.Base = &data.Base;
    setup.Weld = &data.Weld;
    const PlantValues plant = ReadPlantValues(data.Plant);
    TipShiftTable table;
    table.Build(setup, data.Cracks, plant, 3);
    ASSERT_EQ(table.CrackCount(), data.Cracks.size());
    int tip2Count = 0;
    for (std::size_t i = 0; i < data.Cracks.size(); ++i) {
        SCOPED_TRACE(i);
        const CrackInstance& crack = *data.Cracks[i];
        const TipShifts tips = table.Tips(i);
        if (crack.Material == nullptr) {
            EXPECT_EQ(tips.Tip1, nullptr);
            EXPECT_EQ(tips.Tip2, nullptr);
            continue;
        }
        const bool tip2 = !(crack.Flags & CrackFlags::Surface) && crack.Material == &data.Base;
        ASSERT_NE(tips.Tip1, nullptr);
        ASSERT_EQ(tips.Tip2 != nullptr, tip2);
        tip2Count += tip2 ? 1 : 0;
        for (int point = 1; point <= (tip2 ? 2 : 1); ++point) {
            std::array<double, WholeEfpyCount> expected{};
            BuildShiftCurve(setup, crack, plant, GetTipPosition(crack, plant.Wall, point), expected);
            const double* got = point == 1 ? tips.Tip1 : tips.Tip2;
            EXPECT_TRUE(std::equal(expected.begin(), expected.end(), got)) << "tip " << point;
            EXPECT_GT(got[48], 0.0);
        }
    }
    EXPECT_GT(tip2Count, 5);
    EXPECT_EQ(table.Tips(data.Cracks.size()).Tip1, nullptr);

    for (std::size_t t = 0; t < 2; ++t) {
        SCOPED_TRACE(t);
        const std::vector<double> formed = LoopProducts(data, t, nullptr, false);
        EXPECT_LT(*std::min_element(formed.begin(), formed.end() - 2), 1.0);  // some crack initiates
        EXPECT_EQ(LoopProducts(data, t, &table, false), formed);
        // With plant values that vary from crack to crack the table is not read: one formed for another
        // irradiation temperature changes nothing.
        PlantValues hotter = plant;
        hotter.IrradiationTemperature += 30.0;
        TipShiftTable wrong;
        wrong.Build(setup, data.Cracks, hotter, 2);
        EXPECT_EQ(LoopProducts(data, t, &wrong, true), LoopProducts(data, t, nullptr, true));
        EXPECT_NE(LoopProducts(data, t, &wrong, false), formed);
    }
}

TEST(MonteCarloRunTest, ValuesThatAreNotFiniteNeverReachTheProducts) {
    ScopedRecordingUi ui;
    test::SyntheticCase data(2, 3, 1, 6);
    data.Base.WpsNotUsed = 1;  // every step counts, the one finite K included
    data.Weld.WpsNotUsed = 1;
    const BrokenK broken;
    MonteCarloJob job = data.Job(2);
    job.PrepareTransient = [&](TransientEvent&) -> const CrackKSource* { return &broken; };
    RunMonteCarlo(job);
    const TransientEvent& e = *data.Events[0];
    for (const EfpyArray* a : {&e.CpiMean, &e.Cpi95, &e.Cpi99, &e.Cpi999, &e.CpfMean, &e.Cpf95, &e.Cpf99, &e.Cpf999}) {
        for (std::size_t j = 0; j < 49; ++j) {
            EXPECT_TRUE(std::isfinite((*a)[j]));
            EXPECT_GE((*a)[j], 0.0);
            EXPECT_LE((*a)[j], 1.0);
        }
    }
    EXPECT_EQ(e.CpiMean[48], 1.0);  // K = 500 initiates with certainty
}

TEST(MonteCarloRunTest, SampleWithoutFluxHasNoShift) {
    test::SyntheticCase data(2, 1, 1, 6);
    data.Base.FluxSamples[1] = 0.0;
    data.Base.FluxSamples[0] = -3.0;
    CrackEvaluationSetup setup;
    setup.Base = &data.Base;
    setup.Weld = &data.Weld;
    PlantValues plant;
    plant.IrradiationTemperature = 288.0;
    CrackInstance crack;
    crack.Flags = CrackFlags::Always | CrackFlags::GrowsInBase;
    crack.Material = &data.Base;
    for (int s : {0, 1}) {
        crack.SampleIndex = s;
        std::array<double, WholeEfpyCount> shifts{};
        shifts.fill(-1.0);
        BuildShiftCurve(setup, crack, plant, 10.0, shifts);
        for (double shift : shifts) EXPECT_EQ(shift, 0.0);
    }
}

}  // namespace
}  // namespace vorlik

namespace vorlik {
namespace {

// 200,001 cracks over several blocks: most without a material (nothing to evaluate), a few real ones
// spread over the list.
RunOutput ManyCracks(int threads) {
    ScopedRecordingUi ui;
    test::SyntheticCase data(5, 6, 1, 20);
    std::vector<std::unique_ptr<CrackInstance>> cracks;
    std::size_t real = 0;
    for (int i = 0; i < 200001; ++i) {
        if (i % 6700 == 0 && real < data.Cracks.size()) {
            cracks.push_back(std::move(data.Cracks[real++]));
        } else {
            auto empty = std::make_unique<CrackInstance>();
            empty->SampleIndex = i % 5;
            cracks.push_back(std::move(empty));
        }
    }
    data.Cracks = std::move(cracks);
    RunMonteCarlo(data.Job(threads));
    return {ResultArrays(data), ui->Texts("log")};
}

TEST(MonteCarloRunTest, ProgressEveryHundredThousandCracksAndSameResultsOverBlocks) {
    const RunOutput one = ManyCracks(1);
    const RunOutput three = ManyCracks(3);
    EXPECT_EQ(one.Results, three.Results);
    EXPECT_TRUE(std::equal(one.Log.begin() + 1, one.Log.end(), three.Log.begin() + 1, three.Log.end()));
    std::vector<std::string> progress;
    for (const std::string& line : one.Log) {
        if (line.find("/200001") != std::string::npos) progress.push_back(line);
    }
    EXPECT_EQ(progress,
              (std::vector<std::string>{"EVENT_1 : 0/200001", "EVENT_1 : 100000/200001", "EVENT_1 : 200000/200001"}));
    EXPECT_GT(one.Results[0][48], 0.0);
}

}  // namespace
}  // namespace vorlik

namespace vorlik {
namespace {

// Four steps 60 s apart at 288 degC with the given pressures (MPa).
std::unique_ptr<TransientEvent> EventAt288(const char* name, const std::array<double, 4>& pressures) {
    auto event = std::make_unique<TransientEvent>();
    event->event_name = name;
    event->StepCount = 4;
    event->StepTimes = {0.0, 60.0, 120.0, 180.0};
    for (int i = 0; i < 4; ++i) {
        event->time_temperature.AddRow(60.0 * i, 288.0);
        event->time_pressure.AddRow(60.0 * i, pressures[static_cast<std::size_t>(i)]);
    }
    return event;
}

// Four steps at 288 degC of which the last has 100 MPa: the synthetic materials' Y + U at 288 degC is
// (450 - 50 x 288/350) + (600 - 50 x 288/350) = 967.7 MPa, whose intact wall collapses from
// 967.7 x 205 / (sqrt(3) x 1995) = 57.4 MPa on; 15 MPa it carries.
std::unique_ptr<TransientEvent> LastStepCollapsesTheWall() { return EventAt288("W", {15.0, 15.0, 15.0, 100.0}); }

// K too small to initiate anything; the window of a crack deeper than 10 mm takes in the last step, that of
// the others ends before it. Counts the cracks it is asked about.
class WindowK : public CrackKSource {
public:
    void ComputeKHistory(const CrackInstance& crack, int, KHistory& history) const override {
        ++calls_;
        Fill(history);
        history.Last = crack.Depth > 10.0 ? 3 : 2;
    }
    void BuildKTemperaturePath(const CrackInstance&, double, KHistory& history) const override { Fill(history); }
    void ComputeTipTemperatureAndK(const CrackInstance&, double, int, double& temperature, double& k) const override {
        temperature = 288.0;
        k = 1.0;
    }
    int Calls() const { return calls_.load(); }

private:
    static void Fill(KHistory& history) {
        history.Resize(4);
        history.First = 0;
        history.Last = 3;
        for (std::size_t i = 0; i < 4; ++i) {
            history.Temperature[i] = 288.0;
            history.K[i] = 1.0;
        }
    }
    mutable std::atomic<int> calls_{0};
};

std::vector<std::unique_ptr<CrackInstance>> SurfaceCracks(const test::SyntheticCase& data, int count,
                                                          std::initializer_list<int> deep) {
    std::vector<std::unique_ptr<CrackInstance>> cracks;
    for (int i = 0; i < count; ++i) {
        auto crack = std::make_unique<CrackInstance>();
        crack->Flags = CrackFlags::Always | CrackFlags::InnerSide | CrackFlags::Surface | CrackFlags::GrowsInBase;
        crack->Depth = std::find(deep.begin(), deep.end(), i) != deep.end() ? 20.0 : 5.0;
        crack->Material = &data.Base;
        crack->SampleIndex = i % data.SampleCount;
        cracks.push_back(std::move(crack));
    }
    return cracks;
}

// A crack that never initiates is not followed through the wall, so its wall is checked only when asked.
TEST(MonteCarloRunTest, AWallIsCheckedForEveryCrackOnlyWhereAsked) {
    test::SyntheticCase data(2, 1, 1, 4);
    const std::unique_ptr<TransientEvent> event = LastStepCollapsesTheWall();
    const WindowK source;
    const auto cracks = SurfaceCracks(data, 2, {1});
    const PlantValues plant = ReadPlantValues(data.Plant);
    const struct {
        int crack;
        bool everyWall;
        bool found;
    } cases[] = {{1, true, true}, {1, false, false}, {0, true, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.crack << " " << c.everyWall);
        CrackEvaluationSetup setup;
        setup.Base = &data.Base;
        setup.Weld = &data.Weld;
        setup.KSource = &source;
        setup.CheckEveryWall = c.everyWall;
        CrackWorkspace work;
        work.Prepare(4);
        double baseDepth = 0.0, weldDepth = 0.0;
        EXPECT_FALSE(EvaluateCrack(setup, *event, 5.0, *cracks[static_cast<std::size_t>(c.crack)], plant, work,
                                   baseDepth, weldDepth));
        EXPECT_EQ(work.CrackCpi[48], 0.0);
        EXPECT_EQ(work.Collapse.Found, c.found);
        if (c.found) {
            EXPECT_EQ(work.Collapse.Step, 3);
            EXPECT_EQ(work.Collapse.Pressure, 100.0);
        }
    }
}

// Cracks 17 and 30 of 40 see the collapsing step: the loop names crack 17 whatever the threads, and ends with
// its block of 8 (cracks 16 to 23), so that the cracks after it are never evaluated.
TEST(MonteCarloRunTest, TheLoopEndsAtTheBlockOfTheFirstCrackWhoseWallCollapses) {
    ScopedRecordingUi ui;
    test::SyntheticCase data(4, 1, 1, 4);
    const std::unique_ptr<TransientEvent> event = LastStepCollapsesTheWall();
    const auto cracks = SurfaceCracks(data, 40, {17, 30});
    for (int threads : {1, 3, 8}) {
        SCOPED_TRACE(threads);
        const WindowK source;
        CrackLoopJob job;
        job.Transient = event.get();
        job.Name = "W";
        job.Cracks = std::span<const std::unique_ptr<CrackInstance>>(cracks.data(), cracks.size());
        job.Setup.Base = &data.Base;
        job.Setup.Weld = &data.Weld;
        job.Setup.KSource = &source;
        job.Setup.CheckEveryWall = true;
        job.FixedPlant = ReadPlantValues(data.Plant);
        job.StepCount = 4;
        job.CladThickness = 5.0;
        job.ThreadCount = threads;
        job.BlockSize = 8;
        SampleTable noFailure, noInitiation;
        noFailure.Resize(4);
        noInitiation.Resize(4);
        CrackLoopResult result;
        testing::internal::CaptureStdout();
        ParallelCrackLoop(job, noFailure, noInitiation, result);
        testing::internal::GetCapturedStdout();
        EXPECT_EQ(result.CollapseCrack, 17);
        EXPECT_TRUE(result.Collapse.Found);
        EXPECT_EQ(result.Collapse.Step, 3);
        EXPECT_EQ(result.Collapse.Pressure, 100.0);
        EXPECT_EQ(source.Calls(), 24);
    }
}

CollapsedWall RunQuietly(const MonteCarloJob& job) {
    testing::internal::CaptureStdout();
    const CollapsedWall collapsed = RunMonteCarlo(job);
    testing::internal::GetCapturedStdout();
    return collapsed;
}

// The step ended at `step` of `transient` with its pressure, and the message names them. The message reads
// the transient, so a step that names none ends the check before it.
void ExpectCollapsedWall(const CollapsedWall& collapsed, const TransientEvent* transient, int step, double pressure,
                         const std::string& message) {
    ASSERT_EQ(collapsed.Transient, transient);
    EXPECT_TRUE(collapsed.Collapse.Found);
    EXPECT_EQ(collapsed.Collapse.Step, step);
    EXPECT_EQ(collapsed.Collapse.Pressure, pressure);
    EXPECT_EQ(WallCollapseMessage(collapsed), message);
}

// Where every crack reads the same wall, it is checked once per transient before any crack: the step ends
// with the transient, its step and pressure, and the message names them.
TEST(MonteCarloRunTest, ACollapsedWallEndsTheStepBeforeAnyCrack) {
    ScopedRecordingUi ui;
    test::SyntheticCase data(2, 5, 1, 4);
    data.Events.insert(data.Events.begin() + 1, LastStepCollapsesTheWall());
    const WindowK source;
    MonteCarloJob job = data.Job(2);
    int prepared = 0;
    job.PrepareTransient = [&](TransientEvent&) -> const CrackKSource* {
        ++prepared;
        return &source;
    };
    ExpectCollapsedWall(RunQuietly(job), data.Events[1].get(), 3, 100.0,
                        "致命：圧力だけで亀裂のない壁が塑性崩壊するため、結果ファイルを保存せずに解析を中止しました"
                        "（事象 W、時刻 180 s、圧力 100 MPa）。入力データを見直してください。");
    EXPECT_EQ(prepared, 0);
    EXPECT_EQ(source.Calls(), 0);
}

// 15 MPa at 288 degC at all four steps: the synthetic materials' Y + U is 967.714 MPa there, so the intact
// wall of 5 mm cladding on a base thickness b (interface radius 2000 mm) collapses where
// 967.714 (5 + b) <= 15 sqrt(3) (2000 - 5) = 51831.6, that is for b <= 48.561 mm.
std::unique_ptr<TransientEvent> ConstantPressure() { return EventAt288("P", {15.0, 15.0, 15.0, 15.0}); }

// A base thickness drawn uniformly from 10 to 200 mm collapses the wall for one draw in five. The check before
// the loop sees the run engine's first draw, which carries the pressure; the cracks draw their own walls, so
// each crack's wall must be checked: among 40 cracks some draw a wall that collapses, and the step ends there,
// at the window's first step (every step has the same pressure).
TEST(MonteCarloRunTest, AWallDrawnPerCrackIsCheckedForEveryCrack) {
    ScopedRecordingUi ui;
    test::SyntheticCase data(4, 10, 1, 4);
    data.Events[0] = ConstantPressure();
    data.Plant.base_thickness.Reset(RandomVariableType::Uniform);
    ASSERT_EQ(data.Plant.base_thickness.Set("Uniform 10 200"), 0);
    RandomEngine engine(13);
    {
        RandomEngine copy = engine;
        ScopedRandomEngine bind(copy);
        ASSERT_GT(ReadPlantValues(data.Plant).Wall.BaseThickness, 48.6) << "the first draw must carry the pressure";
    }
    ScopedRandomEngine bind(engine);
    const WindowK source;
    MonteCarloJob job = data.Job(2);
    job.PrepareTransient = [&](TransientEvent&) -> const CrackKSource* { return &source; };
    ExpectCollapsedWall(RunQuietly(job), data.Events[0].get(), 0, 15.0,
                        "致命：圧力だけで亀裂のない壁が塑性崩壊するため、結果ファイルを保存せずに解析を中止しました"
                        "（事象 P、時刻 0 s、圧力 15 MPa）。入力データを見直してください。");
    EXPECT_GT(source.Calls(), 0);
}

}  // namespace
}  // namespace vorlik
