#pragma once
// The plot of stage 200 for engine version 1: a baseball game that the last reel plays. The play symbol
// that lands on a played row of the last reel makes the batter hit (one to three bases, or a home run) or
// be out; runners advance and score for the side at bat; three outs change sides; the game is decided in
// inning 3. A home win grants the stage's pick game; a loss or a draw pays a share of the average bet and
// a new game starts. Beside the game the plot keeps the out weight of the last reel tuned to the score,
// pays coin symbols of the last reel and, in free spins, multiplier symbols.
//
// Its game lives in the preference "200_{room class}_plot"; the plot string carries the same for the
// stage's saved level. Main thread only.
//
// Sources: state, tuning, save, restore and reset (Plot_BaseBall.cpp), plays, runs, outs, reel tuning and
// pays (Plot_BaseBallPlay.cpp), game end, rewards and the bonus (Plot_BaseBallEnd.cpp), the scoreboard
// and the field (Plot_BaseBallView.cpp).

#include <memory>
#include <string>
#include <vector>

#include "core/containers/ImageDictionary.h"
#include "core/containers/IntArray2D.h"
#include "engine/animation/AnimationClip.h"
#include "engine/animation/Animator.h"
#include "engine/object/Component.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/object/Routine.h"
#include "engine/object/Transform.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Text.h"
#include "stage_kernel/plots/BaseballGame.h"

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

class Pay;
class Reel;

class Plot_BaseBall : public engine::Component {
public:
    // Last-reel symbols.
    static constexpr int kCoin = 14, kHomeRun = StageKernel::Baseball::kHomeRun, kOut = StageKernel::Baseball::kOut,
                         kSingle = StageKernel::Baseball::kSingle, kDouble = StageKernel::Baseball::kDouble,
                         kTriple = StageKernel::Baseball::kTriple;
    static constexpr int kFirstMulti = 21, kLastMulti = 24;
    static constexpr int kLastInning = StageKernel::Baseball::kLastInning;
    static constexpr int kOutReel = 4; // the reel whose out weight follows the score

    using Renderers = StageKernel::Baseball::Renderers;

    // --- Links and reel geometry ---
    engine::Ref<Lib::GlobalData> gData;
    engine::Ref<StageSceneData> sData;
    Lib::ImageDictionary imageDic;
    std::vector<Lib::IntArray2D> lineData;
    int lastReelIndex = 4;
    engine::Ref<Pay> payModule;
    engine::Ref<Reel> lastReel;

    // --- Game state ---
    std::vector<int> homeScores = std::vector<int>(4, 0), visitScores = std::vector<int>(4, 0);
    int currentInning = 1;
    bool homeOffence = false;
    int outCount = 0;
    int inningScore = 0;
    int totalHomeScore = 0, totalVisitorScore = 0;
    std::vector<int> activeRunner;
    std::vector<int> runnerState;
    int currentBatter = 0;
    bool isReady = false;
    bool isBonus = false;
    bool isBatterAppear = false;
    int spinCount = 0;
    std::vector<int> reelPosition, coinPosition;
    int stepInning = 2;
    bool isquitting = false;

    // --- Tuning ---
    float loseRate = 0.5f, drawRate = 1.0f;
    int scoreGap = 3, incOutCnt = 1, decOutCnt = 1, decOut9 = 1;
    std::vector<int> stInning{2, 2, 2, 2, 2, 2};
    std::vector<std::vector<int>> stStepInning;
    int nScoreGap = 3, nIncOutCnt = 1, nDecOutCnt = 1, nDecOut9 = 2;
    std::vector<int> reel5Orig;
    int reel5DivOrig = 0;

    // --- Scene-set values ---
    int winBonusCount = 0;
    std::shared_ptr<const engine::AnimationClip> batterAppear, baseRun;
    float batterAppearTime = 0, baseRunTime = 0;
    float waitHalf = 0.5f;

    // --- The scoreboard and the field ---
    Renderers homeScore, visitorScore;
    engine::Ref<engine::SpriteRenderer> homeTotalScore, visitorTotalScore;
    engine::Ref<engine::GameObject> homeLight, visitorLight;
    std::vector<engine::Ref<engine::GameObject>> outLight;
    engine::Ref<engine::SpriteRenderer> messageRenderer;
    engine::Ref<engine::Animator> messageAni;
    engine::Sprite out1, out2, out3, homerun, winSprite, loseSprite, drawSprite, playBall, offense, defense;
    engine::Ref<engine::SpriteRenderer> turnRenderer;
    engine::Ref<engine::Animator> turnAni;
    Renderers runner;
    std::vector<engine::Ref<engine::Animator>> runnerAni;
    std::vector<engine::Ref<engine::Animator>> getScore;
    int currentGetScoreIndex = 0;
    engine::Ref<engine::Animator> coinAnim;
    engine::Ref<engine::Text> plotCoinText;
    engine::Ref<engine::Transform> gaugeParent;

    static const int homeHash, baseHash, appearHash, outHash, msgHash, congratsHash, importHash, idleState;

    std::string plotPref;
    static constexpr const char* stepPref = "200_nstep";

    // --- State, saving and lifecycle ---
    void SetExternalData();
    void Init();
    void ExportPlot();
    void Ev_ExportPlot();
    void Ev_ImportPlot();
    void Ev_ResetPlot();
    void EventRegister();
    void EventUnRegister();
    engine::Routine ImportCor();
    engine::Routine ResetCor();
    engine::Routine RestartCor();

    // --- Plays, runs, outs and reel tuning ---
    void EvNgPa_GetPay();
    void MultiPay();
    void EvNgPl_Action();
    void EvNgPl_Check();
    void EvPl_HighlightAction();
    void Coin(int slotidx);
    void Run(int amount);
    void Out();
    engine::Routine GetScore(int runneridx, int baserun);
    // Bound to the runners' animation events.
    void RunnerPosition(int poolid);
    void SetIsReady() { isReady = true; }
    void ChangeOutRate(bool outcheck);

    // --- Game end, rewards and the bonus ---
    engine::Routine Win();
    engine::Routine Lose();
    engine::Routine Draw();
    engine::Routine GetMoney(int money);
    void EvNgPl_Bonus();
    engine::Routine BonusCor();
    // A loss (false) or a draw (true): the rate x (average total bet x the player's level), truncated.
    [[nodiscard]] int Consolation(bool draw) const;

    // --- The scoreboard and the field ---
    static void SetScoreBoard(engine::SpriteRenderer* board, int score, const Lib::ImageDictionary& digits) {
        StageKernel::Baseball::SetScoreBoard(board, score, digits);
    }
    void BatterAppear();
    engine::Routine GameStart();
    engine::Routine ScoreFadein(engine::Ref<engine::SpriteRenderer> rend, bool isblink);
    engine::Routine BlinkScore();
    engine::Routine BatterOut();
    engine::Routine NextBatter(int bases);
    engine::Routine Change();

    // The base a runner figure stands on or runs to (its "Base").
    [[nodiscard]] int Bases(int poolid) const { return bases_.Of(poolid); }
    // The half-inning index's inning and side.
    void ApplyHalfInning(int h);

protected:
    void Awake() override;
    void OnDestroy() override;
    void OnApplicationQuit() override { isquitting = true; }

private:
    [[nodiscard]] StageKernel::Baseball::Board View() const;
    void SetBases(int poolid, int bases);
    void SetMessage(const engine::Sprite& s, int trigger);
    void SetBanner();
    void PlotSound(int clip);
    void SendAnalytics(const char* result);
    void ClearGame();
    void StartFreshGame();
    void ResumeBonus();
    engine::Routine EndCor(bool draw);
    engine::Routine RestoreRunners();
    [[nodiscard]] int StartHalfInning() const;

    StageKernel::Baseball::RunnerBases bases_;
    bool listening_ = false;
    bool payHooked_ = false;
    bool warnedTables_ = false;
    bool importShareGiven_ = false; // the restore gave its share of the loading gauge
};

void RegisterPlot_BaseBall(engine::ComponentRegistry& r);

} // namespace Tarvo::StageScene::Play
