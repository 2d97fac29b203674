#include "game_server/dispatcher/LocalCommon.h"

#include <cstddef>
#include <cstdint>
#include <stdexcept>

#include "core/settings/VipSetting.h"
#include "core/store/GlobalData.h"
#include "core/util/UtilNet.h"
#include "core/util/UtilNumber.h"
#include "game_server/dispatcher/LocalActFailure.h"
#include "game_server/dispatcher/LocalHandler.h"

namespace Tarvo::Lib {

std::vector<int> DrawWholeBag(const std::vector<std::vector<int>>& table, int step, engine::SysRandom& rnd) {
    if (step < 0 || static_cast<std::size_t>(step) >= table.size()) throw std::out_of_range("no such table row");
    const std::vector<int>& row = table[static_cast<std::size_t>(step)];
    std::vector<int> bag = row;
    const std::int64_t draws = UtilNumber::GetSum(row);
    std::vector<int> out;
    for (std::int64_t k = 0; k < draws; ++k) {
        const int pick = UtilNumber::SelCntPick(bag, row, &rnd, UtilNumber::Refill::CopyOverlap);
        if (pick < 0) break;
        out.push_back(pick);
    }
    return out;
}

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
