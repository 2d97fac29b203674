#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/base/UtilEnum.h"
#include "core/events/EventBag.h"
#include "core/records/user/User.h"
#include "core/settings/BuySetting.h"
#include "core/store/GlobalData.h"
#include "core/store/GlobalDataFixture.h"
#include "core/util/UtilPrefs.h"
#include "engine/EngineComponents.h"
#include "engine/animation/Animator.h"
#include "engine/base/Settings.h"
#include "engine/object/GameObject.h"
#include "engine/object/SceneLoader.h"
#include "engine/object/Transform.h"
#include "engine/object/UrlOpener.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiComponents.h"
#include "top_bar/TopBarComponents.h"
#include "top_bar/account/LoginPopup.h"
#include "top_bar/settings/SafeLink.h"
#include "top_bar/settings/Settings.h"

namespace Tarvo::Top {
namespace {

using Lib::EnumEvent;
using Lib::EventBag;

class SettingsPopup : public Lib::testing::GlobalDataFixture {
protected:
    SettingsPopup() {
        (void)gd();
        (void)EventBag::Instance();
        gd().usr.uInfo.uid = 4321;
        dark = engine::GameObject::Create("dark");
        dark->SetActive(false);
        engine::GameObject* o = engine::GameObject::Create("settings");
        o->SetActive(false);
        settings = o->AddComponent<Settings>();
        settings->darkBack = dark;
        settings->uidText = engine::GameObject::Create("uid")->AddComponent<engine::Text>();
        engine::GameObject* page = engine::GameObject::Create("guide");
        page->SetActive(false);
        settings->guidePopup = page->AddComponent<engine::Animator>();
        settings->guideCloseButton = engine::GameObject::Create("guideClose")->AddComponent<engine::Button>();
        settings->guideCloseButton->onClick.AddListener([this] { ++guideCloses; });
        o->SetActive(true); // wakes: takes its pages, listens and hides
        for (EnumEvent ev : {EnumEvent::EvNet_Usr, EnumEvent::EvNet_PushUpdate, EnumEvent::EvSn_Button}) {
            ids.push_back({ev, EventBag::AddListening(ev, [this, ev] { raised.push_back(ev); })});
        }
    }
    ~SettingsPopup() override {
        for (auto [ev, id] : ids) EventBag::RemoveListening(ev, id);
    }
    [[nodiscard]] int Count(EnumEvent ev) const {
        return static_cast<int>(std::count(raised.begin(), raised.end(), ev));
    }
    engine::GameObject* dark = nullptr;
    Settings* settings = nullptr;
    int guideCloses = 0;
    std::vector<EnumEvent> raised;
    std::vector<std::pair<EnumEvent, Lib::EventBag::ListenerId>> ids;
};

TEST_F(SettingsPopup, UploadsOnlyAChangedPushSetting) {
    EventBag::Invoke(EnumEvent::EvPop_Settings);
    ASSERT_TRUE(settings->gameObject()->activeSelf());
    EXPECT_EQ(settings->uidText->text(), "uid : 4321");
    EXPECT_TRUE(dark->activeSelf());
    settings->CloseButton();
    e.RunFor(0.6);
    EXPECT_EQ(Count(EnumEvent::EvNet_Usr), 0);
    EXPECT_EQ(Count(EnumEvent::EvSn_Button), 2) << "the button's own sound and the closing's";
    EXPECT_FALSE(settings->gameObject()->activeSelf());
    EXPECT_FALSE(Lib::UtilEnum::HasState(gd().topState, Lib::EnumTopState::Es_Popup));

    EventBag::Invoke(EnumEvent::EvPop_Settings);
    settings->Notification();
    settings->Notification(); // back to where it was
    EXPECT_EQ(Count(EnumEvent::EvNet_PushUpdate), 2);
    gd().ClosePopup();
    e.RunFor(0.6);
    EXPECT_EQ(Count(EnumEvent::EvNet_Usr), 0);
    EXPECT_EQ(Lib::UtilPrefs::GetInt("noti", -1), 1);

    EventBag::Invoke(EnumEvent::EvPop_Settings);
    settings->Notification();
    EXPECT_FALSE(gd().usr.uLoc.noti);
    EXPECT_EQ(Lib::UtilPrefs::GetInt("noti", -1), 0);
    gd().ClosePopup();
    e.RunFrames(2);
    EXPECT_EQ(Count(EnumEvent::EvNet_Usr), 1);
}

TEST_F(SettingsPopup, TheGuidePageComesAfterTheSettingsAndBackClosesIt) {
    EventBag::Invoke(EnumEvent::EvPop_Settings);
    settings->GameGuide();
    e.RunFor(0.6);
    EXPECT_TRUE(settings->guidePopup->gameObject()->activeSelf());
    EXPECT_TRUE(settings->gameObject()->activeSelf());
    e.RunFor(0.5);
    EXPECT_FALSE(settings->gameObject()->activeSelf());
    EXPECT_EQ(gd().PeekPopup(), &settings->guide);
    gd().ClosePopup();
    EXPECT_EQ(guideCloses, 1);
    EXPECT_EQ(gd().PeekPopup(), nullptr);
}

TEST(SettingsPlatformIcon, OwnAccountForEveryOtherPlatform) {
    const int want[] = {2, 0, 1, 2, 3, 2}; // platforms -1 to 4
    for (int p = -1; p <= 4; ++p) EXPECT_EQ(Settings::AccountSpriteIndex(p), want[p + 1]) << p;
}

TEST_F(SettingsPopup, SoundStartsOnWithoutAStoredChoice) {
    gd().soundOn = false;
    engine::GameObject* menu = engine::GameObject::Create("menu");
    engine::GameObject* sw = engine::GameObject::Create("switch", menu);
    Options* options = menu->AddComponent<Options>();
    options->toggleAni = sw->AddComponent<engine::Animator>();
    EXPECT_TRUE(gd().soundOn);
    int offs = 0;
    const auto id = EventBag::AddListening(EnumEvent::EvSn_SoundOff, [&] { ++offs; });
    options->SoundToggle();
    EXPECT_FALSE(gd().soundOn);
    EXPECT_EQ(offs, 1);
    EXPECT_EQ(Lib::UtilPrefs::GetInt("sound", -1), 0);
    e.RunFor(0.6);
    EXPECT_FALSE(menu->activeSelf()) << "the menu panel hides once the scene has started";

    engine::GameObject* again = engine::GameObject::Create("menu2");
    again->AddComponent<Options>();
    EXPECT_FALSE(gd().soundOn) << "the stored choice";
    EventBag::RemoveListening(EnumEvent::EvSn_SoundOff, id);
}

TEST_F(SettingsPopup, DataLinksOpenOnlyAsHttpsOnAllowedHosts) {
    engine::Settings::Set("link_hosts", "help.tarvo.example, www.tarvo.example");
    struct Row {
        const char* url;
        bool allowed;
    };
    const Row rows[] = {
        {"https://help.tarvo.example/terms", true},          {"HTTPS://WWW.tarvo.example:443/support?x=1", true},
        {"http://help.tarvo.example/terms", false},          {"https://evil.example/terms", false},
        {"https://help.tarvo.example@evil.example/", false}, {"javascript:alert(1)", false},
        {"https://help.tarvo.example/a b", false},           {"", false},
    };
    for (const Row& r : rows) EXPECT_EQ(IsAllowedLink(r.url), r.allowed) << r.url;

    gd().sPackBuy.url.emplace();
    gd().sPackBuy.url->terms = "https://help.tarvo.example/terms";
    gd().sPackBuy.url->support = "file:///etc/passwd";
    settings->Terms();
    settings->Support();
    const auto& opened = e.System<engine::UrlOpener>().opened();
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].url, "https://help.tarvo.example/terms");
}

TEST_F(SettingsPopup, TheShippedPopupSwitchesTheAccountOfTheNextStart) {
    engine::RegisterEngineComponents();
    Lib::RegisterTopBarComponents();
    engine::Engine::Get().Destroy(settings->gameObject()); // one settings popup hears the event
    e.RunFrames(1);
    engine::Result<engine::GameObject*> made = engine::SceneLoader::InstantiateResource("Top/Settings", nullptr);
    ASSERT_TRUE(made) << made.error();
    Settings* shipped = (*made)->GetComponent<Settings>();
    ASSERT_NE(shipped, nullptr);
    gd().loginplatform = 1;
    EventBag::Invoke(EnumEvent::EvPop_Settings);
    ASSERT_TRUE((*made)->activeSelf());
    EXPECT_EQ(shipped->uidText->text(), "uid : 4321");
    const auto button = [&](const char* path) {
        engine::Transform* t = (*made)->transform()->Find(path);
        return t ? t->gameObject()->GetComponent<engine::Button>() : nullptr;
    };
    ASSERT_NE(button("Account"), nullptr);
    button("Account")->onClick.Invoke();
    ASSERT_TRUE(shipped->loginPopup->gameObject()->activeSelf());
    EXPECT_EQ(gd().PeekPopup(), shipped->loginPopup.get());
    ASSERT_NE(button("LoginPopup/Own"), nullptr);
    button("LoginPopup/Own")->onClick.Invoke();
    EXPECT_EQ(Lib::UtilPrefs::GetInt("loginpf", -1), 2);
    gd().ClosePopup(); // Back: the account switch first
    e.RunFor(0.6);
    EXPECT_FALSE(shipped->loginPopup->gameObject()->activeSelf());
    EXPECT_EQ(gd().PeekPopup(), shipped);
    gd().ClosePopup();
    e.RunFor(0.6);
    EXPECT_FALSE((*made)->activeSelf());
}

} // namespace
} // namespace Tarvo::Top
