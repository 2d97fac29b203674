#include "stage_v2/generation/hit/HitBase.h"

#include <algorithm>

#include "core/events/EventBag.h"
#include "stage_v2/data/StageSceneData.h"
#include "stage_v2/generation/hit/Hit.h"

namespace Tarvo::StageScene_v2::Play {

using Lib::EnumEvent;
using Lib::EventBag;

HitBase::HitBase(StageSceneData& sd) : sData(sd) {}

HitBase::~HitBase() { Destroy(); }

void HitBase::Destroy() {
    if (!listening_) return;
    listening_ = false;
    EventBag::RemoveListening(EnumEvent::EvHt_SaveResult, this, &HitBase::EvHt_SaveResult);
    EventBag::RemoveListening(EnumEvent::EvHt_Trace, this, &HitBase::EvHt_Trace);
}

bool HitBase::ScoreDrawn() {
    if (!listening_) return false;
    OnTrace();
    return true;
}

void HitBase::Register() {
    if (listening_) return;
    listening_ = true;
    EventBag::AddListening(EnumEvent::EvHt_SaveResult, this, &HitBase::EvHt_SaveResult);
    EventBag::AddListening(EnumEvent::EvHt_Trace, this, &HitBase::EvHt_Trace);
}

void HitBase::ReadRules(const PayRule& pay) {
    const auto& sym = sData.jsonRule_Symbol;
    WildID = sym.wildId;
    BonusID = sym.bonusId;
    ScatterID = sym.scatterId;
    JackpotID = sym.jackpotId;
    CheckIdList.clear();
    for (const auto& s : sym.symbols) CheckIdList.push_back(s.extraId);

    payTable_.Build(WildID, BonusID, ScatterID, JackpotID, CheckIdList, pay.symbol);
}

void HitBase::CheckFeatures() {
    sData.RemoveHitState(EnumStageHitState::Es_JumboHit);
    sData.RemoveHitState(EnumStageHitState::Es_BonusHit);
    sData.RemoveHitState(EnumStageHitState::Es_ScatterHit);
    if (HasFlag(sData.opState, EnumStageOption::Eo_Jackpot)) EventBag::Invoke(EnumEvent::EvJp_CheckFSM);
    if (HasFlag(sData.opState, EnumStageOption::Eo_Bonus)) EventBag::Invoke(EnumEvent::EvBn_CheckFSM);
    if (HasFlag(sData.opState, EnumStageOption::Eo_Scatter)) EventBag::Invoke(EnumEvent::EvSc_CheckFSM);
}

void HitBase::CollectCount() {
    if (!HasFlag(sData.opState, EnumStageOption::Eo_Collect)) return;
    for (auto& [id, lists] : sData.resultCollect) Hit::CheckHitCount(sData, lists, sData.pResultSymbol, id, 0, 0);
}

void HitBase::CopyFeatureResults(bool withBonus) {
    if (HasFlag(sData.opState, EnumStageOption::Eo_Collect))
        for (const auto& [id, lists] : sData.resultCollect) sData.resultCollectCurrent[id] = lists;
    if (HasFlag(sData.opState, EnumStageOption::Eo_Jackpot)) sData.resultJackpotCurrent = sData.resultJackpot;
    if (HasFlag(sData.opState, EnumStageOption::Eo_Scatter)) sData.resultScatterCurrent = sData.resultScatter;
    if (withBonus && HasFlag(sData.opState, EnumStageOption::Eo_Bonus)) sData.resultBonusCurrent = sData.resultBonus;
}

void HitBase::ClearHighlights(int reels) {
    StageSceneData& sd = sData;
    sd.effectLineQueue.clear();
    sd.effectQueue.clear();
    sd.effectLineAmountData.clear();
    const auto count = static_cast<std::size_t>(std::max(reels, 0));
    if (sd.allPlayData.size() < count) sd.allPlayData.resize(count);
    for (auto& list : sd.allPlayData) list.clear();
    sd.allPlayLineData.clear();
}

const std::vector<int>& HitBase::HitLineIndex() const {
    static const std::vector<int> none;
    return none;
}

const HitBase::Grid* HitBase::RotateHighlight(bool withLine) {
    StageSceneData& sd = sData;
    if (sd.effectQueue.empty()) return nullptr;
    const Grid* record = sd.effectQueue.front();
    sd.effectQueue.pop_front();
    sd.effectQueue.push_back(record);
    if (!withLine) return record;
    sd.currentPlayData = record;
    if (!sd.effectLineQueue.empty()) {
        sd.currentPlayLine = sd.effectLineQueue.front();
        sd.effectLineQueue.pop_front();
        sd.effectLineQueue.push_back(sd.currentPlayLine);
    }
    return record;
}

const HitBase::Grid* HitBase::ClassicHighlightPlaySlot() {
    StageSceneData& sd = sData;
    if (sd.effectQueue.empty()) return nullptr;
    const Grid* slot = nullptr;
    if (sd.effectPlayCount != 0) {
        slot = RotateHighlight(true);
    } else {
        sd.currentPlayData = &sd.allPlayData;
        slot = &sd.allPlayData;
    }
    if (++sd.effectPlayCount > static_cast<int>(sd.effectQueue.size())) sd.effectPlayCount = 0;
    return slot;
}

} // namespace Tarvo::StageScene_v2::Play
