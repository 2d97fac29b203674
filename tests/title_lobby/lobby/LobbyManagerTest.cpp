#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "core/errors/ErrorCapture.h"
#include "core/records/analytics/AdData.h"
#include "core/records/user/User.h"
#include "core/settings/CommonSetting.h"
#include "core/settings/CustomLayout.h"
#include "core/store/IPopup.h"
#include "engine/assets/AssetBundle.h"
#include "engine/assets/Assets.h"
#include "engine/object/Input.h"
#include "engine/object/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "title_lobby/room/StageClassSelect.h"
#include "title_lobby/support/LobbyFixture.h"

namespace Tarvo::LobbyScene::testing {
namespace {

class LobbyTest : public LobbyFixture {
protected:
    [[nodiscard]] float PageX(int p) { return Lobby().pageTrans[static_cast<std::size_t>(p)]->anchoredPosition().x; }
    void Settle() { e.RunFor(1.0); }
};

TEST_F(LobbyTest, TenStagesFillThreePagesInTheServersOrder) {
    Stages(10);
    Open();
    EXPECT_EQ(PageStages(0), (std::vector<int>{100, 200, 300}));
    EXPECT_EQ(PageStages(1), (std::vector<int>{400, 500, 600, 700}));
    EXPECT_EQ(PageStages(2), (std::vector<int>{800, 900, 1000, 0}));
    EXPECT_EQ(Lobby().maxPage, 2);
    EXPECT_EQ(Lobby().stageIcons.size(), 10u);
}

TEST_F(LobbyTest, AStageWithoutAPictureGivesItsSlotToTheNextAndShiftsLaterPages) {
    Stages(11);
    LobbyTestIcon::noPicture = {500}; // order index 4, on page 1
    Open();
    EXPECT_EQ(PageStages(1), (std::vector<int>{400, 600, 700, 800}));
    EXPECT_EQ(PageStages(2), (std::vector<int>{900, 1000, 1100, 0}));
    EXPECT_EQ(Lobby().maxPage, 2);
    EXPECT_FALSE(Lobby().stageIcons.contains(500));
}

TEST_F(LobbyTest, ASkipOnTheMainPageMovesEveryPageOn) {
    Stages(8);
    LobbyTestIcon::noPicture = {200};
    Open();
    EXPECT_EQ(PageStages(0), (std::vector<int>{100, 300, 400}));
    EXPECT_EQ(PageStages(1), (std::vector<int>{500, 600, 700, 800}));
    EXPECT_EQ(Lobby().maxPage, 1);
}

TEST_F(LobbyTest, RightFromTheLastPageShowsTheMainPage) {
    Stages(10);
    Open();
    for (int expected : {1, 2, 0}) {
        Lobby().Click_Right();
        Settle();
        EXPECT_EQ(Lobby().pagePos, expected);
        EXPECT_EQ(PageX(expected), 0);
    }
    Lobby().Click_Left();
    Settle();
    EXPECT_EQ(Lobby().pagePos, 2);
    EXPECT_EQ(gd().lobbyPage, 2);
}

TEST_F(LobbyTest, ASlideTakesHalfASecond) {
    Stages(10);
    Open();
    Lobby().Click_Right();
    e.RunFor(0.3);
    EXPECT_TRUE(Lobby().bMove);
    EXPECT_NE(PageX(1), 0);
    e.RunFor(0.3);
    EXPECT_FALSE(Lobby().bMove);
    EXPECT_EQ(PageX(1), 0);
    EXPECT_EQ(PageX(0), -Lobby().pageWidth);
}

TEST_F(LobbyTest, WithOnlyTheMainPageEitherWaySlidesItBackIn) {
    Stages(3);
    Open();
    EXPECT_EQ(Lobby().maxPage, 0);
    Lobby().Click_Left();
    Settle();
    EXPECT_EQ(Lobby().pagePos, 0);
    EXPECT_EQ(PageX(0), 0);
}

TEST_F(LobbyTest, ComingBackShowsThePageSeenLast) {
    Stages(10);
    gd().lobbyPage = 2;
    Open();
    EXPECT_EQ(Lobby().pagePos, 2);
    EXPECT_EQ(PageX(2), 0);
    EXPECT_EQ(PageX(0), -Lobby().pageWidth);
    EXPECT_FALSE(Lobby().PageAt(0)->isactive);
    EXPECT_TRUE(Lobby().PageAt(2)->isactive);
}

// --- Swipes: the screen is 1920 x 1080 under an orthographic size of 5.4, 100 pixels a world unit ---

struct SwipeRow {
    std::vector<float> moves; // screen x of each move after the touch began at 960
    bool lift;                // the finger lifts at the last point
    int pagePos;              // after the slide
};

// Test names stay the same from the listing to the run.
void PrintTo(const SwipeRow& r, std::ostream* os) {
    *os << r.moves.size() << " moves to " << r.moves.back() << (r.lift ? ", lifted" : "");
}

class LobbySwipes : public LobbyTest, public ::testing::WithParamInterface<SwipeRow> {};

TEST_P(LobbySwipes, ChangesThePageOnceTheFingerMovedFarEnough) {
    const SwipeRow& row = GetParam();
    Stages(10);
    Open();
    auto& input = e.input();
    input.TouchBegin(0, {960, 540});
    e.Step();
    float last = 960;
    for (float x : row.moves) {
        input.TouchMove(0, {x, 540});
        e.Step();
        last = x;
    }
    if (row.lift) {
        input.TouchEnd(0, {last, 540});
        e.Step();
    }
    Settle();
    EXPECT_EQ(Lobby().pagePos, row.pagePos);
}

INSTANTIATE_TEST_SUITE_P(
    Lengths, LobbySwipes,
    ::testing::Values(SwipeRow{{790}, true, 0},           // 1.7 units left, lifted: no change
                      SwipeRow{{780}, false, 1},          // 1.8 units left: the next page without lifting
                      SwipeRow{{1140}, false, 2},         // 1.8 units right: the previous page, wrapped
                      SwipeRow{{1130}, true, 0},          // 1.7 units right
                      SwipeRow{{860, 960, 790}, true, 0}, // turned back at 860: measured from there again
                      SwipeRow{{860, 960, 770}, false, 1}));

TEST_F(LobbyTest, APopupOverTheLobbyStopsSwipesUntilItCloses) {
    Stages(10);
    Open();
    Lib::EventBag::Invoke(Lib::EnumEvent::EvLobby_InActive);
    EXPECT_FALSE(Lobby().PageAt(0)->isactive);
    e.input().TouchBegin(0, {960, 540});
    e.Step();
    e.input().TouchMove(0, {700, 540});
    e.Step();
    e.input().TouchEnd(0, {700, 540});
    Settle();
    EXPECT_EQ(Lobby().pagePos, 0);
    Lib::EventBag::Invoke(Lib::EnumEvent::EvLobby_Active);
    EXPECT_TRUE(Lobby().PageAt(0)->isactive);
    EXPECT_FALSE(Lobby().stopMoving);
}

// --- The back key ---

class StackPopup : public Lib::IPopup {
public:
    void ClosePopup() override { ++closed; }
    void DisablePopup() override {}
    int closed = 0;
};

TEST_F(LobbyTest, TheBackKeyClosesTheTopPopupElseAsksToLeave) {
    Stages(3);
    Open();
    StackPopup popup;
    gd().PushPopup(&popup);
    e.input().PressBack();
    e.Step();
    EXPECT_EQ(popup.closed, 1);
    EXPECT_EQ(Count("exit"), 0);
    (void)gd().PopupRemove(false);
    e.input().PressBack();
    e.Step();
    EXPECT_EQ(Count("exit"), 1);
}

// --- The opening event ---

struct OpeningRow {
    std::map<std::string, int> owned;
    Lib::EnumEvent expected;
};

void PrintTo(const OpeningRow& r, std::ostream* os) {
    *os << r.owned.size() << " items, event " << static_cast<int>(r.expected);
}

class LobbyOpening : public LobbyTest, public ::testing::WithParamInterface<OpeningRow> {};

TEST_P(LobbyOpening, AWaitingBoughtItemComesBeforeTheDailyFlow) {
    EXPECT_EQ(LobbyManager::OpeningEvent(GetParam().owned), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Items, LobbyOpening,
                         ::testing::Values(OpeningRow{{}, Lib::EnumEvent::Ev_Daily},
                                           OpeningRow{{{"dw", 3}}, Lib::EnumEvent::Ev_Daily},
                                           OpeningRow{{{"cGl", 1}, {"bw", 2}}, Lib::EnumEvent::Ev_GoldLotto},
                                           OpeningRow{{{"cGl", 1}, {"cGw", 2}}, Lib::EnumEvent::Ev_GoldWheel},
                                           OpeningRow{{{"cLb", 1}, {"bw", 2}}, Lib::EnumEvent::EvPop_BuyBox},
                                           OpeningRow{{{"bw", 2}}, Lib::EnumEvent::Ev_BoostWheel}));

TEST_F(LobbyTest, OpensWithItsEventThenStartsTheNoticesSixSecondsLater) {
    Stages(3);
    gd().usr.uExt.ownItem["cGl"] = 1;
    gd().usr.uExt.ownItem["bw"] = 2;
    Hear(Lib::EnumEvent::Ev_GoldLotto, "goldLotto");
    Hear(Lib::EnumEvent::Ev_Daily, "daily");
    Open();
    EXPECT_EQ(Count("goldLotto"), 1);
    EXPECT_EQ(Count("daily"), 0);
    e.RunFor(5.5);
    EXPECT_EQ(Count("period"), 0);
    e.RunFor(1.0);
    EXPECT_EQ(Count("period"), 1);
    EXPECT_EQ(gd().enumSceneState, Lib::EnumSceneState::Es_LobbyScene);
}

// --- The banner ---

struct BannerRow {
    const char* language;
    const char* text; // the built-in banner's text under the advert parent
};

void PrintTo(const BannerRow& r, std::ostream* os) { *os << r.language; }

class LobbyBanners : public LobbyTest, public ::testing::WithParamInterface<BannerRow> {};

TEST_P(LobbyBanners, WithoutAnAdvertBundleTheBuiltInBannerOfTheLanguageElseEnglishShows) {
    gd().language = GetParam().language;
    Stages(3);
    Open();
    engine::GameObject* ad = e.Find("LobbyCanvas/Lobby/AdParent");
    ASSERT_NE(ad, nullptr);
    ASSERT_EQ(ad->children().size(), 1u);
    engine::Transform* text = ad->children()[0]->transform()->Find("Text");
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->gameObject()->GetComponent<engine::Text>()->text(), GetParam().text);
    EXPECT_EQ(ad->children()[0]->transform()->localScale().x, 1);
}

INSTANTIATE_TEST_SUITE_P(Languages, LobbyBanners,
                         ::testing::Values(BannerRow{"ko", "\uB9E4\uC77C \uBB34\uB8CC \uCF54\uC778"},
                                           BannerRow{"KO", "\uB9E4\uC77C \uBB34\uB8CC \uCF54\uC778"},
                                           BannerRow{"fr", "FREE COINS EVERY DAY"}));

TEST_F(LobbyTest, AnAdvertMissingFromTheAdvertBundleIsReportedAndTheNextCandidateTaken) {
    const auto built = engine::AssetBundle::Build(
        "advert", 1, {{"banner_b.json", engine::AssetType::Template, R"({"name": "BannerB"})"}});
    ASSERT_TRUE(built.error.empty()) << built.error;
    auto loaded = engine::AssetBundle::LoadFromMemory(built.bytes, "advert");
    ASSERT_TRUE(loaded.bundle) << loaded.error;
    engine::Assets::Get().AddBundle(loaded.bundle);
    gd().adBundle = loaded.bundle;
    Lib::AdData missing, popupAd, found;
    missing.name = "banner_a";
    popupAd.type = 1;
    popupAd.name = "banner_b";
    found.name = "banner_b";
    gd().adData = {missing, popupAd, found};
    std::vector<std::string> reports;
    Lib::testing::ErrorCapture capture([&reports](const std::string& r) { reports.push_back(r); });
    Stages(3);
    Open();
    EXPECT_NE(std::find(reports.begin(), reports.end(), "banner banner_a not exist."), reports.end());
    engine::GameObject* ad = e.Find("LobbyCanvas/Lobby/AdParent");
    ASSERT_EQ(ad->children().size(), 1u);
    EXPECT_TRUE(ad->children()[0]->name().starts_with("BannerB")) << ad->children()[0]->name();
}

// --- The download queue ---

TEST_F(LobbyTest, DownloadsRunOneAtATimeInTheOrderAskedFor) {
    Stages(10);
    Open();
    auto icon = [this](int sno) { return dynamic_cast<LobbyTestIcon*>(Lobby().IconOf(sno)); };
    for (int sno : {300, 500}) {
        gd().downloadStage = sno;
        Lib::EventBag::Invoke(Lib::EnumEvent::EvLobby_StartDownload);
    }
    EXPECT_EQ(icon(300)->downloads, 1);
    EXPECT_EQ(icon(500)->downloads, 0);
    EXPECT_EQ(gd().lastDownloadStage, 500);
    Lib::EventBag::Invoke(Lib::EnumEvent::EvLobby_EndDownload);
    EXPECT_EQ(icon(500)->downloads, 1);
    Lib::EventBag::Invoke(Lib::EnumEvent::EvLobby_EndDownload);
    EXPECT_FALSE(Lobby().isDownloading);
    // A stage without an icon is not queued.
    gd().downloadStage = 4200;
    Lib::EventBag::Invoke(Lib::EnumEvent::EvLobby_StartDownload);
    EXPECT_FALSE(Lobby().isDownloading);
}

TEST_F(LobbyTest, TheJackpotReplyOpensTheRoomClassPopupOfTheScene) {
    Stages(3);
    Open();
    gd().selectedStage = gd().stageInfo[200];
    gd().usr.uInfo.lev = 20;
    Lib::EventBag::Invoke(Lib::EnumEvent::EvLobby_ClassSelect);
    ASSERT_NE(StageClassSelect::Current(), nullptr);
    EXPECT_TRUE(StageClassSelect::Current()->IsOpen());
    e.Step(); // the popup's cover reaches the lobby a frame later
    EXPECT_TRUE(Lobby().stopMoving);
}

TEST_F(LobbyTest, ALevelUpRefreshesEveryIconAndAnIconUpdateOnlyTheSelectedOne) {
    Stages(10);
    Open();
    auto icon = [this](int sno) { return dynamic_cast<LobbyTestIcon*>(Lobby().IconOf(sno)); };
    gd().selectSNo = 500;
    Lib::EventBag::Invoke(Lib::EnumEvent::EvLobby_StageIconUpdate);
    EXPECT_EQ(icon(500)->updates, 1);
    EXPECT_EQ(icon(400)->updates, 0);
    Lib::EventBag::Invoke(Lib::EnumEvent::EvPop_LevelUp);
    for (int sno = 100; sno <= 1000; sno += 100) EXPECT_EQ(icon(sno)->updates, sno == 500 ? 2 : 1) << sno;
}

TEST_F(LobbyTest, TheTutorialUploadsThePlayerShowsItsHintAndHoldsThePages) {
    Stages(10);
    gd().isTutorial = true;
    Hear(Lib::EnumEvent::EvNet_Usr, "upload");
    Open();
    EXPECT_EQ(Count("upload"), 1);
    engine::GameObject* hint = e.Find("LobbyCanvas/Lobby/Tutorial");
    ASSERT_NE(hint, nullptr);
    EXPECT_TRUE(hint->activeSelf());
    e.input().TouchBegin(0, {960, 540});
    e.Step();
    e.input().TouchMove(0, {600, 540});
    e.Step();
    e.input().TouchEnd(0, {600, 540});
    Settle();
    EXPECT_EQ(Lobby().pagePos, 0);
    // Uncovered in the tutorial, only the hint's button comes back.
    Lib::EventBag::Invoke(Lib::EnumEvent::EvLobby_InActive);
    Lib::EventBag::Invoke(Lib::EnumEvent::EvLobby_Active);
    EXPECT_TRUE(Lobby().stopMoving);
    EXPECT_TRUE(Lobby().tutorialButton->interactable());
    // The hint's button is the new player's way in: it starts the first stage's tutorial download.
    auto icon = [this](int sno) { return dynamic_cast<LobbyTestIcon*>(Lobby().IconOf(sno)); };
    e.input().TapObject("LobbyCanvas/Lobby/Tutorial/Button");
    e.Step();
    for (int sno = 100; sno <= 1000; sno += 100) EXPECT_EQ(icon(sno)->tutorialClicks, sno == 100 ? 1 : 0) << sno;
}

// --- The icon schedule ---

TEST_F(LobbyTest, TheScheduleSkipsASlotThePageDoesNotHaveAndStillWaits) {
    Stages(3);
    gd().common.iconPlay = {{{1, 4}, {2}}};
    gd().common.iconTime = {{1, 2}};
    Open();
    auto icon = [this](int sno) { return dynamic_cast<LobbyTestIcon*>(Lobby().IconOf(sno)); };
    EXPECT_EQ(icon(100)->plays, 1); // slot 1 at once
    e.RunFor(2.9);                  // 1 s, then the missing slot 4 waits its 2 s
    EXPECT_EQ(icon(200)->plays, 0);
    e.RunFor(0.2);
    EXPECT_EQ(icon(200)->plays, 1);
}

// --- The fit to the screen ---

struct LayoutCase {
    std::vector<float> ratio, bodyRate;
    float scaleX;
};

void PrintTo(const LayoutCase& c, std::ostream* os) { *os << c.ratio.size() << " rows, scale " << c.scaleX; }

class LobbyLayouts : public LobbyTest, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(LobbyLayouts, WidensTheLobbyByItsRowOfTheTable) {
    const LayoutCase& c = GetParam();
    Lib::CustomLayout layout;
    layout.ratio = c.ratio;
    layout.bodyRate = c.bodyRate;
    layout.objRate = std::vector<std::vector<float>>(c.ratio.size(), std::vector<float>{0, 0, 0, 0, 0, 0});
    layout.objPos = std::vector<std::vector<float>>(c.ratio.size(), std::vector<float>{-880, 0, 0, 0, 0, 880});
    gd().lobbyLayout = layout;
    Stages(3);
    Open();
    EXPECT_FLOAT_EQ(Lobby().transform()->localScale().x, c.scaleX);
}

INSTANTIATE_TEST_SUITE_P(
    Ratios, LobbyLayouts,
    ::testing::Values(LayoutCase{{12, 20}, {10, 30}, 1.2f}, // 16:9 halfway between the rows
                      LayoutCase{{12, 16}, {0, 10}, 1.1f},  // the last row: a percentage
                      LayoutCase{{18, 20}, {40, 50}, 1.3f}, // below the first row: row 0, leaning back
                      LayoutCase{{12, 20}, {0, 0}, 1.0f}));

} // namespace
} // namespace Tarvo::LobbyScene::testing
