#pragma once
// Facebook login, access token and graph queries. LocalFacebookService answers "not available" unless an
// identity is configured (setting "facebook_identity", see LocalIdentity.h) or set by a test; then it
// logs in at once and answers the graph queries the game asks from that identity. Results arrive through
// the main-thread queue. Main thread only.

#include "platform/services/LocalIdentity.h"
#include "platform/services/MainThreadQueue.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform {

struct FacebookAccessToken {
    std::string tokenString;
    std::int64_t expirationUnixMs = 0;
    std::vector<std::string> permissions;
    std::string userId;
    std::optional<std::int64_t> lastRefreshUnixMs;
    std::string graphDomain = "facebook";
};

struct FacebookResult {
    std::string error; // empty on success
    bool cancelled = false;
    std::string rawResult;                          // the reply's JSON text
    nlohmann::ordered_json dictionary;              // the same, parsed
    std::optional<FacebookAccessToken> accessToken; // login and refresh
};

class FacebookService {
public:
    using Callback = std::function<void(const FacebookResult&)>;
    virtual ~FacebookService() = default;

    [[nodiscard]] virtual bool IsInitialized() const = 0;
    // A second Init does nothing. onHide(shown) tells when the service's own screen covers the game.
    virtual void Init(std::function<void()> onInit, std::function<void(bool shown)> onHide) = 0;
    virtual void ActivateApp() = 0;
    [[nodiscard]] virtual bool IsLoggedIn() const = 0;
    virtual void LogInWithReadPermissions(const std::vector<std::string>& permissions, Callback done) = 0;
    [[nodiscard]] virtual std::optional<FacebookAccessToken> CurrentAccessToken() const = 0;
    virtual void SetCurrentAccessToken(std::optional<FacebookAccessToken> token) = 0;
    virtual void RefreshCurrentAccessToken(Callback done) = 0;
    virtual void LogOut() = 0;
    // A graph GET such as "/me?fields=id,name,picture.width(100).height(100)".
    virtual void Api(const std::string& query, Callback done) = 0;

    static FacebookService& Current();
    // Installs a service (nullptr: the default again, made on next use); returns the one it replaces.
    static std::unique_ptr<FacebookService> SetCurrent(std::unique_ptr<FacebookService> service);
};

enum class LoginOutcome { Succeed, Cancel, Error };

class LocalFacebookService : public FacebookService {
public:
    static constexpr const char* kNotAvailable = "Facebook is not available";
    static constexpr std::int64_t kTokenLifetimeMs = 60LL * 24 * 3600 * 1000;

    explicit LocalFacebookService(MainThreadQueue& queue = MainThreadQueue::Shared());

    [[nodiscard]] bool IsInitialized() const override { return initialized_; }
    void Init(std::function<void()> onInit, std::function<void(bool shown)> onHide) override;
    void ActivateApp() override { ++activations_; }
    [[nodiscard]] bool IsLoggedIn() const override { return current_.has_value(); }
    void LogInWithReadPermissions(const std::vector<std::string>& permissions, Callback done) override;
    [[nodiscard]] std::optional<FacebookAccessToken> CurrentAccessToken() const override { return current_; }
    void SetCurrentAccessToken(std::optional<FacebookAccessToken> token) override { current_ = std::move(token); }
    void RefreshCurrentAccessToken(Callback done) override;
    void LogOut() override { current_.reset(); }
    void Api(const std::string& query, Callback done) override;

    // Script.
    void SetIdentity(std::optional<LocalIdentity> identity) { identity_ = std::move(identity); }
    void QueueLoginOutcome(LoginOutcome outcome) { loginOutcomes_.push_back(outcome); }
    [[nodiscard]] int Activations() const { return activations_; }
    [[nodiscard]] const std::vector<std::string>& Queries() const { return queries_; }
    [[nodiscard]] const std::vector<std::string>& LastPermissions() const { return lastPermissions_; }

    // The graph's answer for a query from an identity; an error text when it cannot answer.
    [[nodiscard]] static FacebookResult Answer(const LocalIdentity& identity, const std::string& query);

private:
    void Deliver(Callback done, FacebookResult result);

    CallbackGuard guard_;
    std::optional<LocalIdentity> identity_;
    std::optional<FacebookAccessToken> current_;
    bool initialized_ = false;
    bool initStarted_ = false;
    std::function<void(bool)> onHide_;
    int activations_ = 0;
    std::deque<LoginOutcome> loginOutcomes_;
    std::vector<std::string> queries_;
    std::vector<std::string> lastPermissions_;
};

} // namespace platform
