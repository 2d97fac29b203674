// The socket act client's requests: the builder of every act's message from the store's request fields
// and the running engine-v1 stage, and the two periodic messages (notices and room state) on their own
// worker threads.

#include <sys/utsname.h>

#include <string>
#include <unordered_map>

#include "core/events/ActId.h"
#include "core/json/RecordMap.h"
#include "core/records/mission/MissionData.h"
#include "core/records/social/FriendData.h"
#include "core/records/stage/StageListData.h"
#include "core/records/user/User.h"
#include "core/settings/NotiSetting.h"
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

// The data of one request as it is built: each act of this table fills it with one small function (none
// where the act carries an empty object).
class NetworkHandler::Request {
public:
    enum class Built { Data, NoData, NotSent };

    Request(NetworkHandler& handler, int a, Json& d)
        : h(handler),
          gd(*handler.gData),
          asked(a),
          data(d),
          stage(handler.Stage()),
          sd(stage ? stage->socketFields() : none),
          tBetAvg(stage ? static_cast<int>(stage->AvgTotalBet() * 10) : 0) {}

    // Data: the act filled `data`; NoData: no act of this table, the message goes with an empty text;
    // NotSent: the act had nothing to send.
    Built Build() {
        const auto& acts = Acts();
        const auto it = acts.find(asked);
        if (it == acts.end()) return Built::NoData;
        if (!it->second) return Built::Data;
        return (this->*(it->second))() ? Built::Data : Built::NotSent;
    }

private:
    using Act = bool (Request::*)();
    static const std::unordered_map<int, Act>& Acts();

    bool BonusStep();
    bool BonusStart();
    bool WinCoin();
    bool JackpotWon();
    bool CollectWin();
    bool FeatureCoin();
    bool SpinBatch();
    bool RoomData();
    bool RoomState();
    bool Notices();
    bool BetRates();
    bool MainMission();
    bool MissionStep();
    bool MissionReward();
    bool DailyMissions();
    bool JpBid();
    bool JpBidPopup();
    bool JpStanding();
    bool RoomIn();
    bool LobbyCoin();
    bool LevelCoin();
    bool Portrait();
    bool Name();
    bool VipExp();
    bool Lotto();
    bool UserData();
    bool GiftCollect();
    bool FacebookUser();
    bool Friends();
    bool GiftSend();
    bool FacebookName();
    bool ClassSelect();
    bool StageData();
    bool Login();
    bool ChannelIn();
    bool ChannelList();
    bool ChannelMove();
    bool TokenExchange();
    bool Reconnect();
    bool Exit();
    bool Overlap();
    bool Purchase();

    NetworkHandler& h;
    GlobalData& gd;
    const int asked;
    Json& data;
    ISocketStage_v1* stage;
    SocketStageFields none;
    SocketStageFields& sd;
    const int tBetAvg;
};

const std::unordered_map<int, NetworkHandler::Request::Act>& NetworkHandler::Request::Acts() {
    static const std::unordered_map<int, Act> acts{
        {kSockActBonusStep, &Request::BonusStep},
        {kSockActBonusStart, &Request::BonusStart},
        {kSockActWinCoin, &Request::WinCoin},
        {kSockActJackpotWon, &Request::JackpotWon},
        {kSockActJackpotWonBase, &Request::JackpotWon},
        {kSockActCollectWin, &Request::CollectWin},
        {kSockActCollectWinFlag, &Request::CollectWin},
        {kSockActFeatureCoin, &Request::FeatureCoin},
        {kSockActSpinBatch, &Request::SpinBatch},
        {kSockActRoomData, &Request::RoomData},
        {kSockActRoomState, &Request::RoomState},
        {kSockActNotices, &Request::Notices},
        {kSockActBetRates, &Request::BetRates},
        {kSockActMainMission, &Request::MainMission},
        {kSockActMissionStep, &Request::MissionStep},
        {kSockActMissionReward, &Request::MissionReward},
        {kSockActDailyMissions, &Request::DailyMissions},
        {kSockActJpBid, &Request::JpBid},
        {kSockActJpBidPopup, &Request::JpBidPopup},
        {kSockActJpStanding, &Request::JpStanding},
        {kSockActJpGiveUp, &Request::JpStanding},
        {kSockActRoomIn, &Request::RoomIn},
        {kSockActLobbyCoin, &Request::LobbyCoin},
        {kSockActLobbyCoinLocal, &Request::LobbyCoin},
        {kSockActLevelCoin, &Request::LevelCoin},
        {kSockActLevelCoinLocal, &Request::LevelCoin},
        {kSockActPortrait, &Request::Portrait},
        {kSockActName, &Request::Name},
        {kSockActVipExp, &Request::VipExp},
        {kSockActVipExpLocal, &Request::VipExp},
        {kSockActLotto, &Request::Lotto},
        {kSockActLottoPurchase, &Request::Lotto},
        {kSockActUserData, &Request::UserData},
        {kSockActUserDataLocal, &Request::UserData},
        {kSockActGiftCollect, &Request::GiftCollect},
        {kSockActGiftDelete, &Request::GiftCollect},
        {kSockActFacebookUser, &Request::FacebookUser},
        {kSockActFriends, &Request::Friends},
        {kSockActGiftSend, &Request::GiftSend},
        {kSockActFacebookName, &Request::FacebookName},
        {kSockActClassSelect, &Request::ClassSelect},
        {kSockActStageUnlock, &Request::ClassSelect},
        {kSockActStageBuyList, &Request::ClassSelect},
        {kSockActStageData, &Request::StageData},
        {kSockActLogin, &Request::Login},
        {kSockActChannelIn, &Request::ChannelIn},
        {kSockActChannelInIdle, &Request::ChannelIn},
        {kSockActChannelList, &Request::ChannelList},
        {kSockActChannelMove, &Request::ChannelMove},
        {kSockActTokenExchange, &Request::TokenExchange},
        {kSockActReconnect, &Request::Reconnect},
        {kSockActExit, &Request::Exit},
        {kSockActOverlap, &Request::Overlap},
        {kSockActOverlapIdle, &Request::Overlap},
        {kSockActPurchase, &Request::Purchase},
        {kSockActProductType, &Request::Purchase},
        {kSockActChipToday, nullptr},
        {kSockActRoom19100, nullptr},
        {kSockActRoom19200, nullptr},
        {kSockActLobbyState, nullptr},
        {kSockActShopOpen, nullptr},
        {kSockActCollectCoin, nullptr},
        {kSockActCollectTime, nullptr},
        {kSockActStage21120, nullptr},
        {kSockActGiftList, nullptr},
        {kSockAct26000, nullptr},
    };
    return acts;
}

void NetworkHandler::EvNet_Send() {
    GlobalData& gd = *gData;
    const int asked = gd.actID;
    const int act = CarriedAct(asked);
    Json& msg = JObjectSpawn();
    msg["uid"] = gd.usr.uInfo.uid;
    msg["act"] = act;
    Json& data = JObjectSpawn();
    const Request::Built built = Request(*this, asked, data).Build();
    if (built == Request::Built::NotSent) return;
    if (built == Request::Built::Data) msg["data"] = data;
    else msg["data"] = "";
    SendBuilt(act, msg, true);
    JObjectClear();
    jarray = Json::array();
}

bool NetworkHandler::Request::BonusStep() {
    data["rClass"] = sd.stageClassLevel;
    data["step"] = sd.bonusGameLevel + 1;
    data["tBetAvg"] = tBetAvg;
    return true;
}

bool NetworkHandler::Request::BonusStart() {
    data["tBetAvg"] = tBetAvg;
    return true;
}

bool NetworkHandler::Request::WinCoin() {
    data["gCoin"] = gd.coinAniMoney;
    return true;
}

bool NetworkHandler::Request::JackpotWon() {
    data["step"] = asked == kSockActJackpotWon ? gd.selectedIndex : 0;
    data["dFlag"] = asked == kSockActJackpotWon ? 1 : 0;
    return true;
}

bool NetworkHandler::Request::CollectWin() {
    data["gCoin"] = gd.collectWinMoney;
    data["cFlag"] = asked == kSockActCollectWin ? 0 : 1;
    return true;
}

bool NetworkHandler::Request::FeatureCoin() {
    data["gCoin"] = static_cast<float>(gd.coinAniMoney);
    return true;
}

bool NetworkHandler::Request::SpinBatch() {
    // An empty batch is not sent; nor is one without an engine-v1 stage to count it.
    if (!stage || sd.spinCount == 0) {
        h.JObjectClear();
        return false;
    }
    sd.oldSpinCount = sd.spinCount;
    data["dbUpdate"] = false;
    data["uLevUp"] = gd.buLevUp;
    data["sLevUp"] = gd.bsLevUp;
    Json& result = h.JObjectSpawn();
    result["wCoin"] = sd.wCoin;
    result["cnt"] = sd.spinCount;
    result["noHitCnt"] = sd.noHitCount;
    data["spinResult"] = result;
    Json spins = Json::array();
    for (const SocketSpinEntry& e : sd.spinData1) {
        Json& one = h.JObjectSpawn();
        one["hit"] = e.hit;
        one["coin"] = e.coin;
        spins.push_back(one);
    }
    data["spinData"] = std::move(spins);
    data["uData"] = "{}";
    sd.noHitCount = 0;
    return true;
}

bool NetworkHandler::Request::RoomData() {
    data["uData"] = gd.uDataString;
    return true;
}

bool NetworkHandler::Request::RoomState() {
    data["rFName"] = gd.rName;
    return true;
}

bool NetworkHandler::Request::Notices() {
    data["pack"] = gd.package;
    return true;
}

bool NetworkHandler::Request::BetRates() {
    data["bClass"] = gd.GetBetLevel ? gd.GetBetLevel() : 0;
    return true;
}

bool NetworkHandler::Request::MainMission() {
    Json list = Json::array();
    for (const MissionData& m : gd.currentMainMission) {
        Json& one = h.JObjectSpawn();
        one["mId"] = m.mId;
        one["step"] = m.step;
        one["cnt"] = m.cnt;
        list.push_back(one);
    }
    data["main"] = std::move(list);
    gd.currentMainMission.clear();
    return true;
}

bool NetworkHandler::Request::MissionStep() {
    data["mId"] = gd.currentMissionold ? gd.currentMissionold->mId : 0;
    data["step"] = gd.currentMissionold ? gd.currentMissionold->step : 0;
    return true;
}

bool NetworkHandler::Request::MissionReward() {
    const int mId = gd.currentMissionold ? gd.currentMissionold->mId : 0;
    data["flag"] = mId != 0 ? "d" : "dt";
    data["mId"] = mId;
    gd.currentMissionold.reset();
    return true;
}

bool NetworkHandler::Request::DailyMissions() {
    data["dow"] = engine::Clock::UtcNow().weekday;
    return true;
}

bool NetworkHandler::Request::JpBid() {
    data["rankNum"] = RankNum(gd);
    data["uId"] = gd.usr.uInfo.uid;
    data["myName"] = MyName(gd);
    data["betChip"] = sd.jackpotBetCount;
    return true;
}

bool NetworkHandler::Request::JpBidPopup() {
    data["rankNum"] = RankNum(gd);
    return true;
}

bool NetworkHandler::Request::JpStanding() {
    data["rankNum"] = RankNum(gd);
    data["myName"] = MyName(gd);
    return true;
}

bool NetworkHandler::Request::RoomIn() {
    data["sNo"] = gd.selectSNo;
    data["rClass"] = gd.selectRClass;
    data["bClass"] = gd.betLevel;
    return true;
}

bool NetworkHandler::Request::LobbyCoin() {
    data["dbUpdate"] = asked == kSockActLobbyCoin;
    data["gCoin"] = gd.changeCoin;
    return true;
}

bool NetworkHandler::Request::LevelCoin() {
    data["dbUpdate"] = asked == kSockActLevelCoin;
    data["levUp"] = gd.usr.uInfo.exp >= gd.usr.uInfo.nExp;
    data["exp"] = static_cast<std::uint32_t>(gd.evTop_ExpChange);
    return true;
}

bool NetworkHandler::Request::Portrait() {
    data["portrait"] = gd.selectedIndex;
    return true;
}

bool NetworkHandler::Request::Name() {
    data["name"] = gd.usr.uExt.name;
    return true;
}

bool NetworkHandler::Request::VipExp() {
    data["dbUpdate"] = asked == kSockActVipExp;
    data["exp"] = gd.evTop_vExpChange;
    return true;
}

bool NetworkHandler::Request::Lotto() {
    data["seven"] = gd.lottoResultSeven;
    data["gem"] = gd.lottoResultGem;
    return true;
}

bool NetworkHandler::Request::UserData() {
    data["fbId"] = gd.facebookID;
    data["name"] = gd.facebookName;
    data["update"] = asked == kSockActUserData ? "fb" : "local";
    return true;
}

bool NetworkHandler::Request::GiftCollect() {
    data["idx"] = gd.selectedIndex;
    data["delete"] = asked == kSockActGiftDelete;
    return true;
}

bool NetworkHandler::Request::FacebookUser() {
    data["fbId"] = gd.facebookID;
    return true;
}

bool NetworkHandler::Request::Friends() {
    Json ids = Json::array();
    for (const auto& [id, friendData] : gd.friends) ids.push_back(id);
    data["fbId"] = std::move(ids);
    return true;
}

bool NetworkHandler::Request::GiftSend() {
    data["from"] = gd.facebookID;
    data["to"] = gd.selectedFriend;
    return true;
}

bool NetworkHandler::Request::FacebookName() {
    data["fbId"] = gd.facebookID;
    data["name"] = gd.facebookName;
    return true;
}

bool NetworkHandler::Request::ClassSelect() {
    data["sNo"] = gd.selectSNo;
    return true;
}

bool NetworkHandler::Request::StageData() {
    data["sNo"] = gd.selectSNo;
    data["rClass"] = gd.selectRClass;
    return true;
}

bool NetworkHandler::Request::Login() {
    data["platform"] = "android";
    Json& device = h.JObjectSpawn();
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
    return true;
}

bool NetworkHandler::Request::ChannelIn() {
    data["uid"] = gd.usr.uInfo.uid;
    data["cuid"] = h.cuid;
    data["cchannel"] = h.cchannel;
    data["state"] = asked == kSockActChannelIn ? 1 : 0;
    if (engine::GameObject* wait = gd.waitImage.get()) wait->SetActive(true);
    return true;
}

bool NetworkHandler::Request::ChannelList() {
    data["uid"] = gd.usr.uInfo.uid;
    return true;
}

bool NetworkHandler::Request::ChannelMove() {
    data["uid"] = gd.usr.uInfo.uid;
    data["fromCh"] = h.cchannel;
    data["fromAct"] = kSockActChannelMove;
    data["toCh"] = h.toCh;
    return true;
}

bool NetworkHandler::Request::TokenExchange() {
    data["fb_exchange_token"] = gd.facebookKey;
    data["fbId"] = gd.facebookID;
    return true;
}

bool NetworkHandler::Request::Reconnect() {
    data["wTime"] = static_cast<int>(engine::Clock::UnixSeconds());
    return true;
}

bool NetworkHandler::Request::Exit() {
    h.StartCoroutine(h.WaitExit());
    return true;
}

bool NetworkHandler::Request::Overlap() {
    data["overlap_uid"] = gd.usr.uInfo.uid;
    data["state"] = asked == kSockActOverlap ? 1 : 0;
    return true;
}

bool NetworkHandler::Request::Purchase() {
    data["type"] = gd.productType;
    return true;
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
