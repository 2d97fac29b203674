// The player value set: one value of the player, or the room's pools back to their starting values. It
// runs only on a kind and value given with the act (SendWith): a raise of its act number through the
// store's fields (the older mission popup asks for its mission list that way) never reaches it.

#include <exception>
#include <stdexcept>

#include "core/events/ActId.h"
#include "core/store/GlobalData.h"
#include "game_server/dispatcher/LocalHandler.h"
#include "game_server/stage_acts/StageActHandler.h"

namespace Tarvo::Lib {

namespace {

std::int64_t At(const std::vector<std::int64_t>& v, int i) { return v.at(static_cast<std::size_t>(i)); }

} // namespace

void StageActHandler::F_14000(int ty, int val) {
    msg.act = kActValueSet;
    msg.result = true;
    try {
        User& u = usr();
        GlobalData& gd = gData();
        switch (ty) {
        case 0: u.uInfo.coin = val; break;
        case 1: u.uInfo.boPoint = val; break;
        case 2:
            u.uInfo.lev = val;
            u.uInfo.exp = 0;
            u.uInfo.nExp = gd.GetNextExp(val);
            break;
        case 3: u.uInfo.exp = val; break;
        case 4: RoomPart().sInfo.tbm = At(sRef.bonus.tbmFirst, gd.selectRClass); break;
        default: break;
        }
    } catch (const std::exception&) {
        // No message of its own; nothing is applied.
        msg.result = false;
        msg.data = std::monostate{};
        throw;
    }
    msg.data = F14000{ty, val};
}

void StageActHandler::R14000(const F14000& data) {
    GlobalData& gd = gData();
    UserInfo& live = gd.usr.uInfo;
    const int val = static_cast<int>(data.val);
    switch (data.ty) {
    case 0: live.coin = data.val; break;
    case 1: live.boPoint = val; break;
    case 2:
        // The live experience stays as it is.
        live.lev = val;
        live.nExp = gd.GetNextExp(val);
        break;
    case 3: live.exp = data.val; break;
    case 4: {
        const bool v2 = engine() == StageEngine::v2;
        const std::int64_t tbm = At(sRef.bonus.tbmFirst, gd.selectRClass);
        const std::int64_t tbm2 = v2 ? At(sRef.bonus.tbm2First, gd.selectRClass) : 0;
        StageInfo& pool = LiveRoomPart().sInfo;
        pool.tbm = tbm;
        if (v2) pool.tbm2 = tbm2;
        break;
    }
    default: break;
    }
}

} // namespace Tarvo::Lib
