#pragma once
// The lobby's bottom bar: buttons that open the login and profile, the shop pages, the time-limited sale,
// friends, gifts, missions and the ranking. It shows the login platform's icon, a sale button with its
// countdown in place of the buy button while a sale runs, and the badges of waiting gifts and collectable
// missions. Six groups of icons play an attention animation on the game data's schedule; touching a
// button pauses the schedule (BottomButton). The bar widens with the screen's aspect ratio.

#include <cstdint>
#include <string>
#include <vector>

#include "core/settings/CustomLayout.h"
#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "engine/object/Routine.h"
#include "engine/render/Sprite.h"

namespace engine {
class Animator;
class ComponentRegistry;
class GameObject;
class Image;
class RectTransform;
class Text;
} // namespace engine

namespace Tarvo::Lib {
class GlobalData;
}

namespace Tarvo::LobbyScene {

class Bottom : public engine::Component {
public:
    enum Group { Buy = 0, Profile = 1, Booster = 2, Gift = 3, Mission = 4, Rank = 5 };
    static constexpr int kGroups = 6;

    // The login icon's sprite index of a platform: 0 Facebook, 1 Google, 2 every other.
    [[nodiscard]] static int LoginSpriteIndex(int loginplatform) {
        return loginplatform == 0 || loginplatform == 1 ? loginplatform : 2;
    }
    // The sale countdown: hours and minutes above an hour, else minutes and seconds.
    [[nodiscard]] static std::string SaleTimeText(std::int64_t leftSeconds);
    // The widening, in percent, of the bar at screen ratio `ratio` (width / height).
    [[nodiscard]] static float LayoutRate(const Lib::CustomLayout& layout, float ratio);
    // A badge's text, or nothing when the badge hides.
    [[nodiscard]] static std::string BadgeText(int count) { return count < 1 ? std::string() : std::to_string(count); }

    engine::Ref<Lib::GlobalData> gData;
    engine::Ref<engine::Image> loginIcon;
    std::vector<engine::Sprite> loginSpr;
    engine::Ref<engine::GameObject> buyButton, saleButton;
    engine::Ref<engine::Text> saleTimeText;
    engine::Ref<engine::GameObject> giftCount, missionNoti;
    engine::Ref<engine::Text> giftCountText, missionCountText;
    std::vector<engine::Ref<engine::Animator>> buyIconAnim, profileIconAnim, boosterIconAnim, giftIconAnim,
        missionIconAnim, rankIconAnim;
    std::vector<std::vector<engine::Ref<engine::Animator>>> bottomAni;
    engine::Ref<engine::RectTransform> background;
    std::vector<std::vector<engine::Ref<engine::RectTransform>>> layoutPosObj, layoutRateObj;
    int currentBottomAni = 0;
    engine::RoutineHandle bottomCor;
    bool isquitting = false;

    void Init();
    void SetLayout();
    void GiftCountUpdate();
    void LoginIconUpdate();
    void MissionUpdate();
    void MissionClear();
    void SaleEnd();
    void IconPlay();
    void IconStop();

    void ButtonLogin();
    void ButtonProfile();
    void ButtonBuy();
    void ButtonSale();
    void ButtonBooster();
    void ButtonFreecoin();
    void ButtonLucky();
    void ButtonFriend();
    void ButtonGift();
    void ButtonTornament();
    void ButtonRank();

    engine::Routine ButtonAniCor();
    // The older schedule: "play" on every active animator of the list every (longest state + gap) seconds.
    engine::Routine ButtonAniCorOld(std::vector<engine::Ref<engine::Animator>> anis, float gap);

protected:
    void Awake() override;
    void Start() override;
    void OnApplicationQuit() override { isquitting = true; }

private:
    friend void RegisterBottom(engine::ComponentRegistry& registry);

    Lib::GlobalData& gd();
    engine::Routine SaleCountdown();
    engine::Routine RestartWhenIdle(std::vector<int> groups);

    engine::RoutineHandle saleCor_, restartCor_;
};

void RegisterBottom(engine::ComponentRegistry& registry);

} // namespace Tarvo::LobbyScene
