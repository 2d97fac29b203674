#pragma once
// The enums of the stage rule records: what the reels, symbols, pays and the free-spin bonus of an
// engine-v2 stage are.

#include "stage_v2/data/StageFlags.h"

namespace Tarvo::StageScene_v2 {

// Option bits of a stage.
enum class EnumInitFlag : int {
    None = 0,
    Base = 1,
    GaugeNS = 2,
    GaugeFS = 4,
    SaveMoney = 8,
    NoFS = 16, // the engine skips its free-spin set-up
    BonusFS = 32,
    SymbolOrder = 64,
    Plot = 128,
};

enum class EnumJackpotHitType : int { None = 0, Normal = 1, All = 2, Random = 3, Count = 4, Collect = 5 };

enum class EnumReelSpinType : int { None = 0, Normal = 1, Reverse = 2 };

enum class EnumBonusFSType : int {
    Normal = 0,
    DoubleMoney = 1,
    MultipleMoney = 2,
    AllWild = 3,
    AddSymbol = 4,
    MultiReel = 5,
    WildGauge = 6,
    WildAdd = 7,
    WildMulti = 8,
    Lock = 9,
    Expand = 10,
    ResultMulti = 11,
};

enum class EnumBonusGameType : int { Normal = 0, Multi = 1 };

enum class EnumJackpotGrade : int { None = 0, Base = 1, Mini = 2, Minor = 3, Major = 4, Grand = 5, Mega = 6, Maxi = 7 };

enum class EnumScatterType : int { FSCount = 0, FSMulti = 1, Bonus = 2, Select = 3 };

// Role bits of a symbol.
enum class EnumSymbolType : int {
    Normal = 0,
    Wild = 1,
    Scatter = 2,
    Jackpot = 4,
    Nudging = 8,
    Locking = 16,
    Collect = 32,
    Change = 64,
    Expand = 128,
    Empty = 256,
    Bonus = 1024,
};

enum class EnumSymbolHitType : int { Normal = 0, Sequence = 1, Count = 2, Horizontal = 3, Reverse = 4 };

// The symbol-role options of the generator; their members belong with the generator's options.
enum class EnumSymbolRole : int;

} // namespace Tarvo::StageScene_v2

namespace Tarvo::Lib {
template <>
struct IsFlagWord<StageScene_v2::EnumInitFlag> : std::true_type {};
template <>
struct IsFlagWord<StageScene_v2::EnumSymbolType> : std::true_type {};
} // namespace Tarvo::Lib
