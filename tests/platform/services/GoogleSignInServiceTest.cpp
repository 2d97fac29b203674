#include "platform/services/GoogleSignInService.h"

#include <gtest/gtest.h>

namespace {

using namespace platform;

class GoogleSignInTest : public ::testing::Test {
protected:
    GoogleSignInResult Run(bool silent) {
        GoogleSignInResult got;
        auto cb = [&](const GoogleSignInResult& r) { got = r; };
        silent ? google_.SignInSilently(cb) : google_.SignIn(cb);
        q_.Pump();
        return got;
    }
    void Configure() { google_.Configure({true, "client-1.apps.test", false}); }
    MainThreadQueue q_;
    LocalGoogleSignInService google_{q_};
};

TEST_F(GoogleSignInTest, NotAvailableWithoutIdentityAndNeedsConfiguration) {
    auto r = Run(true);
    EXPECT_EQ(r.status, SignInStatus::Faulted);
    EXPECT_EQ(r.errorCode, LocalGoogleSignInService::kNotConfiguredCode);
    Configure();
    r = Run(false);
    EXPECT_EQ(r.status, SignInStatus::Faulted);
    EXPECT_EQ(r.error, LocalGoogleSignInService::kNotAvailable);
    EXPECT_TRUE(r.idToken.empty());
}

TEST_F(GoogleSignInTest, SilentAndInteractiveSignInWithAnIdentity) {
    google_.SetIdentity(
        LocalIdentity{"g-42", "Hana", "id-token-42", "https://pics.test/g42.png", "hana@mail.test", {}});
    Configure();
    ASSERT_TRUE(google_.Configuration().has_value());
    EXPECT_EQ(google_.Configuration()->webClientId, "client-1.apps.test");
    auto r = Run(true);
    ASSERT_EQ(r.status, SignInStatus::Ok);
    EXPECT_EQ(r.userId, "g-42");
    EXPECT_EQ(r.idToken, "id-token-42");
    EXPECT_EQ(r.displayName, "Hana");

    google_.SignOut();
    r = Run(true);
    EXPECT_EQ(r.status, SignInStatus::Faulted);
    EXPECT_EQ(r.errorCode, LocalGoogleSignInService::kSignInRequiredCode);
    EXPECT_EQ(Run(false).status, SignInStatus::Ok); // the player picks the account again
    EXPECT_EQ(Run(true).status, SignInStatus::Ok);

    google_.QueueOutcome(SignInStatus::Cancelled);
    google_.QueueOutcome(SignInStatus::Faulted);
    EXPECT_EQ(Run(false).status, SignInStatus::Cancelled);
    EXPECT_EQ(Run(false).status, SignInStatus::Faulted);
}

TEST_F(GoogleSignInTest, NoIdTokenUnlessAskedFor) {
    google_.SetIdentity(LocalIdentity{"g-1", "A", "", "", "", {}});
    google_.Configure({false, "c", false});
    EXPECT_EQ(Run(false).idToken, "");
    google_.Configure({true, "c", false});
    EXPECT_EQ(Run(false).idToken, "local-id-token-g-1");
}

} // namespace
