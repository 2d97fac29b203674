/*
 * Init binds two routines for the chosen mode: one that works out how far each reel scrolls, and
 * one that runs when a reel lands. The length routines build a running sum from reel 0 to the last
 * reel, stretching a step where the result makes a trigger look possible. The landing routines ask
 * the bonus and scatter rules about a reel, store the answers in BonusCheck and ScatterCheck, and
 * switch lights and speeds to match. Lengths and lights are decided separately, so a change to one
 * mode's waiting condition usually needs a matching look at its landing check.
 */
#pragma once
// The standard anticipation kind, in the four modes: none (table lengths, no lights), current (the reels
// after a promising reel wait longer and every promising landed reel lights), next (the reel that lands
// next lights while it could complete the trigger) and extra (only the last reel waits and lights).
// The engine parameter's ExtraListsLit says whether the extra mode enters a lit scatter reel in its lit
// list once more.

#include <algorithm>
#include <string>
#include <utility>

#include "core/errors/ErrorReport.h"
#include "stage_kernel/reels/anticipation/EffectReel.h"

namespace Tarvo::StageKernel {

// In the landing checks BonusCheck and ScatterCheck are reassigned only while still true, so a
// feature that has been ruled out stays out for the remaining landings.
template <class Engine>
class EffectReel_Std : public EffectReel<Engine> {
public:
    using Base = EffectReel<Engine>;
    using typename Base::CheckDelegate;
    using typename Base::CountDelegate;
    using typename Base::ReelOption;

    // The lambdas hold a plain this pointer, so the bound routines are valid only as long as this
    // object lives.
    void Init(const ReelOption& option, IReelGroup* rg) override {
        this->InitBase(option, rg);
        BindMode([this] { CheckSpinCountCurrent(); }, [this](int r) { CheckCurrent(r); },
                 [this] { CheckSpinCountNext(); }, [this](int r) { CheckNext(r); }, [this](int r) { CheckExtra(r); });
    }

    void CheckSpincountNone() { this->CopyTableLengths(); }
    void CheckSpinCountCurrent();
    void CheckSpinCountNext();
    void CheckSpinCountExtra();
    void CheckNone(int) {}
    void CheckCurrent(int r);
    void CheckNext(int r);
    void CheckExtra(int r) { ExtraCheck(r, true, Engine::kExtraListsLit); }

    using Base::BonusCheck;
    using Base::currentBonusReel;
    using Base::currentScatterReel;
    using Base::currentScatterStatus;
    using Base::reelCount;
    using Base::ScatterCheck;
    using Base::type;

protected:
    using Base::B;
    using Base::BeginLengths;
    using Base::BonusReaches;
    using Base::BonusUpTo;
    using Base::CheckBonusRule;
    using Base::CheckScatterRule;
    using Base::InFreeSpins;
    using Base::L0;
    using Base::Len;
    using Base::S;
    using Base::ScatterReaches;
    using Base::ScatterUpTo;
    using Base::Step;

    // Has to cover the longest step the mode's length routine can put in place of the normal one;
    // a subclass that stretches further overrides it, as the 2Hit kind does with twice L0.
    [[nodiscard]] int LongestExtension(int reelID) const override;
    // Binds the mode's routines; false (reported) for a mode outside the four.
    bool BindMode(CountDelegate current, CheckDelegate currentCheck, CountDelegate next, CheckDelegate nextCheck,
                  CheckDelegate extraCheck);
    // The steps to reels 1 .. n - 2: after the first symbol reel of either feature the ratio step (or
    // the normal step), after the second L0. Returns the state reached: 0, 1 or 2.
    int ChainLengths(bool ratioStep);
    // The landing checks' first part in the next mode: lights out, symbol sounds, look-ahead at reel m.
    bool LookAhead(int r, int m);
    // darkenEarlier puts out the scatter lights of earlier landings first; listed is only handed
    // on to the lighting calls.
    void ExtraCheck(int r, bool darkenEarlier, bool listed);
};

// The delegates are taken by value and at most one count and one check are moved into the binding.
// The none mode ignores them all, and the extra mode takes only its check from the caller, so
// subclasses share its lengths.
template <class Engine>
bool EffectReel_Std<Engine>::BindMode(CountDelegate current, CheckDelegate currentCheck, CountDelegate next,
                                      CheckDelegate nextCheck, CheckDelegate extraCheck) {
    using H = EnumReelHighlightType;
    switch (type) {
    case H::Eh_None: this->Bind([this] { CheckSpincountNone(); }, [this](int r) { CheckNone(r); }); return true;
    case H::Eh_Current: this->Bind(std::move(current), std::move(currentCheck)); return true;
    case H::Eh_Next: this->Bind(std::move(next), std::move(nextCheck)); return true;
    case H::Eh_Extra: this->Bind([this] { CheckSpinCountExtra(); }, std::move(extraCheck)); return true;
    }
    // Reached only when type holds a value outside the enum cases above; empty delegates replace
    // any earlier binding.
    this->Bind({}, {});
    Lib::ReportError("reel anticipation: mode " + std::to_string(static_cast<int>(type)) +
                     " is none of the four; the reels scroll their table lengths");
    return false;
}

template <class Engine>
int EffectReel_Std<Engine>::LongestExtension(int reelID) const {
    using H = EnumReelHighlightType;
    switch (type) {
    // The current mode uses the ratio step after the first symbol reel and L0 after the second,
    // and a ratio below 1 makes L0 the longer one.
    case H::Eh_Current: return std::max(static_cast<int>(this->spinSpeedRatio * static_cast<float>(L0())), L0());
    case H::Eh_Next: return L0();
    case H::Eh_Extra: return reelID == reelCount - 1 ? this->LongestFastCells() : 0;
    default: return 0;
    }
}

// ----- Lengths -----

template <class Engine>
int EffectReel_Std<Engine>::ChainLengths(bool ratioStep) {
    // Len(0) is read but not written here, so BeginLengths has to run first. Take L0 = 10, a ratio
    // of 1.5, a normal step of 3, five reels and symbols on reels 0 and 2: the steps are 15, 3 and
    // 10, which puts reels 1 to 3 at 15, 18 and 28 beyond reel 0, and the state ends at 2.
    int s = 0;
    const int ratio = static_cast<int>(this->spinSpeedRatio * static_cast<float>(L0()));
    for (int r = 0; r <= reelCount - 3; ++r) {
        int step = Step(r);
        if (s == 0) {
            if (B(r) == 1 || S(r) == 1) {
                if (ratioStep) step = ratio;
                s = 1;
            }
        } else if (s == 1) {
            // The second hit must come from one feature: a reel with the first bonus and another
            // with the first scatter leave the state at 1.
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

template <class Engine>
void EffectReel_Std<Engine>::CheckSpinCountCurrent() {
    BeginLengths();
    const int s = ChainLengths(true);
    const int n = reelCount;
    // The chain stops at the second-to-last reel, so the last step is added here; in the example
    // above the last reel ends at 38.
    if (n >= 2) Len(n - 1) = Len(n - 2) + (s == 2 ? L0() : Step(n - 2));
}

template <class Engine>
void EffectReel_Std<Engine>::CheckSpinCountNext() {
    BeginLengths();
    ChainLengths(false);
    const int n = reelCount;
    if (n < 2) return;
    // Tests the second-to-last reel's own ordinals rather than a running count, in line with
    // CheckNext, which also looks at the landed reel alone.
    const bool waits = BonusReaches(B(n - 2)) || ScatterReaches(S(n - 2));
    Len(n - 1) = Len(n - 2) + (waits ? L0() : Step(n - 2));
}

template <class Engine>
void EffectReel_Std<Engine>::CheckSpinCountExtra() {
    BeginLengths();
    const int n = reelCount;
    for (int r = 1; r <= n - 2; ++r) Len(r) = Len(r - 1) + Step(r - 1);
    if (n < 2) return;
    // With five reels the counts cover reels 0 to 2 and decide the wait of reel 4. With two reels
    // there is nothing to count, and the guard avoids asking for reel -1.
    const int bT = n >= 3 ? BonusUpTo(n - 3) : 0;
    const int sT = n >= 3 ? ScatterUpTo(n - 3) : 0;
    // In free spins only the bonus extends the last reel.
    const bool waits = BonusReaches(bT) || (ScatterReaches(sT) && !InFreeSpins());
    Len(n - 1) = Len(n - 2) + (waits ? this->FastCells() : Step(n - 2));
}

// ----- Landing checks -----

template <class Engine>
void EffectReel_Std<Engine>::CheckCurrent(int r) {
    bool hitS = false;
    if (BonusCheck) {
        const RuleCheck b = CheckBonusRule(r);
        BonusCheck = b.check;
        // The lists are cleared only after their loops, so the highlight-off calls must not remove
        // entries from the list being walked.
        if (!BonusCheck) {
            // A darkened bonus reel that holds scatter symbols is lit as a scatter reel instead.
            for (int q : currentBonusReel) {
                this->BonusHighlightOff(q);
                if (ScatterCheck && static_cast<std::size_t>(q) < currentScatterStatus.size() &&
                    !currentScatterStatus[static_cast<std::size_t>(q)].empty())
                    this->ScatterHighlightOn(q);
            }
            currentBonusReel.clear();
        }
        if (!ScatterCheck) {
            if (b.hit) {
                this->SpinFast(r);
                this->BonusHighlightOn(r);
            }
            if (!BonusCheck) this->SpinNormal(r);
            return;
        }
        const RuleCheck sc = CheckScatterRule(r);
        ScatterCheck = sc.check;
        hitS = sc.hit;
        if (!ScatterCheck) {
            for (int q : currentScatterReel) {
                this->ScatterHighlightOff(q, true);
                if (!BonusCheck) this->SpinNormal(r);
            }
            currentScatterReel.clear();
        }
        // Bonus goes before scatter: a landed reel that hits for both is lit as a bonus reel only.
        if (BonusCheck && b.hit) {
            if (B(r) == 2) this->SpinFast(r);
            this->BonusHighlightOn(r);
            return;
        }
        // A rule can report a hit together with check false, as when a symbol lands too late to
        // complete the trigger; returning here keeps that reel from being lit as scatter.
        if (!ScatterCheck) return;
    } else {
        if (!ScatterCheck) return;
        const RuleCheck sc = CheckScatterRule(r);
        ScatterCheck = sc.check;
        hitS = sc.hit;
        if (!ScatterCheck) {
            for (int q : currentScatterReel) {
                this->ScatterHighlightOff(q, true);
                this->SpinNormal(r);
            }
            currentScatterReel.clear();
            return;
        }
    }
    if (hitS) {
        if (S(r) == 2) this->SpinFast(r);
        this->ScatterHighlightOn(r);
    }
}

// Reel r has just landed and m is the reel to come. Sounds follow r, while the rules are already
// asked about m, so the flags run one reel ahead of the landings. The result is the bonus rule's
// hit at m, false once the bonus is ruled out.
template <class Engine>
bool EffectReel_Std<Engine>::LookAhead(int r, int m) {
    for (int q : currentBonusReel) this->BonusHighlightOff(q);
    for (int q : currentScatterReel) this->ScatterHighlightOff(q, true);
    currentBonusReel.clear();
    currentScatterReel.clear();
    bool hitB = false;
    if (BonusCheck) {
        if (B(r) > 0) this->PlaySymbolSound(this->sData->jsonRule_Symbol.bonusId);
        const RuleCheck b = CheckBonusRule(m);
        BonusCheck = b.check;
        hitB = b.hit;
    }
    if (ScatterCheck) {
        if (S(r) > 0) this->PlaySymbolSound(this->sData->jsonRule_Symbol.scatterId);
        ScatterCheck = CheckScatterRule(m).check;
    }
    return hitB;
}

template <class Engine>
void EffectReel_Std<Engine>::CheckNext(int r) {
    // No reel follows the last one, so its landing leaves lights, flags and speeds as they are.
    if (r >= reelCount - 1) return;
    const int m = r + 1;
    LookAhead(r, m);
    // Decided afresh at each landing from the landed reel alone.
    if (BonusReaches(B(r)) && BonusCheck) {
        this->BonusHighlightOn(m);
        this->SpinFast(m);
    } else if (!ScatterReaches(S(r)) || !ScatterCheck) {
        // If the scatter is still possible but m is not among its appear reels, neither this
        // branch nor the next runs and the speed of m is left unchanged.
        this->SpinNormal(m);
    } else if (anticipation_detail::Contains(this->scatterAppearReal, m)) {
        this->ScatterHighlightOn(m);
        this->SpinFast(m);
    }
}

template <class Engine>
void EffectReel_Std<Engine>::ExtraCheck(int r, bool darkenEarlier, bool listed) {
    // In free spins the check ends before the rules are asked, so both flags and all lights stay
    // untouched.
    if (InFreeSpins()) return;
    if (darkenEarlier) {
        for (int q : currentScatterReel) this->ScatterHighlightOff(q, true);
        currentScatterReel.clear();
    }
    // Both start as no hit, so a feature already ruled out cannot light the landed reel.
    RuleCheck b, sc;
    if (BonusCheck) {
        b = CheckBonusRule(r);
        BonusCheck = b.check;
    }
    if (ScatterCheck) {
        sc = CheckScatterRule(r);
        ScatterCheck = sc.check;
    }
    if (r <= reelCount - 2) this->LightLanded(r, b.hit, sc.hit, listed);
    // The second-to-last landing lights its own reel first and then the last one, after both flags
    // have been brought up to date.
    if (r == reelCount - 2) this->LightLast(listed);
}

} // namespace Tarvo::StageKernel
