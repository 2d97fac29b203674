#include "stage_kernel/info/ModelCheck.h"

#include <cstddef>
#include <cstdint>
#include <limits>

namespace Tarvo::StageKernel::ModelCheck {

namespace {

std::string At(const std::string& what, const char* key, std::size_t i) {
    return what + "." + key + "[" + std::to_string(i) + "]";
}

std::optional<std::string> PayList(const std::vector<int>& pays, double largestBet, const std::string& what) {
    // A line's win is worked out in single precision and kept in 32 bits.
    constexpr float kPastLargestWin = 2147483648.0f;
    for (std::size_t k = 0; k < pays.size(); ++k) {
        const int p = pays[k];
        const std::string where = what + "[" + std::to_string(k) + "]";
        if (p < 0) return where + " is " + std::to_string(p) + "; a pay is 0 or more";
        if (static_cast<float>(p) * static_cast<float>(largestBet) >= kPastLargestWin)
            return where + " is " + std::to_string(p) + "; at the largest bet its win would not fit a win";
    }
    return std::nullopt;
}

} // namespace

std::optional<std::string> Reels(const ReelOption& reel, const std::string& what) {
    const std::size_t reels = reel.stripSlotCnt.size();
    if (reels == 0 || reels > static_cast<std::size_t>(kMaxReels))
        return what + ".stripSlotCnt has " + std::to_string(reels) + " reels; a stage has 1 to " +
               std::to_string(kMaxReels);
    for (std::size_t i = 0; i < reels; ++i) {
        const int cells = reel.stripSlotCnt[i];
        if (cells < 1 || cells > kMaxVisibleCells)
            return At(what, "stripSlotCnt", i) + " is " + std::to_string(cells) + "; a reel shows 1 to " +
                   std::to_string(kMaxVisibleCells) + " cells";
    }
    for (const auto& [key, cells] : {std::pair<const char*, int>{"top", reel.top}, {"bottom", reel.bottom}})
        if (cells < 0 || cells > kMaxHiddenCells)
            return what + "." + key + " is " + std::to_string(cells) + "; 0 to " + std::to_string(kMaxHiddenCells) +
                   " hidden cells";
    for (std::size_t i = 0; i < reel.slotCnt.size(); ++i) {
        const int cells = reel.slotCnt[i];
        if (cells < 0 || cells > kMaxStripCells)
            return At(what, "slotCnt", i) + " is " + std::to_string(cells) + "; a spin scrolls 0 to " +
                   std::to_string(kMaxStripCells) + " cells";
    }
    if (reel.normalSpeed <= 0)
        return what + ".normalSpeed is " + std::to_string(reel.normalSpeed) + "; reels need a speed above 0";
    if (reel.fastSpeed <= 0)
        return what + ".fastSpeed is " + std::to_string(reel.fastSpeed) + "; reels need a speed above 0";
    return std::nullopt;
}

std::optional<std::string> Tables(const std::vector<IntGridRef>& tables, int reels, const std::string& what) {
    for (std::size_t t = 0; t < tables.size(); ++t) {
        const std::string table = what + "[" + std::to_string(t) + "]";
        const IntGridRef& grid = tables[t];
        const std::size_t have = grid ? grid->size() : 0;
        if (have < static_cast<std::size_t>(reels))
            return table + " has " + std::to_string(have) + " reels; the stage has " + std::to_string(reels);
        for (std::size_t r = 0; r < have; ++r) {
            std::int64_t total = 0;
            const IntRow& weights = (*grid)[r];
            for (std::size_t s = 0; s < weights.size(); ++s) {
                if (weights[s] < 0)
                    return table + " reel " + std::to_string(r) + " symbol " + std::to_string(s) + " weighs " +
                           std::to_string(weights[s]) + "; a weight is 0 or more";
                total += weights[s];
            }
            if (total > kMaxReelWeight)
                return table + " reel " + std::to_string(r) + " weighs " + std::to_string(total) +
                       " in all; a reel weighs at most " + std::to_string(kMaxReelWeight);
            if (total == 0 && r < static_cast<std::size_t>(reels))
                return table + " reel " + std::to_string(r) + " weighs nothing; every reel needs a symbol to draw";
        }
    }
    return std::nullopt;
}

std::optional<std::string> Pays(const PayRule& pay, double largestBet, const std::string& what) {
    const double bet = largestBet > 1 ? largestBet : 1;
    for (std::size_t i = 0; i < pay.symbol.size(); ++i)
        if (pay.symbol[i].col)
            if (auto bad = PayList(*pay.symbol[i].col, bet, At(what, "symbol", i))) return bad;
    if (auto bad = PayList(pay.scatter.TB, bet, what + ".scatter.TB")) return bad;
    return std::nullopt;
}

} // namespace Tarvo::StageKernel::ModelCheck
