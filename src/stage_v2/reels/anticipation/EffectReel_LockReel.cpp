#include "stage_v2/reels/anticipation/EffectReel_LockReel.h"

#include "core/util/UtilMath.h"
#include "engine/object/ComponentRegistry.h"
#include "stage_v2/data/StageSceneData.h"

namespace Tarvo::StageScene_v2::Play {

void EffectReel_LockReel::Init(const ReelOption& option, IReelGroup* rg) {
    EffectReel::Init(option, rg);
    Bind([this] { CheckSpinCountExtra(); }, [this](int r) { CheckExtra(r); });
    isLocked.assign(static_cast<std::size_t>(reelCount > 0 ? reelCount : 0), false);
    if (sData)
        spinspeed = Lib::UtilMath::Divide(1.0f, static_cast<float>(sData->jsonRule_Engine.rule.ns.reel.normalSpeed),
                                          0.0f);
}

void EffectReel_LockReel::SetHeld(int reelid, bool held) {
    if (reelid >= 0 && static_cast<std::size_t>(reelid) < isLocked.size())
        isLocked[static_cast<std::size_t>(reelid)] = held;
}

void EffectReel_LockReel::Lock(int reelid) { SetHeld(reelid, true); }

void EffectReel_LockReel::Unlock(int reelid) { SetHeld(reelid, false); }

int EffectReel_LockReel::LongestExtension(int reelID) const { return reelID == reelCount - 1 ? 2 * L0() : 0; }

void EffectReel_LockReel::CheckSpinCountExtra() {
    const int n = reelCount;
    lastReel = -1;
    for (int r = 0; r <= n - 2; ++r)
        if (static_cast<std::size_t>(r) < isLocked.size() && !isLocked[static_cast<std::size_t>(r)]) lastReel = r;
    BeginLengths();
    for (int r = 1; r <= n - 2; ++r) Len(r) = Len(r - 1) + Step(r - 1);
    bonusHitTotal = BonusUpTo(n - 2);
    scatterHitTotal = ScatterUpTo(n - 2);
    if (n < 2) return;
    // Free spins count scatters here too.
    const bool waits = BonusReaches(bonusHitTotal) || ScatterReaches(scatterHitTotal);
    Len(n - 1) = Len(n - 2) + (waits ? 2 * L0() : Step(n - 2));
}

void EffectReel_LockReel::CheckExtra(int r) {
    if (InFreeSpins()) return;
    RuleCheck b, sc;
    if (BonusCheck) {
        if (B(r) > 0) PlaySymbolSound(sData->jsonRule_Symbol.bonusId);
        b = CheckBonusRule(r);
        BonusCheck = b.check;
    }
    if (ScatterCheck) {
        if (S(r) > 0) PlaySymbolSound(sData->jsonRule_Symbol.scatterId);
        sc = CheckScatterRule(r);
        ScatterCheck = sc.check;
    }
    // Held reels do not land, so a held second-to-last reel never lights the last one.
    if (r <= lastReel) LightLanded(r, b.hit, sc.hit);
    if (r == reelCount - 2) LightLast();
}

engine::Routine EffectReel_LockReel::PlayExtraEffect() {
    const int n = reelCount;
    const int m = n - 1;
    if (lastReel < n - 2) {
        // The held reels between do not scroll: the wait is the free reel's lead at the normal speed.
        const int cells = Table(n - 2) - (lastReel >= 0 ? Table(lastReel) : 0);
        co_await engine::WaitForSeconds(spinspeed * static_cast<float>(cells));
    }
    if (BonusCheck) BonusHighlightOn(m);
    else if (ScatterCheck) ScatterHighlightOn(m);
    else co_return;
    SpinFast(m);
}

void RegisterEffectReel_LockReel(engine::ComponentRegistry& r) {
    r.Register<EffectReel_LockReel>("EffectReel_LockReel", {}, "EffectReel");
}

} // namespace Tarvo::StageScene_v2::Play
