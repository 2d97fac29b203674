#pragma once
// What both engines' baseball plots do alike: the half-inning index split into inning and side, the rows
// of the last reel that the played lines reach, the runs of a side, the out weight of the last reel that
// follows the score, and the scoreboard's view (digits, cells that fade in and blink, lamps, the restored
// board and the cleared one) and the runners' bases. Each engine keeps its own game flow and its own
// tables; these take what they read as arguments. Main thread only.

#include <functional>
#include <vector>

#include "core/containers/ImageDictionary.h"
#include "core/containers/IntArray2D.h"
#include "engine/animation/Animator.h"
#include "engine/base/Math.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/object/Routine.h"
#include "engine/render/SpriteRenderer.h"

namespace Tarvo::Lib {
class GlobalData;
}

namespace Tarvo::StageKernel::Baseball {

inline constexpr int kLastInning = 3; // the game is decided in this inning
inline constexpr int kInnings = kLastInning + 1;

// The play symbols of the last reel.
inline constexpr int kHomeRun = 15, kOut = 16, kSingle = 17, kDouble = 18, kTriple = 19;

// The bases a play symbol's hit runs (4 for a home run), 0 for the out, -1 for any other symbol.
[[nodiscard]] int BasesOf(int symbol);

// The half-inning index h: inning h / 2, the home side at bat when h is odd.
struct HalfInning {
    int inning = 1;
    bool homeBats = false;
};
[[nodiscard]] HalfInning Split(int h);

// The rows that the played lines have on `reel`, each once, in the order of the lines; a line past the
// table is left out and a reel past a line's length reads as row 0.
[[nodiscard]] std::vector<int> PayingRows(const std::vector<Lib::IntArray2D>& lines, const std::vector<int>& played,
                                          int reel);

// How many of `rows` show `symbol` in the reel's cells (a row past the cells shows nothing).
[[nodiscard]] int RowsShowing(const std::vector<int>& rows, const std::vector<int>& cells, int symbol);

// The runs of innings 0 to `last`.
[[nodiscard]] int Runs(const std::vector<int>& perInning, int last);

// The out weight's tuning: the lead from which it moves, how much per run of lead and of trail, and how
// much each out already made takes off in the home half of the last inning.
struct OutRule {
    int gap = 3, inc = 1, dec = 1, dec9 = 1;
};

// The game as the out weight reads it.
struct OutScore {
    int outs = 0; // with the coming out counted when the weight is for the next play
    int inning = 0;
    bool homeBats = false;
    int homeTotal = 0, visitorTotal = 0;
};

struct OutWeight {
    int weight = 0;           // the out symbol's new weight
    int shift = 0;            // what the reel's total weight moves by
    bool sideRetires = false; // the outs end the half-inning: the weight is for the side coming up
};

// A batting side that leads by the gap or more meets more outs, one that trails by it fewer, and in the
// home half of the last inning every out made lowers the weight; the weight never goes below 0.
[[nodiscard]] OutWeight WeighOut(int baseWeight, const OutRule& rule, OutScore score);

// ----- The scoreboard -----

// The cell shows `score`'s last digit; its first child, the tens digit, shows above 9 and hides below.
void SetScoreBoard(engine::SpriteRenderer* board, int score, const Lib::ImageDictionary& digits);

// The cell and its tens digit take `c`.
void TintCell(engine::SpriteRenderer* cell, engine::Color c);

// The cell of the half-inning in play is marked by its blue at 0.
inline constexpr engine::Color kMarked{1, 1, 0, 1};

// The cell fades in from clear white to white in half a second.
engine::Routine FadeInCell(engine::Ref<engine::SpriteRenderer> cell);

// The cell's blue falls and rises until `batterUp` answers true (a popup holds it between cycles); then
// the cell and its tens digit stay marked.
engine::Routine BlinkCell(engine::Ref<engine::SpriteRenderer> cell, std::function<bool()> batterUp,
                          engine::Ref<Lib::GlobalData> gd);

using Renderers = std::vector<engine::Ref<engine::SpriteRenderer>>;
using Objects = std::vector<engine::Ref<engine::GameObject>>;

// The board's parts as a plot holds them.
struct Board {
    const Renderers& home;
    const Renderers& visitor;
    engine::SpriteRenderer* homeTotal = nullptr;
    engine::SpriteRenderer* visitorTotal = nullptr;
    engine::GameObject* homeLight = nullptr;
    engine::GameObject* visitorLight = nullptr;
    const Objects& outLight;
    const Lib::ImageDictionary& digits;
};

// The lamp of the side at bat lit, the other and every out lamp off.
void LightSide(const Board& b, bool homeBats);

// A restored game on the board: every cell holds its runs and shows up to the half-inning in play (that
// one marked), both totals, the side's lamp and the outs made.
void ShowRestoredBoard(const Board& b, const std::vector<int>& homeRuns, const std::vector<int>& visitorRuns,
                       int inning, bool homeBats, int homeTotal, int visitorTotal, int outs);

// Every cell at 0 and hidden, every lamp off, both totals at 0.
void ClearBoard(const Board& b);

// The new half-inning's cells after a side change: the one just played turns white, the new one shows 0.
// Answers the new one, which fades in and blinks.
engine::SpriteRenderer* TurnCells(const Board& b, int inning, bool homeBats);

// The game's opening: `playBall` shows its message, which plays twice its length, then `banner` shows the
// side's turn, which plays its length; an open popup holds each.
engine::Routine OpenGame(engine::Ref<engine::Animator> message, engine::Ref<engine::Animator> turn,
                         std::function<void()> playBall, std::function<void()> banner);

// ----- The runners -----

// A runner figure shown in the colours of the side at bat.
void ShowRunner(engine::Animator* a, engine::SpriteRenderer* figure, const Lib::ImageDictionary& pictures,
                bool homeBats);

// The base each runner figure stands on or runs to, kept beside its animator's "Base".
class RunnerBases {
public:
    void Reset(std::size_t figures) { bases_.assign(figures, 0); }
    [[nodiscard]] int Of(int poolid) const;
    void Set(int poolid, int bases, engine::Animator* a);

private:
    std::vector<int> bases_;
};

} // namespace Tarvo::StageKernel::Baseball
