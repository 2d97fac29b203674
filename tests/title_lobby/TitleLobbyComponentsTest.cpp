#include "title_lobby/TitleLobbyComponents.h"

#include <gtest/gtest.h>

#include "engine/animation/Animator.h"
#include "engine/object/ComponentRegistry.h"
#include "engine/object/SceneLoader.h"
#include "engine/object/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "title_lobby/LobbyFeatureFixture.h"
#include "title_lobby/giftbox/GiftItem.h"
#include "title_lobby/giftbox/GiftPopup.h"
#include "title_lobby/lotto/LottoGame.h"

namespace Tarvo::LobbyScene {
namespace {

class TitleLobbyComponentsTest : public testing::LobbyFeatureFixture {};

TEST_F(TitleLobbyComponentsTest, EveryFeatureComponentIsKnownByItsName) {
    Lib::RegisterTitleLobbyComponents(); // twice is harmless
    for (const char* name :
         {"Attend", "LobbyWheel", "LottoGame", "GiftPopup", "GiftItem", "Bottom", "BottomButton", "UnLockStage",
          "NoChips", "StageDownloadPopup", "SDataDownloadPopup", "FriendPopup", "FriendItem", "Advert"})
        EXPECT_NE(engine::ComponentRegistry::Global().Find(name), nullptr) << name;
}

// The shipped board, played by taps on its cells.
TEST_F(TitleLobbyComponentsTest, TheShippedLottoBoardPlaysByTapsOnItsCells) {
    auto made = engine::SceneLoader::InstantiateResource("LobbyScene/LottoBoard", nullptr);
    ASSERT_TRUE(made) << made.error();
    auto* board = made.value()->GetComponent<LottoGame>();
    ASSERT_NE(board, nullptr);
    ASSERT_EQ(board->buttons.size(), 25u);
    ASSERT_EQ(board->gemStar.size(), 4u);
    ASSERT_EQ(board->sevenStar.size(), 3u);
    board->maxTry = 8;
    board->gemMoney = 4000;
    board->sevenMoney = 3000;
    board->Init();
    EXPECT_EQ(board->maxCoinText->text(), "7,000");
    // Every gem and seven cell, found by the board's own content.
    for (int c = 0; c < 25; ++c)
        if (board->resultTable[static_cast<std::size_t>(c / 5)][static_cast<std::size_t>(c % 5)] != LottoGame::Empty)
            board->buttons[static_cast<std::size_t>(c)]->OnPointerClick({});
    EXPECT_TRUE(board->GemComplete());
    EXPECT_TRUE(board->SevenComplete());
    EXPECT_EQ(board->tryCount, 1);
    EXPECT_EQ(board->triesLeftText->text(), "1");
    e.RunFor(10);
    EXPECT_EQ(board->resultTotalMoney->text(), "7,000");
    EXPECT_TRUE(board->resultPopup->gameObject()->activeSelf());
    EXPECT_TRUE(reports().empty());
}

TEST_F(TitleLobbyComponentsTest, TheShippedPopupTemplatesAreMadeWithTheirParts) {
    for (const char* path :
         {"LobbyScene/GiftPopup", "LobbyScene/UnLockStage", "LobbyScene/NoChips", "LobbyScene/FriendPopup"}) {
        auto made = engine::SceneLoader::InstantiateResource(path, nullptr);
        ASSERT_TRUE(made) << path << ": " << made.error();
    }
    EXPECT_TRUE(reports().empty());
}

// The shipped gift box, collected by a tap on its item's button.
TEST_F(TitleLobbyComponentsTest, TheShippedGiftBoxCollectsByATapOnItsItem) {
    gd().usr.uLoc.gift.push_back(Lib::Gift{4, Lib::GiftInfo{std::string("0"), 3, 7}});
    gd().usr.uExt.chip = 1;
    (void)server();
    auto made = engine::SceneLoader::InstantiateResource("LobbyScene/GiftPopup", nullptr);
    ASSERT_TRUE(made) << made.error();
    auto* popup = made.value()->GetComponent<GiftPopup>();
    ASSERT_NE(popup, nullptr);
    e.RunFrames(1);
    Lib::EventBag::Invoke(Lib::EnumEvent::EvPop_Gift);
    ASSERT_EQ(popup->items.size(), 1u);
    GiftItem* item = popup->items.at(4).get();
    EXPECT_EQ(item->reward->text(), "<sprite index=\"2\">7");
    EXPECT_NE(item->reward.get(), nullptr);
    auto* collect = item->gameObject()->transform()->Find("Collect");
    ASSERT_NE(collect, nullptr);
    collect->gameObject()->GetComponent<engine::Button>()->OnPointerClick({});
    e.RunFrames(4);
    EXPECT_EQ(gd().usr.uExt.chip, 8);
    EXPECT_TRUE(popup->items.empty());
}

} // namespace
} // namespace Tarvo::LobbyScene
