#pragma once
// The multi bonus of an engine-v2 stage: a prize wheel whose every stop leads into one prize (coins, a
// ticket, the jackpot game, one of two pick games or free spins), each followed by a retrigger pick game
// that decides whether the wheel turns again; when it is lost a total result ends the bonus. The
// controller keeps the running total, credits the prizes, keeps the stage's state flags and chooses the
// select percentages and pay rate of each game.
//
// Its wheel spins follow a plan drawn on the device when the bonus opens: the number of spins from the
// retrigger outcome bag, the kind of each from the wheel-kind bag (kept in the preferences), so the
// retrigger game is steered to a win while planned spins remain. Without a plan it does not start.
//
// Coins: coin and ticket prizes and the prize games are credited on the device as they are won; the
// retrigger game's consolation coin is settled by the in-app server (act 16005, kind 2) and credited
// once; the final count-up only presents the total, so nothing is credited twice.
//
// Main thread only. The sources: the flow (MultiBonusController.cpp), tuning, the bag, the plan, save and
// restore (MultiBonusData.cpp).

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/base/Random.h"
#include "engine/object/Component.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/object/Routine.h"
#include "engine/object/Transform.h"
#include "engine/ui/Text.h"
#include "shared_ui/wheel/Wheel2.h"
#include "stage_v2/bonus/BonusGame.h"
#include "stage_v2/bonus/CoinCountUp.h"
#include "stage_v2/bonus/multi/MultiBonusMath.h"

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
class Effect;
}

namespace Tarvo::StageScene_v2::Bonus {

class MultiBonusController : public engine::Component, public CoinCountUp {
public:
    using StepResult = MultiStepResult;
    enum class BonusState : std::int32_t {
        None = 0,
        Wheel = 1,
        Princess = 2,
        Armory = 3,
        FreeSpin = 4,
        BigBonus = 5,
        Retrigger = 6,
        Result = 7
    };

    // Shared by every controller of the run: the coin base of the wheel, the planned spins and the plan.
    [[nodiscard]] static std::int32_t& wheelCoinBase();
    [[nodiscard]] static std::int32_t& retriggerWinMax();
    [[nodiscard]] static std::vector<StepResult>& results();

    // --- Fields, in declaration order (S: set in the scene) ---
    engine::Ref<Lib::GlobalData> gData;
    engine::Ref<StageSceneData> sData;
    engine::Ref<engine::Transform> bonusRoot;         // S
    std::vector<engine::Ref<BonusGame>> bonusGames;   // S: Princess (-1), Armory (-2), the jackpot game
    engine::Ref<BonusGame> retriggerGame;             // S
    engine::Ref<Lib::Wheel2> wheel;                   // S
    int wheelCount = 0;                               // S, not used
    engine::Ref<engine::Animator> mainAnimator;       // S: int "state", trigger "retrigger"
    engine::Ref<engine::Animator> wheelAnimator;      // S: triggers "start", "next"
    engine::Ref<engine::Text> totalBonus;             // S
    engine::Ref<engine::GameObject> ticketPopup;      // S
    engine::Ref<engine::GameObject> coinPopup;        // S
    engine::Ref<engine::Text> coinText;               // S
    int freeSpinCount = 0;                            // S
    engine::Ref<engine::Text> freespinResultText;     // S
    engine::Ref<engine::GameObject> totalResultPopup; // S
    std::optional<BonusGame::BonusResultPopup> totalBonusResultPopup;
    engine::Ref<engine::GameObject> Dark;                 // S
    engine::Ref<engine::Text> totalResultText;            // S
    engine::Ref<Play::Effect> totalEffect;                // S
    std::vector<engine::Ref<engine::Animator>> bonusMent; // S: [0] for -1, [1] for -2
    engine::Ref<engine::Animator> freeSpinMent;           // S
    engine::Ref<engine::Animator> jackpotMent;            // S
    engine::Ref<engine::Animator> coinMent, ticketMent;   // S, not used
    engine::Ref<engine::GameObject> disableNormalObject;  // S
    float curtainCloseTime = 0.67f;                       // S, not used
    float popupWaitTime = 2;                              // S
    float totalMoneyChangeTime = 1;                       // S
    engine::Ref<engine::Transform> totalTransform;
    std::int32_t totalBonusMoney = 0;
    std::int32_t stepBonusMoney = 0;
    std::vector<float> retriggerSelects{0, 50}; // S
    std::vector<std::vector<float>> bonusSelects;
    std::int32_t retriggerWinCount = 0;
    std::int32_t currentSaveMoney = 0;
    std::vector<float> wheelCoinRatio;
    std::vector<std::int32_t> wheelResults;
    std::vector<std::int32_t> wheelResultSrc;
    float rtFailCoin = 0;
    std::vector<std::int32_t> rtResultSrc;
    std::deque<std::int32_t> rtResults;
    engine::Ref<BonusGame> selectedgame;
    std::int32_t currentBonusLevel = 0;
    bool hitBonus = false;
    bool isInit = false;
    bool isImport = false;
    engine::Random wheelRnd;
    BonusState bonusState = BonusState::None;
    std::int32_t wheelResult = 0;
    std::vector<std::int32_t> stepRtCnt;
    std::vector<std::vector<std::int32_t>> stepWResult;
    std::vector<std::int32_t> stepForceFs;
    int stateHash = 0, retriggerHash = 0, startHash = 0, nextHash = 0;
    std::int32_t wheelCoin = 0, wheelFS = 0, wheelBigBonus = 0, wheelBonus1 = 0, wheelBonus2 = 0;
    bool isquitting = false;

    // --- Bound in the scene ---
    void EndFreeSpin();
    void CloseEndBonus();
    void ResetBackground();
    void StartBonus() {}
    void SpinWheel();
    void Ev_BonusEn();

    // --- Heard events ---
    void EvNgPl_Check();
    void Ev_EndWheel();
    void Ev_BonusCoinGet();
    void Ev_BonusRetriggerEn();
    void Ev_TotalMoney();
    void Ev_FreeSpinEn();
    void Ev_BonusLevelNext();
    void EvCa_PlayEn();

    // --- Tuning, the bag, save and restore ---
    void SetExternalData();
    void Ev_ExportPlot();
    void Ev_ImportPlot();
    void Ev_ImportBonus();
    void SetWheelResult();
    void WheelResultEnd();
    // Advances the N-step mode after a multi bonus (while it runs).
    void AdvanceNStep();
    // Draws the plan of one multi bonus from the retrigger outcome bag and the wheel-kind bag; false (and
    // an empty plan) when the tuning gives none.
    bool BuildPlan();
    [[nodiscard]] static std::string WheelResultKey(int stage, int roomClass);
    // The bag as stored: a JSON array without spaces ("[0,0,2]").
    [[nodiscard]] static std::string BagText(const std::vector<std::int32_t>& bag);
    [[nodiscard]] std::string SaveText() const;
    // A stage loaded afresh in the wheel's free spins takes up the bonus they belong to from the save.
    void TakeUpRun();
    // The bonus at a wheel spin, kept on the device with the stage and the player.
    void KeepAtWheel();
    // The stage is in its own free-spin run (the bonus came in it).
    [[nodiscard]] bool InStageRun() const;
    // The wheel segment a planned kind lands on (-1 for none); coins draw one of their segments.
    [[nodiscard]] int TargetSegment(int gNo);

protected:
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDestroy() override;
    void OnApplicationQuit() override { isquitting = true; }

private:
    friend void RegisterMultiBonusController(engine::ComponentRegistry& registry);

    engine::Routine BonusStart();
    void InitWheel();
    void SetWheel();
    void PrepareWheel();
    engine::Routine InitWheelCor();
    engine::Routine SetWheelCor();
    engine::Routine WheelEndCor();
    engine::Routine PopupPlay(engine::Ref<engine::GameObject> popup, int add);
    engine::Routine Retrigger();
    engine::Routine TakeDown(engine::Ref<BonusGame> game);
    engine::Routine BonusCoinGetCor(std::int32_t start, std::int32_t add);
    engine::Routine FreeSpinAutoClose();
    engine::Routine FreeSpinTotal();
    engine::Routine EndBonus();
    engine::Routine ImportCor();
    engine::Routine WaitNoPopup();
    engine::Routine ShowMent(engine::Ref<engine::Animator> ment);
    void StartRetriggerGame();
    void SettlePrize(); // credits stepBonusMoney and sends 2051 or 2050
    void SetMainState(int state);
    void FireMain(int hash);
    void FireWheel(int hash);
    void StopTotalEffect();
    void StartTotalEffect();
    void ShowTotal();
    void SaveBag();
    void RebuildBag(const std::vector<std::int32_t>& counts);
    [[nodiscard]] std::int32_t Consolation() const;
    [[nodiscard]] int LevelFactor() const;
    void SetPayRate(int index);
    void SetSelects(int index);
    void EnableGame(BonusGame* game);
    void EventRegister();
    void EventUnRegister();
    void OnSceneUnloaded(const std::string& name);
    void SendRetriggerCoin();
    [[nodiscard]] bool PopupOpen() const;
    void Progress(float share) const;

    bool registered_ = false;
    bool finalCountPending_ = false;
    int sceneUnloadId_ = -1;
    engine::RoutineHandle totalCor_;
    engine::RoutineHandle wheelEndCor_; // the stop being played, until the wheel goes down
};

void RegisterMultiBonusController(engine::ComponentRegistry& registry);

} // namespace Tarvo::StageScene_v2::Bonus
