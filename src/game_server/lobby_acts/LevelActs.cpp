#include "game_server/lobby_acts/LevelActs.h"

#include <climits>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/events/ActId.h"
#include "core/events/EventBag.h"
#include "core/settings/VipSetting.h"
#include "core/store/GlobalData.h"
#include "core/text/TextFormat.h"
#include "game_server/dispatcher/LocalHandler.h"

namespace Tarvo::Lib {

namespace {

void F_23700(LocalHandler& h) {
    UserExt& ext = h.usr.uExt;
    const std::vector<int>& table = h.gData().vip.exp;
    // A level outside the table fails on the missing entry, with no message of its own.
    ext.vNExp = table.at(static_cast<std::size_t>(ext.vLev - 1));
    if (ext.vExp < ext.vNExp) {
        h.Fail(TextFormat::Format("vip level up failed. vExp {0}/{1}, vLev {2}", ext.vExp, ext.vNExp, ext.vLev));
    }
    ++ext.vLev;
    const auto next = static_cast<std::size_t>(ext.vLev - 1);
    if (next < table.size()) {
        ext.vExp -= ext.vNExp;
        ext.vNExp = table[next];
    } else {
        ext.vLev = static_cast<int>(table.size()) + 1;
        ext.vExp = 0;
        ext.vNExp = INT_MAX;
    }
    h.msg.data = F23700{ext.vLev, ext.vExp};
    h.msg.result = true;
}

void R23700(LocalHandler& h) {
    const F23700* reply = h.msg.Get<F23700>();
    if (!reply) return;
    GlobalData& gd = h.gData();
    gd.usr.uExt.vLev = reply->vLev;
    gd.usr.uExt.vExp = reply->vExp;
    gd.evTop_vExpChange = reply->vExp; // the new total
    EventBag::Trigger(EnumEvent::EvTop_VipChange);
    EventBag::Trigger(EnumEvent::EvNet_Usr);
}

void F_11200(LocalHandler& h) {
    UserInfo& info = h.usr.uInfo;
    if (info.exp < info.nExp) {
        h.Fail(TextFormat::Format("level up failed. exp {0}/{1}, lev {2}", info.exp, info.nExp, info.lev));
    }
    GlobalData& gd = h.gData();
    info.coin += gd.GetLevupReward(info.lev);
    ++info.lev;
    info.exp -= info.nExp;
    info.nExp = gd.GetNextExp(info.lev);
    if (h.handler10000) h.handler10000->F_11200();
    h.msg.data = F11200{info.coin, info.lev, info.exp, info.nExp};
    h.msg.result = true;
}

void R11200(LocalHandler& h) {
    const F11200* found = h.msg.Get<F11200>();
    if (!found) return;
    const F11200 reply = *found; // the stage's part may settle an act of its own
    GlobalData& gd = h.gData();
    UserInfo& info = gd.usr.uInfo;
    // Kept 64-bit: a reward of 2^31 coins or more counts up whole.
    const std::int64_t reward = reply.coin - info.coin;
    gd.evTop_CoinChange = static_cast<float>(reward);
    gd.coinAniMoney = reward;
    info.exp = reply.exp;
    info.lev = reply.lev;
    info.nExp = reply.nExp;
    if (h.handler10000) h.handler10000->R11200();
    EventBag::Trigger(EnumEvent::EvPop_LevelUp);
    EventBag::Trigger(EnumEvent::EvNet_Usr);
}

} // namespace

void SetLevelActs(LocalHandler& handler) {
    handler.SetLobbyAct(kActVipLevelUp, {&F_23700, &R23700});
    handler.SetLobbyAct(kActLevelUp, {&F_11200, &R11200});
}

} // namespace Tarvo::Lib
