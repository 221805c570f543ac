// The distribution editor on a page of its own: what it shows for each kind, what a commit stores (only
// what was typed, the rest exact), the three handler families and the preview beside it.
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include "../QtTestSupport.h"
#include "pages/DistributionEditor.h"
#include "pages/FigurePanel.h"
#include "pages/PageHost.h"
#include "pages/TemplateDlgPage.h"
#include "core/VorlikApp.h"

namespace vorlik {
namespace {

namespace Id = DistributionEditorId;

// Drives the distribution editor through a small page and checks what it shows and stores.
// DistributionPage ties the editor's free functions to one RandomVariable. On every
// UpdateControls, ExchangeControls runs ExchangeDistribution, then StoreDistribution on a commit,
// then the caption update and the preview paint, always in that order. LogHost keeps the
// change-log lines the handlers append. The fixture types into boxes with real key events, picks
// kinds in the combo and clicks list rows by pixel, then reads back the variable, the formed
// texts, the store count and the log; SetUp and TearDown reset the shared document around each
// test.
QString Q(const std::string& text) { return QString::fromStdString(text); }
std::string S(const QString& text) { return text.toStdString(); }

// Page host that ignores navigation, returns no pages and only keeps the appended change-log lines
// in order, so tests can compare them exactly.
class LogHost : public PageHost {
public:
    void SelectPage(int) override {}
    void RefreshVisiblePage() override {}
    CTemplateDlgPage* Page(int) override { return nullptr; }
    void AppendChangeLogLine(const std::string& text) override { lines.push_back(text); }
    std::vector<std::string> lines;
};

// A page editing one variable of its own, as a distribution page binds the editor to its variable.
class DistributionPage : public CTemplateDlgPage {
public:
    // Places the editor at (5, 5) on page 108 and sizes the page so the preview panel fits to its
    // right. The variable starts as a Normal. The combo and the Delete button are wired here and
    // are given SelectedRow; the tests show the handlers moving that selection.
    explicit DistributionPage(PageHost* host) : CTemplateDlgPage(108, host) {
        AddDistributionEditor(*this, 5, 5);
        resize(623, 474);
        variable.Reset(RandomVariableType::Normal);
        connect(ControlAs<QComboBox>(Id::Kind), &QComboBox::currentIndexChanged, this,
                [this] { OnDistributionKindChanged(*this, SelectedRow); });
        connect(ControlAs<QPushButton>(Id::Delete), &QPushButton::clicked, this,
                [this] { OnDeleteDistributionRow(*this, &variable, SelectedRow); });
    }
    // The variable the editor fills its boxes from and writes commits into; tests read its fields
    // directly.
    RandomVariable variable;
    // Table row selected in the list; it becomes -1 after a click below the rows.
    int SelectedRow = 0;
    // Texts ExchangeDistribution formed on the last exchange, kept so tests can see what a commit
    // handed to StoreDistribution.
    DistributionTexts formed;
    // Counts read-back exchanges where StoreDistribution reported a store; a Return with nothing
    // typed leaves it unchanged.
    int stores = 0;
    // Result of the last preview paint, read for its shown text, its labels and its success rate.
    DistributionPreviewResult preview;

protected:
    // A nonzero revert fills the controls from the variable; zero reads them back, and only then
    // is the formed text stored. Captions and the preview are refreshed after both directions, so
    // the preview follows the variable as it stands after any store.
    void ExchangeControls(int revert) override {
        formed = ExchangeDistribution(*this, revert, InputEnabled(), SelectedRow, &variable);
        if (!revert && StoreDistribution(variable, formed)) ++stores;
        UpdateDistributionCaptions(*this, "wt%");
        // The preview is fed the variable's own text and limits, not the texts in the boxes.
        preview = PaintDistributionPreview(*this, variable.ToString("%s %g %g"), variable.GetMaxLimitString(""),
                                           variable.GetMinLimitString(""), "");
    }
    // Change-log line for a commit of each box; the two parameter boxes share one line and any
    // other id gives an empty string.
    std::string EditChangeLine(int id) const override {
        switch (id) {
            case Id::First:
            case Id::Second:
                return "母材 Cu 含有量の分布パラメータを変更しました。";
            case Id::Maximum:
                return "母材 Cu 含有量の最大値を変更しました。";
            case Id::Minimum:
                return "母材 Cu 含有量の最小値を変更しました。";
            default:
                return std::string();
        }
    }
    // Only clicks in the editor's table list reach the table handler.
    void OnListClick(int listId, int row) override {
        if (listId == Id::List) OnDistributionListClick(*this, &variable, row, SelectedRow);
    }
    bool RepaintsOnCommit() const override { return true; }
};

class DistributionEditorTest : public ::testing::Test {
protected:
    // The document is reset before each test so results made by an earlier test cannot leave the
    // editor disabled. The page must be active before the tests start, because the key and mouse
    // helpers need focus.
    void SetUp() override {
        theApp.InputDocument.ResetDocument(1);
        page = std::make_unique<DistributionPage>(&host);
        page->show();
        page->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(page.get()));
    }
    // The page is destroyed before the document is reset again.
    void TearDown() override {
        page.reset();
        theApp.InputDocument.ResetDocument(1);
    }
    // Loads a text and its limits into the variable and fills the controls from it. The log is
    // then cleared, so only the lines from the test's own actions are compared.
    void Show(const std::string& text, const std::string& maximum = "", const std::string& minimum = "") {
        page->variable.Set(text);
        page->variable.SetMaxLimit(maximum);
        page->variable.SetMinLimit(minimum);
        page->UpdateControls(1);
        host.lines.clear();
    }
    // Stored form with the kind's full name, e.g. a Uniform read back as "Uniform 1 2".
    std::string Stored() { return page->variable.ToString("%s %g %g"); }
    QLineEdit* Edit(int id) { return page->ControlAs<QLineEdit>(id); }
    // Reads an edit box or a label. "?" marks an id that is neither, so a missing control fails
    // the comparison instead of dereferencing null.
    std::string Text(int id) {
        if (auto* edit = page->ControlAs<QLineEdit>(id)) return S(edit->text());
        if (auto* label = page->ControlAs<QLabel>(id)) return S(label->text());
        return "?";
    }
    QComboBox* Combo() { return page->ControlAs<QComboBox>(Id::Kind); }
    QTreeWidget* List() { return page->ControlAs<QTreeWidget>(Id::List); }
    // The focus event is processed before selecting all, so the typed text replaces the box's
    // content. An empty text is typed as Delete, which clears the selection.
    void Type(int id, const std::string& text) {
        QLineEdit* edit = Edit(id);
        edit->setFocus();
        QApplication::processEvents();
        edit->selectAll();
        if (text.empty())
            QTest::keyClick(edit, Qt::Key_Delete);
        else
            QTest::keyClicks(edit, Q(text));
    }
    void Return(int id) { QTest::keyClick(Edit(id), Qt::Key_Return); }
    // setCurrentText fires currentIndexChanged only when the index actually changes, so choosing
    // the kind already shown runs no handler.
    void ChooseKind(const std::string& caption) { Combo()->setCurrentText(Q(caption)); }
    std::vector<std::pair<std::string, std::string>> ListRows() {
        std::vector<std::pair<std::string, std::string>> rows;
        for (int i = 0; i < List()->topLevelItemCount(); ++i)
            rows.emplace_back(S(List()->topLevelItem(i)->text(0)), S(List()->topLevelItem(i)->text(1)));
        return rows;
    }
    // Gives -1 unless exactly one row is selected.
    int SelectedListRow() {
        const auto selected = List()->selectedItems();
        return selected.size() == 1 ? List()->indexOfTopLevelItem(selected[0]) : -1;
    }
    // Clicks at x 20 in the list's viewport; y picks a row, or the empty space below the rows.
    void ClickList(int y) {
        QTest::mouseClick(List()->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(20, y));
    }
    // Viewport y of a row's centre, so a click lands inside that row.
    int RowY(int row) { return List()->visualItemRect(List()->topLevelItem(row)).center().y(); }

    LogHost host;
    std::unique_ptr<DistributionPage> page;
};

TEST_F(DistributionEditorTest, EmptyTextShowsTheFixedKindWithEmptyBoxes) {
    // An empty text leaves the variable undefined. The editor shows it as a fixed value, with only
    // the value box enabled.
    Show("");
    EXPECT_EQ(S(Combo()->currentText()), "固定値");
    for (int id : {Id::First, Id::Second, Id::Maximum, Id::Minimum}) EXPECT_EQ(Text(id), "") << id;
    EXPECT_TRUE(Edit(Id::First)->isEnabled());
    EXPECT_FALSE(Edit(Id::Second)->isEnabled());
    EXPECT_FALSE(Edit(Id::Maximum)->isEnabled());
    EXPECT_EQ(Text(Id::FirstCaption), "固定値");
    EXPECT_EQ(Text(Id::FirstUnit), "wt%");
    // Return with nothing typed stores nothing.
    Edit(Id::First)->setFocus();
    Return(Id::First);
    // Without typed text the exchange stores nothing and the variable stays undefined.
    EXPECT_EQ(page->stores, 0);
    EXPECT_FALSE(page->variable.IsDefined());
}

// Captions, units and the boxes each kind uses, and the line a kind choice writes.
TEST_F(DistributionEditorTest, EachKindShowsItsCaptionsUnitsAndBoxes) {
    // Expected look of one kind. An empty string means a blank caption. The unit stands beside the
    // first parameter for fixed and table kinds, and beside the limits for the rest.
    struct Case {
        const char* caption;
        const char* first;
        const char* second;
        const char* maximum;
        const char* minimum;
        const char* firstUnit;
        const char* maxUnit;
        bool firstOn, secondOn, limitsOn, deleteOn;
    };
    const Case cases[] = {
        {"正規分布", "算術平均", "標準偏差", "最大値", "最小値", "", "wt%", true, true, true, false},
        {"対数正規分布", "対数平均", "標準偏差", "最大値", "最小値", "", "wt%", true, true, true, false},
        {"ワイブル分布", "尺度係数", "形状係数", "最大値", "最小値", "", "wt%", true, true, true, false},
        {"指数分布", "母数", "", "最大値", "最小値", "", "wt%", true, false, true, false},
        {"一様分布", "", "", "最大値", "最小値", "", "wt%", false, false, true, false},
        {"固定値", "固定値", "", "", "", "wt%", "", true, false, false, false},
        {"テーブル", "数値", "確率", "", "", "wt%", "", true, true, false, true},
    };
    Show("fix 3", "5", "-1");  // each case chooses a kind other than the one shown
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        host.lines.clear();
        ChooseKind(c.caption);
        // Each choice writes exactly one line: the caption followed by the selection suffix.
        EXPECT_EQ(host.lines, std::vector<std::string>{std::string(c.caption) + "を選択しました。"});
        EXPECT_EQ(S(Combo()->currentText()), c.caption);
        EXPECT_EQ(Text(Id::FirstCaption), c.first);
        EXPECT_EQ(Text(Id::SecondCaption), c.second);
        EXPECT_EQ(Text(Id::MaxCaption), c.maximum);
        EXPECT_EQ(Text(Id::MinCaption), c.minimum);
        EXPECT_EQ(Text(Id::FirstUnit), c.firstUnit);
        EXPECT_EQ(Text(Id::MaxUnit), c.maxUnit);
        EXPECT_EQ(Text(Id::MinUnit), c.maxUnit);
        EXPECT_EQ(Edit(Id::First)->isEnabled(), c.firstOn);
        EXPECT_EQ(Edit(Id::Second)->isEnabled(), c.secondOn);
        EXPECT_EQ(Edit(Id::Maximum)->isEnabled(), c.limitsOn);
        EXPECT_EQ(Edit(Id::Minimum)->isEnabled(), c.limitsOn);
        EXPECT_EQ(page->Control(Id::Delete)->isEnabled(), c.deleteOn);
        // A kind change leaves SelectedRow at 0.
        EXPECT_EQ(page->SelectedRow, 0);
        // Disabled parameter boxes must be cleared, not keep the previous kind's values; the same
        // holds for the limits of kinds without them.
        for (int id : {Id::First, Id::Second}) {
            if (!Edit(id)->isEnabled()) {
                EXPECT_EQ(Text(id), "") << id;
            }
        }
        if (!c.limitsOn) {
            EXPECT_EQ(Text(Id::Maximum), "");
        }
    }
}

TEST_F(DistributionEditorTest, CommitsFormTheKindsText) {
    // Uniform: the limits are its range.
    Show("nor 1 2");
    ChooseKind("一様分布");
    EXPECT_EQ(Text(Id::First), "");
    EXPECT_FALSE(Edit(Id::First)->isEnabled());
    Type(Id::Maximum, "2");
    Type(Id::Minimum, "1");
    Return(Id::Minimum);
    // The formed Uniform text puts the minimum first: a maximum of 2 and a minimum of 1 give "uni
    // 1 2".
    EXPECT_EQ(page->formed.Text, "uni 1 2");
    EXPECT_EQ(page->formed.Maximum, "2");
    EXPECT_EQ(page->formed.Minimum, "1");
    // The stored Uniform takes the two bounds both as its parameters and as its limits.
    EXPECT_EQ(Stored(), "Uniform 1 2");
    EXPECT_EQ(page->variable.GetMaxLimitString(""), "2");
    EXPECT_EQ(page->variable.GetMinLimitString(""), "1");

    // Fixed: no limits.
    Show("nor 1 2", "5", "-1");
    ChooseKind("固定値");
    EXPECT_EQ(Text(Id::Maximum), "");
    EXPECT_FALSE(Edit(Id::Maximum)->isEnabled());
    // The kind choice alone forms and stores the text: the normal's first parameter 1 carries
    // over, the second becomes "--" and both limits are dropped.
    EXPECT_EQ(page->formed.Text, "fix 1 --");
    EXPECT_EQ(page->formed.Maximum, "");
    EXPECT_EQ(page->formed.Minimum, "");
    EXPECT_EQ(page->variable.GetMaxLimitString(""), "");

    // An emptied parameter commits as "--".
    Show("nor 1 2");
    Type(Id::First, "");
    Return(Id::First);
    EXPECT_EQ(page->formed.Text, "nor -- 2");
    // Emptying either parameter box writes the shared parameter line once.
    EXPECT_EQ(host.lines, std::vector<std::string>{"母材 Cu 含有量の分布パラメータを変更しました。"});
}

// A commit of one box keeps every other value exact (no rounding through the "%g" shown).
TEST_F(DistributionEditorTest, UntypedValuesStayExact) {
    Show("nor 0.1612345 0.0123456789", "0.2345678912", "");
    // The box shows six significant digits, while the variable keeps 0.1612345.
    EXPECT_EQ(Text(Id::First), "0.161235");
    Type(Id::Minimum, "0.05");
    Return(Id::Minimum);
    // Only the minimum was typed, so the formed text carries the parameters' full digits instead
    // of the rounded box texts.
    EXPECT_EQ(page->formed.Text, "nor 0.1612345 0.0123456789");
    EXPECT_EQ(page->variable.Param1, 0.1612345);
    EXPECT_EQ(page->variable.Param2, 0.0123456789);
    EXPECT_EQ(page->variable.MaxLimit, 0.2345678912);
    EXPECT_EQ(page->variable.MinLimit, 0.05);

    Show("Table 2 0 1234567.891 0.4 2 0.6");  // sorted: (2, 0.6), (1234567.891, 0.4)
    // Selecting row 1 shows 1234567.891 in the first box as 1.23457e+06.
    page->SelectedRow = 1;
    page->UpdateControls(1);
    EXPECT_EQ(Text(Id::First), "1.23457e+06");
    Type(Id::Second, "0.3");
    Return(Id::Second);
    // Only row 1's probability changes. Its value stays 1234567.891 rather than the 1.23457e+06
    // shown, and row 0 is written out unchanged and sorted first.
    EXPECT_EQ(page->formed.Text, "Table 2 0 2 0.6 1234567.891 0.3");
}

// A distribution typed one box at a time, each box committed with Return, keeps every box: while the
// variable is incomplete it holds no value for the boxes not typed since the last commit, so they give the
// texts they show.
TEST_F(DistributionEditorTest, TypedOneBoxAtATimeEachWithReturnKeepsEveryBox) {
    struct Step {
        int id;            // 0: choose the kind `text`
        const char* text;
    };
    struct Case {
        const char* name;
        const char* text;  // the variable before
        const char* maximum;
        const char* minimum;
        std::vector<Step> steps;
        const char* stored;
        const char* storedMaximum;
        const char* storedMinimum;
        const char* kind;  // shown again
    };
    const Case cases[] = {
        {"new normal", "", "", "", {{0, "正規分布"}, {Id::First, "0.1"}, {Id::Second, "0.01"}}, "Normal 0.1 0.01", "",
         "", "正規分布"},
        {"mean emptied, then typed", "nor 0.2 0.025", "0.3", "0.1", {{Id::First, ""}, {Id::First, "0.2"}},
         "Normal 0.2 0.025", "0.3", "0.1", "正規分布"},
        {"deviation emptied, then typed", "nor 0.2 0.025", "0.3", "0.1", {{Id::Second, ""}, {Id::Second, "0.03"}},
         "Normal 0.2 0.03", "0.3", "0.1", "正規分布"},
        {"new Weibull with limits", "", "", "",
         {{0, "ワイブル分布"}, {Id::Maximum, "9"}, {Id::First, "2.5"}, {Id::Minimum, "1"}, {Id::Second, "1.5"}},
         "Weibull 2.5 1.5", "9", "1", "ワイブル分布"},
        {"new uniform", "", "", "", {{0, "一様分布"}, {Id::Maximum, "2"}, {Id::Minimum, "1"}}, "Uniform 1 2", "2", "1",
         "一様分布"},
        {"new table", "", "", "", {{0, "テーブル"}, {Id::First, "0.1"}, {Id::Second, "1"}}, "Table 1 0 0.1 1", "", "",
         "テーブル"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The variable is reset first, so an empty case text starts from a fresh Normal and not
        // from the previous case's values.
        page->variable.Reset(RandomVariableType::Normal);
        Show(c.text, c.maximum, c.minimum);
        for (const Step& step : c.steps) {
            if (step.id == 0) {
                ChooseKind(step.text);
                continue;
            }
            Type(step.id, step.text);
            Return(step.id);
        }
        // The stored variable holds every box typed, e.g. the Weibull case keeps limits 9 and 1
        // that were typed before and between its parameters.
        EXPECT_EQ(Stored(), c.stored);
        EXPECT_EQ(page->variable.GetMaxLimitString(""), c.storedMaximum);
        EXPECT_EQ(page->variable.GetMinLimitString(""), c.storedMinimum);
        EXPECT_EQ(page->preview.Shown, "");
        // Shown again, the page shows what was typed.
        page->UpdateControls(1);
        EXPECT_EQ(S(Combo()->currentText()), c.kind);
        // Refilled from the variable, the limit boxes show the stored limits, and stay empty where
        // none were typed.
        EXPECT_EQ(Text(Id::Maximum), c.storedMaximum);
        EXPECT_EQ(Text(Id::Minimum), c.storedMinimum);
    }
}

// A Uniform's maximum and minimum boxes show the range it draws from, its limits where set, else its two
// parameters; a bound typed keeps the other.
TEST_F(DistributionEditorTest, AUniformShowsItsRangeAndABoundTypedKeepsTheOther) {
    struct Case {
        const char* name;
        const char* text;
        const char* maximum;  // limits as held
        const char* minimum;
        const char* shownMaximum;
        const char* shownMinimum;
        int typed;  // box typed into; 0: Return with nothing typed
        const char* value;
        const char* stored;
        const char* storedMaximum;
        const char* storedMinimum;
    };
    // With no limits the boxes show the parameters 5 and 1. A set limit replaces its bound: with
    // maximum limit 4 the boxes show 4 and 1, and typing a minimum of 2 stores Uniform 2 4 with
    // both limits.
    const Case cases[] = {
        {"no limits, maximum typed", "Uniform 1 5", "", "", "5", "1", Id::Maximum, "6", "Uniform 1 6", "6", "1"},
        {"no limits, minimum typed", "Uniform 1 5", "", "", "5", "1", Id::Minimum, "2", "Uniform 2 5", "5", "2"},
        {"maximum limit only", "Uniform 1 5", "4", "", "4", "1", Id::Minimum, "2", "Uniform 2 4", "4", "2"},
        {"minimum limit only", "Uniform 1 5", "", "2", "5", "2", Id::Maximum, "3", "Uniform 2 3", "3", "2"},
        {"nothing typed", "Uniform 1 5", "", "", "5", "1", 0, "", "Uniform 1 5", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Reset for each case, because each case expects at most one store.
        page->stores = 0;
        Show(c.text, c.maximum, c.minimum);
        EXPECT_EQ(S(Combo()->currentText()), "一様分布");
        EXPECT_EQ(Text(Id::Maximum), c.shownMaximum);
        EXPECT_EQ(Text(Id::Minimum), c.shownMinimum);
        if (c.typed) {
            Type(c.typed, c.value);
            Return(c.typed);
        } else {
            Edit(Id::Maximum)->setFocus();
            Return(Id::Maximum);
        }
        // A Return with nothing typed stores nothing and writes no line.
        EXPECT_EQ(page->stores, c.typed ? 1 : 0);
        EXPECT_EQ(page->variable.ToString(""), c.stored);
        EXPECT_EQ(page->variable.GetMaxLimitString(""), c.storedMaximum);
        EXPECT_EQ(page->variable.GetMinLimitString(""), c.storedMinimum);
        EXPECT_EQ(host.lines.size(), c.typed ? 1u : 0u);
        page->UpdateControls(1);
        // After a store both limits are set, so the boxes show them; without a store they still
        // show the parameters.
        EXPECT_EQ(Text(Id::Maximum), c.typed ? c.storedMaximum : c.shownMaximum);
        EXPECT_EQ(Text(Id::Minimum), c.typed ? c.storedMinimum : c.shownMinimum);
    }
    // The bound not typed keeps its exact value, not the "%g" text shown.
    Show("Uniform 0.1234567891 5");
    EXPECT_EQ(Text(Id::Minimum), "0.123457");
    Type(Id::Maximum, "6");
    Return(Id::Maximum);
    // The untyped minimum keeps 0.1234567891 both as parameter and as limit, not the 0.123457
    // shown.
    EXPECT_EQ(page->variable.Param1, 0.1234567891);
    EXPECT_EQ(page->variable.MinLimit, 0.1234567891);
    EXPECT_EQ(page->variable.Param2, 6.0);
    EXPECT_EQ(page->variable.MaxLimit, 6.0);
}

TEST_F(DistributionEditorTest, TableRowsAreDeletedAddedAndClicked) {
    Show("Table 2 0 1 0.4 2 0.6");
    using Rows = std::vector<std::pair<std::string, std::string>>;
    // Rows show value and probability in stored order.
    EXPECT_EQ(ListRows(), (Rows{{"1", "0.4"}, {"2", "0.6"}}));
    // Row 0 starts selected, and its pair fills the two boxes.
    EXPECT_EQ(SelectedListRow(), 0);
    EXPECT_EQ(Text(Id::First), "1");
    EXPECT_EQ(Text(Id::Second), "0.4");

    // Delete of row 0.
    QTest::mouseClick(page->ControlAs<QPushButton>(Id::Delete), Qt::LeftButton);
    // Deleting row 0 drops the count to 1 and keeps the selection at row 0.
    EXPECT_EQ(Stored(), "Table 1 0 2 0.6");
    EXPECT_EQ(host.lines, std::vector<std::string>{"テーブルデータを削除しました。"});
    EXPECT_EQ(page->SelectedRow, 0);
    EXPECT_EQ(ListRows(), (Rows{{"2", "0.6"}}));

    // 3 and 0.5 typed: a sorted row, selected.
    Show("Table 2 0 1 0.4 2 0.6");
    Type(Id::First, "3");
    Type(Id::Second, "0.5");
    Return(Id::Second);
    // The typed 3 and 0.5 are added as a new row and do not replace the selected row 0. Rows are
    // kept sorted by value, so the new row lands at index 2 and is selected.
    EXPECT_EQ(Stored(), "Table 3 0 1 0.4 2 0.6 3 0.5");
    EXPECT_EQ(page->SelectedRow, 2);
    EXPECT_EQ(SelectedListRow(), 2);

    // A click below the rows selects none, stores the table again and writes the line.
    host.lines.clear();
    // Three pixels above the viewport's bottom edge lies below all three rows.
    ClickList(List()->viewport()->height() - 3);
    EXPECT_EQ(page->SelectedRow, -1);
    EXPECT_EQ(host.lines, std::vector<std::string>{"テーブルデータを変更しました。"});
    // The table is stored again with the same contents.
    EXPECT_EQ(Stored(), "Table 3 0 1 0.4 2 0.6 3 0.5");
    EXPECT_EQ(Text(Id::First), "");
    EXPECT_EQ(Text(Id::Second), "");
    EXPECT_EQ(SelectedListRow(), -1);

    // Delete without a selected row: nothing.
    host.lines.clear();
    QTest::mouseClick(page->ControlAs<QPushButton>(Id::Delete), Qt::LeftButton);
    EXPECT_TRUE(host.lines.empty());
    EXPECT_EQ(Stored(), "Table 3 0 1 0.4 2 0.6 3 0.5");

    // Two clicks on a row: two identical lines.
    ClickList(RowY(1));
    ClickList(RowY(1));
    // A click on a row that is already selected logs again, so two clicks give two lines.
    EXPECT_EQ(host.lines, (std::vector<std::string>{"テーブルデータを変更しました。", "テーブルデータを変更しました。"}));
    EXPECT_EQ(page->SelectedRow, 1);
    EXPECT_EQ(Text(Id::First), "2");
}

TEST_F(DistributionEditorTest, SwitchingToTableTurnsTheShownValuesIntoTheFirstRow) {
    Show("nor 0.1 0.01");
    ChooseKind("テーブル");
    // The shown 0.1 and 0.01 become the only row, so the count is 1.
    EXPECT_EQ(Stored(), "Table 1 0 0.1 0.01");
    using Rows = std::vector<std::pair<std::string, std::string>>;
    EXPECT_EQ(ListRows(), (Rows{{"0.1", "0.01"}}));
    EXPECT_EQ(host.lines, std::vector<std::string>{"テーブルを選択しました。"});
}

TEST_F(DistributionEditorTest, TableCountIsBoundedByThePairsPresent) {
    struct Case {
        const char* text;
        int rows;
    };
    // The stated count is limited by the data that follows: 1000000000 with no pairs gives 0 rows,
    // 2147483647 followed by "1 0.5 2" gives 2, a negative count gives 0, and a count of 2 with
    // three pairs gives 2.
    const Case cases[] = {{"Table 1000000000 0", 0},
                          {"Table 1000000000 0 1 0.5", 1},
                          {"Table 2147483647 0 1 0.5 2", 2},
                          {"Table -5 0 1 0.5", 0},
                          {"Table 2 0 1 0.5 -- -- 3 0.2", 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        XYTable table;
        ParseDistributionTable(c.text, table);
        EXPECT_EQ(table.Count, c.rows);
        // Capacity stays below 100 in every case, however large the stated count.
        EXPECT_LT(table.Capacity, 100);
    }
}

TEST_F(DistributionEditorTest, WithResultsNothingIsStoredOrHandled) {
    Show("Table 2 0 1 0.4 2 0.6");
    // Once the document has results, the refresh that follows disables every editing control and
    // the list.
    theApp.InputDocument.CreateResults(1);
    page->UpdateControls(1);
    for (int id : {Id::First, Id::Second, Id::Maximum, Id::Minimum}) EXPECT_FALSE(Edit(id)->isEnabled()) << id;
    EXPECT_FALSE(Combo()->isEnabled());
    EXPECT_FALSE(page->Control(Id::Delete)->isEnabled());
    EXPECT_FALSE(List()->isEnabled());
    // Typing 9 and exchanging with revert 0, as a commit would, must store nothing; the direct
    // delete call must not remove a row either.
    Edit(Id::First)->setText("9");
    page->EditingControlId = Id::First;
    page->UpdateControls(0);
    OnDeleteDistributionRow(*page, &page->variable, page->SelectedRow);
    EXPECT_EQ(Stored(), "Table 2 0 1 0.4 2 0.6");
    EXPECT_EQ(page->stores, 0);
}

TEST_F(DistributionEditorTest, PreviewIsDrawnRightOfTheEditor) {
    Show("fix 5 --");
    const FigurePanel* panel = FindPanel(*page, "preview");
    ASSERT_NE(panel, nullptr);
    const QWidget* group = page->Control(Id::Group);
    // QRect::right is inclusive, hence the +1: the panel starts 8 pixels right of the group, ends
    // 8 pixels before the page's right edge, and matches the group's top and height.
    EXPECT_EQ(panel->geometry().left(), group->geometry().right() + 1 + 8);
    EXPECT_EQ(panel->geometry().right() + 1, page->width() - 8);
    EXPECT_EQ(panel->geometry().top(), group->geometry().top());
    EXPECT_EQ(panel->geometry().height(), group->geometry().height());
    EXPECT_EQ(panel->Image().size(), panel->size());
    // The first label carries the fixed value 5.
    EXPECT_EQ(page->preview.Labels[0], "平均値：5");
    // The panel holds exactly what the drawing routine draws at that size.
    QImage expected(panel->size(), QImage::Format_RGB32);
    expected.fill(Qt::white);
    {
        // The canvas exists only in this block, which ends before the images are compared.
        FigureCanvas canvas(expected);
        // Same text and empty limits as the page, with the scheme flag taken from LhsNotUsed; 0
        // means Latin hypercube sampling.
        DrawDistributionPreview(canvas, "fix 5 --", "", "", "", expected.rect(), theApp.LhsNotUsed == 0);
    }
    EXPECT_TRUE(panel->Image() == expected);
}

// The page's preview samples with the run's scheme: truncated at its mean a normal keeps half its plain
// draws, and nearly all under Latin hypercube sampling.
TEST_F(DistributionEditorTest, PreviewFollowsTheRunsSamplingScheme) {
    // LhsNotUsed is app-wide, so it is saved here and restored below for the tests that follow.
    const int saved = theApp.LhsNotUsed;
    struct Case {
        int lhsNotUsed;
        double low, high;
    };
    // With plain draws (1), between 49 and 51 percent of a normal with mean 0 lie under its
    // maximum of 0; with Latin hypercube sampling (0), between 99.9 and 100.
    for (const Case& c : {Case{1, 49.0, 51.0}, Case{0, 99.9, 100.0}}) {
        SCOPED_TRACE(c.lhsNotUsed);
        theApp.LhsNotUsed = c.lhsNotUsed;
        Show("nor 0 1", "0");
        EXPECT_GE(page->preview.SuccessRate, c.low);
        EXPECT_LE(page->preview.SuccessRate, c.high);
    }
    theApp.LhsNotUsed = saved;
}

// A page without a variable (no event selected) shows the empty editor and its handlers do nothing.
TEST_F(DistributionEditorTest, WithoutAVariableNothingHappens) {
    int selected = 0;
    // Revert 1 with input enabled and a null variable fills the editor as for an empty text.
    ExchangeDistribution(*page, 1, 1, selected, nullptr);
    EXPECT_EQ(S(Combo()->currentText()), "固定値");
    EXPECT_EQ(Text(Id::First), "");
    OnDeleteDistributionRow(*page, nullptr, selected);
    OnDistributionListClick(*page, nullptr, 0, selected);
    EXPECT_TRUE(host.lines.empty());
    // The selection handed in stays 0.
    EXPECT_EQ(selected, 0);
}

}  // namespace
}  // namespace vorlik
