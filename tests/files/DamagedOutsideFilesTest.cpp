// Damaged outside files: every one is refused or read whole, never half-read, and nothing crashes (the
// suite also runs under the address sanitizer).
#include <gtest/gtest.h>

#include <random>

#include "model/files/FluenceMap.h"
#include "model/files/VflawFile.h"
#include "platform/NumberText.h"
#include "platform/RecordingUi.h"
#include "random/RandomVariable.h"
#include "tests/TestSupport.h"

namespace vorlik {
namespace {

// Builds one full block of kVflawBlockRows CRLF rows: row number b+1, density 0.001·(b+1), then
// four percentages of 25 that add up to 100, so the third row reads "3,0.003,25,25,25,25". A block
// alone loads as 400 entries. Tests put a row under test in front of it, which gives 404 when that
// row is read.
std::string SurfaceBlock() {
    std::string text;
    for (int b = 0; b < kVflawBlockRows; ++b)
        text += CFormat("%d,%g,25,25,25,25\r\n", b + 1, 0.001 * (b + 1));
    return text;
}

// Builds size reproducible bytes. Each mt19937 draw from seed keeps its low eight bits, so the
// seed shown by SCOPED_TRACE rebuilds the same file, NUL bytes and line breaks included.
std::string Garbage(unsigned seed, size_t size) {
    std::mt19937 engine(seed);
    std::string bytes(size, '\0');
    for (char& c : bytes) c = static_cast<char>(engine() & 0xFF);
    return bytes;
}

// Each cut leaves a table that is too short, or whose last row is too short, and every one must
// load as nothing; the uncut text must load whole.
TEST(DamagedOutsideFiles, TruncatedVflawTableIsRefused) {
    ScopedRecordingUi ui;
    test::ScratchFolder folder;
    const std::string whole = SurfaceBlock();
    const std::string path = folder.File("cut.csv");
    // Cut anywhere in the last ten rows before the last one: too few rows, or a short last row.
    const size_t lastRow = whole.rfind("100,");
    // These cuts run from 300 bytes before the end, in steps of 7, up to the start of the last
    // row. Each one loses the last row, and some also end inside the row before it.
    std::vector<size_t> cuts;
    for (size_t cut = whole.size() - 300; cut < lastRow; cut += 7) cuts.push_back(cut);
    // Inside the last row, once it has lost a field.
    for (size_t cut = lastRow; cut < whole.size() && whole.compare(cut, 3, ",25") != 0; ++cut) cuts.push_back(cut);
    // The loop above stops at the row's first ",25". This cut drops only the final percentage,
    // leaving a row one field short.
    cuts.push_back(whole.rfind(",25"));
    for (size_t cut : cuts) {
        SCOPED_TRACE(cut);
        // Each cut overwrites the same file and is read into a fresh table, so nothing carries
        // over from one cut to the next.
        test::WriteFile(path, whole.substr(0, cut));
        VflawFile table;
        EXPECT_EQ(LoadVflawForCrack(table, path, 1, 1, ""), kVflawUnusable);
        EXPECT_EQ(table.EntryCount, 0);
        // A refused table holds no entries, and a row lookup on it must still answer 0.0.
        RandomVariable aspect;
        EXPECT_EQ(table.GetVflawRow(0, 0, aspect), 0.0);
    }
    // The uncut text loads with result 0 and 400 entries, so every refusal above comes from the
    // cut and not from the block.
    test::WriteFile(path, whole);
    VflawFile table;
    EXPECT_EQ(LoadVflawForCrack(table, path, 1, 1, ""), 0);
    EXPECT_EQ(table.EntryCount, 400);
}

TEST(DamagedOutsideFiles, ShortRowAnywhereRefusesTheTable) {
    test::ScratchFolder folder;
    const std::string path = folder.File("short-row.csv");
    // A four-field row 101 sits between two full blocks. The rows before it are good, yet none of
    // them may be kept.
    std::string text = SurfaceBlock() + "101,1,50,50\r\n" + SurfaceBlock();
    test::WriteFile(path, text);
    VflawFile table;
    // ReadVflawFile is given no path, so the table's Path is set before it is called directly.
    table.Path = path;
    EXPECT_EQ(table.ReadVflawFile(1, 1), kVflawUnusable);
    EXPECT_EQ(table.EntryCount, 0);
    EXPECT_TRUE(table.Densities.empty());
}

TEST(DamagedOutsideFiles, AbsurdVflawNumbersAreRefused) {
    // Each row fails one way: 1e999 overflows to infinity, -2 is a negative density, nan is not a
    // number, 1e308 is finite but huge, -25 is a negative percentage and inf an infinite one.
    const char* rows[] = {"1,1e999,25,25,25,25", "1,-2,25,25,25,25", "1,nan,25,25,25,25",
                          "1,1e308,25,25,25,25", "1,1,25,-25,25,25", "1,1,25,25,inf,25"};
    for (const char* row : rows) {
        SCOPED_TRACE(row);
        // A fresh recording UI and folder for each row keep the cases apart, so exactly one
        // message is expected, from the single bad row.
        ScopedRecordingUi ui;
        test::ScratchFolder folder;
        const std::string path = folder.File("absurd.csv");
        test::WriteFile(path, std::string(row) + "\r\n" + SurfaceBlock());
        VflawFile table;
        EXPECT_EQ(LoadVflawForCrack(table, path, 0, 0, "clad"), kVflawUnusable);
        EXPECT_EQ(ui->Texts("message"), std::vector<std::string>{"クラッド内表面亀裂の外部データが不適切です。"});
        EXPECT_EQ(table.EntryCount, 0);
    }
}

// A field is a number only as a whole. A copy of a table damaged inside a number (NUL bytes in the density
// of row 8, "7.1675e<NUL><NUL><NUL>-05") was read as 7.1675, 10^5 times the density, and ran; it is
// refused with the reader's message, as is any field with something after its number.
TEST(DamagedOutsideFiles, VflawFieldsThatAreNotWholeNumbersAreRefused) {
    {
        ScopedRecordingUi ui;
        VflawFile table;
        EXPECT_EQ(LoadVflawForCrack(table, test::DataPath("files/vflaw-surface-nul-field.csv"), 1, 1, "clad"),
                  kVflawUnusable);
        EXPECT_EQ(ui->Texts("message"), std::vector<std::string>{"クラッド内表面亀裂の外部データが不適切です。"});
        EXPECT_EQ(table.EntryCount, 0);
    }
    // good is row 3 with every field whole. Each case changes one field or its blanks, and the
    // whole file is then either read or refused.
    const std::string good = "3,0.0018587,73.982475,15.158825,4.092316,6.76638";
    const struct {
        const char* name;
        std::string row;
        int result;
    } cases[] = {
        {"whole numbers", good, 0},
        {"blanks around fields", "3, 0.0018587 ,73.982475,15.158825,4.092316,6.76638 ", 0},
        {"a NUL inside the density", std::string("3,0.0018") + '\0' + "587,73.982475,15.158825,4.092316,6.76638",
         kVflawUnusable},
        {"a letter after a percentage", "3,0.0018587,73.982475x,15.158825,4.092316,6.76638", kVflawUnusable},
        {"two numbers in a field", "3,0.0018587,73.98 2475,15.158825,4.092316,6.76638", kVflawUnusable},
        {"a depth ratio with a fraction", "3.5,0.0018587,73.982475,15.158825,4.092316,6.76638", kVflawUnusable},
        {"a word for the depth ratio", "three,0.0018587,73.982475,15.158825,4.092316,6.76638", kVflawUnusable},
        {"an exponent without digits", "3,0.0018587e,73.982475,15.158825,4.092316,6.76638", kVflawUnusable},
        // Fields after the aspect-ratio columns are not read.
        {"a word after the last column", good + ",remark", 0},
    };
    test::ScratchFolder folder;
    const std::string path = folder.File("table.csv");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The case row comes first and a full block follows, so a row that is read gives 404
        // entries and becomes entry 0.
        test::WriteFile(path, c.row + "\r\n" + SurfaceBlock());
        ScopedRecordingUi ui;
        VflawFile table;
        EXPECT_EQ(LoadVflawForCrack(table, path, 1, 1, ""), c.result);
        EXPECT_EQ(table.EntryCount, c.result == 0 ? 404 : 0);
        // Densities are stored scaled by kPerSquareFoot, so entry 0 is 0.0018587 times that
        // factor. Blanks around a field leave its value unchanged.
        if (c.result == 0) EXPECT_EQ(table.Densities[0], 0.0018587 * kPerSquareFoot);
    }
}

// The fluence maps take their numbers the same way: a damaged field refuses the map (3112).
TEST(DamagedOutsideFiles, FluenceMapFieldsThatAreNotWholeNumbersAreRefused) {
    // Each case edits a copy of one of these two sample maps, so at the end of the case the
    // unedited sample must still be read.
    const std::string pascal = test::ReadFile(test::DataPath("files/pascal-map-3x3.csv"));
    const std::string favor = test::ReadFile(test::DataPath("files/favor-map.in"));
    const struct {
        const char* name;
        const std::string* file;
        const char* extension;
        std::string from, to;
    } cases[] = {
        {"a column width with a letter", &pascal, ".csv", ",10,20,30", ",10,20x,30"},
        {"a cell code with a NUL", &pascal, ".csv", "2,1,1,1", std::string("2,1,1") + '\0' + ",1"},
        {"a cell code with a fraction", &pascal, ".csv", "3,3,3,2", "3,3,3.5,2"},
        {"a relative fluence cut by a NUL", &pascal, ".csv", ",0.4,0.5,0.6",
         std::string(",0.4,0.") + '\0' + '\0' + "5,0.6"},
        {"the maximum with a unit", &pascal, ".csv", "maximum fluence,2", "maximum fluence,2e19n"},
        {"the column count with a letter", &pascal, ".csv", "3\r\n", "3a\r\n"},
        {"a region number with a letter", &favor, ".in", "2 0 0 x 2.5", "2b 0 0 x 2.5"},
        {"a fluence cut by a NUL", &favor, ".in", "x 0.8 a", std::string("x 0.") + '\0' + "8 a"},
        {"a region type with a letter", &favor, ".in", "25.0 2", "25.0 2w"},
        {"an area with two points", &favor, ".in", "300.0 0", "300.0.0 0"},
    };
    test::ScratchFolder folder;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string text = *c.file;
        // Only the first match of from is replaced. The assertion stops the case if the sample no
        // longer holds that text.
        const size_t at = text.find(c.from);
        ASSERT_NE(at, std::string::npos);
        text.replace(at, c.from.size(), c.to);
        // The file keeps the sample's extension, .csv or .in, which decides the reader
        // ImportFluenceMap uses.
        const std::string path = folder.File(std::string("map") + c.extension);
        test::WriteFile(path, text);
        ScopedRecordingUi ui;
        FluenceMap map;
        EXPECT_EQ(map.ImportFluenceMap(path), kFluenceMapBadContents);
        EXPECT_EQ(map.Count, 0);
        EXPECT_EQ(ui->Texts("message"), std::vector<std::string>{"照射量分布マップデータの内容が不適切です。"});
        // The undamaged file is read.
        test::WriteFile(path, *c.file);
        FluenceMap whole;
        EXPECT_EQ(whole.ImportFluenceMap(path), 0);
    }
}

// A percentage of a row's cracks is a share, 0 to 100: one beyond is refused with the reader's message, one at
// either end is read.
TEST(DamagedOutsideFiles, VflawPercentagesBeyondAShareAreRefused) {
    // Both 100s are ends of the share and are read. 100.001 lies just beyond, 4294967296 is 2^32
    // and 1e308 is finite but huge, and all three are refused.
    const struct {
        const char* row;
        int result;
    } cases[] = {
        {"1,1,100,0,0,0", 0},
        {"1,1,0,0,0,100", 0},
        {"1,1,100.001,0,0,0", kVflawUnusable},
        {"1,1,0,0,0,4294967296", kVflawUnusable},
        {"1,1,1e308,0,0,0", kVflawUnusable},
    };
    test::ScratchFolder folder;
    const std::string path = folder.File("shares.csv");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        test::WriteFile(path, std::string(c.row) + "\r\n" + SurfaceBlock());
        ScopedRecordingUi ui;
        VflawFile table;
        EXPECT_EQ(LoadVflawForCrack(table, path, 1, 1, "clad"), c.result);
        EXPECT_EQ(table.EntryCount, c.result == 0 ? 404 : 0);
        // A row that is read shows no message at all; a refused one shows exactly one.
        EXPECT_EQ(ui->Texts("message"), c.result == 0 ? std::vector<std::string>{}
                                                       : std::vector<std::string>{"クラッド内表面亀裂の外部データが不適切です。"});
    }
}

// A map cell's fluence is bounded as a fluence (1e3 x 1e19 n/cm2): at the bound the map is read, beyond it
// refused (3112). The PASCAL map's largest relative fluence is 0.9, so its maximum scales that cell.
TEST(DamagedOutsideFiles, FluenceMapCellsBeyondTheBoundOfFluencesAreRefused) {
    const std::string pascal = test::ReadFile(test::DataPath("files/pascal-map-3x3.csv"));
    const std::string favor = test::ReadFile(test::DataPath("files/favor-map.in"));
    using Edits = std::vector<std::pair<std::string, std::string>>;
    // The case names carry the arithmetic. A PASCAL cell's fluence is its relative value times the
    // maximum, so 0.9 × 1111 = 999.9 stays within 1000 and 0.9 × 1112 = 1000.8 does not. Raising
    // the 0.9 cell to 1 with maximum 1000 lands exactly on the bound. FAVOR fluences are taken as
    // written.
    const struct {
        const char* name;
        const std::string* file;
        const char* extension;
        Edits edits;
        int result;
    } cases[] = {
        {"PASCAL 0.9 x 1111 = 999.9", &pascal, ".csv", {{"maximum fluence,2", "maximum fluence,1111"}}, 0},
        {"PASCAL 0.9 x 1112 = 1000.8", &pascal, ".csv", {{"maximum fluence,2", "maximum fluence,1112"}},
         kFluenceMapBadContents},
        {"PASCAL 1 x 1000", &pascal, ".csv",
         {{"maximum fluence,2", "maximum fluence,1000"}, {",0.7,0.8,0.9\r\n", ",0.7,0.8,1\r\n"}}, 0},
        {"FAVOR 1000", &favor, ".in", {{"x 2.5 a", "x 1000 a"}}, 0},
        {"FAVOR 1000.001", &favor, ".in", {{"x 2.5 a", "x 1000.001 a"}}, kFluenceMapBadContents},
        {"FAVOR 1e6", &favor, ".in", {{"x 0.8 a", "x 1e6 a"}}, kFluenceMapBadContents},
    };
    test::ScratchFolder folder;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string text = *c.file;
        // Edits apply in order, each to the first match in the text as already edited.
        for (const auto& [from, to] : c.edits) {
            const size_t at = text.find(from);
            ASSERT_NE(at, std::string::npos) << from;
            text.replace(at, from.size(), to);
        }
        const std::string path = folder.File(std::string("map") + c.extension);
        test::WriteFile(path, text);
        ScopedRecordingUi ui;
        FluenceMap map;
        EXPECT_EQ(map.ImportFluenceMap(path), c.result);
        // A read map has entries and shows no message; a refused one has none and shows one
        // message.
        EXPECT_EQ(map.Count > 0, c.result == 0);
        EXPECT_EQ(ui->Texts("message"), c.result == 0 ? std::vector<std::string>{}
                                                       : std::vector<std::string>{"照射量分布マップデータの内容が不適切です。"});
    }
}

TEST(DamagedOutsideFiles, GarbageVflawFilesAreRefused) {
    test::ScratchFolder folder;
    for (unsigned seed = 1; seed <= 20; ++seed) {
        SCOPED_TRACE(seed);
        ScopedRecordingUi ui;
        // Odd seeds write .csv and even seeds .dat, so garbage is tried under both names, with
        // sizes from 4096 to 81920 bytes.
        const std::string path = folder.File(seed % 2 ? "garbage.csv" : "garbage.dat");
        test::WriteFile(path, Garbage(seed, 4096 * seed));
        VflawFile table;
        EXPECT_EQ(LoadVflawForCrack(table, path, 0, 0, "weld_embe"), kVflawUnusable);
        EXPECT_EQ(table.EntryCount, 0);
    }
}

TEST(DamagedOutsideFiles, TruncatedFluenceMapsAreRefusedOrWhole) {
    test::ScratchFolder folder;
    const std::string whole = test::ReadFile(test::DataPath("files/pascal-map-92x10.csv"));
    // The map ends with its last fluence row; what follows is not read.
    const size_t mapEnd = whole.find("start inspection map");
    ASSERT_NE(mapEnd, std::string::npos);
    const std::string path = folder.File("cut.csv");
    // Cuts are made every 97 bytes, from the empty file up to the last byte, and each is read into
    // a fresh map.
    for (size_t cut = 0; cut < whole.size(); cut += 97) {
        SCOPED_TRACE(cut);
        ScopedRecordingUi ui;
        test::WriteFile(path, whole.substr(0, cut));
        FluenceMap map;
        const int result = map.ImportFluenceMap(path);
        if (cut >= mapEnd) {
            EXPECT_EQ(result, 0);
            EXPECT_EQ(map.Count, 920);
        } else if (result == 0) {
            // Cut inside the last fluence row: only a number may be shortened, never a field lost.
            EXPECT_GT(cut, whole.rfind("\r\n,", mapEnd - 3));
            EXPECT_EQ(map.Count, 920);
        } else {
            EXPECT_EQ(result, kFluenceMapBadContents);
            EXPECT_EQ(map.Count, 0);
            // A refused map is back at its defaults, with capacity 8.
            EXPECT_EQ(map.Capacity, 8);
        }
    }
}

TEST(DamagedOutsideFiles, TruncatedFavorFileIsRefusedOrShorter) {
    test::ScratchFolder folder;
    const std::string whole = test::ReadFile(test::DataPath("files/favor-map.in"));
    const std::string path = folder.File("cut.in");
    // Every byte position is cut, because FAVOR lines are short and a cut can fall inside any
    // field.
    for (size_t cut = 0; cut < whole.size(); ++cut) {
        SCOPED_TRACE(cut);
        ScopedRecordingUi ui;
        test::WriteFile(path, whole.substr(0, cut));
        FluenceMap map;
        const int result = map.ImportFluenceMap(path);
        EXPECT_TRUE(result == 0 || result == kFluenceMapBadContents) << result;
        EXPECT_LE(map.Count, 5);
        if (result != 0) {
            EXPECT_EQ(map.Count, 0);
        }
        // Every link of a read entry must index inside Capacity, because governing lookups follow
        // links into Entries.
        for (int k = 0; k < map.Count; ++k) {
            for (int link : map.Entries[k].Links) {
                EXPECT_GE(link, 0);
                EXPECT_LT(link, map.Capacity);
            }
        }
    }
}

TEST(DamagedOutsideFiles, GarbageFluenceMapsAreRefused) {
    test::ScratchFolder folder;
    for (unsigned seed = 1; seed <= 20; ++seed) {
        SCOPED_TRACE(seed);
        ScopedRecordingUi ui;
        const std::string path = folder.File(seed % 2 ? "garbage.csv" : "garbage.in");
        test::WriteFile(path, Garbage(seed, 2048 * seed));
        FluenceMap map;
        const int result = map.ImportFluenceMap(path);
        EXPECT_EQ(result, kFluenceMapBadContents);
        EXPECT_EQ(map.Count, 0);
        // Entries is back to its eight default entries, not just Count 0.
        EXPECT_EQ(map.Entries.size(), 8u);
    }
}

}  // namespace
}  // namespace vorlik
