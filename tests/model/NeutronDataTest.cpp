#include <gtest/gtest.h>

#include "model/NeutronData.h"
#include "platform/RecordingUi.h"
#include "tests/TestSupport.h"

namespace vorlik {
namespace {

NeutronData ReadNeutron(const std::string& lines) {
    NeutronData neutron;
    neutron.SetDefaults();
    KeywordReader in = KeywordReader::FromText(lines);
    neutron.ReadBlock(in);
    return neutron;
}

TEST(NeutronData, BlockWithMapPathIsWrittenBackWithTheBlankBeforeTheLineEnd) {
    ScopedRecordingUi ui;
    test::ScratchFolder folder;
    const std::string map = folder.File("fluence map.csv");
    test::WriteFile(map, test::ReadFile(test::DataPath("files/pascal-map-3x3.csv")));
    const NeutronData neutron = ReadNeutron(
        "  neutron_irradiation Normal 0 0.917\n  plant_efpy 48\n"
        "  embrittlementmap_file " + map + " \nend_neutron\n");
    EXPECT_EQ(neutron.Map.Path, map);
    EXPECT_GT(neutron.Map.Count, 0);
    KeywordWriter out;
    neutron.WriteBlock(out);
    EXPECT_EQ(out.Text(),
              "begin_neutron\n"
              "  neutron_irradiation Normal 0 0.917\n"
              "  plant_efpy          48\n"
              "  embrittlementmap_file " + map + " \n"
              "end_neutron\n");
    EXPECT_TRUE(ui->Events().empty());
}

TEST(NeutronData, LimitsAreSeparateKeysAndAnEmptyValueClearsOne) {
    const NeutronData neutron = ReadNeutron(
        "neutron_irradiation Lognormal 0.5 0.2\nmax_irradiation 0.9\nmin_irradiation 0.1\n"
        "max_irradiation\nend_neutron\n");
    EXPECT_EQ(neutron.neutron_irradiation.GetMaxLimitString("%g"), "");
    KeywordWriter out;
    neutron.WriteBlock(out);
    EXPECT_EQ(out.Text(),
              "begin_neutron\n"
              "  neutron_irradiation Lognormal 0.5 0.2\n"
              "  min_irradiation     0.1\n"
              "end_neutron\n");
}

TEST(NeutronData, ValidationCodes) {
    ScopedRecordingUi ui;
    struct Case {
        const char* what;
        const char* lines;
        int code;
    };
    const Case cases[] = {
        {"nothing", "", 3100},
        {"incomplete", "neutron_irradiation Normal 0.5", 3100},
        {"limits reversed", "neutron_irradiation Normal 0.5 0.1\nmax_irradiation 0.2\nmin_irradiation 0.3\n"
                            "plant_efpy 48", 3101},
        {"limits equal", "neutron_irradiation Normal 0.5 0.1\nmax_irradiation 0.6\nmin_irradiation 0.6\n"
                         "plant_efpy 48", 3102},
        // A complete text whose parameter fails its check is held as given, and the check refuses it.
        {"bad deviation", "neutron_irradiation Normal 0.5 0\nplant_efpy 48", 3102},
        {"no efpy", "neutron_irradiation Normal 0.5 0.1", 3103},
        {"zero efpy", "neutron_irradiation Normal 0.5 0.1\nplant_efpy 0", 3103},
        {"valid", "neutron_irradiation Normal 0.5 0.1\nmax_irradiation 0.9\nmin_irradiation 0.1\n"
                  "plant_efpy 48", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(ReadNeutron(std::string(c.lines) + "\nend_neutron\n").Validate(), c.code);
    }
}

TEST(NeutronData, FailingCheckReportsItsMessageBeforeTheCode) {
    ScopedRecordingUi ui;
    NeutronData neutron = ReadNeutron("neutron_irradiation Normal 0.5 0.1\nplant_efpy 48\nend_neutron\n");
    neutron.neutron_irradiation.Param2 = 0.0;  // a bad deviation that Set kept
    EXPECT_EQ(neutron.Validate(), 3102);
    EXPECT_EQ(ui->Texts("message"), std::vector<std::string>{"標準偏差の値が不適切です。"});
}

TEST(NeutronData, MapPathWithoutEntriesGives3112WhateverTheVariables) {
    NeutronData neutron = ReadNeutron("end_neutron\n");
    neutron.Map.Path = "map.csv";
    EXPECT_EQ(neutron.Validate(), 3112);
}

TEST(NeutronData, MapThatCannotBeReadLeavesNoPath) {
    ScopedRecordingUi ui;
    test::ScratchFolder folder;
    const NeutronData neutron =
        ReadNeutron("embrittlementmap_file " + folder.File("none.csv") + "\nend_neutron\n");
    EXPECT_EQ(neutron.Map.Path, "");
    EXPECT_EQ(neutron.Validate(), 3100);
    EXPECT_FALSE(ui->Texts("message").empty());
}

TEST(NeutronData, MapWithEntriesStillNeedsEffectiveFullPowerYears) {
    NeutronData neutron = ReadNeutron("embrittlementmap_file " + test::DataPath("files/pascal-map-3x3.csv") +
                                      "\nend_neutron\n");
    ASSERT_GT(neutron.Map.Count, 0);
    EXPECT_EQ(neutron.Validate(), 3103);
    neutron.plant_efpy.Set("32");
    EXPECT_EQ(neutron.Validate(), 0);
}

}  // namespace
}  // namespace vorlik
