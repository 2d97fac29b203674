#pragma once
// The kinds a pick-bonus game is built from: how its levels follow one another, what a level does with a
// tap, what a row of hidden rewards means, and the roll device a level may show. The levels read them as
// plain 32-bit values, so the numbers are those of the stage scenes.

namespace Tarvo::StageKernel::PickBonus {

enum class EnumBonusNextType : int { None = 0, Page = 1, Change = 2, Ani = 3, Repeat = 4 };

enum class EnumBonusLevelType : int { Select = 0, Fail = 1, Pair = 2, VS = 3, Select_Win = 4, Custom = 5 };

enum class EnumBonusSelectReward : int {
    OX = 0,
    Grade = 1,
    Coin = 2,
    Win = 3,
    Multi = 4,
    SelectCount = 5,
    BigBonus = 6,
    Count = 7,
    Find = 8,
    CountCoin = 9,
};

enum class EnumRollType : int { None = 0, Dice = 1, Wheel = 2 };

} // namespace Tarvo::StageKernel::PickBonus
