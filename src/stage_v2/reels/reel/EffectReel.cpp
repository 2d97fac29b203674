/*
 * Answers with plain scroll lengths: Init copies the normal and free spin options, NormalSpin and
 * FreeSpin switch between them, and GetSpinCount reads the one in force.
 */
#include "stage_v2/reels/reel/EffectReel.h"

#include "stage_v2/data/StageSceneData.h"

namespace Tarvo::StageScene_v2::Play {

void EffectReel::Init(const ReelOption& reel, IReelGroup* group) {
    group_ = group;
    ns_ = reel;
    // The hub's rules replace the option passed in; without a hub, fs_ is left untouched.
    if (StageSceneData* sd = StageSceneData::Instance()) {
        ns_ = sd->jsonRule_Engine.rule.ns.reel;
        fs_ = sd->jsonRule_Engine.rule.fs.reel;
    }
}

void EffectReel::NormalSpin() { fsMode_ = false; }

void EffectReel::FreeSpin() { fsMode_ = true; }

void EffectReel::SetCurrent(const Grid& bonus, const Grid& scatter) {
    (void)bonus;
    (void)scatter;
}

const ReelOption* EffectReel::Option() const { return fsMode_ ? &fs_ : &ns_; }

int EffectReel::GetSpinCount(int reel) const {
    const ReelOption* o = Option();
    // With two entries in slotCnt, reel 2 gets 0 instead of reading past the end.
    if (reel < 0 || static_cast<std::size_t>(reel) >= o->slotCnt.size()) return 0;
    return o->slotCnt[static_cast<std::size_t>(reel)];
}

void EffectReel::Check(int reelId) { (void)reelId; }

void EffectReel::Reset() {}

} // namespace Tarvo::StageScene_v2::Play
