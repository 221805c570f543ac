/*
 * Tests report generation, where MakeReport walks a table of ReportStep entries and calls each
 * step's writer once, once per event, or once per probability code, then saves the workbook, and
 * CreateReport wraps it as a command that picks the target name and logs how it ended. The
 * recording writers append to g_calls, so tests can check call order and arguments, while the
 * failing writers check that a failed run leaves the previous file untouched. The grid tests check
 * that sheets running past the spreadsheet grid are cut, and that each cut is told on the console,
 * in the change log, in a message and to the caller. The fixture resets the shared application
 * document, adds three events and seeds report.xlsx with known bytes.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>

#include "core/VorlikApp.h"
#include "platform/RecordingUi.h"
#include "report/MakeReport.h"
#include "tests/TestSupport.h"
#include "tests/qt/report/ReportTestSupport.h"
#include "tests/qt/report/SheetReadBack.h"

namespace vorlik {
namespace {

namespace fs = std::filesystem;

// What the recording sheet writers below were called with, in order.
std::vector<std::string> g_calls;

// Names its sheet from the number of calls so far, so the first call makes "表1" and the thirteenth
// makes "表13". The Announce call is what puts a line on the console.
void RecordOnce(ReportContext& report, int argument) {
    g_calls.push_back("once " + std::to_string(argument));
    report.Announce("表" + std::to_string(g_calls.size()));
    report.Writer.AddSheet("表" + std::to_string(g_calls.size()), 0).WriteCell(Plain, "x", 1);
}
// Records the crack number taken from the context's selections, which shows that MakeReport passes
// the caller's selections through. The argument is the event index, 0 to 2 in these tests.
void RecordEvent(ReportContext& report, int argument) {
    g_calls.push_back("event " + std::to_string(argument) + " crack " + std::to_string(report.Selections.CrackNumber));
    report.Writer.AddSheet("事象" + std::to_string(argument), 0);
}
// The argument is each probability code in turn, in kProbabilityCodes order.
void RecordCode(ReportContext& report, int argument) {
    g_calls.push_back("code " + std::to_string(argument));
    report.Writer.AddSheet("確率" + std::to_string(argument), 0);
}
// Leaves a half-written sheet and then reports a file failure. The file-error text is expected to
// be the path and the reason joined by ": ".
void FailWithFile(ReportContext& report, int) {
    report.Writer.AddSheet("途中", 0).WriteCell(Plain, "half", 1);
    report.Fail("/data/fluence.csv", "No such file or directory");
}
// Throws a standard exception instead of calling Fail. MakeReport is expected to report this
// against the target file, using the exception's text as the reason.
void FailWithLogic(ReportContext& report, int) {
    report.Writer.AddSheet("途中", 0);
    throw std::out_of_range("vector::at");
}
// Five columns past the grid, then three rows past it.
void WriteWide(ReportContext& report, int) {
    report.Announce("広い");
    SheetPart& sheet = report.Writer.AddSheet("広い", 0);
    // Each cell holds its own column number, so the last kept cell, XFD1, is expected to read
    // "16384", and the five cells past it are left out.
    for (int column = 1; column <= kGridColumns + 5; ++column) sheet.WriteNumber(Boxed, column);
}
void WriteLong(ReportContext& report, int) {
    report.Announce("長い");
    SheetPart& sheet = report.Writer.AddSheet("長い", 0);
    // The first "行" lands on the grid's last row (A1048576), and the three NextRow calls push the
    // remaining three rows past it, which gives rowsLeftOut 3.
    sheet.SkipToRow(kGridRows);
    for (int i = 0; i < 4; ++i) {
        if (i > 0) sheet.NextRow();
        sheet.WriteCell(Plain, "行", 1);
    }
}

// These are the exact notes GridCutNotes is expected to produce for the two sheets above. The
// tests below compare them on the console, in the change log and in the message.
const char kWideNote[] =
    "警告：シート「広い」は表計算の列数の上限（16,384列、XFD列まで）を超えたため、XFE列以降の5列を出力しませんでした。";
const char kLongNote[] =
    "警告：シート「長い」は表計算の行数の上限（1,048,576行）を超えたため、1,048,577行目以降の3行を出力しませんでした。";

// A zero count produces no note. A cut with both counts produces two notes, rows first, and counts
// are grouped with commas (51437 becomes "51,437"). Empty input gives an empty list.
TEST(GridCutNotes, NameEachCutSheetAndTheRowsAndColumnsLeftOut) {
    const std::vector<GridCut> cuts = {
        {"亀裂寸法（クラッド内表面亀裂）", 51437, 0, 308622, 0},
        {"過渡事象蒸気条件", 0, 617, 2468, 0},
        {"亀裂番号1(eid=1)", 2, 1234567, 9, 1},
    };
    EXPECT_EQ(GridCutNotes(cuts),
              (std::vector<std::string>{
                  "警告：シート「亀裂寸法（クラッド内表面亀裂）」は表計算の行数の上限（1,048,576行）を超えたため、"
                  "1,048,577行目以降の51,437行を出力しませんでした。",
                  "警告：シート「過渡事象蒸気条件」は表計算の列数の上限（16,384列、XFD列まで）を超えたため、"
                  "XFE列以降の617列を出力しませんでした。",
                  "警告：シート「亀裂番号1(eid=1)」は表計算の行数の上限（1,048,576行）を超えたため、"
                  "1,048,577行目以降の2行を出力しませんでした。",
                  "警告：シート「亀裂番号1(eid=1)」は表計算の列数の上限（16,384列、XFD列まで）を超えたため、"
                  "XFE列以降の1,234,567列を出力しませんでした。",
              }));
    EXPECT_EQ(GridCutNotes({}), std::vector<std::string>());
}

class MakeReportTest : public ::testing::Test {
protected:
    // The three events make every PerEvent step run three times. The seeded "old bytes" let tests
    // see whether a run replaced report.xlsx or left it alone.
    void SetUp() override {
        g_calls.clear();
        InputDocument& document = theApp.InputDocument;
        document.ResetDocument(1);
        document.ResetDocument(0);
        for (int i = 0; i < 3; ++i) document.events.InsertEvent(i)->event_name = "事象" + std::to_string(i);
        test::WriteFile(folder_.File("report.xlsx"), "old bytes");
    }
    // The document lives in the global theApp, so the added events must be cleared here or later
    // tests would see them.
    void TearDown() override {
        theApp.InputDocument.ResetDocument(1);
        theApp.InputDocument.ResetDocument(0);
    }
    test::ScratchFolder folder_;
    // Captures UI output as events keyed by kind ("changelog", "message", "file-error"), which the
    // tests read back.
    ScopedRecordingUi ui_;
    ReportSelections selections_;
};

// Checks the production table: numbers run 1 to 18, writer names are in sheet order, index 14
// repeats per event, index 15 repeats per probability code, and all others run once.
TEST_F(MakeReportTest, TheStepTableHoldsTheEighteenStepsInSheetOrder) {
    const std::span<const ReportStep> steps = ReportSteps();
    const char* const names[] = {
        "WriteGeneralSheet",       "WritePlantSheet",         "WriteEventConditionSheet", "WriteEventFrequencySheet",
        "WriteMaterialSheet",      "WriteResidualStressSheet", "WriteCrackSizeSheets",    "WriteChemistrySheet",
        "WriteFluenceSheet",       "WriteRTndtSheet",         "WriteToughnessSheet",      "WriteStressHistorySheet",
        "WriteStressDistributionSheet", "WriteCrackCountSheet", "WriteCrackEventSheet",   "WriteProbabilitySheet",
        "WriteFrequencySheet",     "WriteLogSheet"};
    ASSERT_EQ(steps.size(), 18u);
    for (size_t i = 0; i < steps.size(); ++i) {
        EXPECT_EQ(steps[i].Number, static_cast<int>(i) + 1);
        EXPECT_STREQ(steps[i].WriterName, names[i]);
        const StepRepeat repeat = i == 14   ? StepRepeat::PerEvent
                                  : i == 15 ? StepRepeat::PerProbabilityCode
                                            : StepRepeat::Once;
        EXPECT_EQ(steps[i].Repeat, repeat) << names[i];
    }
    EXPECT_NE(steps.front().Write, nullptr);
    EXPECT_NE(steps.back().Write, nullptr);
    // Per-code steps follow this order, as the call list in the next test shows.
    EXPECT_EQ(std::vector<int>(std::begin(kProbabilityCodes), std::end(kProbabilityCodes)),
              (std::vector<int>{500, 1500, 950, 1950, 990, 1990, 999, 1999}));
}

TEST_F(MakeReportTest, CallsEveryWriterInOrderAndRepeatsPerEventAndPerCode) {
    // Step 2 has no writer and is expected to be skipped without failing the report. The step
    // numbers do not have to be contiguous.
    const ReportStep steps[] = {
        {1, "first", StepRepeat::Once, RecordOnce},      {2, "empty", StepRepeat::Once, nullptr},
        {15, "events", StepRepeat::PerEvent, RecordEvent}, {16, "codes", StepRepeat::PerProbabilityCode, RecordCode},
        {18, "last", StepRepeat::Once, RecordOnce},
    };
    selections_.CrackNumber = 7;
    testing::internal::CaptureStdout();
    const bool made = MakeReport(folder_.File("report.xlsx"), selections_, theApp, steps);
    // Only RecordOnce announces, so only its two calls reach the console.
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "表1の出力...\n表13の出力...\n");
    ASSERT_TRUE(made);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"once 0", "event 0 crack 7", "event 1 crack 7", "event 2 crack 7",
                                                 "code 500", "code 1500", "code 950", "code 1950", "code 990",
                                                 "code 1990", "code 999", "code 1999", "once 0"}));
    const auto entries = test::ReadZipEntries(folder_.File("report.xlsx"));
    ASSERT_FALSE(entries.empty());
    std::string workbook;
    for (const auto& [name, bytes] : entries)
        if (name == "xl/workbook.xml") workbook = bytes;
    // Sheets appear in call order with ids counting up. One once-sheet plus three events plus
    // eight codes plus the final once-sheet makes 13, so the last sheet is "表13" with sheetId 13.
    EXPECT_NE(workbook.find("<sheet name=\"表1\" sheetId=\"1\" r:id=\"rId1\"/><sheet name=\"事象0\" sheetId=\"2\""),
              std::string::npos);
    EXPECT_NE(workbook.find("<sheet name=\"表13\" sheetId=\"13\" r:id=\"rId13\"/></sheets>"), std::string::npos);
    // A run with no cut and no failure raises no UI events at all.
    EXPECT_TRUE(ui_->Events().empty());
}

// A workbook with sheets cut at the grid is written; each cut is then told on the console after the sheet
// lines, in the change log, and in one message, and handed to the caller.
TEST_F(MakeReportTest, ACutSheetIsWrittenAndTold) {
    const ReportStep steps[] = {{1, "first", StepRepeat::Once, RecordOnce},
                                {2, "wide", StepRepeat::Once, WriteWide},
                                {3, "long", StepRepeat::Once, WriteLong}};
    std::vector<GridCut> cuts;
    testing::internal::CaptureStdout();
    const bool made = MakeReport(folder_.File("report.xlsx"), selections_, theApp, steps, &cuts);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), std::string("表1の出力...\n広いの出力...\n長いの出力...\n") +
                                                          kWideNote + "\n" + kLongNote + "\n");
    ASSERT_TRUE(made);
    // Each note goes to the change log on its own, followed by one message that joins all notes
    // with newlines.
    EXPECT_EQ(ui_->Events(), (std::vector<RecordingUi::Event>{{"changelog", kWideNote},
                                                              {"changelog", kLongNote},
                                                              {"message", std::string(kWideNote) + "\n" + kLongNote}}));
    ASSERT_EQ(cuts.size(), 2u);
    EXPECT_EQ(cuts[0].sheet, "広い");
    EXPECT_EQ(cuts[0].columnsLeftOut, 5);
    EXPECT_EQ(cuts[1].sheet, "長い");
    EXPECT_EQ(cuts[1].rowsLeftOut, 3);
    // "#sheets" lists the sheet names, and the two cell queries read the last kept column and the
    // last kept row.
    const test::ReadBack back = test::ReadWorkbooks("#sheets;広い!XFD1;長い!A1048576", {folder_.File("report.xlsx")});
    ASSERT_TRUE(back.ok) << back.errors;
    EXPECT_EQ(back.At(folder_.File("report.xlsx"), "#sheets"), (std::vector<std::string>{"表1", "広い", "長い"}));
    EXPECT_EQ(back.Cell(folder_.File("report.xlsx"), "広い", "XFD1"), "16384");
    EXPECT_EQ(back.Cell(folder_.File("report.xlsx"), "長い", "A1048576"), "行");
}

TEST_F(MakeReportTest, AFailingSheetWriterAbandonsTheReport) {
    struct Case {
        SheetWriter write;
        std::string fileError;
    };
    const Case cases[] = {
        {FailWithFile, "/data/fluence.csv: No such file or directory"},
        {FailWithLogic, folder_.File("report.xlsx") + ": vector::at"},
    };
    // ui_ and g_calls persist across loop iterations, so both are cleared for each case.
    for (const Case& c : cases) {
        ui_->Clear();
        const ReportStep steps[] = {{1, "first", StepRepeat::Once, RecordOnce},
                                    {2, "failing", StepRepeat::Once, c.write},
                                    {3, "never", StepRepeat::Once, RecordOnce}};
        g_calls.clear();
        testing::internal::CaptureStdout();
        EXPECT_FALSE(MakeReport(folder_.File("report.xlsx"), selections_, theApp, steps));
        testing::internal::GetCapturedStdout();
        // The step after the failing one never runs.
        EXPECT_EQ(g_calls, std::vector<std::string>{"once 0"});
        // The failed run leaves the previous report's bytes in place, and no file starting with
        // ".report.xlsx" is left behind in the folder.
        EXPECT_EQ(test::ReadFile(folder_.File("report.xlsx")), "old bytes");
        EXPECT_EQ(test::FilesStartingWith(folder_.Path().string(), ".report.xlsx"), std::vector<std::string>());
        // Exactly one UI event is raised: the file error, with no change-log or message lines.
        EXPECT_EQ(ui_->Events(), (std::vector<RecordingUi::Event>{{"file-error", c.fileError}}));
    }
}

TEST_F(MakeReportTest, TheCommandLogsHowTheReportEnded) {
    struct Case {
        std::string chosen;
        std::string target;
        bool made;
    };
    // A name without an extension gets ".xlsx" added, and so does a ".txt" name. A target in a
    // folder that does not exist fails, with a file error naming that target.
    const Case cases[] = {
        {folder_.File("報告"), folder_.File("報告.xlsx"), true},
        {folder_.File("report.txt"), folder_.File("report.txt.xlsx"), true},
        {folder_.File("missing/report.xlsx"), folder_.File("missing/report.xlsx"), false},
    };
    for (const Case& c : cases) {
        ui_->Clear();
        testing::internal::CaptureStdout();
        EXPECT_EQ(CreateReport(c.chosen, selections_, theApp), c.made) << c.chosen;
        const std::string console = testing::internal::GetCapturedStdout();
        // The general sheet comes first; without a log there is no log sheet (the sheets between follow
        // the step table and are tested with their writers).
        EXPECT_EQ(console.rfind("一般情報の出力...\n", 0), 0u) << console;
        EXPECT_EQ(console.find("解析ログの出力"), std::string::npos) << console;
        const std::vector<std::string> lines = ui_->Texts("changelog");
        ASSERT_GE(lines.size(), 2u);
        EXPECT_EQ(lines.front(), "報告書の作成を開始しました。");
        // The command logs a start line first and a result line last, whether or not the report
        // was made.
        EXPECT_EQ(lines.back(), c.made ? "報告書の作成が完了しました。" : "報告書の作成に失敗しました。");
        EXPECT_EQ(fs::exists(c.target), c.made) << c.target;
        if (!c.made) {
            EXPECT_EQ(ui_->Texts("file-error").back(), c.target + ": No such file or directory");
        }
    }
    // report.txt did not overwrite anything but its own name.
    EXPECT_EQ(test::ReadFile(folder_.File("report.xlsx")), "old bytes");
}

// The command's last line follows the notes of a cut report: here of an event frequency table too wide for
// its sheet.
TEST_F(MakeReportTest, TheCommandLogsTheNotesOfACutReportBeforeItsLastLine) {
    RandomVariable& frequency = theApp.InputDocument.events.GetEvent(0)->event_frequency;
    // Makes event 0's frequency a table too wide for its sheet. The test requires Set to return 0
    // before it goes on.
    frequency.Reset(RandomVariableType::Table);
    ASSERT_EQ(frequency.Set(test::WideFrequencyTable()), 0);
    const std::string note = test::kWideFrequencyNote;
    std::vector<GridCut> cuts;
    testing::internal::CaptureStdout();
    EXPECT_TRUE(CreateReport(folder_.File("cut"), selections_, theApp, &cuts));
    const std::string console = testing::internal::GetCapturedStdout();
    // After the last sheet line.
    const std::string tail = "の出力...\n" + note + "\n";
    ASSERT_GT(console.size(), tail.size());
    EXPECT_EQ(console.substr(console.size() - tail.size()), tail) << console;
    ASSERT_EQ(cuts.size(), 1u);
    EXPECT_EQ(cuts[0].sheet, "過渡事象発生頻度");
    const std::vector<std::string> lines = ui_->Texts("changelog");
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines.front(), "報告書の作成を開始しました。");
    // The note comes just before the completion line in the change log.
    EXPECT_EQ(std::vector<std::string>(lines.end() - 2, lines.end()),
              (std::vector<std::string>{note, "報告書の作成が完了しました。"}));
    // Without results the general sheet also tells that it found no analysis log.
    EXPECT_EQ(ui_->Texts("message"), (std::vector<std::string>{"解析ログファイルのオープンに失敗しました。", note}));
    EXPECT_TRUE(fs::exists(folder_.File("cut.xlsx")));
}

}  // namespace
}  // namespace vorlik
