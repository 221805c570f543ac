#include "platform/VectorState.h"

namespace vorlik {

void ClearInheritedVectorState() {
#if defined(__x86_64__) || defined(__i386__)
    // The check includes the system's support of the AVX state; without it vzeroupper would fault.
    if (__builtin_cpu_supports("avx")) __asm__ volatile("vzeroupper" ::: "memory");
#endif
}

}  // namespace vorlik
