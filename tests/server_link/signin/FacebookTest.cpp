#include "server_link/signin/Facebook.h"

#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "SignInFixture.h"
#include "core/events/ActId.h"
#include "core/json/JsonText.h"
#include "core/json/RecordMap.h"
#include "core/records/social/FriendData.h"
#include "core/records/user/User.h"
#include "core/text/TextModule.h"
#include "core/util/UtilPrefs.h"
#include "platform/net/HttpClient.h"
#include "platform/storage/ProtectedPrefs.h"

namespace Tarvo::Lib::testing {
namespace {

const std::string kNow = "2026-12-27T10:30:00Z"; // the fixture's clock
constexpr std::int64_t kNowMs = 1798367400000;

class FacebookFixture : public SignInFixture {
protected:
    FacebookFixture() {
        fb->Init({}, {});
        Frames(1);
    }
    // The saved record as its plain JSON text.
    [[nodiscard]] std::optional<std::string> Record() {
        return platform::ProtectedPrefs::GetString(prefs(), Facebook::TokenKey());
    }
    void SaveRecord(const platform::FacebookAccessToken& t) { ASSERT_TRUE(Facebook::SaveTokenRecord(t)); }
    [[nodiscard]] std::string PrefsFileBytes() {
        (void)prefs().Save();
        std::ifstream in(DbPath(), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    // A picture the web handler can fetch, at this server's address.
    std::string Picture(const std::string& name) { return server.Url("/" + name + ".png"); }
};

TEST(FacebookToken, TheKeyIsFbtokenFollowedByOneNul) {
    EXPECT_EQ(Facebook::TokenKey(), std::string("fbtoken\0", 8));
    EXPECT_EQ(Facebook::TokenKey().size(), 8u);
}

TEST(FacebookToken, IsoTimesRoundTripAndForeignFormsRead) {
    EXPECT_EQ(Facebook::IsoTime(kNowMs), kNow);
    EXPECT_EQ(Facebook::IsoTime(kNowMs + 120), "2026-12-27T10:30:00.12Z");
    const struct {
        const char* text;
        std::optional<std::int64_t> ms;
    } rows[] = {
        {"2026-12-27T10:30:00Z", kNowMs},
        {"2026-12-27T10:30:00.5Z", kNowMs + 500},
        {"2026-12-27T10:30:00.1234567Z", kNowMs + 123},
        {"2026-12-27T19:30:00+09:00", kNowMs},
        {"2026-12-27T09:30:00-01:00", kNowMs},
        {"2026-12-27T10:30:00", kNowMs}, // no offset: UTC
        {"0001-01-01T00:00:00", -62135596800000},
        {"2026-02-29T10:30:00Z", std::nullopt}, // not a leap year
        {"2026-12-27T24:00:00Z", std::nullopt},
        {"2026-12-27T10:30:00.Z", std::nullopt},
        {"2026-12-27T10:30:00.12345678Z", std::nullopt},
        {"2026-12-27T10:30:00Zjunk", std::nullopt},
        {"2026-12-27", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& r : rows) EXPECT_EQ(Facebook::ParseIsoTime(r.text), r.ms) << r.text;
}

TEST(FacebookToken, TheRecordIsTheDefaultFormAndTheConverterReadsItBack) {
    platform::FacebookAccessToken t;
    t.tokenString = "EAAB-1";
    t.expirationUnixMs = kNowMs;
    t.permissions = {"public_profile", "email"};
    t.userId = "1001";
    t.lastRefreshUnixMs = kNowMs - 1000;
    t.graphDomain = "gaming";
    const Json j = Facebook::TokenRecordJson(t);
    EXPECT_EQ(j.dump(), R"({"TokenString":"EAAB-1","ExpirationTime":"2026-12-27T10:30:00Z",)"
                        R"("Permissions":["public_profile","email"],"UserId":"1001",)"
                        R"("LastRefresh":"2026-12-27T10:29:59Z","GraphDomain":"gaming"})");
    t.lastRefreshUnixMs.reset();
    EXPECT_TRUE(Facebook::TokenRecordJson(t)["LastRefresh"].is_null());

    const auto back = Facebook::AccessTokenConverter::ReadJson(j);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->tokenString, "EAAB-1");
    EXPECT_EQ(back->expirationUnixMs, kNowMs);
    EXPECT_EQ(back->permissions, t.permissions);
    EXPECT_EQ(back->userId, "1001");
    EXPECT_FALSE(back->lastRefreshUnixMs); // not read back
    EXPECT_EQ(back->graphDomain, "facebook");
}

TEST(FacebookToken, TheConverterTakesMissingKeysAsEmptyAndRefusesOtherTypes) {
    const auto empty = Facebook::AccessTokenConverter::ReadJson(Json::object());
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->tokenString, "");
    EXPECT_EQ(empty->userId, "");
    EXPECT_TRUE(empty->permissions.empty());
    EXPECT_EQ(empty->expirationUnixMs, -62135596800000); // the zero date
    for (const char* bad :
         {R"([])", R"("x")", R"({"TokenString":5})", R"({"UserId":1001})", R"({"ExpirationTime":"tomorrow"})",
          R"({"ExpirationTime":17})", R"({"Permissions":"email"})", R"({"Permissions":[1]})"})
        EXPECT_FALSE(Facebook::AccessTokenConverter::ReadJson(JsonText::Parse(bad))) << bad;
    EXPECT_FALSE(Facebook::AccessTokenConverter::CanWrite);
    EXPECT_TRUE(Facebook::AccessTokenConverter::CanConvert(typeid(platform::FacebookAccessToken)));
    EXPECT_FALSE(Facebook::AccessTokenConverter::CanConvert(typeid(std::string)));
    EXPECT_THROW(Facebook::AccessTokenConverter::WriteJson(platform::FacebookAccessToken{}), std::logic_error);
}

TEST(FacebookToken, APictureQueryKeepsTheIdInItsOwnSegment) {
    EXPECT_EQ(Facebook::UserPictureQuery("1002"), "/1002/picture?type=large");
    EXPECT_EQ(Facebook::UserPictureQuery("../me?fields=email&x"),
              "/%2E%2E%2Fme%3Ffields%3Demail%26x/picture?type=large");
}

// Expiry at the boundary: a record is restored through the instant it expires, not a millisecond after.
TEST_F(FacebookFixture, ARestoredTokenIsValidUntilItsExpiry) {
    const struct {
        const char* what;
        std::int64_t fromNow;
        bool valid;
    } rows[] = {
        {"expired one second ago", -1000, false},
        {"expired a millisecond ago", -1, false},
        {"expires now", 0, true},
        {"expires in a second", 1000, true},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.what);
        const std::int64_t now = engine::Clock::UtcNowMs(); // frames move the clock; nothing runs meanwhile
        fb->SetCurrentAccessToken(Token("live-token", now + 3600000, "7"));
        SaveRecord(Token("saved-token", now + r.fromNow));
        const auto saved = Record();
        EXPECT_EQ(Facebook::IsAccessTokenValid(), r.valid);
        EXPECT_EQ(Record(), saved); // the record stays either way
        const auto current = fb->CurrentAccessToken();
        ASSERT_TRUE(current);
        if (r.valid) {
            EXPECT_EQ(current->tokenString, "saved-token");
            EXPECT_EQ(current->userId, "1001");
            EXPECT_EQ(current->graphDomain, "facebook");
        } else {
            EXPECT_EQ(current->tokenString, "live-token"); // not touched
        }
    }
}

TEST_F(FacebookFixture, AMissingOrUnreadableRecordIsNotRestored) {
    EXPECT_FALSE(Facebook::IsAccessTokenValid());
    prefs().SetString(Facebook::TokenKey(), Facebook::TokenRecordJson(Token("plain", kNowMs + 1000)).dump());
    EXPECT_FALSE(Facebook::IsAccessTokenValid()); // a record kept in the clear is not taken
    ASSERT_TRUE(platform::ProtectedPrefs::SetString(prefs(), Facebook::TokenKey(), "{not json"));
    EXPECT_FALSE(Facebook::IsAccessTokenValid());
    EXPECT_FALSE(fb->CurrentAccessToken());
}

TEST_F(FacebookFixture, LogOutDeletesTheRecordSoItCannotBeRestored) {
    SaveRecord(Token("saved-token", kNowMs + 1000));
    ASSERT_TRUE(Facebook::IsAccessTokenValid());
    Facebook::LogOut();
    EXPECT_FALSE(fb->IsLoggedIn());
    EXPECT_FALSE(prefs().HasKey(Facebook::TokenKey()));
    EXPECT_FALSE(Facebook::IsAccessTokenValid());
    OpenPrefs(); // and it is gone from the disk too
    EXPECT_FALSE(prefs().HasKey(Facebook::TokenKey()));
}

TEST_F(FacebookFixture, TheLoginKeepsTheTokenEncipheredAndNeverLogsOrReportsIt) {
    fb->SetIdentity(platform::ParseIdentity(R"({"id":"1001","name":"Mina","token":"EAAB-very-secret"})", "t"));
    Facebook::LogIn();
    Until([&] { return Times(EnumEvent::EvNet_LoginComplete) > 0; });
    ASSERT_EQ(Times(EnumEvent::EvNet_LoginComplete), 1);
    const auto record = Record();
    ASSERT_TRUE(record);
    EXPECT_NE(record->find("EAAB-very-secret"), std::string::npos);
    EXPECT_TRUE(prefs().GetString(Facebook::TokenKey()).starts_with(platform::ProtectedPrefs::kPrefix));
    EXPECT_EQ(PrefsFileBytes().find("EAAB-very-secret"), std::string::npos);
    EXPECT_FALSE(log_.Contains("EAAB-very-secret"));
    for (const auto& r : recorder->Reports()) EXPECT_EQ(r.find("EAAB-very-secret"), std::string::npos) << r;
    EXPECT_EQ(gd().facebookKey, "EAAB-very-secret");
    EXPECT_EQ(fb->LastPermissions(), (std::vector<std::string>{"public_profile", "email"}));
}

TEST_F(FacebookFixture, LogInWhileLoggedInOpensNoDialogAndAsksForTheProfileAtOnce) {
    fb->SetCurrentAccessToken(Token("t", kNowMs + 1000));
    fb->graph[Facebook::kProfileQuery] = Ok(Json{{"id", "1001"}, {"name", "Mina"}});
    int told = 0;
    Facebook::LogIn([&](const platform::FacebookResult* r) {
        EXPECT_EQ(r, nullptr);
        ++told;
    });
    EXPECT_EQ(fb->loginCalls, 0);
    EXPECT_EQ(told, 1);
    EXPECT_EQ(fb->asked, (std::vector<std::string>{Facebook::kProfileQuery}));
}

TEST_F(FacebookFixture, InitOnceAndEveryInitialisedCheckReportsAnActivation) {
    int calls = 0;
    Facebook::Init([&] { ++calls; }); // initialised by the fixture already
    Frames(2);
    EXPECT_EQ(calls, 0);
    const int before = fb->Activations();
    EXPECT_TRUE(Facebook::IsInit());
    EXPECT_TRUE(Facebook::IsInit());
    EXPECT_EQ(fb->Activations(), before + 2);
}

// The login's ends: each is told one frame after the service's answer arrives.
TEST_F(FacebookFixture, TheLoginsFailuresAreToldOneFrameLater) {
    const struct {
        const char* what;
        platform::FacebookResult result;
        std::vector<EnumEvent> events;
        bool popupKey;
    } rows[] = {
        {"cancel", Cancelled(), {EnumEvent::EvNet_LoginFailed}, false},
        {"error", Error("boom"), {EnumEvent::EvPop_ErrorStop, EnumEvent::EvNet_LoginFailed}, true},
        {"empty", platform::FacebookResult{}, {EnumEvent::EvNet_LoginFailed}, false},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.what);
        raised.clear();
        fb->LogOut();
        gd().commonPopupString = TextModule::KeyString::webconnfail;
        const std::int64_t frame = engine::Time::frameCount();
        Facebook::AuthCallback(&r.result);
        EXPECT_TRUE(raised.empty());
        Frames(2);
        EXPECT_EQ(Events(), r.events);
        for (const auto& x : raised) EXPECT_EQ(x.frame, frame + 1);
        EXPECT_EQ(gd().commonPopupString == TextModule::KeyString::loginfail, r.popupKey);
        EXPECT_FALSE(Record());
    }
}

TEST_F(FacebookFixture, TheProfileReplySignsThePlayerInAndSendsAct22000NextFrame) {
    UtilPrefs::SetInt("loginchange", 1);
    gd().loginplatform = 2;
    server.Handle("/me.png", [](const testsupport::WebRequest&) { return testsupport::WebReply{}; });
    const platform::FacebookResult reply = Ok(Json{
        {"id", "1001"},
        {"name", "Mina Park"},
        {"picture", {{"data", {{"height", 100}, {"is_silhouette", false}, {"url", Picture("me")}, {"width", 100}}}}}});
    const std::int64_t frame = engine::Time::frameCount();
    Facebook::LoginCallBack(&reply);
    EXPECT_EQ(Events(), (std::vector<EnumEvent>{EnumEvent::EvNet_LoginComplete})); // at once
    EXPECT_EQ(gd().facebookID, "1001");
    EXPECT_EQ(gd().uuid, "1001");
    EXPECT_EQ(gd().facebookName, "Mina Park");
    EXPECT_EQ(gd().usr.uExt.name, "Mina Park");
    EXPECT_EQ(gd().loginplatform, 0);
    EXPECT_FALSE(UtilPrefs::HasKey("loginchange"));
    EXPECT_TRUE(acts.empty());
    Frames(1);
    EXPECT_EQ(acts, (std::vector<std::pair<int, std::int64_t>>{{kActPortrait, frame + 1}}));
    EXPECT_TRUE(Until([&] { return server.RequestsTo("/me.png").size() == 1; }));
}

TEST_F(FacebookFixture, ASilhouetteNeverStartsADownload) {
    gd().userPortrait.name = "old";
    const platform::FacebookResult reply = Ok(Json{
        {"id", "1001"}, {"name", "Mina"}, {"picture", {{"data", {{"is_silhouette", true}, {"url", Picture("s")}}}}}});
    Facebook::LoginCallBack(&reply);
    EXPECT_EQ(gd().userPortrait.name, "default");
    EXPECT_EQ(Times(EnumEvent::EvNet_LoginComplete), 1);

    raised.clear();
    gd().userPortrait.name = "old";
    const platform::FacebookResult picture = Ok(Json{{"picture", {{"data", {{"is_silhouette", true}}}}}});
    Facebook::PortlaitCallback(&picture);
    EXPECT_EQ(gd().userPortrait.name, "default");
    EXPECT_EQ(Times(EnumEvent::EvNet_LoginComplete), 1);
    Settle(60);
    EXPECT_TRUE(server.RequestsTo("/s.png").empty());
    EXPECT_EQ(platform::HttpClient::Shared().InFlight(), 0u);
}

TEST_F(FacebookFixture, AProfileReplyWithAnErrorOrNoPlayerLeavesOnlyTheQuitPopup) {
    for (const platform::FacebookResult& r : {Error("graph down"), Ok(Json{{"name", "nobody"}})}) {
        raised.clear();
        gd().uuid = "before";
        Facebook::LoginCallBack(&r);
        EXPECT_TRUE(raised.empty());
        Frames(2);
        EXPECT_EQ(Events(), (std::vector<EnumEvent>{EnumEvent::EvPop_ErrorQuit}));
        EXPECT_EQ(gd().uuid, "before");
        EXPECT_TRUE(acts.empty());
    }
}

TEST_F(FacebookFixture, AFriendListedTwiceIsKeptOnceWithTheLaterEntry) {
    server.Handle("/a.png", [](const testsupport::WebRequest&) { return testsupport::WebReply{}; });
    server.Handle("/b.png", [](const testsupport::WebRequest&) { return testsupport::WebReply{}; });
    gd().friends["old"] = FriendData{"Old", "old", 3, {}};
    const auto entry = [](const char* id, const char* name, Json picture) {
        return Json{{"name", name}, {"id", id}, {"picture", {{"data", std::move(picture)}}}};
    };
    const platform::FacebookResult reply = Ok(
        Json{{"id", "1001"},
             {"name", "Mina"},
             {"friends",
              {{"data",
                {entry("1002", "Jun", {{"is_silhouette", false}, {"url", Picture("a")}}),
                 entry("1003", "Ara", {{"is_silhouette", false}, {"url", Picture("b")}}),
                 entry("1002", "Jun Lee", {{"is_silhouette", true}, {"url", Picture("a")}})}}}}});
    const std::int64_t frame = engine::Time::frameCount();
    Facebook::FriendCallback(&reply);
    ASSERT_EQ(gd().friends.size(), 2u);
    EXPECT_EQ(gd().friends.begin()->first, "1002"); // in the order the list arrived
    EXPECT_EQ(gd().friends.Find("1002")->name, "Jun Lee");
    EXPECT_EQ(gd().friends.Find("1002")->id, "1002");
    EXPECT_EQ(gd().friends.Find("1003")->id, "1003");
    EXPECT_EQ(gd().friends.Find("1002")->portrait.name, "default");
    EXPECT_EQ(gd().friends.Find("1003")->name, "Ara");
    EXPECT_FALSE(gd().friends.Find("1003")->portrait.valid()); // until its picture arrives
    EXPECT_FALSE(gd().friends.Contains("old"));
    Frames(1);
    EXPECT_EQ(acts, (std::vector<std::pair<int, std::int64_t>>{{kActName, frame + 1}}));
    ASSERT_TRUE(Until([&] { return server.RequestsTo("/b.png").size() == 1; }));
    Until([] { return platform::HttpClient::Shared().InFlight() == 0; });
    Settle(60);
    // The earlier entry's picture is never fetched: it would overwrite the later entry's.
    EXPECT_TRUE(server.RequestsTo("/a.png").empty());
    EXPECT_EQ(gd().friends.Find("1002")->portrait.name, "default");
}

TEST_F(FacebookFixture, AFriendListErrorHidesTheWaitImageAndKeepsTheList) {
    engine::GameObject* wait = engine::GameObject::Create("wait");
    gd().waitImage = wait;
    gd().friends["1002"] = FriendData{"Jun", "1002", 0, {}};
    const platform::FacebookResult r = Error("no");
    Facebook::FriendCallback(&r);
    EXPECT_FALSE(wait->activeSelf());
    EXPECT_EQ(gd().friends.size(), 1u);
    Frames(2);
    EXPECT_TRUE(acts.empty());

    const platform::FacebookResult none = Ok(Json{{"id", "1001"}});
    Facebook::FriendCallback(&none);
    EXPECT_TRUE(gd().friends.empty()); // a reply without friends is an empty list
}

TEST_F(FacebookFixture, TheFriendListIsAskedOnlyWhenLoggedIn) {
    fb->graph[Facebook::kFriendQuery] = Ok(Json{{"id", "1001"}});
    Facebook::GetFriendList();
    EXPECT_TRUE(fb->asked.empty());
    fb->SetCurrentAccessToken(Token("t", kNowMs + 1000));
    Facebook::GetFriendList();
    EXPECT_EQ(fb->asked, (std::vector<std::string>{Facebook::kFriendQuery}));
}

TEST_F(FacebookFixture, ANewTokenFromTheServerKeepsTheUserAndIsSavedOnceRefreshed) {
    Facebook::SetTokenInfo("ignored", engine::Clock::ToDateTime(kNowMs));
    EXPECT_FALSE(fb->CurrentAccessToken()); // nothing without a current token

    auto old = Token("old-token", kNowMs + 1000, "1001");
    old.lastRefreshUnixMs = kNowMs - 5000;
    fb->SetCurrentAccessToken(old);
    const auto fresh = Token("server-token", kNowMs + 86400000, "1001");
    fb->refreshes.push_back(Ok(Json{{"access_token", "server-token"}}, fresh));
    fb->graph[Facebook::kPictureQuery] = Ok(Json{{"picture", {{"data", {{"is_silhouette", true}}}}}});
    Facebook::SetTokenInfo("server-token", engine::Clock::ToDateTime(kNowMs + 86400000));
    const auto current = fb->CurrentAccessToken();
    ASSERT_TRUE(current);
    EXPECT_EQ(current->tokenString, "server-token");
    EXPECT_EQ(current->expirationUnixMs, kNowMs + 86400000);
    EXPECT_EQ(current->userId, "1001");
    EXPECT_EQ(current->permissions, old.permissions);
    EXPECT_EQ(current->lastRefreshUnixMs, old.lastRefreshUnixMs);
    EXPECT_EQ(gd().facebookKey, "server-token");
    EXPECT_FALSE(Record());
    Frames(2);
    ASSERT_TRUE(Record());
    EXPECT_NE(Record()->find("server-token"), std::string::npos);
    EXPECT_EQ(fb->asked, (std::vector<std::string>{Facebook::kPictureQuery}));
    EXPECT_EQ(Times(EnumEvent::EvNet_LoginComplete), 1);
}

TEST_F(FacebookFixture, AFailedRefreshAfterANewTokenRewritesNothing) {
    // Each refusal on its own, with a reply and a token beside it, so no other guard hides it.
    const auto withToken = [](platform::FacebookResult r) {
        r.rawResult = R"({"access_token":"new"})";
        r.accessToken = Token("new-token", kNowMs + 1000);
        return r;
    };
    platform::FacebookResult noReply = withToken({});
    noReply.rawResult.clear();
    for (const platform::FacebookResult& r : {Error("x"), Cancelled(), platform::FacebookResult{},
                                              withToken(Error("x")), withToken(Cancelled()), noReply}) {
        Facebook::RefreshInfoCallBack(&r);
        EXPECT_FALSE(Record());
    }
    Facebook::RefreshInfoCallBack(nullptr);
    EXPECT_FALSE(Record());
    EXPECT_TRUE(fb->asked.empty());
}

TEST_F(FacebookFixture, ATokenRecordGivenAsTextIsMadeCurrentRefreshedAndItsProfileAsked) {
    EXPECT_FALSE(Facebook::RefreshToken("", {}));
    EXPECT_FALSE(Facebook::RefreshToken("{broken", {}));
    fb->graph[Facebook::kProfileQuery] = Ok(Json{{"id", "1001"}, {"name", "Mina"}});
    fb->refreshes.push_back(Ok(Json{{"access_token", "given"}}));
    int told = 0;
    EXPECT_TRUE(Facebook::RefreshToken(Facebook::TokenRecordJson(Token("given", kNowMs + 1000)).dump(),
                                       [&](const platform::FacebookResult* r) { told += r != nullptr; }));
    EXPECT_EQ(fb->CurrentAccessToken()->tokenString, "given");
    Frames(2);
    EXPECT_EQ(told, 1);
    EXPECT_EQ(gd().uuid, "1001");
}

TEST_F(FacebookFixture, AUsersPictureIsAskedByItsIdAndHandedToTheCaller) {
    fb->SetIdentity(platform::ParseIdentity(
        R"({"id":"1001","friends":[{"id":"1002","name":"Jun","picture":"https://pics.test/1002.png"}]})", "t"));
    fb->SetCurrentAccessToken(Token("t", engine::Clock::UtcNowMs() + 60000));
    std::string url;
    Facebook::GetPicture("1002", [&](const platform::FacebookResult* r) {
        ASSERT_NE(r, nullptr);
        url = JsonText::Parse(r->rawResult)["data"]["url"].get<std::string>();
    });
    EXPECT_EQ(url, ""); // the answer comes through the services' queue
    Frames(1);
    EXPECT_EQ(url, "https://pics.test/1002.png");
    EXPECT_EQ(fb->Queries().back(), "/1002/picture?type=large");
}

TEST_F(FacebookFixture, TheDefaultInitCallbackSkipsTheDialogWhenLoggedIn) {
    fb->SetCurrentAccessToken(Token("t", engine::Clock::UtcNowMs() + 60000));
    fb->graph[Facebook::kProfileQuery] = Ok(Json{{"id", "1001"}, {"name", "Mina"}});
    const int before = fb->Activations();
    Facebook::InitCallback();
    EXPECT_EQ(fb->Activations(), before + 1);
    EXPECT_EQ(fb->loginCalls, 0);
    EXPECT_EQ(fb->asked, (std::vector<std::string>{Facebook::kProfileQuery}));
    Frames(1);
    EXPECT_EQ(Times(EnumEvent::EvNet_LoginComplete), 1);
}

TEST_F(FacebookFixture, TheServicesScreenStopsTimeWhileItCoversTheGame) {
    Facebook::OnHideUnity(false);
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    Facebook::OnHideUnity(true);
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
}

} // namespace
} // namespace Tarvo::Lib::testing
