#pragma once
// What a result generator of either engine keeps per mode (normal spins, free spins): the visible rows
// of each reel, the four option chains and the value tables they read; and the set in force, through
// which the draw and the options read one mode, so switching modes switches every table at once. A
// template over the engine's generator, whose member options the chains hold.

#include <cstddef>
#include <vector>

#include "core/containers/IntArray2D.h"

namespace Tarvo::StageKernel {

template <class Gen>
struct GenModeSet {
    using CellOption = void (Gen::*)(int rpos, int spos);
    using EndOption = void (Gen::*)();

    int reelCnt = 0;
    std::vector<int> stripSt, stripEn; // per reel, the first and last visible cell of the window
    std::vector<CellOption> first, second;
    std::vector<EndOption> firstEnd, secondEnd;
    const std::vector<Lib::IntArray2D>* firstValue = nullptr;
    const std::vector<Lib::IntArray2D>* firstEndValue = nullptr;
    const std::vector<Lib::IntArray2D>* secondValue = nullptr;
    const std::vector<Lib::IntArray2D>* secondEndValue = nullptr;

    // The mode's reels and value tables from its rule item, the visible rows counted from `top` (the
    // normal-spin rule's in both modes); the chains start empty.
    template <class Item>
    void Geometry(const Item& item, int top) {
        reelCnt = static_cast<int>(item.reel.stripSlotCnt.size());
        stripSt.assign(static_cast<std::size_t>(reelCnt), top);
        stripEn.resize(static_cast<std::size_t>(reelCnt));
        for (std::size_t r = 0; r < stripEn.size(); ++r) stripEn[r] = top + item.reel.stripSlotCnt[r] - 1;
        first.clear();
        second.clear();
        firstEnd.clear();
        secondEnd.clear();
        firstValue = &item.gen.firstValue;
        firstEndValue = &item.gen.firstEndValue;
        secondValue = &item.gen.secondValue;
        secondEndValue = &item.gen.secondEndValue;
    }
};

// The mode in force, as the draw and the options read it.
template <class Gen>
struct GenBound {
    using Set = GenModeSet<Gen>;
    int reelCnt = 0;
    const std::vector<int>* stripSt = nullptr;
    const std::vector<int>* stripEn = nullptr;
    const std::vector<typename Set::CellOption>* first = nullptr;
    const std::vector<typename Set::CellOption>* second = nullptr;
    const std::vector<typename Set::EndOption>* firstEnd = nullptr;
    const std::vector<typename Set::EndOption>* secondEnd = nullptr;
    const std::vector<Lib::IntArray2D>* firstValue = nullptr;
    const std::vector<Lib::IntArray2D>* firstEndValue = nullptr;
    const std::vector<Lib::IntArray2D>* secondValue = nullptr;
    const std::vector<Lib::IntArray2D>* secondEndValue = nullptr;
    const std::vector<Lib::IntArray2D>* firstSymbolCnt = nullptr;

    // Borrows the set and the counts for as long as they stay bound.
    void Bind(const Set& s, const std::vector<Lib::IntArray2D>& counts) {
        reelCnt = s.reelCnt;
        stripSt = &s.stripSt;
        stripEn = &s.stripEn;
        first = &s.first;
        second = &s.second;
        firstEnd = &s.firstEnd;
        secondEnd = &s.secondEnd;
        firstValue = s.firstValue;
        firstEndValue = s.firstEndValue;
        secondValue = s.secondValue;
        secondEndValue = s.secondEndValue;
        firstSymbolCnt = &counts;
    }
};

} // namespace Tarvo::StageKernel
