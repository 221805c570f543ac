#include <gtest/gtest.h>

#include "model/files/OutsideText.h"
#include "model/files/PascalOutput.h"
#include "tests/TestSupport.h"

namespace vorlik {
namespace {

std::vector<std::string> FixtureLines(const std::string& name) {
    std::vector<std::string> lines;
    EXPECT_TRUE(ReadOutsideTextLines(test::DataPath("pascal/" + name), lines));
    return lines;
}

TEST(PascalOutput, StressLineGivesAxialThenHoop) {
    PascalNodeValues axial, hoop;
    ASSERT_EQ(ParsePascalStresses({"0.0 -12.5 180.0", "  0.01   3   4  99"}, "s", 1, 2, axial, hoop), "");
    EXPECT_EQ(axial, (PascalNodeValues{{-12.5, 3}}));
    EXPECT_EQ(hoop, (PascalNodeValues{{180.0, 4}}));
}

TEST(PascalOutput, CommentsAndEmptyLinesBetweenBlocksAreSkipped) {
    const std::vector<std::string> lines = {"C header", "0 10", "0.1 11", "", "C time 2", "c more", "   ",
                                            "0 20",     "0.1 21", "\t", "0 30",   "0.1 31"};
    PascalNodeValues temperature;
    ASSERT_EQ(ParsePascalTemperatures(lines, "t", 3, 2, temperature), "");
    EXPECT_EQ(temperature, (PascalNodeValues{{10, 11}, {20, 21}, {30, 31}}));
}

TEST(PascalOutput, FixturesHoldEveryTimeAndNode) {
    PascalNodeValues temperature;
    ASSERT_EQ(ParsePascalTemperatures(FixtureLines("cooldown.inp.tmp15"), "t", 7, 12, temperature), "");
    ASSERT_EQ(temperature.size(), 7u);
    EXPECT_EQ(temperature[0], std::vector<double>(12, 288.0));
    EXPECT_EQ(temperature[1][0], 274.2);
    EXPECT_EQ(temperature[6][0], 60.0);

    PascalNodeValues axial, hoop;
    ASSERT_EQ(ParsePascalStresses(FixtureLines("cooldown.inp.str15"), "s", 7, 12, axial, hoop), "");
    ASSERT_EQ(axial.size(), 7u);
    ASSERT_EQ(hoop[6].size(), 12u);
    EXPECT_EQ(axial[0][0], 75.61);
    EXPECT_EQ(hoop[0][0], 156.098);
}

TEST(PascalOutput, ShortOrDamagedFilesAreRefused) {
    struct Case {
        std::vector<std::string> lines;
        int times, nodes;
        const char* message;
    };
    const Case cases[] = {
        {{"C", "0 1", "0.1 2", "0 3"}, 2, 2, "致命：PASCAL ファイル f の節点の行が時刻数 2 × 節点数 2 に足りません。"},
        {{}, 1, 1, "致命：PASCAL ファイル f の節点の行が時刻数 1 × 節点数 1 に足りません。"},
        {{"C", "0 1", "0.1"}, 1, 2, "致命：PASCAL ファイル f の 3 行目の項目が足りません。"},
        {{"0 1", "0.1 inf"}, 1, 2, "致命：PASCAL ファイル f の 2 行目の数値が不正です。"},
        {{"0 1", std::string("0.1 2") + '\0' + "5"}, 1, 2, "致命：PASCAL ファイル f の 2 行目の数値が不正です。"},
        {{"0 1", "0.1 25degC"}, 1, 2, "致命：PASCAL ファイル f の 2 行目の数値が不正です。"},
        {{"0 1"}, 1, 0, "致命：PASCAL ファイル f を読む時刻数 1 または節点数 0 が不正です。"},
        {{"0 1"}, 1, 101, "致命：PASCAL ファイル f を読む時刻数 1 または節点数 101 が不正です。"},
        {{"0 1"}, -1, 1, "致命：PASCAL ファイル f を読む時刻数 -1 または節点数 1 が不正です。"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        PascalNodeValues temperature = {{1.0}};
        EXPECT_EQ(ParsePascalTemperatures(c.lines, "f", c.times, c.nodes, temperature), c.message);
        EXPECT_TRUE(temperature.empty());
    }
    // A stress line needs its hoop field too.
    PascalNodeValues axial, hoop;
    EXPECT_EQ(ParsePascalStresses({"0 1 2", "0.1 3"}, "f", 1, 2, axial, hoop),
              "致命：PASCAL ファイル f の 2 行目の項目が足りません。");
    EXPECT_TRUE(axial.empty());
    EXPECT_TRUE(hoop.empty());
}

TEST(PascalOutput, SurplusLinesAreLeftUnread) {
    PascalNodeValues temperature;
    ASSERT_EQ(ParsePascalTemperatures({"0 1", "0 2", "garbage"}, "t", 2, 1, temperature), "");
    EXPECT_EQ(temperature, (PascalNodeValues{{1}, {2}}));
    ASSERT_EQ(ParsePascalTemperatures({"0 1"}, "t", 0, 1, temperature), "");
    EXPECT_TRUE(temperature.empty());
}

}  // namespace
}  // namespace vorlik
