#include "stage_v2/cycle/jackpot_time/JackpotBid.h"

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "core/events/EventBag.h"
#include "core/records/stage/JackpotTimeData.h"
#include "core/store/GlobalData.h"
#include "engine/animation/Animator.h"
#include "engine/base/Clock.h"
#include "engine/object/Engine.h"
#include "engine/object/GameObject.h"
#include "engine/ui/Image.h"
#include "stage_v2/data/StageHubFixture.h"
#include "support/GameWebServer.h"

namespace Tarvo::StageScene_v2::Play {
namespace {

using Lib::EnumEvent;

// The graph, standing in for the Facebook platform: records the queries and answers at once.
class GraphDouble : public platform::FacebookService {
public:
    std::vector<std::string> queries;
    platform::FacebookResult answer;
    bool IsInitialized() const override { return true; }
    void Init(std::function<void()>, std::function<void(bool)>) override {}
    void ActivateApp() override {}
    bool IsLoggedIn() const override { return true; }
    void LogInWithReadPermissions(const std::vector<std::string>&, Callback) override {}
    std::optional<platform::FacebookAccessToken> CurrentAccessToken() const override { return std::nullopt; }
    void SetCurrentAccessToken(std::optional<platform::FacebookAccessToken>) override {}
    void RefreshCurrentAccessToken(Callback) override {}
    void LogOut() override {}
    void Api(const std::string& query, Callback done) override {
        queries.push_back(query);
        done(answer);
    }
};

engine::Sprite Face(std::string name) {
    engine::Sprite s;
    s.name = std::move(name);
    return s;
}

class JackpotBidPopup : public testing::StageHubFixture {
protected:
    JackpotBidPopup() {
        auto graph = std::make_unique<GraphDouble>();
        fb = graph.get();
        platform::FacebookService::SetCurrent(std::move(graph));
        gd().selectSNo = 100;
        gd().usr.uInfo.uid = 77;
        gd().usr.uExt.chip = 120;
        gd().defaultPortrait = Face("default");
        gd().userPortrait = Face("me");
        gd().topState = Lib::EnumTopState::Es_None;
        sd->jackpotTopChip = 100;
        sd->jackpotTimeAmount = 5000000;
        Lib::EventBag::AddListening(EnumEvent::EvNet_Send, [this] { acts.push_back(gd().actID); });
    }
    ~JackpotBidPopup() override { platform::FacebookService::SetCurrent(nullptr); }

    void Period(int rClass, std::int64_t secondsLeft) {
        sd->stageClassLevel = rClass;
        gd().jackpotTimeStages[std::to_string(100) + ":" + std::to_string(rClass)] = Lib::JackpotTimeData{
            100, rClass, 40, 5000000, engine::Clock::UnixSeconds() + secondsLeft};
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
        auto* help = engine::GameObject::Create("help");
        bid->helpPopup = help->AddComponent<engine::Animator>();
        bid->helpPopupClose = help->AddComponent<engine::Button>();
        help->SetActive(false);
        bid->darkBack = engine::GameObject::Create("dark");
        bid->darkBack->SetActive(false);
        go->SetActive(true);
        e.RunFrames(1); // the popup hides itself on its first frame
        return bid;
    }
    void Open() {
        Lib::EventBag::Invoke(EnumEvent::EvJp_BidPopup);
        e.RunFrames(2);
    }
    [[nodiscard]] int Sent(int act) const { return static_cast<int>(std::count(acts.begin(), acts.end(), act)); }

    GraphDouble* fb = nullptr;
    JackpotBid* bid = nullptr;
    std::vector<int> acts;
};

TEST_F(JackpotBidPopup, ReturningFromTheBackgroundReReadsTheClock) {
    Period(0, 126);
    Make();
    Open();
    EXPECT_EQ(bid->lefttime, 125);
    e.SetPaused(true);
    engine::Clock::SetUtcMs(engine::Clock::UtcNowMs() + 60'000); // a minute away
    e.SetPaused(false);
    EXPECT_EQ(bid->lefttime, 66);
    e.RunFor(1.0);
    EXPECT_EQ(bid->timeLeftText->text(), "1:05");
}

TEST_F(JackpotBidPopup, StepButtonsStartOneStepHigherPerRoomClass) {
    struct Row {
        int rClass;
        std::vector<int> values;
        std::vector<std::string> faces;
    } rows[] = {{0, {1, 5, 10, 50}, {"1", "5", "10", "50"}}, {2, {10, 50, 100, 500}, {"10", "50", "100", "500"}}};
    Make();
    for (const auto& row : rows) {
        Period(row.rClass, 126);
        gd().topState = Lib::EnumTopState::Es_None;
        Open();
        EXPECT_EQ(bid->bidButtonValues, row.values) << row.rClass;
        std::vector<std::string> faces;
        for (auto& f : bid->betAmountText) faces.push_back(f->sprite().name);
        EXPECT_EQ(faces, row.faces) << row.rClass;
        bid->Click_Close();
        e.RunFor(1.1);
    }
}

TEST_F(JackpotBidPopup, ABidStartsAtTheTopBidAndNeverPassesTheChipsOwned) {
    Period(0, 126);
    Make();
    Open();
    EXPECT_EQ(bid->betMoneyText->text(), "100");
    EXPECT_FALSE(bid->SendBidButton->interactable());
    bid->Click_Bid(2); // 10
    EXPECT_TRUE(bid->SendBidButton->interactable());
    bid->Click_Bid(2);
    EXPECT_EQ(sd->jackpotBetCount, 120);
    bid->Click_Bid(0); // 1 more than the 120 chips owned: refused
    EXPECT_EQ(sd->jackpotBetCount, 120);
    EXPECT_EQ(bid->betMoneyText->text(), "120");
    EXPECT_TRUE(bid->SendBidButton->interactable());
    bid->Click_Bid(9); // no such button
    EXPECT_EQ(sd->jackpotBetCount, 120);

    acts.clear();
    bid->Click_SendBid();
    EXPECT_FALSE(bid->SendBidButton->interactable());
    EXPECT_TRUE(acts.empty()); // one frame later
    e.RunFrames(2);
    EXPECT_EQ(Sent(JackpotBid::kAct17100), 1);
    bid->Click_Clear();
    EXPECT_EQ(sd->jackpotBetCount, 100);
    bid->Click_GiveUp();
    e.RunFrames(2);
    EXPECT_EQ(sd->jackpotBetCount, 0);
    EXPECT_EQ(Sent(JackpotBid::kAct17400), 1);
}

TEST_F(JackpotBidPopup, OpeningShowsThePeriodAndAsksForItsStandingsNextFrame) {
    Period(0, 126);
    Make();
    Lib::EventBag::Invoke(EnumEvent::EvJp_BidPopup);
    EXPECT_TRUE(bid->gameObject()->activeSelf());
    EXPECT_TRUE(bid->darkBack->activeSelf());
    EXPECT_EQ(gd().PeekPopup(), bid);
    EXPECT_EQ(Sent(JackpotBid::kAct17300), 0);
    e.RunFrames(2);
    EXPECT_EQ(Sent(JackpotBid::kAct17300), 1);
    EXPECT_EQ(bid->jackpotCoin->text(), "5000000");
    EXPECT_EQ(bid->ownChipText->text(), "120");
    EXPECT_EQ(bid->myPortlait->sprite().name, "me");
    EXPECT_EQ(bid->timeLeftText->text(), "2:05"); // a second is taken off before the first display
    e.RunFor(1.0);
    EXPECT_EQ(bid->timeLeftText->text(), "2:04");
}

TEST_F(JackpotBidPopup, AnHourLongPeriodKeepsItsMinutes) {
    Period(0, 65 * 60);
    Make();
    Open();
    EXPECT_EQ(bid->timeLeftText->text(), "64:59");
    Lib::EventBag::Invoke(EnumEvent::EvJp_JpTimeEnd);
    EXPECT_EQ(bid->timeLeftText->text(), "00:00");
    EXPECT_TRUE(bid->gameObject()->activeSelf()); // the popup stays open
}

TEST_F(JackpotBidPopup, WithoutAPeriodOrWithAPopupOpenNothingOpens) {
    Make();
    Open();
    EXPECT_FALSE(bid->gameObject()->activeSelf());
    EXPECT_FALSE(Lib::HasFlag(gd().topState, Lib::EnumTopState::Es_Popup));
    Period(0, 60);
    gd().topState |= Lib::EnumTopState::Es_Popup;
    Open();
    EXPECT_FALSE(bid->gameObject()->activeSelf());
}

TEST_F(JackpotBidPopup, TheRankTurnsTheGiveUpOnAndOffOnce) {
    Period(0, 60);
    Make();
    Open();
    EXPECT_EQ(bid->myRankText->text(), "-");
    EXPECT_FALSE(bid->playerRank);
    sd->jackpotRank = 2;
    Lib::EventBag::Invoke(EnumEvent::EvJp_JpTimeUpdate);
    EXPECT_EQ(bid->myRankText->text(), "2");
    EXPECT_TRUE(bid->playerRank);
    EXPECT_TRUE(bid->giveUpButton->interactable());
    sd->jackpotRank = 0;
    Lib::EventBag::Invoke(EnumEvent::EvJp_JpTimeUpdate);
    EXPECT_EQ(bid->myRankText->text(), "-");
    EXPECT_FALSE(bid->playerRank);
    EXPECT_FALSE(bid->giveUpButton->interactable());
}

TEST_F(JackpotBidPopup, SendingAfterThePeriodRanOutDoesNothing) {
    Period(0, 1);
    Make();
    Open();
    e.RunFor(1.5);
    bid->Click_Bid(2);
    acts.clear();
    bid->Click_SendBid();
    e.RunFrames(2);
    EXPECT_TRUE(acts.empty());
}

TEST_F(JackpotBidPopup, ClosingIsRefusedWhileTheHelpIsOpen) {
    Period(0, 60);
    Make();
    Open();
    gd().topState &= ~Lib::EnumTopState::Es_Popup; // the help opens only while no popup is open
    bid->Click_Help();
    EXPECT_TRUE(bid->helppopupActive);
    bid->Click_Close();
    e.RunFor(1.1);
    EXPECT_TRUE(bid->gameObject()->activeSelf());
    bid->CloseJackpotHelpPopup();
    e.RunFor(1.1);
    EXPECT_FALSE(bid->helppopupActive);
    EXPECT_FALSE(bid->helpPopup->gameObject()->activeSelf());
    bid->Click_Close();
    e.RunFor(1.1);
    EXPECT_FALSE(bid->gameObject()->activeSelf());
    EXPECT_FALSE(bid->darkBack->activeSelf());
    EXPECT_EQ(gd().PeekPopup(), nullptr);
}

TEST_F(JackpotBidPopup, OnlyABoundedRunOfDigitsReachesTheGraph) {
    const std::pair<std::string, bool> rows[] = {
        {"123456789", true},
        {"12345678901234567890", true},
        {"12345678", false},
        {"123456789012345678901", false},
        {"1234567890/../me", false},
        {"12345%2F6789", false},
        {"", false},
        {"１２３４５６７８９", false},
    };
    for (const auto& [id, ok] : rows) EXPECT_EQ(JackpotBid::PicturePath(id).has_value(), ok) << id;
    EXPECT_EQ(*JackpotBid::PicturePath("123456789"), "/123456789/picture?type=large");

    Period(0, 60);
    Make();
    sd->jackpotTopFbId = "99999/../../me";
    Open();
    EXPECT_TRUE(fb->queries.empty());
    EXPECT_EQ(bid->topPortlait->sprite().name, "default");
    bid->Click_Close();
    e.RunFor(1.1);
    sd->jackpotTopFbId = "1000123456789";
    gd().topState = Lib::EnumTopState::Es_None;
    Open();
    EXPECT_EQ(fb->queries, (std::vector<std::string>{"/1000123456789/picture?type=large"}));
}

TEST_F(JackpotBidPopup, TheTopPortraitIsTheOwnOneWhenThePlayerLeads) {
    Period(0, 60);
    Make();
    sd->jackpotTopUid = "77";
    sd->jackpotTopFbId = "1000123456789";
    Open();
    EXPECT_EQ(bid->topPortlait->sprite().name, "me");
    EXPECT_TRUE(fb->queries.empty());
}

TEST_F(JackpotBidPopup, APictureIsFetchedOverHttpsOnlyAndShownOnlyWhenItDecodes) {
    const std::pair<std::string, bool> rows[] = {
        {"https://graph.example/p.jpg", true},
        {"HTTPS://graph.example/p.jpg", true},
        {"http://graph.example/p.jpg", false},
        {"file:///etc/passwd", false},
        {"https:///p.jpg", false},
        {"javascript:alert(1)", false},
    };
    for (const auto& [url, ok] : rows) EXPECT_EQ(JackpotBid::PictureUrlAllowed(url), ok) << url;

    testsupport::GameWebServer server;
    server.Handle("/p.png", [](const testsupport::WebRequest&) {
        testsupport::WebReply r;
        r.body = "x";
        return r;
    });
    Period(0, 60);
    Make();
    Open();
    bid->topPortlait->SetSprite(Face("before"));
    platform::FacebookResult reply;
    reply.dictionary = {{"picture", {{"data", {{"is_silhouette", false}, {"url", server.Url("/p.png")}}}}}};
    bid->SetPortlait(reply);
    for (int i = 0; i < 20; ++i) {
        e.RunFrames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_TRUE(server.Requests().empty()); // plain http is never fetched
    EXPECT_EQ(bid->topPortlait->sprite().name, "before");
    EXPECT_FALSE(bid->ShowPictureBytes("<html>not a picture</html>"));
    EXPECT_EQ(bid->topPortlait->sprite().name, "before");
    const std::string png(
        "\x89\x50\x4e\x47\x0d\x0a\x1a\x0a\x00\x00\x00\x0d\x49\x48\x44\x52\x00\x00\x00\x01\x00\x00\x00\x01\x08\x06\x00"
        "\x00\x00\x1f\x15\xc4\x89\x00\x00\x00\x0d\x49\x44\x41\x54\x78\xda\x63\x64\x60\xf8\x5f\x0f\x00\x02\x87\x01\x80"
        "\xeb\x47\xba\x92\x00\x00\x00\x00\x49\x45\x4e\x44\xae\x42\x60\x82",
        70); // a 1 x 1 picture
    EXPECT_TRUE(bid->ShowPictureBytes(png));
    EXPECT_EQ(bid->topPortlait->sprite().name, "jackpotTopPortrait");

    reply.dictionary = {{"picture", {{"data", {{"is_silhouette", true}, {"url", "https://x/p.png"}}}}}};
    bid->SetPortlait(reply);
    EXPECT_EQ(bid->topPortlait->sprite().name, "default");
}

} // namespace
} // namespace Tarvo::StageScene_v2::Play
