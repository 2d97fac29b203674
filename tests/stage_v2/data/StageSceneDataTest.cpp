/*
 * Exercises the stage hub `sd` through its public surface: state words, flags that are used up
 * when read, fields shared with its core base, and calls passed on to the jackpot. The tests write
 * hub fields directly and read the result through a hub method, the core reference or `gd()`, so
 * they tie those views together. The global data answers only while the hub lives, which the
 * destroy test relies on. Most tests use the hub that the fixture supplies; the one about coming
 * up creates a second.
 */
#include "stage_v2/data/StageSceneData.h"

#include <map>

#include "StageHubFixture.h"
#include "core/store/GlobalData.h"

namespace Tarvo::StageScene_v2 {
namespace {

using S = EnumStageSceneState;
using H = EnumStageHitState;
using testing::StageHubFixture;

class HubFlags : public StageHubFixture {};

TEST_F(HubFlags, RespinAloneAnswersFromTheNextState) {
    sd->nextState = S::Es_Respin;
    sd->enumStageState = S::Es_Spin;
    EXPECT_TRUE(sd->CheckState(S::Es_Respin));
    EXPECT_FALSE(sd->CheckState(S::Es_Respin | S::Es_Spin)); // a combination reads the current state
    // Reverses the setup: the current state now holds Respin but the next state does not, so the
    // lone query fails and the combined one passes.
    sd->enumStageState = S::Es_Spin | S::Es_Respin;
    sd->nextState = S::Es_None;
    EXPECT_FALSE(sd->CheckState(S::Es_Respin));
    EXPECT_TRUE(sd->CheckState(S::Es_Respin | S::Es_Spin));
    // A true answer for Es_None does not mean the current state is empty: it still holds Spin and
    // Respin here.
    EXPECT_TRUE(sd->CheckState(S::Es_None));
}

// The hub's names are the core's fields: shared code that takes the core sees what the stage's parts wrote.
TEST_F(HubFlags, TheHubsNamesAreItsCore) {
    sd->enumStageState = S::Es_Play | S::Es_FS;
    sd->betLevel = 3;
    sd->pReelFirst = {{1, 2, 3}, {4, 5, 6}};
    StageKernel::StageCore& core = *sd;
    EXPECT_EQ(core.stageState, S::Es_Play | S::Es_FS);
    EXPECT_EQ(core.betLevel, 3);
    EXPECT_EQ(core.pReelFirst, sd->pReelFirst);
    core.stageState = S::Es_Spin;
    core.spinData.spinCnt = 4;
    EXPECT_EQ(sd->enumStageState, S::Es_Spin);
    EXPECT_TRUE(sd->CheckState(S::Es_Spin));
    EXPECT_EQ(sd->spinData.spinCnt, 4);
    // Equal values could come from copying; equal addresses show that both names are one object,
    // so no sync step is needed.
    EXPECT_EQ(&sd->enumStageState, &core.stageState);
}

TEST_F(HubFlags, HitFlagAnswersOnceWhileTheHitStateStays) {
    sd->SetHitState(H::Es_ScatterHit | H::Es_5ofKind);
    EXPECT_TRUE(sd->CheckHitFlag(H::Es_ScatterHit));
    // The first check used up the pending flag. That flag is kept apart from hitState, which still
    // holds both bits on the next line.
    EXPECT_FALSE(sd->CheckHitFlag(H::Es_ScatterHit));
    EXPECT_EQ(sd->hitState, H::Es_ScatterHit | H::Es_5ofKind);
    sd->RemoveHitState(H::Es_5ofKind); // also clears the pending flag
    EXPECT_FALSE(sd->CheckHitFlag(H::Es_5ofKind));
    EXPECT_EQ(sd->hitState, H::Es_ScatterHit);
}

TEST_F(HubFlags, SpinbarAndBonusActionsAreConsumedOnce) {
    sd->SetSpinbarAction(EnumSpinbarAction::Es_Up);
    // A second set adds to the first instead of replacing it: after Fs is consumed, Up is still
    // there.
    sd->SetSpinbarAction(EnumSpinbarAction::Es_Fs);
    EXPECT_TRUE(sd->CheckSpinbarAction(EnumSpinbarAction::Es_Fs));
    EXPECT_FALSE(sd->CheckSpinbarAction(EnumSpinbarAction::Es_Fs));
    EXPECT_EQ(sd->spinbarAction, EnumSpinbarAction::Es_Up);
    sd->bonusAction = EnumBonusAction::Es_Appear | EnumBonusAction::Es_Result;
    // A failed check must leave the word alone, or the combined check that follows would find
    // nothing. That one then clears both bits at once.
    EXPECT_FALSE(sd->CheckBonusAction(EnumBonusAction::Es_Next));
    EXPECT_TRUE(sd->CheckBonusAction(EnumBonusAction::Es_Appear | EnumBonusAction::Es_Result));
    EXPECT_EQ(sd->bonusAction, EnumBonusAction::Es_None);
}

TEST_F(HubFlags, ComingUpTakesTheRoomClassAndEnablesBonusSelection) {
    // Has to be set before AddComponent, because the new hub takes its room class while it comes
    // up.
    gd().selectRClass = 2;
    auto* other = engine::GameObject::Create("other")->AddComponent<StageSceneData>();
    EXPECT_EQ(other->stageClassLevel, 2);
    EXPECT_EQ(other->gData, &gd());
    EXPECT_EQ(other->bonusState, EnumBonusState::Es_SelectEnable);
    EXPECT_EQ(other->enumGen, EnumGenState::Es_NS);
    EXPECT_EQ(other->spinCounts, std::vector<int>(4, 0));
    other->spinCounts[1] = 3; // the saved user state holds the same counts
    EXPECT_EQ(other->suState.spinCnt[1], 3);
}

TEST_F(HubFlags, HooksAnswerTheHubAndTheDefaultsOnceItIsGone) {
    sd->betMoney = 2.5f;
    sd->betLevel = 3;
    // Es_ScatterCurrent alone is enough for IsScatterHit() to answer true; Es_ScatterHit is not
    // set here.
    sd->hitState = H::Es_ScatterCurrent;
    sd->scatterCount = 4;
    sd->winLevel = EnumWinLevel::Mega;
    sd->enumStageState = S::Es_ShutDownWait | S::Es_Play;
    EXPECT_EQ(gd().GetBetMoney(), 2); // truncated
    EXPECT_EQ(gd().GetBetLevel(), 3);
    EXPECT_TRUE(gd().IsScatterHit());
    EXPECT_EQ(gd().CheckScatterCount(), 4);
    EXPECT_TRUE(gd().IsWinLevel(EnumWinLevel::Mega));
    EXPECT_FALSE(gd().IsWinLevel(EnumWinLevel::Big));
    EXPECT_TRUE(gd().IsShutdownWait());
    EXPECT_TRUE(gd().CheckState(S::Es_Play));

    // From here on the test asks only gd(). The hooks must fall back to 0 or false instead of
    // returning the 2.5 bet or the Play state set above.
    e.Destroy(sd->gameObject());
    EXPECT_EQ(gd().GetBetMoney(), 0);
    EXPECT_FALSE(gd().IsScatterHit());
    EXPECT_FALSE(gd().CheckState(S::Es_Play));
}

// In-memory jackpot seeded with 1, 2 and 3, so a grade that was not overwritten can be recognised
// by its value.
struct FakeJackpot : engine::Component, IJackpotAccess {
    std::map<EnumJackpotGrade, float> data{{EnumJackpotGrade::Mini, 1},
                                           {EnumJackpotGrade::Minor, 2},
                                           {EnumJackpotGrade::Major, 3}};
    int count = 0;
    int big = 0;
    void SetJackpotCount(int cnt) override { count = cnt; }
    bool GetBigAppear() const override { return big > 0; }
    void SetBigAppear(int appear) override { big = appear; }
    int GradeCount() const override { return static_cast<int>(data.size()); }
    float GradeValue(EnumJackpotGrade g) const override {
        auto it = data.find(g);
        // An unknown grade reads as 0 and is not inserted, so reading never changes GradeCount().
        return it == data.end() ? 0 : it->second;
    }
    void SetGradeValue(EnumJackpotGrade g, float v) override { data[g] = v; }
};

TEST_F(HubFlags, RedistributionSetsGradesFromMiniUpwards) {
    auto* jp = sd->gameObject()->AddComponent<FakeJackpot>();
    sd->jackpot = jp;
    // An empty list overwrites no grade, so the seeds 1, 2, 3 come back.
    sd->SetRedist({});
    EXPECT_EQ(sd->GetRedist(), (std::vector<int>{1, 2, 3}));
    // A list shorter than the grades fills from Mini: 500 goes to Mini, 7000 to Minor, and Major
    // keeps its 3.
    sd->SetRedist({500, 7000});
    EXPECT_EQ(sd->GetRedist(), (std::vector<int>{500, 7000, 3}));
    sd->SetJackpotCount(4);
    sd->SetBigAppear(12);
    EXPECT_EQ(jp->count, 4);
    EXPECT_EQ(jp->big, 12);
    EXPECT_TRUE(sd->GetBigAppear());
}

// Leaves `sd->jackpot` unassigned, so setters must be no-ops and getters must give false or an
// empty list.
TEST_F(HubFlags, JackpotCallsWithoutAJackpotDoNothing) {
    sd->SetRedist({1, 2});
    sd->SetJackpotCount(3);
    EXPECT_FALSE(sd->GetBigAppear());
    EXPECT_TRUE(sd->GetRedist().empty());
}

TEST_F(HubFlags, RoomClassPastTheRecordGrowsTheRecord) {
    // Three entries make 0 to 2 the valid classes, so class 3 is one past the end and ClassInfo()
    // has to add it.
    sd->userStage->rClass.resize(3);
    sd->stageClassLevel = 3;
    sd->ClassInfo().tbm = 40;
    // Asserted, not just expected, because the next line indexes entry 3 and would read out of
    // range if the record had not grown.
    ASSERT_EQ(sd->userStage->rClass.size(), 4u);
    EXPECT_EQ(sd->userStage->rClass[3]->sInfo.tbm, 40);
}

} // namespace
} // namespace Tarvo::StageScene_v2
