// Typed numbers on the input pages: a box takes a text only when the whole text is one number (a count no
// fraction), as a field of a case file; otherwise nothing is stored, the item and text are named, and the box
// keeps the text highlighted for correction. Fields a file holds that are no numbers show as read.
#include <QComboBox>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>

#include "InputPageTestSupport.h"
#include "pages/ChemicalDlgPage.h"
#include "pages/MaterialDlgPage.h"
#include "pages/OptionDlgPage.h"
#include "pages/PlantDlgPage.h"
#include "platform/RecordingUi.h"

namespace vorlik::test {
namespace {

class TypedNumbersTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetUi(&ui);
        ResetCase();
        ASSERT_TRUE(folder.isValid());
        ASSERT_TRUE(theApp.InputDocument.LoadInputFile(SampleDataPath("PWRnoEVENT.dat"), 0));
        plant = Make<CPlantDlgPage>();
        chemical = Make<CChemicalDlgPage>();
        material = Make<CMaterialDlgPage>();
        option = Make<COptionDlgPage>();
        ui.Clear();
    }
    void TearDown() override {
        pages.clear();
        ResetCase();
        SetUi(nullptr);
    }
    template <class P>
    P* Make() {
        auto page = std::make_unique<P>(&host);
        P* raw = page.get();
        host.pages[raw->DialogId()] = raw;
        raw->resize(DialogRect(0, 0, 416, 316).size());
        pages.push_back(std::move(page));
        return raw;
    }
    // The page alone, active and refreshed, as when its tab is selected.
    void Select(CTemplateDlgPage* page) {
        for (auto& other : pages) {
            if (other.get() != page) other->hide();
        }
        page->show();
        page->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(page));
        page->UpdateControls(1);
    }
    QLineEdit* Box(CTemplateDlgPage* page, int id) { return page->ControlAs<QLineEdit>(id); }
    std::string Shown(CTemplateDlgPage* page, int id) { return S(Box(page, id)->text()); }
    // Types over the box's text as a user does.
    void Type(CTemplateDlgPage* page, int id, const std::string& text) {
        QLineEdit* box = Box(page, id);
        ASSERT_NE(box, nullptr) << id;
        ASSERT_TRUE(box->isEnabled()) << id;
        box->setFocus();
        QApplication::processEvents();
        box->selectAll();
        if (text.empty())
            QTest::keyClick(box, Qt::Key_Delete);
        else
            QTest::keyClicks(box, Q(text));
    }
    void Press(CTemplateDlgPage* page, int id, Qt::Key key) { QTest::keyClick(Box(page, id), key); }
    std::vector<std::string> Rows(CTemplateDlgPage* page, int id) {
        std::vector<std::string> rows;
        auto* list = page->ControlAs<QTreeWidget>(id);
        for (int i = 0; list && i < list->topLevelItemCount(); ++i)
            rows.push_back(S(list->topLevelItem(i)->text(0)) + "|" + S(list->topLevelItem(i)->text(1)));
        return rows;
    }
    std::string SavedText() {
        const std::string path = S(folder.filePath("case.dat"));
        EXPECT_TRUE(theApp.InputDocument.SaveInputFile(path));
        QFile file(Q(path));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return file.readAll().toStdString();
    }
    // The box is still the one being typed into: focused, red on yellow.
    void ExpectStillEditing(CTemplateDlgPage* page, int id) {
        QLineEdit* box = Box(page, id);
        EXPECT_EQ(page->EditingControlId, id);
        EXPECT_EQ(QApplication::focusWidget(), box);
        EXPECT_EQ(box->palette().color(QPalette::Active, QPalette::Text), QColor(255, 0, 0));
        EXPECT_EQ(box->palette().color(QPalette::Active, QPalette::Base), QColor(255, 255, 0));
    }

    RecordingUi ui;
    RecordingHost host;
    QTemporaryDir folder;
    std::vector<std::unique_ptr<CTemplateDlgPage>> pages;
    CPlantDlgPage* plant = nullptr;
    CChemicalDlgPage* chemical = nullptr;
    CMaterialDlgPage* material = nullptr;
    COptionDlgPage* option = nullptr;
};

struct BoxKind {
    const char* name;
    int page;       // dialog id
    int id;
    const char* item;      // as the box's change line names it
    const char* valid;     // one text the box takes
    const char* removed;   // the saved line it replaces ("" when it only adds one)
    const char* added;     // the saved line it gives
};

// Saved lines as the sample case holds them, the value replaced by the typed text.
const BoxKind kKinds[] = {
    {"plain value", 102, 1100, "母材内半径", "2100", "  body_radius             2000", "  body_radius             2100"},
    {"count (divisions)", 102, 1104, "母材部の分割数", "42", "  base_division           44", "  base_division           42"},
    {"distribution parameter", 108, 1034, "母材 Cu 含有量の分布パラメータ", "0.17",
     "  cu_content            Normal 0.16 0.01", "  cu_content            Normal 0.17 0.01"},
    {"distribution limit", 108, 1036, "母材 Cu 含有量の最大値", "0.22", "  maximum_cu            0.21",
     "  maximum_cu            0.22"},
    {"table x", 103, 1211, "選択データの温度", "25", "", "  temp_density          25 7850"},
    {"table y", 103, 1212, "選択データの特性値", "7860", "  temp_density          20 7850",
     "  temp_density          20 7860"},
    {"reference temperature", 103, 1214, "参照温度", "290", "  ref_temperature       288",
     "  ref_temperature       290"},
    {"seed", 112, 1012, "乱数シード", "12345", "random_seed           17", "random_seed           12345"},
    {"thread count", 112, 1013, "最大スレッド数", "3", "", "max_thread            3"},
    {"sample count", 112, 1900, "最大サンプル数", "500", "  max_sample            1000", "  max_sample            500"},
};

TEST_F(TypedNumbersTest, ATextThatIsNotOneNumberIsRefusedAndKeptForCorrection) {
    const std::string before = SavedText();
    // Every kind refuses these; a count also a fraction and an exponent.
    const std::vector<std::string> refused = {"2000abc", "1,5", "15.4.4", "200e", "abc", "--"};
    for (const BoxKind& kind : kKinds) {
        CTemplateDlgPage* page = host.Page(kind.page);
        std::vector<std::string> texts = refused;
        const bool count = kind.id == 1104 || kind.id == 1012 || kind.id == 1013 || kind.id == 1900;
        if (count) texts.insert(texts.end(), {"20.9", "1e3", "99999999999"});
        // "--" stands for a number not given in a distribution's text form.
        if (kind.id == 1034) texts.pop_back();
        for (const std::string& text : texts) {
            SCOPED_TRACE(std::string(kind.name) + " " + text);
            Select(page);
            const std::string stored = Shown(page, kind.id);
            host.lines.clear();
            ui.Clear();
            Type(page, kind.id, text);
            Press(page, kind.id, Qt::Key_Return);
            const std::string message = std::string(kind.item) + "の数値が不正です：" + text;
            EXPECT_EQ(host.lines, std::vector<std::string>{message});
            EXPECT_EQ(ui.Texts("message"), std::vector<std::string>{message});
            EXPECT_EQ(Shown(page, kind.id), text);
            ExpectStillEditing(page, kind.id);
            EXPECT_EQ(SavedText(), before);
            // Tab commits as Return does.
            host.lines.clear();
            Press(page, kind.id, Qt::Key_Tab);
            EXPECT_EQ(host.lines, std::vector<std::string>{message});
            ExpectStillEditing(page, kind.id);
            // Escape brings the stored value back, with no line.
            host.lines.clear();
            Press(page, kind.id, Qt::Key_Escape);
            EXPECT_EQ(Shown(page, kind.id), stored);
            EXPECT_EQ(page->EditingControlId, 0);
            EXPECT_TRUE(host.lines.empty());
            EXPECT_EQ(SavedText(), before);
        }
    }
}

TEST_F(TypedNumbersTest, AWholeNumberIsStoredExactlyAsTyped) {
    for (const BoxKind& kind : kKinds) {
        SCOPED_TRACE(kind.name);
        CTemplateDlgPage* page = host.Page(kind.page);
        // Each kind on the sample case as loaded, its first table row selected.
        ResetCase();
        ASSERT_TRUE(theApp.InputDocument.LoadInputFile(SampleDataPath("PWRnoEVENT.dat"), 0));
        material->SelectedRow = 0;
        const std::string before = SavedText();
        Select(page);
        host.lines.clear();
        ui.Clear();
        Type(page, kind.id, kind.valid);
        Press(page, kind.id, Qt::Key_Return);
        EXPECT_EQ(host.lines, std::vector<std::string>{std::string(kind.item) + "を変更しました。"});
        EXPECT_TRUE(ui.Texts("message").empty());
        EXPECT_EQ(page->EditingControlId, 0);
        const std::string after = SavedText();
        EXPECT_EQ(Missing(Lines(after), Lines(before)), std::vector<std::string>{kind.added});
        const std::vector<std::string> removed =
            *kind.removed ? std::vector<std::string>{kind.removed} : std::vector<std::string>{};
        EXPECT_EQ(Missing(Lines(before), Lines(after)), removed);
    }
}

TEST_F(TypedNumbersTest, BlanksAroundANumberAreNoPartOfIt) {
    Select(plant);
    Type(plant, 1100, " 2100 ");
    Press(plant, 1100, Qt::Key_Return);
    EXPECT_EQ(host.lines, std::vector<std::string>{"母材内半径を変更しました。"});
    EXPECT_EQ(theApp.InputDocument.plant.body_radius.Get(-1), 2100.0);
    // A blank box is an empty one: the value is no longer set.
    Type(plant, 1101, "   ");
    Press(plant, 1101, Qt::Key_Return);
    EXPECT_FALSE(theApp.InputDocument.plant.base_thickness.IsDefined());
}

// x typed, then y typed and Return in y: the editor takes both, so a refused x stores neither.
TEST_F(TypedNumbersTest, ARefusedBoxAmongTheTypedOnesStoresNoneOfThem) {
    const std::string before = SavedText();
    Select(material);
    Type(material, 1211, "25x");
    Type(material, 1212, "7860");
    Press(material, 1212, Qt::Key_Return);
    EXPECT_EQ(host.lines, std::vector<std::string>{"選択データの温度の数値が不正です：25x"});
    EXPECT_EQ(Shown(material, 1212), "7860");
    ExpectStillEditing(material, 1211);
    EXPECT_EQ(SavedText(), before);
    // Corrected, one Return takes both, each with its line.
    host.lines.clear();
    Type(material, 1211, "25");
    Press(material, 1211, Qt::Key_Return);
    EXPECT_EQ(host.lines, (std::vector<std::string>{"選択データの温度を変更しました。", "選択データの特性値を変更しました。"}));
    EXPECT_EQ(Missing(Lines(SavedText()), Lines(before)), std::vector<std::string>{"  temp_density          25 7860"});
}

// A kind chosen commits the editor as shown: with a box that is no number the kind stays the one stored.
TEST_F(TypedNumbersTest, AKindChosenWithARefusedBoxKeepsTheStoredKind) {
    const std::string before = SavedText();
    Select(chemical);
    auto* combo = chemical->ControlAs<QComboBox>(1033);
    ASSERT_EQ(S(combo->currentText()), "正規分布");
    Type(chemical, 1035, "0,01");
    combo->setCurrentIndex(4);  // 一様分布
    EXPECT_EQ(host.lines, std::vector<std::string>{"母材 Cu 含有量の分布パラメータの数値が不正です：0,01"});
    EXPECT_EQ(S(combo->currentText()), "正規分布");
    EXPECT_EQ(Shown(chemical, 1035), "0,01");
    ExpectStillEditing(chemical, 1035);
    EXPECT_EQ(SavedText(), before);
}

// Another tab selected leaves a refused text as any text typed and not committed: the page shows the stored
// value when it is refreshed again, and nothing is stored.
TEST_F(TypedNumbersTest, AnotherTabDiscardsARefusedTextAsAnyUncommittedOne) {
    const std::string before = SavedText();
    Select(plant);
    Type(plant, 1102, "1,5");
    Press(plant, 1102, Qt::Key_Return);
    Select(option);
    Select(plant);
    EXPECT_EQ(Shown(plant, 1102), "5.5");
    EXPECT_EQ(plant->EditingControlId, 0);
    EXPECT_EQ(SavedText(), before);
}

// A box typed into and left by a click (no Tab, no Return) is taken by the next commit on the page, with its
// own change line, or the commit is refused as a whole naming it; until then it keeps the highlight.
TEST_F(TypedNumbersTest, ABoxLeftByAClickIsTakenByTheNextCommitOrRefusesIt) {
    struct Case {
        const char* name;
        int first;              // typed, then left by a click into 1102
        const char* text;
        const char* refusal;    // "" when the text is a number
        const char* corrected;  // typed over a refused text
        const char* firstLine;  // its change line, then its saved line once taken
        const char* saved;
    };
    const Case cases[] = {
        {"plain value", 1100, "1.5", "", "", "母材内半径を変更しました。", "  body_radius             1.5"},
        {"plain value, no number", 1100, "1,5", "母材内半径の数値が不正です：1,5", "1.5", "母材内半径を変更しました。",
         "  body_radius             1.5"},
        {"count", 1104, "42", "", "", "母材部の分割数を変更しました。", "  base_division           42"},
        {"count, a fraction", 1104, "20.9", "母材部の分割数の数値が不正です：20.9", "42", "母材部の分割数を変更しました。",
         "  base_division           42"},
    };
    const QColor red(255, 0, 0);
    const QColor yellow(255, 255, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResetCase();
        ASSERT_TRUE(theApp.InputDocument.LoadInputFile(SampleDataPath("PWRnoEVENT.dat"), 0));
        const std::string before = SavedText();
        Select(plant);
        host.lines.clear();
        ui.Clear();
        Type(plant, c.first, c.text);
        QTest::mouseClick(Box(plant, 1102), Qt::LeftButton);
        ASSERT_EQ(QApplication::focusWidget(), Box(plant, 1102));
        Box(plant, 1102)->selectAll();
        QTest::keyClicks(Box(plant, 1102), "6");
        // Both typed texts are pending: both highlighted, neither stored.
        for (int id : {c.first, 1102}) {
            EXPECT_EQ(Box(plant, id)->palette().color(QPalette::Active, QPalette::Text), red) << id;
            EXPECT_EQ(Box(plant, id)->palette().color(QPalette::Active, QPalette::Base), yellow) << id;
        }
        EXPECT_TRUE(host.lines.empty());
        Press(plant, 1102, Qt::Key_Tab);
        if (*c.refusal) {
            EXPECT_EQ(host.lines, std::vector<std::string>{c.refusal});
            EXPECT_EQ(ui.Texts("message"), std::vector<std::string>{c.refusal});
            EXPECT_EQ(SavedText(), before);
            ExpectStillEditing(plant, c.first);
            EXPECT_EQ(Shown(plant, c.first), c.text);
            EXPECT_EQ(Shown(plant, 1102), "6");
            EXPECT_EQ(Box(plant, 1102)->palette().color(QPalette::Active, QPalette::Base), yellow);
            // Corrected, one Return takes both.
            host.lines.clear();
            Type(plant, c.first, c.corrected);
            Press(plant, c.first, Qt::Key_Return);
        }
        EXPECT_EQ(host.lines, (std::vector<std::string>{c.firstLine, "クラッド厚さを変更しました。"}));
        std::vector<std::string> added = Missing(Lines(SavedText()), Lines(before));
        std::sort(added.begin(), added.end());
        EXPECT_EQ(added, (std::vector<std::string>{c.saved, "  clad_thickness          6"}));
        for (int id : {c.first, 1102}) {
            EXPECT_EQ(Box(plant, id)->palette().color(QPalette::Active, QPalette::Base), QColor(255, 255, 255)) << id;
        }
        EXPECT_EQ(plant->EditingControlId, 0);
    }
}

// "--" stands for a number not given in a distribution's parameters: typed there, or standing in a box when
// the kind is chosen, it is taken, never refused; the content is then not given.
TEST_F(TypedNumbersTest, NotGivenInADistributionsParametersIsNeverRefused) {
    const std::string parameters = "母材 Cu 含有量の分布パラメータを変更しました。";
    struct Case {
        const char* name;
        int id;        // typed "--"
        bool ret;      // then Return
        const char* kind;  // then chosen ("": none), "--" still standing in the box
        std::vector<std::string> lines;
        const char* kept;  // the text the content keeps, incomplete
    };
    const Case cases[] = {
        {"mean", 1034, true, "", {parameters}, "nor -- 0.01"},
        {"deviation", 1035, true, "", {parameters}, "nor 0.16 --"},
        {"mean, then a kind", 1034, true, "対数正規分布", {parameters, "対数正規分布を選択しました。"}, "log -- 0.01"},
        {"deviation typed, a kind chosen", 1035, false, "ワイブル分布", {"ワイブル分布を選択しました。", parameters},
         "wei 0.16 --"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResetCase();
        ASSERT_TRUE(theApp.InputDocument.LoadInputFile(SampleDataPath("PWRnoEVENT.dat"), 0));
        const std::string before = SavedText();
        Select(chemical);
        host.lines.clear();
        ui.Clear();
        Type(chemical, c.id, "--");
        if (c.ret) Press(chemical, c.id, Qt::Key_Return);
        if (*c.kind) {
            ASSERT_EQ(Shown(chemical, c.id), "--");
            chemical->ControlAs<QComboBox>(1033)->setCurrentText(Q(c.kind));
            EXPECT_EQ(S(chemical->ControlAs<QComboBox>(1033)->currentText()), c.kind);
        }
        EXPECT_EQ(host.lines, c.lines);
        EXPECT_TRUE(ui.Texts("message").empty());
        EXPECT_EQ(chemical->EditingControlId, 0);
        const RandomVariable& content = theApp.InputDocument.materials.base.cu_content;
        EXPECT_FALSE(content.IsDefined());
        EXPECT_EQ(content.KeptText, c.kept);
        EXPECT_EQ(content.GetMaxLimitString("%g"), "0.21");
        const std::string after = SavedText();
        EXPECT_EQ(Missing(Lines(before), Lines(after)), std::vector<std::string>{"  cu_content            Normal 0.16 0.01"});
        EXPECT_EQ(Missing(Lines(after), Lines(before)), std::vector<std::string>{});
    }
}

// A case whose fields are no numbers: the pages show each as read, a save writes it back byte for byte
// while untouched, Escape shows it again, and a typed number replaces it.
class DamagedFieldsTest : public TypedNumbersTest {
protected:
    void SetUp() override {
        TypedNumbersTest::SetUp();
        QFile sample(Q(SampleDataPath("PWRnoEVENT.dat")));
        ASSERT_TRUE(sample.open(QIODevice::ReadOnly));
        std::string bytes = sample.readAll().toStdString();
        const std::pair<const char*, const char*> damage[] = {
            {"  body_radius             2000\r\n", "  body_radius             2000abc\r\n"},
            {"  base_thickness          200\r\n", "  base_thickness          1,5\r\n"},
            {"  maximum_cu            0.21\r\n", "  maximum_cu            1,5\r\n"},
            {"  temp_density          100 7830\r\n", "  temp_density          100 7830x\r\n"},
        };
        for (const auto& [from, to] : damage) {
            const size_t at = bytes.find(from);
            ASSERT_NE(at, std::string::npos) << from;
            bytes.replace(at, std::string(from).size(), to);
        }
        damagedPath = S(folder.filePath("damaged.dat"));
        QFile damaged(Q(damagedPath));
        ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
        damaged.write(bytes.data(), static_cast<qint64>(bytes.size()));
        damaged.close();
        const std::string original = SavedText();
        ResetCase();
        theApp.InputDocument.LoadInputFile(damagedPath, 0);
        ASSERT_EQ(theApp.InputDocument.DamagedFields().size(), 4u);
        loaded = SavedText();
        // The save names each field as read, in place of the sample's.
        ASSERT_EQ(Missing(Lines(loaded), Lines(original)),
                  (std::vector<std::string>{"  body_radius             2000abc", "  base_thickness          1,5",
                                            "  temp_density          100 7830x", "  maximum_cu            1,5"}));
        host.lines.clear();
        ui.Clear();
    }
    std::string damagedPath;
    std::string loaded;
};

TEST_F(DamagedFieldsTest, EachPageShowsTheFieldAsReadAndASaveKeepsItWhileUntouched) {
    Select(plant);
    EXPECT_EQ(Shown(plant, 1100), "2000abc");
    EXPECT_EQ(Shown(plant, 1101), "1,5");
    EXPECT_EQ(Shown(plant, 1102), "5.5");
    Select(chemical);
    EXPECT_EQ(Shown(chemical, 1034), "0.16");
    EXPECT_EQ(Shown(chemical, 1036), "1,5");
    EXPECT_EQ(Shown(chemical, 1037), "0.11");
    Select(material);
    EXPECT_EQ(Rows(material, 1213)[1], "100|7830x");
    // Return with no box typed into, on each page, and another box committed, change nothing of them.
    for (CTemplateDlgPage* page : {static_cast<CTemplateDlgPage*>(plant), static_cast<CTemplateDlgPage*>(chemical),
                                   static_cast<CTemplateDlgPage*>(material)}) {
        Select(page);
        page->setFocus();
        QApplication::processEvents();
        QTest::keyClick(page, Qt::Key_Return);
    }
    Select(plant);
    Type(plant, 1102, "6");
    Press(plant, 1102, Qt::Key_Return);
    EXPECT_EQ(Missing(Lines(SavedText()), Lines(loaded)), std::vector<std::string>{"  clad_thickness          6"});
    EXPECT_EQ(Shown(plant, 1100), "2000abc");
    EXPECT_EQ(theApp.InputDocument.DamagedFields().size(), 4u);
}

TEST_F(DamagedFieldsTest, EscapeShowsTheFieldAgainAndATypedNumberReplacesIt) {
    Select(plant);
    Type(plant, 1100, "2100");
    Press(plant, 1100, Qt::Key_Escape);
    EXPECT_EQ(Shown(plant, 1100), "2000abc");
    EXPECT_EQ(SavedText(), loaded);
    Type(plant, 1100, "2000");
    Press(plant, 1100, Qt::Key_Return);
    EXPECT_EQ(host.lines, std::vector<std::string>{"母材内半径を変更しました。"});
    const std::string after = SavedText();
    EXPECT_EQ(Missing(Lines(after), Lines(loaded)), std::vector<std::string>{"  body_radius             2000"});
    EXPECT_EQ(Missing(Lines(loaded), Lines(after)), std::vector<std::string>{"  body_radius             2000abc"});
    EXPECT_EQ(theApp.InputDocument.DamagedFields().size(), 3u);
}

// The editor takes the limit box as it shows it: a commit of the mean is refused while the limit is the
// file's text, naming the limit; corrected, one Return stores both.
TEST_F(DamagedFieldsTest, ACommitBesideALimitAsReadNamesTheLimit) {
    Select(chemical);
    Type(chemical, 1034, "0.17");
    Press(chemical, 1034, Qt::Key_Return);
    EXPECT_EQ(host.lines, std::vector<std::string>{"母材 Cu 含有量の最大値の数値が不正です：1,5"});
    ExpectStillEditing(chemical, 1036);
    EXPECT_EQ(Shown(chemical, 1034), "0.17");
    EXPECT_EQ(SavedText(), loaded);
    host.lines.clear();
    Type(chemical, 1036, "0.22");
    Press(chemical, 1036, Qt::Key_Return);
    EXPECT_EQ(host.lines, (std::vector<std::string>{"母材 Cu 含有量の分布パラメータを変更しました。",
                                                    "母材 Cu 含有量の最大値を変更しました。"}));
    const std::string after = SavedText();
    EXPECT_EQ(Missing(Lines(after), Lines(loaded)),
              (std::vector<std::string>{"  cu_content            Normal 0.17 0.01", "  maximum_cu            0.22"}));
}

// A row a file held as read: its x typed replaces it, with the y its box shows once that is a number.
TEST_F(DamagedFieldsTest, ATableRowAsReadIsNamedAndReplacedByATypedRow) {
    Select(material);
    QTest::mouseClick(material->ControlAs<QTreeWidget>(1213)->viewport(), Qt::LeftButton, Qt::NoModifier,
                      material->ControlAs<QTreeWidget>(1213)->visualItemRect(
                          material->ControlAs<QTreeWidget>(1213)->topLevelItem(1)).center());
    EXPECT_EQ(Shown(material, 1211), "100");
    EXPECT_EQ(Shown(material, 1212), "7830x");
    host.lines.clear();
    Type(material, 1211, "100");
    Press(material, 1211, Qt::Key_Return);
    EXPECT_EQ(host.lines, std::vector<std::string>{"選択データの特性値の数値が不正です：7830x"});
    ExpectStillEditing(material, 1212);
    EXPECT_EQ(SavedText(), loaded);
    host.lines.clear();
    Type(material, 1212, "7830");
    Press(material, 1212, Qt::Key_Return);
    EXPECT_EQ(host.lines, (std::vector<std::string>{"選択データの温度を変更しました。", "選択データの特性値を変更しました。"}));
    EXPECT_EQ(Missing(Lines(SavedText()), Lines(loaded)), std::vector<std::string>{"  temp_density          100 7830"});
}

}  // namespace
}  // namespace vorlik::test
