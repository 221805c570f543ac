#include <gtest/gtest.h>

#include "core/VorlikApp.h"
#include "model/files/OutsideText.h"
#include "platform/Encoding.h"
#include "tests/TestSupport.h"

namespace vorlik {
namespace {

using Fields = std::vector<std::string>;

TEST(OutsideText, RunsOfSeparatorsCountAsOne) {
    struct Case {
        const char* line;
        char separator;
        Fields fields;
    };
    const Case cases[] = {
        {"1,,2.5,50", ',', {"1", "2.5", "50"}},
        {",,a,b,,", ',', {"a", "b"}},
        {"", ',', {}},
        {",,,", ',', {}},
        {"  1  2.5 x", ' ', {"1", "2.5", "x"}},
        {"1\t2 3", ' ', {"1\t2", "3"}},  // a tab is no separator
        {"1,2 3", ' ', {"1,2", "3"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(SplitOutsideFields(c.line, c.separator), c.fields);
    }
}

TEST(OutsideText, LabelMayBeEmpty) {
    EXPECT_EQ(SplitLabelledFields("列数,92,,,", ','), (Fields{"92"}));
    EXPECT_EQ(SplitLabelledFields(",10,20", ','), (Fields{"10", "20"}));
    EXPECT_EQ(SplitLabelledFields(",,10,20", ','), (Fields{"10", "20"}));
    EXPECT_EQ(SplitLabelledFields("label", ','), Fields{});
    EXPECT_EQ(SplitLabelledFields("", ','), Fields{});
}

TEST(OutsideText, NumbersReadAsAtoiAndAtofInAnyLocale) {
    test::ScopedCommaLocale comma;
    EXPECT_EQ(OutsideInt(" 12abc"), 12);
    EXPECT_EQ(OutsideInt("3.9"), 3);
    EXPECT_EQ(OutsideInt("x"), 0);
    EXPECT_DOUBLE_EQ(OutsideReal("2.5"), 2.5);
    EXPECT_DOUBLE_EQ(OutsideReal(" 1.5e2x"), 150.0);
    EXPECT_DOUBLE_EQ(OutsideReal("abc"), 0.0);
    EXPECT_DOUBLE_EQ(OutsideReal("0,5"), 0.0);
}

// What the readers take a field's number with: the whole field or nothing.
TEST(OutsideText, AFieldIsANumberOnlyWhenTheWholeFieldIsOne) {
    test::ScopedCommaLocale comma;
    const struct {
        std::string field;
        bool real;
        double realValue;
        bool integer;
        int intValue;
    } cases[] = {
        {"2.5", true, 2.5, false, 0},
        {" 1.5e2\t", true, 150.0, false, 0},
        {"-7", true, -7.0, true, -7},
        {"+12 ", true, 12.0, true, 12},
        {"2147483647", true, 2147483647.0, true, 2147483647},
        {"2147483648", true, 2147483648.0, false, 0},
        {"1.5e2x", false, 0.0, false, 0},
        {std::string("7.1675e") + '\0' + '\0' + '\0' + "-05", false, 0.0, false, 0},
        {std::string("12") + '\0', false, 0.0, false, 0},
        {"0,5", false, 0.0, false, 0},
        {"1 2", false, 0.0, false, 0},
        {"3.9", true, 3.9, false, 0},
        {"1e", false, 0.0, false, 0},
        {"", false, 0.0, false, 0},
        {"  ", false, 0.0, false, 0},
        {"-", false, 0.0, false, 0},
        {"x", false, 0.0, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.field));
        double real = -1.0;
        EXPECT_EQ(OutsideNumber(c.field, real), c.real);
        EXPECT_EQ(real, c.realValue);
        int integer = -1;
        EXPECT_EQ(OutsideWholeInt(c.field, integer), c.integer);
        EXPECT_EQ(integer, c.intValue);
    }
}

TEST(OutsideText, DecodesCodePage932AndUtf8WithByteOrderMark) {
    test::ScratchFolder folder;
    const std::string cp932 = folder.File("cp932.csv");
    const std::string utf8 = folder.File("utf8.csv");
    test::WriteFile(cp932, ToCp932("列数,92") + "\r\n" + "1,2\n" + "last");
    test::WriteFile(utf8, "\xEF\xBB\xBF列数,92\r\n\r\n");
    std::vector<std::string> lines;
    ASSERT_TRUE(ReadOutsideTextLines(cp932, lines));
    EXPECT_EQ(lines, (Fields{"列数,92", "1,2", "last"}));
    ASSERT_TRUE(ReadOutsideTextLines(utf8, lines));
    EXPECT_EQ(lines, (Fields{"列数,92", ""}));
}

TEST(OutsideText, MissingFileOrEmptyPathIsNotRead) {
    test::ScratchFolder folder;
    std::vector<std::string> lines{"stale"};
    EXPECT_FALSE(ReadOutsideTextLines(folder.File("none.csv"), lines));
    EXPECT_TRUE(lines.empty());
    EXPECT_FALSE(ReadOutsideTextLines("", lines));
    EXPECT_FALSE(ReadOutsideTextLines(folder.Path().string(), lines));  // a folder
}

TEST(OutsideText, StoredPathWithBackslashesIsOpened) {
    test::ScratchFolder folder;
    std::filesystem::create_directory(folder.Path() / "sub");
    test::WriteFile(folder.File("sub/t.csv"), "1,2\n");
    std::vector<std::string> lines;
    ASSERT_TRUE(ReadOutsideTextLines(folder.Path().string() + "\\sub\\t.csv", lines));
    EXPECT_EQ(lines, Fields{"1,2"});
}

TEST(OutsideText, RelativePathsAndDialogsStartInTheWorkingDirectory) {
    test::ScratchFolder folder;
    std::filesystem::create_directory(folder.Path() / "DATA");
    test::WriteFile(folder.File("DATA/t.csv"), "3,4\r\n");
    const std::string saved = theApp.WorkingDirectory;
    theApp.WorkingDirectory = folder.Path().string();
    std::vector<std::string> lines;
    EXPECT_TRUE(ReadOutsideTextLines("DATA\\t.csv", lines));
    EXPECT_EQ(lines, Fields{"3,4"});
    EXPECT_EQ(OutsideDialogFolder(), folder.Path().string() + "/DATA");
    theApp.WorkingDirectory = saved;
}

}  // namespace
}  // namespace vorlik
