#include "stage_v2/reels/anticipation/EffectReel.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/errors/ErrorReport.h"
#include "core/events/EventBag.h"
#include "core/store/GlobalData.h"
#include "core/util/UtilArray.h"
#include "core/util/UtilMath.h"
#include "engine/object/ComponentRegistry.h"
#include "engine/render/RenderFields.h"
#include "stage_v2/data/StageSceneData.h"
#include "stage_v2/reels/anticipation/IReelGroup.h"
#include "stage_v2/reels/highlight/Effect.h"

namespace Tarvo::StageScene_v2::Play {

namespace {
using Lib::EnumEvent;
using Lib::EventBag;

constexpr int kSoundSymbol = 131;
constexpr int kSoundEffectReel = 136;

std::size_t U(int i) { return static_cast<std::size_t>(i); }

int At(const std::vector<int>& v, int i) { return i >= 0 && U(i) < v.size() ? v[U(i)] : 0; }

bool Contains(const std::vector<int>& v, int x) { return std::find(v.begin(), v.end(), x) != v.end(); }

// The smallest paying count: the index of the first non-zero pay.
int FirstPaying(const std::vector<int>& pay) {
    for (std::size_t i = 0; i < pay.size(); ++i)
        if (pay[i] != 0) return static_cast<int>(i);
    return EffectReel::kNoPayingCount;
}

std::unique_ptr<IEffectReelRule> MakeRule(EnumReelHighlightRuleType type, const std::vector<int>& appear, int reels,
                                          bool bonus) {
    switch (type) {
    case EnumReelHighlightRuleType::All: return std::make_unique<AllHighlightRule>(reels, bonus);
    case EnumReelHighlightRuleType::Three: return std::make_unique<ThreeHighlightRule>(appear, reels, bonus);
    default: return nullptr;
    }
}

Effect* Lookup(const std::vector<engine::Ref<Effect>>& list, int i) {
    return i >= 0 && U(i) < list.size() ? list[U(i)].get() : nullptr;
}
} // namespace

EffectReel::EffectReel() : bonusAppearReal(3, 0), scatterAppearReal(3, 0) {}

void EffectReel::Init(const ReelOption& option, IReelGroup* rg) {
    gData = Lib::GlobalData::Instance();
    sData = StageSceneData::Instance();
    reelGroup = rg;
    reelCount = static_cast<int>(option.stripSlotCnt.size());
    // Before the hub has a rule item in force, the normal-spin layout counts the reels.
    if (reelCount == 0 && sData) reelCount = static_cast<int>(sData->jsonRule_Engine.rule.ns.reel.stripSlotCnt.size());
    bonusHitCount.assign(U(reelCount), 0);
    scatterHitCount.assign(U(reelCount), 0);
    if (!sData) return;
    const PayRule& pay = sData->jsonRule_Pay.payNS;
    if (!pay.bonus.empty()) minimumBonusCount = FirstPaying(pay.bonus);
    minimumScatterCount = FirstPaying(pay.scatter.pay);
    BonusRule = bonusHighlights.empty() ? nullptr : MakeRule(bonusReelType, bonusAppearReal, reelCount, true);
    ScatterRule = scatterHighlights.empty() ? nullptr : MakeRule(scatterReelType, scatterAppearReal, reelCount, false);
    const auto& rules = sData->jsonRule_Engine.rule;
    // A feature the stage checks must be judged by a rule; without one it never lights or extends.
    if (rules.ns.symbol.flag.bonus != 0 && !BonusRule)
        Lib::ReportError("reel anticipation: bonus symbols are checked but no bonus rule is set");
    if (HasFlag(sData->opState, EnumStageOption::Eo_Scatter) && !ScatterRule)
        Lib::ReportError("reel anticipation: scatter symbols are checked but no scatter rule is set");

    const float w = sData->optSlotWidth, h = sData->optSlotHeight;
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

void EffectReel::Bind(CountDelegate count, CheckDelegate check) {
    CheckSpinCount = std::move(count);
    Check = std::move(check);
}

void EffectReel::NormalSpin() {
    if (!sData) return;
    const ReelOption& o = sData->jsonRule_Engine.rule.ns.reel;
    reelSpinCounts = o.slotCnt;
    spinSpeedRatio = Lib::UtilMath::Divide(static_cast<float>(o.fastSpeed), static_cast<float>(o.normalSpeed), 1.0f);
    modeFastSpeed_ = o.fastSpeed;
}

void EffectReel::FreeSpin() {
    if (!sData) return;
    const ReelOption& o = sData->jsonRule_Engine.rule.fs.reel;
    reelSpinCounts = o.slotCnt;
    spinSpeedRatio = Lib::UtilMath::Divide(static_cast<float>(o.fastSpeed), static_cast<float>(o.normalSpeed), 1.0f);
    modeFastSpeed_ = o.fastSpeed;
}

void EffectReel::SetCurrent(const Grid& currentBonus, const Grid& currentScatter) {
    if (!sData) return;
    currentBonusStatus = currentBonus;
    currentScatterStatus = currentScatter;
    BonusCheck = sData->jsonRule_Engine.rule.ns.symbol.flag.bonus != 0;
    if (HasFlag(sData->opState, EnumStageOption::Eo_Scatter)) ScatterCheck = true;
    isActivate = false;
    // A mode without a length routine (reported when it was bound) scrolls the table lengths.
    if (CheckSpinCount) CheckSpinCount();
    else CopyTableLengths();
}

int EffectReel::GetSpinCount(int reelID) const { return sData ? At(sData->pReelSlotCount, reelID) : 0; }

int EffectReel::LongestExtension(int) const { return 0; }

int EffectReel::LongestSpinCount(int reelID) const {
    if (reelID < 0) return 0;
    int n = L0();
    for (int r = 1; r <= reelID; ++r) n += std::max(Step(r - 1), LongestExtension(r));
    return n;
}

void EffectReel::Reset() {
    for (int q : currentBonusReel) BonusHighlightOff(q);
    for (int q : currentScatterReel) ScatterHighlightOff(q, true);
    currentBonusReel.clear();
    currentScatterReel.clear();
    isActivate = Used = isStopping = false;
}

void EffectReel::SpinStop() {
    Reset();
    isStopping = true;
}

// ----- Speed and highlights -----

void EffectReel::SpinFast(int) {
    if (isActivate) return;
    if (reelGroup) reelGroup->SpinFast();
    isActivate = Used = true;
}

void EffectReel::SpinNormal(int) {
    if (!isActivate) return;
    if (reelGroup) reelGroup->SpinNormal();
    isActivate = false;
}

void EffectReel::SoundEffectReel(bool play) {
    if (sData && sData->features.setSoundType) sData->features.setSoundType(kSoundEffectReel);
    EventBag::Invoke(play ? EnumEvent::EvSn_Play : EnumEvent::EvSn_Stop);
}

void EffectReel::PlaySymbolSound(int symbolId) {
    if (gData) gData->symbolWav = symbolId;
    if (sData && sData->features.setSoundType) sData->features.setSoundType(kSoundSymbol);
    EventBag::Invoke(EnumEvent::EvSn_Play);
}

void EffectReel::PlayHighlight() {
    Effect* e = Lookup(isWaitBonus ? bonusHighlights : scatterHighlights, waitReelID);
    if (!e) return;
    e->StartHighlight();
    (isWaitBonus ? currentBonusReel : currentScatterReel).push_back(waitReelID);
}

void EffectReel::BonusHighlightOn(int reelID) {
    SoundEffectReel(true);
    isWaitBonus = true;
    waitReelID = reelID;
    PlayHighlight();
}

void EffectReel::ScatterHighlightOn(int reelID) {
    // In the extra mode only the last reel's light is heard.
    if (type != EnumReelHighlightType::Eh_Extra || reelID + 1 == reelCount) SoundEffectReel(true);
    isWaitBonus = false;
    waitReelID = reelID;
    PlayHighlight();
}

void EffectReel::BonusHighlightOff(int reelID) {
    SoundEffectReel(false);
    if (Effect* e = Lookup(bonusHighlights, reelID)) e->StopHighlight();
}

void EffectReel::ScatterHighlightOff(int reelID, bool soundOff) {
    if (soundOff) SoundEffectReel(false);
    if (Effect* e = Lookup(scatterHighlights, reelID)) e->StopHighlight();
}

// ----- Length arithmetic -----

int EffectReel::Table(int r) const { return At(reelSpinCounts, r); }

int& EffectReel::Len(int r) { return sData->pReelSlotCount[U(r)]; }

void EffectReel::CopyTableLengths() {
    if (!sData) return;
    sData->pReelSlotCount.resize(std::max(sData->pReelSlotCount.size(), U(reelCount)), 0);
    for (int r = 0; r < reelCount; ++r) Len(r) = Table(r);
}

void EffectReel::BeginLengths() {
    if (BonusRule) bonusHitCount = BonusRule->CheckSpinCount(currentBonusStatus);
    if (ScatterRule) scatterHitCount = ScatterRule->CheckSpinCount(currentScatterStatus);
    auto& lengths = sData->pReelSlotCount;
    lengths.resize(std::max(lengths.size(), U(reelCount)), 0);
    std::fill(lengths.begin(), lengths.end(), 0);
    if (reelCount > 0) Len(0) = L0();
}

int EffectReel::B(int r) const { return At(bonusHitCount, r); }
int EffectReel::S(int r) const { return At(scatterHitCount, r); }
int EffectReel::BonusUpTo(int r) const { return Lib::UtilArray::GetLastCount(bonusHitCount, r); }
int EffectReel::ScatterUpTo(int r) const { return Lib::UtilArray::GetLastCount(scatterHitCount, r); }

bool EffectReel::Appears(int reelID) const {
    return Contains(bonusAppearReal, reelID) || Contains(scatterAppearReal, reelID);
}

int EffectReel::FastCells() const {
    if (sData && sData->baseRule) return sData->baseRule->reel.fastSpeed;
    return modeFastSpeed_;
}

int EffectReel::LongestFastCells() const { return std::max(FastCells(), modeFastSpeed_); }

bool EffectReel::InFreeSpins() const { return sData && HasFlag(sData->enumStageState, EnumStageSceneState::Es_FS); }

// ----- Landing -----

RuleCheck EffectReel::CheckBonusRule(int reelID) {
    return BonusRule ? BonusRule->Check(reelID, currentBonusStatus) : RuleCheck{};
}

RuleCheck EffectReel::CheckScatterRule(int reelID) {
    return ScatterRule ? ScatterRule->Check(reelID, currentScatterStatus) : RuleCheck{};
}

void EffectReel::LightLanded(int r, bool hitB, bool hitS) {
    if (hitB) {
        BonusHighlightOn(r);
        return;
    }
    const bool jackpot = U(r) < sData->resultJackpot.size() && !sData->resultJackpot[U(r)].empty();
    if (!jackpot && !hitS) return;
    const int top = sData->jsonRule_Engine.rule.ns.reel.top;
    const int v = U(r) < sData->pReelFirst.size() ? At(sData->pReelFirst[U(r)], top) : -1;
    const auto& symbols = sData->jsonRule_Symbol;
    if (v >= 0 && (v == symbols.scatterId || Contains(symbols.jackpotId, v))) ScatterHighlightOn(r);
}

void EffectReel::LightLast() {
    const int m = reelCount - 1;
    if (BonusCheck) BonusHighlightOn(m);
    else if (ScatterCheck) ScatterHighlightOn(m);
    else return;
    SpinFast(m);
}

void RegisterEffectReel(engine::ComponentRegistry& r) {
    r.Register<EffectReel>("EffectReel", [](engine::ComponentBuilder<EffectReel>& b) {
        b.Field("type", &EffectReel::type)
            .Field("bonusReelType", &EffectReel::bonusReelType)
            .Field("bonusAppearReal", &EffectReel::bonusAppearReal)
            .Field("bonusHighlights", &EffectReel::bonusHighlights)
            .Field("scatterReelType", &EffectReel::scatterReelType)
            .Field("scatterAppearReal", &EffectReel::scatterAppearReal)
            .Field("scatterHighlights", &EffectReel::scatterHighlights);
    });
}

} // namespace Tarvo::StageScene_v2::Play
