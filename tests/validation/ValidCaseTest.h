#pragma once
// The check's tests that change one item of the valid PWR case of the validation data (100 samples; clad, base
// and weld cracks of density Lognormal 0.5 1; Cu Normal 0.16 0.01 within 0.11..0.21 in both metals) and expect
// that item's code.
#include <gtest/gtest.h>

#include <functional>
#include <span>

#include "core/VorlikApp.h"
#include "model/Validation.h"
#include "model/ValidationMessageTable.h"
#include "platform/RecordingUi.h"
#include "tests/TestSupport.h"

namespace vorlik {

struct MutationCase {
    const char* name;
    std::function<void(InputDocument&)> mutate;
    int code;
};

class ValidCaseTest : public testing::Test {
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
    static void LoadValidCase() {
        testing::internal::CaptureStdout();
        ASSERT_TRUE(document().LoadInputFile(test::DataPath("validation/complete-pwr.dat"), 0));
        testing::internal::GetCapturedStdout();
        ASSERT_EQ(ValidateDocument(theApp), 0);
    }
    // Each case on the valid case: its change, then the check's code.
    static void ExpectEachCode(std::span<const MutationCase> cases) {
        for (const MutationCase& c : cases) {
            SCOPED_TRACE(c.name);
            LoadValidCase();
            c.mutate(document());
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

}  // namespace vorlik
