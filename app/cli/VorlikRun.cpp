// vorlik-run: runs a case without a window.
//
//   vorlik-run [--save RUN.dat] [--file PATH ...] CASE.dat [IMPORT.dat ...]
//   vorlik-run ... --report OUT.xlsx [--event N] [--time N] [--position N] [--crack N] [--efpy X]
//   vorlik-run --from-results --report OUT.xlsx [...] CASE.dat
//
// Starts as the program does (unpacks DATA into the current directory when nothing of that name is
// there), loads CASE.dat, merges each IMPORT.dat as the import command does, checks the case, writes the
// input file of the run to RUN.dat (default CASE.dat), runs it and writes RUN.dat.log; the log lines go to
// standard output as the run writes them, then where the result and log files are and the yearly
// frequencies at EFPY 48; messages go to standard error. Each --file PATH answers, in order,
// a file dialog the run opens (the PASCAL input file of a case in a PASCAL mode).
//
// --report writes the workbook report after the run, its sheet lines on standard output. The choices of the
// post-processing page are given 1-based (event, time step, wall node, crack) and default as the page starts
// (1, 1, 1, 1, EFPY 48); a choice the results do not have is refused with the range they have (the page
// corrects its boxes into range; a command line names what it wants). --from-results runs nothing: CASE.dat
// is loaded with the result file it names, and the report written; a result file that was not computed from
// CASE.dat as it is now (its stored input hash differs) is refused with "入力データの改竄を検出しました。".
//
// Exit status: 0 the run completed; 1 a file could not be read or written (also a field of a case file that
// is no whole number, or an outside file the case names: nothing is saved then; the run's log file: the run goes
// on without it), the run stopped (a draw that missed its limits on every attempt stops it without a result
// file), or it reported a fatal message (what it wrote is kept);
// 2 the case did not pass its check (the check's message is printed); 64 wrong arguments, or an event,
// time step, wall node, crack or EFPY that the results do not have. A report that could not be written, or
// was written with a sheet cut at the edge of the spreadsheet grid (the note names it): 1.
#include <QGuiApplication>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "analysis/AnalysisLog.h"
#include "analysis/ResultFile.h"
#include "analysis/RunAnalysis.h"
#include "core/SampleData.h"
#include "core/VorlikApp.h"
#include "model/KeywordFile.h"
#include "model/Validation.h"
#include "model/ValidationMessageTable.h"
#include "platform/HeadlessUi.h"
#include "platform/NumberText.h"
#include "report/MakeReport.h"

namespace vorlik {
namespace {

constexpr int kExitRunFailed = 1;
constexpr int kExitInvalidCase = 2;
constexpr int kExitUsage = 64;

// The headless services with what a batch run must learn from them: the change-log lines of a load that
// failed (the window shows them in its change log; here they go to standard error), and whether the run
// reported a fatal message or a file it could not read or write.
class RunUi : public HeadlessUi {
public:
    int ShowMessage(const std::string& text) override {
        if (watchFatal_.load() && text.rfind("致命：", 0) == 0) fatalSeen_.store(true);
        return HeadlessUi::ShowMessage(text);
    }
    void ReportFileError(const std::string& path, const std::string& cause) override {
        if (watchFatal_.load() || watchFiles_.load()) fileErrorSeen_.store(true);
        HeadlessUi::ReportFileError(path, cause);
    }
    void AppendChangeLogLine(const std::string& line) override {
        std::lock_guard<std::mutex> lock(linesMutex_);
        lines_.push_back(line);
    }
    std::vector<std::string> TakeChangeLogLines() {
        std::lock_guard<std::mutex> lock(linesMutex_);
        std::vector<std::string> lines;
        lines.swap(lines_);
        return lines;
    }
    void WatchFatal() { watchFatal_.store(true); }
    // File errors only: a load of stored results reports the log it cannot write, and goes on.
    void WatchFileErrors() { watchFiles_.store(true); }
    bool FatalSeen() const { return fatalSeen_.load(); }
    bool FileErrorSeen() const { return fileErrorSeen_.load(); }

    // Results stored for another input file than the case are refused: the load stops there (the window asks
    // instead), and the result file that was refused is kept for the message.
    int AskYesNo(const std::string& text) override {
        if (!refuseTampered_ || text != kInputTamperedQuestion) return HeadlessUi::AskYesNo(text);
        const AnalysisResults* results = theApp.InputDocument.CurrentResults.get();
        tamperedResult_ = results ? results->ResultPath : std::string("?");
        return kAnswerYes;
    }
    // After a refusal no other result file is offered in its place.
    bool ChooseFile(const FileDialogRequest& request, std::string& path) override {
        return tamperedResult_.empty() && HeadlessUi::ChooseFile(request, path);
    }
    void RefuseTamperedResults() { refuseTampered_ = true; }
    const std::string& TamperedResult() const { return tamperedResult_; }

private:
    bool refuseTampered_ = false;
    std::string tamperedResult_;
    std::mutex linesMutex_;
    std::vector<std::string> lines_;
    std::atomic<bool> watchFatal_{false};
    std::atomic<bool> fatalSeen_{false};
    std::atomic<bool> fileErrorSeen_{false};
    std::atomic<bool> watchFiles_{false};
};


const char kUsage[] =
    "usage: vorlik-run [--save RUN.dat] [--file PATH ...] CASE.dat [IMPORT.dat ...]\n"
    "       vorlik-run [--from-results] --report OUT.xlsx [--event N] [--time N] [--position N] [--crack N]\n"
    "                  [--efpy X] [...] CASE.dat\n";
const char kLoadResultQuestion[] = "指定のデータは結果ファイルを含みます。\r結果ファイルを読み込みますか？";
const char kInputTamperedMessage[] = "入力データの改竄を検出しました。";

struct Arguments {
    std::string savePath;
    std::string casePath;
    std::vector<std::string> imports;
    std::vector<std::string> dialogFiles;
    std::string reportPath;
    bool fromResults = false;
    std::optional<int> event, time, position, crack;
    std::optional<double> efpy;
};

// A whole decimal integer, nothing else.
bool ParseInteger(const std::string& text, std::optional<int>& out) {
    size_t at = 0;
    if (text.empty()) return false;
    if (text[0] == '-' || text[0] == '+') at = 1;
    if (at == text.size()) return false;
    for (size_t i = at; i < text.size(); ++i)
        if (text[i] < '0' || text[i] > '9') return false;
    if (text.size() - at > 9) return false;
    out = CAtoi(text);
    return true;
}

// A whole decimal number, nothing else.
bool ParseReal(const std::string& text, std::optional<double>& out) {
    size_t consumed = 0;
    const double value = CStrtod(text.c_str(), &consumed);
    if (text.empty() || consumed != text.size() || text[0] == ' ') return false;
    out = value;
    return true;
}

bool ParseArguments(int argc, char** argv, Arguments& out) {
    std::vector<std::string> files;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--save") {
            if (i + 1 >= argc || !out.savePath.empty()) return false;
            out.savePath = argv[++i];
            if (out.savePath.empty()) return false;
        } else if (arg == "--file") {
            if (i + 1 >= argc || argv[i + 1][0] == '\0') return false;
            out.dialogFiles.emplace_back(argv[++i]);
        } else if (arg == "--report") {
            if (i + 1 >= argc || argv[i + 1][0] == '\0' || !out.reportPath.empty()) return false;
            out.reportPath = argv[++i];
        } else if (arg == "--from-results") {
            out.fromResults = true;
        } else if (arg == "--event" || arg == "--time" || arg == "--position" || arg == "--crack") {
            std::optional<int>& slot = arg == "--event" ? out.event
                                       : arg == "--time" ? out.time
                                       : arg == "--position" ? out.position
                                                             : out.crack;
            if (i + 1 >= argc || slot || !ParseInteger(argv[i + 1], slot)) return false;
            ++i;
        } else if (arg == "--efpy") {
            if (i + 1 >= argc || out.efpy || !ParseReal(argv[i + 1], out.efpy)) return false;
            ++i;
        } else if (arg == "--") {
            for (++i; i < argc; ++i) files.emplace_back(argv[i]);
        } else if (!arg.empty() && arg[0] == '-') {
            return false;
        } else {
            files.push_back(arg);
        }
    }
    if (files.empty() || files[0].empty()) return false;
    const bool choices = out.event || out.time || out.position || out.crack || out.efpy;
    if (out.reportPath.empty() && (out.fromResults || choices)) return false;
    if (out.fromResults && (!out.savePath.empty() || files.size() > 1)) return false;
    out.casePath = files[0];
    out.imports.assign(files.begin() + 1, files.end());
    if (out.savePath.empty()) out.savePath = out.casePath;
    return true;
}

int Fail(const std::string& message, int status) {
    std::fprintf(stderr, "vorlik-run: %s\n", message.c_str());
    return status;
}

// Where the run left its files and the yearly frequencies at the end of the assessed life.
void PrintSummary(const AnalysisResults& results) {
    constexpr int kLastEfpy = 48;
    std::printf("結果ファイル：%s\n", results.ResultPath.c_str());
    std::printf("解析ログ：%s\n", LogPathForResult(results.ResultPath).c_str());
    std::printf("%s", CFormat("EFPY %d の亀裂進展頻度（/年）（平均／95%%／99%%／99.9%%）：%.4e %.4e %.4e %.4e\n",
                              kLastEfpy, results.InitiationFrequencyMean[kLastEfpy],
                              results.InitiationFrequency95[kLastEfpy], results.InitiationFrequency99[kLastEfpy],
                              results.InitiationFrequency999[kLastEfpy]).c_str());
    std::printf("%s", CFormat("EFPY %d の亀裂貫通頻度（/年）（平均／95%%／99%%／99.9%%）：%.4e %.4e %.4e %.4e\n",
                              kLastEfpy, results.FailureFrequencyMean[kLastEfpy],
                              results.FailureFrequency95[kLastEfpy], results.FailureFrequency99[kLastEfpy],
                              results.FailureFrequency999[kLastEfpy]).c_str());
}

// "1 to count", or "none" when there is nothing to choose.
std::string RangeText(int count) { return count >= 1 ? CFormat("1 to %d", count) : std::string("none"); }

// Whether the case has event `number` (1-based); false (with the range on standard error) for any other.
bool EventInRange(int number, int events) {
    if (IsValidIndex(number - 1, events)) return true;
    std::fprintf(stderr, "vorlik-run: no event %d (events %s)\n", number, RangeText(events).c_str());
    return false;
}

// The EFPY a report may be made for; false (with the range on standard error) for any other.
bool EfpyInRange(double efpy) {
    if (efpy >= 0.0 && efpy <= kLastEvaluationEfpy) return true;
    std::fprintf(stderr, "%s", CFormat("vorlik-run: no EFPY %s (EFPY 0 to %g)\n", FormatExact(efpy).c_str(),
                                       kLastEvaluationEfpy).c_str());
    return false;
}

// The page's choices from the arguments; false when one names nothing the results hold (the message names
// what they hold).
bool ChooseSelections(const Arguments& args, const InputDocument& document, ReportSelections& selections) {
    if (args.event) selections.EventIndex = *args.event - 1;
    if (!EventInRange(selections.EventIndex + 1, document.events.GetCount())) return false;
    const TransientEvent& event = *document.events.GetEvent(selections.EventIndex);
    if (args.time) {
        selections.TimeIndex = *args.time - 1;
        if (!IsValidIndex(selections.TimeIndex, event.StepCount)) {
            std::fprintf(stderr, "vorlik-run: no time step %d (event %d has time steps %s)\n", *args.time,
                         selections.EventIndex + 1, RangeText(event.StepCount).c_str());
            return false;
        }
    }
    if (args.position) {
        selections.PositionIndex = *args.position - 1;
        const int nodes = document.plant.GetNodeCount();
        if (!IsValidIndex(selections.PositionIndex, nodes)) {
            std::fprintf(stderr, "vorlik-run: no wall node %d (wall nodes %s)\n", *args.position,
                         RangeText(nodes).c_str());
            return false;
        }
    }
    if (args.crack) {
        const int cracks = document.cracks.InstanceCount;
        if (!IsValidIndex(*args.crack - 1, cracks)) {
            std::fprintf(stderr, "vorlik-run: no crack %d (cracks %s)\n", *args.crack, RangeText(cracks).c_str());
            return false;
        }
        selections.CrackNumber = *args.crack;
    }
    if (args.efpy) {
        if (!EfpyInRange(*args.efpy)) return false;
        selections.EvaluationEfpy = *args.efpy;
    }
    // What was not chosen starts as the page starts (the first crack, also when there is none).
    selections.CorrectCrackAndEfpy(document.cracks.InstanceCount);
    return true;
}

int WriteReport(const Arguments& args, InputDocument& document, int argc, char** argv) {
    ReportSelections selections;
    if (!ChooseSelections(args, document, selections)) return kExitUsage;
    // Pictures are drawn offscreen: no display is needed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication gui(argc, argv);
    std::vector<GridCut> cuts;
    if (!CreateReport(args.reportPath, selections, theApp, &cuts)) return kExitRunFailed;
    // The notes are printed; a batch must not take a workbook that lacks part of a sheet for a complete one.
    if (!cuts.empty()) return Fail("the report was cut at the edge of the spreadsheet grid", kExitRunFailed);
    return 0;
}

// Loads one file of the command line; false (with the reason on standard error) when it could not be read,
// a number in it is not a whole number (each such field named), or an outside file it names could not be read.
bool LoadCaseFile(RunUi& ui, InputDocument& document, const std::string& path, int merge) {
    ui.TakeChangeLogLines();
    if (!document.LoadInputFile(path, merge)) {
        for (const std::string& line : ui.TakeChangeLogLines()) std::fprintf(stderr, "%s\n", line.c_str());
        Fail("cannot read " + path, kExitRunFailed);
        return false;
    }
    if (!document.DamagedFieldsRead.empty()) {
        for (const DamagedField& field : document.DamagedFieldsRead)
            std::fprintf(stderr, "%s\n", DamagedFieldMessage(field).c_str());
        Fail("numbers in " + path + " cannot be read; nothing was run or saved", kExitRunFailed);
        return false;
    }
    if (document.OutsideFileFailures > 0) {
        Fail("an outside file named by " + path + " cannot be read; nothing was saved", kExitRunFailed);
        return false;
    }
    return true;
}

int Run(RunUi& ui, int argc, char** argv) {
    Arguments args;
    if (!ParseArguments(argc, argv, args)) {
        std::fputs(kUsage, stderr);
        return kExitUsage;
    }
    for (const std::string& path : args.dialogFiles) ui.QueueFile(path);
    theApp.RecordMaxThreads();
    InstallResultFileHandlers();
    ExtractSampleData(theApp.WorkingDirectory);

    InputDocument& document = theApp.InputDocument;
    if (args.fromResults) {
        ui.AnswerYesTo(kLoadResultQuestion);
        ui.RefuseTamperedResults();
        ui.WatchFileErrors();
        if (!LoadCaseFile(ui, document, args.casePath, 0)) return kExitRunFailed;
        if (!ui.TamperedResult().empty()) {
            return Fail(std::string(kInputTamperedMessage) + "（結果ファイル：" + ui.TamperedResult() +
                            "、入力データファイル：" + args.casePath + "）",
                        kExitRunFailed);
        }
        if (!document.CurrentResults) return Fail("no results loaded for " + args.casePath, kExitRunFailed);
        const int status = WriteReport(args, document, argc, argv);
        // The workbook is written without the log it could not have; a batch must not take that for success.
        if (status == 0 && ui.FileErrorSeen())
            return Fail("a file of the results could not be read or written", kExitRunFailed);
        return status;
    }
    if (!LoadCaseFile(ui, document, args.casePath, 0)) return kExitRunFailed;
    for (const std::string& import : args.imports) {
        if (!LoadCaseFile(ui, document, import, 1)) return kExitRunFailed;
    }

    const int code = ValidateDocument(theApp);
    if (code != 0) {
        std::fprintf(stderr, "%s\n", ValidationMessageText(code).c_str());
        return kExitInvalidCase;
    }

    // What can be known before the run is refused before it.
    if (args.event && !EventInRange(*args.event, document.events.GetCount())) return kExitUsage;
    if (args.efpy && !EfpyInRange(*args.efpy)) return kExitUsage;

    document.CreateResults(1);
    if (!document.SaveInputFile(args.savePath)) return Fail("cannot write " + args.savePath, kExitRunFailed);

    bool completed = false;
    ui.WatchFatal();
    std::thread worker = StartAnalysisThread([&completed](bool done) { completed = done; });
    worker.join();
    if (!completed) return Fail("the run did not complete", kExitRunFailed);
    PrintSummary(*document.CurrentResults);
    if (ui.FatalSeen()) return Fail("the run reported a fatal message", kExitRunFailed);
    // The run goes on without a file it cannot write (its log), and so does its report; but a batch must not
    // take that for success.
    if (!args.reportPath.empty()) {
        const int status = WriteReport(args, document, argc, argv);
        if (status != 0) return status;
    }
    if (ui.FileErrorSeen()) return Fail("the run could not read or write a file", kExitRunFailed);
    return 0;
}

}  // namespace
}  // namespace vorlik

int main(int argc, char** argv) {
    // Under a file-size limit a write then fails with EFBIG and is reported like a full disk, instead of
    // the signal ending the program with a temporary file left behind.
    std::signal(SIGXFSZ, SIG_IGN);
    vorlik::RunUi ui;
    vorlik::SetUi(&ui);
    const int status = vorlik::Run(ui, argc, argv);
    vorlik::SetUi(nullptr);
    return status;
}
