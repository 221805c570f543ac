#include "QtTestSupport.h"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QTimer>

namespace vorlik::test {

ModalAnswerer::ModalAnswerer(std::vector<ModalAnswer> answers) : answers_(std::move(answers)) {
    timer_ = new QTimer();
    timer_->setInterval(10);
    QObject::connect(timer_, &QTimer::timeout, [this] { Poll(); });
    timer_->start();
}

ModalAnswerer::~ModalAnswerer() { delete timer_; }

void ModalAnswerer::Add(const ModalAnswer& answer) { answers_.push_back(answer); }

std::vector<std::string> ModalAnswerer::BoxTexts() const {
    std::vector<std::string> texts;
    for (const ModalSeen& seen : seen_) {
        if (seen.kind == "box") texts.push_back(seen.text);
    }
    return texts;
}

void ModalAnswerer::Poll() {
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal || !modal->isVisible()) return;
    const bool haveAnswer = next_ < answers_.size();
    const ModalAnswer answer = haveAnswer ? answers_[next_] : ModalAnswer{};
    if (auto* box = qobject_cast<QMessageBox*>(modal)) {
        if (box != holding_) {
            ModalSeen seen{"box", box->text().toStdString(), box->windowTitle().toStdString(), {}, {}, {},
                           static_cast<int>(box->icon())};
            seen_.push_back(seen);
        }
        if (haveAnswer && answer.holdUntil && !answer.holdUntil()) {
            holding_ = box;
            return;
        }
        holding_ = nullptr;
        if (haveAnswer) ++next_;
        QMessageBox::StandardButton which = QMessageBox::No;
        if (answer.button == 6) which = QMessageBox::Yes;
        if (answer.button == 1 || !box->button(QMessageBox::No)) which = QMessageBox::Ok;
        if (QAbstractButton* button = box->button(which)) {
            button->click();
        } else {
            box->reject();
        }
        return;
    }
    if (auto* dialog = qobject_cast<QFileDialog*>(modal)) {
        if (dialog == answering_) {
            // The dialog fills in its folder in the background and may still change the chosen name: accept
            // only once it reports exactly the planned file.
            const QString planned = dialog->property("plannedPath").toString();
            if (dialog->selectedFiles().value(0) != planned) {
                // Typed as a user would type a full path into the name box.
                if (auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))) edit->setText(planned);
            }
            if (dialog->selectedFiles().value(0) == planned) static_cast<QDialog*>(dialog)->accept();
            return;
        }
        ModalSeen seen{"file", dialog->windowTitle().toStdString(), {}, {}, dialog->defaultSuffix().toStdString(),
                       dialog->directory().absolutePath().toStdString(), 0};
        for (const QString& filter : dialog->nameFilters()) seen.filters.push_back(filter.toStdString());
        seen_.push_back(seen);
        if (haveAnswer) ++next_;
        if (answer.isFile && !answer.path.empty()) {
            answering_ = dialog;
            dialog->setProperty("plannedPath", QString::fromStdString(answer.path));
            dialog->selectFile(QString::fromStdString(answer.path));
        } else {
            dialog->reject();
        }
    }
}

bool ProcessUntil(const std::function<bool()>& condition, int maxMilliseconds) {
    QElapsedTimer clock;
    clock.start();
    while (!condition()) {
        if (clock.elapsed() > maxMilliseconds) return false;
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

}  // namespace vorlik::test
