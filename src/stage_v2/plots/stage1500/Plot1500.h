#pragma once
// The plot of stage 1500: a fish tank beside the reels. Each food symbol of a spin drops a food into the
// tank, and a run of spins without one drops plankton; the fish swims to the nearest food (or the tapped
// one) and eats it, which moves its growth gauge (row 0) and its life gauge (row 1) and saves coins taken
// out of the stage pool. Four levels grown make a max fish, which earns bonus coins out of the secondary
// pool and loses life every spin. A fish whose life runs out dies and floats up; tapping it pays the
// saved and bonus coins to the player (act 11500) and starts a new fish. When free spins begin, a gold
// turtle drops foods worth the stage's saved money.
//
// Main thread only. A tuning without the tables that have no default switches the tank off (reported
// once) instead of failing on first use.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/base/Math.h"
#include "engine/base/Random.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/object/Routine.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Text.h"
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

class Plot1500 : public Plot_Base {
public:
    // The script's part of the saved plot state: the counters and each food in the tank.
    struct SavedFood {
        int id = 0;
        std::optional<WidePosition> pos; // absent: the food stays where it drops

        template <class S, class V>
        static void Fields(S& s, V& v) {
            v("id", s.id);
            v("pos", s.pos);
        }
    };
    struct Saved {
        int growthLevel = 0;
        int currentCoin = 0;
        int bonusCoin = 0;
        bool isFinish = false;
        std::vector<SavedFood> food;

        template <class S, class V>
        static void Fields(S& s, V& v) {
            v("growthLevel", s.growthLevel);
            v("currentCoin", s.currentCoin);
            v("bonusCoin", s.bonusCoin);
            v("isFinish", s.isFinish);
            v("food", s.food);
        }
    };

    // One food in the tank.
    struct Food {
        int id = 0; // the symbol id that made it; 1 is plankton
        int growth = 0;
        int life = 0;
        float coin = 0;
        float time = 0; // seconds left; 0 or less: it only goes by being eaten
        engine::Ref<engine::GameObject> obj;
        engine::Ref<engine::CircleCollider2D> collider;
        engine::RoutineHandle timecor;
    };

    static constexpr int kPooledFoods = 10;

    // --- Tuning: working tables, with their normal (N) and N-step (A) copies ---
    std::vector<int> growthMaxN, growthMaxA;
    std::vector<int> growthAmountNS{1, 0, 0, 0, 6, 5, 4, 3, 2, 1, 1}, growthAmountN = growthAmountNS, growthAmountA;
    std::vector<int> growthAmountFS{1, 0, 0, 0, 6, 5, 4, 3, 2, 1, 1}, growthAmountNF = growthAmountFS, growthAmountAF;
    std::vector<float> growthSpd{15, 12, 10, 8}, growthSpdN = growthSpd, growthSpdA;
    std::vector<float> growthClickSpd{2, 1.8f, 1.8f, 1.5f}, growthClickSpdN = growthClickSpd, growthClickSpdA;
    std::vector<std::vector<int>> lifeAmount, lifeAmountN, lifeAmountA;
    float lifeIncFsPer = 0.2f;
    std::vector<int> coinAmount{0, 10, 0, 0, 0, 700, 600, 500, 400, 300, 200, 100}, coinAmountN = coinAmount,
                                                                                    coinAmountA;
    std::vector<float> coinMulti{1, 10, 100};
    std::vector<float> coinRewardFs;
    std::vector<float> foodArea;
    std::vector<float> fsFoodPos;
    std::vector<int> planktonGen{5, 5, 5, 10}, planktonGenN = planktonGen, planktonGenA;
    int lifeDecSpin = 0, lifeDecSpinN = 0, lifeDecSpinA = 0;
    std::vector<float> foodTime, foodTimeFs;
    float fsFoodSize = 1.5f;
    std::vector<int> minTurtleFood{5, 5, 5};
    float deadFishSpeed = 1;

    // --- Scene data ---
    std::vector<float> fishRadius{0.34f, 0.55f, 0.6f, 0.82f};
    float fishRadiusEx = 0.2f;
    float boxWidth = 1.72f, boxHeight = 2.07f, boxCenter = 0.34f;
    std::vector<engine::Vector3> corners; // fallback food points, set with the tuning
    std::vector<float> turtleColumns{-1.122f, -0.546f, 0.03f, 0.606f, 1.182f};
    std::string plotPool = "foodPool";
    engine::Ref<engine::GameObject> fish;     // the fish (its tap calls OnFishClick)
    engine::Ref<engine::GameObject> foodRoot; // parent of the foods in the tank
    engine::Ref<engine::Text> saveCoinText, normalCoinText, bonusCoinText;
    engine::Ref<engine::GameObject> maxLabel, arrow;
    engine::Ref<engine::SpriteRenderer> heartSpr; // the life gauge's heart
    engine::Ref<engine::Animator> turtle;
    engine::Ref<engine::Animator> startAni, sunFish; // the new fish's entry; the fish's animator
    engine::Ref<engine::SpriteRenderer> gaugeFishSpr;
    std::vector<engine::Sprite> gaugeFishImg; // the growth stages beside the growth gauge
    engine::Ref<engine::ParticleSystem> collectEffect;
    engine::Ref<engine::Text> plotWinMoneyText;
    float boxHeightMax = 2.41f;                           // the top of the tank, before the tuning insets
    float idleTime = 10;                                  // seconds before an idle fish swims home
    engine::Ref<engine::Animator> getCoinAction;          // the top bar's coin icon
    std::vector<engine::Ref<engine::GameObject>> coinObj; // the coins that fly to it
    float turtleStart = 0;                                // where the turtle enters
    float turtleSpeed = 0.4f, bonusFoodSpeed = 0.4f;

    // --- State ---
    engine::Ref<Lib::GlobalData> gData;
    engine::Ref<StageSceneData> sData;
    engine::Ref<Plot_Common> commonPlot;
    int growthLevel = 0;
    int growthIdx = 0;
    int currentCoin = 0;
    int currentBonusCoin = 0;
    std::vector<Food*> foods;
    int noAppearCnt = 0;
    int planktonSpin = 5;
    bool deadfish = false;
    bool isFinish = false;
    bool growing = false;
    bool turtleOut = false;
    std::vector<int> bonusFoods;
    std::vector<engine::Vector2> bonusFoodPos;
    // Whether the tuning held every table the tank needs; false keeps the tank still.
    bool tuned = false;
    bool fsTuned = false;

    // --- Hooks of the plot component ---
    void InitPlot(Plot_Common& commonplot) override;
    void PlotAction_Custom(PlotData& data) override;
    [[nodiscard]] bool PlotCondition_Custom() override { return false; }
    void SetExternal() override;
    [[nodiscard]] Json Export() override;
    // More food than the tank ever holds at once: a saved list longer is forged.
    static constexpr std::size_t kMostFood = 256;
    [[nodiscard]] std::string ImportProblem(const Json& token) const override;
    void Import(const Json& token) override;
    engine::Routine ImportCor() override;
    [[nodiscard]] bool IsInitState() override;
    bool ResetPlot() override;
    engine::Routine PlotStart() override;
    engine::Routine MoveAction(PlotData& data, int val) override;
    engine::Routine MoveComplete(PlotData& data) override;
    engine::Routine MoveBonus(PlotData& data) override;

    // --- Taps ---
    void OnFishClick();
    void OnFoodClick(Food* food);

    // --- Rules (public for the presentation and the tests) ---
    Food* AddFood(int id);
    Food* AddBonusFood(int id, engine::Vector2 point);
    // The max fish's coins of this spin (before they fly to the label); the secondary pool pays them.
    int MaxFishCoins();
    // The fish eats `food`: coins out of the pool, gauges moved, the food leaves the tank.
    void Eat(Food* food);
    // The turtle's food ids for free spins, worth at least the stage's saved money.
    std::vector<int> TurtleFoods();
    // The payout's end step, once per payout the tank started.
    void PayoutEnd();
    void SelectFood();
    // The life alert: the life gauge flashes red and its heart beats while the fish is close to starving.
    void CheckAlert();
    // Coin labels: a count-up flashing in a colour, a count-down to 0, and a "+coins" text rising.
    engine::Routine TextChangeCor(engine::Ref<engine::Text> label, int start, int add, engine::Color colour);
    engine::Routine TextClearCor(engine::Ref<engine::Text> label, int amount);
    engine::Routine CoinText(int amount, engine::Vector3 point);
    // The max fish's coins fly to the bonus label.
    engine::Routine MaxFishCoinEffect(int coins);
    void StopAlert();
    [[nodiscard]] bool AlertRunning() const { return alert_; }
    // Dormant: a coin flies from the fish to the top bar's coin icon; the first one credits the coins.
    engine::Routine GetCoinCor(int index);
    // A big win shows or a popup is open: the tank holds still.
    [[nodiscard]] bool Busy() const;
    // A free-spin run is on, or its last spin has not been followed by another: the payout waits.
    [[nodiscard]] bool FreeSpinsHold() const;
    // Applies the tuning's insets to the food area and the turtle's columns; sets the fallback corners.
    void ApplyFoodArea();
    // A food point clear of the fish, taking the quarters in turn.
    engine::Vector3 GenPosition();
    // The turtle's drop points: sorted by x, then the columns forward and back; the last keeps its x.
    static void LayColumns(std::vector<engine::Vector2>& points, const std::vector<float>& columns, int least,
                           float lowY);
    int quarter = 0;
    engine::SysRandom rnd{0};

    // Gauge lengths and units of rows 0 (growth) and 1 (life).
    [[nodiscard]] float GaugeLength(int row) const;
    void SetGaugeLength(int row, float length);
    [[nodiscard]] float GaugeUnit(int row) const;

    void Ev_Spin() {}
    void EvPlay_ChangeFS();
    void EvPlay_ImportFS();
    void EvCa_PlayEn();

protected:
    void Awake() override;
    void OnDestroy() override;
    void OnApplicationQuit() override { isquitting_ = true; }

private:
    [[nodiscard]] PlotData* Row(int i) const;
    [[nodiscard]] int Level() const;
    [[nodiscard]] bool StepMode() const;
    void ReadTuning(const Json& doc, bool fervo);
    void SetGrowthMax();
    Food* SpawnFood(int id, engine::GameObject* obj);
    Food* TakeRecord();
    void ReleaseFood(Food* food);
    void MoveGauge(int row, int units);
    // The gauges move half a length unit a second, then the row's completion is tested.
    engine::Routine Gauge_Increase(int row, int amount);
    engine::Routine Gauge_Decrease(int amount);
    engine::Routine GaugeMove(int row, int amount);
    void StartAlert();
    [[nodiscard]] int LowestLife() const;
    void Die();
    void SetPlotStop(bool on);
    [[nodiscard]] engine::Animator* FishAnim() const;
    void PlaceLabel(engine::Text* label) const;
    void ShowGaugeFish();
    engine::Routine GrowUp();
    engine::Routine AfterLoad();
    void StartIdle();
    engine::Routine IdleCheck();
    engine::Routine SwimHome();
    engine::Routine SelectCor();
    void FindSceneObjects();
    engine::Routine DeadRise();
    void ShowCoins();

    engine::Routine FishMove(Food* food);
    engine::Routine FoodExpiry(Food* food);
    engine::Routine PayoutRoutine();
    engine::Routine PayoutAfter();
    engine::Routine Turtle();
    engine::Routine SinkFood(Food* food, float y);
    void AddTap(Food* food);

    std::vector<std::unique_ptr<Food>> records_; // every record made
    std::vector<Food*> pool_;                    // the idle ones
    engine::RoutineHandle fishMoveCor_;
    Food* swimTarget_ = nullptr;
    float swimSpeed_ = 0;
    int payoutsStarted_ = 0;
    bool listening_ = false;
    bool isquitting_ = false;
    bool alert_ = false;
    engine::Vector3 fishStart_{};
    engine::RoutineHandle riseCor_, idleCor_, selectCor_;
};

// Registers Plot1500 for scene descriptions.
void RegisterPlot1500(engine::ComponentRegistry& r);

} // namespace Tarvo::StageScene_v2::Play
