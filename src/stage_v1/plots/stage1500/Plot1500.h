#pragma once
// The plot of stage 1500 on this engine: a fish tank beside the reels. The food symbols a spin brings drop
// food into the tank, and a run of spins without any drops plankton; the fish swims to the nearest food
// (or the one the player taps) and eats it, which moves its growth gauge (plot row 0), its life gauge
// (row 1) and its coin count. A full growth gauge grows the fish, up to four times; an empty life gauge
// kills it. A tap on the dead fish pays its coins to the player, clears the tank and a new fish comes.
//
// Main thread only. It sits on the plot component's object, which drives it through its hooks. Sources:
// state, hooks and save (Plot1500.cpp); food, swimming, growth, death and payout (Plot1500Tank.cpp).

#include <memory>
#include <string>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/base/Math.h"
#include "engine/base/Random.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/object/Routine.h"
#include "engine/object/Transform.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Text.h"
#include "stage_kernel/plots/PlotSaved.h"
#include "stage_v1/plots/framework/Plot_Base.h"

namespace engine {
class ComponentRegistry;
}
namespace Tarvo::Lib {
class GlobalData;
}

namespace Tarvo::StageScene::Play {

class Plot_Common;

class Plot1500 : public Plot_Base {
public:
    struct Food {
        int id = 0; // the symbol that brought it; 1 for plankton
        int growth = 0, life = 0, coin = 0;
        engine::Ref<engine::Transform> obj;
    };
    struct SavedFood {
        int id = 0;
        StageKernel::PlotPosition pos;

        template <class S, class V>
        static void Fields(S& s, V& v) {
            v("id", s.id);
            v("pos", s.pos);
        }
    };
    struct Saved {
        int growthLevel = 0;
        int currentCoin = 0;
        std::vector<SavedFood> food;

        template <class S, class V>
        static void Fields(S& s, V& v) {
            v("growthLevel", s.growthLevel);
            v("currentCoin", s.currentCoin);
            v("food", s.food);
        }
    };

    // --- Scene ---
    engine::Ref<engine::Animator> startAni;
    engine::Ref<engine::GameObject> foodRoot;
    int planktonSpin = 5;
    engine::Ref<engine::Animator> sunFish;
    engine::Ref<engine::SpriteRenderer> gaugeFishSpr;
    std::vector<engine::Sprite> gaugeFishImg;
    engine::Ref<engine::Text> saveCoinText;
    engine::Ref<engine::GameObject> arrowAni;
    engine::Ref<engine::Animator> getCoinAction;
    std::vector<engine::Ref<engine::GameObject>> coinObj;

    // --- Tables ---
    std::vector<float> fishSpeed = std::vector<float>(11, 0.1f);
    float fishClickSpeed = 2;
    std::vector<float> fishRadius{0.34f, 0.55f, 0.6f, 0.82f};
    float fishRadiusEx = 0.2f;
    std::vector<int> growthAmount{1, 0, 0, 0, 6, 5, 4, 3, 2, 1, 1};
    std::vector<int> lifeAmount{1, -30, -40, -50, 3, 3, 2, 2, 1, 1, 1};
    std::vector<int> coinAmount{10, 0, 0, 0, 700, 600, 500, 400, 300, 200, 100};
    float boxWidth = 1.5f, boxHeight = 1.9f, boxCenter = 0.3f;
    std::vector<engine::Vector3> forceGenPos = std::vector<engine::Vector3>(4, engine::Vector3{0, 0, 1});
    std::vector<float> coinPosition{-0.2f, 0, 0.2f};
    std::string poolName = "foodPool", cointext = "coin";
    float waitsecond = 1, waithalf = 0.5f, coinInterval = 0.2f;

    // --- State ---
    engine::Ref<Lib::GlobalData> gData;
    engine::Ref<Plot_Common> commonPlot;
    int growthLevel = 0;
    int currentCoin = 0;
    int noAppearCnt = 0;
    std::vector<Food*> foods;
    std::vector<Food*> foodPool;
    bool deadfish = false, growing = false;
    float currentfishSpeed = 0, currentSpeed = 0;
    engine::RoutineHandle FishMoveCor, SelectCor;
    engine::Ref<engine::Transform> fishtrans;
    engine::Vector3 startpos{};
    engine::SysRandom rnd{0};

    // --- Hooks of the plot component ---
    void InitPlot(Plot_Common& commonplot) override;
    void PlotAction_Custom(PlotData& data) override;
    [[nodiscard]] bool PlotCondition_Custom() override { return false; }
    void SetExternal() override {}
    [[nodiscard]] Json Export() override;
    void Import(const Json& token) override;
    void ResetPlot() override;
    engine::Routine PlotStart() override;
    engine::Routine MoveAction(PlotData& data, int val) override;
    engine::Routine MoveComplete(PlotData& data) override;
    engine::Routine MoveBonus(PlotData& data) override;

    // --- Taps ---
    void OnFishClick();
    void OnFoodClick(Food* food);

    // --- Tank ---
    Food* AddFood(int id);
    Food* SpawnFood(int id, engine::Transform* obj);
    void DespawnFood(Food* food);
    [[nodiscard]] engine::Vector3 FoodPosition();
    [[nodiscard]] float Reach() const;
    engine::Routine SelectFood();
    engine::Routine FishMove(Food* target);
    engine::Routine Gauge_Increase(int row, int amount);
    engine::Routine Gauge_Decrease(int amount);
    engine::Routine EndPlot();
    engine::Routine GetCoinCor(float startX, float endX, engine::Ref<engine::GameObject> coin, bool first);
    engine::Routine CoinText(int amount, engine::Vector3 start);
    engine::Routine TextChangeCor(engine::Ref<engine::Text> text, int from, int to);
    engine::Routine TextClearCor(engine::Ref<engine::Text> text);
    engine::Routine ImportCor();
    void FishAppear();

protected:
    void Awake() override;

private:
    [[nodiscard]] PlotData* Row(int i) const;
    void SetFishImage();
    void StartSelect();
    void StopMove();
    // The food's object back to the pool and its record to the spares.
    void ReturnFood(Food* food);
    engine::Routine Die();

    std::vector<std::unique_ptr<Food>> records_;
    int payout_ = 0; // the coins of the fish being paid out
};

// Registers Plot1500 for this engine's scene descriptions, under the engine's scope.
void RegisterPlot1500(engine::ComponentRegistry& r);

} // namespace Tarvo::StageScene::Play
