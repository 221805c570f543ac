// The Neutron fluence page: the fluence with the distribution editor, the EFPY, and the fluence map that
// supplies the mean (only the standard deviation stays editable while it is loaded).
#include <QComboBox>
#include <QLabel>
#include <QTemporaryDir>
#include <fstream>

#include "InputPageTestSupport.h"
#include "model/CrackSampling.h"
#include "pages/NeutronDlgPage.h"
#include "platform/NumberText.h"
#include "platform/RecordingUi.h"

namespace vorlik::test {
namespace {

const char kMapInCase[] = "DATA\\中性子照射量\\照射量分布(PASCAL).csv";
const char kMapFilter[] =
    "PASCAL4 照射量分布マップデータファイル(*.csv)|*.csv|FAVOR 照射量分布マップデータファイル(*.in)|*.in||";

// Records the requests of the file dialogs beside everything the recorder keeps.
class DialogRecordingUi : public RecordingUi {
public:
    bool ChooseFile(const FileDialogRequest& request, std::string& path) override {
        requests.push_back(request);
        return RecordingUi::ChooseFile(request, path);
    }
    std::vector<FileDialogRequest> requests;
};

class NeutronPageTest : public InputPageFixture<CNeutronDlgPage> {
protected:
    void Prepare() override {
        savedWorkingDirectory = theApp.WorkingDirectory;
        theApp.WorkingDirectory = std::string(VORLIK_SOURCE_DIR) + "/resources";
        SetUi(&ui);
        LoadSampleCase();
    }
    void TearDown() override {
        InputPageFixture<CNeutronDlgPage>::TearDown();
        SetUi(nullptr);
        theApp.WorkingDirectory = savedWorkingDirectory;
    }
    NeutronData& Neutron() { return theApp.InputDocument.neutron; }
    RandomVariable& Fluence() { return Neutron().neutron_irradiation; }
    std::string Label(int id) { return S(As<QLabel>(id)->text()); }
    std::string MapFile() { return theApp.WorkingDirectory + "/DATA/中性子照射量/照射量分布(PASCAL).csv"; }
    void DropMap() {
        Neutron().Map.SetDefaults();
        page->UpdateControls(1);
    }
    void Import(const std::string& path) {
        ui.QueueFile(path);
        Click(3101);
    }

    DialogRecordingUi ui;
    std::string savedWorkingDirectory;
};

TEST_F(NeutronPageTest, WithoutAMapEverythingButThePathIsEditable) {
    DropMap();
    for (int id : {1800, 1033, 1034, 1035, 1036, 1037, 3101, 3102}) EXPECT_TRUE(Control(id)->isEnabled()) << id;
    EXPECT_FALSE(Control(3100)->isEnabled());
    EXPECT_EQ(TextOf(3100), "");
    EXPECT_EQ(Label(1025), "×10^19 n/cm^2");
    EXPECT_EQ(Label(1026), "×10^19 n/cm^2");
    EXPECT_EQ(Label(1027), "");
    EXPECT_EQ(Label(1023), "最大値");
    host.lines.clear();
    Commit(1035, "0.5");
    Commit(1800, "32");
    Commit(1037, "0.1");
    const std::vector<std::string> expected = {"中性子照射量の分布パラメータを変更しました。", "EFPY を変更しました。",
                                               "中性子照射量の最小値を変更しました。"};
    EXPECT_EQ(host.lines, expected);
    EXPECT_EQ(Fluence().ToString("%s %g %g"), "Normal 3.5 0.5");
    EXPECT_EQ(Fluence().GetMaxLimitString("%g"), "7");
    EXPECT_EQ(Fluence().GetMinLimitString("%g"), "0.1");
    EXPECT_EQ(Neutron().plant_efpy.ToString("%g"), "32");
    EXPECT_EQ(page->LastPreview.Shown, "");
}

TEST_F(NeutronPageTest, ImportedMapMakesTheFluenceItsSpreadOnce) {
    struct Case {
        const char* text;
        const char* maximum;
        const char* stored;
        const char* shownSigma;
    };
    const Case cases[] = {
        {"Weibull 2 3", "5", "Normal 0 1", "1"},
        {"Normal 3 0.2", "", "Normal 0 0.2", "0.2"},
    };
    for (const Case& c : cases) {
        DropMap();
        Fluence().Set(c.text);
        Fluence().SetMaxLimit(c.maximum);
        Fluence().SetMinLimit("0.5");
        Neutron().plant_efpy.Set("32");
        page->UpdateControls(1);
        host.lines.clear();
        ui.Clear();
        ui.requests.clear();
        Import(MapFile());
        ASSERT_EQ(ui.requests.size(), 1u);
        EXPECT_EQ(ui.requests[0].filter, kMapFilter);
        EXPECT_EQ(ui.requests[0].defaultExtension, "csv");
        EXPECT_EQ(ui.requests[0].initialFolder, theApp.WorkingDirectory + "/DATA");
        EXPECT_EQ(Neutron().Map.Path, MapFile()) << c.text;
        EXPECT_TRUE(host.lines.empty());
        EXPECT_EQ(Fluence().ToString("%s %g %g"), c.stored) << c.text;
        EXPECT_EQ(Fluence().GetMaxLimitString("%g"), "") << c.text;
        EXPECT_EQ(Fluence().GetMinLimitString("%g"), "") << c.text;
        EXPECT_EQ(Neutron().plant_efpy.ToString("%g"), "48") << c.text;
        // Of the editor only the standard deviation is editable; the EFPY is not.
        for (int id : {1033, 1034, 1036, 1037, 1038, 1039, 1800}) EXPECT_FALSE(Control(id)->isEnabled()) << id;
        EXPECT_TRUE(Control(1035)->isEnabled());
        EXPECT_EQ(As<QComboBox>(1033)->currentText(), Q("正規分布"));
        EXPECT_EQ(TextOf(1034), "0");
        EXPECT_EQ(TextOf(1035), c.shownSigma);
        EXPECT_EQ(TextOf(1036), "");
        EXPECT_EQ(TextOf(1037), "");
        for (int id : {1023, 1024, 1025, 1026}) EXPECT_EQ(Label(id), "") << id;
        EXPECT_EQ(page->LastPreview.Shown, "READ FROM FILE");
        EXPECT_EQ(TextOf(3100), MapFile());
    }
}

TEST_F(NeutronPageTest, WithAMapARefreshStoresNothingAndACommitOfTheDeviationDropsTheLimits) {
    ASSERT_EQ(Neutron().Map.Path, kMapInCase);
    const std::string before = theApp.InputDocument.SaveInputText("");
    page->UpdateControls(1);
    page->setFocus();
    QTest::keyClick(page.get(), Qt::Key_Return);
    EXPECT_EQ(theApp.InputDocument.SaveInputText(""), before);
    EXPECT_EQ(Fluence().ToString("%s %g %g"), "Normal 3.5 0.4");
    EXPECT_EQ(page->LastPreview.Shown, "READ FROM FILE");
    // The editor shows what the run uses: the mean comes from the map.
    EXPECT_EQ(As<QComboBox>(1033)->currentText(), Q("正規分布"));
    EXPECT_EQ(TextOf(1034), "0");
    EXPECT_EQ(TextOf(1035), "0.4");
    EXPECT_EQ(TextOf(1036), "");
    EXPECT_EQ(TextOf(1037), "");
    host.lines.clear();
    Commit(1035, "0.5");
    EXPECT_EQ(host.lines, std::vector<std::string>{"中性子照射量の分布パラメータを変更しました。"});
    EXPECT_EQ(Fluence().ToString("%s %g %g"), "Normal 0 0.5");
    EXPECT_EQ(Fluence().GetMaxLimitString("%g"), "");
    EXPECT_EQ(Fluence().GetMinLimitString("%g"), "");
    EXPECT_EQ(Neutron().plant_efpy.ToString("%g"), "48");
}

// A case that names a map holds whatever fluence it was saved with; the run takes only its spread, as a
// normal distribution of mean 0, and that is what the page shows, storing nothing.
TEST_F(NeutronPageTest, WithAMapTheEditorShowsWhatTheRunUses) {
    struct Case {
        const char* text;
        const char* mean;
        const char* sigma;
    };
    const Case cases[] = {
        {"Normal 3.5 0.4", "0", "0.4"},
        {"Normal 0 0.45", "0", "0.45"},
        {"Weibull 2 3", "0", "3"},
        {"Uniform 1 2", "0", "2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Fluence().Set(c.text);
        Fluence().SetMaxLimit("7");
        const std::string before = theApp.InputDocument.SaveInputText("");
        page->UpdateControls(1);
        page->setFocus();
        QTest::keyClick(page.get(), Qt::Key_Return);
        EXPECT_EQ(As<QComboBox>(1033)->currentText(), Q("正規分布"));
        EXPECT_EQ(TextOf(1034), c.mean);
        EXPECT_EQ(TextOf(1035), c.sigma);
        EXPECT_EQ(CAtof(TextOf(1035)), FluenceMapSpread(Neutron()));
        EXPECT_EQ(TextOf(1036), "");
        EXPECT_EQ(theApp.InputDocument.SaveInputText(""), before);
    }
}

TEST_F(NeutronPageTest, BadMapIsReportedAndLeavesTheFluenceAlone) {
    DropMap();
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const std::string bad = S(folder.filePath("bad-map.csv"));
    {
        std::ofstream out(bad, std::ios::binary);
        out << "not,a,map\r\n1,2\r\n";
    }
    ui.Clear();
    Import(bad);
    EXPECT_EQ(ui.Texts("changelog"), std::vector<std::string>{"照射量分布マップデータの内容が不適切です。"});
    EXPECT_EQ(Neutron().Map.Path, "");
    EXPECT_EQ(Fluence().ToString("%s %g %g"), "Normal 3.5 0.4");
    EXPECT_EQ(Fluence().GetMaxLimitString("%g"), "7");
    EXPECT_TRUE(Control(1800)->isEnabled());
    EXPECT_EQ(page->LastPreview.Shown, "");
}

TEST_F(NeutronPageTest, CancelledDialogAndClearChangeNothingElse) {
    const std::string before = theApp.InputDocument.SaveInputText("");
    Import("");
    EXPECT_EQ(theApp.InputDocument.SaveInputText(""), before);
    host.lines.clear();
    Click(3102);
    EXPECT_TRUE(host.lines.empty());
    EXPECT_EQ(Neutron().Map.Path, "");
    EXPECT_EQ(Fluence().ToString("%s %g %g"), "Normal 3.5 0.4");
    EXPECT_EQ(Neutron().plant_efpy.ToString("%g"), "48");
    for (int id : {1800, 1033, 1034, 1035, 1036, 1037}) EXPECT_TRUE(Control(id)->isEnabled()) << id;
    EXPECT_EQ(TextOf(3100), "");
}

TEST_F(NeutronPageTest, WithResultsTheButtonsTheEfpyAndTheWholeEditorAreDisabled) {
    for (bool map : {true, false}) {
        if (!map) DropMap();
        theApp.InputDocument.CreateResults(1);
        page->UpdateControls(1);
        for (int id : {3101, 3102, 1800, 1033, 1034, 1035, 1036, 1037, 1039})
            EXPECT_FALSE(Control(id)->isEnabled()) << id << " map " << map;
        theApp.InputDocument.CreateResults(0);
    }
}

}  // namespace
}  // namespace vorlik::test
