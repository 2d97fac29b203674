#include <gtest/gtest.h>

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "title_lobby/LobbyFeatureFixture.h"
#include "title_lobby/friends/FriendItem.h"
#include "title_lobby/friends/FriendPopup.h"

namespace Tarvo::LobbyScene {
namespace {

class FriendsList : public testing::LobbyFeatureFixture {
protected:
    FriendPopup& Make() {
        engine::GameObject* go = engine::GameObject::Create("Friends");
        popup = go->AddComponent<FriendPopup>();
        popup->noFriendMessage = engine::GameObject::Create("NoFriend", go);
        // A row template with its texts and portrait.
        engine::GameObject* row = engine::GameObject::Create("Row", go);
        FriendItem* item = row->AddComponent<FriendItem>();
        item->nameText = engine::GameObject::Create("Name", row)->AddComponent<engine::Text>();
        item->levelText = engine::GameObject::Create("Level", row)->AddComponent<engine::Text>();
        item->portlait = engine::GameObject::Create("Portrait", row)->AddComponent<engine::Image>();
        row->SetActive(false);
        popup->friendItemPrefab = row;
        wait = engine::GameObject::Create("Wait");
        gd().waitImage = wait;
        e.RunFrames(1);
        return *popup.get();
    }
    void Friend(const std::string& id, const std::string& name, int level) {
        gd().friends[id] = Lib::FriendData{name, id, level, {}};
    }
    engine::Ref<FriendPopup> popup;
    engine::Ref<engine::GameObject> wait;
};

TEST_F(FriendsList, AnEmptyListShowsOnlyTheMessageAndHidesTheOverlay) {
    FriendPopup& p = Make();
    Lib::EventBag::Invoke(Lib::EnumEvent::EvPop_Friend);
    EXPECT_TRUE(p.noFriendMessage->activeSelf());
    EXPECT_TRUE(p.friends.empty());
    EXPECT_FALSE(wait->activeSelf());
    EXPECT_EQ(gd().PeekPopup(), &p);
}

TEST_F(FriendsList, OpeningTwiceRebuildsTheRowsWithoutDuplicates) {
    Friend("11", "Ann", 12);
    Friend("22", "Bo", 0);
    FriendPopup& p = Make();
    Lib::EventBag::Invoke(Lib::EnumEvent::EvPop_Friend);
    Lib::EventBag::Invoke(Lib::EnumEvent::EvPop_Friend);
    e.RunFrames(1);
    ASSERT_EQ(p.friends.size(), 2u);
    EXPECT_EQ(p.friends[0]->nameText->text(), "Ann");
    EXPECT_EQ(p.friends[0]->levelText->text(), "12");
    EXPECT_FALSE(p.friends[1]->levelText->gameObject()->activeSelf()); // level 0 shows none
    EXPECT_FALSE(p.noFriendMessage->activeSelf());
    EXPECT_EQ(gd().PopupCount(), 1);
}

TEST_F(FriendsList, APortraitArrivingWithinFiveSecondsIsShown) {
    Friend("11", "Ann", 3);
    Friend("22", "Bo", 4);
    FriendPopup& p = Make();
    Lib::EventBag::Invoke(Lib::EnumEvent::EvPop_Friend);
    e.RunFor(2);
    gd().friends["11"].portrait.name = "ann.png";
    e.RunFor(4);
    gd().friends["22"].portrait.name = "bo.png"; // too late for its row
    e.RunFor(1);
    EXPECT_EQ(p.friends[0]->portlait->sprite().name, "ann.png");
    EXPECT_FALSE(p.friends[1]->portlait->sprite().valid());
}

TEST_F(FriendsList, ClosingLeavesTheStack) {
    FriendPopup& p = Make();
    Lib::EventBag::Invoke(Lib::EnumEvent::EvPop_Friend);
    gd().ClosePopup();
    e.RunFor(1.2);
    EXPECT_FALSE(p.gameObject()->activeSelf());
    EXPECT_EQ(gd().PopupCount(), 0);
}

} // namespace
} // namespace Tarvo::LobbyScene
