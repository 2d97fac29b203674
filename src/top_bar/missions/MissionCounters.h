#pragma once
// Which game events move a daily mission, by its id. A lobby mission (id up to 100000) counts one
// event of its own; a stage mission (stage number x 1000 + kind) counts the signals of its stage's
// features, or, without a counter of its own, the common counter of its kind. The same answer serves
// adding and removing a mission's listeners, so the two always pair.

#include <vector>

#include "core/events/EnumEvent.h"

namespace Tarvo::Top {

// What a counted event does to its mission.
enum class MissionCounter {
    LobbyIncrease,  // the lobby mission +1
    StageIncrease,  // the stage mission +1
    Ev_JumboRespin, // +1, only in stage 400
    Ev_JumboBonus,  // +1, only in stage 400
    IncreaseAmount, // + GlobalData.selectedIndex
    BigWinCheck,    // +1 when the last win was exactly a big win, in a stage
    MegaWinCheck,
    UltraWinCheck,
    Ev_FreeSpin, // +1 when free spins began by a scatter hit
};

struct MissionListener {
    Lib::EnumEvent event;
    MissionCounter counter;
    friend bool operator==(const MissionListener&, const MissionListener&) = default;
};

// Ids above this are stage missions.
inline constexpr int kStageMissionMin = 100000;

// The listeners of mission `mid`; `rClass` is the room class in force (spins of kind 80 count only in
// the third class). Empty for an id that never progresses.
[[nodiscard]] std::vector<MissionListener> MissionListeners(int mid, int rClass);

} // namespace Tarvo::Top
