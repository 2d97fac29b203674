#pragma once
// The plot of stage 300: a burger shop. Guest symbols bring guests to the counter (two at most); each
// orders a burger by its recipe, and ingredient symbols of later spins stack it layer by layer, the guest
// served first taking a landed ingredient first. A finished burger pays the guest's reward and lights a
// progress marker; the required number of burgers starts the pick-bonus game of row 0, the burger row
// (its gaugeCurrent counts burgers, its collectMax is the requirement).
//
// Main thread only. Sources: guests and burgers (Plot300.cpp), tuning, save, restore and reset
// (Plot300State.cpp).

#include <string>
#include <vector>

#include "core/containers/ImageDictionary.h"
#include "core/containers/IntArray2D.h"
#include "engine/animation/Animator.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/object/Routine.h"
#include "engine/object/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteMask.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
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

class Plot300 : public Plot_Base {
public:
    static constexpr int kSlots = 2;
    static constexpr int kFinalIcon = 6; // the recipe icon of a final code 0

    // The script's part of the saved plot state.
    struct Saved {
        std::vector<int> currentGuest, currentRecipe;
        int firstGuest = 0;
        int bonusIngredientLevel = 0;
        int spincount0 = 0, spincount1 = 0;
        std::vector<int> selmulticnt;

        template <class S, class V>
        static void Fields(S& s, V& v) {
            v("currentGuest", s.currentGuest);
            v("currentRecipe", s.currentRecipe);
            v("firstGuest", s.firstGuest);
            v("bonusIngredientLevel", s.bonusIngredientLevel);
            v("spincount0", s.spincount0);
            v("spincount1", s.spincount1);
            v("selmulticnt", s.selmulticnt);
        }
    };

    // --- Fields, in declaration order ---
    engine::Ref<Lib::GlobalData> gData;
    engine::Ref<StageSceneData> sData;
    engine::Ref<Plot_Common> commonPlot;
    Lib::ImageDictionary imageDic;
    std::vector<Lib::IntArray2D> lineData; // not used further
    std::vector<int> guestSymbolId;
    std::vector<int> guestRewardRate{500, 400, 300, 200, 100};
    std::vector<int> ingredientSymbolId;
    std::vector<Lib::IntArray2D> recipe;
    std::vector<engine::Sprite> recipeSprites;
    std::vector<float> ingredientSize;
    float ingredientMoveTime = 0.5f;
    float ingredientSpeed = 1.0f;
    float completeWaitTime = 0.5f;
    float successGuestWaitTime = 0.5f;
    float buildStartPosition = 1.52f;
    engine::Ref<engine::Transform> guestParent;
    std::vector<engine::Ref<engine::GameObject>> progress;
    std::vector<engine::Sprite> recipeBack;
    std::vector<engine::Ref<engine::Animator>> ingredientAnimators;
    std::vector<engine::Ref<engine::Text>> coinText;
    std::vector<engine::Ref<engine::Animator>> burgers;
    engine::Ref<engine::Animator> completeAniFirst, completeAniLater;
    std::vector<engine::Ref<engine::Animator>> activeGuest = std::vector<engine::Ref<engine::Animator>>(kSlots);
    std::vector<int> currentGuest = std::vector<int>(kSlots, -1);
    std::vector<int> burgerIndex = std::vector<int>(kSlots, -1);
    int nextBurgerIndex = 0;
    std::vector<Lib::IntArray2D> currentRecipe = std::vector<Lib::IntArray2D>(kSlots);
    std::vector<int> currentRecipePosition = std::vector<int>(kSlots, -1);
    std::vector<int> makeCnt;
    int currentGuestMax = 0;
    std::vector<std::vector<float>> progressPos;
    int guestCount = 0;
    int firstGuest = 0;
    std::vector<int> guestHits;
    std::vector<int> ingredientHits;
    engine::Ref<engine::Transform> gaugeParent;
    std::vector<engine::Ref<engine::Image>> levelIngredients;
    std::vector<engine::Sprite> ingredients;
    int bonusIngredientLevel = 0;
    bool isBonusEnd = false; // not read
    std::vector<int> selMultipleCnt;
    std::vector<int> selMultipleCntRef;
    std::vector<int> stepMakeCnt;
    std::vector<Lib::IntArray2D> stepRecipe;
    int currentMakeCnt = 0;
    engine::Ref<engine::SpriteMask> upperMask;
    std::vector<engine::Material> maskMaterials;
    std::string plotPref;
    static const int slotHash, successTriggerHash, waitHash, changeHash, select1Hash, select2Hash, appearHash,
        closeHash;
    float waitHalf = 0.5f, waitSecond = 1.0f, wait2Second = 2.0f;
    Json exportObj = Json::object();
    std::vector<int> spinCount = std::vector<int>(kSlots, 0);

    // --- Hooks of the plot component ---
    void InitPlot(Plot_Common& commonplot) override;
    void PlotCheck_Custom(PlotData& data) override;
    void PlotAction_Custom(PlotData& data) override;
    void SetExternal() override;
    [[nodiscard]] Json Export() override;
    [[nodiscard]] std::string ImportProblem(const Json& token) const override;
    void Import(const Json& token) override;
    engine::Routine ImportCor() override;
    [[nodiscard]] bool IsInitState() override { return guestCount == 0; }
    bool ResetPlot() override;

    // --- Bound to the scene's animations ---
    void BurgerCollect(int index);
    void ResetCollect();
    void SetMaterial(engine::GameObject* root);
    // Not called: the ingredient to the first-served guest whose next code it is, else to the other.
    void BuildBurger(int ingredientindex);

    // --- Guests and burgers ---
    void NewGuest(int symbol);
    engine::Routine BuildRoutine();
    engine::Routine Serve(int slot);
    engine::Routine AddIngredient(int slot);
    engine::Routine Finish(int slot);
    engine::Routine Reward(int slot);
    engine::Routine CoinRoutine(int slot);
    engine::Routine Leave(int slot);
    engine::Routine WaitThenSetWait(int slot);
    // Lays the progress markers out for currentGuestMax burgers.
    void SetMaxGuest();
    // The markers' local x for n burgers without a tuned layout.
    [[nodiscard]] static std::vector<float> DefaultMarkerX(int n);
    // The burgers required now (start, import and reset rule).
    void ApplyRequirement();
    [[nodiscard]] bool RecipeComplete(int slot) const;
    // The N-step mode applies to a table of that many entries.
    [[nodiscard]] bool StepMode(std::size_t tableSize) const;

protected:
    void Awake() override;
    void Start() override;

private:
    [[nodiscard]] PlotData* Row0() const;
    [[nodiscard]] int LevelFactor() const;
    [[nodiscard]] const Lib::IntArray2D* RecipeOf(int kind) const;
    // The guest object of kind `kind` at `slot`; `restored` sets its wait at once.
    void PlaceGuest(int slot, int kind, int wait, bool restored);
    void PrepareBubble(int slot);
    void SetLayerSprite(engine::GameObject* layer, int slot, int n);
    [[nodiscard]] engine::Transform* Bubble(int slot) const;
    [[nodiscard]] engine::Transform* Marks(int slot) const;
    void ClearSlot(int slot, bool returnGuest);
    void SetStepRoomClass(int step);
    [[nodiscard]] bool PopupOpen() const;
};

// Registers Plot300 for scene descriptions.
void RegisterPlot300(engine::ComponentRegistry& r);

} // namespace Tarvo::StageScene_v2::Play
