#include "title_lobby/TitleLobbyComponents.h"

#include <gtest/gtest.h>

#include "engine/animation/Animator.h"
#include "engine/object/ComponentRegistry.h"
#include "engine/object/SceneLoader.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "title_lobby/LobbyFeatureFixture.h"
#include "title_lobby/lotto/LottoGame.h"

namespace Tarvo::LobbyScene {
namespace {

class TitleLobbyComponentsTest : public testing::LobbyFeatureFixture {};

TEST_F(TitleLobbyComponentsTest, EveryFeatureComponentIsKnownByItsName) {
    RegisterTitleLobbyComponents(); // twice is harmless
    for (const char* name : {"Attend", "LobbyWheel", "LottoGame", "GiftPopup", "GiftItem", "Bottom", "BottomButton",
                             "UnLockStage", "NoChips", "FriendPopup", "FriendItem", "Advert"})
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

} // namespace
} // namespace Tarvo::LobbyScene
