/*
 * Pins the validation message table. The rows are compared in order with a tab-separated data
 * file, after the VFLAW and added codes are dropped, so the remaining 157 must match line for
 * line. Other tests check the end row and that codes are unique, that rows are grouped by page in
 * a fixed order, that lookups give the right text and page, that the VFLAW rows sit on the crack
 * page, and that unknown codes give no row but a formatted fatal message.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "model/ValidationMessageTable.h"
#include "platform/FileIO.h"
#include "platform/NumberText.h"
#include "tests/TestSupport.h"

namespace vorlik {
namespace {

struct ExpectedRow {
    int code;
    int page;
    std::string text;
};

// The 157 rows as the user must see them, one "code<TAB>page<TAB>text" line each, in table order.
std::vector<ExpectedRow> ReadExpectedRows() {
    std::vector<ExpectedRow> rows;
    // Each line is split at its first two tabs, so the text is everything after the second tab;
    // blank lines are skipped.
    for (const std::string& line : SplitLines(test::ReadFile(test::DataPath("validation/messages.tsv")))) {
        if (line.empty()) continue;
        size_t first = line.find('\t');
        size_t second = line.find('\t', first + 1);
        rows.push_back({CAtoi(line.substr(0, first)), CAtoi(line.substr(first + 1, second - first - 1)),
                        line.substr(second + 1)});
    }
    return rows;
}

// The VFLAW rows, 20 apart from 2517 to 2637.
constexpr int kVflawCodes[] = {2517, 2537, 2557, 2577, 2597, 2617, 2637};
// Rows this program adds to the original table: the crack-count bound, the reference temperatures of the
// thermal stresses, the standard deviation of the prediction method and a field of a case file kept as read.
constexpr int kAddedCodes[] = {2700, 108, 208, 308, 3307, 9901};

bool IsAddedCode(int code) {
    for (int added : kAddedCodes)
        if (code == added) return true;
    return false;
}

bool IsVflawCode(int code) {
    for (int vflaw : kVflawCodes)
        if (code == vflaw) return true;
    return false;
}

TEST(ValidationMessageTable, HoldsTheRowsVerbatimInOrder) {
    std::vector<ExpectedRow> expected = ReadExpectedRows();
    // The table holds more than these 157 rows; the loop below filters the extra ones out before
    // comparing.
    ASSERT_EQ(expected.size(), 157u);
    std::vector<ExpectedRow> actual;
    for (const ValidationMessage& row : ValidationMessageRows()) {
        if (!IsVflawCode(row.Code) && !IsAddedCode(row.Code)) actual.push_back({row.Code, row.PageId, row.Text});
    }
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(expected[i].code);
        EXPECT_EQ(actual[i].code, expected[i].code);
        EXPECT_EQ(actual[i].page, expected[i].page);
        EXPECT_EQ(actual[i].text, expected[i].text);
    }
}

TEST(ValidationMessageTable, KeepsTheQuirksOfItsTexts) {
    // The texts are pinned exactly as they stand, including 3402 and 3502 reading the same as 3400
    // and 3500.
    EXPECT_STREQ(LookupValidationMessage(3204)->Text, "母材の 最大 Ni 含有量／最小 Ni 含有量の大小関係が不適切です。");
    EXPECT_STREQ(LookupValidationMessage(3402)->Text, LookupValidationMessage(3400)->Text);
    EXPECT_STREQ(LookupValidationMessage(3502)->Text, LookupValidationMessage(3500)->Text);
}

TEST(ValidationMessageTable, EndsWithTheEndRowAndHasUniqueCodes) {
    std::span<const ValidationMessage> rows = ValidationMessageRows();
    // That is 157 + 7 + 6 = 170 rows.
    EXPECT_EQ(rows.size(), 157u + std::size(kVflawCodes) + std::size(kAddedCodes));
    // ValidationMessageTable holds one more entry past the rows that ValidationMessageRows
    // returns: the end row, with code -1, empty text and page 127.
    const ValidationMessage& end = ValidationMessageTable[rows.size()];
    EXPECT_EQ(end.Code, -1);
    EXPECT_STREQ(end.Text, "");
    EXPECT_EQ(end.PageId, 127);
    std::set<int> codes;
    for (const ValidationMessage& row : rows) {
        EXPECT_GT(row.Code, 0);
        EXPECT_TRUE(codes.insert(row.Code).second) << "duplicate " << row.Code;
    }
}

TEST(ValidationMessageTable, GroupsRowsByPageInPageOrder) {
    // Page 109 comes before 108, and page 101 comes last.
    const int pageOrder[] = {102, 103, 104, 105, 106, 107, 109, 108, 110, 111, 101};
    size_t next = 0;
    int current = -1;
    for (const ValidationMessage& row : ValidationMessageRows()) {
        // current holds the page of the present run of rows. A new run must be on the next page in
        // pageOrder, so a page whose rows are split apart fails, and the final check requires
        // every page to appear.
        if (row.PageId == current) continue;
        ASSERT_LT(next, std::size(pageOrder)) << row.Code;
        EXPECT_EQ(row.PageId, pageOrder[next]) << row.Code;
        current = pageOrder[next++];
    }
    EXPECT_EQ(next, std::size(pageOrder));
}

TEST(ValidationMessageTable, LooksUpCodesToTextAndPage) {
    struct Case {
        int code;
        const char* text;
        int page;
    } cases[] = {
        {1, "母材内半径の値が不適切です。", 102},
        {16, "板厚方向（母材部＋クラッド）の分割数が 99 を超えています。", 102},
        {17, "周方向溶接線の幅の値が不適切です。", 106},
        {307, "溶接材の引張強さの内容が不適切です。", 103},
        {2635, "溶接部外側内部亀裂のアスペクト比の設定が不適切です。", 107},
        {3112, "照射量分布マップデータの内容が不適切です。", 109},
        {3310, "最大サンプル数が不適切です。", 110},
        {9900, "最大スレッド数が不適切です。", 101},
        {108, "母材の参照温度の値が不適切です。", 103},
        {208, "クラッドの参照温度の値が不適切です。", 103},
        {308, "溶接材の参照温度の値が不適切です。", 103},
        {3307, "予測法の標準偏差の設定が不適切です。", 110},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        const ValidationMessage* row = LookupValidationMessage(c.code);
        ASSERT_NE(row, nullptr);
        EXPECT_STREQ(row->Text, c.text);
        EXPECT_EQ(row->PageId, c.page);
    }
}

TEST(ValidationMessageTable, VflawCodesShowTheCategoryFailureOnTheCrackPage) {
    // The texts follow the order of kVflawCodes, one per crack category.
    const char* texts[] = {"クラッド内表面亀裂の外部データが不適切です。", "母材部内部亀裂の外部データが不適切です。",
                           "溶接部内部亀裂の外部データが不適切です。", "母材部外表面亀裂の外部データが不適切です。",
                           "溶接部外表面亀裂の外部データが不適切です。", "母材部外側内部亀裂の外部データが不適切です。",
                           "溶接部外側内部亀裂の外部データが不適切です。"};
    for (size_t i = 0; i < std::size(kVflawCodes); ++i) {
        SCOPED_TRACE(kVflawCodes[i]);
        const ValidationMessage* row = LookupValidationMessage(kVflawCodes[i]);
        ASSERT_NE(row, nullptr);
        EXPECT_STREQ(row->Text, texts[i]);
        EXPECT_EQ(row->PageId, kPageCrack);
    }
}

TEST(ValidationMessageTable, UnknownCodesHaveNoRow) {
    // These codes fall between existing codes or below 1; none has a row.
    for (int code : {0, -1, -5, 12, 2516, 2504, 2570, 3309, 99999}) {
        SCOPED_TRACE(code);
        EXPECT_EQ(LookupValidationMessage(code), nullptr);
    }
    EXPECT_EQ(UnknownValidationCodeMessage(2516), "致命：未知のデータエラーコード（2516）を検出しました。");
    // The formatted message embeds the code exactly as given, a negative one included.
    EXPECT_EQ(UnknownValidationCodeMessage(-3), "致命：未知のデータエラーコード（-3）を検出しました。");
}

}  // namespace
}  // namespace vorlik
