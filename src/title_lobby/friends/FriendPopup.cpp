#include "title_lobby/friends/FriendPopup.h"

#include "core/events/EventBag.h"
#include "core/json/RecordMap.h"
#include "core/records/social/FriendData.h"
#include "core/store/GlobalData.h"
#include "engine/animation/Animator.h"
#include "engine/object/ComponentRegistry.h"
#include "engine/object/Engine.h"
#include "engine/object/GameObject.h"
#include "engine/object/SceneLoader.h"
#include "engine/object/Transform.h"
#include "engine/ui/Toggle.h"
#include "title_lobby/friends/FriendItem.h"

namespace Tarvo::LobbyScene {

namespace {

void Show(engine::GameObject* go, bool on) {
    if (go) go->SetActive(on);
}

} // namespace

Lib::GlobalData& FriendPopup::gd() {
    if (!gData) gData = Lib::GlobalData::Instance();
    return *gData.get();
}

void FriendPopup::Awake() {
    gData = Lib::GlobalData::Instance();
    disappearHash = engine::Animator::StringToHash("disappear");
    if (!popupAni) popupAni = gameObject()->GetComponent<engine::Animator>();
    Lib::EventBag::AddListening(Lib::EnumEvent::EvPop_Friend, this, &FriendPopup::EvPop_Friend);
    if (!darkBack) darkBack = gd().darkBack;
}

void FriendPopup::Start() {
    transform()->SetLocalPosition({0, 0, 0});
    if (gd().PeekPopup() != this) gameObject()->SetActive(false);
}

void FriendPopup::EvPop_Friend() {
    Lib::GlobalData& g = gd();
    Show(g.waitImage.get(), false);
    Lib::EventBag::Trigger(Lib::EnumEvent::EvPop_Close);
    Lib::EventBag::Trigger(Lib::EnumEvent::EvLobby_InActive);
    Show(darkBack.get(), true);
    gameObject()->SetActive(true);
    closing_ = false;
    Init();
    if (engine::Toggle* t = friendButton.get()) t->SetIsOn(true);
    Show(friendPage.get(), true);
    if (g.PeekPopup() != this) g.PushPopup(this);
}

void FriendPopup::Init() {
    for (auto& row : friends) {
        if (FriendItem* item = row.get()) {
            item->transform()->SetParent(nullptr);
            engine::Engine::Get().Destroy(item->gameObject());
        }
    }
    friends.clear();
    const Lib::GlobalData& g = gd();
    if (g.friends.empty()) {
        Show(noFriendMessage.get(), true);
        return;
    }
    engine::GameObject* parent = friendParent ? friendParent->gameObject() : gameObject();
    for (const auto& [id, data] : g.friends) {
        engine::GameObject* made = nullptr;
        if (engine::GameObject* tpl = friendItemPrefab.get()) {
            auto copy = engine::SceneLoader::Instantiate(tpl, parent);
            if (copy) made = copy.value();
        }
        if (!made) made = engine::GameObject::Create("FriendItem", parent);
        made->SetActive(true);
        made->transform()->SetLocalScale({1, 1, 1});
        made->transform()->SetLocalPosition({0, 0, 0});
        FriendItem* item = made->GetComponent<FriendItem>();
        if (!item) item = made->AddComponent<FriendItem>();
        item->Init(id, data);
        friends.emplace_back(item);
    }
    Show(noFriendMessage.get(), false);
}

void FriendPopup::OnClick_Friend() {
    const engine::Toggle* t = friendButton.get();
    Show(friendPage.get(), t ? t->isOn() : true);
}

void FriendPopup::ClosePopup() {
    if (closing_) return;
    closing_ = true;
    Lib::EventBag::Invoke(Lib::EnumEvent::EvSn_Button);
    Show(darkBack.get(), false);
    if (engine::Animator* a = popupAni.get()) a->Play(disappearHash);
    StartCoroutine(Closing());
}

engine::Routine FriendPopup::Closing() {
    co_await engine::WaitForSeconds(1.0f);
    gameObject()->SetActive(false);
    Lib::EventBag::Trigger(Lib::EnumEvent::EvLobby_Active);
    Lib::GlobalData& g = gd();
    if (g.PeekPopup() == this) g.PopupRemove(true);
    closing_ = false;
}

void RegisterFriendPopup(engine::ComponentRegistry& registry) {
    registry.Register<FriendPopup>("FriendPopup", [](engine::ComponentBuilder<FriendPopup>& b) {
        b.Field("darkBack", &FriendPopup::darkBack)
            .Field("friendButton", &FriendPopup::friendButton)
            .Field("friendPage", &FriendPopup::friendPage)
            .Field("friendItemPrefab", &FriendPopup::friendItemPrefab)
            .Field("friendParent", &FriendPopup::friendParent)
            .Field("noFriendMessage", &FriendPopup::noFriendMessage);
        b.Method("OnClick_Friend", &FriendPopup::OnClick_Friend)
            .Method("ClosePopup", &FriendPopup::ClosePopup)
            .Method("SendGift", &FriendPopup::SendGift)
            .Method("Invite", &FriendPopup::Invite);
    });
}

} // namespace Tarvo::LobbyScene
