// The socket act client's requests: the builder of every act's message from the store's request fields
// and the running engine-v1 stage, and the two periodic messages (notices and room state) on their own
// worker threads.

#include <sys/utsname.h>

#include <string>

#include "core/events/ActId.h"
#include "core/store/GlobalData.h"
#include "core/text/TextFormat.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/object/GameObject.h"
#include "server_link/socket/ISocketStage_v1.h"
#include "server_link/socket/NetworkHandler.h"
#include "server_link/socket/SocketClientHooks.h"

namespace Tarvo::Lib {

namespace {

using Json = nlohmann::ordered_json;

// The act a variant asks for goes out under this act.
int CarriedAct(int asked) {
    switch (asked) {
    case kSockActJackpotWonBase: return kSockActJackpotWon;
    case kSockActCollectWinFlag: return kSockActCollectWin;
    case kSockActVipExpLocal: return kSockActVipExp;
    case kSockActUserDataLocal: return kSockActUserData;
    case kSockActGiftDelete: return kSockActGiftCollect;
    case kSockActLobbyCoinLocal: return kSockActLobbyCoin;
    case kSockActLevelCoinLocal: return kSockActLevelCoin;
    case kSockActChannelInIdle: return kSockActChannelIn;
    case kSockActOverlapIdle: return kSockActOverlap;
    default: return asked;
    }
}

std::string OsDescription() {
    utsname u{};
    if (uname(&u) != 0) return "Linux";
    return std::string(u.sysname) + " " + u.release;
}

std::string DeviceModel() {
    utsname u{};
    return uname(&u) == 0 ? std::string(u.machine) : std::string();
}

// "{name}:{uid}:{Facebook id or 0}", the jackpot-time holder's form.
std::string MyName(const GlobalData& gd) {
    return TextFormat::Format("{0}:{1}:{2}", gd.usr.uExt.name, gd.usr.uInfo.uid,
                              gd.facebookID.empty() ? std::string("0") : gd.facebookID);
}

std::string RankNum(const GlobalData& gd) {
    return TextFormat::Format("{0}:{1}", gd.selectedStage ? gd.selectedStage->sNo : 0, gd.selectRClass);
}

} // namespace

void NetworkHandler::SendBuilt(int act, Json& msg, bool store) {
    const std::string text = msg.dump(2);
    if (store) lastSendMsg[act] = text;
    Send(act, text);
}

void NetworkHandler::EvNet_Send() {
    GlobalData& gd = *gData;
    const int asked = gd.actID;
    const int act = CarriedAct(asked);
    Json& msg = JObjectSpawn();
    msg["uid"] = gd.usr.uInfo.uid;
    msg["act"] = act;
    Json& data = JObjectSpawn();
    ISocketStage_v1* stage = Stage();
    SocketStageFields none;
    SocketStageFields& sd = stage ? stage->socketFields() : none;
    const int tBetAvg = stage ? static_cast<int>(stage->AvgTotalBet() * 10) : 0;
    bool row = true;
    switch (asked) {
    case kSockActBonusStep:
        data["rClass"] = sd.stageClassLevel;
        data["step"] = sd.bonusGameLevel + 1;
        data["tBetAvg"] = tBetAvg;
        break;
    case kSockActBonusStart: data["tBetAvg"] = tBetAvg; break;
    case kSockActWinCoin: data["gCoin"] = gd.coinAniMoney; break;
    case kSockActJackpotWon:
    case kSockActJackpotWonBase:
        data["step"] = asked == kSockActJackpotWon ? gd.selectedIndex : 0;
        data["dFlag"] = asked == kSockActJackpotWon ? 1 : 0;
        break;
    case kSockActCollectWin:
    case kSockActCollectWinFlag:
        data["gCoin"] = gd.collectWinMoney;
        data["cFlag"] = asked == kSockActCollectWin ? 0 : 1;
        break;
    case kSockActFeatureCoin: data["gCoin"] = static_cast<float>(gd.coinAniMoney); break;
    case kSockActSpinBatch: {
        // An empty batch is not sent; nor is one without an engine-v1 stage to count it.
        if (!stage || sd.spinCount == 0) {
            JObjectClear();
            return;
        }
        sd.oldSpinCount = sd.spinCount;
        data["dbUpdate"] = false;
        data["uLevUp"] = gd.buLevUp;
        data["sLevUp"] = gd.bsLevUp;
        Json& result = JObjectSpawn();
        result["wCoin"] = sd.wCoin;
        result["cnt"] = sd.spinCount;
        result["noHitCnt"] = sd.noHitCount;
        data["spinResult"] = result;
        Json spins = Json::array();
        for (const SocketSpinEntry& e : sd.spinData1) {
            Json& one = JObjectSpawn();
            one["hit"] = e.hit;
            one["coin"] = e.coin;
            spins.push_back(one);
        }
        data["spinData"] = std::move(spins);
        data["uData"] = "{}";
        sd.noHitCount = 0;
        break;
    }
    case kSockActRoomData: data["uData"] = gd.uDataString; break;
    case kSockActRoomState: data["rFName"] = gd.rName; break;
    case kSockActNotices: data["pack"] = gd.package; break;
    case kSockActBetRates: data["bClass"] = gd.GetBetLevel ? gd.GetBetLevel() : 0; break;
    case kSockActMainMission: {
        Json list = Json::array();
        for (const MissionData& m : gd.currentMainMission) {
            Json& one = JObjectSpawn();
            one["mId"] = m.mId;
            one["step"] = m.step;
            one["cnt"] = m.cnt;
            list.push_back(one);
        }
        data["main"] = std::move(list);
        gd.currentMainMission.clear();
        break;
    }
    case kSockActMissionStep:
        data["mId"] = gd.currentMissionold ? gd.currentMissionold->mId : 0;
        data["step"] = gd.currentMissionold ? gd.currentMissionold->step : 0;
        break;
    case kSockActMissionReward: {
        const int mId = gd.currentMissionold ? gd.currentMissionold->mId : 0;
        data["flag"] = mId != 0 ? "d" : "dt";
        data["mId"] = mId;
        gd.currentMissionold.reset();
        break;
    }
    case kSockActDailyMissions: data["dow"] = engine::Clock::UtcNow().weekday; break;
    case kSockActJpBid:
        data["rankNum"] = RankNum(gd);
        data["uId"] = gd.usr.uInfo.uid;
        data["myName"] = MyName(gd);
        data["betChip"] = sd.jackpotBetCount;
        break;
    case kSockActJpBidPopup: data["rankNum"] = RankNum(gd); break;
    case kSockActJpStanding:
    case kSockActJpGiveUp:
        data["rankNum"] = RankNum(gd);
        data["myName"] = MyName(gd);
        break;
    case kSockActRoomIn:
        data["sNo"] = gd.selectSNo;
        data["rClass"] = gd.selectRClass;
        data["bClass"] = gd.betLevel;
        break;
    case kSockActLobbyCoin:
    case kSockActLobbyCoinLocal:
        data["dbUpdate"] = asked == kSockActLobbyCoin;
        data["gCoin"] = gd.changeCoin;
        break;
    case kSockActLevelCoin:
    case kSockActLevelCoinLocal:
        data["dbUpdate"] = asked == kSockActLevelCoin;
        data["levUp"] = gd.usr.uInfo.exp >= gd.usr.uInfo.nExp;
        data["exp"] = static_cast<std::uint32_t>(gd.evTop_ExpChange);
        break;
    case kSockActPortrait: data["portrait"] = gd.selectedIndex; break;
    case kSockActName: data["name"] = gd.usr.uExt.name; break;
    case kSockActVipExp:
    case kSockActVipExpLocal:
        data["dbUpdate"] = asked == kSockActVipExp;
        data["exp"] = gd.evTop_vExpChange;
        break;
    case kSockActLotto:
    case kSockActLottoPurchase:
        data["seven"] = gd.lottoResultSeven;
        data["gem"] = gd.lottoResultGem;
        break;
    case kSockActUserData:
    case kSockActUserDataLocal:
        data["fbId"] = gd.facebookID;
        data["name"] = gd.facebookName;
        data["update"] = asked == kSockActUserData ? "fb" : "local";
        break;
    case kSockActGiftCollect:
    case kSockActGiftDelete:
        data["idx"] = gd.selectedIndex;
        data["delete"] = asked == kSockActGiftDelete;
        break;
    case kSockActFacebookUser: data["fbId"] = gd.facebookID; break;
    case kSockActFriends: {
        Json ids = Json::array();
        for (const auto& [id, friendData] : gd.friends) ids.push_back(id);
        data["fbId"] = std::move(ids);
        break;
    }
    case kSockActGiftSend:
        data["from"] = gd.facebookID;
        data["to"] = gd.selectedFriend;
        break;
    case kSockActFacebookName:
        data["fbId"] = gd.facebookID;
        data["name"] = gd.facebookName;
        break;
    case kSockActClassSelect:
    case kSockActStageUnlock:
    case kSockActStageBuyList: data["sNo"] = gd.selectSNo; break;
    case kSockActStageData:
        data["sNo"] = gd.selectSNo;
        data["rClass"] = gd.selectRClass;
        break;
    case kSockActLogin: {
        data["platform"] = "android";
        Json& device = JObjectSpawn();
        device["country"] = gd.localCountry;
        device["lang"] = gd.language;
        device["tele"] = gd.telecom;
        device["os"] = OsDescription();
        device["man"] = DeviceModel();
        // The member stays for the server's sake; no hardware identifier leaves the device.
        device["imei"] = "";
        data["android"] = device;
        data["fbId"] = gd.facebookID;
        data["fbkey"] = gd.facebookKey;
        break;
    }
    case kSockActChannelIn:
    case kSockActChannelInIdle:
        data["uid"] = gd.usr.uInfo.uid;
        data["cuid"] = cuid;
        data["cchannel"] = cchannel;
        data["state"] = asked == kSockActChannelIn ? 1 : 0;
        if (engine::GameObject* wait = gd.waitImage.get()) wait->SetActive(true);
        break;
    case kSockActChannelList: data["uid"] = gd.usr.uInfo.uid; break;
    case kSockActChannelMove:
        data["uid"] = gd.usr.uInfo.uid;
        data["fromCh"] = cchannel;
        data["fromAct"] = kSockActChannelMove;
        data["toCh"] = toCh;
        break;
    case kSockActTokenExchange:
        data["fb_exchange_token"] = gd.facebookKey;
        data["fbId"] = gd.facebookID;
        break;
    case kSockActReconnect: data["wTime"] = static_cast<int>(engine::Clock::UnixSeconds()); break;
    case kSockActExit: StartCoroutine(WaitExit()); break;
    case kSockActOverlap:
    case kSockActOverlapIdle:
        data["overlap_uid"] = gd.usr.uInfo.uid;
        data["state"] = asked == kSockActOverlap ? 1 : 0;
        break;
    case kSockActPurchase:
    case kSockActProductType: data["type"] = gd.productType; break;
    case kSockActChipToday:
    case kSockActRoom19100:
    case kSockActRoom19200:
    case kSockActLobbyState:
    case kSockActShopOpen:
    case kSockActCollectCoin:
    case kSockActCollectTime:
    case kSockActStage21120:
    case kSockActGiftList:
    case kSockAct26000: break;
    default: row = false; break;
    }
    if (row) msg["data"] = data;
    else msg["data"] = "";
    SendBuilt(act, msg, true);
    JObjectClear();
    jarray = Json::array();
}

// --- The periodic messages ---

void NetworkHandler::EvNet_Period() {
    std::int64_t key = engine::Clock::UnixSeconds();
    const bool inStage = gData->enumSceneState == EnumSceneState::Es_StageScene;
    ISocketStage_v1* stage = Stage();
    const bool room = inStage && stage && stage->HasSocialModule();
    {
        std::lock_guard lock(lock_);
        // A second start within the same second takes the next free pair of keys.
        while (periodicEnabled.count(key) || periodicEnabled.count(key + 1)) key += 2;
        periodicEnabled[key] = true;
        periodicEnabled[key + 1] = true;
    }
    StartWorker([this, key] { PeriodicMsg10500(key); });
    if (room) StartWorker([this, key] { PeriodicMsg10200(key + 1); });
}

void NetworkHandler::EvNet_PeriodStop() {
    {
        std::lock_guard lock(lock_);
        for (auto& [key, on] : periodicEnabled) on = false;
    }
    WakeWorkers();
}

namespace {

// One periodic routine: a message every `seconds`, the first at once, while its flag holds.
template <class Fill>
void RunPeriodic(NetworkHandler& h, std::int64_t key, int act, int seconds, const Fill& fill) {
    auto enabled = [&h, key] {
        std::lock_guard lock(h.Lock());
        auto it = h.periodicEnabled.find(key);
        return it != h.periodicEnabled.end() && it->second;
    };
    Json msg = Json::object();
    Json data = Json::object();
    while (enabled()) {
        if (!h.applicationPause) {
            fill(msg, data);
            h.Send(act, msg.dump(2));
            msg = Json::object();
            data = Json::object();
        }
        if (!h.PeriodicPause(static_cast<std::int64_t>(seconds) * 1000, enabled)) break;
    }
    std::lock_guard lock(h.Lock());
    h.periodicEnabled.erase(key);
}

} // namespace

bool NetworkHandler::PeriodicPause(std::int64_t ms, const std::function<bool()>& enabled) {
    return Pause(ms, [&enabled] { return !enabled(); });
}

void NetworkHandler::PeriodicMsg10500(std::int64_t key) {
    engine::Log::Info("10500 " + std::to_string(key));
    GlobalData* gd = gData;
    RunPeriodic(*this, key, kSockActNotices, gd->noti.notiCallTi, [gd](Json& msg, Json& data) {
        msg["uid"] = gd->usr.uInfo.uid;
        msg["act"] = kSockActNotices;
        data["pack"] = gd->package;
        msg["data"] = data;
    });
}

void NetworkHandler::PeriodicMsg10200(std::int64_t key) {
    engine::Log::Info("10200 " + std::to_string(key));
    GlobalData* gd = gData;
    SocketClientHooks* hooks = hooks_;
    RunPeriodic(*this, key, kSockActRoomState, gd->noti.notiCallTi, [gd, hooks](Json& msg, Json& data) {
        msg["uid"] = gd->usr.uInfo.uid;
        msg["act"] = kSockActRoomState;
        data["rName"] = gd->rName;
        if (hooks) {
            if (const std::function<void()> check = hooks->SendCheckAction()) check();
        }
        msg["data"] = data;
    });
}

} // namespace Tarvo::Lib
