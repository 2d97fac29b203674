#pragma once
// The account switch of the settings: Facebook, Google or the game's own guest account. It changes the
// platform the next start of the app signs in with ("loginpf"); the running game keeps its player.

#include <string>

#include "core/store/IPopup.h"
#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "engine/object/Routine.h"

namespace engine {
class Animator;
class ComponentRegistry;
} // namespace engine

namespace platform {
struct FacebookResult;
}

namespace Tarvo::Top {

class LoginPopup : public engine::Component, public Lib::IPopup {
public:
    engine::Ref<engine::Animator> popupani;

    void FacebookLogin();
    void GoogleLogin();
    void LumoraLogin();
    void GooglePlay() {}
    void ClosePopup() override;
    void DisablePopup() override;

    // The Facebook path: refresh a stored token or log in.
    void Facebook();
    void RefreshFacebook(const platform::FacebookResult* result);
    void FacebookLoginComplete(const platform::FacebookResult* result);

protected:
    void Awake() override;

private:
    friend void RegisterLoginPopup(engine::ComponentRegistry& registry);
    void SwitchToOwnAccount();
    // Reports a failed result and closes; false when the result is good.
    bool CheckResult(const platform::FacebookResult* result, const char* none, const char* error, const char* empty);
    engine::Routine Closing();
    bool closing_ = false;
};

void RegisterLoginPopup(engine::ComponentRegistry& registry);

} // namespace Tarvo::Top
