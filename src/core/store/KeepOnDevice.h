#pragma once
// The one door through which the game asks for the player's records to reach the device. The store is
// their one writer (the player, the selected stage's record and the stage list, in one transaction); every
// other part asks here, saying what it keeps. The write happens inside the call, so what follows (an
// upload of the same text, a scene change) sees it on disk.

namespace Tarvo::Lib {

class GlobalData;

enum class KeepWhat {
    // The player's records as they stand.
    Player,
    // The stage in play writes its state into its record first (Ev_SaveStateLocal), so the stage state and
    // the player's coins of the same moment go to the device in one transaction.
    StageAndPlayer,
};

// True once the write is on disk; false when it failed, or when there is no store or no loaded player
// (nothing is written then). The stage's state is asked for even without a store.
bool KeepOnDevice(GlobalData* store, KeepWhat what = KeepWhat::Player);
inline bool KeepOnDevice(GlobalData& store, KeepWhat what = KeepWhat::Player) { return KeepOnDevice(&store, what); }

} // namespace Tarvo::Lib
