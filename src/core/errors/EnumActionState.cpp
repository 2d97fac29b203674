/*
 * Turns a step into its report text by table lookup, falling back to decimal digits.
 */
#include "core/errors/EnumActionState.h"

#include <array>
#include <string>

namespace Tarvo::Lib {

std::string_view EnumActionStateName(EnumActionState state) {
    // Indexed by enum value, so the order must match the enumerators: SpinStop is 6 and sits at
    // index 6.
    static constexpr std::array<std::string_view, 27> kNames = {
        "None",
        "Profile",
        "FreeSpin",
        "SelectClass",
        "Popup_Close",
        "Engine_SpinStart",
        "SpinStop",
        "JackpotCoinPopup",
        "PlotAction",
        "CommonPopup",
        "Engine_NormalSpin",
        "Engine_FreeSpin",
        "Engine_Respin",
        "Engine_BonusGame",
        "Engine_TotalHighlight",
        "Engine_FreeSpinEnd",
        "Engine_CoinAni",
        "Engine_BonusGameEnd",
        "StageLoad",
        "Title_init",
        "Title_web",
        "Title_gameInfo",
        "Title_adBundle",
        "Title_iconBundle",
        "Title_lobbyBundle",
        "Title_lobbyload",
        "OnCrash",
    };
    const int v = static_cast<int>(state);
    if (v >= 0 && v < static_cast<int>(kNames.size())) return kNames[static_cast<std::size_t>(v)];
    // An enum value printed as its number, as the runtime writes an unnamed one.
    thread_local std::string number;
    // The returned view points into this per-thread buffer, so the next unlisted value named on
    // the same thread invalidates it; 27 gives "27", -1 gives "-1".
    number = std::to_string(v);
    return number;
}

} // namespace Tarvo::Lib
