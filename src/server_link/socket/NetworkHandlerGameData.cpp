// The socket act client's own game data request, its form of the game data document (reply 31000) for
// the one document reader (GameDataForm), and its reader of the player data (reply 21510).

#include <exception>
#include <string>

#include "core/containers/TipSprite.h"
#include "core/events/ActId.h"
#include "core/json/JsonFields.h"
#include "core/records/user/User.h"
#include "core/settings/AutoPopupSetting.h"
#include "core/settings/BetSetting.h"
#include "core/settings/BigwinSetting.h"
#include "core/settings/BoostSetting.h"
#include "core/settings/ChipSetting.h"
#include "core/settings/CoinSetting.h"
#include "core/settings/CollectSetting.h"
#include "core/settings/CommonSetting.h"
#include "core/settings/ExpSetting.h"
#include "core/settings/LevelUpSetting.h"
#include "core/settings/LuckyBoxSetting.h"
#include "core/settings/RoomClassSetting.h"
#include "core/settings/ShopSetting.h"
#include "core/settings/SpinSetting.h"
#include "core/settings/StageSetting.h"
#include "core/settings/VipSetting.h"
#include "core/settings/WheelSetting.h"
#include "core/store/GlobalData.h"
#include "core/store/GlobalDataRecords.h"
#include "core/text/TextFormat.h"
#include "core/util/UtilFile.h"
#include "engine/base/Log.h"
#include "engine/object/Application.h"
#include "game_server/game_data/GameDataForm.h"
#include "game_server/game_data/GameDataReader.h"
#include "server_link/socket/NetworkHandler.h"
#include "server_link/socket/SocketReplyRead.h"

namespace Tarvo::Lib {

namespace {

using Json = nlohmann::ordered_json;

// A key the document must hold.
template <class T>
void Required(const GameDataReader& g, const char* key, T& field) {
    if (!g.Value(key, field)) g.Stop(key, ": missing");
}

void ReadAutoClose(const GameDataReader& g, AutoPopupSetting& s) {
    g.Value("autoClose", s.autoClose);
    g.Value("autoCloseTime", s.autoCloseTi);
}

void ReadBigWin(const GameDataReader& g, BigwinSetting& s) {
    s = BigwinSetting{};
    g.Unchecked("rate", s.rate);
    g.Unchecked("coinRate", s.coinRate);
    g.Unchecked("coinCnt", s.coinCnt);
    for (auto [key, field] : {std::pair{"coinStartPosition", &s.coinStartPosition},
                              {"coinEndPosition", &s.coinEndPosition},
                              {"bigParticleRate", &s.bigParticleRate},
                              {"bigParticleSpeed", &s.bigParticleSpeed},
                              {"bigParticleAngle", &s.bigParticleAngle},
                              {"megaParticleRate", &s.megaParticleRate},
                              {"megaParticleSpeed", &s.megaParticleSpeed},
                              {"megaParticleAngle", &s.megaParticleAngle},
                              {"ultraParticleRate", &s.ultraParticleRate},
                              {"ultraParticleSpeed", &s.ultraParticleSpeed},
                              {"ultraParticleAngle", &s.ultraParticleAngle}}) {
        g.Value(key, *field);
    }
    g.Value("shareTime", s.shareTi);
    g.Value("autoClose", s.autoClose);
    g.Value("autoCloseTime", s.autoCloseTi);
}

void ReadOpt(const GameDataReader& opt, GlobalData& gd) {
    auto group = [&opt](const char* key, auto&& read) {
        if (opt.Has(key)) read(opt.Group(key));
    };
    group("analytics", [&](const GameDataReader& g) {
        g.Value("sCnt", gd.sCnt);
        g.Value("nsCnt", gd.nsCnt);
    });
    opt.Record("reel", gd.reel);
    group("common", [&](const GameDataReader& g) {
        g.Value("baseLevel", gd.common.baseLevel);
        g.Value("lineSpacing", gd.common.lineSpacing);
    });
    group("fs", [&](const GameDataReader& g) { ReadAutoClose(g, gd.fs); });
    group("bonus", [&](const GameDataReader& g) { ReadAutoClose(g, gd.bonus); });
    group("bigWin", [&](const GameDataReader& g) { ReadBigWin(g, gd.bigWin); });
    group("levelUp", [&](const GameDataReader& g) {
        if (!gd.levelUp) gd.levelUp = LevelUpSetting{};
        g.Value("autoClose", gd.levelUp->autoClose);
        g.Value("autoCloseTime", gd.levelUp->autoCloseTi);
    });
    group("collect", [&](const GameDataReader& g) {
        g.Value("time", gd.collect.ti);
        g.Value("coin", gd.collect.coin);
        g.Value("changeTime", gd.collect.changeTi);
        g.Value("totalCnt", gd.collect.totalCnt);
    });
    opt.Record("netSync", gd.netSync);
    opt.Record("network", gd.network);
    opt.Record("noti", gd.noti);
    group("roomClass", [&](const GameDataReader& g) { g.Fields(gd.roomClass); });
    group("vip", [&](const GameDataReader& g) { g.Fields(gd.vip); });
    opt.Record("lotto", gd.lotto);
    opt.Record("goldLotto", gd.goldLotto);
    group("coin", [&](const GameDataReader& g) { g.Checked("ui", gd.coin.ui); });
    group("boost", [&](const GameDataReader& g) {
        g.Unchecked("ui", gd.boost.ui);
        g.Unchecked("levPoint", gd.boostPoint);
        g.Unchecked("rate", gd.boost.rate);
    });
    group("dailyWheel", [&](const GameDataReader& g) {
        g.Unchecked("coinSlot", gd.dailyWheel.coinSlot);
        g.Unchecked("selCnt", gd.dailyWheel.selCnt);
    });
    group("goldWheel", [&](const GameDataReader& g) {
        g.Unchecked("coinSlot", gd.goldWheel.coinSlot);
        g.Unchecked("selCnt", gd.goldWheel.selCnt);
    });
    group("boostWheel", [&](const GameDataReader& g) {
        g.Unchecked("slot", gd.boostWheel.coinSlot);
        g.Unchecked("selCnt", gd.boostWheel.selCnt);
    });
    group("luckyBox", [&](const GameDataReader& g) {
        g.Value("todayMaxCnt", gd.luckyBox.todayMaxCnt);
        g.Unchecked("selCnt", gd.luckyBox.selCnt);
    });
    group("chip", [&](const GameDataReader& g) {
        g.Value("dailyMax", gd.chip.dailyMax);
        g.Checked("gaugeCnt", gd.chip.gaugeCnt);
    });
    group("bet", [&](const GameDataReader& g) { g.Unchecked("rate", gd.bet.rate); });
    group("exp", [&](const GameDataReader& g) { g.Fields(gd.exp); });
    group("spin", [&](const GameDataReader& g) { g.Fields(gd.spin); });
    group("stage", [&](const GameDataReader& g) {
        gd.stage = StageSetting{};
        g.Value("iconAniTime", gd.stage.iconAniTi);
        g.Value("unLockBuyCnt", gd.stage.unLockBuyCnt);
    });
    opt.Record("tutorial", gd.tutorial);
    group("reward", [&](const GameDataReader& g) { g.Checked("adViewCnt", gd.shopSetting.adViewCnt); });
    opt.Record("downGift", gd.dGift);
}

void ReadUser(const GameDataReader& doc, GlobalData& gd) {
    if (!doc.Has("user")) return;
    doc.Record("user", gd.usr);
    const GameDataReader u = doc.Group("user");
    Required(u, "lev", gd.usr.uInfo.lev);
    Required(u, "coin", gd.usr.uInfo.coin);
    Required(u, "boostPoint", gd.usr.uInfo.boPoint);
    int portrait = 0;
    if (u.Value("portrait", portrait)) {
        gd.usr.uExt.portrait = portrait;
        gd.userPortrait = portrait != 0 ? socket_reply::PortraitSprite(portrait) : gd.defaultPortrait;
    }
    std::vector<UserStageData> stages;
    if (u.Value("sInfo", stages)) {
        for (UserStageData& s : stages) gd.userStageData[s.sNo] = std::move(s);
    }
}

void ReadUserExt(const GameDataReader& doc, GlobalData& gd) {
    if (!doc.Has("userExt")) return;
    const GameDataReader x = doc.Group("userExt");
    User& usr = gd.usr;
    Required(x, "vLev", usr.uExt.vLev);
    Required(x, "vExp", usr.uExt.vExp);
    x.Value("unLock", usr.uExt.sNoBuy);
    x.Value("collectTime", usr.uExt.collectStTi);
    x.Value("collectCnt", usr.uExt.collectCnt);
    x.Value("chipCnt", usr.uExt.chip);
    x.Value("chipDay", usr.uExt.chipDay);
    x.Value("chipToday", usr.uExt.chipDayCnt);
    x.Value("vChipDay", usr.uExt.vChipDay);
    x.Value("giftId", usr.uRef.giftId);
    int wdSel = 0;
    if (x.Value("wdSel", wdSel)) {
        usr.uExt.ownItem["dw"] = wdSel;
        gd.attend = wdSel >= 0;
    }
    x.Value("lbCnt", usr.uRef.lbCnt);
    x.Value("lbDay", usr.uRef.lbDay);
    std::vector<UserMissionData> missions;
    if (x.Value("mission", missions)) {
        for (const UserMissionData& m : missions) {
            UserMissionData& entry = gd.uMission[m.mId];
            entry.mId = m.mId;
            entry.cnt = m.cnt;
            entry.step = m.step;
        }
    }
}

// The socket server's form of the document: its own settings keys and shop key, the missions of the UTC
// day, the stage order before the bundle list, and the player record it sends along.
GameDataForm SocketForm(GlobalData& gd) {
    GameDataForm form;
    form.shopKey = "sPackBuy";
    form.shopNeedsPay = false;
    form.missionDay = GameDataForm::MissionDay::Utc;
    form.stageOrder = GameDataForm::StageOrder::BeforeBundlesStateOnly;
    form.readOpt = [&gd](const GameDataReader& opt) { ReadOpt(opt, gd); };
    form.readPlayer = [&gd](const GameDataReader& doc) {
        if (doc.Has("analytics")) {
            const GameDataReader a = doc.Group("analytics");
            a.Value("sCnt", gd.sCnt);
            a.Value("nsCnt", gd.nsCnt);
        }
        ReadUser(doc, gd);
        ReadUserExt(doc, gd);
    };
    form.readTail = [&gd](const GameDataReader& doc) {
        if (doc.Has("timeOffer")) doc.Group("timeOffer").Value("bTime", gd.timeOfferUse);
    };
    return form;
}

} // namespace

void NetworkHandler::GetLobbyData() {
    Json& msg = JObjectSpawn();
    msg["uid"] = gData->usr.uInfo.uid;
    msg["act"] = kSockActLobbyData;
    Json& data = JObjectSpawn();
    data["wsid"] = wsid;
    data["base"] = gData->aabBase;
    msg["data"] = data;
    const std::string text = msg.dump(2);
    Send(kSockActLobbyData, text);
    JObjectClear();
}

engine::Result<void> NetworkHandler::SetGameData(const Json& token) {
    GlobalData& gd = *gData;
    try {
        ReadGameDataDocument(token, gd, SocketForm(gd));
    } catch (const std::exception& e) {
        engine::Log::Warning(std::string("socket game data parse stopped: ") + e.what());
        return engine::Error{e.what()};
    }
    return {};
}

engine::Result<void> NetworkHandler::CheckGameData(const Json& token) {
    const std::string file = TextFormat::Format(kGameDataFile, engine::Application::PersistentDataPath());
    if (UtilFile::SaveFile(token.dump(2), file, true) != UtilFile::SaveResult::Written) {
        return engine::Error{"the local copy of the game data was not written: " + file};
    }
    return SetGameData(token);
}

engine::Result<void> NetworkHandler::SetUserData(const Json& token) {
    GlobalData& gd = *gData;
    try {
        const GameDataReader t(token, "data");
        if (!t.Has("user")) t.Stop("user", ": missing");
        const GameDataReader u = t.Group("user");
        User& usr = gd.usr;
        Required(u, "ch", gd.uChannel);
        Required(u, "name", usr.uExt.name);
        Required(u, "uId", usr.uInfo.uid);
        // A player without a name is named by the id.
        if (usr.uExt.name.empty()) usr.uExt.name = TextFormat::Format("user{0}", usr.uInfo.uid);
        Required(u, "coin", usr.uInfo.coin);
        Required(u, "vLev", usr.uExt.vLev);
        Required(u, "vExp", usr.uExt.vExp);
        Required(u, "lev", usr.uInfo.lev);
        Required(u, "exp", usr.uInfo.exp);
        Required(u, "nextExp", usr.uInfo.nExp);
        Required(u, "reward", usr.reward);
        Required(u, "nextReward", usr.nextReward);
        Required(u, "boostPoint", usr.uInfo.boPoint);
        Required(u, "chipCnt", usr.uExt.chip);
        Required(u, "chipDay", usr.uExt.chipDay);
        Required(u, "chipToday", usr.uExt.chipDayCnt);
        Required(u, "collectTime", usr.uExt.collectStTi);
        Required(u, "collectCnt", usr.uExt.collectCnt);
        Required(u, "giftId", usr.uRef.giftId);
        int portrait = 0;
        if (u.Value("portrait", portrait)) {
            usr.uExt.portrait = portrait;
            gd.userPortrait = portrait != 0 ? socket_reply::PortraitSprite(portrait) : gd.defaultPortrait;
        }
        Required(u, "buyNowCnt", usr.uLoc.buyNowCnt);
        std::vector<UserMissionData> missions;
        Required(u, "mission", missions);
        for (const UserMissionData& m : missions) {
            for (MainMissionData& main : gd.mainMission) {
                if (main.mId != m.mId) continue;
                main.step = m.step;
                main.cnt = m.cnt;
                break;
            }
        }
        Required(u, "lbCnt", usr.uRef.lbCnt);
        Required(u, "lbDay", usr.uRef.lbDay);
        Required(u, "vChipDay", usr.uExt.vChipDay);
        Required(u, "unLock", usr.uExt.sNoBuy);
        Required(u, "wbSelCnt", gd.dailyWheel.selCnt);
        Required(u, "wgSelCnt", gd.goldWheel.selCnt);
        std::vector<UserStageData> stages;
        if (u.Value("stage", stages)) {
            for (UserStageData& s : stages) gd.userStageData.try_emplace(s.sNo, std::move(s));
        }
    } catch (const std::exception& e) {
        engine::Log::Warning(std::string("socket player data parse stopped: ") + e.what());
        return engine::Error{e.what()};
    }
    return {};
}

} // namespace Tarvo::Lib
