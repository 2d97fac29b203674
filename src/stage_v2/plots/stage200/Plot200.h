#pragma once
// The plot of stage 200: a baseball game between the player's home team and the visitors, played by the
// last reel. A baseball symbol on the last reel, in a row where a paying line crosses the reel before it,
// is a hit or an out for the side at bat; three outs change sides and the game ends in inning 3. A home
// win starts the stage's pick-bonus game; a loss or a draw pays a consolation and a new game begins.
// Row 0 of the plot component is the game row.
//
// The out weight of the last reel follows the score (a rubber band that keeps games close), and the
// last reel adds two pays: coins and, in free spins, line multipliers.
//
// Main thread only. Sources: the game (Plot200.cpp), tuning, out weighting and pays (Plot200Tuning.cpp).

#include <memory>
#include <vector>

#include "core/containers/ImageDictionary.h"
#include "core/containers/IntArray2D.h"
#include "engine/animation/AnimationClip.h"
#include "engine/animation/Animator.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/object/Routine.h"
#include "engine/object/Transform.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Text.h"
#include "stage_kernel/plots/BaseballGame.h"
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
namespace Tarvo::StageScene_v2::Bonus {
class BigBonusLevel;
}

namespace Tarvo::StageScene_v2::Play {

class Pay;
class Reel;

class Plot200 : public Plot_Base {
public:
    // The script's part of the saved plot state.
    struct Saved {
        std::vector<int> runner;
        int inning = 0;
        std::vector<int> homePoints, visitPoints;
        bool homeTurn = false;
        int outCount = 0;
        bool isBonus = false;

        template <class S, class V>
        static void Fields(S& s, V& v) {
            v("runner", s.runner);
            v("inning", s.inning);
            v("homePoints", s.homePoints);
            v("visitPoints", s.visitPoints);
            v("homeTurn", s.homeTurn);
            v("outCount", s.outCount);
            v("isBonus", s.isBonus);
        }
    };

    // Last-reel symbols.
    static constexpr int kCoin = 14, kHomeRun = 15, kOut = 16, kSingle = 17, kDouble = 18, kTriple = 19;
    static constexpr int kBoom = 20, kFirstMulti = 21, kLastMulti = 25;
    static constexpr int kLastInning = 3;

    using Renderers = std::vector<engine::Ref<engine::SpriteRenderer>>;

    // --- Fields, in declaration order ---
    engine::Ref<Lib::GlobalData> gData;
    engine::Ref<StageSceneData> sData;
    engine::Ref<Plot_Common> commonPlot;
    Lib::ImageDictionary imageDic;
    std::vector<Lib::IntArray2D> lineData;
    std::vector<int> lineList;
    int lastReelIndex = 4;
    bool exportReset = false;
    std::shared_ptr<const engine::AnimationClip> batterAppear, baseRun;
    int winBonusCount = 0;
    float loseRate = 0.5f, drawRate = 1.0f;
    engine::Ref<engine::GameObject> homeLight, visitorLight;
    std::vector<engine::Ref<engine::GameObject>> outLight;
    Renderers homeScore, visitorScore;
    engine::Ref<engine::SpriteRenderer> homeTotalScore, visitorTotalScore;
    engine::Ref<engine::SpriteRenderer> messageRenderer;
    engine::Ref<engine::Animator> messageAni;
    engine::Ref<engine::SpriteRenderer> turnRenderer;
    engine::Ref<engine::Animator> turnAni;
    Renderers runner;
    std::vector<engine::Ref<engine::Animator>> runnerAni;
    std::vector<engine::Ref<engine::Animator>> getScore;
    engine::Ref<engine::Transform> gaugeParent;
    int currentGetScoreIndex = 0;
    int scoreGap = 3, incOutCnt = 1, decOutCnt = 1, decOut9 = 1;
    int nScoreGap = 3, nIncOutCnt = 1, nDecOutCnt = 1, nDecOut9 = 2;
    std::vector<int> stInning{2, 2, 2, 2, 2, 2};
    float batterAppearTime = 0, baseRunTime = 0;
    engine::Sprite out1, out2, out3, homerun, defense, offense, winSprite, loseSprite, drawSprite, playBall;
    std::vector<engine::Sprite> multiSpr;
    std::vector<int> fsMulti;
    std::vector<engine::Ref<engine::GameObject>> winResult, loseResult, drawResult; // not read
    engine::Ref<Pay> payModule;
    engine::Ref<Reel> lastReel;
    engine::Ref<engine::Animator> coinAnim;
    engine::Ref<engine::Text> plotCoinText;
    std::vector<int> activeRunner;
    std::vector<int> runnerState;
    int currentBatter = 0;
    int outCount = 0;
    int totalHomeScore = 0, totalVisitorScore = 0;
    std::vector<int> homeScores = std::vector<int>(4, 0), visitScores = std::vector<int>(4, 0);
    int inningScore = 0;
    bool homeOffence = false;
    int currentInning = 0;
    bool isReady = false;
    bool isBonus = false;
    bool isBatterAppear = false;
    bool plotCompleted = false;
    std::vector<int> reel5Orig;
    int reel5DivOrig = 0;
    std::vector<std::vector<int>> winTableNormal, winTableNstep;
    std::vector<int> stStepInning;
    int stepInning = 2;
    std::vector<int> reelPosition, coinPosition;
    engine::Ref<Bonus::BigBonusLevel> bigBonus;
    static const int homeHash, runnerHash, appearHash, outHash, msgHash, congratsHash, importHash, idlestate;
    float waithalf = 0.5f;
    bool messageOn = false;
    bool isquitting = false;

    // --- Hooks of the plot component ---
    void InitPlot(Plot_Common& commonplot) override;
    void PlotCheck_Custom(PlotData& data) override;
    void PlotAction_Custom(PlotData& data) override;
    [[nodiscard]] bool PlotCondition_Custom() override;
    void SetExternal() override;
    [[nodiscard]] Json Export() override;
    // Bases a runner stands on: a saved list longer is forged.
    static constexpr std::size_t kBases = 4;
    [[nodiscard]] std::string ImportProblem(const Json& token) const override;
    void Import(const Json& token) override;
    engine::Routine ImportCor() override;
    [[nodiscard]] bool IsInitState() override;
    bool ResetPlot() override;
    engine::Routine PlotStart() override;
    engine::Routine MoveAction(PlotData&, int) override { co_return; }
    engine::Routine MoveBonus(PlotData&) override { co_return; }
    engine::Routine MoveComplete(PlotData& data) override;

    // --- Bound to the scene's animations ---
    void SetIsReady() { isReady = true; }
    void RunnerPosition(int poolid);
    void MessageDisappear() { messageOn = false; }
    void Coin(int slotidx);

    // --- The game ---
    void Run(int n);
    void Out();
    engine::Routine NextBatter(int bases);
    void BatterAppear();
    engine::Routine GetScore(int poolid, int bases);
    engine::Routine BatterOut();
    engine::Routine Change();
    engine::Routine Win();
    engine::Routine LoseOrDraw(bool draw);
    engine::Routine GetMoney(int money);
    engine::Routine ResetCor();
    static void SetScoreBoard(engine::SpriteRenderer* board, int score, const Lib::ImageDictionary& digits) {
        StageKernel::Baseball::SetScoreBoard(board, score, digits);
    }
    engine::Routine ScoreFadein(engine::Ref<engine::SpriteRenderer> board, bool blink);
    engine::Routine BlinkScore();
    // The consolation of a lost (false) or drawn (true) game: the rate x average bet x level factor.
    [[nodiscard]] int Consolation(bool draw) const;

    // --- Out weighting and pays ---
    void ChangeOutRate(bool outcheck);
    void EvNgPl_Check();
    void EvGn_ChangeData();
    void EvNgPa_GetPay();
    void MultiPay();
    void EvPl_HighlightAction();
    void EvPl_SetNewStep();
    void EvPl_SetNormalStep();

    // The figure's bases run (its "Base" integer).
    [[nodiscard]] int Bases(int poolid) const;

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void OnApplicationQuit() override { isquitting = true; }

private:
    [[nodiscard]] PlotData* Row0() const;
    void SetBases(int poolid, int bases);
    void SetLamps();
    [[nodiscard]] StageKernel::Baseball::Board View() const;
    void ClearField();
    void SendPlotAnalytics(const char* result);
    void SetStepRoomClass(int level);
    void EndStepMode();
    void SetMessage(const engine::Sprite& s, int trigger);
    void SetBanner();
    [[nodiscard]] bool PopupOpen() const;
    [[nodiscard]] static float StateLength(const engine::Animator* a);
    void ApplyStep(int step);
    // reelPosition from the spin's paying lines (lineList takes them).
    void TakePayingRows();
    void ListenTo(bool on);
    StageKernel::Baseball::RunnerBases bases_; // per runner figure, the bases it ran
    bool listening_ = false;
};

// Registers Plot200 for scene descriptions.
void RegisterPlot200(engine::ComponentRegistry& r);

} // namespace Tarvo::StageScene_v2::Play
