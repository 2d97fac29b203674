#pragma once
// Generation-checked slot tables (objects, routines, tweens): a freed slot is reused last-freed first, and a taken
// slot starts from a fresh value that keeps its generation, so an old handle never names the new entry.

#include <cstdint>
#include <vector>

namespace engine {

// Slots: a vector or deque of values with a `gen` member.
template <class Slots>
std::uint32_t TakeSlot(Slots& slots, std::vector<std::uint32_t>& freeList) {
    std::uint32_t index;
    if (!freeList.empty()) {
        index = freeList.back();
        freeList.pop_back();
    } else {
        index = static_cast<std::uint32_t>(slots.size());
        slots.emplace_back();
    }
    auto& slot = slots[index];
    const std::uint32_t gen = slot.gen;
    slot = {};
    slot.gen = gen;
    return index;
}

} // namespace engine
