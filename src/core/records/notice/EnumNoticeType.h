#pragma once
// What a win notice announces.

namespace Tarvo::Lib {

enum class EnumNoticeType : int { Jackpot = 0, JackpotTime = 1, UltraWin = 2 };

} // namespace Tarvo::Lib
