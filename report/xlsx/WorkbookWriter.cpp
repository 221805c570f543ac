#include "report/xlsx/WorkbookWriter.h"

#include <zip.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <functional>
#include <limits>
#include <stdexcept>

#include "platform/FileIO.h"
#include "platform/NumberText.h"

namespace vorlik {

namespace {

const char kDeclaration[] = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n";
const char kMainNs[] = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
const char kRelNs[] = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
const char kMcNs[] = "http://schemas.openxmlformats.org/markup-compatibility/2006";
const char kPackageRelNs[] = "http://schemas.openxmlformats.org/package/2006/relationships";
const char kContentTypesNs[] = "http://schemas.openxmlformats.org/package/2006/content-types";
const char kDrawingNs[] = "http://schemas.openxmlformats.org/drawingml/2006/spreadsheetDrawing";
const char kDrawingMainNs[] = "http://schemas.openxmlformats.org/drawingml/2006/main";
const char kChartNs[] = "http://schemas.openxmlformats.org/drawingml/2006/chart";
const char kChartExtensionNs[] = "http://schemas.microsoft.com/office/drawing/2015/06/chart";
const char kRelTypes[] = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";

constexpr int kEmuPerPixel = 9524;
constexpr int kAnchorOffset = 10000;

// A transparent 1 x 1 PNG for a picture whose bytes never came.
const char kBlankPng[] =
    "\x89\x50\x4e\x47\x0d\x0a\x1a\x0a\x00\x00\x00\x0d\x49\x48\x44\x52\x00\x00\x00\x01\x00\x00\x00\x01\x08\x06"
    "\x00\x00\x00\x1f\x15\xc4\x89\x00\x00\x00\x0d\x49\x44\x41\x54\x78\x9c\x63\xf8\xff\xff\x3f\x03\x00\x08\xfc"
    "\x02\xfe\xa7\x9a\xa0\xa0\x00\x00\x00\x00\x49\x45\x4e\x44\xae\x42\x60\x82";

std::string Relationship(const std::string& id, const char* type, const std::string& target) {
    return "<Relationship Id=\"" + id + "\" Type=\"" + kRelTypes + type + "\" Target=\"" + target + "\"/>";
}

std::string Override(const std::string& part, const char* contentType) {
    return "<Override PartName=\"" + part + "\" ContentType=\"" + contentType + "\"/>";
}

// Decodes one UTF-8 sequence at text[at]; returns its length, 0 when the bytes are not UTF-8.
size_t Utf8Length(const std::string& text, size_t at, char32_t& code) {
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    size_t length;
    if (lead < 0x80) {
        code = lead;
        return 1;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        code = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        code = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        code = lead & 0x07;
    } else {
        return 0;
    }
    if (at + length > text.size()) return 0;
    for (size_t i = 1; i < length; ++i) {
        if ((byte(at + i) & 0xC0) != 0x80) return 0;
        code = (code << 6) | (byte(at + i) & 0x3F);
    }
    const char32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (code < smallest[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
    return length;
}

const char kReplacement[] = "\xEF\xBF\xBD";

bool AllowedInXml(char32_t code) {
    if (code < 0x20) return code == 0x09 || code == 0x0A || code == 0x0D;
    return code != 0xFFFE && code != 0xFFFF;
}

// A run's text; blanks at either end are kept only when the element says so.
std::string TextElement(const char* tag, const std::string& text) {
    const bool edgeBlank =
        !text.empty() && (std::isspace(static_cast<unsigned char>(text.front())) ||
                          std::isspace(static_cast<unsigned char>(text.back())));
    return std::string("<") + tag + (edgeBlank ? " xml:space=\"preserve\">" : ">") + EscapeXml(text) + "</" +
           tag + ">";
}

// The runs of a cell: the first run opens the text, each raised or lowered run is followed by a plain one.
std::string CellRuns(const RichText& text) {
    static const char kRaised[] = "<rPr><vertAlign val=\"superscript\"/></rPr>";
    static const char kLowered[] = "<rPr><vertAlign val=\"subscript\"/></rPr>";
    std::string xml;
    std::string plain;
    for (const RichText::Run& run : text.Runs()) {
        if (run.position == RichText::Position::Normal) {
            plain += run.text;
            continue;
        }
        xml += "<r>" + TextElement("t", plain) + "</r>";
        plain.clear();
        xml += std::string("<r>") + (run.position == RichText::Position::Superscript ? kRaised : kLowered) +
               TextElement("t", run.text) + "</r>";
    }
    xml += "<r>" + TextElement("t", plain) + "</r>";
    return xml;
}

// The runs of a chart or axis title; size is "" for the chart title, else the run size attribute.
std::string TitleRuns(const RichText& text, const std::string& size) {
    const std::string plainProps = size.empty() ? "" : "<a:rPr" + size + "/>";
    std::string xml;
    std::string plain;
    for (const RichText::Run& run : text.Runs()) {
        if (run.position == RichText::Position::Normal) {
            plain += run.text;
            continue;
        }
        xml += "<a:r>" + plainProps + TextElement("a:t", plain) + "</a:r>";
        plain.clear();
        const char* baseline = run.position == RichText::Position::Superscript ? "30000" : "-25000";
        xml += "<a:r><a:rPr" + size + " baseline=\"" + baseline + "\"/>" + TextElement("a:t", run.text) + "</a:r>";
    }
    xml += "<a:r>" + plainProps + TextElement("a:t", plain) + "</a:r>";
    return xml;
}

std::string AnchorCell(int column, int row) {
    return CFormat("<xdr:col>%d</xdr:col><xdr:colOff>%d</xdr:colOff><xdr:row>%d</xdr:row><xdr:rowOff>%d</xdr:rowOff>",
                   column, kAnchorOffset, row, kAnchorOffset);
}

// A cell reference such as "$A$3" or "B12" (1-based column and row); false for any other text. Columns and
// rows past the grid are read as they are, up to six letters and ten digits.
bool ParseCell(const std::string& text, long long& column, long long& row) {
    size_t i = 0;
    if (i < text.size() && text[i] == '$') ++i;
    const size_t letters = i;
    column = 0;
    while (i < text.size() && text[i] >= 'A' && text[i] <= 'Z') column = column * 26 + (text[i++] - 'A' + 1);
    if (i == letters || i - letters > 6) return false;
    if (i < text.size() && text[i] == '$') ++i;
    const size_t digits = i;
    row = 0;
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) row = row * 10 + (text[i++] - '0');
    return i > digits && i - digits <= 10 && i == text.size();
}

bool InsideGrid(long long column, long long row) {
    return column >= 1 && column <= kGridColumns && row >= 1 && row <= kGridRows;
}

// The corners of a range such as "$A$3:$A$51" (1-based); false for any other text.
struct CellRange {
    long long fromColumn = 0, fromRow = 0, toColumn = 0, toRow = 0;
};
bool ParseRange(const std::string& range, CellRange& out) {
    const size_t colon = range.find(':');
    if (colon == std::string::npos) return false;
    return ParseCell(range.substr(0, colon), out.fromColumn, out.fromRow) &&
           ParseCell(range.substr(colon + 1), out.toColumn, out.toRow);
}

// A range cut at the edge of the grid: false when it begins past it; a range of another form stays as it is.
bool ClipToGrid(std::string& range) {
    CellRange r;
    if (!ParseRange(range, r)) return true;
    if (!InsideGrid(r.fromColumn, r.fromRow)) return false;
    if (r.toColumn <= kGridColumns && r.toRow <= kGridRows) return true;
    const int column = static_cast<int>(std::min<long long>(r.toColumn, kGridColumns));
    const int row = static_cast<int>(std::min<long long>(r.toRow, kGridRows));
    range = range.substr(0, range.find(':') + 1) + "$" + ColumnName(column) + "$" + std::to_string(row);
    return true;
}

// A range whose end lies before its start holds no cell; a spreadsheet program reads it as the cells between
// both ends, so a series over it would draw whatever stands there.
bool IsReversedRange(const std::string& range) {
    CellRange r;
    return ParseRange(range, r) && (r.toColumn < r.fromColumn || r.toRow < r.fromRow);
}

// True when some position of the two ranges holds a number in both, as a scatter series needs to draw a
// point; the cells of each range are taken row by row. A range of another form counts as holding numbers.
bool DrawsAPoint(const NumberCells& numbers, const std::string& xRange, const std::string& yRange) {
    CellRange x, y;
    if (!ParseRange(xRange, x) || !ParseRange(yRange, y)) return true;
    const long long xWidth = x.toColumn - x.fromColumn + 1, yWidth = y.toColumn - y.fromColumn + 1;
    const long long count = std::min(xWidth * (x.toRow - x.fromRow + 1), yWidth * (y.toRow - y.fromRow + 1));
    for (long long k = 0; k < count; ++k) {
        // Rows only grow along a range: past the last row with a number, no later position has one.
        if (x.fromRow + k / xWidth > numbers.LastRow() || y.fromRow + k / yWidth > numbers.LastRow()) break;
        if (numbers.Has(static_cast<int>(x.fromColumn + k % xWidth), static_cast<int>(x.fromRow + k / xWidth)) &&
            numbers.Has(static_cast<int>(y.fromColumn + k % yWidth), static_cast<int>(y.fromRow + k / yWidth)))
            return true;
    }
    return false;
}

// Line colours of a chart's series by their index (a series written without line properties is drawn as no
// line by some spreadsheet programs); sixteen, so that the thirteen transients of the sample differ on the
// conditional-probability charts by colour alone.
const char* const kSeriesColours[] = {"1F4E9A", "E0661A", "2E8B3A", "C8202E", "7A4DB0", "8B5A2B",
                                      "D9479B", "5F5F5F", "A3A017", "1A9FB8", "6FA8DC", "F2B705",
                                      "00897B", "9C1A5C", "7CB342", "000000"};
// Past the colours, the same colours again with the next dash pattern, the most distinct first; past the
// patterns, with the next marker symbol.
const char* const kSeriesDashes[] = {"solid",   "dash",      "sysDot",        "dashDot", "lgDash",    "lgDashDotDot",
                                     "sysDash", "lgDashDot", "sysDashDotDot", "dot",     "sysDashDot"};
const char* const kSeriesMarkers[] = {"none", "circle", "square", "diamond", "triangle",
                                      "x",    "star",   "plus",   "dash",    "dot"};
constexpr int kSeriesLineWidth = 19050;  // EMU, 1.5 point
constexpr int kMarkerLineWidth = 9525;   // EMU, 0.75 point

const char kWhiteFill[] = "<c:spPr><a:solidFill><a:srgbClr val=\"FFFFFF\"/></a:solidFill></c:spPr>";

std::string SheetReference(const std::string& sheetName, const std::string& reference) {
    std::string quoted;
    for (char c : ToUtf8(sheetName)) {
        quoted += c;
        if (c == '\'') quoted += '\'';
    }
    return EscapeXml("'" + quoted + "'!" + reference);
}

}  // namespace

std::string ColumnName(int column) {
    std::string name;
    while (column > 0) {
        int r = column % 26;
        column /= 26;
        if (r == 0) {
            r = 26;
            column -= 1;
        }
        name.insert(name.begin(), static_cast<char>('A' + r - 1));
    }
    return name;
}

std::string ToUtf8(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (size_t at = 0; at < text.size();) {
        char32_t code = 0;
        const size_t length = Utf8Length(text, at, code);
        if (length == 0) {
            out += kReplacement;
            ++at;
        } else {
            out.append(text, at, length);
            at += length;
        }
    }
    return out;
}

namespace {

// Appends the escaped text to out.
void AppendEscaped(std::string& out, const std::string& text) {
    for (size_t at = 0; at < text.size();) {
        const unsigned char byte = static_cast<unsigned char>(text[at]);
        if (byte >= 0x20 && byte < 0x80 && byte != '&' && byte != '<' && byte != '>' && byte != '"' && byte != '\'') {
            // A stretch of ordinary ASCII goes over in one piece.
            size_t end = at + 1;
            while (end < text.size()) {
                const unsigned char next = static_cast<unsigned char>(text[end]);
                if (next < 0x20 || next >= 0x80 || next == '&' || next == '<' || next == '>' || next == '"' ||
                    next == '\'')
                    break;
                ++end;
            }
            out.append(text, at, end - at);
            at = end;
            continue;
        }
        char32_t code = 0;
        const size_t length = Utf8Length(text, at, code);
        if (length == 0) {
            out += kReplacement;
            ++at;
            continue;
        }
        switch (code) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            case '\'': out += "&apos;"; break;
            default:
                if (AllowedInXml(code)) out.append(text, at, length);
                else out += kReplacement;
        }
        at += length;
    }
}

// Byte length of the longest head of text that fits in budget UTF-16 units, counted as the escaper writes
// them (a byte that is not UTF-8 becomes one U+FFFD); budget is reduced by what the head takes. A character
// is never split.
size_t HeadWithin(const std::string& text, size_t& budget) {
    size_t at = 0;
    while (at < text.size()) {
        char32_t code = 0;
        const size_t length = Utf8Length(text, at, code);
        const size_t units = length == 4 ? 2 : 1;
        if (units > budget) break;
        budget -= units;
        at += length == 0 ? 1 : length;
    }
    return at;
}

bool HasEdgeBlank(const std::string& text) {
    return !text.empty() && (std::isspace(static_cast<unsigned char>(text.front())) ||
                             std::isspace(static_cast<unsigned char>(text.back())));
}

}  // namespace

std::string EscapeXml(const std::string& text) {
    std::string out;
    out.reserve(text.size() + text.size() / 8);
    AppendEscaped(out, text);
    return out;
}

bool IsFiniteNumberText(const std::string& text) {
    size_t i = 0;
    const size_t n = text.size();
    if (i < n && (text[i] == '+' || text[i] == '-')) ++i;
    size_t digits = 0;
    while (i < n && std::isdigit(static_cast<unsigned char>(text[i]))) ++i, ++digits;
    if (i < n && text[i] == '.') {
        ++i;
        while (i < n && std::isdigit(static_cast<unsigned char>(text[i]))) ++i, ++digits;
    }
    if (digits == 0) return false;
    if (i < n && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < n && (text[i] == '+' || text[i] == '-')) ++i;
        size_t exponent = 0;
        while (i < n && std::isdigit(static_cast<unsigned char>(text[i]))) ++i, ++exponent;
        if (exponent == 0) return false;
    }
    return i == n && std::isfinite(CAtof(text));
}

std::string CellNumberText(double value) { return std::isfinite(value) ? FormatExact(value) : std::string(); }

// RichText ------------------------------------------------------------------------------------------------

RichText::RichText(std::string text) { runs_.push_back({Position::Normal, std::move(text)}); }
RichText::RichText(const char* text) : RichText(std::string(text ? text : "")) {}

RichText& RichText::Append(const std::string& text) {
    runs_.push_back({Position::Normal, text});
    return *this;
}
RichText& RichText::Superscript(const std::string& text) {
    runs_.push_back({Position::Superscript, text});
    return *this;
}
RichText& RichText::Subscript(const std::string& text) {
    runs_.push_back({Position::Subscript, text});
    return *this;
}

bool RichText::Empty() const {
    for (const Run& run : runs_)
        if (!run.text.empty()) return false;
    return true;
}

std::string RichText::PlainText() const {
    std::string text;
    for (const Run& run : runs_) text += run.text;
    return text;
}

// ChartPart -----------------------------------------------------------------------------------------------

ChartPart::ChartPart(int number, RichText title, std::string sheetName)
    : number_(number), title_(std::move(title)), sheetName_(std::move(sheetName)) {}

void ChartPart::AddSeries(const std::string& nameReference, const std::string& xRange, const std::string& yRange,
                          int index, const std::string& sheetName) {
    if (IsReversedRange(xRange) || IsReversedRange(yRange)) return;
    long long column = 0, row = 0;
    if (ParseCell(nameReference, column, row) && !InsideGrid(column, row)) return;
    std::string x = xRange, y = yRange;
    if (!ClipToGrid(x) || !ClipToGrid(y)) return;
    series_.push_back({nameReference, x, y, sheetName.empty() ? sheetName_ : sheetName, index});
}

SeriesLook SeriesLookOf(int index) {
    constexpr int colours = sizeof kSeriesColours / sizeof kSeriesColours[0];
    constexpr int dashes = sizeof kSeriesDashes / sizeof kSeriesDashes[0];
    constexpr int markers = sizeof kSeriesMarkers / sizeof kSeriesMarkers[0];
    constexpr int looks = colours * dashes * markers;
    const int n = (index % looks + looks) % looks;
    return {kSeriesColours[n % colours], kSeriesDashes[n / colours % dashes], kSeriesMarkers[n / (colours * dashes)]};
}

namespace {

std::string SeriesXml(const std::string& name, const std::string& x, const std::string& y, const std::string& sheet,
                      int index) {
    const SeriesLook look = SeriesLookOf(index);
    const std::string fill = "<a:solidFill><a:srgbClr val=\"" + look.colour + "\"/></a:solidFill>";
    std::string xml = CFormat("<c:ser><c:idx val=\"%d\"/><c:order val=\"%d\"/>", index, index);
    xml += "<c:tx><c:strRef><c:f>" + SheetReference(sheet, name) + "</c:f></c:strRef></c:tx>";
    xml += CFormat("<c:spPr><a:ln w=\"%d\">", kSeriesLineWidth) + fill + "<a:prstDash val=\"" + look.dash +
           "\"/></a:ln></c:spPr>";
    if (look.marker == "none") {
        xml += "<c:marker><c:symbol val=\"none\"/></c:marker>";
    } else {
        xml += "<c:marker><c:symbol val=\"" + look.marker + "\"/><c:size val=\"5\"/><c:spPr>" + fill +
               CFormat("<a:ln w=\"%d\">", kMarkerLineWidth) + fill + "</a:ln></c:spPr></c:marker>";
    }
    xml += "<c:xVal><c:numRef><c:f>" + SheetReference(sheet, x) + "</c:f></c:numRef></c:xVal>";
    xml += "<c:yVal><c:numRef><c:f>" + SheetReference(sheet, y) + "</c:f></c:numRef></c:yVal>";
    return xml + "<c:smooth val=\"0\"/></c:ser>";
}

}  // namespace

void ChartPart::WriteAxes(const RichText& xTitle, const RichText& yTitle, const AxisBounds& x, const AxisBounds& y,
                          int yScientific) {
    const int bottom = number_ * 100;
    const int left = number_ * 100 + 80;
    const auto scaling = [](const AxisBounds& bounds) {
        std::string xml = "<c:scaling><c:orientation val=\"minMax\"/>";
        if (IsFiniteNumberText(bounds.maximum)) xml += "<c:max val=\"" + bounds.maximum + "\"/>";
        if (IsFiniteNumberText(bounds.minimum)) xml += "<c:min val=\"" + bounds.minimum + "\"/>";
        return xml + "</c:scaling>";
    };
    const auto title = [](const RichText& text, const char* rotation) {
        return std::string("<c:title><c:tx><c:rich><a:bodyPr rot=\"") + rotation +
               "\" spcFirstLastPara=\"1\" vertOverflow=\"ellipsis\" vert=\"horz\" wrap=\"square\" anchor=\"ctr\" "
               "anchorCtr=\"1\"/><a:p>" +
               TitleRuns(text, " sz=\"1200\"") + "</a:p></c:rich></c:tx><c:overlay val=\"0\"/></c:title>";
    };
    const auto crossing = [](int other) {
        return CFormat("<c:crossAx val=\"%d\"/><c:crosses val=\"autoZero\"/><c:crossBetween val=\"midCat\"/>",
                       other);
    };
    axes_ = "<c:dLbls><c:showLegendKey val=\"0\"/><c:showVal val=\"0\"/><c:showCatName val=\"0\"/>"
            "<c:showSerName val=\"0\"/><c:showPercent val=\"0\"/><c:showBubbleSize val=\"0\"/></c:dLbls>";
    axes_ += CFormat("<c:axId val=\"%d\"/><c:axId val=\"%d\"/></c:scatterChart>", bottom, left);
    axes_ += CFormat("<c:valAx><c:axId val=\"%d\"/>", bottom) + scaling(x) +
             "<c:delete val=\"0\"/><c:axPos val=\"b\"/>" + title(xTitle, "0") + crossing(left) + "</c:valAx>";
    axes_ += CFormat("<c:valAx><c:axId val=\"%d\"/>", left) + scaling(y) + "<c:delete val=\"0\"/><c:axPos val=\"l\"/>" +
             title(yTitle, "-5400000") +
             (yScientific ? "<c:numFmt formatCode=\"0.0E+00\" sourceLinked=\"0\"/>" : "") + crossing(bottom) +
             "</c:valAx>";
}

std::string ChartPart::Xml(const std::function<const NumberCells*(const std::string&)>& numbersOf) const {
    std::string xml = kDeclaration;
    xml += std::string("<c:chartSpace xmlns:c=\"") + kChartNs + "\" xmlns:a=\"" + kDrawingMainNs + "\" xmlns:r=\"" +
           kRelNs + "\" xmlns:c16r2=\"" + kChartExtensionNs + "\"><c:roundedCorners val=\"0\"/><c:chart>";
    if (!title_.Empty()) {
        xml += "<c:title><c:tx><c:rich><a:bodyPr rot=\"0\" spcFirstLastPara=\"1\" vertOverflow=\"ellipsis\" "
               "vert=\"horz\" wrap=\"square\" anchor=\"ctr\" anchorCtr=\"1\"/><a:lstStyle/><a:p><a:pPr><a:defRPr "
               "sz=\"1400\" b=\"0\"/></a:pPr>" +
               TitleRuns(title_, "") +
               "</a:p></c:rich></c:tx><c:overlay val=\"0\"/></c:title><c:autoTitleDeleted val=\"0\"/>";
    } else {
        xml += "<c:autoTitleDeleted val=\"1\"/>";
    }
    xml += "<c:plotArea><c:layout/><c:scatterChart><c:scatterStyle val=\"lineMarker\"/><c:varyColors val=\"0\"/>";
    for (const Series& series : series_) {
        const NumberCells* numbers = numbersOf ? numbersOf(series.sheet) : nullptr;
        if (numbers && !DrawsAPoint(*numbers, series.x, series.y)) continue;
        xml += SeriesXml(series.name, series.x, series.y, series.sheet, series.index);
    }
    if (axes_.empty()) {
        // Axes never written: both axes with automatic scaling and no titles, so the chart stays readable.
        ChartPart copy(*this);
        copy.WriteAxes(RichText(), RichText(), AxisBounds(), AxisBounds(), 0);
        xml += copy.axes_;
    } else {
        xml += axes_;
    }
    // Without a fill the chart is transparent and the cells beneath show through its titles.
    xml += kWhiteFill;
    // Blank cells leave a gap, the usual default of scatter charts; some programs take them as zero when the
    // chart does not say so, and would draw an empty table column as a line along zero.
    xml += "</c:plotArea><c:legend><c:legendPos val=\"t\"/><c:overlay val=\"0\"/></c:legend>"
           "<c:dispBlanksAs val=\"gap\"/></c:chart>";
    xml += kWhiteFill;
    xml += "</c:chartSpace>";
    return xml;
}

// NumberCells ---------------------------------------------------------------------------------------------

void NumberCells::Mark(int column, int row) {
    if (column < 1) return;
    lastRow_ = std::max(lastRow_, row);
    if (runs_.size() < static_cast<size_t>(column)) runs_.resize(static_cast<size_t>(column));
    auto& runs = runs_[static_cast<size_t>(column) - 1];
    if (!runs.empty() && runs.back().second + 1 >= row) runs.back().second = std::max(runs.back().second, row);
    else runs.emplace_back(row, row);
}

bool NumberCells::Has(int column, int row) const {
    if (column < 1 || static_cast<size_t>(column) > runs_.size()) return false;
    const auto& runs = runs_[static_cast<size_t>(column) - 1];
    // The first run that ends at or after row.
    const auto it = std::lower_bound(runs.begin(), runs.end(), row,
                                     [](const std::pair<int, int>& run, int r) { return run.second < r; });
    return it != runs.end() && it->first <= row;
}

// SheetPart -----------------------------------------------------------------------------------------------

SheetPart::SheetPart(int number, std::string name, int headerRows)
    : number_(number), name_(std::move(name)), headerRows_(headerRows) {}

void SheetPart::BeginRowElement() {
    if (rows_ > kGridRows) return;
    rowText_ = std::to_string(rows_);
    data_ += "<row r=\"";
    data_ += rowText_;
    data_ += '"';
    rowAttributes_ = data_.size();
    data_ += '>';
    rowElementOpen_ = true;
}

void SheetPart::OpenRowForCell() {
    if (!rowOpen_) {
        if (rows_ == 0) rows_ = 1;
        BeginRowElement();
        rowOpen_ = true;
        column_ = 0;
    }
}

void SheetPart::NextRow() {
    OpenRowForCell();
    // Past the grid a row costs nothing; a writer that never stops must still not overflow the count.
    if (rows_ < std::numeric_limits<int>::max()) SkipToRow(rows_ + 1);
}

void SheetPart::SkipToRow(int row) {
    OpenRowForCell();
    if (row <= rows_) return;
    if (rowElementOpen_) {
        data_ += "</row>";
        rowElementOpen_ = false;
    }
    rows_ = row;
    BeginRowElement();
    column_ = 0;
}

void SheetPart::SetRowHeight(double points) {
    OpenRowForCell();
    if (!rowElementOpen_) return;
    data_.insert(rowAttributes_, " ht=\"" + FormatExact(points) + "\" customHeight=\"1\"");
}

void SheetPart::LeaveOut(long long row, long long column) {
    lastRowLeftOut_ = std::max(lastRowLeftOut_, row);
    lastColumnLeftOut_ = std::max(lastColumnLeftOut_, column);
}

GridCut SheetPart::Cut() const {
    return {name_, std::max(0LL, lastRowLeftOut_ - kGridRows), std::max(0LL, lastColumnLeftOut_ - kGridColumns),
            cellsLeftOut_, objectsLeftOut_};
}

bool SheetPart::OpenCell(int style) {
    OpenRowForCell();
    ++column_;
    if (!rowElementOpen_ || column_ > kGridColumns) {
        ++cellsLeftOut_;
        LeaveOut(rows_, column_);
        return false;
    }
    if (static_cast<size_t>(column_) > columnNames_.size()) columnNames_.push_back(ColumnName(column_));
    data_ += "<c r=\"";
    data_ += columnNames_[static_cast<size_t>(column_) - 1];
    data_ += rowText_;
    data_ += "\" s=\"";
    data_ += std::to_string(style);
    data_ += '"';
    return true;
}

void SheetPart::WriteCell(int style, const std::string& text, int isText) {
    if (isText == 0) {
        if (IsFiniteNumberText(text)) {
            if (!OpenCell(style)) return;
            MarkNumber();
            data_ += "><v>" + text + "</v></c>";
            return;
        }
        std::string lower;
        for (char c : text) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        const size_t start = lower.find_first_not_of("+-");
        const std::string word = start == std::string::npos ? std::string() : lower.substr(start);
        if (text.empty() || word == "nan" || word == "inf" || word == "infinity" || word.rfind("nan(", 0) == 0) {
            WriteEmpty(style);
            return;
        }
    }
    // A UTF-8 text never has more UTF-16 units than bytes, so only a long one needs counting.
    if (text.size() > CellTextLimit) {
        size_t budget = CellTextLimit;
        const size_t head = HeadWithin(text, budget);
        if (head < text.size()) {
            WriteCell(style, text.substr(0, head), 1);
            return;
        }
    }
    if (!OpenCell(style)) return;
    data_ += HasEdgeBlank(text) ? " t=\"inlineStr\"><is><r><t xml:space=\"preserve\">" : " t=\"inlineStr\"><is><r><t>";
    AppendEscaped(data_, text);
    data_ += "</t></r></is></c>";
}

void SheetPart::WriteText(int style, const RichText& text) {
    if (!OpenCell(style)) return;
    // The cell limit holds for all runs together; runs past it are dropped.
    RichText kept;
    size_t budget = CellTextLimit;
    for (const RichText::Run& run : text.Runs()) {
        const size_t head = HeadWithin(run.text, budget);
        if (run.position == RichText::Position::Superscript) kept.Superscript(run.text.substr(0, head));
        else if (run.position == RichText::Position::Subscript) kept.Subscript(run.text.substr(0, head));
        else kept.Append(run.text.substr(0, head));
        if (head < run.text.size()) break;
    }
    data_ += " t=\"inlineStr\"><is>" + CellRuns(kept) + "</is></c>";
}

void SheetPart::WriteNumber(int style, double value) {
    if (!std::isfinite(value)) {
        WriteEmpty(style);
        return;
    }
    if (!OpenCell(style)) return;
    MarkNumber();
    data_ += "><v>" + FormatExact(value) + "</v></c>";
}

void SheetPart::WriteEmpty(int style) {
    if (!OpenCell(style)) return;
    data_ += "/>";
}

void SheetPart::WriteFormulaCell(const std::string& formula) {
    if (!OpenCell(Boxed)) return;
    MarkNumber();  // what it computes may be a number
    data_ += "><f>" + EscapeXml(formula) + "</f></c>";
}

void SheetPart::SetColumnWidth(int first, int last, int width) {
    last = std::min(last, kGridColumns);
    if (first < 1 || last < first) return;
    columns_ += CFormat("<col min=\"%d\" max=\"%d\" width=\"%d\" bestFit=\"1\" customWidth=\"1\"/>", first, last,
                        width);
}

bool SheetPart::MergeCells(const std::string& range) {
    // Two cell references in letters and digits, different from each other.
    const size_t colon = range.find(':');
    if (colon == std::string::npos) return false;
    const auto isCell = [](const std::string& cell) {
        size_t i = 0;
        while (i < cell.size() && cell[i] >= 'A' && cell[i] <= 'Z') ++i;
        if (i == 0 || i > 3 || i == cell.size() || cell[i] == '0' || cell.size() - i > 10) return false;
        for (size_t j = i; j < cell.size(); ++j)
            if (!std::isdigit(static_cast<unsigned char>(cell[j]))) return false;
        return true;
    };
    const std::string from = range.substr(0, colon), to = range.substr(colon + 1);
    if (!isCell(from) || !isCell(to) || from == to) return false;
    long long fromColumn = 0, fromRow = 0, toColumn = 0, toRow = 0;
    ParseCell(from, fromColumn, fromRow);
    ParseCell(to, toColumn, toRow);
    if (!InsideGrid(fromColumn, fromRow)) return false;
    if (toColumn <= kGridColumns && toRow <= kGridRows) {
        merges_ += "<mergeCell ref=\"" + range + "\"/>";
        return true;
    }
    toColumn = std::min<long long>(toColumn, kGridColumns);
    toRow = std::min<long long>(toRow, kGridRows);
    if (toColumn == fromColumn && toRow == fromRow) return false;
    merges_ += "<mergeCell ref=\"" + from + ":" + ColumnName(static_cast<int>(toColumn)) + std::to_string(toRow) + "\"/>";
    return true;
}

std::string SheetPart::Xml(bool hasDrawing) const {
    std::string head = kDeclaration;
    head += std::string("<worksheet xmlns=\"") + kMainNs + "\" xmlns:r=\"" + kRelNs + "\" xmlns:mc=\"" + kMcNs + "\">";
    if (headerRows_ > 0) {
        head += "<sheetViews><sheetView tabSelected=\"1\" workbookViewId=\"0\">" +
                CFormat("<pane ySplit=\"%d\" topLeftCell=\"A%d\" activePane=\"bottomLeft\"/>", (headerRows_ + 1) * 380,
                        headerRows_ + 1) +
                "<selection pane=\"bottomLeft\"/></sheetView></sheetViews>";
    }
    if (!columns_.empty()) head += "<cols>" + columns_ + "</cols>";
    std::string tail;
    if (data_.empty()) head += "<sheetData/>";
    else {
        head += "<sheetData>";
        tail = rowElementOpen_ ? "</row></sheetData>" : "</sheetData>";
    }
    if (!merges_.empty()) tail += "<mergeCells>" + merges_ + "</mergeCells>";
    if (hasDrawing) tail += CFormat("<drawing r:id=\"rId%d\"/>", number_);
    tail += "</worksheet>";
    // The rows may run to a hundred megabytes: one allocation, one copy.
    std::string xml;
    xml.reserve(head.size() + data_.size() + tail.size());
    xml += head;
    xml += data_;
    xml += tail;
    return xml;
}

std::string SheetPart::RelationshipsXml(bool hasDrawing) const {
    std::string xml = kDeclaration;
    xml += std::string("<Relationships xmlns=\"") + kPackageRelNs + "\">";
    if (hasDrawing)
        xml += Relationship(CFormat("rId%d", number_), "drawing", CFormat("../drawings/drawing%d.xml", number_));
    return xml + "</Relationships>";
}

// WorkbookWriter ------------------------------------------------------------------------------------------

struct WorkbookWriter::Drawing {
    std::string anchors;
    std::string relationships;
    std::vector<std::unique_ptr<ChartPart>> charts;
};

WorkbookWriter::WorkbookWriter() = default;
WorkbookWriter::~WorkbookWriter() = default;

SheetPart& WorkbookWriter::AddSheet(const std::string& name, int headerRows) {
    CloseSheet();
    ++sheetCount_;
    sheetNames_.push_back(name);
    sheet_.reset(new SheetPart(sheetCount_, name, headerRows));
    return *sheet_;
}

WorkbookWriter::Drawing& WorkbookWriter::CurrentDrawing() {
    if (!sheet_) throw std::logic_error("a drawing object needs an open sheet");
    if (!drawing_) drawing_ = std::make_unique<Drawing>();
    return *drawing_;
}

int WorkbookWriter::AddPicture(int column, int row, int widthPx, int heightPx) {
    if (sheet_ && (column >= kGridColumns || row >= kGridRows)) {
        ++sheet_->objectsLeftOut_;
        sheet_->LeaveOut(row + 1LL, column + 1LL);
        return 0;
    }
    Drawing& drawing = CurrentDrawing();
    const int k = ++objectCount_;
    drawing.anchors += "<xdr:oneCellAnchor><xdr:from>" + AnchorCell(column, row) + "</xdr:from>" +
                       CFormat("<xdr:ext cx=\"%lld\" cy=\"%lld\"/>", static_cast<long long>(widthPx) * kEmuPerPixel,
                               static_cast<long long>(heightPx) * kEmuPerPixel) +
                       "<xdr:pic><xdr:nvPicPr>" + CFormat("<xdr:cNvPr id=\"%d2\" name=\"figure %d\"/>", k, k) +
                       "<xdr:cNvPicPr><a:picLocks noChangeAspect=\"1\" noChangeArrowheads=\"1\"/></xdr:cNvPicPr>"
                       "</xdr:nvPicPr><xdr:blipFill><a:blip xmlns:r=\"" +
                       kRelNs + CFormat("\" r:embed=\"rId%d\"/>", k) +
                       "<a:srcRect/><a:stretch><a:fillRect/></a:stretch></xdr:blipFill><xdr:spPr bwMode=\"auto\">"
                       "<a:xfrm><a:off x=\"0\" y=\"0\"/><a:ext cx=\"0\" cy=\"0\"/></a:xfrm><a:prstGeom prst=\"rect\">"
                       "<a:avLst/></a:prstGeom><a:noFill/><a:ln><a:solidFill><a:schemeClr val=\"accent1\"/>"
                       "</a:solidFill></a:ln></xdr:spPr></xdr:pic><xdr:clientData/></xdr:oneCellAnchor>";
    drawing.relationships += Relationship(CFormat("rId%d", k), "image", CFormat("../media/image%d.png", k));
    pictures_.push_back({k, std::string()});
    return k;
}

void WorkbookWriter::SetPicture(int objectNumber, std::string pngBytes) {
    for (Picture& picture : pictures_)
        if (picture.number == objectNumber) picture.bytes = std::move(pngBytes);
}

ChartPart& WorkbookWriter::AddChart(int fromColumn, int fromRow, int toColumn, int toRow, const RichText& title) {
    if (sheet_ && (fromColumn >= kGridColumns || fromRow >= kGridRows)) {
        ++sheet_->objectsLeftOut_;
        sheet_->LeaveOut(fromRow + 1LL, fromColumn + 1LL);
        unplacedCharts_.emplace_back(new ChartPart(0, title, sheet_->Name()));
        return *unplacedCharts_.back();
    }
    toColumn = std::min(toColumn, kGridColumns - 1);
    toRow = std::min(toRow, kGridRows - 1);
    Drawing& drawing = CurrentDrawing();
    const int k = ++objectCount_;
    drawing.anchors += "<xdr:twoCellAnchor><xdr:from>" + AnchorCell(fromColumn, fromRow) + "</xdr:from><xdr:to>" +
                       AnchorCell(toColumn, toRow) + "</xdr:to><xdr:graphicFrame><xdr:nvGraphicFramePr>" +
                       CFormat("<xdr:cNvPr id=\"%d\" name=\"chart %d\"/>", k, k) +
                       "<xdr:cNvGraphicFramePr/></xdr:nvGraphicFramePr><xdr:xfrm><a:off x=\"0\" y=\"0\"/>"
                       "<a:ext cx=\"0\" cy=\"0\"/></xdr:xfrm><a:graphic><a:graphicData uri=\"" +
                       kChartNs + "\"><c:chart xmlns:c=\"" + kChartNs + "\" xmlns:r=\"" + kRelNs +
                       CFormat("\" r:id=\"rId%d\"/>", k) +
                       "</a:graphicData></a:graphic></xdr:graphicFrame><xdr:clientData/></xdr:twoCellAnchor>";
    drawing.relationships += Relationship(CFormat("rId%d", k), "chart", CFormat("../charts/chart%d.xml", k));
    drawing.charts.emplace_back(new ChartPart(k, title, sheet_->Name()));
    chartNumbers_.push_back(k);
    return *drawing.charts.back();
}

void WorkbookWriter::CloseSheet() {
    if (!sheet_) return;
    const int n = sheet_->Number();
    const bool hasDrawing = drawing_ != nullptr;
    parts_.emplace_back(CFormat("xl/worksheets/sheet%d.xml", n), sheet_->Xml(hasDrawing));
    sheet_->data_.clear();
    sheet_->data_.shrink_to_fit();
    parts_.emplace_back(CFormat("xl/worksheets/_rels/sheet%d.xml.rels", n), sheet_->RelationshipsXml(hasDrawing));
    if (hasDrawing) {
        drawingSheets_.push_back(n);
        parts_.emplace_back(CFormat("xl/drawings/drawing%d.xml", n),
                            std::string(kDeclaration) + "<xdr:wsDr xmlns:xdr=\"" + kDrawingNs + "\" xmlns:a=\"" +
                                kDrawingMainNs + "\">" + drawing_->anchors + "</xdr:wsDr>");
        parts_.emplace_back(CFormat("xl/drawings/_rels/drawing%d.xml.rels", n),
                            std::string(kDeclaration) + "<Relationships xmlns=\"" + kPackageRelNs + "\">" +
                                drawing_->relationships + "</Relationships>");
        const auto numbersOf = [this](const std::string& name) -> const NumberCells* {
            if (name == sheet_->Name()) return &sheet_->numbers_;
            for (const auto& [sheetName, numbers] : sheetNumbers_)
                if (sheetName == name) return &numbers;
            return nullptr;
        };
        for (const auto& chart : drawing_->charts) {
            const int k = chart->Number();
            parts_.emplace_back(CFormat("xl/charts/chart%d.xml", k), chart->Xml(numbersOf));
            parts_.emplace_back(CFormat("xl/charts/_rels/chart%d.xml.rels", k),
                                std::string(kDeclaration) + "<Relationships xmlns=\"" + kPackageRelNs + "\"/>");
        }
    }
    drawing_.reset();
    unplacedCharts_.clear();
    if (sheet_->IsCut()) cuts_.push_back(sheet_->Cut());
    sheetNumbers_.emplace_back(sheet_->Name(), std::move(sheet_->numbers_));
    sheet_.reset();
}

std::string WorkbookWriter::ContentTypesXml() const {
    std::string xml = kDeclaration;
    xml += std::string("<Types xmlns=\"") + kContentTypesNs + "\">" +
           "<Default Extension=\"png\" ContentType=\"image/png\"/>"
           "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
           "<Default Extension=\"xml\" ContentType=\"application/xml\"/>" +
           Override("/xl/styles.xml", "application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml") +
           Override("/xl/theme/theme1.xml", "application/vnd.openxmlformats-officedocument.theme+xml") +
           Override("/xl/workbook.xml", "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml");
    // In the order the parts were begun: each sheet, then the drawing and charts of that sheet.
    size_t drawing = 0;
    for (int n = 1; n <= sheetCount_; ++n) {
        xml += Override(CFormat("/xl/worksheets/sheet%d.xml", n),
                        "application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml");
        if (drawing < drawingSheets_.size() && drawingSheets_[drawing] == n) {
            ++drawing;
            xml += Override(CFormat("/xl/drawings/drawing%d.xml", n),
                            "application/vnd.openxmlformats-officedocument.drawing+xml");
        }
    }
    for (int k : chartNumbers_)
        xml += Override(CFormat("/xl/charts/chart%d.xml", k),
                        "application/vnd.openxmlformats-officedocument.drawingml.chart+xml");
    return xml + "</Types>";
}

std::string WorkbookWriter::WorkbookXml() const {
    std::string xml = kDeclaration;
    xml += std::string("<workbook xmlns=\"") + kMainNs + "\" xmlns:r=\"" + kRelNs + "\" xmlns:mc=\"" + kMcNs +
           "\"><sheets>";
    for (size_t i = 0; i < sheetNames_.size(); ++i) {
        const int n = static_cast<int>(i) + 1;
        xml += "<sheet name=\"" + EscapeXml(ToUtf8(sheetNames_[i])) + "\" " +
               CFormat("sheetId=\"%d\" r:id=\"rId%d\"/>", n, n);
    }
    return xml + "</sheets></workbook>";
}

std::string WorkbookWriter::WorkbookRelationshipsXml() const {
    std::string xml = kDeclaration;
    xml += std::string("<Relationships xmlns=\"") + kPackageRelNs + "\">";
    for (int n = 1; n <= sheetCount_; ++n)
        xml += Relationship(CFormat("rId%d", n), "worksheet", CFormat("worksheets/sheet%d.xml", n));
    xml += Relationship(CFormat("rId%d", sheetCount_ + 1), "styles", "styles.xml");
    xml += Relationship(CFormat("rId%d", sheetCount_ + 2), "theme", "theme/theme1.xml");
    return xml + "</Relationships>";
}

namespace {

std::string StylesXml() {
    std::string xml = kDeclaration;
    xml += std::string("<styleSheet xmlns=\"") + kMainNs + "\" xmlns:mc=\"" + kMcNs + "\">";
    xml += "<fonts count=\"1\"><font/></fonts>";
    xml += "<fills count=\"5\"><fill><patternFill patternType=\"none\"/></fill><fill><patternFill patternType=\"gray125\"/></fill>";
    for (int colour : {3, 5, 7})
        xml += CFormat("<fill><patternFill patternType=\"solid\"><fgColor indexed=\"%d\"/><bgColor indexed=\"64\"/>"
                       "</patternFill></fill>",
                       colour);
    xml += "</fills><borders count=\"2\"><border/><border>";
    for (const char* side : {"left", "right", "top", "bottom"})
        xml += std::string("<") + side + " style=\"thin\"><color indexed=\"64\"/></" + side + ">";
    // The one named style, Normal, that spreadsheet programs expect; every cell format builds on it. No format
    // names a font: a font reference would replace each program's default font by the empty font 0.
    xml += "<diagonal/></border></borders><cellStyleXfs count=\"1\"><xf fillId=\"0\" borderId=\"0\"/></cellStyleXfs>"
           "<cellXfs count=\"10\"><xf fillId=\"0\" borderId=\"0\" xfId=\"0\"/>";
    struct Format {
        int fill, border;
        const char* alignment;
    };
    static const Format kFormats[] = {
        {0, 1, "vertical=\"center\""},
        {0, 1, "vertical=\"center\" horizontal=\"right\""},
        {2, 1, "vertical=\"center\" horizontal=\"center\" wrapText=\"1\""},
        {3, 1, "vertical=\"center\" horizontal=\"center\" wrapText=\"1\""},
        {4, 1, "vertical=\"center\" horizontal=\"center\" wrapText=\"1\""},
        {0, 1, "vertical=\"center\" horizontal=\"center\" wrapText=\"1\""},
        {0, 0, "vertical=\"center\" horizontal=\"center\""},
        {0, 0, "vertical=\"center\" horizontal=\"right\""},
        {2, 1, "vertical=\"center\" wrapText=\"1\""},
    };
    // What a format sets beyond the Normal style is marked applied, as programs that honour the marks expect.
    for (const Format& format : kFormats)
        xml += CFormat("<xf fillId=\"%d\" borderId=\"%d\" xfId=\"0\"%s%s "
                       "applyAlignment=\"1\"><alignment %s/></xf>",
                       format.fill, format.border, format.fill ? " applyFill=\"1\"" : "",
                       format.border ? " applyBorder=\"1\"" : "", format.alignment);
    return xml + "</cellXfs><cellStyles count=\"1\"><cellStyle name=\"Normal\" xfId=\"0\" builtinId=\"0\"/></cellStyles>"
                 "</styleSheet>";
}

// The colours the picture outlines name (accent1) and any program's defaults resolve against. Without a theme
// each program falls back on its own built-in one, or, as some do, on none: the outlines then differ or vanish.
std::string ThemeXml() {
    std::string xml = kDeclaration;
    xml += std::string("<a:theme xmlns:a=\"") + kDrawingMainNs + "\" name=\"VORLIK\"><a:themeElements>"
           "<a:clrScheme name=\"VORLIK\">";
    static const char* const kColours[][2] = {
        {"dk1", "000000"},     {"lt1", "FFFFFF"},     {"dk2", "1F497D"},   {"lt2", "EEECE1"},
        {"accent1", "4F81BD"}, {"accent2", "C0504D"}, {"accent3", "9BBB59"}, {"accent4", "8064A2"},
        {"accent5", "4BACC6"}, {"accent6", "F79646"}, {"hlink", "0000FF"},  {"folHlink", "800080"},
    };
    for (const auto& colour : kColours)
        xml += CFormat("<a:%s><a:srgbClr val=\"%s\"/></a:%s>", colour[0], colour[1], colour[0]);
    xml += "</a:clrScheme><a:fontScheme name=\"VORLIK\">";
    for (const char* role : {"majorFont", "minorFont"})
        xml += CFormat("<a:%s><a:latin typeface=\"Arial\"/><a:ea typeface=\"\"/><a:cs typeface=\"\"/></a:%s>", role, role);
    // The format scheme must hold three of each style; plain ones in the placeholder colour suffice.
    const std::string fill = "<a:solidFill><a:schemeClr val=\"phClr\"/></a:solidFill>";
    xml += "</a:fontScheme><a:fmtScheme name=\"VORLIK\"><a:fillStyleLst>" + fill + fill + fill + "</a:fillStyleLst><a:lnStyleLst>";
    for (int width : {9525, 25400, 38100}) xml += CFormat("<a:ln w=\"%d\">", width) + fill + "</a:ln>";
    xml += "</a:lnStyleLst><a:effectStyleLst>";
    for (int i = 0; i < 3; ++i) xml += "<a:effectStyle><a:effectLst/></a:effectStyle>";
    return xml + "</a:effectStyleLst><a:bgFillStyleLst>" + fill + fill + fill +
           "</a:bgFillStyleLst></a:fmtScheme></a:themeElements></a:theme>";
}

}  // namespace

void WorkbookWriter::VisitParts(const PartVisitor& visit) {
    CloseSheet();
    visit("[Content_Types].xml", ContentTypesXml(), false);
    visit("_rels/.rels",
          std::string(kDeclaration) + "<Relationships xmlns=\"" + kPackageRelNs + "\">" +
              Relationship("rId1", "officeDocument", "xl/workbook.xml") + "</Relationships>",
          false);
    visit("xl/workbook.xml", WorkbookXml(), false);
    visit("xl/_rels/workbook.xml.rels", WorkbookRelationshipsXml(), false);
    visit("xl/styles.xml", StylesXml(), false);
    visit("xl/theme/theme1.xml", ThemeXml(), false);
    for (const auto& [name, bytes] : parts_) visit(name, bytes, true);
    static const std::string blank(kBlankPng, sizeof kBlankPng - 1);
    for (const Picture& picture : pictures_)
        visit(CFormat("xl/media/image%d.png", picture.number), picture.bytes.empty() ? blank : picture.bytes, true);
}

std::vector<std::pair<std::string, std::string>> WorkbookWriter::Parts() {
    std::vector<std::pair<std::string, std::string>> parts;
    VisitParts([&parts](const std::string& name, const std::string& bytes, bool) { parts.emplace_back(name, bytes); });
    return parts;
}

namespace {
// zlib's own default. The library's default is the highest level, which on a report's hundred megabytes of
// sheet text takes ten times as long for a package no smaller.
constexpr zip_uint32_t kDeflateLevel = 6;
}  // namespace

bool WorkbookWriter::Pack(std::string& archive, std::string& cause) {
    // The small generated parts are kept here; the sheets and pictures are handed to libzip where they lie.
    std::vector<std::pair<std::string, const std::string*>> parts;
    std::vector<std::unique_ptr<std::string>> generated;
    VisitParts([&](const std::string& name, const std::string& bytes, bool lasting) {
        const std::string* data = &bytes;
        if (!lasting) {
            generated.push_back(std::make_unique<std::string>(bytes));
            data = generated.back().get();
        }
        parts.emplace_back(name, data);
    });
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* buffer = zip_source_buffer_create(nullptr, 0, 0, &error);
    if (!buffer) {
        cause = zip_error_strerror(&error);
        zip_error_fini(&error);
        return false;
    }
    zip_source_keep(buffer);
    bool ok = false;
    zip_t* zip = zip_open_from_source(buffer, ZIP_TRUNCATE, &error);
    if (!zip) {
        cause = zip_error_strerror(&error);
    } else {
        ok = true;
        for (const auto& [name, bytes] : parts) {
            zip_source_t* source = zip_source_buffer(zip, bytes->data(), bytes->size(), 0);
            const zip_int64_t index =
                source ? zip_file_add(zip, name.c_str(), source, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE) : -1;
            if (index < 0) {
                if (source) zip_source_free(source);
                ok = false;
            } else if (zip_set_file_compression(zip, static_cast<zip_uint64_t>(index), ZIP_CM_DEFLATE,
                                                kDeflateLevel) != 0) {
                ok = false;
            }
            if (!ok) {
                cause = zip_strerror(zip);
                break;
            }
        }
        if (!ok) {
            zip_discard(zip);
        } else if (zip_close(zip) != 0) {
            cause = zip_strerror(zip);
            zip_discard(zip);
            ok = false;
        }
    }
    if (ok) {
        zip_stat_t stat;
        zip_stat_init(&stat);
        if (zip_source_stat(buffer, &stat) != 0 || zip_source_open(buffer) != 0) {
            ok = false;
            cause = "cannot read the packed archive";
        } else {
            archive.resize(static_cast<size_t>(stat.size));
            const zip_int64_t read = zip_source_read(buffer, archive.data(), stat.size);
            zip_source_close(buffer);
            if (read < 0 || static_cast<zip_uint64_t>(read) != stat.size) {
                ok = false;
                cause = "cannot read the packed archive";
            }
        }
    }
    zip_source_free(buffer);
    zip_error_fini(&error);
    if (!ok) archive.clear();
    return ok;
}

bool WorkbookWriter::Finish(const std::string& target, std::string& cause) {
    std::string archive;
    if (!Pack(archive, cause)) return false;
    return WriteFileAtomically(target, archive, &cause);
}

}  // namespace vorlik
