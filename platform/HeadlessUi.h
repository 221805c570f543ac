#pragma once
// Services for a run without a window: messages go to standard error, log lines to standard output,
// and every question gets the answer that lets a batch run go on without losing anything.
#include <deque>
#include <mutex>
#include <string>
#include <vector>

#include "platform/UiServices.h"

namespace vorlik {

class HeadlessUi : public UiServices {
public:
    // Answer given to Yes/No questions. The default, No, is the answer that never discards input:
    // the confirmations of this program ask "stop / discard?" and No keeps going with what is there.
    explicit HeadlessUi(int yesNoAnswer = kAnswerNo) : yesNoAnswer_(yesNoAnswer) {}

    int ShowMessage(const std::string& text) override;
    int AskYesNo(const std::string& text) override;
    void AppendChangeLogLine(const std::string& line) override;
    void ClearChangeLog() override;
    void ClearAnalysisLogView() override;
    void SetProgress(const std::string& caption, int percent) override;
    bool ChooseFile(const FileDialogRequest& request, std::string& path) override;
    void ReportFileError(const std::string& path, const std::string& cause) override;
    void ShowLogLine(const std::string& line) override;
    // Standard output is the console of a run without a window.
    void ShowConsoleText(const std::string&) override {}
    void RunBusy(const std::function<void()>& work) override { work(); }

    // Paths given beforehand for the file dialogs a run opens (a PASCAL case asks for its input file),
    // taken in order; with none left a dialog counts as cancelled.
    void QueueFile(const std::string& path);
    // A question of exactly this text is answered Yes, whatever the default answer.
    void AnswerYesTo(const std::string& question);

private:
    std::deque<std::string> files_;
    std::vector<std::string> yesQuestions_;
    std::mutex mutex_;
    int yesNoAnswer_;
};

}  // namespace vorlik
