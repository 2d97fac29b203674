#pragma once
// The reel-stop anticipation both engines share. Before each spin it writes every reel's scroll length
// (cells scrolled before landing) into the hub's pReelSlotCount: where the coming result holds bonus or
// scatter symbols that may still complete a trigger, later reels scroll longer and land later. Whenever a
// reel lands it decides whether the trigger is still possible, lights or darkens whole-reel highlights
// with the looping reel-effect sound, and switches the reels still spinning to fast or back to normal
// speed through the reel group.
//
// The concrete kinds (EffectReel_Std, EffectReel_2Hit, EffectReel_LockReel) bind a length routine and a
// landing check for the mode in force; this base holds what every kind shares. The engine parameter
// names the engine's hub, highlight and reel option, and reads the hub values whose names differ
// (SlotWidth, SlotHeight, HasScatter, SetSoundType).

#include <algorithm>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/errors/ErrorReport.h"
#include "core/events/EventBag.h"
#include "core/store/EnumStageSceneState.h"
#include "core/store/GlobalData.h"
#include "core/util/UtilArray.h"
#include "core/util/UtilMath.h"
#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "stage_kernel/reels/anticipation/EffectReelRule.h"
#include "stage_kernel/reels/group/IReelGroup.h"
#include "stage_kernel/reels/highlight/Effect.h"

namespace engine {
template <class T>
class ComponentBuilder;
}

namespace Tarvo::StageKernel {

enum class EnumReelHighlightType : int { Eh_None = 0, Eh_Current = 1, Eh_Next = 2, Eh_Extra = 3 };
enum class EnumReelHighlightRuleType : int { None = 0, All = 1, Three = 2 };

namespace anticipation_detail {

constexpr int kSoundSymbol = 131;
constexpr int kSoundEffectReel = 136;

inline std::size_t U(int i) { return static_cast<std::size_t>(i); }

inline int At(const std::vector<int>& v, int i) { return i >= 0 && U(i) < v.size() ? v[U(i)] : 0; }

inline bool Contains(const std::vector<int>& v, int x) { return std::find(v.begin(), v.end(), x) != v.end(); }

constexpr int kNoPayingCount = 2147483647;

// The smallest paying count: the index of the first non-zero pay.
inline int FirstPaying(const std::vector<int>& pay) {
    for (std::size_t i = 0; i < pay.size(); ++i)
        if (pay[i] != 0) return static_cast<int>(i);
    return kNoPayingCount;
}

inline std::unique_ptr<IEffectReelRule> MakeRule(EnumReelHighlightRuleType type, const std::vector<int>& appear,
                                                 int reels, bool bonus) {
    switch (type) {
    case EnumReelHighlightRuleType::All: return std::make_unique<AllHighlightRule>(reels, bonus);
    case EnumReelHighlightRuleType::Three: return std::make_unique<ThreeHighlightRule>(appear, reels, bonus);
    default: return nullptr;
    }
}

} // namespace anticipation_detail

template <class Engine>
class EffectReel : public engine::Component {
public:
    using Hub = typename Engine::Hub;
    using Effect = typename Engine::Effect;
    using ReelOption = typename Engine::ReelOption;
    using Grid = std::vector<std::vector<int>>;
    using CheckDelegate = std::function<void(int)>;
    using CountDelegate = std::function<void()>;
    static constexpr int kNoPayingCount = anticipation_detail::kNoPayingCount;

    EffectReel() : bonusAppearReal(3, 0), scatterAppearReal(3, 0) {}

    EnumReelHighlightType type = EnumReelHighlightType::Eh_None; // scene
    Grid currentBonusStatus, currentScatterStatus;               // symbol rows of the coming result, per reel
    std::vector<int> currentBonusReel, currentScatterReel;       // lit reels, a reel may be listed twice
    int reelCount = 0;
    bool isActivate = false; // this component switched the reels to fast speed
    bool Used = false;
    bool isStopping = false;
    bool isWaitBonus = false;
    int waitReelID = 0;
    std::vector<int> reelSpinCounts; // table lengths of the mode in force
    std::vector<int> bonusHitCount, scatterHitCount;
    int minimumBonusCount = kNoPayingCount, minimumScatterCount = kNoPayingCount;
    float spinSpeedRatio = 1;
    Lib::GlobalData* gData = nullptr;
    Hub* sData = nullptr;
    IReelGroup* reelGroup = nullptr;
    EnumReelHighlightRuleType bonusReelType = EnumReelHighlightRuleType::None; // scene
    std::vector<int> bonusAppearReal;                                          // scene
    std::vector<engine::Ref<Effect>> bonusHighlights;                          // scene
    EnumReelHighlightRuleType scatterReelType = EnumReelHighlightRuleType::None;
    std::vector<int> scatterAppearReal;
    std::vector<engine::Ref<Effect>> scatterHighlights;
    CheckDelegate Check;          // the landing check of the mode, with the landed reel
    CountDelegate CheckSpinCount; // the length routine of the mode
    std::unique_ptr<IEffectReelRule> BonusRule, ScatterRule;
    bool BonusCheck = false, ScatterCheck = false; // the feature can still trigger in this spin

    // Once, when the reel group sets up; each kind binds its routines after this base part (InitBase).
    virtual void Init(const ReelOption& option, IReelGroup* rg) = 0;
    void NormalSpin() { TakeOption(false); }
    void FreeSpin() { TakeOption(true); }
    // The bonus and scatter rows of the coming result (per reel, visible rows from the top).
    void SetCurrent(const Grid& currentBonus, const Grid& currentScatter);
    [[nodiscard]] int GetSpinCount(int reelID) const {
        return sData ? anticipation_detail::At(sData->pReelSlotCount, reelID) : 0;
    }
    // The longest length any result can give the reel in the mode in force: the reel group sizes the
    // scroll sequences with it.
    [[nodiscard]] int LongestSpinCount(int reelID) const;
    // Spin end: every light out, the reel-effect sound stopped.
    virtual void Reset();
    // An early stop of the anticipation: Reset, then marked stopping. Nothing calls it.
    void SpinStop() {
        Reset();
        isStopping = true;
    }

    void SpinFast(int reelID);
    void SpinNormal(int reelID);
    virtual void BonusHighlightOn(int reelID);
    void BonusHighlightOff(int reelID);
    void ScatterHighlightOn(int reelID);
    void ScatterHighlightOff(int reelID, bool soundOff);
    void PlayHighlight();
    // Waits for a lit reel that never comes: both do nothing, and nothing calls them.
    void BonusHighlightWait() {}
    void ScatterHighlightWait() {}

protected:
    // Whether the stage's scatters are checked at all (set afresh by SetCurrent).
    [[nodiscard]] virtual bool ChecksScatter() const { return Engine::HasScatter(*sData); }
    // Whether the lights are heard.
    [[nodiscard]] virtual bool PlaysSounds() const { return true; }
    // The base part of Init: the rules, the paying counts and the highlight sizes.
    void InitBase(const ReelOption& option, IReelGroup* rg);
    // The largest extended step the mode in force can give the step into reel `reelID` (0: none).
    [[nodiscard]] virtual int LongestExtension(int reelID) const {
        (void)reelID;
        return 0;
    }
    void Bind(CountDelegate count, CheckDelegate check) {
        CheckSpinCount = std::move(count);
        Check = std::move(check);
    }

    // ----- Length arithmetic -----
    // Hit ordinals from the rules, every length cleared, reel 0 at the first length.
    void BeginLengths();
    void CopyTableLengths();
    [[nodiscard]] int& Len(int r) { return sData->pReelSlotCount[anticipation_detail::U(r)]; }
    [[nodiscard]] int Table(int r) const { return anticipation_detail::At(reelSpinCounts, r); }
    [[nodiscard]] int L0() const { return Table(0); }
    [[nodiscard]] int Step(int r) const { return Table(r + 1) - Table(r); } // normal step r to r + 1
    [[nodiscard]] int B(int r) const { return anticipation_detail::At(bonusHitCount, r); }
    [[nodiscard]] int S(int r) const { return anticipation_detail::At(scatterHitCount, r); }
    [[nodiscard]] int BonusUpTo(int r) const { return Lib::UtilArray::GetLastCount(bonusHitCount, r); }
    [[nodiscard]] int ScatterUpTo(int r) const { return Lib::UtilArray::GetLastCount(scatterHitCount, r); }
    [[nodiscard]] bool BonusReaches(int ordinal) const { return ordinal >= minimumBonusCount - 1; }
    [[nodiscard]] bool ScatterReaches(int ordinal) const { return ordinal >= minimumScatterCount - 1; }
    [[nodiscard]] bool Appears(int reelID) const {
        return anticipation_detail::Contains(bonusAppearReal, reelID) ||
               anticipation_detail::Contains(scatterAppearReal, reelID);
    }
    // The layout's fast speed taken as a number of cells.
    [[nodiscard]] int FastCells() const {
        if (sData && sData->baseRule) return sData->baseRule->reel.fastSpeed;
        return modeFastSpeed_;
    }
    // The same bound for sizing: the rule item in force may still be the other mode's.
    [[nodiscard]] int LongestFastCells() const { return std::max(FastCells(), modeFastSpeed_); }
    [[nodiscard]] bool InFreeSpins() const {
        return sData && HasFlag(sData->stageState, Lib::EnumStageSceneState::Es_FS);
    }

    // ----- Landing -----
    RuleCheck CheckBonusRule(int reelID) {
        return BonusRule ? BonusRule->Check(reelID, currentBonusStatus) : RuleCheck{};
    }
    RuleCheck CheckScatterRule(int reelID) {
        return ScatterRule ? ScatterRule->Check(reelID, currentScatterStatus) : RuleCheck{};
    }
    void PlaySymbolSound(int symbolId);
    // The landed reel lights itself: a bonus hit, else a scatter or jackpot symbol at the window's top.
    // Listed: the reel is entered in the lit list once more.
    void LightLanded(int r, bool hitB, bool hitS, bool listed = false);
    // The second-to-last reel has landed: the last reel lights and speeds up while a trigger is possible.
    void LightLast(bool listed = false);

private:
    void TakeOption(bool fs);
    void SoundEffectReel(bool play);
    static Effect* Lookup(const std::vector<engine::Ref<Effect>>& list, int i) {
        return i >= 0 && anticipation_detail::U(i) < list.size() ? list[anticipation_detail::U(i)].get() : nullptr;
    }
    int modeFastSpeed_ = 0;
};

template <class Engine>
void EffectReel<Engine>::InitBase(const ReelOption& option, IReelGroup* rg) {
    using namespace anticipation_detail;
    gData = Lib::GlobalData::Instance();
    sData = Hub::Instance();
    reelGroup = rg;
    reelCount = static_cast<int>(option.stripSlotCnt.size());
    // Before the hub has a rule item in force, the normal-spin layout counts the reels.
    if (reelCount == 0 && sData) reelCount = static_cast<int>(sData->jsonRule_Engine.rule.ns.reel.stripSlotCnt.size());
    bonusHitCount.assign(U(reelCount), 0);
    scatterHitCount.assign(U(reelCount), 0);
    if (!sData) return;
    const auto& pay = sData->jsonRule_Pay.payNS;
    if (!pay.bonus.empty()) minimumBonusCount = FirstPaying(pay.bonus);
    minimumScatterCount = FirstPaying(pay.scatter.pay);
    BonusRule = bonusHighlights.empty() ? nullptr : MakeRule(bonusReelType, bonusAppearReal, reelCount, true);
    ScatterRule = scatterHighlights.empty() ? nullptr : MakeRule(scatterReelType, scatterAppearReal, reelCount, false);
    const auto& rules = sData->jsonRule_Engine.rule;
    // A feature the stage checks must be judged by a rule; without one it never lights or extends.
    if (rules.ns.symbol.flag.bonus != 0 && !BonusRule)
        Lib::ReportError("reel anticipation: bonus symbols are checked but no bonus rule is set");
    if (Engine::HasScatter(*sData) && !ScatterRule)
        Lib::ReportError("reel anticipation: scatter symbols are checked but no scatter rule is set");

    const float w = Engine::SlotWidth(*sData), h = Engine::SlotHeight(*sData);
    const auto& rows = rules.ns.reel.stripSlotCnt;
    for (const auto* list : {&bonusHighlights, &scatterHighlights})
        for (std::size_t i = 0; i < list->size(); ++i) {
            Effect* e = (*list)[i].get();
            if (!e || (e->type != EnumEffectType::Particle && e->type != EnumEffectType::Panel)) continue;
            e->Width(w);
            e->Height(h * static_cast<float>(At(rows, static_cast<int>(i))));
            e->Init(nullptr, {0, 0, 0});
        }
}

template <class Engine>
void EffectReel<Engine>::Init(const ReelOption& option, IReelGroup* rg) {
    InitBase(option, rg);
}

template <class Engine>
void EffectReel<Engine>::TakeOption(bool fs) {
    if (!sData) return;
    const ReelOption& o = fs ? sData->jsonRule_Engine.rule.fs.reel : sData->jsonRule_Engine.rule.ns.reel;
    reelSpinCounts = o.slotCnt;
    spinSpeedRatio = Lib::UtilMath::Divide(static_cast<float>(o.fastSpeed), static_cast<float>(o.normalSpeed), 1.0f);
    modeFastSpeed_ = o.fastSpeed;
}

template <class Engine>
void EffectReel<Engine>::SetCurrent(const Grid& currentBonus, const Grid& currentScatter) {
    if (!sData) return;
    currentBonusStatus = currentBonus;
    currentScatterStatus = currentScatter;
    BonusCheck = sData->jsonRule_Engine.rule.ns.symbol.flag.bonus != 0;
    if (ChecksScatter()) ScatterCheck = true;
    isActivate = false;
    // A mode without a length routine (reported when it was bound) scrolls the table lengths.
    if (CheckSpinCount) CheckSpinCount();
    else CopyTableLengths();
}

template <class Engine>
int EffectReel<Engine>::LongestSpinCount(int reelID) const {
    if (reelID < 0) return 0;
    int n = L0();
    for (int r = 1; r <= reelID; ++r) n += std::max(Step(r - 1), LongestExtension(r));
    return n;
}

template <class Engine>
void EffectReel<Engine>::Reset() {
    for (int q : currentBonusReel) BonusHighlightOff(q);
    for (int q : currentScatterReel) ScatterHighlightOff(q, true);
    currentBonusReel.clear();
    currentScatterReel.clear();
    isActivate = Used = isStopping = false;
}

// ----- Speed and highlights -----

template <class Engine>
void EffectReel<Engine>::SpinFast(int) {
    if (isActivate) return;
    if (reelGroup) reelGroup->SpinFast();
    isActivate = Used = true;
}

template <class Engine>
void EffectReel<Engine>::SpinNormal(int) {
    if (!isActivate) return;
    if (reelGroup) reelGroup->SpinNormal();
    isActivate = false;
}

template <class Engine>
void EffectReel<Engine>::SoundEffectReel(bool play) {
    if (!PlaysSounds()) return;
    if (sData) Engine::SetSoundType(*sData, anticipation_detail::kSoundEffectReel);
    Lib::EventBag::Invoke(play ? Lib::EnumEvent::EvSn_Play : Lib::EnumEvent::EvSn_Stop);
}

template <class Engine>
void EffectReel<Engine>::PlaySymbolSound(int symbolId) {
    if (!PlaysSounds()) return;
    if (gData) gData->symbolWav = symbolId;
    if (sData) Engine::SetSoundType(*sData, anticipation_detail::kSoundSymbol);
    Lib::EventBag::Invoke(Lib::EnumEvent::EvSn_Play);
}

template <class Engine>
void EffectReel<Engine>::PlayHighlight() {
    Effect* e = Lookup(isWaitBonus ? bonusHighlights : scatterHighlights, waitReelID);
    if (!e) return;
    e->StartHighlight();
    (isWaitBonus ? currentBonusReel : currentScatterReel).push_back(waitReelID);
}

template <class Engine>
void EffectReel<Engine>::BonusHighlightOn(int reelID) {
    SoundEffectReel(true);
    isWaitBonus = true;
    waitReelID = reelID;
    PlayHighlight();
}

template <class Engine>
void EffectReel<Engine>::ScatterHighlightOn(int reelID) {
    // In the extra mode only the last reel's light is heard.
    if (type != EnumReelHighlightType::Eh_Extra || reelID + 1 == reelCount) SoundEffectReel(true);
    isWaitBonus = false;
    waitReelID = reelID;
    PlayHighlight();
}

template <class Engine>
void EffectReel<Engine>::BonusHighlightOff(int reelID) {
    SoundEffectReel(false);
    if (Effect* e = Lookup(bonusHighlights, reelID)) e->StopHighlight();
}

template <class Engine>
void EffectReel<Engine>::ScatterHighlightOff(int reelID, bool soundOff) {
    if (soundOff) SoundEffectReel(false);
    if (Effect* e = Lookup(scatterHighlights, reelID)) e->StopHighlight();
}

// ----- Length arithmetic -----

template <class Engine>
void EffectReel<Engine>::CopyTableLengths() {
    using namespace anticipation_detail;
    if (!sData) return;
    sData->pReelSlotCount.resize(std::max(sData->pReelSlotCount.size(), U(reelCount)), 0);
    for (int r = 0; r < reelCount; ++r) Len(r) = Table(r);
}

template <class Engine>
void EffectReel<Engine>::BeginLengths() {
    using namespace anticipation_detail;
    if (BonusRule) bonusHitCount = BonusRule->CheckSpinCount(currentBonusStatus);
    if (ScatterRule) scatterHitCount = ScatterRule->CheckSpinCount(currentScatterStatus);
    auto& lengths = sData->pReelSlotCount;
    lengths.resize(std::max(lengths.size(), U(reelCount)), 0);
    std::fill(lengths.begin(), lengths.end(), 0);
    if (reelCount > 0) Len(0) = L0();
}

// ----- Landing -----

template <class Engine>
void EffectReel<Engine>::LightLanded(int r, bool hitB, bool hitS, bool listed) {
    using namespace anticipation_detail;
    if (hitB) {
        BonusHighlightOn(r);
        return;
    }
    const bool jackpot = U(r) < sData->resultJackpot.size() && !sData->resultJackpot[U(r)].empty();
    if (!jackpot && !hitS) return;
    const int top = sData->jsonRule_Engine.rule.ns.reel.top;
    const int v = U(r) < sData->pReelFirst.size() ? At(sData->pReelFirst[U(r)], top) : -1;
    const auto& symbols = sData->jsonRule_Symbol;
    if (v < 0 || (v != symbols.scatterId && !Contains(symbols.jackpotId, v))) return;
    ScatterHighlightOn(r);
    if (listed) currentScatterReel.push_back(r);
}

template <class Engine>
void EffectReel<Engine>::LightLast(bool listed) {
    const int m = reelCount - 1;
    if (BonusCheck) {
        BonusHighlightOn(m);
    } else if (ScatterCheck) {
        ScatterHighlightOn(m);
        if (listed) currentScatterReel.push_back(m);
    } else {
        return;
    }
    SpinFast(m);
}

// The scene fields of every anticipation kind, on the engine's builder.
template <class R>
void EffectReelFields(engine::ComponentBuilder<R>& b) {
    b.Field("type", &R::type)
        .Field("bonusReelType", &R::bonusReelType)
        .Field("bonusAppearReal", &R::bonusAppearReal)
        .Field("bonusHighlights", &R::bonusHighlights)
        .Field("scatterReelType", &R::scatterReelType)
        .Field("scatterAppearReal", &R::scatterAppearReal)
        .Field("scatterHighlights", &R::scatterHighlights);
}

} // namespace Tarvo::StageKernel
