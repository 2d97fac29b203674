#pragma once
// The plot of stage 600: a guest train. A guest symbol may land on the first reel only; each spin that
// collects it sends one guest walking along the platform into the waiting train. A full train leaves
// with money-carrying cars, each car's money dropping into the total as it passes the middle of the
// screen, and the total is paid. Every train bonus raises the train one level; the last level's bonus
// is followed by the big bonus pick game, after which the train starts again at level 0. Free spins pay
// their total times the current train's multiplier. The script also tells the result generator whether
// the guest may show.
//
// Main thread only. Sources: set-up, guests, levels, tuning and save (Plot600.cpp), the train bonus, the
// new train and the free-spin multiplier (Plot600Train.cpp).

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/base/Math.h"
#include "engine/base/Random.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/object/Routine.h"
#include "engine/object/Transform.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "stage_kernel/plots/TrainCars.h"
#include "stage_v2/generation/gen/Gen_Train.h"
#include "stage_v2/plots/framework/Plot_Base.h"
#include "stage_v2/reels/records/Train.h"

namespace engine {
class ComponentRegistry;
}
namespace Tarvo::Lib {
class GlobalData;
struct UserStageClass;
} // namespace Tarvo::Lib
namespace Tarvo::StageScene_v2 {
class StageSceneData;
}
namespace Tarvo::StageScene_v2::Bonus {
class BonusGame;
class BigBonusLevel;
} // namespace Tarvo::StageScene_v2::Bonus

namespace Tarvo::StageScene_v2::Play {

class Plot600 : public Plot_Base {
public:
    // The script's part of the saved plot state.
    struct Saved {
        int guestcount = 0;
        int totalMoney = 0;
        bool isBigBonus = false;
        bool isComplete = false;

        template <class S, class V>
        static void Fields(S& s, V& v) {
            v("guestcount", s.guestcount);
            v("totalMoney", s.totalMoney);
            v("isBigBonus", s.isBigBonus);
            v("isComplete", s.isComplete);
        }
    };

    // --- Fields, in declaration order ---
    engine::Ref<Lib::GlobalData> gData;
    engine::Ref<StageSceneData> sData;
    engine::Ref<Plot_Common> commonPlot;
    engine::Ref<engine::SpriteRenderer> guestCollect; // its parent is what flies
    engine::Ref<engine::Animator> trainAni;
    engine::Ref<engine::SpriteRenderer> train;    // its local x is where guests walk to
    engine::Ref<engine::SpriteRenderer> progress; // the platform; walking guests are its children
    std::vector<engine::Ref<engine::GameObject>> upgradeTrain;
    std::vector<engine::Ref<engine::Animator>> currentLevel;
    engine::Ref<engine::Text> guestCountText;
    std::vector<engine::Sprite> guestSprite;
    std::vector<engine::Sprite> guestHeadSprite;
    engine::Ref<engine::Transform> trainRoot;
    engine::Ref<engine::Animator> firstTrainAni;
    engine::Ref<engine::SpriteRenderer> firstTrainSpr;
    float firstTrainPosition = 0;
    std::vector<TrainArray2D> trainObjects; // entry k >= 1: the two cars of car type k
    std::vector<int> poolStatus;
    std::vector<std::vector<engine::Sprite>> trainBodySprite; // [level][0] locomotive, [level][k] car type k
    engine::Ref<engine::ParticleSystem> coinParticle;
    engine::Ref<engine::Text> moneyText;
    engine::Ref<engine::Text> fsMultiText; // not used
    engine::Ref<engine::Text> fsMultiTextUI;
    engine::Ref<engine::GameObject> fsMultiObj;
    engine::Ref<engine::Text> fsStartMultiText;
    engine::Ref<engine::Text> fsResultMoney;
    engine::Ref<engine::Text> fsResultFormulaText;
    engine::Ref<engine::Text> fsResultMultiText;
    engine::Ref<engine::Image> fsResultTrain;
    engine::Ref<engine::Image> fsStartTrain;
    std::vector<engine::Sprite> fsResultTrainSpr;
    engine::Ref<engine::Text> fsAmountResultText;
    std::vector<engine::Ref<engine::Animator>> bonusStartAni;
    engine::Ref<engine::Animator> readyAni;
    engine::Ref<engine::Animator> bonusUI;
    engine::Ref<Bonus::BonusGame> bigbonusGame;
    engine::Ref<engine::Animator> bigResultPopup; // not used
    int guestSymbolId = 12;
    int currentGuestAppear = 0; // not used beyond its reset
    int currentGuestNoAppear = 0;
    int currentGuestNoAppearMax = 3;
    std::vector<int> guestRanges{35, 30, 25, 20};
    std::vector<int> stepGuestRanges;
    int currentGuestRange = 0;
    engine::SysRandom guestGen{0};
    bool forcedGuest = false;
    bool guestAppear = false;
    int maxUpgradeLevel = 4;
    std::vector<int> maxGuestCount;
    int currentMaxGuestCount = 0;
    int currentGuestCount = 0;
    std::vector<float> movingGuestPos;
    std::vector<int> numTrain;
    std::vector<int> symbolId;
    std::vector<std::vector<float>> fsMultiplier; // [room class][level]
    engine::Vector3 guestStartPosition{};
    engine::Vector3 guestEndPosition{};
    int totalMoney = 0;
    int resultMoney = 0;
    float collectTime = 1.5f;
    float movePerSecond = 1;
    float trainSpeed = 10;
    float bonusSpinInterval = 0.5f;
    std::int64_t fsoldmoney = 0;
    engine::RoutineHandle fsresultcor;
    int trainCount = 0;
    std::vector<int> trainBonusMoney;
    // Fractions of the average car: a car without tuning then still carries a sensible amount.
    float maxPer = 0.6f;
    float diffPer = 0.1f;
    std::deque<engine::Ref<engine::Transform>> currentTrains;
    std::vector<int> usingTrain; // 0 is the locomotive
    engine::Ref<Train> lastTrain;
    bool isBigBonus = false;
    bool isComplete = false;
    bool isfs = false;
    std::vector<engine::Ref<engine::Animator>> spawnedGuests;
    std::vector<int> guestCnt;
    engine::Ref<Bonus::BigBonusLevel> bigBonus;
    static constexpr const char* effectPoolName = "collectPool";
    static constexpr const char* moneyName = "money";
    static constexpr const char* guestName = "guest";
    static constexpr const char* disableText = "Disable";
    std::string plotGuestPref;
    static const int readyHash, moveHash, appearHash, disappearHash, resetHash;
    float waithalf = 0.5f, waitsecond = 1;
    Json exportjobj = Json::object();
    bool isquitting = false;

    // --- Hooks of the plot component ---
    void InitPlot(Plot_Common& commonplot) override;
    void PlotAction_Custom(PlotData& data) override;
    // The train is full: a condition of kind Etc completes the row only then.
    [[nodiscard]] bool PlotCondition_Custom() override { return currentGuestCount >= currentMaxGuestCount; }
    void SetExternal() override;
    [[nodiscard]] Json Export() override;
    [[nodiscard]] std::string ImportProblem(const Json& token) const override;
    void Import(const Json& token) override;
    engine::Routine ImportCor() override { co_return; }
    [[nodiscard]] bool IsInitState() override;
    bool ResetPlot() override;
    engine::Routine PlotStart() override;
    engine::Routine MoveComplete(PlotData& data) override;
    engine::Routine MoveBonus(PlotData& data) override;

    // --- Other operations ---
    // The "Init" message of the stage start-up: the generator shows the level's symbol in place of
    // symbol 1 and asks AppearCheck where the guest may stand.
    void Init();
    // Whether the guest symbol may show on reel `reelid`; `isAppear` is not read.
    [[nodiscard]] bool AppearCheck(bool isAppear, int reelid);
    // Stores the walking guests' positions, when `guest` is null or the newest figure.
    void WritePosition(engine::Ref<engine::Animator> guest);
    // The level rises by one (back to 0 past the last), with its guest values.
    void Upgrade();
    // The money of each car of a train bonus out of the pool `bm` for `n` + 1 cars: symmetric around the
    // average car, the two cheapest first and the two dearest last, every car at 0 or more and all of
    // them together at most `bm`.
    [[nodiscard]] static std::vector<int> TrainMoney(int bm, int n, float maxPer, float diffPer,
                                                     engine::SysRandom& shuffle) {
        return StageKernel::TrainMoney(bm, n, maxPer, diffPer, shuffle);
    }
    // The car money of the running bonus from the room class's pool; `resultMoney` becomes its sum.
    void BuildTrainMoney();
    // The car takes the next entry of the car money (0 past its end).
    void SetTrainMoney(Train& car);
    // The next car type and car of the pool; null (and an error) when the pool entry is off.
    engine::Ref<Train> TakeCar(int& type);
    void AddTrain();

    // --- Bound in the stage scene ---
    void Ev_FreeSpin();
    void FSMultiAppear();
    void FSResultAnim();
    void FreeSpinEn();
    void CloseJackpot();

    // --- Heard events ---
    void EvPlay_ChangeFS();
    void EvPlay_ImportFS();
    void Ev_FreeSpinEn();
    void EvNgBn_PlayBonusSt();
    void EvCa_PlayEn();

    // Routines without a caller in the game.
    engine::Routine DisableAnimator(engine::Ref<engine::Animator> ani);
    engine::Routine ImportBonus();

    [[nodiscard]] int Level() const;
    [[nodiscard]] bool PayPending() const { return payPending_; }

protected:
    void Awake() override;
    void OnDestroy() override;
    void OnApplicationQuit() override { isquitting = true; }

private:
    [[nodiscard]] PlotData* Row0() const;
    [[nodiscard]] Lib::UserStageClass* RoomClass();
    [[nodiscard]] bool StepMode() const;
    [[nodiscard]] int RoomClassIndex() const;
    void SetLevel(int level);
    void SetLevelValues(bool nstep, int index);
    void EndStepMode();
    void ShowCount();
    void ShowReady();
    void SetBonusHit();
    void ClearBonusHit();
    void ResetMissCounter();
    void SetFsPopup();
    void SetStep();
    void PlaySound(int clip, bool loop = false);
    void ReturnGuests();
    void ResetPool();
    void StationTrain();
    void PayRestored();
    // What the end of the train's payout count-up does: the big bonus, or the next level.
    void PayoutEnd();
    void Listen(bool on);
    engine::Animator* SpawnGuest(float x);
    engine::Routine Collect(std::vector<engine::Ref<engine::GameObject>> cells);
    engine::Routine Fly(engine::Vector3 from);
    engine::Routine StartWalk(engine::Ref<engine::Animator> guest);
    engine::Routine Walk(engine::Ref<engine::Animator> guest);
    engine::Routine TrainBonus();
    engine::Routine DelayedTrainBonus();
    engine::Routine WatchCar(engine::Ref<Train> car);
    engine::Routine Ride();
    engine::Routine BigBonusStart();
    engine::Routine NewTrain();

    Gen_Train::Plot genPlot_; // what a train-machine generator reads of this plot
    bool listening_ = false;
    bool payPending_ = false; // the train's payout count-up is the next one to end
    bool bigStarted_ = false; // the big bonus of this last-level train has started
    bool rideRunning_ = false;
};

// Registers Plot600 for scene descriptions.
void RegisterPlot600(engine::ComponentRegistry& r);

} // namespace Tarvo::StageScene_v2::Play
