#pragma once
// The bonus symbol of a stage, whichever engine plays it. While the win evaluator traces a drawn result it
// decides from the number of bonus symbols whether the stage's bonus game starts (one spin ahead); when
// the engine's queue reaches its bonus-game action it highlights the bonus symbols and switches the bonus
// game's root on. The pick game itself answers the engine when it ends.
//
// `Names` are the engine's names: its hub (`Hub`), the interface by which its start-up initialises the
// stage parts (`Part`), the enums the bonus reads and the saved state's mark of a running bonus.
// Main thread only. Listens from Awake to OnDestroy (not while the application quits).

#include <cstddef>
#include <functional>

#include "core/base/FlagWord.h"
#include "core/errors/EnumActionState.h"
#include "core/events/EventBag.h"
#include "core/store/EnumStageSceneState.h"
#include "core/store/GlobalData.h"
#include "core/util/UtilArray.h"
#include "engine/object/Component.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/object/Routine.h"
#include "stage_kernel/EnumStageHitState.h"
#include "stage_kernel/Scoring.h"
#include "stage_kernel/cycle/PayEntry.h"

namespace Tarvo::StageKernel {

template <class Names>
class Bonus : public engine::Component, public Names::Part {
public:
    using Hub = typename Names::Hub;
    using Action = std::function<engine::Routine()>;
    using CheckPayAction = std::function<int()>;
    using CheckHitAction = std::function<void()>;

    engine::Ref<engine::GameObject> bonusRoot; // the bonus game's root; scene value

    // --- Operation slots, filled by Init from the bonus symbol's rules ---
    Action BonusAction, BonusActionAfter;
    CheckPayAction CheckBonusPay;
    CheckHitAction CheckBonusHit;
    bool isquitting = false;

    // Safe to run again: the slots come out the same.
    void Init() override;
    void InitNone();

    void EvBn_CheckFSM();
    void EvNgBn_PlayBonusSt();
    void EvRgBn_PlayHighlightEn();

    // Position searches that no set-up chooses: the count search again, and the row runs from the first
    // reel that pay in the current pay table.
    void CheckHitSequence();
    void CheckHitHorizontal();

protected:
    void Awake() override;
    void OnApplicationQuit() override { isquitting = true; }
    // The engine's own word to the server that a bonus starts, before the bonus symbols light.
    virtual void ReportBonusStart() = 0;

    [[nodiscard]] int CheckBonusPayNormal() const;
    void CheckHitCount();
    engine::Routine BonusActionNormal();
    engine::Routine BonusActionNormalAfter();
    engine::Routine BonusActionNone();

    Hub* sData = nullptr;
};

template <class Names>
void Bonus<Names>::Awake() {
    sData = Hub::Instance();
    Lib::EventBag::AddListening(Lib::EnumEvent::EvBn_CheckFSM, this, &Bonus<Names>::EvBn_CheckFSM);
    Lib::EventBag::AddListening(Lib::EnumEvent::EvNgBn_PlayBonusSt, this, &Bonus<Names>::EvNgBn_PlayBonusSt);
    Lib::EventBag::AddListening(Lib::EnumEvent::EvRgBn_PlayHighlightEn, this, &Bonus<Names>::EvRgBn_PlayHighlightEn);
}

template <class Names>
void Bonus<Names>::InitNone() {
    CheckBonusPay = [] { return 0; };
    BonusAction = [this] { return BonusActionNone(); };
    CheckBonusHit = [] {};
    BonusActionAfter = nullptr;
}

template <class Names>
void Bonus<Names>::Init() {
    sData = Hub::Instance();
    if (!sData) return;
    const auto& symbols = sData->jsonRule_Symbol;
    if (symbols.bonusId < 0) {
        InitNone();
        return;
    }
    CheckBonusPay = [this] { return CheckBonusPayNormal(); };
    BonusAction = [this] { return BonusActionNormal(); };
    BonusActionAfter = [this] { return BonusActionNormalAfter(); };
    const auto id = static_cast<std::size_t>(symbols.bonusId);
    const auto hit = id < symbols.symbols.size() ? symbols.symbols[id].hitType : Names::EnumSymbolHitType::Normal;
    switch (hit) {
    case Names::EnumSymbolHitType::Normal:
    case Names::EnumSymbolHitType::Reverse: CheckBonusHit = [] {}; break;
    case Names::EnumSymbolHitType::Count: CheckBonusHit = [this] { CheckHitCount(); }; break;
    case Names::EnumSymbolHitType::Sequence:
    case Names::EnumSymbolHitType::Horizontal: CheckBonusHit = nullptr; break;
    }
}

template <class Names>
void Bonus<Names>::CheckHitCount() {
    StageKernel::CheckHitCount(sData->resultBonus, sData->pResultSymbol, sData->reelCount,
                               sData->jsonRule_Symbol.bonusId, 0, 0);
}

template <class Names>
void Bonus<Names>::CheckHitSequence() {
    CheckHitCount();
}

template <class Names>
void Bonus<Names>::CheckHitHorizontal() {
    const auto& pay = sData->payRule ? *sData->payRule : sData->jsonRule_Pay.payNS;
    StageKernel::CheckHitHorizontal(sData->resultBonus, sData->pResultSymbol, pay.symbol,
                                    sData->jsonRule_Symbol.bonusId);
}

template <class Names>
int Bonus<Names>::CheckBonusPayNormal() const {
    // The pay table in force when the check runs: free-spin draws read the free-spin list.
    const auto& pay = sData->payRule ? *sData->payRule : sData->jsonRule_Pay.payNS;
    return EntryFor(pay.bonus, Lib::UtilArray::SubCount(sData->resultBonus));
}

template <class Names>
void Bonus<Names>::EvBn_CheckFSM() {
    if (!sData) return;
    if (CheckBonusHit) CheckBonusHit();
    sData->bonusPay = CheckBonusPay ? CheckBonusPay() : 0;
    if (sData->bonusPay < 1) sData->RemoveHitState(EnumStageHitState::Es_BonusHit);
    else sData->SetHitState(EnumStageHitState::Es_BonusHit);
}

template <class Names>
void Bonus<Names>::EvNgBn_PlayBonusSt() {
    if (BonusAction) StartCoroutine(BonusAction());
}

template <class Names>
void Bonus<Names>::EvRgBn_PlayHighlightEn() {
    if (BonusActionAfter) StartCoroutine(BonusActionAfter());
}

template <class Names>
engine::Routine Bonus<Names>::BonusActionNormal() {
    Lib::GlobalData* gd = Lib::GlobalData::Instance();
    ReportBonusStart();
    sData->currentPlayData = &sData->resultBonusCurrent;
    if (gd) gd->UdpCheckExtend(Lib::EnumActionState::Engine_BonusGame, 3.0f);
    sData->stageState |= Lib::EnumStageSceneState::Es_BonusGame;
    sData->suState.state |= Names::kSavedBonusMark;
    Lib::EventBag::Trigger(Lib::EnumEvent::EvBnRg_PlayHighlightSt);
    co_return;
}

template <class Names>
engine::Routine Bonus<Names>::BonusActionNormalAfter() {
    sData->afterSpinState = Names::EnumAfterSpinState::Es_Bonus;
    if (engine::GameObject* root = bonusRoot.get()) root->SetActive(true);
    co_return;
}

template <class Names>
engine::Routine Bonus<Names>::BonusActionNone() {
    co_return;
}

} // namespace Tarvo::StageKernel
