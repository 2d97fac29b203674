/*
 * Serves coroutine frames from per-thread free lists, one per 64-byte size class, and falls back
 * to the heap for a large frame or an empty list. Take pops the head of a class and Give pushes
 * onto it, so both must be told the same size. A waiting block holds the link to the next in its
 * own first bytes. Trim empties the lists, on request or through Closer when the thread ends.
 */
#include "engine/object/RoutineFrames.h"

#include <array>
#include <cstdint>
#include <new>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TARVO_ROUTINE_FRAMES_POISON 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) && !defined(TARVO_ROUTINE_FRAMES_POISON)
#define TARVO_ROUTINE_FRAMES_POISON 1
#endif
#ifdef TARVO_ROUTINE_FRAMES_POISON
#include <sanitizer/asan_interface.h>
#endif

namespace engine::routine_frames {

namespace {

constexpr std::size_t kGrain = 64;
constexpr std::size_t kClasses = kLargestRecycled / kGrain;

struct FreeBlock {
    FreeBlock* next;
};

// Plain data, so the lists stay usable (closed) while the thread's other objects are destroyed.
struct Lists {
    std::array<FreeBlock*, kClasses> head;
    std::array<std::size_t, kClasses> count;
    bool closed;
};
constinit thread_local Lists tLists{};

// Empties the lists when the thread ends and closes them to the frames freed after that.
struct Closer {
    Closer() = default;
    Closer(const Closer&) = delete;
    Closer& operator=(const Closer&) = delete;
    ~Closer() {
        Trim();
        tLists.closed = true;
    }
};

// The first call on a thread constructs closer, which is what registers the trim at thread end.
Lists& Open() {
    thread_local Closer closer;
    return tLists;
}

// A waiting block is poisoned under AddressSanitizer, so a frame used after its routine ended is still
// caught although its memory was not freed.
void Hide(void* block, std::size_t size) {
#ifdef TARVO_ROUTINE_FRAMES_POISON
    __asan_poison_memory_region(block, size);
#else
    (void)block;
    (void)size;
#endif
}
void Reveal(void* block, std::size_t size) {
#ifdef TARVO_ROUTINE_FRAMES_POISON
    __asan_unpoison_memory_region(block, size);
#else
    (void)block;
    (void)size;
#endif
}

// Sizes 1 to 64 give class 0, 65 gives class 1 and 2048 gives class 31, the last. BlockSize rounds
// up again: class 1 blocks hold 128 bytes.
std::size_t ClassOf(std::size_t size) { return size == 0 ? 0 : (size - 1) / kGrain; }
std::size_t BlockSize(std::size_t cls) { return (cls + 1) * kGrain; }

} // namespace

void* Take(std::size_t size) {
    if (size > kLargestRecycled) return ::operator new(size);
    const std::size_t cls = ClassOf(size);
    Lists& lists = Open();
    if (FreeBlock* block = lists.head[cls]) {
        // Give poisoned the whole block, link included, so it is opened before next is read.
        Reveal(block, BlockSize(cls));
        lists.head[cls] = block->next;
        --lists.count[cls];
        return block;
    }
    return ::operator new(BlockSize(cls));
}

void Give(void* block, std::size_t size) noexcept {
    if (!block) return;
    // Once closed, no trim follows, so a block pushed now would leak.
    if (size > kLargestRecycled || tLists.closed) {
        ::operator delete(block);
        return;
    }
    const std::size_t cls = ClassOf(size);
    Lists& lists = Open();
    if (lists.count[cls] >= kKeptPerClass) {
        ::operator delete(block);
        return;
    }
    auto* entry = ::new (block) FreeBlock{lists.head[cls]};
    lists.head[cls] = entry;
    ++lists.count[cls];
    Hide(entry, BlockSize(cls));
}

std::size_t Kept() {
    std::size_t n = 0;
    for (const std::size_t c : tLists.count) n += c;
    return n;
}

void Trim() noexcept {
    for (std::size_t cls = 0; cls < kClasses; ++cls) {
        FreeBlock* block = tLists.head[cls];
        while (block) {
            Reveal(block, BlockSize(cls));
            FreeBlock* next = block->next;
            ::operator delete(block);
            block = next;
        }
        tLists.head[cls] = nullptr;
        tLists.count[cls] = 0;
    }
}

} // namespace engine::routine_frames
