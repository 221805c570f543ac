#pragma once
// The workbook of a report: every part is built in memory as XML text, texts are escaped, numbers are
// guarded, and Finish packs the parts into a zip archive that replaces the target in one rename.
//
// Use per sheet: AddSheet; optionally SetColumnWidth; cells (the first cell opens row 1, NextRow opens the
// next row); optionally MergeCells; optionally pictures (AddPicture, then SetPicture with the PNG bytes) and
// charts (AddChart, AddSeries per series, WriteAxes); CloseSheet. Then Finish. Every row and cell carries its
// reference (r="3", r="B3"): some spreadsheet programs place no cell without one.
//
// Nothing is written past the spreadsheet grid: a cell, merged range, picture or chart that would stand there
// is left out (a range reaching past it is cut at its edge) and the sheet is recorded as cut (Cuts).
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "random/CellSink.h"

namespace vorlik {

// The spreadsheet grid: no spreadsheet program keeps a cell past row 1,048,576 or column 16,384 (XFD).
constexpr int kGridRows = 1048576;
constexpr int kGridColumns = 16384;

// What a sheet left out at the edge of the grid; the rest of the sheet is written.
struct GridCut {
    std::string sheet;
    long long rowsLeftOut = 0;     // rows past kGridRows, up to the last one that held something
    long long columnsLeftOut = 0;  // columns past kGridColumns, up to the last one that held something
    long long cellsLeftOut = 0;
    long long objectsLeftOut = 0;  // pictures and charts anchored past the grid
};

// Index of one of the ten cell formats of the styles part.
enum CellStyle : int {
    Plain = 0,
    Boxed = 1,
    BoxedRight = 2,
    HeaderGreen = 3,
    HeaderYellow = 4,
    HeaderCyan = 5,
    BoxedCentred = 6,
    Centred = 7,
    RightAligned = 8,
    LabelGreen = 9,
};

// Spreadsheet letters of a 1-based column number; "" for 0 or less.
std::string ColumnName(int column);

// Text inside the program is UTF-8 already; bytes that are not UTF-8 become U+FFFD.
std::string ToUtf8(const std::string& text);

// Character data and attribute values: & < > " ' as entities, characters XML does not allow as U+FFFD.
std::string EscapeXml(const std::string& text);

// True for a decimal number text as the C locale writes it ("-1.5e+03", "42", ".5") whose value is finite.
bool IsFiniteNumberText(const std::string& text);

// Number text for a cell: the shortest text that reads back exactly; "" for a value that is not finite.
std::string CellNumberText(double value);

// A text with superscript and subscript parts. Each raised or lowered part is a run of its own followed by
// a plain run, so "m" + superscript "2" is three runs: "m", "2", "".
class RichText {
public:
    enum class Position { Normal, Superscript, Subscript };
    struct Run {
        Position position = Position::Normal;
        std::string text;
    };

    RichText() = default;
    RichText(std::string text);  // NOLINT: a plain text is a rich text of one run
    RichText(const char* text);  // NOLINT

    RichText& Append(const std::string& text);
    RichText& Superscript(const std::string& text);
    RichText& Subscript(const std::string& text);

    const std::vector<Run>& Runs() const { return runs_; }
    bool Empty() const;
    // The runs without their positions, for console lines and comparisons.
    std::string PlainText() const;

private:
    std::vector<Run> runs_;
};

// Bounds of a chart axis: empty or a text that is not a finite number leaves the automatic scaling.
struct AxisBounds {
    std::string minimum;
    std::string maximum;
};

class WorkbookWriter;

// Where a sheet holds numbers: per column, the runs of rows whose cell there is a number (or a formula).
class NumberCells {
public:
    // Rows arrive in ascending order within a column, as a sheet is written.
    void Mark(int column, int row);
    bool Has(int column, int row) const;
    int LastRow() const { return lastRow_; }  // 0 when there is none

private:
    std::vector<std::vector<std::pair<int, int>>> runs_;  // [column - 1] -> (first row, last row)
    int lastRow_ = 0;
};

// One scatter chart with lines and no markers; its series refer to cell ranges.
class ChartPart {
public:
    // nameReference one cell ("$I$2"), the ranges one column each ("$I$3:$I$51"); an empty sheet name
    // means the sheet the chart stands on. A range reaching past the grid is cut at its edge; a series whose
    // name or range begins past it is left out. A series that would draw no point is left out when the chart is
    // written: its x or y range is empty (its end before its start, "$A$3:$A$2"), or no position of the two
    // ranges holds a number in both (every cell empty or a text such as "---") on a sheet written so far. A
    // chart left without series is still written, a titled frame without curves.
    // Each series is a line whose look its index picks (SeriesLookOf), so series of different indices look
    // different.
    void AddSeries(const std::string& nameReference, const std::string& xRange, const std::string& yRange,
                   int index, const std::string& sheetName = std::string());
    // yScientific non-zero: the left axis shows numbers as 0.0E+00.
    void WriteAxes(const RichText& xTitle, const RichText& yTitle, const AxisBounds& x, const AxisBounds& y,
                   int yScientific);

    int Number() const { return number_; }
    // The chart part; numbersOf gives the number cells of a sheet by name, null for a sheet not written.
    std::string Xml(const std::function<const NumberCells*(const std::string&)>& numbersOf = nullptr) const;

private:
    friend class WorkbookWriter;
    ChartPart(int number, RichText title, std::string sheetName);
    struct Series {
        std::string name, x, y, sheet;
        int index;
    };

    int number_;
    RichText title_;
    std::string sheetName_;
    std::vector<Series> series_;
    std::string axes_;
};

// How series `index` of a chart is drawn: a colour of a palette of 16, then, every 16 series, the next of 11
// dash patterns, then, every 176, the next of 10 marker symbols ("none" first): 1,760 looks, all different.
struct SeriesLook {
    std::string colour;  // RRGGBB
    std::string dash;    // a preset dash name ("solid", "dash", ...)
    std::string marker;  // a marker symbol name ("none", "circle", ...)
};
SeriesLook SeriesLookOf(int index);

// The most UTF-16 units a spreadsheet program keeps in one cell.
constexpr size_t CellTextLimit = 32767;

// The sheet being written: cells into its rows, merged ranges, column widths.
class SheetPart : public CellSink {
public:
    // isText non-zero: an inline string. Zero: a finite number text in <v>; empty, nan, inf give an empty
    // cell of that style; any other text an inline string. A text longer than a spreadsheet cell holds
    // (CellTextLimit UTF-16 units) is cut to that length here, in the workbook only.
    void WriteCell(int style, const std::string& text, int isText) override;
    void WriteText(int style, const RichText& text);
    void WriteNumber(int style, double value);
    void WriteEmpty(int style);
    // Always style Boxed; the formula without its "=" ("SUM(B4:B6)"). No cached value.
    void WriteFormulaCell(const std::string& formula);
    // Ends the current row and begins the next. The first cell opens row 1 by itself.
    void NextRow();
    // Ends the current row and begins row `row` (1-based), the rows between left empty and not written at
    // all; nothing when `row` is not after the current row. For a long gap, where NextRow costs a row each.
    void SkipToRow(int row);
    // The current row's height in points, for a row that a picture must not hang over; call before its cells.
    void SetRowHeight(double points);
    // Rows written so far, counting the current one.
    int RowCount() const { return rows_; }

    // Columns first..last (1-based) get a width in characters; call before the first cell.
    void SetColumnWidth(int first, int last, int width);
    // A range such as "A1:B4"; a single cell or anything else is refused (returns false). A range reaching
    // past the grid is cut at its edge; one that begins past it, or is a single cell once cut, is refused.
    bool MergeCells(const std::string& range);

    int Number() const { return number_; }
    const std::string& Name() const { return name_; }

private:
    friend class WorkbookWriter;
    SheetPart(int number, std::string name, int headerRows);
    void OpenRowForCell();
    // Writes the row element of the current row, when it lies inside the grid.
    void BeginRowElement();
    // Opens the next cell of the row: "<c r=\"B3\" s=\"1\"", without the closing bracket. False, with
    // nothing written, for a cell past the grid: it is counted as left out.
    bool OpenCell(int style);
    // Something at the 1-based (row, column) past the grid was not written.
    void LeaveOut(long long row, long long column);
    bool IsCut() const { return lastRowLeftOut_ > kGridRows || lastColumnLeftOut_ > kGridColumns; }
    GridCut Cut() const;
    void MarkNumber() { numbers_.Mark(column_, rows_); }
    std::string Xml(bool hasDrawing) const;
    std::string RelationshipsXml(bool hasDrawing) const;

    int number_;
    std::string name_;
    int headerRows_;
    std::string columns_;
    std::string data_;
    std::string merges_;
    int rows_ = 0;
    bool rowOpen_ = false;
    bool rowElementOpen_ = false;  // data_ ends inside the current row's element
    int column_ = 0;               // cells written in the open row
    std::string rowText_;          // its number, for the cell references
    size_t rowAttributes_ = 0;     // where the open row's tag takes further attributes
    std::vector<std::string> columnNames_;  // letters of columns met so far
    NumberCells numbers_;
    long long lastRowLeftOut_ = 0, lastColumnLeftOut_ = 0;
    long long cellsLeftOut_ = 0, objectsLeftOut_ = 0;
};

// A failure of a part of the report that leaves it unusable; the report is abandoned.
struct WorkbookError {
    std::string path;
    std::string cause;
};

class WorkbookWriter {
public:
    WorkbookWriter();
    ~WorkbookWriter();
    WorkbookWriter(const WorkbookWriter&) = delete;
    WorkbookWriter& operator=(const WorkbookWriter&) = delete;

    // Closes the sheet that is open and begins sheet SheetCount() + 1. headerRows > 0 splits the view
    // below that many rows.
    SheetPart& AddSheet(const std::string& name, int headerRows);
    // The open sheet, or null.
    SheetPart* CurrentSheet() { return sheet_.get(); }
    // Ends the open sheet with its drawing; nothing when none is open.
    void CloseSheet();

    // A picture of widthPx x heightPx pixels anchored at the 0-based cell (column, row) of the open
    // sheet. Returns its object number k (xl/media/image<k>.png); the PNG bytes follow with SetPicture.
    // A picture never given its bytes is stored as a blank image. An anchor past the grid places nothing
    // and returns 0.
    int AddPicture(int column, int row, int widthPx, int heightPx);
    void SetPicture(int objectNumber, std::string pngBytes);
    // A chart between the 0-based cells (fromColumn, fromRow) and (toColumn, toRow) of the open sheet.
    // An empty title leaves the chart untitled. The reference stays valid until the sheet is closed. A chart
    // reaching past the grid is cut at its edge; one that begins past it is taken and never written.
    ChartPart& AddChart(int fromColumn, int fromRow, int toColumn, int toRow, const RichText& title);

    int SheetCount() const { return sheetCount_; }
    int ObjectCount() const { return objectCount_; }
    // The sheets closed so far that were cut at the edge of the grid, in sheet order.
    const std::vector<GridCut>& Cuts() const { return cuts_; }

    // Every part of the package by name, [Content_Types].xml first. Closes the open sheet.
    std::vector<std::pair<std::string, std::string>> Parts();
    // The zip archive of the parts, deflated; false with the cause when libzip fails.
    bool Pack(std::string& archive, std::string& cause);
    // Packs and writes the archive to a temporary file beside target, renamed over target only when
    // complete. False with the cause when anything fails: target then keeps its old bytes and no
    // temporary file is left.
    bool Finish(const std::string& target, std::string& cause);

private:
    struct Drawing;
    struct Picture {
        int number;
        std::string bytes;
    };

    // Every part in package order; lasting: the bytes stay where they are until the writer changes, else
    // they are gone when the visitor returns.
    using PartVisitor = std::function<void(const std::string& name, const std::string& bytes, bool lasting)>;
    void VisitParts(const PartVisitor& visit);
    std::string ContentTypesXml() const;
    std::string WorkbookXml() const;
    std::string WorkbookRelationshipsXml() const;
    Drawing& CurrentDrawing();

    int sheetCount_ = 0;
    int objectCount_ = 0;
    std::unique_ptr<SheetPart> sheet_;
    std::unique_ptr<Drawing> drawing_;
    std::vector<std::string> sheetNames_;
    std::vector<int> drawingSheets_;
    std::vector<int> chartNumbers_;
    // Where the closed sheets hold numbers, by sheet name, for the series that refer to them.
    std::vector<std::pair<std::string, NumberCells>> sheetNumbers_;
    // Finished parts in the order they were closed.
    std::vector<std::pair<std::string, std::string>> parts_;
    std::vector<Picture> pictures_;
    std::vector<GridCut> cuts_;
    // Charts of the open sheet that begin past the grid: their callers still add series to them.
    std::vector<std::unique_ptr<ChartPart>> unplacedCharts_;
};

}  // namespace vorlik
