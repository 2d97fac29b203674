// The stage level-up, boost spins and the bet-class change of both engines' stage act handlers.

#include <cmath>
#include <stdexcept>

#include "core/events/EventBag.h"
#include "core/records/analytics/BoAnalyticsData.h"
#include "core/records/stage/StageListData.h"
#include "core/settings/BetSetting.h"
#include "core/settings/BigwinSetting.h"
#include "core/settings/BoostSetting.h"
#include "core/settings/ExpSetting.h"
#include "core/store/GlobalData.h"
#include "core/text/TextFormat.h"
#include "game_server/dispatcher/LocalMath.h"
#include "game_server/stage_acts/StageActHandler.h"

namespace Tarvo::Lib {

namespace {

int At(const std::vector<std::vector<int>>& table, int row, int col) {
    return table.at(static_cast<std::size_t>(row)).at(static_cast<std::size_t>(col));
}

} // namespace

void StageActHandler::F_11400() {
    if (!uStage) throw std::runtime_error("no stage copy");
    StageInfoComm& c = uStage->comm.sInfo;
    if (c.exp <= c.nExp) {
        if (engine() == StageEngine::v1)
            Fail(TextFormat::Format("stage level up failed. exp {0}/{1}, lev {2}", c.exp, c.nExp, c.lev));
        Fail(TextFormat::Format("stage level up failed 1. exp {0}/{1}, lev {2} to {3}/{4} lev {5}", c.exp, c.nExp,
                                c.lev, c.exp, c.nExp, c.lev));
    }
    GlobalData& gd = gData();
    if (c.lev < gd.stageInfo.at(gd.selectSNo).maxLev) {
        c.lev += 1;
        c.exp -= c.nExp;
        c.nExp = gd.GetNextSExp(c.lev);
    }
    msg.result = true;
    msg.data = F11400{c.lev, c.exp, c.nExp, c.bEarn, c.wEarn};
}

void StageActHandler::R11400(const F11400& data) {
    StageInfoComm& live = LiveStage().comm.sInfo;
    live.lev = data.lev;
    live.exp = data.exp;
    live.nExp = data.nExp;
    live.bEarn = data.bEarn;
    live.wEarn = data.wEarn;
}

void StageActHandler::F_11600() {
    const RoomInfo& r = room();
    int& boCnt = usr().uExt.boCnt;
    boCnt -= At(gData().boost.useBoCnt, r.rClass, r.bClass);
    if (boCnt < 0) boCnt = 0;
    msg.result = true;
    msg.data = F11600{boCnt};
}

void StageActHandler::BoDetail(int stepchange) {
    if (SendBoDetail) SendBoDetail(stepchange);
    else gData().SendBoDetail(stepchange != 0);
}

void StageActHandler::R11600(const F11600& data) {
    GlobalData& gd = gData();
    const int old = gd.usr.uExt.boCnt;
    gd.usr.uExt.boCnt = data.boCnt;
    if (gd.usr.uExt.boCnt < 1) {
        // The bought run is used up: close it.
        StageHub().CheckBoostAnalytics();
        StageHub().IncreaseBoostLevel();
        BoDetail(0);
        gd.udpBoData.oldrc = -1;
        gd.udpBoData.oldSno = -1;
    }
    gd.evTop_BoostChange = static_cast<float>(old - data.boCnt);
    EventBag::Invoke(EnumEvent::EvTop_BoostChange);
}

void StageActHandler::F_11800(int bClass) {
    RoomInfo& r = room();
    r.bClass = bClass;
    try {
        const GlobalData& gd = gData();
        r.betRate = At(gd.bet.rate, r.rClass, bClass);
        r.bpRate = At(gd.boost.rate, r.rClass, bClass);
        r.spinExp = LocalMath::Mul(At(gd.exp.rate, r.rClass, bClass), r.lineExp, usr().uInfo.lev);
    } catch (const std::exception&) {
        Fail(TextFormat::Format("bClass change failed. sno {0}, rclass {1}, bclass {2}", r.sNo, r.rClass, bClass));
    }
    msg.result = true;
    msg.data = F11800{r.bClass, r.betRate, r.spinExp, r.bpRate};
}

void StageActHandler::R11800(const F11800& data) {
    GlobalData& gd = gData();
    const int rc = room().rClass;
    if (engine() == StageEngine::v2 && gd.usr.uExt.boCnt > 0) BoDetail(0);
    gd.currentBetRate = data.betRate;
    gd.currentBoostRate = data.bpRate;
    gd.currentExpRate = data.spinExp;
    HubSetBetLevel(data.bClass);
    if (!gd.selectedStage) throw std::runtime_error("no selected stage");
    gd.betMoney = static_cast<float>(LocalMath::Mul(gd.usr.uInfo.lev, gd.selectedStage->line, gd.currentBetRate));
    int unit = 1;
    for (int i = 0; i < rc; ++i) unit = LocalMath::Mul(unit, 10);
    gd.betLevel = LocalMath::RoundToInt(std::log2(static_cast<float>(gd.currentBetRate / unit)));
    const auto& multi = StageHub().boMultiTbl();
    StageHub().SetBoMulti(multi.at(static_cast<std::size_t>(rc)).at(static_cast<std::size_t>(gd.betLevel)));
    const std::vector<int>& rates = gd.bigWin.rate;
    const int index = static_cast<int>(rates.size()) - 1 - LiveStage().comm.sInfo.umb;
    StageHub().SetBmuCoin(
        LocalMath::Mul(StageHub().lineCount(), gd.currentBetRate, rates.at(static_cast<std::size_t>(index))));
    if (gd.usr.uExt.boCnt > 0) EventBag::Trigger(EnumEvent::EvPop_BoostNoti);
}

} // namespace Tarvo::Lib
