#pragma once
// Who the player is before the first web request. At start-up the title calls Login, which signs in again
// with the platform of the last run ("loginpf"), or shows the row of sign-in buttons on a first start or
// after a log-out ("loginchange" 1); each button opens its confirmation popup and its OK runs that
// platform's sign-in. Platform codes: 0 Facebook, 1 Google, 2 the guest account bound to this device, 3
// Apple (a stub: its popup opens and closes, nothing stores code 3).
//
// A sign-in ends in EvNet_LoginComplete, raised at once (GlobalData::loginplatform, and for Facebook and
// Google GlobalData::uuid, hold who signed in), or in EvNet_LoginFailed one frame later. LogOut writes the
// records to preferences, signs out, uploads the records and relaunches the app once the upload has been
// answered (or a short wait has passed), never sooner than half a second.
//
// A scene singleton: the title scene holds one with its buttons and popups; elsewhere a bare one is made
// on demand for LogOut.

#include <optional>
#include <string>

#include "core/base/SingleTon.h"
#include "engine/object/Ref.h"
#include "engine/object/Routine.h"
#include "platform/services/FacebookService.h"
#include "platform/services/GoogleSignInService.h"

namespace engine {
class Animator;
class ComponentRegistry;
class GameObject;
} // namespace engine

namespace platform {
struct AuthResult;
}

namespace Tarvo::Lib {

class GlobalData;

class LoginManager : public SingleTon<LoginManager> {
public:
    static constexpr const char* kTypeName = "LoginManager";
    // The close animation of a confirmation popup, and how long it plays before the popup goes.
    static constexpr const char* kDisappearState = "disappear";
    static constexpr float kPopupCloseSeconds = 0.5f;
    // The log-out relaunches no sooner than this after the upload was asked for...
    static constexpr float kRestartDelaySeconds = 0.5f;
    // ...and waits at most this much longer (wall-clock seconds) for the upload to be answered.
    static constexpr float kUploadWaitSeconds = 3.0f;
    // The setting that names the web client the Google ID token is asked for.
    static constexpr const char* kClientIdSetting = "google_web_client_id";

    // What the player signed in with in this run, for a game web server that checks it: the platform's
    // own credential (the Google ID token, the Facebook access token). The guest account has none.
    struct Credential {
        int platform = -1;
        std::string token;
    };

    // --- Scene fields ---
    engine::Ref<GlobalData> gData; // taken when the object wakes
    engine::Ref<engine::GameObject> loginButtons;
    engine::Ref<engine::Animator> fbPopup, googlePopup, lumoraPopup, applePopup;
    engine::Ref<engine::GameObject> popupBack;
    int platform = -1;
    std::string pfstr = "loginpf";
    std::string changestr = "loginchange";
    std::string clientid;

    // Nothing reads these.
    [[nodiscard]] const std::string& UUId() const { return uuid_; }
    [[nodiscard]] std::string Name() const { return {}; }
    void IsLogin() {}
    void InitApple() {}
    void AppleAuth() {}

    // --- Called by the title, the settings popup and the buttons ---
    void Login();
    void LogOut();
    void ClosePopup();
    void FacebookLogin();
    void GoogleLogin();
    void LumoraLogin();
    void AppleLogin();
    void FacebookOK();
    void GoogleOK();
    void LumoraOK();
    void AppleOK();
    void FacebookCancel();
    void GoogleCancel();
    void LumoraCancel();
    void AppleCancel();

    // --- Inner steps ---
    void InitFaceBook();
    void InitGoogle();
    void SetLogin();
    // The Facebook service's init callback at start-up.
    void RefreshToken();
    // The token refresh of the start-up sign-in; nullptr: no result.
    void RefreshFacebook(const platform::FacebookResult* result);
    void GoogleAuth();
    // A finished interactive Google sign-in handed over whole; no path hands one.
    void OnAuthenticationFinished(const platform::GoogleSignInResult& result);
    engine::Routine ClosePopup(engine::Ref<engine::Animator> popup);
    engine::Routine RestartCor();
    engine::Routine FacebookCor();
    engine::Routine GoogleCor();
    engine::Routine LumoraOKCor();
    engine::Routine AppleCor();

    // Open: present, its object active and its animator enabled.
    [[nodiscard]] static bool IsOpen(const engine::Animator* popup);
    [[nodiscard]] bool AnyPopupOpen() const;

    // The credential of the sign-in that completed in this run; nothing before one, or for the guest.
    [[nodiscard]] std::optional<Credential> SignInCredential() const;

protected:
    void Awake() override;

private:
    void ConfigureGoogle();
    // The second step of a Google sign-in: the authentication service with the account's ID token.
    void GoogleServiceSignIn(const platform::GoogleSignInResult& account, bool interactive);
    void GoogleServiceDone(const platform::AuthResult& result, const std::string& idToken, bool interactive);
    void ShowPopup(engine::Animator* popup);

    std::string uuid_;
    std::string googleIdToken_; // of the Google sign-in that completed; kept in memory only
};

// Registers LoginManager for scene descriptions (part of RegisterServerLinkComponents).
void RegisterLoginManager(engine::ComponentRegistry& r);

} // namespace Tarvo::Lib
