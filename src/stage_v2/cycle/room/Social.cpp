#include "stage_v2/cycle/room/Social.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <utility>

#include "core/events/EventBag.h"
#include "core/json/JsonFields.h"
#include "core/json/JsonText.h"
#include "core/records/social/SocialPacket.h"
#include "core/settings/SocialSetting.h"
#include "core/store/GlobalData.h"
#include "core/store/IWebHandler.h"
#include "engine/base/Clock.h"
#include "engine/object/ComponentRegistry.h"
#include "engine/object/Engine.h"
#include "engine/render/RenderFields.h"
#include "stage_v2/data/StageSceneData.h"

namespace Tarvo::StageScene_v2::Play {

using Json = nlohmann::ordered_json;
using Lib::EnumEvent;
using Lib::EventBag;

namespace {

// A value that the room server writes either as JSON text or as JSON.
Json AsJson(const Json& v) {
    if (!v.is_string()) return v;
    Json parsed = Lib::JsonText::ParseOrDiscarded(v.get<std::string>());
    return parsed.is_discarded() ? Json() : parsed;
}

std::optional<std::int64_t> Key(const std::string& text) {
    std::int64_t v = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return v;
}

std::optional<int> IntField(const Json& obj, const char* key) {
    if (!obj.is_object()) return std::nullopt;
    auto it = obj.find(key);
    if (it == obj.end() || !it->is_number_integer()) return std::nullopt;
    const auto v = it->get<std::int64_t>();
    if (v < INT32_MIN || v > INT32_MAX) return std::nullopt;
    return static_cast<int>(v);
}

std::optional<std::int64_t> LongField(const Json& obj, const char* key) {
    if (!obj.is_object()) return std::nullopt;
    auto it = obj.find(key);
    if (it == obj.end() || !it->is_number_integer()) return std::nullopt;
    return it->get<std::int64_t>();
}

std::optional<Lib::UsrVal> User(const Json& v) {
    const Json j = AsJson(v);
    if (!j.is_object()) return std::nullopt;
    auto read = Lib::JsonFields::FromJson<Lib::UsrVal>(j, Lib::kSettingsJson);
    if (!read) return std::nullopt;
    return *read;
}

std::int64_t Now() { return engine::Clock::UnixSeconds(); }

} // namespace

int Social::MyUid() const { return gData ? gData->usr.uInfo.uid : 0; }

void Social::Awake() {
    gData = Lib::GlobalData::Instance();
    sData = StageSceneData::Instance();
    socialCount = static_cast<int>(socials.size());
    isEmptySlot.assign(socials.size(), true);
    for (std::size_t i = 0; i < socials.size(); ++i)
        if (SocialItem* seat = socials[i].get()) seat->id = static_cast<int>(i);
    longTime = gData ? gData->socialSetting.lastSpTi : 0.0f;
    EventBag::AddListening(EnumEvent::EvSl_UserIn, this, &Social::RoomIn);
    EventBag::AddListening(EnumEvent::EvSl_UserUpdate, this, &Social::RoomUpdateReceive);
    EventBag::AddListening(EnumEvent::EvSl_UserUpdateStop, this, &Social::EvSl_UserUpdateStop);
}

void Social::Start() {
    for (std::size_t i = 0; i < socials.size(); ++i) actionPool.push_back({});
    EvSl_Start();
    lastTime = Now();
}

void Social::OnDestroy() { RoomOut(); }

bool Social::Seat(const Lib::UsrVal& user, int seat) {
    if (seat < 0 || static_cast<std::size_t>(seat) >= socials.size()) return false;
    SocialItem* item = socials[static_cast<std::size_t>(seat)].get();
    if (!item || !isEmptySlot[static_cast<std::size_t>(seat)]) return false;
    item->UserIn(user);
    activeItems[user.uid] = item;
    isEmptySlot[static_cast<std::size_t>(seat)] = false;
    return true;
}

bool Social::SeatFirstFree(const Lib::UsrVal& user) {
    for (std::size_t i = 0; i < isEmptySlot.size(); ++i)
        if (isEmptySlot[i] && socials[i]) return Seat(user, static_cast<int>(i));
    return false;
}

void Social::Free(int uid) {
    auto it = activeItems.find(uid);
    if (it == activeItems.end()) return;
    if (SocialItem* item = it->second.get()) {
        const auto seat = static_cast<std::size_t>(item->id);
        if (seat < isEmptySlot.size()) isEmptySlot[seat] = true;
        item->UserOut();
    }
    activeItems.erase(it);
}

void Social::EvSl_Start() {
    if (started) return;
    started = true;
    StartCoroutine(StartCor());
}

engine::Routine Social::StartCor() {
    if (!gData || !sData) co_return;
    if (gData->roomInfo.empty()) co_return; // no room information: nobody to seat, no poll
    sData->socialData = gData->roomInfo;
    sData->socialCount = static_cast<int>(sData->socialData.size());
    for (auto& seat : socials)
        if (SocialItem* item = seat.get()) item->Clear();
    const std::vector<Lib::UsrVal> users = sData->socialData;
    for (std::size_t i = 0; i < users.size(); ++i) {
        if (users[i].uid != 0 && users[i].uid != MyUid()) Seat(users[i], static_cast<int>(i));
        co_await engine::WaitForSeconds(0.5f);
    }
    co_await CheckSocial();
}

engine::Routine Social::CheckSocial() {
    EvSl_UserIn();
    EvSl_UserOut();
    co_await engine::WaitForSeconds(1);
}

void Social::EvSl_UserIn() {
    if (!gData || !gData->newUser) return;
    if (gData->newUser->uid != MyUid() && !activeItems.count(gData->newUser->uid)) {
        SeatFirstFree(*gData->newUser);
        if (sData) sData->socialCount = SeatedCount();
    }
    gData->newUser.reset();
}

void Social::EvSl_UserOut() {
    if (!gData || !gData->delUser) return;
    Free(gData->delUser->uid);
}

void Social::RoomIn() {
    if (!gData) return;
    const Json reply = AsJson(Json(gData->socialString));
    std::vector<Lib::UsrVal> users;
    if (reply.is_object()) {
        if (auto it = reply.find("rname"); it != reply.end() && it->is_string()) gData->rName = it->get<std::string>();
        if (auto it = reply.find("rusr"); it != reply.end() && it->is_object()) {
            for (auto& [key, value] : it->items()) {
                auto user = User(value);
                if (!user || !Key(key) || user->uid == MyUid()) continue;
                users.push_back(*user);
            }
        }
    }
    if (!users.empty()) {
        std::vector<int> ids;
        for (const auto& u : users) ids.push_back(u.uid);
        std::sort(ids.begin(), ids.end());
        auto above = std::upper_bound(ids.begin(), ids.end(), MyUid());
        mate = above != ids.end() ? *above : ids.front();
        if (sData) sData->socialCount = static_cast<int>(users.size());
    }
    StartCoroutine(RoomInCor(std::move(users)));
}

engine::Routine Social::RoomInCor(std::vector<Lib::UsrVal> users) {
    for (std::size_t i = 0; i < users.size(); ++i) {
        if (users[i].uid != MyUid() && !activeItems.count(users[i].uid)) Seat(users[i], static_cast<int>(i));
        co_await engine::WaitForSeconds(0.5f);
    }
    if (updatecor) StopCoroutine(updatecor);
    updatecor = StartCoroutine(UpdateLoop());
}

engine::Routine Social::UpdateLoop() {
    const float every = gData ? gData->socialSetting.updateTi : 0.0f;
    for (;;) {
        RoomUpdate();
        // A poll interval of zero would poll every frame.
        co_await engine::WaitForSeconds(every > 0 ? every : 1.0f);
    }
}

std::string Social::RoomUpdateJson() {
    Json act = Json::object();
    if (gData)
        for (const auto& packet : gData->socialSends) {
            const std::string key = std::to_string(packet.ti);
            if (!act.contains(key)) act[key] = packet.str;
        }
    if (socialSendAction) socialSendAction();
    Json j;
    j["uid"] = MyUid();
    j["rname"] = gData ? gData->rName : std::string();
    j["uniq"] = gData ? gData->uniq : std::string();
    if (!act.empty()) j["social"] = Json{{"uid", MyUid()}, {"act", act}};
    j["mate"] = mate;
    j["del"] = delTi;
    delTi.clear();
    return j.dump();
}

void Social::RoomUpdate() {
    std::string json = RoomUpdateJson();
    if (!gData) return;
    if (Lib::IWebHandler* web = gData->webHandler.get()) StartCoroutine(web->SocialUpdateCor(std::move(json)));
}

void Social::RoomUpdateReceive() {
    if (!gData || !sData) return;
    const Json reply = AsJson(Json(gData->socialString));
    const int oldMate = mate;
    const int me = MyUid();
    const std::int64_t now = Now();
    const auto& set = gData->socialSetting;
    std::int64_t newest = 0;
    bool changed = false;

    struct Entry {
        std::int64_t key;
        SocialNet net;
    };
    std::vector<Entry> entries;
    if (reply.is_object())
        if (auto it = reply.find("social"); it != reply.end() && it->is_object()) {
            for (auto& [keyText, value] : it->items()) {
                const auto key = Key(keyText);
                if (!key) continue;
                const Json netJson = AsJson(value);
                if (!netJson.is_object()) continue;
                SocialNet net;
                net.ty = IntField(netJson, "ty").value_or(-1);
                net.data = netJson.contains("data") ? AsJson(netJson["data"]) : Json();
                const bool seen = *key <= lastTime;
                const auto uid = IntField(net.data, "uid");
                if (!uid) continue;
                const auto age = [now](float seconds) { return now - static_cast<std::int64_t>(seconds); };
                if (oldMate != 0) {
                    if (*key < age(set.mateRemoveTi) && (*uid == oldMate || *uid == me)) delTi.push_back(*key);
                } else if (*key < age(set.removeTi)) {
                    delTi.push_back(*key);
                }
                if (net.ty != 2 && *key > newest && *key > lastTime) newest = *key;
                if (!seen) entries.push_back({*key, std::move(net)});
            }
        }
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.key < b.key; });

    for (const auto& [key, net] : entries) {
        const int uid = IntField(net.data, "uid").value_or(0);
        if (net.ty == 2) {
            const bool recent = sData->lastSpinTime / 1000 + static_cast<std::int64_t>(longTime) >= now;
            if (!recent || uid == me) continue;
            const Json act = net.data.contains("act") ? AsJson(net.data["act"]) : Json();
            if (!act.is_object()) continue;
            for (auto& [k, packetValue] : act.items()) {
                const Json packet = AsJson(packetValue);
                const auto wTime = LongField(packet, "wTime");
                if (!wTime || *wTime <= lastTime) continue;
                SocialActionData record;
                if (!actionPool.empty()) actionPool.pop_front();
                record.uid = uid;
                record.wTime = *wTime;
                newest = std::max(newest, *wTime);
                actionQueue.push_back(record);
            }
            if (!socialCor && !actionQueue.empty()) socialCor = StartCoroutine(SocialCor());
        } else if (net.ty == 1) {
            if (auto user = User(net.data); user && user->uid != me && !activeItems.count(user->uid))
                SeatFirstFree(*user);
            changed = true;
        } else if (net.ty == 0) {
            if (activeItems.count(uid)) {
                Free(uid);
                sData->socialCount = SeatedCount();
            }
            if (uid == mate) changed = true;
        }
    }

    bool mateGone = false;
    if (const auto mateTi = LongField(reply, "mateTi");
        mateTi && oldMate != 0 && *mateTi < now - static_cast<std::int64_t>(set.mateOutTi)) {
        // Only the seat is freed: the room exit names this player alone, and the server decides by its
        // own clock whether the mate has left.
        Free(oldMate);
        sData->socialCount = SeatedCount();
        StopRoom();
        mateGone = true;
    }
    if (newest > 0) lastTime = newest;
    if (!mateGone && !changed) return;
    mate = FindMate();
}

void Social::EvSl_UserUpdate() {
    if (!gData || !sData) return;
    const Json list = AsJson(Json(gData->socialString));
    if (!list.is_array()) return;
    const int me = MyUid();
    const std::int64_t lastSpin = sData->lastSpinTime / 1000;
    std::int64_t newest = 0;
    for (const Json& entry : list) {
        const auto uid = IntField(entry, "uId");
        const auto rec = LongField(entry, "rec");
        if (!uid || *uid == me || !rec) continue;
        // Record times are whole seconds; one too far for milliseconds is no later than any other.
        constexpr std::int64_t kMaxSeconds = std::numeric_limits<std::int64_t>::max() / 1000;
        if (*rec > kMaxSeconds || *rec < -kMaxSeconds || *rec * 1000 <= lastRec) continue;
        auto social = entry.find("social");
        if (social == entry.end()) continue;
        const Json actions = AsJson(*social);
        if (!actions.is_array()) continue;
        for (const Json& action : actions) {
            const auto wTime = LongField(action, "wTime");
            if (!wTime || *wTime <= lastTime || static_cast<double>(*wTime - lastSpin) >= longTime) continue;
            if (!actionPool.empty()) actionPool.pop_front();
            actionQueue.push_back({*uid, *wTime});
            newest = std::max(newest, *wTime);
        }
    }
    // The playback takes its reference time before the watermark moves.
    if (!socialCor) socialCor = StartCoroutine(SocialCor());
    if (newest > 0) lastTime = newest;
    lastRec = gData->socialRecMs;
    lastpNo = gData->socialpNo;
}

void Social::EvSl_Send() {
    if (socialSendAction) socialSendAction();
}

void Social::StopRoom() {
    if (updatecor) StopCoroutine(updatecor);
    updatecor = {};
    if (socialCor) StopCoroutine(socialCor);
    socialCor = {};
}

engine::Routine Social::SocialCor() {
    std::int64_t r = lastTime;
    while (!actionQueue.empty()) {
        const SocialActionData record = actionQueue.front();
        actionQueue.pop_front();
        auto it = activeItems.find(record.uid);
        if (it != activeItems.end() && it->second) {
            const std::int64_t wait = r - record.wTime;
            if (wait >= 0) {
                if (wait > 0) co_await engine::WaitForSeconds(static_cast<float>(wait));
                if (auto again = activeItems.find(record.uid); again != activeItems.end())
                    if (SocialItem* seat = again->second.get()) seat->UserAction();
            } else {
                it->second->UserAction();
            }
        }
        r = record.wTime;
    }
    socialCor = {};
}

void Social::EvSl_UserUpdateStop() {
    if (updatecor) StopCoroutine(updatecor);
    updatecor = {};
}

int Social::FindMate() const {
    const int me = MyUid();
    int above = 0, lowest = 0;
    for (const auto& [uid, item] : activeItems) {
        if (uid > me && (above == 0 || uid < above)) above = uid;
        if (lowest == 0 || uid < lowest) lowest = uid;
    }
    return above != 0 ? above : lowest;
}

std::string Social::RoomOutJson() const {
    Json j;
    j["uid"] = MyUid();
    j["uniq"] = gData ? gData->uniq : std::string();
    j["sno"] = gData ? gData->selectSNo : 0;
    j["rname"] = gData ? gData->rName : std::string();
    j["outusr"] = Json::array({MyUid()});
    return j.dump();
}

void Social::RoomOut() {
    if (!gData) return;
    if (Lib::IWebHandler* web = gData->webHandler.get()) web->SocialOut(RoomOutJson());
}

void RegisterSocial(engine::ComponentRegistry& r) {
    r.Register<Social>("Social", [](engine::ComponentBuilder<Social>& b) { b.Field("socials", &Social::socials); });
}

} // namespace Tarvo::StageScene_v2::Play
