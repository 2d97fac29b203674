#pragma once
// The plot of stage 300 on this engine: a burger counter. Guest symbols on winning lines bring guests (two
// at most), each ordering a burger by its recipe; other symbols on winning lines are ingredients, dropped
// onto the burger of the guest who needs them next, the first guest first. A finished burger pays the
// guest's reward and fills a progress mark; the level's number of orders arms the stage's bonus game, and
// the reset after it begins the next level. Each room class keeps its counter in the preferences.
//
// Main thread only. A plot component of its own (no plot rows). Sources: state, save, restore and reset
// (Plot_Burger.cpp); spins, orders, rewards and the bonus (Plot_BurgerSpin.cpp).

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/containers/ImageDictionary.h"
#include "core/containers/IntArray2D.h"
#include "engine/animation/Animator.h"
#include "engine/object/Component.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/object/Routine.h"
#include "engine/object/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteMask.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace engine {
class ComponentRegistry;
class Renderer;
} // namespace engine
namespace Tarvo::Lib {
class GlobalData;
}
namespace Tarvo::StageScene {
class StageSceneData;
}

namespace Tarvo::StageScene::Play {

class Plot_Burger : public engine::Component {
public:
    using Json = nlohmann::ordered_json;
    static constexpr int kSlots = 2;

    // --- Scene ---
    std::vector<int> guestSymbolId;
    std::vector<int> guestRewardRate{500, 400, 300, 200, 100};
    std::vector<int> ingredientSymbolId;
    std::vector<Lib::IntArray2D> recipe; // per guest index: ingredient indices from the bottom up
    std::vector<engine::Sprite> recipeSprites;
    std::vector<float> ingredientSize;
    float ingredientMoveTime = 0.5f, ingredientSpeed = 1, completeWaitTime = 0.5f, successGuestWaitTime = 0.5f,
          buildStartPosition = 1.52f;
    std::vector<engine::Ref<engine::Animator>> startAni;
    engine::Ref<engine::GameObject> guestParent;
    engine::Ref<engine::SpriteMask> upperMask;
    std::vector<engine::Ref<engine::GameObject>> progress;
    std::vector<engine::Sprite> recipeBack;
    std::vector<engine::Ref<engine::Animator>> ingredientAnimators;
    std::vector<engine::Ref<engine::Animator>> burgers;
    engine::Ref<engine::Animator> completeAniFirst, completeAniLater;
    std::vector<engine::Ref<engine::Text>> coinText;
    engine::Ref<engine::GameObject> gaugeParent;
    std::vector<engine::Ref<engine::Image>> levelIngredients;
    std::vector<engine::Sprite> ingredients;

    // --- Counter ---
    std::vector<engine::Ref<engine::Animator>> activeGuest = std::vector<engine::Ref<engine::Animator>>(kSlots);
    std::vector<int> currentGuest = std::vector<int>(kSlots, -1);
    std::vector<int> burgerIndex = std::vector<int>(kSlots, -1);
    int nextBurgerIndex = 0;
    std::vector<Lib::IntArray2D> currentRecipe = std::vector<Lib::IntArray2D>(kSlots);
    std::vector<int> currentRecipePosition = std::vector<int>(kSlots, -1);
    int guestCount = 0, firstGuest = 0;
    int currentCount = 0, currentGuestMax = 0;
    std::vector<int> makeCnt;
    std::vector<std::vector<float>> progressPos;
    std::vector<std::vector<int>> stepMakeCnt;
    std::vector<Lib::IntArray2D> stepRecipe;
    int currentMakeCnt = 0;
    std::vector<int> guestHits, ingredientHits;
    int bonusIngredientLevel = 0;
    bool isBonusEnd = false, isBonus = false, isImport = false, isquitting = false;
    std::vector<int> spinCount = std::vector<int>(kSlots, 0);
    int spinCnt = 0;
    std::string plotPref;
    std::vector<Lib::IntArray2D> lineData;
    std::vector<engine::Material> maskMaterials;
    Lib::ImageDictionary imageDic;

    engine::Ref<Lib::GlobalData> gData;
    engine::Ref<StageSceneData> sData;

    // --- Start, save, restore, reset ---
    void Init();
    void ExportPlot();
    void SetMaxGuest();
    void AddGuest(int guestindex);
    void AddGuest(int guestindex, int slot, int first);
    void SetMaterial(const std::vector<engine::Renderer*>& renderers) const;
    engine::Routine GameStart();
    engine::Routine ImportCor();
    // The reward of an order of guest index `guest`.
    [[nodiscard]] int Reward(int guest) const;
    // The N-step run is under way.
    [[nodiscard]] bool StepRun() const;

    // --- Heard events ---
    void EvNgPl_Action();
    void EvNgPl_Check();
    void EvNgPl_Bonus();
    void Ev_ResetPlot();
    void Ev_ImportPlot();
    void Ev_ExportPlot();
    void SetExternalData();

    // --- Spins and orders ---
    void NewGuest(int symbol);
    engine::Routine ProceedPlot();
    engine::Routine BuildBurgers();
    engine::Routine BuildBurgers(int slot);
    engine::Routine AddIngredient(int slot);
    engine::Routine CompleteBurger(int slot);
    engine::Routine ReceiveCoin(int slot);
    engine::Routine CollectCoin(engine::Ref<engine::Transform> origin);
    engine::Routine LeaveGuest(int slot);
    engine::Routine BonusStart();
    // Bound to the scene.
    void BurgerCollect(int index);
    void ResetCollect();
    // Not called by the plot's own flow.
    void BuildBurger(int ingredientindex);
    void AddIngredient(int slot, int ingredientid, int nth);
    static void ChangeOrder(engine::GameObject* source, int rootorder);

protected:
    void Awake() override;
    void OnDestroy() override;
    void OnApplicationQuit() override { isquitting = true; }

private:
    [[nodiscard]] engine::Transform* Card(int slot) const;
    void OrderTarget();
    void PlaceGuest(int guestindex, int slot);
    void ClearGuest(int slot);
    void ProgressAdd(float share);
    [[nodiscard]] bool RecipeDone(int slot) const;

    bool listening_ = false;
};

// Registers Plot_Burger for this engine's scene descriptions, under the engine's scope.
void RegisterPlot_Burger(engine::ComponentRegistry& r);

} // namespace Tarvo::StageScene::Play
