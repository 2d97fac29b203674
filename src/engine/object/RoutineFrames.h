#pragma once
// The memory of routine frames, recycled. A routine that ends gives its frame's block back to the free
// list of its size class and the next routine of that class takes it, so games that start routines
// every frame (a deferred event, a reel landing) touch the heap only while the lists warm up.
//
// Per thread: a block goes to the lists of the thread that frees it. Each class keeps a bounded number
// of blocks; the rest, and frames larger than the largest class, go back to the heap at once. The lists
// are emptied when their thread ends; a frame freed after that goes straight to the heap.

#include <cstddef>

namespace engine::routine_frames {

// Frames up to this size are recycled.
inline constexpr std::size_t kLargestRecycled = 2048;
// Blocks kept per size class.
inline constexpr std::size_t kKeptPerClass = 256;

// A block of at least `size` bytes, aligned as operator new aligns; throws std::bad_alloc as it does.
[[nodiscard]] void* Take(std::size_t size);
// Takes back a block from Take; `size` is the size it was taken with.
void Give(void* block, std::size_t size) noexcept;

// The blocks this thread's lists hold.
[[nodiscard]] std::size_t Kept();
// Hands every block this thread's lists hold back to the heap.
void Trim() noexcept;

} // namespace engine::routine_frames
