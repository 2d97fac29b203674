#pragma once
// The settings popup: the player's id and login platform, the push notification switch, the account
// switch, log-out, the game guide and about pages, and the terms and support links. A change of the push
// switch goes to the push service at once and with the player record when the popup closes.

#include <string>
#include <vector>

#include "core/store/IPopup.h"
#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "engine/object/Routine.h"
#include "engine/render/Sprite.h"

namespace engine {
class Animator;
class Button;
class ComponentRegistry;
class GameObject;
class Image;
class Text;
} // namespace engine

namespace Tarvo::Top {

class LoginPopup;

class Settings : public engine::Component, public Lib::IPopup {
public:
    // A page shown from the settings (guide or about): Back clicks the page's close button.
    class PagePopup : public Lib::IPopup {
    public:
        engine::Ref<engine::Animator> popupani;
        engine::Ref<engine::Button> parent;
        void ClosePopup() override;
        void DisablePopup() override;
    };
    class AboutPopup : public PagePopup {};
    class GuidePopup : public PagePopup {};

    engine::Ref<engine::GameObject> darkBack;
    engine::Ref<engine::Image> account;
    std::vector<engine::Sprite> accountSprite; // 0 Facebook, 1 Google, 2 own account and the rest, 3 Apple
    engine::Ref<engine::Animator> notiAni;
    engine::Ref<engine::Animator> guidePopup, aboutPopup;
    engine::Ref<engine::Button> guideCloseButton, aboutCloseButton;
    engine::Ref<LoginPopup> loginPopup;
    engine::Ref<engine::Text> uidText;
    engine::Ref<engine::Animator> popupAnim;
    bool oldnoti = true;
    std::string uidFormat = "uid : {0}";
    AboutPopup about;
    GuidePopup guide;

    // The platform icon's sprite index for a login platform.
    [[nodiscard]] static int AccountSpriteIndex(int loginplatform);

    void EvPop_Settings();
    void LoginComplete();
    void LoginSelect();
    void LogOutButton(int);
    void Notification();
    void GameGuide();
    void About();
    void Terms();
    void Support();
    void CloseButton();
    void InteractButton() {}
    void ClosePopup() override;
    void DisablePopup() override;

protected:
    void Awake() override;
    void OnEnable() override;

private:
    friend void RegisterSettings(engine::ComponentRegistry& registry);
    void ShowPlatform();
    void StartClosing(engine::Ref<engine::Animator> page);
    engine::Routine Closing(engine::Ref<engine::Animator> page);
    bool closing_ = false;
};

void RegisterSettings(engine::ComponentRegistry& registry);

// The option menu's buttons: the sound switch, the settings, the rate link and closing the menu.
class Options : public engine::Component {
public:
    engine::Ref<engine::Animator> toggleAni; // its parent object is the option menu panel

    void SoundToggle();
    void SettingsOpen();
    void CloseOption();
    void RateUs();
    void EventRegister() {}

protected:
    void Awake() override;
    void Start() override;

private:
    friend void RegisterOptions(engine::ComponentRegistry& registry);
    engine::Routine StartSound();
};

void RegisterOptions(engine::ComponentRegistry& registry);

} // namespace Tarvo::Top
