#include <gtest/gtest.h>

#include <QImage>
#include <QSet>

#include <cstring>
#include <regex>

#include "analysis/RunContext.h"
#include "core/VorlikApp.h"
#include "platform/Encoding.h"
#include "platform/RecordingUi.h"
#include "report/GeneralSheets.h"
#include "tests/TestSupport.h"

namespace vorlik {
namespace {

struct Cell {
    int style;
    bool text;
    std::string value;
    bool operator==(const Cell&) const = default;
};
using Rows = std::vector<std::vector<Cell>>;

std::string Unescaped(const std::string& xml);

// The rows of a sheet part, cell by cell.
Rows ReadRows(const std::string& xml) {
    Rows rows;
    const size_t from = xml.find("<sheetData>"), to = xml.find("</sheetData>");
    if (from == std::string::npos || to == std::string::npos) return rows;
    const std::string data = xml.substr(from + 11, to - from - 11);
    static const std::regex cell(
        "<c r=\"[A-Z]+\\d+\" s=\"(\\d+)\"(?:/>|><v>([^<]*)</v></c>| t=\"inlineStr\"><is><r><t(?: xml:space=\"preserve\")?>"
        "([^<]*)</t></r></is></c>)");
    size_t at = 0;
    while ((at = data.find("<row r=\"", at)) != std::string::npos) {
        const size_t open = data.find('>', at) + 1;
        const size_t end = data.find("</row>", at);
        const std::string row = data.substr(open, end - open);
        std::vector<Cell> cells;
        for (std::sregex_iterator it(row.begin(), row.end(), cell), last; it != last; ++it)
            cells.push_back({std::stoi((*it)[1]), (*it)[3].matched, Unescaped((*it)[2].matched ? (*it)[2].str() : (*it)[3].str())});
        rows.push_back(cells);
        at = end;
    }
    return rows;
}

std::string Part(WorkbookWriter& writer, const std::string& name) {
    for (const auto& [partName, bytes] : writer.Parts())
        if (partName == name) return bytes;
    return std::string();
}

void PrintTo(const Cell& cell, std::ostream* out) {
    *out << (cell.text ? "text " : "number ") << cell.style << " \"" << cell.value << "\"";
}

// Character data back to text.
std::string Unescaped(const std::string& xml) {
    static const std::pair<const char*, const char*> kEntities[] = {
        {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&apos;", "'"}, {"&amp;", "&"}};
    std::string text = xml;
    for (const auto& [entity, character] : kEntities) {
        for (size_t at = 0; (at = text.find(entity, at)) != std::string::npos; ++at)
            text.replace(at, std::strlen(entity), character);
    }
    return text;
}

Cell T(const std::string& text, int style = Plain) { return {style, true, text}; }
Cell N(const std::string& text, int style = Plain) { return {style, false, text}; }

class GeneralSheets : public ::testing::Test {
protected:
    void SetUp() override {
        InputDocument& document = theApp.InputDocument;
        document.ResetDocument(1);
        document.ResetDocument(0);
        document.CreateResults(1);
        document.CurrentResults->ResultPath = folder_.File("case.out");
        document.title = "試験ケース<1>";
        theApp.ThreadCount.Set("3");
        SeedUsed = 4000000000u;
    }
    void TearDown() override {
        theApp.InputDocument.ResetDocument(1);
        theApp.InputDocument.ResetDocument(0);
        SeedUsed = 0;
    }
    void WriteLog(const std::vector<std::string>& lines) {
        std::string text;
        for (const std::string& line : lines) text += ToCp932(line) + "\r\n";
        test::WriteFile(folder_.File("case.log"), text);
    }
    // Runs one sheet writer; the console lines it prints are kept in console_.
    void Write(SheetWriter write) {
        ReportContext report(writer_, theApp, selections_);
        testing::internal::CaptureStdout();
        write(report, 0);
        console_ = testing::internal::GetCapturedStdout();
    }

    test::ScratchFolder folder_;
    ScopedRecordingUi ui_;
    WorkbookWriter writer_;
    ReportSelections selections_;
    std::string console_;
};

TEST_F(GeneralSheets, GeneralSheetShowsTheHeadAndEndOfTheLog) {
    const std::vector<std::string> head = {"VORLIK Version 2024.0208 解析ログ", "計算開始　2026/01/02 03:04:05"};
    struct Case {
        std::vector<std::string> more;
        int noResidualStress;
        Cell row10, row11;
        size_t rowCount;
    };
    const Case cases[] = {
        {{}, 0, T(""), T(""), 11},
        {{"line 3"}, 0, T("line 3"), T(""), 11},
        {{"line 3", "　経過時間　2.5 sec", "計算終了　2026/01/02 03:04:08"}, 0, T("計算終了　2026/01/02 03:04:08"),
         T("　経過時間　2.5 sec"), 11},
        {{"a", "b"}, 1, T("b"), T("a"), 12},
    };
    for (const Case& c : cases) {
        std::vector<std::string> lines = head;
        lines.insert(lines.end(), c.more.begin(), c.more.end());
        WriteLog(lines);
        theApp.InputDocument.residual.no_residual_stress = c.noResidualStress;
        WorkbookWriter writer;
        ReportContext report(writer, theApp, selections_);
        testing::internal::CaptureStdout();
        WriteGeneralSheet(report, 0);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "一般情報の出力...\n");
        const Rows rows = ReadRows(Part(writer, "xl/worksheets/sheet1.xml"));
        ASSERT_EQ(rows.size(), c.rowCount);
        const Rows expected = {{},
                               {},
                               {T(head[0])},
                               {},
                               {T("データ名"), T("試験ケース<1>")},
                               {T("選択された乱数シード値", Boxed), N("4000000000", Boxed)},
                               {T("並列計算の最大スレッド数", Boxed), N("3", Boxed)},
                               {},
                               {T(head[1])},
                               {c.row10},
                               {c.row11}};
        for (size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(rows[i], expected[i]) << "row " << i + 1;
        if (c.rowCount == 12) {
            EXPECT_EQ(rows[11], std::vector<Cell>{T("備考：本解析では溶接残留応力を考慮していません。")});
        }
    }
    EXPECT_TRUE(ui_->Events().empty());
}

TEST_F(GeneralSheets, GeneralSheetCarriesTheBannerAtA1) {
    WriteLog({"one", "two"});
    Write(WriteGeneralSheet);
    const std::string sheet = Part(writer_, "xl/worksheets/sheet1.xml");
    EXPECT_NE(sheet.find("<cols><col min=\"1\" max=\"1\" width=\"24\" bestFit=\"1\" customWidth=\"1\"/></cols>"),
              std::string::npos);
    // The banner (50 pixels below a 10000-EMU offset, about 1 pixel) fits rows 1 and 2, 20 points (26.7 pixels)
    // each, so that row 3 shows; at the default height of 15 points two rows hold only 40 pixels.
    EXPECT_NE(sheet.find("<sheetData><row r=\"1\" ht=\"20\" customHeight=\"1\"></row>"
                         "<row r=\"2\" ht=\"20\" customHeight=\"1\"></row><row r=\"3\">"),
              std::string::npos)
        << sheet.substr(sheet.find("<sheetData>"), 200);
    const std::string drawing = Part(writer_, "xl/drawings/drawing1.xml");
    EXPECT_NE(drawing.find("<xdr:from><xdr:col>0</xdr:col><xdr:colOff>10000</xdr:colOff><xdr:row>0</xdr:row>"
                           "<xdr:rowOff>10000</xdr:rowOff></xdr:from><xdr:ext cx=\"7400148\" cy=\"476200\"/>"),
              std::string::npos);
    const std::string png = Part(writer_, "xl/media/image1.png");
    QImage banner;
    ASSERT_TRUE(banner.loadFromData(reinterpret_cast<const uchar*>(png.data()), static_cast<int>(png.size()), "PNG"));
    EXPECT_EQ(banner.size(), QSize(777, 52));
    EXPECT_EQ(banner, TitleBanner().convertToFormat(banner.format()));
    // Not a blank picture: the name is drawn in a colour of its own.
    QSet<QRgb> colours;
    for (int x = 0; x < banner.width(); ++x) colours.insert(banner.pixel(x, banner.height() / 2 - 4));
    EXPECT_GE(colours.size(), 3);
}

TEST_F(GeneralSheets, WithoutALogBothMessagesAndNoLogSheet) {
    Write(WriteGeneralSheet);
    const Rows rows = ReadRows(Part(writer_, "xl/worksheets/sheet1.xml"));
    ASSERT_EQ(rows.size(), 11u);
    EXPECT_EQ(rows[2], std::vector<Cell>{T("解析ログファイルが見つかりませんでした。")});
    EXPECT_EQ(rows[8], std::vector<Cell>{});
    EXPECT_EQ(rows[9], std::vector<Cell>{T("")});
    EXPECT_EQ(rows[10], std::vector<Cell>{T("")});
    const std::string logPath = folder_.File("case.log");
    EXPECT_EQ(ui_->Events(), (std::vector<RecordingUi::Event>{
                                 {"file-error", logPath + ": No such file or directory"},
                                 {"changelog", "解析ログファイルのオープンに失敗しました。"},
                                 {"message", "解析ログファイルのオープンに失敗しました。"}}));

    WorkbookWriter second;
    ReportContext report(second, theApp, selections_);
    testing::internal::CaptureStdout();
    WriteLogSheet(report, 0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(second.SheetCount(), 0);
    EXPECT_EQ(ui_->Texts("file-error").size(), 2u);
}

TEST_F(GeneralSheets, LogSheetKeepsOnlyCrackLinesInsideTheConditionalStep) {
    struct Case {
        const char* name;
        std::vector<std::string> log;
        std::vector<std::string> rows;
    };
    const Case cases[] = {
        {"section",
         {"head", "　PFM 5320：条件付き破損確率", "  Crack ID 1", "noise 1", "a -> b", "noise 2", "******", "after"},
         {"head", "  Crack ID 1", "a -> b", "******", "after"}},
        {"opening line with an arrow", {"PFM 5320 -> x", "skip", "Crack ID"}, {"PFM 5320 -> x", "Crack ID"}},
        {"section ends on its own line", {"PFM 5320 ******", "kept", "kept too"}, {"PFM 5320 ******", "kept", "kept too"}},
        {"no section", {"one", "two"}, {"one", "two"}},
        {"escaped and blank", {"<&>", " lead", ""}, {"<&>", " lead", ""}},
    };
    for (const Case& c : cases) {
        WriteLog(c.log);
        WorkbookWriter writer;
        ReportContext report(writer, theApp, selections_);
        testing::internal::CaptureStdout();
        WriteLogSheet(report, 0);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "解析ログの出力...\n") << c.name;
        Rows expected;
        for (const std::string& row : c.rows) expected.push_back({T(row)});
        expected.push_back({T("End of LOG")});
        EXPECT_EQ(ReadRows(Part(writer, "xl/worksheets/sheet1.xml")), expected) << c.name;
    }
}

TEST(LogRows, OverflowTextAndEndOfLogStandSideBySidePastTheCap) {
    struct Case {
        int kept;
        bool overflow;
    };
    for (const Case& c : {Case{4, false}, Case{5, true}, Case{9, true}}) {
        std::vector<std::string> lines;
        for (int i = 1; i <= c.kept; ++i) lines.push_back("line " + std::to_string(i));
        WorkbookWriter writer;
        SheetPart& sheet = writer.AddSheet("解析ログ", 0);
        WriteLogRows(sheet, lines, 3);
        Rows expected;
        for (int i = 1; i <= 4; ++i) expected.push_back({T("line " + std::to_string(i))});
        if (c.overflow) expected.push_back({T(kLogOverflowText), T("End of LOG")});
        else expected.push_back({T("End of LOG")});
        EXPECT_EQ(ReadRows(Part(writer, "xl/worksheets/sheet1.xml")), expected) << c.kept;
    }
}

TEST(LogRows, TheRealCapKeepsOneMillionAndOneLines) {
    std::vector<std::string> lines(kLogSheetLineCap + 2, "x");
    lines.back() = "dropped";
    WorkbookWriter writer;
    SheetPart& sheet = writer.AddSheet("解析ログ", 0);
    WriteLogRows(sheet, lines);
    EXPECT_EQ(sheet.RowCount(), kLogSheetLineCap + 2);
    const std::string xml = Part(writer, "xl/worksheets/sheet1.xml");
    // Rows 1,000,001 and 1,000,002: the last line kept, then the overflow note beside the end mark.
    const std::string tail =
        "<row r=\"1000001\"><c r=\"A1000001\" s=\"0\" t=\"inlineStr\"><is><r><t>x</t></r></is></c></row>"
        "<row r=\"1000002\"><c r=\"A1000002\" s=\"0\" t=\"inlineStr\"><is><r><t>"
        "***** Line Count Over Flow due to EXCEL Limitation *****</t></r></is></c><c r=\"B1000002\" s=\"0\" "
        "t=\"inlineStr\"><is><r><t>End of LOG</t></r></is></c></row></sheetData></worksheet>";
    ASSERT_GE(xml.size(), tail.size());
    EXPECT_EQ(xml.substr(xml.size() - tail.size()), tail);
    EXPECT_EQ(xml.find("dropped"), std::string::npos);

    lines.pop_back();
    WorkbookWriter exact;
    SheetPart& full = exact.AddSheet("解析ログ", 0);
    WriteLogRows(full, lines);
    EXPECT_EQ(full.RowCount(), kLogSheetLineCap + 2);
    const std::string fullXml = Part(exact, "xl/worksheets/sheet1.xml");
    EXPECT_EQ(fullXml.find("Over Flow"), std::string::npos);
    const std::string end = "<row r=\"1000002\"><c r=\"A1000002\" s=\"0\" t=\"inlineStr\"><is><r><t>End of LOG</t>"
                            "</r></is></c></row></sheetData>";
    EXPECT_NE(fullXml.find(end, fullXml.size() - end.size() - 20), std::string::npos);
}

}  // namespace
}  // namespace vorlik
