#include "platform/services/AnalyticsAuthService.h"

#include "platform/services/LocalIdentity.h"
#include "platform/services/ServiceSlot.h"

#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/base/Settings.h"
#include "engine/object/Application.h"

#include <nlohmann/json.hpp>

#include <charconv>
#include <cmath>
#include <cstring>
#include <fstream>
#include <string_view>
#include <type_traits>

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
    std::string line;
    AppendEventLine(event, line);
    return line;
}

namespace {

// Text that JSON writes as it is: printable ASCII without a quote or a backslash.
bool Plain(std::string_view text) {
    for (const char c : text) {
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u >= 0x80 || c == '"' || c == '\\') return false;
    }
    return true;
}

// A line of plain names and texts, each parameter named once, is written straight out: an event is
// logged at every spin. Anything else goes through the JSON tree, which escapes, replaces bad UTF-8 and
// keeps a parameter named twice at its first place with its last value.
bool AppendPlainLine(const AnalyticsEvent& event, std::string& out) {
    if (!Plain(event.name)) return false;
    for (std::size_t i = 0; i < event.parameters.size(); ++i) {
        const AnalyticsParameter& p = event.parameters[i];
        if (!Plain(p.name)) return false;
        if (const auto* text = std::get_if<std::string>(&p.value); text && !Plain(*text)) return false;
        for (std::size_t j = 0; j < i; ++j)
            if (event.parameters[j].name == p.name) return false;
    }
    const auto appendValue = [&out](const auto& v) {
        using V = std::decay_t<decltype(v)>;
        char number[64];
        if constexpr (std::is_same_v<V, std::string>) {
            out += '"';
            out += v;
            out += '"';
        } else if constexpr (std::is_same_v<V, double>) {
            if (std::isfinite(v)) out.append(number, nlohmann::detail::to_chars(number, number + sizeof number, v));
            else out += "null";
        } else {
            out.append(number, std::to_chars(number, number + sizeof number, v).ptr);
        }
    };
    out += "{\"name\":";
    appendValue(event.name);
    out += ",\"params\":{";
    for (std::size_t i = 0; i < event.parameters.size(); ++i) {
        const AnalyticsParameter& p = event.parameters[i];
        if (i) out += ',';
        appendValue(p.name);
        out += ':';
        std::visit(appendValue, p.value);
    }
    out += "},\"utcMs\":";
    appendValue(static_cast<long long>(event.utcMs));
    out += '}';
    return true;
}

} // namespace

void LocalAnalyticsAuthService::AppendEventLine(const AnalyticsEvent& event, std::string& out) {
    if (AppendPlainLine(event, out)) return;
    nlohmann::ordered_json params = nlohmann::ordered_json::object();
    for (const auto& p : event.parameters) std::visit([&](const auto& v) { params[p.name] = v; }, p.value);
    out += nlohmann::ordered_json{{"name", event.name}, {"params", params}, {"utcMs", event.utcMs}}.dump(
        -1, ' ', false, nlohmann::json::error_handler_t::replace);
}

bool LocalAnalyticsAuthService::WriteEvents() {
    std::ofstream out(file_, std::ios::binary | std::ios::app);
    std::string line;
    for (const auto& e : events_) {
        line.clear();
        AppendEventLine(e, line);
        line += '\n';
        out << line;
    }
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
