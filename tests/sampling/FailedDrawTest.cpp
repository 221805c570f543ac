// A draw that falls outside its variable's limits on every attempt of Get: the sampler stops there and names the
// variable as the check's messages name it, and a run stops without a result file.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "analysis/AnalysisLog.h"
#include "analysis/CrackListStep.h"
#include "analysis/Frequencies.h"
#include "analysis/MaterialSampling.h"
#include "analysis/RunContext.h"
#include "core/VorlikApp.h"
#include "model/TransientEvent.h"
#include "platform/Encoding.h"
#include "platform/FileIO.h"
#include "platform/RecordingUi.h"
#include "tests/TestSupport.h"
#include "tests/sampling/SamplingCase.h"

namespace vorlik {
namespace {

using test::SamplingCase;

const char kGetFailed[] = "致命：乱数値を正しく取得できません (Get)";

// Limits that no draw of the variable's distribution meets.
void Unreachable(RandomVariable& v) {
    v.SetMinLimit("1e5");
    v.SetMaxLimit("2e5");
}

struct MaterialCase {
    const char* name;
    std::function<void(SamplingCase&)> edit;
    std::function<std::string(SamplingCase&)> step;
};

TEST(FailedDraw, AMaterialSamplerStopsAndNamesTheVariable) {
    const auto fluence = [](SamplingCase& c) { return SampleFluence(c.MaterialSources()); };
    const auto chemistry = [](SamplingCase& c) {
        SampleFluence(c.MaterialSources());
        return SampleChemistry(c.MaterialSources());
    };
    const auto rtndt = [](SamplingCase& c) {
        SampleFluence(c.MaterialSources());
        return ComputeReferenceTemperature(c.MaterialSources());
    };
    const MaterialCase cases[] = {
        {"中性子照射量", [](SamplingCase& c) { Unreachable(c.neutron.neutron_irradiation); }, fluence},
        {"母材 Cu 含有量", [](SamplingCase& c) { Unreachable(c.base.cu_content); }, chemistry},
        {"溶接材 Cu 含有量", [](SamplingCase& c) { Unreachable(c.weld.cu_content); }, chemistry},
        {"母材 Ni 含有量", [](SamplingCase& c) { Unreachable(c.base.ni_content); }, chemistry},
        {"溶接材 Ni 含有量", [](SamplingCase& c) { Unreachable(c.weld.ni_content); }, chemistry},
        {"母材の初期関連温度", [](SamplingCase& c) { Unreachable(c.base.initial_rtndt); }, rtndt},
        {"溶接材の初期関連温度", [](SamplingCase& c) { Unreachable(c.weld.initial_rtndt); }, rtndt},
    };
    for (int lhs : {1, 0}) {
        for (const MaterialCase& c : cases) {
            SCOPED_TRACE(testing::Message() << c.name << (lhs ? " plain" : " Latin hypercube"));
            ScopedRecordingUi ui;
            SamplingCase sampling;
            sampling.lhsNotUsed = lhs;
            c.edit(sampling);
            EXPECT_EQ(c.step(sampling), c.name);
            // The first failure ends the step: Get has given up once.
            EXPECT_EQ(ui->Texts("message"), std::vector<std::string>{kGetFailed});
        }
    }
    // Every draw inside its limits: nothing named, nothing shown.
    ScopedRecordingUi ui;
    SamplingCase sampling;
    EXPECT_EQ(SampleFluence(sampling.MaterialSources()), "");
    EXPECT_EQ(SampleChemistry(sampling.MaterialSources()), "");
    EXPECT_EQ(ComputeReferenceTemperature(sampling.MaterialSources()), "");
    EXPECT_TRUE(ui->Texts("message").empty());
}

// The crack list stops at the failed draw, names the variable and logs no totals.
TEST(FailedDraw, TheCrackListStopsAndNamesTheVariable) {
    const struct {
        const char* name;
        const char* token;
        RandomVariable CrackData::*variable;
    } cases[] = {
        {"クラッド内表面の亀裂密度", "clad", &CrackData::crack_density},
        {"クラッド内表面の亀裂深さ", "clad", &CrackData::crack_depth},
        {"クラッド内表面亀裂のアスペクト比", "clad", &CrackData::aspect_ratio},
        {"母材部内部の亀裂位置", "base", &CrackData::crack_position},
        {"溶接部内部の亀裂位置", "weld", &CrackData::crack_position},
        {"溶接部外側内部の亀裂深さ", "weld_embe", &CrackData::crack_depth},
    };
    for (int lhs : {1, 0}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << c.name << (lhs ? " plain" : " Latin hypercube"));
            ScopedRecordingUi ui;
            SamplingCase sampling;
            sampling.lhsNotUsed = lhs;
            sampling.plant.plant_type = 1;  // all seven categories
            CrackData& category = sampling.Category(c.token);
            category.crack_density.Set("Uniform 0.2 0.3");
            Unreachable(category.*c.variable);
            const CrackListTotals totals = BuildCrackList(sampling.CrackSources(), sampling.maxSample);
            EXPECT_EQ(totals.FailedDraw, c.name);
            EXPECT_FALSE(totals.LimitReached);
            EXPECT_EQ(ui->Texts("message"), std::vector<std::string>{kGetFailed});
            EXPECT_EQ(ui->Texts("log"), (std::vector<std::string>{"******", "　PFM 2500：想定亀裂"}));
        }
    }
}

TEST(FailedDraw, TheEventFrequencyStepStopsAndNamesTheTransient) {
    ScopedRecordingUi ui;
    TransientEvent first;
    TransientEvent second;
    first.event_name = "冷却事象A";
    second.event_name = "冷却事象B";
    for (TransientEvent* event : {&first, &second}) {
        event->event_frequency.Reset(RandomVariableType::Normal);
        event->event_frequency.Set("Lognormal 1e-05 0.5");
    }
    Unreachable(second.event_frequency);
    std::vector<TransientEvent*> events = {&first, &second};
    RandomEngine engine(17u);
    EXPECT_EQ(ComputeEventFrequencies(events, 12, false, engine), "事象 冷却事象B の発生頻度");
    EXPECT_GT(first.MeanFrequency, 0.0);
    EXPECT_EQ(second.MeanFrequency, 0.0);
    EXPECT_EQ(ui->Texts("message"), std::vector<std::string>{kGetFailed});
    // No cracks, no draws: nothing can fail.
    EXPECT_EQ(ComputeEventFrequencies(events, 0, false, engine), "");
}

// A whole run whose draw fails past the check: it stops with the message that names the variable, writes no
// result file, and removes the result file of an earlier run at its path, which would be taken for its own.
class FailedDrawRunTest : public testing::Test {
protected:
    void TearDown() override {
        theApp.InputDocument.ResetDocument(1);
        theApp.InputDocument.ResetDocument(0);
    }
    test::ScratchFolder folder_;
};

TEST_F(FailedDrawRunTest, TheRunStopsWithoutAResultFileAndNamesTheVariable) {
    const struct {
        const char* name;
        std::function<void(InputDocument&)> edit;
    } cases[] = {
        {"溶接部内部の亀裂位置", [](InputDocument& d) { Unreachable(d.cracks.GetCrackData("weld")->crack_position); }},
        {"母材 Cu 含有量", [](InputDocument& d) { Unreachable(d.materials.base.cu_content); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScopedRecordingUi ui;
        InputDocument& document = theApp.InputDocument;
        testing::internal::CaptureStdout();
        ASSERT_TRUE(document.LoadInputFile(test::DataPath("analysis/pwr_run.dat"), 0));
        document.materials.max_sample.Set("20");
        c.edit(document);
        document.CreateResults(1);
        const std::string result = folder_.File("case.dat.out");
        document.CurrentResults->ResultPath = result;
        test::WriteFile(result, "an earlier result");
        const bool completed = RunAnalysis();
        testing::internal::GetCapturedStdout();

        const std::string message = "致命：乱数値を上下限の範囲内で取得できないため、結果ファイルを保存せずに解析を中止しました（" +
                                    std::string(c.name) + "）。入力データを見直してください。";
        EXPECT_EQ(FailedDrawMessage(c.name), message);
        EXPECT_FALSE(completed);
        EXPECT_FALSE(FileExists(result));
        EXPECT_EQ(ui->Texts("message"), (std::vector<std::string>{kGetFailed, message}));
        const std::vector<std::string> changes = ui->Texts("changelog");
        EXPECT_EQ(std::count(changes.begin(), changes.end(), message), 1);
        EXPECT_EQ(std::count(changes.begin(), changes.end(), "解析結果の保存中..."), 0);
        const std::vector<std::string> log = SplitLines(FromCp932(test::ReadFile(LogPathForResult(result))));
        ASSERT_GE(log.size(), 3u);
        EXPECT_EQ(log[log.size() - 3], message);
        document.ResetDocument(1);
        document.ResetDocument(0);
    }
}

}  // namespace
}  // namespace vorlik
