// The lobby scene as the lobby bundle ships it: the daily flow, the timed collect and the bottom bar work
// through the objects the scene holds, by taps on them.
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/events/ActId.h"
#include "core/records/analytics/AdData.h"
#include "core/records/reward/LottoGameInfo.h"
#include "core/records/user/VIPData.h"
#include "core/settings/BuyItemSetting.h"
#include "core/settings/BuySetting.h"
#include "core/settings/CollectSetting.h"
#include "core/settings/PaySetting.h"
#include "core/settings/RateSetting.h"
#include "core/settings/VipSetting.h"
#include "core/util/UtilTime.h"
#include "engine/EngineComponents.h"
#include "engine/assets/AssetBundle.h"
#include "engine/assets/Assets.h"
#include "engine/audio/AudioComponents.h"
#include "engine/object/Application.h"
#include "engine/object/Input.h"
#include "engine/object/SceneManager.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "shared_ui/SharedUiComponents.h"
#include "title_lobby/LobbyFeatureFixture.h"
#include "title_lobby/daily/Attend.h"
#include "title_lobby/lobby/ILobbyIcon.h"
#include "title_lobby/lobby/LobbyManager.h"
#include "title_lobby/lobbywheel/LobbyWheel.h"
#include "title_lobby/support/LobbyCountUp.h"
#include "top_bar/purchase/BuyButton.h"

namespace Tarvo::LobbyScene {
namespace {

constexpr const char* kDaily = "LobbyCanvas/Daily";
constexpr const char* kBar = "LobbyCanvas/Bottom";

// A pop-up advert of the advert bundle: its close button ends it.
constexpr const char* kPopAd = R"({"name": "PopAd", "components": [
  {"type": "Advert", "fields": {"banner": false}}],
  "children": [{"name": "Close", "transform": {"type": "RectTransform"}, "components": [{"type": "Image"},
    {"type": "Button", "fields": {"onClick": [{"target": {"ref": "PopAd", "component": "Advert"},
                                               "method": "Close"}]}}]}]})";

class ShippedLobby : public testing::LobbyFeatureFixture {
protected:
    ShippedLobby() {
        engine::RegisterEngineComponents();
        Lib::RegisterSharedUiComponents(); // the wheels and the animation event relay
        testing::RegisterLobbyCountUp();   // the coin count-up
        LobbyIconSeam::Set([](engine::GameObject&) -> ILobbyIcon* { return nullptr; });
        e.DontDestroyOnLoad(gd().gameObject());
        Lib::GlobalData& g = gd();
        g.isFirst = false;
        g.collect = Lib::CollectSetting{900, 5000, 1.5f, 5};
        g.dailyWheel.coinSlot = {1000, 2000, 5000};
        g.dailyWheel.coinSlotPos = {0, 1, 0, 2, 0, 1, 0, 1};
        g.vip.reward = {Lib::VIPData{0, 0, 1.5f}};
        g.usr.uExt.vLev = 1;
        g.evaluation.minSpin = 50;
        Hear(Lib::EnumEvent::EvPop_RateUs, "rateUs");
        Hear(Lib::EnumEvent::EvPop_SaleCoin, "sale");
        Hear(Lib::EnumEvent::EvLobby_Active, "lobbyOn");
        Hear(Lib::EnumEvent::EvTop_CoinAni, "coinAni");
        Lib::EventBag::AddListening(Lib::EnumEvent::EvCa_PlaySt, [this] { counted.push_back(gd().coinAniMoney); });
    }
    ~ShippedLobby() override {
        LobbyIconSeam::Clear();
        Lib::EventBag::ClearListening();
    }

    // The lobby scene out of the packed lobby bundle.
    void Open() {
        auto& assets = engine::Assets::Get();
        if (!assets.FindBundle("lobby")) {
            auto bundle = assets.LoadBundle(engine::Application::DataPath() + "/bundles/lobby.zip");
            ASSERT_TRUE(bundle) << bundle.error();
        }
        auto loaded = e.scenes().LoadSceneNow("Lobby");
        ASSERT_TRUE(loaded) << loaded.error();
        ASSERT_NE(LobbyManager::Current(), nullptr);
    }
    engine::GameObject* Find(const std::string& path) { return engine::GameObject::Find(path); }
    bool Shows(const std::string& path) {
        engine::GameObject* go = Find(path);
        return go && go->activeInHierarchy();
    }
    // Steps until `done` holds, at most `seconds` of game time.
    bool Until(const std::function<bool()>& done, float seconds = 20) {
        for (int n = 0; n < static_cast<int>(seconds * 60) && !done(); ++n) e.Step();
        return done();
    }
    void Tap(const std::string& path) {
        e.input().TapObject(path);
        e.Step();
        EXPECT_TRUE(e.input().missedTaps().empty()) << "no object at " << path;
        e.Step();
    }
    void PopupAdvert(int viewCnt) {
        auto built = engine::AssetBundle::Build("advert", 1, {{"PopAd.json", engine::AssetType::Template, kPopAd}});
        ASSERT_TRUE(built.error.empty()) << built.error;
        auto load = engine::AssetBundle::LoadFromMemory(built.bytes, "advert");
        ASSERT_TRUE(load.bundle) << load.error;
        gd().adBundle = load.bundle;
        gd().adData = {Lib::AdData{1, viewCnt, "PopAd"}};
    }
    std::vector<std::int64_t> counted;
};

TEST_F(ShippedLobby, TheDailyQueueOpensInItsOrderAndGivesTheLobbyBack) {
    struct Case {
        const char* name;
        bool rateDue, newDay, fromStage;
        std::vector<std::string> order; // what shows, one after the other
    };
    const Case cases[] = {
        {"everything due", true, true, false, {"rateUs", "wheel", "result", "goldWheel", "advert", "giftNoti"}},
        {"a new day from a stage", false, true, true, {"wheel", "result", "goldWheel", "giftNoti"}},
        {"no wheel", false, false, false, {"advert", "giftNoti"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        events.clear();
        Lib::GlobalData& g = gd();
        g.usr.uLoc.rateGet = false;
        g.rateSpinCnt = c.rateDue ? 50 : 49;
        g.attend = c.newDay;
        g.usr.uExt.ownItem.Erase("dw");
        if (c.newDay) g.usr.uExt.ownItem["dw"] = 2; // shown by segment 3 only
        server().usr.uExt.ownItem = g.usr.uExt.ownItem;
        g.addGiftCnt = 2;
        g.timeOfferStart = true;
        g.preSceneState = c.fromStage ? Lib::EnumSceneState::Es_StageScene : Lib::EnumSceneState::Es_LoadingScene;
        PopupAdvert(1);
        Open();
        std::vector<std::string> seen;
        const std::string w = std::string(kDaily) + "/Wheels";
        for (;;) {
            auto* wheels = Find(w)->GetComponent<LobbyWheel>();
            const bool shown = Until([&] {
                return (Count("rateUs") && seen.empty()) || Shows(w + "/DailyWheel") || Shows(w + "/GoldWheel") ||
                       Shows(std::string(kDaily) + "/AdPopups/PopAd(Clone)") ||
                       Shows(std::string(kDaily) + "/GiftNoti") || Count("lobbyOn") > 0;
            });
            ASSERT_TRUE(shown) << ::testing::PrintToString(seen);
            if (Count("rateUs") && seen.empty()) {
                seen.push_back("rateUs");
                Lib::EventBag::Invoke(Lib::EnumEvent::Ev_AdClose); // the rate-us popup closed
            } else if (Shows(w + "/DailyWheel")) {
                seen.push_back("wheel");
                ASSERT_TRUE(Until([&] { return Shows(w + "/WheelResult"); }));
                seen.push_back("result");
                EXPECT_EQ(wheels->Landing(), 3);
                // 5000 x level factor 10 x VIP 1.5, as the server settled it.
                EXPECT_EQ(Find(w + "/WheelResult/Total")->GetComponent<engine::Text>()->text(), "75,000");
                Tap(w + "/WheelResult/Ok");
                ASSERT_TRUE(Until([&] { return !Shows(w + "/WheelResult"); }));
            } else if (Shows(w + "/GoldWheel")) {
                seen.push_back("goldWheel");
                e.RunFrames(3);
                Tap(w + "/GoldWheel/Close");
                ASSERT_TRUE(Until([&] { return !Shows(w + "/GoldWheel"); }));
            } else if (Shows(std::string(kDaily) + "/AdPopups/PopAd(Clone)")) {
                seen.push_back("advert");
                Tap(std::string(kDaily) + "/AdPopups/PopAd(Clone)/Close");
                ASSERT_TRUE(Until([&] { return !Shows(std::string(kDaily) + "/AdPopups/PopAd(Clone)"); }));
            } else if (Shows(std::string(kDaily) + "/GiftNoti")) {
                seen.push_back("giftNoti");
                EXPECT_EQ(Find(std::string(kDaily) + "/GiftNoti/Count")->GetComponent<engine::Text>()->text(), "2");
                Tap(std::string(kDaily) + "/GiftNoti/Close");
                ASSERT_TRUE(Until([&] { return !Shows(std::string(kDaily) + "/GiftNoti"); }));
            } else {
                break; // the lobby is back
            }
            ASSERT_LT(seen.size(), 10u);
        }
        EXPECT_EQ(seen, c.order);
        EXPECT_EQ(Count("lobbyOn"), 1);
        EXPECT_EQ(Count("sale"), 1); // the offer opens beside the queue, once
        if (c.newDay) {
            // The prize arrives by the scene's count-up, and the record ends where the server's copy is.
            EXPECT_EQ(counted, (std::vector<std::int64_t>{75000}));
            EXPECT_EQ(g.usr.uInfo.coin, server().usr.uInfo.coin);
            EXPECT_EQ(g.usr.uInfo.coin, 5000 + 75000);
            EXPECT_FALSE(g.usr.uExt.ownItem.Contains("dw"));
        }
        g.usr.uInfo.coin = 5000;
        server().usr.uInfo.coin = 5000;
        counted.clear();
    }
}

TEST_F(ShippedLobby, ADueCollectPaysItsCoinsOnceThroughTheCoinAnimation) {
    Lib::GlobalData& g = gd();
    g.usr.uExt.collectStTi = engine::Clock::UnixSeconds() / 1000 - 1; // the period ran out long ago
    g.usr.uExt.collectCnt = 1;
    (void)server();
    Open();
    ASSERT_TRUE(Until([&] { return Count("lobbyOn") > 0; }));
    auto* attend = Find(kDaily)->GetComponent<Attend>();
    ASSERT_TRUE(attend->collectable);
    EXPECT_EQ(Find(std::string(kDaily) + "/Collect/TimeText")->GetComponent<engine::Text>()->text(), "Collect");
    Tap(std::string(kDaily) + "/Collect/CoinIcon");
    Tap(std::string(kDaily) + "/Collect/CoinIcon"); // the icon has gone: nothing more to collect
    e.RunFor(3);
    EXPECT_EQ(Count("coinAni"), 1);
    EXPECT_EQ(g.coinAniMoney, 5000 * 10);
    EXPECT_EQ(g.usr.uExt.collectCnt, 2);
    EXPECT_EQ(server().usr.uExt.collectCnt, 2);
    EXPECT_FALSE(attend->collectable);
    EXPECT_TRUE(Shows(std::string(kDaily) + "/Collect/CoinIcon"));
    EXPECT_FALSE(Shows(std::string(kDaily) + "/Collect/CoinAnim"));
}

TEST_F(ShippedLobby, TheBottomBarsButtonsReachTheirPopupsAndItsBadgesCount) {
    Lib::GlobalData& g = gd();
    g.giftCount = 2;
    g.completedMId = {3, 4, 7};
    (void)server();
    Open();
    ASSERT_TRUE(Until([&] { return Count("lobbyOn") > 0; }));
    const std::string b = kBar;
    EXPECT_TRUE(Shows(b + "/Gift/Badge"));
    EXPECT_EQ(Find(b + "/Gift/Badge/Count")->GetComponent<engine::Text>()->text(), "2");
    EXPECT_EQ(Find(b + "/Mission/Badge/Count")->GetComponent<engine::Text>()->text(), "3");
    EXPECT_TRUE(Shows(b + "/Buy"));
    EXPECT_FALSE(Shows(b + "/Sale"));
    // The login icon follows the platform the player signed in with.
    const std::pair<int, const char*> logins[] = {{0, "bottom_login_facebook"}, {1, "bottom_login_google"},
                                                  {2, "bottom_login_guest"},    {3, "bottom_login_guest"},
                                                  {-1, "bottom_login_guest"},   {0, "bottom_login_facebook"}};
    for (const auto& [platform, sprite] : logins) {
        g.loginplatform = platform;
        Lib::EventBag::Invoke(Lib::EnumEvent::EvNet_LoginComplete);
        EXPECT_EQ(Find(b + "/Login")->GetComponent<engine::Image>()->sprite().name, sprite) << platform;
    }
    struct Case {
        const char* button;
        Lib::EnumEvent opens;
    };
    const Case cases[] = {
        {"Login", Lib::EnumEvent::EvPop_Profile},     {"Profile", Lib::EnumEvent::EvPop_Profile},
        {"Buy", Lib::EnumEvent::EvPop_BuyCoin},       {"Booster", Lib::EnumEvent::EvPop_BuyBooster},
        {"FreeCoin", Lib::EnumEvent::EvPop_FreeCoin}, {"Lucky", Lib::EnumEvent::EvPop_BuyBox},
        {"Gift", Lib::EnumEvent::EvPop_Gift},         {"Mission", Lib::EnumEvent::EvUI_Mission},
        {"Rank", Lib::EnumEvent::EvPop_Rank},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        int heard = 0;
        const auto id = Lib::EventBag::AddListening(c.opens, [&heard] { ++heard; });
        Tap(b + "/" + c.button);
        e.RunFrames(2);
        EXPECT_EQ(heard, 1);
        Lib::EventBag::RemoveListening(c.opens, id);
    }
}

// The gold wheel offered after the daily result, bought in the store: the purchase handler has the server
// draw its slot, the wheel spins there and the prize is settled once.
TEST_F(ShippedLobby, ABoughtGoldWheelSpinsToTheDrawnSlotAndPaysOnce) {
    Lib::GlobalData& g = gd();
    g.goldWheel = Lib::WheelSetting{{0, 1, 0, 1, 0, 1, 0, 1}, {200, 500}, {0, 2}, {}}; // the bag draws slot 1
    Lib::BuyItemInfo wheelItem;
    wheelItem.code = "2gw";
    wheelItem.price = "$1.99";
    wheelItem.chip = 3;
    g.sPackBuy.pay = Lib::PaySetting{};
    g.sPackBuy.pay->goldWheel = Lib::BuyItemSetting{{wheelItem}, {wheelItem}};
    g.usr.pf = 0; // a player is loaded
    auto* store = dynamic_cast<platform::LocalPurchaseService*>(&platform::PurchaseService::Current());
    ASSERT_NE(store, nullptr);
    platform::StoreProduct product;
    product.id = "2gw";
    product.localizedPriceString = "$1.99";
    store->SetProducts({product});
    engine::Ref<Lib::BuyButton> handler(g.gameObject()->AddComponent<Lib::BuyButton>());
    g.attend = true;
    g.usr.uExt.ownItem["dw"] = 2;
    server().usr.uExt.ownItem["dw"] = 2;
    std::vector<int> acts;
    Lib::EventBag::AddListening(Lib::EnumEvent::EvNet_Send, [&acts, this] { acts.push_back(gd().actID); });
    Open();
    const std::string w = std::string(kDaily) + "/Wheels";
    ASSERT_TRUE(Until([&] { return Shows(w + "/WheelResult"); }));
    Tap(w + "/WheelResult/Ok");
    ASSERT_TRUE(Until([&] { return Shows(w + "/GoldWheel"); }));
    EXPECT_EQ(Find(w + "/GoldWheel/Buy/Price")->GetComponent<engine::Text>()->text(), "$1.99");
    EXPECT_TRUE(Shows(w + "/GoldWheel/FirstMark")); // never bought: the amounts are doubled
    const std::int64_t before = g.usr.uInfo.coin;
    ASSERT_EQ(before, server().usr.uInfo.coin);
    store->Initialize({}); // a price wait elsewhere took the store's one listener meanwhile
    Tap(w + "/GoldWheel/Buy");
    Tap(w + "/GoldWheel/Buy"); // a second tap while the first purchase is credited buys nothing more
    auto* wheels = Find(w)->GetComponent<LobbyWheel>();
    ASSERT_TRUE(Until([&] { return !Shows(w + "/GoldWheel"); }));
    EXPECT_EQ(wheels->Landing(), 1);
    EXPECT_EQ(std::count(acts.begin(), acts.end(), Lib::kActBuyMiniGame), 1);
    EXPECT_EQ(std::count(acts.begin(), acts.end(), Lib::kActBoughtMiniGameEnd), 1);
    EXPECT_FALSE(g.usr.uExt.ownItem.Contains("cGw"));
    EXPECT_FALSE(server().usr.uExt.ownItem.Contains("cGw"));
    // Slot 1 (500) x level factor 10, doubled on the first purchase, with the product's chips.
    e.RunFor(3);
    EXPECT_EQ(g.usr.uInfo.coin, before + 500 * 10 * 2);
    EXPECT_EQ(server().usr.uInfo.coin, before + 500 * 10 * 2);
    EXPECT_EQ(server().usr.uExt.chip, 3);
    ASSERT_TRUE(Until([&] { return Count("lobbyOn") > 0; }));
}

// The collect's last step: the daily board is played out and settled, then the gold board offered after it
// is bought in the store, played and settled once.
TEST_F(ShippedLobby, TheLastCollectStepPlaysTheDailyBoardThenABoughtGoldBoardPaysOnce) {
    Lib::GlobalData& g = gd();
    g.usr.uExt.collectStTi = engine::Clock::UnixSeconds() / 1000 - 1;
    g.usr.uExt.collectCnt = 4; // the fifth step of five is the lotto
    g.lotto = Lib::LottoGameInfo{25, 200, 400, Lib::RewardData{0, 100}};
    g.goldLotto = Lib::LottoGameInfo{25, 2000, 4000, Lib::RewardData{0, 1000}};
    Lib::BuyItemInfo lottoItem;
    lottoItem.code = "3gl";
    lottoItem.price = "$2.99";
    lottoItem.boCnt = 7;
    g.sPackBuy.pay = Lib::PaySetting{};
    g.sPackBuy.pay->goldLotto = Lib::BuyItemSetting{{lottoItem}, {lottoItem}};
    g.usr.pf = 0;
    auto* store = dynamic_cast<platform::LocalPurchaseService*>(&platform::PurchaseService::Current());
    ASSERT_NE(store, nullptr);
    platform::StoreProduct product;
    product.id = "3gl";
    store->SetProducts({product});
    g.gameObject()->AddComponent<Lib::BuyButton>();
    (void)server(); // it takes the act event for itself as it comes up: the acts are heard after it
    std::vector<int> acts;
    Lib::EventBag::AddListening(Lib::EnumEvent::EvNet_Send, [&acts, this] { acts.push_back(gd().actID); });
    Open();
    ASSERT_TRUE(Until([&] { return Count("lobbyOn") > 0; }));
    // Every cell in its order, until the board shows its result; then the result is closed.
    const auto playOut = [&](const std::string& board) {
        for (int cell = 0; cell < 25 && !Shows(board + "/Result"); ++cell) {
            Tap(board + "/Cells/Cell" + std::to_string(cell));
            e.RunFor(0.2f);
        }
        ASSERT_TRUE(Until([&] { return Shows(board + "/Result"); }));
        e.RunFor(7);
        Tap(board + "/Result/OkButton");
    };
    const std::string daily = std::string(kDaily) + "/DailyLotto", gold = std::string(kDaily) + "/GoldLotto";
    Tap(std::string(kDaily) + "/Collect/LottoIcon");
    ASSERT_TRUE(Shows(daily));
    playOut(daily);
    ASSERT_TRUE(Until([&] { return Shows(gold); }));
    EXPECT_TRUE(Shows(gold + "/Lock"));
    EXPECT_EQ(Find(gold + "/Lock/Buy/Price")->GetComponent<engine::Text>()->text(), "$2.99");
    // Both daily lines and the board's coin bonus, each at level factor 10.
    const std::int64_t afterDaily = server().usr.uInfo.coin;
    EXPECT_EQ(afterDaily, 5000 + (200 + 400 + 100) * 10);
    Tap(gold + "/Lock/Buy");
    ASSERT_TRUE(Until([&] { return !Shows(gold + "/Lock"); }));
    EXPECT_TRUE(g.usr.uExt.ownItem.Contains("cGl"));
    playOut(gold);
    ASSERT_TRUE(Until([&] { return !Shows(gold); }));
    e.RunFor(3);
    EXPECT_EQ(std::count(acts.begin(), acts.end(), Lib::kActBuyMiniGame), 1);
    EXPECT_EQ(std::count(acts.begin(), acts.end(), Lib::kActBoughtMiniGameEnd), 1);
    EXPECT_FALSE(server().usr.uExt.ownItem.Contains("cGl"));
    // Both gold lines x 10, doubled on the first purchase.
    EXPECT_EQ(server().usr.uInfo.coin, afterDaily + (2000 + 4000) * 10 * 2);
    EXPECT_EQ(g.usr.uInfo.coin, server().usr.uInfo.coin);
    EXPECT_EQ(g.usr.uExt.collectCnt, 0); // the cycle starts again
}

TEST_F(ShippedLobby, ARunningSaleShowsTheBarsCountdownInPlaceOfTheBuyButton) {
    Lib::GlobalData& g = gd();
    g.timeOfferUse = true;
    g.timeOffer.keepHour = 2;
    g.usr.uLoc.timeOfferTime = Lib::UtilTime::UnixTiLocal() - 3600 + 90; // an hour and 90 s left
    (void)server();
    Open();
    const std::string b = kBar;
    e.RunFor(1.05f);
    EXPECT_TRUE(Shows(b + "/Sale"));
    EXPECT_FALSE(Shows(b + "/Buy"));
    EXPECT_EQ(Find(b + "/Sale/Time")->GetComponent<engine::Text>()->text(), "01:01"); // hours and minutes
    e.RunFor(90);                                                                     // under the hour
    EXPECT_EQ(Find(b + "/Sale/Time")->GetComponent<engine::Text>()->text(), "59:59"); // then minutes and seconds
    int heard = 0;
    Lib::EventBag::AddListening(Lib::EnumEvent::EvPop_SaleCoin, [&heard] { ++heard; });
    Tap(b + "/Sale");
    e.RunFrames(1);
    EXPECT_EQ(heard, 1);
}

} // namespace
} // namespace Tarvo::LobbyScene
