#include "app/window/VorlikDlg.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QScrollBar>
#include <QTextCursor>
#include <QPushButton>
#include <QThread>
#include <QTreeWidget>

#include "analysis/AnalysisLog.h"
#include "analysis/ResultFile.h"
#include "analysis/RunAnalysis.h"
#include "analysis/RunContext.h"
#include "core/VorlikApp.h"
#include "app/window/HelpPanes.h"
#include "app/window/TabControl.h"
#include "app/window/TabPageTable.h"
#include "model/KeywordFile.h"
#include "model/Validation.h"
#include "model/ValidationMessageTable.h"
#include "pages/ChemicalDlgPage.h"
#include "pages/CrackDlgPage.h"
#include "pages/DialogUnits.h"
#include "pages/EventDlgPage.h"
#include "pages/GeneralDlgPage.h"
#include "pages/MaterialDlgPage.h"
#include "pages/NeutronDlgPage.h"
#include "pages/OperationDlgPage.h"
#include "pages/OptionDlgPage.h"
#include "pages/PlantDlgPage.h"
#include "pages/PostDlgPage.h"
#include "pages/RTemperatureDlgPage.h"
#include "pages/ToughnessDlgPage.h"
#include "pages/WeldDlgPage.h"
#include "platform/NumberText.h"

namespace vorlik {

namespace {

QString ToQ(const std::string& text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

const char kTitleLine[] = "VORLIK Version 2024.0208";
const char kMakerLine[] = "VORLIK 開発プロジェクト";
const char kInputFileFilter[] = "入力データファイル（*.dat)|*.dat|全て(*.*)|*.*||";
const char kDiscardQuestion[] = "今までの入力データが全て消去されます。\rよろしいですか？";
const char kOverwriteQuestion[] = "一部の入力データが上書きされます。\rよろしいですか？";
const char kExitQuestion[] = "解析の実行中です。強制終了しますか？";
const char kExitFollowUp[] = "解析を続行します。";

// Client size: 760 x 440 dialog units.
constexpr int kClientWidth = 1140;
constexpr int kClientHeight = 660;

}  // namespace

CVORLIKDlg::CVORLIKDlg(QWidget* parent) : QDialog(parent), services_(*this) {
    setObjectName(QStringLiteral("100"));
    setWindowTitle(QStringLiteral("VORLIK"));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    setFont(DialogFont());
    setFixedSize(kClientWidth, kClientHeight);
    SetUi(&services_);
    InstallResultFileHandlers();

    sizeMoveTimer_.setSingleShot(true);
    sizeMoveTimer_.setInterval(kSizeMoveDelay);
    connect(&sizeMoveTimer_, &QTimer::timeout, this, &CVORLIKDlg::OnExitSizeMove);

    // The status controls exist before the case is reset: dropping results empties the log view.
    CreateControls();
    theApp.InputDocument.ResetDocument(1);
    theApp.InputDocument.ResetDocument(0);

    // Page area: below the tabs, 2 pixels above the tab control's bottom, 623 pixels wide; the help pane
    // from 624 pixels to the right edge.
    const QRect tabRect = tabs_->geometry();
    const int top = tabRect.top() + CTabControl::kTabHeight;
    const int bottom = tabRect.bottom() + 1 - 2;
    const QRect pageRect(tabRect.left(), top, 623, bottom - top);
    const QRect paneRect(tabRect.left() + 624, top, tabRect.right() + 1 - (tabRect.left() + 624), bottom - top);
    for (const TabPageEntry& row : TabPageRows()) tabs_->Bar()->addTab(ToQ(row.Title));
    CreatePages(pageRect);
    CreateHelpPanes(paneRect);
    connect(tabs_, &CTabControl::SelectionChanged, this, &CVORLIKDlg::OnTcnSelchangeTab);

    SelectPage(FindPageId("gen"));
    ClearChangeLog();
    AppendChangeLogLine(kTitleLine);
    AppendChangeLogLine(kMakerLine);
}

CVORLIKDlg::~CVORLIKDlg() {
    StopRunForExit();
    SetUi(nullptr);
}

QPushButton* CVORLIKDlg::AddButton(int id, const char* caption, int x, int y, int width, int height) {
    auto* button = new QPushButton(QString::fromUtf8(caption), this);
    button->setObjectName(QString::number(id));
    button->setGeometry(DialogRect(x, y, width, height));
    // Return never presses a button of this window.
    button->setAutoDefault(false);
    button->setDefault(false);
    return button;
}

void CVORLIKDlg::CreateControls() {
    tabs_ = new CTabControl(this);
    tabs_->setGeometry(DialogRect(0, 0, 760, 352));

    struct ButtonRow {
        int id;
        const char* caption;
        int x, width;
        void (CVORLIKDlg::*handler)();
    };
    const ButtonRow buttons[] = {
        // Wider than 52 units, into the gap before 1000, so that its seven characters show whole.
        {1014, "一般情報へ戻る", 0, 56, &CVORLIKDlg::OnBnClickedBackToGeneral},
        {1000, "初期化", 56, 44, &CVORLIKDlg::OnBnClickedInitialize},
        {1001, "読　込", 100, 32, &CVORLIKDlg::OnBnClickedLoad},
        {1016, "取 込", 132, 32, &CVORLIKDlg::OnBnClickedImport},
        {1002, "保　存", 164, 32, &CVORLIKDlg::OnBnClickedSave},
        {1003, "確　認", 196, 44, &CVORLIKDlg::OnBnClickedCheck},
        {1004, "解析実行", 240, 44, &CVORLIKDlg::OnBnClickedRun},
        {1, "終　了", 288, 44, &CVORLIKDlg::OnBnClickedExit},
        {1005, "結果消去", 332, 44, &CVORLIKDlg::OnBnClickedClearResults},
    };
    for (const ButtonRow& row : buttons) {
        QPushButton* button = AddButton(row.id, row.caption, row.x, 352, row.width, 20);
        connect(button, &QPushButton::clicked, this, row.handler);
    }

    progressBar_ = new QProgressBar(this);
    progressBar_->setObjectName(QStringLiteral("1009"));
    progressBar_->setGeometry(DialogRect(380, 356, 260, 12));
    progressBar_->setRange(0, 100);
    progressBar_->setValue(0);
    progressBar_->setTextVisible(false);

    progressCaption_ = new QLabel(this);
    progressCaption_->setObjectName(QStringLiteral("1010"));
    progressCaption_->setGeometry(DialogRect(644, 356, 112, 12));
    progressCaption_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);

    auto makeTree = [this](int id, QRect rect, Qt::ScrollBarPolicy horizontal) {
        auto* tree = new QTreeWidget(this);
        tree->setObjectName(QString::number(id));
        tree->setGeometry(rect);
        tree->setHeaderHidden(true);
        tree->setRootIsDecorated(false);
        tree->setItemsExpandable(false);
        tree->setUniformRowHeights(true);
        tree->setColumnCount(1);
        tree->setSelectionMode(QAbstractItemView::NoSelection);
        tree->setHorizontalScrollBarPolicy(horizontal);
        if (horizontal == Qt::ScrollBarAlwaysOn) {
            tree->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
            tree->header()->setStretchLastSection(false);
        }
        return tree;
    };
    changeLog_ = makeTree(1007, DialogRect(0, 372, 376, 68), Qt::ScrollBarAlwaysOff);

    // The console of loads, runs and the report: their progress and log lines as they come, kept until the
    // results go or the next run starts, so that they can be read, scrolled and copied afterwards.
    analysisLogView_ = new QPlainTextEdit(this);
    analysisLogView_->setObjectName(QStringLiteral("1008"));
    analysisLogView_->setGeometry(DialogRect(380, 372, 380, 68));
    analysisLogView_->setReadOnly(true);
    analysisLogView_->setLineWrapMode(QPlainTextEdit::NoWrap);
    analysisLogView_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    analysisLogView_->setMaximumBlockCount(kConsoleLines);
    analysisLogView_->setFocusPolicy(Qt::ClickFocus);
}

void CVORLIKDlg::CreatePages(const QRect& rect) {
    pages_ = {new CGeneralDlgPage(this, tabs_),      new CPlantDlgPage(this, tabs_),
              new CMaterialDlgPage(this, tabs_),     new CEventDlgPage(this, tabs_),
              new COperationDlgPage(this, tabs_),    new CWeldDlgPage(this, tabs_),
              new CCrackDlgPage(this, tabs_),        new CChemicalDlgPage(this, tabs_),
              new CNeutronDlgPage(this, tabs_),      new CRTemperatureDlgPage(this, tabs_),
              new CToughnessDlgPage(this, tabs_),    new COptionDlgPage(this, tabs_),
              new CPostDlgPage(this, tabs_)};
    for (CTemplateDlgPage* page : pages_) {
        page->setGeometry(rect);
        page->hide();
    }
}

void CVORLIKDlg::CreateHelpPanes(const QRect& rect) {
    const auto rows = TabPageRows();
    for (size_t i = 0; i < rows.size(); ++i) {
        panes_[i] = CreateHelpPane(rows[i].PageId, tabs_);
        panes_[i]->setGeometry(rect);
        panes_[i]->hide();
    }
}

// --- pages ---

CTemplateDlgPage* CVORLIKDlg::Page(int pageId) {
    const int index = TabIndexOfPage(pageId);
    return index >= 0 ? pages_[static_cast<size_t>(index)] : nullptr;
}

QWidget* CVORLIKDlg::HelpPane(int pageId) const {
    const int index = TabIndexOfPage(pageId);
    return index >= 0 ? panes_[static_cast<size_t>(index)] : nullptr;
}

void CVORLIKDlg::SelectPage(int pageId) {
    HideAllPages();
    ShowPage(pageId);
    const auto rows = TabPageRows();
    for (size_t i = 0; i < rows.size(); ++i) {
        if (rows[i].PageId == pageId) tabs_->SetCurrentIndex(static_cast<int>(i));
    }
    RefreshVisiblePage();
    UpdateButtons();
}

void CVORLIKDlg::HideAllPages() {
    for (size_t i = 0; i < pages_.size(); ++i) {
        pages_[i]->hide();
        panes_[i]->hide();
    }
}

void CVORLIKDlg::ShowPage(int pageId) {
    const int index = TabIndexOfPage(pageId);
    if (index < 0) return;
    pages_[static_cast<size_t>(index)]->show();
    panes_[static_cast<size_t>(index)]->show();
}

void CVORLIKDlg::RefreshVisiblePage() {
    pages_[0]->UpdateControls(1);
    for (size_t i = 1; i < pages_.size(); ++i) {
        if (pages_[i]->isVisible()) pages_[i]->UpdateControls(1);
    }
}

void CVORLIKDlg::UpdateButtons() {
    const bool running = theApp.AnalysisThread != nullptr;
    const bool results = theApp.InputDocument.CurrentResults != nullptr;
    struct Rule {
        int id;
        bool enabled;
    };
    const Rule rules[] = {
        {1000, !running},           {1001, !running},           {1002, !running && !results},
        {1003, !running && !results}, {1004, !running && !results}, {1016, !running && !results},
        {1005, !running && results},
        // The console pane also while it holds the lines of a load or a report.
        {1008, running || results || !analysisLogView_->document()->isEmpty()},
        {1014, tabs_->CurrentIndex() != 0},
    };
    for (const Rule& rule : rules) {
        if (QWidget* control = findChild<QWidget*>(QString::number(rule.id), Qt::FindDirectChildrenOnly)) {
            control->setEnabled(rule.enabled);
        }
    }
}

void CVORLIKDlg::OnTcnSelchangeTab(int index) {
    const auto rows = TabPageRows();
    if (index < 0 || index >= static_cast<int>(rows.size())) return;
    const int pageId = rows[static_cast<size_t>(index)].PageId;
    SelectPage(pageId);
    if (pageId == 110) SelectPage(110);
    setFocus(Qt::OtherFocusReason);
}

// --- status lines ---

void CVORLIKDlg::AppendChangeLogLine(const std::string& text) {
    auto* item = new QTreeWidgetItem(changeLog_, QStringList(ToQ(text)));
    changeLog_->scrollToItem(item, QAbstractItemView::PositionAtTop);
}

void CVORLIKDlg::ClearChangeLog() { changeLog_->clear(); }

void CVORLIKDlg::ClearAnalysisLogView() {
    analysisLogView_->clear();
    UpdateButtons();
}

void CVORLIKDlg::AppendConsoleText(const std::string& text) {
    QScrollBar* bar = analysisLogView_->verticalScrollBar();
    // Follows the newest line unless the reader has scrolled back.
    const bool following = bar->value() == bar->maximum();
    // A text without a line break ends in the line the next text goes on, as on a console.
    QTextCursor end(analysisLogView_->document());
    end.movePosition(QTextCursor::End);
    end.insertText(ToQ(text));
    if (following) bar->setValue(bar->maximum());
    analysisLogView_->horizontalScrollBar()->setValue(0);
    if (!analysisLogView_->isEnabled()) UpdateButtons();
}

void CVORLIKDlg::BeginBusy() {
    busy_ = true;
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    UpdateProgressBar();
}

void CVORLIKDlg::EndBusy() {
    if (!busy_) return;
    busy_ = false;
    QGuiApplication::restoreOverrideCursor();
    UpdateProgressBar();
    if (refreshPending_) {
        refreshPending_ = false;
        OnExitSizeMove();
    }
    // A close asked for during the work is served now, as its message would have been once the work ended.
    if (closePending_) {
        closePending_ = false;
        QTimer::singleShot(0, this, [this] { close(); });
    }
}

void CVORLIKDlg::UpdateProgressBar() {
    const bool moving = busy_ || worker_ != nullptr;
    // A range of 0 to 0 is the toolkit's busy bar.
    progressBar_->setRange(0, moving ? 0 : 100);
    progressBar_->setValue(0);
}

void CVORLIKDlg::ResetProgress(const std::string& caption) {
    progressBar_->setValue(0);
    progressCaption_->setText(ToQ(caption));
}

std::vector<std::string> CVORLIKDlg::ChangeLogLines() const {
    std::vector<std::string> lines;
    for (int i = 0; i < changeLog_->topLevelItemCount(); ++i) {
        lines.push_back(changeLog_->topLevelItem(i)->text(0).toUtf8().toStdString());
    }
    return lines;
}

// --- keys, moves and sizes ---

void CVORLIKDlg::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
        case Qt::Key_Escape:
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
            // Never closes the window, presses a button or moves the focus.
            event->accept();
            return;
        default:
            QDialog::keyPressEvent(event);
    }
}

bool CVORLIKDlg::focusNextPrevChild(bool) { return false; }

void CVORLIKDlg::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    shown_ = true;
}

void CVORLIKDlg::moveEvent(QMoveEvent* event) {
    QDialog::moveEvent(event);
    if (shown_) sizeMoveTimer_.start();
}

void CVORLIKDlg::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    if (FirstSizePending == 1) {
        FirstSizePending = 0;
        return;
    }
    sizeMoveTimer_.start();
}

void CVORLIKDlg::changeEvent(QEvent* event) {
    QDialog::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange) {
        const auto* change = static_cast<QWindowStateChangeEvent*>(event);
        if ((change->oldState() & Qt::WindowMinimized) && !(windowState() & Qt::WindowMinimized)) {
            sizeMoveTimer_.start();
        }
    }
}

void CVORLIKDlg::OnExitSizeMove() {
    // Long work may be changing the case off this thread: the pages read it once the work is done.
    if (busy_) {
        refreshPending_ = true;
        return;
    }
    setFocus(Qt::OtherFocusReason);
    for (CTemplateDlgPage* page : pages_) {
        if (page->isVisible()) {
            page->hide();
            page->show();
        }
    }
    RefreshVisiblePage();
    UpdateButtons();
}

// --- commands ---

bool CVORLIKDlg::ChooseInputFile(bool open, std::string& path) {
    FileDialogRequest request;
    request.open = open;
    request.filter = kInputFileFilter;
    request.defaultExtension = "dat";
    request.initialFolder = theApp.WorkingDirectory + "/DATA";
    return Ui().ChooseFile(request, path);
}

void CVORLIKDlg::OnBnClickedBackToGeneral() { SelectPage(kGeneralPageId); }

void CVORLIKDlg::OnBnClickedInitialize() {
    if (Ui().AskYesNo(kDiscardQuestion) != kAnswerYes) return;
    InputDocument& document = theApp.InputDocument;
    const bool hadResults = document.CurrentResults != nullptr;
    ClearChangeLog();
    AppendChangeLogLine(hadResults ? "全ての結果を含む、全てのデータを初期化しました。" : "全てのデータを初期化しました。");
    document.ResetDocument(1);
    document.ResetDocument(0);
    SelectPage(kGeneralPageId);
}

void CVORLIKDlg::OnBnClickedLoad() {
    if (Ui().AskYesNo(kDiscardQuestion) != kAnswerYes) return;
    InputDocument& document = theApp.InputDocument;
    std::string path;
    // A load that failed is reported by the reader and acts as a cancelled one.
    if (ChooseInputFile(true, path) && LoadBusy(path, 0)) {
        ClearChangeLog();
        AppendChangeLogLine("全てのデータをファイルから読み込みました。");
        ReportDamagedFields();
    }
    SelectPage(document.CurrentResults ? kPostPageId : kGeneralPageId);
}

void CVORLIKDlg::OnBnClickedImport() {
    if (Ui().AskYesNo(kOverwriteQuestion) != kAnswerYes) return;
    std::string path;
    if (ChooseInputFile(true, path) && LoadBusy(path, 1)) {
        ClearChangeLog();
        AppendChangeLogLine("全てのデータをファイルから取り込みました。");
        ReportDamagedFields();
    }
    SelectPage(kGeneralPageId);
}

bool CVORLIKDlg::LoadBusy(const std::string& path, int merge) {
    bool loaded = false;
    // A case with a large result file takes a while: the window goes on painting and showing its lines.
    Ui().RunBusy([&] { loaded = theApp.InputDocument.LoadInputFile(path, merge); });
    return loaded;
}

void CVORLIKDlg::ReportDamagedFields() {
    const std::vector<DamagedField>& fields = theApp.InputDocument.DamagedFieldsRead;
    if (fields.empty()) return;
    // The box stays on the screen whatever the file holds: the first few fields, then their count.
    constexpr std::size_t kListed = 10;
    std::string box;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const std::string message = DamagedFieldMessage(fields[i]);
        AppendChangeLogLine(message);
        if (i < kListed) box += message + "\r";
    }
    if (fields.size() > kListed) box += CFormat("ほか %d 件\r", static_cast<int>(fields.size() - kListed));
    box += "数値を修正するまで解析は実行できません。";
    Ui().ShowMessage(box);
}

void CVORLIKDlg::OnBnClickedSave() {
    std::string path;
    if (ChooseInputFile(false, path) && theApp.InputDocument.SaveInputFile(path)) {
        AppendChangeLogLine("全てのデータをファイルに保存しました。");
    }
}

void CVORLIKDlg::OnBnClickedCheck() {
    RefreshVisiblePage();
    UpdateButtons();
    ReportValidationCode(ValidateDocument(theApp));
}

void CVORLIKDlg::ReportValidationCode(int code) {
    if (code == 0) {
        ReportMessage("入力データは正常です。");
        return;
    }
    if (code == kDamagedFieldCode) {
        const std::vector<DamagedField> fields = theApp.InputDocument.DamagedFields();
        if (!fields.empty()) {
            ReportMessage(DamagedFieldMessage(fields.front()));
            return;
        }
    }
    if (const ValidationMessage* row = LookupValidationMessage(code)) {
        ReportMessage(row->Text);
        SelectPage(row->PageId);
        return;
    }
    ReportMessage(UnknownValidationCodeMessage(code));
}

void CVORLIKDlg::OnBnClickedRun() {
    if (worker_) return;
    if (ValidateDocument(theApp) != 0) {
        OnBnClickedCheck();
        return;
    }
    std::string path;
    if (!ChooseInputFile(false, path)) return;
    InputDocument& document = theApp.InputDocument;
    // The results exist before the input file is written, so that the file names the run's result file.
    document.CreateResults(1);
    if (!document.SaveInputFile(path)) {
        // No run without its input file beside the result file (the writer reported why).
        document.CreateResults(0);
        UpdateButtons();
        return;
    }
    workerFinished_.store(false);
    worker_ = std::make_unique<std::thread>(StartAnalysisThread([this](bool) {
        workerFinished_.store(true);
        QCoreApplication::postEvent(this, new QEvent(static_cast<QEvent::Type>(WM_ANALYSIS_END)));
    }));
    theApp.AnalysisThread = worker_.get();
    UpdateProgressBar();
    AppendChangeLogLine("解析を開始しました。");
    SelectPage(kGeneralPageId);
}

void CVORLIKDlg::OnBnClickedClearResults() {
    theApp.InputDocument.ResetDocument(1);
    SelectPage(kGeneralPageId);
    ClearChangeLog();
    AppendChangeLogLine("全ての結果を消去しました。");
}

bool CVORLIKDlg::event(QEvent* event) {
    if (event->type() == static_cast<QEvent::Type>(WM_ANALYSIS_END)) {
        OnAnalysisEnd();
        return true;
    }
    return QDialog::event(event);
}

void CVORLIKDlg::JoinWorker() {
    if (!worker_) return;
    if (worker_->joinable()) worker_->join();
    worker_.reset();
    theApp.AnalysisThread = nullptr;
    UpdateProgressBar();
}

void CVORLIKDlg::OnAnalysisEnd() {
    if (!worker_) return;
    JoinWorker();
    if (exiting_) return;
    // A question whether to stop the run no longer stands.
    services_.WithdrawQuestion(kExitQuestion);
    // A step that stopped the run left results nobody computed: they are dropped. A run that completed
    // but could not write its result file keeps them on screen.
    if (CurrentRun().Stopped) {
        theApp.InputDocument.ResetDocument(1);
        SelectPage(kGeneralPageId);
    } else {
        SelectPage(kPostPageId);
    }
    AppendChangeLogLine("解析を終了しました。");
}

bool CVORLIKDlg::ConfirmExit() {
    if (!worker_) return true;
    const int answer = Ui().AskYesNo(kExitQuestion);
    // The run ended while the question was open: there is nothing left to stop or to continue.
    if (!worker_) return false;
    if (answer != kAnswerYes) {
        vorlik::AppendChangeLogLine(kExitFollowUp);
        return false;
    }
    StopRunForExit();
    return true;
}

void CVORLIKDlg::StopRunForExit() {
    if (!worker_) return;
    exiting_ = true;
    RequestRunStop();
    services_.SetAnsweringHeadless(true);
    // The worker may be waiting for this thread (a line, a swap of the case): keep serving it until it is done.
    while (!workerFinished_.load()) {
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 10);
        QThread::msleep(2);
    }
    JoinWorker();
}

void CVORLIKDlg::OnBnClickedExit() {
    if (!ConfirmExit()) return;
    exiting_ = true;
    accept();
}

void CVORLIKDlg::closeEvent(QCloseEvent* event) {
    if (busy_) {
        closePending_ = true;
        event->ignore();
        return;
    }
    if (!exiting_ && !ConfirmExit()) {
        event->ignore();
        return;
    }
    exiting_ = true;
    QDialog::closeEvent(event);
}

}  // namespace vorlik
