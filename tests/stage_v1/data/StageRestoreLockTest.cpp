#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/base/SharedRandom.h"
#include "core/errors/ErrorCapture.h"
#include "core/events/EventBag.h"
#include "core/settings/AutoPopupSetting.h"
#include "core/store/GlobalDataFixture.h"
#include "engine/object/Engine.h"
#include "engine/object/GameObject.h"
#include "stage_v1/data/StageSceneData.h"

namespace Tarvo::StageScene {
namespace {

using Lib::EnumEvent;

// A stage-400 hub restoring a free-spin run on three reels of a hidden cell above three visible ones and
// one below, with six symbols of which 1 locks.
class RestoreLocks : public Lib::testing::GlobalDataFixture {
protected:
    RestoreLocks() : rnd_(3) {
        Lib::SetSharedRandom(&rnd_);
        engine::GameObject* go = engine::GameObject::Create("StageSceneData");
        go->SetActive(false);
        sd = go->AddComponent<StageSceneData>();
        sd->gameId = 400;
        sd->jsonRule_Engine.rule.ns.reel.stripSlotCnt = {3, 3, 3};
        sd->jsonRule_Engine.rule.ns.reel.top = 1;
        go->SetActive(true);
        sd->jsonRule_Pay.payNS.symbol.resize(6);
        sd->payRule = &sd->jsonRule_Pay.payNS;
        sd->lockSymbolList = {1};
        sd->pReelFirst = Grid{{2, 1, 3, 4, 5}, {2, 1, 3, 4, 5}, {2, 0, 3, 4, 5}};
        sd->currentLevel.emplace();
        Lib::EventBag::AddListening(EnumEvent::EvRg_InitImportView, [this] { ++redraws; });
    }
    ~RestoreLocks() override { Lib::SetSharedRandom(nullptr); }
    using Grid = std::vector<std::vector<int>>;

    engine::SysRandom rnd_;
    StageSceneData* sd = nullptr;
    int redraws = 0;
    std::vector<std::string> reports;
    Lib::testing::ErrorCapture capture_{[this](const std::string& text) { reports.push_back(text); }};
};

TEST_F(RestoreLocks, TheLockFeatureLocksTheMarkedReelsFirstCells) {
    sd->jsonRule_Engine.rule.bonusFS.type = EnumBonusFSType::Lock;
    sd->currentLevel->lr = std::vector<bool>{false, false, true};
    EXPECT_TRUE(sd->ImportLock());
    const auto& w = sd->pReelFirst;
    EXPECT_EQ(w[2][1], 1) << "a marked reel shows the lock symbol in its first visible cell";
    // Unmarked reels that showed the lock symbol there are drawn again, to a symbol that does not lock.
    EXPECT_NE(w[0][1], 1);
    EXPECT_NE(w[1][1], 1);
    EXPECT_GE(w[0][1], 0);
    EXPECT_LT(w[0][1], 6);
    // The other cells stay; symbol 10 is not one of this stage's, so the last reel keeps its cell.
    EXPECT_EQ(w[0][2], 3);
    EXPECT_EQ(w[2][1 + 0], 1);
    EXPECT_EQ(redraws, 1);
}

TEST_F(RestoreLocks, NoMarkedReelLeavesTheViewAlone) {
    sd->jsonRule_Engine.rule.bonusFS.type = EnumBonusFSType::Lock;
    sd->currentLevel->lr = std::vector<bool>{false, false, false};
    EXPECT_FALSE(sd->ImportLock());
    EXPECT_EQ(redraws, 0);
    // Nothing without a lock table in the state.
    sd->currentLevel->lr.reset();
    EXPECT_FALSE(sd->ImportLock());
}

TEST_F(RestoreLocks, ALockingRunPutsTheLockSymbolOnEveryFixedCell) {
    sd->jsonRule_Engine.rule.fs.symbol.flag.locking = 1;
    sd->currentLevel->lr = std::vector<bool>{false, false, false};
    sd->arrReelFixed = Grid{{-1, -1, -1, -1, -1}, {-1, -1, 1, -1, -1}, {-1, -1, -1, -1, -1}};
    EXPECT_TRUE(sd->ImportLock());
    const auto& w = sd->pReelFirst;
    EXPECT_EQ(w[1][2], 1);
    EXPECT_NE(w[0][1], 1) << "an unfixed cell may not keep the lock symbol";
    EXPECT_NE(w[1][1], 1);
    EXPECT_EQ(w[2][1], 0);
    EXPECT_EQ(redraws, 1);
}

TEST_F(RestoreLocks, AStageWithoutALockSymbolIsReportedAndLeftAsDrawn) {
    sd->lockSymbolList.clear();
    sd->jsonRule_Engine.rule.fs.symbol.flag.locking = 1;
    sd->currentLevel->lr = std::vector<bool>{true, false, false};
    sd->arrReelFixed = Grid{{-1, 1, -1, -1, -1}, {}, {}};
    EXPECT_FALSE(sd->ImportLock());
    EXPECT_EQ(sd->pReelFirst[0][1], 1);
    ASSERT_FALSE(reports.empty());
    EXPECT_NE(reports[0].find("no lock symbol"), std::string::npos);
}

TEST_F(RestoreLocks, TheFreeSpinResultWaitsForTheOpenPopupThenShows) {
    int sound = 0, closes = 0, plays = 0;
    sd->seams.setSoundType = [&sound](int type) { sound = type; };
    sd->seams.startFsAutoClose = [&closes] { ++closes; };
    Lib::EventBag::AddListening(EnumEvent::EvSn_Play, [&plays] { ++plays; });
    engine::GameObject* popupObject = engine::GameObject::Create("FSPopup");
    popupObject->SetActive(false);
    sd->FSPopup = popupObject;
    gd().fs.autoClose = true;
    gd().topState |= Lib::EnumTopState::Es_Popup; // another popup is open
    sd->FsResult(true, true);
    EXPECT_TRUE(Lib::HasFlag(sd->spinbarAction, EnumSpinbarAction::Es_Ns));
    engine::Engine::Get().RunFrames(2);
    EXPECT_FALSE(popupObject->activeSelf());
    EXPECT_EQ(plays, 0);
    gd().topState &= ~Lib::EnumTopState::Es_Popup;
    engine::Engine::Get().RunFrames(2);
    EXPECT_TRUE(popupObject->activeSelf());
    EXPECT_EQ(sound, 5);
    EXPECT_EQ(plays, 1);
    EXPECT_EQ(closes, 1);
    EXPECT_TRUE(Lib::HasFlag(gd().topState, Lib::EnumTopState::Es_Popup));
    EXPECT_NE(gd().PeekPopup(), nullptr);
    sd->FSResultClose();
    EXPECT_EQ(gd().PeekPopup(), nullptr);
}

} // namespace
} // namespace Tarvo::StageScene
