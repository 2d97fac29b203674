#pragma once
// The rules of a big bonus that decide what it pays, apart from its screens: the try count and win
// steering it starts with, its picks, the ladder of shares of the bonus money, where its steering moves
// the big prize, and the try count it leaves. The big-bonus level and its game play them with their
// objects; the math simulator plays the same rules without.

#include <functional>
#include <vector>

namespace Tarvo::StageKernel::PickBonus {

// The try count and win steering a big-bonus game starts with.
struct BigBonusStart {
    int tryCount = 0;
    bool win = false;
};

// The try rule. Outside the N-step mode (`nStep` < 0) the try count is raised to the base count (never
// past `cap`, one less than the objects) and, with a fail limit (`failLimit`: the game has its fail
// counts), the win steering is off while the misses past the base count stay below `maxFailCount`; during
// the mode the try count is the mode's `bigCnt` and the bonus wins.
[[nodiscard]] BigBonusStart BigBonusTryRule(int tryCount, bool win, int base, int cap, int nStep, int bigCnt,
                                            bool failLimit, int maxFailCount);

// The picks of a big bonus: the try count, 1 for none, never more than the objects.
[[nodiscard]] int BigBonusPicks(int tryCount, int objects);
// The shares scaled so that the best `picks` of them pay at most the whole bonus money.
void ScaleBigShares(std::vector<float>& shares, int picks);
// The ladder: entry i the leading three digits of share i of the bonus money `bm`; at set-up an entry
// of 0 pays 1. Empty when there are fewer shares than entries.
[[nodiscard]] std::vector<int> BigBonusLadder(const std::vector<float>& shares, int entries, float bm, bool atSetUp);
// An amount as the ladder shows it, in the grade of the ladder's last entry (what a pick pays).
[[nodiscard]] int BigShownAmount(int amount, int lastEntry);
// The ladder as its objects show it, entry after entry.
void ShowBigLadder(std::vector<int>& ladder);

// The board the steering moves: the slot under each object and the big-prize column's value of each slot.
// The object that holds the big prize (the first whose slot has the column's top value), or -1.
[[nodiscard]] int BigPrizeObject(const std::vector<int>& slots, const std::vector<float>& values);
// The steered win: the big prize moves under `selected`; the object it came from (or `selected` when it
// was there already), or -1 when no slot holds it.
int SteerBigWin(std::vector<int>& slots, const std::vector<float>& values, int selected);
// The steered miss: a pick on the big prize trades it with an unpicked object whose slot holds nothing of
// the column (drawn with `draw(n)` among n); the object traded with, or -1 when the pick keeps its slot.
int SteerBigMiss(std::vector<int>& slots, const std::vector<float>& values, const std::vector<int>& picked,
                 int selected, const std::function<int(int)>& draw);

// The try count a miss leaves (outside the N-step mode): one more, never past `cap`.
[[nodiscard]] int BigTryAfterMiss(int tryCount, int cap);
// The try count the big prize leaves: the base count, never past the objects less one.
[[nodiscard]] int BigTryAfterWin(int base, int objects);

} // namespace Tarvo::StageKernel::PickBonus
