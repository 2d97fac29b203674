#include <algorithm>
#include <string>
#include <utility>

#include "core/base/UtilEnum.h"
#include "core/settings/CommonSetting.h"
#include "engine/object/UrlOpener.h"
#include "shared_ui/popups/LobbyLoadSeam.h"
#include "shared_ui/popups/PopupFixture.h"
#include "support/AllocationCounter.h"

namespace Tarvo::Lib::testing {
namespace {

using Key = TextModule::KeyString;

enum class Outcome { Quit, StorePage, Close, ReloadLobby };

struct Row {
    EnumEvent ev;
    Key key;         // commonPopupString before the raise
    const char* msg; // commonPopupMsg before the raise
    std::string text;
    bool fromServer; // shown with markup off
    bool twoButtons;
    bool backdrop;
    bool lobbyOff;
    bool watchFinished;
    Outcome onOk; // of OK, or of yes on a question
};

std::vector<Row> Rows() {
    const auto t = [](Key k) { return TextModule::String(k); };
    return {
        {EnumEvent::EvPop_ErrorStop, Key::socketserverfail, "E42", t(Key::socketserverfail) + "\r\nE42", true, false,
         true, true, true, Outcome::Close},
        {EnumEvent::EvPop_ErrorStop, Key::extra, "<b>big</b> <sprite=0>", "<b>big</b> <sprite=0>", true, false, true,
         true, true, Outcome::Close},
        {EnumEvent::EvPop_ErrorStop, Key::coin_lack, "ignored", t(Key::coin_lack), false, false, true, true, true,
         Outcome::Close},
        {EnumEvent::EvPop_ErrorQuit, Key::extra, "ignored", t(Key::webconnfail), false, false, true, true, true,
         Outcome::Quit},
        {EnumEvent::EvPop_ErrorQuitMsg, Key::extra, "<color=red>closing</color>", "<color=red>closing</color>", true,
         false, true, true, true, Outcome::Quit},
        {EnumEvent::EvPop_ErrorQuitMsg, Key::titlefail, "ignored", t(Key::titlefail), false, false, true, true, true,
         Outcome::Quit},
        {EnumEvent::EvPop_StoreUpdate, Key::extra, "", t(Key::upgrade_title), false, false, false, true, true,
         Outcome::StorePage},
        {EnumEvent::EvPop_StageUpdate, Key::extra, "", t(Key::upgrade_lobby), false, false, false, true, true,
         Outcome::StorePage},
        {EnumEvent::EvPop_Maintenance, Key::extra, "", t(Key::maintenance), false, false, true, true, true,
         Outcome::Quit},
        {EnumEvent::EvPop_ExitThis, Key::extra, "", t(Key::otherlogin), false, false, true, true, true, Outcome::Quit},
        {EnumEvent::EvPop_Rank, Key::extra, "", t(Key::notournament), false, false, true, true, true, Outcome::Close},
        {EnumEvent::EvPop_ExitGame, Key::extra, "", t(Key::leavegame), false, true, true, true, true, Outcome::Quit},
        {EnumEvent::EvPop_ErrorLobby, Key::extra, "", t(Key::crash_stage), false, false, true, false, false,
         Outcome::ReloadLobby},
        {EnumEvent::EvPop_StoreUpdateSelect, Key::extra, "", t(Key::upgrade_title), false, true, false, false, true,
         Outcome::StorePage},
        {EnumEvent::EvPop_Disconnected, Key::extra, "", t(Key::otherlogin), false, false, true, true, true,
         Outcome::Quit},
        {EnumEvent::EvPop_SrvChange, Key::extra, "", t(Key::waitconnect), false, false, true, true, true,
         Outcome::Quit},
    };
}

class CommonPopupTest : public PopupFixture {
protected:
    CommonPopupTest() {
        Hear(EnumEvent::EvLobby_InActive, "lobbyOff");
        Hear(EnumEvent::EvLobby_Active, "lobbyOn");
        Hear(EnumEvent::EvSn_Button, "click");
        Hear(EnumEvent::Ev_PlayOldData, "oldData");
    }
    bool PopupFlag() { return UtilEnum::HasState(gd().topState, EnumTopState::Es_Popup); }
};

class CommonPopupRow : public CommonPopupTest, public ::testing::WithParamInterface<std::size_t> {};

TEST_P(CommonPopupRow, ShowsItsTextButtonsAndBackdropAndOkDoesItsAction) {
    const Row row = Rows()[GetParam()];
    SCOPED_TRACE(std::string(EnumEventName(row.ev)) + " " + std::string(TextModule::KeyName(row.key)));
    CommonPopup& p = Common();
    ASSERT_TRUE(p.content);
    gd().commonPopupString = row.key;
    gd().commonPopupMsg = row.msg;
    Raise(row.ev);
    Settle();

    EXPECT_TRUE(p.isOpen);
    EXPECT_TRUE(p.gameObject()->activeInHierarchy());
    EXPECT_EQ(gd().PeekPopup(), &p);
    EXPECT_TRUE(PopupFlag());
    EXPECT_EQ(p.content->text(), row.text);
    EXPECT_EQ(p.content->richText, !row.fromServer);
    EXPECT_EQ(Shown(p.okButton), !row.twoButtons);
    EXPECT_EQ(Shown(p.yes_twoButton), row.twoButtons);
    EXPECT_EQ(Shown(p.darkBack), row.backdrop);
    EXPECT_EQ(Count("lobbyOff"), row.lobbyOff ? 1 : 0);
    const auto finished = capture.finished();
    EXPECT_EQ(std::count(finished.begin(), finished.end(), EnumActionState::CommonPopup), row.watchFinished ? 1 : 0);

    engine::Button* press = row.twoButtons ? p.yes_twoButton.get() : p.okButton.get();
    ASSERT_TRUE(press->IsInteractable());
    // A reload must set the game running again whatever froze it (the stage-crash notice stops time).
    if (row.onOk == Outcome::ReloadLobby) engine::Time::SetTimeScale(0);
    Tap(press);
    e.RunFor(0.7);
    const auto& opened = e.System<engine::UrlOpener>().opened();
    switch (row.onOk) {
    case Outcome::Quit:
        EXPECT_TRUE(e.quitRequested());
        EXPECT_TRUE(opened.empty());
        break;
    case Outcome::StorePage:
        ASSERT_EQ(opened.size(), 1u);
        EXPECT_EQ(opened[0].url, CommonPopup::kStoreUrl);
        EXPECT_TRUE(e.quitRequested());
        break;
    case Outcome::Close:
        EXPECT_FALSE(e.quitRequested());
        EXPECT_FALSE(p.isOpen);
        EXPECT_FALSE(p.gameObject()->activeSelf());
        EXPECT_EQ(gd().PopupCount(), 0);
        EXPECT_FALSE(PopupFlag());
        EXPECT_EQ(Count("click"), 1);
        EXPECT_EQ(Count("lobbyOn"), 1);
        break;
    case Outcome::ReloadLobby:
        EXPECT_FALSE(e.quitRequested());
        EXPECT_EQ(loaded, std::vector<std::string>{"StageLoad"});
        EXPECT_EQ(engine::Time::timeScale(), 1.0f);
        EXPECT_FALSE(p.gameObject()->activeSelf());
        break;
    }
}

INSTANTIATE_TEST_SUITE_P(EventRows, CommonPopupRow, ::testing::Range<std::size_t>(0, 16));

TEST_F(CommonPopupTest, OtherLoginShowsItsOwnPanelAndStaysOffTheStack) {
    CommonPopup& p = Common();
    Raise(EnumEvent::EvPop_OtherLogin);
    e.RunFrames(2);
    EXPECT_TRUE(Shown(p.otherLoginPopup));
    EXPECT_EQ(p.otherContent->text(), Text(Key::alreadyuse));
    EXPECT_FALSE(p.isOpen);
    EXPECT_EQ(gd().PopupCount(), 0);
    EXPECT_EQ(Count("lobbyOff"), 1);

    // Its button leaves the panel and sends the leave act the in-app server does not settle.
    gd().actID = kActEmpty30000;
    Hear(EnumEvent::EvNet_Send, "send");
    p.ExitOther();
    e.RunFrames(2);
    EXPECT_EQ(gd().actID, kActSocketLoginExit);
    EXPECT_EQ(Count("send"), 1);
    EXPECT_EQ(Count("lobbyOn"), 1);
    gd().actID = kActLobbyEntry;
    p.ExitOther();
    EXPECT_EQ(gd().actID, kActLoginExit);
}

TEST_F(CommonPopupTest, OtherLoginOverTheOpenMainPanelClosesIt) {
    CommonPopup& p = Common();
    Raise(EnumEvent::EvPop_Rank);
    Settle();
    ASSERT_TRUE(p.isOpen);
    Raise(EnumEvent::EvPop_OtherLogin);
    EXPECT_FALSE(p.isOpen);
    e.RunFor(0.6);
    EXPECT_EQ(gd().PopupCount(), 0);
    EXPECT_TRUE(Shown(p.otherLoginPopup));
}

TEST_F(CommonPopupTest, ASecondEventOverAnOpenNoticeKeepsItsTextButTakesOverOk) {
    CommonPopup& p = Common();
    Raise(EnumEvent::EvPop_Rank);
    Settle();
    Raise(EnumEvent::EvPop_ErrorQuit);
    Settle();
    EXPECT_EQ(p.content->text(), Text(Key::notournament));
    EXPECT_EQ(gd().PopupCount(), 1);
    Tap(p.okButton.get());
    EXPECT_TRUE(e.quitRequested());
}

TEST_F(CommonPopupTest, ErrorStopOverANoticeThatSwitchedTheLayoutOffStillCloses) {
    CommonPopup& p = Common();
    Raise(EnumEvent::EvPop_ErrorQuit); // switches the layout's own OK action off
    Settle();
    gd().ClearPopup();
    gd().commonPopupString = Key::coin_lack;
    Raise(EnumEvent::EvPop_ErrorStop);
    Settle();
    Tap(p.okButton.get());
    e.RunFor(0.6);
    EXPECT_FALSE(e.quitRequested());
    EXPECT_FALSE(p.isOpen);
    EXPECT_EQ(gd().PopupCount(), 0);
}

TEST_F(CommonPopupTest, AfterTheStackIsClearedTheNextNoticeOpensAgain) {
    CommonPopup& p = Common();
    Raise(EnumEvent::EvPop_Rank);
    Settle();
    gd().ClearPopup();
    EXPECT_FALSE(p.gameObject()->activeSelf());
    EXPECT_FALSE(p.isOpen);
    Raise(EnumEvent::EvPop_ErrorQuit);
    Settle();
    EXPECT_TRUE(p.gameObject()->activeInHierarchy());
    EXPECT_EQ(p.content->text(), Text(Key::webconnfail));
    EXPECT_EQ(gd().PeekPopup(), &p);
}

TEST_F(CommonPopupTest, WhileAnotherPopupIsOpenGuardedNoticesSetTheirTextButDoNotOpen) {
    CommonPopup& p = Common();
    OtherPopup other;
    gd().PushPopup(&other);
    gd().topState = gd().topState | EnumTopState::Es_Popup;
    gd().commonPopupString = Key::coin_lack;
    Raise(EnumEvent::EvPop_ErrorStop);
    e.RunFrames(2);
    EXPECT_FALSE(p.isOpen);
    EXPECT_FALSE(p.gameObject()->activeSelf());
    EXPECT_EQ(p.content->text(), Text(Key::coin_lack));
    EXPECT_EQ(capture.finished(), std::vector<EnumActionState>{EnumActionState::CommonPopup});
    // The stage-update and rank notices do not even change their text.
    Raise(EnumEvent::EvPop_Rank);
    Raise(EnumEvent::EvPop_StageUpdate);
    EXPECT_EQ(p.content->text(), Text(Key::coin_lack));
    EXPECT_EQ(capture.finished().size(), 3u);
    EXPECT_EQ(gd().PopupCount(), 1);
}

class QuitNoticeOverPopup : public CommonPopupTest, public ::testing::WithParamInterface<std::pair<EnumEvent, Key>> {};

TEST_P(QuitNoticeOverPopup, OpensOverTheOpenPopupAndOkQuits) {
    const auto [ev, key] = GetParam();
    CommonPopup& p = Common();
    OtherPopup other; // the shop or the missions
    gd().PushPopup(&other);
    gd().topState = gd().topState | EnumTopState::Es_Popup;
    gd().commonPopupString = key;
    Raise(ev);
    Settle();
    ASSERT_TRUE(p.isOpen);
    EXPECT_TRUE(p.gameObject()->activeInHierarchy());
    EXPECT_EQ(gd().PeekPopup(), &p);
    EXPECT_EQ(gd().PopupCount(), 2);
    EXPECT_EQ(p.content->text(), Text(key));
    Tap(p.okButton.get());
    e.RunFor(0.7);
    EXPECT_TRUE(e.quitRequested());
}

INSTANTIATE_TEST_SUITE_P(QuitNotices, QuitNoticeOverPopup,
                         ::testing::Values(std::pair{EnumEvent::EvPop_ErrorQuit, Key::webconnfail},
                                           std::pair{EnumEvent::EvPop_ErrorQuitMsg, Key::titlefail},
                                           std::pair{EnumEvent::EvPop_Maintenance, Key::maintenance},
                                           std::pair{EnumEvent::EvPop_ExitThis, Key::otherlogin}));

TEST_F(CommonPopupTest, MultiPopupOpensOverAnotherAndClosingKeepsTheBackdrop) {
    CommonPopup& p = Common();
    OtherPopup other;
    gd().PushPopup(&other);
    gd().topState = gd().topState | EnumTopState::Es_Popup;
    gd().multiPopup = true;
    gd().commonPopupString = Key::coin_lack;
    Raise(EnumEvent::EvPop_ErrorStop);
    gd().multiPopup = false;
    Settle();
    ASSERT_TRUE(p.isOpen);
    EXPECT_EQ(gd().PopupCount(), 2);
    EXPECT_TRUE(Shown(p.darkBack));
    Tap(p.okButton.get());
    e.RunFor(0.6);
    EXPECT_EQ(gd().PopupCount(), 1);
    EXPECT_EQ(gd().PeekPopup(), &other);
    // The backdrop stays up for the popup below.
    EXPECT_TRUE(p.darkBack && p.darkBack->activeSelf());
    EXPECT_TRUE(PopupFlag());
}

TEST_F(CommonPopupTest, LeaveGameOpensOnceUntilItClosed) {
    CommonPopup& p = Common();
    Raise(EnumEvent::EvPop_ExitGame);
    Raise(EnumEvent::EvPop_ExitGame);
    Settle();
    EXPECT_EQ(gd().PopupCount(), 1);
    EXPECT_EQ(Count("lobbyOff"), 1);
    // Back presses no: the question closes and can be asked again.
    gd().ClosePopup();
    e.RunFor(0.6);
    EXPECT_FALSE(p.isOpen);
    EXPECT_FALSE(e.quitRequested());
    EXPECT_FALSE(p.exitopen);
    Raise(EnumEvent::EvPop_ExitGame);
    Settle();
    EXPECT_TRUE(p.isOpen);
    EXPECT_EQ(Count("lobbyOff"), 2);
}

TEST_F(CommonPopupTest, BackPressesNoOnTheUpdateQuestionAndOkOnANotice) {
    CommonPopup& p = Common();
    Raise(EnumEvent::EvPop_StoreUpdateSelect);
    Settle();
    gd().ClosePopup();
    e.RunFrames(2);
    EXPECT_EQ(Count("oldData"), 1);
    EXPECT_FALSE(e.quitRequested());
    e.RunFor(0.6);
    EXPECT_EQ(gd().PopupCount(), 0);
    // The buttons are back to the single OK.
    EXPECT_TRUE(p.okButton->gameObject()->activeSelf());

    Raise(EnumEvent::EvPop_ErrorQuit);
    Settle();
    gd().ClosePopup();
    EXPECT_TRUE(e.quitRequested());
}

TEST_F(CommonPopupTest, BackDoesNothingBeforeTheOpeningAnimationLetsOkReactOrWhileARestartWaits) {
    CommonPopup& p = Common();
    Raise(EnumEvent::EvPop_ErrorQuit);
    gd().ClosePopup(); // the opening animation still runs
    EXPECT_FALSE(e.quitRequested());
    Settle();
    p.waitRecon = true;
    gd().ClosePopup();
    EXPECT_FALSE(e.quitRequested());
    p.waitRecon = false;
    gd().ClosePopup();
    EXPECT_TRUE(e.quitRequested());
}

TEST_F(CommonPopupTest, StageCrashOpensOverAnyPopupAndFreezesTheGameUntilTheLobbyReload) {
    CommonPopup& p = Common();
    OtherPopup other;
    gd().PushPopup(&other);
    gd().topState = gd().topState | EnumTopState::Es_Popup;
    Raise(EnumEvent::EvPop_ErrorLobby);
    EXPECT_TRUE(p.isOpen);
    EXPECT_EQ(gd().PopupCount(), 2);
    EXPECT_EQ(Count("lobbyOff"), 0); // not in the lobby
    e.RunFrames(1);
    EXPECT_EQ(engine::Time::timeScale(), 1.0f); // one frame, then the animator's half second
    e.RunFor(0.6);
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    Tap(p.okButton.get());
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    e.RunFrames(3);
    EXPECT_EQ(loaded, std::vector<std::string>{"StageLoad"});
}

TEST_F(CommonPopupTest, StageCrashInTheLobbyTakesTheLobbyOff) {
    gd().enumSceneState = EnumSceneState::Es_LobbyScene;
    Common();
    Raise(EnumEvent::EvPop_ErrorLobby);
    e.RunFrames(2);
    EXPECT_EQ(Count("lobbyOff"), 1);
}

TEST_F(CommonPopupTest, StageCrashInTheLoadingSceneGoesToTheLobbyThroughTheLoadingScene) {
    gd().enumSceneState = EnumSceneState::Es_LoadingScene;
    CommonPopup& p = Common();
    int lobbyLoads = 0;
    LobbyLoadSeam::Set([&lobbyLoads] { ++lobbyLoads; });
    Raise(EnumEvent::EvPop_ErrorLobby);
    e.RunFor(0.7);
    Tap(p.okButton.get());
    e.RunFrames(3);
    EXPECT_EQ(lobbyLoads, 1);
    EXPECT_TRUE(loaded.empty()); // the loading scene is not loaded again

    // With no loading scene to answer, the lobby itself loads.
    LobbyLoadSeam::Clear();
    Raise(EnumEvent::EvPop_ErrorLobby);
    e.RunFor(0.7);
    Tap(p.okButton.get());
    e.RunFrames(3);
    EXPECT_EQ(loaded, std::vector<std::string>{"Lobby"});
}

TEST_F(CommonPopupTest, DisconnectedOverAnOpenPopupReplaysItAndReOpenShowsItAgain) {
    CommonPopup& p = Common();
    Raise(EnumEvent::EvPop_Disconnected);
    Settle();
    EXPECT_EQ(p.lastEvent, EnumEvent::EvPop_Disconnected);
    Raise(EnumEvent::EvPop_Disconnected);
    EXPECT_EQ(gd().PopupCount(), 1);
    p.ReOpen();
    EXPECT_EQ(gd().PopupCount(), 2); // forced open once more
    Raise(EnumEvent::EvPop_SrvChange);
    EXPECT_EQ(p.lastEvent, EnumEvent::EvPop_SrvChange);
    p.isOpen = false;
    p.ReOpen(); // only after a disconnect
    EXPECT_EQ(gd().PopupCount(), 2);
}

TEST_F(CommonPopupTest, ExitAppSendsItsActAndQuits) {
    CommonPopup& p = Common();
    Hear(EnumEvent::EvNet_Send, "send");
    gd().actID = kActEmpty30000;
    p.ExitApp();
    EXPECT_EQ(gd().actID, kActSocketAppExit);
    EXPECT_TRUE(e.quitRequested());
}

TEST_F(CommonPopupTest, KoreanTextsTakeTheKoreanFontAndLineSpacingComesFromTheGameData) {
    gd().language = "gl";
    gd().localLanguage = "ko";
    gd().common.lineSpacing = 1.4f;
    CommonPopup& p = Common();
    EXPECT_EQ(p.content->font, CommonPopup::kKoreanFont);
    EXPECT_EQ(p.otherContent->font, CommonPopup::kKoreanFont);
    Raise(EnumEvent::EvPop_Rank);
    EXPECT_FLOAT_EQ(p.content->lineSpacing, 1.4f);
}

TEST_F(CommonPopupTest, AMissingTemplateIsReportedByNameAndTheCrashNoticeStillLeadsToTheLobby) {
    CommonPopup* bare = PopupTemplates::MakeCommonPopup(canvas, "Common/NoSuchPopup");
    ASSERT_NE(bare, nullptr);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_NE(reports[0].find("popup template Common/NoSuchPopup"), std::string::npos) << reports[0];
    Raise(EnumEvent::EvPop_ErrorLobby);
    e.RunFor(0.7);
    EXPECT_EQ(loaded, std::vector<std::string>{"StageLoad"});
    EXPECT_EQ(gd().PopupCount(), 0);
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
}

TEST_F(CommonPopupTest, WithoutItsLookANoticeIsAnsweredAsItsOkWouldAndAQuestionAsNo) {
    CommonPopup* bare = PopupTemplates::MakeCommonPopup(canvas, "Common/NoSuchPopup");
    gd().commonPopupString = Key::coin_lack;
    Raise(EnumEvent::EvPop_ErrorStop);
    e.RunFor(0.6);
    EXPECT_FALSE(bare->isOpen);
    EXPECT_EQ(gd().PopupCount(), 0);
    Raise(EnumEvent::EvPop_ExitGame);
    e.RunFor(0.6);
    EXPECT_FALSE(e.quitRequested());
    EXPECT_EQ(gd().PopupCount(), 0);
    Raise(EnumEvent::EvPop_ErrorQuit);
    EXPECT_TRUE(e.quitRequested());
}

TEST_F(CommonPopupTest, OpeningAndClosingAllocateNothingAfterTheirFirstFrame) {
    CommonPopup& p = Common();
    // Once round to warm the animator, the routines and the event lists.
    Raise(EnumEvent::EvPop_Rank);
    Settle();
    Tap(p.okButton.get());
    e.RunFor(0.6);
    events.reserve(64);

    Raise(EnumEvent::EvPop_Rank);
    e.RunFrames(1);
    tarvo::test::StartCountingAllocations();
    e.RunFor(0.45); // the opening animation up to OK reacting
    const long opening = tarvo::test::StopCountingAllocations();
    ASSERT_TRUE(p.okButton->IsInteractable());
    Tap(p.okButton.get());
    e.RunFrames(1);
    tarvo::test::StartCountingAllocations();
    e.RunFor(0.4); // the closing animation and its wait, up to the popup leaving the stack
    const long closing = tarvo::test::StopCountingAllocations();
    e.RunFor(0.2);
    EXPECT_FALSE(p.gameObject()->activeSelf());
    EXPECT_EQ(opening, 0);
    EXPECT_EQ(closing, 0);
}

} // namespace
} // namespace Tarvo::Lib::testing
