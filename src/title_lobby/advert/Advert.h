#pragma once
// An advert of the game's own offers: the lobby banner or a pop-up advert of the daily flow. Its buttons
// open the shop on a page, open a web page or ask for a stage; a pop-up advert closes itself when it sends
// the player to the shop, and its closing tells the daily flow to show the next one.
//
// Addresses come with the downloaded advert bundle, so only https pages on the hosts the setting
// "advert_url_hosts" names (comma-separated), and the app's own store page, are opened.

#include <string>
#include <string_view>
#include <vector>

#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "engine/object/Routine.h"

namespace engine {
class Animator;
class ComponentRegistry;
} // namespace engine

namespace Tarvo::Lib {
class GlobalData;
}

namespace Tarvo::LobbyScene {

class Advert : public engine::Component {
public:
    // True for an https address on one of `hosts` (case-insensitive), or the store's own app page.
    [[nodiscard]] static bool IsAllowedUrl(std::string_view url, const std::vector<std::string>& hosts);
    // The hosts of the setting "advert_url_hosts".
    [[nodiscard]] static std::vector<std::string> AllowedHosts();

    engine::Ref<Lib::GlobalData> gData;
    bool banner = true;
    engine::Ref<engine::Animator> popupAnim;
    bool react = true;
    bool isquitting = false;

    void BuyCoin();
    void BuyBox();
    void BuyBooster();
    void OpenUrl(std::string url);
    void OpenStage(int stageid);
    void Close();
    void ButtonOn() { react = true; }
    void ButtonOff() { react = false; }
    void Init() {}
    void OpenPopup() {}
    void Active() {}
    void InActive() {}
    void EventRegister();
    void EventUnRegister();

protected:
    void OnDestroy() override;
    void OnApplicationQuit() override { isquitting = true; }

private:
    friend void RegisterAdvert(engine::ComponentRegistry& registry);
    Lib::GlobalData* gd();
    void ToShop(int event);
    engine::Routine Hide();
};

void RegisterAdvert(engine::ComponentRegistry& registry);

} // namespace Tarvo::LobbyScene
