#pragma once
// The lobby acts around stages and the profile: stage entry (21100), which makes sure the server holds
// its copy of the stage record and fetches the stage info (or, with no network, reads the stored copy);
// the chip unlock of a stage below the player's level (21200) and its removal once the level has caught
// up (21300); the portrait (22000) and the name (22200) mirrored into the copy.

#include <string>
#include <vector>

namespace Tarvo::Lib {

class GlobalData;
class LocalHandler;

// Fills the table entries of acts 21100, 21200, 21300, 22000 and 22200.
void SetStageEntryActs(LocalHandler& handler);

// The offline stage info file of a stage, under the persistent folder.
[[nodiscard]] std::string SdataFileName(int sno);

// The live record's chip-unlocked stages become exactly `locks`: the entries kept in their order, the
// new ones appended in the order given; the lobby refreshes its icon at once.
void ResetLobbyIcon(GlobalData& gd, const std::vector<int>& locks);

} // namespace Tarvo::Lib
