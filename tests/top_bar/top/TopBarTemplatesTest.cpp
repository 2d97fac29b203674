#include "top_bar/top/TopBarTemplates.h"

#include <gtest/gtest.h>

#include "top_bar/TopBarFixture.h"

#include "core/settings/VipSetting.h"
#include "engine/EngineComponents.h"
#include "engine/animation/Animator.h"
#include "engine/object/Engine.h"
#include "engine/object/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "top_bar/account/LoginSelect.h"
#include "top_bar/missions/MissionNew.h"
#include "top_bar/notices/TopBarNotices.h"
#include "top_bar/offers/BoostChance.h"
#include "top_bar/offers/Popup_CoinNow.h"
#include "top_bar/offers/TimeOffer.h"
#include "top_bar/profile/Profile.h"
#include "top_bar/rateus/RateUs.h"
#include "top_bar/settings/Settings.h"
#include "top_bar/shop/BuyItem.h"
#include "top_bar/shop/BuyPopup.h"
#include "top_bar/top/ITopBarNotices.h"
#include "top_bar/top/UITop.h"

namespace Tarvo::Lib {
namespace {

using namespace Top;

class TopBarTemplatesTest : public testing::TopBarFixture {
protected:
    TopBarTemplatesTest() {
        engine::RegisterEngineComponents();
        canvas = engine::GameObject::Create("Canvas");
        gd().enumSceneState = EnumSceneState::Es_LobbyScene;
    }
    engine::GameObject* canvas = nullptr;
};

TEST_F(TopBarTemplatesTest, TheBarComesWithItsLook) {
    gd().usr.uInfo.coin = 1234;
    gd().topCoin = 1234;
    gd().usr.uInfo.nExp = 1000; // a requirement of 0 is reported as a division by zero
    gd().vip.exp = {100};
    UITop* bar = TopBarTemplates::MakeTopBar(canvas);
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(reports().empty()) << (reports().empty() ? "" : reports().front());
    EXPECT_EQ(gd().topObject.get(), bar->gameObject());
    ASSERT_TRUE(bar->txtMoney);
    EXPECT_EQ(bar->txtMoney->text(), "1,234");
    EXPECT_TRUE(bar->panLevelUp && bar->stageExit && bar->jackpotChipPopup && bar->optionButton);
    EXPECT_TRUE(bar->levelupPopup.closeButton) << "the level-up panel's first button closes it";
    EXPECT_TRUE(bar->stageExitPopup.closeButton);
    // The bar hands the notices' events to the notice part on its own object, found by its interface.
    engine::Component* notices = bar->gameObject()->GetComponent<TopBarNotices>();
    ASSERT_NE(notices, nullptr);
    EXPECT_NE(dynamic_cast<ITopBarNotices*>(notices), nullptr);
}

TEST_F(TopBarTemplatesTest, TheRunLongPopupsComeWithTheirLooksAndWaitHidden) {
    const TopBarTemplates::Popups p = TopBarTemplates::MakePopups(canvas);
    const TopBarTemplates::BoosterPopups b = TopBarTemplates::MakeBoosterPopups(canvas);
    e.RunFrames(1); // the ones that hide as the scene starts
    EXPECT_TRUE(reports().empty()) << (reports().empty() ? "" : reports().front());
    ASSERT_TRUE(p.mission && p.rateUs && p.settings && p.coinNow && p.timeOffer && p.loginSelect);
    ASSERT_TRUE(b.offer && b.notice);
    EXPECT_TRUE(p.mission->gaugeText && p.mission->page1ItemPrefab) << "the mission popup's own look";
    EXPECT_TRUE(p.coinNow->surePopup && p.coinNow->noMoneyPopup);
    for (const engine::Component* c : std::vector<const engine::Component*>{
             p.mission, p.rateUs, p.settings, p.coinNow, p.timeOffer, p.loginSelect, b.offer, b.notice}) {
        EXPECT_EQ(c->gameObject()->root(), canvas);
        EXPECT_FALSE(c->gameObject()->activeInHierarchy()) << c->gameObject()->name();
    }
}

TEST_F(TopBarTemplatesTest, TheShopComesWithItsPagesAndEntries) {
    BuyPopup* shop = TopBarTemplates::MakeShop(canvas);
    ASSERT_NE(shop, nullptr);
    EXPECT_TRUE(reports().empty()) << (reports().empty() ? "" : reports().front());
    ASSERT_EQ(shop->buyItems.size(), 6u);
    for (const auto& item : shop->buyItems) EXPECT_TRUE(item);
    EXPECT_EQ(shop->boosterItems[0]->type, EnumBuyItemType::Booster);
    EXPECT_EQ(shop->moneyBack.size(), 5u);
    EXPECT_TRUE(shop->coinPageButton && shop->freeCoinButton && shop->buyBoxButton);
    e.RunFrames(1);
    EXPECT_FALSE(shop->gameObject()->activeSelf()) << "hidden until opened";
}

TEST_F(TopBarTemplatesTest, TheProfileComesWithItsPagesAndChooser) {
    Profile* p = TopBarTemplates::MakeProfile(canvas);
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(reports().empty()) << (reports().empty() ? "" : reports().front());
    EXPECT_TRUE(p->stageItemTemplate && p->inputField && p->defaultPortrait && p->portraitCloseButton);
    EXPECT_EQ(p->currentLevelBonusText.size(), 5u);
}

TEST_F(TopBarTemplatesTest, AMissingTemplateIsReportedAndTheComponentStillMade) {
    UITop* bar = TopBarTemplates::MakeTopBar(canvas, "Common/TopBar/Nothing");
    ASSERT_NE(bar, nullptr);
    EXPECT_FALSE(reports().empty());
}

} // namespace
} // namespace Tarvo::Lib
