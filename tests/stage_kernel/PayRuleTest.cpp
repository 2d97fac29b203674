// The pay rules over a hub of no engine in particular, with only the members both engines' hubs give
// them: a rule that reached for one engine's own member would not build here, whatever that engine's
// tests say.

#include <vector>

#include <gtest/gtest.h>

#include "core/base/SingleTon.h"
#include "core/containers/IntArray2D.h"
#include "engine/object/Engine.h"
#include "engine/object/GameObject.h"
#include "stage_kernel/StageCore.h"
#include "stage_kernel/cycle/Pay.h"
#include "stage_kernel/cycle/Pay_FSMulti.h"
#include "stage_kernel/cycle/Pay_FSMultiPerSpin.h"
#include "stage_kernel/cycle/Pay_Std.h"

namespace Tarvo::StageKernel {
namespace {

using SS = Lib::EnumStageSceneState;

class Hub : public Lib::SingleTon<Hub>, public StageCore {
public:
    std::vector<int> payList, allPlayLineData;
    struct {
        std::vector<Lib::IntArray2D> lineNS;
    } jsonRule_Line;
    int reelCount = 0;
    float multiplier = 1;
    int fsCnt = 0, fsMax = 0, fsTotalMoney = 0;
    int results = 0;

    [[nodiscard]] int TotalPay() const { return total; }
    void SetTotalPay(int pay) { total = pay; }
    void FsResult(bool, bool) { ++results; }

private:
    int total = 0;
};

struct Part {
    virtual ~Part() = default;
    virtual void Init() = 0;
};

class Rule : public Pay<Hub, Part> {};

template <class R>
R* MakeRule(EnumPayRule rule) {
    engine::GameObject* go = engine::GameObject::Create("Pay");
    go->SetActive(false);
    R* r = go->AddComponent<R>();
    r->additionRule = rule;
    go->SetActive(true);
    r->Init();
    return r;
}

TEST(PayRule, TheFreeSpinMultiplierTruncatesTheTotalInFreeSpinsOnly) {
    engine::Engine e;
    Hub* hub = Hub::Instance();
    hub->multiplier = 2.5f;
    auto* rule = MakeRule<Pay_FSMulti<Rule>>(EnumPayRule::FreeSpinMulti);
    for (const bool inFs : {false, true}) {
        hub->stageState = inFs ? SS::Es_FS : SS::Es_Play;
        hub->SetTotalPay(3);
        rule->EvNgPa_GetPay();
        EXPECT_EQ(hub->TotalPay(), inFs ? 7 : 3) << (inFs ? "free spin" : "normal spin");
    }
}

TEST(PayRule, WildsOnOneLineMultiplyItsPayByEachOfThem) {
    engine::Engine e;
    Hub* hub = Hub::Instance();
    hub->reelCount = 3;
    Lib::IntArray2D middle;
    middle.col = std::vector<int>{1, 1, 1};
    hub->jsonRule_Line.lineNS = {middle};
    hub->pLastResultSymbol = {{0, 7, 0}, {0, 8, 0}, {0, 5, 0}}; // a x2 and a x3 wild, then an unlisted symbol
    hub->allPlayLineData = {0};
    hub->payList = {10};
    auto* rule = engine::GameObject::Create("Pay")->AddComponent<Pay_Std<Rule>>();
    rule->multiList.Add(7, 2);
    rule->multiList.Add(8, 3);
    rule->Init();
    rule->PayWildMulti();
    EXPECT_EQ(hub->payList, std::vector<int>{60});
}

TEST(PayRule, APerSpinMultiplierPastItsTableKeepsItsLastStep) {
    engine::Engine e;
    Hub* hub = Hub::Instance();
    hub->stageState = SS::Es_FS;
    hub->fsMax = 8;
    hub->fsCnt = 3; // the fifth free spin of the run
    hub->betPerLine = 1;
    hub->payList = {4, 0};
    hub->SetTotalPay(4);
    auto* rule = MakeRule<Pay_FSMultiPerSpin<Rule>>(EnumPayRule::Normal);
    rule->multiplier = {2, 3, 5};
    rule->EvNgPa_GetPay();
    EXPECT_EQ(hub->payList, (std::vector<int>{20, 0}));
    EXPECT_EQ(hub->TotalPay(), 20);
}

} // namespace
} // namespace Tarvo::StageKernel
