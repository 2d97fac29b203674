#pragma once
// The plot of stage 1100: pet care. A pet symbol on a played line brings a pet onto the machine; the pet
// then asks, one want at a time (brush, eat, sleep, music), drawn from a bag holding each want as many
// times as its growth level needs it, and the want's symbol on a played line meets it. Each met want
// fills the growth gauge; after four levels the pet joins the collection above the machine, and the fifth
// collected pet starts the plot's bonus (a pick game leading to free spins whose total is multiplied at
// their end). While the plot waits too long for a symbol it has the result generator place it.
//
// Main thread only. Sources: rules, tuning and save (Plot1100.cpp), the scenes and their routines
// (Plot1100Scenes.cpp).

#include <cstdint>
#include <string>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/base/Random.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/object/Routine.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "stage_kernel/plots/PetNeeds.h"
#include "stage_v2/plots/framework/PlotSaved.h"
#include "stage_v2/plots/framework/Plot_Base.h"

namespace engine {
class ComponentRegistry;
}
namespace Tarvo::Lib {
class GlobalData;
}
namespace Tarvo::StageScene_v2 {
class StageSceneData;
}

namespace Tarvo::StageScene_v2::Play {

class Plot1100 : public Plot_Base {
public:
    // The script's part of the saved plot state.
    struct Saved {
        std::vector<int> collectedPet;
        int currentPet = -1;
        int growthLevel = 0;
        int currentLevelCount = 0;
        int currentWant = -1;
        std::vector<int> currentNeeds;

        template <class S, class V>
        static void Fields(S& s, V& v) {
            v("collectedPet", s.collectedPet);
            v("currentPet", s.currentPet);
            v("growthLevel", s.growthLevel);
            v("currentLevelCount", s.currentLevelCount);
            v("currentWant", s.currentWant);
            v("currentNeeds", s.currentNeeds);
        }
    };
    // [pet kind][growth level][want]: how many times the want is asked to finish the level.
    using NeedsTable = StageKernel::PetNeeds::NeedsTable;

    static constexpr int kPets = 3;
    static constexpr int kLevels = 4;
    static constexpr int kWants = 4;
    static constexpr int kBonusPets = 5;

    // --- Constants ---
    const std::vector<int> petSymbolId{2, 3, 4};
    const std::vector<int> wantSymbolId{5, 6, 7, 8};
    static constexpr float gaugeMaxHeight = 2.74f;
    static constexpr float gaugeLevelHeight = gaugeMaxHeight * 0.25f;
    int randomTimeMin = 3, randomTimeMax = 10;
    std::string plotPool = "plot";

    // The needs of every pet until the tuning replaces them; each level sums to 9, 11, 13 and 15.
    static NeedsTable BuiltInNeeds();

    // --- Needs tables ---
    NeedsTable petNeeds = BuiltInNeeds();
    NeedsTable petNeedsNormal = BuiltInNeeds();
    NeedsTable petNeedsNstep;

    // --- State ---
    engine::Ref<Lib::GlobalData> gData;
    engine::Ref<StageSceneData> sData;
    engine::Ref<Plot_Common> commonPlot;
    int currentPet = -1;
    int growthLevel = 0;
    int growthIdx = 0;
    int currentWant = -1;
    std::vector<int> currentNeeds;
    int currentLevelMaxCount = 0;
    int currentLevelCount = 0;
    bool growth = false;
    bool finishing = false;
    std::vector<int> collectedPet;
    int bonusCount = 0;
    int checkCount = 0, totalCheckCount = 0;
    bool gaugeMoving = false;
    std::int64_t fsoldmoney = 0;
    std::vector<int> petHits, wantHits;
    std::vector<engine::Ref<engine::GameObject>> spawnedPet;
    std::vector<engine::Ref<engine::Animator>> collectedPetAni;
    engine::Ref<engine::Animator> petAni; // the pet on the machine
    engine::SysRandom idleRnd{0}, wantRnd{0}, wanttimeRnd{0};

    // --- Scene references ---
    engine::Ref<engine::Animator> cushion, mentAni;
    engine::Ref<engine::GameObject> brushAni;
    engine::Ref<engine::Animator> bubble;
    engine::Ref<engine::SpriteRenderer> wantBubble;
    engine::Ref<engine::SpriteRenderer> gaugeBar;
    engine::Ref<engine::Animator> gaugePetAni;
    engine::Ref<engine::GameObject> petParent, despawnParent;
    std::vector<engine::Sprite> wantImages;
    std::vector<engine::Ref<engine::SpriteRenderer>> gaugePets;
    std::vector<std::vector<engine::Sprite>> gaugePetImages;                // [pet kind][gauge pet]
    std::vector<engine::Ref<engine::Animator>> gaugePetAnis;                // per growth level
    std::vector<std::vector<engine::Ref<engine::GameObject>>> bonusSelects; // [slot][pet kind]
    std::vector<engine::Ref<engine::Image>> bonusSelectEffects;
    std::vector<engine::Sprite> bonusSelectEffectSprites; // per pet kind
    engine::Ref<engine::Text> fsResultMoney, fsResultMultiText, fsResultFormulaText;
    engine::Ref<engine::Image> fsResultPet;
    std::vector<engine::Sprite> fsResultPetSpr;
    engine::Ref<engine::Text> fsStartCntText, fsStartMultiText; // not used
    std::vector<engine::Ref<engine::GameObject>> wantSlots;     // not used

    // --- Hooks of the plot component ---
    void InitPlot(Plot_Common& commonplot) override;
    void PlotCheck_Custom(PlotData& data) override;
    void PlotAction_Custom(PlotData& data) override;
    void SetExternal() override;
    [[nodiscard]] Json Export() override;
    // More wants than a level ever asks for: a saved list longer is forged.
    static constexpr std::size_t kMostNeeds = 1000;
    [[nodiscard]] std::string ImportProblem(const Json& token) const override;
    void Import(const Json& token) override;
    engine::Routine ImportCor() override;
    [[nodiscard]] bool IsInitState() override;
    bool ResetPlot() override;
    engine::Routine PlotStart() override;
    engine::Routine MoveComplete(PlotData& data) override;

    // --- Other operations ---
    // The "Init" message of the stage start-up: the generator asks ForceCheck for a symbol to place.
    void Init();
    // The symbol the next drawn result must hold, or -1.
    [[nodiscard]] int ForceCheck();
    void Ev_FreeSpinEn();
    void PetComplete();
    void FSResultAnim();
    void BombSound(int);
    void PetActionCompleted(engine::Ref<engine::Animator> ani);
    void PetActionCompleted() { PetActionCompleted(petAni); }
    void BalloonSound();

    // --- Rules (public for the scenes and the tests) ---
    void CollectPet();
    void CollectWants();
    void SetPetWantsTable(int level);
    // The gauge step of a met want: counts, level end, collection; the heights it moves between.
    struct GaugeStep {
        float start = 0, end = 0;
    };
    GaugeStep StepGauge();
    void PetGrow();
    // Act 16011's value for `pets` collected pets: one decimal 1 per pet from the top, at most five.
    [[nodiscard]] static int PlotCounterValue(int pets);
    [[nodiscard]] float GaugeHeight() const;
    void SetGaugeHeight(float h);

protected:
    void Awake() override;
    void OnDestroy() override;
    void OnApplicationQuit() override { isquitting_ = true; }

private:
    [[nodiscard]] PlotData* Row() const;
    void FindReferences();
    engine::GameObject* SpawnPet(int kind);
    void BindPet(engine::GameObject* pet);
    void ShowCollectionChoices();
    void SaveLocal();
    void PlaySound(int clip);
    [[nodiscard]] bool StepMode() const;
    void EndStepMode();

    engine::Routine WantRoutine();
    engine::Routine BubbleRoutine();
    engine::Routine BubbleHide();
    engine::Routine GaugeRoutine(GaugeStep step);
    engine::Routine GaugeResetRoutine();
    engine::Routine PetIdle(engine::Ref<engine::Animator> ani);
    engine::Routine GaugePetRoutine();
    engine::Routine CollectionIdle();
    engine::Routine PetCompleteRoutine();
    engine::Routine FsResultCount(std::int64_t from, std::int64_t to);

    engine::RoutineHandle petIdleCor_, bubbleCor_, gaugePetCor_, collectionIdleCor_;
    bool listening_ = false;
    bool isquitting_ = false;
};

// Registers Plot1100 for scene descriptions.
void RegisterPlot1100(engine::ComponentRegistry& r);

} // namespace Tarvo::StageScene_v2::Play
