#pragma once
// What a result generator of either engine keeps per mode (normal spins, free spins): the visible rows
// of each reel, the four option chains and the value tables they read; and the set in force, through
// which the draw and the options read one mode, so switching modes switches every table at once. A
// template over the engine's generator, whose member options the chains hold.

#include <cstddef>
#include <type_traits>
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

// The options a generator binds for the roles both engines bind alike.
template <class Gen>
struct GenRoleOptions {
    using CellOption = typename GenModeSet<Gen>::CellOption;
    using EndOption = typename GenModeSet<Gen>::EndOption;
    CellOption reelPerOneFirst, multiFirst, stackedFirst, changeCell;
    CellOption reelPerOneSecond, multiSecond, stackedSecond;
    EndOption locking, expanding, change, allWildFirst, allWildSecond, allinOne, reelPerOne2First, reelPerOne2Second;
};

// Builds a mode's four chains from its role lists in list order: the shared roles as both engines bind
// them (the multi one-per-reel option only in normal spins, all-wild only in free spins, the group option
// only in normal spins; an option left null binds nothing), every other role of the end phases through
// the engine's `ownFirstEnd(role)` and `ownSecondEnd(role)`, which push what they bind; a role bound by
// neither takes no place.
template <class Gen, class Gens, class OwnFirstEnd, class OwnSecondEnd>
void BindRoles(GenModeSet<Gen>& set, const Gens& gen, bool fs, const GenRoleOptions<Gen>& o, OwnFirstEnd&& ownFirstEnd,
               OwnSecondEnd&& ownSecondEnd) {
    using R = typename std::decay_t<decltype(gen.first)>::value_type;
    auto add = [](auto& chain, auto option) {
        if (option) chain.push_back(option);
    };
    for (R m : gen.first) {
        switch (m) {
        case R::ReelPerOne: add(set.first, o.reelPerOneFirst); break;
        case R::MultiSeat:
        case R::Stacked: add(set.first, o.stackedFirst); break;
        case R::Nudging:
            if (!fs) add(set.first, o.multiFirst);
            break;
        case R::Change: add(set.first, o.changeCell); break;
        default: break;
        }
    }
    for (R m : gen.firstEnd) {
        switch (m) {
        case R::Locking: add(set.firstEnd, o.locking); break;
        case R::Expanding: add(set.firstEnd, o.expanding); break;
        case R::Change: add(set.firstEnd, o.change); break;
        case R::AllWild:
            if (fs) add(set.firstEnd, o.allWildFirst);
            break;
        case R::AllinOne:
            if (!fs) add(set.firstEnd, o.allinOne);
            break;
        case R::ReelPerOne2: add(set.firstEnd, o.reelPerOne2First); break;
        default: ownFirstEnd(m); break;
        }
    }
    for (R m : gen.second) {
        switch (m) {
        case R::ReelPerOne: add(set.second, o.reelPerOneSecond); break;
        case R::MultiSeat:
        case R::Stacked: add(set.second, o.stackedSecond); break;
        case R::Nudging:
            if (!fs) add(set.second, o.multiSecond);
            break;
        default: break;
        }
    }
    for (R m : gen.secondEnd) {
        switch (m) {
        case R::Locking: add(set.secondEnd, o.locking); break;
        case R::AllWild:
            if (fs) add(set.secondEnd, o.allWildSecond);
            break;
        case R::ReelPerOne2: add(set.secondEnd, o.reelPerOne2Second); break;
        default: ownSecondEnd(m); break;
        }
    }
}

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
