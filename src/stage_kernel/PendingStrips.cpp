#include "stage_kernel/PendingStrips.h"

#include <algorithm>

#include "stage_kernel/GenRandom.h"

namespace Tarvo::StageKernel {

PendingStrips::Reel& PendingStrips::Grown(std::size_t reel) {
    reels_.resize(reel + 1);
    return reels_[reel];
}

void PendingStrips::DrawAll(Grid& strips) {
    for (std::size_t r = 0; r < reels_.size(); ++r)
        if (reels_[r].pending) DrawReel(strips, r);
}

void PendingStrips::DrawReel(Grid& strips, std::size_t reel) {
    Reel& p = reels_[reel];
    p.pending = false;
    --count_;
    if (reel >= strips.size() || reel >= p.lists->size()) return;
    auto& strip = strips[reel];
    const auto& list = (*p.lists)[reel];
    if (list.empty()) return;
    const int* symbols = list.data();
    // The lists are never cut short in place; if one were, the draw stays inside it.
    const int div = std::min(p.div, static_cast<int>(list.size()));
    const std::uint64_t reciprocal = div == p.div ? p.reciprocal : Remainder::ReciprocalOf(div);
    engine::SysRandom at = p.at; // kept in a register while the cells are written
    const int cells = std::min(p.cells, static_cast<int>(strip.size()));
    at.Skip(static_cast<std::uint64_t>(p.cells - cells)); // cells past the strip's end draw nothing
    int* out = strip.data();
    for (int k = cells - 1; k >= 0; --k) out[k] = symbols[Remainder::Of(at.Next(), div, reciprocal)];
}

void PendingStrips::Clear() {
    for (Reel& p : reels_) p.pending = false;
    count_ = 0;
}

} // namespace Tarvo::StageKernel
