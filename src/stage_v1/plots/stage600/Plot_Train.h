#pragma once
// The plot of the stage-600 guest train for engine version 1. A guest symbol may stand on the first reel
// only, as the plot tells the train generator; each spin that collects it sends one guest walking along
// the platform into the train. A full train runs the train bonus: cars carrying coin amounts pass the
// screen and the total is paid through the stage's coin count-up. Each train bonus raises the train one
// of four levels; after the last, the big bonus pick game runs and the train starts again at level 0.
// Free spins pay their total times the level's multiplier.
//
// Its own state lives in the preference "600_{room class}_plot" and in the plot string (the walking
// guests, the spins since the last full train). Main thread only, except SocialSendAction, which the
// socket act client may run on its own thread: the social records are guarded by one mutex.
//
// Sources: state, tuning, save and restore (Plot_Train.cpp), guests (Plot_TrainGuests.cpp), the train
// bonus, the level-up, the big bonus and free spins (Plot_TrainBonus.cpp).

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/base/Math.h"
#include "engine/base/Random.h"
#include "engine/object/Component.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/object/Routine.h"
#include "engine/object/Transform.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "stage_kernel/plots/SocialData.h"
#include "stage_v1/generation/gen/Gen_Train.h"
#include "stage_v1/reels/presentation/Display.h"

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
}

namespace Tarvo::StageScene::Play {

class Plot_Train : public engine::Component {
public:
    using SocialData = StageKernel::SocialData;

    // --- Plot state ---
    int upgradeLevel = 0; // 0 to maxUpgradeLevel - 1
    int currentGuestCount = 0;
    int currentMaxGuestCount = 0;
    int currentGuestRange = 0; // no decision reads it
    bool isBonus = false;
    bool isBonusEnd = false;
    bool isBigBonus = false;
    int resultMoney = 0; // the total of the current train bonus
    int totalMoney = 0;  // the running count of the cars paid so far
    int spinCount = 0;
    int wSpinCount = 0;
    std::vector<float> movingGuestPos;
    int trainCount = 0;
    std::vector<int> trainBonusMoney;
    std::deque<engine::Ref<engine::Transform>> currentTrains; // front first
    std::vector<int> usingTrain;                              // kind of each entry; 0 is the locomotive
    engine::Ref<Train> lastTrain;
    std::vector<int> poolStatus;
    int currentGuestAppear = 0, currentGuestNoAppear = 0, currentGuestNoAppearMax = 3;
    bool forcedGuest = false, guestAppear = false;
    engine::SysRandom guestGen{0};
    std::int64_t fsoldmoney = 0;
    engine::RoutineHandle fsresultcor;
    bool isquitting = false;
    std::string plotPref, plotGuestPref;
    std::vector<engine::Ref<engine::Animator>> spawnedGuests; // oldest first

    // --- Tuning ---
    int maxUpgradeLevel = 4;
    std::vector<int> maxGuestCount;
    std::vector<int> guestRanges{35, 30, 25, 20};
    std::vector<std::vector<int>> guestCnt; // [step / subStep][step % subStep]
    std::vector<int> stepGuestRanges;
    std::vector<int> numTrain;
    float maxPer = 60;
    float diffPer = 10;
    std::vector<int> maxSerialGuestAppear;
    std::vector<float> fsMultiplier;
    int guestSymbolId = 12;
    std::vector<int> symbolId; // the train symbol per level, which the generator shows for symbol 1
    float collectTime = 1.5f;
    float movePerSecond = 1;
    float trainSpeed = 10;
    float bonusSpinInterval = 0.5f;
    engine::Vector3 guestStartPosition{}, guestEndPosition{};
    float firstTrainPosition = 0;

    // --- Scene references ---
    engine::Ref<Lib::GlobalData> gData;
    engine::Ref<StageSceneData> sData;
    engine::Ref<engine::SpriteRenderer> progress; // the platform; walking guests are its children
    engine::Ref<engine::SpriteRenderer> train;
    engine::Ref<engine::Animator> trainAni;
    engine::Ref<engine::SpriteRenderer> guestCollect; // its parent is what flies
    std::vector<engine::Sprite> guestSprite, guestHeadSprite;
    engine::Ref<engine::Text> guestCountText;
    std::vector<engine::Ref<engine::GameObject>> upgradeTrain;
    std::vector<engine::Ref<engine::GameObject>> currentLevel;
    engine::Ref<engine::Transform> trainRoot;
    engine::Ref<engine::Animator> firstTrainAni;
    engine::Ref<engine::SpriteRenderer> firstTrainSpr;
    std::vector<TrainArray2D> trainObjects;                   // row k >= 1: the two cars of kind k
    std::vector<std::vector<engine::Sprite>> trainBodySprite; // [level][kind]; kind 0 the locomotive
    engine::Ref<engine::ParticleSystem> coinParticle;
    engine::Ref<engine::Text> moneyText;
    engine::Ref<engine::Text> fsMultiTextUI, fsStartMultiText, fsResultMoney, fsResultFormulaText, fsResultMultiText,
        fsAmountResultText;
    engine::Ref<engine::GameObject> fsMultiObj;
    engine::Ref<engine::Image> fsResultTrain, fsStartTrain;
    std::vector<engine::Sprite> fsResultTrainSpr;
    std::vector<engine::Ref<engine::Animator>> bonusStartAni;
    engine::Ref<engine::Animator> readyAni;
    engine::Ref<engine::Animator> bonusUI;
    engine::Ref<Bonus::BonusGame> miniJackpot;
    engine::Ref<engine::Animator> miniResultPopup;

    static constexpr const char* effectPoolName = "collectPool";
    static constexpr const char* guestName = "guest";
    static constexpr const char* moneyName = "money";
    static constexpr const char* disableText = "Disable";

    // --- State, save and restore ---
    // The engine's "Init" message, after the tuning: the saved record, or a fresh level.
    void Init();
    // The plot record under "600_{room class}_plot"; "isBigBonus" only when `bisbonuscheck`.
    void ExportPlot(bool bisbonuscheck);
    // The level's guest progress cleared.
    void ResetPlot();
    void SetExternalData();
    void Ev_ExportPlot();
    void Ev_ImportPlot();
    void Ev_ResetPlot();
    void Restart() {}
    // The twelve heard events; taking them away is skipped while the application quits.
    void EventRegister();
    void EventUnRegister();

    // --- Guests ---
    // The generator's question whether the guest symbol may stand on reel `reelid` (0-based); `isAppear`
    // says it stands there now. Each call is one decision.
    [[nodiscard]] bool AppearCheck(bool isAppear, int reelid);
    [[nodiscard]] bool IsGuestAppear();
    void ChangeNoAppear() { currentGuestNoAppearMax = 3; }
    void EvNgPl_Check();
    void EvNgPl_Action();
    // The walking guests' positions, when `guest` is none or the newest guest.
    void WritePosition(engine::Ref<engine::Animator> guest);
    void SocialCheck();
    // Any thread: the social records go back to the pool.
    void SocialSendAction();
    void SocialAction(engine::Ref<engine::GameObject> socialTrans);
    [[nodiscard]] std::vector<SocialData> SocialRecords() const;

    // --- The train bonus ---
    void EvNgPl_Bonus();
    void EvNgBn_PlayBonusSt();
    void BonusStart();
    // The car amounts of the run from base `e` for `n` + 1 cars; `resultMoney` is their sum.
    void BuildTrainMoney();
    // The bonus base of the level: the N-step table's entry, else the stage's saved money or minimum.
    [[nodiscard]] int BonusBase();
    void SetTrainMoney(Train& target);
    void AddTrain();

    // The label counts from `start` up by `add` over `duration` seconds.
    engine::Routine CoinGetCor(engine::Ref<engine::Text> label, int start, int add, float duration);

    // --- Level-up, big bonus, free spins ---
    void EvCa_PlayEn();
    void Upgrade();
    void CloseJackpot();
    void SetFsParam();
    void ImportFreeSpin();
    void Ev_FreeSpinEn();
    void Ev_FreeSpin();
    void FSMultiAppear();
    void FSResultAnim();
    void FreeSpinEn();
    engine::Routine DisableAnimator(engine::Ref<engine::Animator> ani);

    [[nodiscard]] bool PayPending() const { return payPending_; }

protected:
    void Awake() override;
    void OnDestroy() override;
    void OnApplicationQuit() override { isquitting = true; }

private:
    enum class TargetAt { Init, Import, Reset, LevelUp, BigBonusEnd };
    // The guest target of the level or of the step, at one of the places that choose it.
    void ChooseTarget(TargetAt where);
    [[nodiscard]] bool StepInForce(int step) const;
    void LevelTarget();
    void StepTarget(int step);
    void StoreStep() const;
    void BindGenerator();
    void ShowCount();
    void ShowLevels();
    void ShowFsStart();
    void SetBonusHit();
    void HideTrainRoot();
    void ResetCounters();
    void ShowTrain();
    void PlaySound(int clip, bool loop = false);
    void Payout(bool credit);
    void Credit();
    void SpawnGuest(float x, bool walk);
    engine::Animator* MakeGuest(float localX);
    void Arrive();
    [[nodiscard]] std::string What() const;

    // A car pays its money into the running count as it passes the middle of the screen.
    engine::Routine CheckTrainPosition(engine::Ref<Train> checktrain);
    engine::Routine FSResultCor();
    engine::Routine ActionCor();
    engine::Routine CollectCor(engine::Ref<engine::GameObject> origin, engine::Vector3 target);
    engine::Routine MoveGuest(engine::Ref<engine::Animator> ani, float endpos);
    engine::Routine StartWalk(engine::Ref<engine::Animator> ani);
    engine::Routine SocialCor(engine::Ref<engine::GameObject> parent);
    engine::Routine BonusAfterFS();
    engine::Routine Bonus();
    engine::Routine MoveTrain();
    engine::Routine ImportBonus();
    engine::Routine InitView();
    engine::Routine NewLevel();
    engine::Routine StartBigBonus();

    Gen_Train::Plot genPlot_;
    bool listening_ = false;
    bool payPending_ = false; // the plot's own payout count-up is the next to end
    int walkEpoch_ = 0;       // raised when the train is full: every walk under way ends
    // The social records and their spares, shared with the socket client's hook.
    std::shared_ptr<StageKernel::SocialBook> social_ = std::make_shared<StageKernel::SocialBook>();
};

void RegisterPlot_Train(engine::ComponentRegistry& r);

} // namespace Tarvo::StageScene::Play
