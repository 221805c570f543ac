#include <gtest/gtest.h>

#include <cmath>

#include "model/InputDocument.h"
#include "model/files/OutsideText.h"
#include "model/files/PascalInput.h"
#include "platform/NumberText.h"
#include "tests/TestSupport.h"

namespace vorlik {
namespace {

std::vector<std::string> FixtureLines(const std::string& name) {
    std::vector<std::string> lines;
    EXPECT_TRUE(ReadOutsideTextLines(test::DataPath("pascal/" + name), lines));
    return lines;
}

std::vector<double> TableXs(const XYTable& table) {
    std::vector<double> xs;
    for (int i = 0; i < table.Count; ++i) xs.push_back(table.XValues[static_cast<size_t>(i)].Get(-1));
    return xs;
}

std::vector<double> TableYs(const XYTable& table) {
    std::vector<double> ys;
    for (int i = 0; i < table.Count; ++i) ys.push_back(table.YValues[static_cast<size_t>(i)].Get(-1));
    return ys;
}

XYTable MakeTable(const std::vector<std::pair<double, double>>& rows) {
    XYTable table;
    for (const auto& row : rows) table.AddRow(row.first, row.second);
    return table;
}

TEST(PascalMode, LevelsAreCumulative) {
    struct Case {
        const char* mode;
        int inp, tmp, str;
    };
    const Case cases[] = {{"", 0, 0, 0}, {"inp", 1, 0, 0}, {"tmp", 1, 1, 0}, {"str", 1, 1, 1}, {"INP", 0, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        EXPECT_EQ(IsPascalMode(c.mode, "inp"), c.inp);
        EXPECT_EQ(IsPascalMode(c.mode, "tmp"), c.tmp);
        EXPECT_EQ(IsPascalMode(c.mode, "str"), c.str);
        EXPECT_EQ(IsPascalMode(c.mode, ""), 0);
        EXPECT_EQ(IsPascalMode(c.mode, "xyz"), 0);
    }
}

TEST(PascalMode, OnlyKnownModesAreTaken) {
    std::string mode = "inp";
    SetPascalMode(mode, "str");
    EXPECT_EQ(mode, "str");
    SetPascalMode(mode, "");
    SetPascalMode(mode, "Tmp");
    SetPascalMode(mode, "load_pascal_tmp");
    EXPECT_EQ(mode, "str");
    SetPascalMode(mode, "tmp");
    EXPECT_EQ(mode, "tmp");
    EXPECT_EQ(GetPascalTemperaturePath("/d/a.inp"), "/d/a.inp.tmp15");
    EXPECT_EQ(GetPascalStressPath("/d/a.inp"), "/d/a.inp.str15");
}

TEST(PascalInp, ReadsEveryBlockOfTheFixture) {
    PascalInp inp;
    ASSERT_EQ(ParsePascalInp(FixtureLines("cooldown.inp"), "cooldown.inp", inp), "");
    ASSERT_TRUE(inp.hasTitle);
    EXPECT_EQ(inp.title, "Small <LOCA> case 1");
    ASSERT_TRUE(inp.hasVessel);
    EXPECT_EQ(inp.wallThickness, 0.2255);
    EXPECT_EQ(inp.innerRadius, 2.2);
    EXPECT_EQ(inp.cladThickness, 0.0055);
    // Seven times over two lines; the sixth number of the first line is not a time.
    ASSERT_TRUE(inp.hasTimes);
    EXPECT_EQ(inp.times, (std::vector<double>{0, 10, 30, 60, 100, 200, 300}));
    // The lower-case comment between the count line and the rows is skipped.
    ASSERT_TRUE(inp.hasPressure);
    EXPECT_EQ(inp.pressure, (std::vector<std::array<double, 2>>{{0, 15.5}, {100, 7}, {300, 2}}));
    ASSERT_TRUE(inp.hasCoolant);
    EXPECT_EQ(inp.coolant, (std::vector<std::array<double, 3>>{{0, 288, 5000}, {100, 150, 8000}, {300, 60, 9000}}));
    ASSERT_TRUE(inp.hasThermal);
    EXPECT_EQ(inp.thermalBase, (std::vector<std::array<double, 4>>{{20, 7800, 450, 41}, {300, 7700, 530, 40}}));
    EXPECT_EQ(inp.thermalClad, (std::vector<std::array<double, 4>>{{20, 7900, 500, 15}, {300, 7800, 550, 18}}));
    ASSERT_TRUE(inp.hasMechanical);
    ASSERT_EQ(inp.mechanicalBase.size(), 2u);
    EXPECT_EQ(inp.mechanicalBase[1], (std::array<double, 6>{300, 0, 1.91e5, 0.3, 1.4e-5, 410}));
    ASSERT_EQ(inp.mechanicalClad.size(), 2u);
    EXPECT_EQ(inp.mechanicalClad[0], (std::array<double, 6>{20, 0, 1.95e5, 0.29, 1.6e-5, 250}));
    EXPECT_EQ(CheckPascalTimes(inp, "cooldown.inp"), "");
}

TEST(PascalInp, DExponentsReadOnlyInTheMaterialBlocks) {
    PascalInp inp;
    ASSERT_EQ(ParsePascalInp({"#MAHEAT", "1", "20 7.8D+03 1.5D+03 4.1D1", "0"}, "x.inp", inp), "");
    EXPECT_EQ(inp.thermalBase[0], (std::array<double, 4>{20, 7800, 1500, 41}));
    EXPECT_TRUE(inp.thermalClad.empty());
    // Elsewhere D is no exponent, and a field is a number only as a whole: the line is refused, never read
    // as the 1.5 in front of the D.
    EXPECT_EQ(ParsePascalInp({"#PRESPT", "1", "1.5D+01 2.0D+00"}, "x.inp", inp),
              "致命：PASCAL ファイル x.inp の 3 行目の数値が不正です。");
    EXPECT_TRUE(inp.pressure.empty());
}

TEST(PascalInp, BlocksInAnyOrderAndUnknownLinesIgnored) {
    PascalInp inp;
    const std::vector<std::string> lines = {"some text outside", "#PRESPT", "  2", "0 1", "5 2",
                                            "   #TITLE   ",      "A <B> C", "#VESSEL", "1 2 3 4 0.5",
                                            "c the end"};
    ASSERT_EQ(ParsePascalInp(lines, "x.inp", inp), "");
    EXPECT_EQ(inp.title, "A <B> C");
    EXPECT_EQ(MakeName(inp.title), "A_[B]_C");
    EXPECT_EQ(inp.pressure.size(), 2u);
    EXPECT_TRUE(inp.hasVessel);
    EXPECT_FALSE(inp.hasTimes);
    EXPECT_FALSE(inp.hasCoolant);
    EXPECT_EQ(CheckPascalTimes(inp, "x.inp"), "致命：PASCAL ファイル x.inp に #TRANS ブロックがありません。");
}

TEST(PascalInp, TitleTakesTheNextLineWhateverItHolds) {
    PascalInp inp;
    ASSERT_EQ(ParsePascalInp({"#TITLE", "C  comment-like title "}, "x.inp", inp), "");
    EXPECT_EQ(inp.title, "C  comment-like title ");
}

TEST(PascalInp, CountsOfZeroOrLessReadNoRows) {
    PascalInp inp;
    ASSERT_EQ(ParsePascalInp({"#PTEMPT", "0", "#PRESPT", "-3", "#TRANS", "x", "0"}, "x.inp", inp), "");
    EXPECT_TRUE(inp.hasCoolant);
    EXPECT_TRUE(inp.coolant.empty());
    EXPECT_TRUE(inp.pressure.empty());
    EXPECT_TRUE(inp.times.empty());
    EXPECT_EQ(CheckPascalTimes(inp, "x.inp"), "致命：PASCAL ファイル x.inp の #TRANS に時刻がありません。");
}

TEST(PascalInp, DamagedFilesAreRefused) {
    struct Case {
        std::vector<std::string> lines;
        const char* message;
    };
    const Case cases[] = {
        // A count beyond the rows given must not read the next block as rows.
        {{"#PRESPT", "3", "0 1", "5 2", "#VESSEL", "1 2 3 4 5"},
         "致命：PASCAL ファイル d.inp の #PRESPT ブロックが途中で終わっています。"},
        {{"#TRANS", "1 0 0", "9", "0 1 2 3 4", "5 6"}, "致命：PASCAL ファイル d.inp の #TRANS ブロックが途中で終わっています。"},
        {{"#MAHEAT", "1", "20 7800 450 41"}, "致命：PASCAL ファイル d.inp の #MAHEAT ブロックが途中で終わっています。"},
        {{"#TITLE"}, "致命：PASCAL ファイル d.inp の #TITLE ブロックが途中で終わっています。"},
        {{"#VESSEL"}, "致命：PASCAL ファイル d.inp の #VESSEL ブロックが途中で終わっています。"},
        {{"C", "#VESSEL", "0.2255 2.2 0 0"}, "致命：PASCAL ファイル d.inp の 3 行目の項目が足りません。"},
        {{"#PTEMPT", "1", "0 288"}, "致命：PASCAL ファイル d.inp の 3 行目の項目が足りません。"},
        {{"#MASTRS", "1", "", "20 0 2e5 0.3 1e-5"}, "致命：PASCAL ファイル d.inp の 4 行目の項目が足りません。"},
        {{"#PRESPT", "1", "0 1e999"}, "致命：PASCAL ファイル d.inp の 3 行目の数値が不正です。"},
        {{"#PRESPT", "99999999999", "0 1"}, "致命：PASCAL ファイル d.inp の 2 行目の数値が不正です。"},
        // A field is a number only as a whole.
        {{"#PRESPT", "1", std::string("0 15") + '\0' + ".5"}, "致命：PASCAL ファイル d.inp の 3 行目の数値が不正です。"},
        {{"#PRESPT", "2x", "0 1", "5 2"}, "致命：PASCAL ファイル d.inp の 2 行目の数値が不正です。"},
        {{"#VESSEL", "0.2255 2.2m 0 0 0.0055"}, "致命：PASCAL ファイル d.inp の 2 行目の数値が不正です。"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        PascalInp inp;
        EXPECT_EQ(ParsePascalInp(c.lines, "d.inp", inp), c.message);
        EXPECT_FALSE(inp.hasPressure || inp.hasTimes || inp.hasVessel || inp.hasTitle || inp.hasThermal);
    }
}

TEST(PascalInp, TimesMustRise) {
    PascalInp inp;
    inp.hasTimes = true;
    inp.times = {0, 10, 10};
    EXPECT_EQ(CheckPascalTimes(inp, "t.inp"), "致命：PASCAL ファイル t.inp の #TRANS の時刻が昇順ではありません。");
    inp.times = {0, 10, 5};
    EXPECT_EQ(CheckPascalTimes(inp, "t.inp"), "致命：PASCAL ファイル t.inp の #TRANS の時刻が昇順ではありません。");
    inp.times = {5};
    EXPECT_EQ(CheckPascalTimes(inp, "t.inp"), "");
}

TEST(PascalInp, VesselGivesMillimetresFromTheWettedSurface) {
    PascalInp inp;
    ASSERT_EQ(ParsePascalInp({"#VESSEL", "0.2255 2.2 0 0 0.0055"}, "v.inp", inp), "");
    PlantData plant;
    plant.SetDefaults();
    ApplyPascalVessel(inp, plant);
    EXPECT_EQ(plant.body_radius.Get(-1), 2205.5);
    EXPECT_EQ(plant.base_thickness.Get(-1), 220.0);  // through "%g", so no trace of rounding remains
    EXPECT_EQ(plant.clad_thickness.Get(-1), 5.5);

    PlantData untouched;
    untouched.SetDefaults();
    const double radius = untouched.body_radius.Get(-1);
    ApplyPascalVessel(PascalInp(), untouched);
    EXPECT_EQ(untouched.body_radius.Get(-1), radius);
}

TEST(PascalInp, ChangesTheCaseToOneTransient) {
    InputDocument document;
    document.ResetDocument(0);
    for (const char* name : {"first", "second", "third"}) {
        TransientEvent* event = document.events.InsertEvent(document.events.GetCount());
        ASSERT_NE(event, nullptr);
        event->event_name = name;
        event->time_pressure.AddRow(0, 1);
    }
    document.materials.base.temp_yield.AddRow(0, 1);
    PascalInp inp;
    ASSERT_EQ(ParsePascalInp(FixtureLines("cooldown.inp"), "cooldown.inp", inp), "");
    ASSERT_TRUE(ApplyPascalTransient(inp, document.events));
    ApplyPascalMaterials(inp, document.materials);

    ASSERT_EQ(document.events.GetCount(), 1);
    const TransientEvent& event = *document.events.GetEvent(0);
    EXPECT_EQ(event.event_name, "Small_[LOCA]_case_1");
    EXPECT_EQ(TableXs(event.time_pressure), (std::vector<double>{0, 100, 300}));
    EXPECT_EQ(TableYs(event.time_pressure), (std::vector<double>{15.5, 7, 2}));
    EXPECT_EQ(TableYs(event.time_temperature), (std::vector<double>{288, 150, 60}));
    EXPECT_EQ(TableYs(event.time_transfer), (std::vector<double>{5000, 8000, 9000}));
    EXPECT_EQ(TableXs(event.time_transfer), (std::vector<double>{0, 100, 300}));

    const MaterialSet& m = document.materials;
    for (const MaterialData* metal : {&m.base, &m.weld}) {
        EXPECT_EQ(TableXs(metal->temp_density), (std::vector<double>{20, 300}));
        EXPECT_EQ(TableYs(metal->temp_density), (std::vector<double>{7800, 7700}));
        EXPECT_EQ(TableYs(metal->temp_heat), (std::vector<double>{450, 530}));
        EXPECT_EQ(TableYs(metal->temp_conductivity), (std::vector<double>{41, 40}));
        EXPECT_EQ(TableYs(metal->temp_elastic), (std::vector<double>{2.06e5, 1.91e5}));
        EXPECT_EQ(TableYs(metal->temp_poisson), (std::vector<double>{0.3, 0.3}));
        EXPECT_EQ(TableYs(metal->temp_expansion), (std::vector<double>{1.2e-5, 1.4e-5}));
        EXPECT_EQ(TableYs(metal->temp_yield), (std::vector<double>{450, 410}));
        EXPECT_EQ(TableYs(metal->temp_tensile), (std::vector<double>{450, 410}));
    }
    EXPECT_EQ(TableYs(m.clad.temp_density), (std::vector<double>{7900, 7800}));
    EXPECT_EQ(TableYs(m.clad.temp_conductivity), (std::vector<double>{15, 18}));
    EXPECT_EQ(TableXs(m.clad.temp_elastic), (std::vector<double>{20, 300}));
    EXPECT_EQ(TableYs(m.clad.temp_tensile), (std::vector<double>{250, 200}));
    EXPECT_EQ(ValidatePascalMaterials(m), 0);
}

TEST(PascalInp, TitleNamesTheTransientAsTheCaseStoresNames) {
    InputDocument document;
    document.ResetDocument(0);
    document.events.InsertEvent(0)->event_name = "old";
    PascalInp inp;
    ASSERT_EQ(ParsePascalInp({"#TITLE", "A <B> C"}, "x.inp", inp), "");
    ASSERT_TRUE(ApplyPascalTransient(inp, document.events));
    EXPECT_EQ(document.events.GetEvent(0)->event_name, "A_[B]_C");
}

TEST(PascalInp, MissingBlocksLeaveTheCase) {
    InputDocument document;
    document.ResetDocument(0);
    TransientEvent* event = document.events.InsertEvent(0);
    event->event_name = "kept";
    event->time_pressure.AddRow(0, 17);
    document.materials.clad.temp_density.AddRow(0, 7000);
    PascalInp inp;
    ASSERT_EQ(ParsePascalInp({"#TRANS", "x", "2", "0 10"}, "x.inp", inp), "");
    ASSERT_TRUE(ApplyPascalTransient(inp, document.events));
    ApplyPascalMaterials(inp, document.materials);
    EXPECT_EQ(document.events.GetEvent(0)->event_name, "kept");
    EXPECT_EQ(TableYs(document.events.GetEvent(0)->time_pressure), (std::vector<double>{17}));
    EXPECT_EQ(TableYs(document.materials.clad.temp_density), (std::vector<double>{7000}));
}

TEST(PascalInp, ACaseWithoutTransientIsNotChanged) {
    InputDocument document;
    document.ResetDocument(0);
    ASSERT_EQ(document.events.GetCount(), 0);
    document.materials.base.temp_density.AddRow(0, 7000);
    PascalInp inp;
    ASSERT_EQ(ParsePascalInp(FixtureLines("cooldown.inp"), "cooldown.inp", inp), "");
    EXPECT_FALSE(ApplyPascalTransient(inp, document.events));
    EXPECT_EQ(TableYs(document.materials.base.temp_density), (std::vector<double>{7000}));
}

TEST(PascalInp, MaterialTablesPassTheChecksOfTypedOnes) {
    struct Case {
        std::vector<std::string> lines;
        int code;
    };
    const std::string good = "20 7800 450 41";
    const std::string hot = "300 7700 530 40";
    const Case cases[] = {
        {{"#MAHEAT", "2", good, hot, "2", good, hot}, 0},
        {{"#MAHEAT", "1", good, "2", good, hot}, 100},
        {{"#MAHEAT", "2", good, "300 0 530 40", "2", good, hot}, 100},
        {{"#MAHEAT", "2", good, hot, "2", good, "300 7700 530 -1"}, 202},
        {{"#MASTRS", "2", "20 0 2e5 0.3 1e-5 450", "300 0 2e5 0.3 1e-5 400", "1", "20 0 2e5 0.3 1e-5 250"}, 203},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        InputDocument document;
        document.ResetDocument(0);
        PascalInp fixture;
        ASSERT_EQ(ParsePascalInp(FixtureLines("cooldown.inp"), "cooldown.inp", fixture), "");
        ApplyPascalMaterials(fixture, document.materials);
        PascalInp inp;
        ASSERT_EQ(ParsePascalInp(c.lines, "m.inp", inp), "");
        ApplyPascalMaterials(inp, document.materials);
        EXPECT_EQ(ValidatePascalMaterials(document.materials), c.code);
    }
}

TEST(PascalSplit, LongGapsThenTemperatureChanges) {
    XYTable flat = MakeTable({{0, 100}, {1000, 100}});
    struct Case {
        std::vector<double> times;
        std::vector<double> expected;
    };
    const Case cases[] = {
        {{0, 100}, {0, 100.0 / 6, 200.0 / 6, 300.0 / 6, 400.0 / 6, 500.0 / 6, 100}},
        {{0, 19}, {0, 19}},
        {{5, 25}, {5, 15, 25}},
        {{0}, {0}},
        {{}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.times.size());
        std::vector<double> times = c.times;
        SplitPascalTimeSteps(times, flat);
        ASSERT_EQ(times.size(), c.expected.size());
        for (size_t k = 0; k < times.size(); ++k) EXPECT_DOUBLE_EQ(times[k], c.expected[k]);
    }
    // At most 20 parts, however long or enormous the gap.
    for (double gap : {380.0, 5000.0, 1e300}) {
        std::vector<double> times = {0, gap};
        SplitPascalTimeSteps(times, flat);
        EXPECT_EQ(times.size(), 21u);
    }
}

TEST(PascalSplit, TemperatureChangeCutsShortGaps) {
    // 3 degrees over a 10 s gap: 7 parts; 0.4 degree over the next: whole.
    XYTable coolant = MakeTable({{0, 290}, {10, 287}, {20, 286.6}});
    std::vector<double> times = {0, 10, 20};
    SplitPascalTimeSteps(times, coolant);
    ASSERT_EQ(times.size(), 9u);
    for (int k = 0; k <= 7; ++k) EXPECT_DOUBLE_EQ(times[static_cast<size_t>(k)], k * 10.0 / 7);
    EXPECT_EQ(times[8], 20.0);

    // A fall of 30 degrees is capped at 20 parts.
    XYTable steep = MakeTable({{0, 290}, {10, 260}});
    times = {0, 10};
    SplitPascalTimeSteps(times, steep);
    EXPECT_EQ(times.size(), 21u);
}

TEST(PascalSplit, SecondPassWorksOnTheFirstPassResult) {
    // 30 s gap: halved by time; each half sees a 3 degree change and is cut into 7.
    XYTable coolant = MakeTable({{0, 100}, {30, 94}});
    std::vector<double> times = {0, 30};
    SplitPascalTimeSteps(times, coolant);
    ASSERT_EQ(times.size(), 15u);
    for (size_t k = 0; k < times.size(); ++k) EXPECT_NEAR(times[k], 30.0 * static_cast<double>(k) / 14, 1e-12);
}

TEST(PascalMesh, FirstBlockOfTheTemperatureOutput) {
    PascalMesh mesh;
    ASSERT_EQ(ReadPascalMesh(FixtureLines("cooldown.inp.tmp15"), "t", 5.5, 220.0, mesh), "");
    EXPECT_EQ(mesh.cladDivision, 3);
    EXPECT_EQ(mesh.baseDivision, 8);
    ASSERT_EQ(mesh.nodeX.size(), 12u);
    EXPECT_EQ(mesh.nodeX[0], -5.5);
    EXPECT_NEAR(mesh.nodeX[1], -3.667, 1e-9);
    EXPECT_EQ(mesh.nodeX[3], 0.0);
    EXPECT_NEAR(mesh.nodeX[4], 27.5, 1e-9);
    EXPECT_EQ(mesh.nodeX[11], 220.0);

    PlantData plant;
    plant.SetDefaults();
    ApplyPascalDivisions(mesh, plant);
    EXPECT_EQ(plant.clad_division.GetInteger(), 3);
    EXPECT_EQ(plant.base_division.GetInteger(), 8);
    EXPECT_EQ(plant.GetNodeCount(), 12);
}

TEST(PascalMesh, FirstLineSkippedCommentsSkippedEmptyLineEnds) {
    PascalMesh mesh;
    const std::vector<std::string> lines = {"0.5 999", "0.0 1", "c note", "0.001 1", "0.002 1", "0.01 1",
                                            "0.02 1", "   ",   "0.03 1"};
    ASSERT_EQ(ReadPascalMesh(lines, "t", 2.0, 18.0, mesh), "");
    EXPECT_EQ(mesh.nodeX, (std::vector<double>{-2, -1, 0, 8, 18}));
    EXPECT_EQ(mesh.cladDivision, 2);
    EXPECT_EQ(mesh.baseDivision, 2);
}

TEST(PascalMesh, AtMostOneHundredNodes) {
    // Cladding of 1 mm in two divisions, then 1 mm steps into the base metal.
    auto lines = [](int nodes) {
        std::vector<std::string> out = {"C header", "0.0", "0.0005", "0.001"};
        for (int k = 3; k < nodes; ++k) out.push_back(CFormat("%.4f", 0.001 * (k - 1)));
        return out;
    };
    PascalMesh mesh;
    ASSERT_EQ(ReadPascalMesh(lines(100), "t", 1.0, 99.0, mesh), "");
    EXPECT_EQ(mesh.nodeX.size(), 100u);
    EXPECT_EQ(mesh.cladDivision + mesh.baseDivision + 1, 100);
    EXPECT_EQ(ReadPascalMesh(lines(101), "t", 1.0, 100.0, mesh),
              "致命：PASCAL ファイル t の節点数が 100 を超えています。");
    EXPECT_TRUE(mesh.nodeX.empty());
}

TEST(PascalMesh, NodesOutOfWallOrderAreRefused) {
    struct Case {
        std::vector<std::string> lines;
        const char* message;
    };
    const Case cases[] = {
        {{"C"}, "致命：PASCAL ファイル t の節点が内表面から始まっていません。"},
        {{"C", "", "0.0"}, "致命：PASCAL ファイル t の節点が内表面から始まっていません。"},
        {{"C", "0.01", "0.0", "0.002"}, "致命：PASCAL ファイル t の節点が内表面から始まっていません。"},
        {{"C", "0.0", "0.002", "0.001", "0.01"}, "致命：PASCAL ファイル t の節点が板厚方向の順に並んでいません。"},
        {{"C", "0.0", "0.001", "0.002", "0.01", "0.008", "0.02"},
         "致命：PASCAL ファイル t の節点が板厚方向の順に並んでいません。"},
        {{"C", "0.0", "0.0", "0.002", "0.01", "0.02"}, "致命：PASCAL ファイル t の節点が板厚方向の順に並んでいません。"},
        {{"C", "0.0", "0.002", "nan"}, "致命：PASCAL ファイル t の 4 行目の数値が不正です。"},
        {{"C", "0.0", "0.002", "0.01x"}, "致命：PASCAL ファイル t の 4 行目の数値が不正です。"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        PascalMesh mesh;
        EXPECT_EQ(ReadPascalMesh(c.lines, "t", 2.0, 18.0, mesh), c.message);
        EXPECT_TRUE(mesh.nodeX.empty());
    }
}

}  // namespace
}  // namespace vorlik
