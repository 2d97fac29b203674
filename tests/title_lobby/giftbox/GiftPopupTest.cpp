#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "core/base/UtilEnum.h"
#include "core/settings/CommonSetting.h"
#include "engine/base/Settings.h"
#include "engine/object/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "server_link/web/Crypt.h"
#include "title_lobby/LobbyFeatureFixture.h"
#include "title_lobby/giftbox/GiftItem.h"
#include "title_lobby/giftbox/GiftPopup.h"

namespace Tarvo::LobbyScene {
namespace {

nlohmann::ordered_json Reply(const std::vector<std::int64_t>& ids) {
    nlohmann::ordered_json gifts = nlohmann::ordered_json::array();
    for (std::int64_t id : ids) gifts.push_back({{"gid", id}, {"json", {{"fbId", "0"}, {"type", 0}, {"amount", 100}}}});
    return {{"result", true}, {"data", {{"gift", gifts}}}, {"act", 0}, {"srv", "a"}};
}

TEST(GiftRules, OnlyGiftsNewerThanTheLastSeenAreTaken) {
    std::int64_t highest = 0;
    const auto fresh = GiftPopup::NewGifts(Reply({7, 9, 12}), 9, highest);
    ASSERT_EQ(fresh.size(), 1u);
    EXPECT_EQ(fresh[0].gid, 12);
    EXPECT_EQ(highest, 12);
    EXPECT_TRUE(GiftPopup::NewGifts(Reply({}), 9, highest).empty());
    EXPECT_EQ(highest, 9);
}

TEST(GiftRules, RewardTextsNameTheSpriteOfTheKind) {
    struct Case {
        int type;
        const char* text;
    };
    const Case cases[] = {{0, "<sprite index=\"0\">3,000"},
                          {1, "<sprite index=\"1\">3,000"},
                          {2, "<sprite index=\"1\">3,000"},
                          {3, "<sprite index=\"2\">3,000"},
                          {4, "<sprite index=\"3\">3,000"}};
    for (const Case& c : cases) EXPECT_EQ(GiftItem::RewardText(c.type, 3000), c.text) << c.type;
    EXPECT_EQ(GiftItem::GameMessage("KO"), "루모라게임즈의 선물입니다.");
    EXPECT_EQ(GiftItem::GameMessage("ja"), " ルモラゲームズの贈り物です。");
    EXPECT_EQ(GiftItem::GameMessage("en"), "Lumora Games sent you a Gift.");
    EXPECT_EQ(GiftItem::FriendMessage("ko", "Mina"), "Mina 님의 선물입니다.");
    EXPECT_EQ(GiftItem::FriendMessage("de", "Mina"), "Mina sent you a Gift.");
}

class GiftBox : public testing::LobbyFeatureFixture {
protected:
    GiftBox() {
        gd().usr.uInfo.lev = 30;
        gd().common.baseLevel = 10; // level factor 30
        Hear(Lib::EnumEvent::EvPop_ErrorStop, "error");
        Hear(Lib::EnumEvent::EvBottom_GiftCount, "count");
    }
    GiftPopup& Make() {
        engine::GameObject* go = engine::GameObject::Create("GiftPopup");
        popup = go->AddComponent<GiftPopup>();
        popup->noGiftMessage = engine::GameObject::Create("NoGift", go);
        popup->collectAllButton = engine::GameObject::Create("All", go)->AddComponent<engine::Button>();
        return *popup.get();
    }
    void Give(std::int64_t gid, int type, int amount, std::string fbId = "0") {
        Lib::Gift g{gid, Lib::GiftInfo{fbId, type, amount}};
        gd().usr.uLoc.gift.push_back(g);
    }
    engine::Ref<GiftPopup> popup;
};

TEST_F(GiftBox, AGiftCollectedTwicePaysOnce) {
    Give(5, 0, 100);
    Lib::LocalHandler& h = server(); // the server's copy holds the gift too
    GiftPopup& p = Make();
    e.RunFrames(1);
    Lib::EventBag::Invoke(Lib::EnumEvent::EvPop_Gift);
    ASSERT_EQ(p.items.size(), 1u);
    EXPECT_EQ(p.items.at(5)->amount, 3000);
    for (int tap = 0; tap < 2; ++tap) {
        gd().selectedGiftId = 5;
        Lib::EventBag::Invoke(Lib::EnumEvent::EvPop_GiftCollect);
    }
    e.RunFrames(3);
    EXPECT_EQ(h.usr.uInfo.coin, 5000 + 3000);
    EXPECT_EQ(Count("error"), 1); // the second collect was refused
    EXPECT_TRUE(gd().usr.uLoc.gift.empty());
    EXPECT_TRUE(p.items.empty());
    EXPECT_TRUE(p.noGiftMessage->activeSelf());
    EXPECT_FALSE(p.collectAllButton->interactable());
}

TEST_F(GiftBox, AFetchedGiftIsFiledWithTheServerSoItCanBeCollected) {
    gd().usr.uLoc.gid = 9;
    Lib::LocalHandler& h = server();
    GiftPopup& p = Make();
    e.RunFrames(1);
    p.GetListCallback(Reply({7, 9, 12}));
    EXPECT_EQ(gd().usr.uLoc.gid, 12);
    ASSERT_EQ(gd().usr.uLoc.gift.size(), 1u);
    ASSERT_EQ(h.usr.uLoc.gift.size(), 1u);
    EXPECT_EQ(gd().usr.uLoc.gift[0], h.usr.uLoc.gift[0]);
    EXPECT_EQ(gd().giftCount, 1);
    Lib::EventBag::Invoke(Lib::EnumEvent::EvPop_Gift);
    p.ReceiveAll();
    e.RunFrames(3);
    EXPECT_EQ(Count("error"), 0);
    EXPECT_EQ(h.usr.uInfo.coin, 5000 + 3000);
    EXPECT_TRUE(gd().usr.uLoc.gift.empty());
}

TEST_F(GiftBox, AnEmptyReplyChangesNothingButAnnouncesTheCount) {
    Give(3, 1, 50);
    GiftPopup& p = Make();
    e.RunFrames(1);
    p.GetListCallback(Reply({}));
    e.RunFrames(2);
    EXPECT_EQ(gd().usr.uLoc.gift.size(), 1u);
    EXPECT_EQ(gd().giftCount, 1);
    EXPECT_EQ(Count("count"), 1);
}

TEST_F(GiftBox, TheBoxDoesNotOpenOverAnotherPopup) {
    Give(3, 1, 50);
    GiftPopup& p = Make();
    e.RunFrames(1);
    gd().topState = gd().topState | Lib::EnumTopState::Es_Popup;
    Lib::EventBag::Invoke(Lib::EnumEvent::EvPop_Gift);
    EXPECT_TRUE(p.items.empty());
    EXPECT_EQ(gd().PopupCount(), 0);
}

TEST_F(GiftBox, TheOlderHandlersCountBadRepliesAndThenBlockTheFetch) {
    engine::GameObject* wait = engine::GameObject::Create("Wait");
    gd().waitImage = wait;
    GiftPopup& p = Make();
    e.RunFrames(1);
    for (int i = 0; i < 4; ++i) p.GetGiftListCallback("not the game's form");
    EXPECT_EQ(p.failCount, 4);
    Lib::EventBag::Invoke(Lib::EnumEvent::EvNet_GiftList);
    e.RunFrames(2);
    EXPECT_EQ(Count("error"), 1);
    EXPECT_FALSE(wait->activeSelf());
    // A good reply (with its digest) replaces the list for the old initial handler.
    Give(1, 0, 5);
    const std::string json = Reply({}).dump();
    p.InitCallBack_old(json + "@KQ@" + Lib::Crypt::GetMd5Hash(json));
    EXPECT_EQ(p.failCount, 0);
    EXPECT_TRUE(gd().usr.uLoc.gift.empty());
}

TEST_F(GiftBox, TheOlderWebCollectGivesUpAfterThreeFailuresAndKeepsTheGifts) {
    engine::Settings::Set("url_base", "http://127.0.0.1:1/"); // nothing listens there
    gd().usr.uInfo.uid = 77;
    Give(8, 0, 100);
    GiftPopup& p = Make();
    EXPECT_EQ(GiftPopup::ReceiveJson(gd(), {8, 9}), R"({"uid":77,"act":21110,"data":{"idx":[8,9]}})");
    e.RunFrames(1);
    p.StartCoroutine(p.SendReceiveGift({8}));
    // The refusals come back in real time.
    for (int i = 0; i < 500 && p.failCount < 4; ++i) {
        e.RunFrames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    e.RunFor(1);
    EXPECT_EQ(p.failCount, 4);
    EXPECT_EQ(gd().usr.uLoc.gift.size(), 1u);
}

TEST_F(GiftBox, ClosingPutsThePopupBackAndLeavesTheStack) {
    GiftPopup& p = Make();
    p.transform()->SetLocalPosition({900, 0, 0});
    e.RunFrames(1);
    Lib::EventBag::Invoke(Lib::EnumEvent::EvPop_Gift);
    EXPECT_TRUE(p.noGiftMessage->activeSelf());
    EXPECT_EQ(p.transform()->localPosition().x, 0);
    gd().ClosePopup();
    e.RunFor(1.2);
    EXPECT_EQ(p.transform()->localPosition().x, 900);
    EXPECT_EQ(gd().PopupCount(), 0);
    EXPECT_FALSE(Lib::UtilEnum::HasState(gd().topState, Lib::EnumTopState::Es_Popup));
}

} // namespace
} // namespace Tarvo::LobbyScene
