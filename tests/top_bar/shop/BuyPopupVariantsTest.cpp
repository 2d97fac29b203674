#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "top_bar/TopBarFixture.h"
#include "top_bar/top/TopBarBuild.h"

#include "core/settings/CommonSetting.h"
#include "core/settings/ShopSetting.h"
#include "core/text/TextModule.h"
#include "engine/object/Engine.h"
#include "engine/ui/Toggle.h"
#include "top_bar/shop/BuyPopup_d.h"
#include "top_bar/shop/BuyPopup_kr.h"

namespace Tarvo::Lib {
namespace {

using Top::BuyPopup_d;
using Top::BuyPopup_kr;
using Top::testing::MakeText;
using E = EnumEvent;

template <class Shop>
Shop* MakeShop(const char* name) {
    engine::GameObject* go = engine::GameObject::Create(name);
    go->SetActive(false);
    Shop* shop = go->AddComponent<Shop>();
    auto toggle = [&](const char* n) { return engine::GameObject::Create(n, go)->AddComponent<engine::Toggle>(); };
    shop->coinPageButton = toggle("coin");
    shop->boxPageButton = toggle("box");
    shop->boosterPageButton = toggle("boost");
    shop->freePageButton = toggle("free");
    shop->chipPageButton = toggle("chip");
    shop->chipPage = engine::GameObject::Create("chipPage", go);
    shop->ownChipText = MakeText("own", go);
    for (int i = 0; i < 3; ++i) {
        shop->jackpot_chipAmount.push_back(MakeText("chips", go));
        shop->jackpot_coinAmount.push_back(MakeText("coins", go));
    }
    go->SetActive(true);
    return shop;
}

class ShopVariants : public testing::TopBarFixture {
protected:
    ShopVariants() {
        gd().enumSceneState = EnumSceneState::Es_StageScene;
        gd().usr.uInfo.lev = 20;
        gd().common.baseLevel = 1;
        gd().usr.uExt.chip = 50;
        gd().shopSetting.chipChange = {{10, 5000}, {50, 30000}, {2500, 200000}};
        (void)Server();
        e.RunFrames(1);
    }
    void Raise(E ev) {
        sent.clear();
        EventBag::Invoke(ev);
        e.RunFrames(1);
    }
};

TEST_F(ShopVariants, TheChipShopOpensItsBoxPageAfterTheDaysCount) {
    engine::Ref<BuyPopup_d> shop = MakeShop<BuyPopup_d>("ShopD");
    e.RunFrames(1);
    Raise(E::EvPop_BuyBox);
    EXPECT_EQ(Acts(), (std::vector<int>{23200, 23000, 11000})) << "the spin batch once the shop state arrives";
    EXPECT_TRUE(shop->gameObject()->activeSelf());
    EXPECT_TRUE(shop->boxPageButton->isOn());
    EXPECT_EQ(shop->ownChipText->text(), "50");
    EXPECT_EQ(shop->jackpot_coinAmount[2]->text(), "4,000K") << "level factor 20, the largest offer's unit";
    EXPECT_EQ(shop->jackpot_chipAmount[0]->text(), "<sprite index=0>10");
    EXPECT_EQ(shop->jackpot_chipAmount[2]->text(), "<sprite index=0>2,500");
}

TEST_F(ShopVariants, TheChipShopsCoinPageCountsTheDaysBoxes) {
    MakeShop<BuyPopup_d>("ShopD");
    e.RunFrames(1);
    Raise(E::EvPop_FreeCoin);
    EXPECT_EQ(Acts(), (std::vector<int>{23000, 11000, 23200}));
}

TEST_F(ShopVariants, AChipExchangeWithExactlyTheChipsIsSent) {
    engine::Ref<BuyPopup_d> shop = MakeShop<BuyPopup_d>("ShopD");
    Watch(E::EvPop_NoChip);
    sent.clear();
    shop->BuyChip(1); // 50 chips of 50
    e.RunFrames(1);
    EXPECT_EQ(Acts(), std::vector<int>{23400});
    EXPECT_TRUE(raised.empty());
    sent.clear();
    shop->BuyChip(2); // 2,500 of what is left
    e.RunFrames(1);
    EXPECT_TRUE(sent.empty());
    EXPECT_EQ(raised, std::vector<E>{E::EvPop_NoChip});
}

TEST_F(ShopVariants, TheSmallShopHearsOnlyItsOwnEvents) {
    engine::Ref<BuyPopup_kr> shop = MakeShop<BuyPopup_kr>("ShopKr");
    e.RunFrames(1);
    Raise(E::EvPop_BuyBox);
    EXPECT_TRUE(sent.empty());
    EXPECT_FALSE(shop->gameObject()->activeSelf());
    Raise(E::EvPop_FreeCoin);
    EXPECT_EQ(Acts(), (std::vector<int>{11000, 23000}));
    EXPECT_TRUE(shop->gameObject()->activeSelf());
    EXPECT_TRUE(shop->coinPageButton->isOn());
    EXPECT_EQ(shop->jackpot_chipAmount[2]->text(), "2,500") << "no chip sign here";
    EventBag::Invoke(E::EvBuy_Coin);
    EventBag::Invoke(E::EvBuy_LuckyBox);
    e.RunFor(1.5);
    EXPECT_TRUE(shop->gameObject()->activeSelf()) << "a coin or box reply does not close it";
}

TEST_F(ShopVariants, ABoostBoughtInTheSmallShopPausesTheStageAndClosesWithoutSound) {
    engine::Ref<BuyPopup_kr> shop = MakeShop<BuyPopup_kr>("ShopKr");
    e.RunFrames(1);
    Raise(E::EvPop_BuyBooster);
    ASSERT_TRUE(shop->gameObject()->activeSelf());
    for (E ev : {E::EvPlay_Pause, E::EvPlay_PlayOff, E::EvPop_BoostNoti, E::EvSn_Resume}) Watch(ev);
    EventBag::Invoke(E::EvBuy_Booster);
    EXPECT_EQ(raised, (std::vector<E>{E::EvPlay_Pause, E::EvPlay_PlayOff}));
    EXPECT_TRUE(shop->soundResume) << "back to true once the close has taken it";
    e.RunFor(1.2);
    EXPECT_FALSE(shop->gameObject()->activeSelf());
    EXPECT_EQ(std::count(raised.begin(), raised.end(), E::EvPop_BoostNoti), 1);
    EXPECT_EQ(std::count(raised.begin(), raised.end(), E::EvSn_Resume), 0) << "the stage's sound stays down";
}

TEST_F(ShopVariants, TheSmallShopsBuyBeforeTheStoreIsUpSaysSo) {
    engine::Ref<BuyPopup_kr> shop = MakeShop<BuyPopup_kr>("ShopKr");
    e.RunFrames(1);
    Raise(E::EvPop_BuyCoin);
    store->ready = false;
    Watch(E::EvPop_ErrorStop);
    shop->OnClick_Buy();
    e.RunFor(1.2);
    EXPECT_EQ(raised, std::vector<E>{E::EvPop_ErrorStop});
    EXPECT_EQ(gd().commonPopupString, TextModule::KeyString::downloadfail_net);
    EXPECT_FALSE(shop->gameObject()->activeSelf());
}

} // namespace
} // namespace Tarvo::Lib
