#pragma once
// The plot of stage 1100 on this engine: pet care beside the reels. A pet symbol on a played line brings
// a pet (one of three kinds) onto its cushion; the pet then asks, one at a time, for brushing, food,
// sleep or music, and that need's symbol on a played line meets it and raises the growth gauge a step.
// Four levels complete the pet, which joins the row of completed pets; the fifth starts the stage's pick
// game, whose end clears the row. Each room class keeps its pets in the preferences.
//
// Main thread only. A plot component of its own (no plot rows). Sources: state, save, restore and the
// bonus (Plot_Tamagotchi.cpp); the spins, needs, growth and completion (Plot_TamagotchiPet.cpp).

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/animation/Animator.h"
#include "engine/base/Random.h"
#include "engine/object/Component.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/object/Routine.h"
#include "engine/object/Transform.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "stage_kernel/plots/PetNeeds.h"

namespace engine {
class ComponentRegistry;
}
namespace Tarvo::Lib {
class GlobalData;
}
namespace Tarvo::StageScene {
class StageSceneData;
}

namespace Tarvo::StageScene::Play {

class Plot_Tamagotchi : public engine::Component {
public:
    using Json = nlohmann::ordered_json;

    // --- Tables ---
    std::vector<int> petSymbolId{2, 3, 4};
    std::vector<int> wantSymbolId{5, 6, 7, 8}; // brush, eat, sleep, music
    StageKernel::PetNeeds::NeedsTable petNeeds = StageKernel::PetNeeds::BuiltInNeeds();
    float gaugeMaxHeight = 2.99f;
    float gaugeLevelHeight = 0;
    std::string plotPool = "plot";
    float waitsec = 1;

    // --- Scene ---
    engine::Ref<engine::Animator> cushion, mentAni, brushAni, bubble, gaugePetAni;
    engine::Ref<engine::SpriteRenderer> wantBubble;
    std::vector<engine::Sprite> wantImages;
    engine::Ref<engine::SpriteRenderer> gaugeBar;
    std::vector<engine::Ref<engine::SpriteRenderer>> gaugePets;
    std::vector<std::vector<engine::Sprite>> gaugePetImages; // [pet kind][gauge pet]
    engine::Ref<engine::GameObject> petParent, despawnParent;
    std::vector<std::vector<engine::Ref<engine::GameObject>>> bonusSelects; // [position][pet kind]
    engine::Ref<engine::GameObject> effectParent;
    engine::Ref<engine::SpriteRenderer> effectSprite;
    engine::Ref<engine::Animator> effectAni;

    // --- Progress ---
    int currentPet = -1;
    int growthLevel = 0;
    int currentWant = -1;
    std::vector<int> currentNeeds;
    int currentLevelMaxCount = 0, currentLevelCount = 0;
    std::vector<int> collectedPet;
    int bonusCount = 0;
    bool isBonus = false, finishing = false, gaugeMoving = false;
    int spinCount = 0;
    std::vector<engine::Ref<engine::Transform>> spawnedPet;
    engine::Ref<engine::Animator> currentPetAni;
    engine::RoutineHandle idleCor;
    std::vector<int> petHits, wantHits;
    std::string plotPref;
    engine::SysRandom idleRnd{0}, wantRnd{0};

    engine::Ref<Lib::GlobalData> gData;
    engine::Ref<StageSceneData> sData;
    bool isquitting = false;

    // --- Start, save and restore ---
    void Init();
    void ExportPlot();
    [[nodiscard]] const Json& SavedProgress() const { return pref_; }
    void ResetPlot();
    void SetPetWantsTable(int level);
    void GetPetWants();

    // --- Heard events ---
    void EvNgPl_Check();
    void EvNgPl_Bonus();
    void EvRgPl_Action();
    void Ev_ResetPlot();
    void Ev_ImportPlot();
    void Ev_ExportPlot();
    void EvPl_ExternalData();
    void EventRegister();
    void EventUnRegister();

    // --- Pets ---
    void CollectPet();
    void CollectWants();
    void PetGrow();
    void PetComplete();
    // The end of a pet's action or growth animation, or of the brush effect (none: the current pet's).
    void PetActionCompleted(engine::Ref<engine::Animator> ani);
    engine::Routine InitView();
    engine::Routine BonusCor();
    engine::Routine ResetGauge();
    engine::Routine PetWantAction();
    engine::Routine PetWantDisappear();
    engine::Routine CollectGauge();
    engine::Routine PetCompleteCor();
    engine::Routine IdleAction(engine::Ref<engine::Animator> ani);
    // Not started by the plot: the effect shows the awaited need.
    engine::Routine CollectEffect();

protected:
    void Awake() override;
    void OnDestroy() override;
    void OnApplicationQuit() override { isquitting = true; }

private:
    engine::GameObject* SpawnPet(int kind);
    void BindPet(engine::GameObject* pet);
    void StartIdle(engine::Ref<engine::Animator> ani);
    void SetGaugeHeight(float h);
    void ProgressAdd(float share);

    Json pref_ = Json::object();
    Json stageSave_ = Json::object();
    bool listening_ = false;
};

// Registers Plot_Tamagotchi for this engine's scene descriptions, under the engine's scope.
void RegisterPlot_Tamagotchi(engine::ComponentRegistry& r);

} // namespace Tarvo::StageScene::Play
