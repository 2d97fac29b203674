#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/records/stage/AssetBundleInfo.h"
#include "core/records/stage/StageListData.h"
#include "engine/base/Settings.h"
#include "engine/object/UrlOpener.h"
#include "title_lobby/LobbyFeatureFixture.h"
#include "title_lobby/advert/Advert.h"

namespace Tarvo::LobbyScene {
namespace {

TEST(AdvertUrls, OnlyHttpsOnListedHostsAndTheStorePageOpen) {
    const std::vector<std::string> hosts{"promo.example.com", "Shop.Example.com"};
    struct Case {
        const char* url;
        bool allowed;
    };
    const Case cases[] = {
        {"https://promo.example.com/sale?x=1", true},
        {"HTTPS://PROMO.example.com", true},
        {"https://shop.example.com:443/a", true},
        {"http://promo.example.com/", false},           // not encrypted
        {"https://evil.example.net/", false},           // not listed
        {"https://promo.example.com@evil.net/", false}, // a user part hiding the host
        {"https://promo.example.com.evil.net/", false}, // a suffix is another host
        {"https://promo.example.com/a b", false},       // a space
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"market://details?id=com.lumora.slots", true},
        {"market://details?id=com.x;rm", false},
        {"market://search?q=slots", false},
    };
    for (const Case& c : cases) EXPECT_EQ(Advert::IsAllowedUrl(c.url, hosts), c.allowed) << c.url;
}

class AdvertButtons : public testing::LobbyFeatureFixture {
protected:
    AdvertButtons() {
        Hear(Lib::EnumEvent::EvPop_BuyCoin, "coin");
        Hear(Lib::EnumEvent::EvPop_BuyBooster, "booster");
        Hear(Lib::EnumEvent::Ev_AdClose, "adClose");
        Hear(Lib::EnumEvent::EvPop_StageUpdate, "update");
    }
    Advert& Make(bool banner) {
        ad = engine::GameObject::Create("Ad")->AddComponent<Advert>();
        ad->banner = banner;
        return *ad.get();
    }
    void Stage(int sno, int base) {
        Lib::StageListData s;
        s.sNo = sno;
        s.bundle = Lib::AssetBundleInfo{};
        s.bundle->base = base;
        gd().stageInfo[sno] = s;
    }
    engine::Ref<Advert> ad;
};

TEST_F(AdvertButtons, TheBannersCoinButtonOpensTheShopAndTheBannerStays) {
    Advert& a = Make(true);
    a.BuyCoin();
    e.RunFrames(2);
    EXPECT_EQ(Count("coin"), 1);
    EXPECT_EQ(Count("adClose"), 0);
    EXPECT_TRUE(a.gameObject()->activeSelf());
}

TEST_F(AdvertButtons, APopupAdvertsBoosterButtonClosesItAndOpensTheShop) {
    Advert& a = Make(false);
    a.BuyBooster();
    e.RunFrames(2);
    EXPECT_EQ(Count("booster"), 1);
    EXPECT_EQ(Count("adClose"), 1);
    EXPECT_FALSE(a.gameObject()->activeSelf());
}

TEST_F(AdvertButtons, WithReactClearedNoButtonDoesAnything) {
    Advert& a = Make(false);
    a.ButtonOff();
    a.BuyCoin();
    a.BuyBooster();
    a.OpenUrl("https://promo.example.com/");
    Stage(100, 0);
    a.OpenStage(100);
    e.RunFrames(2);
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(gd().selectSNo, 0);
}

TEST_F(AdvertButtons, AStageNeedingANewerAppAsksForTheUpdateAndSendsNothing) {
    Stage(100, 3);
    gd().aabBase = 2;
    gd().actID = 7;
    Advert& a = Make(true);
    a.OpenStage(100);
    e.RunFrames(2);
    EXPECT_EQ(Count("update"), 1);
    EXPECT_EQ(gd().actID, 7);
}

TEST_F(AdvertButtons, AnUnknownStageOrOneWithoutBundleIsIgnored) {
    Lib::StageListData bare;
    bare.sNo = 200;
    gd().stageInfo[200] = bare;
    Advert& a = Make(true);
    a.OpenStage(999);
    a.OpenStage(200);
    e.RunFrames(2);
    EXPECT_EQ(gd().selectSNo, 0);
    EXPECT_FALSE(gd().selectedStage.has_value());
    EXPECT_TRUE(events.empty());
}

TEST_F(AdvertButtons, AKnownStageIsSelected) {
    Stage(100, 0);
    Advert& a = Make(true);
    a.OpenStage(100);
    EXPECT_EQ(gd().selectSNo, 100);
    ASSERT_TRUE(gd().selectedStage.has_value());
    EXPECT_EQ(gd().actID, 25000);
}

TEST_F(AdvertButtons, OnlyAllowedAddressesReachTheSystem) {
    engine::Settings::Set("advert_url_hosts", "promo.example.com, news.example.com");
    Advert& a = Make(true);
    a.OpenUrl("https://news.example.com/today");
    a.OpenUrl("http://news.example.com/today");
    a.OpenUrl("https://elsewhere.example.org/");
    const auto& opened = e.System<engine::UrlOpener>().opened();
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].url, "https://news.example.com/today");
    engine::Settings::Set("advert_url_hosts", "");
}

} // namespace
} // namespace Tarvo::LobbyScene
