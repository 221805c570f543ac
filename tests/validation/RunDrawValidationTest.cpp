// What a run must be able to carry through: no more material samples than its memory, result file and report
// hold, and no limited variable whose draws may all miss their limits (Get gives up after 100 attempts).
#include <gtest/gtest.h>

#include <functional>
#include <span>
#include <string>

#include "core/VorlikApp.h"
#include "model/PhysicalBounds.h"
#include "model/Validation.h"
#include "model/ValidationMessageTable.h"
#include "platform/RecordingUi.h"
#include "tests/TestSupport.h"

namespace vorlik {
namespace {

struct EditCase {
    const char* name;
    std::function<void(InputDocument&)> edit;
    int code;
};

// The valid PWR case of the validation data: 100 samples; clad, base and weld cracks of density Lognormal 0.5 1;
// Cu Normal 0.16 0.01 within 0.11..0.21 in both metals.
class RunDrawValidationTest : public testing::Test {
protected:
    void SetUp() override {
        savedMaxThreads_ = theApp.MaxThreads;
        theApp.MaxThreads = 8;
    }
    void TearDown() override {
        document().ResetDocument(1);
        document().ResetDocument(0);
        theApp.MaxThreads = savedMaxThreads_;
    }
    static InputDocument& document() { return theApp.InputDocument; }
    static CrackData& Category(const char* token) { return *document().cracks.GetCrackData(token); }
    static void LoadValidCase() {
        testing::internal::CaptureStdout();
        ASSERT_TRUE(document().LoadInputFile(test::DataPath("validation/complete-pwr.dat"), 0));
        testing::internal::GetCapturedStdout();
        ASSERT_EQ(ValidateDocument(theApp), 0);
    }
    void ExpectEachCode(std::span<const EditCase> cases) {
        for (const EditCase& c : cases) {
            SCOPED_TRACE(c.name);
            LoadValidCase();
            c.edit(document());
            EXPECT_EQ(ValidateDocument(theApp), c.code);
        }
    }
    static void ExpectRow(int code, const char* text, int page) {
        const ValidationMessage* row = LookupValidationMessage(code);
        ASSERT_NE(row, nullptr) << code;
        EXPECT_STREQ(row->Text, text);
        EXPECT_EQ(row->PageId, page);
    }
    ScopedRecordingUi ui_;
    int savedMaxThreads_ = 0;
};

// With crack densities of 1e-12 (no cracks to speak of) a million samples pass and one more is refused by the item
// that holds max_sample, before the crack count is looked at.
TEST_F(RunDrawValidationTest, TheSampleCountIsBoundedAtAMillion) {
    EXPECT_EQ(kMaxSampleCount, 1000000);
    const auto sparse = [](const char* samples) {
        return [samples](InputDocument& d) {
            for (const char* token : {"clad", "base", "weld"}) Category(token).crack_density.Set("Fixed 1e-12 0");
            d.materials.max_sample.Set(samples);
        };
    };
    const EditCase cases[] = {
        {"1000000", sparse("1000000"), 0},
        {"1000001", sparse("1000001"), 3310},
        {"10000000", sparse("10000000"), 3310},
        {"2147483647", sparse("2147483647"), 3310},
        {"1", sparse("1"), 0},
        {"0", sparse("0"), 3310},
    };
    ExpectEachCode(cases);
    ExpectRow(3310, "最大サンプル数が不適切です。", 110);
}

}  // namespace
}  // namespace vorlik
