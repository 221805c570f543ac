/*
 * Tests the sheet writers that echo the input document into an xlsx workbook. Each test edits the
 * shared application document, which SetUp loads from a sample data file, and passes one or more
 * writer functions to Write. Write saves a workbook, reads it back, and returns a dump of cells,
 * rich-text runs, merges, column widths, pictures and charts. ExpectCells and ExpectPicture
 * compare that dump against expected tables. The fixture saves and restores the working folder,
 * the document and the RTndt settings, because all of them live on the global application object
 * shared by every test.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "analysis/Toughness.h"
#include "core/VorlikApp.h"
#include "platform/Encoding.h"
#include "platform/NumberText.h"
#include "platform/RecordingUi.h"
#include "report/InputSheets.h"
#include "tests/TestSupport.h"
#include "tests/qt/report/WorkbookDump.h"

namespace vorlik {
namespace {

using test::DumpCell;
using test::DumpSheet;
using test::WorkbookDump;
using Runs = std::vector<std::pair<std::string, std::string>>;

// What a cell should hold: its style, kind and stored text.
struct Want {
    // Cell reference in A1 notation, looked up through DumpSheet::Cell.
    const char* ref;
    // Style id compared with the reader's cell style; the tests pair -1 with the kind "absent" for
    // a cell the sheet never wrote.
    int style;
    // Reader's cell type as the tests use it: "text", "number", "empty" (a styled cell with no
    // value) or "absent".
    const char* kind;
    std::string text;
};

// Each cell is checked with EXPECT, so one wrong cell does not hide the others; every message
// names the sheet and cell, such as プラント情報!B7.
void ExpectCells(const DumpSheet& sheet, const std::vector<Want>& cells) {
    for (const Want& want : cells) {
        const DumpCell cell = sheet.Cell(want.ref);
        EXPECT_EQ(cell.t, want.kind) << sheet.name << "!" << want.ref;
        EXPECT_EQ(cell.v, want.text) << sheet.name << "!" << want.ref;
        EXPECT_EQ(cell.s, want.style) << sheet.name << "!" << want.ref;
    }
}

// What the reader found wrong, or its whole answer when it gave none.
std::string Failures(const WorkbookDump& dump) {
    std::string text;
    for (const std::string& failure : dump.failures) text += failure + "\n";
    // When the reader lists no failures (for example, a nonzero status alone), its raw output is
    // shown instead, cut to the first 2000 characters.
    return text.empty() ? dump.output.substr(0, 2000) : text;
}

// Every test starts from the sample PWR case in document slot 0, with the working folder pointed
// at the source resources.
class InputSheets : public ::testing::Test {
protected:
    void SetUp() override {
        // Saved before it is overwritten so TearDown can put it back; one test moves it again to
        // the scratch folder.
        savedFolder_ = theApp.WorkingDirectory;
        // Both the sample data file and the relative map path stored in it resolve from this
        // folder.
        theApp.WorkingDirectory = std::string(VORLIK_SOURCE_DIR) + "/resources";
        InputDocument& document = theApp.InputDocument;
        // Both document slots are cleared before slot 0 receives the sample, so no edit from an
        // earlier test survives in the shared document.
        document.ResetDocument(1);
        document.ResetDocument(0);
        // ASSERT stops the test at once if the sample fails to load, since every expected value
        // below comes from it.
        ASSERT_TRUE(document.LoadInputFile(theApp.WorkingDirectory + "/DATA/PWRnoEVENT.dat", 0));
    }
    void TearDown() override {
        // Undoes everything a test may change: both document slots, the RTndt settings that the
        // reference temperature test alters, and the working folder.
        theApp.InputDocument.ResetDocument(1);
        theApp.InputDocument.ResetDocument(0);
        theApp.RtndtSettings.SetDefaults();
        theApp.WorkingDirectory = savedFolder_;
    }
    // The document lives on the global application object, so edits made here are what the sheet
    // writers read.
    InputDocument& Document() { return theApp.InputDocument; }

    // Writes the sheets into a workbook and reads it back; every part must parse and every check of the
    // reader pass.
    WorkbookDump Write(const std::vector<SheetWriter>& writers) {
        // The counter gives each call a new file (book1.xlsx, book2.xlsx, and so on), so loops
        // that write several workbooks in one test never reuse a name; the writers' progress lines
        // go to console_.
        WorkbookDump dump = test::WriteAndDump(writers, folder_.File("book" + std::to_string(++books_) + ".xlsx"),
                                               &console_);
        // EXPECT rather than ASSERT, so the dump is still returned and the caller's own checks
        // also run and report.
        EXPECT_TRUE(dump.failures.empty()) << Failures(dump);
        EXPECT_EQ(dump.status, 0) << Failures(dump);
        return dump;
    }
    DumpSheet Only(const WorkbookDump& dump) {
        // Each single-writer test expects exactly one sheet; with none, an empty DumpSheet is
        // returned so later checks fail on values instead of reading past an empty vector.
        EXPECT_EQ(dump.sheets.size(), 1u) << Failures(dump);
        return dump.sheets.empty() ? DumpSheet() : dump.sheets.front();
    }

    // Scratch folder for the written workbooks and for the fluence map files the tests create.
    test::ScratchFolder folder_;
    // Records messages sent to the user; the fluence tests read its "file-error" texts.
    ScopedRecordingUi ui_;
    // Receives the writers' progress lines, one per sheet, which the tests compare exactly.
    std::string console_;
    std::string savedFolder_;
    // Numbers the workbook files written during one test.
    int books_ = 0;
};

// Checks picture `index` on the sheet: its anchor column and row as the reader reports them, its
// drawn size, and the stored image.
void ExpectPicture(const DumpSheet& sheet, size_t index, int column, int row, int width, int height) {
    // ASSERT returns from this helper when the picture is missing, so the indexing below never
    // runs past the vector.
    ASSERT_LT(index, sheet.images.size()) << sheet.name;
    const test::DumpImage& image = sheet.images[index];
    EXPECT_EQ(image.column, column) << sheet.name << " picture " << index;
    EXPECT_EQ(image.row, row) << sheet.name << " picture " << index;
    // The drawn extent is the pixel size times 9524; for example, 500 by 300 pixels gives 4762000
    // by 2857200.
    EXPECT_EQ(image.cx, width * 9524LL) << sheet.name << " picture " << index;
    EXPECT_EQ(image.cy, height * 9524LL) << sheet.name << " picture " << index;
    // The embedded image must be a PNG with the same pixel size as the drawn extent, so it is
    // shown unscaled.
    EXPECT_EQ(image.format, "PNG");
    EXPECT_EQ(image.width, width);
    EXPECT_EQ(image.height, height);
}

// ---- plant ----

TEST_F(InputSheets, PlantSheetEchoesTheSampleGeometry) {
    // With the sample geometry unchanged, the sheet has ten label and value rows plus one
    // cross-section picture.
    const WorkbookDump dump = Write({WritePlantSheet});
    const DumpSheet& sheet = Only(dump);
    EXPECT_EQ(console_, "プラント情報の出力...\n");
    EXPECT_EQ(sheet.name, "プラント情報");
    EXPECT_EQ(sheet.rows, 10);
    // Values with units are stored as text such as "2000 mm"; only the division counts in column C
    // are numbers.
    ExpectCells(sheet, {{"A1", Boxed, "text", "母材内半径"},
                        {"B1", BoxedRight, "text", "2000 mm"},
                        {"C1", BoxedRight, "text", "分割数"},
                        {"B2", BoxedRight, "text", "200 mm"},
                        {"C2", BoxedRight, "number", "44"},
                        {"B3", BoxedRight, "text", "5.5 mm"},
                        {"C3", BoxedRight, "number", "11"},
                        {"A4", Boxed, "text", "周方向溶接線の幅"},
                        {"B4", BoxedRight, "text", "32 mm"},
                        {"B5", BoxedRight, "text", "33 mm"},
                        {"D5", Plain, "empty", ""},
                        {"E5", Plain, "text", "図　炉容器断面の概要"},
                        {"A6", Boxed, "text", "胴部高さ"},
                        {"B6", BoxedRight, "text", "4000 mm"},
                        {"A7", Boxed, "text", "母材部内表面積"},
                        {"B7", BoxedRight, "text", "50.265 m2"},
                        {"A8", Boxed, "text", "母材部体積"},
                        {"B8", BoxedRight, "text", "10.419 m3"},
                        {"A9", Boxed, "text", "母材／溶接材界面の面積"},
                        {"B9", BoxedRight, "text", "8.452 m2"},
                        {"A10", Boxed, "text", "照射温度"},
                        {"B10", BoxedRight, "text", "288 ℃"}});
    // The stored text "50.265 m2" is split into runs so that the 2 is a superscript; the run list
    // ends with an empty plain run.
    EXPECT_EQ(sheet.Cell("B7").runs, (Runs{{"", "50.265 m"}, {"superscript", "2"}, {"", ""}}));
    EXPECT_EQ(sheet.Cell("B8").runs, (Runs{{"", "10.419 m"}, {"superscript", "3"}, {"", ""}}));
    EXPECT_EQ(sheet.Cell("B7").value, "50.265 m2");
    // Width keys are column ranges, "first-last", one-based: columns A, B and C get widths 23, 12
    // and 7.
    EXPECT_EQ(sheet.widths, (std::map<std::string, double>{{"1-1", 23}, {"2-2", 12}, {"3-3", 7}}));
    ASSERT_EQ(sheet.images.size(), 1u);
    ExpectPicture(sheet, 0, 2, 5, 500, 300);
    // 4762000 = 500 × 9524 and 2857200 = 300 × 9524, matching the extent ExpectPicture derives.
    EXPECT_EQ(sheet.images[0].cx, 4762000);
    EXPECT_EQ(sheet.images[0].cy, 2857200);
}

// The girth weld width row (row 4) shows the axial division count and the row below shows the
// girth count; the distinct values 3 and 5 reveal which count lands where.
TEST_F(InputSheets, PlantSheetPairsEachWeldWidthWithTheOtherDirectionsCount) {
    PlantData& plant = Document().plant;
    ASSERT_EQ(plant.axial_division.Set("3"), 0);
    ASSERT_EQ(plant.girth_division.Set("5"), 0);
    const DumpSheet& sheet = Only(Write({WritePlantSheet}));
    ExpectCells(sheet, {{"C4", BoxedRight, "number", "3"}, {"C5", BoxedRight, "number", "5"}});
}

TEST_F(InputSheets, PlantSheetInBwrModeAddsTheOuterArea) {
    // plant_type 1 switches to the BWR layout: the sheet name and caption change and an outer
    // surface area row is inserted at row 8.
    Document().plant.plant_type = 1;
    const DumpSheet& sheet = Only(Write({WritePlantSheet}));
    EXPECT_EQ(console_, "プラント情報の出力...\n");
    EXPECT_EQ(sheet.name, "プラント情報（BWRモード）");
    // The extra row pushes every later row down by one, so volume moves to row 9 and temperature
    // to row 11; the picture anchor stays put.
    EXPECT_EQ(sheet.rows, 11);
    ExpectCells(sheet, {{"E5", Plain, "text", "図　BWR 容器断面の概要"},
                        {"A8", Boxed, "text", "母材部外表面積"},
                        {"B8", BoxedRight, "text", "55.292 m2"},
                        {"A9", Boxed, "text", "母材部体積"},
                        {"B9", BoxedRight, "text", "10.419 m3"},
                        {"B10", BoxedRight, "text", "8.452 m2"},
                        {"A11", Boxed, "text", "照射温度"}});
    EXPECT_EQ(sheet.Cell("B8").runs, (Runs{{"", "55.292 m"}, {"superscript", "2"}, {"", ""}}));
    ExpectPicture(sheet, 0, 2, 5, 500, 300);
}

// ---- transient events ----

TransientEvent& AddEvent(InputDocument& document, const std::string& name) {
    // Inserting at index GetCount() appends the event; the returned pointer is dereferenced so the
    // test can fill the new event in place.
    TransientEvent& event = *document.events.InsertEvent(document.events.GetCount());
    event.event_name = name;
    return event;
}

// Three tables with different times are shown on one shared time row and interpolated onto it;
// each event takes a 12-row block, so the second starts at A13.
TEST_F(InputSheets, ConditionSheetPutsTheThreeTablesOnTheUnionOfTheirTimes) {
    TransientEvent& first = AddEvent(Document(), "冷却A");
    // Temperature times 0, 10 and 20, transfer times 0 and 20, and pressure times 0 and 5 give the
    // shared row 0, 5, 10, 20 in B2:E2.
    for (auto [t, y] : {std::pair{0.0, 300.0}, {10.0, 290.0}, {20.0, 280.0}}) first.time_temperature.AddRow(t, y);
    for (auto [t, y] : {std::pair{0.0, 1000.0}, {20.0, 3000.0}}) first.time_transfer.AddRow(t, y);
    for (auto [t, y] : {std::pair{0.0, 15.0}, {5.0, 10.0}}) first.time_pressure.AddRow(t, y);
    // These start and end times become the x axis bounds of the first event's charts; the second
    // event sets none.
    ASSERT_EQ(first.event_start_time.Set("0"), 0);
    ASSERT_EQ(first.event_end_time.Set("20"), 0);
    TransientEvent& second = AddEvent(Document(), "X");
    second.time_temperature.AddRow(0, 100);
    second.time_transfer.AddRow(0, 50);
    second.time_pressure.AddRow(0, 1);

    const DumpSheet& sheet = Only(Write({WriteEventConditionSheet}));
    EXPECT_EQ(console_, "過渡事象蒸気条件の出力...\n");
    EXPECT_EQ(sheet.name, "過渡事象蒸気条件");
    EXPECT_EQ(sheet.widths, (std::map<std::string, double>{{"1-1", 22}}));
    // Worked values: temperature at 5 s lies halfway between 300 and 290, giving 295. Transfer at
    // 5 s is 1000 + 2000 × 5/20 = 1500. Pressure past its last time of 5 s stays at 10.
    ExpectCells(sheet, {{"A1", Plain, "text", "（eid=1）冷却A"},
                        {"A2", HeaderGreen, "text", "時間（秒）"},
                        {"B2", HeaderGreen, "number", "0"},
                        {"C2", HeaderGreen, "number", "5"},
                        {"D2", HeaderGreen, "number", "10"},
                        {"E2", HeaderGreen, "number", "20"},
                        {"F2", -1, "absent", ""},
                        {"A3", HeaderGreen, "text", "冷却水温度 （℃）"},
                        {"B3", Boxed, "number", "300"},
                        {"C3", Boxed, "number", "295"},
                        {"D3", Boxed, "number", "290"},
                        {"E3", Boxed, "number", "280"},
                        {"B4", Boxed, "number", "1000"},
                        {"C4", Boxed, "number", "1500"},
                        {"D4", Boxed, "number", "2000"},
                        {"E4", Boxed, "number", "3000"},
                        {"A5", HeaderGreen, "text", "内圧（MPa）"},
                        {"B5", Boxed, "number", "15"},
                        {"C5", Boxed, "number", "10"},
                        {"D5", Boxed, "number", "10"},
                        {"E5", Boxed, "number", "10"},
                        {"A13", Plain, "text", "（eid=2）X"},
                        {"B14", HeaderGreen, "number", "0"},
                        {"B16", Boxed, "number", "50"}});
    // The transfer label is written with a superscript 2 in "W/m2/K".
    EXPECT_EQ(sheet.Cell("A4").runs, (Runs{{"", "熱伝達係数 （W/m"}, {"superscript", "2"}, {"", "/K）"}}));
    ASSERT_EQ(sheet.charts.size(), 6u);
    // Expected anchor columns and series ranges for the six charts, three per event, in order.
    const struct {
        int from, to;
        const char *name, *x, *y;
    } charts[] = {{2, 7, "$A$3", "$B$2:$E$2", "$B$3:$E$3"},
                  {7, 12, "$A$4", "$B$2:$E$2", "$B$4:$E$4"},
                  {12, 17, "$A$5", "$B$2:$E$2", "$B$5:$E$5"},
                  {2, 7, "$A$15", "$B$14:$B$14", "$B$15:$B$15"},
                  {7, 12, "$A$16", "$B$14:$B$14", "$B$16:$B$16"},
                  {12, 17, "$A$17", "$B$14:$B$14", "$B$17:$B$17"}};
    for (size_t i = 0; i < 6; ++i) {
        const test::DumpChart& chart = sheet.charts[i];
        // Zero-based chart rows: the first event's charts start at row 0 and the second's at 12,
        // matching the 12-row event block.
        const int top = i < 3 ? 0 : 12;
        EXPECT_EQ(chart.fromColumn, charts[i].from) << i;
        EXPECT_EQ(chart.toColumn, charts[i].to) << i;
        EXPECT_EQ(chart.fromRow, top) << i;
        EXPECT_EQ(chart.toRow, top + 12) << i;
        EXPECT_EQ(chart.title, i < 3 ? "冷却A" : "X") << i;
        ASSERT_EQ(chart.series.size(), 1u);
        const std::string quoted = "'過渡事象蒸気条件'!";
        EXPECT_EQ(chart.series[0].name, quoted + charts[i].name) << i;
        EXPECT_EQ(chart.series[0].x, quoted + charts[i].x) << i;
        EXPECT_EQ(chart.series[0].y, quoted + charts[i].y) << i;
        ASSERT_EQ(chart.axes.size(), 2u);
        // Only the first event gives x axis bounds (0 to 20 s); empty strings mean the bound is
        // left automatic.
        EXPECT_EQ(chart.axes[0].min, i < 3 ? "0" : "") << i;
        EXPECT_EQ(chart.axes[0].max, i < 3 ? "20" : "") << i;
        EXPECT_EQ(chart.axes[1].min, "");
        EXPECT_EQ(chart.axes[1].max, "");
    }
    EXPECT_EQ(sheet.charts[1].axes[1].title, (Runs{{"", "熱伝達係数（W/m"}, {"30000", "2"}, {"", "/K）"}}));
}

// Each case lists its expected time row and value rows; an empty string means an empty cell, not a
// number.
TEST_F(InputSheets, ConditionSheetShowsEveryTableWhateverItsLength) {
    // Tables shorter and longer than the temperature table: each value keeps its own time.
    struct Case {
        std::vector<std::pair<double, double>> temperature, transfer, pressure;
        std::vector<std::string> times, temperatures, transfers, pressures;
    };
    // First case: the longer transfer table adds times 5 and 40. Temperature 250 at 5 s is the
    // midpoint; 200 holds past 10 s; the single pressure 15 fills every time. Second case: 1e-11
    // merges with 0, so only 0 and 2.5 remain. The empty transfer table gives empty cells, and
    // pressure 7 holds before its only time.
    const Case cases[] = {
        {{{0, 300}, {10, 200}}, {{0, 10}, {5, 20}, {10, 30}, {40, 60}}, {{0, 15}},
         {"0", "5", "10", "40"}, {"300", "250", "200", "200"}, {"10", "20", "30", "60"}, {"15", "15", "15", "15"}},
        {{{0, 300}, {1e-11, 299}, {2.5, 290}}, {}, {{2.5, 7}}, {"0", "2.5"}, {"300", "290"}, {"", ""}, {"7", "7"}},
    };
    for (const Case& c : cases) {
        // Events are cleared each round so that the single event E always sits in the first block.
        Document().events.Reset();
        TransientEvent& event = AddEvent(Document(), "E");
        for (auto [t, y] : c.temperature) event.time_temperature.AddRow(t, y);
        for (auto [t, y] : c.transfer) event.time_transfer.AddRow(t, y);
        for (auto [t, y] : c.pressure) event.time_pressure.AddRow(t, y);
        const DumpSheet& sheet = Only(Write({WriteEventConditionSheet}));
        const std::vector<std::string>* rows[] = {&c.times, &c.temperatures, &c.transfers, &c.pressures};
        for (int r = 0; r < 4; ++r) {
            const std::vector<std::string>& values = *rows[r];
            // Running one past the end also checks that the column after the last time was never
            // written.
            for (size_t j = 0; j <= values.size(); ++j) {
                // Column j + 2 starts at B; rows 2 to 5 hold times, temperature, transfer and
                // pressure.
                const std::string ref = ColumnName(static_cast<int>(j) + 2) + std::to_string(r + 2);
                const DumpCell cell = sheet.Cell(ref);
                if (j == values.size()) {
                    EXPECT_EQ(cell.t, "absent") << ref;
                } else {
                    EXPECT_EQ(cell.t, values[j].empty() ? "empty" : "number") << ref;
                    EXPECT_EQ(cell.v, values[j]) << ref;
                }
            }
        }
        // The chart's x range ends at the last time column; for example, four times give B2:E2.
        const std::string last = ColumnName(static_cast<int>(c.times.size()) + 1);
        EXPECT_EQ(sheet.charts[0].series[0].x, "'過渡事象蒸気条件'!$B$2:$" + last + "$2");
    }
}

// The kind caption in column B is merged over its two rows only for kinds shown in two cells, such
// as a table or a normal distribution; a fixed value keeps B15 visible and unmerged.
TEST_F(InputSheets, FrequencySheetMergesTheKindCaptionOnlyOverTwoCellKinds) {
    TransientEvent& table = AddEvent(Document(), "T");
    // A table of two value and probability pairs; its values run from D2 along the 数値 row and its
    // probabilities along the 確率 row.
    ASSERT_EQ(table.event_frequency.SetTable("Table", 2, "0.001 0.5 0.002 0.5"), 0);
    TransientEvent& fixed = AddEvent(Document(), "F");
    ASSERT_EQ(fixed.event_frequency.Set("Fixed 0.003"), 0);
    TransientEvent& normal = AddEvent(Document(), "N");
    ASSERT_EQ(normal.event_frequency.Set("Normal 0.001 0.0002"), 0);

    const DumpSheet& sheet = Only(Write({WriteEventFrequencySheet}));
    EXPECT_EQ(console_, "過渡事象発生頻度の出力...\n");
    EXPECT_EQ(sheet.name, "過渡事象発生頻度");
    // The events sit 12 rows apart: headers at A1, A13 and A25, with each table on the two rows
    // below.
    ExpectCells(sheet, {{"A1", Plain, "text", "（eid=1）T"},
                        {"B1", Plain, "empty", ""},
                        {"H1", Plain, "empty", ""},
                        {"I1", Plain, "text", "図　発生頻度分布"},
                        {"A2", HeaderGreen, "text", "発生頻度"},
                        {"B2", HeaderCyan, "text", "テーブル"},
                        {"C2", BoxedCentred, "text", "数値"},
                        {"D2", Boxed, "number", "0.001"},
                        {"A3", HeaderGreen, "empty", ""},
                        {"B3", HeaderCyan, "empty", ""},
                        {"C3", BoxedCentred, "text", "確率"},
                        {"A13", Plain, "text", "（eid=2）F"},
                        {"B14", BoxedCentred, "text", "固定値"},
                        {"B15", Boxed, "number", "0.003"},
                        {"B26", HeaderCyan, "text", "正規分布 乱数"},
                        {"C27", Boxed, "number", "0.001"}});
    EXPECT_EQ(sheet.Cell("B15").value, "0.003");
    std::vector<std::string> merges = sheet.merges;
    // Sorted because the test pins the set of merges, not the order in which they are written.
    std::sort(merges.begin(), merges.end());
    EXPECT_EQ(merges, (std::vector<std::string>{"A14:A15", "A26:A27", "A2:A3", "B26:B27", "B2:B3"}));
    ASSERT_EQ(sheet.images.size(), 3u);
    // Every event gets a 350 by 250 picture at column 7, on rows 1, 13 and 25, including the
    // fixed-value event.
    for (size_t k = 0; k < 3; ++k) ExpectPicture(sheet, k, 7, 12 * static_cast<int>(k) + 1, 350, 250);
    // 3333400 = 350 × 9524 and 2381000 = 250 × 9524.
    EXPECT_EQ(sheet.images[0].cx, 3333400);
    EXPECT_EQ(sheet.images[0].cy, 2381000);
}

TEST_F(InputSheets, WithoutEventsBothSheetsAreEmptyAndWriteNoMergeList) {
    ASSERT_EQ(Document().events.GetCount(), 0);
    // Both sheets are still written, with their names and progress lines, even when there is no
    // event.
    const WorkbookDump dump = Write({WriteEventConditionSheet, WriteEventFrequencySheet});
    ASSERT_EQ(dump.SheetNames(), (std::vector<std::string>{"過渡事象蒸気条件", "過渡事象発生頻度"}));
    EXPECT_EQ(console_, "過渡事象蒸気条件の出力...\n過渡事象発生頻度の出力...\n");
    for (const DumpSheet& sheet : dump.sheets) {
        EXPECT_TRUE(sheet.cells.empty()) << sheet.name;
        // With no merges, the sheet carries no merge list element at all, not an empty one.
        EXPECT_FALSE(sheet.mergeElement) << sheet.name;
        EXPECT_TRUE(sheet.images.empty() && sheet.charts.empty()) << sheet.name;
    }
}

// ---- neutron fluence ----

TEST_F(InputSheets, FluenceSheetWithoutAMapShowsTheYearsAndTheFluenceVariable) {
    // Clearing the map path makes the sheet show the operating years and the fluence random
    // variable instead of a map.
    Document().neutron.Map.SetDefaults();
    const DumpSheet& sheet = Only(Write({WriteFluenceSheet}));
    EXPECT_EQ(console_, "中性子照射量の出力...\n");
    EXPECT_EQ(sheet.name, "中性子照射量");
    // The normal distribution caption in column C spans two rows; its parameters follow in D2:G2
    // (3.5, 0.4, 7 and 0).
    ExpectCells(sheet, {{"A1", HeaderYellow, "text", "EFPY"},
                        {"B1", BoxedRight, "text", "48.0 年"},
                        {"C1", HeaderCyan, "text", "正規分布 乱数"},
                        {"D1", BoxedCentred, "text", "算術平均"},
                        {"A2", HeaderYellow, "text", "運転年数"},
                        {"B2", BoxedRight, "text", "60.0 年"},
                        {"C2", HeaderCyan, "empty", ""},
                        {"D2", Boxed, "number", "3.5"},
                        {"E2", Boxed, "number", "0.4"},
                        {"F2", Boxed, "number", "7"},
                        {"G2", Boxed, "number", "0"},
                        {"A4", Plain, "empty", ""},
                        {"B4", Plain, "text", "図　中性子照射量分布"}});
    EXPECT_EQ(sheet.merges, (std::vector<std::string>{"C1:C2"}));
    ASSERT_EQ(sheet.images.size(), 1u);
    // The distribution picture sits under its caption at column 0, row 4, 350 by 300 pixels.
    ExpectPicture(sheet, 0, 0, 4, 350, 300);
}

TEST_F(InputSheets, FluenceSheetEchoesTheSamplePascalMapFromTheStartFolder) {
    // The sample case names its map relative to the start folder, with backslashes.
    const std::string stored = Document().neutron.Map.Path;
    // The sample keeps this path exactly as stored, with backslashes, and the sheet echoes it
    // unchanged in B1.
    ASSERT_EQ(stored, "DATA\\中性子照射量\\照射量分布(PASCAL).csv");
    const DumpSheet& sheet = Only(Write({WriteFluenceSheet}));
    // The sample map has 92 size columns, B through CO, and ten data rows, 5 to 14; the legend
    // sits in column CP and the maximum fluence line in row 15.
    ExpectCells(sheet, {{"A1", Plain, "text", "ファイル名"},
                        {"B1", Plain, "text", stored},
                        {"A2", Plain, "text", "作成コード"},
                        {"B2", Plain, "text", "PASCAL"},
                        {"A3", HeaderGreen, "text", "軸方向寸法 (mm)"},
                        {"B3", LabelGreen, "text", "周方向寸法 (mm)"},
                        {"C3", HeaderGreen, "empty", ""},
                        {"CO3", HeaderGreen, "empty", ""},
                        {"CP3", HeaderYellow, "text", "母材部"},
                        {"A4", HeaderGreen, "empty", ""},
                        {"B4", HeaderGreen, "number", "141"},
                        {"M4", HeaderGreen, "number", "32"},
                        {"CP4", HeaderCyan, "text", "溶接部"},
                        {"CP5", HeaderGreen, "text", "照射量 (1019n/cm2)"},
                        {"CP6", HeaderGreen, "empty", ""},
                        {"CP14", HeaderGreen, "empty", ""},
                        {"A15", Plain, "text", "最大照射量：7×1019n/cm2"}});
    EXPECT_EQ(sheet.rows, 15);
    // The maximum line stores "7×1019n/cm2" as text and marks 19 and 2 as superscripts through its
    // runs.
    EXPECT_EQ(sheet.Cell("A15").runs,
              (Runs{{"", "最大照射量：7×10"}, {"superscript", "19"}, {"", "n/cm"}, {"superscript", "2"}, {"", ""}}));
    for (int row = 5; row <= 14; ++row) {
        EXPECT_EQ(sheet.Cell("A" + std::to_string(row)).t, "number") << row;
        const DumpCell cell = sheet.Cell("CO" + std::to_string(row));
        EXPECT_EQ(cell.t, "number") << row;
        // Three decimals, as the relative fluence times the maximum prints.
        ASSERT_GE(cell.v.size(), 4u);
        EXPECT_EQ(cell.v[cell.v.size() - 4], '.') << cell.v;
        // Each data cell is coloured by its region: yellow or cyan, matching the 母材部 and 溶接部
        // legend cells in CP3 and CP4.
        EXPECT_TRUE(cell.s == HeaderYellow || cell.s == HeaderCyan) << cell.s;
    }
    // Column 94 (CP) is the legend column that gets width 12; column 1 holds the axial sizes.
    EXPECT_EQ(sheet.widths, (std::map<std::string, double>{{"1-1", 10}, {"94-94", 12}}));
    // The header spans B3:CO3 over all data columns, and the fluence caption spans the ten data
    // rows, CP5:CP14.
    EXPECT_EQ(sheet.merges, (std::vector<std::string>{"A3:A4", "B3:CO3", "CP5:CP14"}));
    EXPECT_TRUE(ui_->Texts("file-error").empty());
}

// A PASCAL map of two columns and two rows: a UTF-8 byte-order mark, code page 932 labels elsewhere.
std::string SmallPascalMap(bool bom) {
    // Two size columns (100 and 50), two data rows (10 and 20), then a maximum of 7 and the
    // relative fluences 0.5, 1, 0.25 and 0.125.
    const std::string text = "列数,2,,\r\n行数,2,,\r\nstart size definition,,,\r\n,100,50,\r\n10,3,1\r\n20,2,3\r\n,,,\r\n"
                             "start fluence map,,,\r\n最大照射量,7,,\r\n,0.5,1\r\n,0.25,0.125\r\n";
    return bom ? "\xEF\xBB\xBF" + text : ToCp932(text);
}

TEST_F(InputSheets, PascalBlockMultipliesTheRelativeFluencesAndColoursTheRegions) {
    // The same map written in both encodings must give the same sheet.
    for (bool bom : {true, false}) {
        test::WriteFile(folder_.File("map.csv"), SmallPascalMap(bom));
        Document().neutron.Map.Path = folder_.File("map.csv");
        const DumpSheet& sheet = Only(Write({WriteFluenceSheet}));
        // Worked values: 0.5 × 7 = 3.500, 1 × 7 = 7.000, 0.25 × 7 = 1.750 and 0.125 × 7 = 0.875,
        // printed with three decimals.
        ExpectCells(sheet, {{"B3", LabelGreen, "text", "周方向寸法 (mm)"},
                            {"C3", HeaderGreen, "empty", ""},
                            {"D3", HeaderYellow, "text", "母材部"},
                            {"B4", HeaderGreen, "number", "100"},
                            {"C4", HeaderGreen, "number", "50"},
                            {"D4", HeaderCyan, "text", "溶接部"},
                            {"A5", HeaderGreen, "number", "10"},
                            {"B5", HeaderYellow, "number", "3.500"},
                            {"C5", HeaderCyan, "number", "7.000"},
                            {"D5", HeaderGreen, "text", "照射量 (1019n/cm2)"},
                            {"A6", HeaderGreen, "number", "20"},
                            {"B6", HeaderCyan, "number", "1.750"},
                            {"C6", HeaderYellow, "number", "0.875"},
                            {"D6", HeaderGreen, "empty", ""},
                            {"A7", Plain, "text", "最大照射量：7×1019n/cm2"}});
        // The displayed value drops trailing zeros ("3.5"), while the stored text is "3.500".
        EXPECT_EQ(sheet.Cell("B5").value, "3.5");
        EXPECT_EQ(sheet.rows, 7);
        EXPECT_EQ(sheet.widths, (std::map<std::string, double>{{"1-1", 10}, {"4-4", 12}}));
        // With two data columns, the header spans B3:C3 and the legend caption spans D5:D6.
        EXPECT_EQ(sheet.merges, (std::vector<std::string>{"A3:A4", "B3:C3", "D5:D6"}));
    }
}

TEST_F(InputSheets, PascalBlockEndsItsDataWhereALineEndsEarly) {
    // The second fluence line lacks a column: the data end before that row, the maximum row follows.
    test::WriteFile(folder_.File("short.csv"), "列数,2\r\n行数,2\r\ntitle\r\n,100,50\r\n10,3,1\r\n20,2,3\r\n\r\n"
                                                "title\r\nmax,2\r\n,0.5,1\r\n,0.25\r\n");
    Document().neutron.Map.Path = folder_.File("short.csv");
    const DumpSheet& sheet = Only(Write({WriteFluenceSheet}));
    // Only the first fluence row is kept: 0.5 × 2 = 1.000 and 1 × 2 = 2.000. The maximum line
    // follows at row 6 and nothing is written at row 7.
    ExpectCells(sheet, {{"B5", HeaderYellow, "number", "1.000"},
                        {"C5", HeaderCyan, "number", "2.000"},
                        {"D5", HeaderGreen, "text", "照射量 (1019n/cm2)"},
                        {"A6", Plain, "text", "最大照射量：2×1019n/cm2"},
                        {"A7", -1, "absent", ""}});
    // With one data row, the legend caption would span D5 alone, so no merge is written for it.
    EXPECT_EQ(sheet.merges, (std::vector<std::string>{"A3:A4", "B3:C3"}));
}

TEST_F(InputSheets, FluenceVariableOfOneCellKeepsItsValueVisible) {
    Document().neutron.Map.SetDefaults();
    // A fixed value fills a single cell, so its caption is not merged and the value in C2 stays
    // visible.
    ASSERT_EQ(Document().neutron.neutron_irradiation.Set("Fixed 2.5"), 0);
    const DumpSheet& sheet = Only(Write({WriteFluenceSheet}));
    ExpectCells(sheet, {{"C1", BoxedCentred, "text", "固定値"}, {"C2", Boxed, "number", "2.5"}});
    EXPECT_TRUE(sheet.merges.empty());
    EXPECT_EQ(sheet.Cell("C2").value, "2.5");
}

TEST_F(InputSheets, MapPathsOpenLikeTheMapReaderAndShowAsStored) {
    // Relative paths with either separator are taken from the start folder; the extension in any case.
    const std::string favor = "* comment line\r\ncnt 1 2 3\r\nCNT 1\r\nshort 1 2\r\n"
                              "1 0 0 4 1.5 6 7 8 9 10 11 12 13 14 15 16 2.25 0\r\n"
                              "2 3 4 4 0.75 6 7 8 9 10 11 12 13 14 15 16 1.5 1\r\n"
                              "3 5 6 4 abc 6 7 8 9 10 11 12 13 14 15 16 1 2\r\n";
    // The files live under DATA/sub in the scratch folder, with upper-case extensions.
    std::filesystem::create_directories(folder_.Path() / "DATA" / "sub");
    test::WriteFile(folder_.File("DATA/sub/map.IN"), favor);
    test::WriteFile(folder_.File("DATA/sub/map.CSV"), SmallPascalMap(false));
    // Relative map paths below are resolved from this folder; TearDown restores the original.
    theApp.WorkingDirectory = folder_.Path().string();
    struct Case {
        std::string path;
        const char* program;
        const char* a5;
    };
    // The same FAVOR file is named with either separator; the CSV file is read as a PASCAL map.
    const Case cases[] = {{"DATA\\sub\\map.IN", "FAVOR", "1"},
                          {"DATA/sub/map.IN", "FAVOR", "1"},
                          {"DATA\\sub\\map.CSV", "PASCAL", "10"}};
    for (const Case& c : cases) {
        Document().neutron.Map.Path = c.path;
        const DumpSheet& sheet = Only(Write({WriteFluenceSheet}));
        ExpectCells(sheet, {{"B1", Plain, "text", c.path}, {"B2", Plain, "text", c.program}});
        // A5 shows the first data field: the FAVOR parent number 1, or the PASCAL row size 10.
        EXPECT_EQ(sheet.Cell("A5").v, c.a5) << c.path;
    }
    EXPECT_TRUE(ui_->Texts("file-error").empty());
}

TEST_F(InputSheets, FavorBlockListsTheRegionLinesWithTheirMaterial) {
    // The comment line, the "cnt" and "GEN" lines and the short line give no rows; only the three
    // lines read below appear, on rows 5 to 7.
    const std::string favor = "* comment line\r\ncnt 1 2 3\r\nGEN 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18\r\n"
                              "short 1 2\r\n"
                              "1 0 0 4 1.5 6 7 8 9 10 11 12 13 14 15 16 2.25 0\r\n"
                              "2   3 4 4 0.75 6 7 8 9 10 11 12 13 14 15 16 1.5 1\r\n"
                              "3 5 6 4 abc 6 7 8 9 10 11 12 13 14 15 16 1 2\r\n";
    test::WriteFile(folder_.File("map.in"), favor);
    Document().neutron.Map.Path = folder_.File("map.in");
    const DumpSheet& sheet = Only(Write({WriteFluenceSheet}));
    // From each line, fields 1, 2 and 3 fill A to C, field 5 fills D and field 17 fills E; field
    // 18 selects the weld direction in F, where 0 is "---", 1 is 軸方向 and 2 is 周方向.
    ExpectCells(sheet, {{"A3", HeaderGreen, "text", "親番号"},
                        {"B3", HeaderGreen, "text", "子番号#1"},
                        {"C3", HeaderGreen, "text", "子番号#2"},
                        {"D3", HeaderGreen, "text", "照射量 (1019n/cm2)"},
                        {"E3", HeaderGreen, "text", "面積 (in2)"},
                        {"F3", HeaderGreen, "text", "溶接方向"},
                        {"G3", Plain, "empty", ""},
                        {"H3", HeaderYellow, "text", "母材部"},
                        {"F4", HeaderGreen, "empty", ""},
                        {"G4", Plain, "empty", ""},
                        {"H4", HeaderCyan, "text", "溶接部"},
                        {"A5", HeaderYellow, "number", "1"},
                        {"B5", HeaderYellow, "number", "0"},
                        {"D5", HeaderYellow, "number", "1.5"},
                        {"E5", HeaderYellow, "number", "2.25"},
                        {"F5", HeaderYellow, "text", "---"},
                        {"A6", HeaderCyan, "number", "2"},
                        {"B6", HeaderCyan, "number", "3"},
                        {"C6", HeaderCyan, "number", "4"},
                        {"F6", HeaderCyan, "text", "軸方向"},
                        {"A7", HeaderCyan, "number", "3"},
                        {"F7", HeaderCyan, "text", "周方向"}});
    // A field that is no number is shown as the text it is, never as a broken number.
    EXPECT_EQ(sheet.Cell("D7").t, "text");
    // Row 7's fifth field is "abc", so D7 is stored as that text.
    EXPECT_EQ(sheet.Cell("D7").v, "abc");
    EXPECT_EQ(sheet.Cell("D3").runs,
              (Runs{{"", "照射量 (10"}, {"superscript", "19"}, {"", "n/cm"}, {"superscript", "2"}, {"", ")"}}));
    // Three data lines after the two header rows give seven rows; runs of spaces, as on the second
    // line, separate fields like a single space.
    EXPECT_EQ(sheet.rows, 7);
    EXPECT_EQ(sheet.widths, (std::map<std::string, double>{{"1-1", 10}, {"4-4", 12}}));
    // Each of the six column headers spans rows 3 and 4; the legend in G and H is not merged.
    EXPECT_EQ(sheet.merges, (std::vector<std::string>{"A3:A4", "B3:B4", "C3:C4", "D3:D4", "E3:E4", "F3:F4"}));
}

TEST_F(InputSheets, FluenceMapsThatCannotBeShownSayWhy) {
    // Counts that a file does not hold never size anything.
    test::WriteFile(folder_.File("noM.csv"), "列数,2\r\n行数\r\n,1,2\r\n");
    test::WriteFile(folder_.File("zero.csv"), "列数,0\r\n行数,2\r\n");
    test::WriteFile(folder_.File("huge.csv"), "列数,2000000000\r\n行数,2000000000\r\ntitle\r\n,1,2\r\n");
    test::WriteFile(folder_.File("map.txt"), "x");
    struct Case {
        std::string path;
        const char* program;
        const char* a3;
        bool fileError;
    };
    // Only a file that cannot be found reports a file error to the user; unreadable content only
    // writes the message into A3.
    const Case cases[] = {
        {folder_.File("noM.csv"), "PASCAL", kFluenceMapBadText, false},
        {folder_.File("zero.csv"), "PASCAL", kFluenceMapBadText, false},
        {folder_.File("huge.csv"), "PASCAL", kFluenceMapBadText, false},
        {folder_.File("map.txt"), "", kFluenceMapBadText, false},
        {folder_.File("missing.csv"), "PASCAL", kFluenceFileMissingText, true},
        {folder_.File("missing.in"), "FAVOR", kFluenceFileMissingText, true},
    };
    for (const Case& c : cases) {
        ui_->Clear();
        Document().neutron.Map.Path = c.path;
        const DumpSheet& sheet = Only(Write({WriteFluenceSheet}));
        ExpectCells(sheet, {{"A1", Plain, "text", "ファイル名"},
                            {"B1", Plain, "text", c.path},
                            {"A2", Plain, "text", "作成コード"},
                            {"B2", Plain, "text", c.program},
                            {"A3", Plain, "text", c.a3}});
        // Nothing is written below the message.
        EXPECT_EQ(sheet.Cell("A4").t, "absent") << c.path;
        EXPECT_EQ(ui_->Texts("file-error").size(), c.fileError ? 1u : 0u) << c.path;
        if (c.fileError) {
            // rfind with position 0 tests for a prefix: the error text must begin with the path
            // followed by ": ".
            EXPECT_EQ(ui_->Texts("file-error")[0].rfind(c.path + ": ", 0), 0u);
        }
    }
}

// ---- materials ----

void FillProperties(MaterialData& material, const std::vector<std::pair<double, double>>& rows) {
    for (int k = 0; k < kPropertyCount; ++k) {
        material.PropertyTable(k).ResetTable();
        for (auto [x, y] : rows) material.PropertyTable(k).AddRow(x, y * (k + 1));
    }
}

TEST_F(InputSheets, MaterialSheetReadsTheThreeMaterialsOnOneTemperatureColumn) {
    MaterialSet& materials = Document().materials;
    // Base and weld use temperatures 20 and 100 and the clad 0 and 100, so each block's
    // temperature column holds 0, 20 and 100.
    FillProperties(materials.base, {{20, 7850}, {100, 7830}});
    FillProperties(materials.weld, {{20, 7800}, {100, 7700}});
    FillProperties(materials.clad, {{0, 8000}, {100, 7900}});
    // An empty clad yield table must give empty cells, not zeros.
    materials.clad.temp_yield.ResetTable();

    const DumpSheet& sheet = Only(Write({WriteMaterialSheet}));
    EXPECT_EQ(console_, "材料特性の出力...\n");
    EXPECT_EQ(sheet.name, "材料特性");
    EXPECT_TRUE(sheet.widths.empty());
    // Values are written in exponent form. Base density at 0 °C holds its first value, 7850; the
    // clad at 20 °C is interpolated to 7980.
    ExpectCells(sheet, {{"A1", HeaderYellow, "text", "温度（℃）"},
                        {"B1", HeaderYellow, "text", "質量密度（kg/m3）"},
                        {"C1", HeaderYellow, "empty", ""},
                        {"A2", HeaderYellow, "empty", ""},
                        {"B2", HeaderYellow, "text", "母材"},
                        {"C2", HeaderYellow, "text", "クラッド"},
                        {"D2", HeaderYellow, "text", "溶接材"},
                        {"A3", Boxed, "number", "0.000000e+00"},
                        {"B3", Boxed, "number", "7.850000e+03"},
                        {"C3", Boxed, "number", "8.000000e+03"},
                        {"D3", Boxed, "number", "7.800000e+03"},
                        {"A4", Boxed, "number", "2.000000e+01"},
                        {"B4", Boxed, "number", "7.850000e+03"},
                        {"C4", Boxed, "number", "7.980000e+03"},
                        {"A5", Boxed, "number", "1.000000e+02"},
                        {"D5", Boxed, "number", "7.700000e+03"},
                        {"A6", -1, "absent", ""},
                        {"A14", HeaderYellow, "text", "温度（℃）"},
                        {"B14", HeaderYellow, "text", "比熱（J/Kg/K）"},
                        {"C17", Boxed, "number", "1.596000e+04"}});
    EXPECT_EQ(sheet.Cell("B1").runs, (Runs{{"", "質量密度（kg/m"}, {"superscript", "3"}, {"", "）"}}));
    // Block 7 (yield stress) starts at row 1 + 6 * 13; its clad table is empty: empty cells, not 0.
    const int yield = 1 + 6 * 13, tensile = yield + 13;
    EXPECT_EQ(sheet.Cell("B" + std::to_string(yield)).v, "降伏応力（MPa）");
    EXPECT_EQ(sheet.Cell("B" + std::to_string(tensile)).v, "引張強さ（MPa）");
    // Neither block has clad temperatures: two data rows each.
    for (int row = 2; row <= 3; ++row) {
        const DumpCell clad = sheet.Cell("C" + std::to_string(yield + row));
        EXPECT_EQ(clad.t, "empty") << row;
        EXPECT_EQ(clad.s, Boxed);
        const DumpCell tensileClad = sheet.Cell("C" + std::to_string(tensile + row));
        EXPECT_EQ(tensileClad.t, "text");
        // The tensile clad cells show "---" even though FillProperties gave that table rows.
        EXPECT_EQ(tensileClad.v, "---");
        EXPECT_EQ(tensileClad.s, BoxedRight);
    }
    // Each block merges its temperature caption over two rows and its property caption across B to
    // D.
    ASSERT_EQ(sheet.merges.size(), 16u);
    for (int k = 0; k < kPropertyCount; ++k) {
        const int r = 1 + 13 * k;
        EXPECT_TRUE(sheet.HasMerge("A" + std::to_string(r) + ":A" + std::to_string(r + 1))) << k;
        EXPECT_TRUE(sheet.HasMerge("B" + std::to_string(r) + ":D" + std::to_string(r))) << k;
    }
    // One chart per block, placed beside it from column 4 to 9.
    ASSERT_EQ(sheet.charts.size(), 8u);
    const char* titles[] = {"質量密度", "比熱", "熱伝導率", "瞬間線膨張係数", "ヤング率", "ポアソン比", "降伏応力", "引張強さ"};
    for (int k = 0; k < kPropertyCount; ++k) {
        const test::DumpChart& chart = sheet.charts[static_cast<size_t>(k)];
        // s is the block's zero-based start row and n its data row count. For block 0, the series
        // rows run from s + 3 = 3 to s + 2 + n = 5, giving A3:A5.
        const int s = 13 * k, n = k >= 6 ? 2 : 3;
        EXPECT_EQ(chart.title, titles[k]);
        EXPECT_EQ((std::vector<int>{chart.fromColumn, chart.fromRow, chart.toColumn, chart.toRow}),
                  (std::vector<int>{4, s, 9, s + 13}));
        // The clad column of the yield and tensile blocks holds no number (empty, "---"): no series.
        const std::vector<const char*> columns =
            k >= 6 ? std::vector<const char*>{"B", "D"} : std::vector<const char*>{"B", "C", "D"};
        ASSERT_EQ(chart.series.size(), columns.size());
        for (size_t i = 0; i < columns.size(); ++i) {
            const std::string q = "'材料特性'!";
            EXPECT_EQ(chart.series[i].name, q + CFormat("$%s$%d", columns[i], s + 2));
            EXPECT_EQ(chart.series[i].x, q + CFormat("$A$%d:$A$%d", s + 3, s + 2 + n));
            EXPECT_EQ(chart.series[i].y, q + CFormat("$%s$%d:$%s$%d", columns[i], s + 3, columns[i], s + 2 + n));
        }
    }
    // The density axis title draws the superscript 3 as a run with its own property value.
    EXPECT_EQ(sheet.charts[0].axes[1].title, (Runs{{"", "質量密度（kg/m"}, {"30000", "3"}, {"", "）"}}));
    EXPECT_EQ(sheet.charts[1].axes[1].title, (Runs{{"", "比熱（J/kg/K）"}}));
    // The temperature axis title is one plain run.
    EXPECT_EQ(sheet.charts[0].axes[0].title, (Runs{{"", "温度（℃）"}}));
}

TEST_F(InputSheets, MaterialBlocksGrowWithTheirTemperatures) {
    // Twelve temperatures fill a block without filler rows; 1e-10 apart counts as one.
    MaterialSet& materials = Document().materials;
    std::vector<std::pair<double, double>> rows;
    for (int i = 0; i < 12; ++i) rows.push_back({10.0 * i, 100.0 + i});
    FillProperties(materials.base, rows);
    FillProperties(materials.weld, {{0.0 + 1e-11, 5}, {110, 6}});
    FillProperties(materials.clad, {{50, 1}});
    const DumpSheet& sheet = Only(Write({WriteMaterialSheet}));
    // Twelve data rows fill A3:A14. Row 15 stays blank and the next block starts at row 16 instead
    // of row 14, so blocks grow past their usual 13 rows.
    EXPECT_EQ(sheet.Cell("A14").v, "1.100000e+02");
    EXPECT_EQ(sheet.Cell("A15").t, "absent");
    EXPECT_EQ(sheet.Cell("A16").v, "温度（℃）");
    // The second chart moves with its block: zero-based row 15 is row 16.
    EXPECT_EQ(sheet.charts[1].fromRow, 15);
    EXPECT_EQ(sheet.charts[0].series[0].x, "'材料特性'!$A$3:$A$14");
    EXPECT_TRUE(sheet.HasMerge("A16:A17"));
}

// ---- chemistry and initial reference temperature ----

TEST_F(InputSheets, ChemistrySheetEchoesCopperAndNickelWithFourPictures) {
    MaterialData& base = Document().materials.base;
    // Base copper is a normal distribution with both limits set; base nickel has empty limits,
    // which must show as empty boxed cells in F4 and G4.
    ASSERT_EQ(base.cu_content.Set("Normal 0.16 0.01"), 0);
    base.SetCuMaxLimit("0.21");
    base.SetCuMinLimit("0.11");
    ASSERT_EQ(base.ni_content.Set("Normal 0.6 0.05"), 0);
    base.SetNiMaxLimit("");
    base.SetNiMinLimit("");
    MaterialData& weld = Document().materials.weld;
    // The weld's fixed copper fills one cell, so its caption at C5 is not merged.
    ASSERT_EQ(weld.cu_content.Set("Fixed 0.2"), 0);

    const DumpSheet& sheet = Only(Write({WriteChemistrySheet}));
    EXPECT_EQ(console_, "化学成分の出力...\n");
    // Each material takes four rows, two per element: base in rows 1 to 4, weld in rows 5 to 8.
    // Captions follow on row 10.
    ExpectCells(sheet, {{"A1", HeaderGreen, "text", "母材"},
                        {"B1", HeaderYellow, "text", "Cu含有量 （%）"},
                        {"C1", HeaderCyan, "text", "正規分布 乱数"},
                        {"D1", BoxedCentred, "text", "算術平均"},
                        {"E1", BoxedCentred, "text", "標準偏差"},
                        {"F1", BoxedCentred, "text", "最大値"},
                        {"G1", BoxedCentred, "text", "最小値"},
                        {"A2", HeaderGreen, "empty", ""},
                        {"B2", HeaderYellow, "empty", ""},
                        {"C2", HeaderCyan, "empty", ""},
                        {"D2", Boxed, "number", "0.16"},
                        {"E2", Boxed, "number", "0.01"},
                        {"F2", Boxed, "number", "0.21"},
                        {"G2", Boxed, "number", "0.11"},
                        {"B3", HeaderYellow, "text", "Ni含有量 （%）"},
                        {"F4", Boxed, "empty", ""},
                        {"G4", Boxed, "empty", ""},
                        {"A5", HeaderGreen, "text", "溶接材"},
                        {"C5", BoxedCentred, "text", "固定値"},
                        {"C6", Boxed, "number", "0.2"},
                        {"A9", -1, "absent", ""},
                        {"A10", Plain, "empty", ""},
                        {"B10", Plain, "text", "図　Cu 含有量分布（母材）"},
                        {"F10", Plain, "empty", ""},
                        {"G10", Plain, "text", "図　Ni 含有量分布（母材）"},
                        {"L10", Plain, "text", "図　Cu 含有量分布（溶接材）"},
                        {"Q10", Plain, "text", "図　Ni 含有量分布（溶接材）"}});
    EXPECT_EQ(sheet.Cell("C6").value, "0.2");
    std::vector<std::string> merges = sheet.merges;
    std::sort(merges.begin(), merges.end());
    // The fixed weld copper keeps its value visible: no merge over C5:C6.
    EXPECT_EQ(merges, (std::vector<std::string>{"A1:A4", "A5:A8", "B1:B2", "B3:B4", "B5:B6", "B7:B8", "C1:C2",
                                                "C3:C4", "C7:C8"}));
    ASSERT_EQ(sheet.images.size(), 4u);
    // Four 350 by 300 pictures on row 10, at columns 0, 5, 10 and 15.
    for (int i = 0; i < 4; ++i) ExpectPicture(sheet, static_cast<size_t>(i), 5 * i, 10, 350, 300);
}

TEST_F(InputSheets, PicturesDrawWithThePreviewsEngineNeverTheRuns) {
    ASSERT_EQ(AddEvent(Document(), "E").event_frequency.Set("Normal 0.001 0.0002"), 0);
    // Three engines are snapshotted (the application's, the default and the current one), and each
    // must compare equal after the sheets are written, so drawing the pictures advances none of
    // them.
    const RandomEngine run = theApp.RandomEngine;
    const RandomEngine process = DefaultRandomEngine();
    const RandomEngine thread = CurrentRandomEngine();
    const WorkbookDump dump = Write({WriteEventFrequencySheet, WriteChemistrySheet, WriteFluenceSheet, WriteRTndtSheet});
    int pictures = 0;
    for (const DumpSheet& sheet : dump.sheets) pictures += static_cast<int>(sheet.images.size());
    // One frequency picture for the single event, four chemistry pictures, none for the fluence
    // sheet (the sample has a map), and two reference temperature pictures.
    EXPECT_EQ(pictures, 1 + 4 + 0 + 2);
    EXPECT_TRUE(theApp.RandomEngine == run);
    EXPECT_TRUE(DefaultRandomEngine() == process);
    EXPECT_TRUE(CurrentRandomEngine() == thread);
}

TEST_F(InputSheets, ReferenceTemperatureSheetPacksTheDeviationRows) {
    struct Case {
        const char* deviation;
        const char* truncation;
        int parentChild;
        std::vector<Want> cells;
        std::vector<std::string> merges;
    };
    const Case cases[] = {
        {"", "3", 0,
         {{"A5", HeaderGreen, "text", "打切り誤差"}, {"B5", HeaderGreen, "empty", ""}, {"C5", Boxed, "number", "3"},
          {"A6", -1, "absent", ""}, {"A7", -1, "absent", ""}},
         {"A1:A2", "A3:A4", "A5:B5"}},
        {"9.5", "2", 1,
         {{"A5", HeaderGreen, "text", "評価法の標準偏差"}, {"C5", Boxed, "number", "9.5"},
          {"A6", HeaderGreen, "text", "打切り誤差"}, {"C6", Boxed, "number", "2"},
          {"A7", Plain, "text", "（備考）Parent/Child を考慮"}},
         {"A1:A2", "A3:A4", "A5:B5", "A6:B6"}},
        {"", "", 1, {{"A5", -1, "absent", ""}, {"A6", -1, "absent", ""}, {"A7", Plain, "text", "（備考）Parent/Child を考慮"}},
         {"A1:A2", "A3:A4"}},
    };
    MaterialSet& materials = Document().materials;
    ASSERT_EQ(materials.base.initial_rtndt.Set("Fixed -20"), 0);
    ASSERT_EQ(materials.weld.initial_rtndt.Set("Fixed -30"), 0);
    for (const Case& c : cases) {
        // Settings are reset each round so that one case's values do not carry into the next.
        theApp.RtndtSettings.SetDefaults();
        theApp.RtndtSettings.PredictiveDeviation.Set(c.deviation);
        theApp.RtndtSettings.ErrorLimit.Set(c.truncation);
        theApp.RtndtSettings.ConsiderParentAndChild = c.parentChild;
        const DumpSheet& sheet = Only(Write({WriteRTndtSheet}));
        EXPECT_EQ(console_, "初期関連温度の出力...\n");
        EXPECT_EQ(sheet.name, "初期関連温度");
        ExpectCells(sheet, c.cells);
        ExpectCells(sheet, {{"A1", HeaderGreen, "text", "母材"},
                            {"B1", BoxedCentred, "text", "固定値"},
                            {"B2", Boxed, "number", "-20"},
                            {"A3", HeaderGreen, "text", "溶接材"},
                            {"B4", Boxed, "number", "-30"},
                            {"A8", Plain, "empty", ""},
                            {"B8", Plain, "text", "図　初期関連温度分布（母材）"},
                            {"C8", Plain, "empty", ""},
                            {"F8", Plain, "empty", ""},
                            {"G8", Plain, "text", "図　初期関連温度分布（溶接材）"}});
        EXPECT_EQ(sheet.Cell("B2").value, "-20");
        // Each written deviation row merges its label across A and B.
        EXPECT_EQ(sheet.merges, c.merges) << c.truncation;
        ASSERT_EQ(sheet.images.size(), 2u);
        ExpectPicture(sheet, 0, 0, 8, 350, 300);
        ExpectPicture(sheet, 1, 5, 8, 350, 300);
    }
}

TEST_F(InputSheets, ReferenceTemperatureOfADistributionSpansItsCaption) {
    // A normal distribution fills two cells, so its caption B1 spans B1:B2 and the mean lands in
    // C2.
    ASSERT_EQ(Document().materials.base.initial_rtndt.Set("Normal -20 9"), 0);
    // The weld is reset to a plain real value, which gets no caption merge.
    Document().materials.weld.initial_rtndt.Reset(RandomVariableType::Real);
    ASSERT_EQ(Document().materials.weld.initial_rtndt.Set("5"), 0);
    const DumpSheet& sheet = Only(Write({WriteRTndtSheet}));
    EXPECT_TRUE(sheet.HasMerge("B1:B2"));
    EXPECT_FALSE(sheet.HasMerge("B3:B4"));
    ExpectCells(sheet, {{"B1", HeaderCyan, "text", "正規分布 乱数"}, {"C2", Boxed, "number", "-20"}});
}

// ---- residual stress ----

TEST_F(InputSheets, ResidualStressSheetIsLeftOutWhenNotConsidered) {
    // A nonzero flag leaves out both the residual stress sheet and its progress line; the other
    // sheets keep their order.
    Document().residual.no_residual_stress = 1;
    const WorkbookDump dump = Write({WritePlantSheet, WriteResidualStressSheet, WriteToughnessSheet});
    EXPECT_EQ(dump.SheetNames(), (std::vector<std::string>{"プラント情報", "破壊靭性"}));
    EXPECT_EQ(console_, "プラント情報の出力...\n破壊靭性の出力...\n");
}

TEST_F(InputSheets, ResidualStressSheetReadsTheFourTablesOnOnePositionColumn) {
    ResidualStressData& residual = Document().residual;
    residual.no_residual_stress = 0;
    // All four tables are cleared so that only the rows added below appear.
    for (XYTable* table : {&residual.base_girth, &residual.base_axial, &residual.weld_girth, &residual.weld_axial})
        table->ResetTable();
    // Positions -5.5, 0 and 100, plus 50 from the weld table, form the shared column A3:A6; the
    // base axial row at 1e-11 merges with 0.
    for (auto [x, y] : {std::pair{-5.5, 100.0}, {0.0, 50.0}, {100.0, -20.0}}) residual.base_girth.AddRow(x, y);
    residual.base_axial.AddRow(1e-11, 7);
    for (auto [x, y] : {std::pair{0.0, 200.0}, {50.0, 100.0}}) residual.weld_girth.AddRow(x, y);

    const DumpSheet& sheet = Only(Write({WriteResidualStressSheet}));
    EXPECT_EQ(console_, "溶接残留応力の出力...\n");
    EXPECT_EQ(sheet.name, "溶接残留応力");
    EXPECT_EQ(sheet.widths, (std::map<std::string, double>{{"2-2", 11}, {"3-3", 11}, {"4-4", 11}, {"5-5", 11}}));
    // Worked values: the base girth stress at 50 mm lies halfway from 50 to -20, giving 15. The
    // single base axial value 7 holds at every position. The weld girth value 200 holds before its
    // first point and 100 after its last.
    ExpectCells(sheet, {{"A1", HeaderYellow, "text", "半径位置（mm）"},
                        {"B1", HeaderYellow, "text", "母材部"},
                        {"C1", HeaderYellow, "text", ""},
                        {"D1", HeaderYellow, "text", "溶接部"},
                        {"A2", HeaderYellow, "text", ""},
                        {"B2", HeaderYellow, "text", "周方向応力（MPa）"},
                        {"E2", HeaderYellow, "text", "軸方向応力（MPa）"},
                        {"A3", Boxed, "number", "-5.500000e+00"},
                        {"B3", Boxed, "number", "1.000000e+02"},
                        {"C3", Boxed, "number", "7.000000e+00"},
                        {"D3", Boxed, "number", "2.000000e+02"},
                        {"E3", Boxed, "empty", ""},
                        {"A4", Boxed, "number", "0.000000e+00"},
                        {"A5", Boxed, "number", "5.000000e+01"},
                        {"B5", Boxed, "number", "1.500000e+01"},
                        {"D5", Boxed, "number", "1.000000e+02"},
                        {"A6", Boxed, "number", "1.000000e+02"},
                        {"D6", Boxed, "number", "1.000000e+02"},
                        {"A7", Plain, "empty", ""},
                        {"B7", Plain, "text", "母材部周方向応力分布"},
                        {"E7", Plain, "text", "溶接部軸方向応力分布"}});
    // A1:A2 is the position caption; B1:C1 and D1:E1 are the base and weld captions.
    EXPECT_EQ(sheet.merges, (std::vector<std::string>{"A1:A2", "B1:C1", "D1:E1"}));
    ASSERT_EQ(sheet.charts.size(), 1u);
    const test::DumpChart& chart = sheet.charts[0];
    EXPECT_EQ((std::vector<int>{chart.fromColumn, chart.fromRow, chart.toColumn, chart.toRow}),
              (std::vector<int>{5, 0, 13, 20}));
    EXPECT_EQ(chart.title, "溶接残留応力分布");
    // The weld metal's axial table is empty: its column holds no number and gets no series.
    ASSERT_EQ(chart.series.size(), 3u);
    // Series names point to the caption row under the data, here row 7.
    EXPECT_EQ(chart.series[0].name, "'溶接残留応力'!$B$7");
    EXPECT_EQ(chart.series[1].name, "'溶接残留応力'!$C$7");
    EXPECT_EQ(chart.series[2].name, "'溶接残留応力'!$D$7");
    EXPECT_EQ(chart.series[2].x, "'溶接残留応力'!$A$3:$A$6");
    EXPECT_EQ(chart.series[2].y, "'溶接残留応力'!$D$3:$D$6");
}

TEST_F(InputSheets, ResidualStressRangesFollowThePositionCount) {
    ResidualStressData& residual = Document().residual;
    residual.no_residual_stress = 0;
    for (XYTable* table : {&residual.base_girth, &residual.base_axial, &residual.weld_girth, &residual.weld_axial})
        table->ResetTable();
    // 102 base positions, 0 to 202 mm in steps of 2, fill rows 3 to 104.
    for (int i = 0; i < 102; ++i) residual.base_girth.AddRow(i * 2.0, i);
    // Adding positions that already exist adds no rows, so the weld series uses the same 3 to 104
    // range.
    residual.weld_axial.AddRow(2.0 + 1e-11, 1.0);  // positions the base table has already
    residual.weld_axial.AddRow(202.0, 1.0);
    const DumpSheet& sheet = Only(Write({WriteResidualStressSheet}));
    const test::DumpChart& chart = sheet.charts.at(0);
    // Only the two tables that hold rows have series.
    ASSERT_EQ(chart.series.size(), 2u);
    EXPECT_EQ(chart.series[0].x, "'溶接残留応力'!$A$3:$A$104");
    EXPECT_EQ(chart.series[1].y, "'溶接残留応力'!$E$3:$E$104");
    // The caption row follows the data: 3 + 102 = row 105.
    EXPECT_EQ(chart.series[0].name, "'溶接残留応力'!$B$105");
    EXPECT_EQ(sheet.Cell("B105").v, "母材部周方向応力分布");
    EXPECT_EQ(sheet.Cell("A104").v, "2.020000e+02");
}

// ---- toughness ----

TEST_F(InputSheets, ToughnessSheetWritesTheSampleModels) {
    // A nonzero flag writes the note in A6 saying the analysis does not consider WPS.
    Document().materials.base.WpsNotUsed = 1;
    const DumpSheet& sheet = Only(Write({WriteToughnessSheet}));
    EXPECT_EQ(console_, "破壊靭性の出力...\n");
    EXPECT_EQ(sheet.name, "破壊靭性");
    EXPECT_EQ(sheet.widths, (std::map<std::string, double>{{"1-1", 10}, {"6-6", 10}}));
    // At T = 0, A = 13.18 + 6.71 = 19.89. The median is A + B(ln 2)^(1/4) = 19.89 + 58.09 × 0.9124
    // ≈ 72.89. The arrest median is exp(ln 53.4 − 0.5 × 0.0324) ≈ 52.54.
    ExpectCells(sheet, {{"A1", RightAligned, "text", "破壊靭性"},
                        {"B1", Plain, "text", "＝A(T) + B(T) [-ln(1.0-φ)]1/C(T)"},
                        {"C1", Plain, "empty", ""},
                        {"F1", Plain, "text", "亀裂伝播停止破壊靭性＝対数正規分布"},
                        {"A2", RightAligned, "text", "A(T)"},
                        {"B2", Plain, "text", "＝13.18＋6.71×exp(0.0337×T)"},
                        {"F2", RightAligned, "text", "対数平均μ"},
                        {"G2", Plain, "text", "= ln(29.4＋24×exp(0.0261×T)－0.5×σ2"},
                        {"B3", Plain, "text", "＝15.88＋42.21×exp(0.0121×T)"},
                        {"F3", RightAligned, "text", "標準偏差σ"},
                        {"G3", Plain, "text", "= 0.18"},
                        {"A4", RightAligned, "text", "C(T)"},
                        {"B4", Plain, "text", "＝4"},
                        {"A5", Plain, "text", "T：温度（℃）"},
                        {"C5", Plain, "text", "φ：累積確率"},
                        {"F5", Plain, "text", "T：温度（℃）"},
                        {"A6", Plain, "text", "※本解析では WPS を考慮しません。"},
                        {"A7", HeaderGreen, "text", "温度（℃）"},
                        {"B7", HeaderGreen, "text", "破壊靭性（MPa√m）"},
                        {"E7", Plain, "empty", ""},
                        {"G7", HeaderGreen, "text", "亀裂伝播停止破壊靭性（MPa√m）"},
                        {"I7", HeaderGreen, "empty", ""},
                        {"B8", HeaderGreen, "text", "下限"},
                        {"C8", HeaderGreen, "text", "平均"},
                        {"D8", HeaderGreen, "text", "上限"},
                        {"E8", Plain, "empty", ""},
                        {"F8", HeaderGreen, "empty", ""},
                        {"I8", HeaderGreen, "text", "上限"},
                        {"A9", HeaderGreen, "number", "0"},
                        {"B9", Boxed, "number", "19.89"},
                        {"C9", Boxed, "number", "72.8939"},
                        {"D9", Boxed, "number", "317.697"},
                        {"E9", Plain, "empty", ""},
                        {"F9", HeaderGreen, "number", "0"},
                        {"G9", Boxed, "number", "21.3619"},
                        {"H9", Boxed, "number", "52.5419"},
                        {"I9", Boxed, "number", "129.232"},
                        {"A19", HeaderGreen, "number", "100"},
                        {"B19", Boxed, "number", "208.297"},
                        {"C19", Boxed, "number", "351.944"},
                        {"D19", Boxed, "number", "1015.39"},
                        {"G19", Boxed, "number", "142.324"},
                        {"H19", Boxed, "number", "350.06"},
                        {"I19", Boxed, "number", "861.009"},
                        {"A28", HeaderGreen, "number", "190"},
                        {"A29", -1, "absent", ""}});
    EXPECT_EQ(sheet.Cell("B1").runs,
              (Runs{{"", "＝A(T) + B(T) [-ln(1.0-φ)]"}, {"superscript", "1/C(T)"}, {"", ""}}));
    EXPECT_EQ(sheet.Cell("G2").runs, (Runs{{"", "= ln(29.4＋24×exp(0.0261×T)－0.5×σ"}, {"superscript", "2"}, {"", ""}}));
    // Both temperature captions span two rows; each toughness caption spans its three columns.
    EXPECT_EQ(sheet.merges, (std::vector<std::string>{"A7:A8", "B7:D7", "F7:F8", "G7:I7"}));
    ASSERT_EQ(sheet.charts.size(), 2u);
    const struct {
        int from;
        const char* title;
        const char* columns[3];
        const char* subscript;
    } charts[] = {{10, "破壊靭性", {"B", "C", "D"}, "IC"}, {16, "亀裂伝播停止破壊靭性", {"G", "H", "I"}, "IA"}};
    for (int c = 0; c < 2; ++c) {
        const test::DumpChart& chart = sheet.charts[static_cast<size_t>(c)];
        // Charts start at columns 10 and 16 and run five columns wide, from zero-based row 6 to
        // row 20.
        EXPECT_EQ((std::vector<int>{chart.fromColumn, chart.fromRow, chart.toColumn, chart.toRow}),
                  (std::vector<int>{charts[c].from, 6, charts[c].from + 5, 20}));
        EXPECT_EQ(chart.title, charts[c].title);
        ASSERT_EQ(chart.series.size(), 3u);
        for (int i = 0; i < 3; ++i) {
            const std::string column = charts[c].columns[i];
            EXPECT_EQ(chart.series[i].name, "'破壊靭性'!$" + column + "$8");
            // Both charts use the twenty temperatures 0 to 190 in A9:A28.
            EXPECT_EQ(chart.series[i].x, "'破壊靭性'!$A$9:$A$28");
            EXPECT_EQ(chart.series[i].y, "'破壊靭性'!" + column + "$9:$" + column + "$28");
        }
        // The toughness axis is capped at 500; the other bounds are automatic.
        EXPECT_EQ(chart.axes[1].max, "500");
        EXPECT_EQ(chart.axes[1].min, "");
        EXPECT_EQ(chart.axes[0].max, "");
        EXPECT_EQ(chart.axes[1].title, (Runs{{"", "K"}, {"-25000", charts[c].subscript}, {"", "（MPa√m）"}}));
    }
}

TEST_F(InputSheets, ToughnessSheetFollowsTheRunsShapeTermAndIgnoresUnusedParameters) {
    MaterialData& base = Document().materials.base;
    base.WpsNotUsed = 0;
    const DumpSheet before = Only(Write({WriteToughnessSheet}));
    // With WPS considered, the note cell stays empty.
    EXPECT_EQ(before.Cell("A6").t, "empty");
    // Parameters neither the run nor the sheet uses change no cell.
    base.SetKicParameter(3, "5");
    base.SetKicParameter(7, "6");
    base.SetKicParameter(11, "7");
    base.SetKiaParameter(3, "8");
    base.SetKicParameter(10, "0.5");
    const DumpSheet unused = Only(Write({WriteToughnessSheet}));
    ASSERT_EQ(unused.cells.size(), before.cells.size());
    for (const auto& [ref, cell] : before.cells) {
        EXPECT_EQ(unused.Cell(ref).v, cell.v) << ref;
        EXPECT_EQ(unused.Cell(ref).t, cell.t) << ref;
    }

    // A nonzero index 9 with index 10 adds an exponential term to C(T), shown as
    // "＝4＋0.1×exp(0.01×T)".
    base.SetKicParameter(9, "0.1");
    base.SetKicParameter(10, "0.01");
    const DumpSheet shaped = Only(Write({WriteToughnessSheet}));
    EXPECT_EQ(shaped.Cell("B4").v, "＝4＋0.1×exp(0.01×T)");
    for (int row = 9; row <= 28; ++row) {
        const double t = CAtof(shaped.Cell("A" + std::to_string(row)).v);
        const double lower = CAtof(shaped.Cell("B" + std::to_string(row)).v);
        const double median = CAtof(shaped.Cell("C" + std::to_string(row)).v);
        // The median the sheet shows is where the run's initiation probability is one half.
        EXPECT_NEAR(WeibullFailureProbability(base.KicValues, 0.0, 0.0, t, median), 0.5, 1e-4) << row;
        EXPECT_NEAR(lower, 13.18 + 6.71 * std::exp(0.0337 * t), 1e-5 * lower) << row;
        // Every median differs from the earlier sheet's, so the shape term really reaches the
        // values.
        EXPECT_NE(shaped.Cell("C" + std::to_string(row)).v, before.Cell("C" + std::to_string(row)).v) << row;
    }
}

TEST_F(InputSheets, ToughnessValuesWithoutAFiniteNumberStayEmpty) {
    MaterialData& base = Document().materials.base;
    struct Case {
        const char* parameter;
        int index;
        bool kic;
        std::vector<const char*> emptyColumns;
    };
        // A shape of 0 has no upper bound; a mean that is not positive has no logarithm.
    const Case cases[] = {{"0", 8, true, {"D"}}, {"-30", 0, false, {"G", "H", "I"}}};
    for (const Case& c : cases) {
        // The sample is reloaded each round, so the first case's change is gone before the second
        // case runs.
        ASSERT_EQ(Document().LoadInputFile(theApp.WorkingDirectory + "/DATA/PWRnoEVENT.dat", 0), true);
        if (c.kic) base.SetKicParameter(c.index, c.parameter);
        else base.SetKiaParameter(c.index, c.parameter);
        const DumpSheet& sheet = Only(Write({WriteToughnessSheet}));
        for (const char* column : c.emptyColumns) {
            const DumpCell cell = sheet.Cell(std::string(column) + "9");
            EXPECT_EQ(cell.t, "empty") << column;
            // A value that is not finite leaves the cell empty but keeps its box style.
            EXPECT_EQ(cell.s, Boxed) << column;
        }
    }
}

}  // namespace
}  // namespace vorlik
