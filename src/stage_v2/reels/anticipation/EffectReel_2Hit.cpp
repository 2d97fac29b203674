#include "stage_v2/reels/anticipation/EffectReel_2Hit.h"

#include <algorithm>

#include "engine/object/ComponentRegistry.h"
#include "stage_v2/data/StageSceneData.h"

namespace Tarvo::StageScene_v2::Play {

namespace {
using H = EnumReelHighlightType;

bool Contains(const std::vector<int>& v, int x) { return std::find(v.begin(), v.end(), x) != v.end(); }
} // namespace

void EffectReel_2Hit::Init(const ReelOption& option, IReelGroup* rg) {
    EffectReel::Init(option, rg);
    BindMode([this] { CheckSpinCountCurrent(); }, [this](int r) { CheckCurrent(r); }, [this] { CheckSpinCountNext(); },
             [this](int r) { CheckNext(r); }, [this](int r) { CheckExtra(r); });
}

int EffectReel_2Hit::LongestExtension(int reelID) const {
    switch (type) {
    case H::Eh_Current: return L0();
    case H::Eh_Next: return 2 * L0();
    default: return EffectReel_Std::LongestExtension(reelID);
    }
}

void EffectReel_2Hit::CheckSpinCountCurrent() {
    BeginLengths();
    const int s = ChainLengths(false);
    const int n = reelCount;
    // Without a second symbol reel no step was extended: the last reel keeps its table length.
    if (n >= 2) Len(n - 1) = Len(n - 2) + (s == 2 ? L0() : Step(n - 2));
}

void EffectReel_2Hit::CheckSpinCountNext() {
    BeginLengths();
    const int n = reelCount;
    int s = B(0) == 1 || S(0) == 1 ? 1 : 0;
    for (int r = 0; r <= n - 3; ++r) {
        int step = Step(r);
        if (s == 2) {
            if (Appears(r + 1)) step = 2 * L0();
        } else if (s == 0 && (B(r + 1) == 1 || S(r + 1) == 1)) {
            s = 1;
        } else if (s == 1 && (B(r + 1) == 2 || S(r + 1) == 2)) {
            s = 2;
        }
        Len(r + 1) = Len(r) + step;
    }
    if (n < 2) return;
    const int normal = Len(n - 2) + Step(n - 2);
    if (!BonusReaches(BonusUpTo(n - 2)) && !ScatterReaches(ScatterUpTo(n - 2))) {
        // With a paying count above three the earlier reels may already wait; the last reel still lands
        // after the reel before it, since its landing ends the spin.
        Len(n - 1) = std::max(Table(n - 1), normal);
    } else {
        Len(n - 1) = Appears(n - 1) ? Len(n - 2) + 2 * L0() : normal;
    }
}

void EffectReel_2Hit::CheckNext(int r) {
    if (r >= reelCount - 1) return;
    const int m = r + 1;
    const bool hitB = LookAhead(r, m);
    if (BonusReaches(BonusUpTo(r)) && hitB && Contains(bonusAppearReal, m)) {
        BonusHighlightOn(m);
        SpinFast(m);
    } else if (ScatterReaches(ScatterUpTo(r)) && Contains(scatterAppearReal, m)) {
        ScatterHighlightOn(m);
        SpinFast(m);
    } else {
        SpinNormal(m);
    }
}

void EffectReel_2Hit::CheckExtra(int r) { ExtraCheck(r, false); }

void RegisterEffectReel_2Hit(engine::ComponentRegistry& r) {
    r.Register<EffectReel_2Hit>("EffectReel_2Hit", {}, "EffectReel");
}

} // namespace Tarvo::StageScene_v2::Play
