#include "stage_kernel/ReelDraw.h"

#include <algorithm>
#include <array>
#include <utility>

#include "engine/base/Log.h"
#include "stage_kernel/Urn.h"

namespace Tarvo::StageKernel {

namespace {
std::size_t U(int i) { return static_cast<std::size_t>(i); }
} // namespace

std::uint64_t ReelDraw::Reciprocal(int divisor) {
    const auto d = static_cast<std::size_t>(divisor);
    if (d >= reciprocals_.size()) {
        const std::size_t from = std::max<std::size_t>(reciprocals_.size(), 1);
        reciprocals_.resize(std::max(d + 1, 2 * reciprocals_.size()), 0);
        for (std::size_t i = from; i < reciprocals_.size(); ++i)
            reciprocals_[i] = Remainder::ReciprocalOf(static_cast<int>(i));
    }
    return reciprocals_[d];
}

namespace {

// The walk of an urn of N symbols, its length known to the compiler: unrolled, without a branch.
template <std::size_t N>
int TakeOf(int* counts, int x) {
    int sum = 0, s = 0;
    for (std::size_t i = 0; i < N; ++i) {
        sum += counts[i];
        s += static_cast<int>(sum <= x);
    }
    --counts[s];
    return s;
}

using TakeFn = int (*)(int*, int);
template <std::size_t... N>
constexpr std::array<TakeFn, sizeof...(N)> TakeTable(std::index_sequence<N...>) {
    return {&TakeOf<N>...};
}
// By the urn's number of symbols; longer urns take the walk of any length.
constexpr auto kTakes = TakeTable(std::make_index_sequence<17>{});

} // namespace

constexpr int kMaxReels = 8, kMaxCells = 16;

bool ReelDraw::DrawWindowsAtOnce(Grid& win, Grid& hit, const std::vector<bool>& locked, int reels, int& rngNo,
                                 bool fromFull) {
    if (reels > kMaxReels || !pGenDivFirst || !pGenSymbolListFirst) {
        if (fromFull) RefillUrns();
        return false;
    }
    const std::size_t length = UrnLength(locked, reels, fromFull);
    bool drawn = false;
    const bool unrolled = [&]<std::size_t... I>(std::index_sequence<I...>) {
        return ((length == I + 1 && (drawn = DrawAtOnce<I + 1>(win, hit, locked, reels, rngNo, fromFull), true)) ||
                ...);
    }
    (std::make_index_sequence<kTakes.size() - 1>{});
    return unrolled ? drawn : DrawAtOnce<0>(win, hit, locked, reels, rngNo, fromFull);
}

std::size_t ReelDraw::UrnLength(const std::vector<bool>& locked, int reels, bool fromFull) const {
    // Every drawn urn holds the same number of symbols once this pass has filled it, and so does the table
    // of every urn that may run empty in the walk. Anything else takes the walk of any length.
    // The lists' sizes, read once: nothing here changes them.
    const std::size_t lockedSize = locked.size();
    const std::size_t urnCount = std::min(pGenDivFirst->size(), pGenSymbolListFirst->size());
    const IntRow* urns = pGenSymbolListFirst->data();
    const IntRow* tables = pGenSymbolListRef ? pGenSymbolListRef->data() : nullptr;
    const std::size_t tableCount = pGenSymbolListRef ? pGenSymbolListRef->size() : 0;
    std::size_t length = 0;
    for (int r = 0; r < reels; ++r) {
        if (U(r) < lockedSize && locked[U(r)]) continue;
        if (U(r) >= urnCount) return 0;
        const std::size_t table = U(r) < tableCount ? tables[U(r)].size() : 0;
        // From full urns each urn is filled from its table; else an urn keeps its length, and its table
        // matters where the walk may refill it.
        const std::size_t urn = fromFull ? table : urns[U(r)].size();
        if (urn == 0 || (length != 0 && urn != length)) return 0;
        if (!fromFull && table != urn) return 0;
        length = urn;
    }
    return length;
}

template <std::size_t N>
bool ReelDraw::DrawAtOnce(Grid& win, Grid& hit, const std::vector<bool>& locked, int reels, int& rngNo, bool fromFull) {
    // From full urns: each drawn reel's urn is filled in the pass that checks it, the others after.
    std::uint32_t filled = 0;
    auto fail = [&] {
        if (fromFull) RefillUrns();
        return false;
    };
    struct Chain {
        int reel, cells;
        int* remaining;
        std::vector<int>* urn;
        int* counts; // the urn's storage: an urn of N symbols keeps it through a refill
        int* window;
        int* hitWindow;
        int hitCells;
    };
    Chain chains[kMaxReels];
    int n = 0, longest = 0, most = 0;
    // The outer lists keep their storage and sizes through the pass (a refill copies within one urn):
    // read once.
    const std::size_t lockedSize = locked.size();
    const std::size_t leftCount = pGenDivFirst->size(), urnCount = pGenSymbolListFirst->size();
    int* leftList = pGenDivFirst->data();
    IntRow* urnList = pGenSymbolListFirst->data();
    const IntRow* tables = pGenSymbolListRef ? pGenSymbolListRef->data() : nullptr;
    const std::size_t tableCount = pGenSymbolListRef ? pGenSymbolListRef->size() : 0;
    const int* totals = pDivFirst ? pDivFirst->data() : nullptr;
    const std::size_t totalCount = pDivFirst ? pDivFirst->size() : 0;
    for (int r = 0; r < reels; ++r) {
        if (U(r) < lockedSize && locked[U(r)]) continue;
        // A reel without an urn draws symbol 0 and takes no value.
        if (U(r) >= leftCount || U(r) >= urnCount) return fail();
        int& remaining = leftList[U(r)];
        auto& counts = urnList[U(r)];
        auto& w = win[U(r)];
        const int cells = static_cast<int>(w.size());
        if (cells > kMaxCells) return fail();
        // Only whether some count is negative matters: its sign bit survives an or of them all.
        int held = 0, lowest = 0;
        const std::size_t size = N > 0 ? N : counts.size();
        if (fromFull && U(r) < tableCount && tables[U(r)].size() == counts.size() && (N == 0 || counts.size() == N) &&
            U(r) < totalCount) {
            // The refill, as RefillUrn makes it, in the same pass.
            const int* weights = tables[U(r)].data();
            int* c = counts.data();
            if constexpr (N > 0) {
                int copy[N];
                for (std::size_t i = 0; i < N; ++i) copy[i] = weights[i];
                for (std::size_t i = 0; i < N; ++i) {
                    held += copy[i];
                    lowest |= copy[i];
                }
                for (std::size_t i = 0; i < N; ++i) c[i] = copy[i];
            } else {
                for (std::size_t i = 0; i < size; ++i) {
                    c[i] = weights[i];
                    held += weights[i];
                    lowest |= weights[i];
                }
            }
            remaining = held;
            if (held != totals[U(r)])
                UrnWarning("reel " + std::to_string(r) + " refilled with " + std::to_string(held) +
                           " draws from its table, whose total says " + std::to_string(totals[U(r)]));
            filled |= 1u << r;
        } else {
            if (fromFull) RefillUrn(r);
            // An urn of N symbols holds N counts here (its length was checked, a refill copies its table).
            const int* c = counts.data();
            const std::size_t symbols = N > 0 ? N : counts.size();
            for (std::size_t i = 0; i < symbols; ++i) {
                held += c[i];
                lowest |= c[i];
            }
            filled |= 1u << r;
        }
        // An urn out of step, or one whose refill would be (or would warn), is drawn cell by cell.
        if (lowest < 0 || held != remaining) return fail();
        most = std::max(most, remaining);
        if (remaining < cells) {
            if (U(r) >= tableCount) return fail();
            int total = 0, least = 0;
            for (int c : tables[U(r)]) {
                total += c;
                least |= c;
            }
            const int full = U(r) < totalCount ? totals[U(r)] : 0;
            if (least < 0 || total <= 0 || total != full) return fail();
            most = std::max(most, full);
        }
        auto& h = hit[U(r)];
        chains[n++] = {r,
                       cells,
                       &remaining,
                       &counts,
                       counts.data(),
                       w.data(),
                       h.data(),
                       static_cast<int>(std::min(h.size(), static_cast<std::size_t>(cells)))};
        longest = std::max(longest, cells);
    }
    if (fromFull) {
        // The urns of the reels not drawn (locked, or past the drawn ones) are full too.
        const std::size_t urns = std::min(leftCount, urnCount);
        for (std::size_t r = 0; r < urns; ++r)
            if (r >= 32 || !(filled & (1u << r))) RefillUrn(static_cast<int>(r));
    }
    // Every cell takes one value: all of them first, in the order the cell-by-cell draw takes them.
    int values[kMaxReels][kMaxCells];
    engine::SysRandom& rng = Rnd();
    for (int c = 0; c < n; ++c)
        for (int k = 0; k < chains[c].cells; ++k) values[c][k] = rng.Next();
    // The reels' urns are independent: their chains are walked side by side, with the reciprocal of
    // every draws-left count met (the most an urn holds now or after a refill) in the table first. An urn
    // of N symbols keeps its storage through a refill, and takes that length's walk inlined.
    if (most > 0) (void)Reciprocal(most);
    const std::uint64_t* recip = reciprocals_.data();
    for (int k = 0; k < longest; ++k) {
        for (int c = 0; c < n; ++c) {
            Chain& ch = chains[c];
            if (k >= ch.cells) continue;
            if (*ch.remaining == 0) {
                RefillUrn(ch.reel);
                ch.counts = ch.urn->data();
            }
            const int left = *ch.remaining;
            const int x = Remainder::Of(values[c][k], left, recip[U(left)]);
            int* counts = ch.counts;
            std::size_t s = 0;
            if constexpr (N > 0) {
                s = static_cast<std::size_t>(TakeOf<N>(counts, x));
            } else {
                const std::size_t symbols = ch.urn->size();
                if (symbols < kTakes.size()) {
                    s = static_cast<std::size_t>(kTakes[symbols](counts, x));
                } else {
                    int sum = 0;
                    for (std::size_t i = 0; i < symbols; ++i) {
                        sum += counts[i];
                        s += static_cast<std::size_t>(sum <= x);
                    }
                    --counts[s];
                }
            }
            --*ch.remaining;
            ch.window[k] = static_cast<int>(s);
            if (k < ch.hitCells) ch.hitWindow[k] = static_cast<int>(s);
        }
    }
    if (n > 0 && chains[n - 1].cells > 0) rngNo = chains[n - 1].window[chains[n - 1].cells - 1];
    return true;
}

void ReelDraw::RefillUrns() {
    if (!pGenDivFirst || !pGenSymbolListFirst || !pGenSymbolListRef) return;
    auto& left = *pGenDivFirst;
    auto& urns = *pGenSymbolListFirst;
    const auto& tables = *pGenSymbolListRef;
    const std::size_t reels = std::min(left.size(), urns.size());
    for (std::size_t r = 0; r < reels; ++r) {
        // An urn of its table's length is copied in place, as a refill would leave it.
        if (r >= tables.size() || urns[r].size() != tables[r].size() || !pDivFirst || r >= pDivFirst->size()) {
            RefillUrn(static_cast<int>(r));
            continue;
        }
        const int* weights = tables[r].data();
        int* counts = urns[r].data();
        int total = 0;
        for (std::size_t i = 0, n = tables[r].size(); i < n; ++i) {
            counts[i] = weights[i];
            total += weights[i];
        }
        left[r] = total;
        if (total != (*pDivFirst)[r])
            UrnWarning("reel " + std::to_string(r) + " refilled with " + std::to_string(total) +
                       " draws from its table, whose total says " + std::to_string((*pDivFirst)[r]));
    }
}

void ReelDraw::RefillUrn(int rpos) {
    static const IntRow kEmpty;
    const IntRow& weights = pGenSymbolListRef && U(rpos) < pGenSymbolListRef->size() ? (*pGenSymbolListRef)[U(rpos)]
                                                                                     : kEmpty;
    const int total = Urn::Refill((*pGenDivFirst)[U(rpos)], (*pGenSymbolListFirst)[U(rpos)], weights);
    const int full = pDivFirst && U(rpos) < pDivFirst->size() ? (*pDivFirst)[U(rpos)] : 0;
    if (total != full)
        UrnWarning("reel " + std::to_string(rpos) + " refilled with " + std::to_string(total) +
                   " draws from its table, whose total says " + std::to_string(full));
}

void ReelDraw::UrnWarning(const std::string& what) {
    if (urnWarnings >= kUrnWarningsMax) return;
    ++urnWarnings;
    engine::Log::Warning("urn out of step: " + what);
}

ReelDraw::Taken ReelDraw::First(int rpos) {
    if (!pGenDivFirst || !pGenSymbolListFirst || U(rpos) >= pGenDivFirst->size() ||
        U(rpos) >= pGenSymbolListFirst->size())
        return {};
    int& remaining = (*pGenDivFirst)[U(rpos)];
    auto& counts = (*pGenSymbolListFirst)[U(rpos)];
    if (remaining == 0) RefillUrn(rpos);
    // A table of total 0 takes nothing and gives symbol 0 (the draw would divide by zero).
    if (remaining <= 0) return {};
    const int x = Remainder::Of(Rnd().Next(), remaining, Reciprocal(remaining));
    const int taken = Urn::Take(remaining, counts, x);
    if (taken >= 0) return {taken};
    int held = 0;
    bool negative = false;
    for (int c : counts) {
        held += c;
        negative = negative || c < 0;
    }
    if (!negative) {
        // Draws left that no count backs would give the same symbol for ever: start the urn afresh.
        UrnWarning("reel " + std::to_string(rpos) + " had " + std::to_string(remaining) + " draws left, its counts " +
                   std::to_string(held));
        RefillUrn(rpos);
        if (remaining <= 0) return {};
        const int again = Urn::Take(remaining, counts, x % remaining);
        if (again >= 0) return {again};
        held = 0;
        for (int c : counts) held += c;
    }
    // No symbol reached past a negative count: nothing is taken.
    const int last = pGenSymbolListRef && U(rpos) < pGenSymbolListRef->size()
                         ? static_cast<int>((*pGenSymbolListRef)[U(rpos)].size()) - 1
                         : 0;
    return {0, false, held, last};
}

int ReelDraw::Second(int rpos) {
    if (!pSymbolListSecond || !pDivSecond || U(rpos) >= pSymbolListSecond->size() || U(rpos) >= pDivSecond->size())
        return 0;
    const auto& list = (*pSymbolListSecond)[U(rpos)];
    const int div = std::min((*pDivSecond)[U(rpos)], static_cast<int>(list.size()));
    if (div <= 0) return 0;
    return list[U(Rnd().Next() % div)];
}

int ReelDraw::StripDiv(int reel, const std::vector<int>*& list) const {
    const StripLists bound = BoundStripLists();
    list = U(reel) < bound.count ? &bound.lists[U(reel)] : nullptr;
    return bound.Div(U(reel));
}

ReelDraw::StripLists ReelDraw::BoundStripLists() const {
    if (!pSymbolListSecond || !pDivSecond) return {};
    return {pSymbolListSecond->data(), pDivSecond->data(), std::min(pSymbolListSecond->size(), pDivSecond->size())};
}

void ReelDraw::DrawStripCells(int reel, std::vector<int>& strip, int cells, int& rngNo) {
    if (cells <= 0) return;
    const std::vector<int>* list = nullptr;
    const int div = StripDiv(reel, list);
    if (div <= 0) {
        std::fill(strip.begin(), strip.begin() + cells, 0);
        rngNo = 0;
        return;
    }
    engine::SysRandom& rng = Rnd();
    const std::uint64_t reciprocal = Reciprocal(div);
    const int* symbols = list->data();
    for (int k = cells - 1; k >= 0; --k) strip[U(k)] = symbols[Remainder::Of(rng.Next(), div, reciprocal)];
    rngNo = strip[0];
}

void ReelDraw::PendStrips(Grid& strips, const Grid& windows, const std::vector<int>& slotCount, int reels, int& rngNo) {
    const StripLists bound = BoundStripLists();
    const std::size_t slotsKnown = slotCount.size();
    engine::SysRandom& rng = Rnd();
    // The last reel that draws sets rngNo, as the eager draw leaves it: its strip's first cell.
    int lastReel = -1, lastCells = 0, lastDiv = 0;
    engine::SysRandom lastAt = rng;
    for (int r = 0; r < reels; ++r) {
        const auto ur = U(r);
        const auto& w = windows[ur];
        const int wl = static_cast<int>(w.size());
        const int n = std::max(ur < slotsKnown ? slotCount[ur] : 0, wl);
        const int cells = n - wl;
        auto& strip = strips[ur];
        pending->Redrawn(strips, r, cells);
        if (strip.size() != U(n)) strip.resize(U(n));
        if (cells > 0) {
            const int div = bound.Div(ur);
            if (div <= 0) {
                std::fill(strip.begin(), strip.begin() + cells, 0);
                lastReel = -1;
                rngNo = 0;
            } else {
                pending->Add(r, rng, pSymbolListSecond, div, Reciprocal(div), cells);
                lastReel = r;
                lastCells = cells;
                lastDiv = div;
                lastAt = rng;
                rng.Skip(static_cast<std::uint64_t>(cells));
            }
        }
        std::copy(w.begin(), w.end(), strip.begin() + cells);
    }
    if (lastReel < 0) return;
    lastAt.Skip(static_cast<std::uint64_t>(lastCells - 1));
    rngNo = bound.lists[U(lastReel)][U(Remainder::Of(lastAt.Next(), lastDiv, Reciprocal(lastDiv)))];
}

void ReelDraw::SkipStrips(const Grid& windows, const std::vector<int>& slotCount, int reels) {
    const StripLists bound = BoundStripLists();
    std::uint64_t draws = 0;
    for (int r = 0; r < reels; ++r) {
        const int wl = static_cast<int>(windows[U(r)].size());
        const int cells = std::max(U(r) < slotCount.size() ? slotCount[U(r)] : 0, wl) - wl;
        // As DrawStripCells draws: nothing from a reel without strip cells or without a strip list.
        if (cells <= 0 || bound.Div(U(r)) <= 0) continue;
        draws += static_cast<std::uint64_t>(cells);
    }
    Rnd().Skip(draws);
}

} // namespace Tarvo::StageKernel
