#pragma once
// The web fixture with the sign-in services installed as stand-ins whose next results a test can script
// (cancel, error, empty, ok), the services' main-thread queue pumped by the engine, and every sign-in
// event recorded with the frame it came in.

#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/events/EventBag.h"
#include "engine/object/Engine.h"
#include "engine/render/Sprite.h"
#include "platform/services/AnalyticsAuthService.h"
#include "platform/services/DeviceBridge.h"
#include "platform/services/FacebookService.h"
#include "platform/services/GoogleSignInService.h"
#include "platform/services/MainThreadPump.h"
#include "server_link/web/WebFixture.h"

namespace Tarvo::Lib::testing {

// Delivers on the services' queue, as the real services do: never inside the call.
template <class Result, class Callback>
void PostLater(Callback done, Result result) {
    platform::MainThreadQueue::Shared().Post([done = std::move(done), result = std::move(result)] {
        if (done) done(result);
    });
}

class ScriptedFacebook : public platform::LocalFacebookService {
public:
    std::deque<platform::FacebookResult> logins, refreshes;
    std::map<std::string, platform::FacebookResult> graph; // by query
    int loginCalls = 0;

    void LogInWithReadPermissions(const std::vector<std::string>& permissions, Callback done) override {
        ++loginCalls;
        if (logins.empty()) return LocalFacebookService::LogInWithReadPermissions(permissions, std::move(done));
        platform::FacebookResult r = std::move(logins.front());
        logins.pop_front();
        Deliver(std::move(done), std::move(r));
    }
    void RefreshCurrentAccessToken(Callback done) override {
        if (refreshes.empty()) return LocalFacebookService::RefreshCurrentAccessToken(std::move(done));
        platform::FacebookResult r = std::move(refreshes.front());
        refreshes.pop_front();
        Deliver(std::move(done), std::move(r));
    }
    void Api(const std::string& query, Callback done) override {
        auto it = graph.find(query);
        if (it == graph.end()) return LocalFacebookService::Api(query, std::move(done));
        asked.push_back(query);
        PostLater(std::move(done), it->second);
    }
    std::vector<std::string> asked; // scripted queries asked

private:
    // A result's token becomes the current one when the result arrives, as the service does it.
    void Deliver(Callback done, platform::FacebookResult r) {
        platform::MainThreadQueue::Shared().Post([this, done = std::move(done), r = std::move(r)] {
            if (r.accessToken) SetCurrentAccessToken(r.accessToken);
            if (done) done(r);
        });
    }
};

class ScriptedGoogle : public platform::LocalGoogleSignInService {
public:
    std::deque<platform::GoogleSignInResult> script;
    int silentCalls = 0, interactiveCalls = 0;
    void SignInSilently(Callback done) override {
        ++silentCalls;
        if (!Next(done)) LocalGoogleSignInService::SignInSilently(std::move(done));
    }
    void SignIn(Callback done) override {
        ++interactiveCalls;
        if (!Next(done)) LocalGoogleSignInService::SignIn(std::move(done));
    }

private:
    bool Next(Callback& done) {
        if (script.empty()) return false;
        platform::GoogleSignInResult r = std::move(script.front());
        script.pop_front();
        PostLater(std::move(done), std::move(r));
        return true;
    }
};

class ScriptedAuth : public platform::LocalAnalyticsAuthService {
public:
    using LocalAnalyticsAuthService::LocalAnalyticsAuthService;
    std::deque<platform::AuthResult> script;
    std::vector<std::string> tokens; // every ID token offered
    void SignInWithIdToken(const std::string& idToken, std::function<void(const platform::AuthResult&)> done) override {
        tokens.push_back(idToken);
        if (script.empty()) return LocalAnalyticsAuthService::SignInWithIdToken(idToken, std::move(done));
        platform::AuthResult r = std::move(script.front());
        script.pop_front();
        PostLater(std::move(done), std::move(r));
    }
};

// The web fixture's report recorder that also keeps which watched steps were ended.
class WatchRecorder : public ReportRecorder {
public:
    void ActionFinish(EnumActionState action) override { finished.push_back(action); }
    std::vector<EnumActionState> finished;
};

struct Raise {
    EnumEvent event;
    std::int64_t frame;
    friend bool operator==(const Raise&, const Raise&) = default;
};

// Public throughout: the tables of the tests script the doubles from outside the fixture.
class SignInFixture : public WebFixture {
public:
    SignInFixture() {
        recorder = watches;
        InstallErrorChannel(recorder);
        platform::MainThreadPump::Install();
        fb = Install<platform::FacebookService>(std::make_unique<ScriptedFacebook>());
        google = Install<platform::GoogleSignInService>(std::make_unique<ScriptedGoogle>());
        auth = Install<platform::AnalyticsAuthService>(
            std::make_unique<ScriptedAuth>(platform::MainThreadQueue::Shared(), (dir_ / "events.jsonl").string()));
        bridge = Install<platform::DeviceBridge>(std::make_unique<platform::LocalDeviceBridge>());
        bridge->SetRelaunchHandler([this] { ++relaunches; });
        gd().defaultPortrait.name = "default";
        for (auto ev : {EnumEvent::EvNet_LoginComplete, EnumEvent::EvNet_LoginFailed, EnumEvent::EvPop_ErrorStop,
                        EnumEvent::EvPop_ErrorQuit, EnumEvent::EvNet_Usr, EnumEvent::EvNet_UsrAll}) {
            EventBag::AddListening(ev, [this, ev] { raised.push_back({ev, engine::Time::frameCount()}); });
        }
        EventBag::AddListening(EnumEvent::EvNet_Send, [this] {
            acts.push_back({gd().actID, engine::Time::frameCount()});
        });
    }

    template <class Service, class Double>
    Double* Install(std::unique_ptr<Double> d) {
        Double* raw = d.get();
        (void)Service::SetCurrent(std::move(d));
        return raw;
    }

    // How often the event came.
    [[nodiscard]] int Times(EnumEvent ev) const {
        int n = 0;
        for (const auto& r : raised) n += r.event == ev;
        return n;
    }
    [[nodiscard]] std::vector<EnumEvent> Events() const {
        std::vector<EnumEvent> out;
        for (const auto& r : raised) out.push_back(r.event);
        return out;
    }
    // Frames without waiting: the services' callbacks are on the queue, the engine pumps it each frame.
    void Frames(int n) { e.RunFrames(n); }

    static platform::FacebookAccessToken Token(std::string text, std::int64_t expiresMs, std::string user = "1001") {
        platform::FacebookAccessToken t;
        t.tokenString = std::move(text);
        t.expirationUnixMs = expiresMs;
        t.permissions = {"public_profile", "email"};
        t.userId = std::move(user);
        return t;
    }
    static platform::FacebookResult Ok(Json dict, std::optional<platform::FacebookAccessToken> token = std::nullopt) {
        platform::FacebookResult r;
        r.rawResult = dict.dump();
        r.dictionary = std::move(dict);
        r.accessToken = std::move(token);
        return r;
    }
    static platform::FacebookResult Cancelled() {
        platform::FacebookResult r;
        r.cancelled = true;
        r.rawResult = R"({"cancelled":true})";
        return r;
    }
    static platform::FacebookResult Error(std::string text) {
        platform::FacebookResult r;
        r.error = std::move(text);
        return r;
    }

    std::shared_ptr<WatchRecorder> watches = std::make_shared<WatchRecorder>();
    ScriptedFacebook* fb = nullptr;
    ScriptedGoogle* google = nullptr;
    ScriptedAuth* auth = nullptr;
    platform::LocalDeviceBridge* bridge = nullptr;
    int relaunches = 0;
    std::vector<Raise> raised;
    std::vector<std::pair<int, std::int64_t>> acts; // act id, frame
};

} // namespace Tarvo::Lib::testing
