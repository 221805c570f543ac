#pragma once
// The report driver: one workbook from the current case and its results, its sheets written by the
// writers of the step table in order, packed and put at the target only when every sheet is complete.
#include <span>
#include <string>
#include <vector>

#include "report/ReportSelections.h"
#include "report/xlsx/WorkbookWriter.h"

class QImage;

namespace vorlik {

class CVORLIKApp;
class InputDocument;

// A failure that leaves the report unusable (a file a sheet needs, a picture that cannot be encoded). A
// sheet writer throws it; the report is then abandoned and nothing is written at the target.
struct ReportFailure {
    std::string path;
    std::string cause;
};

// What a sheet writer works with.
class ReportContext {
public:
    ReportContext(WorkbookWriter& writer, CVORLIKApp& app, ReportSelections& selections);

    WorkbookWriter& Writer;
    CVORLIKApp& App;
    InputDocument& Document;
    ReportSelections& Selections;

    // The console line of a sheet: its title followed by "の出力...".
    void Announce(const std::string& sheetTitle) const;
    // A picture at the 0-based cell (column, row), shown at widthPx x heightPx; the image is stored as PNG.
    int AddImage(int column, int row, int widthPx, int heightPx, const QImage& image);
    [[noreturn]] void Fail(const std::string& path, const std::string& cause) const;

    // The analysis log of the current results as UTF-8 lines, read once per report; null when it cannot be
    // read (path and cause tell why).
    const std::vector<std::string>* AnalysisLogLines(std::string& path, std::string& cause);

private:
    bool logRead_ = false;
    bool logOpen_ = false;
    std::string logPath_, logCause_;
    std::vector<std::string> logLines_;
};

// A sheet writer. argument: the event index of a per-event step, the probability code of a per-code step,
// else 0.
using SheetWriter = void (*)(ReportContext& report, int argument);

enum class StepRepeat {
    Once,
    PerEvent,            // once for each transient event of the case, in list order
    PerProbabilityCode,  // once for each of kProbabilityCodes, in order
};

struct ReportStep {
    int Number;
    const char* WriterName;
    StepRepeat Repeat;
    SheetWriter Write;  // null: the step writes no sheet
};

inline constexpr int kProbabilityCodes[] = {500, 1500, 950, 1950, 990, 1990, 999, 1999};

// The eighteen steps in sheet order.
std::span<const ReportStep> ReportSteps();

// Writes the workbook of the case and its results to target (a path ending in .xlsx). Console lines go
// to standard output. False when the report could not be made: the failure has been reported through
// Ui(), and target keeps whatever it held before. A workbook with sheets cut at the edge of the grid is
// written, and then each cut is told (GridCutNotes) on the console, in the change log and in one message;
// cuts, when given, receives them.
bool MakeReport(const std::string& target, ReportSelections& selections);
bool MakeReport(const std::string& target, ReportSelections& selections, CVORLIKApp& app,
                std::span<const ReportStep> steps, std::vector<GridCut>* cuts = nullptr);

// The report command after the user chose chosenPath: change-log line at the start, ".xlsx" added where
// needed, the report, and a change-log line that tells how it ended. Returns MakeReport's answer.
bool CreateReport(const std::string& chosenPath, ReportSelections& selections);
bool CreateReport(const std::string& chosenPath, ReportSelections& selections, CVORLIKApp& app,
                  std::vector<GridCut>* cuts = nullptr);

extern const char kReportStartedLine[];
extern const char kReportFinishedLine[];
extern const char kReportFailedLine[];

// What a cut sheet lost, with its name and the count of rows or columns past the grid (digits grouped by
// thousands) filled in.
extern const char kRowsCutNote[];
extern const char kColumnsCutNote[];
// The notes of the cuts in sheet order: per sheet the rows' note, then the columns'.
std::vector<std::string> GridCutNotes(const std::vector<GridCut>& cuts);

}  // namespace vorlik
