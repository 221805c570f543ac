// The Transient event page: event list with its "ADD DATA" row, name, delete, frequency editor.
#include <QComboBox>
#include <QGroupBox>
#include <QPushButton>

#include "InputPageTestSupport.h"
#include "pages/EventDlgPage.h"
#include "pages/FigurePanel.h"
#include "platform/RecordingUi.h"

namespace vorlik::test {
namespace {

// Checks the event page against the document's shared event list: events are added through the
// list's last row, then named, selected and deleted, and each event's frequency is edited with the
// same distribution editor. The fixture puts events straight into the document, and tests then
// call UpdateControls(1) so the page shows them. ChooseKind sets the combo index and then emits
// activated, because setCurrentIndex alone never emits that signal. ScopedRecordingUi records the
// message boxes raised, so a test can read their texts.
class EventPageTest : public InputPageFixture<CEventDlgPage> {
protected:
    EventList& Events() { return theApp.InputDocument.events; }
    // Appends the event at the end and sets its frequency only when one is given, so AddNamed("B")
    // leaves it undefined.
    TransientEvent* AddNamed(const std::string& name, const std::string& frequency = std::string()) {
        TransientEvent* event = Events().InsertEvent(Events().GetCount());
        event->event_name = name;
        if (!frequency.empty()) event->event_frequency.Set(frequency);
        return event;
    }
    // Chooses a distribution kind as the user does.
    void ChooseKind(const std::string& caption) {
        // Asserting that the combo is enabled rejects a choice the user could not make.
        auto* combo = As<QComboBox>(1033);
        ASSERT_TRUE(combo->isEnabled());
        const int index = combo->findText(Q(caption));
        ASSERT_GE(index, 0) << caption;
        combo->setCurrentIndex(index);
        emit combo->activated(index);
    }
    std::vector<bool> Enabled(const std::vector<int>& ids) {
        std::vector<bool> states;
        for (int id : ids) states.push_back(Control(id)->isEnabled());
        return states;
    }
    // Records the messages shown during a test; the duplicate-name test reads them.
    ScopedRecordingUi ui;
};

TEST_F(EventPageTest, HasTheEditorAndTheEventList) {
    EXPECT_NE(As<QLineEdit>(1300), nullptr);
    EXPECT_EQ(As<QPushButton>(1302)->text(), Q("削　除"));
    EXPECT_EQ(As<QGroupBox>(1028)->title(), Q("発生頻度"));
    for (int id : {1021, 1022, 1023, 1024, 1025, 1026, 1027}) EXPECT_NE(Control(id), nullptr) << id;
    for (int id : {1034, 1035, 1036, 1037}) EXPECT_NE(As<QLineEdit>(id), nullptr) << id;
    auto* combo = As<QComboBox>(1033);
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(combo->count(), 7);
    EXPECT_EQ(As<QPushButton>(1039)->text(), Q("削　除"));
    EXPECT_EQ(Headers(1038), (std::vector<std::string>{"数値:100", "確率:100"}));
    EXPECT_EQ(Headers(1301),
              (std::vector<std::string>{"事象名:250", "分布パラメータ:140", "最大頻度:100", "最小頻度:100"}));
}

TEST_F(EventPageTest, AddDataCreatesAnUnnamedEventWhoseEditorWaitsForAName) {
    // An empty list holds only the ADD DATA row; clicking it appends an event and selects it.
    EXPECT_EQ(Rows(1301), std::vector<std::string>{"ADD DATA|||"});
    ClickRow(1301, 0);
    EXPECT_EQ(host.lines, std::vector<std::string>{"新規事象を追加しました。"});
    ASSERT_EQ(Events().GetCount(), 1);
    EXPECT_EQ(page->SelectedEvent, 0);
    EXPECT_EQ(Rows(1301), (std::vector<std::string>{"NO DATA|||", "ADD DATA|||"}));
    EXPECT_EQ(SelectedListRow(1301), 0);
    EXPECT_TRUE(Control(1300)->isEnabled());
    // While the event has no name, the kind, parameter and limit controls stay disabled.
    EXPECT_EQ(Enabled({1033, 1034, 1035, 1036, 1037}), std::vector<bool>(5, false));
    host.lines.clear();
    Commit(1300, "LOCA 1");
    EXPECT_EQ(host.lines, std::vector<std::string>{"事象名を変更しました。"});
    // The space typed is stored as an underscore.
    EXPECT_EQ(Events().GetEvent(0)->event_name, "LOCA_1");
    // An undefined frequency shows as a fixed value: kind and value open, the rest unused.
    EXPECT_EQ(Enabled({1033, 1034, 1035, 1036, 1037}), (std::vector<bool>{true, true, false, false, false}));
    EXPECT_EQ(S(As<QComboBox>(1033)->currentText()), "固定値");
    // The box keeps the typed text until a refresh shows the stored name.
    EXPECT_EQ(TextOf(1300), "LOCA 1");
    page->UpdateControls(1);
    EXPECT_EQ(TextOf(1300), "LOCA_1");
}

TEST_F(EventPageTest, SelectingAnUnnamedEventSaysSo) {
    AddNamed("A");
    AddNamed("");
    page->UpdateControls(1);
    // An event with an empty name is listed as NO DATA, and selecting it logs its own line instead
    // of a name.
    EXPECT_EQ(Rows(1301)[1], "NO DATA|||");
    ClickRow(1301, 1);
    EXPECT_EQ(host.lines, std::vector<std::string>{"名称未設定の事象を選択しました。"});
    ClickRow(1301, 0);
    EXPECT_EQ(host.lines.back(), "Aを選択しました。");
    EXPECT_EQ(TextOf(1300), "A");
}

TEST_F(EventPageTest, FrequencyEditsWriteLinesWithTheNameAsTyped) {
    // The name holds printf directives, and the lines below must carry it exactly as typed.
    AddNamed("a%s%n", "nor 1e-05 2e-06");
    page->UpdateControls(1);
    // A list row joins name, distribution, maximum and minimum with "|"; unset limits are empty.
    EXPECT_EQ(Rows(1301)[0], "a%s%n|Normal 1e-05 2e-06||");
    struct Case {
        int id;
        const char* typed;
        const char* line;
    };
    // Each limit logs its own line; both parameters log the shared parameter line.
    const Case cases[] = {
        {1036, "3e-05", "a%s%nの最大頻度を変更しました。"},
        {1037, "1e-06", "a%s%nの最小頻度を変更しました。"},
        {1034, "2e-05", "a%s%nの分布パラメータを変更しました。"},
        {1035, "3e-06", "a%s%nの分布パラメータを変更しました。"},
    };
    for (const Case& c : cases) {
        host.lines.clear();
        Commit(c.id, c.typed);
        EXPECT_EQ(host.lines, std::vector<std::string>{c.line}) << c.id;
    }
    const RandomVariable& frequency = Events().GetEvent(0)->event_frequency;
    EXPECT_EQ(frequency.ToString("%s %g %g"), "Normal 2e-05 3e-06");
    EXPECT_EQ(frequency.GetMaxLimitString("%g"), "3e-05");
    EXPECT_EQ(frequency.GetMinLimitString("%g"), "1e-06");
    EXPECT_EQ(Rows(1301)[0], "a%s%n|Normal 2e-05 3e-06|3e-05|1e-06");
}

// Fields of a case file that are no numbers show as read, in the editor and in the list; a commit of
// another box is refused while the editor would take one of them, naming it.
TEST_F(EventPageTest, AFrequencyAsReadShowsInTheEditorAndTheList) {
    TransientEvent* event = AddNamed("LOCA");
    event->event_frequency.Reset(RandomVariableType::Normal);
    // SetFromFile returns false for a field that is not a number, but the text is kept as read, as
    // the row and boxes below show.
    EXPECT_FALSE(event->event_frequency.SetFromFile("Lognormal 1e-3x 0.5", DamagedField{}));
    EXPECT_FALSE(event->event_frequency.SetLimitFromFile(RandomVariablePart::MaxLimit, "1,5", DamagedField{}));
    page->UpdateControls(1);
    EXPECT_EQ(Rows(1301)[0], "LOCA|Lognormal 1e-3x 0.5|1,5|");
    EXPECT_EQ(S(As<QComboBox>(1033)->currentText()), "対数正規分布");
    EXPECT_EQ(TextOf(1034), "1e-3x");
    EXPECT_EQ(TextOf(1035), "0.5");
    EXPECT_EQ(TextOf(1036), "1,5");
    EXPECT_EQ(TextOf(1037), "");
    // Committing the minimum makes the editor read every box, and the unreadable mean blocks the
    // commit. The line names the field and its text, EditingControlId moves to the mean's box
    // 1034, and the variable stays undefined.
    Commit(1037, "1e-06");
    EXPECT_EQ(host.lines, std::vector<std::string>{"LOCAの分布パラメータの数値が不正です：1e-3x"});
    EXPECT_EQ(page->EditingControlId, 1034);
    EXPECT_FALSE(event->event_frequency.IsDefined());
    // The typed minimum is not stored either.
    EXPECT_EQ(event->event_frequency.GetMinLimitString("%g"), "");
}

TEST_F(EventPageTest, ADuplicateNameAfterSanitisingIsRefusedShownAndLogged) {
    AddNamed("A_B");
    AddNamed("C");
    page->UpdateControls(1);
    ClickRow(1301, 1);
    struct Case {
        const char* typed;
        bool refused;
        const char* stored;
    };
    // Names are compared after sanitising; its own name and a free name pass without a message,
    // and "<C>" is stored as "[C]".
    const Case cases[] = {
        {"A B", true, "C"},   // becomes "A_B", which event 0 has
        {"A_B", true, "C"},
        {"C", false, "C"},    // its own name: accepted silently
        {"<C>", false, "[C]"},
        {"A", false, "A"},
    };
    for (const Case& c : cases) {
        host.lines.clear();
        ui->Clear();
        Commit(1300, c.typed);
        // Every commit logs the name line first; a refusal adds the already-registered line and
        // shows a message with the same text.
        std::vector<std::string> lines = {"事象名を変更しました。"};
        if (c.refused) lines.push_back("指定の事象名は登録済みです。");
        EXPECT_EQ(host.lines, lines) << c.typed;
        EXPECT_EQ(ui->Texts("message"),
                  c.refused ? std::vector<std::string>{"指定の事象名は登録済みです。"} : std::vector<std::string>{})
            << c.typed;
        EXPECT_EQ(Events().GetEvent(1)->event_name, c.stored) << c.typed;
        // Event 0 keeps its name through every case.
        EXPECT_EQ(Events().GetEvent(0)->event_name, "A_B");
        // The box keeps what was typed until the next refresh shows the stored name.
        EXPECT_EQ(TextOf(1300), c.typed);
        page->UpdateControls(1);
        EXPECT_EQ(TextOf(1300), c.stored);
    }
}

TEST_F(EventPageTest, DeleteWithoutASelectedEventWritesNothing) {
    AddNamed("A");
    page->UpdateControls(1);
    // Row -1 clicks off the rows, which clears the selection, empties the name box and disables
    // it.
    ClickRow(1301, -1);
    EXPECT_EQ(page->SelectedEvent, -1);
    EXPECT_EQ(TextOf(1300), "");
    EXPECT_FALSE(Control(1300)->isEnabled());
    host.lines.clear();
    Click(1302);
    EXPECT_TRUE(host.lines.empty());
    EXPECT_EQ(Events().GetCount(), 1);
}

TEST_F(EventPageTest, DeletingTheLastEventSelectsTheOneBefore) {
    AddNamed("A");
    AddNamed("B");
    AddNamed("C");
    page->UpdateControls(1);
    ClickRow(1301, 2);
    host.lines.clear();
    Click(1302);
    EXPECT_EQ(host.lines, std::vector<std::string>{"指定のデータを削除しました。"});
    // Deleting the last row selects the one before it, so index 1 shows B.
    EXPECT_EQ(page->SelectedEvent, 1);
    EXPECT_EQ(TextOf(1300), "B");
    // Deleting another event selects its successor.
    ClickRow(1301, 0);
    Click(1302);
    // Deleting row 0 keeps index 0, which now holds B.
    EXPECT_EQ(page->SelectedEvent, 0);
    EXPECT_EQ(TextOf(1300), "B");
    Click(1302);
    // With every event gone the selection is -1 and only ADD DATA remains.
    EXPECT_EQ(page->SelectedEvent, -1);
    EXPECT_EQ(Rows(1301), std::vector<std::string>{"ADD DATA|||"});
}

TEST_F(EventPageTest, UnitStandsBesideTheFirstParameterOrBesideTheLimits) {
    AddNamed("A", "nor 1 0.1");
    page->UpdateControls(1);
    struct Case {
        const char* kind;
        const char* first;  // 1027
        const char* max;    // 1025
        const char* min;    // 1026
    };
    // Fixed and table kinds put the unit beside the first parameter; the other kinds put it beside
    // both limits.
    const Case cases[] = {
        {"固定値", "cycles/year", "", ""},         {"テーブル", "cycles/year", "", ""},
        {"正規分布", "", "cycles/year", "cycles/year"}, {"一様分布", "", "cycles/year", "cycles/year"},
        {"指数分布", "", "cycles/year", "cycles/year"},
    };
    for (const Case& c : cases) {
        host.lines.clear();
        ChooseKind(c.kind);
        EXPECT_EQ(host.lines.front(), std::string(c.kind) + "を選択しました。");
        EXPECT_EQ(TextOf(1027), c.first) << c.kind;
        EXPECT_EQ(TextOf(1025), c.max) << c.kind;
        EXPECT_EQ(TextOf(1026), c.min) << c.kind;
    }
}

TEST_F(EventPageTest, TableFrequencyRowsAreClickedAndDeletedOnTheSelectedEvent) {
    AddNamed("A", "Table 3 0 1e-06 0.2 2e-06 0.5 3e-06 0.3");
    AddNamed("B", "nor 1e-05 1e-06");
    page->UpdateControls(1);
    EXPECT_EQ(S(As<QComboBox>(1033)->currentText()), "テーブル");
    EXPECT_EQ(Rows(1038), (std::vector<std::string>{"1e-06|0.2", "2e-06|0.5", "3e-06|0.3"}));
    EXPECT_TRUE(Control(1039)->isEnabled());
    // Clicking row 1 of the frequency table fills the boxes with its pair.
    ClickRow(1038, 1);
    EXPECT_EQ(host.lines, std::vector<std::string>{"テーブルデータを変更しました。"});
    EXPECT_EQ(TextOf(1034), "2e-06");
    EXPECT_EQ(TextOf(1035), "0.5");
    host.lines.clear();
    Click(1039);
    EXPECT_EQ(host.lines, std::vector<std::string>{"テーブルデータを削除しました。"});
    // Delete removes the selected row 1 of A's table, leaving 2 rows.
    EXPECT_EQ(Events().GetEvent(0)->event_frequency.ToString("%s %g %g"), "Table 2 0 1e-06 0.2 3e-06 0.3");
    // The other event is untouched, and its preview differs from this one's.
    EXPECT_EQ(Events().GetEvent(1)->event_frequency.ToString("%s %g %g"), "Normal 1e-05 1e-06");
    FigurePanel* preview = FindPanel(*page, "preview");
    ASSERT_NE(preview, nullptr);
    const QImage tablePreview = preview->Image();
    ClickRow(1301, 1);
    // Selecting B repaints the preview from its normal. The table list empties and its Delete is
    // disabled, because B is not a table.
    EXPECT_NE(preview->Image(), tablePreview);
    EXPECT_FALSE(Control(1039)->isEnabled());
    EXPECT_TRUE(Rows(1038).empty());
}

TEST_F(EventPageTest, WithResultsTheListStillSelectsButNothingElseMoves) {
    AddNamed("A", "nor 1e-05 1e-06");
    AddNamed("B");
    theApp.InputDocument.CreateResults(1);
    page->UpdateControls(1);
    EXPECT_EQ(Rows(1301), (std::vector<std::string>{"A|Normal 1e-05 1e-06||", "B|||"}));
    // With results, every control listed here is disabled, yet the event list below still selects
    // and logs.
    for (int id : {1300, 1302, 1033, 1034, 1035, 1036, 1037, 1038, 1039}) EXPECT_FALSE(Control(id)->isEnabled()) << id;
    ClickRow(1301, 1);
    EXPECT_EQ(host.lines, std::vector<std::string>{"Bを選択しました。"});
    EXPECT_EQ(TextOf(1300), "B");
    // A click below the rows adds nothing while results exist.
    ClickRow(1301, -1);
    EXPECT_EQ(Events().GetCount(), 2);
    EXPECT_EQ(host.lines.size(), 1u);
}

}  // namespace
}  // namespace vorlik::test
