// The socket act client's replies of the machine room's players, the notices, the lobby's gifts, friends,
// shop and stage data, the jackpot-time bidding of an engine-v1 stage and two engine-v1 stage features.

#include <algorithm>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/events/ActId.h"
#include "core/events/EventBag.h"
#include "core/json/RecordMap.h"
#include "core/records/notice/EnumNoticeType.h"
#include "core/records/notice/WinData.h"
#include "core/records/social/FriendData.h"
#include "core/records/stage/JackpotTimeData.h"
#include "core/records/stage/StageListData.h"
#include "core/records/user/UserStageData.h"
#include "core/records/user/UsrVal.h"
#include "core/store/GlobalData.h"
#include "core/text/TextFormat.h"
#include "core/text/TextModule.h"
#include "engine/assets/Assets.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/render/SpriteAtlas.h"
#include "server_link/socket/ISocketStage_v1.h"
#include "server_link/socket/NetworkHandler.h"
#include "server_link/socket/SocketActTable.h"
#include "server_link/socket/SocketReplyRead.h"

namespace Tarvo::Lib {

using namespace socket_reply;

namespace socket_reply {

engine::Sprite PortraitSprite(int n) {
    const std::string path = TextFormat::Format("Common/portraits/{0}", n);
    if (const engine::Sprite* s = engine::SpriteAtlas::Current().Load(engine::Assets::Get().resources(), path)) {
        return *s;
    }
    engine::Sprite named;
    named.name = path;
    return named;
}

} // namespace socket_reply

namespace {

// "name:uid:fbId", the jackpot-time holder.
std::vector<std::string> TopParts(const Json& data) {
    const std::string text = Text(data, "topName").value_or("");
    std::vector<std::string> parts;
    std::size_t from = 0;
    for (;;) {
        const std::size_t colon = text.find(':', from);
        parts.push_back(text.substr(from, colon == std::string::npos ? std::string::npos : colon - from));
        if (colon == std::string::npos) break;
        from = colon + 1;
    }
    if (parts.size() < 3) throw ReplyStop("topName: expected name, player id and Facebook id");
    return parts;
}

void TopNames(SocketStageFields& sd, const std::vector<std::string>& parts, bool markChange) {
    sd.jackpotTopName = parts[0];
    if (markChange) sd.jackpotTopChanged = sd.jackpotTopUid != parts[1];
    sd.jackpotTopUid = parts[1];
    sd.jackpotTopFbId = parts[2];
}

void TopUpdate(SocketStageFields& sd, const Json& data) {
    sd.jackpotTopChip = Int(data, "topChip");
    TopNames(sd, TopParts(data), true);
}

// A null bet counts as 0 and a null rank as -1; an absent one stops the reply.
void MyStanding(SocketStageFields& sd, const Json& data) {
    const Json& bet = Member(data, "betChip");
    const Json& rank = Member(data, "ranking");
    sd.jackpotMyBet = bet.is_null() ? 0 : Int(data, "betChip");
    sd.jackpotRank = (rank.is_null() ? -1 : Int(data, "ranking")) + 1;
}

void JackpotTimeEntry(GlobalData& gd, const Json& data) {
    const int sNo = Int(data, "sNo");
    const int rClass = Int(data, "rClass");
    JackpotTimeData& entry = gd.jackpotTimeStages[TextFormat::Format("{0}:{1}", sNo, rClass)];
    entry.baseChip = Int(data, "chip");
    entry.endTime = Long(data, "en");
    entry.jackpotCoin = ULong(data, "coin");
    entry.sNo = sNo;
    entry.rClass = rClass;
}

std::vector<UsrVal> RoomPlayers(const Json& data) {
    return Record<std::vector<UsrVal>>(Member(Member(data, "room"), "uReport"), "room.uReport");
}

// Appends the notices, each of the reply's kind; returns them as read.
std::vector<WinData> Notices(GlobalData& gd, const Json& list, EnumNoticeType type) {
    if (!list.is_array()) throw ReplyStop("notices: expected an array");
    std::vector<WinData> read;
    for (const Json& one : list) {
        WinData notice = Record<WinData>(one, "notice");
        notice.type = type;
        gd.noticeData.push_back(notice);
        read.push_back(notice);
    }
    return read;
}

} // namespace

// One room, jackpot-time or stage-feature reply as it is applied; each act of this table is one small
// function.
class NetworkHandler::RoomReply {
public:
    RoomReply(NetworkHandler& handler, int a, const Json& d)
        : gd(*handler.gData),
          stage(handler.Stage()),
          inStage(gd.enumSceneState == EnumSceneState::Es_StageScene),
          act(a),
          data(d) {}

    // False when no act of this table takes the reply.
    bool Apply() { return RunSocketAct(*this, Acts(), act); }

private:
    using Act = void (RoomReply::*)();
    static const std::unordered_map<int, Act>& Acts();

    // The jackpot-time and feature replies belong to an engine-v1 stage: without one they change nothing.
    bool NeedStage() const {
        if (!stage) engine::Log::Warning(TextFormat::Format("socket reply {0}: no engine-v1 stage runs", act));
        return stage != nullptr;
    }

    void RoomState();
    void RoomIn();
    void RoomUserIn();
    void RoomUserOut();
    void NoticeList();
    void ShopOpen();
    void GiftCount();
    void GiftList();
    void Friends();
    void ClassSelect();
    void StageData();
    void JpBid();
    void JpBidPopup();
    void JpStanding();
    void JpGiveUp();
    void JpTimeStart();
    void JpTimeTop();
    void JpTimeEnd();
    void BonusStep();
    void JackpotRedist();
    void BonusStart();
    void BigBonus();

    GlobalData& gd;
    ISocketStage_v1* stage;
    const bool inStage;
    const int act;
    const Json& data;
};

const std::unordered_map<int, NetworkHandler::RoomReply::Act>& NetworkHandler::RoomReply::Acts() {
    static const std::unordered_map<int, Act> acts{
        {kSockActRoomState, &RoomReply::RoomState},   {kSockActRoomIn, &RoomReply::RoomIn},
        {kSockActRoomUserIn, &RoomReply::RoomUserIn}, {kSockActRoomUserOut, &RoomReply::RoomUserOut},
        {kSockActNotices, &RoomReply::NoticeList},    {kSockActShopOpen, &RoomReply::ShopOpen},
        {kSockActGiftCount, &RoomReply::GiftCount},   {kSockActGiftList, &RoomReply::GiftList},
        {kSockActFriends, &RoomReply::Friends},       {kSockActClassSelect, &RoomReply::ClassSelect},
        {kSockActStageData, &RoomReply::StageData},   {kSockActJpBid, &RoomReply::JpBid},
        {kSockActJpBidPopup, &RoomReply::JpBidPopup}, {kSockActJpStanding, &RoomReply::JpStanding},
        {kSockActJpGiveUp, &RoomReply::JpGiveUp},     {kSockActJpTimeStart, &RoomReply::JpTimeStart},
        {kSockActJpTimeTop, &RoomReply::JpTimeTop},   {kSockActJpTimeEnd, &RoomReply::JpTimeEnd},
        {kSockActBonusStep, &RoomReply::BonusStep},   {kSockActJackpotRedist, &RoomReply::JackpotRedist},
        {kSockActBonusStart, &RoomReply::BonusStart}, {kSockActBigBonus, &RoomReply::BigBonus},
        {kSockActBigBonusAlt, &RoomReply::BigBonus},
    };
    return acts;
}

bool NetworkHandler::ApplyRoomReply(int act, const Json& data) { return RoomReply(*this, act, data).Apply(); }

// --- Room ---

void NetworkHandler::RoomReply::RoomState() {
    const Json& inner = Member(data, "data");
    const int pNo = Int(inner, "pNo");
    const std::int64_t rec = Long(inner, "rec");
    const Json& arr = Member(inner, "arr");
    gd.socialpNo = pNo;
    gd.socialRecMs = rec * 1000;
    if (!arr.is_array()) throw ReplyStop("arr: expected an array");
    if (arr.empty()) return;
    gd.socialString = arr.dump();
    EventBag::Invoke(EnumEvent::EvSl_UserUpdate);
}

void NetworkHandler::RoomReply::RoomIn() {
    gd.roomInfo = RoomPlayers(data);
    gd.newUser = Record<UsrVal>(Member(data, "newUser"), "newUser");
    gd.currentBetRate = Int(data, "betRate");
    gd.spinExp = Int(data, "spinExp");
    gd.currentBoostRate = Int(data, "bpRate");
    gd.currentExpRate = gd.spinExp;
    if (Has(data, "jpTime") && data["jpTime"].is_object() && !data["jpTime"].empty()) {
        JackpotTimeEntry(gd, data["jpTime"]);
    }
    if (std::optional<std::string> uData = Text(data, "uData")) gd.uDataString = *uData;
    EventBag::Invoke(EnumEvent::EvSl_Start);
}

void NetworkHandler::RoomReply::RoomUserIn() {
    gd.roomInfo = RoomPlayers(data);
    gd.newUser = Record<UsrVal>(Member(data, "newUser"), "newUser");
    EventBag::Invoke(EnumEvent::EvSl_UserIn);
}

void NetworkHandler::RoomReply::RoomUserOut() {
    gd.roomInfo = RoomPlayers(data);
    gd.delUser = Record<UsrVal>(Member(data, "delUser"), "delUser");
    EventBag::Invoke(EnumEvent::EvSl_UserOut);
}

// --- Notices ---

void NetworkHandler::RoomReply::NoticeList() {
    if (Has(data, "jp")) (void)Notices(gd, data["jp"], EnumNoticeType::Jackpot);
    if (Has(data, "jpTime")) {
        for (const WinData& notice : Notices(gd, data["jpTime"], EnumNoticeType::JackpotTime)) {
            const int sNo = notice.sNo;
            auto it = gd.stageInfo.find(sNo);
            if (it == gd.stageInfo.end() || it->second.state == 5) continue;
            it->second.state = 5;
            gd.selectSNo = sNo;
            EventBag::Invoke(EnumEvent::EvLobby_StageIconUpdate);
        }
    }
    if (Has(data, "ultraWin")) (void)Notices(gd, data["ultraWin"], EnumNoticeType::UltraWin);
    if (Has(data, "stageLock")) {
        const Json& locks = data["stageLock"];
        if (!locks.is_array()) throw ReplyStop("stageLock: expected an array");
        if (gd.enumSceneState == EnumSceneState::Es_LobbyScene) {
            for (const Json& one : locks) {
                const int sNo = Int(one, "sNo");
                if (!gd.stageInfo.count(sNo)) continue;
                auto& list = gd.maintenanceStage;
                if (std::find(list.begin(), list.end(), sNo) != list.end()) continue;
                list.push_back(sNo);
                gd.selectSNo = sNo;
                EventBag::Invoke(EnumEvent::EvLobby_StageIconUpdate);
            }
        } else if (inStage && NeedStage() && !stage->socketFields().shutDownWait) {
            for (const Json& one : locks) {
                if (Int(one, "sNo") != gd.selectSNo) continue;
                gd.commonPopupMsg = Text(one, "ment").value_or("");
                gd.maintenanceStartTimeMs = Long(one, "stTime") * 1000;
                gd.commonPopupString = TextModule::KeyString::extra;
                EventBag::Invoke(EnumEvent::EvPop_StageShutDown);
                stage->socketFields().shutDownWait = true;
                break;
            }
        }
    }
    if (Has(data, "gameLock")) {
        const Json& lock = data["gameLock"];
        if (!gd.shutDownWait && lock.is_object() && !lock.empty()) {
            const bool emergency = Has(lock, "type") && Int(lock, "type") == 1;
            const int stTime = Int(lock, "stTime");
            gd.commonPopupMsg = TextFormat::Format(TextModule::String(emergency
                                                                          ? TextModule::KeyString::emergency_maintenance
                                                                          : TextModule::KeyString::regular_maintenance),
                                                   stTime);
            gd.maintenanceStartTimeMs = static_cast<std::int64_t>(stTime) * 1000;
            gd.commonPopupString = TextModule::KeyString::extra;
            EventBag::Invoke(EnumEvent::EvPop_ShutDown);
            gd.shutDownWait = true;
        }
    }
    if (Has(data, "noti")) {
        const Json& list = data["noti"];
        if (!list.is_array()) throw ReplyStop("noti: expected an array");
        for (const Json& one : list) {
            if (Int(one, "type") != 0) continue;
            gd.commonPopupMsg = TextFormat::Format(Text(one, "ment").value_or(""), Text(one, "time").value_or(""));
            gd.commonPopupString = TextModule::KeyString::extra;
            EventBag::Trigger(EnumEvent::EvPop_ErrorStop);
        }
    }
}

// --- Lobby ---

void NetworkHandler::RoomReply::ShopOpen() {
    EventBag::Trigger(EnumEvent::EvPop_Buy);
    return;
}

void NetworkHandler::RoomReply::GiftCount() {
    gd.giftCount = Int(data, "giftCnt");
    gd.giftCheckLastMs = engine::Clock::UtcNowMs();
    EventBag::Invoke(EnumEvent::EvBottom_GiftCount);
}

void NetworkHandler::RoomReply::GiftList() {
    EventBag::Trigger(EnumEvent::EvPop_Gift);
    return;
}

void NetworkHandler::RoomReply::Friends() {
    const Json& list = Member(data, "friend");
    if (!list.is_array()) throw ReplyStop("friend: expected an array");
    for (const Json& one : list) {
        const std::string id = Text(one, "fbId").value_or("");
        FriendData* f = gd.friends.Find(id);
        if (!f) continue;
        f->level = Int(one, "uLev");
        f->name = Text(one, "uName").value_or("");
        const int portrait = Int(one, "portlait");
        f->portrait = portrait > 0 ? PortraitSprite(portrait) : gd.defaultPortrait;
    }
    EventBag::Trigger(EnumEvent::EvPop_Friend);
}

void NetworkHandler::RoomReply::ClassSelect() {
    EventBag::Trigger(EnumEvent::EvLobby_ClassSelect);
    return;
}

void NetworkHandler::RoomReply::StageData() {
    gd.stageStateString = data.dump();
    if (Has(data, "uStage")) {
        const Json& u = data["uStage"];
        UserStageData record = Record<UserStageData>(u, "uStage");
        gd.userStageData[record.sNo] = record;
        if (std::optional<std::string> uData = Text(u, "uData")) gd.uDataString = *uData;
    }
}

// --- Jackpot time ---

void NetworkHandler::RoomReply::JpBid() {
    if (!NeedStage()) return;
    TopUpdate(stage->socketFields(), data);
    MyStanding(stage->socketFields(), data);
    EventBag::Trigger(EnumEvent::EvJp_Bid);
}

void NetworkHandler::RoomReply::JpBidPopup() {
    if (!NeedStage()) return;
    TopUpdate(stage->socketFields(), data);
    EventBag::Trigger(EnumEvent::EvJp_BidPopup);
}

void NetworkHandler::RoomReply::JpStanding() {
    if (!NeedStage()) return;
    MyStanding(stage->socketFields(), data);
    EventBag::Trigger(EnumEvent::EvJp_JpTimeUpdate);
}

void NetworkHandler::RoomReply::JpGiveUp() {
    if (!NeedStage()) return;
    TopUpdate(stage->socketFields(), data);
    stage->socketFields().jackpotMyBet = 0;
    stage->socketFields().jackpotRank = 0;
    EventBag::Trigger(EnumEvent::EvJp_JpTimeUpdate);
}

void NetworkHandler::RoomReply::JpTimeStart() {
    JackpotTimeEntry(gd, data);
    const std::vector<std::string> parts = TopParts(data);
    if (stage) TopNames(stage->socketFields(), parts, true);
    if (Int(data, "sNo") == gd.selectSNo && Int(data, "rClass") == gd.selectRClass) {
        EventBag::Trigger(EnumEvent::EvJp_JpTimeStart);
    }
}

void NetworkHandler::RoomReply::JpTimeTop() {
    if (!NeedStage()) return;
    TopUpdate(stage->socketFields(), data);
    EventBag::Trigger(EnumEvent::EvJp_JpTimeUpdate);
}

void NetworkHandler::RoomReply::JpTimeEnd() {
    const std::string rankNum = Text(data, "rankNum").value_or("");
    const std::uint64_t coin = ULong(data, "coin");
    const int topChip = Int(data, "topChip");
    const std::vector<std::string> parts = TopParts(data);
    gd.jackpotTimeStages.erase(rankNum);
    if (stage) {
        SocketStageFields& sd = stage->socketFields();
        sd.jackpotTimeAmount = coin;
        sd.jackpotTopChip = topChip;
        TopNames(sd, parts, false);
    }
    EventBag::Trigger(EnumEvent::EvJp_JpTimeEnd);
}

// --- Stage features ---

void NetworkHandler::RoomReply::BonusStep() {}

void NetworkHandler::RoomReply::JackpotRedist() {
    gd.netReceived = Member(data, "reDist");
    EventBag::Invoke(EnumEvent::EvNetSd_1040);
    EventBag::Trigger(EnumEvent::Ev_JackpotRedist);
}

void NetworkHandler::RoomReply::BonusStart() {
    const int rtCnt = Int(data, "rtCnt");
    if (NeedStage()) stage->SetRetriggerWinMax(rtCnt);
}

void NetworkHandler::RoomReply::BigBonus() {
    const bool success = Bool(data, "success");
    if (act == kSockActBigBonus && Has(data, "bm")) (void)data["bm"];
    if (!NeedStage()) return;
    stage->socketFields().manipulate = true;
    stage->socketFields().bigbonusWin = success;
}

} // namespace Tarvo::Lib
