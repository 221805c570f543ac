// vorlik: the window program. Starts as the application's start-up does: records the thread count,
// unpacks the sample folder DATA into the current directory when nothing of that name is there, and runs
// the main window until it closes.
#include <QApplication>
#include <clocale>
#include <csignal>

#include "analysis/AnalysisLog.h"
#include "core/SampleData.h"
#include "core/VorlikApp.h"
#include "app/window/QtUiServices.h"
#include "app/window/VorlikDlg.h"

namespace {

// Before the window exists: boxes without a parent, status lines nowhere.
class StartupSink : public vorlik::StatusSink {
public:
    void AppendChangeLogLine(const std::string&) override {}
    void ClearChangeLog() override {}
    void ClearAnalysisLogView() override {}
    void ResetProgress(const std::string&) override {}
    QWidget* DialogParent() override { return nullptr; }
};

}  // namespace

int main(int argc, char** argv) {
    // Under a file-size limit a write then fails with EFBIG and is reported like a full disk, instead of
    // the signal ending the program with a temporary file left behind.
    std::signal(SIGXFSZ, SIG_IGN);
    QApplication application(argc, argv);
    // Qt took the user's locale; every number the program reads or writes is in the C locale's form.
    std::setlocale(LC_NUMERIC, "C");

    vorlik::theApp.RecordMaxThreads();
    vorlik::CloseAnalysisLog();
    {
        StartupSink sink;
        vorlik::QtUiServices startup(sink);
        vorlik::SetUi(&startup);
        vorlik::ExtractSampleData(vorlik::theApp.WorkingDirectory);
        vorlik::SetUi(nullptr);
    }
    vorlik::CVORLIKDlg window;
    window.exec();
    return 0;
}
