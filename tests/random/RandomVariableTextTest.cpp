/*
 * Pins down how RandomVariable reads and writes its text form. Set parses three kinds of text: a
 * keyword with parameters, Table rows, or a bare Integer or Real number. ToString and
 * ToStoredString print the variable back, and the limit setters and getters work on fields of
 * their own. Most tests build a variable through Made, which calls Reset and then Set, and then
 * check the status codes, the Defined flag, KeptText and the printed forms. The fixture binds a
 * fresh random engine and a recording UI, so the messages from any call can be compared against an
 * exact list. The last tests cover file reading, where a field that is not made of whole numbers
 * is kept as a DamagedField instead of being read.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/RecordingUi.h"
#include "random/RandomVariable.h"
#include "tests/TestSupport.h"

namespace vorlik {
namespace {

// Every test draws from an engine of its own so that results do not depend on the order of the tests.
class RandomVariableText : public ::testing::Test {
protected:
    // Declared before bind_ because members are constructed in declaration order and bind_ takes a
    // reference to this engine.
    RandomEngine engine_;
    ScopedRandomEngine bind_{engine_};
    // Records every message and changelog entry. Tests read ui_->Events() or ui_->Texts(kind) to
    // assert that a call spoke, or that it stayed silent.
    ScopedRecordingUi ui_;
};

// Reset must come first because it sets the type that Set falls back on when the text has no
// keyword, as with bare Integer and Real text. After a text with an unknown keyword, the variable
// stays as Reset left it.
RandomVariable Made(int type, const std::string& text) {
    RandomVariable variable;
    variable.Reset(type);
    variable.Set(text);
    return variable;
}

// One row of the Set table. startType goes to Reset before Set, status is the expected return of
// Set, and kept is the expected KeptText.
struct SetCase {
    const char* text;
    int startType;
    int status;
    int type;
    bool defined;
    const char* printed;  // ToString("%s %g %g")
    const char* kept;
};

TEST_F(RandomVariableText, SetReadsTheTextForm) {
    // Keywords match without regard to case and on a prefix such as "nor", and runs of spaces are
    // ignored. Missing parameters, given as "--" or left out, return 9995, leave the variable not
    // Defined and store the text in KeptText under a three-letter keyword, so "Normal 10" is kept
    // as "nor 10 --". When Exponential or Fixed lacks its parameter, the type stays at what Reset
    // set. Integer and Real read a leading number, so " 42abc" gives 42, while "abc" gives 0 with
    // status 0.
    const SetCase cases[] = {
        {"NORMAL 10 2", RandomVariableType::Normal, 0, RandomVariableType::Normal, true, "Normal 10 2", ""},
        {"nORm 10 2", RandomVariableType::Normal, 0, RandomVariableType::Normal, true, "Normal 10 2", ""},
        {"nor 10 2", RandomVariableType::Fixed, 0, RandomVariableType::Normal, true, "Normal 10 2", ""},
        {"  Normal   10  2", RandomVariableType::Normal, 0, RandomVariableType::Normal, true, "Normal 10 2", ""},
        {"Normal 10", RandomVariableType::Normal, 9995, RandomVariableType::Normal, false, "", "nor 10 --"},
        {"Normal -- 2", RandomVariableType::Normal, 9995, RandomVariableType::Normal, false, "", "nor -- 2"},
        {"Normal", RandomVariableType::Normal, 9995, RandomVariableType::Normal, false, "", "nor -- --"},
        {"Lognormal 2 0.5", RandomVariableType::Normal, 0, RandomVariableType::Lognormal, true,
         "Lognormal 2 0.5", ""},
        {"Weibull 3 2", RandomVariableType::Normal, 0, RandomVariableType::Weibull, true, "Weibull 3 2", ""},
        // A complete text whose parameters fail their check is held as given (Defined), so that it is shown and
        // saved as it stands; the check names the failure.
        {"Weibull 0.5 2", RandomVariableType::Normal, 9993, RandomVariableType::Weibull, true, "Weibull 0.5 2", ""},
        {"Weibull 1.0 2", RandomVariableType::Normal, 0, RandomVariableType::Weibull, true, "Weibull 1 2", ""},
        {"Weibull 2 0", RandomVariableType::Normal, 9994, RandomVariableType::Weibull, true, "Weibull 2 0", ""},
        {"Uniform 5 5", RandomVariableType::Normal, 9989, RandomVariableType::Uniform, true, "Uniform 5 5", ""},
        {"Uniform 0 75", RandomVariableType::Normal, 0, RandomVariableType::Uniform, true, "Uniform 0 75", ""},
        {"Normal 1 0", RandomVariableType::Normal, 9991, RandomVariableType::Normal, true, "Normal 1 0", ""},
        {"Lognormal 0 1", RandomVariableType::Normal, 9992, RandomVariableType::Lognormal, true, "Lognormal 0 1", ""},
        {"Lognormal 1 0", RandomVariableType::Normal, 9991, RandomVariableType::Lognormal, true, "Lognormal 1 0", ""},
        {"Exponential 0.5", RandomVariableType::Normal, 0, RandomVariableType::Exponential, true,
         "Exponential 0.5 0", ""},
        {"Exponential --", RandomVariableType::Normal, 9995, RandomVariableType::Normal, false, "", "exp -- --"},
        {"Exponential 0", RandomVariableType::Normal, 9997, RandomVariableType::Exponential, true, "Exponential 0 0",
         ""},
        {"Fixed 3", RandomVariableType::Normal, 0, RandomVariableType::Fixed, true, "Fixed 3 0", ""},
        {"Fixed --", RandomVariableType::Normal, 9995, RandomVariableType::Normal, false, "", "fix -- --"},
        {"Table --", RandomVariableType::Table, 9995, RandomVariableType::Table, false, "", "tab -- 0 "},
        {"Table 2 0 1 -- 2 3", RandomVariableType::Normal, 0, RandomVariableType::Table, true,
         "Table 2 0 1 -- 2 3", ""},
        {"Table 0 0", RandomVariableType::Table, 9988, RandomVariableType::Table, true, "Table 0 0", ""},
        {"Table 1 0 5 -1", RandomVariableType::Table, 9987, RandomVariableType::Table, true, "Table 1 0 5 -1",
         ""},
        {"Table 1 0 5 0", RandomVariableType::Table, 9986, RandomVariableType::Table, true, "Table 1 0 5 0", ""},
        {"Table 1 0 5 --", RandomVariableType::Table, 9986, RandomVariableType::Table, true, "Table 1 0 5 --",
         ""},
        {"17", RandomVariableType::Integer, 0, RandomVariableType::Integer, true, "17", ""},
        {" 42abc", RandomVariableType::Integer, 0, RandomVariableType::Integer, true, "42", ""},
        {"2.5", RandomVariableType::Real, 0, RandomVariableType::Real, true, "2.5", ""},
        {"abc", RandomVariableType::Real, 0, RandomVariableType::Real, true, "0", ""},
    };
    // Each case starts from a fresh variable, so no parameters or KeptText carry over from an
    // earlier case.
    for (const SetCase& c : cases) {
        SCOPED_TRACE(c.text);
        RandomVariable variable;
        variable.Reset(c.startType);
        EXPECT_EQ(variable.Set(c.text), c.status);
        EXPECT_EQ(variable.Type, c.type);
        EXPECT_EQ(variable.IsDefined(), c.defined);
        // Integer and Real are printed with the empty format. Distributions go through "%s %g %g",
        // which receives the type name and both parameters.
        if (variable.Type == RandomVariableType::Integer || variable.Type == RandomVariableType::Real)
            EXPECT_EQ(variable.ToString(""), c.printed);
        else
            EXPECT_EQ(variable.ToString("%s %g %g"), c.printed);
        // KeptText is empty after every complete text, including texts whose parameter check
        // fails.
        EXPECT_EQ(variable.KeptText, c.kept);
    }
    // Set never shows a message on its own except on an Undefined variable.
    EXPECT_TRUE(ui_->Events().empty());
}

// An incomplete text does not overwrite Param1 and Param2. The 3 and 4 from the earlier text
// remain, only Defined is cleared, and the incomplete form goes to KeptText.
TEST_F(RandomVariableText, IncompleteTextLeavesThePreviousParameters) {
    RandomVariable variable = Made(RandomVariableType::Normal, "Normal 3 4");
    EXPECT_EQ(variable.Set("Normal 10"), 9995);
    EXPECT_FALSE(variable.IsDefined());
    EXPECT_EQ(variable.Param1, 3.0);
    EXPECT_EQ(variable.Param2, 4.0);
    EXPECT_EQ(variable.KeptText, "nor 10 --");
    // ToString prints nothing for a variable that is not Defined, even though its old parameters
    // are still stored.
    EXPECT_EQ(variable.ToString(""), "");
}

// The new type and parameters are stored even though the check returns 9993. Check(0) returns the
// same status afterwards, so the failure can be found again later.
TEST_F(RandomVariableText, FailedParameterCheckKeepsTypeAndDefinedState) {
    RandomVariable variable = Made(RandomVariableType::Normal, "Normal 3 4");
    EXPECT_EQ(variable.Set("Weibull 0.5 2"), 9993);
    EXPECT_EQ(variable.Type, RandomVariableType::Weibull);
    EXPECT_EQ(variable.Param1, 0.5);
    EXPECT_EQ(variable.Param2, 2.0);
    EXPECT_TRUE(variable.IsDefined());  // Defined keeps the state it had
    EXPECT_EQ(variable.Check(0), 9993);
}

TEST_F(RandomVariableText, UnknownKeywordChangesNothingAndReturnsTheCheck) {
    RandomVariable variable = Made(RandomVariableType::Normal, "Normal 3 4");
    // A keyword of none of the known forms leaves the variable unchanged. Set then returns the
    // check of what remains: 0 for Normal 3 4 here, and 9991 below for the Normal 0 0 that Reset
    // produced.
    EXPECT_EQ(variable.Set("abc 1 2"), 0);
    EXPECT_EQ(variable.ToString(""), "Normal 3 4");
    RandomVariable empty;
    empty.Reset(RandomVariableType::Normal);
    EXPECT_EQ(empty.Set("abc 1 2"), 9991);  // the check of the unchanged Normal 0 0
    EXPECT_FALSE(empty.IsDefined());
}

// Expected table layout after Set. rowCount is the number of rows read, rowCapacity the allocated
// rows, and total the sum of the probabilities given.
struct TableCase {
    const char* text;
    int rowCount;
    int rowCapacity;
    double total;
    const char* printed;
};

TEST_F(RandomVariableText, TablesFromText) {
    // In every case the capacity is the row count plus four: 1 row gives 5, 2 give 6 and 3 give 7.
    // A count above the rows given is cut to those rows, so "Table 5" with two pairs prints as
    // "Table 2". A value without a probability prints "--", and entries past the count are not
    // read.
    const TableCase cases[] = {
        {"Table 2 0 1 -- 2 3", 2, 6, 3.0, "Table 2 0 1 -- 2 3"},
        {"Table 3 0 1.5 20 2.5 -- 3.5 30", 3, 7, 50.0, "Table 3 0 1.5 20 2.5 -- 3.5 30"},
        {"Table 5 0 1 0.5 2 0.5", 2, 6, 1.0, "Table 2 0 1 0.5 2 0.5"},
        {"Table 3 0 1 0.5 2", 2, 6, 0.5, "Table 2 0 1 0.5 2 --"},
        {"Table 2 0 -- 4 2 1", 2, 6, 5.0, "Table 2 0 -- 4 2 1"},  // total counts every given probability
        // A count far above the rows given is bounded by them; nothing is sized for it.
        {"Table 2000000000 0 1 1", 1, 5, 1.0, "Table 1 0 1 1"},
        {"Table 1 0 1 1 2 2", 1, 5, 1.0, "Table 1 0 1 1"},
    };
    for (const TableCase& c : cases) {
        SCOPED_TRACE(c.text);
        RandomVariable variable = Made(RandomVariableType::Table, c.text);
        EXPECT_EQ(variable.RowCount, c.rowCount);
        EXPECT_EQ(variable.RowCapacity, c.rowCapacity);
        // The >= check requires only the lower bound of two slots per capacity row; larger arrays
        // would also pass.
        EXPECT_GE(variable.TableValues.size(), 2u * static_cast<size_t>(variable.RowCapacity));
        EXPECT_GE(variable.TableMarks.size(), 2u * static_cast<size_t>(variable.RowCapacity));
        // In the second case the total is 20 + 30 = 50; the "--" row adds nothing.
        EXPECT_DOUBLE_EQ(variable.TableTotal, c.total);
        EXPECT_EQ(variable.ToString("%s %g %g"), c.printed);
    }
}

// A negative count returns 9988, the same status as "Table 0 0", reads no rows and, as asserted,
// leaves the arrays at eight entries or fewer, even for -2000000000.
TEST_F(RandomVariableText, NegativeTableCountIsTheSizeStatus) {
    for (const char* text : {"Table -1 0 1 1", "Table -2000000000 0", "Table -5 0 1 1 2 2"}) {
        SCOPED_TRACE(text);
        RandomVariable variable;
        variable.Reset(RandomVariableType::Table);
        EXPECT_EQ(variable.Set(text), 9988);
        EXPECT_EQ(variable.RowCount, 0);
        EXPECT_LE(variable.TableValues.size(), 8u);
    }
    RandomVariable variable;
    // SetTable takes the keyword, the count and the row text as separate arguments, and it gives
    // the same status for a negative count.
    EXPECT_EQ(variable.SetTable("tab", -3, ""), 9988);
}

TEST_F(RandomVariableText, SetTableRefusesOtherKeywords) {
    RandomVariable variable = Made(RandomVariableType::Normal, "Normal 3 4");
    // SetTable returns 9990 for a keyword other than the table one and leaves the earlier Normal 3
    // 4 in place.
    EXPECT_EQ(variable.SetTable("nor", 1, "1 1"), 9990);
    EXPECT_EQ(variable.ToString(""), "Normal 3 4");
}

TEST_F(RandomVariableText, EmptyTextResetsToTheCurrentType) {
    RandomVariable table = Made(RandomVariableType::Table, "Table 2 0 1 1 2 1");
    // Empty text returns 0 and resets the variable to its current type. A Table keeps its type but
    // drops to zero rows and the base capacity of 4 with 8-entry arrays, and it is no longer
    // Defined.
    EXPECT_EQ(table.Set(""), 0);
    EXPECT_EQ(table.Type, RandomVariableType::Table);
    EXPECT_FALSE(table.IsDefined());
    EXPECT_EQ(table.RowCount, 0);
    EXPECT_EQ(table.RowCapacity, 4);
    EXPECT_EQ(table.TableValues.size(), 8u);
    EXPECT_EQ(table.TableMarks.size(), 8u);

    RandomVariable normal = Made(RandomVariableType::Normal, "Normal 3 4");
    // A limit is set first so that the Flags check below shows that empty text clears the limit
    // flags, not just Defined.
    normal.SetMaxLimit("5");
    EXPECT_EQ(normal.Set(""), 0);
    EXPECT_EQ(normal.Type, RandomVariableType::Normal);
    EXPECT_EQ(normal.Flags, 0u);
    EXPECT_EQ(normal.Param1, 0.0);
    EXPECT_EQ(normal.Param2, 0.0);
}

// The Undefined type is the one case here where calls report. Reset warns about the type, and Set
// and every getter report a fatal message and return an empty string or zero.
TEST_F(RandomVariableText, UndefinedVariableMessages) {
    RandomVariable variable;
    variable.Reset(RandomVariableType::Undefined);
    EXPECT_EQ(variable.Set("Normal 1 2"), 9985);
    EXPECT_EQ(variable.Type, RandomVariableType::Undefined);
    // Flags is forced to Defined so that the getters below are refused because of the type alone,
    // not because the Defined flag is missing.
    variable.Flags = RandomVariableFlags::Defined;
    EXPECT_EQ(variable.ToString(""), "");
    EXPECT_EQ(variable.GetMaxLimitString(""), "");
    EXPECT_EQ(variable.GetMinLimitString(""), "");
    EXPECT_EQ(variable.GetMaxLimit(), 0.0);
    EXPECT_EQ(variable.GetMinLimit(), 0.0);
    EXPECT_EQ(variable.GetInteger(), 0);
    const std::vector<std::string> expected = {
        "警告：確率変数タイプが不適切です (Reset)",
        "致命：確率変数が未定義です (Set)",
        "致命：確率変数が未定義です (ToString)",
        "致命：確率変数が未定義です（GetMaxLimitString）",
        "致命：確率変数が未定義です（GetMinLimitString）",
        "致命：確率変数が未定義です（GetMaxLimit）",
        "致命：確率変数が未定義です（GetMinLimit）",
        "致命：確率変数が未定義です (GetInteger)",
    };
    // The expected list is in call order, and all of it goes to the "message" channel; nothing
    // goes to the changelog.
    EXPECT_EQ(ui_->Texts("message"), expected);
    EXPECT_TRUE(ui_->Texts("changelog").empty());
}

// type goes to Reset, text to Set, and format to the printer under test.
struct PrintCase {
    int type;
    const char* text;
    const char* format;
    const char* printed;
};

TEST_F(RandomVariableText, ToStringForms) {
    // An empty format picks a default form for each type. Fixed prints two spaces after its name
    // and 0.0 as its second parameter, Exponential prints one space and 0.0, and a Table prints
    // only its rows after a leading space. For Tables, a format that ends in several newlines
    // still produces one trailing newline, and the format "\n" just appends a newline to the row
    // form. Plain %g keeps six significant digits, so 1234567 prints as 1.23457e+06.
    const PrintCase cases[] = {
        {RandomVariableType::Integer, "7", "", "7"},
        {RandomVariableType::Integer, "7", "n=%d", "n=7"},
        {RandomVariableType::Real, "0.917", "", "0.917"},
        {RandomVariableType::Real, "1234567", "", "1.23457e+06"},
        {RandomVariableType::Fixed, "Fixed 2.5", "", "Fixed  2.5 0.0"},
        {RandomVariableType::Fixed, "Fixed 2.5", "%s %g %g", "Fixed 2.5 0"},
        {RandomVariableType::Normal, "Exponential 0.1", "", "Exponential 0.1 0.0"},
        {RandomVariableType::Normal, "Normal 0 0.917", "", "Normal 0 0.917"},
        {RandomVariableType::Normal, "Uniform 0 75", "", "Uniform 0 75"},
        {RandomVariableType::Normal, "Lognormal 2 0.5", "", "Lognormal 2 0.5"},
        {RandomVariableType::Normal, "Weibull 3 2", "", "Weibull 3 2"},
        {RandomVariableType::Normal, "Normal 0 0.917", "  neutron_irradiation %s %g %g\n",
         "  neutron_irradiation Normal 0 0.917\n"},
        {RandomVariableType::Table, "Table 1 0 5 100", "  x %s %g %g\n", "  x Table 1 0 5 100\n"},
        {RandomVariableType::Table, "Table 1 0 5 100", "  x %s %g %g\n\n", "  x Table 1 0 5 100\n"},
        {RandomVariableType::Table, "Table 2 0 5 100 6 --", "", " 5 100 6 --"},
        {RandomVariableType::Table, "Table 1 0 5 100", "\n", " 5 100\n"},
    };
    for (const PrintCase& c : cases) {
        SCOPED_TRACE(c.text);
        // Both the text and the format are traced so that a failure shows which pair broke.
        SCOPED_TRACE(c.format);
        RandomVariable variable = Made(c.type, c.text);
        EXPECT_EQ(variable.ToString(c.format), c.printed);
    }
}

// The stored text: "%g" when it reads back exactly, else the fewest digits that do; only plain "%g" changes.
TEST_F(RandomVariableText, StoredStringFormsReadBackExactly) {
    // Only %g is widened. "%.3f" still gives 0.161, "%d" is untouched, and "%%" still yields one
    // percent sign. 2201.1634567 would print as 2201.16 under %g, so it keeps all its digits,
    // while 0.917 stays as it is.
    const PrintCase cases[] = {
        {RandomVariableType::Real, "0.917", "", "0.917"},
        {RandomVariableType::Real, "1234567", "", "1234567"},
        {RandomVariableType::Real, "1e-300", "", "1e-300"},
        {RandomVariableType::Real, "2201.1634567", "  body_radius             %g\n", "  body_radius             2201.1634567\n"},
        {RandomVariableType::Real, "0.1612345", "%.3f", "0.161"},
        {RandomVariableType::Integer, "123456789", "%d", "123456789"},
        {RandomVariableType::Normal, "Normal 0.1612345 123456789012", "", "Normal 0.1612345 123456789012"},
        {RandomVariableType::Normal, "Normal 100 2201.1634567", "%s %g %g|%%", "Normal 100 2201.1634567|%"},
        {RandomVariableType::Normal, "Exponential 0.1612345", "", "Exponential 0.1612345 0.0"},
        {RandomVariableType::Fixed, "Fixed 0.30000000000000004", "", "Fixed  0.30000000000000004 0.0"},
        {RandomVariableType::Table, "Table 1 0 0.1612345 1", "", " 0.1612345 1"},
        {RandomVariableType::Table, "Table 1 0 0.1612345 1", "  x %s %g %g\n", "  x Table 1 0 0.1612345 1\n"},
    };
    for (const PrintCase& c : cases) {
        SCOPED_TRACE(c.text);
        SCOPED_TRACE(c.format);
        RandomVariable variable = Made(c.type, c.text);
        EXPECT_EQ(variable.ToStoredString(c.format), c.printed);
    }
    RandomVariable limited = Made(RandomVariableType::Normal, "Normal 0 1");
    limited.SetMaxLimit("0.21000000000000002");
    limited.SetMinLimit("-2201.1634567");
    // The stored limit strings keep every digit needed (0.21000000000000002), while the plain
    // getters at the end print the %g forms 0.21 and -2201.16.
    EXPECT_EQ(limited.GetMaxLimitStoredString("  maximum_cu            %g\n"), "  maximum_cu            0.21000000000000002\n");
    EXPECT_EQ(limited.GetMinLimitStoredString("%g"), "-2201.1634567");
    EXPECT_EQ(limited.GetMaxLimitString("%g"), "0.21");
    EXPECT_EQ(limited.GetMinLimitString("%g"), "-2201.16");
}

TEST_F(RandomVariableText, ToStringTableOfOtherTypesWarnsAndReturnsTheKeptText) {
    RandomVariable variable;
    variable.Reset(RandomVariableType::Normal);
    variable.Set("Normal 10");
    // After the incomplete Set, KeptText is "nor 10 --". ToStringTable on a type that is not a
    // table returns that text with a warning rather than an empty string.
    EXPECT_EQ(variable.ToStringTable("%s %g %g"), "nor 10 --");
    EXPECT_EQ(ui_->Texts("message"), std::vector<std::string>{"警告：テーブルではありません (ToStringTable)"});
}

TEST_F(RandomVariableText, LimitsLiveInFieldsOfTheirOwn) {
    // A maximum on a Fixed value must not change the value.
    RandomVariable depth = Made(RandomVariableType::Normal, "Fixed 1 0");
    depth.SetMaxLimit("5");
    depth.SetMinLimit("0.5");
    // With both limits set, Get still returns the fixed value 1, and the limit getters below
    // return empty strings and zero for Fixed.
    EXPECT_EQ(depth.Get(-1.0), 1.0);
    EXPECT_EQ(depth.ToString(""), "Fixed  1 0.0");
    EXPECT_EQ(depth.GetMaxLimitString(""), "");
    EXPECT_EQ(depth.GetMinLimitString(""), "");
    EXPECT_EQ(depth.GetMaxLimit(), 0.0);
    EXPECT_EQ(depth.GetMinLimit(), 0.0);

    // A maximum on a Table must not change its row count.
    RandomVariable table = Made(RandomVariableType::Table, "Table 2 0 1 1 2 1");
    table.SetMaxLimit("7");
    table.SetMinLimit("-3");
    // Setting the limits leaves the row count and capacity as they were, and the table prints
    // unchanged.
    EXPECT_EQ(table.RowCount, 2);
    EXPECT_EQ(table.RowCapacity, 6);
    EXPECT_EQ(table.ToString("%s %g %g"), "Table 2 0 1 1 2 1");
    EXPECT_EQ(table.GetMaxLimitString(""), "");
    EXPECT_EQ(table.GetMaxLimit(), 0.0);
    // Check still returns 0, so the table rows stayed valid.
    EXPECT_EQ(table.Check(0), 0);

    // Integer and Real keep their values too.
    RandomVariable count = Made(RandomVariableType::Integer, "5000");
    count.SetMaxLimit("3");
    // A maximum of 3 does not clamp the Integer value 5000.
    EXPECT_EQ(count.GetInteger(), 5000);
    EXPECT_EQ(count.ToString(""), "5000");
}

TEST_F(RandomVariableText, LimitStrings) {
    RandomVariable normal = Made(RandomVariableType::Normal, "Normal 0 1");
    EXPECT_EQ(normal.GetMaxLimitString(""), "");
    normal.SetMaxLimit("1.5");
    EXPECT_EQ(normal.GetMaxLimitString(""), "1.5");
    EXPECT_EQ(normal.GetMaxLimitString("max %g"), "max 1.5");
    EXPECT_EQ(normal.GetMaxLimit(), 1.5);
    EXPECT_EQ(normal.GetMinLimitString(""), "");
    // Empty text clears the MaxLimitSet flag, but the number stays in MaxLimit. The getters then
    // act as if no limit had been set, returning an empty string and 0.
    normal.SetMaxLimit("");
    EXPECT_EQ(normal.Flags & RandomVariableFlags::MaxLimitSet, 0u);
    EXPECT_EQ(normal.MaxLimit, 1.5);  // the number stays
    EXPECT_EQ(normal.GetMaxLimitString(""), "");
    EXPECT_EQ(normal.GetMaxLimit(), 0.0);
    normal.SetMinLimit("-2");
    EXPECT_EQ(normal.GetMinLimitString(""), "-2");
    EXPECT_EQ(normal.GetMinLimit(), -2.0);
    // Set never touches the limits.
    normal.Set("Normal 5 1");
    EXPECT_EQ(normal.GetMinLimit(), -2.0);
    // None of the limit calls emitted a message.
    EXPECT_TRUE(ui_->Events().empty());
}

// Real values truncate toward zero, and values beyond the int range are clamped: 1e300 gives
// 2147483647 and -1e300 gives the int minimum. Each read from a Real emits one conversion warning,
// while an Integer emits none.
TEST_F(RandomVariableText, GetIntegerTruncatesTowardZero) {
    const struct {
        const char* text;
        int expected;
    } cases[] = {{"3.9", 3}, {"-3.9", -3}, {"0.5", 0}, {"1e300", 2147483647}, {"-1e300", -2147483647 - 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // Clearing before each case lets the check below require exactly one warning per call.
        ui_->Clear();
        RandomVariable real = Made(RandomVariableType::Real, c.text);
        EXPECT_EQ(real.GetInteger(), c.expected);
        EXPECT_EQ(ui_->Texts("message"),
                  std::vector<std::string>{"警告：型変換（double->int）が生じました (GetInteger)"});
    }
    RandomVariable integer = Made(RandomVariableType::Integer, "-12");
    ui_->Clear();
    EXPECT_EQ(integer.GetInteger(), -12);
    EXPECT_TRUE(ui_->Events().empty());
}

TEST_F(RandomVariableText, CompleteRowsAreThoseWithValueAndProbability) {
    // A row counts only when both its value and its probability are given. 1.5/20 and 3.5/30
    // count, while 2.5 with "--" does not, and an empty text gives no rows at all.
    EXPECT_EQ(Made(RandomVariableType::Table, "Table 3 0 1.5 20 2.5 -- 3.5 30").CompleteRowCount(), 2);
    EXPECT_EQ(Made(RandomVariableType::Table, "Table 2 0 -- 1 -- 2").CompleteRowCount(), 0);
    EXPECT_EQ(Made(RandomVariableType::Table, "").CompleteRowCount(), 0);
}

TEST_F(RandomVariableText, ResetEmptiesEveryField) {
    // Reset to another type clears the limits and the parameters along with the Weibull state, and
    // a valid type produces no message, unlike the Undefined case.
    RandomVariable variable = Made(RandomVariableType::Normal, "Weibull 3 2");
    variable.SetMaxLimit("9");
    variable.SetMinLimit("1");
    variable.Reset(RandomVariableType::Fixed);
    EXPECT_EQ(variable.Type, RandomVariableType::Fixed);
    EXPECT_EQ(variable.Flags, 0u);
    EXPECT_EQ(variable.Value, 0.0);
    EXPECT_EQ(variable.MaxLimit, 0.0);
    EXPECT_EQ(variable.MinLimit, 0.0);
    EXPECT_EQ(variable.Param1, 0.0);
    EXPECT_EQ(variable.Param2, 0.0);
    EXPECT_TRUE(variable.TableValues.empty());
    EXPECT_TRUE(ui_->Events().empty());
}

TEST_F(RandomVariableText, CopiesAreIndependent) {
    RandomVariable table = Made(RandomVariableType::Table, "Table 2 0 1 1 2 1");
    // The copy owns its table arrays, so setting a one-row table on the copy leaves the original's
    // two rows intact.
    RandomVariable copy = table;
    copy.Set("Table 1 0 9 9");
    EXPECT_EQ(table.ToString("%s %g %g"), "Table 2 0 1 1 2 1");
    EXPECT_EQ(copy.ToString("%s %g %g"), "Table 1 0 9 9");
}

TEST_F(RandomVariableText, DecimalCommaLocaleChangesNothing) {
    // With a locale that writes decimals with a comma, parsing and printing still use the point;
    // for example, 10.5 reads back as 10.5.
    test::ScopedCommaLocale comma;
    // ASSERT ends the test if the locale could not be installed, since the cases below would then
    // prove nothing.
    ASSERT_TRUE(comma.Active());
    const struct {
        int type;
        const char* text;
        const char* printed;
    } cases[] = {
        {RandomVariableType::Normal, "Normal 10.5 2.25", "Normal 10.5 2.25"},
        {RandomVariableType::Real, "0.917", "0.917"},
        {RandomVariableType::Normal, "Fixed 2.5", "Fixed  2.5 0.0"},
        {RandomVariableType::Table, "Table 2 0 1.5 0.25 2.5 --", "Table 2 0 1.5 0.25 2.5 --"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        RandomVariable variable = Made(c.type, c.text);
        EXPECT_EQ(variable.ToString(variable.Type == RandomVariableType::Table ? "%s %g %g" : ""), c.printed);
    }
    RandomVariable limited = Made(RandomVariableType::Normal, "Normal 0 1");
    limited.SetMaxLimit("1.5");
    EXPECT_EQ(limited.MaxLimit, 1.5);
    EXPECT_EQ(limited.GetMaxLimitString(""), "1.5");
}

// A field of a file is read only when each number in it is whole; "--" and the keywords keep their meaning.
TEST_F(RandomVariableText, FileTextsAreReadOnlyWhenEveryNumberIsWhole) {
    struct WholeCase {
        int type;
        const char* text;
        bool whole;
    };
    // A number counts as whole only if it fills its token. Trailing letters, a second point, a
    // dangling exponent, a comma decimal or a second bare number each refuse. Integer also refuses
    // a fraction and "1e3", while Real accepts "-1e-05". Tokens that would not be read are not
    // checked: text after the parameters, entries past the table count, the rest of an incomplete
    // count, and anything after an unknown keyword.
    const WholeCase cases[] = {
        {RandomVariableType::Real, "2000", true},
        {RandomVariableType::Real, "-1e-05", true},
        {RandomVariableType::Real, "", true},
        {RandomVariableType::Real, "2000abc", false},
        {RandomVariableType::Real, "200e", false},
        {RandomVariableType::Real, "15.4.4", false},
        {RandomVariableType::Real, "4 8", false},
        {RandomVariableType::Integer, "44", true},
        {RandomVariableType::Integer, "20.9", false},
        {RandomVariableType::Integer, "40abc", false},
        {RandomVariableType::Integer, "1e3", false},
        {RandomVariableType::Normal, "Normal 0.5 0.05", true},
        {RandomVariableType::Normal, "Normal 0,5 0.05", false},
        {RandomVariableType::Normal, "Normal 0.5 0.05x", false},
        {RandomVariableType::Normal, "Normal 0.5 -- ", true},         // incomplete, kept as such
        {RandomVariableType::Normal, "Normal -- x", false},
        {RandomVariableType::Normal, "Normal", true},
        {RandomVariableType::Normal, "Normal 1 2 anything", true},    // the rest after token 3 is not read
        {RandomVariableType::Normal, "abc 1x 2", true},               // no keyword of the form: nothing read
        {RandomVariableType::Normal, "Exponential 0.5", true},
        {RandomVariableType::Normal, "Fixed 3 0.0", true},
        {RandomVariableType::Normal, "Fixed 3 O.0", false},
        {RandomVariableType::Normal, "Table 2 0 1 -- 2 3", true},
        {RandomVariableType::Normal, "Table 2 0 1 0.5 2 O.5", false},
        {RandomVariableType::Normal, "Table 2.0 0 1 0.5 2 0.5", false},  // a count refuses a fraction
        {RandomVariableType::Normal, "Table 1 0 1 0.5 2 x", true},    // entries past the count are not read
        {RandomVariableType::Normal, "Table -- 0 1x 2", true},        // incomplete: the rows stay text
    };
    for (const WholeCase& c : cases) {
        SCOPED_TRACE(c.text);
        RandomVariable variable;
        variable.Reset(c.type);
        // Each case is Reset to its type first, because bare numbers are judged differently for
        // Integer and for Real.
        EXPECT_EQ(variable.IsWholeText(c.text), c.whole);
    }
}

TEST_F(RandomVariableText, AFieldThatIsNoNumberIsKeptAndNothingOfItIsRead) {
    // The path, line and key of the source, which are copied onto the part that is kept.
    DamagedField where;
    where.Path = "case.dat";
    where.Line = 6;
    where.Key = "body_radius";
    RandomVariable radius = Made(RandomVariableType::Real, "2000");
    // SetFromFile returns false for text that is not whole. It clears Defined, sets Value to 0 and
    // keeps the raw text with its place under the Value part.
    EXPECT_FALSE(radius.SetFromFile("2000abc", where));
    EXPECT_FALSE(radius.IsDefined());
    EXPECT_EQ(radius.Value, 0.0);
    const DamagedField* kept = radius.DamagedPart(RandomVariablePart::Value);
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->Text, "2000abc");
    EXPECT_EQ(kept->Path, "case.dat");
    EXPECT_EQ(kept->Line, 6);
    EXPECT_EQ(kept->Key, "body_radius");
    // A copy keeps it; a value set later (a page) replaces it.
    RandomVariable copy = radius;
    ASSERT_NE(copy.DamagedPart(RandomVariablePart::Value), nullptr);
    EXPECT_TRUE(copy.SetFromFile("2100", where));
    EXPECT_EQ(copy.DamagedPart(RandomVariablePart::Value), nullptr);
    EXPECT_EQ(copy.Value, 2100.0);
    // Set discards the kept field as well, not only a later SetFromFile.
    radius.Set("1500");
    EXPECT_TRUE(radius.DamagedFields.empty());

    // A limit: the flag is cleared, the distribution and the other limit stay as they were.
    RandomVariable rtndt = Made(RandomVariableType::Normal, "Normal -20 9.4");
    rtndt.SetMaxLimit("10");
    rtndt.SetMinLimit("-50");
    // A bad limit affects only its own part. The MinLimit flag is cleared and ";" is kept under
    // MinLimit, while Defined, the distribution and MaxLimit stay.
    EXPECT_FALSE(rtndt.SetLimitFromFile(RandomVariablePart::MinLimit, ";", where));
    EXPECT_TRUE(rtndt.IsDefined());
    EXPECT_TRUE(rtndt.Flags & RandomVariableFlags::MaxLimitSet);
    EXPECT_FALSE(rtndt.Flags & RandomVariableFlags::MinLimitSet);
    EXPECT_EQ(rtndt.DamagedPart(RandomVariablePart::Value), nullptr);
    EXPECT_EQ(rtndt.DamagedPart(RandomVariablePart::MaxLimit), nullptr);
    ASSERT_NE(rtndt.DamagedPart(RandomVariablePart::MinLimit), nullptr);
    EXPECT_EQ(rtndt.DamagedPart(RandomVariablePart::MinLimit)->Text, ";");
    EXPECT_FALSE(rtndt.SetLimitFromFile(RandomVariablePart::MaxLimit, "1e", where));
    EXPECT_FALSE(rtndt.Flags & RandomVariableFlags::MaxLimitSet);
    // A later SetMinLimit replaces the kept MinLimit text, while the kept MaxLimit text stays
    // until Reset clears every kept field.
    rtndt.SetMinLimit("-40");
    EXPECT_EQ(rtndt.DamagedPart(RandomVariablePart::MinLimit), nullptr);
    ASSERT_NE(rtndt.DamagedPart(RandomVariablePart::MaxLimit), nullptr);
    rtndt.Reset(RandomVariableType::Normal);
    EXPECT_TRUE(rtndt.DamagedFields.empty());

    // A distribution text: not Defined, its parameters untouched.
    RandomVariable ni = Made(RandomVariableType::Normal, "Normal 0.6 0.03");
    EXPECT_FALSE(ni.SetFromFile("Weibull 0.8x 5", where));
    EXPECT_FALSE(ni.IsDefined());
    EXPECT_EQ(ni.Type, RandomVariableType::Normal);
    EXPECT_EQ(ni.Param1, 0.6);
    // The variable prints as empty because it is no longer Defined, even though Param1 still holds
    // 0.6.
    EXPECT_EQ(ni.ToString("%s %g %g"), "");
    // Whole texts are read as Set reads them, the failing checks included.
    EXPECT_TRUE(ni.SetFromFile("Weibull 0.8 5", where));
    EXPECT_TRUE(ni.DamagedFields.empty());
    EXPECT_EQ(ni.ToString("%s %g %g"), "Weibull 0.8 5");
    // None of the file reads produced a message; the faults are only recorded in DamagedFields.
    EXPECT_TRUE(ui_->Events().empty());
}

}  // namespace
}  // namespace vorlik
