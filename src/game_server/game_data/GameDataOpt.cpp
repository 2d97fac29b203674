// The settings groups of the game data ("opt"), in the document's order, with the rules derived from them.
// A group's keys overwrite only the fields they name, so a key a group lacks keeps the field's earlier
// value; only bigWin, stage and giftDown start their records afresh, so a key they lack holds its default.

#include "game_server/game_data/GameDataOpt.h"

#include <algorithm>
#include <climits>

#include "core/events/EventBag.h"
#include "core/store/GlobalData.h"
#include "core/util/UtilPrefs.h"
#include "core/util/UtilTime.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/object/GameObject.h"
#include "game_server/dispatcher/LocalHandler.h"
#include "game_server/game_data/ITopLayout.h"

namespace Tarvo::Lib {

namespace {

using Json = nlohmann::ordered_json;

// Rule 1: the VIP experience the copy's level needs; past the table the largest int.
void NextVipExp(GlobalData& gd, User& copy) {
    const int n = static_cast<int>(gd.vip.exp.size());
    const int level = copy.uExt.vLev;
    if (level < n && level >= 1) copy.uExt.vNExp = gd.vip.exp[static_cast<std::size_t>(level - 1)];
    else copy.uExt.vNExp = INT_MAX;
}

void ReadAnalytics(const GameDataReader& g, GlobalData& gd) {
    g.Value("sCnt", gd.sCnt);
    g.Value("nsCnt", gd.nsCnt);
    std::string url;
    if (g.Value("gameLog", url)) GlobalData::SetGamelogUrl(url);
    int port = 0;
    if (g.Value("gameLogPort", port)) GlobalData::SetGamelogPort(port);
}

void ReadCommon(const GameDataReader& g, CommonSetting& s) {
    g.Value("baseLevel", s.baseLevel);
    g.Value("lineSpacing", s.lineSpacing);
    g.Checked("topPlay", s.topPlay);
    g.Checked("topTime", s.topTime);
    g.Checked("iconPlay", s.iconPlay);
    g.Checked("iconTime", s.iconTime);
    g.Checked("bottomPlay", s.bottomPlay);
    g.Checked("bottomTime", s.bottomTime);
    g.Value("fadeout", s.fadeout);
}

void ReadAutoPopup(const GameDataReader& g, AutoPopupSetting& s) {
    g.Value("autoClose", s.autoClose);
    g.Value("autoCloseTi", s.autoCloseTi);
}

void ReadBigWin(const GameDataReader& g, BigwinSetting& s) {
    s = BigwinSetting{};
    g.Unchecked("rate", s.rate);
    g.Unchecked("coinRate", s.coinRate);
    g.Unchecked("coinCnt", s.coinCnt);
    g.Value("coinStartPosition", s.coinStartPosition);
    g.Value("coinEndPosition", s.coinEndPosition);
    g.Value("bigParticleRate", s.bigParticleRate);
    g.Value("bigParticleSpeed", s.bigParticleSpeed);
    g.Value("bigParticleAngle", s.bigParticleAngle);
    g.Value("megaParticleRate", s.megaParticleRate);
    g.Value("megaParticleSpeed", s.megaParticleSpeed);
    g.Value("megaParticleAngle", s.megaParticleAngle);
    g.Value("ultraParticleRate", s.ultraParticleRate);
    g.Value("ultraParticleSpeed", s.ultraParticleSpeed);
    g.Value("ultraParticleAngle", s.ultraParticleAngle);
    g.Value("shareTi", s.shareTi);
    g.Value("autoClose", s.autoClose);
    g.Value("autoCloseTi", s.autoCloseTi);
    g.Value("coinAniWait", s.coinAniWait);
    g.Unchecked("changeTime", s.changeTime);
    g.Unchecked("skipSoundTime", s.skipTime);
}

void ReadCollect(const GameDataReader& g, CollectSetting& s) {
    g.Value("ti", s.ti);
    g.Value("coin", s.coin);
    g.Value("changeTi", s.changeTi);
    g.Value("totalCnt", s.totalCnt);
}

void ReadVip(const GameDataReader& g, GlobalData& gd, LocalHandler& server) {
    g.Value("dailyPoint", gd.vip.dailyPoint);
    if (g.Unchecked("exp", gd.vip.exp)) NextVipExp(gd, server.usr);
    g.Unchecked("reward", gd.vip.reward);
}

void ReadCoin(const GameDataReader& g, GlobalData& gd, LocalHandler& server) {
    g.Checked("ui", gd.coin.ui);
    if (!g.Value("newUserCoin", gd.coin.newUserCoin)) return;
    const int coins = gd.coin.newUserCoin;
    if (gd.isFirst && gd.usr.uInfo.coin < coins) {
        gd.usr.uInfo.coin = coins;
        gd.topCoin = coins;
        server.usr.uInfo.coin = coins;
    }
}

void ReadBoost(const GameDataReader& g, GlobalData& gd, LocalHandler& server) {
    BoostSetting& s = gd.boost;
    User& live = gd.usr;
    User& copy = server.usr;
    g.Unchecked("ui_as", s.ui);
    g.Unchecked("rate", s.rate);
    g.Checked("useBoCnt", s.useBoCnt);
    g.Value("totalLev", s.totalLev);
    g.Value("totalLevExt", s.totalLevExt);
    g.Checked("lowBoPoint", s.lowBoPoint);
    g.Checked("lowBoPointTbm", s.lowBoPointTbm);
    if (g.Value("boFirstSize", s.boFirstSize) && gd.upgradeuser) {
        // Rule 3: points carried over from an older record keep the first step's share.
        if (live.uInfo.boPoint > 0) {
            const int m = live.uLoc.boMaxPoint;
            const std::int64_t kept = m - static_cast<std::int64_t>(m) * s.boFirstSize / 100;
            if (kept < live.uInfo.boPoint) live.uLoc.boPointFirst = static_cast<int>(live.uInfo.boPoint - kept);
        }
        live.uLoc.boIdx += 2;
    }
    if (g.Value("newBoPoint", s.newBoPoint)) {
        const int p = s.newBoPoint;
        if (gd.isFirst) {
            live.uInfo.boPoint = p;
            copy.uInfo.boPoint = p;
            live.uLoc.boMaxPoint = p;
            copy.uLoc.boMaxPoint = p;
            live.uLoc.boPointFirst = static_cast<int>(static_cast<std::int64_t>(p) * s.boFirstSize / 100);
        } else if (live.uLoc.boMaxPoint == 0) {
            live.uLoc.boMaxPoint = p;
            copy.uLoc.boMaxPoint = p;
        } else if (live.uLoc.boMaxPoint < live.uInfo.boPoint) {
            live.uLoc.boMaxPoint = live.uInfo.boPoint;
            copy.uLoc.boMaxPoint = live.uInfo.boPoint;
        }
    }
    g.Value("newBoMulti", s.newBoMulti);
    if (g.Value("newBoLevGap", s.newBolevGap) && gd.isFirst) {
        live.uExt.boLevGap = s.newBolevGap;
        copy.uExt.boLevGap = s.newBolevGap;
    }
    if (g.Has("stageIn")) {
        const GameDataReader in = g.Group("stageIn");
        in.Value("inCnt", s.stageIn.cnt);
        in.Value("dayCnt", s.stageIn.dayCnt);
        in.Value("first", s.stageIn.first);
    }
    g.Checked("buyStep", s.buyStep);
    g.Checked("buySubStep", s.buySubStep);
    g.Checked("boPLev", s.boPLev);
    g.Checked("boPMulti", s.boPMulti);
    g.Value("minBoPopCnt", s.minBoPopCnt);
}

// Rule 6: a bag the player lacks is made from the setting, and the copy given the same counts.
void MakeBag(std::optional<std::vector<int>>& live, std::optional<std::vector<int>>& copy,
             const std::vector<int>& from) {
    if (live) return;
    live = from;
    copy = from;
}

void ReadDailyWheel(const GameDataReader& g, GlobalData& gd, LocalHandler& server) {
    WheelSetting& s = gd.dailyWheel;
    g.Unchecked("coinSlot", s.coinSlot);
    g.Unchecked("selCnt", s.selCnt);
    g.Unchecked("coinSlotPos", s.coinSlotPos);
    if (g.Unchecked("initSelCnt", s.initSelCnt) && !gd.usr.uRef.dwSelCnt) {
        // The copy refers to the very bag of the player.
        gd.usr.uRef.dwSelCnt = s.initSelCnt;
        server.ShareSelCnt(LocalHandler::SelBag::dw);
    }
}

void ReadOwnBagWheel(const GameDataReader& g, WheelSetting& s, std::optional<std::vector<int>>& live,
                     LocalHandler& server, LocalHandler::SelBag bag) {
    g.Unchecked("coinSlot", s.coinSlot);
    if (g.Unchecked("selCnt", s.selCnt) && !live) {
        server.UnshareSelCnt(bag);
        MakeBag(live, server.SelCnt(bag), s.selCnt);
    }
    g.Unchecked("coinSlotPos", s.coinSlotPos);
}

void ReadLuckyBox(const GameDataReader& g, GlobalData& gd, LocalHandler& server) {
    g.Value("todayMaxCnt", gd.luckyBox.todayMaxCnt);
    g.Unchecked("selCnt", gd.luckyBox.selCnt);
    MakeBag(gd.usr.uRef.lbSelCnt, server.usr.uRef.lbSelCnt, gd.luckyBox.selCnt);
}

void ReadChip(const GameDataReader& g, GlobalData& gd, LocalHandler& server) {
    g.Value("dailyMax", gd.chip.dailyMax);
    g.Checked("gaugeCnt", gd.chip.gaugeCnt);
    if (g.Value("newUserChip", gd.chip.newUserChip) && gd.isFirst) {
        gd.usr.uExt.chip = gd.chip.newUserChip;
        server.usr.uExt.chip = gd.chip.newUserChip;
        gd.evTop_ChipChange = gd.chip.newUserChip;
        EventBag::Invoke(EnumEvent::EvTop_ChipChange);
    }
}

void ReadBet(const GameDataReader& g, GlobalData& gd) {
    g.Unchecked("rate", gd.bet.rate);
    // Rule 8: one last bet class per room class.
    if (!gd.usr.uLoc.lastBClass) gd.usr.uLoc.lastBClass = std::vector<int>(gd.bet.rate.size(), 0);
}

void ReadExp(const GameDataReader& g, GlobalData& gd) {
    g.Checked("rate", gd.exp.rate);
    // The level curves' factor; the title reads the same key of this group.
    g.Value("nextRate", gd.exp.nextRate);
}

void ReadStage(const GameDataReader& g, GlobalData& gd) {
    gd.stage = StageSetting{};
    g.Value("iconAniTi", gd.stage.iconAniTi);
    g.Value("unLockBuyCnt", gd.stage.unLockBuyCnt);
    int days = 0;
    if (g.Value("maintenanceDay", days)) {
        // Rule 9: a stage marked under maintenance on the device for long enough is open again.
        const std::int64_t today = UtilTime::DayLocal(0);
        bool changed = false;
        for (auto it = gd.maintenanceStage.begin(); it != gd.maintenanceStage.end();) {
            auto day = gd.maintenanceStageLocal.find(*it);
            if (day != gd.maintenanceStageLocal.end() && UtilTime::DayDiff(today, day->second) >= days) {
                gd.maintenanceStageLocal.erase(day);
                it = gd.maintenanceStage.erase(it);
                changed = true;
            } else {
                ++it;
            }
        }
        if (changed) {
            UtilPrefs::SetString(GlobalData::kMaintenanceKey, Json(gd.maintenanceStage).dump());
            Json local = Json::object();
            for (const auto& [sno, day] : gd.maintenanceStageLocal) local[std::to_string(sno)] = day;
            UtilPrefs::SetString(GlobalData::kMaintenanceLocalKey, local.dump());
        }
    }
    g.Value("toolTipTi", gd.stage.toolTipTi);
}

void ReadShop(const GameDataReader& g, ShopSetting& s) {
    g.Checked("adViewCnt", s.adViewCnt);
    g.Checked("chipChange", s.chipChange);
    g.Checked("coinFirst", s.coinFirst);
    g.Checked("boFirst", s.boFirst);
}

void ReadGiftDown(const GameDataReader& g, GlobalData& gd) {
    gd.dGift = DownGiftData{};
    g.Checked("daily", gd.dGift->daily);
    g.Checked("conn", gd.dGift->conn);
}

void ReadTimeOffer(const GameDataReader& g, GlobalData& gd) {
    TimeOfferSetting& s = gd.timeOffer;
    g.Checked("stDow", s.stDow);
    g.Value("stHour", s.stHour);
    g.Value("enHour", s.enHour);
    g.Value("keepHour", s.keepHour);
    // Rule 10: on an offer day, a running offer stays shown unless bought today; else one may start now.
    const engine::DateTime now = engine::Clock::LocalNow();
    if (std::find(s.stDow.begin(), s.stDow.end(), now.weekday) == s.stDow.end()) return;
    const std::int64_t nowSeconds = UtilTime::UnixTiLocal();
    const std::int64_t started = gd.usr.uLoc.timeOfferTime;
    const int startedHour = UtilTime::UnixTickToDateTime(started).hour;
    const bool running = startedHour >= s.stHour && startedHour < s.enHour &&
                         started + static_cast<std::int64_t>(s.keepHour) * 3600 > nowSeconds;
    if (running) {
        gd.timeOfferUse = gd.usr.uLoc.timeOfferBuyTime != UtilTime::DayLocal(0);
    } else if (now.hour >= s.stHour && now.hour < s.enHour) {
        gd.timeOfferUse = true;
        gd.timeOfferStart = true;
        gd.usr.uLoc.timeOfferTime = nowSeconds;
    }
}

void LayOutTop(GlobalData& gd) {
    engine::GameObject* top = gd.topObject.get();
    ITopLayout* layout = top ? top->GetComponent<ITopLayout>() : nullptr;
    if (!layout) {
        engine::Log::Warning("top layout error : uitop is null");
        return;
    }
    layout->EvTop_Layout();
}

} // namespace

void ReadGameDataOpt(const GameDataReader& opt, GlobalData& gd, LocalHandler& server) {
    auto group = [&opt](const char* key, auto&& read) {
        if (opt.Has(key)) read(opt.Group(key));
    };
    group("analytics", [&](const GameDataReader& g) { ReadAnalytics(g, gd); });
    opt.Record("reel", gd.reel);
    group("common", [&](const GameDataReader& g) { ReadCommon(g, gd.common); });
    group("fs", [&](const GameDataReader& g) { ReadAutoPopup(g, gd.fs); });
    group("bonus", [&](const GameDataReader& g) { ReadAutoPopup(g, gd.bonus); });
    group("bigWin", [&](const GameDataReader& g) { ReadBigWin(g, gd.bigWin); });
    opt.Record("levelUp", gd.levelUp);
    group("collect", [&](const GameDataReader& g) { ReadCollect(g, gd.collect); });
    opt.Record("netSync", gd.netSync);
    opt.Record("network", gd.network);
    opt.Record("noti", gd.noti);
    group("jp", [&](const GameDataReader& g) {
        g.Value("stackRate", gd.jpSetting.stackRate);
        g.Unchecked("baseCoin", gd.jpSetting.baseCoin);
    });
    group("roomClass", [&](const GameDataReader& g) { g.Unchecked("openLev", gd.roomClass.openLev); });
    group("vip", [&](const GameDataReader& g) { ReadVip(g, gd, server); });
    opt.Record("lotto", gd.lotto);
    opt.Record("goldLotto", gd.goldLotto);
    group("coin", [&](const GameDataReader& g) { ReadCoin(g, gd, server); });
    group("boost", [&](const GameDataReader& g) { ReadBoost(g, gd, server); });
    group("dailyWheel", [&](const GameDataReader& g) { ReadDailyWheel(g, gd, server); });
    group("goldWheel", [&](const GameDataReader& g) {
        ReadOwnBagWheel(g, gd.goldWheel, gd.usr.uRef.gwSelCnt, server, LocalHandler::SelBag::gw);
    });
    group("boostWheel", [&](const GameDataReader& g) {
        ReadOwnBagWheel(g, gd.boostWheel, gd.usr.uRef.bwSelCnt, server, LocalHandler::SelBag::bw);
    });
    group("luckyBox", [&](const GameDataReader& g) { ReadLuckyBox(g, gd, server); });
    group("chip", [&](const GameDataReader& g) { ReadChip(g, gd, server); });
    group("bet", [&](const GameDataReader& g) { ReadBet(g, gd); });
    group("exp", [&](const GameDataReader& g) { ReadExp(g, gd); });
    group("spin", [&](const GameDataReader& g) { g.Unchecked("autoSpinNum", gd.spin.autoSpinNum); });
    group("stage", [&](const GameDataReader& g) { ReadStage(g, gd); });
    opt.Record("social", gd.socialSetting);
    opt.Record("tutorial", gd.tutorial);
    group("shop", [&](const GameDataReader& g) { ReadShop(g, gd.shopSetting); });
    group("giftDown", [&](const GameDataReader& g) { ReadGiftDown(g, gd); });
    opt.Record("buyNow", gd.buyNow);
    group("timeOffer", [&](const GameDataReader& g) { ReadTimeOffer(g, gd); });
    opt.Record("evaluation", gd.evaluation);
    if (opt.Record("topLayout", gd.topLayout)) LayOutTop(gd);
    opt.Record("lobbyLayout", gd.lobbyLayout);
    opt.Record("bottomLayout", gd.bottomLayout);
}

} // namespace Tarvo::Lib
