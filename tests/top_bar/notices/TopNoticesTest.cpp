#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/base/UtilEnum.h"
#include "core/events/EventBag.h"
#include "core/records/user/User.h"
#include "core/store/GlobalData.h"
#include "core/store/GlobalDataFixture.h"
#include "core/util/UtilTime.h"
#include "engine/animation/Animator.h"
#include "engine/object/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "top_bar/notices/TopBarNotices.h"

namespace Tarvo::Top {
namespace {

using Lib::EnumEvent;
using Lib::EnumNoticeType;
using Lib::EnumTopState;
using Lib::EventBag;
using Lib::WinData;

class TopNoticeFixture : public Lib::testing::GlobalDataFixture {
protected:
    TopNoticeFixture() {
        (void)gd();
        (void)EventBag::Instance();
    }
    engine::Text* MakeText(const char* name) { return engine::GameObject::Create(name)->AddComponent<engine::Text>(); }
    engine::Animator* MakeAnimator(const char* name) {
        engine::GameObject* o = engine::GameObject::Create(name);
        o->SetActive(false);
        return o->AddComponent<engine::Animator>();
    }
};

TEST(TopNoticeNames, ShortenedAtSevenCharacters) {
    struct Row {
        const char* name;
        const char* want;
    };
    const Row rows[] = {
        {"", "NoName"},
        {"Abcdef", "Abcdef"},
        {"Abcdefg", "Abcdef.."},
        {"가나다라마바", "가나다라마바"},
        {"가나다라마바사", "가나다라마바.."},
    };
    for (const Row& r : rows) EXPECT_EQ(TopBarNotices::ShortName(r.name), r.want) << r.name;
}

class PlayerNotices : public TopNoticeFixture {
protected:
    PlayerNotices() {
        gd().usr.uInfo.uid = 77;
        gd().usr.uInfo.lev = 30;
        bar = engine::GameObject::Create("top");
        notices = bar->AddComponent<TopBarNotices>();
        notices->jackpotAmount = MakeText("jackpotAmount");
        notices->jackpotUserName = MakeText("jackpotUserName");
        notices->bigwinAmount = MakeText("bigwinAmount");
        notices->bigwinUserName = MakeText("bigwinUserName");
        notices->jackpotNotice = MakeAnimator("jackpotNotice");
        notices->bigwinNotice = MakeAnimator("bigwinNotice");
        for (const char* n : {"type0", "type1", "type2"}) {
            notices->bigwinType.emplace_back(engine::GameObject::Create(n));
        }
        notices->OnTopAwake(); // the bar woke: notices from now on
        start = Lib::UtilTime::UnixTick();
    }
    WinData Notice(std::int64_t ti, int uid, EnumNoticeType type, std::int64_t coins, std::string name) const {
        return WinData{ti, uid, type, 100, coins, std::move(name)};
    }
    engine::GameObject* bar = nullptr;
    TopBarNotices* notices = nullptr;
    std::int64_t start = 0;
};

TEST_F(PlayerNotices, StaleOwnAndUnknownNoticesAreConsumedUnseen) {
    gd().noticeData = {
        Notice(start, 5, EnumNoticeType::Jackpot, 1000, "stale"),           // not after the start
        Notice(start + 10, 77, EnumNoticeType::Jackpot, 1000, "mine"),      // the player's own
        Notice(start + 11, 5, static_cast<EnumNoticeType>(3), 1000, "odd"), // no such kind
        Notice(start + 12, 5, EnumNoticeType::Jackpot, 1000, "Winner"),     // shown
        Notice(start + 12, 6, EnumNoticeType::Jackpot, 2000, "again"),      // no newer than the last
    };
    for (int i = 0; i < 5; ++i) notices->CheckNotice();
    EXPECT_TRUE(gd().noticeData.empty());
    EXPECT_EQ(gd().noticePlayed.size(), 5u);
    EXPECT_EQ(notices->jackpotAmount->text(), "30,000") << "1,000 coins at the viewer's level 30";
    EXPECT_EQ(notices->jackpotUserName->text(), "Winner win JACKPOT in");
    EXPECT_EQ(notices->lastNoticeTime, start + 12);
}

TEST_F(PlayerNotices, OneNoticeEverySixSecondsWhileTheBarIsOn) {
    gd().noticeData = {Notice(start + 1, 5, EnumNoticeType::Jackpot, 10, "first"),
                       Notice(start + 2, 6, EnumNoticeType::Jackpot, 20, "second")};
    notices->OnTopEnable();
    EXPECT_EQ(gd().noticeData.size(), 1u) << "the first one at once";
    EXPECT_EQ(notices->jackpotUserName->text(), "first win JACKPOT in");
    e.RunFor(5.9);
    EXPECT_EQ(gd().noticeData.size(), 1u);
    e.RunFor(0.2);
    EXPECT_TRUE(gd().noticeData.empty());
    EXPECT_EQ(notices->jackpotUserName->text(), "second win JACKPOT in");
}

TEST_F(PlayerNotices, AnOpenPopupHoldsTheNotices) {
    gd().noticeData = {Notice(start + 1, 5, EnumNoticeType::Jackpot, 10, "held")};
    gd().topState = EnumTopState::Es_Popup;
    notices->OnTopEnable();
    e.RunFor(2);
    EXPECT_EQ(gd().noticeData.size(), 1u);
    gd().topState = EnumTopState::Es_None;
    e.RunFor(1);
    EXPECT_TRUE(gd().noticeData.empty());
}

TEST_F(PlayerNotices, ASlidOutBarShowsJackpotsButNotBigWins) {
    gd().topState = EnumTopState::Es_Disappear;
    gd().noticeData = {Notice(start + 1, 5, EnumNoticeType::UltraWin, 123456, "Ultra"),
                       Notice(start + 2, 5, EnumNoticeType::Jackpot, 10, "Jack")};
    notices->CheckNotice();
    EXPECT_EQ(notices->bigwinUserName->text(), "");
    notices->CheckNotice();
    EXPECT_EQ(notices->jackpotUserName->text(), "Jack win JACKPOT in");

    gd().topState = EnumTopState::Es_None;
    gd().noticeData = {Notice(start + 3, 5, EnumNoticeType::UltraWin, 1234567, "Ultrawinner")};
    notices->CheckNotice();
    EXPECT_EQ(notices->bigwinUserName->text(), "Ultraw..");
    EXPECT_EQ(notices->bigwinAmount->text(), "1,234,567");
    EXPECT_FALSE(notices->bigwinType[0]->activeSelf());
    EXPECT_TRUE(notices->bigwinType[2]->activeSelf());
}

class MissionBadge : public TopNoticeFixture {
protected:
    MissionBadge() {
        bar = engine::GameObject::Create("top");
        badge = bar->AddComponent<TopBarNotices>();
        icon = engine::GameObject::Create("icon");
        icon->SetActive(false);
        badge->missionIconComplete = engine::Ref<engine::GameObject>(icon);
        ani = MakeAnimator("complete");
        badge->missionCompleteAni = engine::Ref<engine::Animator>(ani);
    }
    engine::GameObject* bar = nullptr;
    TopBarNotices* badge = nullptr;
    engine::GameObject* icon = nullptr;
    engine::Animator* ani = nullptr;
};

TEST_F(MissionBadge, FollowsTheCollectableMissions) {
    gd().completedMId = {100};
    badge->OnTopFirstStart();
    EXPECT_TRUE(icon->activeSelf()) << "up when the bar starts";
    badge->EvMs_Complete();
    EXPECT_TRUE(ani->gameObject()->activeSelf());
    EXPECT_TRUE(Lib::UtilEnum::HasState(gd().topState, EnumTopState::Es_Mission));
    ani->gameObject()->SetActive(false);
    badge->EvMs_Complete();
    EXPECT_FALSE(ani->gameObject()->activeSelf()) << "one completion animation at a time";
    gd().completedMId.clear();
    ani->gameObject()->SetActive(true);
    badge->EvMs_Mission();
    EXPECT_FALSE(icon->activeSelf());
    EXPECT_FALSE(ani->gameObject()->activeSelf());
    gd().completedMId = {200};
    badge->EvMs_Mission();
    EXPECT_TRUE(icon->activeSelf());
    badge->EvMs_MissionClear();
    EXPECT_FALSE(icon->activeSelf());
    EXPECT_FALSE(Lib::UtilEnum::HasState(gd().topState, EnumTopState::Es_Mission));
}

TEST_F(MissionBadge, AsksForTheDayOnceAMinuteWhileOn) {
    int checks = 0;
    const auto id = EventBag::AddListening(EnumEvent::EvMs_DayCheck, [&] { ++checks; });
    badge->OnTopEnable();
    EXPECT_EQ(checks, 1);
    e.RunFor(59.9);
    EXPECT_EQ(checks, 1);
    e.RunFor(0.2);
    EXPECT_EQ(checks, 2);
    bar->SetActive(false);
    e.RunFor(120);
    EXPECT_EQ(checks, 2);
    bar->SetActive(true); // switched on again: from the first step
    badge->OnTopEnable();
    EXPECT_EQ(checks, 3);
    EventBag::RemoveListening(EnumEvent::EvMs_DayCheck, id);
}

class BoosterNotice : public TopNoticeFixture {
protected:
    BoosterNotice() {
        bar = engine::GameObject::Create("top");
        notice = bar->AddComponent<TopBarNotices>();
        notice->boosterAmount = MakeText("amount");
        notice->boosterNotice = MakeAnimator("notice");
        gd().language = "en";
    }
    engine::GameObject* bar = nullptr;
    TopBarNotices* notice = nullptr;
};

TEST_F(BoosterNotice, CountsDownInAStageAndChangesAtOnceElsewhere) {
    gd().enumSceneState = Lib::EnumSceneState::Es_StageScene;
    gd().usr.uExt.boCnt = 10;
    int genData = 0;
    const auto id = EventBag::AddListening(EnumEvent::EvSd_SetGenData, [&] { ++genData; });
    notice->ShowBoosterInfo();
    EXPECT_EQ(notice->boosterAmount->text(), "cBOOST10");
    EXPECT_TRUE(Lib::UtilEnum::HasState(gd().topState, EnumTopState::Es_Boost));
    EXPECT_EQ(genData, 1);

    gd().usr.uExt.boCnt = 7;
    gd().evTop_BoostChange = 3;
    notice->EvTop_BoostChange();
    EXPECT_EQ(notice->boosterAmount->text(), "cBOOST10") << "from the old number";
    EXPECT_EQ(gd().evTop_BoostChange, 0);
    e.RunFor(0.25);
    EXPECT_NE(notice->boosterAmount->text(), "cBOOST10");
    EXPECT_NE(notice->boosterAmount->text(), "cBOOST7");
    e.RunFor(0.35);
    EXPECT_EQ(notice->boosterAmount->text(), "cBOOST7");

    gd().enumSceneState = Lib::EnumSceneState::Es_LobbyScene;
    gd().language = "ja";
    gd().usr.uExt.boCnt = 4;
    gd().evTop_BoostChange = 3;
    notice->ShowBoosterInfo();
    EXPECT_EQ(notice->boosterAmount->text(), "cB4");
    EventBag::RemoveListening(EnumEvent::EvSd_SetGenData, id);
}

TEST_F(BoosterNotice, TheLastBoostedSpinHidesIt) {
    gd().enumSceneState = Lib::EnumSceneState::Es_StageScene;
    gd().usr.uExt.boCnt = 1;
    notice->ShowBoosterInfo();
    ASSERT_TRUE(notice->boosterNotice->gameObject()->activeSelf());
    gd().usr.uExt.boCnt = 0;
    notice->ShowBoosterInfo();
    e.RunFrames(3);
    EXPECT_FALSE(notice->boosterNotice->gameObject()->activeSelf());
    EXPECT_FALSE(Lib::UtilEnum::HasState(gd().topState, EnumTopState::Es_Boost));
}

} // namespace
} // namespace Tarvo::Top
