#include "stage_kernel/ReelDraw.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <utility>

#include "engine/base/Log.h"
#include "stage_kernel/Urn.h"

namespace Tarvo::StageKernel {

namespace {
std::size_t U(int i) { return static_cast<std::size_t>(i); }
} // namespace

std::uint64_t ReelDraw::ReciprocalGrown(std::size_t d) {
    const std::size_t from = std::max<std::size_t>(reciprocals_.size(), 1);
    reciprocals_.resize(std::max(d + 1, 2 * reciprocals_.size()), 0);
    for (std::size_t i = from; i < reciprocals_.size(); ++i)
        reciprocals_[i] = Remainder::ReciprocalOf(static_cast<int>(i));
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

bool ReelDraw::DrawWindowsAtOnce(Grid& win, Grid& hit, const std::vector<bool>& locked, int reels, int& rngNo,
                                 bool fromFull) {
    int cells = 0;
    if (const std::size_t n = EveryReelLength(win, hit, locked, reels, cells, fromFull); n > 0) {
        static constexpr auto kEvery = DrawEveryReelTable(std::make_index_sequence<kTakes.size()>{});
        return (this->*kEvery[n])(win, hit, reels, cells, rngNo, fromFull);
    }
    Pass pass;
    if (!GatherPass(pass, win, hit, locked, reels, fromFull)) {
        if (fromFull) RefillUrns();
        return false;
    }
    // By the urns' one length; 0 and lengths past the table take the walk of any length.
    static constexpr auto kDraws = DrawAtOnceTable(std::make_index_sequence<kTakes.size()>{});
    const DrawAtOnceFn draw = pass.length < kDraws.size() ? kDraws[pass.length] : &ReelDraw::DrawAtOnce<0>;
    return (this->*draw)(pass, rngNo, fromFull);
}

std::size_t ReelDraw::EveryReelLength(const Grid& win, const Grid& hit, const std::vector<bool>& locked, int reels,
                                      int& cells, bool fromFull) const {
    if (reels <= 0 || reels > kMaxReels || !pGenDivFirst || !pGenSymbolListFirst || !pGenSymbolListRef) return 0;
    const auto ur = U(reels);
    if (ur > pGenDivFirst->size() || ur > pGenSymbolListFirst->size() || ur > pGenSymbolListRef->size()) return 0;
    for (std::size_t r = 0, n = std::min(ur, locked.size()); r < n; ++r)
        if (locked[r]) return 0;
    const std::vector<int>* windows = win.data();
    const std::vector<int>* hits = hit.data();
    const IntRow* urns = pGenSymbolListFirst->data();
    const IntRow* tables = pGenSymbolListRef->data();
    const std::size_t length = tables[0].size(), size = windows[0].size();
    if (length == 0 || length >= kTakes.size() || size == 0 || size > static_cast<std::size_t>(kMaxCells)) return 0;
    for (std::size_t r = 0; r < ur; ++r) {
        // From full urns each urn is filled from its table; else an urn keeps its length, and so does its
        // table where the walk refills it.
        if (tables[r].size() != length || (!fromFull && urns[r].size() != length)) return 0;
        if (windows[r].size() != size || hits[r].size() < size) return 0;
    }
    cells = static_cast<int>(size);
    return length;
}

namespace {

// The sum of N counts and whether one is negative (its sign bit survives an or of them all), four at a
// time where the length allows; with `to`, the counts are copied there in the same pass (a refill).
template <std::size_t N, bool Copy = false>
void SumOf(const int* c, int& held, int& lowest, int* to = nullptr) {
    std::size_t i = 0;
    if constexpr (N >= 4) {
        using Four = int __attribute__((vector_size(16)));
        Four sum{}, any{};
        for (; i + 4 <= N; i += 4) {
            Four v;
            std::memcpy(&v, c + i, sizeof v);
            if constexpr (Copy) std::memcpy(to + i, &v, sizeof v);
            sum += v;
            any |= v;
        }
        held = sum[0] + sum[1] + sum[2] + sum[3];
        lowest = any[0] | any[1] | any[2] | any[3];
    }
    for (; i < N; ++i) {
        if constexpr (Copy) to[i] = c[i];
        held += c[i];
        lowest |= c[i];
    }
}

} // namespace

template <std::size_t N>
bool ReelDraw::DrawEveryReel(Grid& win, Grid& hit, int reels, int cells, int& rngNo, bool fromFull) {
    if constexpr (N == 0) {
        return false; // never dispatched: an urn of no symbols is the cell-by-cell draw's
    } else {
        auto fail = [&] {
            if (fromFull) RefillUrns();
            return false;
        };
        int* left = pGenDivFirst->data();
        IntRow* urns = pGenSymbolListFirst->data();
        const IntRow* tables = pGenSymbolListRef->data();
        const int* totals = pDivFirst ? pDivFirst->data() : nullptr;
        const int totalCount = pDivFirst ? static_cast<int>(pDivFirst->size()) : 0;
        int most = 0;
        bool refills = false;
        for (int r = 0; r < reels; ++r) {
            IntRow& urn = urns[U(r)];
            int held = 0, lowest = 0;
            if (!fromFull) {
                SumOf<N>(urn.data(), held, lowest);
            } else if (urn.size() == N && r < totalCount) {
                // The refill, as RefillUrn makes it, in the same pass.
                SumOf<N, true>(tables[U(r)].data(), held, lowest, urn.data());
                left[U(r)] = held;
                if (held != totals[U(r)]) RefillWarning(r, held, totals[U(r)]);
            } else {
                RefillUrn(r); // the urn takes its table's N counts
                SumOf<N>(urn.data(), held, lowest);
            }
            // An urn out of step, or one whose refill would be (or would warn), is drawn cell by cell.
            const int remaining = left[U(r)];
            if (lowest < 0 || held != remaining) return fail();
            most = std::max(most, remaining);
            if (remaining < cells) {
                int total = 0, least = 0;
                SumOf<N>(tables[U(r)].data(), total, least);
                const int full = r < totalCount ? totals[U(r)] : 0;
                if (least < 0 || total <= 0 || total != full) return fail();
                most = std::max(most, full);
                refills = true;
            }
        }
        if (fromFull) {
            // The urns past the drawn reels are full too.
            for (std::size_t r = U(reels), urnCount = std::min(pGenDivFirst->size(), pGenSymbolListFirst->size());
                 r < urnCount; ++r)
                RefillUrn(static_cast<int>(r));
        }
        // Every cell takes one value: all of them first, in the order the cell-by-cell draw takes them.
        // Kept cell by cell, in the order the walk below reads them.
        int values[kMaxCells][kMaxReels];
        engine::SysRandom& rng = Rnd();
        for (int r = 0; r < reels; ++r)
            for (int k = 0; k < cells; ++k) values[k][r] = rng.Next();
        (void)Reciprocal(most);
        const std::uint64_t* recip = reciprocals_.data();
        // Each reel's urn, window and hit copy, looked up once: nothing in the walk moves them (an urn of
        // N counts keeps its storage through a refill).
        int* counts[kMaxReels];
        int* windows[kMaxReels];
        int* hits[kMaxReels];
        for (int r = 0; r < reels; ++r) {
            counts[r] = urns[U(r)].data();
            windows[r] = win[U(r)].data();
            hits[r] = hit[U(r)].data();
        }
        // The reels' urns are independent: walked side by side.
        if (refills) {
            for (int k = 0; k < cells; ++k) {
                for (int r = 0; r < reels; ++r) {
                    if (left[U(r)] == 0) RefillUrn(r);
                    const int l = left[U(r)];
                    const int s = TakeOf<N>(counts[r], Remainder::Of(values[k][r], l, recip[U(l)]));
                    left[U(r)] = l - 1;
                    windows[r][k] = s;
                    hits[r][k] = s;
                }
            }
        } else {
            // No urn runs empty: the draws left are counted here and written back once.
            int remaining[kMaxReels];
            for (int r = 0; r < reels; ++r) remaining[r] = left[U(r)];
            for (int k = 0; k < cells; ++k) {
                for (int r = 0; r < reels; ++r) {
                    const int l = remaining[r];
                    const int s = TakeOf<N>(counts[r], Remainder::Of(values[k][r], l, recip[U(l)]));
                    remaining[r] = l - 1;
                    windows[r][k] = s;
                    hits[r][k] = s;
                }
            }
            for (int r = 0; r < reels; ++r) left[U(r)] = remaining[r];
        }
        rngNo = windows[reels - 1][cells - 1];
        return true;
    }
}

bool ReelDraw::GatherPass(Pass& pass, Grid& win, Grid& hit, const std::vector<bool>& locked, int reels,
                          bool fromFull) const {
    if (reels > kMaxReels || !pGenDivFirst || !pGenSymbolListFirst) return false;
    // The outer lists keep their storage and sizes through the pass (a refill copies within one urn):
    // read once.
    const std::size_t lockedSize = locked.size();
    const std::size_t leftCount = pGenDivFirst->size(), urnCount = pGenSymbolListFirst->size();
    int* leftList = pGenDivFirst->data();
    IntRow* urnList = pGenSymbolListFirst->data();
    const IntRow* tables = pGenSymbolListRef ? pGenSymbolListRef->data() : nullptr;
    const std::size_t tableCount = pGenSymbolListRef ? pGenSymbolListRef->size() : 0;
    std::size_t length = 0;
    bool oneLength = true;
    int n = 0;
    for (int r = 0; r < reels; ++r) {
        const std::size_t ur = U(r);
        if (ur < lockedSize && locked[ur]) continue;
        // A reel without an urn draws symbol 0 and takes no value: the cell-by-cell draw gives it.
        if (ur >= leftCount || ur >= urnCount) return false;
        auto& w = win[ur];
        const int cells = static_cast<int>(w.size());
        if (cells > kMaxCells) return false;
        const IntRow* table = ur < tableCount ? &tables[ur] : nullptr;
        IntRow& urn = urnList[ur];
        // From full urns each urn is filled from its table; else an urn keeps its length, and its table
        // matters where the walk may refill it.
        const std::size_t tableLength = table ? table->size() : 0;
        const std::size_t urnLength = fromFull ? tableLength : urn.size();
        if (urnLength == 0 || (length != 0 && urnLength != length) || (!fromFull && tableLength != urnLength))
            oneLength = false;
        length = urnLength;
        auto& h = hit[ur];
        if (n > 0 && cells != pass.chains[0].cells) pass.sameCells = false;
        pass.longest = std::max(pass.longest, cells);
        pass.chains[n++] = {r,        cells,    &leftList[ur],
                            &urn,     nullptr,  table,
                            w.data(), h.data(), static_cast<int>(std::min(h.size(), static_cast<std::size_t>(cells)))};
    }
    pass.n = n;
    pass.length = oneLength ? length : 0;
    return true;
}

namespace {

// The counts' sum and whether one is negative (its sign bit survives an or of them all); N > 0: the
// urn's length, known to the compiler.
template <std::size_t N>
void SumCounts(const int* c, std::size_t size, int& held, int& lowest) {
    const std::size_t symbols = N > 0 ? N : size;
    for (std::size_t i = 0; i < symbols; ++i) {
        held += c[i];
        lowest |= c[i];
    }
}

// The walk of an urn of `symbols` counts (N > 0: N, known to the compiler).
template <std::size_t N>
int Take(int* counts, std::size_t symbols, int x) {
    if constexpr (N > 0) {
        return TakeOf<N>(counts, x);
    } else {
        if (symbols < kTakes.size()) return kTakes[symbols](counts, x);
        int sum = 0;
        std::size_t s = 0;
        for (std::size_t i = 0; i < symbols; ++i) {
            sum += counts[i];
            s += static_cast<std::size_t>(sum <= x);
        }
        --counts[s];
        return static_cast<int>(s);
    }
}

} // namespace

template <std::size_t N>
bool ReelDraw::DrawAtOnce(Pass& pass, int& rngNo, bool fromFull) {
    auto fail = [&] {
        if (fromFull) RefillUrns();
        return false;
    };
    const int* totals = pDivFirst ? pDivFirst->data() : nullptr;
    const std::size_t totalCount = pDivFirst ? pDivFirst->size() : 0;
    // From full urns: each drawn reel's urn is filled in the pass that checks it, the others after.
    std::uint64_t filled = 0;
    int most = 0;
    bool refills = false;
    const int n = pass.n;
    for (int c = 0; c < n; ++c) {
        Chain& ch = pass.chains[c];
        const int r = ch.reel;
        IntRow& counts = *ch.urn;
        int held = 0, lowest = 0;
        if (fromFull) {
            if (ch.table && ch.table->size() == counts.size() && (N == 0 || counts.size() == N) && U(r) < totalCount) {
                // The refill, as RefillUrn makes it, in the same pass.
                const int* weights = ch.table->data();
                int* to = counts.data();
                const std::size_t size = N > 0 ? N : counts.size();
                for (std::size_t i = 0; i < size; ++i) to[i] = weights[i];
                SumCounts<N>(weights, size, held, lowest);
                *ch.remaining = held;
                if (held != totals[U(r)]) RefillWarning(r, held, totals[U(r)]);
            } else {
                RefillUrn(r);
                // An urn of N symbols holds N counts here (its table's length was checked).
                SumCounts<N>(counts.data(), counts.size(), held, lowest);
            }
            filled |= std::uint64_t{1} << r;
        } else {
            SumCounts<N>(counts.data(), counts.size(), held, lowest);
        }
        ch.counts = counts.data();
        // An urn out of step, or one whose refill would be (or would warn), is drawn cell by cell.
        const int remaining = *ch.remaining;
        if (lowest < 0 || held != remaining) return fail();
        most = std::max(most, remaining);
        if (remaining < ch.cells) {
            if (!ch.table) return fail();
            int total = 0, least = 0;
            for (int w : *ch.table) {
                total += w;
                least |= w;
            }
            const int full = U(r) < totalCount ? totals[U(r)] : 0;
            if (least < 0 || total <= 0 || total != full) return fail();
            most = std::max(most, full);
            refills = true;
        }
    }
    if (fromFull) {
        // The urns of the reels not drawn (locked, or past the drawn ones) are full too.
        const std::size_t urns = std::min(pGenDivFirst->size(), pGenSymbolListFirst->size());
        if (urns >= 64 || filled != (std::uint64_t{1} << urns) - 1)
            for (std::size_t r = 0; r < urns; ++r)
                if (r >= 64 || !(filled & (std::uint64_t{1} << r))) RefillUrn(static_cast<int>(r));
    }
    // Every cell takes one value: all of them first, in the order the cell-by-cell draw takes them.
    int values[kMaxReels][kMaxCells];
    engine::SysRandom& rng = Rnd();
    for (int c = 0; c < n; ++c)
        for (int k = 0; k < pass.chains[c].cells; ++k) values[c][k] = rng.Next();
    // The reels' urns are independent: their chains are walked side by side, with the reciprocal of
    // every draws-left count met (the most an urn holds now or after a refill) in the table first. An urn
    // of N symbols keeps its storage through a refill, and takes that length's walk inlined.
    if (most > 0) (void)Reciprocal(most);
    const std::uint64_t* recip = reciprocals_.data();
    if (!refills && pass.sameCells) {
        // No urn runs empty and every window is as long: the walk without either check.
        const int cells = pass.longest;
        for (int k = 0; k < cells; ++k) {
            for (int c = 0; c < n; ++c) {
                Chain& ch = pass.chains[c];
                const int left = *ch.remaining;
                const int x = Remainder::Of(values[c][k], left, recip[U(left)]);
                const int s = Take<N>(ch.counts, N > 0 ? N : ch.urn->size(), x);
                *ch.remaining = left - 1;
                ch.window[k] = s;
            }
        }
    } else {
        for (int k = 0; k < pass.longest; ++k) {
            for (int c = 0; c < n; ++c) {
                Chain& ch = pass.chains[c];
                if (k >= ch.cells) continue;
                if (*ch.remaining == 0) {
                    RefillUrn(ch.reel);
                    ch.counts = ch.urn->data();
                }
                const int left = *ch.remaining;
                const int x = Remainder::Of(values[c][k], left, recip[U(left)]);
                const int s = Take<N>(ch.counts, N > 0 ? N : ch.urn->size(), x);
                *ch.remaining = left - 1;
                ch.window[k] = s;
            }
        }
    }
    for (int c = 0; c < n; ++c) {
        const Chain& ch = pass.chains[c];
        for (int k = 0; k < ch.hitCells; ++k) ch.hitWindow[k] = ch.window[k];
    }
    if (n > 0 && pass.chains[n - 1].cells > 0) rngNo = pass.chains[n - 1].window[pass.chains[n - 1].cells - 1];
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
        if (total != (*pDivFirst)[r]) RefillWarning(static_cast<int>(r), total, (*pDivFirst)[r]);
    }
}

void ReelDraw::RefillUrn(int rpos) {
    static const IntRow kEmpty;
    const IntRow& weights = pGenSymbolListRef && U(rpos) < pGenSymbolListRef->size() ? (*pGenSymbolListRef)[U(rpos)]
                                                                                     : kEmpty;
    const int total = Urn::Refill((*pGenDivFirst)[U(rpos)], (*pGenSymbolListFirst)[U(rpos)], weights);
    const int full = pDivFirst && U(rpos) < pDivFirst->size() ? (*pDivFirst)[U(rpos)] : 0;
    if (total != full) RefillWarning(rpos, total, full);
}

void ReelDraw::RefillWarning(int reel, int drew, int says) {
    UrnWarning("reel " + std::to_string(reel) + " refilled with " + std::to_string(drew) +
               " draws from its table, whose total says " + std::to_string(says));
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
    if (reels <= 0) return;
    const StripLists bound = BoundStripLists();
    const std::size_t slotsKnown = slotCount.size();
    const int* slots = slotCount.data();
    const std::vector<int>* wins = windows.data();
    engine::SysRandom& shared = Rnd();
    // The stream is held here while the strips are written (a store to a cell cannot touch it) and
    // handed back at the end, where it stands as after the eager draw.
    engine::SysRandom rng = shared;
    pending->Reserve(U(reels));
    // The last reel that draws sets rngNo, as the eager draw leaves it: its strip's first cell.
    int lastReel = -1, lastCells = 0, lastDiv = 0;
    engine::SysRandom lastAt = rng;
    for (int r = 0; r < reels; ++r) {
        const auto ur = U(r);
        const std::vector<int>& w = wins[ur];
        const int wl = static_cast<int>(w.size());
        const int n = std::max(ur < slotsKnown ? slots[ur] : 0, wl);
        const int cells = n - wl;
        const int div = cells > 0 ? bound.Div(ur) : 0;
        pending->Replace(strips, ur, rng, pSymbolListSecond, div, cells, [this](int d) { return Reciprocal(d); });
        auto& strip = strips[ur];
        if (strip.size() != U(n)) strip.resize(U(n));
        int* to = strip.data();
        if (cells > 0) {
            if (div <= 0) {
                std::fill(to, to + cells, 0);
                lastReel = -1;
                rngNo = 0;
            } else {
                lastReel = r;
                lastCells = cells;
                lastDiv = div;
                lastAt = rng;
                rng.Skip(static_cast<std::uint64_t>(cells));
            }
        }
        std::copy(w.begin(), w.end(), to + cells);
    }
    shared = rng;
    if (lastReel < 0) return;
    lastAt.Skip(static_cast<std::uint64_t>(lastCells - 1));
    rngNo = bound.lists[U(lastReel)][U(Remainder::Of(lastAt.Next(), lastDiv, Reciprocal(lastDiv)))];
}

void ReelDraw::SkipStrips(const Grid& windows, const std::vector<int>& slotCount, int reels) {
    const StripLists bound = BoundStripLists();
    const std::vector<int>* wins = windows.data();
    const int* slots = slotCount.data();
    const std::size_t slotsKnown = slotCount.size();
    std::uint64_t draws = 0;
    for (int r = 0; r < reels; ++r) {
        const auto ur = U(r);
        const int wl = static_cast<int>(wins[ur].size());
        const int cells = std::max(ur < slotsKnown ? slots[ur] : 0, wl) - wl;
        // As DrawStripCells draws: nothing from a reel without strip cells or without a strip list.
        if (cells > 0 && bound.Div(ur) > 0) draws += static_cast<std::uint64_t>(cells);
    }
    Rnd().Skip(draws);
}

} // namespace Tarvo::StageKernel
