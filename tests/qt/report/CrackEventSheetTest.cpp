#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <memory>

#include "analysis/ResultFile.h"
#include "analysis/RunContext.h"
#include "core/VorlikApp.h"
#include "model/CrackInstance.h"
#include "model/MaterialData.h"
#include "model/Validation.h"
#include "platform/NumberText.h"
#include "platform/RecordingUi.h"
#include "report/CrackEventSheet.h"
#include "report/ResultSheets.h"
#include "report/StressSheets.h"
#include "tests/qt/report/ReportTestSupport.h"
#include "tests/TestSupport.h"
#include "tests/qt/report/CaseRuns.h"
#include "tests/qt/report/SheetReadBack.h"

namespace vorlik {
namespace {

const ReportStep kCrackStep[] = {{15, "WriteCrackEventSheet", StepRepeat::PerEvent, WriteCrackEventSheet}};
const ReportStep kResultSteps[] = {
    {14, "WriteCrackCountSheet", StepRepeat::Once, WriteCrackCountSheet},
    {15, "WriteCrackEventSheet", StepRepeat::PerEvent, WriteCrackEventSheet},
    {16, "WriteProbabilitySheet", StepRepeat::PerProbabilityCode, WriteProbabilitySheet},
    {17, "WriteFrequencySheet", StepRepeat::Once, WriteFrequencySheet},
};

double Number(const std::string& text) { return std::strtod(text.c_str(), nullptr); }

// One report per crack number of the current results, holding only the per-crack sheets.
std::vector<std::string> ReportPerCrack(const test::ScratchFolder& folder, const std::string& stem) {
    std::vector<std::string> files;
    const int count = theApp.InputDocument.cracks.InstanceCount;
    for (int c = 1; c <= count; ++c) {
        ReportSelections selections;
        selections.CrackNumber = c;
        const std::string file = folder.File(stem + std::to_string(c) + ".xlsx");
        EXPECT_TRUE(MakeReport(file, selections, theApp, kCrackStep)) << c;
        files.push_back(file);
    }
    return files;
}

// The run's own numbers against the sheets: BB31 / BB32 against the log's crack lines, and the sample's
// product over its cracks against the transient's means (one material sample: the mean is that product).
void ExpectSheetsMatchTheRun(const std::vector<std::string>& files, const std::vector<std::string>& log) {
    const test::ReadBack back = test::ReadWorkbooks("@1!F31:BB32", files);
    ASSERT_TRUE(back.ok) << back.errors;
    const std::vector<test::CrackLogLine> lines = test::CrackLogLines(log);
    ASSERT_FALSE(lines.empty()) << "the small case should follow some crack through the wall";
    for (const test::CrackLogLine& line : lines) {
        ASSERT_TRUE(line.Id >= 1 && line.Id <= static_cast<int>(files.size())) << line.Id;
        const std::string& file = files[static_cast<size_t>(line.Id - 1)];
        EXPECT_EQ(CFormat("%g", Number(back.Cell(file, "@1", "BB31"))), line.Cpi) << "crack " << line.Id;
        EXPECT_EQ(CFormat("%g", Number(back.Cell(file, "@1", "BB32"))), line.Cpf) << "crack " << line.Id;
    }
    const TransientEvent& event = *theApp.InputDocument.events.GetEvent(0);
    std::array<double, 49> noInitiation, noFailure;
    noInitiation.fill(1.0);
    noFailure.fill(1.0);
    for (const std::string& file : files) {
        double previousCpf = 0.0;
        for (int j = 0; j < 49; ++j) {
            const std::string column = ColumnName(6 + j);
            const std::string cpiText = back.Cell(file, "@1", column + "31");
            const std::string cpfText = back.Cell(file, "@1", column + "32");
            ASSERT_FALSE(cpiText.empty()) << file << " " << column;
            const double cpi = Number(cpiText), cpf = Number(cpfText);
            if (cpi < 1e-100) EXPECT_EQ(cpf, 0.0) << file << " " << column;
            EXPECT_GE(cpf, previousCpf) << file << " " << column;
            previousCpf = cpf;
            noInitiation[static_cast<size_t>(j)] *= 1.0 - cpi;
            noFailure[static_cast<size_t>(j)] *= 1.0 - cpf;
        }
    }
    for (size_t j = 0; j < 49; ++j) {
        EXPECT_EQ(CFormat("%g", 1.0 - noInitiation[j]), CFormat("%g", event.CpiMean[j])) << "EFPY " << j;
        EXPECT_EQ(CFormat("%g", 1.0 - noFailure[j]), CFormat("%g", event.CpfMean[j])) << "EFPY " << j;
    }
}

// One run of the small case with one material sample, shared by the tests of the suite.
class CrackEventSheetRun : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        folder_ = std::make_unique<test::ScratchFolder>();
        casePath_ = folder_->File("case.dat");
        resultPath_ = folder_->File("case.dat.out");
        test::WriteFile(casePath_, test::SmallCaseBytes(1, 1));
        ScopedRecordingUi ui;
        ran_ = test::RunCaseInProcess(casePath_, resultPath_, why_);
    }
    static void TearDownTestSuite() {
        theApp.InputDocument.ResetDocument(1);
        theApp.InputDocument.ResetDocument(0);
        folder_.reset();
    }
    void SetUp() override { ASSERT_TRUE(ran_) << why_; }

    // The first crack whose flags are one of those given; 0 when there is none.
    static int FirstCrack(std::initializer_list<int> flags, bool point2On = false) {
        const CrackSet& cracks = theApp.InputDocument.cracks;
        for (int i = 0; i < cracks.InstanceCount; ++i) {
            const CrackInstance& crack = *cracks.Instances[static_cast<size_t>(i)];
            for (int f : flags) {
                if (crack.Flags == f && (!point2On || crack.Material->Point2NotUsed == 0)) return i + 1;
            }
        }
        return 0;
    }

    std::string Report(int crackNumber, const std::string& name) {
        ReportSelections selections;
        selections.CrackNumber = crackNumber;
        const std::string file = folder_->File(name);
        EXPECT_TRUE(MakeReport(file, selections, theApp, kCrackStep));
        return file;
    }

    static std::unique_ptr<test::ScratchFolder> folder_;
    static std::string casePath_, resultPath_, why_;
    static bool ran_;
    ScopedRecordingUi ui_;
};

std::unique_ptr<test::ScratchFolder> CrackEventSheetRun::folder_;
std::string CrackEventSheetRun::casePath_, CrackEventSheetRun::resultPath_, CrackEventSheetRun::why_;
bool CrackEventSheetRun::ran_ = false;

TEST_F(CrackEventSheetRun, EveryCrackSheetShowsTheRunsOwnProbabilities) {
    const std::vector<std::string> files = ReportPerCrack(*folder_, "run");
    ASSERT_GE(files.size(), 2u);
    ExpectSheetsMatchTheRun(files, test::AnalysisLogOf(resultPath_));
}

TEST_F(CrackEventSheetRun, TheSheetsOfALoadedResultFileMatchTheRunToo) {
    InputDocument& document = theApp.InputDocument;
    const int cracks = document.cracks.InstanceCount;
    // Nothing of the run may linger: a fresh case, another seed in memory, then the result file.
    ASSERT_TRUE(document.LoadInputFile(casePath_, 0));
    SeedUsed = 4242;
    theApp.SifCalculator.ReleaseKCurveCache();
    ASSERT_TRUE(document.LoadResultFileOfCase(casePath_, resultPath_));
    ASSERT_EQ(SeedUsed, 17u);
    ASSERT_EQ(document.cracks.InstanceCount, cracks);
    const std::vector<std::string> files = ReportPerCrack(*folder_, "loaded");
    ExpectSheetsMatchTheRun(files, test::AnalysisLogOf(resultPath_));
}

TEST_F(CrackEventSheetRun, TheDescriptionEndsInRowTwelveForEveryCrackClass) {
    // flags, layout: the row of the critical-depth label and of the cladding note ("" none)
    struct Case {
        std::initializer_list<int> Flags;
        const char* Class;
        int CriticalRow;
        int NoteRow;
    };
    const Case cases[] = {
        {{29, 28}, "embedded, base metal: one flux row (Y = 2)", 10, 0},
        {{21, 20}, "embedded, weld metal: parent and child flux (Y = 0)", 11, 0},
        {{31}, "inner surface, base metal: one flux row (Y = 3)", 9, 10},
        {{23}, "inner surface, weld metal: parent and child flux (Y = 1)", 10, 11},
    };
    int found = 0;
    for (const Case& c : cases) {
        const int number = FirstCrack(c.Flags);
        if (number == 0) continue;
        ++found;
        const std::string file = Report(number, "class" + std::to_string(number) + ".xlsx");
        const test::ReadBack back = test::ReadWorkbooks("@1!A1:E13", {file});
        ASSERT_TRUE(back.ok) << back.errors;
        EXPECT_EQ(back.Cell(file, "@1", "A" + std::to_string(c.CriticalRow)), "限界亀裂寸法板厚比") << c.Class;
        EXPECT_EQ(back.Cell(file, "@1", "A13"), "（事象名）冷却事象A") << c.Class;
        EXPECT_EQ(back.Cell(file, "@1", "A2"), "亀裂種類") << c.Class;
        EXPECT_EQ(back.Cell(file, "@1", "A12"), "") << c.Class;
        const CrackInstance& crack = *theApp.InputDocument.cracks.Instances[static_cast<size_t>(number - 1)];
        EXPECT_EQ(back.Cell(file, "@1", "B2"), CrackTypeText(crack.Flags)) << c.Class;
        EXPECT_EQ(back.Cell(file, "@1", "B1"), std::to_string(number)) << c.Class;
        if (c.NoteRow) {
            EXPECT_EQ(back.Cell(file, "@1", "A" + std::to_string(c.NoteRow)),
                      "※亀裂深さにはクラッド厚さ（5.500mm）が含まれます。")
                << c.Class;
            EXPECT_EQ(back.Cell(file, "@1", "A3"), "亀裂深さ");
            EXPECT_EQ(back.Cell(file, "@1", "B3"), CFormat("%.3f mm", 5.5 + crack.Depth)) << c.Class;
            EXPECT_EQ(Number(back.Cell(file, "@1", "D3")), Number(CFormat("%.3f", (5.5 + crack.Depth) / 205.5)));
        } else {
            EXPECT_EQ(back.Cell(file, "@1", "A3"), "径方向半径");
            EXPECT_EQ(back.Cell(file, "@1", "B3"), CFormat("%.3f mm", crack.Depth)) << c.Class;
            EXPECT_EQ(back.Cell(file, "@1", "B5"), CFormat("%.3f mm", crack.Position)) << c.Class;
            EXPECT_EQ(Number(back.Cell(file, "@1", "D3")), Number(CFormat("%.3f", 2 * crack.Depth / 205.5)));
        }
    }
    EXPECT_GE(found, 3) << "the small case should hold cracks of most classes";
}

TEST_F(CrackEventSheetRun, AnEmbeddedCrackWithPointTwoHasItsSectionAndItsSeries) {
    const int embedded = FirstCrack({29, 28, 21, 20}, true);
    const int surface = FirstCrack({31, 23});
    ASSERT_NE(embedded, 0);
    ASSERT_NE(surface, 0);
    const std::string withPoint2 = Report(embedded, "point2.xlsx");
    const std::string plain = Report(surface, "surface.xlsx");
    const test::ReadBack back =
        test::ReadWorkbooks("@1!#size;@1!#charts;@1!D19;@1!D34;@1!F29:BB30;@1!E42;@1!#merges", {withPoint2, plain});
    ASSERT_TRUE(back.ok) << back.errors;
    EXPECT_EQ(back.At(withPoint2, "@1!#size").at(0), "44");
    EXPECT_EQ(back.At(plain, "@1!#size").at(0), "32");
    EXPECT_EQ(back.Cell(withPoint2, "@1", "D34"), "Point 2");
    EXPECT_EQ(back.Cell(withPoint2, "@1", "E42"), "K(Pt.2)");
    for (const std::string& file : {withPoint2, plain}) {
        EXPECT_EQ(back.Cell(file, "@1", "D19"), "EFPY = 48.00 年 / 実運転相当年数 = 60.00 年");
        for (int j = 0; j < 49; ++j) EXPECT_EQ(Number(back.Cell(file, "@1", ColumnName(6 + j) + "29")), j);
        EXPECT_EQ(back.Cell(file, "@1", "F30"), "0");
        EXPECT_EQ(back.Cell(file, "@1", "G30"), "1.25");
    }
    const auto seriesCount = [&](const std::string& file, int chart) {
        const std::vector<std::string>& values = back.At(file, "@1!#charts#" + std::to_string(chart));
        if (values.size() < 2 || values[1].empty()) return 0;
        int count = 1;
        for (char ch : values[1]) count += ch == ';';
        return count;
    };
    // Chart anchors and series counts: shift, K, the two toughness charts, probability.
    const std::vector<std::string> anchors = {"0,13-3,27", "5,0-9,17", "9,0-13,17", "13,0-17,17", "17,0-23,17"};
    const std::vector<int> point2Series = {2, 3, 4, 2, 2};
    const std::vector<int> surfaceSeries = {2, 2, 2, 2, 2};
    for (int chart = 1; chart <= 5; ++chart) {
        EXPECT_EQ(back.At(withPoint2, "@1!#charts#" + std::to_string(chart)).at(0), anchors[chart - 1]);
        EXPECT_EQ(seriesCount(withPoint2, chart), point2Series[static_cast<size_t>(chart - 1)]) << chart;
        EXPECT_EQ(seriesCount(plain, chart), surfaceSeries[static_cast<size_t>(chart - 1)]) << chart;
    }
    EXPECT_EQ(back.At(plain, "@1!#charts#5").at(1), "$D$31|$F$29:$BB$29|$F$31:$BB$31;$D$32|$F$29:$BB$29|$F$32:$BB$32");
    EXPECT_EQ(back.At(plain, "@1!#charts#5").at(2), ".. / .. 0.0E+00");
    // The toughness charts end at 200 MPa sqrt(m); the K chart has no time bounds without start and end times.
    EXPECT_EQ(back.At(plain, "@1!#charts#3").at(2), ".. / ..200");
    EXPECT_EQ(back.At(plain, "@1!#charts#2").at(2), ".. / ..");
    const std::vector<std::string>& merges = back.At(withPoint2, "@1!#merges");
    for (const char* range : {"D35:E35", "D36:E36", "D40:E40", "D41:E41", "D43:D44", "D32:E32"})
        EXPECT_NE(std::find(merges.begin(), merges.end(), range), merges.end()) << range;
}

TEST_F(CrackEventSheetRun, TheCriticalDepthIsTheRunsAndTheReportWritesNothingIntoResults) {
    InputDocument& document = theApp.InputDocument;
    TransientEvent& event = *document.events.GetEvent(0);
    const double runBase = event.BaseFailureDepth, runWeld = event.WeldFailureDepth;
    ASSERT_GT(runBase, 0.0) << "the run followed a crack through the wall";
    const int base = FirstCrack({29, 28, 31});
    const int weld = FirstCrack({21, 20, 23});
    ASSERT_NE(base, 0);
    ASSERT_NE(weld, 0);
    // As if the run had followed no crack of this transient: the stored depths are 0.
    event.BaseFailureDepth = 0.0;
    event.WeldFailureDepth = 0.0;
    const std::array<double, 50> cpiMean = event.CpiMean;
    const std::string baseFile = Report(base, "depth-base.xlsx");
    const std::string weldFile = Report(weld, "depth-weld.xlsx");
    EXPECT_EQ(event.BaseFailureDepth, 0.0);
    EXPECT_EQ(event.WeldFailureDepth, 0.0);
    EXPECT_EQ(event.CpiMean, cpiMean);
    event.BaseFailureDepth = runBase;
    event.WeldFailureDepth = runWeld;
    const test::ReadBack back = test::ReadWorkbooks("@1!A1:B12", {baseFile, weldFile});
    ASSERT_TRUE(back.ok) << back.errors;
    const auto critical = [&](const std::string& file) {
        for (int row = 8; row <= 12; ++row) {
            if (back.Cell(file, "@1", "A" + std::to_string(row)) == "限界亀裂寸法板厚比")
                return back.Cell(file, "@1", "B" + std::to_string(row));
        }
        return std::string("none");
    };
    EXPECT_EQ(Number(critical(baseFile)), Number(CFormat("%.3f", runBase / 205.5)));
    EXPECT_EQ(Number(critical(weldFile)), Number(CFormat("%.3f", runWeld / 205.5)));
}

// The toughness curves at an EFPY between two tabulated ones: the transition temperature there is the linear
// interpolation of the two shown in row 16, weighted by the distance to the other one; KIc and KIa follow
// from it in closed form with the base metal's parameters of the case (kic_param0..2 = 13.18, 6.71, 0.0337;
// kia_param0..2 = 29.4, 24, 0.0261; kia_param4 = 0.18), KIa five standard deviations below its log-mean.
TEST_F(CrackEventSheetRun, TheToughnessCurvesFollowTheTransitionTemperatureAtTheChosenEfpy) {
    struct Case {
        double efpy;
        int below;  // the tabulated EFPY just below
        const char* line;
    };
    const Case cases[] = {{2.25, 2, "EFPY = 2.25 年 / 実運転相当年数 = 2.81 年"},
                          {30.75, 30, "EFPY = 30.75 年 / 実運転相当年数 = 38.44 年"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.efpy);
        ReportSelections selections;
        selections.CrackNumber = 1;
        selections.EvaluationEfpy = c.efpy;
        const std::string file = folder_->File(CFormat("toughness%d.xlsx", c.below));
        ASSERT_TRUE(MakeReport(file, selections, theApp, kCrackStep));
        const test::ReadBack back = test::ReadWorkbooks("@1!F14:BB16;@1!D19;@1!D24:Y27", {file});
        ASSERT_TRUE(back.ok) << back.errors;
        const auto cell = [&](const std::string& at) { return back.Cell(file, "@1", at); };
        EXPECT_EQ(cell("D19"), c.line);
        const std::string lowColumn = ColumnName(6 + c.below), highColumn = ColumnName(7 + c.below);
        ASSERT_EQ(Number(cell(lowColumn + "14")), c.below);
        ASSERT_EQ(Number(cell(highColumn + "14")), c.below + 1);
        const double low = Number(cell(lowColumn + "16")), high = Number(cell(highColumn + "16"));
        ASSERT_GT(high - low, 0.05) << "the transition temperature should rise between the two EFPY";
        const double weight = c.efpy - c.below;  // of the higher one
        const double transition = (1.0 - weight) * low + weight * high;
        EXPECT_EQ(cell("D24"), "進展評価時（MPa√m）");
        EXPECT_EQ(cell("E25"), "KIC");
        EXPECT_EQ(cell("D26"), "貫通評価時（MPa√m）");
        EXPECT_EQ(cell("E27"), "KIA");
        for (int i = 0; i < 20; ++i) {
            const std::string column = ColumnName(6 + i);
            const double t = 10.0 * i;
            EXPECT_EQ(Number(cell(column + "24")), t);
            EXPECT_EQ(Number(cell(column + "26")), t);
            const double kic = 13.18 + 6.71 * std::exp(0.0337 * (t - transition));
            const double kia = std::exp(std::log(29.4 + 24.0 * std::exp(0.0261 * (t - transition))) - 0.18 * 0.18 / 2.0 -
                                        5.0 * 0.18);
            EXPECT_NEAR(Number(cell(column + "25")), kic, kic * 1e-9) << t;
            EXPECT_NEAR(Number(cell(column + "27")), kia, kia * 1e-9) << t;
        }
    }
}

TEST_F(CrackEventSheetRun, ACrackNumberOutsideTheListWritesNoSheetAndNoConsoleLine) {
    const int count = theApp.InputDocument.cracks.InstanceCount;
    const ReportStep steps[] = {{14, "WriteCrackCountSheet", StepRepeat::Once, WriteCrackCountSheet},
                                {15, "WriteCrackEventSheet", StepRepeat::PerEvent, WriteCrackEventSheet}};
    for (int number : {0, -1, count + 1}) {
        ReportSelections selections;
        selections.CrackNumber = number;
        const std::string file = folder_->File("outside" + std::to_string(number + 2) + ".xlsx");
        testing::internal::CaptureStdout();
        const bool made = MakeReport(file, selections, theApp, steps);
        const std::string out = testing::internal::GetCapturedStdout();
        EXPECT_TRUE(made);
        EXPECT_EQ(out, "亀裂総数の出力...\n") << number;
        const test::ReadBack back = test::ReadWorkbooks("#sheets", {file});
        EXPECT_EQ(back.At(file, "#sheets"), std::vector<std::string>{"亀裂総数"}) << number;
    }
}

// The temperature and stress sheets of the run's transient: 56 wall nodes, the stored times.
TEST_F(CrackEventSheetRun, TheDistributionSheetListsEveryNodeAtTheChosenTime) {
    const TransientEvent& event = *theApp.InputDocument.events.GetEvent(0);
    ASSERT_GT(event.StepCount, 3);
    ReportSelections selections;
    selections.EventIndex = 0;
    selections.TimeIndex = 2;
    selections.PositionIndex = 0;
    const ReportStep steps[] = {{13, "WriteStressDistributionSheet", StepRepeat::Once, WriteStressDistributionSheet}};
    const std::string file = folder_->File("distribution.xlsx");
    ASSERT_TRUE(MakeReport(file, selections, theApp, steps));
    const std::string s = "温度応力分布";
    const test::ReadBack back = test::ReadWorkbooks(s + "!A1:H60;" + s + "!#size;" + s + "!#charts", {file});
    ASSERT_TRUE(back.ok) << back.errors;
    const auto cell = [&](const std::string& at) { return back.Cell(file, s, at); };
    EXPECT_EQ(back.At(file, s + "!#size"), (std::vector<std::string>{"59", "7"}));
    EXPECT_EQ(cell("A1"), "事象名");
    EXPECT_EQ(cell("B1"), "(eid=1) 冷却事象A");
    EXPECT_EQ(cell("A2"), "評価時間");
    EXPECT_EQ(cell("B2"), CFormat("t=%.3f sec", event.StepTimes[2]));
    EXPECT_EQ(cell("A3"), "半径位置 (mm)");
    EXPECT_EQ(cell("G3"), "溶接部 軸方向応力(MPa)");
    const std::vector<Curve>* curves[] = {&event.StepBaseTemperature, &event.StepBaseHoopStress,
                                          &event.StepBaseAxialStress, &event.StepWeldTemperature,
                                          &event.StepWeldHoopStress,  &event.StepWeldAxialStress};
    for (int k = 0; k < 56; ++k) {
        const std::string row = std::to_string(k + 4);
        EXPECT_EQ(Number(cell("A" + row)), Number(CFormat("%.3f", event.StepBaseTemperature[2].XValues[k])));
        for (int q = 0; q < 6; ++q)
            EXPECT_EQ(Number(cell(ColumnName(2 + q) + row)), Number(CFormat("%.3f", (*curves[q])[2].YValues[k])))
                << row << " " << q;
    }
    // Positions run from the inner surface in node order; the tables hold the rows of the sheet.
    EXPECT_EQ(Number(cell("A4")), -5.5);
    EXPECT_EQ(Number(cell("A59")), 200.0);
    const XYTable& weldHoop = selections.ProfileTables[static_cast<size_t>(ProfileTableIndex(1, 0, 1))];
    ASSERT_EQ(weldHoop.Count, 56);
    EXPECT_EQ(weldHoop.YValues[10].Get(-1.0), event.StepWeldHoopStress[2].YValues[10]);
    EXPECT_EQ(back.At(file, s + "!#charts#1"),
              (std::vector<std::string>{"7,0-14,20", "$B$3|$A$4:$A$59|$B$4:$B$59;$E$3|$A$4:$A$59|$E$4:$E$59", ".. / 0.."}));
    EXPECT_EQ(back.At(file, s + "!#charts#2"),
              (std::vector<std::string>{"14,0-21,20",
                                        "$C$3|$A$4:$A$59|$C$4:$C$59;$D$3|$A$4:$A$59|$D$4:$D$59;$F$3|$A$4:$A$59|$F$4:$F$59;"
                                        "$G$3|$A$4:$A$59|$G$4:$G$59",
                                        ".. / .."}));
    // The number text as written: three decimals.
    bool found = false;
    for (const auto& [name, bytes] : test::ReadZipEntries(file)) {
        if (name == "xl/worksheets/sheet1.xml") found = bytes.find("<v>-5.500</v>") != std::string::npos;
    }
    EXPECT_TRUE(found);
}

TEST_F(CrackEventSheetRun, TheHistorySheetListsTheStoredTimesAtTheChosenNode) {
    TransientEvent& event = *theApp.InputDocument.events.GetEvent(0);
    // Plain start and end times bound the time axis; the run's own have none.
    ASSERT_EQ(event.event_start_time.Set("60"), 0);
    ASSERT_EQ(event.event_end_time.Set("600"), 0);
    ReportSelections selections;
    selections.TimeIndex = 1;
    selections.PositionIndex = 0;
    const ReportStep steps[] = {{12, "WriteStressHistorySheet", StepRepeat::Once, WriteStressHistorySheet}};
    const std::string file = folder_->File("history.xlsx");
    const bool made = MakeReport(file, selections, theApp, steps);
    event.event_start_time.Reset(RandomVariableType::Real);
    event.event_end_time.Reset(RandomVariableType::Real);
    ASSERT_TRUE(made);
    const std::string s = "温度応力履歴";
    const int last = event.StepCount + 3;
    const test::ReadBack back =
        test::ReadWorkbooks(s + "!A1:G" + std::to_string(last + 1) + ";" + s + "!#size;" + s + "!#charts", {file});
    ASSERT_TRUE(back.ok) << back.errors;
    const auto cell = [&](const std::string& at) { return back.Cell(file, s, at); };
    EXPECT_EQ(back.At(file, s + "!#size").at(0), std::to_string(last));
    EXPECT_EQ(cell("A2"), "評価位置");
    EXPECT_EQ(cell("B2"), "r=-5.5 mm");
    EXPECT_EQ(cell("A3"), "経過時間 (秒)");
    for (int k = 0; k < event.StepCount; ++k) {
        const std::string row = std::to_string(k + 4);
        EXPECT_EQ(Number(cell("A" + row)), Number(CFormat("%.3f", event.StepTimes[static_cast<size_t>(k)])));
        EXPECT_EQ(Number(cell("E" + row)), Number(CFormat("%.3f", event.StepWeldTemperature[static_cast<size_t>(k)].YValues[0])));
    }
    const std::string l = std::to_string(last);
    EXPECT_EQ(back.At(file, s + "!#charts#1"),
              (std::vector<std::string>{"7,0-14,20", "$B$3|$A$4:$A$" + l + "|$B$4:$B$" + l + ";$E$3|$A$4:$A$" + l + "|$E$4:$E$" + l,
                                        "60..600 / 0.."}));
    EXPECT_EQ(back.At(file, s + "!#charts#2").at(2), "60..600 / ..");
}

TEST_F(CrackEventSheetRun, IndicesOutsideTheStoredProfilesGiveZeros) {
    InputDocument& document = theApp.InputDocument;
    ReportSelections selections;
    selections.TimeIndex = 100000;
    selections.PositionIndex = 3;
    const ReportStep steps[] = {{12, "WriteStressHistorySheet", StepRepeat::Once, WriteStressHistorySheet},
                                {13, "WriteStressDistributionSheet", StepRepeat::Once, WriteStressDistributionSheet}};
    const std::string file = folder_->File("outside-time.xlsx");
    ASSERT_TRUE(MakeReport(file, selections, theApp, steps));
    // A transient without stored times: the head rows only, and charts with their frame but no series, as
    // every series would refer to an empty range.
    TransientEvent& empty = *document.events.InsertEvent(1);
    empty.event_name = "空";
    selections.EventIndex = 1;
    selections.TimeIndex = 0;
    const std::string emptyFile = folder_->File("no-times.xlsx");
    const bool made = MakeReport(emptyFile, selections, theApp, steps);
    document.events.RemoveEvent(1);
    ASSERT_TRUE(made);
    const test::ReadBack back = test::ReadWorkbooks(
        "温度応力分布!A4:G59;温度応力分布!B2;温度応力履歴!B2;温度応力履歴!#size;温度応力履歴!#charts;温度応力履歴!B1",
        {file, emptyFile});
    ASSERT_TRUE(back.ok) << back.errors;
    EXPECT_EQ(back.Cell(file, "温度応力分布", "B2"), "t=0.000 sec");
    for (int row = 4; row <= 59; ++row)
        for (int c = 1; c <= 7; ++c)
            EXPECT_EQ(back.Cell(file, "温度応力分布", ColumnName(c) + std::to_string(row)), "0.0") << row << " " << c;
    EXPECT_EQ(back.Cell(file, "温度応力履歴", "B2"), "r=0 mm");
    EXPECT_EQ(back.At(emptyFile, "温度応力履歴!#size").at(0), "3");
    EXPECT_EQ(back.Cell(emptyFile, "温度応力履歴", "B1"), "(eid=2) 空");
    EXPECT_EQ(back.At(emptyFile, "温度応力履歴!#charts#1").at(0), "7,0-14,20");
    EXPECT_EQ(back.At(emptyFile, "温度応力履歴!#charts#1").at(1), "");
}

TEST_F(CrackEventSheetRun, TheCountsOfTheRunAddUpToTheCrackList) {
    const ReportStep steps[] = {{14, "WriteCrackCountSheet", StepRepeat::Once, WriteCrackCountSheet}};
    const std::string file = folder_->File("count.xlsx");
    ReportSelections selections;
    ASSERT_TRUE(MakeReport(file, selections, theApp, steps));
    const test::ReadBack back = test::ReadWorkbooks("亀裂総数!B4:G4", {file});
    ASSERT_TRUE(back.ok) << back.errors;
    int sum = 0;
    for (int c = 2; c <= 7; ++c) sum += std::atoi(back.Cell(file, "亀裂総数", ColumnName(c) + "4").c_str());
    EXPECT_EQ(sum, theApp.InputDocument.cracks.InstanceCount);
}

TEST_F(CrackEventSheetRun, TheWholeReportHoldsTheResultSheetsInTheDriversOrder) {
    ReportSelections selections;
    selections.CrackNumber = 2;
    const std::string file = folder_->File("whole.xlsx");
    ASSERT_TRUE(MakeReport(file, selections));
    const test::ProcessOutcome check = test::CheckWithOpenpyxl("report", file);
    EXPECT_EQ(check.status, 0) << check.out << check.err;
    const test::ReadBack back = test::ReadWorkbooks("#sheets", {file});
    ASSERT_TRUE(back.ok) << back.errors;
    const std::vector<std::string>& names = back.At(file, "#sheets");
    const auto at = [&](const std::string& name) {
        return static_cast<int>(std::find(names.begin(), names.end(), name) - names.begin());
    };
    const std::vector<std::string> sizes = {"亀裂寸法（クラッド内表面亀裂）", "亀裂寸法（母材部内部亀裂）",
                                            "亀裂寸法（溶接部内部亀裂）"};
    const std::vector<std::string> results = {
        "温度応力履歴", "温度応力分布", "亀裂総数", "亀裂番号2(eid=1)", "亀裂進展確率 (Average)", "亀裂貫通確率 (Average)",
        "亀裂進展確率 (95.0 %tile)", "亀裂貫通確率 (95.0 %tile)", "亀裂進展確率 (99.0 %tile)", "亀裂貫通確率 (99.0 %tile)",
        "亀裂進展確率 (99.9 %tile)", "亀裂貫通確率 (99.9 %tile)", "進展貫通頻度", "解析ログ"};
    const int first = at(sizes.front());
    ASSERT_LT(first, static_cast<int>(names.size()));
    EXPECT_EQ(std::vector<std::string>(names.begin() + first, names.begin() + first + 3), sizes);
    // Between the residual stress sheet and the chemistry sheet, as the driver's table puts them.
    EXPECT_EQ(at("溶接残留応力") + 1, first);
    EXPECT_EQ(at("化学成分"), first + 3);
    ASSERT_GE(names.size(), results.size());
    EXPECT_EQ(std::vector<std::string>(names.end() - static_cast<long>(results.size()), names.end()), results);
    EXPECT_EQ(at("破壊靭性") + 1, at("温度応力履歴"));
}

// Three transients: one per-crack sheet each, in list order, between the count and the first probability.
class CrackEventSheetThreeEvents : public ::testing::Test {
protected:
    void TearDown() override {
        theApp.InputDocument.ResetDocument(1);
        theApp.InputDocument.ResetDocument(0);
    }
    test::ScratchFolder folder_;
    ScopedRecordingUi ui_;
};

TEST_F(CrackEventSheetThreeEvents, SheetsFollowTheEventListAndTheConsoleNamesThem) {
    const std::string casePath = folder_.File("three.dat"), resultPath = folder_.File("three.dat.out");
    test::WriteFile(casePath, test::SmallCaseBytes(1, 3));
    std::string why;
    ASSERT_TRUE(test::RunCaseInProcess(casePath, resultPath, why)) << why;
    ASSERT_EQ(theApp.InputDocument.events.GetCount(), 3);
    ReportSelections selections;
    selections.CrackNumber = 1;
    const std::string file = folder_.File("three.xlsx");
    testing::internal::CaptureStdout();
    ASSERT_TRUE(MakeReport(file, selections, theApp, kResultSteps));
    const std::string out = testing::internal::GetCapturedStdout();
    const std::vector<std::string> expected = {
        "亀裂総数", "亀裂番号1(eid=1)", "亀裂番号1(eid=2)", "亀裂番号1(eid=3)", "亀裂進展確率 (Average)",
        "亀裂貫通確率 (Average)", "亀裂進展確率 (95.0 %tile)", "亀裂貫通確率 (95.0 %tile)", "亀裂進展確率 (99.0 %tile)",
        "亀裂貫通確率 (99.0 %tile)", "亀裂進展確率 (99.9 %tile)", "亀裂貫通確率 (99.9 %tile)", "進展貫通頻度"};
    const test::ReadBack back = test::ReadWorkbooks("#sheets;@2!A13;@3!A13;@4!A13", {file});
    ASSERT_TRUE(back.ok) << back.errors;
    EXPECT_EQ(back.At(file, "#sheets"), expected);
    EXPECT_EQ(back.Cell(file, "@2", "A13"), "（事象名）冷却事象A");
    EXPECT_EQ(back.Cell(file, "@3", "A13"), "（事象名）冷却事象B");
    EXPECT_EQ(back.Cell(file, "@4", "A13"), "（事象名）冷却事象C");
    std::string console;
    for (const std::string& name : expected) console += name + (name.rfind("亀裂番号", 0) == 0 ? " " : "") + "の出力...\n";
    EXPECT_EQ(out, console);
    // The run followed the transients in list order with the same crack list: every sheet of crack 1
    // shows what the run's log says for it under each transient.
    for (const test::CrackLogLine& line : test::CrackLogLines(test::AnalysisLogOf(resultPath))) {
        if (line.Id != 1) continue;
        const int sheet = line.Event.find("冷却事象A") != std::string::npos ? 2
                          : line.Event.find("冷却事象B") != std::string::npos ? 3 : 4;
        const test::ReadBack row = test::ReadWorkbooks("@" + std::to_string(sheet) + "!BB31:BB32", {file});
        EXPECT_EQ(CFormat("%g", Number(row.Cell(file, "@" + std::to_string(sheet), "BB31"))), line.Cpi);
        EXPECT_EQ(CFormat("%g", Number(row.Cell(file, "@" + std::to_string(sheet), "BB32"))), line.Cpf);
    }
}

// A plant value that is a distribution is drawn by each crack from the stream of (seed, transient, crack):
// the per-crack sheet of the second transient shows what the run's log says for that transient.
using CrackEventSheetTwoEvents = CrackEventSheetThreeEvents;

TEST_F(CrackEventSheetTwoEvents, TheSecondTransientsSheetsMatchTheRunWithADistributedPlantValue) {
    const std::string casePath = folder_.File("two.dat"), resultPath = folder_.File("two.dat.out");
    test::WriteFile(casePath, test::SmallCaseBytes(4, 2));
    InstallResultFileHandlers();
    theApp.RecordMaxThreads();
    InputDocument& document = theApp.InputDocument;
    testing::internal::CaptureStdout();
    ASSERT_TRUE(document.LoadInputFile(casePath, 0));
    // The second transient colder than the first, so that it follows cracks of its own through the wall.
    XYTable& coolant = document.events.GetEvent(1)->time_temperature;
    coolant.ResetTable();
    coolant.ParseRow("0 288");
    coolant.ParseRow("60 120");
    coolant.ParseRow("1000 10");
    document.plant.irradiation_temperature.Reset(RandomVariableType::Normal);
    document.plant.irradiation_temperature.Set("Normal 288 15");
    ASSERT_EQ(ValidateDocument(theApp), 0);
    document.CreateResults(1);
    document.CurrentResults->ResultPath = resultPath;
    ASSERT_TRUE(document.SaveInputFile(casePath));
    const bool completed = RunAnalysis(SaveResultFile);
    testing::internal::GetCapturedStdout();
    ASSERT_TRUE(completed);

    int compared = 0;
    for (const test::CrackLogLine& line : test::CrackLogLines(test::AnalysisLogOf(resultPath))) {
        if (line.Event != "冷却事象B" || compared == 3) continue;
        SCOPED_TRACE(line.Id);
        ReportSelections selections;
        selections.CrackNumber = line.Id;
        const std::string file = folder_.File("crack" + std::to_string(line.Id) + ".xlsx");
        testing::internal::CaptureStdout();
        const bool made = MakeReport(file, selections, theApp, kCrackStep);
        testing::internal::GetCapturedStdout();
        ASSERT_TRUE(made);
        const test::ReadBack back = test::ReadWorkbooks("@2!A13;@2!BB31:BB32", {file});
        ASSERT_TRUE(back.ok) << back.errors;
        EXPECT_EQ(back.Cell(file, "@2", "A13"), "（事象名）冷却事象B");
        EXPECT_EQ(CFormat("%g", Number(back.Cell(file, "@2", "BB31"))), line.Cpi);
        EXPECT_EQ(CFormat("%g", Number(back.Cell(file, "@2", "BB32"))), line.Cpf);
        ++compared;
    }
    EXPECT_EQ(compared, 3);
    SetResultFileLoader(nullptr);
}

// The arrest toughness curve worked by hand: with the base metal's kia_param0..4 set to 30, 20, 0, 0.5, 0.2
// the log-mean is ln(30 + 20 exp(0)) = ln 50 at every temperature, and five standard deviations (0.2) below
// it, less 0.2^2 / 2, KIa = 50 exp(-0.02 - 1.0) = 50 x 0.3605949 = 18.029747 MPa sqrt(m); kia_param3 takes no
// part. The parameters are the case's again afterwards.
TEST_F(CrackEventSheetRun, TheArrestToughnessLiesFiveStandardDeviationsBelowItsLogMean) {
    MaterialData& base = theApp.InputDocument.materials.base;
    struct Restore {
        MaterialData& base;
        std::array<RandomVariable, kToughnessParameterCount> saved;
        ~Restore() { base.kia_param = saved; }
    } restore{base, base.kia_param};
    const char* const values[] = {"30", "20", "0", "0.5", "0.2"};
    for (int i = 0; i < 5; ++i) ASSERT_EQ(base.kia_param[static_cast<size_t>(i)].Set(values[i]), 0) << i;
    const std::string file = Report(1, "arrest.xlsx");
    const test::ReadBack back = test::ReadWorkbooks("@1!E26:Y27", {file});
    ASSERT_TRUE(back.ok) << back.errors;
    const auto cell = [&](const std::string& at) { return back.Cell(file, "@1", at); };
    ASSERT_EQ(cell("E27"), "KIA");
    EXPECT_EQ(Number(cell("F26")), 0.0);
    EXPECT_NEAR(Number(cell("F27")), 18.029747008653915, 1e-9);
    EXPECT_EQ(Number(cell("Y26")), 190.0);
    EXPECT_NEAR(Number(cell("Y27")), 18.029747008653915, 1e-9);
}

}  // namespace
}  // namespace vorlik
