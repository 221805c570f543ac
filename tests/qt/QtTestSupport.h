#pragma once
// Helpers of the Qt tests: readable QString/QColor in failure messages, and answers to modal boxes and
// file dialogs given by a timer while the code under test waits in them.
#include <QColor>
#include <QString>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include <QPointer>

class QFileDialog;
class QWidget;
class QTimer;

inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }
inline void PrintTo(const QColor& color, std::ostream* os) {
    *os << "rgb(" << color.red() << "," << color.green() << "," << color.blue() << ")";
}

namespace vorlik::test {

// What the answerer saw and did with one modal window.
struct ModalSeen {
    std::string kind;   // "box" or "file"
    std::string text;   // a box's text ("\n" between lines); a file dialog's window title
    std::string title;  // the box's caption
    std::vector<std::string> filters;  // a file dialog's name filters
    std::string suffix;                // a file dialog's default suffix
    std::string folder;                // a file dialog's folder
    int icon = 0;                      // QMessageBox::Icon
};

// One planned answer: for a box 6 (Yes), 7 (No) or 1 (OK); for a file dialog a path, or "" to cancel. A box
// answer with holdUntil leaves the box open until the condition holds (the code under test may close it
// meanwhile), then answers it.
struct ModalAnswer {
    int button = 0;
    std::string path;
    bool isFile = false;
    std::function<bool()> holdUntil;
};
inline ModalAnswer Button(int answer) { return ModalAnswer{answer, {}, false, {}}; }
inline ModalAnswer File(const std::string& path) { return ModalAnswer{0, path, true, {}}; }
inline ModalAnswer ButtonOnce(int answer, std::function<bool()> condition) {
    return ModalAnswer{answer, {}, false, std::move(condition)};
}

// Answers the modal windows that open while it lives, in order, from a timer; records each. A modal
// window that opens when no answer is left is closed (box: No/OK, dialog: cancel) and recorded too.
class ModalAnswerer {
public:
    explicit ModalAnswerer(std::vector<ModalAnswer> answers = {});
    ~ModalAnswerer();
    ModalAnswerer(const ModalAnswerer&) = delete;
    ModalAnswerer& operator=(const ModalAnswerer&) = delete;
    void Add(const ModalAnswer& answer);
    const std::vector<ModalSeen>& Seen() const { return seen_; }
    std::vector<std::string> BoxTexts() const;
    // How many of the planned answers were given.
    size_t AnswersGiven() const { return next_; }

private:
    void Poll();
    std::vector<ModalAnswer> answers_;
    std::vector<ModalSeen> seen_;
    size_t next_ = 0;
    QTimer* timer_;
    QPointer<QFileDialog> answering_;  // a file dialog given its path, accepted once it shows it
    QPointer<QWidget> holding_;        // a box left open until its answer's condition holds
};

// Processes events until the condition holds or the limit of event rounds passes; true when it held.
bool ProcessUntil(const std::function<bool()>& condition, int maxMilliseconds = 60000);

}  // namespace vorlik::test
