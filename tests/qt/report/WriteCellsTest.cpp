#include <gtest/gtest.h>

#include <regex>

#include "random/RandomVariable.h"
#include "report/xlsx/WorkbookWriter.h"

namespace vorlik {
namespace {

// The cells of one line of variable, as the sheet stores them, without their references (A1, B1, ...).
std::string Line(const RandomVariable& variable, int line) {
    // A fresh writer per call keeps each line alone in row 1 of the only sheet, so the part to
    // read is sheet1.xml.
    WorkbookWriter writer;
    SheetPart& sheet = writer.AddSheet("s", 0);
    variable.WriteCells(sheet, line);
    for (const auto& [name, xml] : writer.Parts()) {
        if (name != "xl/worksheets/sheet1.xml") continue;
        const std::string head = "<sheetData><row r=\"1\">";
        const size_t from = xml.find(head);
        // A sheet with no row 1 yields an empty string, which is what the incomplete cases expect.
        if (from == std::string::npos) return "";
        const size_t to = xml.find("</row></sheetData>");
        // Dropping the r="A1"-style attributes leaves only style, type and content, so
        // expectations need not track column letters.
        static const std::regex reference(" r=\"[A-Z]+1\"");
        // The substring starts just after head and ends at the closing tags, so its length is to
        // minus from minus the length of head.
        return std::regex_replace(xml.substr(from + head.size(), to - from - head.size()), reference, "");
    }
    // Reached only when no part is named sheet1.xml.
    return "(no sheet)";
}

std::string Text(int style, const std::string& text) {
    return "<c s=\"" + std::to_string(style) + "\" t=\"inlineStr\"><is><r><t>" + text + "</t></r></is></c>";
}
// An empty text gives a self-closing cell, e.g. Number(1, "") yields <c s="1"/>.
std::string Number(int style, const std::string& text) {
    return text.empty() ? "<c s=\"" + std::to_string(style) + "\"/>"
                        : "<c s=\"" + std::to_string(style) + "\"><v>" + text + "</v></c>";
}

// A distribution from its text form (a new variable is an Integer until reset).
RandomVariable Made(const std::string& text) {
    RandomVariable variable;
    // Resetting to Normal first lets Set parse a distribution name; a nonzero result fails the
    // test and reports the text.
    variable.Reset(RandomVariableType::Normal);
    EXPECT_EQ(variable.Set(text), 0) << text;
    return variable;
}

TEST(WriteCells, WritesTheCaptionAndValueLinesCellByCell) {
    RandomVariable normal = Made("Normal 0.14 0.01");
    RandomVariable limited = Made("Normal 0.14 0.01");
    limited.SetMaxLimit("1.5");
    RandomVariable uniform = Made("Uniform 0 75");
    RandomVariable table = Made("Normal 1 1");
    ASSERT_EQ(table.SetTable("Table", 3, "10 0.2 20 -- 30 0.5"), 0);
    RandomVariable integer;
    integer.Reset(RandomVariableType::Integer);
    ASSERT_EQ(integer.Set("5000"), 0);
    RandomVariable incomplete;
    // Reset but never Set, so both of its lines are expected to write no cells.
    incomplete.Reset(RandomVariableType::Normal);

    const std::string normalCaptions = Text(5, "正規分布 乱数") + Text(6, "算術平均") + Text(6, "標準偏差") +
                                       Text(6, "最大値") + Text(6, "最小値");
    struct Case {
        const char* name;
        const RandomVariable& variable;
        int line;
        std::string cells;
    };
    const Case cases[] = {
        {"normal captions", normal, 1, normalCaptions},
        {"normal values", normal, 2,
         Number(5, "") + Number(1, "0.14") + Number(1, "0.01") + Number(1, "") + Number(1, "")},
        {"maximum only", limited, 2,
         Number(5, "") + Number(1, "0.14") + Number(1, "0.01") + Number(1, "1.5") + Number(1, "")},
        {"uniform values", uniform, 2,
         Number(5, "") + Number(1, "") + Number(1, "") + Number(1, "75") + Number(1, "0")},
        {"uniform captions", uniform, 1,
         Text(5, "一様分布 乱数") + Text(6, "") + Text(6, "") + Text(6, "最大値") + Text(6, "最小値")},
        {"table values", table, 1,
         Text(5, "テーブル") + Text(6, "数値") + Number(1, "10") + Number(1, "20") + Number(1, "30")},
        {"table probabilities", table, 2,
         Number(5, "") + Text(6, "確率") + Number(1, "0.2") + Number(1, "") + Number(1, "0.5")},
        {"integer value", integer, 2, Number(1, "5000")},
        {"integer caption", integer, 1, Text(6, "整数")},
        {"incomplete captions", incomplete, 1, ""},
        {"incomplete values", incomplete, 2, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(Line(c.variable, c.line), c.cells) << c.name;
}

TEST(WriteCells, NamesEveryKindWithItsOwnCaptions) {
    const std::pair<const char*, std::string> cases[] = {
        {"Lognormal 1 0.5", Text(5, "対数正規 分布乱数") + Text(6, "対数平均") + Text(6, "標準偏差")},
        {"Weibull 2 3", Text(5, "ワイブル 分布乱数") + Text(6, "尺度係数") + Text(6, "形状係数")},
        {"Exponential 4", Text(5, "指数分布 乱数") + Text(6, "母数") + Text(6, "")},
        {"Fixed 2.5", Text(6, "固定値")},
    };
    for (const auto& [text, start] : cases) {
        const RandomVariable variable = Made(text);
        // Only the leading cells are compared, since these cases pin the captions of each kind.
        EXPECT_EQ(Line(variable, 1).substr(0, start.size()), start) << text;
    }
    RandomVariable exponential = Made("Exponential 4");
    exponential.SetMinLimit("0.25");
    // The minimum limit fills the fifth cell while the unused cells stay empty.
    EXPECT_EQ(Line(exponential, 2),
              Number(5, "") + Number(1, "4") + Number(1, "") + Number(1, "") + Number(1, "0.25"));
    RandomVariable fixed = Made("Fixed 0.1");
    EXPECT_EQ(Line(fixed, 2), Number(1, "0.1"));
}

}  // namespace
}  // namespace vorlik
