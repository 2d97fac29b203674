#pragma once
// The settings groups of the game data document, read into the store's settings records, the live player
// and the server copy.

#include "game_server/game_data/GameDataReader.h"

namespace Tarvo::Lib {

class GlobalData;
class LocalHandler;

// Throws GameDataStop at the first bad value; what was read before stays applied.
void ReadGameDataOpt(const GameDataReader& opt, GlobalData& gd, LocalHandler& server);

} // namespace Tarvo::Lib
