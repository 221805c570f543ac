/*
 * Checks ValidateDocument as a whole on the shared theApp: a freshly reset case, the thread-count
 * check, the complete PWR and BWR cases before and after a save and reload, a fluence map lacking
 * a cell kind, and which code wins when two sections are broken at once. The fixture adds a reset
 * to ValidCaseTest's setup, so each test starts from a blank case unless it loads a file through
 * Load. Every nonzero code a test sees is expected to have a row in the message table.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/VorlikApp.h"
#include "model/Validation.h"
#include "model/ValidationMessageTable.h"
#include "model/files/FluenceMap.h"
#include "platform/RecordingUi.h"
#include "tests/TestSupport.h"
#include "tests/validation/ValidCaseTest.h"

namespace vorlik {
namespace {

class ValidateDocumentTest : public ValidCaseTest {
protected:
    void SetUp() override {
        ValidCaseTest::SetUp();
        // theApp and its document outlive each test, so both resets run here as well as in
        // TearDown; they are done in the same order.
        document().ResetDocument(1);
        document().ResetDocument(0);
    }
    static void Load(const std::string& name) {
        // The loader's console output is captured and thrown away so it does not fill the test
        // log.
        testing::internal::CaptureStdout();
        ASSERT_TRUE(document().LoadInputFile(test::DataPath("validation/" + name), 0));
        testing::internal::GetCapturedStdout();
    }
};

// A blank document fails on the first plant item, code 1, so the plant section is reached first
// and its default inner radius is refused.
TEST_F(ValidateDocumentTest, FreshCaseFailsOnTheInnerRadius) {
    const int code = ValidateDocument(theApp);
    EXPECT_EQ(code, 1);
    ExpectRow(code, "母材内半径の値が不適切です。", 102);
}

// Code 1 here means the thread check passed and the blank document then failed its first plant
// item; 9900 means the thread check refused it first.
TEST_F(ValidateDocumentTest, ThreadCountIsCheckedBeforeAnySection) {
    const struct {
        const char* maxThread;
        int maxThreads;
        int expected;
    } cases[] = {
        {"0", 8, 9900}, {"-1", 8, 9900}, {"9", 8, 9900}, {"8", 8, 1}, {"1", 8, 1}, {"", 8, 1}, {"", 1, 1}, {"", 0, 9900},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("max_thread '") + c.maxThread + "' of " + std::to_string(c.maxThreads));
        theApp.MaxThreads = c.maxThreads;
        theApp.ThreadCount.Set(c.maxThread);
        EXPECT_EQ(ValidateDocument(theApp), c.expected);
    }
    ExpectRow(9900, "最大スレッド数が不適切です。", 101);
}

TEST_F(ValidateDocumentTest, CompleteCasesAreValid) {
    for (const char* name : {"complete-pwr.dat", "complete-bwr.dat"}) {
        SCOPED_TRACE(name);
        Load(name);
        // plant_type reads 1 for the BWR file and 0 for the PWR one.
        EXPECT_EQ(document().plant.plant_type, std::string(name) == "complete-bwr.dat" ? 1 : 0);
        EXPECT_EQ(ValidateDocument(theApp), 0);
        // A valid case must also leave no "message" text on the recording UI.
        EXPECT_TRUE(ui_->Texts("message").empty());
    }
}

TEST_F(ValidateDocumentTest, ACompleteCaseSavedAndLoadedAgainStaysValid) {
    Load("complete-bwr.dat");
    test::ScratchFolder folder;
    const std::string path = folder.File("again.dat");
    ASSERT_TRUE(document().SaveInputFile(path));
    const std::string saved = test::ReadFile(path);
    // The saved file uses CRLF line endings and a space-padded key, and it keeps the weld_embe
    // category; reloading must then validate to 0.
    EXPECT_NE(saved.find("begin_crack           weld_embe\r\n"), std::string::npos);
    testing::internal::CaptureStdout();
    ASSERT_TRUE(document().LoadInputFile(path, 0));
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(ValidateDocument(theApp), 0);
}

TEST_F(ValidateDocumentTest, AFluenceMapWithoutTheCellKindsTheCracksNeedIsRefused) {
    Load("complete-pwr.dat");
    FluenceMap& map = document().neutron.Map;
    map.Path = "map.csv";
    auto entry = [](int id, int kind) {
        FluenceMapEntry e;
        e.Id = id;
        e.Kind = kind;
        e.Fluence = 1.0;
        e.Weight = 1.0;
        return e;
    };
    // Only the two weld cell kinds are present, so the crack categories needing base metal cells
    // make the check return 3112; Count is kept equal to the entry count.
    map.Entries = {entry(1, GirthWeldRegion), entry(2, AxialWeldRegion)};
    map.Count = 2;
    EXPECT_EQ(ValidateDocument(theApp), 3112);
    ExpectRow(3112, "照射量分布マップデータの内容が不適切です。", 109);

    map.Entries = {entry(1, BaseMetalRegion), entry(2, GirthWeldRegion), entry(3, AxialWeldRegion)};
    map.Count = 3;
    EXPECT_EQ(ValidateDocument(theApp), 0);
}

// A plain function pointer is enough because none of the edits captures anything.
struct OrderCase {
    const char* name;
    const char* file;
    void (*edit)(InputDocument&);
    int expected;
};

// Each row breaks two sections at once and expects the code of the one checked earlier, which
// fixes the order in which the sections are checked.
TEST_F(ValidateDocumentTest, SectionsAreCheckedInTheirFixedOrder) {
    const std::vector<OrderCase> cases = {
        {"geometry before weld lines", "complete-pwr.dat",
         [](InputDocument& d) {
             // The result 7 rather than girth width's 17, seen in the next row, shows that
             // geometry is checked before the weld lines.
             d.plant.girth_width.Set("0");
             d.plant.irradiation_temperature.Set("0");
         },
         7},
        {"weld lines before neutron", "complete-pwr.dat",
         [](InputDocument& d) {
             d.plant.girth_width.Set("0");
             d.neutron.neutron_irradiation.Reset(RandomVariableType::Normal);
         },
         17},
        {"neutron before events", "complete-pwr.dat",
         [](InputDocument& d) {
             d.neutron.plant_efpy.Set("0");
             d.events.Reset();
         },
         3103},
        {"events before materials", "complete-pwr.dat",
         [](InputDocument& d) {
             d.events.Reset();
             d.materials.base.temp_density.ResetTable();
         },
         2101},
        {"materials before residual stress", "complete-pwr.dat",
         [](InputDocument& d) {
             // Resetting the weld kia_param gives the materials code 3502, which wins over the
             // fault in the one-row residual stress table.
             d.materials.weld.kia_param[1].Reset(RandomVariableType::Real);
             d.residual.base_girth.ResetTable();
             d.residual.base_girth.AddRow(0, 10);
         },
         3502},
        {"residual stress before cracks", "complete-pwr.dat",
         [](InputDocument& d) {
             // An extra row on weld_axial is a residual stress fault, 2403, which wins over the
             // clad depth reset.
             d.residual.weld_axial.AddRow(0, 10);
             d.cracks.clad.crack_depth.Reset(RandomVariableType::Normal);
         },
         2403},
        {"cracks before the error limit", "complete-pwr.dat",
         [](InputDocument& d) {
             d.cracks.weld.aspect_ratio.Reset(RandomVariableType::Normal);
             // On its own 0.5 would be refused like 0.99 below; the weld aspect-ratio code 2553
             // wins.
             theApp.RtndtSettings.ErrorLimit.Set("0.5");
         },
         2553},
        {"error limit below 1", "complete-pwr.dat", [](InputDocument&) { theApp.RtndtSettings.ErrorLimit.Set("0.99"); }, 3306},
        {"error limit 1", "complete-pwr.dat", [](InputDocument&) { theApp.RtndtSettings.ErrorLimit.Set("1"); }, 0},
        {"error limit undefined", "complete-pwr.dat", [](InputDocument&) { theApp.RtndtSettings.ErrorLimit.Set(""); }, 0},
        {"no material sample", "complete-pwr.dat", [](InputDocument& d) { d.materials.max_sample.Set("0"); }, 3310},
        {"zero density", "complete-pwr.dat", [](InputDocument& d) { d.materials.clad.temp_density.ParseRow("100 --"); }, 200},
        {"map in use and no years", "complete-pwr.dat",
         [](InputDocument& d) {
             // A map in use, with Path and Count set, does not exempt plant_efpy: zero years still
             // gives 3103.
             d.neutron.Map.Path = "map.csv";
             d.neutron.Map.Count = 12;
             d.neutron.plant_efpy.Set("0");
         },
         3103},
        {"outer crack fault ignored in PWR", "complete-pwr.dat",
         [](InputDocument& d) { d.cracks.weld_embe.crack_depth.Reset(RandomVariableType::Normal); }, 0},
        {"outer crack fault counts in BWR", "complete-bwr.dat",
         [](InputDocument& d) { d.cracks.weld_embe.crack_depth.Reset(RandomVariableType::Normal); }, 2621},
        {"empty VFLAW table has a message", "complete-bwr.dat",
         [](InputDocument& d) { d.cracks.base_embe.vflaw.Path = "base_embe.csv"; }, 2617},
    };
    for (const OrderCase& c : cases) {
        SCOPED_TRACE(c.name);
        Load(c.file);
        // The file is reloaded for each case so edits never pile up, and the unedited load must
        // pass, so the expected code comes from the edit alone.
        ASSERT_EQ(ValidateDocument(theApp), 0);
        c.edit(document());
        const int code = ValidateDocument(theApp);
        EXPECT_EQ(code, c.expected);
        // Code 0 means success and has no row, so only failures are looked up.
        if (code != 0) {
            EXPECT_NE(LookupValidationMessage(code), nullptr);
        }
    }
}

// The codes every validator of the case can give; each must have a message and a page.
TEST(ValidationCodes, EveryReturnableCodeHasARow) {
    std::vector<int> codes = {1, 2, 3, 4, 5, 6, 7, 14, 15, 16, 8, 9, 10, 11, 17, 18,  // plant
                              3100, 3101, 3102, 3103, 3112,                          // neutron
                              2100, 2101, 2201, 2203, 2300, 5400, 5401, 5402,         // events
                              2400, 2401, 2402, 2403,                                 // residual stress
                              3306, 3310, 3400, 3402, 3500, 3502, 9900};
    // Two materials use codes 100..107 and 300..307, and a third uses 200..205.
    for (int k = 0; k <= 7; ++k) codes.insert(codes.end(), {100 + k, 300 + k});
    for (int k = 0; k <= 5; ++k) codes.push_back(200 + k);
    for (int i = 0; i <= 11; ++i) codes.push_back(3200 + i);
    for (int i = 0; i <= 5; ++i) codes.push_back(3300 + i);
    // A category's codes are its codeBase plus fixed offsets; offsets 10 to 12 are added only for
    // categories whose positionUsed is set.
    for (const CrackCategory& category : kCrackCategories) {
        for (int offset : {1, 2, 3, 7, 8, 9, 13, 14, 15, 17}) codes.push_back(category.codeBase + offset);
        if (category.positionUsed)
            for (int offset : {10, 11, 12}) codes.push_back(category.codeBase + offset);
    }
    for (int code : codes) {
        SCOPED_TRACE(code);
        EXPECT_NE(LookupValidationMessage(code), nullptr);
    }
}

}  // namespace
}  // namespace vorlik
