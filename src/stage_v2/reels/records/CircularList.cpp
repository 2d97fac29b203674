#include "stage_v2/reels/records/CircularList.h"

namespace Tarvo::StageScene_v2::Play {

namespace {
std::size_t U(int i) { return static_cast<std::size_t>(i); }
} // namespace

CircularList::CircularList(int size) : retSlots(U(size > 0 ? size : 0)) {}

void CircularList::Add(Slot* item) {
    const int count = Count();
    if (count == 0) {
        if (item) item->Pre = item->Next = 0;
    } else {
        if (item) {
            item->Pre = count - 1;
            item->Next = 0;
        }
        if (Slot* last = _data.back().get()) last->Next = count;
        if (Slot* first = _data.front().get()) first->Pre = count;
        Top += 1;
    }
    _data.emplace_back(item);
}

int CircularList::Wrap(int pos) const {
    const int n = Count();
    if (pos >= n) return pos - n;
    if (pos < 0) return pos + n;
    return pos;
}

Slot* CircularList::GetSlot(int pos) const {
    const int i = Wrap(pos);
    return i >= 0 && i < Count() ? _data[U(i)].get() : nullptr;
}

int CircularList::PosNext(int pos) const {
    const Slot* s = GetSlot(pos);
    return s ? s->Next : 0;
}

int CircularList::PosPre(int pos) const {
    const Slot* s = GetSlot(pos);
    return s ? s->Pre : 0;
}

int CircularList::TopNextMoveCnt(int cnt) const {
    int pos = Top;
    for (int i = 0; i < cnt; ++i) pos = PosNext(pos);
    return pos;
}

int CircularList::TopPreMoveCnt(int cnt) const {
    int pos = Top;
    for (int i = 0; i < cnt; ++i) pos = PosPre(pos);
    return pos;
}

int CircularList::BottomNextMoveCnt(int cnt) const {
    int pos = Bottom;
    for (int i = 0; i < cnt; ++i) pos = PosNext(pos);
    return pos;
}

void CircularList::TopBottomForwardMove(int mov) {
    for (int i = 0; i < mov; ++i) {
        Top = PosNext(Top);
        Bottom = PosNext(Bottom);
    }
}

void CircularList::TopBottomBackwardMove(int mov) {
    for (int i = 0; i < mov; ++i) {
        Top = PosPre(Top);
        Bottom = PosPre(Bottom);
    }
}

const std::vector<engine::Ref<Slot>>& CircularList::GetSlots(int size, int start) {
    retSlots.assign(U(size > 0 ? size : 0), {});
    for (int i = 0; i < size; ++i) retSlots[U(i)] = GetSlot(start - i);
    return retSlots;
}

void CircularList::SetParent(int pos, engine::Transform* parent) {
    if (Slot* s = GetSlot(pos)) s->transform()->SetParent(parent);
}

} // namespace Tarvo::StageScene_v2::Play
