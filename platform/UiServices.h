#pragma once
// The one way model and engine reach the user. The window layer, the headless runner and the tests each
// supply their own implementation; nothing below app/ knows which.
#include <functional>
#include <string>

namespace vorlik {

// Answers of a Yes/No box, as the message-box API of the original platform numbers them.
constexpr int kAnswerOk = 1;
constexpr int kAnswerYes = 6;
constexpr int kAnswerNo = 7;

struct FileDialogRequest {
    bool open = true;            // false: a save dialog (asks before overwriting)
    std::string filter;          // e.g. "入力データ (*.dat)|*.dat||"
    std::string defaultExtension;
    std::string initialFolder;
    std::string initialName;
};

class UiServices {
public:
    virtual ~UiServices() = default;

    // An OK box; returns kAnswerOk.
    virtual int ShowMessage(const std::string& text) = 0;
    // A Yes/No box; returns kAnswerYes or kAnswerNo.
    virtual int AskYesNo(const std::string& text) = 0;
    // One line appended to the change-log tree.
    virtual void AppendChangeLogLine(const std::string& line) = 0;
    // Empties the change-log tree.
    virtual void ClearChangeLog() = 0;
    // Empties the analysis-log view of the main window, the console a window shows.
    virtual void ClearAnalysisLogView() = 0;
    // The caption beside the progress bar; percent < 0 leaves the bar as it is.
    virtual void SetProgress(const std::string& caption, int percent) = 0;
    // A file dialog; returns false when the user cancels, else sets path.
    virtual bool ChooseFile(const FileDialogRequest& request, std::string& path) = 0;
    // The standard report of a file that could not be opened or created.
    virtual void ReportFileError(const std::string& path, const std::string& cause) = 0;
    // One line of the analysis log as it is written; it belongs on the console (WriteConsole).
    virtual void ShowLogLine(const std::string& line) = 0;
    // Console text (WriteConsole) once it is on standard output, for a console a person sees. Called from any
    // thread, under the console's lock: it must never wait for another thread. Nothing without a window.
    virtual void ShowConsoleText(const std::string& text) = 0;
    // Long work a person waits for (a load, the report): a front end with a window runs it off its own thread
    // and goes on painting, taking no input, until it is done; without one it runs here. An exception of the
    // work comes out of this call.
    virtual void RunBusy(const std::function<void()>& work) = 0;
    // Runs work where the case may be changed while a window shows it: a front end with a window runs
    // it on its own thread and returns when it is done; without one it runs here.
    virtual void RunOnUiThread(const std::function<void()>& work) { work(); }
};

// The services in force for this process. Never null: a headless implementation is installed until a
// front end installs its own.
UiServices& Ui();
// Installs services (not owned); null restores the headless default.
void SetUi(UiServices* services);

}  // namespace vorlik
