// The General page: title, seed, thread count, sampling switch, thread caption and the jump buttons.
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>

#include "InputPageTestSupport.h"
#include "pages/GeneralDlgPage.h"
#include "platform/RecordingUi.h"

namespace vorlik::test {
namespace {

// Each test gets a fresh case and a new page. The page is built on the recording host, shown at
// the main window's page size, and refreshed once.
class GeneralPageTest : public InputPageFixture<CGeneralDlgPage> {};

TEST_F(GeneralPageTest, HasItsControlsOfTheRightKinds) {
    EXPECT_NE(As<QPlainTextEdit>(1011), nullptr);
    EXPECT_NE(As<QLineEdit>(1012), nullptr);
    EXPECT_NE(As<QLineEdit>(1013), nullptr);
    // Masking with AlignHorizontal_Mask drops any vertical flags, so only the seed box's right
    // alignment is compared.
    EXPECT_EQ(As<QLineEdit>(1012)->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
    ASSERT_NE(As<QCheckBox>(1015), nullptr);
    EXPECT_EQ(As<QCheckBox>(1015)->text(), Q("Latin Hypercube Sampling を使用しない"));
    EXPECT_NE(As<QLabel>(1021), nullptr);
}

TEST_F(GeneralPageTest, ThreadCaptionFollowsTheMachine) {
    struct Case {
        int threads;
        const char* caption;
    };
    // The caption gives the maximum thread count and a recommended count of one less, never below
    // 1. For example, 8 gives 7, and 1 gives 1 rather than 0. A maximum of 0 is shown as 1.
    const Case cases[] = {
        {8, "利用可能な最大スレッド数 : 8 - 推奨スレッド数（デフォルト値）: 7"},
        {2, "利用可能な最大スレッド数 : 2 - 推奨スレッド数（デフォルト値）: 1"},
        {1, "利用可能な最大スレッド数 : 1 - 推奨スレッド数（デフォルト値）: 1"},
        {0, "利用可能な最大スレッド数 : 1 - 推奨スレッド数（デフォルト値）: 1"},
    };
    // MaxThreads lives on the shared app object, so it is put back after the loop. The loop uses
    // EXPECT only, so a failing case still reaches the restore.
    const int saved = theApp.MaxThreads;
    for (const Case& c : cases) {
        theApp.MaxThreads = c.threads;
        page->UpdateControls(1);
        EXPECT_EQ(TextOf(1021), c.caption) << c.threads;
        EXPECT_TRUE(Control(1021)->isEnabled());
    }
    theApp.MaxThreads = saved;
}

TEST_F(GeneralPageTest, JumpButtonsSelectTheirPages) {
    struct Case {
        int button;
        const char* caption;
        std::vector<int> pages;
    };
    // The 1058 button is expected to select page 110 twice from its one click.
    const Case cases[] = {
        {1050, "プラント情報", {102}}, {1051, "材料特性", {103}},     {1052, "過渡事象", {104}},
        {1053, "運転履歴", {105}},     {1054, "溶接情報", {106}},     {1055, "亀裂寸法", {107}},
        {1056, "化学成分", {108}},     {1057, "中性子照射量", {109}}, {1058, "関連温度", {110, 110}},
        {1059, "破壊靭性", {111}},     {1060, "オプション", {112}},   {1061, "後処理", {120}},
    };
    for (const Case& c : cases) {
        // Cleared for each case, so each button's selections are compared on their own.
        host.selected.clear();
        ASSERT_NE(As<QPushButton>(c.button), nullptr) << c.button;
        EXPECT_EQ(As<QPushButton>(c.button)->text(), Q(c.caption));
        Click(c.button);
        EXPECT_EQ(host.selected, c.pages) << c.button;
    }
    // Jumping between pages writes no change line.
    EXPECT_TRUE(host.lines.empty());
}

TEST_F(GeneralPageTest, CommitsWriteTheirLinesAndStoreTheTypedText) {
    struct Case {
        int id;
        const char* typed;
        const char* line;
        const char* shown;  // after the next refresh
    };
    // The title "a <b> c" is stored and shown as "a_[b]_c", with spaces turned to underscores and
    // angle brackets to square ones. An empty seed still writes its line.
    const Case cases[] = {
        {1011, "a <b> c", "タイトルを変更しました。", "a_[b]_c"},
        {1012, "12", "乱数シードを変更しました。", "12"},
        {1013, "4", "最大スレッド数を変更しました。", "4"},
        {1012, "", "乱数シードを変更しました。", ""},
    };
    for (const Case& c : cases) {
        host.lines.clear();
        Commit(c.id, c.typed);
        EXPECT_EQ(host.lines, std::vector<std::string>{c.line}) << c.id;
        // The refresh redraws the box from the stored value, so the shown text is the stored form,
        // not the typed one.
        page->UpdateControls(1);
        EXPECT_EQ(TextOf(c.id), c.shown) << c.id;
        // Return again without typing writes nothing.
        host.lines.clear();
        Key(c.id, Qt::Key_Return);
        EXPECT_TRUE(host.lines.empty()) << c.id;
    }
    // These are the values left by the last commit of each box. The empty seed typed last leaves
    // the seed undefined.
    EXPECT_EQ(theApp.InputDocument.title, "a_[b]_c");
    EXPECT_FALSE(theApp.RandomSeed.IsDefined());
    EXPECT_EQ(theApp.ThreadCount.GetInteger(), 4);
}

TEST_F(GeneralPageTest, SeedTypedWithTrailingLettersIsRefusedAndStaysForCorrection) {
    // The recording UI captures the refusal message as a "message" text, so no modal box blocks
    // the test.
    ScopedRecordingUi ui;
    Commit(1012, "12x");
    EXPECT_FALSE(theApp.RandomSeed.IsDefined());
    EXPECT_EQ(host.lines, std::vector<std::string>{"乱数シードの数値が不正です：12x"});
    EXPECT_EQ(ui->Texts("message"), std::vector<std::string>{"乱数シードの数値が不正です：12x"});
    // The refused text stays in the box and the box stays the one being edited, so the user can
    // correct it.
    EXPECT_EQ(TextOf(1012), "12x");
    EXPECT_EQ(page->EditingControlId, 1012);
}

TEST_F(GeneralPageTest, TitleTakesALineBreakWithCtrlEnterAndReturnCommits) {
    Type(1011, "a");
    // Ctrl+Return puts a line break into the title without committing. The plain Return after "b"
    // is what commits, and the break is stored as an underscore.
    Key(1011, Qt::Key_Return, Qt::ControlModifier);
    QTest::keyClicks(Control(1011), Q("b"));
    host.lines.clear();
    Key(1011, Qt::Key_Return);
    EXPECT_EQ(host.lines, std::vector<std::string>{"タイトルを変更しました。"});
    // The stored title stays on its one line of the case file.
    EXPECT_EQ(theApp.InputDocument.title, "a_b");
}

TEST_F(GeneralPageTest, TogglingTheSamplingSwitchFlipsItWritesItsLineAndShowsIt) {
    const int before = theApp.LhsNotUsed;
    Click(1015);
    // LhsNotUsed holds 0 or 1, so 1 - before is the flipped value.
    EXPECT_EQ(theApp.LhsNotUsed, 1 - before);
    EXPECT_EQ(As<QCheckBox>(1015)->isChecked(), theApp.LhsNotUsed == 1);
    // Calling the toggle directly flips the value back and writes the same line as the click,
    // which gives two lines.
    page->ToggleLatinHypercube();
    EXPECT_EQ(theApp.LhsNotUsed, before);
    EXPECT_EQ(As<QCheckBox>(1015)->isChecked(), before == 1);
    EXPECT_EQ(host.lines, (std::vector<std::string>{"Latin Hypercube Sampling 未使用フラグを変更しました。",
                                                    "Latin Hypercube Sampling 未使用フラグを変更しました。"}));
}

TEST_F(GeneralPageTest, OtherValuesKeepTheirExactValueThroughACommit) {
    theApp.InputDocument.title = "x";
    theApp.ThreadCount.Set("3");
    page->UpdateControls(1);
    // Committing the seed leaves the title and thread count as they were stored before the
    // refresh.
    Commit(1012, "99");
    EXPECT_EQ(theApp.InputDocument.title, "x");
    EXPECT_EQ(theApp.ThreadCount.GetInteger(), 3);
    EXPECT_EQ(theApp.RandomSeed.GetInteger(), 99);
}

}  // namespace
}  // namespace vorlik::test
