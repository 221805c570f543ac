#include "platform/HeadlessUi.h"

#include <cstdio>

#include "platform/Console.h"

namespace vorlik {

int HeadlessUi::ShowMessage(const std::string& text) {
    std::lock_guard<std::mutex> lock(mutex_);
    std::fprintf(stderr, "%s\n", text.c_str());
    return kAnswerOk;
}

int HeadlessUi::AskYesNo(const std::string& text) {
    std::lock_guard<std::mutex> lock(mutex_);
    int answer = yesNoAnswer_;
    for (const std::string& question : yesQuestions_)
        if (question == text) answer = kAnswerYes;
    std::fprintf(stderr, "%s\n-> %s\n", text.c_str(), answer == kAnswerYes ? "はい" : "いいえ");
    return answer;
}

void HeadlessUi::AnswerYesTo(const std::string& question) {
    std::lock_guard<std::mutex> lock(mutex_);
    yesQuestions_.push_back(question);
}

void HeadlessUi::AppendChangeLogLine(const std::string&) {
    // The change log is a window's history; a batch run has its log file and standard output instead.
}

void HeadlessUi::ClearChangeLog() {}

void HeadlessUi::ClearAnalysisLogView() {}

void HeadlessUi::SetProgress(const std::string&, int) {}

bool HeadlessUi::ChooseFile(const FileDialogRequest&, std::string& path) {
    std::lock_guard<std::mutex> lock(mutex_);
    // Nobody is there to choose: a path given beforehand, else a cancelled dialog.
    if (files_.empty()) return false;
    path = files_.front();
    files_.pop_front();
    std::fprintf(stderr, "-> %s\n", path.c_str());
    return true;
}

void HeadlessUi::QueueFile(const std::string& path) {
    std::lock_guard<std::mutex> lock(mutex_);
    files_.push_back(path);
}

void HeadlessUi::ReportFileError(const std::string& path, const std::string& cause) {
    std::lock_guard<std::mutex> lock(mutex_);
    std::fprintf(stderr, "%s: %s\n", path.c_str(), cause.c_str());
}

void HeadlessUi::ShowLogLine(const std::string& line) { WriteConsole(line + "\n"); }

}  // namespace vorlik
