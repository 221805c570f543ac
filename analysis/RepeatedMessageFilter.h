#pragma once
// The one filter of repeated messages during a run.
#include <atomic>
#include <functional>
#include <mutex>
#include <set>
#include <string>
#include <thread>

#include "platform/UiServices.h"

namespace vorlik {

// Between Begin and End, a message box that the beginning thread (the worker) or a thread of a parallel loop
// raises again is not shown again; the repeat goes to the analysis log, and the change-log line that mirrors
// it is dropped. Safe to raise from many threads; one box at a time.
// After End every call passes through, so a thread that fetched the services just before still reaches
// valid ones as long as the filter object lives (the run's filter lives as long as the process).
class RepeatedMessageFilter : public UiServices {
public:
    RepeatedMessageFilter() = default;
    RepeatedMessageFilter(const RepeatedMessageFilter&) = delete;
    RepeatedMessageFilter& operator=(const RepeatedMessageFilter&) = delete;

    // Installs the filter in front of the services in force (again in front of the same services when it is
    // already installed) and forgets what was shown.
    void Begin();
    bool Active() const { return active_.load(); }
    // Restores the services that were in force at Begin.
    void End();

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

private:
    // True on the beginning thread and in parallel loops while active.
    bool Filters() const;
    std::atomic<UiServices*> previous_{nullptr};
    std::atomic<bool> active_{false};
    std::thread::id owner_;
    std::mutex mutex_;
    std::set<std::string> shown_;
};

// The filter of the process's runs; it is never destroyed, so that a thread holding the services it
// fetched never reaches a destroyed object.
RepeatedMessageFilter& RunMessageFilter();

}  // namespace vorlik
