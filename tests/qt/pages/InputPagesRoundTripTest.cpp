// The six pages over the sample case: Return without typing changes no byte of the saved case, and a few
// typed values change exactly their own lines.
#include <QComboBox>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>

#include "InputPageTestSupport.h"
#include "pages/ChemicalDlgPage.h"
#include "pages/CrackDlgPage.h"
#include "pages/MaterialDlgPage.h"
#include "pages/NeutronDlgPage.h"
#include "pages/OptionDlgPage.h"
#include "pages/PlantDlgPage.h"
#include "pages/RTemperatureDlgPage.h"
#include "pages/ToughnessDlgPage.h"
#include "platform/RecordingUi.h"

namespace vorlik::test {
namespace {

class InputPagesRoundTripTest : public ::testing::Test {
protected:
    void SetUp() override {
        savedWorkingDirectory = theApp.WorkingDirectory;
        theApp.WorkingDirectory = std::string(VORLIK_SOURCE_DIR) + "/resources";
        SetUi(&ui);
        ResetCase();
        ASSERT_TRUE(theApp.InputDocument.LoadInputFile(SampleDataPath("PWRnoEVENT.dat"), 0));
        ASSERT_FALSE(theApp.InputDocument.neutron.Map.Path.empty());
        ASSERT_FALSE(theApp.InputDocument.cracks.base.vflaw.Path.empty());
        ASSERT_TRUE(folder.isValid());
        plant = Make<CPlantDlgPage>();
        crack = Make<CCrackDlgPage>();
        chemical = Make<CChemicalDlgPage>();
        neutron = Make<CNeutronDlgPage>();
        rtemperature = Make<CRTemperatureDlgPage>();
        toughness = Make<CToughnessDlgPage>();
        option = Make<COptionDlgPage>();
        material = Make<CMaterialDlgPage>();
    }
    void TearDown() override {
        pages.clear();
        ResetCase();
        SetUi(nullptr);
        theApp.WorkingDirectory = savedWorkingDirectory;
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
    // Shows the page alone and active, refreshed as when it is selected.
    void Select(CTemplateDlgPage* page) {
        for (auto& other : pages) other->hide();
        page->show();
        page->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(page));
        page->UpdateControls(1);
    }
    void Return(CTemplateDlgPage* page) {
        page->setFocus();
        QApplication::processEvents();
        QTest::keyClick(page, Qt::Key_Return);
    }
    void Commit(CTemplateDlgPage* page, int id, const std::string& text) {
        Select(page);
        TypeAndReturn(page, id, text);
    }
    // Types over the box's text and presses Return, on the page as it stands.
    void TypeAndReturn(CTemplateDlgPage* page, int id, const std::string& text) {
        QWidget* box = page->Control(id);
        ASSERT_NE(box, nullptr);
        ASSERT_TRUE(box->isEnabled()) << id;
        box->setFocus();
        QApplication::processEvents();
        auto* edit = qobject_cast<QLineEdit*>(box);
        ASSERT_NE(edit, nullptr) << id;
        edit->selectAll();
        if (text.empty())
            QTest::keyClick(edit, Qt::Key_Delete);
        else
            QTest::keyClicks(edit, Q(text));
        QTest::keyClick(edit, Qt::Key_Return);
    }
    QByteArray SavedBytes(const std::string& name) {
        const std::string path = S(folder.filePath(Q(name)));
        EXPECT_TRUE(theApp.InputDocument.SaveInputFile(path));
        QFile file(Q(path));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return file.readAll();
    }

    RecordingUi ui;
    RecordingHost host;
    QTemporaryDir folder;
    std::string savedWorkingDirectory;
    std::vector<std::unique_ptr<CTemplateDlgPage>> pages;
    CPlantDlgPage* plant = nullptr;
    CCrackDlgPage* crack = nullptr;
    CChemicalDlgPage* chemical = nullptr;
    CNeutronDlgPage* neutron = nullptr;
    CRTemperatureDlgPage* rtemperature = nullptr;
    CToughnessDlgPage* toughness = nullptr;
    COptionDlgPage* option = nullptr;
    CMaterialDlgPage* material = nullptr;
};

TEST_F(InputPagesRoundTripTest, ReturnWithoutTypingChangesNoByteAndTypedValuesOnlyTheirLines) {
    const QByteArray original = SavedBytes("original.dat");
    const std::string originalText = theApp.InputDocument.SaveInputText("");
    for (CTemplateDlgPage* page : {static_cast<CTemplateDlgPage*>(crack), static_cast<CTemplateDlgPage*>(chemical),
                                   static_cast<CTemplateDlgPage*>(neutron), static_cast<CTemplateDlgPage*>(rtemperature),
                                   static_cast<CTemplateDlgPage*>(toughness), static_cast<CTemplateDlgPage*>(option)}) {
        Select(page);
        Return(page);
        EXPECT_EQ(SavedBytes("returned.dat"), original) << page->DialogId();
    }
    EXPECT_TRUE(host.lines.empty());

    Commit(chemical, 1036, "0.22");
    Commit(rtemperature, 1901, "12");
    Commit(neutron, 1035, "0.5");
    Commit(toughness, 2004, "42.5");
    Commit(option, 1900, "500");
    const std::vector<std::string> lines = {
        "母材 Cu 含有量の最大値を変更しました。", "予測法の標準偏差を変更しました。",
        "中性子照射量の分布パラメータを変更しました。", "破壊靭性パラメータを変更しました。",
        "最大サンプル数を変更しました。"};
    EXPECT_EQ(host.lines, lines);

    const std::string changedText = theApp.InputDocument.SaveInputText("");
    const std::vector<std::string> added = {
        "  neutron_irradiation Normal 0 0.5",
        "  maximum_cu            0.22",
        "  max_rtndt             25.7301",
        "  min_rtndt             -65.7301",
        "  kic_param5            42.5",
        "  max_sample            500",
        "  predictive_deviation 12",
    };
    const std::vector<std::string> removed = {
        "  neutron_irradiation Normal 3.5 0.4",
        "  max_irradiation     7",
        "  min_irradiation     0",
        "  maximum_cu            0.21",
        "  max_rtndt             10",
        "  min_rtndt             -50",
        "  kic_param5            42.21",
        "  max_sample            1000",
        "  predictive_deviation 13",
    };
    EXPECT_EQ(Missing(Lines(changedText), Lines(originalText)), added);
    EXPECT_EQ(Missing(Lines(originalText), Lines(changedText)), removed);

    // The BWR switch turned on and off again on the Option page leaves every byte.
    const QByteArray changed = SavedBytes("changed.dat");
    Select(option);
    for (int i = 0; i < 2; ++i) {
        auto* box = option->ControlAs<QAbstractButton>(1107);
        QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, QPoint(5, box->height() / 2));
    }
    EXPECT_EQ(theApp.InputDocument.plant.plant_type, 0);
    EXPECT_EQ(SavedBytes("toggled.dat"), changed);
}

// A value typed one box at a time, each box committed with Return, on a distribution page and on a
// table-editor page, in the sample case and in a new one: the saved case changes only where typed.
TEST_F(InputPagesRoundTripTest, ValuesTypedOneBoxAtATimeChangeOnlyTheirLines) {
    struct Step {
        int id;            // an edit box; or a radio to click, or the kind combo 1033 to set to `text`
        const char* text;
    };
    struct Case {
        const char* name;
        bool sample;  // the sample case, else a new one
        CTemplateDlgPage* page;
        std::vector<Step> steps;
        std::vector<std::string> added;
        std::vector<std::string> removed;
    };
    const Case cases[] = {
        {"weld Cu: mean emptied, then retyped", true, chemical,
         {{1702, nullptr}, {1034, ""}, {1034, "0.2"}}, {}, {}},
        {"weld Cu: mean emptied, then changed", true, chemical,
         {{1702, nullptr}, {1034, ""}, {1034, "0.22"}},
         {"  cu_content            Normal 0.22 0.025"}, {"  cu_content            Normal 0.2 0.025"}},
        {"base Cu of a new case: normal, mean, then deviation", false, chemical,
         {{1700, nullptr}, {1033, "正規分布"}, {1034, "0.1"}, {1035, "0.01"}}, {"  cu_content            Normal 0.1 0.01"}, {}},
        {"base density at 200: value emptied, then changed", true, material,
         {{-2, nullptr}, {1212, ""}, {1212, "7790"}},
         {"  temp_density          200 7790"}, {"  temp_density          200 7800"}},
        {"base density of a new case: temperature, then value", false, material,
         {{1211, "20"}, {1212, "7850"}}, {"  temp_density          20 7850"}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResetCase();
        if (c.sample) {
            ASSERT_TRUE(theApp.InputDocument.LoadInputFile(SampleDataPath("PWRnoEVENT.dat"), 0));
        }
        const std::string before = theApp.InputDocument.SaveInputText("");
        Select(c.page);
        for (const Step& step : c.steps) {
            if (step.id == -2) {
                // Row 2 of the material list (200 ℃).
                auto* list = c.page->ControlAs<QTreeWidget>(1213);
                ASSERT_NE(list->topLevelItem(2), nullptr);
                QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier,
                                  list->visualItemRect(list->topLevelItem(2)).center());
            } else if (step.id == 1033) {
                c.page->ControlAs<QComboBox>(1033)->setCurrentText(Q(step.text));
            } else if (!step.text) {
                auto* radio = c.page->ControlAs<QAbstractButton>(step.id);
                QTest::mouseClick(radio, Qt::LeftButton, Qt::NoModifier, QPoint(5, radio->height() / 2));
            } else {
                TypeAndReturn(c.page, step.id, step.text);
            }
        }
        const std::string after = theApp.InputDocument.SaveInputText("");
        EXPECT_EQ(Missing(Lines(after), Lines(before)), c.added);
        EXPECT_EQ(Missing(Lines(before), Lines(after)), c.removed);
    }
}

}  // namespace
}  // namespace vorlik::test
