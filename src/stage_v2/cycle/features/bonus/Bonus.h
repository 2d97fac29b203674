#pragma once
// The bonus symbol of a stage. While the win evaluator traces a drawn result it decides from the number
// of bonus symbols whether the stage's bonus game starts (one spin ahead); when the engine's queue reaches
// its bonus-game action it highlights the bonus symbols and switches the bonus game's root on. The pick
// game itself answers the engine when it ends.
//
// Main thread only. Listens from Awake to OnDestroy (not while the application quits).

#include <functional>

#include "engine/object/Component.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/object/Routine.h"
#include "stage_v2/data/StageParts.h"

namespace engine {
class ComponentRegistry;
}

namespace Tarvo::StageScene_v2 {
class StageSceneData;
}

namespace Tarvo::StageScene_v2::Play {

class Bonus : public engine::Component, public ICommon {
public:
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

private:
    [[nodiscard]] int CheckBonusPayNormal() const;
    void CheckHitCount();
    engine::Routine BonusActionNormal();
    engine::Routine BonusActionNormalAfter();
    engine::Routine BonusActionNone();

    StageSceneData* sData = nullptr;
};

// Registers Bonus for scene descriptions (part of RegisterFeatureComponents).
void RegisterBonus(engine::ComponentRegistry& r);

} // namespace Tarvo::StageScene_v2::Play
