#pragma once
// A heap allocation counter for tests that promise "nothing allocated per call". A test binary installs
// it once, in one of its files, with TARVO_INSTALL_ALLOCATION_COUNTER() at namespace scope: that replaces
// the global operator new (every plain form, paired with free, as a sanitizer's own forms would not match
// malloc) for the whole binary. Then StartCountingAllocations() ... StopCountingAllocations().

#include <atomic>
#include <cstdlib>
#include <new>

namespace tarvo::test {

void StartCountingAllocations();
// Allocations since the start call, on any thread.
long StopCountingAllocations();

namespace detail {
inline std::atomic<bool> gCountAllocations{false};
inline std::atomic<long> gAllocations{0};
inline void* CountedAlloc(std::size_t size) noexcept {
    if (gCountAllocations.load(std::memory_order_relaxed)) gAllocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size ? size : 1);
}
inline void* CountedAllocOrThrow(std::size_t size) {
    if (void* p = CountedAlloc(size)) return p;
    throw std::bad_alloc();
}
} // namespace detail

} // namespace tarvo::test

// GCC flags the free as if it met a plain new; here it never does.
#define TARVO_INSTALL_ALLOCATION_COUNTER()                                                                             \
    _Pragma("GCC diagnostic ignored \"-Wmismatched-new-delete\"") void* operator new(std::size_t size) {               \
        return ::tarvo::test::detail::CountedAllocOrThrow(size);                                                       \
    }                                                                                                                  \
    void* operator new[](std::size_t size) { return ::tarvo::test::detail::CountedAllocOrThrow(size); }                \
    void* operator new(std::size_t size, const std::nothrow_t&) noexcept {                                             \
        return ::tarvo::test::detail::CountedAlloc(size);                                                              \
    }                                                                                                                  \
    void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {                                           \
        return ::tarvo::test::detail::CountedAlloc(size);                                                              \
    }                                                                                                                  \
    void operator delete(void* p) noexcept { std::free(p); }                                                           \
    void operator delete[](void* p) noexcept { std::free(p); }                                                         \
    void operator delete(void* p, std::size_t) noexcept { std::free(p); }                                              \
    void operator delete[](void* p, std::size_t) noexcept { std::free(p); }                                            \
    void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }                                    \
    void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }                                  \
    void tarvo::test::StartCountingAllocations() {                                                                     \
        ::tarvo::test::detail::gAllocations = 0;                                                                       \
        ::tarvo::test::detail::gCountAllocations = true;                                                               \
    }                                                                                                                  \
    long tarvo::test::StopCountingAllocations() {                                                                      \
        ::tarvo::test::detail::gCountAllocations = false;                                                              \
        return ::tarvo::test::detail::gAllocations.load();                                                             \
    }
