#include "game_server/dispatcher/LocalCommon.h"

#include <stdexcept>

#include "core/store/GlobalData.h"
#include "core/util/UtilNet.h"
#include "game_server/dispatcher/LocalActFailure.h"
#include "game_server/dispatcher/LocalHandler.h"

namespace Tarvo::Lib {

User& LocalCommon::usr() const {
    LocalHandler* h = mainhandler.get();
    if (!h) throw std::runtime_error("stage act handler has no in-app server");
    return h->usr;
}

GlobalData& LocalCommon::gData() const {
    // Through the server: asking the store's singleton here would make a store where none runs.
    LocalHandler* h = mainhandler.get();
    if (!h) throw std::runtime_error("stage act handler has no in-app server");
    return h->gData();
}

void LocalCommon::Fail(const std::string& message) {
    msg.result = false;
    msg.data = message;
    errStr = message;
    throw LocalActFailure(message);
}

RoomData LocalCommon::GetRoomData() const {
    const User& u = usr();
    RoomData room;
    room.usr = {u.uInfo.uid};
    UsrVal val;
    val.uid = u.uInfo.uid;
    val.ch = 0;
    val.portrait = u.uExt.portrait;
    val.name = u.uExt.name;
    room.usrVal = {val};
    return room;
}

void LocalCommon::AddVExp(int& vLev, int& vExp, int addvexp, int vNext) const {
    const int top = static_cast<int>(gData().vip.exp.size()) + 1;
    std::int64_t exp = vExp;
    UtilNet::AddExp(vLev, exp, addvexp, vNext);
    vExp = static_cast<int>(exp);
    if (vLev > top) vLev = top;
}

} // namespace Tarvo::Lib
