#pragma once
// The enums of the stage rule records: what the reels, symbols, pays and the free-spin bonus of a stage
// are. Both engines keep the same members; the symbol roles of the generator are each engine's own.

#include <string_view>

#include "core/base/FlagWord.h"

namespace Tarvo::StageKernel {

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

// Names a grade in the map's messages ("Key already exists: Mini").
[[nodiscard]] inline std::string_view EnumMemberName(EnumJackpotGrade grade) {
    switch (grade) {
    case EnumJackpotGrade::None: return "None";
    case EnumJackpotGrade::Base: return "Base";
    case EnumJackpotGrade::Mini: return "Mini";
    case EnumJackpotGrade::Minor: return "Minor";
    case EnumJackpotGrade::Major: return "Major";
    case EnumJackpotGrade::Grand: return "Grand";
    case EnumJackpotGrade::Mega: return "Mega";
    case EnumJackpotGrade::Maxi: return "Maxi";
    }
    return {};
}

// The game's bit operators, found by argument for the rule records' flag words.
using Lib::HasFlag;
using Lib::operator|;
using Lib::operator&;
using Lib::operator~;
using Lib::operator|=;
using Lib::operator&=;

} // namespace Tarvo::StageKernel

namespace Tarvo::Lib {
template <>
struct IsFlagWord<StageKernel::EnumInitFlag> : std::true_type {};
template <>
struct IsFlagWord<StageKernel::EnumSymbolType> : std::true_type {};
} // namespace Tarvo::Lib
