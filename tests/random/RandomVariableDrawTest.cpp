#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "platform/RecordingUi.h"
#include "random/RandomVariable.h"

namespace vorlik {
namespace {

class RandomVariableDraw : public ::testing::Test {
protected:
    RandomEngine engine_;
    ScopedRandomEngine bind_{engine_};
    ScopedRecordingUi ui_;
};

RandomVariable Made(int type, const std::string& text) {
    RandomVariable variable;
    variable.Reset(type);
    variable.Set(text);
    return variable;
}

double Phi(double x) { return 0.5 + 0.5 * std::erf(x / std::sqrt(2.0)); }

struct AtProbabilityCase {
    const char* text;
    const char* max;
    const char* min;
    double p;
    double expected;
    double tolerance;
};

TEST_F(RandomVariableDraw, ValueAtAProbability) {
    const double e1 = 1.0 - std::exp(-1.0);
    const AtProbabilityCase cases[] = {
        {"Normal 10 2", "", "", 0.5, 10.0, 0.0},
        {"Normal 10 2", "", "", Phi(1.0), 12.0, 1e-9},
        {"Normal 0 1", "0", "", 1.0, 0.0, 0.0},
        {"Normal 0 1", "0", "", 0.5, -0.674489750196082, 1e-12},
        {"Uniform 0 75", "", "", 0.0, 0.0, 0.0},
        {"Uniform 0 75", "", "", 1.0, 75.0, 0.0},
        {"Uniform 0 75", "", "", 0.2, 15.0, 1e-12},
        {"Weibull 2 1", "", "", e1, 2.0, 1e-12},
        // Scale 2, shape 1.5: F(x) = 1 - exp(-(x/2)^1.5), so x(p) = 2 (-ln(1 - p))^(2/3); the median is
        // 2 (ln 2)^(2/3) = 1.5664395, and at p = 1 - e^-4 the value is 2 * 4^(2/3) = 5.0396842.
        {"Weibull 2 1.5", "", "", 0.5, 1.5664395375493028, 1e-12},
        {"Weibull 2 1.5", "", "", 1.0 - std::exp(-4.0), 5.039684199579493, 1e-12},
        {"Exponential 0.5", "", "", e1, 2.0, 1e-12},
        {"Lognormal 3 0.5", "", "", 0.5, 3.0, 1e-12},
        {"Lognormal 3 0.5", "", "0", 0.5, 3.0, 1e-12},
        {"Normal 0 1", "", "0", 0.5, 0.674489750196082, 1e-12},
        {"Table 3 0 10 1 20 2 30 1", "", "", 0.2, 10.0, 0.0},
        {"Table 3 0 10 1 20 2 30 1", "", "", 0.25, 20.0, 0.0},
        {"Table 3 0 10 1 20 2 30 1", "", "", 1.0, 30.0, 0.0},
        {"Table 3 0 10 1 20 -- 30 1", "", "", 0.4, 10.0, 0.0},  // incomplete rows never drawn
        {"Table 3 0 10 1 20 -- 30 1", "", "", 0.5, 30.0, 0.0},
        {"Fixed 3", "", "", 0.7, 3.0, 0.0},
    };
    for (const AtProbabilityCase& c : cases) {
        SCOPED_TRACE(c.text);
        SCOPED_TRACE(c.p);
        RandomVariable variable = Made(RandomVariableType::Normal, c.text);
        variable.SetMaxLimit(c.max);
        variable.SetMinLimit(c.min);
        EXPECT_NEAR(variable.Get(c.p), c.expected, c.tolerance);
    }
    EXPECT_TRUE(ui_->Events().empty());
}

TEST_F(RandomVariableDraw, PlainNumbersDoNotDraw) {
    RandomVariable fixed = Made(RandomVariableType::Normal, "Fixed 3");
    RandomVariable real = Made(RandomVariableType::Real, "4.5");
    const RandomEngine before = engine_;
    EXPECT_EQ(fixed.Get(-1.0), 3.0);
    EXPECT_EQ(real.Get(-1.0), 4.5);
    EXPECT_EQ(fixed.Check(1), 0);
    EXPECT_TRUE(engine_ == before);
    EXPECT_TRUE(ui_->Events().empty());

    RandomVariable integer = Made(RandomVariableType::Integer, "3");
    EXPECT_EQ(integer.Get(-1.0), 3.0);
    double out = 0.0;
    EXPECT_EQ(integer.GetRandom(out, 0.5), 1);
    EXPECT_EQ(out, 3.0);
    EXPECT_TRUE(engine_ == before);
    const std::vector<std::string> expected = {"警告：型変換（int->double）が生じました (Get)",
                                               "警告：型変換（int->double）が生じました (GetRandom)"};
    EXPECT_EQ(ui_->Texts("message"), expected);
}

TEST_F(RandomVariableDraw, UndefinedVariableDraws) {
    RandomVariable variable;
    variable.Reset(RandomVariableType::Undefined);
    ui_->Clear();
    EXPECT_EQ(variable.Get(-1.0), 0.0);
    double out = 5.0;
    EXPECT_EQ(variable.GetRandom(out, -1.0), 0);
    EXPECT_EQ(out, 0.0);
    EXPECT_EQ(variable.Check(1), 9990);
    const std::vector<std::string> messages = {"致命：確率変数が未定義です (Get)",
                                               "致命：確率変数が未定義です (GetRandom)",
                                               "致命：確率変数が未定義です (Check)"};
    EXPECT_EQ(ui_->Texts("message"), messages);
    EXPECT_EQ(ui_->Texts("changelog"), std::vector<std::string>{"致命：確率変数が未定義です (Check)"});
}

TEST_F(RandomVariableDraw, RandomDrawsStayInsideTheLimits) {
    RandomVariable normal = Made(RandomVariableType::Normal, "Normal 0 1");
    normal.SetMaxLimit("0");
    for (int i = 0; i < 500; ++i) EXPECT_LE(normal.Get(-1.0), 0.0);

    RandomVariable weibull = Made(RandomVariableType::Normal, "Weibull 2 1.5");
    weibull.SetMinLimit("1");
    weibull.SetMaxLimit("3");
    for (int i = 0; i < 500; ++i) {
        const double value = weibull.Get(-1.0);
        EXPECT_GE(value, 1.0);
        EXPECT_LE(value, 3.0);
    }
    EXPECT_TRUE(ui_->Events().empty());
}

// Random draws of Weibull scale 2, shape 1.5 against its closed forms: mean 2 Gamma(1 + 1/1.5) = 1.8054906,
// median 2 (ln 2)^(2/3) = 1.5664395, P(X > 2 * 4^(2/3) = 5.0396842) = e^-4 = 0.0183156. With the standard
// deviation 2 sqrt(Gamma(1 + 2/1.5) - Gamma(1 + 1/1.5)^2) = 1.2259 the mean of 20000 draws has a standard
// error of 0.0087, the median about 0.011 and the tail fraction 0.00095; the tolerances are four of them.
TEST_F(RandomVariableDraw, RandomWeibullDrawsFollowTheClosedForms) {
    RandomVariable weibull = Made(RandomVariableType::Normal, "Weibull 2 1.5");
    RandomEngine engine(20240601);
    const int count = 20000;
    std::vector<double> draws;
    draws.reserve(count);
    for (int i = 0; i < count; ++i) draws.push_back(weibull.Get(engine, -1.0));
    double sum = 0.0;
    int tail = 0;
    for (double x : draws) {
        sum += x;
        if (x > 5.039684199579493) ++tail;
    }
    std::sort(draws.begin(), draws.end());
    const double median = 0.5 * (draws[count / 2 - 1] + draws[count / 2]);
    EXPECT_NEAR(sum / count, 1.8054905859018673, 0.035);
    EXPECT_NEAR(median, 1.5664395375493028, 0.045);
    EXPECT_NEAR(static_cast<double>(tail) / count, 0.018315638888734, 0.004);
    EXPECT_TRUE(ui_->Events().empty());
}

TEST_F(RandomVariableDraw, LimitsThatLeaveNoProbability) {
    RandomVariable variable = Made(RandomVariableType::Normal, "Uniform 0 1");
    variable.SetMinLimit("2");
    ui_->Clear();
    EXPECT_EQ(variable.Check(0), 9996);
    EXPECT_TRUE(ui_->Events().empty());
    EXPECT_EQ(variable.Get(-1.0), 0.0);
    EXPECT_EQ(ui_->Texts("message"), std::vector<std::string>{"致命：乱数値を正しく取得できません (Get)"});
    ui_->Clear();
    EXPECT_EQ(variable.Check(1), 9996);
    EXPECT_EQ(ui_->Texts("message"), std::vector<std::string>{"サンプリングの成功率が 0.1% 未満です。"});
    EXPECT_EQ(ui_->Texts("changelog"), std::vector<std::string>{"サンプリングの成功率が 0.1% 未満です。"});
}

TEST_F(RandomVariableDraw, StratifiedDrawOutsideUniformLimitsFallsBackToRandomDraws) {
    RandomVariable variable = Made(RandomVariableType::Normal, "Uniform 0 10");
    variable.SetMaxLimit("5");
    for (int i = 0; i < 50; ++i) EXPECT_LE(variable.Get(0.9), 5.0);
}

struct CheckCase {
    const char* text;
    int status;
    const char* message;
};

TEST_F(RandomVariableDraw, CheckReportsThroughChangeLogAndBox) {
    const CheckCase cases[] = {
        {"Table 1 0 5 0", 9986, "確率の総和が不適切です。"},
        {"Table 2 0 5 1 6 -1", 9987, "確率の値が不適切です。"},
        {"Table 0 0", 9988, "テーブルサイズが不適切です。"},
        {"Uniform 3 1", 9989, "確率分布の最大／最小関係が不適切です。"},
        {"Normal 1 0", 9991, "標準偏差の値が不適切です。"},
        {"Lognormal 0 1", 9992, "対数平均の値が不適切です。"},
        {"Weibull 0.9 1", 9993, "尺度係数の値が不適切です。"},
        {"Weibull 1 0", 9994, "形状係数の値が不適切です。"},
        {"Exponential -1", 9997, "母数の値が不適切です。"},
    };
    for (const CheckCase& c : cases) {
        SCOPED_TRACE(c.text);
        RandomVariable variable = Made(RandomVariableType::Table, c.text);
        ui_->Clear();
        EXPECT_EQ(variable.Check(0), c.status);
        EXPECT_TRUE(ui_->Events().empty());
        EXPECT_EQ(variable.Check(1), c.status);
        const std::vector<RecordingUi::Event> expected = {{"changelog", c.message}, {"message", c.message}};
        EXPECT_EQ(ui_->Events(), expected);
    }
}

TEST_F(RandomVariableDraw, PassingCheckOfADistributionDraws) {
    RandomVariable variable = Made(RandomVariableType::Normal, "Normal 0 1");
    const RandomEngine before = engine_;
    EXPECT_EQ(variable.Check(1), 0);
    EXPECT_FALSE(engine_ == before);
    EXPECT_TRUE(ui_->Events().empty());
}

TEST_F(RandomVariableDraw, ExtraDeviationWidensOnlyTheDraw) {
    RandomVariable variable = Made(RandomVariableType::Normal, "Normal 0 4");
    EXPECT_NEAR(variable.Get(Phi(1.0), 1, 3.0), 5.0, 1e-9);
    EXPECT_NEAR(variable.Get(Phi(1.0), 0, 3.0), 4.0, 1e-9);
    // With a maximum the limit probability keeps the variable's own deviation.
    variable.SetMaxLimit("8");  // Phi(2) with the own deviation, Phi(1.6) with the widened one
    EXPECT_NEAR(variable.Get(Phi(1.0) / Phi(2.0), 1, 3.0), 5.0, 1e-9);

    // Random draws: the same engine output scaled by the widened deviation.
    RandomEngine a(7);
    RandomEngine b(7);
    RandomVariable plain = Made(RandomVariableType::Normal, "Normal 1 4");
    RandomVariable wide = Made(RandomVariableType::Normal, "Normal 1 5");
    EXPECT_DOUBLE_EQ(plain.Get(a, -1.0, 1, 3.0), wide.Get(b, -1.0));
}

TEST_F(RandomVariableDraw, CumulativeProbability) {
    const double e1 = 1.0 - std::exp(-1.0);
    const struct {
        const char* text;
        double x;
        double expected;
    } cases[] = {
        {"Weibull 2 1", 2.0, e1},      {"Weibull 2 1", 0.0, 0.0},     {"Exponential 0.5", 2.0, e1},
        {"Normal 10 2", 12.0, Phi(1.0)}, {"Lognormal 3 0.5", 3.0, 0.5}, {"Lognormal 3 0.5", 0.0, 0.0},
        {"Uniform 0 75", 15.0, 0.2},   {"Uniform 0 75", -1.0, 0.0},   {"Uniform 0 75", 80.0, 1.0},
        {"Table 3 0 10 1 20 2 30 1", 25.0, 3.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        RandomVariable variable = Made(RandomVariableType::Normal, c.text);
        EXPECT_NEAR(variable.GetCumulativeProbability(c.x), c.expected, 1e-15);
    }
    EXPECT_TRUE(ui_->Events().empty());
}

TEST_F(RandomVariableDraw, LimitProbabilities) {
    RandomVariable normal = Made(RandomVariableType::Normal, "Normal 0 1");
    EXPECT_EQ(normal.GetMaxLimitProbability(), 1.0);
    EXPECT_EQ(normal.GetMinLimitProbability(), 0.0);
    normal.SetMaxLimit("0");
    normal.SetMinLimit("-1");
    EXPECT_EQ(normal.GetMaxLimitProbability(), 0.5);
    EXPECT_NEAR(normal.GetMinLimitProbability(), Phi(-1.0), 1e-15);

    RandomVariable lognormal = Made(RandomVariableType::Normal, "Lognormal 2 1");
    lognormal.SetMinLimit("0");
    EXPECT_EQ(lognormal.GetMinLimitProbability(), 0.0);

    RandomVariable uniform = Made(RandomVariableType::Normal, "Uniform 0 10");
    uniform.SetMaxLimit("5");
    uniform.SetMinLimit("1");
    EXPECT_EQ(uniform.GetMaxLimitProbability(), 1.0);
    EXPECT_EQ(uniform.GetMinLimitProbability(), 0.0);
    EXPECT_TRUE(ui_->Events().empty());
}

TEST_F(RandomVariableDraw, DistributionFunctionOfPlainNumbersReports) {
    const char* warning = "警告：確率変数ではありません（GetCumulativeProbability）";
    const char* fatal = "致命：確率変数が未定義です (GetCumulativeProbability)";
    RandomVariable real = Made(RandomVariableType::Real, "1");
    RandomVariable undefined;
    undefined.Reset(RandomVariableType::Undefined);
    ui_->Clear();
    EXPECT_EQ(real.GetCumulativeProbability(1.0), -1.0);
    EXPECT_EQ(undefined.GetCumulativeProbability(1.0), -1.0);
    real.SetMaxLimit("3");
    undefined.SetMinLimit("3");
    EXPECT_EQ(real.GetMaxLimitProbability(), 1.0);
    EXPECT_EQ(undefined.GetMinLimitProbability(), 0.0);
    const std::vector<RecordingUi::Event> expected = {
        {"changelog", warning}, {"message", warning}, {"changelog", fatal}, {"message", fatal},
        {"changelog", warning}, {"message", warning}, {"changelog", fatal}, {"message", fatal},
    };
    EXPECT_EQ(ui_->Events(), expected);
}

TEST_F(RandomVariableDraw, NeverReturnsNonFiniteValues) {
    // A Normal asked at a probability of exactly 0 or 1 has an infinite inverse: the draw falls back to random.
    RandomVariable normal = Made(RandomVariableType::Normal, "Normal 0 1");
    for (double p : {0.0, 1.0}) {
        SCOPED_TRACE(p);
        EXPECT_TRUE(std::isfinite(normal.Get(p)));
        double out = 0.0;
        EXPECT_EQ(normal.GetRandom(out, p), 0);
    }
    // Parameters that give no finite value at all end in the Get failure, not in NaN.
    RandomVariable broken;
    broken.Reset(RandomVariableType::Lognormal);
    broken.Param1 = -1.0;
    broken.Param2 = 1.0;
    broken.Flags = RandomVariableFlags::Defined;
    ui_->Clear();
    EXPECT_EQ(broken.Get(-1.0), 0.0);
    EXPECT_EQ(broken.Check(0), 9992);
    EXPECT_EQ(ui_->Texts("message"), std::vector<std::string>{"致命：乱数値を正しく取得できません (Get)"});

    RandomVariable table = Made(RandomVariableType::Table, "Table 1 0 inf 1");
    ui_->Clear();
    EXPECT_EQ(table.Get(-1.0), 0.0);
    EXPECT_EQ(table.Check(0), 9996);
}

TEST_F(RandomVariableDraw, EachDrawTakesFreshEngineOutput) {
    // The second value of each normal pair is never used: a draw depends only on the engine state before it.
    RandomVariable normal = Made(RandomVariableType::Normal, "Normal 0 1");
    RandomEngine a(11);
    const double first = normal.Get(a, -1.0);
    RandomEngine b = a;
    const double second = normal.Get(a, -1.0);
    EXPECT_EQ(normal.Get(b, -1.0), second);
    EXPECT_NE(first, second);
}

TEST(InverseErf, AgreesWithTheErrorFunction) {
    for (double y : {0.5, -0.9, 0.1, -0.3, 0.69, 0.71, 0.99, -0.999999}) {
        SCOPED_TRACE(y);
        EXPECT_NEAR(std::erf(InverseErf(y)), y, 1e-12);
    }
    EXPECT_EQ(InverseErf(0.0), 0.0);
    EXPECT_EQ(InverseErf(1e-17), 0.0);
    EXPECT_EQ(InverseErf(-0.5), -InverseErf(0.5));
}

}  // namespace
}  // namespace vorlik
