#pragma once
// The base of every tab page: the key protocol that commits or discards typed text, the highlight of the
// box being typed into, the refresh-and-commit frame UpdateControls / CommitEdit with the read-only rule,
// change-log lines, and the small routines that exchange a control's text or state with the data.
//
// A page builds its controls with the Add* helpers (placed in dialog units, named by their numeric id),
// and overrides ExchangeControls (what its refresh shows and stores) and EditChangeLine (the change-log
// line of each of its edit boxes). In ExchangeControls a box is stored only when StoresEdit(id) says so:
// a commit stores every box typed into since the last refresh (each with its change line), so that a box
// never shows a typed text as if it were stored, and nothing at all while results exist. A commit takes a
// number box's text only when the whole text is one by the box's rule (SetNumberRule, set by the exchange
// routines); otherwise it stores none of the typed boxes, names the item and the text, and leaves them as
// typed and highlighted.
#include <QPoint>
#include <QWidget>
#include <map>
#include <string>
#include <vector>

#include "random/RandomVariable.h"
#include "random/XYTable.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTreeWidget;

namespace vorlik {

class PageHost;

// Id of the distribution kind combo that SelectComboString acts on.
constexpr int kDistributionComboId = 1033;

// What a box's text must be for a commit to take it: the whole text one number in the C locale, as a field of
// a case file must be (blanks around it aside). An empty text keeps its meaning (not set) under every rule.
enum class NumberRule {
    None,            // not a number box
    Real,            // one real number
    RealOrNotGiven,  // one real number, or "--" (a number not given, as in the text forms)
    Count,           // one decimal integer within the range of int
    TextForm,        // the text form of a variable of a given type (RandomVariable::IsWholeText)
};

// What a page shows of a part of a variable (RandomVariablePart): the field of a file it keeps as read in
// place of that part, else its text form (Value) or limit text formatted with format.
std::string ShownText(const RandomVariable& variable, int part, const std::string& format);

struct ListColumn {
    std::string title;
    int width = -1;  // pixels; a negative width ends the column list
};

class CTemplateDlgPage : public QWidget {
    Q_OBJECT

public:
    CTemplateDlgPage(int dialogId, PageHost* host = nullptr, QWidget* parent = nullptr);
    ~CTemplateDlgPage() override;

    int DialogId() const { return dialogId_; }
    PageHost* Host() const { return host_; }
    void SetHost(PageHost* host) { host_ = host; }

    // Id of the edit box being typed into; 0 = none.
    int EditingControlId = 0;
    // 0: red on yellow; 1: red on cyan (the post-processing page).
    int EditingHighlightMode = 0;
    // Scratch rows of a table distribution while it is shown; never stored.
    XYTable DistributionTable;

    // Revert 1: forget what was typed and show the data. Revert 0: write the change lines of the boxes typed
    // into and store them (or, when one is no number, refuse them all). Runs CommitEdit, then
    // ExchangeControls, then emits Refreshed.
    virtual void UpdateControls(int revert);
    // Revert 0 with boxes of this page typed into: appends their change lines, each distinct line once, in
    // the order they were typed into (and repaints the page when RepaintsOnCommit). Either way
    // EditingControlId becomes 0, the typed boxes are forgotten and the highlight goes. Stores nothing.
    virtual void CommitEdit(int revert);
    // UpdateControls(0) that also stores controlId (a selection control whose change commits at once).
    void UpdateControlsCommitting(int controlId);
    // What Return does, for a command that goes on with what the page holds: false when a typed text was
    // refused (named, nothing stored), so that the command stops.
    bool CommitTypedText();
    // Whether the user typed into box id since the last refresh (its text not yet taken or discarded).
    bool IsTyped(int id) const;
    // Whether the last UpdateControls(0) refused a typed text.
    bool CommitRefused() const { return refused_; }

    // --- typed numbers ---
    // The rule of a box's typed texts. A group joins boxes that one commit takes together (an editor's
    // boxes, with the control whose change commits them all): a box of the group that shows a field of a
    // file as read is then taken, and checked, with the box that is committed. variableType: for TextForm.
    void SetNumberRule(int id, NumberRule rule, int group = 0, int variableType = 0);
    bool HasNumberRule(int id) const { return numberRules_.count(id) != 0; }
    // Whether the box shows a field of a file kept as read (not a number) instead of a stored value.
    void MarkFileText(int id, bool shows);
    // Whether text meets the rule of box id (a box without a rule takes any text).
    bool IsNumberText(int id, const std::string& text) const;
    // The first box whose text a commit would take (the boxes typed into, and the group of extraId, a control
    // whose change commits a group) and that is no number by its rule; the box being edited first, then by
    // id. 0: none.
    int RefusedBox(int extraId = 0) const;
    // Names the item and the text of a refused box (change log and message box) and leaves it as typed,
    // highlighted and focused, for correction; nothing is stored.
    void RefuseTypedText(int id);
    // The item a box's change line names: the line without "を変更しました。".
    std::string ItemOfBox(int id) const;

    // Inside UpdateControls(0): whether the box with this id is to be stored now.
    bool StoresEdit(int id) const;
    bool ResultsExist() const;
    bool AnalysisRunning() const;
    // 1 while no results exist: the enable flag of every input control.
    int InputEnabled() const { return ResultsExist() ? 0 : 1; }

    // --- control routines (each redraws the control) ---
    // Enables or disables the control and sets its text; returns the text.
    std::string SetItemTextAndEnable(int enable, int id, const std::string& text);
    // Enables or disables; write 1 sets the text, write 0 reads it. Returns the text now in the control.
    std::string ExchangeControlText(int write, int enable, int id, const std::string& text);
    // Enables or disables a check box or radio button; write 1 sets its state (no click is signalled),
    // write 0 reads it; a non-empty caption replaces its text. Returns the state (1 checked, 0 not).
    int ExchangeCheck(int write, int enable, int id, int state, const std::string& caption = std::string());
    void SetCheckAndEnable(int write, int enable, int id, int state);
    // Enables or disables a combo; when it has items, index >= 0 selects that item (no change is
    // signalled). Returns the selected text, "" when nothing is selected.
    std::string SelectComboItem(int enable, int id, int index);
    // On the distribution combo 1033: enables or disables it; a non-empty text selects the first item
    // that begins with it (none: the selection stays). Returns the selected text.
    std::string SelectComboString(int enable, const std::string& text);
    std::string SelectComboString(int enable, int id, const std::string& text);
    // Deletes every row and column and sets up left-aligned titled columns up to the first negative width.
    void SetupListColumns(int id, const std::vector<ListColumn>& columns);
    // Inserts a row at `row` with the first text; sub-items 1-3 only for non-empty texts; selects it.
    void SetListRow(int id, int row, const std::string& text0, const std::string& text1 = std::string(),
                    const std::string& text2 = std::string(), const std::string& text3 = std::string());
    // The row of a list under a point of its viewport; -1 below the rows.
    int ListRowAt(int id, const QPoint& viewportPos) const;

    // The usual edit of a random variable: shows its text form (revert 1) or, when StoresEdit(id), stores
    // the typed text with Set. Enabled while no results exist (or when enable is given). Returns the text in
    // the box.
    std::string ExchangeVariable(int revert, int id, RandomVariable& variable,
                                 const std::string& format = std::string());
    std::string ExchangeVariable(int revert, int enable, int id, RandomVariable& variable,
                                 const std::string& format);
    // The box of a variable without the store: revert 1 shows its text form, or the field of a file it keeps
    // in place of its value, as read; the box takes the variable's text form (TextForm). Returns the text in
    // the box.
    std::string ExchangeNumberBox(int revert, int enable, int id, const RandomVariable& variable,
                                  const std::string& format);

    // The control with that id (its object name), or null.
    QWidget* Control(int id) const;
    template <class T>
    T* ControlAs(int id) const {
        return qobject_cast<T*>(Control(id));
    }

    // One line to the change log of the host (or the process's services when there is no host).
    void AppendChangeLog(const std::string& text);

    // --- control creation; rectangles in dialog units ---
    QLineEdit* AddEdit(int id, int x, int y, int width, int height, Qt::Alignment alignment = Qt::AlignLeft);
    QPlainTextEdit* AddMultiLineEdit(int id, int x, int y, int width, int height);
    QLabel* AddLabel(int id, const std::string& text, int x, int y, int width, int height,
                     Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignTop);
    QCheckBox* AddCheck(int id, const std::string& text, int x, int y, int width, int height);
    QRadioButton* AddRadio(int id, const std::string& text, int x, int y, int width, int height);
    QComboBox* AddCombo(int id, const std::vector<std::string>& items, int x, int y, int width, int height);
    QPushButton* AddButton(int id, const std::string& text, int x, int y, int width, int height);
    QTreeWidget* AddList(int id, int x, int y, int width, int height);
    QGroupBox* AddGroup(int id, const std::string& text, int x, int y, int width, int height);

signals:
    // Emitted at the end of every UpdateControls call.
    void Refreshed(int revert);

protected:
    // The page's own refresh steps: selections, boxes (through ExchangeControlText / ExchangeVariable and
    // StoresEdit), check boxes, captions, lists and graphs.
    virtual void ExchangeControls(int revert);
    // The change-log line of one of the page's edit boxes ("... を変更しました。"); empty: no line.
    virtual std::string EditChangeLine(int id) const;
    // Pages with a graph, table or preview repaint as a whole after a commit.
    virtual bool RepaintsOnCommit() const { return false; }
    // Fields of the page's own (not of the case) that may be stored while results exist.
    virtual bool StoresWhileResults(int id) const;
    // A click anywhere in a list's viewport; row -1 below the rows.
    virtual void OnListClick(int listId, int row);
    // Typing into an edit box that has the focus: it becomes EditingControlId and is highlighted.
    virtual void OnEditUpdate(int id);

    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

    // Puts the key filter and the typing handler on a control (done for every Add* control and, when the
    // page is shown, for any child created otherwise).
    void AdoptControl(QWidget* control);
    // Colours of every edit box: the box being typed into and every box whose typed text is not yet taken
    // are highlighted (EditingHighlightMode).
    void RefreshEditColours();

private:
    bool IsEditOfPage(int id) const;
    // An edit box of the page that a commit now stores: enabled, and no results (or a field of the page's own).
    bool TakesBox(int id) const;
    void NoteTyped(int id);
    bool HandleKey(QObject* watched, QKeyEvent* key);
    void Place(QWidget* control, int id, int x, int y, int width, int height);

    struct BoxRule {
        NumberRule rule = NumberRule::None;
        int group = 0;
        int variableType = 0;
        bool showsFileText = false;
    };

    int dialogId_;
    PageHost* host_;
    std::map<int, BoxRule> numberRules_;
    // Boxes typed into since the last refresh, in the order of their first keystroke.
    std::vector<int> typed_;
    std::vector<int> committing_;
    bool refused_ = false;
    int extraCommitId_ = 0;
    bool exchanging_ = false;
};

}  // namespace vorlik
