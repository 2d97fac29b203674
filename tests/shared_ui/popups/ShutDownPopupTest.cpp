#include <string>

#include "core/base/UtilEnum.h"
#include "engine/base/Clock.h"
#include "shared_ui/popups/PopupFixture.h"

namespace Tarvo::Lib::testing {
namespace {

class ShutDownPopupTest : public PopupFixture {
protected:
    ShutDownPopupTest() {
        Hear(EnumEvent::EvPop_ErrorQuitMsg, "quitMsg");
        Hear(EnumEvent::EvPop_ErrorLobby, "errorLobby");
        Hear(EnumEvent::EvLobby_InActive, "lobbyOff");
        Hear(EnumEvent::EvLobby_Active, "lobbyOn");
        Hear(EnumEvent::Ev_LobbyScene, "lobbyScene");
        Hear(EnumEvent::EvSd_SendLast, "sendLast");
    }
    // An announcement of a maintenance starting `seconds` from now.
    void Announce(double seconds, const std::string& msg = "Maintenance in 5 minutes") {
        gd().commonPopupMsg = msg;
        gd().commonPopupString = TextModule::KeyString::extra;
        gd().maintenanceStartTimeMs = engine::Clock::UtcNowMs() + static_cast<std::int64_t>(seconds * 1000);
        Raise(EnumEvent::EvPop_ShutDown);
    }
    [[nodiscard]] std::string Left() { return ShutDown().leftTimeText->text(); }
    [[nodiscard]] bool BadgeShown() { return ShutDown().leftTimeText->gameObject()->activeInHierarchy(); }
};

TEST(ShutDownPopupText, MinutesWithinTheHourAndTwoDigitSeconds) {
    struct Case {
        std::int64_t ms;
        const char* text;
    };
    const Case cases[] = {
        {(3600 + 60) * 1000LL, "1:00 Left"}, // whole hours are not shown
        {9 * 1000LL, "0:09 Left"},
        {9999, "0:09 Left"}, // a fraction of a second does not count
        {(59 * 60 + 59) * 1000LL, "59:59 Left"},
        {60 * 1000LL, "1:00 Left"},
        {(10 * 60 + 5) * 1000LL, "10:05 Left"},
    };
    for (const Case& c : cases) EXPECT_EQ(ShutDownPopup::LeftTimeText(c.ms), c.text) << c.ms;
}

TEST_F(ShutDownPopupTest, TheNoticeShowsTheServersWordsAsTheyAre) {
    ShutDownPopup& p = ShutDown();
    Announce(300, "<color=red>Closing</color> soon");
    e.RunFrames(2);
    EXPECT_TRUE(p.gameObject()->activeInHierarchy());
    EXPECT_EQ(p.content->text(), "<color=red>Closing</color> soon");
    EXPECT_FALSE(p.content->richText);
    EXPECT_TRUE(Shown(p.darkBack));
    EXPECT_EQ(gd().PeekPopup(), &p);
    EXPECT_TRUE(UtilEnum::HasState(gd().topState, EnumTopState::Es_Popup));
    EXPECT_EQ(Count("lobbyOff"), 1);
    EXPECT_FALSE(BadgeShown());
}

TEST_F(ShutDownPopupTest, OkStartsTheCountdownThatEndsInTheQuitNotice) {
    ShutDownPopup& p = ShutDown();
    Announce(61);
    e.RunFor(0.5);
    Tap(p.okButton.get());
    e.RunFor(0.5);
    EXPECT_TRUE(BadgeShown());
    EXPECT_FALSE(p.transform()->GetChild(0)->gameObject()->activeSelf());
    EXPECT_EQ(gd().PopupCount(), 0);
    EXPECT_EQ(Count("lobbyOn"), 1);
    EXPECT_EQ(Left(), "1:00 Left");
    e.RunFor(51); // ticks once a second from the close: the last one with 9.2 s left
    EXPECT_EQ(Left(), "0:09 Left");
    e.RunFor(10);
    EXPECT_EQ(Left(), "00:00 Left");
    e.RunFrames(2);
    EXPECT_EQ(Count("quitMsg"), 1);
    EXPECT_EQ(gd().commonPopupString, TextModule::KeyString::shutdown);
}

TEST_F(ShutDownPopupTest, TheFinalNoticeIsTheCommonPopupsShutdownTextAndItsOkQuits) {
    CommonPopup& common = Common();
    ShutDownPopup& p = ShutDown();
    Announce(2);
    e.RunFor(0.5);
    gd().ClosePopup(); // Back closes the notice just like OK
    e.RunFor(3);
    EXPECT_TRUE(common.isOpen);
    EXPECT_EQ(common.content->text(), Text(TextModule::KeyString::shutdown));
    e.RunFor(0.5);
    Tap(common.okButton.get());
    EXPECT_TRUE(e.quitRequested());
    (void)p;
}

TEST_F(ShutDownPopupTest, AnAnnouncementWhoseStartHasPassedGoesStraightToTheQuitNotice) {
    ShutDownPopup& p = ShutDown();
    Announce(0);
    e.RunFrames(2);
    EXPECT_FALSE(p.gameObject()->activeSelf());
    EXPECT_EQ(gd().PopupCount(), 0);
    EXPECT_EQ(Count("quitMsg"), 1);
    // The quit notice shows the announcement itself.
    EXPECT_EQ(gd().commonPopupString, TextModule::KeyString::extra);
}

TEST_F(ShutDownPopupTest, TheCountdownHaltsWhileTheTimeScaleIsZero) {
    ShutDownPopup& p = ShutDown();
    Announce(30);
    e.RunFor(0.5);
    Tap(p.okButton.get());
    e.RunFor(1.5);
    const std::string before = Left();
    engine::Time::SetTimeScale(0);
    e.RunFor(5);
    EXPECT_EQ(Left(), before);
    engine::Time::SetTimeScale(1);
    e.RunFor(1.5);
    EXPECT_NE(Left(), before);
}

TEST_F(ShutDownPopupTest, ClearingThePopupStackStopsTheCountdownForGood) {
    ShutDownPopup& p = ShutDown();
    Announce(5);
    e.RunFor(0.5);
    gd().ClearPopup();
    EXPECT_FALSE(p.gameObject()->activeSelf());
    e.RunFor(8);
    EXPECT_EQ(Count("quitMsg"), 0);
}

TEST_F(ShutDownPopupTest, TheStageModeSendsThePlayerToTheLobbyAndSettlesTheStage) {
    ShutDownPopup& p = ShutDown();
    Announce(3);
    e.RunFor(0.5);
    Tap(p.okButton.get());
    e.RunFor(0.5);
    gd().commonPopupMsg = "Stage closing";
    Raise(EnumEvent::EvPop_StageShutDown);
    EXPECT_TRUE(p.isStage);
    EXPECT_TRUE(p.transform()->GetChild(0)->gameObject()->activeSelf());
    e.RunFor(0.5);
    Tap(p.okButton.get());
    e.RunFrames(2);
    EXPECT_EQ(Count("lobbyScene"), 1);
    e.RunFor(3);
    EXPECT_EQ(Count("errorLobby"), 1);
    EXPECT_EQ(Count("quitMsg"), 0);
    EXPECT_EQ(Count("sendLast"), 1); // the active scene is not the first of the build
    EXPECT_FALSE(BadgeShown());
    EXPECT_FALSE(p.isStage);
}

TEST_F(ShutDownPopupTest, WithoutItsLookTheCountdownStillRunsToTheQuitNotice) {
    ShutDownPopup* bare = PopupTemplates::MakeShutDownPopup(canvas, "Common/NoSuchPopup");
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_NE(reports[0].find("Common/NoSuchPopup"), std::string::npos);
    Announce(2);
    e.RunFor(3);
    EXPECT_EQ(Count("quitMsg"), 1);
    EXPECT_EQ(gd().PopupCount(), 0);
    (void)bare;
}

} // namespace
} // namespace Tarvo::Lib::testing
