// The pay rules of an engine-v1 stage over its hub: what each kind and rule does to a spin's pay.

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/events/EventBag.h"
#include "engine/object/ComponentRegistry.h"
#include "engine/object/GameObject.h"
#include "stage_v1/StageV1Components.h"
#include "stage_v1/cycle/engine/EngineFixture.h"
#include "stage_v1/cycle/pay/Pay_FSMulti.h"
#include "stage_v1/cycle/pay/Pay_FSMultiPerSpin.h"
#include "stage_v1/cycle/pay/Pay_Std.h"

namespace Tarvo::StageScene::testing {
namespace {

using Play::EnumPayRule;

class PayRules : public EngineFixture {
protected:
    PayRules() {
        sd->reelCount = 3;
        // Line 0 runs along the middle row.
        Lib::IntArray2D line;
        line.col = std::vector<int>{1, 1, 1};
        sd->jsonRule_Line.lineNS = {line};
        sd->pLastResultSymbol = {{0, 5, 0}, {0, 6, 0}, {0, 1, 0}};
        sd->allPlayLineData = {0};
    }
    template <class P>
    P* Make(EnumPayRule rule) {
        engine::GameObject* go = engine::GameObject::Create("Pay");
        go->SetActive(false);
        P* p = go->AddComponent<P>();
        p->additionRule = rule;
        go->SetActive(true);
        p->Init();
        return p;
    }
    void Ask(bool freeSpin, int total, std::vector<int> lines) {
        sd->stageSceneState = freeSpin ? SS::Es_FS : SS::Es_Play;
        sd->SetTotalPay(total);
        sd->payList = std::move(lines);
        Lib::EventBag::Invoke(E::EvNgPa_GetPay);
    }
};

TEST_F(PayRules, EachKindAndRuleAdjustsThePayItKeeps) {
    sd->multiplier = 2.5f;
    {
        SCOPED_TRACE("FSMulti, FreeSpinMulti");
        auto* p = Make<Play::Pay_FSMulti>(EnumPayRule::FreeSpinMulti);
        Ask(true, 3, {3});
        EXPECT_EQ(sd->TotalPay(), 7);
        Ask(false, 3, {3});
        EXPECT_EQ(sd->TotalPay(), 3);
        engine::Engine::Get().DestroyImmediate(p->gameObject());
    }
    {
        SCOPED_TRACE("Std, FreeSpinMulti");
        auto* p = Make<Play::Pay_Std>(EnumPayRule::FreeSpinMulti);
        Ask(true, 3, {3, 5});
        EXPECT_EQ(sd->payList, (std::vector<int>{7, 12}));
        EXPECT_EQ(sd->TotalPay(), 3); // the lines change, the total does not
        engine::Engine::Get().DestroyImmediate(p->gameObject());
    }
    for (const EnumPayRule rule : {EnumPayRule::WildMulti, EnumPayRule::MultiPerSpin}) {
        SCOPED_TRACE("Std leaves the pay alone");
        auto* p = Make<Play::Pay_Std>(rule);
        p->multiList.Add(5, 2);
        Ask(true, 3, {3});
        EXPECT_EQ(sd->payList, std::vector<int>{3});
        EXPECT_EQ(sd->TotalPay(), 3);
        engine::Engine::Get().DestroyImmediate(p->gameObject());
    }
}

TEST_F(PayRules, WildMultipliersOnALineMultiplyEachOther) {
    auto* p = Make<Play::Pay_FSMulti>(EnumPayRule::WildMulti);
    p->multiList.Add(5, 2);
    p->multiList.Add(6, 3);
    Ask(false, 0, {10});
    EXPECT_EQ(sd->payList, std::vector<int>{60});
    sd->pLastResultSymbol = {{0, 5, 0}, {0, 4, 0}, {0, 1, 0}}; // a symbol not listed multiplies by 1
    Ask(false, 0, {10});
    EXPECT_EQ(sd->payList, std::vector<int>{20});
}

TEST_F(PayRules, ThePerSpinMultiplierKeepsItsLastStepPastTheTable) {
    auto* p = Make<Play::Pay_FSMultiPerSpin>(EnumPayRule::Normal);
    p->multiplier = {1, 2, 3};
    sd->fsMax = 10;
    for (const auto& [left, m] : std::vector<std::pair<int, int>>{{9, 1}, {8, 2}, {7, 3}, {5, 3}}) {
        SCOPED_TRACE(left);
        sd->fsCnt = left;
        Ask(true, 0, {10});
        EXPECT_EQ(sd->payList, std::vector<int>{10 * m});
        Lib::EventBag::Invoke(E::EvUI_FreeSpinUI);
        EXPECT_EQ(sd->multiplier, static_cast<float>(m));
    }
}

TEST_F(PayRules, ThePayRulesRegisterUnderTheEnginesScope) {
    Tarvo::StageScene::RegisterStageV1Components();
    auto& r = engine::ComponentRegistry::Global();
    for (const char* name : {"v1:Pay_Std", "v1:Pay_FSMulti", "v1:Pay_FSMultiPerSpin"})
        EXPECT_NE(r.Find(name), nullptr) << name;
}

} // namespace
} // namespace Tarvo::StageScene::testing
