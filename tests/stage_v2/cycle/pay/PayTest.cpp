// The pay rules: wild multipliers on the line list, the free-spin multiplier on the lines or on the total,
// and the multiplier that grows with each free spin, kept inside its table.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/events/EventBag.h"
#include "core/store/GlobalData.h"
#include "engine/object/GameObject.h"
#include "stage_v2/cycle/pay/Pay_FSMulti.h"
#include "stage_v2/cycle/pay/Pay_FSMultiPerSpin.h"
#include "stage_v2/cycle/pay/Pay_Std.h"
#include "stage_v2/data/StageHubFixture.h"

namespace Tarvo::StageScene_v2::testing {
namespace {

using Play::EnumPayRule;
using SS = Lib::EnumStageSceneState;

class PayRules : public StageHubFixture {
protected:
    // The rule is set before the component wakes: it builds its steps from it then.
    template <class P>
    P* MakeRule(EnumPayRule rule) {
        engine::GameObject* go = engine::GameObject::Create("Pay");
        go->SetActive(false);
        P* p = go->AddComponent<P>();
        p->additionRule = rule;
        go->SetActive(true);
        p->Init();
        return p;
    }
    // 5 reels of 3 rows, 20 lines: the three straight rows, then V shapes and zigzags.
    void TwentyLines() {
        const std::vector<std::vector<int>> lines = {
            {1, 1, 1, 1, 1}, {0, 0, 0, 0, 0}, {2, 2, 2, 2, 2}, {0, 1, 2, 1, 0}, {2, 1, 0, 1, 2},
            {0, 0, 1, 2, 2}, {2, 2, 1, 0, 0}, {1, 0, 0, 0, 1}, {1, 2, 2, 2, 1}, {0, 1, 1, 1, 0},
            {2, 1, 1, 1, 2}, {1, 0, 1, 2, 1}, {1, 2, 1, 0, 1}, {0, 1, 0, 1, 0}, {2, 1, 2, 1, 2},
            {1, 1, 0, 1, 1}, {1, 1, 2, 1, 1}, {0, 0, 2, 0, 0}, {2, 2, 0, 2, 2}, {0, 2, 0, 2, 0},
        };
        sd->jsonRule_Line.lineNS.clear();
        for (const auto& l : lines) {
            Lib::IntArray2D row;
            row.col = l;
            sd->jsonRule_Line.lineNS.push_back(row);
        }
        sd->reelCount = 5;
        sd->payList.assign(20, 0);
    }
    void GetPay() { Lib::EventBag::Invoke(Lib::EnumEvent::EvNgPa_GetPay); }
};

TEST_F(PayRules, WildMultipliersMultiplyEachWinningLineByEveryListedSymbolOnIt) {
    TwentyLines();
    // pLastResultSymbol[reel][row from the top].
    sd->pLastResultSymbol = {{7, 7, 1}, {1, 7, 2}, {3, 1, 2}, {4, 8, 2}, {1, 1, 2}};
    sd->allPlayLineData = {0, 1, 2, 9};
    for (int a : {0, 1, 2, 9}) sd->payList[static_cast<std::size_t>(a)] = 10;
    sd->payList[3] = 5; // a line that crosses wilds but did not win here
    sd->SetTotalPay(999);
    auto* rule = MakeRule<Play::Pay_Std>(EnumPayRule::WildMulti);
    rule->multiList.Add(7, 2);
    rule->multiList.Add(8, 3);
    GetPay();
    // Line 0 (middle row): 7 on reel 0 and 1, 8 on reel 3: 2 * 2 * 3. Line 1 (top): 7 on reel 0.
    // Line 2 (bottom): none. Line 9 (0,1,1,1,0): 7 on reels 0 and 1, 8 on reel 3.
    EXPECT_EQ(sd->payList[0], 120);
    EXPECT_EQ(sd->payList[1], 20);
    EXPECT_EQ(sd->payList[2], 10);
    EXPECT_EQ(sd->payList[9], 120);
    EXPECT_EQ(sd->payList[3], 5);
    EXPECT_EQ(sd->TotalPay(), 999); // the line list alone changes
}

TEST_F(PayRules, WildMultiplierDoesNothingWithoutListOrWins) {
    TwentyLines();
    sd->pLastResultSymbol = {{7, 7, 7}, {7, 7, 7}, {7, 7, 7}, {7, 7, 7}, {7, 7, 7}};
    sd->payList[0] = 10;
    auto* rule = MakeRule<Play::Pay_Std>(EnumPayRule::WildMulti);
    GetPay(); // no list
    EXPECT_EQ(sd->payList[0], 10);
    rule->multiList.Add(7, 2);
    GetPay(); // no winning lines
    EXPECT_EQ(sd->payList[0], 10);
    sd->allPlayLineData = {0, 40}; // a line number past the table is skipped
    GetPay();
    EXPECT_EQ(sd->payList[0], 320);
}

TEST_F(PayRules, FreeSpinMultiplierActsOnTheLinesOrTheTotalOnlyInFreeSpins) {
    struct Case {
        const char* name;
        bool fsMulti; // Pay_FSMulti, else Pay_Std
        bool fs;
        float multiplier;
        int line, total;
    };
    const Case cases[] = {
        {"StdOutsideFreeSpins", false, false, 2, 15, 15},  {"StdDoublesTheLines", false, true, 2, 30, 15},
        {"StdTruncates", false, true, 1.5f, 22, 15},       {"FSMultiOutsideFreeSpins", true, false, 2, 15, 15},
        {"FSMultiDoublesTheTotal", true, true, 2, 15, 30}, {"FSMultiTruncates", true, true, 1.5f, 15, 22},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TwentyLines();
        Lib::EventBag::ClearListening();
        if (c.fsMulti) {
            MakeRule<Play::Pay_FSMulti>(EnumPayRule::FreeSpinMulti);
        } else {
            MakeRule<Play::Pay_Std>(EnumPayRule::FreeSpinMulti);
        }
        sd->enumStageState = c.fs ? SS::Es_FS : SS::Es_Play;
        sd->multiplier = c.multiplier;
        sd->payList[4] = 15;
        sd->SetTotalPay(15);
        GetPay();
        EXPECT_EQ(sd->payList[4], c.line);
        EXPECT_EQ(sd->TotalPay(), c.total);
    }
}

TEST_F(PayRules, PerSpinRuleValueOnTheOtherRulesAddsNoStep) {
    auto* a = MakeRule<Play::Pay_Std>(EnumPayRule::MultiPerSpin);
    auto* b = MakeRule<Play::Pay_FSMulti>(EnumPayRule::MultiPerSpin);
    auto* n = MakeRule<Play::Pay_Std>(EnumPayRule::Normal);
    EXPECT_TRUE(a->GetPay.empty());
    EXPECT_TRUE(b->GetPay.empty());
    EXPECT_TRUE(n->GetPay.empty());
    auto* p = MakeRule<Play::Pay_FSMultiPerSpin>(EnumPayRule::WildMulti);
    EXPECT_EQ(p->GetPay.size(), 1u); // its own step whatever the rule says
}

TEST_F(PayRules, StepsAddedByAPlotRunAfterTheRulesOwnInOrder) {
    TwentyLines();
    auto* rule = MakeRule<Play::Pay_Std>(EnumPayRule::FreeSpinMulti);
    std::vector<int> seen;
    rule->GetPay.emplace_back([&] { seen.push_back(sd->payList[0]); });
    sd->enumStageState = SS::Es_FS;
    sd->multiplier = 3;
    sd->payList[0] = 4;
    GetPay();
    EXPECT_EQ(seen, std::vector<int>{12});
}

TEST_F(PayRules, PerSpinMultiplierStaysInsideItsTable) {
    struct Case {
        const char* name;
        int spent; // fsMax - fsCnt
        int line;
    };
    // The table 2, 3, 4, 5 on a line pay of 10.
    const Case cases[] = {
        {"NoneSpentUsesTheFirst", 0, 20}, {"FirstSpin", 1, 20}, {"SecondSpin", 2, 30}, {"LastEntry", 4, 50},
        {"PastTheTable", 5, 50},          {"FarPast", 40, 50},
    };
    TwentyLines();
    auto* rule = MakeRule<Play::Pay_FSMultiPerSpin>(EnumPayRule::MultiPerSpin);
    rule->multiplier = {2, 3, 4, 5};
    sd->enumStageState = SS::Es_FS;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sd->fsMax = 50;
        sd->fsCnt = 50 - c.spent;
        sd->payList[0] = 10;
        GetPay();
        EXPECT_EQ(sd->payList[0], c.line);
    }
    sd->enumStageState = SS::Es_Play;
    sd->payList[0] = 10;
    GetPay();
    EXPECT_EQ(sd->payList[0], 10);
    rule->multiplier.clear(); // no table: nothing to multiply by
    sd->enumStageState = SS::Es_FS;
    GetPay();
    EXPECT_EQ(sd->payList[0], 10);
}

// The spin is paid its total: the multiplied lines raise it by their own share, and what another step
// added to it (a coin the plot pays) stays unmultiplied.
TEST_F(PayRules, PerSpinMultiplierRaisesTheSpinsTotalByItsLinesShare) {
    TwentyLines();
    auto* rule = MakeRule<Play::Pay_FSMultiPerSpin>(EnumPayRule::MultiPerSpin);
    rule->multiplier = {1, 3};
    sd->enumStageState = SS::Es_FS;
    sd->betPerLine = 2;
    sd->fsMax = 8;
    sd->fsCnt = 6; // the second spin of the run: x3
    sd->payList.assign(20, 0);
    sd->payList[0] = 10;
    sd->payList[4] = 5;
    sd->SetTotalPay(30 + 7); // the lines' 2 x 15 and 7 the plot added
    GetPay();
    EXPECT_EQ(sd->payList[0], 30);
    EXPECT_EQ(sd->payList[4], 15);
    EXPECT_EQ(sd->TotalPay(), 90 + 7);
    // The first spin's step of 1 leaves the total as it was; normal spins are not asked.
    for (const auto& [state, left] : {std::pair{SS::Es_FS, 7}, std::pair{SS::Es_Play, 6}}) {
        sd->enumStageState = state;
        sd->fsCnt = left;
        sd->payList[0] = 10;
        sd->payList[4] = 5;
        sd->SetTotalPay(37);
        GetPay();
        EXPECT_EQ(sd->TotalPay(), 37);
        EXPECT_EQ(sd->payList[0], 10);
    }
}

TEST_F(PayRules, PerSpinDisplayShowsTheCurrentStep) {
    auto* rule = MakeRule<Play::Pay_FSMultiPerSpin>(EnumPayRule::MultiPerSpin);
    rule->multiplier = {1, 2, 3};
    auto* textObj = engine::GameObject::Create("multi");
    rule->multiText = textObj->AddComponent<engine::Text>();
    for (int i = 0; i < 3; ++i) {
        auto* lamp = engine::GameObject::Create("lamp" + std::to_string(i));
        lamp->SetActive(false);
        rule->levelLights.emplace_back(lamp);
    }
    sd->fsMax = 10;
    sd->fsCnt = 8;
    Lib::EventBag::Invoke(Lib::EnumEvent::EvUI_FreeSpinUI);
    EXPECT_FLOAT_EQ(sd->multiplier, 2);
    EXPECT_EQ(rule->multiText->text(), "x2");
    EXPECT_TRUE(rule->levelLights[0]->activeSelf());
    EXPECT_TRUE(rule->levelLights[1]->activeSelf());
    EXPECT_FALSE(rule->levelLights[2]->activeSelf());
    sd->fsCnt = 2; // past the table: its last step
    Lib::EventBag::Invoke(Lib::EnumEvent::EvUI_FreeSpinUI);
    EXPECT_EQ(rule->multiText->text(), "x3");
    EXPECT_TRUE(rule->levelLights[2]->activeSelf());
    rule->Reset();
    EXPECT_EQ(rule->multiText->text(), "x1");
    EXPECT_TRUE(rule->levelLights[0]->activeSelf());
    EXPECT_FALSE(rule->levelLights[1]->activeSelf());
}

TEST_F(PayRules, PerSpinRuleClosesTotalPaidFreeSpins) {
    auto* rule = MakeRule<Play::Pay_FSMultiPerSpin>(EnumPayRule::MultiPerSpin);
    rule->multiText = engine::GameObject::Create("multi")->AddComponent<engine::Text>();
    rule->fsResultText = engine::GameObject::Create("result")->AddComponent<engine::Text>();
    rule->multiText->SetText("x3");
    sd->fsMax = 12;
    sd->fsTotalMoney = 12345;
    sd->multiplier = 3;
    Lib::EventBag::Invoke(Lib::EnumEvent::Ev_FreeSpinEn);
    EXPECT_EQ(rule->multiText->text(), "");
    EXPECT_EQ(rule->fsResultText->text(), "12,345");
    EXPECT_FLOAT_EQ(sd->multiplier, 1);
    EXPECT_FLOAT_EQ(gd().evTop_CoinChange, 12345);

    std::vector<int> acts;
    int countUps = 0;
    Lib::EventBag::AddListening(Lib::EnumEvent::EvNet_Send, [&] { acts.push_back(gd().actID); });
    Lib::EventBag::AddListening(Lib::EnumEvent::EvCa_PlaySt, [&] { ++countUps; });
    rule->CloseFreeSpin();
    EXPECT_EQ(acts, std::vector<int>{11100});
    EXPECT_EQ(countUps, 1);
    EXPECT_EQ(gd().coinAniMoney, 12345);
    EXPECT_EQ(gd().changeCoin, 12345);
}

} // namespace
} // namespace Tarvo::StageScene_v2::testing
