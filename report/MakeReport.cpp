#include "report/MakeReport.h"

#include <QBuffer>
#include <QImage>

#include <exception>
#include <new>

#include "analysis/AnalysisLog.h"
#include "core/VorlikApp.h"
#include "platform/Console.h"
#include "platform/Encoding.h"
#include "platform/FileIO.h"
#include "platform/NumberText.h"
#include "platform/UiServices.h"

namespace vorlik {

const char kReportStartedLine[] = "報告書の作成を開始しました。";
const char kReportFinishedLine[] = "報告書の作成が完了しました。";
const char kReportFailedLine[] = "報告書の作成に失敗しました。";
const char kRowsCutNote[] =
    "警告：シート「%s」は表計算の行数の上限（1,048,576行）を超えたため、1,048,577行目以降の%s行を出力しませんでした。";
const char kColumnsCutNote[] =
    "警告：シート「%s」は表計算の列数の上限（16,384列、XFD列まで）を超えたため、XFE列以降の%s列を出力しませんでした。";

namespace {

// "1,234,567".
std::string GroupedDigits(long long value) {
    std::string digits = std::to_string(value);
    for (size_t at = digits.size(); at > 3 && digits[at - 4] != '-';) {
        at -= 3;
        digits.insert(at, ",");
    }
    return digits;
}

}  // namespace

std::vector<std::string> GridCutNotes(const std::vector<GridCut>& cuts) {
    std::vector<std::string> notes;
    for (const GridCut& cut : cuts) {
        if (cut.rowsLeftOut > 0)
            notes.push_back(CFormat(kRowsCutNote, cut.sheet.c_str(), GroupedDigits(cut.rowsLeftOut).c_str()));
        if (cut.columnsLeftOut > 0)
            notes.push_back(CFormat(kColumnsCutNote, cut.sheet.c_str(), GroupedDigits(cut.columnsLeftOut).c_str()));
    }
    return notes;
}

ReportContext::ReportContext(WorkbookWriter& writer, CVORLIKApp& app, ReportSelections& selections)
    : Writer(writer), App(app), Document(app.InputDocument), Selections(selections) {}

void ReportContext::Announce(const std::string& sheetTitle) const {
    WriteConsole(sheetTitle + "の出力...\n");
}

int ReportContext::AddImage(int column, int row, int widthPx, int heightPx, const QImage& image) {
    QByteArray png;
    QBuffer buffer(&png);
    if (image.isNull() || !buffer.open(QIODevice::WriteOnly) || !image.save(&buffer, "PNG"))
        Fail("image.png", "PNG encoding failed");
    const int k = Writer.AddPicture(column, row, widthPx, heightPx);
    Writer.SetPicture(k, std::string(png.constData(), static_cast<size_t>(png.size())));
    return k;
}

void ReportContext::Fail(const std::string& path, const std::string& cause) const {
    throw ReportFailure{path, cause};
}

const std::vector<std::string>* ReportContext::AnalysisLogLines(std::string& path, std::string& cause) {
    if (!logRead_) {
        logRead_ = true;
        logPath_ = LogPathForResult(Document.CurrentResults ? Document.CurrentResults->ResultPath : std::string());
        std::string bytes;
        logOpen_ = ReadWholeFile(logPath_, bytes, &logCause_);
        if (logOpen_) logLines_ = SplitLines(FromCp932(bytes));
    }
    path = logPath_;
    cause = logCause_;
    return logOpen_ ? &logLines_ : nullptr;
}

bool MakeReport(const std::string& target, ReportSelections& selections) {
    return MakeReport(target, selections, theApp, ReportSteps());
}

bool MakeReport(const std::string& target, ReportSelections& selections, CVORLIKApp& app,
                std::span<const ReportStep> steps, std::vector<GridCut>* cuts) {
    WorkbookWriter writer;
    ReportContext report(writer, app, selections);
    std::string failedPath = target;
    std::string cause;
    try {
        for (const ReportStep& step : steps) {
            if (!step.Write) continue;
            switch (step.Repeat) {
                case StepRepeat::Once:
                    step.Write(report, 0);
                    break;
                case StepRepeat::PerEvent:
                    for (int i = 0; i < report.Document.events.GetCount(); ++i) step.Write(report, i);
                    break;
                case StepRepeat::PerProbabilityCode:
                    for (int code : kProbabilityCodes) step.Write(report, code);
                    break;
            }
            writer.CloseSheet();
        }
        if (writer.Finish(target, cause)) {
            const std::vector<std::string> notes = GridCutNotes(writer.Cuts());
            if (!notes.empty()) {
                std::string message;
                for (const std::string& note : notes) {
                    WriteConsole(note + "\n");
                    AppendChangeLogLine(note);
                    message += (message.empty() ? "" : "\n") + note;
                }
                Ui().ShowMessage(message);
            }
            if (cuts) *cuts = writer.Cuts();
            return true;
        }
    } catch (const ReportFailure& failure) {
        failedPath = failure.path;
        cause = failure.cause;
    } catch (const std::bad_alloc&) {
        cause = "out of memory";
    } catch (const std::exception& error) {
        cause = error.what();
    }
    Ui().ReportFileError(failedPath, cause);
    return false;
}

bool CreateReport(const std::string& chosenPath, ReportSelections& selections) {
    return CreateReport(chosenPath, selections, theApp);
}

bool CreateReport(const std::string& chosenPath, ReportSelections& selections, CVORLIKApp& app,
                  std::vector<GridCut>* cuts) {
    AppendChangeLogLine(kReportStartedLine);
    const bool made = MakeReport(ReportTargetPath(chosenPath), selections, app, ReportSteps(), cuts);
    AppendChangeLogLine(made ? kReportFinishedLine : kReportFailedLine);
    return made;
}

}  // namespace vorlik
