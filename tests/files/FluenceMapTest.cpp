/*
 * Checks FluenceMap, which reads a PASCAL grid (.csv) or a FAVOR region list (.in) into entries
 * that each hold an id, a kind, a fluence, a weight and three links. Each weight is a share of its
 * kind's total area, so each kind's weights add up to 1. Weld entries link nearby entries, and
 * GetGoverningIndex picks the linked real entry with the highest fluence. Entries past Count are
 * vacant, and Capacity grows in steps of eight and far enough to hold any position a weld names. A
 * refused import leaves eight default entries and reports through the recording UI; a file that
 * cannot be opened is asked for again through a file dialog.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include <numeric>

#include "model/files/FluenceMap.h"
#include "platform/RecordingUi.h"
#include "tests/TestSupport.h"

namespace vorlik {
namespace {

using Links = std::array<int, 3>;

// Expected for refused contents and for a refused extension alike, each time as a changelog entry
// followed by the same message.
const std::string kBadMap = "照射量分布マップデータの内容が不適切です。";

// Sums Weight over the first Count entries of one kind. The tests expect 1.0 for each kind,
// because weights are shares of their kind's area.
double KindWeightSum(const FluenceMap& map, int kind) {
    double sum = 0.0;
    for (int k = 0; k < map.Count; ++k)
        if (map.Entries[k].Kind == kind) sum += map.Entries[k].Weight;
    return sum;
}

// A vacant entry has Id -1, base-metal kind, zero fluence and weight, and all three links pointing
// at its own position. Every entry from first up to Capacity must look like this.
void ExpectVacantFrom(const FluenceMap& map, int first) {
    for (int k = first; k < map.Capacity; ++k) {
        SCOPED_TRACE(k);
        const FluenceMapEntry& entry = map.Entries[k];
        EXPECT_EQ(entry.Id, -1);
        EXPECT_EQ(entry.Kind, BaseMetalRegion);
        EXPECT_EQ(entry.Fluence, 0.0);
        EXPECT_EQ(entry.Weight, 0.0);
        EXPECT_EQ(entry.Links, (Links{k, k, k}));
    }
}

TEST(FluenceMap, DefaultsHoldEightVacantEntries) {
    FluenceMap map;
    map.Path = "x.csv";
    // SetDefaults also clears Path, which is set just above to show that.
    map.SetDefaults();
    EXPECT_TRUE(map.Path.empty());
    EXPECT_EQ(map.Count, 0);
    EXPECT_EQ(map.Capacity, 8);
    ASSERT_EQ(map.Entries.size(), 8u);
    ExpectVacantFrom(map, 0);
}

TEST(FluenceMap, PascalSampleSizedMap) {
    ScopedRecordingUi ui;
    FluenceMap map;
    const std::string path = test::DataPath("files/pascal-map-92x10.csv");
    ASSERT_EQ(map.ImportFluenceMap(path), 0);
    EXPECT_EQ(map.Path, path);
    EXPECT_EQ(map.Count, 920);
    // For a PASCAL grid, Capacity is Count plus eight: 920 + 8 here, and 9 + 8 for the 3×3 map
    // below.
    EXPECT_EQ(map.Capacity, 928);
    ASSERT_EQ(map.Entries.size(), 928u);
    ExpectVacantFrom(map, 920);
    // A clean read records no UI events at all.
    EXPECT_TRUE(ui->Events().empty());

    // counts is indexed by Kind, whose values run from BaseMetalRegion to GirthWeldRegion within
    // 0..3.
    int counts[4] = {0, 0, 0, 0};
    for (int k = 0; k < map.Count; ++k) {
        EXPECT_EQ(map.Entries[k].Id, k + 1);
        ++counts[map.Entries[k].Kind];
    }
    // There is one girth-weld row of 92 cells and two axial-weld columns of 9 cells each; every
    // other cell is base metal.
    EXPECT_EQ(counts[GirthWeldRegion], 92);
    EXPECT_EQ(counts[AxialWeldRegion], 2 * 5 + 2 * 4);
    EXPECT_EQ(counts[BaseMetalRegion], 920 - 92 - 18);
    for (int kind = BaseMetalRegion; kind <= GirthWeldRegion; ++kind) {
        SCOPED_TRACE(kind);
        EXPECT_NEAR(KindWeightSum(map, kind), 1.0, 1e-12);
    }

    // Widths add up to 12,539 and heights to 4,432; the girth weld is the row of height 32; the axial
    // welds are 32 and 35 wide, five rows of 489 above the girth weld and 489, 489, 489, 488 below it.
    const double axialArea = (32.0 + 35.0) * (5 * 489.0) + (32.0 + 35.0) * (3 * 489.0 + 488.0);
    // The base area is the full width times the height without the girth row (4432 − 32 = 4400),
    // minus both axial columns.
    const double baseArea = 12539.0 * 4400.0 - axialArea;
    // Cell 0 is 141 wide, in a row 489 high.
    EXPECT_DOUBLE_EQ(map.Entries[0].Weight, 141.0 * 489.0 / baseArea);
    // All girth cells share height 32, so a girth weight reduces to width over total width: 141 /
    // 12539.
    EXPECT_DOUBLE_EQ(map.Entries[5 * 92].Weight, 141.0 / 12539.0);
    // Cell 10 is a 32-wide axial cell in the first row. Cell 9·92+80 is the 35-wide axial column
    // in the last row, which is 488 high.
    EXPECT_DOUBLE_EQ(map.Entries[10].Weight, 32.0 * 489.0 / axialArea);
    EXPECT_EQ(map.Entries[10].Kind, AxialWeldRegion);
    EXPECT_EQ(map.Entries[6 * 92 + 80].Kind, AxialWeldRegion);
    EXPECT_DOUBLE_EQ(map.Entries[9 * 92 + 80].Weight, 35.0 * 488.0 / axialArea);

    // Fluence: relative value times the maximum 7.
    EXPECT_DOUBLE_EQ(map.Entries[0].Fluence, 7.0);
    EXPECT_DOUBLE_EQ(map.Entries[1].Fluence, 0.5227 * 7.0);
}

TEST(FluenceMap, GirthWeldCellsLinkTheirGoverningNeighbours) {
    FluenceMap map;
    ASSERT_EQ(map.ImportFluenceMap(test::DataPath("files/pascal-map-3x3.csv")), 0);
    ASSERT_EQ(map.Count, 9);
    EXPECT_EQ(map.Capacity, 17);
    // Codes:  3 2 3 / 1 1 1 / 3 3 2.
    const int kinds[9] = {1, 2, 1, 3, 3, 3, 1, 1, 2};
    for (int k = 0; k < 9; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(map.Entries[k].Kind, kinds[k]);
        // The relative fluences 0.1 to 0.9, row by row, are multiplied by the sample's maximum of
        // 2.
        EXPECT_DOUBLE_EQ(map.Entries[k].Fluence, 0.2 * (k + 1));
        if (kinds[k] == BaseMetalRegion) {
            EXPECT_EQ(map.Entries[k].Links, (Links{k, k, k}));
        }
    }
    // Axial welds: right neighbour, then the left one twice (columns wrap).
    EXPECT_EQ(map.Entries[1].Links, (Links{2, 0, 0}));
    EXPECT_EQ(map.Entries[8].Links, (Links{6, 7, 7}));
    // Base metal above and below: the cell above, then the cell below twice.
    EXPECT_EQ(map.Entries[3].Links, (Links{0, 6, 6}));
    // Axial weld above: the cell below, then the two cells beside that weld.
    EXPECT_EQ(map.Entries[4].Links, (Links{7, 0, 2}));
    // Axial weld below: the cell above, then the two cells beside that weld (wrapping to column 0).
    EXPECT_EQ(map.Entries[5].Links, (Links{2, 7, 6}));

    // The governing index is the linked cell with the highest fluence. Cell 3 links 0 and 6, with
    // fluences 0.2 and 1.4, so it gets 6. Cell 4 links 7, 0 and 2, with fluences 1.6, 0.2 and 0.6,
    // so it gets 7. A base cell governs itself.
    EXPECT_EQ(map.GetGoverningIndex(3), 6);
    EXPECT_EQ(map.GetGoverningIndex(4), 7);
    EXPECT_EQ(map.GetGoverningIndex(5), 7);
    EXPECT_EQ(map.GetGoverningIndex(1), 2);
    EXPECT_EQ(map.GetGoverningIndex(8), 7);
    EXPECT_EQ(map.GetGoverningIndex(0), 0);
    // GetGoverningEntry returns a reference to the governing element of Entries itself.
    EXPECT_EQ(&map.GetGoverningEntry(5), &map.Entries[7]);

    // Each weight is the cell's area over its kind's total: 130 for base, 110 for axial and 120
    // for girth. Cell 8 holds 90 of the axial 110.
    EXPECT_DOUBLE_EQ(map.Entries[0].Weight, 10.0 / 130.0);
    EXPECT_DOUBLE_EQ(map.Entries[7].Weight, 60.0 / 130.0);
    EXPECT_DOUBLE_EQ(map.Entries[8].Weight, 90.0 / 110.0);
    EXPECT_DOUBLE_EQ(map.Entries[5].Weight, 60.0 / 120.0);
}

TEST(FluenceMap, GirthWeldInFirstRowWithAxialWeldWrappedAbove) {
    test::ScratchFolder folder;
    const std::string path = folder.File("first-row.csv");
    // Lines here end in a bare \n. The grid is 2 columns by 3 rows: a girth-weld row, a base row,
    // and an axial-weld row that wraps round to serve as the row above the first.
    test::WriteFile(path,
                    "NC,2\nNR,3\nx\n,5,5\n1,1,1\n1,3,3\n1,2,2\n\nstart\nmax,1\n,1,1\n,1,1\n,1,1\n");
    FluenceMap map;
    ASSERT_EQ(map.ImportFluenceMap(path), 0);
    // Because the weld above is axial, each girth cell links only the base cell below it.
    EXPECT_EQ(map.Entries[0].Links, (Links{2, 2, 2}));
    EXPECT_EQ(map.Entries[1].Links, (Links{3, 3, 3}));
    // Last row, axial welds in a two-column ring: both neighbours are the other cell.
    EXPECT_EQ(map.Entries[4].Links, (Links{5, 5, 5}));
}

TEST(FluenceMap, SingleRowGirthWeldLinksItself) {
    test::ScratchFolder folder;
    const std::string path = folder.File("one-row.csv");
    test::WriteFile(path, "NC,2\nNR,1\nx\n,5,5\n1,1,3\n\nstart\nmax,1\n,1,1\n");
    FluenceMap map;
    ASSERT_EQ(map.ImportFluenceMap(path), 0);
    // Below (wrapped) is the cell itself, a weld: no row before or after it.
    EXPECT_EQ(map.Entries[0].Links, (Links{0, 0, 0}));
    // With only its own links, the weld governs itself.
    EXPECT_EQ(map.GetGoverningIndex(0), 0);
}

TEST(FluenceMap, FavorRegionLines) {
    FluenceMap map;
    ASSERT_EQ(map.ImportFluenceMap(test::DataPath("files/favor-map.in")), 0);
    // Comments, other records (PLATE and pla included) and the type 3 region are skipped.
    ASSERT_EQ(map.Count, 5);
    EXPECT_EQ(map.Capacity, 8);
    // Ids keep the file's own numbering, so the skipped region leaves a gap.
    const int ids[5] = {1, 2, 3, 4, 6};
    const int kinds[5] = {1, 1, 2, 3, 3};
    const double fluences[5] = {1.5, 2.5, 0.8, 0.9, 0.7};
    // Weights are shared out within each kind: two base regions get 0.25 and 0.75, the one axial
    // region gets 1.0, and two girth regions get 0.25 and 0.75.
    const double weights[5] = {0.25, 0.75, 1.0, 0.25, 0.75};
    const Links links[5] = {{0, 0, 0}, {1, 1, 1}, {0, 1, 1}, {1, 0, 0}, {0, 1, 1}};
    for (int k = 0; k < 5; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(map.Entries[k].Id, ids[k]);
        EXPECT_EQ(map.Entries[k].Kind, kinds[k]);
        // FAVOR fluences are taken as written, which is why exact equality is used.
        EXPECT_EQ(map.Entries[k].Fluence, fluences[k]);
        EXPECT_DOUBLE_EQ(map.Entries[k].Weight, weights[k]);
        EXPECT_EQ(map.Entries[k].Links, links[k]);
    }
    ExpectVacantFrom(map, 5);
    // Both welds link entries 0 and 1, and entry 1 (fluence 2.5) beats entry 0 (fluence 1.5).
    EXPECT_EQ(map.GetGoverningIndex(2), 1);
    EXPECT_EQ(map.GetGoverningIndex(3), 1);
}

TEST(FluenceMap, FavorMapGrowsByEightAndForNamedPositions) {
    test::ScratchFolder folder;
    std::string text;
    for (int i = 0; i < 30; ++i) text += "* filler\n";
    // Nine base regions follow 30 comment lines, then a weld line names positions 20 and 3.
    for (int i = 0; i < 9; ++i) text += "1 0 0 x 1 a a a a a a a a a a a 1 0\n";
    text += "2 20 3 x 1 a a a a a a a a a a a 1 1\n";
    const std::string path = folder.File("grow.in");
    test::WriteFile(path, text);
    FluenceMap map;
    // Called directly, ReadFavorFluenceMap leaves Path empty; in these tests only ImportFluenceMap
    // records it.
    ASSERT_EQ(map.ReadFavorFluenceMap(path), 0);
    EXPECT_EQ(map.Count, 10);
    // 8, then 16 at the ninth region, then 28 for the position 20 named by the tenth.
    EXPECT_EQ(map.Capacity, 28);
    EXPECT_EQ(map.Entries.size(), 28u);
    // A weld line's second field becomes the first link, and its third field fills the other two.
    EXPECT_EQ(map.Entries[9].Links, (Links{20, 3, 3}));
    ExpectVacantFrom(map, 10);
    EXPECT_TRUE(map.Path.empty());
}

TEST(FluenceMap, VacantLinkNeverGoverns) {
    test::ScratchFolder folder;
    std::string text = "* a\n* b\n* c\n* d\n* e\n* f\n";
    text += "1 0 0 x 0 a a a a a a a a a a a 1 0\n";
    text += "2 7 0 x 0.5 a a a a a a a a a a a 1 1\n";
    const std::string path = folder.File("vacant.in");
    test::WriteFile(path, text);
    FluenceMap map;
    ASSERT_EQ(map.ImportFluenceMap(path), 0);
    // The weld names position 7, which lies past Count, so that link stays vacant.
    EXPECT_EQ(map.Entries[1].Links, (Links{7, 0, 0}));
    EXPECT_TRUE(map.Entries[7].IsVacant());
    // The vacant entry at position 7 has fluence 0 like entry 0; only the real region may govern.
    EXPECT_EQ(map.GetGoverningIndex(1), 0);

    // A weld whose every link is vacant governs itself.
    FluenceMap lonely;
    // lonely is built by hand as one girth weld whose links name only default vacant entries.
    lonely.Count = 1;
    lonely.Entries[0].Id = 1;
    lonely.Entries[0].Kind = GirthWeldRegion;
    lonely.Entries[0].Links = {3, 4, 5};
    EXPECT_EQ(lonely.GetGoverningIndex(0), 0);
}

TEST(FluenceMap, GoverningTiesKeepTheEarlierLink) {
    FluenceMap map;
    map.Count = 3;
    // All three entries share fluence 2.0, so only the order of links decides.
    for (int k = 0; k < 3; ++k) {
        map.Entries[k].Id = k + 1;
        map.Entries[k].Fluence = 2.0;
    }
    map.Entries[1].Kind = AxialWeldRegion;
    map.Entries[1].Links = {2, 0, 0};
    // The first link wins a tie: 2 for the axial weld, 0 for the girth weld.
    EXPECT_EQ(map.GetGoverningIndex(1), 2);
    map.Entries[1].Kind = GirthWeldRegion;
    map.Entries[1].Links = {0, 2, 2};
    EXPECT_EQ(map.GetGoverningIndex(1), 0);
    // An axial weld looks at two links only.
    map.Entries[0].Fluence = 1.0;
    map.Entries[1].Kind = AxialWeldRegion;
    map.Entries[1].Links = {0, 0, 2};
    // Link 2 has the higher fluence but sits in the third slot, which an axial weld ignores, so
    // entry 0 governs.
    EXPECT_EQ(map.GetGoverningIndex(1), 0);
}

TEST(FluenceMap, ExtensionChoosesTheReader) {
    test::ScratchFolder folder;
    // Upper-case extensions choose their reader the same way.
    const std::string favor = folder.File("MAP.IN");
    const std::string pascal = folder.File("MAP.CSV");
    test::WriteFile(favor, test::ReadFile(test::DataPath("files/favor-map.in")));
    test::WriteFile(pascal, test::ReadFile(test::DataPath("files/pascal-map-3x3.csv")));
    FluenceMap map;
    ASSERT_EQ(map.ImportFluenceMap(favor), 0);
    EXPECT_EQ(map.Count, 5);
    // A second import replaces the first, giving 9 entries rather than 5 + 9.
    ASSERT_EQ(map.ImportFluenceMap(pascal), 0);
    EXPECT_EQ(map.Count, 9);
}

TEST(FluenceMap, WrongExtensionIsRefusedWithTheMessage) {
    // Neither "in" without a dot nor ".inx" counts as .in, and an empty path is refused in the
    // same way.
    for (const char* path : {"map.txt", "", "in", "map.inx"}) {
        SCOPED_TRACE(path);
        ScopedRecordingUi ui;
        FluenceMap map;
        // A successful import comes first, to show that a refused one undoes it: Path empty, Count
        // 0, Capacity 8.
        ASSERT_EQ(map.ImportFluenceMap(test::DataPath("files/pascal-map-3x3.csv")), 0);
        EXPECT_EQ(map.ImportFluenceMap(path), kFluenceMapBadExtension);
        EXPECT_EQ(ui->Events(), (std::vector<RecordingUi::Event>{{"changelog", kBadMap}, {"message", kBadMap}}));
        EXPECT_TRUE(map.Path.empty());
        EXPECT_EQ(map.Count, 0);
        EXPECT_EQ(map.Capacity, 8);
    }
}

// A map file that cannot be read is reported as such, with its path and the cause, and asked for again; the
// contents message is for a file that was read.
TEST(FluenceMap, UnreadableMapIsReportedWithItsPathAndCauseAndAskedForAgain) {
    ScopedRecordingUi ui;
    test::ScratchFolder folder;
    // The queued file answers the dialog that follows the failed open.
    ui->QueueFile(test::DataPath("files/favor-map.in"));
    FluenceMap map;
    // Result 0 and the queued file's five regions show that the import goes on with the chosen
    // file.
    EXPECT_EQ(map.ImportFluenceMap(folder.File("missing.csv")), 0);
    EXPECT_EQ(map.Path, test::DataPath("files/favor-map.in"));
    EXPECT_EQ(map.Count, 5);
    // The message carries the system's cause in parentheses, followed by the path that failed.
    const std::string message = "照射量分布マップデータの外部ファイルの読込に失敗しました（No such file or directory）：" +
                                folder.File("missing.csv");
    EXPECT_EQ(ui->Events(), (std::vector<RecordingUi::Event>{
                                {"changelog", message},
                                {"message", message},
                                {"file", "PASCAL ファイル（*.csv)|*.csv|FAVOR ファイル（*.in)|*.in|全て(*.*)|*.*||"}}));
}

TEST(FluenceMap, CancelledDialogReportsAndLeavesDefaults) {
    ScopedRecordingUi ui;
    test::ScratchFolder folder;
    FluenceMap map;
    // Nothing is queued, so the single dialog gives no file and the import returns
    // kFluenceMapCannotRead.
    EXPECT_EQ(map.ImportFluenceMap(folder.File("missing.in")), kFluenceMapCannotRead);
    EXPECT_EQ(ui->Texts("file").size(), 1u);
    EXPECT_EQ(ui->Texts("message"),
              std::vector<std::string>{"照射量分布マップデータの外部ファイルの読込に失敗しました（No such file or "
                                       "directory）：" + folder.File("missing.in")});
    EXPECT_TRUE(map.Path.empty());
    EXPECT_EQ(map.Count, 0);

    // A folder where the file should be: it opens, and the read fails with its own cause.
    ui->Clear();
    std::filesystem::create_directory(folder.File("folder.csv"));
    EXPECT_EQ(map.ImportFluenceMap(folder.File("folder.csv")), kFluenceMapCannotRead);
    EXPECT_EQ(ui->Texts("message"),
              std::vector<std::string>{"照射量分布マップデータの外部ファイルの読込に失敗しました（Is a directory）：" +
                                       folder.File("folder.csv")});
}

TEST(FluenceMap, ReadersLeaveTheMapAloneWhenTheFileIsMissing) {
    test::ScratchFolder folder;
    FluenceMap map;
    ASSERT_EQ(map.ImportFluenceMap(test::DataPath("files/favor-map.in")), 0);
    // Called directly, the readers do not reset the map, so a missing file leaves the earlier five
    // regions.
    EXPECT_EQ(map.ReadPascalFluenceMap(folder.File("missing.csv")), kFluenceMapCannotRead);
    EXPECT_EQ(map.ReadFavorFluenceMap(folder.File("missing.in")), kFluenceMapCannotRead);
    EXPECT_EQ(map.Count, 5);
}

// Maps whose contents fall short or are out of range: each is refused with 3112, the message, and the
// map at its defaults.
TEST(FluenceMap, BadContentsAreRefused) {
    // pascalTail closes a 2×2 grid with a blank line, the start line, a maximum of 1 and two
    // fluence rows.
    const std::string pascalTail = "\n\nstart\nmax,1\n,1,1\n,1,1\n";
    // favorLine is the middle of a FAVOR region line, with fluence 1 and area 1. Each case
    // supplies the id, the two link fields and the type.
    const std::string favorLine = " x 1 a a a a a a a a a a a 1 ";
    struct Case {
        const char* name;
        const char* file;
        std::string text;
    };
    // Grid rows give a height and then one code per column, so "0,1,1" is a girth-weld row of
    // height 0 whose weights cannot be shares.
    const Case cases[] = {
        {"size row missing a code", "a.csv", "NC,2\nNR,2\nx\n,5,5\n1,3,3\n1,3" + pascalTail},
        {"code 0", "a.csv", "NC,2\nNR,2\nx\n,5,5\n1,3,3\n1,3,0" + pascalTail},
        {"code 4", "a.csv", "NC,2\nNR,2\nx\n,5,5\n1,3,3\n1,4,3" + pascalTail},
        {"no rows", "a.csv", "NC,2\nNR,0\nx\n,5,5\n\nstart\nmax,1\n"},
        {"negative columns", "a.csv", "NC,-2\nNR,2\nx\n,5,5\n1,3,3\n1,3,3" + pascalTail},
        {"huge column count", "a.csv", "NC,2147483647\nNR,2\nx\n,5,5\n1,3,3\n1,3,3" + pascalTail},
        {"column count beyond int", "a.csv", "NC,99999999999\nNR,2\nx\n,5,5\n1,3,3\n1,3,3" + pascalTail},
        {"cells overflow int", "a.csv", "NC,100000\nNR,100000\nx\n,5,5\n1,3,3\n1,3,3" + pascalTail},
        {"missing width", "a.csv", "NC,2\nNR,2\nx\n,5\n1,3,3\n1,3,3" + pascalTail},
        {"missing fluence row", "a.csv", "NC,2\nNR,2\nx\n,5,5\n1,3,3\n1,3,3\n\nstart\nmax,1\n,1,1\n"},
        {"missing maximum", "a.csv", "NC,2\nNR,2\nx\n,5,5\n1,3,3\n1,3,3\n\nstart\nmax\n,1,1\n,1,1\n"},
        {"truncated header", "a.csv", "NC,2\n"},
        {"empty", "a.csv", ""},
        {"infinite fluence", "a.csv", "NC,2\nNR,2\nx\n,5,5\n1,3,3\n1,3,3\n\nstart\nmax,1\n,1e999,1\n,1,1\n"},
        {"not a number", "a.csv", "NC,2\nNR,2\nx\n,5,5\n1,3,3\n1,3,3\n\nstart\nmax,nan\n,1,1\n,1,1\n"},
        {"negative width", "a.csv", "NC,2\nNR,2\nx\n,-5,5\n1,3,3\n1,3,3" + pascalTail},
        {"all base weights 0", "a.csv", "NC,2\nNR,2\nx\n,0,0\n1,3,3\n1,3,3" + pascalTail},
        {"weld weights 0", "a.csv", "NC,2\nNR,2\nx\n,5,5\n0,1,1\n1,3,3" + pascalTail},
        {"17 fields", "a.in", "1 0 0 x 1 a a a a a a a a a a a 1\n"},
        {"negative id", "a.in", "-3 0 0" + favorLine + "0\n"},
        {"negative child of a weld", "a.in", "1 0 0" + favorLine + "0\n2 -1 0" + favorLine + "1\n"},
        {"child beyond the file", "a.in", "1 0 0" + favorLine + "0\n2 0 2000000000" + favorLine + "2\n"},
        {"child beyond int", "a.in", "1 0 0" + favorLine + "0\n2 99999999999 0" + favorLine + "2\n"},
        {"id beyond int", "a.in", "99999999999 0 0" + favorLine + "0\n"},
        {"negative area", "a.in", "1 0 0 x 1 a a a a a a a a a a a -1 0\n"},
        {"infinite fluence", "a.in", "1 0 0 x inf a a a a a a a a a a a 1 0\n"},
        {"weld areas 0", "a.in", "1 0 0" + favorLine + "0\n2 0 0 x 1 a a a a a a a a a a a 0 1\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScopedRecordingUi ui;
        test::ScratchFolder folder;
        const std::string path = folder.File(c.file);
        test::WriteFile(path, c.text);
        FluenceMap map;
        EXPECT_EQ(map.ImportFluenceMap(path), kFluenceMapBadContents);
        EXPECT_EQ(ui->Events(), (std::vector<RecordingUi::Event>{{"changelog", kBadMap}, {"message", kBadMap}}));
        // Every refusal leaves the same trace: one changelog entry and one message, Path cleared,
        // and eight default entries.
        EXPECT_TRUE(map.Path.empty());
        EXPECT_EQ(map.Count, 0);
        EXPECT_EQ(map.Capacity, 8);
        EXPECT_EQ(map.Entries.size(), 8u);
    }
}

TEST(FluenceMap, BaseRegionChildNumbersAreNotUsed) {
    test::ScratchFolder folder;
    const std::string path = folder.File("base.in");
    // A base-region line with a negative and a huge value in its two link fields.
    test::WriteFile(path, "1 -5 99999 x 1 a a a a a a a a a a a 1 0\n");
    FluenceMap map;
    ASSERT_EQ(map.ImportFluenceMap(path), 0);
    EXPECT_EQ(map.Count, 1);
    EXPECT_EQ(map.Capacity, 8);
    // A base region links itself whatever those fields hold, and as the only base region its
    // weight is 1.
    EXPECT_EQ(map.Entries[0].Links, (Links{0, 0, 0}));
    EXPECT_EQ(map.Entries[0].Weight, 1.0);
}

}  // namespace
}  // namespace vorlik
