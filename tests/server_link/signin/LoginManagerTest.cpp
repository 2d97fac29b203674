#include "server_link/signin/LoginManager.h"

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "SignInFixture.h"
#include "core/records/user/User.h"
#include "core/records/user/UserStageData.h"
#include "core/util/UtilPrefs.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/object/ComponentRegistry.h"
#include "platform/net/HttpClient.h"
#include "platform/storage/ProtectedPrefs.h"
#include "server_link/signin/Facebook.h"

namespace Tarvo::Lib::testing {
namespace {

constexpr std::int64_t kNowMs = 1798367400000; // the fixture's clock

// A confirmation popup comes in on "appear" and goes on "disappear", half a second each.
constexpr const char* kPopupController = R"({"name": "Popup", "defaultState": "appear",
  "states": [{"name": "appear", "length": 0.5}, {"name": "disappear", "length": 0.5}], "transitions": []})";

// The title scene's sign-in: the row of buttons, the dark back and the four confirmation popups.
class LoginFixture : public SignInFixture {
public:
    LoginFixture() {
        auto parsed = engine::AnimatorController::Parse(kPopupController, "popup");
        EXPECT_TRUE(parsed.controller) << parsed.error;
        controller = parsed.controller;
        buttons = engine::GameObject::Create("buttons");
        buttons->SetActive(false);
        back = engine::GameObject::Create("back");
        back->SetActive(false);
        manager = engine::GameObject::Create("title")->AddComponent<LoginManager>();
        manager->loginButtons = buttons;
        manager->popupBack = back;
        manager->fbPopup = MakePopup("fb");
        manager->googlePopup = MakePopup("google");
        manager->lumoraPopup = MakePopup("lumora");
        manager->applePopup = MakePopup("apple");
        gd().ActionStart(EnumActionState::Title_init, 10);
    }

    engine::Animator* MakePopup(const std::string& name) {
        engine::GameObject* go = engine::GameObject::Create(name);
        auto* a = go->AddComponent<engine::Animator>();
        a->SetController(controller);
        go->SetActive(false);
        return a;
    }
    [[nodiscard]] static bool Shown(const engine::Ref<engine::Animator>& p) {
        return p && p->gameObject()->activeSelf();
    }
    [[nodiscard]] bool WatchEnded() const {
        for (auto a : watches->finished)
            if (a == EnumActionState::Title_init) return true;
        return false;
    }
    // A state where Facebook can sign in at start-up: the service up and a token record that holds.
    void SavedFacebookToken(std::int64_t expiresMs) {
        ASSERT_TRUE(Facebook::SaveTokenRecord(Token("saved-token", expiresMs)));
    }

    std::shared_ptr<const engine::AnimatorController> controller;
    engine::GameObject* buttons = nullptr;
    engine::GameObject* back = nullptr;
    LoginManager* manager = nullptr;
};

// --- Every platform's scripted results, one row each ---

enum class Start { FacebookAtStart, FacebookColdStart, GoogleSilent, GoogleButton, GuestAtStart, GuestButton };

struct Row {
    const char* name;
    Start start;
    std::function<void(LoginFixture&)> script;
    std::vector<EnumEvent> events;
    int loginplatform;
    std::string uuid;
    bool buttonsShown;
    bool changeMarkKept; // "loginchange" still there afterwards (button rows start with it set)
    const char* logLine = nullptr;
};

platform::GoogleSignInResult GoogleAccount(platform::SignInStatus status, std::string idToken = "id-1") {
    platform::GoogleSignInResult r;
    r.status = status;
    r.idToken = std::move(idToken);
    r.userId = "g-1";
    r.displayName = "Mina G";
    if (status == platform::SignInStatus::Faulted) r.error = "no account";
    return r;
}

const platform::FacebookAccessToken kFreshToken = SignInFixture::Token("fresh", kNowMs + 86400000);

void FacebookProfile(LoginFixture& f) {
    f.fb->graph[Facebook::kProfileQuery] = SignInFixture::Ok(
        Json{{"id", "1001"}, {"name", "Mina"}, {"picture", {{"data", {{"is_silhouette", true}}}}}});
    // The refreshed sign-in's picture query: a reply without picture data changes nothing.
    f.fb->graph[Facebook::kPictureQuery] = SignInFixture::Ok(Json{{"id", "1001"}});
}

void GoogleService(LoginFixture& f) { f.auth->AcceptIdToken("id-1", platform::AuthUser{"Mina G", "auth-7", ""}); }

const EnumEvent kDone = EnumEvent::EvNet_LoginComplete;
const EnumEvent kFailed = EnumEvent::EvNet_LoginFailed;
const EnumEvent kStop = EnumEvent::EvPop_ErrorStop;
using S = platform::SignInStatus;

const Row kRows[] = {
    {"fb_refresh_cancel",
     Start::FacebookAtStart,
     [](LoginFixture& f) { f.fb->refreshes.push_back(SignInFixture::Cancelled()); },
     {},
     0,
     "",
     true,
     false,
     "Cancelled"},
    {"fb_refresh_error",
     Start::FacebookAtStart,
     [](LoginFixture& f) { f.fb->refreshes.push_back(SignInFixture::Error("boom")); },
     {},
     0,
     "",
     true,
     false,
     "Error - Check log for details\r\nError Response:boom"},
    {"fb_refresh_empty",
     Start::FacebookAtStart,
     [](LoginFixture& f) { f.fb->refreshes.push_back(platform::FacebookResult{}); },
     {},
     0,
     "",
     true,
     false,
     "Empty Response\n"},
    {"fb_refresh_ok",
     Start::FacebookAtStart,
     [](LoginFixture& f) {
         FacebookProfile(f);
         f.fb->refreshes.push_back(
             SignInFixture::Ok(Json{{"access_token", "fresh"}, {"user_id", "1001"}}, kFreshToken));
     },
     {kDone},
     0,
     "1001",
     false,
     false},
    {"fb_login_cancel",
     Start::FacebookColdStart,
     [](LoginFixture& f) { f.fb->logins.push_back(SignInFixture::Cancelled()); },
     {kFailed},
     0,
     "",
     false,
     false},
    {"fb_login_error",
     Start::FacebookColdStart,
     [](LoginFixture& f) { f.fb->logins.push_back(SignInFixture::Error("denied")); },
     {kStop, kFailed},
     0,
     "",
     false,
     false},
    {"fb_login_empty",
     Start::FacebookColdStart,
     [](LoginFixture& f) { f.fb->logins.push_back(platform::FacebookResult{}); },
     {kFailed},
     0,
     "",
     false,
     false},
    {"fb_login_ok",
     Start::FacebookColdStart,
     [](LoginFixture& f) {
         FacebookProfile(f);
         f.fb->logins.push_back(SignInFixture::Ok(Json{{"access_token", "fresh"}}, kFreshToken));
     },
     {kDone},
     0,
     "1001",
     false,
     false},
    {"google_silent_cancel",
     Start::GoogleSilent,
     [](LoginFixture& f) { f.google->script.push_back(GoogleAccount(S::Cancelled)); },
     {kFailed},
     1,
     "",
     false,
     false},
    {"google_silent_error",
     Start::GoogleSilent,
     [](LoginFixture& f) { f.google->script.push_back(GoogleAccount(S::Faulted)); },
     {kFailed},
     1,
     "",
     false,
     false,
     "Got Error 1 : no account"},
    {"google_silent_empty",
     Start::GoogleSilent,
     [](LoginFixture& f) {
         GoogleService(f);
         f.google->script.push_back(GoogleAccount(S::Ok, ""));
     },
     {kFailed},
     1,
     "",
     false,
     false,
     "Got Error: the credential is not valid"},
    {"google_silent_ok",
     Start::GoogleSilent,
     [](LoginFixture& f) {
         GoogleService(f);
         f.google->script.push_back(GoogleAccount(S::Ok));
     },
     {kDone},
     1,
     "auth-7",
     false,
     false,
     "Welcome: Mina G!"},
    {"google_button_cancel",
     Start::GoogleButton,
     [](LoginFixture& f) { f.google->script.push_back(GoogleAccount(S::Cancelled)); },
     {kFailed},
     -1,
     "",
     false,
     true,
     "Canceled 1"},
    {"google_button_error",
     Start::GoogleButton,
     [](LoginFixture& f) { f.google->script.push_back(GoogleAccount(S::Faulted)); },
     {kFailed},
     -1,
     "",
     false,
     true,
     "Got Error 1 : no account"},
    {"google_button_empty",
     Start::GoogleButton,
     [](LoginFixture& f) {
         GoogleService(f);
         f.google->script.push_back(GoogleAccount(S::Ok, ""));
     },
     {kFailed},
     -1,
     "",
     false,
     true},
    {"google_button_service_cancel",
     Start::GoogleButton,
     [](LoginFixture& f) {
         f.google->script.push_back(GoogleAccount(S::Ok));
         platform::AuthResult cancelled;
         cancelled.cancelled = true;
         f.auth->script.push_back(cancelled);
     },
     {kFailed},
     -1,
     "",
     false,
     true,
     "Canceled"},
    {"google_button_ok",
     Start::GoogleButton,
     [](LoginFixture& f) {
         GoogleService(f);
         f.google->script.push_back(GoogleAccount(S::Ok));
     },
     {kDone},
     1,
     "auth-7",
     false,
     false,
     "set login platform 1"},
    {"guest_at_start", Start::GuestAtStart, [](LoginFixture&) {}, {kDone}, 2, "", false, false},
    {"guest_button_ok", Start::GuestButton, [](LoginFixture&) {}, {kDone}, 2, "", false, false},
};

class LoginTable : public LoginFixture, public ::testing::WithParamInterface<Row> {};

TEST_P(LoginTable, EachScriptedResultEndsAsThePlatformSays) {
    const Row& r = GetParam();
    gd().loginplatform = -1;
    r.script(*this);
    switch (r.start) {
    case Start::FacebookAtStart:
        UtilPrefs::SetInt("loginpf", 0);
        fb->Init({}, {});
        Frames(1);
        SavedFacebookToken(kNowMs + 1000);
        manager->Login();
        break;
    case Start::FacebookColdStart:
        UtilPrefs::SetInt("loginpf", 0);
        manager->Login();
        break;
    case Start::GoogleSilent:
        UtilPrefs::SetInt("loginpf", 1);
        manager->Login();
        break;
    case Start::GuestAtStart:
        UtilPrefs::SetInt("loginpf", 2);
        manager->Login();
        break;
    case Start::GoogleButton:
        UtilPrefs::SetInt("loginchange", 1);
        buttons->SetActive(true);
        manager->GoogleLogin();
        manager->GoogleOK();
        break;
    case Start::GuestButton:
        UtilPrefs::SetInt("loginchange", 1);
        buttons->SetActive(true);
        manager->LumoraLogin();
        manager->LumoraOK();
        break;
    }
    Frames(90);
    EXPECT_EQ(Events(), r.events);
    EXPECT_EQ(gd().loginplatform, r.loginplatform);
    EXPECT_EQ(gd().uuid, r.uuid);
    EXPECT_EQ(buttons->activeSelf(), r.buttonsShown);
    EXPECT_EQ(UtilPrefs::HasKey("loginchange"), r.changeMarkKept);
    if (r.logLine) EXPECT_TRUE(log_.Contains(engine::LogType::Log, r.logLine)) << r.logLine;
    // Nothing the sign-in says goes out as an error report.
    EXPECT_TRUE(recorder->Reports().empty());
}

INSTANTIATE_TEST_SUITE_P(SignInResults, LoginTable, ::testing::ValuesIn(kRows),
                         [](const ::testing::TestParamInfo<Row>& info) { return std::string(info.param.name); });

// --- Start-up ---

TEST_F(LoginFixture, TheFirstStartShowsTheButtonsAndEndsTheStartUpWatch) {
    manager->Login();
    EXPECT_EQ(manager->platform, -1);
    EXPECT_EQ(gd().loginplatform, -1);
    EXPECT_TRUE(buttons->activeSelf());
    EXPECT_TRUE(WatchEnded());
    EXPECT_TRUE(raised.empty());
}

TEST_F(LoginFixture, TheGuestAccountCompletesInsideTheLoginCall) {
    UtilPrefs::SetInt("loginpf", 2);
    int platformAtEvent = -9;
    EventBag::AddListening(EnumEvent::EvNet_LoginComplete, [&] { platformAtEvent = gd().loginplatform; });
    manager->Login();
    EXPECT_EQ(Events(), (std::vector<EnumEvent>{EnumEvent::EvNet_LoginComplete}));
    EXPECT_EQ(platformAtEvent, 2);
    EXPECT_FALSE(buttons->activeSelf());
}

TEST_F(LoginFixture, AfterALogOutEveryStartShowsTheButtonsUntilASignInCompletes) {
    UtilPrefs::SetInt("loginpf", 2);
    UtilPrefs::SetInt("loginchange", 1);
    UtilPrefs::SetInt("uid", 55);
    for (int start = 0; start < 2; ++start) {
        buttons->SetActive(false);
        manager->Login();
        EXPECT_TRUE(buttons->activeSelf());
        EXPECT_FALSE(UtilPrefs::HasKey("uid"));
        EXPECT_EQ(UtilPrefs::GetInt("loginchange"), 1);
        EXPECT_TRUE(raised.empty());
    }
    manager->LumoraLogin();
    manager->LumoraOK();
    Frames(40);
    EXPECT_EQ(Events(), (std::vector<EnumEvent>{EnumEvent::EvNet_LoginComplete}));
    EXPECT_FALSE(UtilPrefs::HasKey("loginchange"));
    manager->Login(); // the next start signs in by itself again
    EXPECT_EQ(Times(EnumEvent::EvNet_LoginComplete), 2);
}

TEST_F(LoginFixture, ALogOutMarkOtherThanOneIsDropped) {
    UtilPrefs::SetInt("loginpf", 3);
    UtilPrefs::SetInt("loginchange", 0);
    UtilPrefs::SetInt("uid", 55);
    manager->Login();
    EXPECT_FALSE(UtilPrefs::HasKey("loginchange"));
    EXPECT_TRUE(UtilPrefs::HasKey("uid"));
    EXPECT_FALSE(buttons->activeSelf()); // code 3 does nothing
    EXPECT_TRUE(raised.empty());
}

// A restored token past its expiry is not used: the cold start signs in afresh.
TEST_F(LoginFixture, AtAColdStartAnExpiredTokenSignsInAfreshAndAValidOneIsRefreshed) {
    const struct {
        const char* what;
        std::int64_t expires;
        int logins;
    } rows[] = {{"expired a second ago", kNowMs - 1000, 1}, {"expires in a second", kNowMs + 1000, 0}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.what);
        auto fresh = std::make_unique<ScriptedFacebook>();
        fb = fresh.get();
        (void)platform::FacebookService::SetCurrent(std::move(fresh));
        FacebookProfile(*this);
        fb->logins.push_back(SignInFixture::Ok(Json{{"access_token", "fresh"}}, kFreshToken));
        fb->refreshes.push_back(SignInFixture::Ok(Json{{"access_token", "saved"}, {"user_id", "1001"}}));
        raised.clear();
        SavedFacebookToken(r.expires);
        UtilPrefs::SetInt("loginpf", 0);
        manager->Login();
        Frames(10);
        EXPECT_EQ(fb->loginCalls, r.logins);
        EXPECT_EQ(Events(), (std::vector<EnumEvent>{EnumEvent::EvNet_LoginComplete}));
        EXPECT_FALSE(buttons->activeSelf());
        EXPECT_EQ(gd().uuid, "1001");
    }
}

TEST_F(LoginFixture, AStartUpRefreshThatGivesNoResultShowsTheButtons) {
    manager->RefreshFacebook(nullptr);
    EXPECT_TRUE(buttons->activeSelf());
    EXPECT_TRUE(log_.Contains(engine::LogType::Log, "Null Response\n"));
    // And a service that is up with no token to refresh and no record shows them too.
    buttons->SetActive(false);
    fb->Init({}, {});
    Frames(1);
    UtilPrefs::SetInt("loginpf", 0);
    manager->Login();
    EXPECT_TRUE(buttons->activeSelf());
}

TEST_F(LoginFixture, AStartUpRefreshThatNamesNoUserKeepsTheTokensUser) {
    fb->Init({}, {});
    Frames(1);
    FacebookProfile(*this);
    fb->refreshes.push_back(SignInFixture::Ok(Json{{"access_token", "saved"}}));
    SavedFacebookToken(kNowMs + 1000);
    UtilPrefs::SetInt("loginpf", 0);
    manager->Login();
    Frames(5);
    EXPECT_EQ(Events(), (std::vector<EnumEvent>{EnumEvent::EvNet_LoginComplete}));
    EXPECT_EQ(gd().uuid, "1001");
}

// --- Buttons and popups ---

TEST_F(LoginFixture, APopupOpensOnlyWhenNoneIsOpen) {
    manager->FacebookLogin();
    EXPECT_TRUE(Shown(manager->fbPopup));
    EXPECT_TRUE(back->activeSelf());
    manager->GoogleLogin();
    manager->LumoraLogin();
    manager->AppleLogin();
    EXPECT_FALSE(Shown(manager->googlePopup));
    EXPECT_FALSE(Shown(manager->lumoraPopup));
    EXPECT_FALSE(Shown(manager->applePopup));
    // An open popup is one whose animator runs too.
    manager->fbPopup->SetEnabled(false);
    manager->GoogleLogin();
    EXPECT_TRUE(Shown(manager->googlePopup));
}

TEST_F(LoginFixture, ThePopupPlaysDisappearAndGoesHalfASecondLater) {
    manager->FacebookLogin();
    Frames(2);
    manager->FacebookCancel();
    EXPECT_FALSE(back->activeSelf()); // at once
    EXPECT_TRUE(Shown(manager->fbPopup));
    Frames(1);
    EXPECT_TRUE(manager->fbPopup->GetCurrentAnimatorStateInfo(0).IsName("disappear"));
    Frames(26); // 0.45 s in
    EXPECT_TRUE(Shown(manager->fbPopup));
    Frames(5);
    EXPECT_FALSE(Shown(manager->fbPopup));
    EXPECT_FALSE(buttons->activeSelf()); // a cancel leaves the buttons as they were
    manager->GoogleLogin();
    EXPECT_TRUE(Shown(manager->googlePopup));
}

TEST_F(LoginFixture, ThePopupsOfTheGuestAndAppleButtonsMayBeAbsent) {
    manager->lumoraPopup = nullptr;
    manager->applePopup = nullptr;
    manager->LumoraLogin();
    manager->AppleLogin();
    EXPECT_FALSE(back->activeSelf());
    manager->LumoraOK(); // closing an absent popup ends at once
    EXPECT_EQ(Events(), (std::vector<EnumEvent>{EnumEvent::EvNet_LoginComplete}));
}

TEST_F(LoginFixture, BackClosesTheGuestPopupButNotApples) {
    manager->AppleLogin();
    manager->ClosePopup();
    Frames(40);
    EXPECT_TRUE(Shown(manager->applePopup));
    manager->AppleOK(); // only closes the popup
    Frames(40);
    EXPECT_FALSE(Shown(manager->applePopup));
    EXPECT_TRUE(raised.empty());

    manager->LumoraLogin();
    manager->ClosePopup();
    Frames(40);
    EXPECT_FALSE(Shown(manager->lumoraPopup));
    EXPECT_TRUE(raised.empty()); // Back is no confirmation
}

TEST_F(LoginFixture, FacebookOkInitialisesTheServiceOnceThenOpensTheLoginAtOnce) {
    fb->logins.push_back(SignInFixture::Cancelled());
    fb->logins.push_back(SignInFixture::Cancelled());
    buttons->SetActive(true);
    manager->FacebookLogin();
    manager->FacebookOK();
    Frames(29);
    EXPECT_TRUE(buttons->activeSelf()); // the popup still closing
    Frames(5);
    EXPECT_FALSE(buttons->activeSelf());
    EXPECT_TRUE(fb->IsInitialized());
    EXPECT_EQ(fb->loginCalls, 1); // opened by the default init callback
    EXPECT_TRUE(log_.Contains(engine::LogType::Log, "facebook login"));

    manager->FacebookLogin();
    manager->FacebookOK();
    Frames(32);
    EXPECT_EQ(fb->loginCalls, 2);
    Frames(3);
    EXPECT_EQ(Times(EnumEvent::EvNet_LoginFailed), 2);
}

TEST_F(LoginFixture, AGoogleAccountWithoutAPhotoCompletesAndKeepsThePortrait) {
    gd().userPortrait.name = "mine";
    GoogleService(*this);
    google->script.push_back(GoogleAccount(S::Ok));
    UtilPrefs::SetInt("loginpf", 1);
    manager->Login();
    Frames(5);
    EXPECT_EQ(Events(), (std::vector<EnumEvent>{EnumEvent::EvNet_LoginComplete}));
    EXPECT_EQ(gd().userPortrait.name, "mine");
    EXPECT_EQ(gd().usr.uExt.name, "Mina G");
    EXPECT_EQ(gd().facebookName, ""); // the silent path leaves it
    ASSERT_TRUE(google->Configuration());
    EXPECT_TRUE(google->Configuration()->requestIdToken);
    EXPECT_FALSE(google->Configuration()->useGameSignIn);
    EXPECT_EQ(google->Configuration()->webClientId, manager->clientid);
    EXPECT_EQ(auth->tokens, (std::vector<std::string>{"id-1"}));
    const auto credential = manager->SignInCredential();
    ASSERT_TRUE(credential);
    EXPECT_EQ(credential->platform, 1);
    EXPECT_EQ(credential->token, "id-1");
    EXPECT_FALSE(log_.Contains("id-1")); // the credential is never logged
}

TEST_F(LoginFixture, AGoogleAccountWithAPhotoHasItDownloaded) {
    server.Handle("/g.png", [](const testsupport::WebRequest&) { return testsupport::WebReply{}; });
    auth->AcceptIdToken("id-1", platform::AuthUser{"Mina G", "auth-7", server.Url("/g.png")});
    google->script.push_back(GoogleAccount(S::Ok));
    UtilPrefs::SetInt("loginpf", 1);
    manager->Login();
    EXPECT_TRUE(Until([&] { return server.RequestsTo("/g.png").size() == 1; }));
}

TEST_F(LoginFixture, TheFinishedTaskHandlerTakesTheGoogleAccountsOwnId) {
    UtilPrefs::SetInt("loginchange", 1);
    platform::GoogleSignInResult failed = GoogleAccount(S::Faulted);
    failed.errorCode = 8;
    manager->OnAuthenticationFinished(failed);
    EXPECT_TRUE(log_.Contains("Got Error: 8 no account"));
    failed.errorCode = 0;
    manager->OnAuthenticationFinished(failed);
    EXPECT_TRUE(log_.Contains("Got Unexpected Exception?!?no account"));
    manager->OnAuthenticationFinished(GoogleAccount(S::Cancelled));
    EXPECT_TRUE(raised.empty());
    manager->OnAuthenticationFinished(GoogleAccount(S::Ok));
    EXPECT_EQ(Events(), (std::vector<EnumEvent>{EnumEvent::EvNet_LoginComplete}));
    EXPECT_EQ(gd().uuid, "g-1");
    EXPECT_EQ(gd().loginplatform, 1);
    EXPECT_FALSE(UtilPrefs::HasKey("loginchange"));
}

TEST_F(LoginFixture, TheGuestHasNoCredentialAndNothingNeverAccessorsSay) {
    UtilPrefs::SetInt("loginpf", 2);
    manager->Login();
    EXPECT_FALSE(manager->SignInCredential());
    EXPECT_EQ(manager->UUId(), "");
    EXPECT_EQ(manager->Name(), "");
}

TEST_F(LoginFixture, TheWebHandlersExchangedTokenReachesTheFacebookService) {
    ASSERT_TRUE(handler->tokenSink);
    fb->SetCurrentAccessToken(Token("old", kNowMs + 1000));
    handler->tokenSink("exchanged", engine::Clock::ToDateTime(kNowMs + 7200000));
    ASSERT_TRUE(fb->CurrentAccessToken());
    EXPECT_EQ(fb->CurrentAccessToken()->tokenString, "exchanged");
    EXPECT_EQ(fb->CurrentAccessToken()->expirationUnixMs, kNowMs + 7200000);
    EXPECT_EQ(gd().facebookKey, "exchanged");
}

// The scene binds the buttons by method name.
TEST_F(LoginFixture, TheButtonsReachTheSignInByTheNamesTheSceneUses) {
    engine::ComponentRegistry registry;
    RegisterLoginManager(registry);
    ASSERT_NE(registry.Find(LoginManager::kTypeName), nullptr);
    EXPECT_TRUE(registry.Invoke(*manager, "LumoraLogin"));
    EXPECT_TRUE(Shown(manager->lumoraPopup));
    EXPECT_TRUE(registry.Invoke(*manager, "LumoraCancel"));
    Frames(31);
    EXPECT_FALSE(Shown(manager->lumoraPopup));
    for (const char* m : {"Login", "LogOut", "ClosePopup", "FacebookLogin", "GoogleLogin", "AppleLogin", "FacebookOK",
                          "GoogleOK", "LumoraOK", "AppleOK", "FacebookCancel", "GoogleCancel", "AppleCancel"})
        EXPECT_TRUE(registry.Find(LoginManager::kTypeName)->methods.contains(m)) << m;
}

// --- Log-out ---

class LogOutFixture : public LoginFixture {
protected:
    LogOutFixture() {
        gd().usr.pf = 2;
        gd().usr.uInfo.coin = 777;
        gd().enumSceneState = EnumSceneState::Es_LobbyScene;
        bridge->SetRelaunchHandler([this] {
            ++relaunches;
            relaunchAt = engine::Time::time();
            inFlightAtRelaunch = platform::HttpClient::Shared().InFlight();
            recordAtRelaunch = prefs().HasKey(User::PrefsKey(2));
            Preferences disk(DbPath());
            changeOnDiskAtRelaunch = disk.GetInt("loginchange", -1);
        });
    }
    using Preferences = platform::Preferences;
    // Frames with real time passing, until the relaunch or a few seconds.
    void UntilRelaunch() {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(6);
        while (relaunches == 0 && std::chrono::steady_clock::now() < end) {
            e.RunFrames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }

    double relaunchAt = -1;
    std::size_t inFlightAtRelaunch = 99;
    bool recordAtRelaunch = false;
    int changeOnDiskAtRelaunch = -9;
};

TEST_F(LogOutFixture, InTheLobbyTheRecordsAreStoredUploadedAndTheAppRelaunchesAfterTheReply) {
    gd().loginplatform = 0;
    UtilPrefs::SetInt("loginpf", 0);
    UtilPrefs::SetInt("uid", 55);
    fb->SetCurrentAccessToken(Token("live", kNowMs + 1000));
    ASSERT_TRUE(Facebook::SaveTokenRecord(Token("live", kNowMs + 1000)));
    server.SetFault(Path("usr.php"), testsupport::WebFault::Delay, 1, std::chrono::milliseconds(250));
    Answer("usr.php", Json{{"result", true}});
    const double start = engine::Time::time();
    manager->LogOut();
    EXPECT_EQ(Events(), (std::vector<EnumEvent>{EnumEvent::EvNet_Usr}));
    EXPECT_TRUE(prefs().HasKey(User::PrefsKey(2))); // before the upload is asked for
    EXPECT_FALSE(fb->IsLoggedIn());
    EXPECT_FALSE(prefs().HasKey(Facebook::TokenKey()));
    EXPECT_EQ(relaunches, 0);
    UntilRelaunch();
    ASSERT_EQ(relaunches, 1);
    EXPECT_GE(relaunchAt - start, 0.5 - 1e-6);
    EXPECT_EQ(Count("usr.php"), 1u);
    EXPECT_EQ(inFlightAtRelaunch, 0u); // the reply had come
    EXPECT_TRUE(recordAtRelaunch);
    EXPECT_EQ(changeOnDiskAtRelaunch, 1);
    EXPECT_EQ(bridge->Relaunches(), 1);
    // The log-out leaves the platform and the player id in place.
    EXPECT_EQ(UtilPrefs::GetInt("loginpf", -1), 0);
    EXPECT_EQ(UtilPrefs::GetInt("uid", -1), 55);
}

TEST_F(LogOutFixture, InAStageTheStageRecordsGoUpAndGoogleIsSignedOut) {
    UserStageData stage;
    gd().userStageData[100] = stage;
    gd().enumSceneState = EnumSceneState::Es_StageScene;
    gd().loginplatform = 1;
    google->SetIdentity(platform::ParseIdentity(R"({"id":"g-1"})", "t"));
    ASSERT_TRUE(google->IsSignedIn());
    Answer("usrAll.php", Json{{"result", true}});
    manager->LogOut();
    EXPECT_EQ(Events(), (std::vector<EnumEvent>{EnumEvent::EvNet_UsrAll}));
    EXPECT_FALSE(google->IsSignedIn());
    UntilRelaunch();
    EXPECT_EQ(relaunches, 1);
    EXPECT_EQ(Count("usrAll.php"), 1u);
    EXPECT_EQ(Count("usr.php"), 0u);
}

TEST_F(LogOutFixture, AServerThatDoesNotAnswerHoldsTheRelaunchOnlyAShortWhile) {
    gd().loginplatform = 2;
    engine::Settings::Set("http_timeout_ms", "20000");
    server.SetFault(Path("usr.php"), testsupport::WebFault::Delay, -1, std::chrono::milliseconds(10000));
    const auto begun = std::chrono::steady_clock::now();
    manager->LogOut();
    UntilRelaunch();
    const auto waited = std::chrono::steady_clock::now() - begun;
    ASSERT_EQ(relaunches, 1);
    EXPECT_GE(inFlightAtRelaunch, 1u); // it went without the reply
    EXPECT_GE(waited, std::chrono::milliseconds(static_cast<int>(LoginManager::kUploadWaitSeconds * 1000)));
    EXPECT_LT(waited, std::chrono::milliseconds(5500));
    EXPECT_TRUE(recordAtRelaunch);
}

TEST_F(LogOutFixture, TheRelaunchNeverComesBeforeHalfASecond) {
    gd().loginplatform = 2;
    Answer("usr.php", Json{{"result", true}});
    const double start = engine::Time::time();
    manager->LogOut();
    ASSERT_TRUE(Until([] { return platform::HttpClient::Shared().InFlight() == 0; }));
    while (engine::Time::time() - start < 0.45) Frames(1);
    EXPECT_EQ(relaunches, 0);
    UntilRelaunch();
    EXPECT_EQ(relaunches, 1);
}

TEST_F(LogOutFixture, ABareSignInServesTheLogOutInAnotherScene) {
    gd().loginplatform = 2;
    e.Destroy(manager->gameObject());
    Frames(1);
    LoginManager* bare = LoginManager::Instance();
    ASSERT_NE(bare, nullptr);
    EXPECT_FALSE(bare->loginButtons);
    Answer("usr.php", Json{{"result", true}});
    bare->LogOut();
    UntilRelaunch();
    EXPECT_EQ(relaunches, 1);
}

} // namespace
} // namespace Tarvo::Lib::testing
