#include "stage_v1/cycle/room/Social.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/events/EventBag.h"
#include "core/store/GlobalDataFixture.h"
#include "engine/base/Clock.h"
#include "engine/object/GameObject.h"
#include "stage_v1/data/StageSceneData.h"

namespace Tarvo::StageScene::Play {
namespace {

using Lib::EnumEvent;
using Lib::EventBag;

Lib::UsrVal Player(int uid, const char* name) {
    Lib::UsrVal u;
    u.uid = uid;
    u.uname = name;
    return u;
}

// A row of three seats; the player of this device is 7. Each seat's action is noted with the time.
class SocialV1 : public Lib::testing::GlobalDataFixture {
protected:
    SocialV1() {
        gd().usr.uInfo.uid = 7;
        sd = engine::GameObject::Create("StageSceneData")->AddComponent<StageSceneData>();
    }
    Social* Make(int seats = 3) {
        engine::GameObject* go = engine::GameObject::Create("Social");
        go->SetActive(false);
        social = go->AddComponent<Social>();
        for (int i = 0; i < seats; ++i) {
            engine::GameObject* s = engine::GameObject::Create("seat" + std::to_string(i), go);
            auto* item = s->AddComponent<SocialItem>();
            item->uName = engine::GameObject::Create("name", s)->AddComponent<engine::Text>();
            item->portlait = engine::GameObject::Create("face", s)->AddComponent<engine::Image>();
            item->animEvent = [this, i](engine::Transform*) {
                actions.push_back(std::to_string(i) + "@" + std::to_string(elapsed()));
            };
            social->socials.emplace_back(item);
        }
        go->SetActive(true);
        e.RunFrames(1); // the first frame starts
        return social;
    }
    [[nodiscard]] int elapsed() const { return static_cast<int>(engine::Clock::UnixSeconds() - t0); }
    [[nodiscard]] std::vector<int> SeatUids() const {
        std::vector<int> out;
        for (auto& s : social->socials) out.push_back(s->uid);
        return out;
    }

    StageSceneData* sd = nullptr;
    Social* social = nullptr;
    std::vector<std::string> actions;
    std::int64_t t0 = engine::Clock::UnixSeconds();
};

TEST_F(SocialV1, WithoutARoomListTheSeatsStayEmpty) {
    Make();
    e.RunFor(3);
    EXPECT_EQ(SeatUids(), (std::vector<int>{0, 0, 0}));
    EXPECT_EQ(sd->socialCount, 0);
}

// The room's players are seated one every half second, the player of this device left out; a list
// longer than the row fills only the seats there are.
TEST_F(SocialV1, TheRoomIsSeatedUpToTheNumberOfSeats) {
    gd().roomInfo = {Player(11, "a"), Player(7, "me"), Player(13, "c"), Player(14, "d"), Player(15, "e")};
    Make();
    EXPECT_EQ(SeatUids(), (std::vector<int>{11, 0, 0}));
    e.RunFor(3);
    EXPECT_EQ(SeatUids(), (std::vector<int>{11, 0, 13}));
    EXPECT_EQ(social->socials[0]->uName->text(), "a");
    EXPECT_EQ(social->activeItems.size(), 2u);
    EXPECT_EQ(social->isEmptySlot, (std::vector<bool>{false, true, false}));
    EXPECT_EQ(sd->socialCount, 5);
}

TEST_F(SocialV1, ANewPlayerTakesTheFirstFreeSeatOrIsDropped) {
    Make(2);
    gd().newUser = Player(7, "me");
    EventBag::Invoke(EnumEvent::EvSl_UserIn);
    EXPECT_TRUE(gd().newUser.has_value()) << "this device's player: nothing changes";
    EXPECT_EQ(SeatUids(), (std::vector<int>{0, 0}));
    for (int uid : {21, 22}) {
        gd().newUser = Player(uid, "x");
        EventBag::Invoke(EnumEvent::EvSl_UserIn);
    }
    EXPECT_EQ(SeatUids(), (std::vector<int>{21, 22}));
    EXPECT_EQ(sd->socialCount, 2);
    gd().newUser = Player(23, "late");
    EventBag::Invoke(EnumEvent::EvSl_UserIn);
    EXPECT_FALSE(gd().newUser.has_value()) << "cleared even with no seat free";
    EXPECT_EQ(SeatUids(), (std::vector<int>{21, 22}));
    EXPECT_EQ(sd->socialCount, 2);
    gd().delUser = Player(21, "x");
    EventBag::Invoke(EnumEvent::EvSl_UserOut);
    EXPECT_EQ(SeatUids(), (std::vector<int>{0, 22}));
    EXPECT_EQ(sd->socialCount, 1);
    EXPECT_TRUE(gd().delUser.has_value());
    EXPECT_FALSE(social->socials[0]->portlait->gameObject()->activeSelf());
}

// Actions of one record in rising time play at once; an action older than the one before waits the
// difference; actions already taken or of this device's player are left out.
TEST_F(SocialV1, AnUpdateRecordIsReplayedAtTheSeats) {
    Make();
    gd().newUser = Player(21, "x");
    EventBag::Invoke(EnumEvent::EvSl_UserIn);
    const std::int64_t now = engine::Clock::UnixSeconds();
    sd->lastSpinTime = now * 1000;
    auto w = [now](int dt) { return std::to_string(now + dt); };
    gd().socialString = R"([{"uId":21,"rec":5,"social":"[{\"wTime\":)" + w(2) + R"(},{\"wTime\":)" + w(4) +
                        R"(},{\"wTime\":)" + w(1) + R"(},{\"wTime\":)" + w(-3) + R"(}]"},
        {"uId":7,"rec":6,"social":"[{\"wTime\":)" +
                        w(5) + R"(}]"}])";
    gd().socialRecMs = 9000;
    EventBag::Invoke(EnumEvent::EvSl_UserUpdate);
    EXPECT_EQ(actions, (std::vector<std::string>{"0@0", "0@0"}));
    e.RunFor(2.5);
    EXPECT_EQ(actions, (std::vector<std::string>{"0@0", "0@0"}));
    e.RunFor(1);
    EXPECT_EQ(actions, (std::vector<std::string>{"0@0", "0@0", "0@3"}));
    EXPECT_EQ(social->lastTime, now + 4);
    EXPECT_EQ(social->lastRec, 9);
    // The same record again is not replayed: its date is not later than the last.
    actions.clear();
    EventBag::Invoke(EnumEvent::EvSl_UserUpdate);
    e.RunFor(5);
    EXPECT_TRUE(actions.empty());
}

TEST_F(SocialV1, ARecordThatIsNotAnArrayIsNotReplayed) {
    Make();
    gd().socialString = R"({"uId":21})";
    EventBag::Invoke(EnumEvent::EvSl_UserUpdate);
    EXPECT_TRUE(social->actionQueue.empty());
}

} // namespace
} // namespace Tarvo::StageScene::Play
