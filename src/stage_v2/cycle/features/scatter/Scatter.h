#pragma once
// The scatter of a stage. While the win evaluator traces a drawn result it decides what the scatter
// symbols award (free spins by count, a fixed number of free spins, a bonus or a select choice) and writes
// the award, the free-spin counters and the hit flags into the hub, one spin ahead; when the engine's queue
// reaches its free-spin or retrigger action it highlights the scatters and hands the cycle on.
//
// Main thread only. Listens from Awake to OnDestroy (not while the application quits).

#include <functional>

#include "engine/object/Component.h"
#include "engine/object/Routine.h"
#include "stage_v2/data/JsonRule_Pay.h"
#include "stage_v2/data/StageParts.h"

namespace engine {
class ComponentRegistry;
}

namespace Tarvo::StageScene_v2 {
class StageSceneData;
}

namespace Tarvo::StageScene_v2::Play {

class Scatter : public engine::Component, public ICommon {
public:
    using Action = std::function<engine::Routine()>;
    using CheckPayAction = std::function<void()>;
    using CheckHitAction = std::function<void()>;
    using CheckTBAction = std::function<void(const PayRule&, int)>;

    // --- Scene values ---
    int multiplier = 0;    // not read
    bool retrigger = true; // a scatter award during free spins adds spins

    // --- Operation slots, filled by Init from the scatter kind and the scatter symbol's hit type ---
    Action ScatterAction, ScatterActionAfter;
    CheckPayAction CheckScatterPay;
    CheckHitAction CheckScatterHit;
    CheckTBAction CheckTotalBet;

    int addCount = 0;             // the award of the last check
    bool retriggerAction = false; // a retrigger presentation has reached its end
    bool fsLock = false;          // lock free spins award nothing
    bool isquitting = false;

    void Init() override;
    void InitNone();

    void EvSc_CheckFSM();
    void EvNgSc_PlayScatterSt();
    void EvRgSc_PlayHighlightEn();

    // Position searches that no set-up chooses: the count search without the unchanged-result list, and
    // the row runs from the first reel that pay in the current pay table.
    void CheckHitSequence();
    void CheckHitHorizontal();

protected:
    void Awake() override;
    void OnApplicationQuit() override { isquitting = true; }

private:
    [[nodiscard]] const PayRule& CurrentPay() const;
    [[nodiscard]] int ScatterCount() const;
    [[nodiscard]] int PayFor(int count) const;
    void CheckScatterPayFSCount();
    void CheckScatterPayFSMulti();
    void CheckScatterPayBonus();
    void CheckScatterPaySelect();
    void CheckScatterPayNone();
    void CheckHitCount();
    void CheckTotalBetCount(const PayRule& payRule, int count);
    void ExtraPay(int count);
    void SetStartMoney();

    engine::Routine WhilePopup();
    void StopMainMusic();
    void ExtendWatch(float seconds);
    void ShowScatters();
    engine::Routine ScatterActionFS();
    engine::Routine ScatterActionFSAfter();
    engine::Routine ScatterActionRetrigger();
    engine::Routine ScatterActionBonus();
    engine::Routine ScatterActionBonusAfter();
    engine::Routine ScatterActionSelect();
    engine::Routine ScatterActionSelectAfter();
    engine::Routine ScatterActionNone();

    StageSceneData* sData = nullptr;
    engine::WaitForSeconds waitHalf{0.5f};
};

// Registers Scatter for scene descriptions (part of RegisterFeatureComponents).
void RegisterScatter(engine::ComponentRegistry& r);

} // namespace Tarvo::StageScene_v2::Play
