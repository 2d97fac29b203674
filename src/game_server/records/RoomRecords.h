#pragma once
// A machine room as the in-app server describes it: the players in it, and the stage act handler's own
// description of the room the player sits in.

#include <string>
#include <vector>

#include "core/records/user/UsrVal.h"

namespace Tarvo::Lib {

struct RoomData {
    std::vector<int> usr;       // the players' user ids
    std::vector<UsrVal> usrVal; // the players, in the same order
    friend bool operator==(const RoomData&, const RoomData&) = default;
};

// Built by the result of room in (act 10000); the bet-class change and the level-up keep its rates.
struct RoomInfo {
    int sNo = 0;
    std::string rNo;
    int rClass = 0;
    int bClass = 0;
    std::string rName;
    int betRate = 0;
    int spinExp = 0; // experience per spin
    int spinTbm = 0;
    int bpRate = 0; // boost points per spin
    int capacity = 0;
    int line = 0;    // the stage's line count
    int lineExp = 0; // experience per line, from the stage info
    friend bool operator==(const RoomInfo&, const RoomInfo&) = default;
};

} // namespace Tarvo::Lib
