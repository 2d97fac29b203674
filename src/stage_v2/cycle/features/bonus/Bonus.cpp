#include "stage_v2/cycle/features/bonus/Bonus.h"

#include <cstddef>

#include "core/base/FlagWord.h"
#include "core/containers/ContainerFields.h"
#include "core/errors/EnumActionState.h"
#include "core/events/ActId.h"
#include "core/events/EventBag.h"
#include "core/store/GlobalData.h"
#include "core/store/SendAct.h"
#include "core/util/UtilArray.h"
#include "engine/object/ComponentRegistry.h"
#include "stage_v2/cycle/features/shared/PayEntry.h"
#include "stage_v2/data/StageSceneData.h"
#include "stage_v2/generation/hit/Hit.h"

namespace Tarvo::StageScene_v2::Play {

using Lib::EnumEvent;
using Lib::EventBag;
using H = EnumStageHitState;

namespace {
constexpr int kSavedBonusMark = 2;
// The stage whose bonus start is also told to the server.
constexpr int kReportedBonusStage = 500;
} // namespace

void Bonus::Awake() {
    sData = StageSceneData::Instance();
    EventBag::AddListening(EnumEvent::EvBn_CheckFSM, this, &Bonus::EvBn_CheckFSM);
    EventBag::AddListening(EnumEvent::EvNgBn_PlayBonusSt, this, &Bonus::EvNgBn_PlayBonusSt);
    EventBag::AddListening(EnumEvent::EvRgBn_PlayHighlightEn, this, &Bonus::EvRgBn_PlayHighlightEn);
}

void Bonus::InitNone() {
    CheckBonusPay = [] { return 0; };
    BonusAction = [this] { return BonusActionNone(); };
    CheckBonusHit = [] {};
    BonusActionAfter = nullptr;
}

void Bonus::Init() {
    sData = StageSceneData::Instance();
    if (!sData) return;
    const JsonRule_Symbol& symbols = sData->jsonRule_Symbol;
    if (symbols.bonusId < 0) {
        InitNone();
        return;
    }
    CheckBonusPay = [this] { return CheckBonusPayNormal(); };
    BonusAction = [this] { return BonusActionNormal(); };
    BonusActionAfter = [this] { return BonusActionNormalAfter(); };
    const auto id = static_cast<std::size_t>(symbols.bonusId);
    const EnumSymbolHitType hit = id < symbols.symbols.size() ? symbols.symbols[id].hitType : EnumSymbolHitType::Normal;
    switch (hit) {
    case EnumSymbolHitType::Normal:
    case EnumSymbolHitType::Reverse: CheckBonusHit = [] {}; break;
    case EnumSymbolHitType::Count: CheckBonusHit = [this] { CheckHitCount(); }; break;
    case EnumSymbolHitType::Sequence:
    case EnumSymbolHitType::Horizontal: CheckBonusHit = nullptr; break;
    }
}

void Bonus::CheckHitCount() {
    Hit::CheckHitCount(*sData, sData->resultBonus, sData->pResultSymbol, sData->jsonRule_Symbol.bonusId, 0, 0);
}

void Bonus::CheckHitSequence() { CheckHitCount(); }

void Bonus::CheckHitHorizontal() {
    const PayRule& pay = sData->payRule ? *sData->payRule : sData->jsonRule_Pay.payNS;
    Hit::CheckHitHorizontal(sData->resultBonus, sData->pResultSymbol, pay, sData->jsonRule_Symbol.bonusId);
}

int Bonus::CheckBonusPayNormal() const {
    // The pay table in force when the check runs: free-spin draws read the free-spin list.
    const PayRule& pay = sData->payRule ? *sData->payRule : sData->jsonRule_Pay.payNS;
    return EntryFor(pay.bonus, Lib::UtilArray::SubCount(sData->resultBonus));
}

void Bonus::EvBn_CheckFSM() {
    if (!sData) return;
    if (CheckBonusHit) CheckBonusHit();
    sData->bonusPay = CheckBonusPay ? CheckBonusPay() : 0;
    if (sData->bonusPay < 1) sData->RemoveHitState(H::Es_BonusHit);
    else sData->SetHitState(H::Es_BonusHit);
}

void Bonus::EvNgBn_PlayBonusSt() {
    if (BonusAction) StartCoroutine(BonusAction());
}

void Bonus::EvRgBn_PlayHighlightEn() {
    if (BonusActionAfter) StartCoroutine(BonusActionAfter());
}

engine::Routine Bonus::BonusActionNormal() {
    Lib::GlobalData* gd = Lib::GlobalData::Instance();
    if (sData->gameId == kReportedBonusStage) {
        // No reply comes and nothing waits for one.
        Lib::SendAct(gd, Lib::kActBonusStart);
    }
    sData->currentPlayData = &sData->resultBonusCurrent;
    if (gd) gd->UdpCheckExtend(Lib::EnumActionState::Engine_BonusGame, 3.0f);
    sData->enumStageState |= EnumStageSceneState::Es_BonusGame;
    sData->suState.state |= kSavedBonusMark;
    EventBag::Trigger(EnumEvent::EvBnRg_PlayHighlightSt);
    co_return;
}

engine::Routine Bonus::BonusActionNormalAfter() {
    sData->afterSpinState = EnumAfterSpinState::Es_Bonus;
    if (engine::GameObject* root = bonusRoot.get()) root->SetActive(true);
    co_return;
}

engine::Routine Bonus::BonusActionNone() { co_return; }

void RegisterBonus(engine::ComponentRegistry& r) {
    r.Register<Bonus>("Bonus", [](engine::ComponentBuilder<Bonus>& b) { b.Field("bonusRoot", &Bonus::bonusRoot); });
}

} // namespace Tarvo::StageScene_v2::Play
