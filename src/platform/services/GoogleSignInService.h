#pragma once
// Google sign-in: configure, silent and interactive sign-in, sign-out. LocalGoogleSignInService answers
// "not available" unless an identity is configured (setting "google_identity", see LocalIdentity.h) or
// set by a test. Results arrive through the main-thread queue. Main thread only.

#include "platform/services/LocalIdentity.h"
#include "platform/services/MainThreadQueue.h"

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace platform {

struct GoogleSignInConfiguration {
    bool requestIdToken = false;
    std::string webClientId;
    bool useGameSignIn = false;
};

enum class SignInStatus { Ok, Cancelled, Faulted };

struct GoogleSignInResult {
    SignInStatus status = SignInStatus::Faulted;
    std::string error; // the message of a fault
    int errorCode = 0; // the inner error's status of a fault
    std::string idToken;
    std::string userId;
    std::string displayName;
    std::string email;
    std::string photoUrl;
};

class GoogleSignInService {
public:
    using Callback = std::function<void(const GoogleSignInResult&)>;
    virtual ~GoogleSignInService() = default;

    virtual void Configure(const GoogleSignInConfiguration& configuration) = 0;
    [[nodiscard]] virtual std::optional<GoogleSignInConfiguration> Configuration() const = 0;
    virtual void SignInSilently(Callback done) = 0;
    virtual void SignIn(Callback done) = 0;
    virtual void SignOut() = 0;

    static GoogleSignInService& Current();
    // Installs a service (nullptr: the default again, made on next use); returns the one it replaces.
    static std::unique_ptr<GoogleSignInService> SetCurrent(std::unique_ptr<GoogleSignInService> service);
};

class LocalGoogleSignInService : public GoogleSignInService {
public:
    static constexpr const char* kNotAvailable = "Google sign-in is not available";
    static constexpr int kNotAvailableCode = 17;  // the service's "API not connected"
    static constexpr int kSignInRequiredCode = 4; // silent sign-in with nobody signed in
    static constexpr int kNotConfiguredCode = 10; // the service's "developer error"

    explicit LocalGoogleSignInService(MainThreadQueue& queue = MainThreadQueue::Shared());

    void Configure(const GoogleSignInConfiguration& configuration) override { config_ = configuration; }
    [[nodiscard]] std::optional<GoogleSignInConfiguration> Configuration() const override { return config_; }
    void SignInSilently(Callback done) override;
    void SignIn(Callback done) override;
    void SignOut() override { signedIn_ = false; }

    // Script. The account on this device counts as signed in until SignOut.
    void SetIdentity(std::optional<LocalIdentity> identity);
    void QueueOutcome(SignInStatus status) { outcomes_.push_back(status); }
    [[nodiscard]] bool IsSignedIn() const { return signedIn_; }

private:
    GoogleSignInResult Attempt(bool silent);

    CallbackGuard guard_;
    std::optional<LocalIdentity> identity_;
    std::optional<GoogleSignInConfiguration> config_;
    bool signedIn_ = false;
    std::deque<SignInStatus> outcomes_;
};

} // namespace platform
