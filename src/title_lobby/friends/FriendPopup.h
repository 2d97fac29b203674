#pragma once
// The friends popup: one row per Facebook friend of the player (GlobalData::friends), rebuilt at every
// opening. It opens on EvPop_Friend and hides the wait overlay the friend button showed.

#include <vector>

#include "core/store/IPopup.h"
#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "engine/object/Routine.h"

namespace engine {
class Animator;
class ComponentRegistry;
class GameObject;
class Toggle;
class Transform;
} // namespace engine

namespace Tarvo::Lib {
class GlobalData;
}

namespace Tarvo::LobbyScene {

class FriendItem;

class FriendPopup : public engine::Component, public Lib::IPopup {
public:
    engine::Ref<Lib::GlobalData> gData;
    engine::Ref<engine::GameObject> darkBack;
    engine::Ref<engine::Toggle> friendButton;
    engine::Ref<engine::GameObject> friendPage;
    engine::Ref<engine::GameObject> friendItemPrefab;
    engine::Ref<engine::Transform> friendParent;
    engine::Ref<engine::GameObject> noFriendMessage;
    std::vector<engine::Ref<FriendItem>> friends;
    engine::Ref<engine::Animator> popupAni;
    int disappearHash = 0;
    bool isquitting = false;

    void EvPop_Friend();
    void OnClick_Friend();
    void Init();
    void SendGift() {}
    void Invite() {}
    void ClosePopup() override;
    void DisablePopup() override { gameObject()->SetActive(false); }

protected:
    void Awake() override;
    void Start() override;
    void OnApplicationQuit() override { isquitting = true; }

private:
    friend void RegisterFriendPopup(engine::ComponentRegistry& registry);
    Lib::GlobalData& gd();
    engine::Routine Closing();
    bool closing_ = false;
};

void RegisterFriendPopup(engine::ComponentRegistry& registry);

} // namespace Tarvo::LobbyScene
