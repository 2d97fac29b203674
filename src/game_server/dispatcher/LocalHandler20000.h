#pragma once
// A handler of the social room acts over the server's player copy: it takes the copy (the same record,
// never a further copy), the store and the server, and holds the room it is in. Nothing makes one yet,
// and it settles no act.

#include "game_server/dispatcher/LocalCommon.h"
#include "game_server/records/RoomRecords.h"

namespace Tarvo::Lib {

class LocalHandler;

class LocalHandler20000 : public LocalCommon {
public:
    RoomInfo rInfo;

    // Attaches to the server; from then on the player copy and the store are the server's.
    void Init(LocalHandler& handler);
};

} // namespace Tarvo::Lib
