#pragma once
// Uninitialised arrays of many megabytes that a team of threads fills at once. Each is asked for in huge
// pages where the system offers them: a first touch of small pages by many threads at once queues on the
// process's page-table lock and stalls the team.
#include <cstddef>
#include <memory>

namespace vorlik {

struct LargeBufferFree {
    std::size_t Bytes = 0;
    void operator()(void* p) const;
};

template <typename T>
using LargeBuffer = std::unique_ptr<T[], LargeBufferFree>;

// Room for count values of a trivially destructible type, uninitialised; empty when the memory is refused.
void* AllocateLargeBytes(std::size_t bytes, std::size_t& allocated);

template <typename T>
LargeBuffer<T> AllocateLargeBuffer(std::size_t count) {
    std::size_t allocated = 0;
    if (count > static_cast<std::size_t>(-1) / sizeof(T)) return LargeBuffer<T>(nullptr, LargeBufferFree{});
    T* p = static_cast<T*>(AllocateLargeBytes(count * sizeof(T), allocated));
    return LargeBuffer<T>(p, LargeBufferFree{allocated});
}

}  // namespace vorlik
