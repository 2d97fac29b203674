#pragma once
// A second ring container for reel cells: the cells are linked by their Pre and Next numbers, with Top
// and Bottom positions walked along the links. A cell is any component with the two numbers; what the
// ring does with a cell in the scene is the stage engine's.

#include <cstddef>
#include <vector>

#include "engine/object/Ref.h"

namespace Tarvo::StageKernel {

// A cell that knows its neighbours in the ring by their positions.
template <class Cell>
concept LinkedCell = requires(Cell& c) {
    c.Pre = 0;
    c.Next = 0;
    static_cast<int>(c.Pre) + static_cast<int>(c.Next);
};

template <LinkedCell Cell>
class CircularList {
public:
    explicit CircularList(int size) : retSlots(U(size > 0 ? size : 0)) {}

    std::vector<engine::Ref<Cell>> _data;
    std::vector<engine::Ref<Cell>> retSlots;
    int Top = 0, Bottom = 0;

    void Add(Cell* item) {
        const int count = Count();
        if (count == 0) {
            if (item) item->Pre = item->Next = 0;
        } else {
            if (item) {
                item->Pre = count - 1;
                item->Next = 0;
            }
            if (Cell* last = _data.back().get()) last->Next = count;
            if (Cell* first = _data.front().get()) first->Pre = count;
            Top += 1;
        }
        _data.emplace_back(item);
    }
    void Del() {}
    [[nodiscard]] int Count() const { return static_cast<int>(_data.size()); }
    [[nodiscard]] Cell* TopSlot() const { return GetSlot(Top); }
    [[nodiscard]] Cell* BottomSlot() const { return GetSlot(Bottom); }
    [[nodiscard]] int TopNext() const { return PosNext(Top); }
    [[nodiscard]] int TopPre() const { return PosPre(Top); }
    [[nodiscard]] int BottomNext() const { return PosNext(Bottom); }
    [[nodiscard]] int BottomPre() const { return PosPre(Bottom); }
    [[nodiscard]] int PosNext(int pos) const {
        const Cell* s = GetSlot(pos);
        return s ? s->Next : 0;
    }
    [[nodiscard]] int PosPre(int pos) const {
        const Cell* s = GetSlot(pos);
        return s ? s->Pre : 0;
    }
    [[nodiscard]] int TopNextMoveCnt(int cnt) const { return Walk(Top, cnt, true); }
    [[nodiscard]] int TopPreMoveCnt(int cnt) const { return Walk(Top, cnt, false); }
    [[nodiscard]] int BottomNextMoveCnt(int cnt) const { return Walk(Bottom, cnt, true); }
    // -1 at the bottom, else the cell before.
    [[nodiscard]] int TopToBottom(int pos) const { return pos == Bottom ? -1 : PosPre(pos); }
    void TopMove(int f) { Top += f; }
    void TopBottomForwardMove(int mov) {
        for (int i = 0; i < mov; ++i) {
            Top = PosNext(Top);
            Bottom = PosNext(Bottom);
        }
    }
    void TopBottomBackwardMove(int mov) {
        for (int i = 0; i < mov; ++i) {
            Top = PosPre(Top);
            Bottom = PosPre(Bottom);
        }
    }
    // Wrapped by one lap either way; null outside that or in an empty list.
    [[nodiscard]] Cell* GetSlot(int pos) const {
        const int i = Wrap(pos);
        return i >= 0 && i < Count() ? _data[U(i)].get() : nullptr;
    }
    // The cells at start, start - 1, ... (wrapped), size of them.
    const std::vector<engine::Ref<Cell>>& GetSlots(int size, int start) {
        retSlots.assign(U(size > 0 ? size : 0), {});
        for (int i = 0; i < size; ++i) retSlots[U(i)] = GetSlot(start - i);
        return retSlots;
    }

private:
    static std::size_t U(int i) { return static_cast<std::size_t>(i); }
    [[nodiscard]] int Wrap(int pos) const {
        const int n = Count();
        if (pos >= n) return pos - n;
        if (pos < 0) return pos + n;
        return pos;
    }
    [[nodiscard]] int Walk(int pos, int cnt, bool forward) const {
        for (int i = 0; i < cnt; ++i) pos = forward ? PosNext(pos) : PosPre(pos);
        return pos;
    }
};

} // namespace Tarvo::StageKernel
