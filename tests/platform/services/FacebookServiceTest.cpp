#include "platform/services/FacebookService.h"

#include "engine/base/Clock.h"
#include "engine/base/Settings.h"

#include <gtest/gtest.h>

namespace {

using namespace platform;

LocalIdentity Mina() {
    return *ParseIdentity(R"({"id":"1001","name":"Mina","token":"tok-1","picture":"https://pics.test/1001.png",
        "friends":[{"id":"1002","name":"Jun","picture":"https://pics.test/1002.png"},{"id":"1003","name":"Ara"}]})",
                          "test");
}

class FacebookServiceTest : public ::testing::Test {
protected:
    void SetUp() override {
        fb_.Init([this] { ++inits_; }, {});
        q_.Pump();
    }
    FacebookResult Call(const std::function<void(FacebookService::Callback)>& start) {
        FacebookResult got;
        bool called = false;
        start([&](const FacebookResult& r) {
            got = r;
            called = true;
        });
        EXPECT_FALSE(called);
        q_.Pump();
        EXPECT_TRUE(called);
        return got;
    }
    FacebookResult Login() {
        return Call([&](auto cb) { fb_.LogInWithReadPermissions({"public_profile", "email"}, cb); });
    }
    FacebookResult Graph(const std::string& query) {
        return Call([&](auto cb) { fb_.Api(query, cb); });
    }
    MainThreadQueue q_;
    LocalFacebookService fb_{q_};
    int inits_ = 0;
};

TEST_F(FacebookServiceTest, WithoutAnIdentityEverythingIsNotAvailable) {
    EXPECT_TRUE(fb_.IsInitialized());
    EXPECT_EQ(inits_, 1);
    fb_.Init([this] { ++inits_; }, {}); // a second Init calls nothing
    q_.Pump();
    EXPECT_EQ(inits_, 1);
    EXPECT_EQ(Login().error, LocalFacebookService::kNotAvailable);
    EXPECT_FALSE(fb_.IsLoggedIn());
    EXPECT_EQ(Graph("/me?fields=id,name").error, LocalFacebookService::kNotAvailable);
    EXPECT_EQ(Call([&](auto cb) { fb_.RefreshCurrentAccessToken(cb); }).error, LocalFacebookService::kNotAvailable);
}

TEST_F(FacebookServiceTest, LoginGivesATokenAndTheGraphAnswersFromTheIdentity) {
    fb_.SetIdentity(Mina());
    const auto login = Login();
    EXPECT_EQ(login.error, "");
    ASSERT_TRUE(login.accessToken.has_value());
    EXPECT_EQ(login.accessToken->tokenString, "tok-1");
    EXPECT_EQ(login.accessToken->userId, "1001");
    EXPECT_EQ(login.accessToken->permissions, (std::vector<std::string>{"public_profile", "email"}));
    EXPECT_GT(login.accessToken->expirationUnixMs, engine::Clock::UtcNowMs());
    EXPECT_EQ(login.dictionary["user_id"], "1001");
    EXPECT_TRUE(fb_.IsLoggedIn());

    const auto me = Graph("/me?fields=id,name,picture.width(100).height(100)");
    EXPECT_EQ(me.rawResult, R"({"id":"1001","name":"Mina","picture":{"data":{"height":100,"is_silhouette":false,)"
                            R"("url":"https://pics.test/1001.png","width":100}}})");

    const auto friends = Graph("/me?fields=id,name,friends.limit(100).fields(name,id,picture.width(100).height(100))");
    const auto& data = friends.dictionary["friends"]["data"];
    ASSERT_EQ(data.size(), 2u);
    EXPECT_EQ(data[0]["name"], "Jun");
    EXPECT_EQ(data[0]["id"], "1002");
    EXPECT_EQ(data[1]["picture"]["data"]["is_silhouette"], true);
    EXPECT_EQ(Graph("/me?fields=friends.limit(1).fields(id)").dictionary["friends"]["data"].size(), 1u);

    EXPECT_EQ(Graph("/1002/picture?type=large").dictionary["data"]["url"], "https://pics.test/1002.png");
    EXPECT_NE(Graph("/9999/picture?type=large").error, "");
    EXPECT_NE(Graph("/me/feed").error, "");
}

TEST_F(FacebookServiceTest, ScriptedLoginOutcomesAndTokenLife) {
    fb_.SetIdentity(Mina());
    fb_.QueueLoginOutcome(LoginOutcome::Cancel);
    fb_.QueueLoginOutcome(LoginOutcome::Error);
    EXPECT_TRUE(Login().cancelled);
    EXPECT_NE(Login().error, "");
    EXPECT_FALSE(fb_.IsLoggedIn());

    // a restored token that has expired answers no graph query; a refresh renews it
    FacebookAccessToken old{"tok-1",   engine::Clock::UtcNowMs() - 1000, {"public_profile"}, "1001", std::nullopt,
                            "facebook"};
    fb_.SetCurrentAccessToken(old);
    EXPECT_NE(Graph("/me?fields=id").error, "");
    const auto refreshed = Call([&](auto cb) { fb_.RefreshCurrentAccessToken(cb); });
    ASSERT_TRUE(refreshed.accessToken.has_value());
    EXPECT_GT(refreshed.accessToken->expirationUnixMs, engine::Clock::UtcNowMs());
    EXPECT_EQ(Graph("/me?fields=id").dictionary["id"], "1001");

    fb_.LogOut();
    EXPECT_FALSE(fb_.IsLoggedIn());
    EXPECT_FALSE(fb_.CurrentAccessToken().has_value());
    EXPECT_NE(Call([&](auto cb) { fb_.RefreshCurrentAccessToken(cb); }).error, "");
}

TEST(FacebookServiceSettings, IdentityFromTheSetting) {
    engine::Settings::Set("facebook_identity", R"({"id":"77","name":"Set"})");
    MainThreadQueue q;
    LocalFacebookService fb(q);
    fb.Init({}, {});
    q.Pump();
    FacebookResult got;
    fb.LogInWithReadPermissions({"public_profile"}, [&](const FacebookResult& r) { got = r; });
    q.Pump();
    ASSERT_TRUE(got.accessToken.has_value());
    EXPECT_EQ(got.accessToken->userId, "77");
}

} // namespace
