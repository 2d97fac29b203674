#include "top_bar/settings/Settings.h"

#include "core/events/EventBag.h"
#include "core/records/user/User.h"
#include "core/settings/BuySetting.h"
#include "core/store/GlobalData.h"
#include "core/text/TextFormat.h"
#include "core/util/UtilPrefs.h"
#include "engine/animation/Animator.h"
#include "engine/base/Log.h"
#include "engine/object/Application.h"
#include "engine/object/ComponentRegistry.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/render/RenderFields.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "server_link/signin/LoginManager.h"
#include "shared_ui/popups/CommonPopup.h"
#include "top_bar/account/LoginPopup.h"
#include "top_bar/settings/SafeLink.h"

namespace Tarvo::Top {

using Lib::EnumEvent;
using Lib::EnumTopState;
using Lib::EventBag;
using Lib::GlobalData;

namespace {

GlobalData& Gd() { return *GlobalData::Instance(); }

constexpr const char* kNotiPref = "noti";
constexpr const char* kSoundPref = "sound";

} // namespace

// --- Pages ---

void Settings::PagePopup::ClosePopup() {
    if (parent) parent->onClick.Invoke();
    GlobalData& g = Gd();
    if (g.PeekPopup() == this) g.PopupRemove(true);
}

void Settings::PagePopup::DisablePopup() {
    if (popupani) popupani->gameObject()->SetActive(false);
}

// --- Settings ---

int Settings::AccountSpriteIndex(int loginplatform) {
    switch (loginplatform) {
    case 0: return 0;
    case 1: return 1;
    case 3: return 3;
    default: return 2;
    }
}

void Settings::Awake() {
    about.popupani = aboutPopup;
    about.parent = aboutCloseButton;
    guide.popupani = guidePopup;
    guide.parent = guideCloseButton;
    EventBag::AddListening(EnumEvent::EvPop_Settings, this, &Settings::EvPop_Settings);
    EventBag::AddListening(EnumEvent::EvNet_LoginComplete, this, &Settings::LoginComplete);
    gameObject()->SetActive(false);
}

void Settings::ShowPlatform() {
    const auto i = static_cast<std::size_t>(AccountSpriteIndex(Gd().loginplatform));
    if (account && i < accountSprite.size()) account->SetSprite(accountSprite[i]);
}

void Settings::OnEnable() {
    const GlobalData& g = Gd();
    oldnoti = g.usr.uLoc.noti;
    if (notiAni) notiAni->Play(g.usr.uLoc.noti ? "toggle_off" : "toggle_on");
    ShowPlatform();
}

void Settings::EvPop_Settings() {
    GlobalData& g = Gd();
    if (uidText) uidText->SetText(Lib::TextFormat::Format(uidFormat, g.usr.uInfo.uid));
    g.PushPopup(this);
    g.topState = g.topState | EnumTopState::Es_Popup;
    EventBag::Trigger(EnumEvent::EvLobby_InActive);
    transform()->SetPosition({0, 0, 0});
    if (darkBack) darkBack->SetActive(true);
    closing_ = false;
    gameObject()->SetActive(true);
}

void Settings::LoginComplete() {
    ShowPlatform();
    if (uidText) uidText->SetText(Lib::TextFormat::Format(uidFormat, Gd().usr.uInfo.uid));
}

void Settings::LoginSelect() {
    if (!loginPopup) return;
    loginPopup->gameObject()->SetActive(true);
    Gd().PushPopup(loginPopup.get());
}

void Settings::LogOutButton(int) {
    if (Lib::LoginManager* login = Lib::LoginManager::Instance()) login->LogOut();
}

void Settings::Notification() {
    GlobalData& g = Gd();
    if (g.usr.uLoc.noti) {
        if (notiAni) notiAni->Play("toggle_on");
        Lib::UtilPrefs::SetInt(kNotiPref, 0);
    } else {
        if (notiAni) notiAni->Play("toggle_off");
        Lib::UtilPrefs::SetInt(kNotiPref, 1);
    }
    g.usr.uLoc.noti = !g.usr.uLoc.noti;
    EventBag::Invoke(EnumEvent::EvNet_PushUpdate);
}

void Settings::GameGuide() { StartClosing(guidePopup); }
void Settings::About() { StartClosing(aboutPopup); }

void Settings::Terms() {
    const GlobalData& g = Gd();
    if (g.sPackBuy.url) (void)OpenDataLink(g.sPackBuy.url->terms);
}

void Settings::Support() {
    const GlobalData& g = Gd();
    if (g.sPackBuy.url) (void)OpenDataLink(g.sPackBuy.url->support);
}

void Settings::CloseButton() {
    EventBag::Invoke(EnumEvent::EvSn_Button);
    StartClosing({});
}

void Settings::ClosePopup() { StartClosing({}); }

void Settings::StartClosing(engine::Ref<engine::Animator> page) {
    if (closing_ || !gameObject()->activeInHierarchy()) return;
    closing_ = true;
    StartCoroutine(Closing(page));
}

engine::Routine Settings::Closing(engine::Ref<engine::Animator> page) {
    GlobalData& g = Gd();
    if (g.usr.uLoc.noti != oldnoti) EventBag::Trigger(EnumEvent::EvNet_Usr);
    EventBag::Invoke(EnumEvent::EvSn_Button);
    if (darkBack) darkBack->SetActive(false);
    if (popupAnim) popupAnim->Play("disappear");
    co_await engine::WaitForSeconds(0.5f);
    if (page) {
        page->gameObject()->SetActive(true);
        co_await engine::WaitForSeconds(0.5f);
    }
    closing_ = false;
    if (g.PeekPopup() == this) g.PopupRemove(true);
    if (page && page == guidePopup) {
        g.topState = g.topState | EnumTopState::Es_Popup;
        g.PushPopup(&guide);
    } else if (page && page == aboutPopup) {
        g.topState = g.topState | EnumTopState::Es_Popup;
        g.PushPopup(&about);
    } else {
        EventBag::Trigger(EnumEvent::EvLobby_Active);
    }
    gameObject()->SetActive(false);
}

void Settings::DisablePopup() {
    if (Gd().usr.uLoc.noti != oldnoti) EventBag::Trigger(EnumEvent::EvNet_Usr);
    closing_ = false;
    gameObject()->SetActive(false);
}

void RegisterSettings(engine::ComponentRegistry& registry) {
    registry.Register<Settings>("Settings", [](engine::ComponentBuilder<Settings>& b) {
        b.Field("darkBack", &Settings::darkBack)
            .Field("account", &Settings::account)
            .Field("accountSprite", &Settings::accountSprite)
            .Field("notiAni", &Settings::notiAni)
            .Field("guidePopup", &Settings::guidePopup)
            .Field("guideCloseButton", &Settings::guideCloseButton)
            .Field("aboutPopup", &Settings::aboutPopup)
            .Field("aboutCloseButton", &Settings::aboutCloseButton)
            .Field("loginPopup", &Settings::loginPopup)
            .Field("uidText", &Settings::uidText)
            .Field("popupAnim", &Settings::popupAnim);
        b.Method("LoginSelect", &Settings::LoginSelect)
            .Method("LogOutButton", &Settings::LogOutButton)
            .Method("Notification", &Settings::Notification)
            .Method("GameGuide", &Settings::GameGuide)
            .Method("About", &Settings::About)
            .Method("Terms", &Settings::Terms)
            .Method("Support", &Settings::Support)
            .Method("CloseButton", &Settings::CloseButton)
            .Method("ClosePopup", &Settings::ClosePopup)
            .Method("InteractButton", &Settings::InteractButton);
    });
}

// --- Options ---

void Options::Awake() {
    GlobalData& g = Gd();
    g.soundOn = !Lib::UtilPrefs::HasKey(kSoundPref) || Lib::UtilPrefs::GetInt(kSoundPref) == 1;
}

void Options::Start() { StartCoroutine(StartSound()); }

engine::Routine Options::StartSound() {
    const bool on = Gd().soundOn;
    EventBag::Invoke(on ? EnumEvent::EvSn_SoundOn : EnumEvent::EvSn_SoundOff);
    if (toggleAni) toggleAni->Play(on ? "toggle_on" : "toggle_off");
    co_await engine::WaitForSeconds(0.5f);
    if (toggleAni && toggleAni->transform()->parent()) toggleAni->transform()->parent()->gameObject()->SetActive(false);
}

void Options::SoundToggle() {
    GlobalData& g = Gd();
    g.soundOn = !g.soundOn;
    EventBag::Invoke(g.soundOn ? EnumEvent::EvSn_SoundOn : EnumEvent::EvSn_SoundOff);
    if (toggleAni) toggleAni->Play(g.soundOn ? "toggle_on" : "toggle_off");
    Lib::UtilPrefs::SetInt(kSoundPref, g.soundOn ? 1 : 0);
}

void Options::SettingsOpen() {
    EventBag::Trigger(EnumEvent::EvPop_Close);
    EventBag::Invoke(EnumEvent::EvSn_Button);
    EventBag::Trigger(EnumEvent::EvPop_Settings);
}

void Options::CloseOption() { EventBag::Trigger(EnumEvent::EvPop_Close); }

void Options::RateUs() {
    EventBag::Invoke(EnumEvent::EvSn_Button);
    if (!engine::Application::OpenURL(Lib::CommonPopup::kStoreUrl)) {
        engine::Log::Warning(std::string("store page not opened: ") + Lib::CommonPopup::kStoreUrl);
    }
}

void RegisterOptions(engine::ComponentRegistry& registry) {
    registry.Register<Options>("Options", [](engine::ComponentBuilder<Options>& b) {
        b.Field("toggleAni", &Options::toggleAni);
        b.Method("SoundToggle", &Options::SoundToggle)
            .Method("SettingsOpen", &Options::SettingsOpen)
            .Method("CloseOption", &Options::CloseOption)
            .Method("RateUs", &Options::RateUs)
            .Method("EventRegister", &Options::EventRegister);
    });
}

} // namespace Tarvo::Top
