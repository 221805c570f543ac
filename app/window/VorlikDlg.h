#pragma once
// The main window: tabs over one page and its help pane, the command buttons, the change log, the
// analysis-log view and the progress bar; the commands on the whole case, and the start and end of a run.
#include <QDialog>
#include <QTimer>
#include <array>
#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/window/QtUiServices.h"
#include "pages/PageHost.h"
#include "random/RandomEngine.h"

class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QTreeWidget;

namespace vorlik {

class CTabControl;
class CTemplateDlgPage;

class CVORLIKDlg : public QDialog, public PageHost, public StatusSink {
    Q_OBJECT

public:
    // The end of a run reaches the window as this posted event (both parameters 0).
    static constexpr int WM_ANALYSIS_END = 32600;
    static constexpr int kPageCount = 13;

    explicit CVORLIKDlg(QWidget* parent = nullptr);
    ~CVORLIKDlg() override;

    // PageHost
    void SelectPage(int pageId) override;
    void RefreshVisiblePage() override;
    CTemplateDlgPage* Page(int pageId) override;
    void AppendChangeLogLine(const std::string& text) override;

    // StatusSink
    void ClearChangeLog() override;
    void ClearAnalysisLogView() override;
    void ResetProgress(const std::string& caption) override;
    void AppendConsoleText(const std::string& text) override;
    void BeginBusy() override;
    void EndBusy() override;
    QWidget* DialogParent() override { return this; }

    void HideAllPages();
    void ShowPage(int pageId);
    void UpdateButtons();
    // The help pane beside a page, or null.
    QWidget* HelpPane(int pageId) const;
    CTabControl* Tabs() const { return tabs_; }
    std::vector<std::string> ChangeLogLines() const;
    // Lines the console pane keeps; older ones scroll away, as in a console window.
    static constexpr int kConsoleLines = 100000;

    // The commands.
    void OnBnClickedBackToGeneral();
    void OnBnClickedInitialize();
    void OnBnClickedLoad();
    void OnBnClickedImport();
    void OnBnClickedSave();
    void OnBnClickedCheck();
    void OnBnClickedRun();
    void OnBnClickedClearResults();
    void OnBnClickedExit();
    // LoadInputFile off the window's thread (RunBusy).
    bool LoadBusy(const std::string& path, int merge);
    // After a load or an import: each field of the file that is no whole number, a change-log line each and
    // one box that lists them.
    void ReportDamagedFields();
    // The check's report of a validation code: its message (a box and a change-log line) and its page. A
    // field kept as read is named itself (file, line, key and text); the page stays.
    void ReportValidationCode(int code);
    void OnTcnSelchangeTab(int index);
    void OnExitSizeMove();
    // Handles the end of a run: joins the worker, shows the results.
    void OnAnalysisEnd();

    bool AnalysisRunning() const { return worker_ != nullptr; }
    // The services installed for this window (the tests answer through the window's boxes).
    QtUiServices& Services() { return services_; }
    // Delay of the refresh after a move or resize, milliseconds.
    static constexpr int kSizeMoveDelay = 50;

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    void closeEvent(QCloseEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void CreateControls();
    void CreatePages(const QRect& rect);
    void CreateHelpPanes(const QRect& rect);
    QPushButton* AddButton(int id, const char* caption, int x, int y, int width, int height);
    // Shows the input-file dialog of the commands; true and the path when the user chose a file.
    bool ChooseInputFile(bool open, std::string& path);
    // Asks before leaving a running analysis; on Yes stops the run and waits for it. False: stay.
    bool ConfirmExit();
    void StopRunForExit();
    void JoinWorker();
    // The bar moves while a run or long work is under way.
    void UpdateProgressBar();

    // The window's thread draws (previews, checks) from an engine of its own, never the run's.
    RandomEngine engine_{kDefaultRandomSeed};
    ScopedRandomEngine engineBinding_{engine_};
    QtUiServices services_;
    UiServices* previousServices_ = nullptr;

    int FirstSizePending = 1;
    bool shown_ = false;
    bool exiting_ = false;
    // Long work runs off the window's thread (a load, the report).
    bool busy_ = false;
    // What waited for long work to end: a close of the window, a refresh after a move.
    bool closePending_ = false;
    bool refreshPending_ = false;
    QTimer sizeMoveTimer_;

    CTabControl* tabs_ = nullptr;
    std::array<CTemplateDlgPage*, kPageCount> pages_{};
    std::array<QWidget*, kPageCount> panes_{};
    QTreeWidget* changeLog_ = nullptr;
    QPlainTextEdit* analysisLogView_ = nullptr;
    QProgressBar* progressBar_ = nullptr;
    QLabel* progressCaption_ = nullptr;

    std::unique_ptr<std::thread> worker_;
    std::atomic<bool> workerFinished_{false};
};

}  // namespace vorlik
