#include "platform/services/AnalyticsAuthService.h"

#include "engine/base/Log.h"
#include "engine/base/Settings.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>

#include <nlohmann/json.hpp>

namespace {

namespace fs = std::filesystem;
using namespace platform;

class AnalyticsAuthTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string tmpl = (fs::temp_directory_path() / "tarvo-analytics-XXXXXX").string();
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        dir_ = tmpl;
        file_ = (dir_ / "events.jsonl").string();
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    std::vector<std::string> Lines() const {
        std::ifstream in(file_);
        std::vector<std::string> out;
        for (std::string line; std::getline(in, line);) out.push_back(line);
        return out;
    }
    fs::path dir_;
    std::string file_;
    MainThreadQueue q_;
};

TEST_F(AnalyticsAuthTest, ReportsReadyOnThePumpWithTheScriptedStatus) {
    LocalAnalyticsAuthService svc(q_, file_);
    std::vector<int> statuses;
    svc.CheckAndFixDependencies([&](int s) { statuses.push_back(s); });
    EXPECT_TRUE(statuses.empty());
    q_.Pump();
    svc.SetDependencyStatus(2);
    svc.CheckAndFixDependencies([&](int s) { statuses.push_back(s); });
    q_.Pump();
    EXPECT_EQ(statuses, (std::vector<int>{0, 2}));
    svc.SetSessionTimeout(std::chrono::minutes(30));
    EXPECT_EQ(svc.SessionTimeout().count(), 30);
}

TEST_F(AnalyticsAuthTest, EventsKeepParameterOrderAndFlushToTheFile) {
    {
        LocalAnalyticsAuthService svc(q_, file_);
        svc.LogEvent("spin", {{"stage", 300LL}, {"bet", 2.5}, {"category", std::string("lobby \"a\"")}});
        svc.SetAnalyticsCollectionEnabled(false);
        svc.LogEvent("dropped");
        svc.SetAnalyticsCollectionEnabled(true);
        svc.LogEvent("buy");
        EXPECT_EQ(svc.Unflushed().size(), 2u);
        EXPECT_TRUE(Lines().empty());
        EXPECT_TRUE(svc.Flush());
        EXPECT_TRUE(svc.Unflushed().empty());
        svc.LogEvent("at exit"); // flushed by the destructor
    }
    const auto lines = Lines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_TRUE(
        lines[0].starts_with(R"({"name":"spin","params":{"stage":300,"bet":2.5,"category":"lobby \"a\""},"utcMs":)"))
        << lines[0];
    EXPECT_TRUE(lines[1].starts_with(R"({"name":"buy","params":{},"utcMs":)")) << lines[1];
    EXPECT_NE(lines[2].find("at exit"), std::string::npos);
}

// Every line reads as the JSON tree writes the event: numbers in its shortest form, texts escaped, bad
// UTF-8 replaced, a parameter named twice at its first place with its last value.
TEST_F(AnalyticsAuthTest, EventLineIsTheTreesTextOfTheEvent) {
    const auto tree = [](const AnalyticsEvent& e) {
        nlohmann::ordered_json params = nlohmann::ordered_json::object();
        for (const auto& p : e.parameters) std::visit([&](const auto& v) { params[p.name] = v; }, p.value);
        return nlohmann::ordered_json{{"name", e.name}, {"params", params}, {"utcMs", e.utcMs}}.dump(
            -1, ' ', false, nlohmann::json::error_handler_t::replace);
    };
    const double inf = std::numeric_limits<double>::infinity();
    const std::vector<AnalyticsEvent> events = {
        {"stage",
         {{"boostLevel", -1LL}, {"class", 2LL}, {"stage", std::string("st_100")}, {"spin", 0.1}},
         1767139200123},
        {"buy", {}, 0},
        {"n", {{"a", 3.0}, {"b", -0.0}, {"c", 1e21}, {"d", 1e-7}, {"e", 123456789012345.0}, {"f", 1e15}}, -5},
        {"n", {{"nan", std::nan("")}, {"inf", inf}, {"min", std::numeric_limits<long long>::min()}}, 1},
        {"t", {{"quote", std::string("a\"b")}, {"slash", std::string("a\\b/c")}, {"ctl", std::string("a\tb\x01")}}, 2},
        {"t", {{"del", std::string("a\x7f")}, {"utf8", std::string("caf\xc3\xa9")}, {"bad", std::string("a\xff")}}, 3},
        {"na\"me", {{"k\n", 1LL}}, 4},
        {"twice", {{"a", 1LL}, {"b", 2LL}, {"a", std::string("last")}}, 5},
    };
    for (const AnalyticsEvent& e : events) {
        EXPECT_EQ(LocalAnalyticsAuthService::EventLine(e), tree(e)) << tree(e);
        std::string out = "kept|";
        LocalAnalyticsAuthService::AppendEventLine(e, out);
        EXPECT_EQ(out, "kept|" + tree(e));
    }
}

TEST_F(AnalyticsAuthTest, ManyEventsFlushOnTheirOwnAndAFailedWriteKeepsThem) {
    LocalAnalyticsAuthService svc(q_, file_);
    for (size_t i = 0; i < LocalAnalyticsAuthService::kFlushEvery; ++i) svc.LogEvent("e" + std::to_string(i));
    EXPECT_EQ(Lines().size(), LocalAnalyticsAuthService::kFlushEvery);

    engine::LogCapture capture;
    LocalAnalyticsAuthService broken(q_, (dir_ / "missing-dir" / "events.jsonl").string());
    broken.LogEvent("kept");
    EXPECT_FALSE(broken.Flush());
    EXPECT_EQ(broken.Unflushed().size(), 1u);
    EXPECT_TRUE(capture.Contains(engine::LogType::Error, "cannot write events"));
}

TEST_F(AnalyticsAuthTest, SignInAcceptsOnlyKnownIdTokens) {
    engine::Settings::Set("google_identity",
                          R"({"id":"g-9","name":"Hana","token":"tok-9","picture":"https://p.test/9"})");
    LocalAnalyticsAuthService svc(q_, file_);
    engine::Settings::Clear("google_identity");
    svc.AcceptIdToken("extra", AuthUser{"Extra", "auth-x", ""});
    struct Case {
        std::string token;
        bool ok;
        std::string name;
    };
    const Case cases[] = {{"tok-9", true, "Hana"}, {"extra", true, "Extra"}, {"forged", false, ""}, {"", false, ""}};
    for (const auto& c : cases) {
        svc.SignOut();
        AuthResult got;
        svc.SignInWithIdToken(c.token, [&](const AuthResult& r) { got = r; });
        q_.Pump();
        EXPECT_EQ(got.error.empty(), c.ok) << c.token;
        EXPECT_EQ(svc.CurrentUser().has_value(), c.ok) << c.token;
        if (c.ok) {
            EXPECT_EQ(got.user->displayName, c.name);
        }
    }
    AuthResult hana;
    svc.SignInWithIdToken("tok-9", [&](const AuthResult& r) { hana = r; });
    q_.Pump();
    EXPECT_EQ(hana.user->userId, "auth-g-9");
    EXPECT_EQ(hana.user->photoUrl, "https://p.test/9");
}

} // namespace
