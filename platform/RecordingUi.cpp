#include "platform/RecordingUi.h"

namespace vorlik {

void RecordingUi::Record(const std::string& kind, const std::string& text) {
    std::lock_guard<std::mutex> lock(mutex_);
    events_.push_back({kind, text});
}

int RecordingUi::ShowMessage(const std::string& text) {
    Record("message", text);
    return kAnswerOk;
}

int RecordingUi::AskYesNo(const std::string& text) {
    Record("question", text);
    std::lock_guard<std::mutex> lock(mutex_);
    if (answers_.empty()) return kAnswerNo;
    int answer = answers_.front();
    answers_.pop_front();
    return answer;
}

void RecordingUi::AppendChangeLogLine(const std::string& line) { Record("changelog", line); }

// Clearing shows nothing to the user: counted apart, so that Events() stays the list of what was shown.
void RecordingUi::ClearChangeLog() {
    std::lock_guard<std::mutex> lock(mutex_);
    ++changeLogClears_;
}

void RecordingUi::ClearAnalysisLogView() {
    std::lock_guard<std::mutex> lock(mutex_);
    ++logViewClears_;
}

int RecordingUi::ChangeLogClears() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return changeLogClears_;
}

int RecordingUi::AnalysisLogViewClears() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return logViewClears_;
}

void RecordingUi::SetProgress(const std::string& caption, int) { Record("progress", caption); }

bool RecordingUi::ChooseFile(const FileDialogRequest& request, std::string& path) {
    Record("file", request.filter);
    std::lock_guard<std::mutex> lock(mutex_);
    if (files_.empty()) return false;
    std::string chosen = files_.front();
    files_.pop_front();
    if (chosen.empty()) return false;
    path = chosen;
    return true;
}

void RecordingUi::ReportFileError(const std::string& path, const std::string& cause) {
    Record("file-error", path + ": " + cause);
}

void RecordingUi::ShowLogLine(const std::string& line) { Record("log", line); }

void RecordingUi::ShowConsoleText(const std::string& text) {
    std::lock_guard<std::mutex> lock(mutex_);
    console_ += text;
}

std::string RecordingUi::ConsoleText() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return console_;
}

void RecordingUi::QueueAnswer(int answer) {
    std::lock_guard<std::mutex> lock(mutex_);
    answers_.push_back(answer);
}

void RecordingUi::QueueFile(const std::string& path) {
    std::lock_guard<std::mutex> lock(mutex_);
    files_.push_back(path);
}

std::vector<RecordingUi::Event> RecordingUi::Events() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return events_;
}

std::vector<std::string> RecordingUi::Texts(const std::string& kind) const {
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<std::string> texts;
    for (const Event& event : events_)
        if (event.kind == kind) texts.push_back(event.text);
    return texts;
}

void RecordingUi::Clear() {
    std::lock_guard<std::mutex> lock(mutex_);
    events_.clear();
    console_.clear();
}

}  // namespace vorlik
