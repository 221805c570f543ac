#pragma once
// Services that record every call and answer from a script; for tests.
#include <deque>
#include <mutex>
#include <string>
#include <vector>

#include "platform/UiServices.h"

namespace vorlik {

class RecordingUi : public UiServices {
public:
    struct Event {
        std::string kind;  // "message", "question", "changelog", "progress", "file", "file-error", "log"
        std::string text;
        bool operator==(const Event&) const = default;
    };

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
    void RunBusy(const std::function<void()>& work) override { work(); }

    // Answers for the next questions, in order; when none is queued a question is answered No.
    void QueueAnswer(int answer);
    // Paths for the next file dialogs, in order; an empty path cancels. None queued: cancel.
    void QueueFile(const std::string& path);

    std::vector<Event> Events() const;
    // How often the change log and the analysis-log view were emptied.
    int ChangeLogClears() const;
    int AnalysisLogViewClears() const;
    std::vector<std::string> Texts(const std::string& kind) const;
    // Everything written to the console (WriteConsole), in order; kept apart from Events().
    std::string ConsoleText() const;
    void Clear();

private:
    void Record(const std::string& kind, const std::string& text);

    mutable std::mutex mutex_;
    std::vector<Event> events_;
    std::deque<int> answers_;
    std::deque<std::string> files_;
    int changeLogClears_ = 0;
    int logViewClears_ = 0;
    std::string console_;
};

// Installs a recorder for the lifetime of a scope and restores the default after.
class ScopedRecordingUi {
public:
    ScopedRecordingUi() { SetUi(&ui_); }
    ~ScopedRecordingUi() { SetUi(nullptr); }
    ScopedRecordingUi(const ScopedRecordingUi&) = delete;
    ScopedRecordingUi& operator=(const ScopedRecordingUi&) = delete;
    RecordingUi& operator*() { return ui_; }
    RecordingUi* operator->() { return &ui_; }

private:
    RecordingUi ui_;
};

}  // namespace vorlik
