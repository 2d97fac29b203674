#include "title_lobby/friends/FriendItem.h"

#include "core/events/ActId.h"
#include "core/events/EventBag.h"
#include "core/json/RecordMap.h"
#include "core/records/social/FriendData.h"
#include "core/store/GlobalData.h"
#include "core/store/SendAct.h"
#include "engine/object/ComponentRegistry.h"
#include "engine/object/Engine.h"
#include "engine/object/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace Tarvo::LobbyScene {

void FriendItem::Init(const std::string& fbid, const Lib::FriendData& data) {
    gData = Lib::GlobalData::Instance();
    fbId = fbid;
    if (engine::Text* t = levelText.get()) {
        t->gameObject()->SetActive(data.level != 0);
        if (data.level != 0) t->SetText(std::to_string(data.level));
    }
    if (engine::Text* t = nameText.get()) t->SetText(data.name);
    if (data.portrait.valid()) {
        if (engine::Image* p = portlait.get()) p->SetSprite(data.portrait);
    } else {
        StartCoroutine(WaitPortrait());
    }
    if (engine::Button* b = sendGift.get()) {
        b->SetInteractable(false);
        b->gameObject()->SetActive(false);
    }
}

engine::Routine FriendItem::WaitPortrait() {
    // The picture download fills the friend's entry later; after five seconds the row stays without it.
    float waited = 0;
    while (waited <= kPortraitWait) {
        const Lib::GlobalData* g = gData.get();
        if (!g) co_return;
        const Lib::FriendData* f = g->friends.Find(fbId);
        if (f && f->portrait.valid()) {
            if (engine::Image* p = portlait.get()) p->SetSprite(f->portrait);
            co_return;
        }
        co_await engine::NextFrame{};
        waited += engine::Time::smoothDeltaTime();
    }
}

void FriendItem::ClickSend() {
    Lib::GlobalData* g = gData.get();
    if (!g) return;
    g->selectedFriend = fbId;
    // The in-app server has no handler for it.
    Lib::SendAct(g, Lib::kSockActGiftSend, {.raise = Lib::ActRaise::NextFrame});
}

void RegisterFriendItem(engine::ComponentRegistry& registry) {
    registry.Register<FriendItem>("FriendItem", [](engine::ComponentBuilder<FriendItem>& b) {
        b.Field("portlait", &FriendItem::portlait)
            .Field("nameText", &FriendItem::nameText)
            .Field("levelText", &FriendItem::levelText)
            .Field("sendGift", &FriendItem::sendGift);
        b.Method("ClickSend", &FriendItem::ClickSend);
    });
}

} // namespace Tarvo::LobbyScene
