// The settings groups of the game data ("opt"), in the document's order, with the rules derived from them.
// A group's keys overwrite only the fields they name, so a key a group lacks keeps the field's earlier
// value; only bigWin, stage and giftDown start their records afresh, so a key they lack holds its default.

#include "game_server/game_data/GameDataOpt.h"

#include <algorithm>
#include <climits>

#include "core/containers/TipSprite.h"
#include "core/events/EventBag.h"
#include "core/records/reward/DownGiftData.h"
#include "core/settings/AutoPopupSetting.h"
#include "core/settings/BetSetting.h"
#include "core/settings/BigwinSetting.h"
#include "core/settings/BoostSetting.h"
#include "core/settings/ChipSetting.h"
#include "core/settings/CoinSetting.h"
#include "core/settings/CollectSetting.h"
#include "core/settings/CommonSetting.h"
#include "core/settings/ExpSetting.h"
#include "core/settings/JPSetting.h"
#include "core/settings/LevelUpSetting.h"
#include "core/settings/LuckyBoxSetting.h"
#include "core/settings/NetSyncSetting.h"
#include "core/settings/ReelSetting.h"
#include "core/settings/RoomClassSetting.h"
#include "core/settings/ShopSetting.h"
#include "core/settings/SpinSetting.h"
#include "core/settings/StageSetting.h"
#include "core/settings/VipSetting.h"
#include "core/settings/WheelSetting.h"
#include "core/store/GlobalData.h"
#include "core/store/GlobalDataRecords.h"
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

void ReadBigWin(const GameDataReader& g, BigwinSetting& s) {
    s = BigwinSetting{};
    GameDataFields f(g, s);
    // The document's order: the share wait before the closing.
    f.Through(s.ultraParticleAngle);
    f.Read(s.shareTi);
    f.Rest();
}

void ReadVip(const GameDataReader& g, GlobalData& gd, LocalHandler& server) {
    VipSetting& s = gd.vip;
    GameDataFields f(g, s);
    f.Read(s.dailyPoint);
    if (f.Read(s.exp)) NextVipExp(gd, server.usr);
    f.Rest();
}

void ReadCoin(const GameDataReader& g, GlobalData& gd, LocalHandler& server) {
    CoinSetting& s = gd.coin;
    GameDataFields f(g, s);
    f.Read(s.ui);
    if (!f.Read(s.newUserCoin)) return;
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
    GameDataFields f(g, s);
    // The first step's share is read before the points that use it.
    f.Through(s.lowBoPointTbm);
    if (f.Read(s.boFirstSize) && gd.upgradeuser) {
        // Rule 3: points carried over from an older record keep the first step's share.
        if (live.uInfo.boPoint > 0) {
            const int m = live.uLoc.boMaxPoint;
            const std::int64_t kept = m - static_cast<std::int64_t>(m) * s.boFirstSize / 100;
            if (kept < live.uInfo.boPoint) live.uLoc.boPointFirst = static_cast<int>(live.uInfo.boPoint - kept);
        }
        live.uLoc.boIdx += 2;
    }
    if (f.Read(s.newBoPoint)) {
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
    f.Read(s.newBoMulti);
    if (f.Read(s.newBolevGap) && gd.isFirst) {
        live.uExt.boLevGap = s.newBolevGap;
        copy.uExt.boLevGap = s.newBolevGap;
    }
    // A group of its own, read key by key; the stored record names its count "cnt".
    f.Leave(s.stageIn);
    if (g.Has("stageIn")) {
        const GameDataReader in = g.Group("stageIn");
        in.Value("inCnt", s.stageIn.cnt);
        in.Value("dayCnt", s.stageIn.dayCnt);
        in.Value("first", s.stageIn.first);
    }
    f.Rest();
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
    GameDataFields f(g, s);
    f.Read(s.coinSlot);
    f.Read(s.selCnt);
    f.Read(s.coinSlotPos);
    if (f.Read(s.initSelCnt) && !gd.usr.uRef.dwSelCnt) {
        // The copy refers to the very bag of the player.
        gd.usr.uRef.dwSelCnt = s.initSelCnt;
        server.ShareSelCnt(LocalHandler::SelBag::dw);
    }
}

void ReadOwnBagWheel(const GameDataReader& g, WheelSetting& s, std::optional<std::vector<int>>& live,
                     LocalHandler& server, LocalHandler::SelBag bag) {
    GameDataFields f(g, s);
    f.Read(s.coinSlot);
    if (f.Read(s.selCnt) && !live) {
        server.UnshareSelCnt(bag);
        MakeBag(live, server.SelCnt(bag), s.selCnt);
    }
    f.Read(s.coinSlotPos);
    // Their bags start from the weights: these wheels read no first weights.
    f.Leave(s.initSelCnt);
}

void ReadLuckyBox(const GameDataReader& g, GlobalData& gd, LocalHandler& server) {
    g.Fields(gd.luckyBox);
    MakeBag(gd.usr.uRef.lbSelCnt, server.usr.uRef.lbSelCnt, gd.luckyBox.selCnt);
}

void ReadChip(const GameDataReader& g, GlobalData& gd, LocalHandler& server) {
    ChipSetting& s = gd.chip;
    GameDataFields f(g, s);
    f.Read(s.dailyMax);
    f.Read(s.gaugeCnt);
    if (f.Read(s.newUserChip) && gd.isFirst) {
        gd.usr.uExt.chip = gd.chip.newUserChip;
        server.usr.uExt.chip = gd.chip.newUserChip;
        gd.evTop_ChipChange = gd.chip.newUserChip;
        EventBag::Invoke(EnumEvent::EvTop_ChipChange);
    }
}

void ReadBet(const GameDataReader& g, GlobalData& gd) {
    g.Fields(gd.bet);
    // Rule 8: one last bet class per room class.
    if (!gd.usr.uLoc.lastBClass) gd.usr.uLoc.lastBClass = std::vector<int>(gd.bet.rate.size(), 0);
}

void ReadStage(const GameDataReader& g, GlobalData& gd) {
    gd.stage = StageSetting{};
    GameDataFields f(g, gd.stage);
    f.Read(gd.stage.iconAniTi);
    f.Read(gd.stage.unLockBuyCnt);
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
    f.Rest();
}

void ReadGiftDown(const GameDataReader& g, GlobalData& gd) {
    gd.dGift = DownGiftData{};
    g.Checked("daily", gd.dGift->daily);
    g.Checked("conn", gd.dGift->conn);
}

void ReadTimeOffer(const GameDataReader& g, GlobalData& gd) {
    TimeOfferSetting& s = gd.timeOffer;
    g.Fields(s);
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
    group("common", [&](const GameDataReader& g) { g.Fields(gd.common); });
    group("fs", [&](const GameDataReader& g) { g.Fields(gd.fs); });
    group("bonus", [&](const GameDataReader& g) { g.Fields(gd.bonus); });
    group("bigWin", [&](const GameDataReader& g) { ReadBigWin(g, gd.bigWin); });
    opt.Record("levelUp", gd.levelUp);
    group("collect", [&](const GameDataReader& g) { g.Fields(gd.collect); });
    opt.Record("netSync", gd.netSync);
    opt.Record("network", gd.network);
    opt.Record("noti", gd.noti);
    group("jp", [&](const GameDataReader& g) { g.Fields(gd.jpSetting); });
    group("roomClass", [&](const GameDataReader& g) { g.Fields(gd.roomClass); });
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
    // The level curves' factor, nextRate, is also what the title reads of this group.
    group("exp", [&](const GameDataReader& g) { g.Fields(gd.exp); });
    group("spin", [&](const GameDataReader& g) { g.Fields(gd.spin); });
    group("stage", [&](const GameDataReader& g) { ReadStage(g, gd); });
    opt.Record("social", gd.socialSetting);
    opt.Record("tutorial", gd.tutorial);
    group("shop", [&](const GameDataReader& g) { g.Fields(gd.shopSetting); });
    group("giftDown", [&](const GameDataReader& g) { ReadGiftDown(g, gd); });
    opt.Record("buyNow", gd.buyNow);
    group("timeOffer", [&](const GameDataReader& g) { ReadTimeOffer(g, gd); });
    opt.Record("evaluation", gd.evaluation);
    if (opt.Record("topLayout", gd.topLayout)) LayOutTop(gd);
    opt.Record("lobbyLayout", gd.lobbyLayout);
    opt.Record("bottomLayout", gd.bottomLayout);
}

} // namespace Tarvo::Lib
