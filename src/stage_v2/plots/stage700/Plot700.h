#pragma once
// The plot of stage 700: a bingo card laid over the reel window. Each cell holds a number from 1 to 9; a
// spin marks every cell whose window symbol is 11 minus its number. A full row, column or diagonal is a
// bingo and pays the result printed at its end (coins, experience or a letter of BONUS). A card with as
// many bingos as it has lamps is finished: its coins show on a panel, a card with a BONUS line earns the
// next letter, and the fifth letter starts the stage's big bonus pick game. The script also hands the
// free-spin pay rule its per-spin multipliers.
//
// Main thread only. Sources: the card, marking, tuning and save (Plot700.cpp), results, letters and the
// bonus (Plot700Results.cpp).

#include <deque>
#include <string>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/base/Random.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/object/Routine.h"
#include "engine/object/Transform.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Text.h"
#include "stage_kernel/plots/BingoCard.h"
#include "stage_v2/plots/framework/PlotSaved.h"
#include "stage_v2/plots/framework/Plot_Base.h"
#include "stage_v2/reels/highlight/Effect.h"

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

class Pay_FSMultiPerSpin;

class Plot700 : public Plot_Base {
public:
    enum class BingoResult { None = 0, BONUS = 1, Boom = 2, Exp = 3, Coin = 4 };

    // The script's part of the saved plot state.
    struct Saved {
        int bonusspincount = 0;
        std::vector<std::vector<int>> board;
        int bonuscount = 0;
        int failcount = 0;
        bool getbonus = false;
        std::vector<WideFloat> coinresult;
        std::vector<int> itemresults;
        bool finishAction = false;
        int savedcoin = 0;
        std::vector<int> hitlines, hitcells;

        template <class S, class V>
        static void Fields(S& s, V& v) {
            v("bonusspincount", s.bonusspincount);
            v("board", s.board);
            v("bonuscount", s.bonuscount);
            v("failcount", s.failcount);
            v("getbonus", s.getbonus);
            v("coinresult", s.coinresult);
            v("itemresults", s.itemresults);
            v("finishAction", s.finishAction);
            v("savedcoin", s.savedcoin);
            v("hitlines", s.hitlines);
            v("hitcells", s.hitcells);
        }
    };

    using BingoLine = StageKernel::Bingo::BingoLine;
    using BingoCell = StageKernel::Bingo::BingoCell<Effect>;

    // --- Fields ---
    engine::Ref<Lib::GlobalData> gData;
    engine::Ref<StageSceneData> sData;
    engine::Ref<Plot_Common> commonPlot;
    std::vector<std::vector<int>> board; // [card row][card column], 1 to 9
    std::vector<engine::Ref<engine::SpriteRenderer>> numbers;
    std::vector<engine::Ref<Effect>> highlights;
    std::vector<engine::Ref<Effect>> cellHighlights; // per line id
    float rightResultCellWidth = 0, bottomResultCellWidth = 0, resultCellHeight = 0;
    std::vector<std::vector<engine::Ref<engine::GameObject>>> circles;
    std::vector<engine::Ref<engine::GameObject>> horizLines, vertLines;
    engine::Ref<engine::GameObject> diaLineLeft, diaLineRight;
    std::vector<engine::Ref<engine::GameObject>> bonusTitle;
    std::vector<engine::Ref<engine::GameObject>> bingoCounts;
    std::vector<engine::Ref<engine::Text>> rightResults;
    std::vector<engine::Ref<engine::GameObject>> rightCoinResults; // per line id
    std::vector<engine::Ref<engine::SpriteRenderer>> bottomResults;
    engine::Ref<engine::Text> diaLeftCoinResult, diaRightCoinResult;
    engine::Ref<engine::SpriteRenderer> diaLeftResult, diaRightResult;
    engine::Ref<engine::Animator> ment;
    std::vector<engine::Ref<engine::GameObject>> resultHit;         // per line id
    std::vector<engine::Ref<engine::GameObject>> resultCoinObjects; // per line id, entries may be empty
    engine::Ref<engine::GameObject> plotResult;
    engine::Ref<engine::Text> resultText;
    engine::Ref<engine::Transform> expEffectTarget;
    std::vector<float> coinResults;
    int maxDiaCoin = 5;
    std::vector<BingoResult> itemResults;
    int bingoCount = 0;
    int maxBingoCount = 0;
    int bonusCount = 0;
    int failCount = 0;
    int row = 0, column = 0;
    std::vector<int> currentHit;        // cells marked by the running card action, not yet drawn
    std::vector<int> currentHitChecked; // of those, the ones already drawn
    std::vector<int> currentLine;       // lines completed by the running card action
    std::deque<std::vector<int>> cellPool;
    std::deque<std::vector<int>> cellQueue; // not used
    std::vector<int> hitCellIdxs;
    std::vector<BingoCell> cells; // N x card row + card column
    std::vector<BingoLine> lines; // by line id
    std::vector<int> hitLineList;
    int savedCoin = 0;
    std::vector<BingoResult> saveItem;
    std::vector<int> bonusPositions;
    std::vector<engine::Ref<engine::GameObject>> resultObjects;
    std::vector<float> lineCoinReward{0, 0, 0.1f, 0.2f, 0.3f};
    int lineExpReward = 0;
    std::vector<int> lineBonusReward{4, 4, 4, 4, 4};
    bool getBonus = false;
    bool playPlot = false;
    bool finishAction = false;
    bool lineFinished = true;
    float readyTime = 0.5f;
    float nextCheckInterval = 2;
    float bonusCollectTime = 1;
    float resultHighlightPlayTime = 2.5f;
    float resultPopupWaitTime = 2;
    float bonusResetTime = 2;
    engine::Ref<Pay_FSMultiPerSpin> fsPay;
    std::vector<engine::Sprite> fsMultiSpr;
    std::vector<engine::Ref<engine::SpriteRenderer>> fsMultiRenderer;
    std::vector<int> fsMulti;
    std::string plotPref;
    std::string expString = "exp", coinString = "coin";
    std::string effectPoolName = "expEffect", particleName = "collectEffect";
    float waithalf = 0.5f, waitsec = 1, waitcoin = 2;
    Json o = Json::object();
    bool beforedraw = false;
    int bonusSpinCount = 0;
    bool isquitting = false;

    // --- Hooks of the plot component ---
    void InitPlot(Plot_Common& commonplot) override;
    void PlotCheck_Custom(PlotData& data) override;
    void PlotAction_Custom(PlotData& data) override;
    [[nodiscard]] bool PlotCondition_Custom() override { return true; }
    void SetExternal() override;
    [[nodiscard]] Json Export() override;
    [[nodiscard]] Saved SavedNow() const;
    [[nodiscard]] std::string ImportProblem(const Json& token) const override;
    void Import(const Json& token) override;
    engine::Routine ImportCor() override;
    [[nodiscard]] bool IsInitState() override { return false; }
    bool ResetPlot() override;
    engine::Routine PlotStart() override;
    engine::Routine MoveComplete(PlotData& data) override;
    engine::Routine MoveBonus(PlotData& data) override;

    // --- Other operations ---
    // The "Init" message of the stage start-up: sizes the highlights and builds the cells and lines.
    void Init();
    void EvEp_StopHighlight();
    // Takes the result of one completed line.
    void GetResult(int lineid);
    // Counts a text from 0 to `val` over one second (nothing of the game calls it).
    engine::Routine ChangeNumber(engine::Ref<engine::Text> text, int val);

    // --- Rules (public for the scenes and the tests) ---
    // Numbers, rows, forced BONUS positions and line results of a new card; the card's showing is not started.
    void DealCard();
    // The cells a window marks: not yet marked, not already queued.
    [[nodiscard]] std::vector<int> CellsToMark() const;
    // Marks the cells and counts the bingos they complete (the card action's rules, before any drawing).
    void MarkCells(const std::vector<int>& cellidx);
    // Coins of a coin line of factor `factor`: the integer of factor x average bet x player level, its last
    // digit cut from 100 on.
    [[nodiscard]] int CoinAmount(float factor) const;
    // Hides the card: numbers, marks, strokes, results, lamps; the bingo count back to 0.
    void ClearCard();
    [[nodiscard]] int LineCount() const { return 2 * row + 2; }
    [[nodiscard]] int LeftDiagonal() const { return 2 * row; }
    [[nodiscard]] int RightDiagonal() const { return 2 * row + 1; }

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void OnApplicationQuit() override { isquitting = true; }

private:
    [[nodiscard]] PlotData* Row0() const;
    [[nodiscard]] bool StepMode() const;
    void BuildCard();
    void SetStop(bool stop);
    void SaveLocal();
    void PlaySound(int clip);
    [[nodiscard]] const engine::Sprite* Image(const std::string& name) const;
    [[nodiscard]] engine::SpriteRenderer* ResultPicture(int lineid) const;
    void ShowResult(int lineid);
    void ShowLetters();
    engine::Routine ShowCard();
    engine::Routine CardAction(std::vector<int> cellidx);
    engine::Routine CoinResult(int lineid);
    engine::Routine ExpResult(int lineid);
    engine::Routine BonusLetterFlight(int lineid);
    engine::Routine Finish();
    engine::Routine ClosePanel();
    engine::Routine ResetLetters();
    engine::Routine StopLater(engine::Ref<Effect> e, float after);
    void HoldSpins();
    void ReleaseSpins();
    engine::Routine KeepSpinsHeld();
    void KeepSpinHeld();

    bool listening_ = false;
    bool holdingSpins_ = false;
};

// Registers Plot700 for scene descriptions.
void RegisterPlot700(engine::ComponentRegistry& r);

} // namespace Tarvo::StageScene_v2::Play
