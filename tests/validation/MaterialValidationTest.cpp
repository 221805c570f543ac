/*
 * Tests material validation by building keyword text for the base, cladding and weld metals from
 * fixed line tables, applying per-material edits that drop or append lines, and reading each block
 * into a MaterialSet whose ValidateMaterialSet code is checked. The cases show that the code of
 * the first fault wins, with base table faults ahead of cladding and cladding ahead of weld. A
 * ScopedRecordingUi records the messages shown during validation. The mapping from base codes to
 * cladding and weld codes is checked directly.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/KeywordFile.h"
#include "model/MaterialData.h"
#include "model/MaterialValidation.h"
#include "model/ValidationMessageTable.h"
#include "platform/RecordingUi.h"

namespace vorlik {
namespace {

// Six temperature tables with two complete rows each; every material gets these, and they are all
// the cladding gets.
const std::vector<std::string> kTableLines = {
    "temp_density 20 7850",      "temp_density 300 7770",   "temp_heat 20 450",      "temp_heat 300 550",
    "temp_conductivity 20 40",   "temp_conductivity 300 38", "temp_expansion 20 1.1e-05",
    "temp_expansion 300 1.3e-05", "temp_elastic 20 206000",  "temp_elastic 300 191000", "temp_poisson 20 0.3",
    "temp_poisson 300 0.3",
};
// Strength tables, given to the base and weld metals only.
const std::vector<std::string> kStrengthLines = {"temp_yield 20 480", "temp_yield 300 430", "temp_tensile 20 620",
                                                 "temp_tensile 300 580"};
// Cu and RTndt are Normal with a nonzero spread; the Ni limits are absent here, so the Ni limit
// cases add both.
const std::vector<std::string> kChemistryLines = {
    "cu_content Normal 0.16 0.01", "maximum_cu 0.21",      "minimum_cu 0.11",
    "ni_content Normal 0.6 0.02",  "initial_rtndt Normal -20 9.4",
};
// The toughness cases each drop one of these keys to show which ones validation requires and which
// it lets go.
const std::vector<std::string> kToughnessLines = {
    "kic_param0 19.35", "kic_param1 8.335", "kic_param2 0.02254", "kic_param4 15.61", "kic_param5 50.132",
    "kic_param6 0.008",  "kic_param8 4",     "kic_param9 0.25",    "kic_param10 1",   "kia_param0 27.302",
    "kia_param1 69.962", "kia_param2 0.006057", "kia_param4 0.18",
};

// A material as the file gives it: the base and weld metals complete, the cladding with its six
// thermal and elastic tables only.
std::vector<std::string> MaterialLines(const std::string& token) {
    std::vector<std::string> lines = kTableLines;
    // The early return leaves the cladding without strengths, chemistry and toughness, which the
    // "cladding without strengths and chemistry" case expects to pass.
    if (token == "clad") return lines;
    for (const auto* group : {&kStrengthLines, &kChemistryLines, &kToughnessLines})
        lines.insert(lines.end(), group->begin(), group->end());
    return lines;
}

// One change to one material's block; a case may hold several edits, even for the same material.
struct Edit {
    std::string token;              // material the edit applies to
    std::vector<std::string> drop;  // lines dropped: exact text or a "key" / "key x" prefix
    std::vector<std::string> add;   // lines appended to the block
};

// A line matches a drop entry exactly or by the entry plus a space. So "temp_density 300" removes
// "temp_density 300 7770" but not "temp_density 3000 ...", and "kic_param1" does not remove
// "kic_param10".
bool Drops(const std::vector<std::string>& drop, const std::string& line) {
    for (const std::string& prefix : drop) {
        if (line == prefix || line.rfind(prefix + " ", 0) == 0) return true;
    }
    return false;
}

void Load(MaterialData& material, const std::string& token, const std::vector<Edit>& edits,
          RandomVariable* maxSample) {
    // Builds the block text for one material, then parses it into `material`.
    std::string text;
    std::vector<std::string> drop, add;
    // Edits for the same token are merged, so drops and adds from several edits all apply.
    for (const Edit& edit : edits) {
        if (edit.token != token) continue;
        drop.insert(drop.end(), edit.drop.begin(), edit.drop.end());
        add.insert(add.end(), edit.add.begin(), edit.add.end());
    }
    // Drops filter only the table lines; added lines are appended after them. A key can therefore
    // be dropped and given again with a different value, as in the reversed-limit and
    // row-without-y cases.
    for (const std::string& line : MaterialLines(token))
        if (!Drops(drop, line)) text += "  " + line + "\n";
    for (const std::string& line : add) text += "  " + line + "\n";
    text += "end_material\n";
    KeywordReader in = KeywordReader::FromText(text);
    // The material is reset before parsing, so only keys present in this text take effect.
    material.SetDefaults();
    material.ReadBlock(in, maxSample);
}

// The sample count is read from text as an Integer variable; an empty string leaves it without a
// value, which validation refuses with 3310. Base, cladding and weld are loaded in that order.
MaterialSet MakeMaterials(const std::vector<Edit>& edits, const std::string& maxSample = "1000") {
    MaterialSet materials;
    materials.max_sample.Reset(RandomVariableType::Integer);
    materials.max_sample.Set(maxSample);
    Load(materials.base, "base", edits, nullptr);
    Load(materials.clad, "clad", edits, nullptr);
    Load(materials.weld, "weld", edits, nullptr);
    return materials;
}

struct Case {
    const char* name;
    std::vector<Edit> edits;
    int expected;
};

// Each case builds a fresh set from the unedited tables plus its edits. The expected value is the
// code of the first fault found, so a base fault masks a later weld fault (105, not 300).
TEST(MaterialValidation, GivesTheCodeOfTheFirstFault) {
    ScopedRecordingUi ui;
    const std::vector<Case> cases = {
        {"complete", {}, 0},
        {"base density one complete row and one without y", {{"base", {"temp_density 300"}, {"temp_density 300"}}}, 100},
        {"base density two complete rows", {{"base", {"temp_density 300"}, {"temp_density 400 7700"}}}, 0},
        {"base tensile empty", {{"base", {"temp_tensile"}, {}}}, 107},
        {"cladding without strengths and chemistry", {}, 0},
        {"cladding specific heat single row", {{"clad", {"temp_heat 300"}, {}}}, 201},
        {"cladding poisson empty", {{"clad", {"temp_poisson"}, {}}}, 205},
        {"weld expansion single row", {{"weld", {"temp_expansion 20"}, {}}}, 303},
        {"weld yield empty", {{"weld", {"temp_yield"}, {}}}, 306},
        {"base Cu undefined", {{"base", {"cu_content"}, {}}}, 3200},
        {"base Cu limits reversed", {{"base", {}, {"cu_content Uniform 0.1 0.2", "maximum_cu 0.1", "minimum_cu 0.2"}}}, 3201},
        {"base Ni undefined", {{"base", {"ni_content"}, {}}}, 3203},
        {"base Ni limits reversed", {{"base", {}, {"maximum_ni 0.5", "minimum_ni 0.7"}}}, 3204},
        {"base Ni limits equal: past the limit test to the check", {{"base", {}, {"maximum_ni 0.6", "minimum_ni 0.6"}}}, 3205},
        {"base Cu Fixed with reversed limits", {{"base", {"cu_content", "maximum_cu", "minimum_cu"}, {"cu_content Fixed 0.16", "maximum_cu 0.1", "minimum_cu 0.2"}}}, 0},
        {"weld Cu undefined", {{"weld", {"cu_content"}, {}}}, 3206},
        {"weld Cu limits reversed", {{"weld", {"maximum_cu", "minimum_cu"}, {"maximum_cu 0.1", "minimum_cu 0.2"}}}, 3207},
        {"weld Ni undefined", {{"weld", {"ni_content"}, {}}}, 3209},
        {"weld Ni limits reversed", {{"weld", {}, {"maximum_ni 0.5", "minimum_ni 0.7"}}}, 3210},
        {"base RTndt undefined", {{"base", {"initial_rtndt"}, {}}}, 3300},
        {"base RTndt limits reversed", {{"base", {}, {"max_rtndt -30", "min_rtndt 0"}}}, 3301},
        {"weld RTndt undefined", {{"weld", {"initial_rtndt"}, {}}}, 3303},
        {"weld RTndt limits equal: past the limit test to the check", {{"weld", {}, {"max_rtndt 5", "min_rtndt 5"}}}, 3305},
        {"weld RTndt limits reversed", {{"weld", {}, {"max_rtndt 4", "min_rtndt 5"}}}, 3304},
        {"base without C2 and C3", {{"base", {"kic_param9", "kic_param10"}, {}}}, 0},
        {"base without C1", {{"base", {"kic_param8"}, {}}}, 3400},
        {"weld without B1", {{"weld", {"kic_param4"}, {}}}, 3402},
        {"base without sigma", {{"base", {"kia_param4"}, {}}}, 0},
        {"base without M3", {{"base", {"kia_param2"}, {}}}, 3500},
        {"weld without M1", {{"weld", {"kia_param0"}, {}}}, 3502},
        {"base fault before weld fault", {{"base", {"temp_poisson"}, {}}, {"weld", {"temp_density"}, {}}}, 105},
        {"cladding table fault before weld fault", {{"clad", {"temp_density"}, {}}, {"weld", {"temp_density"}, {}}}, 200},
    };
    // SCOPED_TRACE names the failing case, since every case runs inside the same test.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MaterialSet materials = MakeMaterials(c.edits);
        EXPECT_EQ(ValidateMaterialSet(materials), c.expected);
    }
}

// Check failures show the variable's own message before the code is returned; the code's message says the
// setting is unsuitable, never that it is missing.
TEST(MaterialValidation, CheckFailuresShowTheVariablesMessage) {
    // A spread of 0 in the added line is the only fault in each case; codeText, where given, is
    // the table text for the returned code.
    const struct {
        const char* name;
        Edit edit;
        int expected;
        const char* codeText;
    } cases[] = {
        {"base Cu", {"base", {}, {"cu_content Normal 0.16 0"}}, 3202, "母材 Cu 含有量の設定が不適切です。"},
        {"base Ni", {"base", {}, {"ni_content Normal 0.6 0"}}, 3205, "母材 Ni 含有量の設定が不適切です。"},
        {"weld Cu", {"weld", {}, {"cu_content Normal 0.16 0"}}, 3208, "溶接材 Cu 含有量の設定が不適切です。"},
        {"weld Ni", {"weld", {}, {"ni_content Normal 0.6 0"}}, 3211, "溶接材 Ni 含有量の設定が不適切です。"},
        {"base RTndt", {"base", {}, {"initial_rtndt Normal -20 0"}}, 3302, nullptr},
        {"weld RTndt", {"weld", {}, {"initial_rtndt Normal -20 0"}}, 3305, nullptr},
    };
    // Each case gets its own recording UI, so messages.back() can only come from this case's
    // validation.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScopedRecordingUi ui;
        MaterialSet materials = MakeMaterials({c.edit});
        EXPECT_EQ(ValidateMaterialSet(materials), c.expected);
        std::vector<std::string> messages = ui->Texts("message");
        ASSERT_FALSE(messages.empty());
        // The variable's own message is the last one shown, so it appears after any other message
        // and just before the code is returned.
        EXPECT_EQ(messages.back(), "標準偏差の値が不適切です。");
        // The RTndt cases check only the returned code and the variable's message, not a table
        // text.
        if (c.codeText) {
            ASSERT_NE(LookupValidationMessage(c.expected), nullptr);
            EXPECT_STREQ(LookupValidationMessage(c.expected)->Text, c.codeText);
        }
    }
}

// Empty, zero and negative sample counts all give 3310; one sample is already enough.
TEST(MaterialValidation, NeedsAtLeastOneMaterialSample) {
    ScopedRecordingUi ui;
    // Structured bindings over a pair list keep each text next to its expected code.
    for (const auto& [text, expected] : std::vector<std::pair<std::string, int>>{
             {"", 3310}, {"0", 3310}, {"-4", 3310}, {"1", 0}, {"1000", 0}}) {
        SCOPED_TRACE(text);
        EXPECT_EQ(ValidateMaterialSet(MakeMaterials({}, text)), expected);
    }
}

// A run divides by density, specific heat and conductivity; "--" reads as a value of 0.
TEST(MaterialValidation, RefusesDivisorTablesWithoutPositiveValues) {
    // A value of 0, a negative value, NaN or "--" in a density, specific heat or conductivity row
    // is refused. An expansion of 0 passes, and so does a row with no y value, which is not
    // counted as a value.
    ScopedRecordingUi ui;
    const std::vector<Case> cases = {
        {"base density --", {{"base", {}, {"temp_density 100 --"}}}, 100},
        {"base specific heat negative", {{"base", {}, {"temp_heat 100 -1"}}}, 101},
        {"base conductivity zero", {{"base", {}, {"temp_conductivity 100 0"}}}, 102},
        {"base conductivity not a number", {{"base", {}, {"temp_conductivity 100 nan"}}}, 102},
        {"cladding conductivity zero", {{"clad", {}, {"temp_conductivity 100 0"}}}, 202},
        {"weld density zero", {{"weld", {}, {"temp_density 100 0"}}}, 300},
        {"weld specific heat --", {{"weld", {}, {"temp_heat 100 --"}}}, 301},
        {"base expansion zero is allowed", {{"base", {}, {"temp_expansion 100 0"}}}, 0},
        {"base density row without y is not a value", {{"base", {}, {"temp_density 100"}}}, 0},
    };
    // Each case again starts from the complete tables, so only its added row can fail.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ValidateMaterialSet(MakeMaterials(c.edits)), c.expected);
    }
}

// Weld table codes are the base codes plus 200 (107 gives 307). Only the cladding's six tables,
// 100 to 105, map to 200 to 205; 106 and 107 give 0.
TEST(MaterialValidation, TranslatesCladdingAndWeldCodes) {
    for (int k = 0; k <= 7; ++k) {
        EXPECT_EQ(TranslateWeldCode(100 + k), 300 + k);
        EXPECT_EQ(TranslateCladCode(100 + k), k <= 5 ? 200 + k : 0);
    }
    // Chemistry codes shift by the size of each base block: 3202 becomes 3208, 3301 becomes 3304,
    // and 3400 and 3500 move by 2.
    for (int i = 0; i <= 5; ++i) EXPECT_EQ(TranslateWeldCode(3200 + i), 3206 + i);
    for (int i = 0; i <= 2; ++i) EXPECT_EQ(TranslateWeldCode(3300 + i), 3303 + i);
    EXPECT_EQ(TranslateWeldCode(3400), 3402);
    EXPECT_EQ(TranslateWeldCode(3500), 3502);
    EXPECT_EQ(TranslateWeldCode(0), 0);
    // The cladding carries no chemistry or toughness data, so none of these codes translates for
    // it.
    for (int code : {0, 3200, 3300, 3400, 3500}) EXPECT_EQ(TranslateCladCode(code), 0);
}

}  // namespace
}  // namespace vorlik
