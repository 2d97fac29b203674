#pragma once
// Every heap allocation of a benchmark binary is counted: include this in the binary's one source file,
// read BenchAllocations() before and after the measured loop.

#include <atomic>
#include <cstdlib>
#include <new>

namespace bench_detail {
inline std::atomic<long> gAllocations{0};
} // namespace bench_detail

inline long BenchAllocations() { return bench_detail::gAllocations.load(std::memory_order_relaxed); }

void* operator new(std::size_t size) {
    bench_detail::gAllocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
