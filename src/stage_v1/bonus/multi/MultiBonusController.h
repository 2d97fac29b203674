#pragma once
// The multi bonus of the engine-v1 multi-bonus machine: a prize wheel that plays the in-app server's steps
// one after another, each a coin prize, a ticket, the mini-jackpot game, one of two pick games or a run of
// free spins, each followed by a retrigger pick game that is steered to win while steps remain. When the
// retrigger game is lost the total result shows the bonus's total, the in-app server pays it (act 16005,
// kind 2) and closing the result counts it up on the player's coins.
//
// The steps are the server's: its reply to act 16005 kind 0 appends them to the room class record's
// `wResult` and makes `results` the same list. After a restart `results` is taken back from the record, so
// a restored bonus always plays the server's own steps. The final payout is sent once: its coin is cleared
// and saved as soon as the reply is in, so a restore in the result pays nothing again.
//
// Main thread only. The sources: the flow (MultiBonusController.cpp), save, restore and tuning
// (MultiBonusData.cpp).

#include <cstdint>
#include <vector>

#include "core/records/stage/StageAdd.h"
#include "core/records/user/UserStageData.h"
#include "engine/animation/Animator.h"
#include "engine/base/Random.h"
#include "engine/object/Component.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/object/Routine.h"
#include "engine/object/SceneManager.h"
#include "engine/object/Transform.h"
#include "engine/ui/Text.h"
#include "shared_ui/wheel/Wheel2.h"
#include "stage_kernel/bonus/BonusGame.h"
#include "stage_v1/reels/highlight/Effect.h"

namespace engine {
class ComponentRegistry;
}
namespace Tarvo::Lib {
class GlobalData;
}
namespace Tarvo::StageScene {
class StageSceneData;
}

namespace Tarvo::StageScene::Bonus {

class BonusGame;

class MultiBonusController : public engine::Component {
public:
    enum class BonusState : int {
        None = 0,
        Wheel = 1,
        Princess = 2,
        Armory = 3,
        FreeSpin = 4,
        BigBonus = 5,
        Retrigger = 6,
        Result = 7
    };
    using Step = Lib::DonStepResult;

    // Class-level: the steps not yet played and the number of retrigger games that are won.
    [[nodiscard]] static std::vector<Step>& results();
    [[nodiscard]] static int& retriggerWinMax();

    // --- Set on the scene object ---
    engine::Ref<engine::Transform> bonusRoot;
    std::vector<engine::Ref<BonusGame>> bonusGames; // [0] Princess, [1] Armory, [2] the mini-jackpot game
    engine::Ref<BonusGame> retriggerGame;
    engine::Ref<Lib::Wheel2> wheel;
    engine::Ref<engine::Animator> mainAnimator, wheelAnimator;
    engine::Ref<engine::Text> totalBonus;
    engine::Ref<engine::GameObject> ticketPopup, coinPopup;
    engine::Ref<engine::Text> coinText;
    int freeSpinCount = 0;
    engine::Ref<engine::Text> freespinResultText;
    engine::Ref<engine::GameObject> totalResultPopup;
    engine::Ref<engine::Text> totalResultText;
    engine::Ref<engine::GameObject> Dark;
    engine::Ref<Play::Effect> totalEffect;                // the highlight around the running total while it counts up
    std::vector<engine::Ref<engine::Animator>> bonusMent; // [0] Princess, [1] Armory
    engine::Ref<engine::Animator> freeSpinMent, jackpotMent, coinMent, ticketMent;
    engine::Ref<engine::GameObject> disableNormalObject;
    float popupWaitTime = 2;
    float totalMoneyChangeTime = 1;
    float curtainCloseTime = 0.67f;

    // --- Run-time state ---
    engine::Ref<Lib::GlobalData> gData;
    engine::Ref<StageSceneData> sData;
    BonusState bonusState = BonusState::None;
    std::int64_t totalBonusMoney = 0;
    std::int64_t stepBonusMoney = 0;
    int lastCoin = 0;
    int retriggerWinCount = 0;
    std::int64_t currentSaveMoney = 0;
    engine::Ref<BonusGame> selectedgame;
    int currentBonusLevel = 0;
    std::vector<std::vector<float>> bonusSelects;
    std::vector<float> retriggerSelects{0, 50};
    float rtFailCoin = 0;
    std::vector<float> wheelCoinRatio;
    std::vector<int> wCoinSlotPos;
    std::vector<int> rtResultSrc, wSelData, stepWResult, stepForceFs, wheelResults;
    int wheelResult = 0;
    int wheelcount = 0, bno = 0;
    int fsMoney = 0, mul = 0;
    bool hitBonus = false;
    bool isInit = false, isImport = false;
    engine::SysRandom wheelRnd{0};
    std::optional<StageKernel::PickBonus::BonusGame::BonusResultPopup> totalBonusResultPopup;

    // --- Heard events and operations others call ---
    void Ev_EndWheel();
    void Ev_BonusEn();
    void Ev_BonusCoinGet();
    void Ev_RetriggerEn();
    void Ev_FreeSpinEn();
    void Ev_TotalMoney();
    void Ev_BonusLevelNext();
    void EvNgPl_Check();
    void Ev_ExportPlot();
    void Ev_ImportPlot();
    void SetExternalData();
    void CloseEndBonus();
    void EndFreeSpin();
    // Marks the engine's coming run as this bonus's prize: the bonus goes on once it has closed it.
    void MarkPrizeRun();
    void Retrigger();
    void StartBonus() {}
    void SpinWheel();
    void ResetBackground();
    void SetWheelResult();
    void WheelResultEnd();
    void OnChangeScene(const std::string& scene);

    // The mark of the stage's user state that says a bonus is under way (set by the bonus feature).
    static constexpr int kBonusRunningMark = 2;
    // The first step is played: off the class-level list and the room record alike.
    void TakeStep();
    // Puts the next step on the wheel: the coin segments' amounts and the landing segment.
    void SetWheel();
    // The landing segment of a step kind (a coin segment drawn with `wheelRnd`), -1 for an unknown kind.
    [[nodiscard]] int TargetSegment(int kind);
    // The steps to play: `results`, taken back from the room record after a restart.
    [[nodiscard]] std::vector<Step>& Steps();

    static engine::Routine CoinGetCor(engine::Ref<engine::Text> text, std::int64_t start, std::int64_t add,
                                      float duration);

protected:
    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void OnDestroy() override;
    void OnApplicationQuit() override { quitting_ = true; }

private:
    void Entry();
    void EventRegister();
    void EventUnRegister();
    engine::Routine BonusStart();
    engine::Routine InitWheel();
    engine::Routine EndWheel();
    engine::Routine RestartWheel();
    engine::Routine PopupPlay(engine::Ref<engine::GameObject> popup, std::int64_t add);
    engine::Routine EndBonus();
    engine::Routine FSAutoClose();
    engine::Routine EndFreeSpinCor();
    engine::Routine PlayTotalMoney();
    engine::Routine ImportCor();
    engine::Routine BonusReset(engine::Ref<BonusGame> game);
    engine::Routine BonusCoinGetCor(std::int64_t start, std::int64_t add, float duration);
    engine::Routine Announce(engine::Ref<engine::Animator> ment);
    void StartPickGame();
    void SetupRetrigger();
    void ShowTotal();
    void StartTotalEffect();
    void StopTotalEffect();
    void SendStep(int ty, std::int64_t lastWin);
    void PayResult();
    void SetState(int state);
    void ProgressAdd(float share);
    [[nodiscard]] Lib::StageAdd500* Add500() const;
    [[nodiscard]] Lib::StageExt* Ext() const;
    void RaiseRetriggerBag(int by);
    void ChooseGame(BonusState state, int saveLevel);

    // A prize game's step is settled and its retrigger game not yet on: a save then is the retrigger's.
    bool retriggerDue_ = false;
    bool quitting_ = false;
    bool listening_ = false;
    int sceneUnloadedId_ = -1;
    std::int64_t shownTotal_ = 0;
};

void RegisterMultiBonusController(engine::ComponentRegistry& registry);

} // namespace Tarvo::StageScene::Bonus
