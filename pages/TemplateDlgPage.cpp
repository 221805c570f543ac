/*
 * The base of the tab pages: it builds controls named by their numeric id, notes which edit boxes
 * the user types into, and runs the commit-and-refresh cycle. A key arrives through eventFilter
 * and HandleKey, which call UpdateControls with revert 0 or 1. For revert 0, RefusedBox first
 * checks the number rules of the taken boxes. Then committing_ is filled, CommitEdit writes the
 * change lines, and the page's ExchangeControls runs, asking StoresEdit which boxes to store.
 * typed_, committing_, EditingControlId and exchanging_ are shared by these steps and are reset at
 * the end of each call.
 */
#include "pages/TemplateDlgPage.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTreeWidget>
#include <algorithm>

#include "analysis/AnalysisLog.h"
#include "core/VorlikApp.h"
#include "model/KeywordFile.h"
#include "pages/DialogUnits.h"
#include "pages/PageHost.h"
#include "platform/NumberText.h"
#include "platform/UiServices.h"

namespace vorlik {

namespace {

// Dynamic property on a control that already has the filter and typing handler, so adopting it
// again at every show connects nothing twice.
const char kAdoptedProperty[] = "vorlikAdopted";
// Property on a list's viewport holding the list's id; eventFilter takes its presence as the mark
// of a list click.
const char kListIdProperty[] = "vorlikListId";

QString ToQ(const std::string& text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }
std::string FromQ(const QString& text) { return text.toUtf8().toStdString(); }

// Control ids live in the object name as decimal text; a name that is not a whole number gives 0,
// the "none" id used throughout.
int IdOf(const QObject* object) {
    bool ok = false;
    const int id = object->objectName().toInt(&ok);
    return ok ? id : 0;
}

// Only these two kinds count as edit boxes: only they are highlighted, noted as typed or
// committed.
bool IsEditBox(const QWidget* widget) {
    return qobject_cast<const QLineEdit*>(widget) || qobject_cast<const QPlainTextEdit*>(widget);
}

}  // namespace

CTemplateDlgPage::CTemplateDlgPage(int dialogId, PageHost* host, QWidget* parent)
    : QWidget(parent), dialogId_(dialogId), host_(host) {
    setObjectName(QString::number(dialogId));
    setAutoFillBackground(true);
    // Escape moves the focus to the page itself.
    setFocusPolicy(Qt::ClickFocus);
    // The page filters its own events as well as its children's, so a key that arrives at the page
    // itself also reaches HandleKey.
    installEventFilter(this);
}

CTemplateDlgPage::~CTemplateDlgPage() = default;

// While results exist the page is read-only: TakesBox, StoresEdit and InputEnabled all test this.
bool CTemplateDlgPage::ResultsExist() const { return theApp.InputDocument.CurrentResults != nullptr; }

bool CTemplateDlgPage::AnalysisRunning() const { return theApp.AnalysisThread != nullptr; }

// With typed boxes 1010 then 1005 and an extra id 1033, committing_ becomes {1010, 1005, 1033};
// the edited box is added only when it was not already noted as typed, so no id appears twice from
// that step.
void CTemplateDlgPage::UpdateControls(int revert) {
    // Reset on every call, so CommitRefused reports only the latest call.
    committing_.clear();
    refused_ = false;
    if (revert == 0) {
        // A text that is not a number is never taken in part: the whole commit waits for its correction.
        if (const int refused = RefusedBox(extraCommitId_)) {
            // On a refusal typed_ is kept, so every typed box stays highlighted; neither
            // CommitEdit nor ExchangeControls runs and Refreshed is not emitted.
            extraCommitId_ = 0;
            refused_ = true;
            RefuseTypedText(refused);
            return;
        }
        // Every box typed into, not only the one Return was pressed in: a box left by a click would
        // otherwise go on showing a text that was never stored.
        for (int id : typed_) {
            if (TakesBox(id)) committing_.push_back(id);
        }
        if (TakesBox(EditingControlId) && !IsTyped(EditingControlId)) committing_.push_back(EditingControlId);
        if (extraCommitId_ != 0) committing_.push_back(extraCommitId_);
    }
    // CommitEdit clears typed_ but not committing_, which StoresEdit still needs during the
    // exchange that follows.
    CommitEdit(revert);
    // Suppresses the multi-line box's textChanged handler, so texts the page writes back are not
    // noted as typed.
    exchanging_ = true;
    ExchangeControls(revert);
    exchanging_ = false;
    // Cleared afterwards so that StoresEdit is false outside a commit.
    committing_.clear();
    extraCommitId_ = 0;
    RefreshEditColours();
    emit Refreshed(revert);
}

// For a selection control whose change commits at once; RefusedBox also uses its id to pull in the
// boxes of its group.
void CTemplateDlgPage::UpdateControlsCommitting(int controlId) {
    extraCommitId_ = controlId;
    UpdateControls(0);
}

void CTemplateDlgPage::CommitEdit(int revert) {
    if (revert == 0) {
        // Boxes of one item (a distribution's two parameters) share a line: it is written once.
        std::vector<std::string> lines;
        // Lines follow the order of committing_; an id that is no edit box of the page, such as a
        // combo passed as the extra id, yields no line.
        for (int id : committing_) {
            if (!IsEditOfPage(id)) continue;
            const std::string line = EditChangeLine(id);
            if (!line.empty() && std::find(lines.begin(), lines.end(), line) == lines.end()) lines.push_back(line);
        }
        for (const std::string& line : lines) AppendChangeLog(line);
        // The repaint happens only when at least one line was written.
        if (!lines.empty() && RepaintsOnCommit()) update();
    }
    // Runs for revert 1 as well, so Escape also drops the edited box and its highlight.
    EditingControlId = 0;
    typed_.clear();
    RefreshEditColours();
}

bool CTemplateDlgPage::CommitTypedText() {
    UpdateControls(0);
    return !refused_;
}

bool CTemplateDlgPage::IsTyped(int id) const {
    return id != 0 && std::find(typed_.begin(), typed_.end(), id) != typed_.end();
}

bool CTemplateDlgPage::TakesBox(int id) const {
    // While results exist nothing is stored, so no change is announced either.
    const QWidget* box = IsEditOfPage(id) ? Control(id) : nullptr;
    // A disabled box's typed text is neither stored nor announced.
    return box && box->isEnabled() && (!ResultsExist() || StoresWhileResults(id));
}

bool CTemplateDlgPage::StoresEdit(int id) const {
    // committing_ is non-empty only inside UpdateControls(0), so any call elsewhere returns false.
    if (id == 0 || std::find(committing_.begin(), committing_.end(), id) == committing_.end()) return false;
    return !ResultsExist() || StoresWhileResults(id);
}

// The defaults: nothing is exchanged, no box has a change line, nothing is stored while results
// exist, and list clicks are ignored.
void CTemplateDlgPage::ExchangeControls(int) {}

std::string CTemplateDlgPage::EditChangeLine(int) const { return std::string(); }

bool CTemplateDlgPage::StoresWhileResults(int) const { return false; }

void CTemplateDlgPage::OnListClick(int, int) {}

void CTemplateDlgPage::OnEditUpdate(int id) {
    EditingControlId = id;
    RefreshEditColours();
}

// Without a host the line goes to the free AppendChangeLogLine.
void CTemplateDlgPage::AppendChangeLog(const std::string& text) {
    if (host_) {
        host_->AppendChangeLogLine(text);
    } else {
        AppendChangeLogLine(text);
    }
}

bool CTemplateDlgPage::IsEditOfPage(int id) const {
    if (id == 0) return false;
    const QWidget* control = Control(id);
    return control && IsEditBox(control);
}

QWidget* CTemplateDlgPage::Control(int id) const {
    // findChild searches all descendants by object name, so ids must be unique on the page for the
    // right control to come back.
    return findChild<QWidget*>(QString::number(id));
}

// --- the highlight ---

void CTemplateDlgPage::RefreshEditColours() {
    const QColor highlightBase = EditingHighlightMode == 1 ? QColor(0, 255, 255) : QColor(255, 255, 0);
    const auto boxes = findChildren<QWidget*>();
    for (QWidget* box : boxes) {
        if (!IsEditBox(box)) continue;
        const int id = IdOf(box);
        // After a refused commit every typed box keeps this highlight, not only the box that was
        // refused.
        const bool editing = (EditingControlId != 0 && id == EditingControlId) || IsTyped(id);
        QPalette palette = box->palette();
        // Only the active and inactive groups: a disabled box keeps the toolkit's disabled look.
        for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
            palette.setColor(group, QPalette::Text, editing ? QColor(255, 0, 0) : QColor(0, 0, 0));
            palette.setColor(group, QPalette::Base, editing ? highlightBase : QColor(255, 255, 255));
        }
        box->setPalette(palette);
        box->update();
    }
}

// --- keys ---

bool CTemplateDlgPage::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        // HandleKey's result decides whether the key is consumed.
        return HandleKey(watched, static_cast<QKeyEvent*>(event));
    }
    if (event->type() == QEvent::MouseButtonRelease) {
        // Only list viewports carry the property; the row is taken on the left button's release,
        // and ListRowAt gives -1 below the rows.
        const QVariant listId = watched->property(kListIdProperty);
        if (listId.isValid()) {
            auto* mouse = static_cast<QMouseEvent*>(event);
            if (mouse->button() == Qt::LeftButton) {
                const int id = listId.toInt();
                OnListClick(id, ListRowAt(id, mouse->position().toPoint()));
            }
        }
    }
    // The click still goes on, so the list handles its own selection as usual.
    return QWidget::eventFilter(watched, event);
}

bool CTemplateDlgPage::HandleKey(QObject* watched, QKeyEvent* key) {
    // A key a control passes on reaches its parents too; the page step runs once, where the key arrived.
    QWidget* focus = QApplication::focusWidget();
    // With no focus widget, only the call for the page itself counts.
    if (focus ? watched != focus : watched != this) return false;
    const int code = key->key();
    const bool escape = code == Qt::Key_Escape;
    const bool commit = code == Qt::Key_Tab || code == Qt::Key_Backtab || code == Qt::Key_Return ||
                        code == Qt::Key_Enter;
    const bool control = (key->modifiers() & Qt::ControlModifier) != 0;
    if (escape) {
        setFocus(Qt::OtherFocusReason);
        UpdateControls(1);
    } else if (commit) {
        UpdateControls(0);
    }
    // Ctrl combinations go on to the focused control; the page's own keys never move the focus, press a
    // button or close anything.
    if (control) return false;
    // Tab, Return and Escape are consumed, so Tab moves no focus and Return presses no button.
    return escape || commit;
}

// Adopts children that were created without Add*; the adopted property keeps this harmless on
// every later show.
void CTemplateDlgPage::showEvent(QShowEvent* event) {
    const auto children = findChildren<QWidget*>();
    for (QWidget* child : children) AdoptControl(child);
    QWidget::showEvent(event);
}

void CTemplateDlgPage::AdoptControl(QWidget* control) {
    if (control->property(kAdoptedProperty).toBool()) return;
    control->setProperty(kAdoptedProperty, true);
    control->installEventFilter(this);
    if (auto* edit = qobject_cast<QLineEdit*>(control)) {
        // textEdited: the user's typing only, never a text the page sets.
        connect(edit, &QLineEdit::textEdited, this, [this, edit]() {
            NoteTyped(IdOf(edit));
            if (edit->hasFocus()) OnEditUpdate(IdOf(edit));
        });
    } else if (auto* box = qobject_cast<QPlainTextEdit*>(control)) {
        // textChanged also fires for setPlainText, hence the exchanging_ guard that the line edit
        // does not need.
        connect(box, &QPlainTextEdit::textChanged, this, [this, box]() {
            if (exchanging_) return;
            NoteTyped(IdOf(box));
            if (box->hasFocus()) OnEditUpdate(IdOf(box));
        });
    }
}

void CTemplateDlgPage::NoteTyped(int id) {
    // Keeps the order of first keystrokes without duplicates; id 0 is never noted.
    if (id != 0 && !IsTyped(id)) typed_.push_back(id);
}

// --- placement and creation ---

void CTemplateDlgPage::Place(QWidget* control, int id, int x, int y, int width, int height) {
    // The object name carries the id Control looks up; each placed control is adopted at once.
    control->setObjectName(QString::number(id));
    control->setGeometry(PageRect(x, y, width, height));
    AdoptControl(control);
}

QLineEdit* CTemplateDlgPage::AddEdit(int id, int x, int y, int width, int height, Qt::Alignment alignment) {
    auto* edit = new QLineEdit(this);
    // Vertical centring is added to whatever horizontal alignment is asked for.
    edit->setAlignment(alignment | Qt::AlignVCenter);
    Place(edit, id, x, y, width, height);
    return edit;
}

QPlainTextEdit* CTemplateDlgPage::AddMultiLineEdit(int id, int x, int y, int width, int height) {
    auto* edit = new QPlainTextEdit(this);
    // Tab is a commit key on a page, never a character.
    edit->setTabChangesFocus(true);
    Place(edit, id, x, y, width, height);
    return edit;
}

QLabel* CTemplateDlgPage::AddLabel(int id, const std::string& text, int x, int y, int width, int height,
                                   Qt::Alignment alignment) {
    auto* label = new QLabel(ToQ(text), this);
    label->setAlignment(alignment);
    Place(label, id, x, y, width, height);
    return label;
}

QCheckBox* CTemplateDlgPage::AddCheck(int id, const std::string& text, int x, int y, int width, int height) {
    auto* check = new QCheckBox(ToQ(text), this);
    Place(check, id, x, y, width, height);
    return check;
}

QRadioButton* CTemplateDlgPage::AddRadio(int id, const std::string& text, int x, int y, int width, int height) {
    auto* radio = new QRadioButton(ToQ(text), this);
    // Radio choices are the page's own fields; the page sets them, so no group logic of the toolkit.
    radio->setAutoExclusive(false);
    Place(radio, id, x, y, width, height);
    return radio;
}

QComboBox* CTemplateDlgPage::AddCombo(int id, const std::vector<std::string>& items, int x, int y, int width,
                                      int height) {
    auto* combo = new QComboBox(this);
    // A non-editable combo's current text is always one of its items.
    combo->setEditable(false);
    for (const std::string& item : items) combo->addItem(ToQ(item));
    Place(combo, id, x, y, width, height);
    return combo;
}

QPushButton* CTemplateDlgPage::AddButton(int id, const std::string& text, int x, int y, int width, int height) {
    auto* button = new QPushButton(ToQ(text), this);
    // Neither flag set, so that Return in a box never presses a button of the page.
    button->setAutoDefault(false);
    button->setDefault(false);
    Place(button, id, x, y, width, height);
    return button;
}

QTreeWidget* CTemplateDlgPage::AddList(int id, int x, int y, int width, int height) {
    auto* list = new QTreeWidget(this);
    list->setRootIsDecorated(false);
    list->setItemsExpandable(false);
    list->setUniformRowHeights(true);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->setAllColumnsShowFocus(true);
    list->header()->setStretchLastSection(false);
    list->header()->setSectionsMovable(false);
    list->header()->setMinimumSectionSize(0);  // column widths are exact pixels, however narrow
    list->header()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // Mouse events arrive at the viewport, not at the tree widget, so the id and the filter go
    // there.
    list->viewport()->setProperty(kListIdProperty, id);
    list->viewport()->installEventFilter(this);
    Place(list, id, x, y, width, height);
    return list;
}

QGroupBox* CTemplateDlgPage::AddGroup(int id, const std::string& text, int x, int y, int width, int height) {
    auto* group = new QGroupBox(ToQ(text), this);
    Place(group, id, x, y, width, height);
    group->lower();  // a frame behind the controls it surrounds
    return group;
}

// --- control routines ---

std::string CTemplateDlgPage::SetItemTextAndEnable(int enable, int id, const std::string& text) {
    // Always a write, so the returned text is the text given.
    ExchangeControlText(1, enable, id, text);
    return text;
}

std::string CTemplateDlgPage::ExchangeControlText(int write, int enable, int id, const std::string& text) {
    QWidget* control = Control(id);
    if (!control) return std::string();
    // The enable state is applied even on a read.
    control->setEnabled(enable != 0);
    // Saved and restored because this may run inside UpdateControls, which has already set
    // exchanging_.
    const bool wasExchanging = exchanging_;
    exchanging_ = true;
    std::string now;
    if (auto* edit = qobject_cast<QLineEdit*>(control)) {
        if (write) edit->setText(ToQ(text));
        now = FromQ(edit->text());
    } else if (auto* box = qobject_cast<QPlainTextEdit*>(control)) {
        if (write) box->setPlainText(ToQ(text));
        now = FromQ(box->toPlainText());
    } else if (auto* label = qobject_cast<QLabel*>(control)) {
        if (write) label->setText(ToQ(text));
        now = FromQ(label->text());
    } else if (auto* button = qobject_cast<QAbstractButton*>(control)) {
        if (write) button->setText(ToQ(text));
        now = FromQ(button->text());
    } else if (auto* group = qobject_cast<QGroupBox*>(control)) {
        if (write) group->setTitle(ToQ(text));
        now = FromQ(group->title());
    } else if (auto* combo = qobject_cast<QComboBox*>(control)) {
        // A combo's text is only read, never written; other control kinds give an empty string.
        now = FromQ(combo->currentText());
    }
    exchanging_ = wasExchanging;
    control->update();
    return now;
}

int CTemplateDlgPage::ExchangeCheck(int write, int enable, int id, int state, const std::string& caption) {
    auto* button = ControlAs<QAbstractButton>(id);
    if (!button) return 0;
    button->setEnabled(enable != 0);
    // Makes any button checkable, so the state set here sticks.
    if (!button->isCheckable()) button->setCheckable(true);
    if (write) {
        // Blocks toggled and clicked signals, so a programmatic state is never taken for a click.
        const QSignalBlocker quiet(button);
        button->setChecked(state != 0);
    }
    if (!caption.empty()) button->setText(ToQ(caption));
    button->update();
    return button->isChecked() ? 1 : 0;
}

void CTemplateDlgPage::SetCheckAndEnable(int write, int enable, int id, int state) {
    ExchangeCheck(write, enable, id, state, std::string());
}

std::string CTemplateDlgPage::SelectComboItem(int enable, int id, int index) {
    auto* combo = ControlAs<QComboBox>(id);
    if (!combo) return std::string();
    combo->setEnabled(enable != 0);
    // An index out of range, or a combo with no items, leaves the selection as it was.
    if (combo->count() > 0 && index >= 0 && index < combo->count()) {
        const QSignalBlocker quiet(combo);
        combo->setCurrentIndex(index);
    }
    combo->update();
    return combo->currentIndex() >= 0 ? FromQ(combo->currentText()) : std::string();
}

std::string CTemplateDlgPage::SelectComboString(int enable, const std::string& text) {
    return SelectComboString(enable, kDistributionComboId, text);
}

std::string CTemplateDlgPage::SelectComboString(int enable, int id, const std::string& text) {
    auto* combo = ControlAs<QComboBox>(id);
    if (!combo) return std::string();
    combo->setEnabled(enable != 0);
    if (!text.empty()) {
        const QString prefix = ToQ(text);
        for (int i = 0; i < combo->count(); ++i) {
            // The first item, in order, whose text begins with the given text in any case wins;
            // for example "nor" picks an item "Normal".
            if (combo->itemText(i).startsWith(prefix, Qt::CaseInsensitive)) {
                const QSignalBlocker quiet(combo);
                combo->setCurrentIndex(i);
                break;
            }
        }
    }
    combo->update();
    return combo->currentIndex() >= 0 ? FromQ(combo->currentText()) : std::string();
}

void CTemplateDlgPage::SetupListColumns(int id, const std::vector<ListColumn>& columns) {
    auto* list = ControlAs<QTreeWidget>(id);
    if (!list) return;
    list->clear();
    QStringList titles;
    std::vector<int> widths;
    for (const ListColumn& column : columns) {
        // At most four columns, matching the four texts of SetListRow; a negative width ends the
        // list early.
        if (column.width < 0 || titles.size() == 4) break;
        titles << ToQ(column.title);
        widths.push_back(column.width);
    }
    list->setColumnCount(static_cast<int>(titles.size()));
    list->setHeaderLabels(titles);
    for (size_t i = 0; i < widths.size(); ++i) list->setColumnWidth(static_cast<int>(i), widths[i]);
    list->update();
}

void CTemplateDlgPage::SetListRow(int id, int row, const std::string& text0, const std::string& text1,
                                  const std::string& text2, const std::string& text3) {
    auto* list = ControlAs<QTreeWidget>(id);
    if (!list) return;
    auto* item = new QTreeWidgetItem();
    item->setText(0, ToQ(text0));
    const std::string* subItems[] = {&text1, &text2, &text3};
    for (int column = 1; column <= 3; ++column) {
        // An empty sub-text leaves its column blank.
        if (!subItems[column - 1]->empty()) item->setText(column, ToQ(*subItems[column - 1]));
    }
    // A row past the end appends the item, and a negative row inserts it at the top.
    const int at = std::clamp(row, 0, list->topLevelItemCount());
    list->insertTopLevelItem(at, item);
    // Each insertion moves the current row to the new item, so the row inserted last ends up
    // marked.
    list->setCurrentItem(item);
    list->update();
}

int CTemplateDlgPage::ListRowAt(int id, const QPoint& viewportPos) const {
    auto* list = ControlAs<QTreeWidget>(id);
    if (!list) return -1;
    // An invalid index below the rows gives -1; the list holds only top-level items, so the index
    // row is the list row.
    const QModelIndex index = list->indexAt(viewportPos);
    return index.isValid() ? index.row() : -1;
}

std::string CTemplateDlgPage::ExchangeVariable(int revert, int id, RandomVariable& variable,
                                               const std::string& format) {
    return ExchangeVariable(revert, InputEnabled(), id, variable, format);
}

std::string CTemplateDlgPage::ExchangeVariable(int revert, int enable, int id, RandomVariable& variable,
                                               const std::string& format) {
    // The number rule is set on every exchange, reads and writes alike.
    const std::string shown = ExchangeNumberBox(revert, enable, id, variable, format);
    // Blanks around the text are no part of it (a blank box is an empty one).
    if (revert == 0 && enable && StoresEdit(id)) variable.Set(TrimKeywordText(shown));
    return shown;
}

std::string CTemplateDlgPage::ExchangeNumberBox(int revert, int enable, int id, const RandomVariable& variable,
                                                const std::string& format) {
    // Group 0 and the variable's type: RefusedBox checks typed text against that type's text form.
    SetNumberRule(id, NumberRule::TextForm, 0, variable.Type);
    if (!revert) return ExchangeControlText(0, enable, id, std::string());
    // Only a write updates the mark, since only then does the box show the kept field.
    MarkFileText(id, variable.DamagedPart(RandomVariablePart::Value) != nullptr);
    return ExchangeControlText(1, enable, id, ShownText(variable, RandomVariablePart::Value, format));
}

// --- typed numbers ---

std::string ShownText(const RandomVariable& variable, int part, const std::string& format) {
    // A field kept as read wins over any formatted value or limit.
    if (const DamagedField* kept = variable.DamagedPart(part)) return kept->Text;
    if (part == RandomVariablePart::MaxLimit) return variable.GetMaxLimitString(format);
    if (part == RandomVariablePart::MinLimit) return variable.GetMinLimitString(format);
    return variable.ToString(format);
}

void CTemplateDlgPage::SetNumberRule(int id, NumberRule rule, int group, int variableType) {
    // operator[] creates the entry when needed; showsFileText keeps its earlier value here.
    BoxRule& box = numberRules_[id];
    box.rule = rule;
    box.group = group;
    box.variableType = variableType;
}

void CTemplateDlgPage::MarkFileText(int id, bool shows) { numberRules_[id].showsFileText = shows; }

bool CTemplateDlgPage::IsNumberText(int id, const std::string& typed) const {
    const auto found = numberRules_.find(id);
    // A box with no rule accepts any text, and an empty text passes under every rule.
    if (found == numberRules_.end()) return true;
    // Blanks around a number are no part of it, as around a field of a case file.
    const std::string text = TrimKeywordText(typed);
    if (text.empty()) return true;
    double real = 0.0;
    int integer = 0;
    switch (found->second.rule) {
        case NumberRule::Real: return CWholeReal(text, real);
        case NumberRule::RealOrNotGiven: return text == "--" || CWholeReal(text, real);
        case NumberRule::Count: return CWholeInt(text, integer);
        case NumberRule::TextForm: {
            // A fresh variable of the box's type judges the text; the stored variable is not
            // touched.
            RandomVariable form;
            form.Type = found->second.variableType;
            return form.IsWholeText(text);
        }
        // None falls here, as does any other value.
        default: return true;
    }
}

int CTemplateDlgPage::RefusedBox(int extraId) const {
    const auto groupOf = [this](int id) {
        const auto found = numberRules_.find(id);
        // Group 0 means no group, so a box without a rule joins none.
        return found == numberRules_.end() ? 0 : found->second.group;
    };
    const int extraGroup = extraId != 0 ? groupOf(extraId) : 0;
    // Only enabled single-line boxes that a commit takes are checked; multi-line boxes are never
    // refused.
    const auto live = [this](int id) { return qobject_cast<const QLineEdit*>(Control(id)) && TakesBox(id); };
    // What the commit takes: the box being edited, boxes typed into since the last refresh, and every box of
    // a group committed as a whole.
    std::vector<int> taken;
    std::vector<int> groups;
    for (const auto& [id, rule] : numberRules_) {
        if (!live(id)) continue;
        // With extraGroup 0, membership in a group alone never takes a box.
        const bool typed = id == EditingControlId || IsTyped(id) || (extraGroup != 0 && rule.group == extraGroup);
        if (!typed) continue;
        taken.push_back(id);
        if (rule.group != 0) groups.push_back(rule.group);
    }
    // A box of such a group that shows a field of a file goes with them (the editor takes what it shows).
    for (const auto& [id, rule] : numberRules_) {
        // Such a box is checked even when untyped, because the group's commit stores what it
        // shows.
        if (!rule.showsFileText || rule.group == 0 || !live(id)) continue;
        if (std::find(groups.begin(), groups.end(), rule.group) == groups.end()) continue;
        if (std::find(taken.begin(), taken.end(), id) == taken.end()) taken.push_back(id);
    }
    // The edited box comes first, then ascending ids: if 1012 is edited and 1005 and 1012 both
    // fail, 1012 is named.
    std::sort(taken.begin(), taken.end(), [this](int a, int b) {
        if ((a == EditingControlId) != (b == EditingControlId)) return a == EditingControlId;
        return a < b;
    });
    for (int id : taken) {
        // The text checked is the box's current text, read at this moment.
        if (!IsNumberText(id, qobject_cast<const QLineEdit*>(Control(id))->text().toUtf8().toStdString())) return id;
    }
    return 0;
}

void CTemplateDlgPage::RefuseTypedText(int id) {
    auto* box = ControlAs<QLineEdit>(id);
    if (!box) return;
    // The message is the item name, a fixed phrase, then the refused text as typed.
    const std::string message = ItemOfBox(id) + "の数値が不正です：" + FromQ(box->text());
    // Making it the edited box highlights it now and puts it first in the next RefusedBox order.
    EditingControlId = id;
    RefreshEditColours();
    box->setFocus(Qt::OtherFocusReason);
    // The same message goes both to the change log and to a message box.
    AppendChangeLog(message);
    Ui().ShowMessage(message);
}

std::string CTemplateDlgPage::ItemOfBox(int id) const {
    // A line that does not end with the suffix is returned whole, and an empty line stays empty.
    static const std::string kChanged = "を変更しました。";
    std::string line = EditChangeLine(id);
    if (line.size() >= kChanged.size() && line.compare(line.size() - kChanged.size(), kChanged.size(), kChanged) == 0)
        line.erase(line.size() - kChanged.size());
    return line;
}

}  // namespace vorlik
