#pragma once
// A second ring container for reel cells: the cells are linked by their Pre and Next numbers, with Top
// and Bottom positions walked along the links. The reels use CircularArray; this one is kept for scenes
// that hold it.

#include <vector>

#include "engine/object/Ref.h"
#include "engine/object/Transform.h"
#include "stage_v2/reels/cell/Slot.h"

namespace Tarvo::StageScene_v2::Play {

class CircularList {
public:
    explicit CircularList(int size);

    std::vector<engine::Ref<Slot>> _data;
    std::vector<engine::Ref<Slot>> retSlots;
    int Top = 0, Bottom = 0;

    void Add(Slot* item);
    void Del() {}
    [[nodiscard]] int Count() const { return static_cast<int>(_data.size()); }
    [[nodiscard]] Slot* TopSlot() const { return GetSlot(Top); }
    [[nodiscard]] Slot* BottomSlot() const { return GetSlot(Bottom); }
    [[nodiscard]] int TopNext() const { return PosNext(Top); }
    [[nodiscard]] int TopPre() const { return PosPre(Top); }
    [[nodiscard]] int BottomNext() const { return PosNext(Bottom); }
    [[nodiscard]] int BottomPre() const { return PosPre(Bottom); }
    [[nodiscard]] int PosNext(int pos) const;
    [[nodiscard]] int PosPre(int pos) const;
    [[nodiscard]] int TopNextMoveCnt(int cnt) const;
    [[nodiscard]] int TopPreMoveCnt(int cnt) const;
    [[nodiscard]] int BottomNextMoveCnt(int cnt) const;
    // -1 at the bottom, else the cell before.
    [[nodiscard]] int TopToBottom(int pos) const { return pos == Bottom ? -1 : PosPre(pos); }
    void TopMove(int f) { Top += f; }
    void TopBottomForwardMove(int mov);
    void TopBottomBackwardMove(int mov);
    // Wrapped by one lap either way; null outside that or in an empty list.
    [[nodiscard]] Slot* GetSlot(int pos) const;
    // The cells at start, start - 1, ... (wrapped), size of them.
    const std::vector<engine::Ref<Slot>>& GetSlots(int size, int start);
    void SetParent(int pos, engine::Transform* parent);

private:
    [[nodiscard]] int Wrap(int pos) const;
};

} // namespace Tarvo::StageScene_v2::Play
