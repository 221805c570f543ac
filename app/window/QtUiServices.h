#pragma once
// The window's services: message boxes and file dialogs on the window's thread (a worker waits for the
// answer), change-log and progress lines in the window's controls (queued from a worker, in order), console
// text to standard output and to the window's console pane, long work off the window's thread.
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "platform/HeadlessUi.h"
#include "platform/UiServices.h"

class QMessageBox;

namespace vorlik {

// What the services write into: the window's status controls.
class StatusSink {
public:
    virtual ~StatusSink() = default;
    virtual void AppendChangeLogLine(const std::string& text) = 0;
    virtual void ClearChangeLog() = 0;
    virtual void ClearAnalysisLogView() = 0;
    virtual void ResetProgress(const std::string& caption) = 0;
    // Console text as it came (it carries its own line breaks).
    virtual void AppendConsoleText(const std::string& text) { (void)text; }
    // Around long work the window waits for while it goes on painting (RunBusy), which never nests them.
    virtual void BeginBusy() {}
    virtual void EndBusy() {}
    // The parent of boxes and dialogs.
    virtual class QWidget* DialogParent() = 0;
};

class QtUiServices : public QObject, public UiServices {
    Q_OBJECT

public:
    explicit QtUiServices(StatusSink& sink);

    int ShowMessage(const std::string& text) override;
    int AskYesNo(const std::string& text) override;
    void AppendChangeLogLine(const std::string& line) override;
    void ClearChangeLog() override;
    void ClearAnalysisLogView() override;
    void SetProgress(const std::string& caption, int percent) override;
    bool ChooseFile(const FileDialogRequest& request, std::string& path) override;
    void ReportFileError(const std::string& path, const std::string& cause) override;
    void ShowLogLine(const std::string& line) override;
    void ShowConsoleText(const std::string& text) override;
    void RunBusy(const std::function<void()>& work) override;
    void RunOnUiThread(const std::function<void()>& work) override;

    // While the window closes around a run: the worker's boxes and dialogs are answered as a run without
    // a window answers them, and its status lines are dropped.
    void SetAnsweringHeadless(bool headless) { headless_.store(headless); }

    // Hands the console text gathered so far to the window now (otherwise it goes within kConsoleDelay).
    void FlushConsole();
    // How long console text may gather before the window shows it, milliseconds: a run writes thousands of
    // lines a second, and one insertion per line would keep the window busy with them.
    static constexpr int kConsoleDelay = 25;

    // Closes the open Yes/No box that asks `text`, on the window's thread, as one that no longer stands (it
    // answers No); true when such a box was open.
    bool WithdrawQuestion(const std::string& text);

    // "desc|pattern|...||" as file-dialog name filters: "desc (pattern)", "*.*" read as "*".
    static QStringList NameFilters(const std::string& filter);
    // A box captioned "VORLIK": warning icon and OK, or question icon and Yes/No (6/7); "\r" breaks lines.
    static int Box(QWidget* parent, const std::string& text, bool yesNo);

private:
    bool OnWindowThread() const;
    bool Headless() const { return headless_.load() && !OnWindowThread(); }
    // Runs work on the window's thread and waits for it.
    void Blocking(const std::function<void()>& work);
    // Runs work on the window's thread, in order with everything else sent there, without waiting.
    void Queued(const std::function<void()>& work);
    // With consoleMutex_ held: makes sure a flush of the console is coming.
    void QueueConsoleLocked();
    bool ChooseFileHere(const FileDialogRequest& request, std::string& path);
    int AskHere(const std::string& text);

    StatusSink& sink_;
    HeadlessUi headlessUi_;
    std::atomic<bool> headless_{false};
    std::mutex consoleMutex_;
    std::string consolePending_;
    bool consoleQueued_ = false;
    bool consoleCleared_ = false;  // a worker emptied the pane: done before the text that follows
    QTimer consoleTimer_;
    bool busy_ = false;
    // The questions open on the window's thread, innermost last.
    struct OpenQuestion {
        std::string text;
        QPointer<QMessageBox> box;
    };
    std::vector<OpenQuestion> openQuestions_;
};

}  // namespace vorlik
