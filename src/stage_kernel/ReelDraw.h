#pragma once
// The reel draw of both stage engines. Each reel's window comes from its urn (the generation table's
// weights, taken without replacement and refilled when empty); the strip the reel scrolls through before
// it stops comes with replacement from the reel's strip list and ends with the window. The engine binds
// the tables of the mode it draws in (normal or free spins), runs its own symbol-role options around the
// draws and decides what an urn that reaches no symbol gives.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/Random.h"
#include "stage_kernel/GenRandom.h"
#include "stage_kernel/GenTables.h"
#include "stage_kernel/PendingStrips.h"

namespace Tarvo::StageKernel {

class ReelDraw {
public:
    using Grid = std::vector<std::vector<int>>;

    explicit ReelDraw(GenRandom sources = {}) : rnd(std::move(sources)) {}
    ReelDraw(const ReelDraw&) = delete;
    ReelDraw& operator=(const ReelDraw&) = delete;

    // The tables of the mode being drawn, shared with the hub: per reel the urn's full total, how many
    // leading entries of the strip list the strip draws from, the strip list, and the counts an urn is
    // refilled with.
    IntRowRef pDivFirst, pDivSecond;
    IntGridRef pSymbolListSecond, pGenSymbolListRef;
    // The live urns, the same in both modes: per reel the draws left and the counts still in it.
    IntRowRef pGenDivFirst;
    IntGridRef pGenSymbolListFirst;
    GenRandom rnd;
    // Where the strips' scroll cells wait until something reads them; null: they are drawn at once.
    PendingStrips* pending = nullptr;

    void Bind(const IntRowRef& divFirst, const IntRowRef& divSecond, const IntGridRef& symbolListSecond,
              const IntGridRef& genSymbolListRef) {
        pDivFirst = divFirst;
        pDivSecond = divSecond;
        pSymbolListSecond = symbolListSecond;
        pGenSymbolListRef = genSymbolListRef;
    }

    // One urn draw: the symbol, or, where no symbol is reached past a negative count, nothing taken and
    // the counts' sum with the table's last symbol, for the engine to decide what stands there.
    struct Taken {
        int symbol = 0;
        bool reached = true;
        int held = 0;
        int last = 0;
    };
    [[nodiscard]] Taken First(int rpos);
    // One symbol drawn uniformly from the reel's strip list; nothing is taken out.
    [[nodiscard]] int Second(int rpos);
    // Refills every reel's urn from the bound table, each to its full total.
    void RefillUrns();
    void RefillUrn(int rpos);

    // The windows of reels 0 to reels - 1 cell by cell, from the lowest cell up; a locked reel keeps its
    // window. A cell `held` names (not -1) keeps that symbol and is not drawn; a cell an option of this
    // pass filled ahead is skipped. `draw(reel)` gives a cell's symbol, `afterCell(reel, cell, symbol)`
    // runs the engine's options.
    template <class Draw, class AfterCell>
    void DrawWindows(Grid& win, Grid& hit, const std::vector<bool>& locked, int reels, const Grid* held, Draw&& draw,
                     AfterCell&& afterCell) {
        for (int r = 0; r < reels; ++r) {
            const auto ur = static_cast<std::size_t>(r);
            if (ur < locked.size() && locked[ur]) continue;
            auto& w = win[ur];
            auto& h = hit[ur];
            std::fill(w.begin(), w.end(), -1);
            const std::vector<int>* keep = held && ur < held->size() ? &(*held)[ur] : nullptr;
            for (std::size_t k = 0; k < w.size(); ++k) {
                if (keep && k < keep->size() && (*keep)[k] != -1) {
                    w[k] = (*keep)[k];
                    if (k < h.size()) h[k] = (*keep)[k];
                }
                if (w[k] != -1) continue; // filled ahead by an option of this pass
                const int s = draw(r);
                w[k] = s;
                if (k < h.size()) h[k] = s;
                afterCell(r, static_cast<int>(k), s);
            }
        }
    }
    // The windows of a pass without cell options when every urn is sound: one value per cell, all made
    // first in the order the cell-by-cell draw takes them, then the reels' urns walked side by side. False,
    // with nothing drawn, where a cell might take no value or an urn is out of step (or its refill would
    // be): the cell-by-cell draw decides those. `rngNo` becomes the last cell's symbol. `fromFull`: every
    // urn is refilled first (in the same pass where it is drawn), whatever the answer.
    [[nodiscard]] bool DrawWindowsAtOnce(Grid& win, Grid& hit, const std::vector<bool>& locked, int reels, int& rngNo,
                                         bool fromFull = false);

    // Every reel's strip, `slotCount[reel]` cells long (at least its window): the scroll cells from the
    // one next to the window down, then the window. With `cellOptions`, each scroll cell is drawn with
    // Second and `afterCell(reel, cell, symbol)` runs the engine's options; without, the cells are drawn
    // as Second draws them, or left pending to be drawn so when read. `rngNo` becomes the last symbol drawn.
    template <class AfterCell>
    void DrawStrips(Grid& strips, const Grid& windows, const std::vector<int>& slotCount, int reels, bool cellOptions,
                    int& rngNo, AfterCell&& afterCell) {
        if (pending && !cellOptions) {
            PendStrips(strips, windows, slotCount, reels, rngNo);
            return;
        }
        for (int r = 0; r < reels; ++r) {
            const auto ur = static_cast<std::size_t>(r);
            const auto& w = windows[ur];
            const int wl = static_cast<int>(w.size());
            const int n = std::max(ur < slotCount.size() ? slotCount[ur] : 0, wl);
            auto& strip = strips[ur];
            if (pending) pending->Redrawn(strips, r, n - wl);
            if (strip.size() != static_cast<std::size_t>(n)) strip.resize(static_cast<std::size_t>(n));
            if (!cellOptions) {
                DrawStripCells(r, strip, n - wl, rngNo);
            } else {
                for (int k = n - wl - 1; k >= 0; --k) {
                    const int s = Second(r);
                    rngNo = s;
                    strip[static_cast<std::size_t>(k)] = s;
                    afterCell(r, k, s);
                }
            }
            std::copy(w.begin(), w.end(), strip.begin() + (n - wl));
        }
    }
    // The `cells` strip cells below the window, from the one next to it down, drawn as Second draws them.
    void DrawStripCells(int reel, std::vector<int>& strip, int cells, int& rngNo);
    // DrawStrips without cell options, its scroll cells left pending: the stream moves on as the draw
    // would, and only the last cell drawn is made now, for rngNo.
    void PendStrips(Grid& strips, const Grid& windows, const std::vector<int>& slotCount, int reels, int& rngNo);
    // Moves the stream on by the draws DrawStrips would take without options, building nothing: for
    // strips that are built again before anything reads them.
    void SkipStrips(const Grid& windows, const std::vector<int>& slotCount, int reels);

    // The shared generator, looked up once for the draw in progress.
    [[nodiscard]] engine::SysRandom& Rnd() { return drawRnd_ ? *drawRnd_ : rnd.Shared(); }
    // Holds the shared generator for the draw in progress; the outermost scope lets it go.
    class Scope {
    public:
        explicit Scope(ReelDraw& d) : d_(d), own_(!d.drawRnd_) {
            if (own_) d_.drawRnd_ = &d_.rnd.Shared();
        }
        ~Scope() {
            if (own_) d_.drawRnd_ = nullptr;
        }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        ReelDraw& d_;
        bool own_;
    };

    // A few lines of a table fault are enough to find it; a stage that has it would say it every spin.
    void UrnWarning(const std::string& what);
    static constexpr int kUrnWarningsMax = 5;
    int urnWarnings = 0;

    // 2^64 / d rounded up, kept for every urn size met: the draw's modulo without a divider. Inline,
    // as each drawn reel asks; a size not met before fills the table out of line.
    [[nodiscard]] std::uint64_t Reciprocal(int divisor) {
        const auto d = static_cast<std::size_t>(divisor);
        return d < reciprocals_.size() ? reciprocals_[d] : ReciprocalGrown(d);
    }

private:
    [[nodiscard]] std::uint64_t ReciprocalGrown(std::size_t d);
    // A refilled urn whose table's draws differ from the total the table gives.
    void RefillWarning(int reel, int drew, int says);
    static constexpr int kMaxReels = 8, kMaxCells = 16;
    // One drawn reel of a batched pass: its urn, its table and its window, looked up once.
    struct Chain {
        int reel, cells;
        int* remaining;
        IntRow* urn;
        int* counts;         // the urn's storage: an urn of N symbols keeps it through a refill
        const IntRow* table; // null: the reel has no table
        int* window;
        int* hitWindow;
        int hitCells;
    };
    // The drawn reels of a pass, in reel order, and what the walk of their urns may take for granted.
    struct Pass {
        Chain chains[kMaxReels];
        int n = 0;
        int longest = 0;
        bool sameCells = true; // every window as long as the first
        // Every drawn urn holds this many symbols once the pass has filled it, and so does the table
        // of every urn that may run empty in the walk (0: the walk of any length).
        std::size_t length = 0;
    };
    // The length N of every urn (and its table) of a pass that draws every reel, none locked, into
    // windows all `cells` long whose hit copies hold as many; 0: the pass is not one of those (nothing
    // is changed either way).
    [[nodiscard]] std::size_t EveryReelLength(const Grid& win, const Grid& hit, const std::vector<bool>& locked,
                                              int reels, int& cells, bool fromFull) const;
    // DrawWindowsAtOnce for such a pass: the reels are walked straight from the hub's lists.
    template <std::size_t N>
    [[nodiscard]] bool DrawEveryReel(Grid& win, Grid& hit, int reels, int cells, int& rngNo, bool fromFull);
    using DrawEveryReelFn = bool (ReelDraw::*)(Grid&, Grid&, int, int, int&, bool);
    template <std::size_t... N>
    static constexpr std::array<DrawEveryReelFn, sizeof...(N)> DrawEveryReelTable(std::index_sequence<N...>) {
        return {&ReelDraw::DrawEveryReel<N>...};
    }
    // The drawn reels of the pass, without changing anything; false where the batched draw cannot take it.
    [[nodiscard]] bool GatherPass(Pass& pass, Grid& win, Grid& hit, const std::vector<bool>& locked, int reels,
                                  bool fromFull) const;
    // DrawWindowsAtOnce for urns that all hold N symbols once filled (0: any lengths).
    template <std::size_t N>
    [[nodiscard]] bool DrawAtOnce(Pass& pass, int& rngNo, bool fromFull);
    using DrawAtOnceFn = bool (ReelDraw::*)(Pass&, int&, bool);
    template <std::size_t... N>
    static constexpr std::array<DrawAtOnceFn, sizeof...(N)> DrawAtOnceTable(std::index_sequence<N...>) {
        return {&ReelDraw::DrawAtOnce<N>...};
    }
    // The reel's strip list and how many of its entries the draw uses (0: none, the cells are 0).
    [[nodiscard]] int StripDiv(int reel, const std::vector<int>*& list) const;
    // The strip lists and their draw sizes of a pass, looked up once: nothing in a pass rebinds them.
    struct StripLists {
        const IntRow* lists = nullptr;
        const int* divs = nullptr;
        std::size_t count = 0; // reels with both
        [[nodiscard]] int Div(std::size_t reel) const {
            if (reel >= count) return 0;
            return std::min(divs[reel], static_cast<int>(lists[reel].size()));
        }
    };
    [[nodiscard]] StripLists BoundStripLists() const;
    engine::SysRandom* drawRnd_ = nullptr;
    std::vector<std::uint64_t> reciprocals_;
};

} // namespace Tarvo::StageKernel
