#include "analysis/RepeatedMessageFilter.h"

#include <omp.h>

#include "analysis/AnalysisLog.h"

namespace vorlik {

void RepeatedMessageFilter::Begin() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        shown_.clear();
        owner_ = std::this_thread::get_id();
    }
    if (&Ui() != this) previous_.store(&Ui());
    active_.store(true);
    SetUi(this);
}

void RepeatedMessageFilter::End() {
    active_.store(false);
    UiServices* previous = previous_.load();
    SetUi(previous == this ? nullptr : previous);
}

int RepeatedMessageFilter::ShowMessage(const std::string& text) {
    UiServices& inner = *previous_.load();
    // Only the run's own threads are filtered; the window thread's messages pass as they are.
    if (!Filters()) return inner.ShowMessage(text);
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (shown_.insert(text).second) return inner.ShowMessage(text);
    }
    WriteLogLine(text);
    return kAnswerOk;
}

int RepeatedMessageFilter::AskYesNo(const std::string& text) { return previous_.load()->AskYesNo(text); }

void RepeatedMessageFilter::AppendChangeLogLine(const std::string& line) {
    // A message box is mirrored by its change-log line; once the box has been shown, the line is a repeat.
    if (Filters()) {
        std::lock_guard<std::mutex> lock(mutex_);
        if (shown_.count(line) != 0) return;
    }
    previous_.load()->AppendChangeLogLine(line);
}

bool RepeatedMessageFilter::Filters() const {
    return active_.load() && (std::this_thread::get_id() == owner_ || omp_in_parallel());
}

void RepeatedMessageFilter::ClearChangeLog() { previous_.load()->ClearChangeLog(); }

void RepeatedMessageFilter::ClearAnalysisLogView() { previous_.load()->ClearAnalysisLogView(); }

void RepeatedMessageFilter::SetProgress(const std::string& caption, int percent) {
    previous_.load()->SetProgress(caption, percent);
}

bool RepeatedMessageFilter::ChooseFile(const FileDialogRequest& request, std::string& path) {
    return previous_.load()->ChooseFile(request, path);
}

void RepeatedMessageFilter::ReportFileError(const std::string& path, const std::string& cause) {
    previous_.load()->ReportFileError(path, cause);
}

void RepeatedMessageFilter::ShowLogLine(const std::string& line) { previous_.load()->ShowLogLine(line); }

void RepeatedMessageFilter::ShowConsoleText(const std::string& text) { previous_.load()->ShowConsoleText(text); }

void RepeatedMessageFilter::RunBusy(const std::function<void()>& work) { previous_.load()->RunBusy(work); }

void RepeatedMessageFilter::RunOnUiThread(const std::function<void()>& work) { previous_.load()->RunOnUiThread(work); }

RepeatedMessageFilter& RunMessageFilter() {
    static RepeatedMessageFilter* filter = new RepeatedMessageFilter();
    return *filter;
}

}  // namespace vorlik
