#pragma once
// The sound type codes: a part that wants a sound writes one into SoundManager::type() and raises
// EvSn_Play or EvSn_Stop. Values are fixed; every part of the game names its sounds by them.

#include <cstdint>
#include <string>

namespace Tarvo::Lib {

enum class PlayType : std::int32_t {
    None = 0,
    BGM_Main = 1,
    BGM_FS = 2,
    BGM_BonusStart = 3,
    BGM_Bonus = 4,
    BGM_BonusEnd = 5,
    BGM_Lobby = 6,
    BGM_BigWin = 7,
    BGM_MegaWin = 8,
    BGM_UltraWin = 9,
    BGM_WinEnd = 10,
    Sound_Bonus = 128,
    Sound_Plot = 129,
    Sound_Select = 130,
    Sound_Symbol = 131,
    Sound_5ofKind = 132,
    Sound_ReelStop = 133,
    Sound_Hit = 134,
    Sound_CoinGet = 135,
    Sound_EffectReel = 136,
    Sound_LevelUp = 137,
    Sound_Wheel = 138,
    Sound_WheelStop = 139,
    Sound_ChipGet = 140,
    Sound_CoinCount = 141,
};

// The member's name ("BGM_Main"); a value without a member as its number.
[[nodiscard]] std::string PlayTypeName(PlayType type);

} // namespace Tarvo::Lib
