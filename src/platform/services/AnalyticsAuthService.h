#pragma once
// The analytics and authentication service: the start-up dependency check (status 0 = available), event
// logging, and sign-in with a credential made from a Google ID token. LocalAnalyticsAuthService keeps the
// events (name and ordered parameters) and flushes them as JSON lines to the file named by the setting
// "analytics_file" (default <persistent>/analytics-events.jsonl). It accepts the ID token of the
// configured Google identity ("google_identity") or those a test adds. Completions arrive through the
// main-thread queue. Main thread only.

#include "platform/services/MainThreadQueue.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace platform {

using AnalyticsValue = std::variant<long long, double, std::string>;
struct AnalyticsParameter {
    std::string name;
    AnalyticsValue value;
};
struct AnalyticsEvent {
    std::string name;
    std::vector<AnalyticsParameter> parameters;
    std::int64_t utcMs = 0;
};

struct AuthUser {
    std::string displayName;
    std::string userId; // the service's own id, not the Google account's
    std::string photoUrl;
};
struct AuthResult {
    bool cancelled = false;
    std::string error; // empty on success
    std::optional<AuthUser> user;
};

class AnalyticsAuthService {
public:
    virtual ~AnalyticsAuthService() = default;

    virtual void CheckAndFixDependencies(std::function<void(int status)> done) = 0;
    virtual void SetAnalyticsCollectionEnabled(bool enabled) = 0;
    virtual void SetSessionTimeout(std::chrono::minutes timeout) = 0;
    virtual void LogEvent(const std::string& name, std::vector<AnalyticsParameter> parameters = {}) = 0;
    virtual bool Flush() = 0; // false (and a logged error) when the events cannot be written; they stay kept

    virtual void SignInWithIdToken(const std::string& idToken, std::function<void(const AuthResult&)> done) = 0;
    [[nodiscard]] virtual std::optional<AuthUser> CurrentUser() const = 0;
    virtual void SignOut() = 0;

    static AnalyticsAuthService& Current();
    // Installs a service (nullptr: the default again, made on next use); returns the one it replaces.
    static std::unique_ptr<AnalyticsAuthService> SetCurrent(std::unique_ptr<AnalyticsAuthService> service);
};

class LocalAnalyticsAuthService : public AnalyticsAuthService {
public:
    static constexpr size_t kFlushEvery = 20;

    explicit LocalAnalyticsAuthService(MainThreadQueue& queue = MainThreadQueue::Shared(), std::string eventFile = {});
    ~LocalAnalyticsAuthService() override;

    void CheckAndFixDependencies(std::function<void(int status)> done) override;
    void SetAnalyticsCollectionEnabled(bool enabled) override { collecting_ = enabled; }
    void SetSessionTimeout(std::chrono::minutes timeout) override { sessionTimeout_ = timeout; }
    void LogEvent(const std::string& name, std::vector<AnalyticsParameter> parameters = {}) override;
    bool Flush() override;
    void SignInWithIdToken(const std::string& idToken, std::function<void(const AuthResult&)> done) override;
    [[nodiscard]] std::optional<AuthUser> CurrentUser() const override { return user_; }
    void SignOut() override { user_.reset(); }

    // Script and read-back.
    void SetDependencyStatus(int status) { status_ = status; }
    void AcceptIdToken(const std::string& idToken, AuthUser user) { accepted_[idToken] = std::move(user); }
    [[nodiscard]] const std::vector<AnalyticsEvent>& Unflushed() const { return events_; }
    [[nodiscard]] bool Collecting() const { return collecting_; }
    [[nodiscard]] std::chrono::minutes SessionTimeout() const { return sessionTimeout_; }
    [[nodiscard]] const std::string& EventFile() const { return file_; }
    // One JSON line of an event: {"name":..,"params":{..in order..},"utcMs":..}
    [[nodiscard]] static std::string EventLine(const AnalyticsEvent& event);
    // The same line added to `out`.
    static void AppendEventLine(const AnalyticsEvent& event, std::string& out);

private:
    bool WriteEvents();

    CallbackGuard guard_;
    std::string file_;
    int status_ = 0;
    bool collecting_ = true;
    std::chrono::minutes sessionTimeout_{30};
    std::vector<AnalyticsEvent> events_;
    std::map<std::string, AuthUser> accepted_;
    std::optional<AuthUser> user_;
};

} // namespace platform
