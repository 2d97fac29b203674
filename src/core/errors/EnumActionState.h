#pragma once
// The steps the action watchdog can watch. Their names go into error reports, so both the values and the
// spelling are part of what the error collector reads. `None` marks a report that belongs to no step and is
// never watched.

#include <string_view>

namespace Tarvo::Lib {

enum class EnumActionState : int {
    None = 0,
    Profile = 1,
    FreeSpin = 2,
    SelectClass = 3,
    Popup_Close = 4,
    Engine_SpinStart = 5,
    SpinStop = 6,
    JackpotCoinPopup = 7,
    PlotAction = 8,
    CommonPopup = 9,
    Engine_NormalSpin = 10,
    Engine_FreeSpin = 11,
    Engine_Respin = 12,
    Engine_BonusGame = 13,
    Engine_TotalHighlight = 14,
    Engine_FreeSpinEnd = 15,
    Engine_CoinAni = 16,
    Engine_BonusGameEnd = 17,
    StageLoad = 18,
    Title_init = 19,
    Title_web = 20,
    Title_gameInfo = 21,
    Title_adBundle = 22,
    Title_iconBundle = 23,
    Title_lobbyBundle = 24,
    Title_lobbyload = 25,
    OnCrash = 26,
};

// The member's name; a value outside the list reads as its number, so a report never loses it.
[[nodiscard]] std::string_view EnumActionStateName(EnumActionState state);

} // namespace Tarvo::Lib
