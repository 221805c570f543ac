#include "model/CrackList.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "platform/Console.h"
#include "platform/NumberText.h"
#include "platform/UiServices.h"

namespace vorlik {

const char* const kCrackListDamagedMessage = "致命：結果ファイルの亀裂データが不適切なため、読込を中止しました。";

namespace {

constexpr int kCapacityStep = 1000;
constexpr int kMinimumFreeSlots = 10;

// One buffer for the program's lifetime, shared by save and load (which never run at the same time),
// so that moving millions of records allocates nothing per block.
std::vector<char>& CrackBlockBuffer() {
    static std::vector<char> buffer(static_cast<size_t>(kCrackBlockRecords) * kCrackRecordSize);
    return buffer;
}

// The stored cell reference is the cell's position + 1: for maps numbered 1, 2, 3 ... in entry order it
// is the cell's id, and for any other numbering a reloaded crack still finds its own cell.
int32_t StoredMapEntryId(int mapEntry) { return mapEntry >= 0 ? mapEntry + 1 : -1; }

void FillRecord(char* record, const CrackInstance& crack) {
    const int32_t ints[4] = {crack.Flags, crack.SampleIndex, StoredMapEntryId(crack.MapEntry), 0};
    const double doubles[5] = {crack.Depth, crack.HalfLength, crack.Position, crack.ParentFlux, crack.ChildFlux};
    std::memcpy(record, ints, sizeof ints);
    std::memcpy(record + sizeof ints, doubles, sizeof doubles);
}

void ReadRecord(const char* record, int32_t ints[4], double doubles[5]) {
    std::memcpy(ints, record, 4 * sizeof(int32_t));
    std::memcpy(doubles, record + 4 * sizeof(int32_t), 5 * sizeof(double));
}

static_assert(4 * sizeof(int32_t) + 5 * sizeof(double) == kCrackRecordSize);

}  // namespace

CrackList::CrackList() { ClearCrackInstances(); }

void CrackList::AddCrackInstance(std::unique_ptr<CrackInstance> crack) {
    if (InstanceCapacity - InstanceCount < kMinimumFreeSlots) {
        InstanceCapacity += kCapacityStep;
        Instances.resize(InstanceCapacity);
    }
    Instances[InstanceCount] = std::move(crack);
    ++InstanceCount;
}

void CrackList::ClearCrackInstances() {
    InstanceCount = 0;
    std::vector<std::unique_ptr<CrackInstance>>().swap(Instances);
    InstanceCapacity = kCapacityStep;
    Instances.resize(InstanceCapacity);
}

void CrackList::SaveCrackInstances(BinaryWriter& out) const {
    std::vector<char>& buffer = CrackBlockBuffer();
    out.WriteInt32(InstanceCount);
    for (int i = 0; i < InstanceCount; ++i) {
        int slot = i % kCrackBlockRecords;
        FillRecord(buffer.data() + static_cast<size_t>(slot) * kCrackRecordSize, *Instances[i]);
        if ((i + 1) % kCrackBlockRecords == 0) {
            out.WriteBytes(buffer.data(), buffer.size());
        } else if (i + 1 == InstanceCount) {
            out.WriteBytes(buffer.data(), static_cast<size_t>(InstanceCount % kCrackBlockRecords) * kCrackRecordSize);
        }
        if (slot == 0) WriteConsole(CFormat("進捗状況（亀裂データの保存）: %10d/%10d\n", i, InstanceCount));
    }
    Ui().SetProgress("", 0);
}

bool CrackList::LoadCrackInstances(BinaryReader& in, const CrackLoadContext& context) {
    ClearCrackInstances();
    int32_t count = 0;
    if (!in.ReadInt32(count) || !in.CanHold(count, kCrackRecordSize) ||
        count > std::numeric_limits<int>::max() - kCapacityStep)
        return false;

    InstanceCapacity = count + kCapacityStep;
    Instances.resize(InstanceCapacity);
    Ui().SetProgress("亀裂データ読込のため画面表示停止中", 0);
    Ui().AppendChangeLogLine(
        "亀裂データの読込を最優先するため、\r画面表示を含むアプリケーションの機能を一部停止します。");

    std::vector<char>& buffer = CrackBlockBuffer();
    for (int i = 0; i < count; ++i) {
        int slot = i % kCrackBlockRecords;
        if (slot == 0) {
            size_t records = static_cast<size_t>(std::min(count - i, kCrackBlockRecords));
            bool whole = in.ReadBytes(buffer.data(), records * kCrackRecordSize);
            WriteConsole(CFormat("進捗状況（亀裂データの読込）: %10d/%10d\n", i, count));
            if (!whole) break;
        }
        int32_t ints[4];
        double doubles[5];
        ReadRecord(buffer.data() + static_cast<size_t>(slot) * kCrackRecordSize, ints, doubles);
        const int32_t flags = ints[0], sampleIndex = ints[1], id = ints[2];
        if (flags < CrackFlags::Always || flags > 31 || sampleIndex < 0 || sampleIndex >= context.sampleCount) {
            break;
        }
        auto crack = std::make_unique<CrackInstance>();
        crack->Flags = flags;
        crack->SampleIndex = sampleIndex;
        crack->Depth = doubles[0];
        crack->HalfLength = doubles[1];
        crack->Position = doubles[2];
        crack->ParentFlux = doubles[3];
        crack->ChildFlux = doubles[4];
        crack->MapEntry = (context.mapEntryCount > 0 && id >= 1 && id <= context.mapEntryCount) ? id - 1 : -1;
        crack->Material = (flags & CrackFlags::GrowsInBase) ? context.base : context.weld;
        AddCrackInstance(std::move(crack));
    }
    Ui().SetProgress("", 0);
    if (InstanceCount != count) {
        // Nothing half-read may be shown as the run's cracks.
        ClearCrackInstances();
        return false;
    }
    return true;
}

}  // namespace vorlik
