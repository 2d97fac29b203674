/*
 * Answers Google sign-in from a local identity and a queue of scripted outcomes. Both sign-in
 * calls go through Attempt, which settles the result at once from the configuration, the identity,
 * the script and the signed-in flag; the callback then waits for the next pump of the queue.
 * Configure has to come first, or the attempt faults.
 */
#include "platform/services/GoogleSignInService.h"

#include "platform/services/ServiceSlot.h"

namespace platform {
namespace {

detail::ServiceSlot<GoogleSignInService> gSlot;

GoogleSignInResult Fault(std::string message, int code) {
    GoogleSignInResult r;
    r.status = SignInStatus::Faulted;
    r.error = std::move(message);
    r.errorCode = code;
    return r;
}

} // namespace

GoogleSignInService& GoogleSignInService::Current() {
    return gSlot.Get([] { return std::make_unique<LocalGoogleSignInService>(); });
}

std::unique_ptr<GoogleSignInService> GoogleSignInService::SetCurrent(std::unique_ptr<GoogleSignInService> service) {
    return gSlot.Set(std::move(service));
}

LocalGoogleSignInService::LocalGoogleSignInService(MainThreadQueue& queue) : guard_(queue) {
    SetIdentity(IdentityFromSetting("google_identity"));
}

void LocalGoogleSignInService::SetIdentity(std::optional<LocalIdentity> identity) {
    identity_ = std::move(identity);
    // A new identity counts as signed in, so a silent sign-in works without an interactive one
    // before it; nullopt signs out as well.
    signedIn_ = identity_.has_value();
}

// The order of the checks decides which fault is reported, and a missing configuration or identity
// leaves the scripted outcomes unconsumed. A queued Ok falls through to the signed-in check, so a
// silent attempt after SignOut still faults with code 4.
GoogleSignInResult LocalGoogleSignInService::Attempt(bool silent) {
    if (!config_) return Fault("sign-in is not configured", kNotConfiguredCode);
    if (!identity_) return Fault(kNotAvailable, kNotAvailableCode);
    if (!outcomes_.empty()) {
        const SignInStatus s = outcomes_.front();
        outcomes_.pop_front();
        if (s == SignInStatus::Cancelled) {
            GoogleSignInResult r;
            r.status = SignInStatus::Cancelled;
            return r;
        }
        if (s == SignInStatus::Faulted) return Fault("the sign-in failed", 8);
    }
    if (silent && !signedIn_) return Fault("sign-in required", kSignInRequiredCode);
    signedIn_ = true;
    GoogleSignInResult r;
    r.status = SignInStatus::Ok;
    r.userId = identity_->id;
    r.displayName = identity_->name;
    r.email = identity_->email;
    r.photoUrl = identity_->pictureUrl;
    if (config_->requestIdToken)
        r.idToken = identity_->token.empty() ? "local-id-token-" + identity_->id : identity_->token;
    return r;
}

void LocalGoogleSignInService::SignInSilently(Callback done) {
    // Attempt runs while the closure is built, so a SignOut or SetIdentity made before the pump
    // does not change this result.
    guard_.Post([done = std::move(done), r = Attempt(true)] {
        if (done) done(r);
    });
}

void LocalGoogleSignInService::SignIn(Callback done) {
    guard_.Post([done = std::move(done), r = Attempt(false)] {
        if (done) done(r);
    });
}

} // namespace platform
