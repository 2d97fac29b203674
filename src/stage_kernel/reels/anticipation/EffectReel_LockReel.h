#pragma once
// The anticipation of stages made of one-cell reels that lock whole: it always runs its own extra mode.
// Only the last reel waits (twice the first length), the reels up to the last free one light when they
// land, and a landed symbol reel plays its symbol sound. The one-cell reels tell it which are held.

#include <cstddef>
#include <vector>

#include "core/util/UtilMath.h"
#include "engine/object/Routine.h"
#include "stage_kernel/reels/anticipation/EffectReel.h"
#include "stage_kernel/reels/reel/IReelLockAnticipation.h"

namespace Tarvo::StageKernel {

template <class Engine>
class EffectReel_LockReel : public EffectReel<Engine>, public IReelLockAnticipation {
public:
    using Base = EffectReel<Engine>;
    using typename Base::ReelOption;

    std::vector<bool> isLocked; // the one-cell reel is held and does not spin
    int lastReel = -1;          // the highest free reel among 0 .. n - 2, -1 if all are held
    int bonusHitTotal = 0, scatterHitTotal = 0;
    float spinspeed = 0; // seconds per cell at the normal speed

    void Init(const ReelOption& option, IReelGroup* rg) override;
    void Lock(int reelid) override { SetHeld(reelid, true); }
    void Unlock(int reelid) override { SetHeld(reelid, false); }

    void CheckSpinCountExtra();
    void CheckExtra(int r);
    // Lights and speeds up the last reel once the last free reel before it would have landed; nothing
    // starts it.
    engine::Routine PlayExtraEffect();

protected:
    [[nodiscard]] int LongestExtension(int reelID) const override {
        return reelID == this->reelCount - 1 ? 2 * this->L0() : 0;
    }

private:
    void SetHeld(int reelid, bool held) {
        if (reelid >= 0 && static_cast<std::size_t>(reelid) < isLocked.size())
            isLocked[static_cast<std::size_t>(reelid)] = held;
    }
};

template <class Engine>
void EffectReel_LockReel<Engine>::Init(const ReelOption& option, IReelGroup* rg) {
    this->InitBase(option, rg);
    this->Bind([this] { CheckSpinCountExtra(); }, [this](int r) { CheckExtra(r); });
    isLocked.assign(static_cast<std::size_t>(this->reelCount > 0 ? this->reelCount : 0), false);
    if (this->sData)
        spinspeed = Lib::UtilMath::Divide(
            1.0f, static_cast<float>(this->sData->jsonRule_Engine.rule.ns.reel.normalSpeed), 0.0f);
}

template <class Engine>
void EffectReel_LockReel<Engine>::CheckSpinCountExtra() {
    const int n = this->reelCount;
    lastReel = -1;
    for (int r = 0; r <= n - 2; ++r)
        if (static_cast<std::size_t>(r) < isLocked.size() && !isLocked[static_cast<std::size_t>(r)]) lastReel = r;
    this->BeginLengths();
    for (int r = 1; r <= n - 2; ++r) this->Len(r) = this->Len(r - 1) + this->Step(r - 1);
    bonusHitTotal = this->BonusUpTo(n - 2);
    scatterHitTotal = this->ScatterUpTo(n - 2);
    if (n < 2) return;
    // Free spins count scatters here too.
    const bool waits = this->BonusReaches(bonusHitTotal) || this->ScatterReaches(scatterHitTotal);
    this->Len(n - 1) = this->Len(n - 2) + (waits ? 2 * this->L0() : this->Step(n - 2));
}

template <class Engine>
void EffectReel_LockReel<Engine>::CheckExtra(int r) {
    if (this->InFreeSpins()) return;
    RuleCheck b, sc;
    if (this->BonusCheck) {
        if (this->B(r) > 0) this->PlaySymbolSound(this->sData->jsonRule_Symbol.bonusId);
        b = this->CheckBonusRule(r);
        this->BonusCheck = b.check;
    }
    if (this->ScatterCheck) {
        if (this->S(r) > 0) this->PlaySymbolSound(this->sData->jsonRule_Symbol.scatterId);
        sc = this->CheckScatterRule(r);
        this->ScatterCheck = sc.check;
    }
    // Held reels do not land, so a held second-to-last reel never lights the last one.
    if (r <= lastReel) this->LightLanded(r, b.hit, sc.hit);
    if (r == this->reelCount - 2) this->LightLast();
}

template <class Engine>
engine::Routine EffectReel_LockReel<Engine>::PlayExtraEffect() {
    engine::Ref<EffectReel_LockReel> self = this;
    const int n = this->reelCount;
    const int m = n - 1;
    if (lastReel < n - 2) {
        // The held reels between do not scroll: the wait is the free reel's lead at the normal speed.
        const int cells = this->Table(n - 2) - (lastReel >= 0 ? this->Table(lastReel) : 0);
        co_await engine::WaitForSeconds(spinspeed * static_cast<float>(cells));
        if (!self) co_return;
    }
    if (self->BonusCheck) self->BonusHighlightOn(m);
    else if (self->ScatterCheck) self->ScatterHighlightOn(m);
    else co_return;
    self->SpinFast(m);
}

} // namespace Tarvo::StageKernel
