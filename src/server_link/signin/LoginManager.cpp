#include "server_link/signin/LoginManager.h"
#include "core/store/KeepOnDevice.h"

#include <chrono>
#include <memory>
#include <string>
#include <utility>

#include "core/events/EventBag.h"
#include "core/records/user/User.h"
#include "core/store/GlobalData.h"
#include "core/text/TextFormat.h"
#include "core/util/UtilPrefs.h"
#include "engine/animation/Animator.h"
#include "engine/base/Log.h"
#include "engine/base/Settings.h"
#include "engine/object/ComponentRegistry.h"
#include "engine/object/Engine.h"
#include "engine/object/GameObject.h"
#include "platform/net/HttpClient.h"
#include "platform/services/AnalyticsAuthService.h"
#include "platform/storage/Preferences.h"
#include "server_link/signin/Facebook.h"
#include "server_link/signin/LoginPrefs.h"
#include "server_link/signin/SignInWeb.h"

namespace Tarvo::Lib {

namespace {

platform::GoogleSignInService& Google() { return platform::GoogleSignInService::Current(); }

// The sign-in's lines are informational: none of them is an error report.
void Say(const std::string& text) { engine::Log::Info(text); }

void SetActive(engine::GameObject* go, bool active) {
    if (go) go->SetActive(active);
}

} // namespace

void LoginManager::Awake() {
    gData = GlobalData::Instance();
    if (clientid.empty()) clientid = engine::Settings::Get(kClientIdSetting, "tarvo-local-web-client");
    BindFacebookTokenSink();
}

// --- Start-up ---

void LoginManager::Login() {
    GlobalData* gd = gData.get();
    if (!gd) gd = GlobalData::Instance();
    BindFacebookTokenSink(); // the title adds its web handler when it wakes, maybe after this object
    platform = UtilPrefs::GetInt(pfstr, -1);
    if (gd) gd->loginplatform = platform;
    if (UtilPrefs::GetInt(changestr, -1) == 1) {
        // Logged out last time: the next first request asks for a player anew, and the mark stays until a
        // sign-in completes.
        if (UtilPrefs::HasKey(LoginPrefs::kUid)) UtilPrefs::RemoveKey(LoginPrefs::kUid);
        SetLogin();
        return;
    }
    if (UtilPrefs::HasKey(changestr)) UtilPrefs::RemoveKey(changestr);
    switch (platform) {
    case 0: InitFaceBook(); break;
    case 1: InitGoogle(); break;
    case 2: EventBag::Invoke(EnumEvent::EvNet_LoginComplete); break; // the guest account needs no service
    case 3: break;
    default: SetLogin(); break;
    }
}

void LoginManager::SetLogin() {
    // A player's choice may take longer than the title's start-up watch allows.
    if (GlobalData* gd = GlobalData::Instance()) gd->UdpCheckFinish(EnumActionState::Title_init);
    SetActive(loginButtons.get(), true);
}

// --- Facebook at start ---

void LoginManager::InitFaceBook() {
    engine::Ref<LoginManager> self(this);
    auto refreshed = [self](const platform::FacebookResult* r) {
        if (LoginManager* m = self.get()) m->RefreshFacebook(r);
    };
    if (Facebook::IsInit()) {
        const bool valid = Facebook::IsAccessTokenValid();
        if (Facebook::IsLoggedIn()) {
            if (!Facebook::RefreshToken(refreshed)) SetLogin();
        } else if (valid) {
            (void)Facebook::RefreshToken(refreshed);
        } else {
            SetLogin();
        }
        return;
    }
    Facebook::Init([self] {
        if (LoginManager* m = self.get()) m->RefreshToken();
    });
}

void LoginManager::RefreshToken() {
    // Still not initialised: the title's start-up watch reports the overrun.
    if (!Facebook::IsInit()) return;
    const bool valid = Facebook::IsAccessTokenValid();
    if (!Facebook::IsLoggedIn()) {
        Facebook::LogIn(); // ends in EvNet_LoginComplete or EvNet_LoginFailed by itself
        return;
    }
    engine::Ref<LoginManager> self(this);
    const bool asked = Facebook::RefreshToken([self](const platform::FacebookResult* r) {
        if (LoginManager* m = self.get()) m->RefreshFacebook(r);
    });
    if (!asked && !valid) SetLogin();
}

void LoginManager::RefreshFacebook(const platform::FacebookResult* result) {
    if (!result) {
        Say("Null Response\n");
        SetLogin();
        return;
    }
    if (!result->error.empty()) {
        Say(TextFormat::Format("Error - Check log for details\r\nError Response:{0}", result->error));
        SetLogin();
        return;
    }
    if (result->cancelled) {
        Say("Cancelled");
        SetLogin();
        return;
    }
    if (result->rawResult.empty()) {
        Say("Empty Response\n");
        SetLogin();
        return;
    }
    const auto token = result->accessToken ? result->accessToken
                                           : platform::FacebookService::Current().CurrentAccessToken();
    if (token) (void)Facebook::SaveTokenRecord(*token);
    GlobalData* gd = GlobalData::Instance();
    if (gd) {
        std::string uid;
        if (auto it = result->dictionary.find("user_id"); it != result->dictionary.end() && it->is_string())
            uid = it->get<std::string>();
        // A refresh that does not name the user still belongs to the token's user: the first request must
        // not go out without an identity.
        if (uid.empty() && token) uid = token->userId;
        gd->uuid = uid;
    }
    platform::FacebookService::Current().Api(Facebook::kPictureQuery,
                                             [](const platform::FacebookResult& r) { Facebook::PortlaitCallback(&r); });
    EventBag::Invoke(EnumEvent::EvNet_LoginComplete);
}

// --- Google ---

void LoginManager::ConfigureGoogle() {
    platform::GoogleSignInConfiguration config;
    config.requestIdToken = true;
    config.webClientId = clientid;
    config.useGameSignIn = false;
    Google().Configure(config);
}

void LoginManager::InitGoogle() {
    ConfigureGoogle();
    Say("Calling SignIn Silently");
    engine::Ref<LoginManager> self(this);
    Google().SignInSilently([self](const platform::GoogleSignInResult& r) {
        LoginManager* m = self.get();
        if (!m) return;
        if (r.status == platform::SignInStatus::Cancelled) {
            EventBag::Trigger(EnumEvent::EvNet_LoginFailed);
            return;
        }
        if (r.status == platform::SignInStatus::Faulted) {
            Say("Got Error 1 : " + r.error);
            EventBag::Trigger(EnumEvent::EvNet_LoginFailed);
            return;
        }
        m->GoogleServiceSignIn(r, false);
    });
}

void LoginManager::GoogleAuth() {
    if (!Google().Configuration()) {
        ConfigureGoogle();
        Say("Calling SignIn");
    }
    engine::Ref<LoginManager> self(this);
    Google().SignIn([self](const platform::GoogleSignInResult& r) {
        LoginManager* m = self.get();
        if (!m) return;
        if (r.status == platform::SignInStatus::Cancelled) {
            Say("Canceled 1");
            EventBag::Trigger(EnumEvent::EvNet_LoginFailed);
            return;
        }
        if (r.status == platform::SignInStatus::Faulted) {
            Say("Got Error 1 : " + r.error);
            EventBag::Trigger(EnumEvent::EvNet_LoginFailed);
            return;
        }
        m->GoogleServiceSignIn(r, true);
    });
}

void LoginManager::GoogleServiceSignIn(const platform::GoogleSignInResult& account, bool interactive) {
    engine::Ref<LoginManager> self(this);
    std::string idToken = account.idToken;
    platform::AnalyticsAuthService::Current().SignInWithIdToken(
        idToken, [self, idToken, interactive](const platform::AuthResult& r) {
            if (LoginManager* m = self.get()) m->GoogleServiceDone(r, idToken, interactive);
        });
}

void LoginManager::GoogleServiceDone(const platform::AuthResult& r, const std::string& idToken, bool interactive) {
    if (r.cancelled) {
        if (interactive) Say("Canceled");
        EventBag::Trigger(EnumEvent::EvNet_LoginFailed);
        return;
    }
    if (!r.error.empty() || !r.user) {
        Say("Got Error: " + r.error);
        EventBag::Trigger(EnumEvent::EvNet_LoginFailed);
        return;
    }
    GlobalData* gd = GlobalData::Instance();
    if (!gd) return;
    const platform::AuthUser& user = *r.user;
    Say("Welcome: " + user.displayName + "!");
    gd->usr.uExt.name = user.displayName;
    gd->uuid = user.userId;
    if (!user.photoUrl.empty()) DownloadSignInPortrait(user.photoUrl);
    gd->loginplatform = 1;
    if (interactive) {
        gd->facebookName = user.displayName;
        LoginPrefs::RemoveLoginChange();
        Say(TextFormat::Format("set login platform {0}", 1));
    }
    googleIdToken_ = idToken;
    EventBag::Invoke(EnumEvent::EvNet_LoginComplete);
}

void LoginManager::OnAuthenticationFinished(const platform::GoogleSignInResult& result) {
    if (result.status == platform::SignInStatus::Faulted) {
        if (result.errorCode != 0) Say("Got Error: " + std::to_string(result.errorCode) + " " + result.error);
        else Say("Got Unexpected Exception?!?" + result.error);
        return;
    }
    if (result.status == platform::SignInStatus::Cancelled) {
        Say("Canceled");
        return;
    }
    GlobalData* gd = GlobalData::Instance();
    if (!gd) return;
    Say("Welcome: " + result.displayName + "!");
    gd->uuid = result.userId; // the Google account's own id
    LoginPrefs::RemoveLoginChange();
    gd->loginplatform = 1;
    EventBag::Invoke(EnumEvent::EvNet_LoginComplete);
}

// --- Buttons and popups ---

bool LoginManager::IsOpen(const engine::Animator* popup) {
    return popup && popup->gameObject() && popup->gameObject()->activeSelf() && popup->enabled();
}

bool LoginManager::AnyPopupOpen() const {
    return IsOpen(fbPopup.get()) || IsOpen(googlePopup.get()) || IsOpen(lumoraPopup.get()) || IsOpen(applePopup.get());
}

void LoginManager::ShowPopup(engine::Animator* popup) {
    if (AnyPopupOpen()) return;
    if (popup) SetActive(popup->gameObject(), true);
    SetActive(popupBack.get(), true);
}

void LoginManager::FacebookLogin() { ShowPopup(fbPopup.get()); }
void LoginManager::GoogleLogin() { ShowPopup(googlePopup.get()); }

void LoginManager::LumoraLogin() {
    if (lumoraPopup) ShowPopup(lumoraPopup.get());
}

void LoginManager::AppleLogin() {
    if (applePopup) ShowPopup(applePopup.get());
}

void LoginManager::FacebookOK() { StartCoroutine(FacebookCor()); }
void LoginManager::GoogleOK() { StartCoroutine(GoogleCor()); }
void LoginManager::LumoraOK() { StartCoroutine(LumoraOKCor()); }
void LoginManager::AppleOK() { StartCoroutine(AppleCor()); }
void LoginManager::FacebookCancel() { StartCoroutine(ClosePopup(fbPopup)); }
void LoginManager::GoogleCancel() { StartCoroutine(ClosePopup(googlePopup)); }
void LoginManager::LumoraCancel() { StartCoroutine(ClosePopup(lumoraPopup)); }
void LoginManager::AppleCancel() { StartCoroutine(ClosePopup(applePopup)); }

void LoginManager::ClosePopup() {
    // The Apple popup is not closed by Back.
    for (engine::Ref<engine::Animator>* p : {&fbPopup, &googlePopup, &lumoraPopup}) {
        engine::Animator* a = p->get();
        if (a && a->gameObject() && a->gameObject()->activeSelf()) {
            StartCoroutine(ClosePopup(*p));
            return;
        }
    }
}

engine::Routine LoginManager::ClosePopup(engine::Ref<engine::Animator> popup) {
    if (!popup) co_return;
    SetActive(popupBack.get(), false);
    popup->Play(kDisappearState);
    co_await engine::WaitForSeconds(kPopupCloseSeconds);
    if (engine::Animator* a = popup.get()) SetActive(a->gameObject(), false);
}

engine::Routine LoginManager::FacebookCor() {
    co_await ClosePopup(fbPopup);
    Say("facebook login");
    SetActive(loginButtons.get(), false);
    if (!Facebook::IsInit()) Facebook::Init(); // the default init callback opens the login
    else Facebook::LogIn();
}

engine::Routine LoginManager::GoogleCor() {
    co_await ClosePopup(googlePopup);
    Say("google login");
    SetActive(loginButtons.get(), false);
    GoogleAuth();
}

engine::Routine LoginManager::LumoraOKCor() {
    co_await ClosePopup(lumoraPopup);
    if (UtilPrefs::HasKey(changestr)) UtilPrefs::RemoveKey(changestr);
    SetActive(loginButtons.get(), false);
    if (GlobalData* gd = GlobalData::Instance()) gd->loginplatform = 2;
    EventBag::Invoke(EnumEvent::EvNet_LoginComplete);
}

engine::Routine LoginManager::AppleCor() { co_await ClosePopup(applePopup); }

// --- Log-out ---

void LoginManager::LogOut() {
    UtilPrefs::SetInt(changestr, 1);
    (void)platform::Preferences::Current().Save();
    GlobalData* gd = GlobalData::Instance();
    const int code = gd ? gd->loginplatform : -1;
    if (code == 1) Google().SignOut();
    else if (code == 0) Facebook::LogOut();
    // The records reach the device's storage before anything can lose them; the upload then carries them.
    Lib::KeepOnDevice(gd);
    const bool inStage = gd && gd->enumSceneState == EnumSceneState::Es_StageScene;
    EventBag::Invoke(inStage ? EnumEvent::EvNet_UsrAll : EnumEvent::EvNet_Usr);
    StartCoroutine(RestartCor());
}

engine::Routine LoginManager::RestartCor() {
    co_await engine::WaitForSeconds(kRestartDelaySeconds);
    // Then the upload's answer, seen as no request in flight on two frames running (a retry is asked for in
    // the frame its failure arrives), or the end of the wait. The network keeps the wall clock's time, not
    // the frames'.
    const auto until = std::chrono::steady_clock::now() +
                       std::chrono::milliseconds(static_cast<int>(kUploadWaitSeconds * 1000));
    auto quiet = std::make_shared<int>(0);
    co_await engine::WaitUntil([quiet, until] {
        *quiet = platform::HttpClient::Shared().InFlight() == 0 ? *quiet + 1 : 0;
        return *quiet >= 2 || std::chrono::steady_clock::now() >= until;
    });
    if (GlobalData* gd = GlobalData::Instance()) gd->RestartApp();
}

// --- The credential ---

std::optional<LoginManager::Credential> LoginManager::SignInCredential() const {
    const GlobalData* gd = GlobalData::Instance();
    if (!gd) return std::nullopt;
    if (gd->loginplatform == 1 && !googleIdToken_.empty()) return Credential{1, googleIdToken_};
    if (gd->loginplatform == 0) {
        if (auto token = platform::FacebookService::Current().CurrentAccessToken();
            token && !token->tokenString.empty())
            return Credential{0, token->tokenString};
    }
    return std::nullopt;
}

void RegisterLoginManager(engine::ComponentRegistry& r) {
    r.Register<LoginManager>(LoginManager::kTypeName, [](engine::ComponentBuilder<LoginManager>& b) {
        using L = LoginManager;
        b.Field("loginButtons", &L::loginButtons)
            .Field("fbPopup", &L::fbPopup)
            .Field("googlePopup", &L::googlePopup)
            .Field("lumoraPopup", &L::lumoraPopup)
            .Field("applePopup", &L::applePopup)
            .Field("popupBack", &L::popupBack)
            .Field("clientid", &L::clientid)
            .Method("Login", &L::Login)
            .Method("LogOut", &L::LogOut)
            .Method("ClosePopup", static_cast<void (L::*)()>(&L::ClosePopup))
            .Method("FacebookLogin", &L::FacebookLogin)
            .Method("GoogleLogin", &L::GoogleLogin)
            .Method("LumoraLogin", &L::LumoraLogin)
            .Method("AppleLogin", &L::AppleLogin)
            .Method("FacebookOK", &L::FacebookOK)
            .Method("GoogleOK", &L::GoogleOK)
            .Method("LumoraOK", &L::LumoraOK)
            .Method("AppleOK", &L::AppleOK)
            .Method("FacebookCancel", &L::FacebookCancel)
            .Method("GoogleCancel", &L::GoogleCancel)
            .Method("LumoraCancel", &L::LumoraCancel)
            .Method("AppleCancel", &L::AppleCancel);
    });
}

} // namespace Tarvo::Lib
