#include "stage_v2/reels/anticipation/EffectReel_Std.h"

#include <algorithm>
#include <string>

#include "core/errors/ErrorReport.h"
#include "engine/object/ComponentRegistry.h"
#include "stage_v2/data/StageSceneData.h"

namespace Tarvo::StageScene_v2::Play {

namespace {
using H = EnumReelHighlightType;

bool Contains(const std::vector<int>& v, int x) { return std::find(v.begin(), v.end(), x) != v.end(); }
} // namespace

void EffectReel_Std::Init(const ReelOption& option, IReelGroup* rg) {
    EffectReel::Init(option, rg);
    BindMode([this] { CheckSpinCountCurrent(); }, [this](int r) { CheckCurrent(r); }, [this] { CheckSpinCountNext(); },
             [this](int r) { CheckNext(r); }, [this](int r) { CheckExtra(r); });
}

bool EffectReel_Std::BindMode(CountDelegate current, CheckDelegate currentCheck, CountDelegate next,
                              CheckDelegate nextCheck, CheckDelegate extraCheck) {
    switch (type) {
    case H::Eh_None: Bind([this] { CheckSpincountNone(); }, [this](int r) { CheckNone(r); }); return true;
    case H::Eh_Current: Bind(std::move(current), std::move(currentCheck)); return true;
    case H::Eh_Next: Bind(std::move(next), std::move(nextCheck)); return true;
    case H::Eh_Extra: Bind([this] { CheckSpinCountExtra(); }, std::move(extraCheck)); return true;
    }
    Bind({}, {});
    Lib::ReportError("reel anticipation: mode " + std::to_string(static_cast<int>(type)) +
                     " is none of the four; the reels scroll their table lengths");
    return false;
}

int EffectReel_Std::LongestExtension(int reelID) const {
    switch (type) {
    case H::Eh_Current: return std::max(static_cast<int>(spinSpeedRatio * static_cast<float>(L0())), L0());
    case H::Eh_Next: return L0();
    case H::Eh_Extra: return reelID == reelCount - 1 ? LongestFastCells() : 0;
    default: return 0;
    }
}

// ----- Lengths -----

void EffectReel_Std::CheckSpincountNone() { CopyTableLengths(); }

int EffectReel_Std::ChainLengths(bool ratioStep) {
    int s = 0;
    const int ratio = static_cast<int>(spinSpeedRatio * static_cast<float>(L0()));
    for (int r = 0; r <= reelCount - 3; ++r) {
        int step = Step(r);
        if (s == 0) {
            if (B(r) == 1 || S(r) == 1) {
                if (ratioStep) step = ratio;
                s = 1;
            }
        } else if (s == 1) {
            if (B(r) == 2 || S(r) == 2) {
                step = L0();
                s = 2;
            }
        } else {
            step = L0();
        }
        Len(r + 1) = Len(r) + step;
    }
    return s;
}

void EffectReel_Std::CheckSpinCountCurrent() {
    BeginLengths();
    const int s = ChainLengths(true);
    const int n = reelCount;
    if (n >= 2) Len(n - 1) = Len(n - 2) + (s == 2 ? L0() : Step(n - 2));
}

void EffectReel_Std::CheckSpinCountNext() {
    BeginLengths();
    ChainLengths(false);
    const int n = reelCount;
    if (n < 2) return;
    const bool waits = BonusReaches(B(n - 2)) || ScatterReaches(S(n - 2));
    Len(n - 1) = Len(n - 2) + (waits ? L0() : Step(n - 2));
}

void EffectReel_Std::CheckSpinCountExtra() {
    BeginLengths();
    const int n = reelCount;
    for (int r = 1; r <= n - 2; ++r) Len(r) = Len(r - 1) + Step(r - 1);
    if (n < 2) return;
    const int bT = n >= 3 ? BonusUpTo(n - 3) : 0;
    const int sT = n >= 3 ? ScatterUpTo(n - 3) : 0;
    // In free spins only the bonus extends the last reel.
    const bool waits = BonusReaches(bT) || (ScatterReaches(sT) && !InFreeSpins());
    Len(n - 1) = Len(n - 2) + (waits ? FastCells() : Step(n - 2));
}

// ----- Landing checks -----

void EffectReel_Std::CheckNone(int) {}

void EffectReel_Std::CheckCurrent(int r) {
    bool hitS = false;
    if (BonusCheck) {
        const RuleCheck b = CheckBonusRule(r);
        BonusCheck = b.check;
        if (!BonusCheck) {
            // A darkened bonus reel that holds scatter symbols is lit as a scatter reel instead.
            for (int q : currentBonusReel) {
                BonusHighlightOff(q);
                if (ScatterCheck && static_cast<std::size_t>(q) < currentScatterStatus.size() &&
                    !currentScatterStatus[static_cast<std::size_t>(q)].empty())
                    ScatterHighlightOn(q);
            }
            currentBonusReel.clear();
        }
        if (!ScatterCheck) {
            if (b.hit) {
                SpinFast(r);
                BonusHighlightOn(r);
            }
            if (!BonusCheck) SpinNormal(r);
            return;
        }
        const RuleCheck sc = CheckScatterRule(r);
        ScatterCheck = sc.check;
        hitS = sc.hit;
        if (!ScatterCheck) {
            for (int q : currentScatterReel) {
                ScatterHighlightOff(q, true);
                if (!BonusCheck) SpinNormal(r);
            }
            currentScatterReel.clear();
        }
        if (BonusCheck && b.hit) {
            if (B(r) == 2) SpinFast(r);
            BonusHighlightOn(r);
            return;
        }
        if (!ScatterCheck) return;
    } else {
        if (!ScatterCheck) return;
        const RuleCheck sc = CheckScatterRule(r);
        ScatterCheck = sc.check;
        hitS = sc.hit;
        if (!ScatterCheck) {
            for (int q : currentScatterReel) {
                ScatterHighlightOff(q, true);
                SpinNormal(r);
            }
            currentScatterReel.clear();
            return;
        }
    }
    if (hitS) {
        if (S(r) == 2) SpinFast(r);
        ScatterHighlightOn(r);
    }
}

bool EffectReel_Std::LookAhead(int r, int m) {
    for (int q : currentBonusReel) BonusHighlightOff(q);
    for (int q : currentScatterReel) ScatterHighlightOff(q, true);
    currentBonusReel.clear();
    currentScatterReel.clear();
    bool hitB = false;
    if (BonusCheck) {
        if (B(r) > 0) PlaySymbolSound(sData->jsonRule_Symbol.bonusId);
        const RuleCheck b = CheckBonusRule(m);
        BonusCheck = b.check;
        hitB = b.hit;
    }
    if (ScatterCheck) {
        if (S(r) > 0) PlaySymbolSound(sData->jsonRule_Symbol.scatterId);
        ScatterCheck = CheckScatterRule(m).check;
    }
    return hitB;
}

void EffectReel_Std::CheckNext(int r) {
    if (r >= reelCount - 1) return;
    const int m = r + 1;
    LookAhead(r, m);
    // Decided afresh at each landing from the landed reel alone.
    if (BonusReaches(B(r)) && BonusCheck) {
        BonusHighlightOn(m);
        SpinFast(m);
    } else if (!ScatterReaches(S(r)) || !ScatterCheck) {
        SpinNormal(m);
    } else if (Contains(scatterAppearReal, m)) {
        ScatterHighlightOn(m);
        SpinFast(m);
    }
}

void EffectReel_Std::ExtraCheck(int r, bool darkenEarlier) {
    if (InFreeSpins()) return;
    if (darkenEarlier) {
        for (int q : currentScatterReel) ScatterHighlightOff(q, true);
        currentScatterReel.clear();
    }
    RuleCheck b, sc;
    if (BonusCheck) {
        b = CheckBonusRule(r);
        BonusCheck = b.check;
    }
    if (ScatterCheck) {
        sc = CheckScatterRule(r);
        ScatterCheck = sc.check;
    }
    if (r <= reelCount - 2) LightLanded(r, b.hit, sc.hit);
    if (r == reelCount - 2) LightLast();
}

void EffectReel_Std::CheckExtra(int r) { ExtraCheck(r, true); }

void RegisterEffectReel_Std(engine::ComponentRegistry& r) {
    r.Register<EffectReel_Std>("EffectReel_Std", {}, "EffectReel");
}

} // namespace Tarvo::StageScene_v2::Play
