#pragma once
// The ring of a reel's cells: a fixed array and the index of the lowest cell. Scrolling moves the
// lowest cell to the top and the bottom index one step on; nothing is created or freed. Each stage
// engine fills it with its own cell component.

#include <cstddef>
#include <vector>

#include "engine/object/Ref.h"

namespace Tarvo::StageKernel {

template <class Cell>
class CircularArray {
public:
    std::vector<engine::Ref<Cell>> slots;
    int count = 0;

    CircularArray() = default;
    CircularArray(int slotTotal, int slotCount) {
        (void)slotCount;
        if (slots.empty()) slots.resize(static_cast<std::size_t>(slotTotal > 0 ? slotTotal : 0));
        count = static_cast<int>(slots.size());
        bottom_ = 0;
    }

    [[nodiscard]] int Bottom() const { return bottom_; }
    void Init(int slotCount) {
        if (slots.empty()) slots.resize(static_cast<std::size_t>(slotCount > 0 ? slotCount : 0));
        count = slotCount;
        bottom_ = 0;
    }
    void Add(Cell* item) {
        if (count < static_cast<int>(slots.size())) slots[static_cast<std::size_t>(count++)] = item;
    }
    void Move() { bottom_ = bottom_ + 1 == count ? 0 : bottom_ + 1; }
    [[nodiscard]] const std::vector<engine::Ref<Cell>>& GetSlots() const { return slots; }
    [[nodiscard]] Cell* GetBottomSlot() const { return GetSlot(bottom_); }
    // Wrapped by one lap either way; null outside that.
    [[nodiscard]] Cell* GetSlot(int slotindex) const {
        int i = slotindex;
        if (i >= count) i -= count;
        else if (i < 0) i += count;
        if (i < 0 || i >= static_cast<int>(slots.size())) return nullptr;
        return slots[static_cast<std::size_t>(i)].get();
    }
    [[nodiscard]] int Count() const { return count; }

private:
    int bottom_ = 0;
};

} // namespace Tarvo::StageKernel
