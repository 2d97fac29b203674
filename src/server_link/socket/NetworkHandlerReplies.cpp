// The socket act client's reply routine and its connection, account and economy replies. A reply brings
// the server's values of the player; where the device holds another value the act checks, the difference
// is reported and the server's value taken.

#include <numeric>
#include <string>
#include <unordered_map>

#include "core/events/ActId.h"
#include "core/events/EventBag.h"
#include "core/json/JsonText.h"
#include "core/records/mission/MissionData.h"
#include "core/records/stage/StageListData.h"
#include "core/records/user/User.h"
#include "core/records/user/UserStageData.h"
#include "core/settings/CollectSetting.h"
#include "core/settings/LuckyBoxSetting.h"
#include "core/settings/StageSetting.h"
#include "core/store/GlobalData.h"
#include "core/store/SendAct.h"
#include "core/text/TextFormat.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/object/GameObject.h"
#include "engine/render/Sprite.h"
#include "server_link/socket/ISocketStage_v1.h"
#include "server_link/socket/NetworkHandler.h"
#include "server_link/socket/SocketActTable.h"
#include "server_link/socket/SocketClientHooks.h"
#include "server_link/socket/SocketReplyRead.h"

namespace Tarvo::Lib {

using namespace socket_reply;

namespace {

void HideWait(GlobalData& gd) {
    if (engine::GameObject* wait = gd.waitImage.get()) wait->SetActive(false);
}

// The pending spin wins of the running engine-v1 stage; none without one.
std::int64_t PendingWins(ISocketStage_v1* stage) {
    if (!stage) return 0;
    const auto& spins = stage->socketFields().spinData1;
    return std::accumulate(spins.begin(), spins.end(), std::int64_t{0},
                           [](std::int64_t sum, const SocketSpinEntry& e) { return sum + e.coin; });
}

constexpr const char* kMoneyText = "actid {0} money unmatch. server {1}/client {2}";

} // namespace

engine::Routine NetworkHandler::MessageCor(std::string msg) {
    HandleMessage(msg);
    co_return;
}

void NetworkHandler::HandleMessage(const std::string& msg) {
    const Json j = JsonText::ParseOrDiscarded(msg);
    if (!j.is_object()) {
        engine::Log::Warning("socket reply is not a JSON object");
        return;
    }
    const Json* flag = nullptr;
    if (auto it = j.find("result"); it != j.end()) flag = &*it;
    else if (auto p = j.find("process"); p != j.end()) flag = &*p;
    if (!flag) return;
    const int act = Int(j, "act");
    CheckReceive(act);
    if (!flag->is_boolean()) throw ReplyStop("reply flag: expected a flag");
    if (!flag->get<bool>()) {
        SendError(act, TextFormat::Format("socket result false at act {0}", act), msg);
        return;
    }
    static const Json kNone;
    auto d = j.find("data");
    const Json& data = d == j.end() ? kNone : *d;
    if (act == lastFailAct) {
        lastFailAct = 0;
        HideWait(*gData);
    }
    lastReceiveMsg[act] = msg;
    ApplyReply(act, data, msg);
}

// One reply as it is applied: the handler, the store and the player it changes, and what its acts share.
// Each act of this table is one small function; a reply none of them takes goes to the room replies.
class NetworkHandler::Reply {
public:
    Reply(NetworkHandler& handler, int a, const Json& d, const std::string& m)
        : h(handler),
          gd(*handler.gData),
          usr(gd.usr),
          coins(usr.uInfo.coin),
          stage(handler.Stage()),
          inStage(gd.enumSceneState == EnumSceneState::Es_StageScene),
          act(a),
          data(d),
          msg(m) {}

    // False when no act of this table takes the reply.
    bool Apply() { return RunSocketAct(*this, Acts(), act); }

private:
    using Act = void (Reply::*)();
    static const std::unordered_map<int, Act>& Acts();

    void Report(const std::string& text) { h.SendError(act, text, msg); }
    // The next act, one frame later.
    void Chain(int next) { Lib::SendAct(gd, next, {.raise = Lib::ActRaise::NextFrame}); }
    // Another request of this client, sent now.
    void SendNow(int next) {
        gd.actID = next;
        h.EvNet_Send();
    }
    void CoinChange(double change) {
        gd.evTop_CoinChange = static_cast<float>(change);
        EventBag::Trigger(EnumEvent::EvTop_CoinChange);
    }
    void ChipTo(int chips) {
        gd.evTop_ChipChange = chips - usr.uExt.chip;
        usr.uExt.chip = chips;
        EventBag::Trigger(EnumEvent::EvTop_ChipChange);
    }
    // A level the device did not expect is reported; any difference has the boosts checked.
    void LevelCheck(int lev, const char* text) {
        if (lev != usr.uInfo.lev) {
            if (!gd.buLevUp) Report(TextFormat::Format(text, lev, usr.uInfo.lev));
            EventBag::Trigger(EnumEvent::EvUI_BoostCheck);
        }
        usr.uInfo.lev = lev;
        gd.buLevUp = false;
    }

    void LobbyState();
    void UserData();
    void FacebookUser();
    void Login();
    void ChannelIn();
    void LobbyData();
    void TokenExchange();
    void Reconnect();
    void Exit();
    void Maintenance();
    void LoggedElsewhere();
    void ConnState();
    void Overlap();
    void WinCoin();
    void JackpotWon();
    void CollectWin();
    void FeatureCoin();
    void SpinBatch();
    void BetRates();
    void DailyMissions();
    void ChipToday();
    void LobbyCoin();
    void LevelCoin();
    void VipExp();
    void VipChip();
    void CollectCoin();
    void CollectTime();
    void Lotto();
    void GiftCollect();
    void StageUnlock();
    void StageBuyList();
    void Purchase();
    void LuckyBox();
    void JackpotStep();
    void MissionStep();

    NetworkHandler& h;
    GlobalData& gd;
    User& usr;
    std::int64_t& coins;
    ISocketStage_v1* stage;
    const bool inStage;
    const int act;
    const Json& data;
    const std::string& msg;
};

const std::unordered_map<int, NetworkHandler::Reply::Act>& NetworkHandler::Reply::Acts() {
    static const std::unordered_map<int, Act> acts{
        {kSockActLobbyState, &Reply::LobbyState},
        {kSockActUserData, &Reply::UserData},
        {kSockActFacebookUser, &Reply::FacebookUser},
        {kSockActLogin, &Reply::Login},
        {kSockActChannelIn, &Reply::ChannelIn},
        {kSockActChannelList, &Reply::ChannelIn},
        {kSockActLobbyData, &Reply::LobbyData},
        {kSockActTokenExchange, &Reply::TokenExchange},
        {kSockActReconnect, &Reply::Reconnect},
        {kSockActExit, &Reply::Exit},
        {kSockActMaintenance, &Reply::Maintenance},
        {kSockActLoggedElsewhere, &Reply::LoggedElsewhere},
        {kSockActConnState, &Reply::ConnState},
        {kSockActOverlap, &Reply::Overlap},
        {kSockActWinCoin, &Reply::WinCoin},
        {kSockActJackpotWon, &Reply::JackpotWon},
        {kSockActCollectWin, &Reply::CollectWin},
        {kSockActFeatureCoin, &Reply::FeatureCoin},
        {kSockActSpinBatch, &Reply::SpinBatch},
        {kSockActBetRates, &Reply::BetRates},
        {kSockActDailyMissions, &Reply::DailyMissions},
        {kSockActChipToday, &Reply::ChipToday},
        {kSockActLobbyCoin, &Reply::LobbyCoin},
        {kSockActLevelCoin, &Reply::LevelCoin},
        {kSockActVipExp, &Reply::VipExp},
        {kSockActVipChip, &Reply::VipChip},
        {kSockActCollectCoin, &Reply::CollectCoin},
        {kSockActCollectTime, &Reply::CollectTime},
        {kSockActLotto, &Reply::Lotto},
        {kSockActGiftCollect, &Reply::GiftCollect},
        {kSockActGiftCollectAll, &Reply::GiftCollect},
        {kSockActStageUnlock, &Reply::StageUnlock},
        {kSockActStageBuyList, &Reply::StageBuyList},
        {kSockActPurchase, &Reply::Purchase},
        {kSockActLottoPurchase, &Reply::Purchase},
        {kSockActLuckyBox, &Reply::LuckyBox},
        {kSockActJackpotStep, &Reply::JackpotStep},
        {kSockActMissionStep, &Reply::MissionStep},
        {kSockActMissionReward, &Reply::MissionStep},
    };
    return acts;
}

void NetworkHandler::ApplyReply(int act, const Json& data, const std::string& msg) {
    if (Reply(*this, act, data, msg).Apply()) return;
    ApplyRoomReply(act, data);
}

// --- Connection and account ---

void NetworkHandler::Reply::LobbyState() {
    gd.attend = Int(data, "daily") != 0;
    gd.giftCount = Int(data, "giftCnt");
    if (Has(data, "vExp")) gd.evTop_vExpChange = Int(data, "vExp");
    gd.timeOfferUse = Bool(data, "timeOrder");
    gd.giftCheckLastMs = engine::Clock::UtcNowMs();
    if (Action load = std::exchange(h.LoadAction, nullptr)) load();
}

void NetworkHandler::Reply::UserData() {
    if (gd.qUser) {
        if (engine::Result<void> r = h.SetUserData(data); !r) throw ReplyStop(r.error());
    } else {
        gd.userPortrait = gd.defaultPortrait;
    }
    EventBag::Invoke(EnumEvent::EvNet_LoginComplete);
}

void NetworkHandler::Reply::FacebookUser() {
    if (Has(data, "qUser") && !data["qUser"].empty()) {
        const Json& q = data["qUser"];
        User fresh;
        fresh.uExt.chip = Int(q, "chipCnt");
        fresh.uExt.name = Text(q, "name").value_or("");
        fresh.uInfo.boPoint = Int(q, "boost");
        fresh.uInfo.nExp = Int(q, "nextExp");
        fresh.uInfo.exp = UInt(q, "exp");
        fresh.uInfo.lev = Int(q, "lev");
        fresh.uInfo.coin = Long(q, "money");
        gd.qUser = std::move(fresh);
        EventBag::Trigger(EnumEvent::EvPop_Login);
    } else if (Has(data, "qUser")) {
        gd.qUser.reset();
        SendNow(kSockActTokenExchange);
        Chain(kSockActUserDataLocal);
    } else {
        gd.qUser.reset();
        SendNow(kSockActTokenExchange);
        if (usr.uExt.name != gd.facebookName) SendNow(kSockActFacebookName);
        Chain(kSockActUserData);
    }
}

void NetworkHandler::Reply::Login() {
    const bool ready = Bool(data, "ready");
    const bool list = Bool(data, "list");
    h.wsid = Text(data, "wsid").value_or("");
    (void)Bool(data, "del");
    (void)Bool(data, "reconn");
    Chain(ready || list ? kSockActChannelIn : kSockActChannelList);
}

void NetworkHandler::Reply::ChannelIn() {
    const bool login = Bool(data, "login");
    const int ch = Int(data, "ch");
    HideWait(gd);
    h.toCh = ch;
    h.GetLobbyData();
    if (login) Chain(kSockActChannelMove);
}

void NetworkHandler::Reply::LobbyData() {
    if (engine::Result<void> r = h.SetGameData(data); !r) throw ReplyStop(r.error());
    SendNow(kSockActLobbyState);
}

void NetworkHandler::Reply::TokenExchange() {
    const std::string token = Text(data, "access_token").value_or("");
    const int expiresIn = Int(data, "expires_in");
    // The token lasts the given seconds from now.
    const std::int64_t expiry = engine::Clock::UtcNowMs() + static_cast<std::int64_t>(expiresIn) * 1000;
    if (h.hooks_ && h.hooks_->setTokenInfo) h.hooks_->setTokenInfo(token, expiry);
    else engine::Log::Warning("socket token exchange: no Facebook service to take the token");
}

void NetworkHandler::Reply::Reconnect() {
    if (Int(data, "connState") == 0) h.GetLobbyData();
}

void NetworkHandler::Reply::Exit() { h.ExitApp(); }

void NetworkHandler::Reply::Maintenance() {
    gd.pause = true;
    EventBag::Trigger(EnumEvent::EvPop_Maintenance);
}

void NetworkHandler::Reply::LoggedElsewhere() {
    const int uid = Int(data, "uid");
    const Json cu = Member(data, "cuid");
    const Json cc = Member(data, "cchannel");
    if (uid != usr.uInfo.uid) return;
    if (inStage && stage) stage->ClearPlayState();
    gd.actID = kSockActExitThisAnswer;
    Json& answer = h.JObjectSpawn();
    answer["uid"] = usr.uInfo.uid;
    answer["act"] = kSockActExitThisAnswer;
    Json& inner = h.JObjectSpawn();
    inner["uid"] = usr.uInfo.uid;
    inner["cuid"] = cu;
    inner["cchannel"] = cc;
    inner["state"] = 1;
    answer["data"] = inner;
    h.SendBuilt(kSockActExitThisAnswer, answer, false);
    h.JObjectClear();
    gd.pause = true;
    EventBag::Trigger(EnumEvent::EvPop_ExitThis);
}

void NetworkHandler::Reply::ConnState() {
    const int state = Int(data, "state");
    gd.delState = Int(data, "delstate");
    if (state == 1) {
        gd.pause = true;
        EventBag::Trigger(EnumEvent::EvPop_OtherLogin);
    } else if (state == 0) {
        if (Action connect = std::exchange(h.ConnectAction, nullptr)) connect();
    }
}

void NetworkHandler::Reply::Overlap() {
    if (gd.actID == kSockActOverlap) h.CheckLogin();
}

// --- Economy ---

void NetworkHandler::Reply::WinCoin() {
    const int coin = Int(data, "coin");
    const int gCoin = Int(data, "gCoin");
    if (gd.selectSNo == 600) {
        if (PendingWins(stage) + coin == coins) return;
        Report(TextFormat::Format(kMoneyText, act, coin, coins + gCoin));
        coins = coin;
        return;
    }
    if (coin != coins) {
        Report(TextFormat::Format(kMoneyText, act, coin, coins + gCoin));
        coins = coin;
    }
    CoinChange(gCoin);
}

void NetworkHandler::Reply::JackpotWon() {
    if (!inStage) return;
    const std::uint32_t coin = UInt(data, "coin");
    const Json& dist = Member(data, "dist");
    if (!dist.is_array()) throw ReplyStop("dist: expected an array");
    coins = PendingWins(stage) + coin;
    if (gd.topCoin != coins) gd.topCoin = coins;
    if (stage) {
        // Aligned at the end; values past the table's start have no entry to go to.
        std::vector<float>& table = stage->socketFields().saveMoney;
        std::size_t to = table.size();
        for (std::size_t from = dist.size(); from > 0 && to > 0; --from, --to) {
            const Json& v = dist[from - 1];
            if (!v.is_number()) throw ReplyStop("dist: expected numbers");
            table[to - 1] = v.get<float>();
        }
    }
    EventBag::Trigger(EnumEvent::Ev_JackpotRedist);
}

void NetworkHandler::Reply::CollectWin() {
    const std::uint32_t coin = UInt(data, "coin");
    const std::uint32_t gCoin = UInt(data, "gCoin");
    if (coin != coins) {
        Report(TextFormat::Format(kMoneyText, act, coin, coins));
        coins = coin;
    }
    CoinChange(gCoin);
}

void NetworkHandler::Reply::FeatureCoin() {
    const std::int64_t coin = Long(data, "coin");
    const int gCoin = Int(data, "gCoin");
    if (coin == coins) return;
    Report(TextFormat::Format(kMoneyText, act, coin, coins + gCoin));
    coins = coin;
    CoinChange(gCoin);
}

void NetworkHandler::Reply::SpinBatch() {
    const std::int64_t before = coins;
    if (inStage) {
        if (stage) {
            SocketStageFields& sd = stage->socketFields();
            const int n = std::min<int>(sd.oldSpinCount, static_cast<int>(sd.spinData1.size()));
            for (int i = 0; i < n; ++i) sd.wCoin -= sd.spinData1[static_cast<std::size_t>(i)].coin;
            sd.spinData1.erase(sd.spinData1.begin(), sd.spinData1.begin() + n);
            gd.bsLevUp = false;
            sd.spinCount -= sd.oldSpinCount;
            sd.oldSpinCount = 0;
        } else {
            gd.bsLevUp = false;
        }
        coins = Long(data, "coin") + PendingWins(stage);
        if (coins != before) gd.topCoin = coins;
        usr.uExt.boCnt = Int(data, "boostCnt");
        (void)Int(data, "boostPoint");
        usr.uInfo.nExp = Int(data, "nextExp");
        const int nextReward = Int(data, "nextReward");
        if (nextReward != usr.nextReward) {
            usr.reward = usr.nextReward;
            usr.nextReward = nextReward;
        }
    } else {
        gd.bsLevUp = false;
        coins = Long(data, "coin");
        if (coins != before) {
            Report(TextFormat::Format("actid 10000 money unmatch. server {0}/client {1}", coins, before));
            gd.topCoin = coins;
        }
        usr.uInfo.exp = Int(data, "exp");
        usr.uInfo.nExp = Int(data, "nextExp");
        usr.uExt.boCnt = Int(data, "boostCnt");
        usr.uInfo.boPoint = Int(data, "boostPoint");
    }
    const int sno = gd.selectedStage ? gd.selectedStage->sNo : 0;
    const int sLev = Int(data, "sLev");
    const std::int64_t sExp = Long(data, "sExp");
    const int sNextExp = Int(data, "sNextExp");
    const std::int64_t bEarn = Long(data, "sBigEarn");
    const std::int64_t wEarn = Long(data, "sWinEarn");
    if (auto rec = gd.userStageData.find(sno); rec != gd.userStageData.end()) {
        StageInfoComm& s = rec->second.comm.sInfo;
        s.lev = sLev;
        s.exp = sExp;
        s.nExp = sNextExp;
        s.bEarn = bEarn;
        s.wEarn = wEarn;
    }
    LevelCheck(Int(data, "lev"), "actid 10000 level unmatch. server {0}/client {1}");
    if (gd.waitServer) {
        gd.waitServer = false;
        Chain(kSockActBetRates);
    }
}

void NetworkHandler::Reply::BetRates() {
    gd.currentBetRate = Int(data, "betRate");
    gd.spinExp = Int(data, "spinExp");
    gd.currentBoostRate = Int(data, "bpRate");
    const std::int64_t m = static_cast<std::int64_t>(usr.uInfo.lev) * (gd.selectedStage ? gd.selectedStage->line : 0) *
                           gd.currentBetRate;
    gd.betMoney = static_cast<float>(m);
    gd.betLevel = gd.GetBetLevel ? gd.GetBetLevel() : 0;
    const int hookMoney = gd.GetBetMoney ? gd.GetBetMoney() : 0;
    if (m != hookMoney) {
        Report(TextFormat::Format("actid 11100 bet money unmatch. server {0}/client {1}", m, hookMoney));
        EventBag::Invoke(EnumEvent::EvSd_CopyBetMoney);
    }
    EventBag::Trigger(EnumEvent::Ev_LevelUp);
}

void NetworkHandler::Reply::DailyMissions() {
    gd.dailyTotalMission = Record<MissionData>(Member(data, "dailyComplete"), "dailyComplete");
    gd.dailyMission = Record<std::vector<MissionData>>(Member(data, "daily"), "daily");
}

void NetworkHandler::Reply::ChipToday() {
    const int chips = Int(data, "uChipCnt");
    const int today = Int(data, "uChipToday");
    if (chips != usr.uExt.chip) {
        Report(TextFormat::Format("actid 17000 chip unmatch. server {0}/client {1}", chips, usr.uExt.chip));
        ChipTo(chips);
    }
    usr.uExt.chipDayCnt = today;
}

void NetworkHandler::Reply::LobbyCoin() {
    const std::int64_t before = coins;
    const std::int64_t c = Long(data, "coin") + (inStage ? PendingWins(stage) : 0);
    coins = c;
    if (c != before) {
        Report(TextFormat::Format("actid 20100 money unmatch. server {0}/client {1}", c, before));
        CoinChange(static_cast<double>(c - gd.topCoin));
    }
}

void NetworkHandler::Reply::LevelCoin() {
    const std::int64_t before = coins;
    usr.uInfo.nExp = Int(data, "nextExp");
    coins = Long(data, "coin");
    if (coins != before) {
        Report(TextFormat::Format("actid 20200 money unmatch. server {0}/client {1}", coins, before));
        CoinChange(static_cast<double>(coins - gd.topCoin));
    }
    LevelCheck(Int(data, "lev"), "actid 20200 level unmatch. server {0}/client {1}");
    usr.uInfo.exp = UInt(data, "exp");
}

void NetworkHandler::Reply::VipExp() {
    const int vLev = Int(data, "vLev");
    const int vNext = Int(data, "vNextExp");
    const int vExp = Int(data, "vExp");
    if (vLev != usr.uExt.vLev) {
        if (!gd.bvLevUp) {
            Report(TextFormat::Format("actid 20700 vip level unmatch. server {0}/client {1}", vLev, usr.uExt.vLev));
        }
        EventBag::Trigger(EnumEvent::EvUI_BoostCheck);
    }
    usr.uExt.vLev = vLev;
    gd.bvLevUp = false;
    usr.uExt.vNExp = vNext;
    if (vExp != usr.uExt.vExp) {
        Report(TextFormat::Format("actid 20700 vip exp unmatch. server {0}/client {1}", vExp, usr.uExt.vExp));
        usr.uExt.vExp = vExp;
    }
}

void NetworkHandler::Reply::VipChip() {
    const int chips = Int(data, "chipCnt");
    usr.uExt.vChipDay = Int(data, "vChipDay");
    if (chips == usr.uExt.chip) return;
    Report(TextFormat::Format("actid 20800 chip unmatch. server {0}/client {1}", chips, usr.uExt.chip));
    ChipTo(chips);
}

void NetworkHandler::Reply::CollectCoin() {
    const std::int64_t coin = Long(data, "coin");
    if (coin != coins) {
        gd.evTop_CoinChange = static_cast<float>(coins - gd.topCoin);
        coins = coin;
        EventBag::Trigger(EnumEvent::EvTop_CoinChange);
    }
    usr.uExt.collectStTi = Long(data, "collectTime");
    usr.uExt.collectCnt = Int(data, "collectCnt");
}

void NetworkHandler::Reply::CollectTime() {
    usr.uExt.collectStTi = Long(data, "collectTime");
    usr.uExt.collectCnt = Int(data, "collectCnt");
}

void NetworkHandler::Reply::Lotto() {
    coins = Long(data, "coin");
    const int chips = Int(data, "chipCnt");
    if (chips != usr.uExt.chip) {
        Report(TextFormat::Format("actid 21200 chip unmatch. server {0}/client {1}", chips, usr.uExt.chip));
        ChipTo(chips);
    }
    gd.collect.ti = static_cast<float>(Int(data, "collectTime"));
    usr.uExt.collectCnt = Int(data, "collectCnt");
}

void NetworkHandler::Reply::GiftCollect() {
    const std::int64_t before = coins;
    coins = Long(data, "coin");
    if (coins != before) CoinChange(static_cast<double>(coins - gd.topCoin));
    const int exp = Int(data, "exp");
    if (exp != usr.uInfo.exp) {
        gd.evTop_ExpChange = exp - usr.uInfo.exp;
        usr.uInfo.exp = exp;
        EventBag::Trigger(EnumEvent::EvTop_ExpChange);
    }
    if (Has(data, "chipCnt")) {
        const int chips = Int(data, "chipCnt");
        if (chips != usr.uExt.chip) ChipTo(chips);
    }
    usr.uExt.boCnt = Int(data, "boostCnt");
    EventBag::Trigger(act == kSockActGiftCollect ? EnumEvent::EvPop_GiftCollect : EnumEvent::EvPop_GiftCollectAll);
}

void NetworkHandler::Reply::StageUnlock() {
    usr.uExt.sNoBuy = Record<std::vector<int>>(Member(data, "unLock"), "unLock");
    const int chips = Int(data, "chipCnt");
    if (gd.selectedStage) gd.selectedStage->unLockLev = 1;
    EventBag::Invoke(EnumEvent::EvLobby_StageIconUpdate);
    HideWait(gd);
    usr.uExt.chip -= gd.stage.unLockBuyCnt;
    if (chips != usr.uExt.chip) usr.uExt.chip = chips;
    gd.evTop_ChipChange = -gd.stage.unLockBuyCnt;
    EventBag::Trigger(EnumEvent::EvTop_ChipChange);
}

void NetworkHandler::Reply::StageBuyList() {
    usr.uExt.sNoBuy = Record<std::vector<int>>(Member(data, "unLock"), "unLock");
}

void NetworkHandler::Reply::Purchase() {
    if (act == kSockActPurchase && (gd.productType == "lb" || gd.productType == "gw" || gd.productType == "gl")) {
        return;
    }
    // Only gains are taken; the device coins stay as they are.
    const std::int64_t coin = Long(data, "coin");
    if (coin - coins >= 1) {
        gd.evTop_CoinChange = static_cast<float>(coin - coins);
        gd.topCoin = coins;
        EventBag::Invoke(EnumEvent::EvTop_CoinChange);
    }
    usr.uInfo.boPoint = Int(data, "boostPoint");
    const int boost = Int(data, "boostCnt");
    if (boost - usr.uExt.boCnt >= 1) {
        gd.evTop_BoostChange = static_cast<float>(boost - usr.uExt.boCnt);
        usr.uExt.boCnt = boost;
        EventBag::Invoke(EnumEvent::EvTop_BoostChange);
    }
    const int exp = Int(data, "exp");
    if (exp - usr.uInfo.exp >= 1) {
        gd.evTop_ExpChange = exp - usr.uInfo.exp;
        usr.uInfo.exp = exp;
        EventBag::Invoke(EnumEvent::EvTop_ExpChange);
    }
    const int chips = Int(data, "chipCnt");
    if (chips - usr.uExt.chip >= 1) {
        gd.evTop_ChipChange = chips - usr.uExt.chip;
        usr.uExt.chip = chips;
        EventBag::Invoke(EnumEvent::EvTop_ChipChange);
    }
}

void NetworkHandler::Reply::LuckyBox() {
    usr.uRef.lbCnt = Bool(data, "success") ? Int(data, "lbCnt") : gd.luckyBox.todayMaxCnt;
}

void NetworkHandler::Reply::JackpotStep() {
    (void)Member(data, "step");
    (void)Member(data, "jbb");
}

void NetworkHandler::Reply::MissionStep() {
    (void)Member(data, "uCoin");
    (void)Member(data, "rCoin");
}

// --- Readers that no reply uses ---

void NetworkHandler::GetCoin(const Json& data) {
    const std::int64_t coin = Long(data, "uCoin");
    if (coin > 0) gData->usr.uInfo.coin = coin;
}

void NetworkHandler::GetTopCoin(const Json& data) {
    const std::int64_t coin = Long(data, "uCoin");
    if (coin < 1) return;
    gData->evTop_CoinChange = static_cast<float>(coin - gData->usr.uInfo.coin);
    gData->usr.uInfo.coin = coin;
    EventBag::Trigger(EnumEvent::EvTop_CoinChange);
}

void NetworkHandler::GetExp(const Json& data) {
    const std::uint32_t exp = UInt(data, "uExp");
    if (exp == 0) return;
    gData->evTop_ExpChange = exp - gData->usr.uInfo.exp;
    gData->usr.uInfo.exp = exp;
    EventBag::Trigger(EnumEvent::EvTop_ExpChange);
}

void NetworkHandler::GetChip(const Json& data) {
    const int chips = Int(data, "uChipCnt");
    if (chips < 1) return;
    gData->evTop_ChipChange = chips;
    gData->usr.uExt.chip += chips;
    EventBag::Trigger(EnumEvent::EvTop_ChipChange);
}

void NetworkHandler::GetBoost(const Json& data) {
    const int boost = Int(data, "uBoost");
    if (boost < 1) return;
    gData->evTop_BoostChange = static_cast<float>(boost);
    EventBag::Trigger(EnumEvent::EvTop_BoostChange);
}

} // namespace Tarvo::Lib
