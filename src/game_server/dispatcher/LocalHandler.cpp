#include "game_server/dispatcher/LocalHandler.h"

#include <exception>
#include <stdexcept>
#include <utility>

#include "core/events/ActId.h"
#include "core/events/EventBag.h"
#include "core/settings/CommonSetting.h"
#include "core/settings/VipSetting.h"
#include "core/store/GlobalData.h"
#include "core/text/TextFormat.h"
#include "core/util/UtilNet.h"
#include "core/util/UtilNumber.h"
#include "game_server/dispatcher/LobbyActs.h"
#include "game_server/dispatcher/LocalActFailure.h"
#include "game_server/dispatcher/LocalCommon.h"

namespace Tarvo::Lib {

namespace {

// The four entries the table keeps empty: their reply stays failed.
constexpr int kEmptyActs[] = {kActEmpty20800, kActEmpty29000, kActEmpty30000, kActEmpty31000};

} // namespace

const std::vector<int>& LocalHandler::LobbyActNumbers() {
    static const std::vector<int> acts = {
        kActLevelUp,          kActGaugeChip,     kActLogin,       kActLobbyEntry,    kActCollect,    kActRateReward,
        kActMissionExp,       kActMiniGameStart, kActMiniGameEnd, kActEmpty20800,    kActEmpty29000, kActEmpty30000,
        kActEmpty31000,       kActStageEntry,    kActChipUnlock,  kActChipUnlockEnd, kActPortrait,   kActName,
        kActFirstBuyRenew,    kActBoostLevelGap, kActLuckyBoxDay, kActChipExchange,  kActAdReward,   kActVipLevelUp,
        kActMissionProgress,  kActGiftFile,      kActGiftList,    kActGiftCollect,   kActPurchase,   kActBuyMiniGame,
        kActBoughtMiniGameEnd};
    return acts;
}

void LocalHandler::Awake() {
    gData_ = GlobalData::Instance();
    for (int act : LobbyActNumbers()) lobbyActs_[act] = LobbyAct{};
    SetLobbyActs(*this);
    GlobalData& gd = gData();
    for (const auto& [sno, record] : gd.userStageData) SetUsrStage(sno);
    BuildServerCopy();
    EventRegister();
}

GlobalData& LocalHandler::gData() const {
    GlobalData* gd = gData_.get();
    if (!gd) throw std::runtime_error("in-app server has no global store");
    return *gd;
}

void LocalHandler::BuildServerCopy() {
    GlobalData& gd = gData();
    User& live = gd.usr;
    User copy;
    copy.uInfo.uid = live.uInfo.uid;
    copy.uInfo.coin = live.uInfo.coin;
    copy.uInfo.lev = live.uInfo.lev;
    copy.uInfo.exp = live.uInfo.exp;
    copy.uInfo.nExp = live.uInfo.nExp;
    copy.uInfo.boPoint = live.uInfo.boPoint;

    const UserExt& le = live.uExt;
    UserExt& ce = copy.uExt;
    ce.name = le.name;
    ce.sPack = le.sPack;
    ce.dwDay = le.dwDay;
    ce.vLev = le.vLev;
    ce.vExp = le.vExp;
    ce.vNExp = le.vNExp;
    ce.collectStTi = le.collectStTi;
    ce.collectCnt = le.collectCnt;
    ce.portrait = le.portrait;
    ce.vCoinDay = le.vCoinDay;
    ce.vChipDay = le.vChipDay;
    ce.miDay = le.miDay;
    ce.miComCnt = le.miComCnt;
    ce.boCnt = le.boCnt;
    ce.chip = le.chip;
    ce.chipDay = le.chipDay;
    ce.chipDayCnt = le.chipDayCnt;
    ce.miCom = le.miCom;
    ce.miSet = le.miSet;
    ce.miGet = le.miGet;
    ce.ownItem = le.ownItem;
    ce.sNoBuy = le.sNoBuy;
    // boLevGap keeps its default.

    const UserRef& lr = live.uRef;
    UserRef& cr = copy.uRef;
    cr.giftId = lr.giftId;
    cr.lbCnt = lr.lbCnt;
    cr.lbDay = lr.lbDay;
    cr.connDay = lr.connDay;
    cr.connCnt = lr.connCnt;
    for (std::size_t i = 0; i < 3 && i < lr.firBuy.size(); ++i) cr.firBuy[i] = lr.firBuy[i];
    cr.lbSelCnt = lr.lbSelCnt;
    // The wheel bags and the purchase days are the live record's own while it has them (SelCnt, FirBuyDay).
    sharedBag_ = {lr.dwSelCnt.has_value(), lr.bwSelCnt.has_value(), lr.gwSelCnt.has_value()};

    copy.uLoc.gift = live.uLoc.gift;
    if (live.uLoc.boSpinMax < ce.boCnt) live.uLoc.boSpinMax = ce.boCnt;
    copy.uLoc.boSpinMax = live.uLoc.boSpinMax;
    usr = std::move(copy);
}

std::optional<std::vector<int>>& LocalHandler::SelCnt(SelBag bag) {
    const auto i = static_cast<std::size_t>(bag);
    UserRef& live = gData().usr.uRef;
    UserRef& own = usr.uRef;
    switch (bag) {
    case SelBag::dw: return sharedBag_[i] ? live.dwSelCnt : own.dwSelCnt;
    case SelBag::bw: return sharedBag_[i] ? live.bwSelCnt : own.bwSelCnt;
    case SelBag::gw: break;
    }
    return sharedBag_[i] ? live.gwSelCnt : own.gwSelCnt;
}

std::vector<std::optional<std::vector<std::int64_t>>>& LocalHandler::FirBuyDay() { return gData().usr.uRef.firBuyDay; }

void LocalHandler::EventRegister() { EventBag::AddListeningEx(EnumEvent::EvNet_Send, this, &LocalHandler::EvNet_Send); }

void LocalHandler::SetLobbyAct(int act, LobbyAct entry) {
    auto it = lobbyActs_.find(act);
    if (it == lobbyActs_.end()) {
        GlobalData::SendError("lobby act " + std::to_string(act) + " is not in the act table");
        return;
    }
    for (int empty : kEmptyActs) {
        if (empty == act) return; // these stay empty
    }
    it->second = std::move(entry);
}

void LocalHandler::EvNet_Send() {
    GlobalData* gd = gData_.get();
    if (!gd) return;
    const int act = gd->actID;
    msg.Reset(act);
    auto it = lobbyActs_.find(act);
    if (it == lobbyActs_.end()) {
        if (handler10000) {
            // A stage copy made on entry shares parts with its live record: the two meet around every act.
            MeetSharedStages();
            handler10000->Send(act);
            MeetSharedStages();
        }
        return;
    }
    // A level-up applies whole or not at all: its stage part may fail after the copy has risen a level.
    std::optional<User> before;
    if (act == kActLevelUp) before = usr;
    try {
        // Copied: a chained act may replace the entry's handlers while this one runs.
        const auto request = it->second.request;
        if (request) request(*this);
    } catch (...) {
        if (before) usr = std::move(*before);
        const std::string text = msg.DataText();
        if (act != kActLevelUp && !text.empty()) GlobalData::SendError(text);
    }
    OnMessage();
}

void LocalHandler::MeetSharedStages() {
    GlobalData& gd = gData();
    for (auto& [sno, copy] : usrStage) {
        if (!copy || !copy->shared) continue;
        auto live = gd.userStageData.find(sno);
        if (live != gd.userStageData.end()) copy->MeetLive(live->second);
    }
}

void LocalHandler::OnMessage() {
    GlobalData& gd = gData();
    if (!msg.result) {
        GlobalData::SendError(TextFormat::Format("local msg false : {0}, actid {1}", msg.DataText(), msg.act));
        return;
    }
    const int act = msg.act;
    auto it = lobbyActs_.find(act);
    if (it != lobbyActs_.end() && it->second.apply) {
        const auto apply = it->second.apply;
        try {
            apply(*this);
        } catch (const std::exception& e) {
            // The reply was good but could not be applied in full: reported, and the request fields stay.
            GlobalData::SendError(TextFormat::Format("local msg apply failed : {0}, actid {1}", e.what(), act));
            return;
        } catch (...) {
            GlobalData::SendError(TextFormat::Format("local msg apply failed : , actid {0}", act));
            return;
        }
    }
    gd.ty = 0;
}

void LocalHandler::Fail(const std::string& message) {
    msg.result = false;
    msg.data = message;
    errStr = message;
    throw LocalActFailure(message);
}

void LocalHandler::StageIn(std::shared_ptr<ILocalHandler10000> handler, int sno) {
    (void)sno;
    handler10000 = std::move(handler);
    if (handler10000) handler10000->Init(*this);
}

void LocalHandler::StageOut() {
    uStage.reset();
    handler10000.reset();
}

std::shared_ptr<CSData> LocalHandler::SetUsrStage(int sno) {
    const UserStageData& record = gData().userStageData.at(sno);
    auto copy = std::make_shared<CSData>(CSData::FromRecord(record));
    usrStage[sno] = copy;
    return copy;
}

void LocalHandler::SetNewUStage(int sno) {
    uStage = SetUsrStage(sno);
    uStage->ShareWith(gData().userStageData.at(sno), sno);
}

void LocalHandler::GetCoin(std::int64_t coin, bool cs) {
    User& u = cs ? usr : gData().usr;
    if (u.uInfo.coin != coin) u.uInfo.coin = coin;
}

void LocalHandler::GetBoost(int cnt, bool cs) {
    User& u = cs ? usr : gData().usr;
    if (u.uExt.boCnt != cnt) u.uExt.boCnt = cnt;
}

void LocalHandler::GetChip(int chip, bool cs) {
    User& u = cs ? usr : gData().usr;
    if (u.uExt.chip != chip) u.uExt.chip = chip;
}

bool LocalHandler::GetExp(std::int64_t exp, bool cs) {
    UserInfo& info = (cs ? usr : gData().usr).uInfo;
    if (info.exp == exp) return false;
    info.exp = exp;
    if (info.exp < info.nExp) return false;
    info.exp -= info.nExp;
    ++info.lev;
    return true;
}

void LocalHandler::GetReward(const RewardData& reward, bool cs, bool isfirst) {
    switch (reward.ty) {
    case 0: {
        std::int64_t add = static_cast<std::int64_t>(reward.amount) * LevelFactor();
        if (isfirst) add *= 2;
        GetCoin(usr.uInfo.coin + add, cs);
        break;
    }
    case 1: (void)GetExp(usr.uInfo.exp + reward.amount, cs); break;
    case 3: GetChip(usr.uExt.chip + reward.amount, cs); break;
    case 4: GetBoost(usr.uExt.boCnt + reward.amount, cs); break;
    default: break;
    }
}

int LocalHandler::LevelFactor() const {
    const GlobalData& gd = gData();
    return UtilNumber::GetLevelFactor(-1, gd.usr.uInfo.lev, gd.common.baseLevel);
}

void LocalHandler::GetExp(int lev, std::int64_t exp) {
    UserInfo& info = gData().usr.uInfo;
    if (info.lev != lev || info.exp != exp) {
        info.lev = lev;
        info.exp = exp;
    }
}

RoomData LocalHandler::GetRoomData() const {
    RoomData room;
    room.usr = {usr.uInfo.uid};
    UsrVal val;
    val.uid = usr.uInfo.uid;
    val.portrait = usr.uExt.portrait;
    val.name = usr.uExt.name;
    room.usrVal = {val};
    return room;
}

engine::Routine LocalHandler::InitPopup(platform::PurchaseListener listener) {
    platform::PurchaseService& store = platform::PurchaseService::Current();
    bool waited = false;
    if (!store.IsInitialized()) {
        store.Initialize(std::move(listener));
        waited = true;
        while (!platform::PurchaseService::Current().IsInitialized()) co_await engine::NextFrame{};
    }
    if (waited) SetPriceStr();
    EventBag::Trigger(EnumEvent::EvPop_Buy);
}

std::vector<int> LocalHandler::GetResult(const std::vector<std::vector<int>>& table, int step) const {
    return DrawWholeBag(table, step, gData().rnd);
}

void LocalHandler::AddVExp(int& vLev, int& vExp, int addvexp, int vNext) const {
    const int top = static_cast<int>(gData().vip.exp.size()) + 1;
    if (vLev >= top) return;
    std::int64_t exp = vExp;
    UtilNet::AddExp(vLev, exp, addvexp, vNext);
    vExp = static_cast<int>(exp);
    if (vLev > top) vLev = top;
}

} // namespace Tarvo::Lib
