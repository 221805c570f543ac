#include "platform/LargeBuffer.h"

#include <sys/mman.h>

namespace vorlik {
namespace {

constexpr std::size_t kHugePage = std::size_t{2} << 20;

}  // namespace

void* AllocateLargeBytes(std::size_t bytes, std::size_t& allocated) {
    allocated = 0;
    if (bytes == 0 || bytes > static_cast<std::size_t>(-1) - kHugePage) return nullptr;
    const std::size_t rounded = (bytes + kHugePage - 1) / kHugePage * kHugePage;
    void* p = mmap(nullptr, rounded, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED) return nullptr;
    // Advice only: where huge pages are off the buffer still works with small ones.
    (void)madvise(p, rounded, MADV_HUGEPAGE);
    allocated = rounded;
    return p;
}

void LargeBufferFree::operator()(void* p) const {
    if (p != nullptr) munmap(p, Bytes);
}

}  // namespace vorlik
