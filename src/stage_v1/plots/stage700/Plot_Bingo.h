#pragma once
// The plot of stage 700 on this engine: a bingo card of N by N numbers beside the reels. A spin marks the
// cells whose number matches the symbol on the same window cell (number n by symbol 11 - n); a full row,
// column or diagonal pays the result at its end (coins kept for the card's close, experience at once, a
// letter of BONUS). A card with as many lines as it has lamps closes with its coins, and with a letter
// when one of its lines carried one; the fifth letter starts the stage's pick game. Each room class keeps
// its own card in the preferences; the stage state keeps only the two spin counters.
//
// Main thread only. A plot component of its own (no plot rows). Sources: the card, its draw, save and
// restore (Plot_Bingo.cpp); marking, results, the card's close, the bonus and the reveal
// (Plot_BingoSpin.cpp).

#include <deque>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/animation/Animator.h"
#include "engine/object/Component.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/object/Routine.h"
#include "engine/object/Transform.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Text.h"
#include "stage_kernel/plots/BingoCard.h"
#include "stage_v1/reels/highlight/Effect.h"

namespace engine {
class ComponentRegistry;
struct Sprite;
} // namespace engine
namespace Tarvo::Lib {
class GlobalData;
}
namespace Tarvo::StageScene {
class StageSceneData;
}

namespace Tarvo::StageScene::Play {

class Plot_Bingo : public engine::Component {
public:
    using Json = nlohmann::ordered_json;
    enum class BingoResult { None = 0, BONUS = 1, Boom = 2, Exp = 3, Coin = 4 };
    using BingoLine = StageKernel::Bingo::BingoLine;
    using BingoCell = StageKernel::Bingo::BingoCell<Effect>;

    // The card as the preferences keep it.
    struct Saved {
        std::vector<std::vector<int>> board;
        int bonuscount = 0;
        int failcount = 0;
        bool getbonus = false;
        std::vector<int> coinresult;
        std::vector<int> itemresults;
        bool finishAction = false;
        bool isbonus = false;
        int savedcoin = 0;
        std::vector<int> hitlines, hitcells;

        template <class S, class V>
        static void Fields(S& s, V& v) {
            v("board", s.board);
            v("bonuscount", s.bonuscount);
            v("failcount", s.failcount);
            v("getbonus", s.getbonus);
            v("coinresult", s.coinresult);
            v("itemresults", s.itemresults);
            v("finishAction", s.finishAction);
            v("isbonus", s.isbonus);
            v("savedcoin", s.savedcoin);
            v("hitlines", s.hitlines);
            v("hitcells", s.hitcells);
        }
    };
    // The plot's part of the stage state.
    struct SavedSpins {
        int spincount = 0;
        int bonusspincount = 0;

        template <class S, class V>
        static void Fields(S& s, V& v) {
            v("spincount", s.spincount);
            v("bonusspincount", s.bonusspincount);
        }
    };

    // --- Scene ---
    std::vector<engine::Ref<engine::SpriteRenderer>> numbers; // N x N, row by row
    std::vector<engine::Ref<Effect>> highlights;              // N x N, row by row
    std::vector<engine::Ref<Effect>> cellHighlights;          // by line id
    std::vector<std::vector<engine::Ref<engine::GameObject>>> circles;
    std::vector<engine::Ref<engine::GameObject>> horizLines, vertLines;
    engine::Ref<engine::GameObject> diaLineLeft, diaLineRight;
    std::vector<engine::Ref<engine::GameObject>> bonusTitle; // B, O, N, U, S
    std::vector<engine::Ref<engine::GameObject>> bingoCounts;
    std::vector<engine::Ref<engine::Text>> rightResults;
    std::vector<engine::Ref<engine::SpriteRenderer>> bottomResults;
    engine::Ref<engine::SpriteRenderer> diaLeftResult, diaRightResult;
    engine::Ref<engine::Text> diaLeftCoinResult, diaRightCoinResult;
    engine::Ref<engine::Animator> ment;
    std::vector<engine::Ref<engine::GameObject>> resultHit;         // by line id
    std::vector<engine::Ref<engine::GameObject>> resultCoinObjects; // by line id, entries may be empty
    engine::Ref<engine::GameObject> plotResult;
    engine::Ref<engine::Text> resultText;
    float rightResultCellWidth = 0, bottomResultCellWidth = 0, resultCellHeight = 0;

    // --- Card ---
    int column = 0, row = 0; // horizontal and vertical line objects: N
    std::vector<std::vector<int>> board;
    std::vector<BingoCell> cells; // N x row + column
    std::vector<BingoLine> lines; // by line id
    std::vector<int> coinResults;
    std::vector<BingoResult> itemResults;
    int bingoCount = 0, maxBingoCount = 0;
    int bonusCount = 0, failCount = 0;
    int savedCoin = 0;
    bool getBonus = false, isBonus = false, playPlot = false, finishAction = false, lineFinished = true;
    std::vector<int> hitCellIdxs, hitLineList;
    std::vector<int> bonusPositions;
    std::vector<engine::Ref<engine::GameObject>> resultObjects;
    // Rows of bet multipliers, one per horizontal line; a short or empty row counts its missing lines 0.
    std::vector<std::vector<float>> lineCoinReward{{0, 0, 0.1f, 0.2f, 0.3f}, {}, {}};
    int spinCount = 0, bonusSpinCount = 0;
    std::vector<int> currentHit, currentLine;
    std::deque<std::vector<int>> cellPool;
    std::string plotPref;
    engine::Ref<engine::Transform> expTarget;

    // --- Timing and names ---
    float readyTime = 0.5f, nextCheckInterval = 2, bonusCollectTime = 1, resultHighlightPlayTime = 2.5f,
          resultPopupWaitTime = 2, bonusResetTime = 2;
    std::string expString = "exp", effectPoolName = "expEffect", particleName = "collectEffect";

    engine::Ref<Lib::GlobalData> gData;
    engine::Ref<StageSceneData> sData;
    bool isquitting = false;

    // --- Card and state ---
    // The stage start-up's "Init": a fresh card unless a saved one waits for the restore.
    void Init();
    // Draws a new card and starts its reveal.
    void SetData();
    // The card into the preferences; `beforedraw`: a card just completed, saved with its counts as they
    // will be once it closes.
    void ExportPlot(bool beforedraw);
    [[nodiscard]] Json ExportJson(bool beforedraw) const;
    // Clears the card's marks and results; letters, fails and the drawn numbers stay.
    void ResetBingo();
    [[nodiscard]] std::vector<int> GetCellList();
    void RemoveCellList(std::vector<int> list);
    // The grade numbers of this card are cut to.
    [[nodiscard]] int Grade(const std::vector<float>& reward) const;

    // --- Heard events ---
    void EvRgPl_Action();
    void EvNgPl_Check();
    void EvNgPl_Bonus();
    void Ev_StopHighlight();
    void Ev_ResetPlot();
    void Ev_ImportPlot();
    void Ev_ExportPlot();
    void SetExternalData();

    // --- Spin and presentation ---
    void PlotAction();
    void GetResult(int lineId);
    engine::Routine PlotActionCor(std::vector<int> hitcells);
    engine::Routine Finish();
    engine::Routine CloseResult();
    engine::Routine BonusCor();
    engine::Routine ResetBonus();
    engine::Routine SetPlotScreen();
    engine::Routine PlayCellHighlight(engine::Ref<Effect> effect);
    engine::Routine CollectBonus(engine::Ref<engine::Transform> source, engine::Ref<engine::GameObject> target);
    engine::Routine CollectCor(engine::Ref<engine::Transform> origin, engine::Ref<engine::Transform> target);
    // Not started by the plot: the marking in one pass, each hit counted as found.
    engine::Routine PlotAction_old(std::vector<int> hitcells);

    [[nodiscard]] int LineCount() const { return 2 * column + 2; }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;
    void OnApplicationQuit() override { isquitting = true; }

private:
    void PlaySound(int clip);
    [[nodiscard]] const engine::Sprite* Image(const std::string& name) const;
    [[nodiscard]] const engine::Sprite* LetterImage(int count) const;
    [[nodiscard]] int Bet() const;
    void DrawDiagonal(int lineId, bool bonus, const engine::Sprite* letter, int grade);
    void Pay(int amount);
    void ProgressAdd(float share);
    [[nodiscard]] bool Held() const;

    bool listening_ = false;
    bool built_ = false;
};

// Registers Plot_Bingo for this engine's scene descriptions, under the engine's scope.
void RegisterPlot_Bingo(engine::ComponentRegistry& r);

} // namespace Tarvo::StageScene::Play
