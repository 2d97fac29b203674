#include "stage_v1/cycle/jackpot_time/JackpotBid.h"

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/events/EventBag.h"
#include "core/json/JsonText.h"
#include "core/records/stage/JackpotTimeData.h"
#include "core/store/GlobalDataFixture.h"
#include "engine/animation/Animator.h"
#include "engine/base/Clock.h"
#include "engine/object/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "stage_v1/data/StageSceneData.h"

namespace Tarvo::StageScene::Play {
namespace {

using Lib::EnumEvent;

engine::Sprite Face(std::string name) {
    engine::Sprite s;
    s.name = std::move(name);
    return s;
}

// Stage 400, room class 0: a player with 120 chips on top of the bids himself, a top bid of 100.
class JackpotBidV1 : public Lib::testing::GlobalDataFixture {
protected:
    JackpotBidV1() {
        gd().selectSNo = 400;
        gd().usr.uInfo.uid = 77;
        gd().usr.uExt.chip = 120;
        gd().userPortrait = Face("me");
        gd().defaultPortrait = Face("default");
        gd().facebookName = "Player";
        sd = engine::GameObject::Create("StageSceneData")->AddComponent<StageSceneData>();
        sd->gameId = 400;
        sd->jackpotTopChip = 100;
        sd->jackpotTopUid = "77";
        sd->jackpotTimeAmount = 5000000;
        Lib::EventBag::AddListening(EnumEvent::EvNet_Send, [this] { acts.push_back(gd().actID); });
    }
    void Period(std::int64_t secondsLeft) {
        gd().jackpotTimeStages["400:0"] = Lib::JackpotTimeData{400, 0, 40, 5000000,
                                                               engine::Clock::UnixSeconds() + secondsLeft};
    }
    JackpotBid* Make() {
        auto* go = engine::GameObject::Create("jackpotBid");
        go->SetActive(false);
        bid = go->AddComponent<JackpotBid>();
        auto text = [go](const char* name) {
            return engine::Ref<engine::Text>(engine::GameObject::Create(name, go)->AddComponent<engine::Text>());
        };
        bid->jackpotCoin = text("coin");
        bid->topName = text("topName");
        bid->topBet = text("topBet");
        bid->myBetText = text("myBet");
        bid->ownChipText = text("own");
        bid->betMoneyText = text("betMoney");
        bid->timeLeftText = text("timeLeft");
        bid->myRankText = text("rank");
        bid->topPortlait = engine::GameObject::Create("top", go)->AddComponent<engine::Image>();
        bid->myPortlait = engine::GameObject::Create("mine", go)->AddComponent<engine::Image>();
        for (int i = 0; i < 4; ++i)
            bid->betAmountText.emplace_back(engine::GameObject::Create("step", go)->AddComponent<engine::Image>());
        for (const char* f : {"1", "5", "10", "50", "100", "500"}) bid->betAmountSprites.push_back(Face(f));
        bid->SendBidButton = engine::GameObject::Create("send", go)->AddComponent<engine::Button>();
        bid->giveUpButton = engine::GameObject::Create("giveUp", go)->AddComponent<engine::Button>();
        bid->darkBack = engine::GameObject::Create("dark");
        go->SetActive(true);
        e.RunFrames(1);
        return bid;
    }
    void Open() {
        Lib::EventBag::Invoke(EnumEvent::EvJp_BidPopup);
        e.RunFrames(2);
    }
    [[nodiscard]] int Sent(int act) const { return static_cast<int>(std::count(acts.begin(), acts.end(), act)); }

    StageSceneData* sd = nullptr;
    JackpotBid* bid = nullptr;
    std::vector<int> acts;
};

TEST_F(JackpotBidV1, TheWindowStaysClosedUntilOpened) {
    Period(126);
    Make();
    EXPECT_FALSE(bid->gameObject()->activeSelf());
    EXPECT_TRUE(acts.empty());
}

// A bid step adds only while the chips cover the total, and the send button is enabled only above
// the top bid.
TEST_F(JackpotBidV1, BidsStayWithinTheChipsAndAboveTheTopBid) {
    Period(126);
    Make();
    Open();
    EXPECT_EQ(bid->myPortlait->sprite().name, "me");
    EXPECT_EQ(bid->topPortlait->sprite().name, "me") << "the player is on top";
    EXPECT_EQ(sd->jackpotBetCount, 100);
    EXPECT_FALSE(bid->SendBidButton->interactable());
    sd->jackpotTopChip = 115;
    bid->Click_Clear();
    bid->Click_Bid(1); // 5: 120, covered and above 115
    EXPECT_EQ(sd->jackpotBetCount, 120);
    EXPECT_TRUE(bid->SendBidButton->interactable());
    bid->Click_Bid(0); // 121 > 120 chips: taken back
    EXPECT_EQ(sd->jackpotBetCount, 120);
    EXPECT_EQ(bid->betMoneyText->text(), "120");
    sd->jackpotTopChip = 120;
    bid->Click_Clear();
    EXPECT_FALSE(bid->SendBidButton->interactable()) << "equal to the top bid: not a higher bid";
}

// An event whose end has passed opens with "00:00" and sends no bid.
TEST_F(JackpotBidV1, AnEndedEventOpensAtZeroAndSendsNoBid) {
    Period(-30);
    Make();
    Open();
    EXPECT_EQ(bid->lefttime, 0);
    EXPECT_EQ(bid->timeLeftText->text(), "00:00");
    acts.clear();
    bid->Click_SendBid();
    e.RunFrames(2);
    EXPECT_EQ(Sent(Lib::kActJackpotBid), 0);
}

// The graph's reply for the top bidder's picture never renames the player.
TEST_F(JackpotBidV1, TheTopBiddersReplyKeepsThePlayersName) {
    Period(126);
    Make();
    Open();
    platform::FacebookResult reply;
    reply.dictionary = Lib::JsonText::Parse(
        R"({"name":"Top Bidder","picture":{"data":{"is_silhouette":true,"url":"https://x"}}})");
    bid->SetPortlait(reply);
    EXPECT_EQ(gd().facebookName, "Player");
    EXPECT_EQ(bid->topPortlait->sprite().name, "default");
}

} // namespace
} // namespace Tarvo::StageScene::Play
