/*
 * Numbers the symbol reels of a spin's result, then judges from those numbers whether the trigger
 * is still open at a given reel. CheckSpinCount refills reelHitCount and has to run for the new
 * result before Check, which otherwise answers from the previous spin's ordinals.
 */
#include "stage_kernel/reels/anticipation/EffectReelRule.h"

#include "core/util/UtilArray.h"

namespace Tarvo::StageKernel {

namespace {
std::size_t U(int i) { return static_cast<std::size_t>(i); }

int At(const std::vector<int>& v, int i) { return i >= 0 && U(i) < v.size() ? v[U(i)] : 0; }

void HitOrdinals(const IEffectReelRule::Grid& result, std::vector<int>& hits) {
    int c = 0;
    // Symbols on reels 0 and 2 give 1, 0, 2; a reel the result does not cover gets 0.
    for (std::size_t i = 0; i < hits.size(); ++i) hits[i] = i < result.size() && !result[i].empty() ? ++c : 0;
}
} // namespace

AllHighlightRule::AllHighlightRule(int reel, bool bonus)
    : reelCount(reel), reelHitCount(U(reel > 0 ? reel : 0), 0), isBonus(bonus) {}

const std::vector<int>& AllHighlightRule::CheckSpinCount(const Grid& result) {
    HitOrdinals(result, reelHitCount);
    return reelHitCount;
}

// With five reels, reels 0 to 2 always pass, reel 3 needs a count of 2 and reel 4 a count of 3.
RuleCheck AllHighlightRule::Check(int reelID, const Grid& result) const {
    RuleCheck r;
    r.hit = reelID >= 0 && U(reelID) < result.size() && !result[U(reelID)].empty();
    const int s = Lib::UtilArray::GetLastCount(reelHitCount, reelID);
    // The last two reels need two and three symbol reels, whatever the feature's paying count.
    if (s == 0 && reelID > reelCount - 3) r.check = false;
    else r.check = reelID < reelCount - 2 || s >= reelID + 4 - reelCount;
    return r;
}

ThreeHighlightRule::ThreeHighlightRule(const std::vector<int>& appear, int reel, bool bonus)
    : firstReel(At(appear, 0)),
      secondReel(At(appear, 1)),
      thirdReel(At(appear, 2)),
      reelCount(reel),
      reelHitCount(U(reel > 0 ? reel : 0), 0),
      isBonus(bonus) {}

const std::vector<int>& ThreeHighlightRule::CheckSpinCount(const Grid& result) {
    HitOrdinals(result, reelHitCount);
    return reelHitCount;
}

RuleCheck ThreeHighlightRule::Check(int reelID, const Grid&) const {
    const int kA = At(reelHitCount, firstReel), kB = At(reelHitCount, secondReel);
    // An ordinal of 2 means the second reel holds the symbol and exactly one reel before it does
    // too.
    if (reelID == thirdReel) return {kB == 2, kB == 2};
    if (reelID > secondReel) return {kB >= 2, false};
    if (reelID == secondReel) return {true, kA == 1};
    if (reelID < firstReel) return {true, false};
    return {kA >= 1, false};
}

} // namespace Tarvo::StageKernel
