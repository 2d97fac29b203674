#include "stage_v2/cycle/jackpot_time/JackpotTime.h"

#include <functional>
#include <utility>

#include <gtest/gtest.h>

#include "core/events/EventBag.h"
#include "core/store/GlobalData.h"
#include "core/util/UtilTime.h"
#include "engine/base/Clock.h"
#include "engine/object/Engine.h"
#include "engine/object/GameObject.h"
#include "engine/ui/Image.h"
#include "game_server/dispatcher/LocalHandler.h"
#include "platform/storage/Preferences.h"
#include "stage_kernel/cycle/jackpot_time/TimeLeftText.h"
#include "stage_v2/data/StageHubFixture.h"

namespace Tarvo::StageScene_v2::SpinBar {
namespace {

using Lib::EnumEvent;
using State = Lib::EnumStageSceneState;

class JackpotTimePanel : public testing::StageHubFixture {
protected:
    JackpotTimePanel() {
        gd().chip.dailyMax = 3;
        gd().chip.gaugeCnt = {30, 50};
        gd().usr.uExt.chipDay = Lib::UtilTime::DayLocal(0);
        gd().usr.uExt.chipDayCnt = 0;
        gd().usr.uInfo.uid = 77;
        sd->enumStageState = State::Es_Play;
        // The in-app server's chip act, standing in for it: it keeps its own day and answers with it.
        Lib::EventBag::AddListening(EnumEvent::EvNet_Send, [this] {
            acts.push_back(gd().actID);
            if (gd().actID != JackpotTime::kAct19000) return;
            if (refuse) return;
            auto& ext = gd().usr.uExt;
            const std::int64_t today = Lib::UtilTime::DayLocal(0);
            if (serverDay < today) {
                serverDay = today;
                serverCnt = 0;
            }
            if (serverCnt >= gd().chip.dailyMax) return;
            ++serverCnt;
            ext.chip += 1;
            ext.chipDay = serverDay;
            ext.chipDayCnt = serverCnt;
        });
        serverDay = Lib::UtilTime::DayLocal(0);
    }

    // `scene` sets further scene values before the panel comes up.
    JackpotTime* Make(JackpotTime::GaugeType type = JackpotTime::GaugeType::Fill,
                      const std::function<void()>& scene = {}) {
        auto* go = engine::GameObject::Create("jackpotTime");
        go->SetActive(false);
        auto* face = engine::GameObject::Create("chip", go);
        engine::EnsureRectTransform(face);
        auto* flying = engine::GameObject::Create("gaugeChip");
        engine::EnsureRectTransform(flying);
        auto* full = engine::GameObject::Create("full", go);
        panel = go->AddComponent<JackpotTime>();
        panel->gaugeType = type;
        panel->gauge = engine::GameObject::Create("gauge", go)->AddComponent<engine::Image>();
        panel->gaugeStartPosition = -100;
        panel->gaugeEndPosition = 100;
        panel->chipImage = face->AddComponent<engine::Image>();
        panel->gaugeChip = flying->AddComponent<engine::Image>();
        panel->fullImage = full;
        panel->timerText = engine::GameObject::Create("timer", go)->AddComponent<engine::Text>();
        panel->topBetAmount = engine::GameObject::Create("top", go)->AddComponent<engine::Text>();
        panel->playerBetAmount = engine::GameObject::Create("mine", go)->AddComponent<engine::Text>();
        panel->currentJackpotAmount = engine::GameObject::Create("coin", go)->AddComponent<engine::Text>();
        panel->jackpotTimeEffect = engine::GameObject::Create("effect", go);
        panel->jackpotTimeEffect->SetActive(false);
        if (scene) scene();
        go->SetActive(true);
        e.RunFrames(1);
        return panel;
    }
    // One spin's check and time for its animation.
    void Spin(double seconds = 1.1) {
        Lib::EventBag::Invoke(EnumEvent::EvUI_JackpotCheck);
        e.RunFor(seconds);
    }
    [[nodiscard]] float Fill() const { return panel->gauge->fillAmount(); }
    [[nodiscard]] int Sent(int act) const { return static_cast<int>(std::count(acts.begin(), acts.end(), act)); }

    JackpotTime* panel = nullptr;
    std::vector<int> acts;
    bool refuse = false;
    std::int64_t serverDay = 0;
    int serverCnt = 0;
};

TEST_F(JackpotTimePanel, TheFirstChipOfTheDayTakesThirtySpinsAndTheNextFifty) {
    Make();
    EXPECT_EQ(panel->gaugeMax, 30);
    for (int i = 0; i < 29; ++i) Spin();
    EXPECT_NEAR(Fill(), 29.0f / 30, 1e-4);
    EXPECT_EQ(Sent(JackpotTime::kAct19000), 0);
    Spin(4); // the last unit: full, the flight, the act, the fall to the left-over units
    EXPECT_EQ(Sent(JackpotTime::kAct19000), 1);
    EXPECT_EQ(gd().usr.uExt.chip, 1);
    EXPECT_EQ(gd().usr.uExt.chipDayCnt, 1);
    EXPECT_EQ(panel->gaugeMax, 50);
    EXPECT_EQ(gd().chipGauge, 0);
    EXPECT_NEAR(Fill(), 0, 1e-4);
    EXPECT_FALSE(panel->fullGauge);
    EXPECT_FALSE(panel->fullImage->activeSelf());
    Spin();
    EXPECT_NEAR(Fill(), 1.0f / 50, 1e-4);
}

TEST_F(JackpotTimePanel, ThePanelGivesTheTopBarsChipAndPopupPicturesItsArt) {
    auto image = [](const char* name, const char* sprite) {
        auto* i = engine::GameObject::Create(name)->AddComponent<engine::Image>();
        engine::Sprite s;
        s.name = sprite;
        i->SetSprite(s);
        return i;
    };
    gd().topChip = image("topChip", "lobby chip");
    gd().chipPopupText = image("chipPopup", "lobby chip popup");
    gd().jpTimePopupText = image("jpTimePopup", "lobby jackpot time");
    Make(JackpotTime::GaugeType::Fill, [this] {
        engine::Sprite face;
        face.name = "stage chip";
        panel->chipImage->SetSprite(face);
        panel->chipPopupContent.name = "stage chip popup";
        panel->jpTimeContent.name = "stage jackpot time";
    });
    EXPECT_EQ(gd().topChip->sprite().name, "stage chip");
    EXPECT_EQ(panel->gaugeChip->sprite().name, "stage chip");
    EXPECT_EQ(gd().chipPopupText->sprite().name, "stage chip popup");
    EXPECT_EQ(gd().jpTimePopupText->sprite().name, "stage jackpot time");
}

TEST_F(JackpotTimePanel, TheDailyMaximumShowsTheFullImageAndStopsTheGauge) {
    gd().usr.uExt.chipDayCnt = serverCnt = 2;
    gd().chipGauge = 49;
    Make();
    EXPECT_EQ(panel->gaugeMax, 50);
    Spin(4);
    EXPECT_EQ(gd().usr.uExt.chipDayCnt, 3);
    EXPECT_TRUE(panel->fullImage->activeSelf());
    Spin();
    EXPECT_EQ(gd().chipGauge, 0);
    EXPECT_EQ(Sent(JackpotTime::kAct19000), 1);
}

TEST_F(JackpotTimePanel, ANewLocalDayResetsTheCounterBeforeTheNextSpinIsChecked) {
    gd().usr.uExt.chipDayCnt = serverCnt = 3;
    Make();
    EXPECT_TRUE(panel->fullImage->activeSelf());
    Spin();
    EXPECT_EQ(gd().chipGauge, 0);
    engine::Clock::SetUtc(2026, 12, 28, 10, 30, 0);
    Spin();
    EXPECT_EQ(gd().usr.uExt.chipDayCnt, 0);
    EXPECT_EQ(gd().usr.uExt.chipDay, 20261228);
    EXPECT_EQ(gd().chipGauge, 1);
}

TEST_F(JackpotTimePanel, ARefusedChipLeavesTheDayCounterAsTheServerKeepsIt) {
    refuse = true;
    gd().chipGauge = 29;
    Make();
    Spin(4);
    EXPECT_EQ(Sent(JackpotTime::kAct19000), 1);
    EXPECT_EQ(gd().usr.uExt.chipDayCnt, 0);
    EXPECT_EQ(gd().usr.uExt.chip, 0);
    EXPECT_EQ(panel->gaugeMax, 30);
}

TEST_F(JackpotTimePanel, NoGaugeProgressInFreeSpins) {
    Make();
    sd->enumStageState |= State::Es_FS;
    Spin();
    EXPECT_EQ(gd().chipGauge, 0);
    EXPECT_FLOAT_EQ(Fill(), 0);
}

TEST_F(JackpotTimePanel, TwoQuickSpinsAnimateOneAfterTheOther) {
    Make();
    Lib::EventBag::Invoke(EnumEvent::EvUI_JackpotCheck);
    e.RunFor(0.5);
    Lib::EventBag::Invoke(EnumEvent::EvUI_JackpotCheck);
    EXPECT_EQ(gd().chipGauge, 2);
    e.RunFor(0.6); // the first step ends; the second starts from the shown value
    e.RunFor(1.1);
    EXPECT_NEAR(Fill(), 2.0f / 30, 1e-4);
    EXPECT_FALSE(panel->isGaugeAction);
}

TEST_F(JackpotTimePanel, AStoredGaugeAtOrPastTheSizeIsHeldOneBelow) {
    gd().chipGauge = 45;
    Make();
    EXPECT_EQ(gd().chipGauge, 29);
    EXPECT_NEAR(Fill(), 29.0f / 30, 1e-4);
}

TEST_F(JackpotTimePanel, AnEmptyGaugeTableFallsBackToTheFieldDefault) {
    gd().chip.gaugeCnt.clear();
    gd().usr.uExt.chipDayCnt = -1; // a record that never earned a chip
    Make();
    EXPECT_EQ(panel->gaugeMax, JackpotTime::kDefaultGaugeMax);
    gd().chip.gaugeCnt = {30, 50};
    panel->SetGaugeMax();
    EXPECT_EQ(panel->gaugeMax, 30);
}

TEST_F(JackpotTimePanel, TheGaugeIsSavedWhenThePanelGoes) {
    gd().chipGauge = 12;
    Make();
    engine::Engine::Get().Destroy(panel->gameObject());
    e.RunFrames(1);
    EXPECT_EQ(platform::Preferences::Current().GetInt(Lib::GlobalData::kJackpotGaugeKey), 12);
}

TEST_F(JackpotTimePanel, TapOpensTheChipPopupUnlessABigWinOrPopupIsShown) {
    Make();
    Hear(EnumEvent::EvJp_JpCoinPopup, "coinPopup");
    sd->enumStageState |= State::Es_Bigwin;
    panel->Click();
    sd->enumStageState = State::Es_Play;
    gd().topState |= Lib::EnumTopState::Es_Popup;
    panel->Click();
    e.RunFrames(2);
    EXPECT_TRUE(events.empty());
    gd().topState = Lib::EnumTopState::Es_None;
    panel->Click();
    EXPECT_TRUE(events.empty()); // one frame later
    e.RunFrames(2);
    EXPECT_EQ(events, (std::vector<std::string>{"coinPopup"}));
}

TEST_F(JackpotTimePanel, APeriodSwitchesThePagesCountsDownAndTapsAskForTheBidPopup) {
    Make();
    gd().jackpotTimeStages["100:0"] = Lib::JackpotTimeData{100, 0, 40, 5000000,
                                                           engine::Clock::UnixSeconds() + 65 * 60 + 7};
    Lib::EventBag::Invoke(EnumEvent::EvJp_JpTimeStart);
    EXPECT_TRUE(panel->isBidding);
    EXPECT_EQ(panel->currentJackpotAmount->text(), "5000000");
    EXPECT_EQ(panel->topBetAmount->text(), "40");
    EXPECT_EQ(panel->playerBetAmount->text(), "0");
    EXPECT_EQ(panel->timerText->text(), "65:07");
    EXPECT_EQ(Sent(JackpotTime::kAct17300), 1);
    EXPECT_TRUE(panel->jackpotTimeEffect->activeSelf());
    Spin(); // no gauge during a period
    EXPECT_EQ(gd().chipGauge, 0);
    e.RunFor(1.0);
    EXPECT_EQ(panel->timerText->text(), "65:05");
    panel->Click();
    EXPECT_EQ(Sent(JackpotTime::kAct17200), 1);

    // The end names the player as top bidder: the chips stay until the server settles them.
    gd().usr.uExt.chip = 500;
    sd->jackpotTopUid = "77";
    sd->jackpotTopChip = 120;
    Lib::EventBag::Invoke(EnumEvent::EvJp_JpTimeEnd);
    EXPECT_FALSE(panel->isBidding);
    EXPECT_FALSE(panel->jackpotTimeEffect->activeSelf());
    EXPECT_EQ(gd().usr.uExt.chip, 500);
    Spin();
    EXPECT_EQ(gd().chipGauge, 1);
}

TEST_F(JackpotTimePanel, APeriodOfAnotherRoomClassLeavesThePanelIdle) {
    Make();
    gd().jackpotTimeStages["100:1"] = Lib::JackpotTimeData{100, 1, 40, 5000, engine::Clock::UnixSeconds() + 60};
    Lib::EventBag::Invoke(EnumEvent::EvJp_JpTimeStart);
    EXPECT_FALSE(panel->isBidding);
    EXPECT_EQ(Sent(JackpotTime::kAct17300), 0);
}

TEST_F(JackpotTimePanel, WithTheInAppServerTheDayCounterIsTheServersAndStopsAtTheMaximum) {
    gd().usr.uExt.chipDayCnt = 2;
    gd().usr.uExt.chip = 5;
    (void)gd().gameObject()->AddComponent<Lib::LocalHandler>(); // the only listener of the act request
    gd().chipGauge = 49;
    Make();
    Spin(4);
    EXPECT_EQ(gd().usr.uExt.chip, 6);
    EXPECT_EQ(gd().usr.uExt.chipDayCnt, 3);
    EXPECT_TRUE(panel->fullImage->activeSelf());
    Spin();
    EXPECT_EQ(gd().chipGauge, 0); // the day's chips are earned: no further gauge
    EXPECT_TRUE(reports.empty());
}

TEST(TimeLeftText, MinutesKeepTheirHoursAndSecondsTwoDigits) {
    const std::pair<std::int64_t, const char*> rows[] = {
        {-5, "0:00"}, {0, "0:00"}, {59, "0:59"}, {60, "1:00"}, {126, "2:06"}, {65 * 60, "65:00"}, {3907, "65:07"},
    };
    for (auto [s, text] : rows) EXPECT_EQ(StageKernel::TimeLeftText(s), text) << s;
}

} // namespace
} // namespace Tarvo::StageScene_v2::SpinBar
