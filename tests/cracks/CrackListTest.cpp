#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "model/CrackList.h"
#include "model/MaterialData.h"
#include "platform/RecordingUi.h"

namespace vorlik {
namespace {

MaterialSet materials;
const MaterialData* const kBase = &materials.base;
const MaterialData* const kWeld = &materials.weld;

std::unique_ptr<CrackInstance> MakeCrack(int i) {
    auto crack = std::make_unique<CrackInstance>();
    static const int kinds[] = {31, 23, 29, 21, 27, 19, 25, 17, 28, 20};
    crack->Flags = kinds[i % 10];
    crack->Depth = 1.0 + i * 0.001;
    crack->HalfLength = 3.5 + i;
    crack->Position = (crack->Flags & CrackFlags::Surface) ? 0.0 : 0.25 * (i % 7);
    crack->ParentFlux = 1e-3 * (i % 13);
    crack->ChildFlux = -0.5 / (1 + i);
    crack->SampleIndex = i % 1000;
    crack->MapEntry = (i % 3 == 0) ? -1 : i % 50;
    crack->Material = (crack->Flags & CrackFlags::GrowsInBase) ? kBase : kWeld;
    return crack;
}

void Fill(CrackList& list, int count) {
    for (int i = 0; i < count; ++i) list.AddCrackInstance(MakeCrack(i));
}

std::string Save(const CrackList& list) {
    BinaryWriter out;
    list.SaveCrackInstances(out);
    return out.Bytes();
}

CrackLoadContext Context(int mapEntryCount = 50, int sampleCount = 1000) {
    return {kBase, kWeld, mapEntryCount, sampleCount};
}

int32_t IntAt(const std::string& bytes, size_t offset) {
    int32_t value;
    std::memcpy(&value, bytes.data() + offset, 4);
    return value;
}

double DoubleAt(const std::string& bytes, size_t offset) {
    double value;
    std::memcpy(&value, bytes.data() + offset, 8);
    return value;
}

TEST(CrackList, GrowsByAThousandWhenFewerThanTenSlotsAreFree) {
    CrackList list;
    EXPECT_EQ(list.InstanceCapacity, 1000);
    EXPECT_EQ(list.Instances.size(), 1000u);
    Fill(list, 990);
    list.AddCrackInstance(MakeCrack(990));
    EXPECT_EQ(list.InstanceCount, 991);
    EXPECT_EQ(list.InstanceCapacity, 1000);
    list.AddCrackInstance(MakeCrack(991));
    EXPECT_EQ(list.InstanceCapacity, 2000);
    EXPECT_EQ(list.Instances.size(), 2000u);
    EXPECT_EQ(list.Instances[991]->HalfLength, 3.5 + 991);
    EXPECT_EQ(list.Instances[992], nullptr);
}

TEST(CrackList, ClearLeavesAnEmptyListWithRoomForAThousand) {
    CrackList list;
    Fill(list, 2500);
    list.ClearCrackInstances();
    EXPECT_EQ(list.InstanceCount, 0);
    EXPECT_EQ(list.InstanceCapacity, 1000);
    ASSERT_EQ(list.Instances.size(), 1000u);
    EXPECT_EQ(list.Instances[0], nullptr);
}

TEST(CrackInstance, IsEmbeddedFollowsTheSurfaceBit) {
    CrackInstance crack;
    crack.Flags = 29;
    EXPECT_EQ(crack.IsEmbedded(), 1);
    crack.Flags = 31;
    EXPECT_EQ(crack.IsEmbedded(), 0);
}

TEST(CrackList, StoresEachRecordInFiftySixBytes) {
    CrackList list;
    auto crack = std::make_unique<CrackInstance>();
    crack->Flags = 29;
    crack->SampleIndex = 7;
    crack->MapEntry = 4;
    crack->Depth = 1.5;
    crack->HalfLength = 12.25;
    crack->Position = 3.0;
    crack->ParentFlux = 0.125;
    crack->ChildFlux = 0.0625;
    list.AddCrackInstance(std::move(crack));
    list.AddCrackInstance(std::make_unique<CrackInstance>(*list.Instances[0]));
    list.Instances[1]->MapEntry = -1;

    std::string bytes = Save(list);
    ASSERT_EQ(bytes.size(), 4u + 2 * 56u);
    EXPECT_EQ(IntAt(bytes, 0), 2);
    EXPECT_EQ(IntAt(bytes, 4), 29);
    EXPECT_EQ(IntAt(bytes, 8), 7);
    EXPECT_EQ(IntAt(bytes, 12), 5);  // the cell at position 4 is stored as 5
    EXPECT_EQ(IntAt(bytes, 16), 0);  // reserved
    EXPECT_EQ(DoubleAt(bytes, 20), 1.5);
    EXPECT_EQ(DoubleAt(bytes, 28), 12.25);
    EXPECT_EQ(DoubleAt(bytes, 36), 3.0);
    EXPECT_EQ(DoubleAt(bytes, 44), 0.125);
    EXPECT_EQ(DoubleAt(bytes, 52), 0.0625);
    EXPECT_EQ(IntAt(bytes, 60 + 8), -1);  // no cell
    EXPECT_EQ(IntAt(bytes, 60 + 12), 0);
}

TEST(CrackList, SavesAndLoadsAHundredThousandAndOneCracksThroughTwoBlocks) {
    ScopedRecordingUi ui;
    CrackList list;
    Fill(list, 100001);
    testing::internal::CaptureStdout();
    std::string bytes = Save(list);
    const std::string saving = testing::internal::GetCapturedStdout();
    EXPECT_EQ(saving,
              "進捗状況（亀裂データの保存）:          0/    100001\n"
              "進捗状況（亀裂データの保存）:     100000/    100001\n");
    // The console a window shows gets the same text.
    EXPECT_EQ(ui->ConsoleText(), saving);
    ASSERT_EQ(bytes.size(), 4u + 56u * 100001u);
    EXPECT_EQ(IntAt(bytes, 0), 100001);

    CrackList loaded;
    BinaryReader in(bytes);
    testing::internal::CaptureStdout();
    ASSERT_TRUE(loaded.LoadCrackInstances(in, Context()));
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "進捗状況（亀裂データの読込）:          0/    100001\n"
              "進捗状況（亀裂データの読込）:     100000/    100001\n");
    EXPECT_EQ(in.Remaining(), 0u);
    ASSERT_EQ(loaded.InstanceCount, 100001);
    EXPECT_EQ(loaded.InstanceCapacity, 101001);
    for (int i : {0, 1, 2, 99999, 100000}) {
        SCOPED_TRACE(i);
        const CrackInstance& a = *list.Instances[i];
        const CrackInstance& b = *loaded.Instances[i];
        EXPECT_EQ(b.Flags, a.Flags);
        EXPECT_EQ(b.SampleIndex, a.SampleIndex);
        EXPECT_EQ(b.MapEntry, a.MapEntry);
        EXPECT_EQ(b.Depth, a.Depth);
        EXPECT_EQ(b.HalfLength, a.HalfLength);
        EXPECT_EQ(b.Position, a.Position);
        EXPECT_EQ(b.ParentFlux, a.ParentFlux);
        EXPECT_EQ(b.ChildFlux, a.ChildFlux);
        EXPECT_EQ(b.Material, a.Material);
    }
    testing::internal::CaptureStdout();
    std::string again = Save(loaded);
    testing::internal::GetCapturedStdout();
    EXPECT_TRUE(again == bytes);
}

TEST(CrackList, SavesExactlyOneBufferAsOneBlock) {
    CrackList list;
    Fill(list, 100000);
    testing::internal::CaptureStdout();
    std::string bytes = Save(list);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "進捗状況（亀裂データの保存）:          0/    100000\n");
    ASSERT_EQ(bytes.size(), 4u + 56u * 100000u);
    EXPECT_EQ(DoubleAt(bytes, 4 + 56u * 99999u + 24), 3.5 + 99999);
}

TEST(CrackList, ReadsTwoHundredFiftyThousandInThreeBlocks) {
    ScopedRecordingUi ui;
    CrackList list;
    Fill(list, 250000);
    testing::internal::CaptureStdout();
    std::string bytes = Save(list);
    testing::internal::GetCapturedStdout();
    CrackList loaded;
    BinaryReader in(bytes);
    testing::internal::CaptureStdout();
    ASSERT_TRUE(loaded.LoadCrackInstances(in, Context()));
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "進捗状況（亀裂データの読込）:          0/    250000\n"
              "進捗状況（亀裂データの読込）:     100000/    250000\n"
              "進捗状況（亀裂データの読込）:     200000/    250000\n");
    EXPECT_EQ(loaded.InstanceCount, 250000);
    EXPECT_EQ(loaded.InstanceCapacity, 251000);
    EXPECT_EQ(loaded.Instances[249999]->HalfLength, 3.5 + 249999);
}

TEST(CrackList, EmptyListStoresOnlyItsCountAndStillTellsTheUser) {
    ScopedRecordingUi ui;
    CrackList list;
    testing::internal::CaptureStdout();
    std::string bytes = Save(list);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(bytes, std::string(4, '\0'));

    CrackList loaded;
    Fill(loaded, 5);
    ui->Clear();
    BinaryReader in(bytes);
    ASSERT_TRUE(loaded.LoadCrackInstances(in, Context()));
    EXPECT_EQ(loaded.InstanceCount, 0);
    EXPECT_EQ(loaded.InstanceCapacity, 1000);
    std::vector<RecordingUi::Event> expected = {
        {"progress", "亀裂データ読込のため画面表示停止中"},
        {"changelog", "亀裂データの読込を最優先するため、\r画面表示を含むアプリケーションの機能を一部停止します。"},
        {"progress", ""},
    };
    EXPECT_EQ(ui->Events(), expected);
}

TEST(CrackList, MaterialFollowsBitEightAndCellsNeedALoadedMap) {
    ScopedRecordingUi ui;
    CrackList list;
    for (int flags : {29, 21}) {
        auto crack = std::make_unique<CrackInstance>();
        crack->Flags = flags;
        crack->Material = (flags == 29) ? kWeld : kBase;  // deliberately the wrong way round
        crack->MapEntry = 2;
        list.AddCrackInstance(std::move(crack));
    }
    std::string bytes = Save(list);

    CrackList withMap;
    BinaryReader in(bytes);
    ASSERT_TRUE(withMap.LoadCrackInstances(in, Context(3)));
    EXPECT_EQ(withMap.Instances[0]->Material, kBase);
    EXPECT_EQ(withMap.Instances[1]->Material, kWeld);
    EXPECT_EQ(withMap.Instances[0]->MapEntry, 2);

    for (int entries : {0, 2}) {
        SCOPED_TRACE(entries);
        CrackList loaded;
        BinaryReader again(bytes);
        ASSERT_TRUE(loaded.LoadCrackInstances(again, Context(entries)));
        EXPECT_EQ(loaded.Instances[0]->MapEntry, -1);
        EXPECT_EQ(loaded.Instances[1]->MapEntry, -1);
    }
}

// A stored list that could not come from a run is refused whole.
TEST(CrackList, RefusesADamagedList) {
    ScopedRecordingUi ui;
    CrackList source;
    Fill(source, 3);
    const std::string good = Save(source);

    struct Case {
        const char* name;
        std::string bytes;
        int sampleCount;
    };
    auto patchInt = [&](size_t offset, int32_t value) {
        std::string bytes = good;
        std::memcpy(bytes.data() + offset, &value, 4);
        return bytes;
    };
    std::vector<Case> cases = {
        {"no count", std::string(2, '\0'), 1000},
        {"negative count", patchInt(0, -1), 1000},
        {"count beyond the bytes", patchInt(0, 4), 1000},
        {"huge count", patchInt(0, 0x7fffffff), 1000},
        {"record cut short", good.substr(0, good.size() - 1), 1000},
        {"flags below 16", patchInt(4 + 56, 15), 1000},
        {"flags above 31", patchInt(4 + 2 * 56, 32), 1000},
        {"negative sample", patchInt(4 + 4, -1), 1000},
        {"sample beyond the samples", patchInt(4 + 56 + 4, 1000), 1000},
        {"no samples", good, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CrackList list;
        Fill(list, 7);
        BinaryReader in(c.bytes);
        EXPECT_FALSE(list.LoadCrackInstances(in, Context(50, c.sampleCount)));
        EXPECT_EQ(list.InstanceCount, 0);
        EXPECT_EQ(list.InstanceCapacity, 1000);
        EXPECT_EQ(list.Instances[0], nullptr);
    }
    CrackList list;
    BinaryReader in(good);
    EXPECT_TRUE(list.LoadCrackInstances(in, Context()));
    EXPECT_EQ(list.InstanceCount, 3);
}

}  // namespace
}  // namespace vorlik
