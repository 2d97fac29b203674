#pragma once
// The scroll cells of the strips, drawn when something first reads them: the reels read them at every
// spin, the simulator and the steering never do. Each reel keeps where the shared stream stood when its
// cells were due, its strip list and how much of it the draw uses, so the cells come out exactly as a
// draw at that moment would have made them, while the stream itself moves on at once.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/base/Random.h"
#include "stage_kernel/GenTables.h"

namespace Tarvo::StageKernel {

class PendingStrips {
public:
    using Grid = std::vector<std::vector<int>>;

    // Reel `reel`'s `cells` scroll cells are due, drawn from `at` on (the cell next to the window first,
    // down to cell 0), each the entry of the reel's strip list at the stream value modulo `div`
    // (`reciprocal`: Remainder::ReciprocalOf(div), worked out once by the draw).
    // Inline, as every reel of every spin comes through here and through Redrawn.
    [[gnu::always_inline]] void Add(int reel, const engine::SysRandom& at, const IntGridRef& lists, int div,
                                    std::uint64_t reciprocal, int cells) {
        if (reel < 0 || cells <= 0 || div <= 0 || !lists) return;
        const auto r = static_cast<std::size_t>(reel);
        Reel& p = r < reels_.size() ? reels_[r] : Grown(r);
        if (!p.pending) ++count_;
        p.at = at;
        if (p.lists != lists) p.lists = lists; // the same table spin after spin: no count to touch
        p.div = div;
        p.reciprocal = reciprocal;
        p.cells = cells;
        p.pending = true;
    }
    // The reel's scroll cells are drawn again, `cells` of them from cell 0: what it had pending is
    // dropped where the new draw covers it, and drawn into `strips` first where it would not.
    void Redrawn(Grid& strips, int reel, int cells) {
        const auto r = static_cast<std::size_t>(reel);
        if (reel < 0 || r >= reels_.size() || !reels_[r].pending) return;
        if (cells < reels_[r].cells) {
            DrawReel(strips, r);
        } else {
            reels_[r].pending = false;
            --count_;
        }
    }
    // Room for the entries of reels 0 to `reels` - 1, so that Replace below looks nothing up.
    void Reserve(std::size_t reels) {
        if (reels_.size() < reels) reels_.resize(reels);
    }
    // Redrawn, then Add where `cells` and `div` are above 0, in one step for a reel Reserve made room
    // for: the pass of every spin's strips. `reciprocalOf(div)` gives the reciprocal where it is needed.
    template <class ReciprocalOf>
    [[gnu::always_inline]] void Replace(Grid& strips, std::size_t reel, const engine::SysRandom& at,
                                        const IntGridRef& lists, int div, int cells, ReciprocalOf&& reciprocalOf) {
        Reel& p = reels_[reel];
        // The spin after spin case: the same cells of the same list due again, from where the stream is.
        if (p.pending && p.cells == cells && p.div == div && p.lists == lists) {
            p.at = at;
            return;
        }
        if (p.pending) {
            if (cells < p.cells) {
                DrawReel(strips, reel);
            } else {
                p.pending = false;
                --count_;
            }
        }
        if (cells <= 0 || div <= 0 || !lists) return;
        ++count_;
        p.at = at;
        if (p.lists != lists) p.lists = lists;
        p.div = div;
        p.reciprocal = reciprocalOf(div);
        p.cells = cells;
        p.pending = true;
    }
    // Draws every pending cell into `strips`.
    void Draw(Grid& strips) {
        if (count_ > 0) DrawAll(strips);
    }
    // Forgets every pending cell (the strips they belonged to are gone).
    void Clear();
    [[nodiscard]] bool Empty() const { return count_ == 0; }

private:
    struct Reel {
        engine::SysRandom at{0};
        IntGridRef lists;
        int div = 0;
        std::uint64_t reciprocal = 0;
        int cells = 0;
        bool pending = false;
    };
    // Makes room up to reel `reel` (the first spins of a stage only) and returns its entry.
    Reel& Grown(std::size_t reel);
    void DrawAll(Grid& strips);
    void DrawReel(Grid& strips, std::size_t reel);
    std::vector<Reel> reels_;
    int count_ = 0;
};

} // namespace Tarvo::StageKernel
