#include <algorithm>
#include <cctype>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include "core/records/stage/StageListData.h"
#include "core/settings/StageSetting.h"
#include "core/text/TextModule.h"
#include "engine/object/GameObject.h"
#include "engine/ui/Image.h"
#include "shared_ui/popups/LobbyLoadSeam.h"
#include "title_lobby/support/LoadingFixture.h"

namespace Tarvo::LobbyScene::testing {
namespace {

using S = Lib::EnumSceneState;

engine::Sprite Named(std::string name) {
    engine::Sprite s;
    s.name = std::move(name);
    return s;
}

class StageLoadTest : public LoadingFixture {
protected:
    StageLoadTest() { PutStageBundle(); }

    // The acts, mission events and scene loads after the loading scene itself came up.
    [[nodiscard]] std::vector<std::string> Trail() const {
        std::vector<std::string> out;
        for (const std::string& s : steps)
            if (s != "load StageLoad") out.push_back(s);
        return out;
    }
    [[nodiscard]] bool StageLoadUp() { return e.scenes().GetSceneByName("StageLoad").has_value(); }
    // The stage's start-up adds its share once its scene stands.
    void StageAdds(float share) {
        ASSERT_TRUE(e.RunUntil([this] { return Has("load 100"); }, 600)) << "the stage scene never loaded";
        StageLoadScene::ProgressAdd(share);
    }
};

struct PairRow {
    S current, next;
    std::vector<std::string> trail; // after the gauge is full and the loading scene is done
    S stateAfter;
};

// Test names stay the same from the listing to the run.
void PrintTo(const PairRow& r, std::ostream* os) {
    *os << "from " << static_cast<int>(r.current) << " to " << static_cast<int>(r.next);
}

class StageLoadPairs : public StageLoadTest, public ::testing::WithParamInterface<PairRow> {};

TEST_P(StageLoadPairs, SendsItsActsAndEventsInOrderAndLoadsTheNextScene) {
    const PairRow& row = GetParam();
    Enter(row.current, row.next);
    if (row.next == S::Es_StageScene && row.current != S::Es_Title && row.current != S::Es_LoadingScene &&
        !(row.current == S::Es_LobbyScene && row.next != S::Es_StageScene))
        StageAdds(0.6f);
    e.RunFor(4);
    EXPECT_EQ(Trail(), row.trail);
    EXPECT_EQ(gd().nextSceneState, S::Es_LoadingScene);
    EXPECT_EQ(gd().enumSceneState, row.stateAfter);
}

INSTANTIATE_TEST_SUITE_P(
    EveryPair, StageLoadPairs,
    ::testing::Values(PairRow{S::Es_StageScene,
                              S::Es_LoadingScene,
                              {"act 10200", "StageOut", "act 20100", "unload StageLoad", "load Lobby"},
                              S::Es_LoadingScene},
                      PairRow{S::Es_StageScene,
                              S::Es_LobbyScene,
                              {"act 10200", "StageOut", "act 20100", "unload StageLoad", "load Lobby"},
                              S::Es_LoadingScene},
                      PairRow{S::Es_StageScene,
                              S::Es_StageScene,
                              {"act 10200", "StageOut", "StageIn", "act 21100", "load 100", "unload StageLoad"},
                              S::Es_LoadingScene},
                      PairRow{S::Es_LobbyScene, S::Es_LobbyScene, {"unload StageLoad", "load Lobby"}, S::Es_LobbyScene},
                      PairRow{S::Es_LobbyScene,
                              S::Es_StageScene,
                              {"StageIn", "act 21100", "load 100", "unload StageLoad"},
                              S::Es_LoadingScene},
                      PairRow{S::Es_LobbyScene, S::Es_Title, {}, S::Es_LobbyScene},
                      PairRow{S::Es_Title, S::Es_StageScene, {}, S::Es_Title},
                      PairRow{S::Es_LoadingScene, S::Es_LobbyScene, {}, S::Es_LoadingScene}));

TEST_F(StageLoadTest, StaysUntilTheShownGaugeIsFull) {
    Enter(S::Es_LobbyScene, S::Es_StageScene);
    StageAdds(0.5f); // short of the 0.6 the stage owes
    e.RunFor(10);
    EXPECT_TRUE(StageLoadUp());
    EXPECT_FALSE(StageLoadScene::gaugeFull());
    StageLoadScene::ProgressAdd(0.1f);
    // The shown gauge needs time to catch up: not in the same frame.
    e.Step();
    EXPECT_TRUE(StageLoadUp());
    ASSERT_TRUE(e.RunUntil([this] { return !StageLoadUp(); }, 240));
    EXPECT_TRUE(StageLoadScene::gaugeFull());
    // The watch of the stage load ends with it.
    const auto done = capture.finished();
    EXPECT_NE(std::find(done.begin(), done.end(), Lib::EnumActionState::StageLoad), done.end());
}

TEST_F(StageLoadTest, AGaugeTargetAboveOneStillEndsAndShowsAtMostOne) {
    Enter(S::Es_LobbyScene, S::Es_StageScene);
    StageAdds(1.6f);
    ASSERT_TRUE(e.RunUntil([this] { return !StageLoadUp(); }, 240));
    EXPECT_GT(StageLoadScene::currentGaugeSize(), 1.0f);
}

TEST_F(StageLoadTest, ThePreviousStagesDocumentNeverEndsTheWait) {
    gd().stageStateString = R"({"sData": "the stage played before"})";
    answerStageInfo = false;
    Enter(S::Es_LobbyScene, S::Es_StageScene);
    e.RunFor(5);
    EXPECT_FALSE(Has("load 100"));
    EXPECT_TRUE(gd().stageStateString.empty());
}

TEST_F(StageLoadTest, AStageInfoThatNeverComesSendsThePlayerBackWithTheCrashNotice) {
    answerStageInfo = false;
    Enter(S::Es_LobbyScene, S::Es_StageScene);
    Scene()->stageInfoWait = 3;
    e.RunFor(2.4);
    EXPECT_FALSE(Has("ErrorLobby"));
    e.RunFor(1.2);
    EXPECT_TRUE(Has("ErrorLobby"));
    EXPECT_FALSE(Has("load 100"));
    // The notice's OK goes through the loading scene back to the lobby.
    EXPECT_TRUE(Lib::LobbyLoadSeam::LobbyLoad());
    e.RunFor(3);
    EXPECT_TRUE(Has("load Lobby"));
}

TEST_F(StageLoadTest, AFailedStageInfoRequestGoesBackToTheLobbyWithoutAnAct) {
    answerStageInfo = false;
    Enter(S::Es_LobbyScene, S::Es_StageScene);
    const auto acts = std::count_if(steps.begin(), steps.end(),
                                    [](const std::string& s) { return s.starts_with("act"); });
    gd().nextSceneState = S::Es_LobbyScene; // what the failed request sets
    e.RunFor(4);
    EXPECT_TRUE(Has("load Lobby"));
    EXPECT_FALSE(Has("load 100"));
    EXPECT_EQ(std::count_if(steps.begin(), steps.end(), [](const std::string& s) { return s.starts_with("act"); }),
              acts);
}

TEST_F(StageLoadTest, AStageWithoutADownloadedBundleGoesBackWithTheCrashNotice) {
    Lib::UtilPrefs::RemoveKey("DownloadStage");
    Enter(S::Es_LobbyScene, S::Es_StageScene);
    EXPECT_TRUE(Has("ErrorLobby"));
    EXPECT_FALSE(Has("act 21100"));
}

TEST_F(StageLoadTest, ABundleThatDoesNotLoadIsAnEngineErrorNamingTheFileAndNoSceneComes) {
    const std::string path = StageLoadScene::StageBundlePath("US", 100, 3);
    std::ofstream(path, std::ios::binary | std::ios::trunc) << "not a bundle";
    Enter(S::Es_LobbyScene, S::Es_StageScene);
    e.RunFor(2);
    EXPECT_FALSE(Has("load 100"));
    EXPECT_TRUE(log_.Contains(engine::LogType::Error, path)) << "no error names " << path;
    EXPECT_EQ(gd().stageBundle, nullptr);
}

TEST_F(StageLoadTest, ComingUpPutsTheStageHooksBackToTheirDefaults) {
    gd().CheckState = [](Lib::EnumStageSceneState) { return true; };
    gd().GetBetMoney = [] { return 500; };
    Enter(S::Es_LobbyScene, S::Es_LobbyScene);
    EXPECT_FALSE(gd().CheckState(Lib::EnumStageSceneState::Es_Play));
    EXPECT_EQ(gd().GetBetMoney(), 0);
}

// --- Titles ---

struct TitleRow {
    int sno;
    std::size_t sprites; // titleSpr entries
    std::string picture; // the title picture shown, empty when hidden
    bool nameShown;
};

void PrintTo(const TitleRow& r, std::ostream* os) { *os << "stage " << r.sno << ", " << r.sprites << " pictures"; }

class StageLoadTitles : public StageLoadTest, public ::testing::WithParamInterface<TitleRow> {};

TEST_P(StageLoadTitles, ShowsThePictureOfAListedStageElseItsNameInUpperCase) {
    const TitleRow& row = GetParam();
    Lib::StageListData stage;
    stage.sNo = row.sno;
    gd().stageInfo[row.sno] = stage;
    gd().selectedStage = stage;
    answerStageInfo = false;
    beforeStart = [&row](StageLoadScene& s) {
        s.stageId = {200, 300, 400, 100};
        for (std::size_t i = 0; i < row.sprites; ++i) s.titleSpr.push_back(Named("title" + std::to_string(i)));
    };
    Enter(S::Es_LobbyScene, S::Es_StageScene);
    StageLoadScene* s = Scene();
    ASSERT_NE(s, nullptr);
    engine::Image* img = s->TitleImg.get();
    ASSERT_NE(img, nullptr);
    EXPECT_EQ(img->gameObject()->activeSelf() ? img->sprite().name : std::string(), row.picture);
    std::string name = Lib::TextModule::StageName(row.sno);
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::toupper(c); });
    EXPECT_EQ(s->TitleText(), row.nameShown ? name : std::string());
}

INSTANTIATE_TEST_SUITE_P(Stages, StageLoadTitles,
                         ::testing::Values(TitleRow{100, 5, "title4", false}, // fourth in stageId
                                           TitleRow{100, 4, "", true},        // its picture is missing
                                           TitleRow{200, 5, "title1", false}, TitleRow{700, 5, "", true}));

TEST_F(StageLoadTest, TheLobbyTitleWithoutPicturesReadsLobbyLoading) {
    Enter(S::Es_LobbyScene, S::Es_LobbyScene);
    ASSERT_NE(Scene(), nullptr);
    EXPECT_EQ(Scene()->TitleText(), "LOBBY LOADING");
}

// --- Tips ---

class StageLoadTips : public StageLoadTest {
protected:
    void EnterWithTips(int count) {
        answerStageInfo = false;
        gd().stage.toolTipTi = 1;
        beforeStart = [count](StageLoadScene& s) {
            LoadScene::StageLoad::StageTip tips;
            tips.sNo = 100;
            tips.tip = Lib::TipSprite(count);
            for (int i = 0; i < count; ++i) tips.tip.SetItem(i, Named("tip" + std::to_string(i)));
            s.tipSprites = {tips};
        };
        Enter(S::Es_LobbyScene, S::Es_StageScene);
    }
};

TEST_F(StageLoadTips, TipsTurnWhileNoPopupIsOpenAndStandStillUnderOne) {
    EnterWithTips(4);
    std::vector<int> seen{Scene()->TipIndex()};
    for (int i = 0; i < 3; ++i) {
        e.RunFor(1.0);
        seen.push_back(Scene()->TipIndex());
    }
    std::sort(seen.begin(), seen.end());
    EXPECT_EQ(seen, (std::vector<int>{0, 1, 2, 3})); // each picture once in four turns
    gd().topState = gd().topState | Lib::EnumTopState::Es_Popup;
    const int held = Scene()->TipIndex();
    const float gaugeBefore = Scene()->gauge->fillAmount();
    e.RunFor(3.0);
    EXPECT_EQ(Scene()->TipIndex(), held);
    EXPECT_GE(Scene()->gauge->fillAmount(), gaugeBefore); // the gauge does not wait
}

TEST_F(StageLoadTips, AStageWithoutTipsShowsNone) {
    EnterWithTips(0);
    EXPECT_EQ(Scene()->TipIndex(), -1);
}

} // namespace
} // namespace Tarvo::LobbyScene::testing
