#pragma once
// The flag word helpers for the stage's own enums: the game's bit operators live with the flag-word
// template, and these using-declarations let the stage's code find them by argument.

#include "core/base/FlagWord.h"

namespace Tarvo::StageScene_v2 {
using Lib::HasFlag;
using Lib::operator|;
using Lib::operator&;
using Lib::operator~;
using Lib::operator|=;
using Lib::operator&=;
} // namespace Tarvo::StageScene_v2
