#pragma once
// A main window made as the program makes it, shown offscreen, on the sample folder of the sources.
#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "../QtTestSupport.h"
#include "core/VorlikApp.h"
#include "app/window/TabControl.h"
#include "app/window/VorlikDlg.h"
#include "pages/TemplateDlgPage.h"

namespace vorlik::test {

// The window's services with its file dialogs and boxes answered from a script instead of shown, so that
// nothing waits on a dialog filling in its folder; every other call (change-log and progress lines, log
// lines, work on the window's thread) goes on to the window's own services. A question with no scripted
// answer is shown for real when ShowUnscriptedQuestions is set, else answered No; a file dialog with no
// scripted path is cancelled. Called from the worker too.
class ScriptedDialogs : public UiServices {
public:
    explicit ScriptedDialogs(UiServices& window) : window_(window) {}

    void QueueAnswer(int answer) {
        std::lock_guard<std::mutex> lock(mutex_);
        answers_.push_back(answer);
    }
    void QueueFile(const std::string& path) {
        std::lock_guard<std::mutex> lock(mutex_);
        files_.push_back(path);
    }
    bool ShowUnscriptedQuestions = false;
    // "message <text>", "question <text>" and "file <filter>", in order.
    std::vector<std::string> Seen() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return seen_;
    }

    int ShowMessage(const std::string& text) override {
        Record("message " + text);
        return kAnswerOk;
    }
    int AskYesNo(const std::string& text) override {
        Record("question " + text);
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (!answers_.empty()) {
                const int answer = answers_.front();
                answers_.pop_front();
                return answer;
            }
        }
        return ShowUnscriptedQuestions ? window_.AskYesNo(text) : kAnswerNo;
    }
    bool ChooseFile(const FileDialogRequest& request, std::string& path) override {
        Record("file " + request.filter);
        std::lock_guard<std::mutex> lock(mutex_);
        if (files_.empty() || files_.front().empty()) {
            if (!files_.empty()) files_.pop_front();
            return false;
        }
        path = files_.front();
        files_.pop_front();
        return true;
    }
    void AppendChangeLogLine(const std::string& line) override { window_.AppendChangeLogLine(line); }
    void ClearChangeLog() override { window_.ClearChangeLog(); }
    void ClearAnalysisLogView() override { window_.ClearAnalysisLogView(); }
    void SetProgress(const std::string& caption, int percent) override { window_.SetProgress(caption, percent); }
    void ReportFileError(const std::string& path, const std::string& cause) override {
        Record("file-error " + path + " " + cause);
    }
    void ShowLogLine(const std::string& line) override { window_.ShowLogLine(line); }
    void ShowConsoleText(const std::string& text) override { window_.ShowConsoleText(text); }
    void RunBusy(const std::function<void()>& work) override { window_.RunBusy(work); }
    void RunOnUiThread(const std::function<void()>& work) override { window_.RunOnUiThread(work); }

private:
    void Record(const std::string& what) {
        std::lock_guard<std::mutex> lock(mutex_);
        seen_.push_back(what);
    }
    UiServices& window_;
    mutable std::mutex mutex_;
    std::deque<int> answers_;
    std::deque<std::string> files_;
    std::vector<std::string> seen_;
};

inline std::string SampleFolder() { return std::string(VORLIK_SOURCE_DIR) + "/resources"; }
inline std::string SampleFile(const std::string& name) { return SampleFolder() + "/DATA/" + name; }

class WindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        savedDirectory_ = theApp.WorkingDirectory;
        theApp.WorkingDirectory = SampleFolder();
        theApp.RecordMaxThreads();  // as start-up does; the thread-count check needs it
        window = std::make_unique<CVORLIKDlg>();
        window->show();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        Settle();
    }
    void TearDown() override {
        window.reset();
        theApp.InputDocument.ResetDocument(1);
        theApp.InputDocument.ResetDocument(0);
        theApp.WorkingDirectory = savedDirectory_;
    }
    // Lets the move and resize timers of the start run out.
    static void Settle() { QTest::qWait(3 * CVORLIKDlg::kSizeMoveDelay); }

    QWidget* Control(int id) const { return window->findChild<QWidget*>(QString::number(id)); }
    bool Enabled(int id) const { return Control(id)->isEnabled(); }
    void Click(int id) { QTest::mouseClick(Control(id), Qt::LeftButton); }
    std::vector<int> VisiblePages() const {
        std::vector<int> ids;
        for (int id : {101, 102, 103, 104, 105, 106, 107, 108, 109, 110, 111, 112, 120}) {
            if (window->Page(id)->isVisible()) ids.push_back(id);
        }
        return ids;
    }
    std::vector<int> VisiblePanes() const {
        std::vector<int> ids;
        for (int id : {101, 102, 103, 104, 105, 106, 107, 108, 109, 110, 111, 112, 120}) {
            if (window->HelpPane(id)->isVisible()) ids.push_back(id);
        }
        return ids;
    }
    int CurrentTab() const { return window->Tabs()->CurrentIndex(); }
    std::string LastLine() const {
        const auto lines = window->ChangeLogLines();
        return lines.empty() ? std::string() : lines.back();
    }
    // Waits for the end of a run started from the window.
    bool WaitForRunEnd() {
        return ProcessUntil([this] { return !window->AnalysisRunning(); }, 600000);
    }

    std::unique_ptr<CVORLIKDlg> window;

private:
    std::string savedDirectory_;
};

}  // namespace vorlik::test
