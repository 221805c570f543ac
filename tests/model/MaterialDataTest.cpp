#include <gtest/gtest.h>

#include <cmath>

#include "model/MaterialData.h"
#include "platform/RecordingUi.h"

namespace vorlik {
namespace {

class MaterialTest : public ::testing::Test {
protected:
    void SetUp() override { set.SetDefaults(); }
    void Read(const std::string& token, const std::string& lines) {
        KeywordReader in = KeywordReader::FromText(lines);
        MaterialData* material = set.GetMaterial(token);
        ASSERT_NE(material, nullptr);
        material->ReadBlock(in, material == &set.base ? &set.max_sample : nullptr);
    }
    std::string Write() {
        KeywordWriter out;
        set.WriteBlock(out);
        return out.Text();
    }
    MaterialSet set;
};

TEST_F(MaterialTest, ResetSetWritesOnlyTheFrameAndTheSwitches) {
    EXPECT_EQ(Write(),
              "begin_material        base\n"
              "  wps_model             on\n"
              "  ace_model             on\n"
              "  point2                on\n"
              "end_material\n"
              "begin_material        clad\n"
              "end_material\n"
              "begin_material        weld\n"
              "end_material\n");
    EXPECT_EQ(set.base.cu_content.Type, RandomVariableType::Normal);
    EXPECT_EQ(set.base.ref_temperature.Type, RandomVariableType::Real);
    EXPECT_EQ(set.max_sample.Type, RandomVariableType::Integer);
    EXPECT_FALSE(set.max_sample.IsDefined());
}

TEST_F(MaterialTest, BaseBlockRoundTripsEveryKind) {
    const std::string block =
        "  temp_density          20 7857\n"
        "  temp_density          100 7830\n"
        "  temp_density         300\n"
        "  temp_heat             20 450\n"
        "  temp_conductivity     20 44.5\n"
        "  temp_expansion        20 1.15e-05\n"
        "  temp_elastic          20 206000\n"
        "  temp_poisson          20 0.3\n"
        "  temp_yield            20 345\n"
        "  temp_tensile          20 550\n"
        "  ref_temperature       20\n"
        "  cu_content            Normal 0.16 0.01\n"
        "  maximum_cu            0.21\n"
        "  minimum_cu            0.11\n"
        "  ni_content            Uniform 0.5 0.8\n"
        "  initial_rtndt         Table 2 0 -20 0.5 -10 0.5\n"
        "  kic_param0            19.35\n"
        "  kic_param1            8.335\n"
        "  kic_param3            1\n"
        "  kic_param8            4\n"
        "  kia_param0            19.35\n"
        "  kia_param4            0.18\n"
        "  wps_model             off\n"
        "  ace_model             on\n"
        "  point2                off\n"
        "  max_sample            1000\n";
    Read("base", block + "end_material\n");
    const std::string written = Write();
    EXPECT_EQ(written.substr(0, written.find("end_material\n")),
              "begin_material        base\n" + block);
    EXPECT_EQ(set.GetMaxSample(), 1000);
    EXPECT_DOUBLE_EQ(set.base.KicValues[1], 8.335);
    EXPECT_DOUBLE_EQ(set.base.KiaValues[4], 0.18);
    EXPECT_EQ(set.base.KicValues[2], 0.0);
}

TEST_F(MaterialTest, SwitchKeysAndValues) {
    Read("base", "wps_model On\nace_model off\nnopoint2\nend_material\n");
    EXPECT_EQ(set.base.WpsNotUsed, 0);
    EXPECT_EQ(set.base.AceNotUsed, 1);
    EXPECT_EQ(set.base.Point2NotUsed, 1);
    Read("base", "nowps\nend_material\n");
    EXPECT_EQ(set.base.WpsNotUsed, 1);
}

TEST_F(MaterialTest, MaxSampleCountsOnlyInTheBaseBlockAndKia5IsNoKey) {
    Read("base", "max_sample 100\nend_material\n");
    Read("weld", "max_sample 5\nkia_param5 3\nend_material\n");
    Read("clad", "max_sample 7\nend_material\n");
    EXPECT_EQ(set.GetMaxSample(), 100);
    EXPECT_FALSE(set.weld.kia_param[5].IsDefined());
}

TEST_F(MaterialTest, LimitLinesAreWrittenEvenWithoutTheVariable) {
    Read("weld", "maximum_cu 0.3\nminimum_ni 0.1\nmax_rtndt 10\nmaximum_cu\nend_material\n");
    EXPECT_EQ(Write().substr(Write().find("begin_material        weld")),
              "begin_material        weld\n"
              "  minimum_ni            0.1\n"
              "  max_rtndt             10\n"
              "end_material\n");
}

TEST_F(MaterialTest, SyncCopiesToughnessOfTheBaseThroughItsText) {
    Read("base", "kic_param0 13.18\nkic_param8 4.123456789\nkia_param2 0.5\nnoace\nend_material\n");
    Read("weld", "kic_param0 99\nkic_param9 5\nend_material\n");
    set.SyncToughnessParameters();
    for (const MaterialData* other : {&set.weld, &set.clad}) {
        EXPECT_EQ(other->kic_param[0].ToString("%g"), "13.18");
        EXPECT_DOUBLE_EQ(other->KicValues[0], 13.18);
        // The text carries every digit the file does, so the copy is the base's value exactly.
        EXPECT_EQ(other->kic_param[8].ToStoredString("%g"), "4.123456789");
        EXPECT_EQ(other->KicValues[8], 4.123456789);
        EXPECT_FALSE(other->kic_param[9].IsDefined());
        EXPECT_EQ(other->KicValues[9], 0.0);
        EXPECT_DOUBLE_EQ(other->KiaValues[2], 0.5);
        EXPECT_EQ(other->AceNotUsed, 1);
    }
}

// The copies are the base's values to the last bit, whatever digits a text of them would carry.
TEST_F(MaterialTest, SyncCopiesTheBaseValuesExactly) {
    Read("base", "kic_param0 13.18\nend_material\n");
    const double third = 1.0 / 3.0;
    const double sum = 0.1 + 0.2;  // 0.30000000000000004, six digits "0.3"
    const double tiny = std::nextafter(0.18, 1.0);
    MaterialData& base = set.base;
    base.kic_param[0].Value = third;
    base.kic_param[8].Value = sum;
    base.kic_param[8].Flags |= RandomVariableFlags::Defined;
    base.kia_param[4].Value = tiny;
    base.kia_param[4].Flags |= RandomVariableFlags::Defined;
    set.SyncToughnessParameters();
    for (const MaterialData* other : {&set.weld, &set.clad}) {
        EXPECT_EQ(other->kic_param[0].Value, third);
        EXPECT_EQ(other->KicValues[0], third);
        EXPECT_EQ(other->KicValues[8], sum);
        EXPECT_EQ(other->KiaValues[4], tiny);
        EXPECT_TRUE(other->kia_param[4].IsDefined());
        EXPECT_FALSE(other->kic_param[9].IsDefined());
        EXPECT_EQ(other->KicValues[9], 0.0);
    }
}

TEST_F(MaterialTest, PropertyCurvesHoldOnlyCompleteRowsAndAreRebuilt) {
    Read("base", "temp_density 20 7857\ntemp_density 60\ntemp_density 100 7830\ntemp_heat 20 450\n"
                 "end_material\n");
    set.base.BuildPropertyCurves();
    const Curve& density = set.base.PropertyCurves[0];
    ASSERT_EQ(density.Count, 2);
    EXPECT_EQ(density.XValues[1], 100.0);
    EXPECT_EQ(density.YValues[1], 7830.0);
    EXPECT_EQ(set.base.PropertyCurves[1].Count, 1);

    set.SetDefaults();
    Read("base", "temp_density 50 1\nend_material\n");
    set.base.BuildPropertyCurves();
    EXPECT_EQ(set.base.PropertyCurves[0].Count, 1);
    EXPECT_EQ(set.base.PropertyCurves[1].Count, 0);
}

TEST_F(MaterialTest, SamplesResizeTogether) {
    set.base.ResizeSamples(5);
    EXPECT_EQ(set.base.SampleCount, 5);
    EXPECT_EQ(set.base.FluxSamples.size(), 5u);
    EXPECT_EQ(set.base.InitialRtndtSamples.size(), 5u);
    set.base.SetDefaults();
    EXPECT_EQ(set.base.SampleCount, 0);
    EXPECT_TRUE(set.base.CuSamples.empty());
}

TEST_F(MaterialTest, MaxSampleOfTheUndefinedTypeIsFatalAndZero) {
    ScopedRecordingUi ui;
    EXPECT_EQ(set.GetMaxSample(), 0);
    EXPECT_TRUE(ui->Texts("message").empty());
    set.max_sample.Type = RandomVariableType::Undefined;
    EXPECT_EQ(set.GetMaxSample(), 0);
    EXPECT_EQ(ui->Texts("message"), std::vector<std::string>{"致命：確率変数が未定義です (GetInteger)"});
}

TEST_F(MaterialTest, UnknownTokenHasNoMaterial) {
    EXPECT_EQ(set.GetMaterial("steel"), nullptr);
    EXPECT_EQ(set.GetMaterial("Base"), nullptr);
}

}  // namespace
}  // namespace vorlik
