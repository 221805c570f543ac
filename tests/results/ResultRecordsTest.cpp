/*
 * Tests the binary result records by round trip: data is saved with a BinaryWriter, read into a
 * record with a BinaryReader, then loaded into other model data. The tests check the exact byte
 * layout, that the tables are resized to what was stored, and how input that is cut short or holds
 * impossible counts is refused before anything is sized. Each test asserts on a failed read what
 * the record or event holds afterwards.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <limits>

#include "analysis/ResultFile.h"
#include "model/MaterialSampleResults.h"
#include "model/ResidualStressResults.h"
#include "model/TransientEvent.h"

namespace vorlik {
namespace {

// Reads the written bytes as native doubles. A trailing partial double is dropped because the size
// is divided down.
std::vector<double> Doubles(const std::string& bytes) {
    std::vector<double> values(bytes.size() / sizeof(double));
    std::memcpy(values.data(), bytes.data(), values.size() * sizeof(double));
    return values;
}

TEST(ResidualStressResults, StoresPositionsThenTheFourTablesAndAnEmptyTableAsZero) {
    ResidualStressData residual;
    residual.StoreNodeStresses({-5.5, 0.0, 100.0}, {std::vector<double>{1, 2, 3}, std::vector<double>{4, 5, 6},
                                                    std::vector<double>{7, 8, 9}, std::vector<double>{}});
    BinaryWriter out;
    SaveResidualStressResults(residual, 3, out);
    // Three positions, then four tables of three values each. The empty fourth table is written as
    // three zeros, so 3 + 4 × 3 = 15 doubles.
    EXPECT_EQ(Doubles(out.Bytes()),
              (std::vector<double>{-5.5, 0, 100, 1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 0, 0}));

    // Read back over tables that hold other rows: the tables then hold exactly the stored nodes.
    ResidualStressData other;
    other.StoreNodeStresses({1.0, 2.0, 3.0, 4.0}, {std::vector<double>{1, 1, 1, 1}, std::vector<double>{1, 1, 1, 1},
                                                   std::vector<double>{1, 1, 1, 1}, std::vector<double>{1, 1, 1, 1}});
    BinaryReader in(out.Bytes());
    NodeStressRecord record;
    // For 3 nodes the record takes exactly those 15 doubles and leaves no byte behind.
    ASSERT_TRUE(ReadResidualStressResults(in, 3, record));
    EXPECT_EQ(in.Remaining(), 0u);
    LoadResidualStressResults(other, record);
    // The four-row tables of the target shrink to the three stored rows.
    for (const XYTable& table : other.NodeTables) EXPECT_EQ(table.Count, 3);
    BinaryWriter again;
    SaveResidualStressResults(other, 3, again);
    EXPECT_EQ(Doubles(again.Bytes()),
              (std::vector<double>{-5.5, 0, 100, 1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 0, 0}));
}

TEST(ResidualStressResults, ARecordCutShortIsNotRead) {
    ResidualStressData residual;
    BinaryWriter out;
    SaveResidualStressResults(residual, 4, out);
    // Even empty data writes the full record for 4 nodes: positions plus four tables, 5 × 4
    // doubles = 160 bytes.
    ASSERT_EQ(out.Size(), 5u * 4 * sizeof(double));
    const std::string cut = out.Bytes().substr(0, out.Size() - 1);
    BinaryReader in(cut);
    NodeStressRecord record;
    record.positions = {42.0};
    // One byte short fails the read, and the positions keep the 42 set beforehand.
    EXPECT_FALSE(ReadResidualStressResults(in, 4, record));
    EXPECT_EQ(record.positions, std::vector<double>{42.0});
}

TEST(MaterialSampleResults, ACountOfZeroIsTheCountAlone) {
    MaterialData material;
    BinaryWriter out;
    SaveMaterialSampleResults(material, out);
    // With no samples only the int32 count is written: 4 bytes.
    ASSERT_EQ(out.Size(), 4u);
    BinaryReader in(out.Bytes());
    MaterialSampleRecord record;
    ASSERT_TRUE(ReadMaterialSampleResults(in, record));
    MaterialData target;
    // The target holds five samples beforehand, so loading must shrink them to none.
    target.ResizeSamples(5);
    LoadMaterialSampleResults(target, record);
    EXPECT_EQ(target.SampleCount, 0);
    EXPECT_TRUE(target.InitialRtndtSamples.empty());
    EXPECT_TRUE(target.FluxSamples.empty());
}

TEST(MaterialSampleResults, SamplesComeBackInMemberOrder) {
    MaterialData material;
    material.ResizeSamples(2);
    std::vector<double>* arrays[6] = {&material.InitialRtndtSamples, &material.ToughnessRtSamples,
                                      &material.SecondaryRtSamples,  &material.CuSamples,
                                      &material.NiSamples,           &material.FluxSamples};
    for (int k = 0; k < 6; ++k) *arrays[k] = {10.0 * k, 10.0 * k + 1};
    BinaryWriter out;
    SaveMaterialSampleResults(material, out);
    // A 4-byte count, then six arrays of two doubles each, which is 6 × 8 = 48 bytes per sample.
    ASSERT_EQ(out.Size(), 4u + 48u * 2);
    EXPECT_EQ(Doubles(out.Bytes().substr(4)), (std::vector<double>{0, 1, 10, 11, 20, 21, 30, 31, 40, 41, 50, 51}));

    BinaryReader in(out.Bytes());
    MaterialSampleRecord record;
    ASSERT_TRUE(ReadMaterialSampleResults(in, record));
    MaterialData target;
    LoadMaterialSampleResults(target, record);
    EXPECT_EQ(target.SampleCount, 2);
    EXPECT_EQ(target.SecondaryRtSamples, (std::vector<double>{20, 21}));
    EXPECT_EQ(target.FluxSamples, (std::vector<double>{50, 51}));
}

TEST(MaterialSampleResults, ImpossibleCountsAreRefusedBeforeAnythingIsSized) {
    // -1 and the minimum are negative, while 3 and the maximum need more than the 96 bytes that
    // follow, which hold two samples.
    for (std::int32_t count : {-1, 3, std::numeric_limits<std::int32_t>::max(), std::numeric_limits<std::int32_t>::min()}) {
        SCOPED_TRACE(count);
        BinaryWriter out;
        out.WriteInt32(count);
        out.WriteZeros(48 * 2);  // room for two samples only
        BinaryReader in(out.Bytes());
        MaterialSampleRecord record;
        EXPECT_FALSE(ReadMaterialSampleResults(in, record));
        // A refused count leaves the record at count zero and its first sample array empty.
        EXPECT_EQ(record.count, 0);
        EXPECT_TRUE(record.samples[0].empty());
    }
}

TEST(EventResults, ABlockWithoutTimesIsItsCountAlone) {
    TransientEvent event;
    event.MeanFrequency = 3e-7;
    event.BaseFailureDepth = 190.0;
    event.WeldFailureDepth = 185.0;
    event.Cpf999[48] = 0.25;
    BinaryWriter out;
    WriteEventResults(out, event, 56);
    // Without step times only a zero int32 step count is written, though frequency, depths and
    // Cpf999 were set.
    ASSERT_EQ(out.Bytes(), std::string(4, '\0'));
    out.WriteInt32(7);  // what follows the block

    TransientEvent loaded;
    BinaryReader in(out.Bytes());
    ASSERT_TRUE(LoadEventResults(loaded, in, 56));
    // The block ends after its count, so the trailing 7 stays unread.
    EXPECT_EQ(in.Remaining(), 4u);
    EXPECT_EQ(loaded.StepCount, 0);
    EXPECT_EQ(loaded.MeanFrequency, 0.0);
    // Fields the block does not carry come back as zero in the loaded event.
    EXPECT_EQ(loaded.Cpf999[48], 0.0);
}

TEST(EventResults, StepCountsTheBytesCannotHoldAreRefused) {
    for (std::int32_t steps : {-1, 1, 1000, std::numeric_limits<std::int32_t>::max()}) {
        SCOPED_TRACE(steps);
        BinaryWriter out;
        out.WriteInt32(steps);
        // With 56 nodes even a single step needs more than 3000 bytes, so a count of 1 is refused
        // as well as the larger and negative ones.
        out.WriteZeros(3000);  // less than one evaluation time of 56 nodes takes
        TransientEvent event;
        BinaryReader in(out.Bytes());
        EXPECT_FALSE(LoadEventResults(event, in, 56));
        EXPECT_TRUE(event.StepTimes.empty());
        EXPECT_TRUE(event.StepBaseTemperature.empty());
    }
}

}  // namespace
}  // namespace vorlik
