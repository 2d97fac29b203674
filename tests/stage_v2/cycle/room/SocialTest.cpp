#include "stage_v2/cycle/room/Social.h"

#include <chrono>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "core/events/EventBag.h"
#include "core/json/JsonText.h"
#include "core/records/social/SocialPacket.h"
#include "core/settings/SocialSetting.h"
#include "core/store/GlobalData.h"
#include "engine/animation/Animator.h"
#include "engine/base/Clock.h"
#include "engine/base/Settings.h"
#include "engine/object/Engine.h"
#include "engine/object/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "server_link/web/WWWHandler.h"
#include "stage_v2/cycle/room/SocialItem.h"
#include "stage_v2/data/StageHubFixture.h"
#include "support/GameWebServer.h"

namespace Tarvo::StageScene_v2::Play {
namespace {

using Json = nlohmann::ordered_json;
using Lib::EnumEvent;
using testsupport::GameWebServer;
using testsupport::WebRequest;

constexpr const char* kIn = "/us/release/socialin.php";
constexpr const char* kPoll = "/us/release/social.php";
constexpr const char* kOut = "/us/release/socialout.php";

std::string UserText(int uid, const std::string& name, int avatar) {
    return Json{{"uid", uid}, {"uname", name}, {"avatar", avatar}}.dump();
}

Json Net(int ty, Json data) { return Json{{"ty", ty}, {"data", std::move(data)}}.dump(); }

class SocialRoom : public testing::StageHubFixture {
protected:
    SocialRoom() {
        engine::Settings::Set("url_base", server.BaseUrl());
        gd().package = "us";
        gd().usr.uInfo.uid = 20;
        gd().uniq = "dev-1";
        gd().selectSNo = 100;
        gd().rName = "";
        auto& s = gd().socialSetting;
        s.updateTi = 2;
        s.removeTi = 600;
        s.mateRemoveTi = 300;
        s.mateOutTi = 20;
        s.lastSpTi = 10;
        s.socialCnt = 3;
        s.marqueeTi = 1;
        gd().defaultPortrait.name = "default";
        web = engine::GameObject::Create("web")->AddComponent<Lib::WWWHandler>();
        gd().webHandler = web;
        now = engine::Clock::UnixSeconds();
        sd->lastSpinTime = now * 1000;
        // The in-app server's gift act, standing in for it: it settles by clearing the amount.
        Lib::EventBag::AddListening(EnumEvent::EvNet_Send, [this] {
            acts.push_back(gd().actID);
            if (gd().actID == 11500 && settleGifts) sd->coin11500 = 0;
        });
    }

    Social* MakeRoom(int seats = 4) {
        auto* go = engine::GameObject::Create("social");
        go->SetActive(false);
        room = go->AddComponent<Social>();
        for (int i = 0; i < seats; ++i) {
            auto* seatGo = engine::GameObject::Create("seat", go);
            auto* item = seatGo->AddComponent<SocialItem>();
            auto* area = engine::EnsureRectTransform(engine::GameObject::Create("nameArea", seatGo));
            area->SetSizeDelta({100, 20});
            auto* name = engine::GameObject::Create("name", area->gameObject());
            engine::EnsureRectTransform(name)->SetSizeDelta({100, 20});
            item->uName = name->AddComponent<engine::Text>();
            item->portlait = engine::GameObject::Create("portrait", seatGo)->AddComponent<engine::Image>();
            item->coinAni = engine::GameObject::Create("coin", seatGo)->AddComponent<engine::Animator>();
            item->coinAni->gameObject()->SetActive(false);
            room->socials.emplace_back(item);
        }
        go->SetActive(true);
        e.RunFrames(1);
        return room;
    }
    SocialItem* SeatOf(int uid) {
        auto it = room->activeItems.find(uid);
        return it == room->activeItems.end() ? nullptr : it->second.get();
    }
    bool Until(const std::function<bool()>& done, int frames = 3000) {
        for (int i = 0; i < frames; ++i) {
            if (done()) return true;
            e.RunFrames(1);
            std::this_thread::sleep_for(std::chrono::microseconds(500));
        }
        return done();
    }
    // The room entry reply, straight into the room as the web handler hands it on, then the seating.
    void Enter(const Json& rusr) {
        gd().socialString = Json{{"rname", "r-7"}, {"rusr", rusr}}.dump();
        Lib::EventBag::Invoke(EnumEvent::EvSl_UserIn);
        e.RunFor(0.5 * static_cast<double>(rusr.size()) + 0.1);
    }
    void ServePoll(std::function<Json()> reply) {
        std::lock_guard<std::mutex> lock(replyMutex);
        pollReply = std::move(reply);
        server.HandleJson(kPoll, [this](const WebRequest&) {
            std::lock_guard<std::mutex> l(replyMutex);
            return Json{{"result", true}, {"data", pollReply()}};
        });
    }
    [[nodiscard]] size_t Polls() const { return server.RequestsTo(kPoll).size(); }
    [[nodiscard]] Json PollRequest(size_t i) const {
        return Lib::JsonText::Parse(server.RequestsTo(kPoll).at(i).Field("json").value_or("null"));
    }

    GameWebServer server;
    Lib::WWWHandler* web = nullptr;
    Social* room = nullptr;
    std::int64_t now = 0;
    std::vector<int> acts;
    bool settleGifts = true;
    std::mutex replyMutex;
    std::function<Json()> pollReply;
};

TEST_F(SocialRoom, WithoutRoomInformationNothingIsSeatedAndNothingPolls) {
    MakeRoom();
    e.RunFor(3);
    EXPECT_TRUE(room->started);
    EXPECT_TRUE(room->activeItems.empty());
    EXPECT_EQ(Polls(), 0u);
}

TEST_F(SocialRoom, TheRoomEntryFromTheServerSeatsThePlayersAndStartsThePoll) {
    server.HandleJson(kIn, [](const WebRequest&) {
        return Json{{"result", true},
                    {"data", Json{{"rname", "r-7"},
                                  {"rusr", Json{{"5", UserText(5, "Ann", 2)},
                                                {"20", UserText(20, "Me", 1)},
                                                {"30", UserText(30, "Bo", 99)}}}}}};
    });
    ServePoll([] { return Json{{"social", Json::object()}}; });
    MakeRoom();
    Lib::EventBag::Invoke(EnumEvent::EvSl_Start);
    ASSERT_TRUE(Until([&] { return Polls() >= 1; }));
    EXPECT_EQ(gd().rName, "r-7");
    ASSERT_NE(SeatOf(5), nullptr);
    ASSERT_NE(SeatOf(30), nullptr);
    EXPECT_EQ(SeatOf(20), nullptr); // the player has no seat
    EXPECT_EQ(SeatOf(5)->uName->text(), "Ann");
    EXPECT_EQ(SeatOf(5)->portlait->sprite().name, "Common/social/2");
    EXPECT_EQ(SeatOf(30)->portlait->sprite().name, "default"); // not a shipped avatar
    EXPECT_EQ(room->mate, 30);
    EXPECT_EQ(sd->socialCount, 2);
    const Json poll = PollRequest(0);
    EXPECT_EQ(poll.dump(), R"({"uid":20,"rname":"r-7","uniq":"dev-1","mate":30,"del":[]})");
}

TEST_F(SocialRoom, TheMateIsTheNextHigherIdOrElseTheLowest) {
    struct Row {
        int me;
        std::vector<int> others;
        int mate;
    } rows[] = {{20, {5, 12, 30}, 30}, {40, {5, 12, 30}, 5}, {20, {}, 0}};
    for (const auto& row : rows) {
        gd().usr.uInfo.uid = row.me;
        MakeRoom();
        Json rusr = Json::object();
        for (int uid : row.others) rusr[std::to_string(uid)] = UserText(uid, "p", 1);
        Enter(rusr);
        EXPECT_EQ(room->mate, row.mate) << row.me;
        engine::Engine::Get().Destroy(room->gameObject());
        e.RunFrames(1);
    }
}

TEST_F(SocialRoom, APollReplyWithEachKindSeatsFreesAndReplaysOnce) {
    const std::int64_t base = now - 5;
    ServePoll([base] {
        Json act = Json::object();
        for (int k = 0; k < 3; ++k) act[std::to_string(base + k)] = Json{{"wTime", base + k}, {"wSpin", 1}}.dump();
        Json social = Json::object();
        social[std::to_string(base)] = Net(1, Lib::JsonText::Parse(UserText(44, "Cy", 4)));
        social[std::to_string(base + 1)] = Net(0, Json{{"uid", 12}});
        social[std::to_string(base + 2)] = Net(2, Json{{"uid", 30}, {"act", act}});
        return Json{{"social", social}, {"mateTi", base}};
    });
    MakeRoom();
    room->lastTime = now - 60;
    Enter(Json{{"12", UserText(12, "Di", 1)}, {"30", UserText(30, "Bo", 1)}});
    ASSERT_TRUE(Until([&] { return SeatOf(44) != nullptr; }));
    EXPECT_EQ(SeatOf(12), nullptr);
    ASSERT_NE(SeatOf(30), nullptr);
    EXPECT_TRUE(SeatOf(30)->coinAni->gameObject()->activeSelf()); // the third action shows the coin
    EXPECT_EQ(SeatOf(30)->socialCnt, 0);
    EXPECT_EQ(room->lastTime, base + 2);
    EXPECT_EQ(room->mate, 30);
    EXPECT_EQ(sd->socialCount, 2);

    // The same log again: everything is at or below the watermark and nothing is taken twice.
    SeatOf(30)->coinAni->gameObject()->SetActive(false);
    const size_t polls = Polls();
    ASSERT_TRUE(Until([&] { return Polls() > polls; }));
    e.RunFor(0.2);
    EXPECT_FALSE(SeatOf(30)->coinAni->gameObject()->activeSelf());
    EXPECT_EQ(SeatOf(30)->socialCnt, 0);
    EXPECT_EQ(room->lastTime, base + 2);
    EXPECT_EQ(room->activeItems.size(), 2u);
}

TEST_F(SocialRoom, ActivityLongAfterTheLastSpinIsNotReplayedNorRaisesTheWatermark) {
    sd->lastSpinTime = (now - 100) * 1000;
    const std::int64_t start = now - 60;
    ServePoll([this] {
        Json act = Json{{std::to_string(now - 2), Json{{"wTime", now - 2}, {"wSpin", 1}}.dump()}};
        return Json{{"social", Json{{std::to_string(now - 2), Net(2, Json{{"uid", 30}, {"act", act}})}}}};
    });
    MakeRoom();
    room->lastTime = start;
    Enter(Json{{"30", UserText(30, "Bo", 1)}});
    ASSERT_TRUE(Until([&] { return Polls() >= 1; }));
    e.RunFor(0.2);
    EXPECT_EQ(SeatOf(30)->socialCnt, 0);
    EXPECT_EQ(room->lastTime, start);
}

TEST_F(SocialRoom, OldEntriesAreListedForDeletionWithTheNextPoll) {
    ServePoll([this] {
        Json social = Json::object();
        social[std::to_string(now - 400)] = Net(1, Lib::JsonText::Parse(UserText(30, "Bo", 1))); // the mate's, old
        social[std::to_string(now - 350)] = Net(1, Lib::JsonText::Parse(UserText(7, "Ed", 1)));  // another's, old
        social[std::to_string(now - 100)] = Net(0, Json{{"uid", 20}});                           // the player's, recent
        return Json{{"social", social}};
    });
    MakeRoom();
    Enter(Json{{"30", UserText(30, "Bo", 1)}});
    ASSERT_TRUE(Until([&] { return Polls() >= 2; }));
    EXPECT_EQ(PollRequest(1)["del"], Json::array({now - 400}));
}

TEST_F(SocialRoom, AQuietMateIsFreedAndThePollStopsWithoutAnExitNamingIt) {
    ServePoll([this] { return Json{{"social", Json::object()}, {"mateTi", now - 100}}; });
    MakeRoom();
    Enter(Json{{"12", UserText(12, "Di", 1)}, {"30", UserText(30, "Bo", 1)}});
    ASSERT_TRUE(Until([&] { return SeatOf(30) == nullptr; }));
    EXPECT_EQ(room->mate, 12);
    EXPECT_FALSE(room->updatecor);
    const size_t polls = Polls();
    e.RunFor(5);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(Polls(), polls);
    EXPECT_TRUE(server.RequestsTo(kOut).empty());
}

TEST_F(SocialRoom, TheRoomExitWhenTheStageClosesNamesOnlyThePlayer) {
    server.HandleJson(kOut, [](const WebRequest&) { return Json{{"result", true}}; });
    MakeRoom();
    gd().rName = "r-7";
    engine::Engine::Get().Destroy(room->gameObject());
    ASSERT_TRUE(Until([&] { return !server.RequestsTo(kOut).empty(); }));
    EXPECT_EQ(server.RequestsTo(kOut)[0].Field("json").value_or(""),
              R"({"uid":20,"uniq":"dev-1","sno":100,"rname":"r-7","outusr":[20]})");
}

TEST_F(SocialRoom, PendingActivityGoesOutWithThePollTheFirstPacketOfAKeyWinning) {
    gd().socialSends = {
        {100, R"({"wTime":100,"wSpin":2})"}, {100, R"({"wTime":100,"wSpin":9})"}, {101, R"({"wTime":101,"wSpin":1})"}};
    int cleaned = 0;
    MakeRoom();
    room->socialSendAction = [&] {
        ++cleaned;
        gd().socialSends.clear();
    };
    const Json poll = Lib::JsonText::Parse(room->RoomUpdateJson());
    EXPECT_EQ(poll["social"].dump(),
              R"({"uid":20,"act":{"100":"{\"wTime\":100,\"wSpin\":2}","101":"{\"wTime\":101,\"wSpin\":1}"}})");
    EXPECT_EQ(cleaned, 1);
    EXPECT_FALSE(Lib::JsonText::Parse(room->RoomUpdateJson()).contains("social"));
}

// The list format: entries of the player, records not later than the last one taken and actions outside
// the watermark or the replay window are passed over; the rest play from the watermark on.
TEST_F(SocialRoom, TheListFormatQueuesOnlyNewActionsOfOthersNearTheLastSpin) {
    ServePoll([] { return Json{{"social", Json::object()}}; });
    MakeRoom();
    EXPECT_EQ(room->lastpNo, -1);
    Enter(Json{{"30", UserText(30, "Bo", 1)}, {"44", UserText(44, "Cy", 1)}});
    ASSERT_NE(SeatOf(30), nullptr);
    ASSERT_NE(SeatOf(44), nullptr);
    room->lastTime = now - 60;
    room->lastRec = (now - 10) * 1000;
    auto times = [](std::vector<std::int64_t> ts) {
        Json a = Json::array();
        for (std::int64_t t : ts) a.push_back(Json{{"wTime", t}});
        return a;
    };
    const Json list = Json::array({
        Json{{"uId", 20}, {"rec", now}, {"social", times({now - 3}).dump()}},      // the player
        Json{{"uId", 30}, {"rec", now - 10}, {"social", times({now - 4}).dump()}}, // not later
        Json{{"uId", 44}, {"rec", now}},                                           // no actions
        Json{{"uId", 30}, {"rec", now}, {"social", times({now - 70, now - 2, now + 1, now + 10}).dump()}},
        Json{{"uId", 44}, {"rec", now - 9}, {"social", times({now - 1})}},
    });
    gd().socialString = list.dump();
    gd().socialRecMs = now * 1000;
    gd().socialpNo = 7;
    room->EvSl_UserUpdate();
    // Both of seat 30's actions are newer than the watermark: they play at once.
    EXPECT_EQ(SeatOf(30)->socialCnt, 2);
    EXPECT_EQ(SeatOf(44)->socialCnt, 0);
    EXPECT_EQ(room->lastTime, now + 1);
    EXPECT_EQ(room->lastRec, now * 1000);
    EXPECT_EQ(room->lastpNo, 7);
    // Seat 44's action is two seconds older than the one before it in the queue.
    e.RunFor(1.9);
    EXPECT_EQ(SeatOf(44)->socialCnt, 0);
    e.RunFor(0.2);
    EXPECT_EQ(SeatOf(44)->socialCnt, 1);
    EXPECT_FALSE(SeatOf(30)->coinAni->gameObject()->activeSelf());

    // The same list again is all at or below the marks.
    gd().socialString = list.dump(); // a poll reply may have come in since
    room->EvSl_UserUpdate();
    e.RunFor(2.5);
    EXPECT_EQ(SeatOf(30)->socialCnt, 2);
    EXPECT_EQ(SeatOf(44)->socialCnt, 1);
}

TEST_F(SocialRoom, SendHandsThePendingPacketsOverOnlyWhenBound) {
    MakeRoom();
    room->EvSl_Send();
    int sends = 0;
    room->socialSendAction = [&] { ++sends; };
    room->EvSl_Send();
    EXPECT_EQ(sends, 1);
}

class SocialSeat : public SocialRoom {};

TEST_F(SocialSeat, EveryThirdActionShowsTheCoin) {
    MakeRoom(1);
    SocialItem* seat = room->socials[0].get();
    int coins = 0;
    seat->animEvent = [&](engine::Transform*) { ++coins; };
    for (int i = 0; i < 7; ++i) seat->UserAction();
    EXPECT_EQ(coins, 2);
    EXPECT_EQ(seat->socialCnt, 1);
}

TEST_F(SocialSeat, TheCoinGiftIsTheAverageBetTimesWholeLevelsPerLineCreditedOnceSettled) {
    MakeRoom(1);
    SocialItem* seat = room->socials[0].get();
    sd->lineCount = 25;
    sd->stageClassLevel = 0;
    sd->betLevel = 2; // no spins yet: the average bet is 4 x 25 lines
    const float avg = sd->AvgTotalBet();
    struct Row {
        int level;
        bool settled;
        std::int64_t credited;
        size_t acts;
    } rows[] = {{12, true, 0, 0}, {50, true, static_cast<std::int64_t>(avg * 2), 1}, {50, false, 0, 1}};
    for (const auto& row : rows) {
        acts.clear();
        settleGifts = row.settled;
        gd().usr.uInfo.lev = row.level;
        gd().usr.uInfo.coin = 1000;
        seat->CoinGetResult();
        EXPECT_EQ(gd().usr.uInfo.coin, 1000 + row.credited) << row.level;
        EXPECT_EQ(acts.size(), row.acts) << row.level;
        EXPECT_EQ(sd->coin11500, 0);
    }
}

TEST_F(SocialSeat, ANarrowNameIsCentredAndAWideOneScrolls) {
    MakeRoom(2);
    Lib::UsrVal narrow{1, 0, 0, "", "Al", 1, 0};
    Lib::UsrVal wide{2, 0, 0, "", std::string(40, 'W'), 1, 0};
    room->socials[0]->UserIn(narrow);
    room->socials[1]->UserIn(wide);
    e.RunFrames(2);
    auto* a = dynamic_cast<engine::RectTransform*>(room->socials[0]->uName->transform());
    auto* b = dynamic_cast<engine::RectTransform*>(room->socials[1]->uName->transform());
    EXPECT_EQ(room->socials[0]->uName->alignment, engine::TextAnchor::MiddleCenter);
    EXPECT_EQ(room->socials[1]->uName->alignment, engine::TextAnchor::MiddleLeft);
    e.RunFor(1.5);
    EXPECT_FLOAT_EQ(a->anchoredPosition().x, 0);
    EXPECT_LT(b->anchoredPosition().x, -20);
}

TEST(SocialItemAvatar, OnlyShippedAvatarNumbersMakeAPicturePath) {
    EXPECT_EQ(SocialItem::AvatarSprite(0)->name, "Common/social/0");
    EXPECT_EQ(SocialItem::AvatarSprite(SocialItem::kAvatarCount - 1)->name, "Common/social/11");
    EXPECT_FALSE(SocialItem::AvatarSprite(-1));
    EXPECT_FALSE(SocialItem::AvatarSprite(SocialItem::kAvatarCount));
}

} // namespace
} // namespace Tarvo::StageScene_v2::Play
