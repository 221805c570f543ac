#include "platform/NumberText.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <limits>
#include <string>

#include "tests/TestSupport.h"

namespace vorlik {
namespace {

struct FormatCase {
    double value;
    const char* text;
};

TEST(NumberText, FormatGMatchesCLocale) {
    const FormatCase cases[] = {{0.0, "0"},        {10.0, "10"},          {0.5, "0.5"},
                                {-1e-16, "-1e-16"}, {1234567.0, "1.23457e+06"}, {0.0409232, "0.0409232"}};
    for (const FormatCase& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(FormatG(c.value), c.text);
    }
}

TEST(NumberText, ParsesAsAtofAndAtoi) {
    EXPECT_DOUBLE_EQ(CAtof("  2.5abc"), 2.5);
    EXPECT_DOUBLE_EQ(CAtof("--"), 0.0);
    EXPECT_DOUBLE_EQ(CAtof("7.8e+03"), 7800.0);
    EXPECT_EQ(CAtoi(" 42x"), 42);
    EXPECT_EQ(CAtoi("-3"), -3);
    EXPECT_EQ(CAtoi("abc"), 0);
    size_t used = 0;
    EXPECT_DOUBLE_EQ(CStrtod("1.5 2", &used), 1.5);
    EXPECT_EQ(used, 3u);
}

TEST(NumberText, IgnoresDecimalCommaLocale) {
    test::ScopedCommaLocale comma;
    ASSERT_TRUE(comma.Active()) << "a decimal-comma locale (de_DE.UTF-8) must be installed";
    char native[32];
    std::snprintf(native, sizeof native, "%g", 0.5);
    ASSERT_STREQ(native, "0,5");  // the locale really is active
    EXPECT_EQ(FormatG(0.5), "0.5");
    EXPECT_EQ(CFormat("%.3f %-4s|", 1.25, "a"), "1.250 a   |");
    EXPECT_DOUBLE_EQ(CAtof("0.5"), 0.5);
    EXPECT_DOUBLE_EQ(CAtof("0,5"), 0.0);
}

TEST(NumberText, ExactTextIsGWhenThatReadsBackElseTheFewestDigitsThatDo) {
    const FormatCase cases[] = {
        {0.0, "0"},
        {10.0, "10"},
        {0.5, "0.5"},
        {0.0409232, "0.0409232"},
        {2201.16, "2201.16"},
        {1e-300, "1e-300"},
        {2201.1634567, "2201.1634567"},
        {0.1612345, "0.1612345"},
        {123456789012.0, "123456789012"},
        {1234567.0, "1234567"},
        {0.1 + 0.2, "0.30000000000000004"},
        {1.0 / 3.0, "0.3333333333333333"},
        {-2.0 / 3.0, "-0.6666666666666666"},
        {DBL_MAX, "1.7976931348623157e+308"},
        {5e-324, "4.94066e-324"},  // the smallest subnormal: six digits already read it back
        {std::numeric_limits<double>::infinity(), "inf"},
        {-std::numeric_limits<double>::infinity(), "-inf"},
    };
    for (const FormatCase& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(FormatExact(c.value), c.text);
        if (std::isfinite(c.value)) {
            EXPECT_EQ(CAtof(FormatExact(c.value)), c.value);
        }
    }
    EXPECT_EQ(FormatExact(std::nan("")), "nan");
}

TEST(NumberText, ExactFormatTouchesOnlyPlainG) {
    struct Case {
        std::string text;
        const char* expected;
    };
    const Case cases[] = {
        {CFormatExact("%g", 2201.1634567), "2201.1634567"},
        {CFormatExact("  body_radius             %g\n", 2201.1634567), "  body_radius             2201.1634567\n"},
        {CFormatExact("%s %g %g", "Normal", 0.1612345, 2.0), "Normal 0.1612345 2"},
        {CFormatExact("%d|%5d|%-3s|%%|%.2f|%10g|%.3g", 7, 42, "a", 1.005, 0.1612345, 2201.1634567),
         "7|   42|a  |%|1.00|  0.161235|2.2e+03"},
        {CFormatExact("no conversion"), "no conversion"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.text, c.expected);
    test::ScopedCommaLocale comma;
    ASSERT_TRUE(comma.Active());
    EXPECT_EQ(CFormatExact("%g %g", 0.5, 2201.1634567), "0.5 2201.1634567");
    EXPECT_EQ(FormatExact(0.1612345), "0.1612345");
}

TEST(NumberText, FormatsLongText) {
    std::string longText(1000, 'x');
    EXPECT_EQ(CFormat("%s!", longText.c_str()), longText + "!");
}

// A field is a number only when the whole of it is one, whatever the locale.
TEST(NumberText, WholeFieldsOnly) {
    test::ScopedCommaLocale comma;
    struct RealCase {
        std::string text;
        bool whole;
        double value;
    };
    const RealCase reals[] = {
        {"2000", true, 2000.0},      {"-1.5e-3", true, -1.5e-3}, {"+7", true, 7.0},       {".5", true, 0.5},
        {"2000abc", false, 0.0},     {"200e", false, 0.0},       {"15.4.4", false, 0.0},  {"1,5", false, 0.0},
        {"1e", false, 0.0},          {";", false, 0.0},          {"", false, 0.0},        {" 5", false, 0.0},
        {"\t5", false, 0.0},         {"5 ", false, 0.0},         {"--", false, 0.0},      {"0x", false, 0.0},
        {std::string("5\0" "6", 3), false, 0.0},
    };
    for (const RealCase& c : reals) {
        SCOPED_TRACE(c.text);
        double value = -1.0;
        EXPECT_EQ(CWholeReal(c.text, value), c.whole);
        EXPECT_EQ(value, c.value);
    }
    // strtod's own words for the numbers that are not finite are whole numbers; the checks refuse them.
    double value = 0.0;
    EXPECT_TRUE(CWholeReal("inf", value));
    EXPECT_EQ(value, std::numeric_limits<double>::infinity());
    EXPECT_TRUE(CWholeReal("nan", value));
    EXPECT_TRUE(std::isnan(value));

    struct IntCase {
        const char* text;
        bool whole;
        int value;
    };
    const IntCase integers[] = {
        {"44", true, 44},          {"-3", true, -3},           {"+5", true, 5},
        {"2147483647", true, 2147483647}, {"-2147483648", true, -2147483647 - 1},
        {"2147483648", false, 0},  {"20.9", false, 0},         {"4.0", false, 0},
        {"1e3", false, 0},         {"40abc", false, 0},        {"", false, 0},
        {"-", false, 0},           {" 4", false, 0},           {"4 ", false, 0},
        {"-99999999999999999999999", false, 0},
    };
    for (const IntCase& c : integers) {
        SCOPED_TRACE(c.text);
        int number = -1;
        EXPECT_EQ(CWholeInt(c.text, number), c.whole);
        EXPECT_EQ(number, c.value);
    }
}

}  // namespace
}  // namespace vorlik
