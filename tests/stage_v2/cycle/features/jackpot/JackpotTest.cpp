#include <algorithm>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/base/FlagWord.h"
#include "core/settings/CommonSetting.h"
#include "core/store/GlobalData.h"
#include "core/util/UtilPrefs.h"
#include "engine/animation/Animator.h"
#include "engine/ui/Text.h"
#include "stage_v2/cycle/features/FeatureFixture.h"
#include "stage_v2/cycle/features/jackpot/Jackpot.h"
#include "stage_v2/data/IHit.h"
#include "stage_v2/generation/gen/Gen_Std.h"

namespace Tarvo::StageScene_v2::Play {
namespace {

using Lib::EnumEvent;
using Lib::EventBag;
using Grade = EnumJackpotGrade;
using H = EnumStageHitState;

constexpr int kJackpotId = 9;

std::int64_t Shown(const engine::Text* t) {
    std::string digits;
    for (char c : t->text())
        if (c >= '0' && c <= '9') digits += c;
    return digits.empty() ? -1 : std::stoll(digits);
}

class JackpotFeature : public testing::FeatureFixture {
protected:
    JackpotFeature() {
        gd().usr.uInfo.lev = 10; // level factor 10
        gd().common.baseLevel = 0;
        gd().betMoney = 1000;
        sd->betMoney = 1000;
        sd->jsonRule_Symbol.jackpotId = {kJackpotId};
        sd->jsonRule_Engine.rule.ns.jackpotHit = EnumJackpotHitType::Count;
        sd->jsonRule_Pay.payNS.jackpot = {Grade::None, Grade::None, Grade::None,  Grade::None,
                                          Grade::None, Grade::Mini, Grade::Minor, Grade::Major};
        jp = engine::GameObject::Create("Jackpot")->AddComponent<Jackpot>();
        jp->random.utcMillisecond = [] { return 321; };
        for (Grade g : {Grade::Mini, Grade::Minor, Grade::Major, Grade::Grand}) {
            JackpotData d;
            d.jackpotText = engine::GameObject::Create("text")->AddComponent<engine::Text>();
            d.highlight = engine::GameObject::Create("highlight");
            jp->jackpotData.Add(g, d);
        }
    }

    // The draw with `n` jackpot symbols, traced as the evaluator does.
    void Draw(int n) {
        Fill(5, 3, 0);
        Place(kJackpotId, n);
        EventBag::Invoke(EnumEvent::EvJp_CheckFSM);
    }
    [[nodiscard]] engine::Text* TextOf(Grade g) { return jp->jackpotData.Find(g)->jackpotText.get(); }

    Jackpot* jp = nullptr;
};

TEST_F(JackpotFeature, DisplayMapRefusesASecondEntryOfAGrade) {
    try {
        jp->jackpotData.Add(Grade::Mini, JackpotData{});
        FAIL() << "a second Mini was taken";
    } catch (const Lib::ArgumentException& ex) {
        EXPECT_STREQ(ex.what(), "Key already exists: Mini");
    }
    JackpotData out;
    EXPECT_FALSE(jp->jackpotData.TryGetValue(Grade::Maxi, out));
    EXPECT_EQ(jp->jackpotData.Find(Grade::Maxi), nullptr);
    EXPECT_EQ(jp->jackpotData.Count(), 4);
}

TEST_F(JackpotFeature, GradeByJackpotSymbolCount) {
    jp->Init();
    const std::vector<std::pair<int, Grade>> cases{{0, Grade::None}, {3, Grade::None},  {4, Grade::None},
                                                   {5, Grade::Mini}, {6, Grade::Minor}, {7, Grade::Major},
                                                   {9, Grade::Major}};
    for (const auto& [n, grade] : cases) {
        Draw(n);
        const std::vector<Grade> expected = grade == Grade::None ? std::vector<Grade>{} : std::vector<Grade>{grade};
        EXPECT_EQ(jp->sdGradeNext, expected) << n << " jackpot symbols";
    }
}

TEST_F(JackpotFeature, TheHubKeepsTheGradesOfTheDrawBeforeTheLast) {
    jp->Init();
    Draw(5);
    EXPECT_TRUE(sd->jackpotPay.empty());
    Draw(7);
    EXPECT_EQ(sd->jackpotPay, std::vector<Grade>{Grade::Mini});
    EXPECT_EQ(jp->sdGradeNext, std::vector<Grade>{Grade::Major});
}

TEST_F(JackpotFeature, HitRuleNoneNeverWins) {
    sd->jsonRule_Engine.rule.ns.jackpotHit = EnumJackpotHitType::None;
    jp->Init();
    Draw(9);
    EXPECT_TRUE(jp->sdGradeNext.empty());
    EventBag::Invoke(EnumEvent::EvNgJp_CheckMoney);
    EXPECT_EQ(gd().jackpotWinMoney, 0);
    EXPECT_FALSE(Lib::HasFlag(sd->hitState, H::Es_JumboHit));
}

TEST_F(JackpotFeature, SetUpWithoutRatesCompletes) {
    jp->Init(); // nothing filled the redistribution rates
    for (Grade g : {Grade::Mini, Grade::Minor, Grade::Major, Grade::Grand}) {
        const std::int64_t shown = Shown(TextOf(g));
        EXPECT_GE(shown, 0);
        EXPECT_LT(shown, 10);
        EXPECT_EQ(jp->GradeCoins(g), shown);
        EXPECT_EQ(jp->jackpotData.Find(g)->rate, 0.0f);
    }
}

TEST_F(JackpotFeature, BetOf1000WithRateHalfShowsFrom500To509AndGrowsPerPaidSpin) {
    jp->SetJackpotBaseValue(1000000, {0.5f, 0.5f, 0.5f, 0.5f});
    jp->Init();
    engine::Text* mini = TextOf(Grade::Mini);
    const std::int64_t start = Shown(mini);
    EXPECT_GE(start, 500);
    EXPECT_LE(start, 509);
    EXPECT_EQ(jp->GradeCoins(Grade::Mini), start);

    EventBag::Invoke(EnumEvent::EvJp_SaveJackpot);
    EXPECT_EQ(jp->GradeCoins(Grade::Mini), start + 500);
    EXPECT_EQ(Shown(mini), start); // the count-up starts at the old amount
    e.RunFrames(30);
    EXPECT_GT(Shown(mini), start);
    EXPECT_LT(Shown(mini), start + 500);
    e.RunFrames(31);
    EXPECT_EQ(Shown(mini), start + 500); // 60 steps and the last frame

    sd->enumStageState |= EnumStageSceneState::Es_FS;
    EventBag::Invoke(EnumEvent::EvJp_SaveJackpot);
    EXPECT_EQ(jp->GradeCoins(Grade::Mini), start + 500);
}

TEST_F(JackpotFeature, BetChangeTo2000AtFactor10) {
    jp->SetJackpotBaseValue(1000000, {0.5f, 0.5f});
    jp->Init();
    JackpotData* mini = jp->jackpotData.Find(Grade::Mini);
    mini->lastValue = 50; // shows 500 before the change
    jp->jackpotData.Find(Grade::Minor)->lastValue = 51;
    gd().betMoney = 2000;
    EventBag::Invoke(EnumEvent::Ev_BetChange);
    EXPECT_FLOAT_EQ(mini->value, 400);
    EXPECT_FLOAT_EQ(jp->jackpotData.Find(Grade::Minor)->value, 600);
    EXPECT_EQ(jp->GradeCoins(Grade::Mini), 4000);
    EXPECT_EQ(jp->GradeCoins(Grade::Minor), 6000);
    EXPECT_EQ(Shown(TextOf(Grade::Mini)), 500);
    EXPECT_EQ(Shown(TextOf(Grade::Minor)), 510);
    e.RunFrames(70);
    EXPECT_EQ(Shown(TextOf(Grade::Mini)), 4000);
    EXPECT_EQ(Shown(TextOf(Grade::Minor)), 6000);
    EXPECT_FLOAT_EQ(mini->lastValue, 400);
}

TEST_F(JackpotFeature, AHitPaysExactlyWhatItShowsBeforeAndAfterABetChange) {
    jp->SetJackpotBaseValue(1000000, {0.5f, 0.7f});
    jp->Init();
    for (int round = 0; round < 2; ++round) {
        Draw(6); // Minor
        EventBag::Invoke(EnumEvent::EvNgJp_CheckMoney);
        e.RunFrames(70);
        EXPECT_EQ(jp->winGrade, Grade::Minor);
        EXPECT_EQ(gd().jackpotWinMoney, Shown(TextOf(Grade::Minor))) << "round " << round;
        EXPECT_TRUE(Lib::HasFlag(sd->hitState, H::Es_JumboHit));
        gd().betMoney = 2000;
        EventBag::Invoke(EnumEvent::Ev_BetChange);
    }
    EXPECT_EQ(gd().jackpotWinMoney, 6000);
}

TEST_F(JackpotFeature, ALevelChangeKeepsMiniAndMinorPayingWhatTheyShow) {
    jp->Init();
    gd().usr.uInfo.lev = 30; // level factor 30: 2000 / 30 does not divide evenly
    gd().betMoney = 1000;
    EventBag::Invoke(EnumEvent::Ev_LevelUp);
    e.RunFrames(70);
    Draw(5);
    EventBag::Invoke(EnumEvent::EvNgJp_CheckMoney);
    EXPECT_EQ(gd().jackpotWinMoney, Shown(TextOf(Grade::Mini)));
    EXPECT_EQ(gd().jackpotWinMoney, 2000 / 30 * 30);
}

TEST_F(JackpotFeature, ImportFirstReadsTheSavedCountersOnly) {
    jp->Init();
    EXPECT_EQ(jp->plotPref, "100_0_jackpot");
    Lib::UtilPrefs::SetString(jp->plotPref,
                              std::string(R"({"currentAppear": 12, "nextAppearVar": 15, "resultList": [5, 6]})"));
    jp->ImportFirst();
    EXPECT_EQ(jp->currentAppear, 12);
    EXPECT_EQ(jp->nextAppearVar, 15);
    EXPECT_EQ(jp->resultList, (std::vector<int>{5, 6}));
    EXPECT_EQ(Lib::UtilPrefs::GetString(jp->plotPref, ""),
              R"({"currentAppear": 12, "nextAppearVar": 15, "resultList": [5, 6]})");

    Lib::UtilPrefs::SetString(jp->plotPref, std::string("{not json"));
    jp->results = {2};
    jp->resultList.clear();
    jp->ImportFirst();
    EXPECT_EQ(jp->currentAppear, 12);
    EXPECT_EQ(jp->resultList, std::vector<int>{7}); // refilled from the result table
    EXPECT_TRUE(log_.Contains("100_0_jackpot"));
}

TEST_F(JackpotFeature, BasePaysTheBet) {
    jp->jackpotData.Add(Grade::Base, JackpotData{});
    sd->jsonRule_Pay.payNS.jackpot = {Grade::None, Grade::Base};
    jp->Init();
    sd->betMoney = 1234;
    Draw(1);
    EventBag::Invoke(EnumEvent::EvNgJp_CheckMoney);
    EXPECT_EQ(gd().jackpotWinMoney, 1234);
    EXPECT_FLOAT_EQ(jp->winMoney, 1234);
}

TEST_F(JackpotFeature, ExportDataWritesTheCountersIntoThePlotString) {
    jp->Init();
    jp->checkCount = 3;
    jp->currentAppear = 20;
    jp->nextAppearVar = 20;
    jp->ExportData();
    EXPECT_EQ(nlohmann::json::parse(sd->plotString),
              nlohmann::json({{"checkCnt", 3}, {"currentAppear", 20}, {"nextAppearVar", 20}}));
}

TEST_F(JackpotFeature, NoForcedDrawUntilAnAppearCountIsDrawn) {
    jp->Init();
    for (int i = 0; i < 50; ++i) {
        EventBag::Invoke(EnumEvent::EvJp_CheckNext);
        EXPECT_FALSE(JackpotNext::Shared().isJackpot);
    }
    EXPECT_EQ(jp->checkCount, 50);
    EXPECT_EQ(nlohmann::json::parse(sd->plotString)["checkCnt"], 50);
}

TEST_F(JackpotFeature, AppearCountWithoutSpreadForcesEveryBigAppearDraws) {
    jp->Init();
    jp->SetResultTable({0, 1}); // Mini and Minor, as grade + 3
    EXPECT_EQ(jp->resultList, (std::vector<int>{5, 6}));
    jp->SetAppear(4, 0);
    EXPECT_EQ(jp->currentAppear, 4);
    for (int i = 1; i <= 8; ++i) {
        EventBag::Invoke(EnumEvent::EvJp_CheckNext);
        const JackpotNext& next = JackpotNext::Shared();
        EXPECT_EQ(next.isJackpot, i == 4 || i == 8) << "draw " << i;
        if (next.isJackpot) {
            EXPECT_FALSE(next.cancelJackpot);
            EXPECT_TRUE(next.jackpotCount == 5 || next.jackpotCount == 6);
            EXPECT_EQ(jp->checkCount, 0);
        }
    }
}

TEST_F(JackpotFeature, NoDrawIsCountedInARespinOrAfterAScatterHit) {
    jp->Init();
    sd->enumStageState |= EnumStageSceneState::Es_Respin;
    EventBag::Invoke(EnumEvent::EvJp_CheckNext);
    sd->enumStageState &= ~EnumStageSceneState::Es_Respin;
    sd->SetHitState(H::Es_ScatterHit);
    EventBag::Invoke(EnumEvent::EvJp_CheckNext);
    EXPECT_EQ(jp->checkCount, 0);
    EXPECT_TRUE(sd->plotString.empty());
}

TEST_F(JackpotFeature, AGrandNoLongerAllowedCancelsTheNextDraw) {
    sd->jsonRule_Pay.payNS.jackpot = {Grade::None, Grade::None, Grade::None, Grade::Grand};
    jp->Init();
    Draw(3);
    jp->resultList = {8}; // Grand still allowed
    EventBag::Invoke(EnumEvent::EvJp_CheckNext);
    EXPECT_FALSE(JackpotNext::Shared().isJackpot);
    jp->resultList.clear();
    EventBag::Invoke(EnumEvent::EvJp_CheckNext);
    EXPECT_TRUE(JackpotNext::Shared().isJackpot);
    EXPECT_TRUE(JackpotNext::Shared().cancelJackpot);
}

TEST_F(JackpotFeature, ANaturalMajorRedrawsTheAppearCountBelowOnlyAndTakesItsResult) {
    jp->Init();
    jp->bigAppear = 100;
    jp->appearPer = 0.5f;
    jp->resultList = {7, 6, 7};
    Draw(7);
    EventBag::Invoke(EnumEvent::EvNgJp_CheckMoney);
    EXPECT_GE(jp->currentAppear, 50);
    EXPECT_LE(jp->currentAppear, 100);
    EXPECT_EQ(jp->nextAppearVar, 100);
    EXPECT_EQ(std::count(jp->resultList.begin(), jp->resultList.end(), 7), 1);
    EXPECT_EQ(jp->resultList.size(), 2u);
}

TEST_F(JackpotFeature, APresentationLightsTheGradeShowsThePopupAndHandsTheQueueOn) {
    auto* popup = engine::GameObject::Create("popup")->AddComponent<engine::Animator>();
    popup->gameObject()->SetActive(false);
    jp->jackpotPopup = popup;
    jp->resultText = engine::GameObject::Create("result")->AddComponent<engine::Text>();
    std::vector<std::string> analytics;
    sd->reports.sendPlotAnalytics = [&](const std::string& c, const std::string& a, const std::string& l, int v) {
        analytics.push_back(c + "|" + a + "|" + l + "|" + std::to_string(v));
    };
    HearAll({{EnumEvent::EvMs_Plot1, "mission"},
             {EnumEvent::EvNet_Send, "send"},
             {EnumEvent::EvJpRg_PlayHighlightSt, "highlight"},
             {EnumEvent::EvNg_Action, "action"}});
    jp->Init();
    Draw(5);
    EventBag::Invoke(EnumEvent::EvNgJp_CheckMoney);
    sd->resultJackpotCurrent = sd->resultJackpot;
    EventBag::Invoke(EnumEvent::EvNgJp_PlayJackpotSt);
    EXPECT_EQ(events, std::vector<std::string>{"send"});
    EXPECT_EQ(gd().actID, 2040);
    EXPECT_EQ(sd->selectedIndex, 0);
    EXPECT_EQ(sd->currentPlayData, &sd->resultJackpotCurrent);
    engine::GameObject* light = jp->jackpotData.Find(Grade::Mini)->highlight.get();
    EXPECT_FALSE(light->activeSelf());
    e.RunFrames(1);
    EXPECT_EQ(events, (std::vector<std::string>{"send", "mission", "highlight"}));
    EXPECT_TRUE(light->activeSelf());
    // The reel group answers after its highlight.
    EventBag::Invoke(EnumEvent::EvRgJp_PlayHighlightEn);
    EXPECT_EQ(sd->afterSpinState, EnumAfterSpinState::Es_Jackpot);
    EXPECT_TRUE(popup->gameObject()->activeSelf());
    EXPECT_EQ(jp->resultText->text(), "5"); // the fewest symbols that give Mini
    e.RunFor(4.5);
    EXPECT_FALSE(light->activeSelf());
    EXPECT_FALSE(popup->gameObject()->activeSelf());
    EXPECT_EQ(events.back(), "action");
    ASSERT_EQ(analytics.size(), 1u);
    EXPECT_NE(analytics[0].find("|5 hit|1"), std::string::npos);
}

TEST_F(JackpotFeature, ABaseWinSkipsThePopup) {
    auto* popup = engine::GameObject::Create("popup")->AddComponent<engine::Animator>();
    popup->gameObject()->SetActive(false);
    jp->jackpotPopup = popup;
    Hear(EnumEvent::EvNg_Action, "action");
    Hear(EnumEvent::EvNet_Send, "send");
    jp->Init();
    jp->winGrade = Grade::Base;
    EventBag::Invoke(EnumEvent::EvNgJp_PlayJackpotSt);
    EventBag::Invoke(EnumEvent::EvRgJp_PlayHighlightEn);
    EXPECT_FALSE(popup->gameObject()->activeSelf());
    e.RunFrames(1);
    EXPECT_EQ(events, std::vector<std::string>{"action"});
}

TEST_F(JackpotFeature, TheRandomRulePaysTheShownAmountsAndStartsThemAgainFromTheBase) {
    sd->jsonRule_Engine.rule.ns.jackpotHit = EnumJackpotHitType::Random;
    sd->optJackpotBase = 1000;
    jp->Init();
    jp->SetGradeValue(Grade::Mini, 250);  // shows 2,500
    jp->SetGradeValue(Grade::Minor, 400); // shows 4,000
    sd->jackpotPay = {Grade::Mini, Grade::Minor};
    sd->SetTotalPay(100);
    EventBag::Invoke(EnumEvent::EvNgJp_PlayJackpotSt);
    EXPECT_EQ(sd->TotalPay(), 100 + 2500 + 4000);
    EXPECT_EQ(jp->GradeCoins(Grade::Mini), 1000);
    EXPECT_EQ(jp->GradeCoins(Grade::Minor), 1000);
    EXPECT_EQ(Shown(TextOf(Grade::Minor)), 6500); // counts down from the running total
    e.RunFrames(62);
    EXPECT_EQ(Shown(TextOf(Grade::Minor)), 1000);
    EXPECT_EQ(gd().PopupCount(), 1);
}

TEST_F(JackpotFeature, AnAddedGradeShowsTheBaseAmount) {
    sd->optJackpotBase = 5000;
    sd->jsonRule_Engine.initOption.jackpotOption.saveMoney = {0, 0, 0, 0, 0, 0.02f}; // read at the grade's number
    jp->Init();
    auto* text = engine::GameObject::Create("grand")->AddComponent<engine::Text>();
    jp->JackpotAdd(text, Grade::Grand);
    EXPECT_EQ(Shown(text), 5000);
    EXPECT_EQ(jp->GradeCoins(Grade::Grand), 5000);
    EXPECT_FLOAT_EQ(jp->jackpotData.Find(Grade::Grand)->rate, 0.02f);
}

TEST_F(JackpotFeature, TheHubReachesTheGradeValuesAndTheSharedCount) {
    jp->Init();
    ASSERT_EQ(sd->jackpot.get(), static_cast<IJackpotAccess*>(jp));
    sd->SetRedist({100, 200, 300});
    EXPECT_FLOAT_EQ(jp->jackpotData.Find(Grade::Major)->value, 300);
    EXPECT_EQ(sd->GetRedist(), (std::vector<int>{100, 200, 300, 0}));
    sd->SetJackpotCount(7);
    EXPECT_EQ(JackpotNext::Shared().jackpotCount, 7);
}

// Stands in for the line evaluator's jackpot trace: marks the top row of the first `cells` reels.
class TraceDouble : public Lib::IHit {
public:
    int cells = 0, tracedId = -1;
    void Init() override {}
    void Trace(const Grid&) override {}
    void Trace(const Grid& slots, int symbolid, Grid& results) override {
        (void)slots;
        tracedId = symbolid;
        results.assign(5, {});
        for (int r = 0; r < cells; ++r) results[static_cast<std::size_t>(r)].push_back(0);
    }
    void Destroy() override {}
};

TEST_F(JackpotFeature, TheNormalHitRuleAsksTheEvaluatorsLineTrace) {
    sd->jsonRule_Engine.rule.ns.jackpotHit = EnumJackpotHitType::Normal;
    sd->jsonRule_Symbol.jackpotId = {kJackpotId, 10};
    TraceDouble hit;
    hit.cells = 5;
    jp->winHit = &hit;
    jp->Init();
    Draw(0);
    EXPECT_EQ(hit.tracedId, kJackpotId);
    EXPECT_EQ(jp->sdGradeNext, std::vector<Grade>{Grade::Mini});
    jp->winHit = nullptr; // no evaluator: no positions
    Draw(9);
    EXPECT_TRUE(jp->sdGradeNext.empty());
}

TEST_F(JackpotFeature, CountUpsReachTheirEndInBothDirections) {
    jp->Init();
    engine::Text* t = TextOf(Grade::Mini);
    const std::vector<std::pair<std::int64_t, std::int64_t>> cases{{0, 600}, {600, 0}, {5, 5}, {100, 101}};
    for (const auto& [from, to] : cases) {
        jp->StartCoroutine(jp->ChangeNumberTextCor(engine::Ref<engine::Text>(t), from, to));
        EXPECT_EQ(Shown(t), from) << from << " to " << to;
        e.RunFrames(62);
        EXPECT_EQ(Shown(t), to) << from << " to " << to;
        jp->StartCoroutine(
            jp->ChangeNumberTextCor(engine::Ref<engine::Text>(t), static_cast<int>(to), static_cast<int>(from)));
        e.RunFrames(62);
        EXPECT_EQ(Shown(t), from) << "int form " << to << " to " << from;
    }
}

TEST_F(JackpotFeature, StopsListeningWhenDestroyed) {
    jp->Init();
    e.Destroy(jp->gameObject());
    e.RunFrames(1);
    EXPECT_EQ(EventBag::ListenerCount(EnumEvent::EvJp_CheckFSM), 0);
    EXPECT_EQ(EventBag::ListenerCount(EnumEvent::Ev_BetChange), 0);
}

// The All rule searches every row for any jackpot id; the row search is never chosen but reads the
// pay table bound at set-up and the first id's row.
TEST_F(JackpotFeature, TheAllRuleCountsEveryRowAndTheRowSearchPaysByTheFirstId) {
    constexpr int kOther = 4;
    sd->jsonRule_Symbol.jackpotId = {kJackpotId, kOther};
    sd->jsonRule_Engine.rule.ns.jackpotHit = EnumJackpotHitType::All;
    sd->jsonRule_Pay.payNS.symbol.assign(kJackpotId + 1, Lib::IntArray2D{});
    sd->jsonRule_Pay.payNS.symbol[kJackpotId].col = {0, 0, 0, 0, 5, 0};
    sd->payRule = &sd->jsonRule_Pay.payNS;
    jp->Init();
    sd->pResultSymbol = {{kJackpotId, 0, 0}, {kOther, 0, 0}, {kJackpotId, 0, kOther}, {0, 0, 0}, {0, 0, kJackpotId}};
    sd->resultJackpot = {{9}, {9}};
    EventBag::Invoke(EnumEvent::EvJp_CheckFSM);
    using Grid = std::vector<std::vector<int>>;
    EXPECT_EQ(sd->resultJackpot, (Grid{{0}, {0}, {0, 2}, {}, {2}}));

    jp->CheckHitHorizontal();
    EXPECT_EQ(sd->resultJackpot, (Grid{{0}, {0}, {0}, {}, {}}));
    // Led by the other id, whose row pays nothing, the same run is no hit.
    sd->jsonRule_Symbol.jackpotId = {kOther, kJackpotId};
    jp->CheckHitHorizontal();
    EXPECT_EQ(sd->resultJackpot, (Grid{{}, {}, {}, {}, {}}));
}

} // namespace
} // namespace Tarvo::StageScene_v2::Play
