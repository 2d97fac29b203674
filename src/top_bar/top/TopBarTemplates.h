#pragma once
// Makes the top bar and its popups from their templates in the built-in resources (or a loaded bundle),
// under the canvases that outlive scene loads: the bar under the top canvas, the shop and the profile under
// the popup canvas. A missing or broken template is reported by name and the component is made without
// its look, so every event it hears is still taken.

#include <string>

namespace engine {
class GameObject;
}

namespace Tarvo::Top {

class UITop;
class BuyPopup;
class Profile;

class TopBarTemplates {
public:
    static constexpr const char* kTopBar = "Common/TopBar/UITop";
    static constexpr const char* kShop = "Common/TopBar/BuyPopup";
    static constexpr const char* kProfile = "Common/TopBar/Profile";

    static UITop* MakeTopBar(engine::GameObject* canvas, const std::string& path = kTopBar);
    static BuyPopup* MakeShop(engine::GameObject* canvas, const std::string& path = kShop);
    static Profile* MakeProfile(engine::GameObject* canvas, const std::string& path = kProfile);
};

} // namespace Tarvo::Top
