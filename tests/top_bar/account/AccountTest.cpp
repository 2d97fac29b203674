#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/events/ActId.h"
#include "core/events/EventBag.h"
#include "core/util/UtilPrefs.h"
#include "engine/EngineComponents.h"
#include "engine/object/GameObject.h"
#include "engine/object/SceneLoader.h"
#include "engine/object/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiComponents.h"
#include "game_server/LocalHandlerFixture.h"
#include "server_link/signin/Facebook.h"
#include "top_bar/TopBarComponents.h"
#include "top_bar/account/LoginPopup.h"
#include "top_bar/account/LoginSelect.h"

namespace Tarvo::Top {
namespace {

using Lib::EnumEvent;
using Lib::EventBag;

class AccountSwitch : public Lib::testing::LocalHandlerFixture {
protected:
    AccountSwitch() {
        (void)gd();
        (void)EventBag::Instance();
        popup = engine::GameObject::Create("login")->AddComponent<LoginPopup>();
    }
    void Open() {
        popup->gameObject()->SetActive(true);
        gd().PushPopup(popup);
    }
    [[nodiscard]] bool OpenAfterClosingTime() {
        e.RunFor(0.6);
        return popup->gameObject()->activeSelf();
    }
    LoginPopup* popup = nullptr;
};

TEST_F(AccountSwitch, TheOwnAccountFromGoogleTakesEffectAtTheNextStart) {
    gd().loginplatform = 1;
    Open();
    popup->LumoraLogin();
    EXPECT_EQ(gd().loginplatform, 2);
    EXPECT_EQ(Lib::UtilPrefs::GetInt("loginpf", -1), 2);
    EXPECT_TRUE(OpenAfterClosingTime()) << "the switch stays open";
}

TEST_F(AccountSwitch, TheOwnAccountFromFacebookLogsOutFirst) {
    gd().loginplatform = 0;
    Lib::UtilPrefs::SetString(Lib::Facebook::TokenKey(), "{}");
    Open();
    popup->LumoraLogin();
    EXPECT_FALSE(Lib::UtilPrefs::HasKey(Lib::Facebook::TokenKey())) << "the Facebook token is gone";
    EXPECT_EQ(Lib::UtilPrefs::GetInt("loginpf", -1), 2);
}

TEST_F(AccountSwitch, WhatOnlyCloses) {
    struct Row {
        const char* name;
        int platform;
        void (LoginPopup::*button)();
        bool staysOpen;
    };
    const Row rows[] = {
        {"own account on the own account", 2, &LoginPopup::LumoraLogin, false},
        {"own account on Apple", 3, &LoginPopup::LumoraLogin, false},
        {"Facebook on Facebook", 0, &LoginPopup::FacebookLogin, false},
        {"Google on Google", 1, &LoginPopup::GoogleLogin, false},
        {"Google on Facebook: only the log-out", 0, &LoginPopup::GoogleLogin, true},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        gd().loginplatform = r.platform;
        Open();
        (popup->*r.button)();
        EXPECT_EQ(OpenAfterClosingTime(), r.staysOpen);
        EXPECT_EQ(gd().loginplatform, r.platform);
        EXPECT_FALSE(Lib::UtilPrefs::HasKey("loginpf"));
        gd().ClearPopup();
    }
}

TEST_F(AccountSwitch, FacebookWithoutItsServiceIsReportedAndCloses) {
    gd().loginplatform = 2;
    Open();
    popup->FacebookLogin();
    EXPECT_EQ(reports(), (std::vector<std::string>{"Failed to Initialize the Facebook SDK"}));
    EXPECT_FALSE(OpenAfterClosingTime());
}

TEST_F(AccountSwitch, RefreshResultsThatFailCloseWithTheirReport) {
    platform::FacebookResult error;
    error.error = "boom";
    platform::FacebookResult cancelled;
    cancelled.cancelled = true;
    platform::FacebookResult empty;
    struct Row {
        const platform::FacebookResult* result;
        std::vector<std::string> want;
    };
    const Row rows[] = {
        {nullptr, {"Facebook token refresh no response"}},
        {&error, {"Facebook token refresh error : boom"}},
        {&cancelled, {}},
        {&empty, {"Facebook token refresh empty response"}},
    };
    for (const Row& r : rows) {
        const std::size_t before = reports().size();
        Open();
        popup->RefreshFacebook(r.result);
        const std::vector<std::string> all = reports();
        EXPECT_EQ(std::vector<std::string>(all.begin() + static_cast<std::ptrdiff_t>(before), all.end()), r.want);
        EXPECT_FALSE(OpenAfterClosingTime());
    }
}

class AccountChoice : public Lib::testing::LocalHandlerFixture {
protected:
    AccountChoice() {
        (void)gd();
        (void)EventBag::Instance();
        engine::GameObject* o = engine::GameObject::Create("select");
        choice = o->AddComponent<Lib::LoginSelect>();
        choice->level_fb = engine::GameObject::Create("lv")->AddComponent<engine::Text>();
        choice->expGauge_fb = engine::GameObject::Create("gauge")->AddComponent<engine::Image>();
        choice->coin_cur = engine::GameObject::Create("coin")->AddComponent<engine::Text>();
        e.RunFrames(1);
        gd().usr.uInfo.coin = 1234567;
        Lib::User server;
        server.uInfo.lev = 31;
        server.uInfo.exp = 1500;
        server.uInfo.nExp = 3000;
        gd().qUser = server;
        gd().usr.uExt.name = "Kim";
        gd().facebookName = "Kim";
        acts = EventBag::AddListening(EnumEvent::EvNet_Send, [this] { sent.push_back(gd().actID); });
    }
    ~AccountChoice() override { EventBag::RemoveListening(EnumEvent::EvNet_Send, acts); }
    Lib::LoginSelect* choice = nullptr;
    std::vector<int> sent;
    Lib::EventBag::ListenerId acts = 0;
};

TEST_F(AccountChoice, ShowsBothRecordsAndHoldsTheGame) {
    EventBag::Invoke(EnumEvent::EvPop_Login);
    EXPECT_TRUE(choice->gameObject()->activeSelf());
    EXPECT_TRUE(gd().pause);
    EXPECT_EQ(choice->level_fb->text(), "lv.31");
    EXPECT_FLOAT_EQ(choice->expGauge_fb->fillAmount(), 0.5f);
    EXPECT_EQ(choice->coin_cur->text(), "1234567");
    gd().ClosePopup(); // the back key
    e.RunFor(1);
    EXPECT_TRUE(choice->gameObject()->activeSelf()) << "only its buttons end it";
}

TEST_F(AccountChoice, KeepingTheServerDataSendsTheNameOnlyWhenItDiffers) {
    EventBag::Invoke(EnumEvent::EvPop_Login);
    choice->ClickApply(1);
    EXPECT_TRUE(sent.empty());
    e.RunFrames(3);
    EXPECT_EQ(sent, (std::vector<int>{Lib::kSockActUserData}));
    EXPECT_FALSE(choice->gameObject()->activeSelf());
    EXPECT_FALSE(gd().pause);

    sent.clear();
    gd().facebookName = "Lee";
    EventBag::Invoke(EnumEvent::EvPop_Login);
    choice->ClickApply(1);
    e.RunFrames(3);
    EXPECT_EQ(sent, (std::vector<int>{Lib::kSockActFacebookName, Lib::kSockActUserData}));

    sent.clear();
    EventBag::Invoke(EnumEvent::EvPop_Login);
    choice->ClickApply(0);
    e.RunFrames(3);
    EXPECT_EQ(sent, (std::vector<int>{Lib::kSockActUserDataLocal}));
    EXPECT_FALSE(gd().qUser.has_value());
}

TEST_F(AccountChoice, TheShippedChoiceKeepsTheDeviceData) {
    engine::RegisterEngineComponents();
    Lib::RegisterTopBarComponents();
    engine::Result<engine::GameObject*> made = engine::SceneLoader::InstantiateResource("Top/LoginSelect", nullptr);
    ASSERT_TRUE(made) << made.error();
    e.RunFrames(1); // the scene starts: hidden; it now owns the event
    EXPECT_FALSE((*made)->activeSelf());
    EventBag::Invoke(EnumEvent::EvPop_Login);
    ASSERT_TRUE((*made)->activeSelf());
    EXPECT_FALSE(choice->gameObject()->activeSelf()) << "the last choice that came up owns the event";
    EXPECT_EQ((*made)->GetComponent<Lib::LoginSelect>()->coin_cur->text(), "1234567");
    engine::Transform* keep = (*made)->transform()->Find("KeepDevice");
    ASSERT_NE(keep, nullptr);
    keep->gameObject()->GetComponent<engine::Button>()->onClick.Invoke();
    e.RunFrames(1);
    EXPECT_EQ(sent, (std::vector<int>{Lib::kSockActUserDataLocal}));
    EXPECT_TRUE((*made)->activeSelf()) << "until its disappearing animation has played";
    e.RunFor(0.4);
    EXPECT_FALSE((*made)->activeSelf());
    EXPECT_FALSE(gd().pause);
}

} // namespace
} // namespace Tarvo::Top
