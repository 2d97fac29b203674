#pragma once
// The anticipation kind that waits only from the second symbol reel on: in the current mode the first
// symbol reel gives no extra wait, in the next mode the appear reels after the second symbol reel wait
// twice the first length, and in the extra mode earlier scatter lights stay on until the spin ends.

#include <algorithm>

#include "stage_kernel/reels/anticipation/EffectReel_Std.h"

namespace Tarvo::StageKernel {

template <class Engine>
class EffectReel_2Hit : public EffectReel_Std<Engine> {
public:
    using Std = EffectReel_Std<Engine>;
    using typename Std::ReelOption;

    void Init(const ReelOption& option, IReelGroup* rg) override {
        this->InitBase(option, rg);
        this->BindMode([this] { CheckSpinCountCurrent(); }, [this](int r) { this->CheckCurrent(r); },
                       [this] { CheckSpinCountNext(); }, [this](int r) { CheckNext(r); },
                       [this](int r) { CheckExtra(r); });
    }

    void CheckSpinCountCurrent();
    void CheckSpinCountNext();
    void CheckNext(int r);
    void CheckExtra(int r) { this->ExtraCheck(r, false, false); }

    using Std::reelCount;

protected:
    using Std::B;
    using Std::L0;
    using Std::Len;
    using Std::S;
    using Std::Step;

    [[nodiscard]] int LongestExtension(int reelID) const override {
        switch (this->type) {
        case EnumReelHighlightType::Eh_Current: return L0();
        case EnumReelHighlightType::Eh_Next: return 2 * L0();
        default: return Std::LongestExtension(reelID);
        }
    }
};

template <class Engine>
void EffectReel_2Hit<Engine>::CheckSpinCountCurrent() {
    this->BeginLengths();
    const int s = this->ChainLengths(false);
    const int n = reelCount;
    // Without a second symbol reel no step was extended: the last reel keeps its table length.
    if (n >= 2) Len(n - 1) = Len(n - 2) + (s == 2 ? L0() : Step(n - 2));
}

template <class Engine>
void EffectReel_2Hit<Engine>::CheckSpinCountNext() {
    this->BeginLengths();
    const int n = reelCount;
    int s = B(0) == 1 || S(0) == 1 ? 1 : 0;
    for (int r = 0; r <= n - 3; ++r) {
        int step = Step(r);
        if (s == 2) {
            if (this->Appears(r + 1)) step = 2 * L0();
        } else if (s == 0 && (B(r + 1) == 1 || S(r + 1) == 1)) {
            s = 1;
        } else if (s == 1 && (B(r + 1) == 2 || S(r + 1) == 2)) {
            s = 2;
        }
        Len(r + 1) = Len(r) + step;
    }
    if (n < 2) return;
    const int normal = Len(n - 2) + Step(n - 2);
    if (!this->BonusReaches(this->BonusUpTo(n - 2)) && !this->ScatterReaches(this->ScatterUpTo(n - 2))) {
        // With a paying count above three the earlier reels may already wait; the last reel still lands
        // after the reel before it, since its landing ends the spin.
        Len(n - 1) = std::max(this->Table(n - 1), normal);
    } else {
        Len(n - 1) = this->Appears(n - 1) ? Len(n - 2) + 2 * L0() : normal;
    }
}

template <class Engine>
void EffectReel_2Hit<Engine>::CheckNext(int r) {
    if (r >= reelCount - 1) return;
    const int m = r + 1;
    const bool hitB = this->LookAhead(r, m);
    if (this->BonusReaches(this->BonusUpTo(r)) && hitB && anticipation_detail::Contains(this->bonusAppearReal, m)) {
        this->BonusHighlightOn(m);
        this->SpinFast(m);
    } else if (this->ScatterReaches(this->ScatterUpTo(r)) &&
               anticipation_detail::Contains(this->scatterAppearReal, m)) {
        this->ScatterHighlightOn(m);
        this->SpinFast(m);
    } else {
        this->SpinNormal(m);
    }
}

} // namespace Tarvo::StageKernel
