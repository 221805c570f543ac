#include "platform/LargeBuffer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <numeric>

namespace vorlik {
namespace {

TEST(LargeBuffer, HoldsWhatIsWrittenAndRoundsToWholeHugePages) {
    const std::size_t count = 3'000'001;  // not a multiple of a page
    LargeBuffer<double> buffer = AllocateLargeBuffer<double>(count);
    ASSERT_NE(buffer, nullptr);
    EXPECT_EQ(buffer.get_deleter().Bytes % (std::size_t{2} << 20), 0u);
    EXPECT_GE(buffer.get_deleter().Bytes, count * sizeof(double));
    for (std::size_t i = 0; i < count; ++i) buffer[i] = static_cast<double>(i);
    EXPECT_EQ(buffer[count - 1], static_cast<double>(count - 1));
    EXPECT_EQ(std::accumulate(buffer.get(), buffer.get() + count, 0.0), 0.5 * double(count) * double(count - 1));
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(buffer.get()) % 64, 0u);
}

TEST(LargeBuffer, NothingOrTooMuchGivesNoBuffer) {
    EXPECT_EQ(AllocateLargeBuffer<double>(0), nullptr);
    // Far beyond any address space: refused, not thrown or crashed.
    EXPECT_EQ(AllocateLargeBuffer<char>(std::size_t{1} << 62), nullptr);
    EXPECT_EQ(AllocateLargeBuffer<double>(std::size_t{1} << 62), nullptr);  // the byte count would wrap
    EXPECT_EQ(AllocateLargeBuffer<char>(static_cast<std::size_t>(-1)), nullptr);
}

}  // namespace
}  // namespace vorlik
