#include "app/window/QtUiServices.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QEventLoop>
#include <QThread>
#include <exception>
#include <memory>
#include <thread>

#include "platform/Console.h"
#include "platform/NumberText.h"
#include "platform/VectorState.h"
#include "random/RandomEngine.h"

namespace vorlik {

namespace {

QString ToQ(const std::string& text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

QString BoxText(const std::string& text) {
    QString shown = ToQ(text);
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    shown.replace(QChar('\r'), QChar('\n'));
    return shown;
}

// A box captioned "VORLIK": warning icon and OK, or question icon and Yes/No with Yes the default.
std::unique_ptr<QMessageBox> NewBox(QWidget* parent, const std::string& text, bool yesNo) {
    auto box = std::make_unique<QMessageBox>(yesNo ? QMessageBox::Question : QMessageBox::Warning,
                                             QStringLiteral("VORLIK"), BoxText(text),
                                             yesNo ? (QMessageBox::Yes | QMessageBox::No) : QMessageBox::Ok, parent);
    if (yesNo) box->setDefaultButton(QMessageBox::Yes);
    return box;
}

}  // namespace

QtUiServices::QtUiServices(StatusSink& sink) : sink_(sink) {
    consoleTimer_.setSingleShot(true);
    consoleTimer_.setInterval(kConsoleDelay);
    connect(&consoleTimer_, &QTimer::timeout, this, &QtUiServices::FlushConsole);
}

bool QtUiServices::OnWindowThread() const { return QThread::currentThread() == thread(); }

void QtUiServices::Blocking(const std::function<void()>& work) {
    if (OnWindowThread()) {
        work();
        return;
    }
    QMetaObject::invokeMethod(this, work, Qt::BlockingQueuedConnection);
}

void QtUiServices::Queued(const std::function<void()>& work) {
    if (OnWindowThread()) {
        work();
        return;
    }
    QMetaObject::invokeMethod(this, work, Qt::QueuedConnection);
}

int QtUiServices::Box(QWidget* parent, const std::string& text, bool yesNo) {
    const std::unique_ptr<QMessageBox> box = NewBox(parent, text, yesNo);
    const int answer = box->exec();
    if (!yesNo) return kAnswerOk;
    return answer == QMessageBox::Yes ? kAnswerYes : kAnswerNo;
}

int QtUiServices::ShowMessage(const std::string& text) {
    if (Headless()) return headlessUi_.ShowMessage(text);
    int answer = kAnswerOk;
    Blocking([&] { answer = Box(sink_.DialogParent(), text, false); });
    return answer;
}

int QtUiServices::AskYesNo(const std::string& text) {
    if (Headless()) return headlessUi_.AskYesNo(text);
    int answer = kAnswerNo;
    Blocking([&] { answer = AskHere(text); });
    return answer;
}

int QtUiServices::AskHere(const std::string& text) {
    const std::unique_ptr<QMessageBox> box = NewBox(sink_.DialogParent(), text, true);
    openQuestions_.push_back(OpenQuestion{text, box.get()});
    const int answer = box->exec();
    for (auto at = openQuestions_.begin(); at != openQuestions_.end(); ++at) {
        if (at->box == box.get()) {
            openQuestions_.erase(at);
            break;
        }
    }
    return answer == QMessageBox::Yes ? kAnswerYes : kAnswerNo;
}

bool QtUiServices::WithdrawQuestion(const std::string& text) {
    for (auto at = openQuestions_.rbegin(); at != openQuestions_.rend(); ++at) {
        if (at->text == text && at->box) {
            at->box->done(QMessageBox::No);
            return true;
        }
    }
    return false;
}

void QtUiServices::AppendChangeLogLine(const std::string& line) {
    if (Headless()) return;
    Queued([this, line] { sink_.AppendChangeLogLine(line); });
}

void QtUiServices::ClearChangeLog() {
    if (Headless()) return;
    Queued([this] { sink_.ClearChangeLog(); });
}

void QtUiServices::ClearAnalysisLogView() {
    if (Headless()) return;
    {
        std::lock_guard<std::mutex> lock(consoleMutex_);
        // Text written before the emptying goes with it; text written after it follows it.
        consolePending_.clear();
        if (!OnWindowThread()) {
            consoleCleared_ = true;
            QueueConsoleLocked();
            return;
        }
        consoleCleared_ = false;
    }
    sink_.ClearAnalysisLogView();
}

void QtUiServices::SetProgress(const std::string& caption, int) {
    if (Headless()) return;
    Queued([this, caption] { sink_.ResetProgress(caption); });
}

bool QtUiServices::ChooseFile(const FileDialogRequest& request, std::string& path) {
    if (Headless()) return headlessUi_.ChooseFile(request, path);
    bool chosen = false;
    Blocking([&] { chosen = ChooseFileHere(request, path); });
    return chosen;
}

QStringList QtUiServices::NameFilters(const std::string& filter) {
    const QStringList parts = ToQ(filter).split(QChar('|'));
    QStringList filters;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        if (parts[i].isEmpty()) break;
        QStringList patterns = parts[i + 1].split(QChar(';'), Qt::SkipEmptyParts);
        for (QString& pattern : patterns) {
            pattern = pattern.trimmed();
            if (pattern == QStringLiteral("*.*")) pattern = QStringLiteral("*");
        }
        filters << parts[i] + QStringLiteral(" (") + patterns.join(QChar(' ')) + QStringLiteral(")");
    }
    return filters;
}

bool QtUiServices::ChooseFileHere(const FileDialogRequest& request, std::string& path) {
    QFileDialog dialog(sink_.DialogParent());
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    // The overwrite question is asked below, in the program's own words.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
    dialog.setAcceptMode(request.open ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
    dialog.setFileMode(request.open ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    dialog.setWindowTitle(request.open ? QStringLiteral("開く") : QStringLiteral("名前を付けて保存"));
    dialog.setNameFilters(NameFilters(request.filter));
    dialog.setDefaultSuffix(ToQ(request.defaultExtension));
    if (!request.initialFolder.empty()) dialog.setDirectory(ToQ(request.initialFolder));
    if (!request.initialName.empty()) dialog.selectFile(ToQ(request.initialName));
    for (;;) {
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return false;
        const QString chosen = dialog.selectedFiles().front();
        if (!request.open && QFileInfo::exists(chosen)) {
            const std::string question =
                CFormat("%s は既に存在します。\r上書きしますか？", QFileInfo(chosen).fileName().toUtf8().constData());
            if (Box(sink_.DialogParent(), question, true) != kAnswerYes) continue;
        }
        path = chosen.toUtf8().toStdString();
        return true;
    }
}

void QtUiServices::ReportFileError(const std::string& path, const std::string& cause) {
    if (Headless()) {
        headlessUi_.ReportFileError(path, cause);
        return;
    }
    const std::string text = CFormat("%s にアクセスできません。\r%s", path.c_str(), cause.c_str());
    Blocking([&] { Box(sink_.DialogParent(), text, false); });
}

void QtUiServices::ShowLogLine(const std::string& line) { WriteConsole(line + "\n"); }

void QtUiServices::ShowConsoleText(const std::string& text) {
    if (Headless()) return;
    std::lock_guard<std::mutex> lock(consoleMutex_);
    consolePending_ += text;
    QueueConsoleLocked();
}

void QtUiServices::QueueConsoleLocked() {
    if (consoleQueued_) return;
    consoleQueued_ = true;
    // Never shown from inside the call that wrote it, on any thread: the writer holds the console's lock.
    QMetaObject::invokeMethod(
        this, [this] { if (!consoleTimer_.isActive()) consoleTimer_.start(); }, Qt::QueuedConnection);
}

void QtUiServices::FlushConsole() {
    consoleTimer_.stop();
    std::string text;
    bool cleared = false;
    {
        std::lock_guard<std::mutex> lock(consoleMutex_);
        text.swap(consolePending_);
        std::swap(cleared, consoleCleared_);
        consoleQueued_ = false;
    }
    if (cleared) sink_.ClearAnalysisLogView();
    if (!text.empty()) sink_.AppendConsoleText(text);
}

void QtUiServices::RunBusy(const std::function<void()>& work) {
    // From a worker, or inside work already running so, there is no window thread to keep free.
    if (!OnWindowThread() || busy_) {
        work();
        return;
    }
    busy_ = true;
    sink_.BeginBusy();
    QEventLoop loop;
    std::exception_ptr failure;
    // The work draws (checks of what it reads) from the engine of the window's thread, never from the run's;
    // the window's thread draws nothing while it waits.
    RandomEngine& engine = CurrentRandomEngine();
    std::thread worker([&] {
        ClearInheritedVectorState();
        const ScopedRandomEngine bind(engine);
        try {
            work();
        } catch (...) {
            failure = std::current_exception();
        }
        // Queued: the loop quits once it runs, even when the work ended before it started.
        QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
    });
    // Paints, timers and the worker's boxes and lines are served; clicks and keys wait until the work is done.
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    worker.join();
    FlushConsole();
    busy_ = false;
    sink_.EndBusy();
    if (failure) std::rethrow_exception(failure);
}

void QtUiServices::RunOnUiThread(const std::function<void()>& work) {
    // Served even while the window closes: its thread keeps processing events until the worker is gone.
    Blocking(work);
}

}  // namespace vorlik
