#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/base/UtilEnum.h"
#include "core/errors/ErrorCapture.h"
#include "core/events/EventBag.h"
#include "core/records/stage/StageListData.h"
#include "core/records/user/User.h"
#include "core/records/user/UserStageData.h"
#include "core/settings/BoostSetting.h"
#include "core/settings/RoomClassSetting.h"
#include "core/store/GlobalDataFixture.h"
#include "engine/EngineComponents.h"
#include "engine/object/GameObject.h"
#include "engine/object/SceneManager.h"
#include "engine/object/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiComponents.h"
#include "title_lobby/TitleLobbyComponents.h"
#include "title_lobby/room/StageClassSelect.h"
#include "title_lobby/support/ClassSelectScene.h"

namespace Tarvo::LobbyScene::testing {
namespace {

class ClassSelectTest : public Lib::testing::GlobalDataFixture {
protected:
    ClassSelectTest() {
        engine::RegisterEngineComponents();
        Lib::RegisterTitleLobbyComponents();
        e.DontDestroyOnLoad(gd().gameObject());
        e.scenes().AddSceneSource([](const std::string& name) -> std::optional<engine::SceneText> {
            if (name != "StageLoad") return std::nullopt;
            return engine::SceneText{R"({"objects": []})", "StageLoad.json"};
        });
        loadedId_ = e.scenes().AddSceneLoaded([this](const engine::Scene& s, engine::LoadSceneMode) {
            if (s.name == "StageLoad") ++loadingLoads;
        });
        auto scene = e.scenes().LoadSceneFromText({kClassSelectScene, "ClassSelect.json"}, "Lobby",
                                                  engine::LoadSceneMode::Single);
        EXPECT_TRUE(scene) << scene.error();
        e.DontDestroyOnLoad(e.Find("ClassSelect"));
        e.DontDestroyOnLoad(e.Find("ClassDark"));
        Lib::GlobalData& g = gd();
        g.usr.uInfo.lev = 20;
        g.usr.uLoc.lastRClass = 0;
        Lib::StageListData stage;
        stage.sNo = 100;
        stage.line = 25;
        stage.sNextExp = 1000;
        stage.jpCoin = {1000000, 5000000, 20000000};
        g.stageInfo[100] = stage;
        g.selectedStage = stage;
        g.selectSNo = 100;
        g.boost.rate = {{1, 2, 3, 4}, {5, 6, 7, 8}, {9, 10, 11, 12}};
        Lib::EventBag::AddListening(Lib::EnumEvent::EvLobby_Active, [this] { ++lobbyActive; });
    }

    // The engine outlives this fixture's members: nothing of it may call into them as it goes.
    ~ClassSelectTest() override {
        e.scenes().RemoveSceneLoaded(loadedId_);
        Lib::EventBag::ClearListening();
    }

    StageClassSelect& Popup() { return *StageClassSelect::Current(); }
    bool ShownAt(const char* path) {
        // Inactive objects are not found by name; walk from the panel.
        engine::GameObject* root = e.Find("ClassSelect");
        engine::Transform* t = root ? root->transform()->Find(path) : nullptr;
        return t && t->gameObject()->activeSelf();
    }
    std::string TextAt(const char* path) {
        engine::GameObject* root = e.Find("ClassSelect");
        engine::Transform* t = root ? root->transform()->Find(path) : nullptr;
        engine::Text* text = t ? t->gameObject()->GetComponent<engine::Text>() : nullptr;
        return text ? text->text() : "(none)";
    }

    int loadedId_ = 0;
    int loadingLoads = 0;
    int lobbyActive = 0;
    Lib::testing::ErrorCapture capture;
};

TEST_F(ClassSelectTest, ShowsJackpotsAndBetRangesPerClass) {
    Popup().Init();
    EXPECT_TRUE(Popup().IsOpen());
    EXPECT_EQ(TextAt("Panel/C0/Jackpot"), "2,000,000");
    EXPECT_EQ(TextAt("Panel/C1/Jackpot"), "10,000,000");
    EXPECT_EQ(TextAt("Panel/C2/Jackpot"), "40,000,000");
    EXPECT_EQ(TextAt("Panel/C0/Bet"), "500/4K");
    EXPECT_EQ(TextAt("Panel/C1/Bet"), "5K/40K");
    EXPECT_EQ(TextAt("Panel/C2/Bet"), "50K/400K");
    EXPECT_TRUE(Lib::UtilEnum::HasState(gd().topState, Lib::EnumTopState::Es_Popup));
    EXPECT_EQ(gd().PeekPopup(), &Popup());
    const auto done = capture.finished();
    EXPECT_NE(std::find(done.begin(), done.end(), Lib::EnumActionState::SelectClass), done.end());
}

TEST_F(ClassSelectTest, AReplyShortOfAClassShowsNoJackpotForIt) {
    gd().selectedStage->jpCoin = {1000000};
    Popup().Init();
    EXPECT_EQ(TextAt("Panel/C0/Jackpot"), "2,000,000");
    EXPECT_EQ(TextAt("Panel/C1/Jackpot"), "");
}

struct LockRow {
    int level;
    std::vector<int> openLev; // of the game data; empty: the defaults 5, 10, 15
    bool join1, join2;
    std::string unlock1, unlock2; // shown texts, empty when hidden
};

// Test names stay the same from the listing to the run.
void PrintTo(const LockRow& r, std::ostream* os) {
    *os << "level " << r.level << ", " << r.openLev.size() << " open levels";
}

class ClassSelectLocks : public ClassSelectTest, public ::testing::WithParamInterface<LockRow> {};

TEST_P(ClassSelectLocks, OpensAClassAtItsLevel) {
    const LockRow& row = GetParam();
    gd().usr.uInfo.lev = row.level;
    gd().roomClass.openLev = row.openLev;
    Popup().Init();
    EXPECT_EQ(ShownAt("Panel/C1/Join"), row.join1);
    EXPECT_EQ(ShownAt("Panel/C2/Join"), row.join2);
    EXPECT_EQ(ShownAt("Panel/C1/Unlock") ? TextAt("Panel/C1/Unlock") : "", row.unlock1);
    EXPECT_EQ(ShownAt("Panel/C2/Unlock") ? TextAt("Panel/C2/Unlock") : "", row.unlock2);
}

INSTANTIATE_TEST_SUITE_P(Levels, ClassSelectLocks,
                         ::testing::Values(LockRow{7, {}, false, false, "10", "15"},
                                           LockRow{9, {}, false, false, "10", "15"},
                                           LockRow{10, {}, true, false, "", "15"}, LockRow{15, {}, true, true, "", ""},
                                           LockRow{19, {1, 20, 40}, false, false, "20", "40"},
                                           LockRow{20, {1, 20, 40}, true, false, "", "40"}));

TEST_F(ClassSelectTest, TheClassPlayedLastIsHighlighted) {
    gd().usr.uLoc.lastRClass = 2;
    Popup().Init();
    EXPECT_TRUE(ShownAt("Panel/C2/Best"));
    EXPECT_FALSE(ShownAt("Panel/C0/Best"));
    engine::GameObject* root = e.Find("ClassSelect");
    const auto sprite = [&](const char* p) {
        return root->transform()->Find(p)->gameObject()->GetComponent<engine::Image>()->sprite().name;
    };
    EXPECT_EQ(sprite("Panel/C2"), "class_suited");
    EXPECT_EQ(sprite("Panel/C0"), "class_normal");
}

TEST_F(ClassSelectTest, ChoosingAClassFillsTheRoomFieldsWithItsLastBet) {
    gd().usr.uLoc.lastRClass = 2;
    gd().usr.uLoc.lastBClass = std::vector<int>{0, 1, 3};
    gd().usr.uInfo.lev = 20;
    Popup().Init();
    Popup().SelectClass(2);
    EXPECT_EQ(gd().selectRClass, 2);
    EXPECT_EQ(gd().usr.uLoc.lastRClass, 2);
    EXPECT_EQ(gd().bettingTable, (std::vector<float>{50000, 100000, 200000, 400000}));
    EXPECT_EQ(gd().betLevel, 3);
    EXPECT_EQ(gd().betMoney, 400000);
    EXPECT_EQ(gd().currentBoostRate, 12);
    EXPECT_EQ(gd().nextSceneState, Lib::EnumSceneState::Es_StageScene);
    EXPECT_TRUE(gd().userStageData.contains(100));
}

TEST_F(ClassSelectTest, ADoubleTapOnAJoinButtonStartsTheLoadingSceneOnce) {
    Popup().Init();
    engine::GameObject* root = e.Find("ClassSelect");
    auto* join = root->transform()->Find("Panel/C1/Join")->gameObject()->GetComponent<engine::Button>();
    join->OnPointerClick({});
    join->OnPointerClick({});
    e.RunFrames(3);
    EXPECT_EQ(loadingLoads, 1);
    EXPECT_EQ(gd().selectRClass, 1);
    EXPECT_EQ(gd().betMoney, 5000);
}

TEST_F(ClassSelectTest, CancelClosesAfterOneSecondAndGivesTheLobbyBack) {
    Popup().Init();
    Popup().ClosePopup();
    e.RunFor(0.9);
    EXPECT_TRUE(Popup().IsOpen());
    EXPECT_EQ(lobbyActive, 0);
    e.RunFor(0.2);
    EXPECT_FALSE(Popup().IsOpen());
    e.Step(); // the lobby hears it a frame later
    EXPECT_EQ(lobbyActive, 1);
    EXPECT_EQ(gd().PeekPopup(), nullptr);
    EXPECT_EQ(gd().stageBundleLoaded, -1);
}

TEST_F(ClassSelectTest, ASecondOpeningWhileOpenIsIgnored) {
    Popup().Init();
    Popup().Init();
    EXPECT_EQ(gd().PopupCount(), 1);
}

TEST_F(ClassSelectTest, AStageWithoutNextExperienceShowsAnEmptyGauge) {
    gd().userStageData[100] = Lib::UserStageData::NewRecord(100, 1, 0, 3, 4);
    gd().userStageData[100].comm.sInfo.nExp = 0;
    gd().userStageData[100].comm.sInfo.exp = 700;
    Popup().Init();
    engine::GameObject* root = e.Find("ClassSelect");
    EXPECT_EQ(root->transform()->Find("Panel/Gauge")->gameObject()->GetComponent<engine::Image>()->fillAmount(), 0);
    const auto reports = capture.reports();
    EXPECT_TRUE(std::any_of(reports.begin(), reports.end(),
                            [](const std::string& r) { return r.starts_with("divide by zero"); }));
}

} // namespace
} // namespace Tarvo::LobbyScene::testing
