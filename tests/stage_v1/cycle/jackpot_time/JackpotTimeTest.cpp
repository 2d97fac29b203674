#include "stage_v1/cycle/jackpot_time/JackpotTime.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "core/events/EventBag.h"
#include "core/store/GlobalData.h"
#include "core/store/GlobalDataFixture.h"
#include "core/store/SendAct.h"
#include "core/util/UtilTime.h"
#include "engine/object/Engine.h"
#include "engine/object/GameObject.h"
#include "engine/ui/Image.h"
#include "stage_v1/data/StageSceneData.h"

namespace Tarvo::StageScene::SpinBar {
namespace {

using Lib::EnumEvent;
using State = Lib::EnumStageSceneState;

// A stage-400 hub, the chip table {dailyMax 2, gaugeCnt [100, 200]}, and the in-app server's chip act
// stood in for: it keeps its own count of today's chips and answers with it.
class V1ChipGauge : public Lib::testing::GlobalDataFixture {
protected:
    V1ChipGauge() {
        auto* hubObject = engine::GameObject::Create("StageSceneData");
        hubObject->SetActive(false);
        sd = hubObject->AddComponent<StageSceneData>();
        sd->gameId = 400;
        hubObject->SetActive(true);
        sd->stageSceneState = State::Es_Play;
        gd().chip.dailyMax = 2;
        gd().chip.gaugeCnt = {100, 200};
        gd().usr.uExt.chipDay = Lib::UtilTime::DayLocal(0);
        gd().usr.uExt.chipDayCnt = 0;
        Lib::EventBag::AddListening(EnumEvent::EvNet_Send, [this] {
            acts.push_back(gd().actID);
            if (gd().actID != JackpotTime::kAct19000 || serverCnt >= gd().chip.dailyMax) return;
            ++serverCnt;
            gd().usr.uExt.chip += 1;
            gd().usr.uExt.chipDayCnt = serverCnt;
        });
    }
    JackpotTime* Make(JackpotTime::GaugeType type = JackpotTime::GaugeType::Fill) {
        auto* go = engine::GameObject::Create("jackpotTime");
        go->SetActive(false);
        auto* face = engine::GameObject::Create("chip", go);
        engine::EnsureRectTransform(face);
        auto* flying = engine::GameObject::Create("gaugeChip");
        engine::EnsureRectTransform(flying);
        panel = go->AddComponent<JackpotTime>();
        panel->gaugeType = type;
        panel->gauge = engine::GameObject::Create("gauge", go)->AddComponent<engine::Image>();
        panel->chipImage = face->AddComponent<engine::Image>();
        panel->gaugeChip = flying->AddComponent<engine::Image>();
        panel->fullImage = engine::GameObject::Create("full", go);
        go->SetActive(true);
        return panel;
    }
    // One spin start as the engine announces it, and the gauge's animation played out.
    void Spin(double seconds = 3.5) {
        Lib::EventBag::Invoke(EnumEvent::EvUI_JackpotCheck);
        e.RunFor(seconds);
    }
    [[nodiscard]] int Chips() { return gd().usr.uExt.chip; }

    StageSceneData* sd = nullptr;
    JackpotTime* panel = nullptr;
    std::vector<int> acts;
    int serverCnt = 0;
};

TEST_F(V1ChipGauge, TheFirstChipNeedsAHundredSpinsTheSecondTwoHundredThenTheGaugeStops) {
    Make();
    for (int k = 0; k < 99; ++k) Spin(1.05);
    EXPECT_EQ(Chips(), 0);
    EXPECT_EQ(gd().chipGauge, 99);
    Spin();
    EXPECT_EQ(Chips(), 1);
    EXPECT_EQ(panel->gaugeMax, 200);
    EXPECT_FALSE(panel->fullImage->activeSelf());
    for (int k = 0; k < 199; ++k) Spin(1.05);
    EXPECT_EQ(Chips(), 1);
    EXPECT_EQ(gd().chipGauge, 199);
    Spin();
    EXPECT_EQ(Chips(), 2);
    EXPECT_TRUE(panel->fullImage->activeSelf());
    const int gauge = gd().chipGauge;
    Spin();
    EXPECT_EQ(gd().chipGauge, gauge); // no gauge moves once today's chips are earned
}

TEST_F(V1ChipGauge, NinetyNineAndOneSpinEarnAChipAndLeaveTheGaugeEmpty) {
    gd().chipGauge = 99;
    Make();
    Spin();
    EXPECT_EQ(Chips(), 1);
    EXPECT_EQ(gd().chipGauge, 0);
    EXPECT_EQ(std::count(acts.begin(), acts.end(), JackpotTime::kAct19000), 1);
}

TEST_F(V1ChipGauge, AStoredGaugeAtOrPastItsSizeIsCutToOneBelow) {
    struct Row {
        int stored, shown;
    };
    for (const Row& row : {Row{150, 99}, Row{100, 99}, Row{99, 99}, Row{98, 98}}) {
        gd().chipGauge = row.stored;
        Make();
        EXPECT_EQ(gd().chipGauge, row.shown) << row.stored;
        EXPECT_NEAR(panel->gauge->fillAmount(), static_cast<float>(row.shown) / 100.0f, 1e-4) << row.stored;
    }
}

TEST_F(V1ChipGauge, FreeSpinsAndSlicePanelsDoNotMoveTheGauge) {
    gd().chipGauge = 99;
    Make();
    sd->stageSceneState |= State::Es_FS;
    Spin();
    EXPECT_EQ(gd().chipGauge, 99);
    sd->stageSceneState &= ~State::Es_FS;
    panel->gameObject()->SetActive(false);
    Make(JackpotTime::GaugeType::Slice);
    Spin();
    EXPECT_EQ(gd().chipGauge, 99);
    EXPECT_EQ(Chips(), 0);
}

// Acts sent between frames (the spin batch is sent from many places) never take the chip act's place: the
// chip act is settled as it is sent, not a frame later from whatever act the store names by then.
TEST_F(V1ChipGauge, TheChipActIsNotLostToAnActSentInTheSameFrame) {
    gd().chipGauge = 99;
    Make();
    Lib::EventBag::Invoke(EnumEvent::EvUI_JackpotCheck);
    for (int f = 0; f < 300; ++f) {
        e.RunFrames(1);
        Lib::SendAct(gd(), 11000);
    }
    EXPECT_EQ(Chips(), 1);
    EXPECT_EQ(std::count(acts.begin(), acts.end(), JackpotTime::kAct19000), 1);
    EXPECT_EQ(std::count(acts.begin(), acts.end(), 11000), 300);
}

// A peer's message that names the player as the top bidder changes nothing of the player's chips.
TEST_F(V1ChipGauge, TheEndOfABiddingPeriodTakesNoChipsOnAPeersWord) {
    Make();
    gd().usr.uInfo.uid = 77;
    gd().usr.uExt.chip = 40;
    sd->jackpotTopUid = "77";
    sd->jackpotTopChip = 30;
    Lib::EventBag::Invoke(EnumEvent::EvJp_JpTimeEnd);
    EXPECT_EQ(gd().usr.uExt.chip, 40);
}

} // namespace
} // namespace Tarvo::StageScene::SpinBar
