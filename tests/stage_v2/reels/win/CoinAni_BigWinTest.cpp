#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/base/UtilEnum.h"
#include "core/records/notice/UltraNoti.h"
#include "core/settings/BigwinSetting.h"
#include "core/text/UtilString.h"
#include "stage_v2/reels/win/CoinAniFixture.h"

namespace Tarvo::StageScene_v2::testing {
namespace {

using Lib::EnumEvent;
using Lib::EventBag;
using Play::CoinAni_Std;

// Bet 100, rates [10, 25, 50]: Big 1000, Mega 2500, Ultra 5000; change times [2, 1, 1], skip times [1, 2, 3],
// auto close after 5 s, the ultra share wait 5 s.
class CoinAni_BigWinTest : public CoinAniFixture {
protected:
    [[nodiscard]] bool Has(EnumStageSceneState s) const { return Lib::UtilEnum::HasState(sd->enumStageState, s); }
    [[nodiscard]] int Sounds(int type) const {
        return static_cast<int>(std::count(sounds.begin(), sounds.end(), type));
    }
    [[nodiscard]] bool SharePanelShown() const { return ca->shareToggle->parent()->parent()->activeSelf(); }
    [[nodiscard]] bool MentPanelShown() const { return ca->shareMentText->gameObject()->parent()->activeSelf(); }
};

TEST_F(CoinAni_BigWinTest, OpeningPausesTheStageAndPlaysTheLevelsMusic) {
    Make();
    SpinEnd(2500);
    EXPECT_TRUE(ca->isPlaying);
    EXPECT_TRUE(Has(EnumStageSceneState::Es_Bigwin));
    EXPECT_TRUE(Has(EnumStageSceneState::Es_Pause));
    EXPECT_FALSE(Has(EnumStageSceneState::Es_Play));
    EXPECT_EQ(sounds, (std::vector<int>{CoinAni_Std::BGM_MegaWin}));
    EXPECT_EQ(Count("EvTop_OptionOff"), 1);
    EXPECT_EQ(ca->moneyEndTime, 2.0f) << "a mega count-up runs twice the mega change time";
    EXPECT_TRUE(ca->coinParticle->isPlaying());
    EXPECT_EQ(ca->coinParticle->emission().rateOverTime, gd().bigWin.bigParticleRate);
    EXPECT_EQ(ca->moneyBack->size().x, 2.0f + 4.0f) << "the plate grows by the digits of 2500";
    EXPECT_EQ(gd().usr.uInfo.coin, 3500) << "credited before anything is shown";
    EXPECT_EQ(Count("EvUI_SpinEnd") + Count("EvCaUI_SpinEnd"), 0) << "the spin ends only after the screen";
    // A second opening while one is on screen changes nothing.
    ca->BigWin();
    EXPECT_EQ(sounds.size(), 1u);
}

struct Timeline {
    const char* name;
    std::int64_t win;
    std::vector<std::pair<double, EnumWinLevel>> showing; // banner level at each time
    double closeStep;                                     // when the close button shows
    double closed;                                        // when the auto close has run
};

TEST_F(CoinAni_BigWinTest, BannersClimbToTheLevelReachedEachForThatLevelsChangeTime) {
    using L = EnumWinLevel;
    const Timeline cases[] = {
        {"big: bigwin for changeTime[0]", 1000, {{0.5, L::Big}, {1.9, L::Big}, {2.1, L::Normal}}, 2.1, 7.2},
        {"mega: bigwin then megawin, each changeTime[1]",
         2500,
         {{0.5, L::Big}, {0.95, L::Big}, {1.1, L::Mega}, {1.95, L::Mega}, {2.1, L::Normal}},
         2.1,
         7.2},
        {"ultra: three banners of changeTime[2]",
         5000,
         {{0.5, L::Big}, {1.1, L::Mega}, {2.1, L::Ultra}, {3.1, L::Normal}},
         3.1,
         13.2},
    };
    Make();
    for (const Timeline& c : cases) {
        SCOPED_TRACE(c.name);
        events.clear();
        sd->spinData.Reset();
        SpinEnd(c.win);
        double t = 0;
        for (auto [at, level] : c.showing) {
            e.RunFor(at - t);
            t = at;
            EXPECT_EQ(ca->currentPlayLevel, level) << "at " << at;
        }
        e.RunFor(c.closeStep - t);
        t = c.closeStep;
        EXPECT_TRUE(ca->closeButton->gameObject()->activeSelf());
        EXPECT_EQ(ca->bigwinMoneyText->text(), Lib::UtilString::MoneyFormat(c.win));
        EXPECT_TRUE(ca->isPlaying);
        e.RunFor(c.closed - 0.3 - t);
        EXPECT_TRUE(ca->isPlaying) << "not before its auto close";
        e.RunFor(0.3);
        EXPECT_FALSE(ca->isPlaying);
        EXPECT_EQ(Count("EvTop_OptionOn"), 1);
        e.RunFor(5);
    }
}

struct SkipCase {
    const char* name;
    std::int64_t win;
    double skipAt;
    EnumWinLevel showing;
    std::vector<float> skipTime; // what the sound player is told; empty: nothing
    bool nextLevelStep;          // the mega or ultra step runs skipped (its win-end music plays)
    bool ultraClose;             // the ultra close step follows with its share panel
    const char* bigTextAtSkip;   // nullptr: not checked
};

// The skip table: by the banner showing and the win level, where the win music jumps and what follows.
TEST_F(CoinAni_BigWinTest, SkipTable) {
    using L = EnumWinLevel;
    const SkipCase cases[] = {
        {"big showing, big win: close step", 1000, 0.5, L::Big, {1}, false, false, nullptr},
        {"big showing, mega win: mega step skipped", 2500, 0.5, L::Big, {2}, true, false, nullptr},
        {"big showing, ultra win: ultra step skipped", 5000, 0.5, L::Big, {3}, true, true, nullptr},
        {"mega showing, mega win: close step", 2500, 1.5, L::Mega, {2}, false, false, nullptr},
        {"mega showing, ultra win: rate[2] x bet, ultra step skipped", 5000, 1.5, L::Mega, {3}, true, true, "5,000"},
        {"ultra showing, ultra win: ultra close step", 5000, 2.5, L::Ultra, {3}, false, true, nullptr},
        {"closing: nothing", 1000, 2.5, L::Normal, {}, false, false, nullptr},
    };
    Make();
    for (const SkipCase& c : cases) {
        SCOPED_TRACE(c.name);
        sd->spinData.Reset();
        SpinEnd(c.win);
        e.RunFor(c.skipAt);
        ASSERT_EQ(ca->currentPlayLevel, c.showing);
        events.clear();
        sounds.clear();
        skipTimes.clear();
        EventBag::Invoke(EnumEvent::EvCa_Skip);
        EXPECT_EQ(skipTimes, c.skipTime);
        EXPECT_EQ(Count("EvSn_SkipBigwin"), c.skipTime.empty() ? 0 : 1);
        if (c.bigTextAtSkip) EXPECT_EQ(ca->bigwinMoneyText->text(), c.bigTextAtSkip);
        e.RunFrames(3);
        EXPECT_EQ(Sounds(CoinAni_Std::BGM_WinEnd), c.nextLevelStep ? 1 : 0);
        EXPECT_EQ(ca->currentPlayLevel, EnumWinLevel::Normal) << "the close step runs";
        EXPECT_TRUE(ca->closeButton->gameObject()->activeSelf());
        EXPECT_EQ(SharePanelShown(), c.ultraClose);
        // The screen still closes by itself, once.
        e.RunFor(15);
        EXPECT_FALSE(ca->isPlaying);
        EXPECT_EQ(Count("EvTop_OptionOn"), 1);
        EXPECT_EQ(Count("EvCaNg_PlayEn"), 1);
        e.RunFor(5);
    }
}

TEST_F(CoinAni_BigWinTest, ClosingHandsOverToTheNormalPresentationAndItsEndEvents) {
    Make();
    SpinEnd(1000);
    e.RunFor(2.1);
    ca->CloseBigwin();
    EXPECT_FALSE(Has(EnumStageSceneState::Es_Bigwin));
    EXPECT_FALSE(Has(EnumStageSceneState::Es_Pause));
    EXPECT_TRUE(Has(EnumStageSceneState::Es_Play));
    EXPECT_EQ(Count("EvSn_Stop"), 1);
    EXPECT_EQ(sounds.back(), CoinAni_Std::BGM_WinEnd);
    EXPECT_FALSE(ca->coinParticle->isEmitting() && ca->coinParticle->emission().rateOverTime > 0);
    e.RunFrames(3);
    EXPECT_FALSE(ca->bigwinAnimator->gameObject()->activeSelf());
    EXPECT_FALSE(ca->closeButton->gameObject()->activeSelf());
    EXPECT_EQ(Count("EvCaUI_SpinEnd"), 1) << "the engine's spin of a big win ends with the big-win end";
    EXPECT_EQ(Count("EvCaNg_PlayEn"), 1);
    // Pressing close again after it closed presents nothing a second time.
    ca->CloseBigwin();
    e.RunFor(5);
    EXPECT_EQ(Count("EvCaNg_PlayEn"), 1);
    EXPECT_EQ(Count("EvTop_CoinChange"), 1);
    EXPECT_EQ(gd().usr.uInfo.coin, 2000);
}

TEST_F(CoinAni_BigWinTest, ADirectCountUpAboveTheThresholdsGetsTheScreenToo) {
    Make();
    gd().coinAniMoney = 2600;
    EventBag::Invoke(EnumEvent::EvCa_PlaySt);
    EXPECT_TRUE(ca->isPlaying);
    EXPECT_EQ(sd->winLevel, EnumWinLevel::Mega);
    e.RunFrames(1);
    EXPECT_EQ(Count("EvUI_SpinbarOff"), 1);
    e.RunFor(10);
    EXPECT_FALSE(ca->isPlaying);
    EXPECT_EQ(Count("EvCa_PlayEn"), 1);
    EXPECT_EQ(Count("EvCaUI_SpinEnd"), 0);
}

TEST_F(CoinAni_BigWinTest, WithoutAutoCloseTheScreenWaitsForTheButton) {
    gd().bigWin.autoClose = false;
    Make();
    SpinEnd(5000);
    e.RunFor(30);
    EXPECT_TRUE(ca->isPlaying);
    EXPECT_TRUE(ca->closeButton->gameObject()->activeSelf());
    ca->CloseBigwin();
    e.RunFor(5);
    EXPECT_FALSE(ca->isPlaying);
    EXPECT_EQ(Count("EvCaNg_PlayEn"), 1);
}

TEST_F(CoinAni_BigWinTest, TheCloseButtonDuringTheUltraCloseStepEndsIt) {
    Make();
    SpinEnd(5000);
    e.RunFor(3.5);
    ASSERT_TRUE(SharePanelShown());
    ca->CloseBigwin();
    EXPECT_FALSE(MentPanelShown()) << "the share message goes with the ultra close step";
    e.RunFor(20);
    EXPECT_EQ(Count("EvTop_OptionOn"), 1) << "the auto close does not fire afterwards";
    EXPECT_EQ(Count("EvCaNg_PlayEn"), 1);
}

TEST_F(CoinAni_BigWinTest, TheShareChoiceIsStoredAtAnUltraCloseAndRestoredAtTheNextStart) {
    Make();
    SpinEnd(5000);
    e.RunFor(4);
    ca->shareToggle->SetActive(true);
    ca->CloseBigwin();
    EXPECT_EQ(shares, 1);
    EXPECT_EQ(prefs().GetInt("ultratoggle", -1), 0);
    e.RunFor(5);

    sd->spinData.Reset();
    SpinEnd(5000);
    e.RunFor(4);
    ca->shareToggle->SetActive(false); // the player switched sharing off
    ca->CloseBigwin();
    EXPECT_EQ(shares, 1);
    EXPECT_EQ(prefs().GetInt("ultratoggle", -1), 1);
    e.RunFor(5);

    // A big or mega close leaves the choice alone.
    sd->spinData.Reset();
    ca->shareToggle->SetActive(true);
    SpinEnd(2500);
    e.RunFor(3);
    ca->CloseBigwin();
    EXPECT_EQ(prefs().GetInt("ultratoggle", -1), 1);
    EXPECT_EQ(shares, 1);
    e.RunFor(5);

    Make(); // the next stage start
    EXPECT_FALSE(ca->shareToggle->activeSelf());
}

TEST_F(CoinAni_BigWinTest, AnUltraWinFillsTheNotice) {
    gd().rName = "room 7";
    gd().usr.uExt.name = "Ada";
    gd().usr.uInfo.uid = 4711;
    gd().usr.uInfo.lev = 33;
    Make();
    SpinEnd(std::int64_t{5'000'000'000});
    EXPECT_EQ(gd().ultraNoti, (Lib::UltraNoti{4711, "room 7", "Ada", 33, 5'000'000'000}));
    e.RunFor(20);
    gd().ultraNoti.Clear();
    sd->spinData.Reset();
    SpinEnd(2500);
    EXPECT_EQ(gd().ultraNoti.tbm, 0) << "a mega win sends no notice";
}

TEST_F(CoinAni_BigWinTest, AZeroChangeTimeIsReportedAndTheScreenStillEnds) {
    gd().bigWin.changeTime = {0, 0, 0};
    Make();
    SpinEnd(1000);
    EXPECT_TRUE(Reported("divide by zero, "));
    e.RunFor(6);
    EXPECT_FALSE(ca->isPlaying);
    e.RunFor(3);
    EXPECT_EQ(Count("EvCaNg_PlayEn"), 1);
}

} // namespace
} // namespace Tarvo::StageScene_v2::testing
