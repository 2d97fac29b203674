#include "platform/services/AnalyticsAuthService.h"

#include "platform/services/LocalIdentity.h"
#include "platform/services/ServiceSlot.h"

#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/base/Settings.h"
#include "engine/object/Application.h"

#include <nlohmann/json.hpp>

#include <cstring>
#include <fstream>

namespace platform {
namespace {
detail::ServiceSlot<AnalyticsAuthService> gSlot;
}

AnalyticsAuthService& AnalyticsAuthService::Current() {
    return gSlot.Get([] { return std::make_unique<LocalAnalyticsAuthService>(); });
}

std::unique_ptr<AnalyticsAuthService> AnalyticsAuthService::SetCurrent(std::unique_ptr<AnalyticsAuthService> service) {
    return gSlot.Set(std::move(service));
}

LocalAnalyticsAuthService::LocalAnalyticsAuthService(MainThreadQueue& queue, std::string eventFile)
    : guard_(queue),
      file_(std::move(eventFile)),
      status_(static_cast<int>(engine::Settings::GetInt("analytics_status", 0))) {
    if (file_.empty()) file_ = engine::Settings::Get("analytics_file", "");
    if (file_.empty()) file_ = engine::Application::PersistentDataPath() + "/analytics-events.jsonl";
    // The Google identity's ID token signs in here, as the real service accepts Google's tokens.
    if (auto g = IdentityFromSetting("google_identity")) {
        const std::string token = g->token.empty() ? "local-id-token-" + g->id : g->token;
        accepted_[token] = AuthUser{g->name, "auth-" + g->id, g->pictureUrl};
    }
}

LocalAnalyticsAuthService::~LocalAnalyticsAuthService() {
    // Quietly: the game's own service dies at exit, when the log may be gone already.
    if (!events_.empty()) WriteEvents();
}

void LocalAnalyticsAuthService::CheckAndFixDependencies(std::function<void(int status)> done) {
    guard_.Post([this, done = std::move(done)] {
        if (done) done(status_);
    });
}

void LocalAnalyticsAuthService::LogEvent(const std::string& name, std::vector<AnalyticsParameter> parameters) {
    if (!collecting_) return;
    events_.push_back({name, std::move(parameters), engine::Clock::UtcNowMs()});
    if (events_.size() >= kFlushEvery) Flush();
}

std::string LocalAnalyticsAuthService::EventLine(const AnalyticsEvent& event) {
    nlohmann::ordered_json params = nlohmann::ordered_json::object();
    for (const auto& p : event.parameters) std::visit([&](const auto& v) { params[p.name] = v; }, p.value);
    return nlohmann::ordered_json{{"name", event.name}, {"params", params}, {"utcMs", event.utcMs}}.dump(
        -1, ' ', false, nlohmann::json::error_handler_t::replace);
}

bool LocalAnalyticsAuthService::WriteEvents() {
    std::ofstream out(file_, std::ios::binary | std::ios::app);
    for (const auto& e : events_) out << EventLine(e) << '\n';
    out.flush();
    if (!out) return false;
    events_.clear();
    return true;
}

bool LocalAnalyticsAuthService::Flush() {
    if (events_.empty()) return true;
    if (WriteEvents()) return true;
    engine::Log::Error("analytics: cannot write events to " + file_ + ": " + std::strerror(errno));
    return false;
}

void LocalAnalyticsAuthService::SignInWithIdToken(const std::string& idToken,
                                                  std::function<void(const AuthResult&)> done) {
    AuthResult r;
    auto it = accepted_.find(idToken);
    if (idToken.empty() || it == accepted_.end()) {
        r.error = "the credential is not valid";
    } else {
        r.user = it->second;
        user_ = it->second;
    }
    guard_.Post([done = std::move(done), r = std::move(r)] {
        if (done) done(r);
    });
}

} // namespace platform
