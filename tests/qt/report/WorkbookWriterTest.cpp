#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QBuffer>
#include <QImage>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <regex>
#include <set>

#include "platform/NumberText.h"
#include "report/xlsx/WorkbookWriter.h"
#include "tests/TestSupport.h"
#include "tests/qt/report/ReportTestSupport.h"
#include "tests/qt/report/SheetReadBack.h"

namespace vorlik {
namespace {

namespace fs = std::filesystem;

std::string PartOf(WorkbookWriter& writer, const std::string& name) {
    for (const auto& [partName, bytes] : writer.Parts())
        if (partName == name) return bytes;
    return "(no part " + name + ")";
}

// What stands between <sheetData> and </sheetData> of sheet 1.
std::string SheetData(WorkbookWriter& writer) {
    const std::string xml = PartOf(writer, "xl/worksheets/sheet1.xml");
    const size_t from = xml.find("<sheetData>"), to = xml.find("</sheetData>");
    if (from == std::string::npos || to == std::string::npos) return xml;
    return xml.substr(from + 11, to - from - 11);
}

size_t CountOf(const std::string& text, const std::string& piece) {
    size_t count = 0;
    for (size_t at = 0; (at = text.find(piece, at)) != std::string::npos; at += piece.size()) ++count;
    return count;
}

TEST(ColumnName, GivesTheSpreadsheetLetters) {
    const std::pair<int, const char*> cases[] = {{-3, ""}, {0, ""},    {1, "A"},    {26, "Z"},     {27, "AA"},
                                                 {52, "AZ"}, {53, "BA"}, {702, "ZZ"}, {703, "AAA"}, {16384, "XFD"}};
    for (const auto& [column, name] : cases) EXPECT_EQ(ColumnName(column), name) << column;
}

TEST(EscapeXml, EscapesMarkupAndReplacesWhatXmlForbids) {
    const std::pair<std::string, std::string> cases[] = {
        {"A&B <C> \"D\" 'E' 日本語", "A&amp;B &lt;C&gt; &quot;D&quot; &apos;E&apos; 日本語"},
        {"</t></r><r><t>", "&lt;/t&gt;&lt;/r&gt;&lt;r&gt;&lt;t&gt;"},
        {"tab\tline\nend", "tab\tline\nend"},
        {std::string("nul\0x", 5), "nul\xEF\xBF\xBDx"},
        {"bell\x07", "bell\xEF\xBF\xBD"},
        {"\xEF\xBF\xBE", "\xEF\xBF\xBD"},       // U+FFFE
        {"bad\xFF byte", "bad\xEF\xBF\xBD byte"},  // not UTF-8
        {"\xED\xA0\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},  // a surrogate, byte by byte
    };
    for (const auto& [text, escaped] : cases) EXPECT_EQ(EscapeXml(text), escaped) << text;
    EXPECT_EQ(ToUtf8("母材\xFF"), "母材\xEF\xBF\xBD");
    EXPECT_EQ(ToUtf8("plain"), "plain");
}

TEST(WorkbookWriter, NumberCellsHoldOnlyFiniteNumbers) {
    struct Case {
        int style;
        std::string text;
        int isText;
        std::string cell;
    };
    const Case cases[] = {
        {1, "0.14", 0, "<c r=\"A1\" s=\"1\"><v>0.14</v></c>"},
        {1, "-2e-07", 0, "<c r=\"A1\" s=\"1\"><v>-2e-07</v></c>"},
        {8, "5000", 0, "<c r=\"A1\" s=\"8\"><v>5000</v></c>"},
        {1, ".5", 0, "<c r=\"A1\" s=\"1\"><v>.5</v></c>"},
        {1, "", 0, "<c r=\"A1\" s=\"1\"/>"},
        {2, "nan", 0, "<c r=\"A1\" s=\"2\"/>"},
        {2, "-nan", 0, "<c r=\"A1\" s=\"2\"/>"},
        {2, "inf", 0, "<c r=\"A1\" s=\"2\"/>"},
        {2, "-INF", 0, "<c r=\"A1\" s=\"2\"/>"},
        {2, "1e999", 0, "<c r=\"A1\" s=\"2\" t=\"inlineStr\"><is><r><t>1e999</t></r></is></c>"},
        {0, "12abc", 0, "<c r=\"A1\" s=\"0\" t=\"inlineStr\"><is><r><t>12abc</t></r></is></c>"},
        {0, "0x10", 0, "<c r=\"A1\" s=\"0\" t=\"inlineStr\"><is><r><t>0x10</t></r></is></c>"},
        {0, "1<2", 0, "<c r=\"A1\" s=\"0\" t=\"inlineStr\"><is><r><t>1&lt;2</t></r></is></c>"},
        {5, "42", 1, "<c r=\"A1\" s=\"5\" t=\"inlineStr\"><is><r><t>42</t></r></is></c>"},
        {0, "", 1, "<c r=\"A1\" s=\"0\" t=\"inlineStr\"><is><r><t></t></r></is></c>"},
        {0, " lead", 1, "<c r=\"A1\" s=\"0\" t=\"inlineStr\"><is><r><t xml:space=\"preserve\"> lead</t></r></is></c>"},
    };
    for (const Case& c : cases) {
        WorkbookWriter writer;
        writer.AddSheet("s", 0).WriteCell(c.style, c.text, c.isText);
        EXPECT_EQ(SheetData(writer), "<row r=\"1\">" + c.cell + "</row>") << c.text;
    }
}

TEST(WorkbookWriter, WritesNumbersFormulasAndRichTextByStructure) {
    WorkbookWriter writer;
    SheetPart& sheet = writer.AddSheet("s", 0);
    sheet.WriteNumber(Boxed, 0.1 + 0.2);
    sheet.WriteNumber(Boxed, std::nan(""));
    sheet.WriteNumber(Boxed, -1.0 / 0.0);
    sheet.NextRow();
    sheet.NextRow();
    sheet.WriteFormulaCell("SUM(B4:B6)");
    sheet.WriteText(BoxedRight, RichText("123.000 m").Superscript("2"));
    sheet.WriteText(Plain, RichText("K").Subscript("I").Append("c & d"));
    EXPECT_EQ(sheet.RowCount(), 3);
    EXPECT_EQ(SheetData(writer),
              "<row r=\"1\"><c r=\"A1\" s=\"1\"><v>0.30000000000000004</v></c><c r=\"B1\" s=\"1\"/>"
              "<c r=\"C1\" s=\"1\"/></row><row r=\"2\"></row><row r=\"3\">"
              "<c r=\"A3\" s=\"1\"><f>SUM(B4:B6)</f></c>"
              "<c r=\"B3\" s=\"2\" t=\"inlineStr\"><is><r><t>123.000 m</t></r><r><rPr><vertAlign val=\"superscript\"/>"
              "</rPr><t>2</t></r><r><t></t></r></is></c>"
              "<c r=\"C3\" s=\"0\" t=\"inlineStr\"><is><r><t>K</t></r><r><rPr><vertAlign val=\"subscript\"/></rPr>"
              "<t>I</t></r>"
              "<r><t>c &amp; d</t></r></is></c></row>");
}

// Spreadsheet letters after `letters`, counted as an odometer over A..Z ("Z" -> "AA", "AZ" -> "BA").
std::string NextLetters(std::string letters) {
    for (size_t i = letters.size(); i-- > 0;) {
        if (letters[i] != 'Z') {
            ++letters[i];
            return letters;
        }
        letters[i] = 'A';
    }
    return "A" + letters;
}

// Every row carries its number and every cell its reference, as spreadsheet programs write them; some
// readers place no cell without them.
TEST(WorkbookWriter, EveryRowAndCellCarriesItsReference) {
    // Cells per row; a row of none stays empty. 703 cells end in column AAA.
    const std::vector<int> rows = {3, 0, 27, 0, 0, 703, 1};
    WorkbookWriter writer;
    SheetPart& sheet = writer.AddSheet("s", 0);
    for (size_t r = 0; r < rows.size(); ++r) {
        if (r > 0) sheet.NextRow();
        for (int c = 0; c < rows[r]; ++c) {
            switch (c % 4) {
                case 0: sheet.WriteNumber(Boxed, c); break;
                case 1: sheet.WriteCell(Plain, "text", 1); break;
                case 2: sheet.WriteText(Plain, RichText("m").Superscript("2")); break;
                default: sheet.WriteEmpty(Boxed); break;
            }
        }
    }
    // A sheet that begins with NextRow leaves row 1 empty.
    SheetPart& second = writer.AddSheet("t", 0);
    second.NextRow();
    second.WriteFormulaCell("1+1");
    const std::string first = SheetData(writer);
    const std::string xml2 = PartOf(writer, "xl/worksheets/sheet2.xml");

    const std::regex rowRegex("<row r=\"(\\d+)\">(.*?)</row>");
    const std::regex cellRegex("<c r=\"([A-Z]+)(\\d+)\" s=\"\\d+\"");
    std::vector<std::string> lastCells;
    int expectedRow = 0;
    for (std::sregex_iterator it(first.begin(), first.end(), rowRegex), end; it != end; ++it) {
        ++expectedRow;
        EXPECT_EQ((*it)[1].str(), std::to_string(expectedRow));
        const std::string cells = (*it)[2].str();
        std::string letters = "A";
        int count = 0;
        for (std::sregex_iterator c(cells.begin(), cells.end(), cellRegex); c != end; ++c, ++count) {
            EXPECT_EQ((*c)[1].str() + (*c)[2].str(), letters + std::to_string(expectedRow)) << count;
            if (count + 1 == rows[static_cast<size_t>(expectedRow - 1)]) lastCells.push_back((*c)[1].str());
            letters = NextLetters(letters);
        }
        EXPECT_EQ(count, rows[static_cast<size_t>(expectedRow - 1)]) << "row " << expectedRow;
        EXPECT_EQ(CountOf(cells, "<c "), static_cast<size_t>(count)) << "a cell without its reference";
    }
    EXPECT_EQ(expectedRow, 7);
    EXPECT_EQ(lastCells, (std::vector<std::string>{"C", "AA", "AAA", "A"}));
    EXPECT_NE(xml2.find("<sheetData><row r=\"1\"></row><row r=\"2\"><c r=\"A2\" s=\"1\"><f>1+1</f></c></row>"
                        "</sheetData>"),
              std::string::npos)
        << xml2;
}

TEST(WorkbookWriter, SplitsTheViewBelowTheHeaderRows) {
    const std::pair<int, std::string> cases[] = {
        {0, ""},
        {1, "<sheetViews><sheetView tabSelected=\"1\" workbookViewId=\"0\"><pane ySplit=\"760\" topLeftCell=\"A2\" "
            "activePane=\"bottomLeft\"/><selection pane=\"bottomLeft\"/></sheetView></sheetViews>"},
        {2, "<sheetViews><sheetView tabSelected=\"1\" workbookViewId=\"0\"><pane ySplit=\"1140\" topLeftCell=\"A3\" "
            "activePane=\"bottomLeft\"/><selection pane=\"bottomLeft\"/></sheetView></sheetViews>"},
        {3, "<sheetViews><sheetView tabSelected=\"1\" workbookViewId=\"0\"><pane ySplit=\"1520\" topLeftCell=\"A4\" "
            "activePane=\"bottomLeft\"/><selection pane=\"bottomLeft\"/></sheetView></sheetViews>"},
    };
    for (const auto& [headerRows, views] : cases) {
        WorkbookWriter writer;
        writer.AddSheet("s", headerRows);
        EXPECT_EQ(PartOf(writer, "xl/worksheets/sheet1.xml"),
                  "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n<worksheet "
                  "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
                  "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\" "
                  "xmlns:mc=\"http://schemas.openxmlformats.org/markup-compatibility/2006\">" +
                      views + "<sheetData/></worksheet>")
            << headerRows;
    }
}

TEST(WorkbookWriter, MergesOnlyRangesAndWritesNoEmptyMergeList) {
    const std::pair<std::string, bool> cases[] = {{"A1:B4", true},  {"C10:C12", true}, {"A1", false},
                                                  {"A1:A1", false}, {"a1:b2", false},  {"A0:B2", false},
                                                  {"A1:B2\"/><x", false}, {":", false}, {"", false}};
    WorkbookWriter writer;
    SheetPart& sheet = writer.AddSheet("s", 0);
    sheet.WriteCell(Plain, "x", 1);
    for (const auto& [range, accepted] : cases) EXPECT_EQ(sheet.MergeCells(range), accepted) << range;
    SheetPart& second = writer.AddSheet("t", 0);
    second.MergeCells("A1");
    const std::string first = PartOf(writer, "xl/worksheets/sheet1.xml");
    EXPECT_NE(first.find("</sheetData><mergeCells><mergeCell ref=\"A1:B4\"/><mergeCell ref=\"C10:C12\"/>"
                         "</mergeCells></worksheet>"),
              std::string::npos)
        << first;
    EXPECT_EQ(PartOf(writer, "xl/worksheets/sheet2.xml").find("mergeCell"), std::string::npos);
}

TEST(WorkbookWriter, AnchorsAPictureAndStoresABlankOneWhenNeverFilled) {
    WorkbookWriter writer;
    writer.AddSheet("s", 0);
    EXPECT_EQ(writer.AddPicture(0, 0, 777, 50), 1);
    EXPECT_EQ(writer.AddPicture(2, 5, 10, 20), 2);
    QImage image(4, 3, QImage::Format_RGB32);
    image.fill(Qt::red);
    writer.SetPicture(1, "not checked here");
    const std::string drawing = PartOf(writer, "xl/drawings/drawing1.xml");
    EXPECT_NE(drawing.find("<xdr:oneCellAnchor><xdr:from><xdr:col>0</xdr:col><xdr:colOff>10000</xdr:colOff>"
                           "<xdr:row>0</xdr:row><xdr:rowOff>10000</xdr:rowOff></xdr:from>"
                           "<xdr:ext cx=\"7400148\" cy=\"476200\"/><xdr:pic><xdr:nvPicPr>"
                           "<xdr:cNvPr id=\"12\" name=\"figure 1\"/>"),
              std::string::npos)
        << drawing;
    EXPECT_NE(drawing.find("<xdr:col>2</xdr:col><xdr:colOff>10000</xdr:colOff><xdr:row>5</xdr:row>"
                           "<xdr:rowOff>10000</xdr:rowOff></xdr:from><xdr:ext cx=\"95240\" cy=\"190480\"/>"),
              std::string::npos);
    EXPECT_NE(drawing.find("r:embed=\"rId2\"/>"), std::string::npos);
    EXPECT_EQ(PartOf(writer, "xl/media/image1.png"), "not checked here");
    const std::string blank = PartOf(writer, "xl/media/image2.png");
    QImage stored;
    ASSERT_TRUE(stored.loadFromData(reinterpret_cast<const uchar*>(blank.data()), static_cast<int>(blank.size()),
                                    "PNG"));
    EXPECT_EQ(stored.size(), QSize(1, 1));
    EXPECT_EQ(qAlpha(stored.pixel(0, 0)), 0);
    EXPECT_EQ(PartOf(writer, "xl/worksheets/_rels/sheet1.xml.rels"),
              "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n<Relationships "
              "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\"><Relationship Id=\"rId1\" "
              "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/drawing\" "
              "Target=\"../drawings/drawing1.xml\"/></Relationships>");
    EXPECT_NE(PartOf(writer, "xl/worksheets/sheet1.xml").find("<sheetData/><drawing r:id=\"rId1\"/></worksheet>"),
              std::string::npos);
}

TEST(WorkbookWriter, NumbersChartsAcrossTheWorkbookWithTheirAxes) {
    WorkbookWriter writer;
    writer.AddSheet("表紙", 0);
    writer.AddPicture(0, 0, 777, 50);
    SheetPart& data = writer.AddSheet("データ", 0);
    // Numbers in A4:B6, so that the series over them draw points.
    for (int row = 1; row <= 6; ++row) {
        if (row >= 4) {
            data.WriteNumber(Boxed, row);
            data.WriteNumber(Boxed, row * row);
        }
        if (row < 6) data.NextRow();
    }
    ChartPart& first = writer.AddChart(3, 0, 10, 15, RichText("K").Subscript("I"));
    first.AddSeries("$B$2", "$A$4:$A$6", "$B$4:$B$6", 0);
    first.AddSeries("$A$1", "$A$2:$A$3", "$B$2:$B$3", 1, "It's");
    first.WriteAxes("EFPY", RichText("F (").Superscript("-1").Append(")"), {"0", "48"}, {"1e-10", "nan"}, 1);
    ChartPart& second = writer.AddChart(3, 16, 10, 30, RichText());
    second.WriteAxes("x", "y", {"", "inf"}, {"", ""}, 0);
    EXPECT_EQ(first.Number(), 2);
    EXPECT_EQ(second.Number(), 3);

    const std::string chart2 = PartOf(writer, "xl/charts/chart2.xml");
    const std::string chart3 = PartOf(writer, "xl/charts/chart3.xml");
    EXPECT_NE(chart2.find("<c:axId val=\"200\"/><c:axId val=\"280\"/></c:scatterChart>"), std::string::npos);
    EXPECT_NE(chart3.find("<c:axId val=\"300\"/><c:axId val=\"380\"/></c:scatterChart>"), std::string::npos);
    EXPECT_NE(chart2.find("<a:r><a:t>K</a:t></a:r><a:r><a:rPr baseline=\"-25000\"/><a:t>I</a:t></a:r>"
                          "<a:r><a:t></a:t></a:r></a:p></c:rich></c:tx><c:overlay val=\"0\"/></c:title>"
                          "<c:autoTitleDeleted val=\"0\"/>"),
              std::string::npos)
        << chart2;
    EXPECT_NE(chart2.find("<a:p><a:r><a:rPr sz=\"1200\"/><a:t>F (</a:t></a:r><a:r><a:rPr sz=\"1200\" "
                          "baseline=\"30000\"/><a:t>-1</a:t></a:r><a:r><a:rPr sz=\"1200\"/><a:t>)</a:t></a:r></a:p>"),
              std::string::npos);
    EXPECT_NE(chart2.find("<c:f>&apos;データ&apos;!$B$2</c:f>"), std::string::npos);
    EXPECT_NE(chart2.find("<c:f>&apos;It&apos;&apos;s&apos;!$A$2:$A$3</c:f>"), std::string::npos);
    EXPECT_NE(chart2.find("<c:scaling><c:orientation val=\"minMax\"/><c:max val=\"48\"/><c:min val=\"0\"/>"
                          "</c:scaling><c:delete val=\"0\"/><c:axPos val=\"b\"/>"),
              std::string::npos);
    EXPECT_NE(chart2.find("<c:scaling><c:orientation val=\"minMax\"/><c:min val=\"1e-10\"/></c:scaling>"
                          "<c:delete val=\"0\"/><c:axPos val=\"l\"/>"),
              std::string::npos);
    EXPECT_NE(chart2.find("<c:numFmt formatCode=\"0.0E+00\" sourceLinked=\"0\"/><c:crossAx val=\"200\"/>"),
              std::string::npos);
    EXPECT_NE(chart3.find("<c:roundedCorners val=\"0\"/><c:chart><c:autoTitleDeleted val=\"1\"/><c:plotArea>"),
              std::string::npos);
    EXPECT_EQ(chart3.find("<c:max"), std::string::npos);
    EXPECT_EQ(chart3.find("<c:min"), std::string::npos);
    EXPECT_EQ(chart3.find("numFmt"), std::string::npos);

    const std::string rels = PartOf(writer, "xl/drawings/_rels/drawing2.xml.rels");
    EXPECT_NE(rels.find("<Relationship Id=\"rId2\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/"
                        "relationships/chart\" Target=\"../charts/chart2.xml\"/><Relationship Id=\"rId3\""),
              std::string::npos);
    const std::string types = PartOf(writer, "[Content_Types].xml");
    for (const char* part : {"/xl/worksheets/sheet1.xml", "/xl/worksheets/sheet2.xml", "/xl/drawings/drawing1.xml",
                             "/xl/drawings/drawing2.xml", "/xl/charts/chart2.xml", "/xl/charts/chart3.xml"})
        EXPECT_NE(types.find(std::string("<Override PartName=\"") + part + "\""), std::string::npos) << part;
    EXPECT_EQ(PartOf(writer, "xl/charts/_rels/chart3.xml.rels"),
              "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n<Relationships "
              "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\"/>");
}

// The series of a chart as written: (index, colour, dash, marker, x range, y range), from the chart part.
struct WrittenSeries {
    int index;
    std::string colour, dash, marker, x, y;
};
std::vector<WrittenSeries> SeriesOf(const std::string& xml) {
    // Every series is a line of its colour and dash; its marker, when it has one, is filled and outlined in
    // the same colour.
    static const std::regex serRegex(
        "<c:ser><c:idx val=\"(\\d+)\"/><c:order val=\"\\1\"/><c:tx><c:strRef><c:f>[^<]*</c:f></c:strRef></c:tx>"
        "<c:spPr><a:ln w=\"19050\"><a:solidFill><a:srgbClr val=\"([0-9A-F]{6})\"/></a:solidFill>"
        "<a:prstDash val=\"([A-Za-z]+)\"/></a:ln></c:spPr>"
        "<c:marker>(?:<c:symbol val=\"none\"/>|<c:symbol val=\"([a-z]+)\"/><c:size val=\"5\"/><c:spPr><a:solidFill>"
        "<a:srgbClr val=\"\\2\"/></a:solidFill><a:ln w=\"9525\"><a:solidFill><a:srgbClr val=\"\\2\"/></a:solidFill>"
        "</a:ln></c:spPr>)</c:marker>"
        "<c:xVal><c:numRef><c:f>&apos;[^<]*&apos;!([^<]*)</c:f></c:numRef></c:xVal>"
        "<c:yVal><c:numRef><c:f>&apos;[^<]*&apos;!([^<]*)</c:f></c:numRef></c:yVal><c:smooth val=\"0\"/></c:ser>");
    std::vector<WrittenSeries> series;
    for (std::sregex_iterator it(xml.begin(), xml.end(), serRegex), end; it != end; ++it) {
        const std::string marker = (*it)[4].matched ? (*it)[4].str() : "none";
        series.push_back({std::stoi((*it)[1].str()), (*it)[2].str(), (*it)[3].str(), marker, (*it)[5].str(),
                          (*it)[6].str()});
    }
    return series;
}

// A sheet "s" of numbers in A1:AY60, under the series of the cases below.
void WriteNumberBlock(SheetPart& sheet) {
    for (int row = 1; row <= 60; ++row) {
        for (int column = 1; column <= 51; ++column) sheet.WriteNumber(Boxed, row * 100 + column);
        if (row < 60) sheet.NextRow();
    }
}

TEST(WorkbookWriter, EverySeriesIsALineAndNoneRefersToAnEmptyRange) {
    struct Series {
        std::string x, y;
        int index;
    };
    struct Case {
        const char* name;
        std::vector<Series> series;
        std::vector<std::string> kept;  // "x|y" of the series written, in order
    };
    std::vector<Series> events;
    std::vector<std::string> eventsKept;
    for (int i = 0; i < 16; ++i) {
        events.push_back({"$C$2:$AY$2", CFormat("$C$%d:$AY$%d", i + 3, i + 3), i});
        eventsKept.push_back(CFormat("$C$2:$AY$2|$C$%d:$AY$%d", i + 3, i + 3));
    }
    const Case cases[] = {
        {"three columns", {{"$A$3:$A$9", "$B$3:$B$9", 0}, {"$A$3:$A$9", "$C$3:$C$9", 1}, {"$A$3:$A$9", "$D$3:$D$9", 2}},
         {"$A$3:$A$9|$B$3:$B$9", "$A$3:$A$9|$C$3:$C$9", "$A$3:$A$9|$D$3:$D$9"}},
        {"sixteen series", events, eventsKept},
        {"all four tables empty",
         {{"$A$3:$A$2", "$B$3:$B$2", 0}, {"$A$3:$A$2", "$C$3:$C$2", 1}, {"$A$3:$A$2", "$D$3:$D$2", 2},
          {"$A$3:$A$2", "$E$3:$E$2", 3}},
         {}},
        {"some empty",
         {{"$F$14:$E$14", "$F$16:$E$16", 0},
          {"$F$20:$H$20", "$F$22:$H$22", 1},
          {"$A$9:$A$28", "B$9:$B$8", 2},
          {"A9:A28", "B$9:$B$28", 3},
          {"$G$21:$G$21", "$G$22:$G$22", 4},
          {"$AA$1:$Z$1", "$AA$2:$AB$2", 5}},
         {"$F$20:$H$20|$F$22:$H$22", "A9:A28|B$9:$B$28", "$G$21:$G$21|$G$22:$G$22"}},
    };
    const std::string white = "<c:spPr><a:solidFill><a:srgbClr val=\"FFFFFF\"/></a:solidFill></c:spPr>";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WorkbookWriter writer;
        WriteNumberBlock(writer.AddSheet("s", 0));
        ChartPart& chart = writer.AddChart(0, 0, 5, 10, "t");
        for (const Series& series : c.series) chart.AddSeries("$A$1", series.x, series.y, series.index);
        chart.WriteAxes("x", "y", {}, {}, 0);
        const std::string xml = PartOf(writer, "xl/charts/chart1.xml");

        const std::vector<WrittenSeries> written = SeriesOf(xml);
        std::vector<std::string> kept;
        for (const WrittenSeries& series : written) {
            kept.push_back(series.x + "|" + series.y);
            EXPECT_NE(series.colour, "FFFFFF");
        }
        EXPECT_EQ(CountOf(xml, "<c:ser>"), written.size()) << "a series without its line: " << xml;
        EXPECT_EQ(kept, c.kept);
        for (const Series& series : c.series) {
            const bool written = std::find(c.kept.begin(), c.kept.end(), series.x + "|" + series.y) != c.kept.end();
            if (!written) {
                EXPECT_EQ(xml.find(series.y), std::string::npos) << series.y;
            }
        }
        // With or without series, the chart keeps its title and axes; chart and plot areas are white, and
        // blank cells leave gaps.
        EXPECT_NE(xml.find("<a:t>t</a:t>"), std::string::npos);
        EXPECT_NE(xml.find("<c:axId val=\"100\"/><c:axId val=\"180\"/></c:scatterChart>"), std::string::npos);
        EXPECT_NE(xml.find("</c:valAx>" + white + "</c:plotArea>"), std::string::npos) << xml;
        EXPECT_NE(xml.find("</c:legend><c:dispBlanksAs val=\"gap\"/></c:chart>" + white + "</c:chartSpace>"),
                  std::string::npos)
            << xml;
    }
}

// With more series than colours (seventeen transients and more), the colours come back with a dash
// pattern, then with another; past every pattern with a marker. No two series of one chart look alike.
TEST(WorkbookWriter, SeriesOfOneChartNeverLookAlike) {
    for (const int count : {16, 17, 40, 176, 177, 1760}) {
        SCOPED_TRACE(count);
        WorkbookWriter writer;
        WriteNumberBlock(writer.AddSheet("s", 0));
        ChartPart& chart = writer.AddChart(0, 0, 5, 10, "t");
        for (int i = 0; i < count; ++i) chart.AddSeries("$A$1", "$C$2:$AY$2", "$C$3:$AY$3", i);
        const std::vector<WrittenSeries> written = SeriesOf(PartOf(writer, "xl/charts/chart1.xml"));
        ASSERT_EQ(written.size(), static_cast<size_t>(count));
        std::set<std::string> looks, colours;
        for (const WrittenSeries& series : written) {
            looks.insert(series.colour + " " + series.dash + " " + series.marker);
            colours.insert(series.colour);
        }
        EXPECT_EQ(looks.size(), static_cast<size_t>(count));
        EXPECT_EQ(colours.size(), std::min<size_t>(static_cast<size_t>(count), 16));
        // The first sixteen are plain solid lines; the seventeenth takes the first colour again, dashed.
        for (int i = 0; i < std::min(count, 16); ++i) {
            EXPECT_EQ(written[static_cast<size_t>(i)].dash, "solid") << i;
            EXPECT_EQ(written[static_cast<size_t>(i)].marker, "none") << i;
        }
        if (count > 16) {
            EXPECT_EQ(written[16].colour, written[0].colour);
            EXPECT_EQ(written[16].dash, "dash");
            EXPECT_EQ(written[16].marker, "none");
        }
    }
}

// A series whose cells hold no number (empty, or a text such as "---") would show in the legend without a
// curve; it is left out, on the chart's own sheet and on a sheet written before. A sheet not written yet
// is not known: its series stay.
TEST(WorkbookWriter, ASeriesWithoutANumberIsLeftOut) {
    WorkbookWriter writer;
    SheetPart& before = writer.AddSheet("前", 0);
    before.WriteCell(Plain, "x", 1);
    before.WriteCell(Plain, "y", 1);
    for (int row = 2; row <= 4; ++row) {
        before.NextRow();
        before.WriteNumber(Boxed, row);
        before.WriteCell(Boxed, "---", 0);
    }
    SheetPart& sheet = writer.AddSheet("s", 0);
    // A: x; B: numbers; C: "---"; D: empty; E: numbers only beside an empty x; F: one number; G: a formula.
    const std::vector<std::vector<const char*>> rows = {
        {"1", "10", "---", "", "", ""}, {"2", "20", "---", "", "", "7"}, {"", "30", "---", "nan", "5", ""}};
    sheet.WriteCell(Plain, "t", 1);
    for (const std::vector<const char*>& row : rows) {
        sheet.NextRow();
        for (const char* text : row) sheet.WriteCell(Boxed, text, 0);
        sheet.WriteFormulaCell("A2*2");
    }
    ChartPart& chart = writer.AddChart(8, 0, 14, 10, "t");
    for (int i = 0; i < 6; ++i) {
        const std::string column = ColumnName(i + 2);
        chart.AddSeries("$" + column + "$1", "$A$2:$A$4", "$" + column + "$2:$" + column + "$4", i);
    }
    chart.AddSeries("$A$1", "$A$2:$A$4", "$B$2:$B$4", 6, "前");
    chart.AddSeries("$A$1", "$A$2:$A$4", "$A$2:$A$4", 7, "前");
    chart.AddSeries("$A$1", "$A$2:$A$4", "$A$2:$A$4", 8, "後");
    chart.AddSeries("$A$1", "A2", "B2", 9);  // not a range: kept as written
    // Ranges far past the written rows are looked at no further than those rows (and cut at the grid's edge).
    chart.AddSeries("$A$1", "$A$2:$A$9999999", "$C$2:$C$9999999", 10);
    chart.AddSeries("$A$1", "$A$2:$A$9999999", "$B$2:$B$9999999", 11);
    ChartPart& none = writer.AddChart(8, 11, 14, 20, "空");
    none.AddSeries("$C$1", "$A$2:$A$4", "$C$2:$C$4", 0);
    none.AddSeries("$D$1", "$A$2:$A$4", "$D$2:$D$4", 1);
    none.WriteAxes("x", "y", {}, {}, 0);
    writer.AddSheet("後", 0).WriteNumber(Plain, 1);

    std::vector<std::string> kept;
    for (const WrittenSeries& series : SeriesOf(PartOf(writer, "xl/charts/chart1.xml")))
        kept.push_back(CFormat("%d ", series.index) + series.x + "|" + series.y);
    EXPECT_EQ(kept, (std::vector<std::string>{"0 $A$2:$A$4|$B$2:$B$4", "4 $A$2:$A$4|$F$2:$F$4",
                                              "5 $A$2:$A$4|$G$2:$G$4", "7 $A$2:$A$4|$A$2:$A$4",
                                              "8 $A$2:$A$4|$A$2:$A$4", "9 A2|B2",
                                              "11 $A$2:$A$1048576|$B$2:$B$1048576"}));
    // A chart left without series keeps its frame, title and axes.
    const std::string empty = PartOf(writer, "xl/charts/chart2.xml");
    EXPECT_EQ(CountOf(empty, "<c:ser>"), 0u);
    EXPECT_NE(empty.find("<a:t>空</a:t>"), std::string::npos);
    EXPECT_EQ(CountOf(empty, "<c:valAx>"), 2u);
}

// Nothing is written past row 1,048,576 or column 16,384 (XFD): cells, merges, column widths, pictures, charts
// and series stop at the last row and column, what lies past is left out and counted, and a spreadsheet
// reader sees the last row and column filled.
TEST(WorkbookWriter, WritesToTheLastRowAndColumnOfTheGridAndLeavesOutWhatLiesPast) {
    WorkbookWriter writer;
    SheetPart& edge = writer.AddSheet("端", 0);
    edge.SetColumnWidth(kGridColumns - 1, kGridColumns + 5, 9);
    edge.SetColumnWidth(kGridColumns + 1, kGridColumns + 3, 9);
    // Rows 1 and 2 two columns wider than the grid.
    for (int row = 1; row <= 2; ++row) {
        if (row > 1) edge.NextRow();
        for (int column = 1; column <= kGridColumns + 2; ++column) edge.WriteNumber(Boxed, row * column);
    }
    edge.SkipToRow(kGridRows - 1);
    edge.WriteCell(Plain, "next to last", 1);
    edge.NextRow();
    edge.WriteNumber(Plain, 1);
    edge.WriteNumber(Plain, 2);
    edge.NextRow();  // the first row past the grid
    edge.SetRowHeight(30);
    edge.WriteCell(Plain, "past", 1);
    edge.WriteEmpty(Plain);
    edge.NextRow();
    edge.NextRow();
    edge.WriteFormulaCell("A1+1");
    EXPECT_EQ(edge.RowCount(), kGridRows + 3);

    EXPECT_TRUE(edge.MergeCells("XFC3:XFE4"));
    EXPECT_TRUE(edge.MergeCells("C1048575:D1048580"));
    EXPECT_FALSE(edge.MergeCells("A1048577:A1048580"));
    EXPECT_FALSE(edge.MergeCells("XFD5:XFF5"));  // one cell once cut
    EXPECT_GT(writer.AddPicture(0, kGridRows - 1, 10, 10), 0);
    EXPECT_EQ(writer.AddPicture(kGridColumns, 0, 10, 10), 0);
    ChartPart& rows = writer.AddChart(2, 3, 8, 20, "行");
    rows.AddSeries("$A$1", "$A$1:$XFF$1", "$A$2:$XFF$2", 0);
    rows.AddSeries("$XFE$1", "$A$1:$B$1", "$A$2:$B$2", 1);
    rows.AddSeries("$A$1", "$A$1048576:$A$1048600", "$B$1048576:$B$1048600", 2);
    rows.AddSeries("$A$1", "$A$1048577:$A$1048600", "$B$1048577:$B$1048600", 3);
    rows.WriteAxes("x", "y", {}, {}, 0);
    ChartPart& corner = writer.AddChart(kGridColumns - 4, 3, kGridColumns + 10, kGridRows + 10, "角");
    corner.AddSeries("$A$1", "$A$1:$B$1", "$A$2:$B$2", 0);
    corner.WriteAxes("x", "y", {}, {}, 0);
    ChartPart& outside = writer.AddChart(3, kGridRows, 9, kGridRows + 10, "外");
    outside.AddSeries("$A$1", "$A$1:$B$1", "$A$2:$B$2", 0);
    outside.WriteAxes("x", "y", {}, {}, 0);

    // A sheet that reaches the last row and column exactly is whole.
    SheetPart& full = writer.AddSheet("内", 0);
    for (int column = 1; column <= kGridColumns; ++column) full.WriteNumber(Boxed, column);
    full.SkipToRow(kGridRows);
    full.WriteCell(Plain, "last", 1);
    writer.CloseSheet();

    ASSERT_EQ(writer.Cuts().size(), 1u);
    const GridCut& cut = writer.Cuts().front();
    EXPECT_EQ(cut.sheet, "端");
    EXPECT_EQ(cut.rowsLeftOut, 3);
    EXPECT_EQ(cut.columnsLeftOut, 2);
    EXPECT_EQ(cut.cellsLeftOut, 7);
    EXPECT_EQ(cut.objectsLeftOut, 2);

    test::ScratchFolder folder;
    const std::string target = folder.File("edge.xlsx");
    std::string cause;
    ASSERT_TRUE(writer.Finish(target, cause)) << cause;
    for (const auto& [name, bytes] : test::ReadZipEntries(target)) {
        for (const char* past : {"1048577", "XFE", "XFF", "16385"})
            EXPECT_EQ(bytes.find(past), std::string::npos) << name << " names " << past;
        if (name == "xl/worksheets/sheet1.xml") {
            // Rows 3 to 1,048,574 were skipped, not written empty.
            EXPECT_EQ(CountOf(bytes, "<row "), 4u);
            EXPECT_NE(bytes.find("<cols><col min=\"16383\" max=\"16384\" width=\"9\" bestFit=\"1\" customWidth=\"1\"/>"
                                 "</cols>"),
                      std::string::npos);
        }
    }
    const test::ReadBack back = test::ReadWorkbooks(
        "端!A1;端!XFD1;端!XFD2;端!A1048575;端!A1048576;端!B1048576;端!#size;端!#merges;端!#images;端!#charts;"
        "内!XFD1;内!A1048576;内!#size",
        {target});
    ASSERT_TRUE(back.ok) << back.errors;
    const std::map<std::string, std::vector<std::string>> expected = {
        {"端!A1", {"1"}},
        {"端!XFD1", {"16384"}},
        {"端!XFD2", {"32768"}},
        {"端!A1048575", {"next to last"}},
        {"端!A1048576", {"1"}},
        {"端!B1048576", {"2"}},
        {"端!#size", {"1048576", "16384"}},
        {"端!#merges", {"XFC3:XFD4", "C1048575:D1048576"}},
        {"端!#images", {"0,1048575"}},
        {"端!#charts#1",
         {"2,3-8,20", "$A$1|$A$1:$XFD$1|$A$2:$XFD$2;$A$1|$A$1048576:$A$1048576|$B$1048576:$B$1048576", ".. / .."}},
        {"端!#charts#2", {"16380,3-16383,1048575", "$A$1|$A$1:$B$1|$A$2:$B$2", ".. / .."}},
        {"内!XFD1", {"16384"}},
        {"内!A1048576", {"last"}},
        {"内!#size", {"1048576", "16384"}},
    };
    EXPECT_EQ(back.items.at(target), expected);
}

// A text cell holds at most 32,767 UTF-16 units in a spreadsheet program; the writer cuts longer texts there,
// never inside a character.
TEST(WorkbookWriter, CutsATextCellToWhatASpreadsheetCellHolds) {
    const auto repeat = [](const std::string& piece, size_t times) {
        std::string text;
        for (size_t i = 0; i < times; ++i) text += piece;
        return text;
    };
    const std::string x32767 = repeat("x", 32767);
    const std::string face = "\xF0\x9F\x98\x80";  // U+1F600, two UTF-16 units
    struct Case {
        const char* name;
        RichText text;
        bool rich;
        std::string cell;  // what stands between <is> and </is>
    };
    const Case cases[] = {
        {"40,001 letters", repeat("x", 40001), false, "<r><t>" + x32767 + "</t></r>"},
        {"exactly the limit", x32767, false, "<r><t>" + x32767 + "</t></r>"},
        {"40,001 kanji count as characters", repeat("亀", 40001), false, "<r><t>" + repeat("亀", 32767) + "</t></r>"},
        {"more bytes than the limit, fewer characters", repeat("亀", 11000), false,
         "<r><t>" + repeat("亀", 11000) + "</t></r>"},
        {"a character of two units across the limit", repeat("x", 32766) + face + "y", false,
         "<r><t>" + repeat("x", 32766) + "</t></r>"},
        {"a character of two units up to the limit", repeat("x", 32765) + face + "y", false,
         "<r><t>" + repeat("x", 32765) + face + "</t></r>"},
        {"escaping does not count", repeat("&", 32767) + "&", false, "<r><t>" + repeat("&amp;", 32767) + "</t></r>"},
        {"bytes that are not UTF-8", repeat("\xFF", 40000), false, "<r><t>" + repeat("\xEF\xBF\xBD", 32767) + "</t></r>"},
        {"runs together", RichText(repeat("x", 32760)).Superscript("123456789").Append("tail"), true,
         "<r><t>" + repeat("x", 32760) + "</t></r><r><rPr><vertAlign val=\"superscript\"/></rPr><t>1234567</t></r>"
         "<r><t></t></r>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WorkbookWriter writer;
        SheetPart& sheet = writer.AddSheet("s", 0);
        const std::string plain = c.text.PlainText();
        if (c.rich) sheet.WriteText(Plain, c.text);
        else sheet.WriteCell(Plain, plain, 1);
        const std::string data = SheetData(writer);
        const std::string expected = "<row r=\"1\"><c r=\"A1\" s=\"0\" t=\"inlineStr\"><is>" + c.cell + "</is></c></row>";
        EXPECT_EQ(data.size(), expected.size());
        EXPECT_TRUE(data == expected) << data.substr(0, 80) << " ... " << data.substr(data.size() - 80);
    }
}

// The fixture workbook that the independent reader checks (tests/qt/report/check_workbook.py).
void WriteFixture(WorkbookWriter& writer) {
    SheetPart& cover = writer.AddSheet("表紙", 0);
    cover.WriteCell(Plain, "表紙", 1);
    // Numbers in A2:B3 for the series of the data sheet that refers to this one.
    for (int row = 2; row <= 3; ++row) {
        cover.NextRow();
        cover.WriteNumber(Plain, row);
        cover.WriteNumber(Plain, 10 * row);
    }
    QImage image(4, 3, QImage::Format_RGB32);
    image.fill(Qt::blue);
    QByteArray png;
    {
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
    }
    const int k = writer.AddPicture(0, 0, 777, 50);
    writer.SetPicture(k, std::string(png.constData(), static_cast<size_t>(png.size())));

    SheetPart& data = writer.AddSheet("データ", 2);
    data.SetColumnWidth(1, 1, 24);
    data.SetColumnWidth(3, 4, 12);
    data.WriteCell(Plain, "A&B <C> \"D\" 'E' 日本語", 1);
    data.WriteText(Plain, RichText("m").Superscript("2"));
    data.NextRow();
    data.WriteCell(HeaderGreen, "x", 1);
    data.WriteCell(HeaderGreen, "y", 1);
    data.NextRow();
    for (const char* text : {"1.5", "-2e-07", "42", "nan", "inf", "", "12abc"}) data.WriteCell(Boxed, text, 0);
    for (int row = 0; row < 3; ++row) {
        data.NextRow();
        data.WriteNumber(Boxed, row * 24);
        data.WriteNumber(Boxed, row + 1);
    }
    data.NextRow();
    data.WriteCell(Boxed, "合計", 1);
    data.WriteFormulaCell("SUM(B4:B6)");
    data.NextRow();
    for (int style = 0; style < 10; ++style) data.WriteCell(style, CFormat("s%d", style), 1);
    for (int row = 9; row <= 12; ++row) {
        data.NextRow();
        data.WriteCell(Plain, "", 1);
    }
    data.MergeCells("A10:B11");
    data.MergeCells("C10:C12");
    data.MergeCells("D1");
    ChartPart& chart = writer.AddChart(3, 0, 10, 15, "推移");
    chart.AddSeries("$B$2", "$A$4:$A$6", "$B$4:$B$6", 0);
    chart.AddSeries("$A$1", "$A$2:$A$3", "$B$2:$B$3", 1, "表紙");
    chart.WriteAxes("EFPY", RichText("頻度 (").Superscript("-1").Append(")"), {"0", "48"}, {"1e-10", "nan"}, 1);
    ChartPart& untitled = writer.AddChart(3, 16, 10, 30, "");
    untitled.AddSeries("$B$2", "$A$4:$A$6", "$B$4:$B$6", 0);
    untitled.WriteAxes("x", "y", {}, {}, 0);
    writer.AddSheet("空", 0);
}

TEST(WorkbookWriter, AnIndependentReaderReadsBackEveryPart) {
    test::ScratchFolder folder;
    const std::string target = folder.File("fixture.xlsx");
    WorkbookWriter writer;
    WriteFixture(writer);
    std::string cause;
    ASSERT_TRUE(writer.Finish(target, cause)) << cause;
    // For a look at the fixture in a spreadsheet program.
    if (const char* keep = std::getenv("VORLIK_KEEP_FIXTURE")) fs::copy_file(target, keep, fs::copy_options::overwrite_existing);
    const test::ProcessOutcome check = test::CheckWithOpenpyxl("package", target);
    EXPECT_EQ(check.status, 0) << check.out << check.err;
    EXPECT_EQ(check.out, "");

    const auto entries = test::ReadZipEntries(target);
    ASSERT_FALSE(entries.empty());
    EXPECT_EQ(entries.front().first, "[Content_Types].xml");
    EXPECT_EQ(test::FilesStartingWith(folder.Path().string(), ".fixture.xlsx"), std::vector<std::string>());
}

// Finish run in a child process after setUp (dropping privileges, limiting file sizes); the cause comes back
// through a pipe. Returns the child's answer and cause.
std::pair<bool, std::string> FinishInChild(const std::string& target, const std::function<void()>& setUp) {
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) return {true, "pipe failed"};
    const pid_t pid = fork();
    if (pid == 0) {
        close(pipeEnds[0]);
        setUp();
        WorkbookWriter writer;
        SheetPart& sheet = writer.AddSheet("s", 0);
        // Numbers that deflate poorly, so the archive is far larger than any limit below.
        unsigned state = 12345;
        for (int i = 0; i < 20000; ++i) {
            state = state * 1103515245u + 12345u;
            sheet.WriteNumber(Plain, state);
        }
        std::string cause;
        const bool ok = writer.Finish(target, cause);
        const std::string message = (ok ? "1" : "0") + cause;
        (void)!write(pipeEnds[1], message.data(), message.size());
        _exit(0);
    }
    close(pipeEnds[1]);
    std::string message;
    char buffer[256];
    ssize_t count;
    while ((count = read(pipeEnds[0], buffer, sizeof buffer)) > 0) message.append(buffer, static_cast<size_t>(count));
    close(pipeEnds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    if (message.empty()) return {true, "the child said nothing"};
    return {message[0] == '1', message.substr(1)};
}

TEST(WorkbookWriter, AFailedFinishKeepsTheOldWorkbookAndLeavesNoTemporary) {
    test::ScratchFolder folder;
    chmod(folder.Path().c_str(), 0755);
    const std::string old = "old workbook bytes";
    struct Case {
        const char* name;
        std::string target;
        std::function<void()> setUp;
        std::string cause;
    };
    const std::string readOnly = folder.File("readonly");
    fs::create_directory(readOnly);
    test::WriteFile(readOnly + "/report.xlsx", old);
    chmod(readOnly.c_str(), 0555);
    const std::string limited = folder.File("limited");
    fs::create_directory(limited);
    test::WriteFile(limited + "/report.xlsx", old);
    const std::string held = folder.File("held");
    fs::create_directories(held + "/report.xlsx");
    const Case cases[] = {
        {"missing folder", folder.File("missing/report.xlsx"), [] {}, std::strerror(ENOENT)},
        {"name held by a folder", held + "/report.xlsx", [] {}, std::strerror(EISDIR)},
        {"read-only folder",
         readOnly + "/report.xlsx",
         [] {
             // Root writes into any folder: drop to an unprivileged user first.
             if (getuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(3);
         },
         std::strerror(EACCES)},
        {"write failing midway",
         limited + "/report.xlsx",
         [] {
             signal(SIGXFSZ, SIG_IGN);
             rlimit limit{4096, 4096};
             setrlimit(RLIMIT_FSIZE, &limit);
         },
         std::strerror(EFBIG)},
    };
    for (const Case& c : cases) {
        const auto [ok, cause] = FinishInChild(c.target, c.setUp);
        EXPECT_FALSE(ok) << c.name;
        EXPECT_EQ(cause, c.cause) << c.name;
        const std::string parent = fs::path(c.target).parent_path().string();
        EXPECT_EQ(test::FilesStartingWith(parent, ".report.xlsx"), std::vector<std::string>()) << c.name;
    }
    EXPECT_EQ(test::ReadFile(readOnly + "/report.xlsx"), old);
    EXPECT_EQ(test::ReadFile(limited + "/report.xlsx"), old);
    EXPECT_TRUE(fs::is_directory(held + "/report.xlsx"));
    EXPECT_FALSE(fs::exists(folder.File("missing")));
    chmod(readOnly.c_str(), 0755);

    // The same writer succeeds where nothing is in the way, replacing the old bytes.
    const auto [ok, cause] = FinishInChild(limited + "/report.xlsx", [] {});
    EXPECT_TRUE(ok) << cause;
    EXPECT_NE(test::ReadFile(limited + "/report.xlsx"), old);
    EXPECT_EQ(test::ReadZipEntries(limited + "/report.xlsx").front().first, "[Content_Types].xml");
}

}  // namespace
}  // namespace vorlik
