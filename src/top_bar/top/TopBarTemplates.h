#pragma once
// Makes the top bar and its popups from their templates in the built-in resources (or a loaded bundle),
// under the canvases that outlive scene loads: the bar under the top canvas, the shop, the profile, the
// mission popup, the offers, the settings, the rate-us popup and the account choice under the popup
// canvas. A missing or broken template is reported by name and the component is made without its look,
// so every event it hears is still taken.

#include <string>

namespace engine {
class GameObject;
}

namespace Tarvo::LobbyScene {
class TimeOffer;
}
namespace Tarvo::Lib {
class LoginSelect;
}

namespace Tarvo::Top {

class UITop;
class BuyPopup;
class Profile;
class MissionNew;
class RateUs;
class Settings;
class Popup_CoinNow;
class BoostChance;
class boostNoti;

class TopBarTemplates {
public:
    static constexpr const char* kTopBar = "Common/TopBar/UITop";
    static constexpr const char* kShop = "Common/TopBar/BuyPopup";
    static constexpr const char* kProfile = "Common/TopBar/Profile";

    static UITop* MakeTopBar(engine::GameObject* canvas, const std::string& path = kTopBar);
    static BuyPopup* MakeShop(engine::GameObject* canvas, const std::string& path = kShop);
    static Profile* MakeProfile(engine::GameObject* canvas, const std::string& path = kProfile);

    static constexpr const char* kMission = "Top/MissionNew";
    static constexpr const char* kRateUs = "Top/RateUs";
    static constexpr const char* kSettings = "Top/Settings";
    static constexpr const char* kCoinNow = "Top/CoinNow";
    static constexpr const char* kTimeOffer = "Top/TimeOffer";
    static constexpr const char* kLoginSelect = "Top/LoginSelect";

    // The popups the bar, the lobby's daily flow, the spin bars and the sign-in open by event. The mission
    // popup must be made before the title's first mission event, which only sets the missions up.
    struct Popups {
        MissionNew* mission = nullptr;
        RateUs* rateUs = nullptr;
        Settings* settings = nullptr;
        Popup_CoinNow* coinNow = nullptr;
        LobbyScene::TimeOffer* timeOffer = nullptr;
        Lib::LoginSelect* loginSelect = nullptr;
    };
    static Popups MakePopups(engine::GameObject* canvas);

    static constexpr const char* kBoostChance = "Top/BoostChance";
    static constexpr const char* kBoostNoti = "Top/BoostNoti";
    // The booster offer and notice, which open only in a stage: the offer as a stage comes up for a player
    // without boosted spins, so whoever enters stages must be ready to answer it.
    struct BoosterPopups {
        BoostChance* offer = nullptr;
        boostNoti* notice = nullptr;
    };
    static BoosterPopups MakeBoosterPopups(engine::GameObject* canvas);
};

} // namespace Tarvo::Top
