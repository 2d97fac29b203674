#include "top_bar/account/LoginPopup.h"

#include "core/events/EventBag.h"
#include "core/store/GlobalData.h"
#include "core/text/TextFormat.h"
#include "core/util/UtilPrefs.h"
#include "engine/animation/Animator.h"
#include "engine/object/ComponentRegistry.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "platform/services/FacebookService.h"
#include "server_link/signin/Facebook.h"
#include "server_link/signin/LoginPrefs.h"

namespace Tarvo::Top {

using Lib::EnumEvent;
using Lib::EventBag;
using Lib::GlobalData;

namespace {

constexpr int kFacebook = 0;
constexpr int kGoogle = 1;
constexpr int kOwnAccount = 2;

GlobalData& Gd() { return *GlobalData::Instance(); }

} // namespace

void LoginPopup::Awake() {
    gameObject()->SetActive(false);
    transform()->SetPosition({0, 0, 0});
}

void LoginPopup::FacebookLogin() {
    if (Gd().loginplatform != kFacebook) Facebook();
    else ClosePopup();
}

void LoginPopup::GoogleLogin() {
    if (Gd().loginplatform == kFacebook) Lib::Facebook::LogOut();
    else ClosePopup();
}

void LoginPopup::LumoraLogin() {
    const int platform = Gd().loginplatform;
    if (platform == kGoogle) {
        SwitchToOwnAccount();
    } else if (platform == kFacebook) {
        Lib::Facebook::LogOut();
        SwitchToOwnAccount();
    } else {
        ClosePopup();
    }
}

// Takes effect at the next start; the popup stays open.
void LoginPopup::SwitchToOwnAccount() {
    Gd().loginplatform = kOwnAccount;
    Lib::UtilPrefs::SetInt(Lib::LoginPrefs::kPlatform, kOwnAccount);
}

void LoginPopup::Facebook() {
    if (!Lib::Facebook::IsInit()) {
        GlobalData::SendError("Failed to Initialize the Facebook SDK");
        ClosePopup();
        return;
    }
    const bool valid = Lib::Facebook::IsAccessTokenValid();
    const bool loggedIn = Lib::Facebook::IsLoggedIn();
    const auto refreshed = [self = engine::Ref<LoginPopup>(this)](const platform::FacebookResult* r) {
        if (self) self->RefreshFacebook(r);
    };
    if (!loggedIn && valid) {
        (void)Lib::Facebook::RefreshToken(refreshed);
    } else if (!loggedIn) {
        Lib::Facebook::LogIn();
    } else if (!Lib::Facebook::RefreshToken(refreshed)) {
        GlobalData::SendError("facebook token refresh failed");
        ClosePopup();
    }
}

bool LoginPopup::CheckResult(const platform::FacebookResult* result, const char* none, const char* error,
                             const char* empty) {
    if (!result) {
        GlobalData::SendError(none);
    } else if (!result->error.empty()) {
        GlobalData::SendError(Lib::TextFormat::Format(error, result->error));
    } else if (result->cancelled) {
        // a cancelled refresh closes quietly
    } else if (result->rawResult.empty()) {
        GlobalData::SendError(empty);
    } else {
        return false;
    }
    ClosePopup();
    return true;
}

void LoginPopup::RefreshFacebook(const platform::FacebookResult* result) {
    if (CheckResult(result, "Facebook token refresh no response", "Facebook token refresh error : {0}",
                    "Facebook token refresh empty response")) {
        return;
    }
    if (result->accessToken) (void)Lib::Facebook::SaveTokenRecord(*result->accessToken);
    Lib::Facebook::LogIn();
}

void LoginPopup::FacebookLoginComplete(const platform::FacebookResult* result) {
    if (CheckResult(result, "Facebook login no response", "Facebook login error : {0}",
                    "Facebook login empty response")) {
        return;
    }
    if (result->accessToken) (void)Lib::Facebook::SaveTokenRecord(*result->accessToken);
    Gd().loginplatform = kFacebook;
    Lib::UtilPrefs::SetInt(Lib::LoginPrefs::kPlatform, kFacebook);
    ClosePopup();
}

void LoginPopup::ClosePopup() {
    GlobalData& g = Gd();
    if (g.PeekPopup() == this) g.PopupRemove(true);
    if (closing_ || !gameObject()->activeInHierarchy()) return;
    closing_ = true;
    StartCoroutine(Closing());
}

engine::Routine LoginPopup::Closing() {
    EventBag::Invoke(EnumEvent::EvSn_Button);
    if (popupani) popupani->Play("disappear");
    co_await engine::WaitForSeconds(0.5f);
    closing_ = false;
    gameObject()->SetActive(false);
}

void LoginPopup::DisablePopup() {
    closing_ = false;
    gameObject()->SetActive(false);
}

void RegisterLoginPopup(engine::ComponentRegistry& registry) {
    registry.Register<LoginPopup>("LoginPopup", [](engine::ComponentBuilder<LoginPopup>& b) {
        b.Field("popupani", &LoginPopup::popupani);
        b.Method("FacebookLogin", &LoginPopup::FacebookLogin)
            .Method("GoogleLogin", &LoginPopup::GoogleLogin)
            .Method("LumoraLogin", &LoginPopup::LumoraLogin)
            .Method("GooglePlay", &LoginPopup::GooglePlay)
            .Method("ClosePopup", &LoginPopup::ClosePopup);
    });
}

} // namespace Tarvo::Top
