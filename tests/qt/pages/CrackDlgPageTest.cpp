// The Crack page: seven crack kinds and four quantities, the distribution editor with its labels, the VFLAW
// file of a kind, the fix-priority flag and the BWR switch that belongs to the plant page.
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QTemporaryDir>

#include "InputPageTestSupport.h"
#include "pages/CrackDlgPage.h"
#include "pages/PlantDlgPage.h"
#include "platform/RecordingUi.h"
#include "tests/TestSupport.h"

namespace vorlik::test {
namespace {

class DialogRecordingUi : public RecordingUi {
public:
    bool ChooseFile(const FileDialogRequest& request, std::string& path) override {
        requests.push_back(request);
        return RecordingUi::ChooseFile(request, path);
    }
    std::vector<FileDialogRequest> requests;
};

class CrackPageTest : public InputPageFixture<CCrackDlgPage> {
protected:
    void Prepare() override {
        savedWorkingDirectory = theApp.WorkingDirectory;
        theApp.WorkingDirectory = std::string(VORLIK_SOURCE_DIR) + "/resources";
        SetUi(&ui);
        LoadSampleCase();
    }
    void SetUp() override {
        InputPageFixture<CCrackDlgPage>::SetUp();
        plant = std::make_unique<CPlantDlgPage>(&host);
        host.pages[CPlantDlgPage::kDialogId] = plant.get();
        host.lines.clear();
    }
    void TearDown() override {
        plant.reset();
        InputPageFixture<CCrackDlgPage>::TearDown();
        SetUi(nullptr);
        theApp.WorkingDirectory = savedWorkingDirectory;
    }
    CrackSet& Cracks() { return theApp.InputDocument.cracks; }
    std::string Label(int id) { return S(As<QLabel>(id)->text()); }
    void SetBwr(int on) {
        theApp.InputDocument.plant.plant_type = on;
        page->UpdateControls(1);
        host.lines.clear();
    }

    DialogRecordingUi ui;
    std::string savedWorkingDirectory;
    std::unique_ptr<CPlantDlgPage> plant;
};

TEST_F(CrackPageTest, BwrKindsAndTheirCaptionsAreEnabledOnlyInBwrMode) {
    for (int bwr : {0, 1}) {
        SetBwr(bwr);
        for (int id : {1611, 1612, 1613, 1614, 1029, 1030}) EXPECT_EQ(Control(id)->isEnabled(), bwr == 1) << id;
        for (int id : {1600, 1601, 1602, 1107}) EXPECT_TRUE(Control(id)->isEnabled()) << id;
        EXPECT_EQ(S(As<QGroupBox>(1029)->title()), "BWR モード");
        EXPECT_EQ(Label(1030), "深さと位置は外表面からの長さになる。");
        EXPECT_EQ(As<QCheckBox>(1107)->isChecked(), bwr == 1);
    }
}

TEST_F(CrackPageTest, DensityUnitFollowsTheKindAndStandsBesideTheLimits) {
    struct Case {
        int radio;
        const char* token;
        const char* unit;
    };
    const Case cases[] = {
        {1600, "clad", "cracks/m^2"},      {1601, "base", "cracks/m^3"},      {1602, "weld", "cracks/m^2"},
        {1611, "base_surf", "cracks/m^2"}, {1612, "weld_surf", "cracks/m^2"}, {1613, "base_embe", "cracks/m^3"},
        {1614, "weld_embe", "cracks/m^2"},
    };
    SetBwr(1);
    Click(1609);
    for (const Case& c : cases) {
        CrackData* crack = Cracks().GetCrackData(c.token);
        crack->vflaw.SetDefaults();
        crack->crack_density.Set("Normal 1 0.1");
        Click(c.radio);
        EXPECT_EQ(Label(1025), c.unit) << c.token;
        EXPECT_EQ(Label(1026), c.unit) << c.token;
        EXPECT_EQ(Label(1027), "") << c.token;
        crack->crack_density.Set("Fixed 2 0");
        page->UpdateControls(1);
        EXPECT_EQ(Label(1027), c.unit) << c.token;
        EXPECT_EQ(Label(1025), "") << c.token;
    }
    // Depth and position in mm, the aspect ratio without a unit.
    Cracks().weld_embe.aspect_ratio.Set("Normal 0.2 0.05");
    Click(1608);
    EXPECT_EQ(Label(1025), "");
    Cracks().weld_embe.crack_position.Set("Normal 10 1");
    Click(1610);
    EXPECT_EQ(Label(1025), "mm");
}

TEST_F(CrackPageTest, SurfaceKindHasNoPositionAndFileKindsReadFromTheFile) {
    // The sample: the cladding crack and the two embedded kinds carry VFLAW files. The position chosen
    // for an embedded kind stays chosen for the cladding crack, whose radio 1610 is disabled.
    Click(1601);
    Click(1610);
    Click(1600);
    EXPECT_FALSE(Control(1610)->isEnabled());
    EXPECT_TRUE(As<QRadioButton>(1610)->isChecked());
    EXPECT_EQ(page->LastPreview.Shown, "NOT USED");
    for (int id : {1021, 1022, 1023, 1024, 1025, 1026, 1027}) EXPECT_EQ(Label(id), "") << id;
    for (int id : {1033, 1034, 1035, 1036, 1037}) EXPECT_FALSE(Control(id)->isEnabled()) << id;
    Click(1601);
    EXPECT_TRUE(Control(1610)->isEnabled());
    EXPECT_EQ(TextOf(1604), "母材部内部亀裂(VFLAW).csv");
    EXPECT_EQ(page->LastPreview.Shown, "");  // the position stays editable
    EXPECT_TRUE(Control(1036)->isEnabled());
    EXPECT_EQ(TextOf(1036), "75");
    for (int quantity : {1607, 1608, 1609}) {
        Click(quantity);
        EXPECT_EQ(page->LastPreview.Shown, "READ FROM FILE") << quantity;
        EXPECT_FALSE(Control(1034)->isEnabled()) << quantity;
        EXPECT_FALSE(Control(1033)->isEnabled()) << quantity;
    }
}

TEST_F(CrackPageTest, LinesOfTheRadiosTheCommitsAndTheFixPriority) {
    Click(1601);
    EXPECT_EQ(host.lines, std::vector<std::string>{"母材部内部亀裂を選択しました。"});
    Click(1602);
    Cracks().weld.vflaw.SetDefaults();
    Cracks().weld.crack_depth.Set("Normal 5 1");
    Click(1607);
    host.lines.clear();
    Commit(1036, "12.5");
    EXPECT_EQ(host.lines, std::vector<std::string>{"溶接部内部亀裂の初期亀裂深さの最大値を変更しました。"});
    EXPECT_EQ(Cracks().weld.crack_depth.GetMaxLimitString("%g"), "12.5");
    EXPECT_EQ(Cracks().weld.crack_depth.ToString("%s %g %g"), "Normal 5 1");
    host.lines.clear();
    EXPECT_EQ(Cracks().weld.fix_priority, 0);
    Click(1603);
    EXPECT_EQ(host.lines, std::vector<std::string>{"固定値優先フラグを変更しました。"});
    EXPECT_EQ(Cracks().weld.fix_priority, 1);
    EXPECT_TRUE(As<QCheckBox>(1603)->isChecked());
}

// A base crack depth read as Uniform 1 5 without limit lines: the editor shows the range 1 to 5, a maximum
// typed keeps the minimum, and the case saved and read again shows the same.
TEST_F(CrackPageTest, AUniformReadWithoutLimitLinesKeepsBothBounds) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    std::string bytes = ReadFile(SampleDataPath("PWRnoEVENT.dat"));
    const size_t block = bytes.find("begin_crack           base\r\n");
    ASSERT_NE(block, std::string::npos);
    const size_t file = bytes.find("  vflaw_file", block);
    ASSERT_NE(file, std::string::npos);
    bytes.replace(file, bytes.find("\r\n", file) - file, "  crack_depth           Uniform 1 5");
    const std::string original = S(folder.filePath("uniform.dat"));
    WriteFile(original, bytes);
    ResetCase();
    ASSERT_TRUE(theApp.InputDocument.LoadInputFile(original, 0));
    Click(1601);
    Click(1607);
    EXPECT_EQ(S(As<QComboBox>(1033)->currentText()), "一様分布");
    EXPECT_EQ(TextOf(1036), "5");
    EXPECT_EQ(TextOf(1037), "1");
    host.lines.clear();
    Commit(1036, "6");
    EXPECT_EQ(host.lines, std::vector<std::string>{"母材部内部亀裂の初期亀裂深さの最大値を変更しました。"});
    EXPECT_EQ(Cracks().base.crack_depth.ToString("%s %g %g"), "Uniform 1 6");
    EXPECT_EQ(Cracks().base.crack_depth.GetMaxLimitString("%g"), "6");
    EXPECT_EQ(Cracks().base.crack_depth.GetMinLimitString("%g"), "1");

    const std::string saved = S(folder.filePath("saved.dat"));
    ASSERT_TRUE(theApp.InputDocument.SaveInputFile(saved));
    const std::vector<std::string> added = Missing(Lines(ReadFile(saved)), Lines(bytes));
    EXPECT_EQ(added, (std::vector<std::string>{"  crack_depth           Uniform 1 6", "  maximum_depth         6",
                                               "  minimum_depth         1"}));
    ResetCase();
    ASSERT_TRUE(theApp.InputDocument.LoadInputFile(saved, 0));
    page->UpdateControls(1);
    EXPECT_EQ(S(As<QComboBox>(1033)->currentText()), "一様分布");
    EXPECT_EQ(TextOf(1036), "6");
    EXPECT_EQ(TextOf(1037), "1");
    const std::string again = S(folder.filePath("again.dat"));
    ASSERT_TRUE(theApp.InputDocument.SaveInputFile(again));
    EXPECT_EQ(ReadFile(again), ReadFile(saved));
}

TEST_F(CrackPageTest, VflawSetLoadsTheFileAndClearDropsItWithoutLines) {
    Click(1602);
    Click(1606);
    EXPECT_EQ(Cracks().weld.vflaw.Path, "");
    EXPECT_EQ(TextOf(1604), "");
    host.lines.clear();
    const std::string file = theApp.WorkingDirectory + "/DATA/亀裂寸法/溶接部内部亀裂(VFLAW).csv";
    ui.QueueFile(file);
    Click(1605);
    ASSERT_EQ(ui.requests.size(), 1u);
    EXPECT_EQ(ui.requests[0].filter, "VFLAW データファイル(*.csv)|*.csv|FAVOR データファイル(*.dat)|*.dat||");
    EXPECT_EQ(ui.requests[0].defaultExtension, "csv");
    EXPECT_EQ(ui.requests[0].initialFolder, theApp.WorkingDirectory + "/DATA");
    EXPECT_EQ(Cracks().weld.vflaw.Path, file);
    EXPECT_GT(Cracks().weld.vflaw.EntryCount, 0);
    EXPECT_EQ(TextOf(1604), "溶接部内部亀裂(VFLAW).csv");
    EXPECT_TRUE(host.lines.empty());
    EXPECT_EQ(CCrackDlgPage::FileNameOfPath("DATA\\亀裂寸法\\a.csv"), "a.csv");
    EXPECT_EQ(CCrackDlgPage::FileNameOfPath("a.csv"), "a.csv");
    EXPECT_EQ(CCrackDlgPage::FileNameOfPath("x/y\\z/b.csv"), "b.csv");
}

TEST_F(CrackPageTest, UnreadableFileIsReportedAndAskedForAgain) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    ui.QueueFile(S(folder.filePath("missing.csv")));
    ui.QueueFile("");  // the second dialog is cancelled
    Click(1605);
    EXPECT_EQ(ui.Texts("changelog"), std::vector<std::string>{"クラッド内表面亀裂の外部ファイルの読込に失敗しました。"});
    EXPECT_EQ(ui.requests.size(), 2u);
    EXPECT_EQ(Cracks().clad.vflaw.Path, "");
    EXPECT_EQ(TextOf(1604), "");
    EXPECT_TRUE(host.lines.empty());
}

TEST_F(CrackPageTest, BwrOffWithAnOuterKindChosenFallsBackToTheCladdingDepth) {
    SetBwr(1);
    Cracks().clad.vflaw.SetDefaults();
    Cracks().clad.crack_depth.Set("Normal 2 0.5");
    Cracks().weld_embe.crack_density.Set("Normal 1 0.1");
    Click(1614);
    Click(1609);
    EXPECT_EQ(Label(1025), "cracks/m^2");
    host.lines.clear();
    Click(1107);
    const std::vector<std::string> expected = {
        "通常モードに変更しました。",
        "注）外表面と外側内部の亀裂の評価はできませんが、JEAG 4640 に準拠した評価が可能になります。",
        "初期亀裂深さを選択しました。",
    };
    EXPECT_EQ(host.lines, expected);
    EXPECT_EQ(theApp.InputDocument.plant.plant_type, 0);
    EXPECT_EQ(page->CladCrackSelected, 1);
    EXPECT_EQ(page->WeldEmbeCrackSelected, 0);
    EXPECT_EQ(page->DepthSelected, 1);
    EXPECT_TRUE(As<QRadioButton>(1600)->isChecked());
    EXPECT_TRUE(As<QRadioButton>(1607)->isChecked());
    EXPECT_EQ(Label(1021), "算術平均");
    EXPECT_EQ(Label(1025), "mm");
    EXPECT_EQ(Label(1026), "mm");
    EXPECT_EQ(TextOf(1034), "2");
    EXPECT_TRUE(plant->findChild<QCheckBox*>("1107") && !plant->findChild<QCheckBox*>("1107")->isChecked());
}

TEST_F(CrackPageTest, WithResultsOnlyTheKindAndQuantityRadiosStayEnabled) {
    SetBwr(1);
    theApp.InputDocument.CreateResults(1);
    page->UpdateControls(1);
    for (int id : {1033, 1034, 1035, 1036, 1037, 1039, 1603, 1605, 1606, 1107, 1604})
        EXPECT_FALSE(Control(id)->isEnabled()) << id;
    for (int id : {1600, 1601, 1602, 1611, 1612, 1613, 1614, 1607, 1608, 1609})
        EXPECT_TRUE(Control(id)->isEnabled()) << id;
    const std::string before = theApp.InputDocument.SaveInputText("");
    Click(1601);
    Click(1610);
    EXPECT_EQ(TextOf(1036), "75");
    page->setFocus();
    QTest::keyClick(page.get(), Qt::Key_Return);
    EXPECT_EQ(theApp.InputDocument.SaveInputText(""), before);
}

}  // namespace
}  // namespace vorlik::test
