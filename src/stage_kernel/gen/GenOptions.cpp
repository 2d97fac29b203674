#include "stage_kernel/gen/GenOptions.h"

#include <numeric>
#include <utility>

namespace Tarvo::StageKernel::GenOptions {

void CopyWindowToStrip(StageCore& sd, int reel) {
    if (reel < 0 || U(reel) >= sd.pReelFirst.size() || U(reel) >= sd.pReelSecond.size()) return;
    const auto& w = sd.pReelFirst[U(reel)];
    auto& strip = sd.pReelSecond[U(reel)];
    const int from = At(sd.pReelSlotCount, reel) - static_cast<int>(w.size());
    for (std::size_t j = 0; j < w.size(); ++j) {
        const int k = from + static_cast<int>(j);
        if (k >= 0 && U(k) < strip.size()) strip[U(k)] = w[j];
    }
}

void SizeModeBuffers(StageCore& sd, const ReelOption& ns, const ReelOption& fs) {
    auto fit = [&ns](const ReelOption& reel, StageCore::Grid& first, StageCore::Grid& hit, StageCore::Grid& second,
                     std::vector<int>& counts) {
        const std::size_t reels = reel.stripSlotCnt.size();
        first.resize(reels);
        hit.resize(reels);
        second.resize(reels);
        counts.resize(reels, 0);
        for (std::size_t r = 0; r < reels; ++r) {
            const auto w = U(std::max(ns.top + reel.stripSlotCnt[r] + reel.bottom, 1));
            if (first[r].size() != w) first[r].assign(w, 0);
            if (hit[r].size() != w) hit[r].assign(w, 0);
            const int configured = r < reel.slotCnt.size() ? reel.slotCnt[r] : 0;
            if (counts[r] < static_cast<int>(w)) counts[r] = std::max(configured, static_cast<int>(w));
            if (second[r].size() < U(counts[r])) second[r].resize(U(counts[r]), 0);
        }
    };
    fit(ns, sd.arrReelFirstNS, sd.arrReelFirstHitNS, sd.arrReelSecondNS, sd.arrReelSlotCntNS);
    fit(fs, sd.arrReelFirstFS, sd.arrReelFirstHitFS, sd.arrReelSecondFS, sd.arrReelSlotCntFS);
}

void SwapModeBuffers(StageCore& sd, bool fs, bool windows) {
    if (windows) {
        std::swap(sd.pReelFirst, fs ? sd.arrReelFirstFS : sd.arrReelFirstNS);
        std::swap(sd.pReelFirstHit, fs ? sd.arrReelFirstHitFS : sd.arrReelFirstHitNS);
    }
    std::swap(sd.pReelSecond, fs ? sd.arrReelSecondFS : sd.arrReelSecondNS);
    std::swap(sd.pReelSlotCount, fs ? sd.arrReelSlotCntFS : sd.arrReelSlotCntNS);
}

int WeightedDraw(std::vector<int>& table, bool take, engine::SysRandom& rnd) {
    const int total = std::accumulate(table.begin(), table.end(), 0);
    if (total <= 0) return 0; // an exhausted table gives symbol 0 and takes nothing
    const int x = rnd.Next() % total;
    int sum = 0;
    for (std::size_t i = 0; i < table.size(); ++i) {
        sum += table[i];
        if (sum >= x + 1) {
            if (take) --table[i];
            return static_cast<int>(i);
        }
    }
    return 0;
}

} // namespace Tarvo::StageKernel::GenOptions
