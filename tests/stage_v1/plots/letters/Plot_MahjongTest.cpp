#include "stage_v1/plots/letters/Plot_Mahjong.h"

#include <gtest/gtest.h>

#include "stage_v1/plots/framework/PlotFixture.h"

namespace Tarvo::StageScene::Play::testing {
namespace {

class Plot_MahjongTest : public PlotHubFixture {
protected:
    Plot_MahjongTest() {
        Hear(EnumEvent::Ev_StartBonus, "startBonus");
        sd->selPer = {{0.1f, 0.2f}, {0.3f}};
        engine::GameObject* go = engine::GameObject::Create("Plot");
        go->SetActive(false);
        plot = go->AddComponent<Plot_Mahjong>();
    }
    void Letters(int n) {
        for (int i = 0; i < n; ++i) {
            engine::GameObject* l = engine::GameObject::Create("letter" + std::to_string(i));
            l->SetActive(false);
            plot->bonusLetters.push_back(l);
        }
    }
    void Up() { plot->gameObject()->SetActive(true); }
    [[nodiscard]] std::vector<bool> Lit() const {
        std::vector<bool> out;
        for (const auto& l : plot->bonusLetters) out.push_back(l->activeSelf());
        return out;
    }
    void Check() {
        sd->hitState = {};
        sd->stageState = SS::Es_Play;
        EventBag::Invoke(EnumEvent::EvNgPl_Check);
    }
    [[nodiscard]] bool Flagged() const {
        return HasFlag(sd->hitState, HS::Es_BonusHit) && HasFlag(sd->stageState, SS::Es_BonusNext);
    }
    engine::Ref<Plot_Mahjong> plot;
};

// Whatever the stage's rate and percentages were, every bonus starts with the first of each.
TEST_F(Plot_MahjongTest, EveryBonusStartsWithTheFirstPayRateAndPickTable) {
    Up();
    for (int round = 0; round < 2; ++round) {
        sd->currentPayRate = 0.7f;
        sd->currentSelPer = {0.9f};
        EventBag::Invoke(EnumEvent::EvNgPl_Bonus);
        e.RunFrames(1);
        EXPECT_EQ(Heard("startBonus"), round) << "a frame, then the popup check, then the next frame";
        e.RunFrames(3);
        EXPECT_EQ(Heard("startBonus"), round + 1);
        EXPECT_EQ(sd->currentPayRate, 0.5f);
        EXPECT_EQ(sd->currentSelPer, (std::vector<float>{0.1f, 0.2f}));
    }
}

TEST_F(Plot_MahjongTest, TheBonusWaitsForAnOpenPopup) {
    Up();
    gd().topState |= Lib::EnumTopState::Es_Popup;
    EventBag::Invoke(EnumEvent::EvNgPl_Bonus);
    e.RunFor(2);
    EXPECT_EQ(Heard("startBonus"), 0);
    gd().topState &= ~Lib::EnumTopState::Es_Popup;
    e.RunFor(0.6);
    EXPECT_EQ(Heard("startBonus"), 1);
}

TEST_F(Plot_MahjongTest, TheFullSetOfLettersFlagsTheStagesBonus) {
    Letters(2);
    Up();
    plot->BonusOn();
    Check();
    EXPECT_FALSE(Flagged()) << "one letter of two";
    EXPECT_EQ(Lit(), (std::vector<bool>{true, false}));
    plot->BonusOn();
    EXPECT_TRUE(plot->isBonus);
    Check();
    EXPECT_TRUE(Flagged());
    plot->BonusOn();
    EXPECT_EQ(plot->currentBonusCount, 2) << "no letter past the last";
}

// After the reset the count starts again: no bonus at every later check, the next letter the first.
TEST_F(Plot_MahjongTest, TheResetPutsOutTheLettersAndStartsTheCountAgain) {
    Letters(3);
    Up();
    for (int i = 0; i < 3; ++i) plot->BonusOn();
    EventBag::Invoke(EnumEvent::Ev_ResetPlot);
    EXPECT_EQ(Lit(), (std::vector<bool>{false, false, false}));
    EXPECT_EQ(plot->currentBonusCount, 0);
    EXPECT_FALSE(plot->isBonus);
    Check();
    EXPECT_FALSE(Flagged());
    plot->BonusOn();
    EXPECT_EQ(Lit(), (std::vector<bool>{true, false, false}));
}

TEST_F(Plot_MahjongTest, WithoutLettersNothingLightsAndTheResetDoesNothing) {
    Up();
    plot->BonusOn();
    EXPECT_EQ(plot->currentBonusCount, 0);
    EventBag::Invoke(EnumEvent::Ev_ResetPlot);
    for (EnumEvent ev :
         {EnumEvent::EvRgPl_Action, EnumEvent::Ev_ImportPlot, EnumEvent::Ev_ExportPlot, EnumEvent::EvPl_ExternalData})
        EventBag::Invoke(ev);
    EXPECT_TRUE(sd->plotString.empty());
    EXPECT_EQ(Heard("startBonus"), 0);
}

} // namespace
} // namespace Tarvo::StageScene::Play::testing
