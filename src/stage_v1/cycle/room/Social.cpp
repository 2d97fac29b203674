#include "stage_v1/cycle/room/Social.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "core/containers/ContainerFields.h"
#include "core/errors/ErrorReport.h"
#include "core/events/EventBag.h"
#include "core/store/GlobalData.h"
#include "engine/base/Clock.h"
#include "engine/object/ComponentRegistry.h"
#include "engine/object/GameObject.h"
#include "engine/render/RenderFields.h"
#include "stage_v1/data/StageSceneData.h"

namespace Tarvo::StageScene::Play {

using Lib::EnumEvent;
using Lib::EventBag;

// ===== A seat =====

void SocialItem::UserIn(const Lib::UsrVal& data) {
    uid = data.uid;
    if (engine::Text* t = uName.get()) t->SetText(data.uname);
    if (engine::Image* p = portlait.get()) p->gameObject()->SetActive(true);
}

void SocialItem::UserIn() {
    uid = 0;
    if (engine::Text* t = uName.get()) t->SetText("");
    if (engine::Image* p = portlait.get()) {
        if (const Lib::GlobalData* gd = Lib::GlobalData::Instance()) p->SetSprite(gd->defaultPortrait);
        p->gameObject()->SetActive(true);
    }
}

void SocialItem::UserOut() {
    uid = 0;
    if (engine::Text* t = uName.get()) t->SetText("");
    if (engine::Image* p = portlait.get()) {
        if (const Lib::GlobalData* gd = Lib::GlobalData::Instance()) p->SetSprite(gd->defaultPortrait);
        p->gameObject()->SetActive(false);
    }
}

void SocialItem::Clear() {
    uid = 0;
    if (engine::Text* t = uName.get()) t->SetText("");
    if (engine::Image* p = portlait.get()) p->gameObject()->SetActive(false);
}

void SocialItem::UserAction() {
    if (animEvent) animEvent(transform());
}

// ===== The row of seats =====

void Social::Awake() {
    gData = Lib::GlobalData::Instance();
    sData = StageSceneData::Instance();
    socialCount = static_cast<int>(socials.size());
    isEmptySlot.assign(socials.size(), true);
    EventBag::AddListening(EnumEvent::EvSl_Start, this, &Social::EvSl_Start);
    EventBag::AddListening(EnumEvent::EvSl_UserIn, this, &Social::EvSl_UserIn);
    EventBag::AddListening(EnumEvent::EvSl_UserOut, this, &Social::EvSl_UserOut);
    EventBag::AddListening(EnumEvent::EvSl_Send, this, &Social::EvSl_Send);
    EventBag::AddListening(EnumEvent::EvSl_UserUpdate, this, &Social::EvSl_UserUpdate);
}

void Social::Start() {
    for (std::size_t i = 0; i < socials.size(); ++i) actionPool.push_back({});
    longTime = 60000;
    EvSl_Start();
    lastTime = engine::Clock::UnixSeconds();
}

int Social::MyUid() const { return gData ? gData->usr.uInfo.uid : 0; }

void Social::SeatAt(std::size_t seat, const Lib::UsrVal& user) {
    SocialItem* item = socials[seat].get();
    if (!item) return;
    item->UserIn(user);
    activeItems[user.uid] = item;
    isEmptySlot[seat] = false;
}

void Social::EvSl_Start() {
    if (started) return;
    started = true;
    StartCoroutine(Init());
}

engine::Routine Social::Init() {
    engine::Ref<Social> self = this;
    if (!gData || !sData || gData->roomInfo.empty()) co_return;
    sData->socialData = gData->roomInfo;
    sData->socialCount = static_cast<int>(sData->socialData.size());
    for (std::size_t i = 0; i < socials.size(); ++i) {
        if (SocialItem* item = socials[i].get()) item->Clear();
        isEmptySlot[i] = true;
    }
    activeItems.clear();
    const std::vector<Lib::UsrVal> players = sData->socialData;
    for (std::size_t i = 0; i < players.size(); ++i) {
        // A room longer than the row of seats fills the seats there are.
        if (i >= socials.size()) break;
        if (players[i].uid != 0 && players[i].uid != MyUid()) SeatAt(i, players[i]);
        co_await engine::WaitForSeconds(0.5f);
        if (!self) co_return;
    }
    co_await CheckSocial();
}

engine::Routine Social::CheckSocial() {
    EvSl_UserIn();
    EvSl_UserOut();
    co_await engine::WaitForSeconds(1.0f);
}

void Social::EvSl_UserIn() {
    if (!gData || !gData->newUser || gData->newUser->uid == MyUid()) return;
    const auto free = std::find(isEmptySlot.begin(), isEmptySlot.end(), true);
    if (free != isEmptySlot.end()) {
        SeatAt(static_cast<std::size_t>(free - isEmptySlot.begin()), *gData->newUser);
        if (sData) ++sData->socialCount;
    }
    gData->newUser.reset();
}

void Social::EvSl_UserOut() {
    if (!gData || !gData->delUser) return;
    const int uid = gData->delUser->uid;
    for (std::size_t i = 0; i < socials.size(); ++i) {
        SocialItem* item = socials[i].get();
        if (isEmptySlot[i] || !item || item->uid != uid) continue;
        isEmptySlot[i] = true;
        activeItems.erase(uid);
        item->UserOut();
        if (sData) --sData->socialCount;
        break;
    }
}

void Social::EvSl_Send() {
    if (socialSendAction) socialSendAction();
}

void Social::EvSl_UserUpdate() {
    if (!gData) return;
    const auto doc = nlohmann::json::parse(gData->socialString, nullptr, false);
    if (!doc.is_array()) {
        Lib::ReportError("room seats: the room's update record is not a JSON array");
        return;
    }
    const std::int64_t s = sData ? sData->lastSpinTime / 1000 : 0;
    const std::int64_t startedAt = lastTime;
    std::int64_t newest = std::numeric_limits<std::int64_t>::min();
    auto num = [](const nlohmann::json& o, const char* key, std::int64_t none) -> std::int64_t {
        const auto it = o.find(key);
        return it != o.end() && it->is_number_integer() ? it->get<std::int64_t>() : none;
    };
    for (const auto& entry : doc) {
        if (!entry.is_object()) continue;
        const auto uid = static_cast<int>(num(entry, "uId", 0));
        if (uid == MyUid()) continue;
        const std::int64_t rec = num(entry, "rec", std::numeric_limits<std::int64_t>::min());
        const auto social = entry.find("social");
        if (rec <= lastRec || social == entry.end() || !social->is_string()) continue;
        const auto actions = nlohmann::json::parse(social->get<std::string>(), nullptr, false);
        if (!actions.is_array()) {
            Lib::ReportError("room seats: the actions of player " + std::to_string(uid) + " are not a JSON array");
            continue;
        }
        for (const auto& a : actions) {
            if (!a.is_object()) continue;
            const std::int64_t wTime = num(a, "wTime", std::numeric_limits<std::int64_t>::min());
            if (wTime <= lastTime || wTime - s >= longTime) continue;
            SocialActionData rec2;
            if (!actionPool.empty()) {
                rec2 = actionPool.front();
                actionPool.pop_front();
            }
            rec2.uid = uid;
            rec2.wTime = wTime;
            actionQueue.push_back(rec2);
            newest = std::max(newest, wTime);
        }
    }
    StartCoroutine(SocialCor(startedAt));
    if (newest != std::numeric_limits<std::int64_t>::min()) lastTime = newest;
    lastRec = gData->socialRecMs / 1000;
    lastpNo = gData->socialpNo;
}

engine::Routine Social::SocialCor(std::int64_t t) {
    engine::Ref<Social> self = this;
    while (self && !self->actionQueue.empty()) {
        const SocialActionData rec = self->actionQueue.front();
        self->actionQueue.pop_front();
        const auto seat = self->activeItems.find(rec.uid);
        if (seat == self->activeItems.end() || !seat->second) continue;
        engine::Ref<SocialItem> item = seat->second;
        // An action older than the one before waits the difference; newer ones play at once.
        if (t >= rec.wTime) co_await engine::WaitForSeconds(static_cast<float>(t - rec.wTime));
        if (SocialItem* i = item.get()) i->UserAction();
        t = rec.wTime;
    }
}

// ===== Registration =====

void RegisterSocialItem(engine::ComponentRegistry& r) {
    r.Register<SocialItem>("v1:SocialItem", [](engine::ComponentBuilder<SocialItem>& b) {
        b.Field("uName", &SocialItem::uName).Field("portlait", &SocialItem::portlait);
    });
}

void RegisterSocial(engine::ComponentRegistry& r) {
    r.Register<Social>("v1:Social", [](engine::ComponentBuilder<Social>& b) { b.Field("socials", &Social::socials); });
}

} // namespace Tarvo::StageScene::Play
