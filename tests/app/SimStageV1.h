#pragma once
// A small engine-v1 stage made from the engine's own parts for the simulator's tests: five reels of three
// cells, symbols 0 to 7 plain, 8 wild and 9 the scatter (three or more start free spins), twenty paylines,
// the lookup stage document of the stage tests with draw tables for those ten symbols, the hub's start-up, the standard
// generator, the payline evaluator, the spin cycle, the plain pay rule, the scatter and the spin bar. The player is
// level 10 with a million coins, in room class 0 of the test stage 410.

#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "core/json/JsonText.h"
#include "core/store/GlobalData.h"
#include "engine/animation/Animator.h"
#include "engine/base/Result.h"
#include "engine/object/Engine.h"
#include "engine/object/GameObject.h"
#include "engine/ui/Button.h"
#include "stage_v1/StageSceneInit.h"
#include "stage_v1/cycle/engine/Engine_Std.h"
#include "stage_v1/cycle/features/scatter/Scatter.h"
#include "stage_v1/cycle/pay/Pay_Std.h"
#include "stage_v1/cycle/spinbar/SpinBarNew.h"
#include "stage_v1/cycle/spinbar/SpinBarNewFixture.h"
#include "stage_v1/data/StageHubActs.h"
#include "stage_v1/data/StageSceneData.h"
#include "stage_v1/generation/gen/Gen_Std.h"

namespace Tarvo::Sim::testing {

inline constexpr int kSmallStageV1 = 410;

inline std::string StageV1Doc(const std::string& name) {
    std::ifstream in(std::string(TARVO_TEST_DATA_DIR) + "/stage_v1/" + name);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Builds the stage on the current engine, as its scene would come up.
inline engine::Result<void> MakeSmallStageV1(engine::Engine&) {
    using namespace Tarvo::StageScene;
    Lib::GlobalData* gd = Lib::GlobalData::Instance();
    if (!gd) return engine::Error{"no global store"};
    // The lookup document's steering, with draw tables for ten symbols.
    auto doc = Lib::JsonText::ParseOrDiscarded(StageV1Doc("lookup.json"));
    if (doc.is_discarded() || !doc.contains("sData")) return engine::Error{"the lookup document is missing"};
    const std::vector<int> low = {30, 30, 25, 25, 20, 15, 10, 6, 4, 3}, high = {25, 25, 25, 25, 20, 20, 12, 8, 5, 4};
    doc["sData"]["gen_all"]["a"] = {std::vector<std::vector<int>>(5, low), std::vector<std::vector<int>>(5, high)};
    doc["sData"]["fs"]["gen_fs"]["a"] = {std::vector<std::vector<int>>(5, low)};
    doc["sData"]["fs"].erase("select");
    doc["sData"]["ns"]["forceHitSymbols"]["a"] = {0, 1, 2};
    gd->stageStateString = doc.dump();
    gd->selectRClass = 0;
    gd->usr.uInfo.lev = 10;
    gd->usr.uInfo.coin = 1'000'000;
    gd->currentBetRate = 1;
    Lib::StageListData listed;
    listed.sNo = kSmallStageV1;
    listed.line = 20;
    gd->selectedStage = listed;
    auto& record = gd->userStageData[kSmallStageV1];
    record.rClass.resize(3);
    for (auto& part : record.rClass) part.emplace();
    record.sLoc.emplace().lastBetShowDay = 99991231;

    engine::GameObject* hubObject = engine::GameObject::Create("StageSceneData");
    hubObject->SetActive(false);
    auto* sd = hubObject->AddComponent<StageSceneData>();
    hubObject->AddComponent<StageHubActs>();
    sd->gameId = kSmallStageV1;
    auto& ns = sd->jsonRule_Engine.rule.ns;
    ns.reel.top = ns.reel.bottom = 1;
    ns.reel.stripSlotCnt = {3, 3, 3, 3, 3};
    ns.reel.slotCnt = {20, 20, 20, 20, 20};
    ns.reel.normalSpeed = ns.reel.fastSpeed = 30;
    ns.gen.firstSymbolCnt.resize(5);
    for (auto& row : ns.gen.firstSymbolCnt) row.col = low;
    ns.gen.secondSymbolCnt.resize(5);
    for (auto& row : ns.gen.secondSymbolCnt) row.col = low;
    auto& sym = sd->jsonRule_Symbol;
    for (int i = 0; i < 10; ++i) {
        typename decltype(sym.symbols)::value_type r;
        r.id = i;
        r.extraId = {i};
        sym.symbols.push_back(r);
    }
    sym.wildId = {8};
    sym.scatterId = 9;
    sym.symbols[9].hitType = EnumSymbolHitType::Count; // scatters count anywhere in the window
    ns.symbol.flag.wildPay = 1;
    const int top[10] = {5, 5, 8, 8, 10, 15, 20, 50, 100, 0};
    for (int t : top) {
        Lib::IntArray2D row;
        row.col = {0, 0, 0, t / 5, t / 2, t};
        sd->jsonRule_Pay.payNS.symbol.push_back(row);
    }
    const std::vector<std::vector<int>> lines = {{1, 1, 1, 1, 1}, {0, 0, 0, 0, 0}, {2, 2, 2, 2, 2}, {0, 1, 2, 1, 0},
                                                 {2, 1, 0, 1, 2}, {0, 0, 1, 0, 0}, {2, 2, 1, 2, 2}, {1, 2, 2, 2, 1},
                                                 {1, 0, 0, 0, 1}, {1, 0, 1, 0, 1}, {1, 2, 1, 2, 1}, {0, 1, 0, 1, 0},
                                                 {2, 1, 2, 1, 2}, {1, 1, 0, 1, 1}, {1, 1, 2, 1, 1}, {0, 1, 1, 1, 0},
                                                 {2, 1, 1, 1, 2}, {0, 2, 0, 2, 0}, {2, 0, 2, 0, 2}, {0, 2, 2, 2, 0}};
    for (const auto& l : lines) {
        Lib::IntArray2D row;
        row.col = l;
        sd->jsonRule_Line.lineNS.push_back(row);
    }
    sd->lineCount = 20;
    // The hub is up before the parts that look it up come; no loading screen holds it back.
    hubObject->SetActive(true);
    sd->loadCompleted = true;

    engine::GameObject* parts = engine::GameObject::Create("Parts");
    sd->engine = engine::Ref<ICommon>(engine::GameObject::Create("Engine")->AddComponent<Play::Engine_Std>());
    sd->payModule = engine::Ref<ICommon>(parts->AddComponent<Play::Pay_Std>());
    sd->scatter = engine::Ref<ICommon>(parts->AddComponent<Play::Scatter>());
    engine::GameObject* barObject = engine::GameObject::Create("SpinBar");
    // The bar's slides and changes of look, as the spin bar's tests have them.
    auto parsed = engine::AnimatorController::Parse(StageScene::SpinBar::testing::kBarController, "sim test: spin bar");
    if (!parsed.controller) return engine::Error{"the spin bar's controller: " + parsed.error};
    barObject->AddComponent<engine::Animator>()->SetController(parsed.controller);
    auto* bar = barObject->AddComponent<SpinBar::SpinBarNew>();
    // The buttons a player taps; the bar switches them as the cycle goes.
    const auto button = [barObject](const char* name) {
        return engine::Ref<engine::Button>(engine::GameObject::Create(name, barObject)->AddComponent<engine::Button>());
    };
    bar->spinButton = button("Spin");
    bar->stopButton = button("Stop");
    bar->freespinButton = button("FreeSpin");
    sd->spinBar = engine::Ref<ICommon>(bar);

    engine::GameObject* initObject = engine::GameObject::Create("StageSceneInit");
    initObject->SetActive(false);
    auto* init = initObject->AddComponent<StageSceneInit>();
    init->genType = EnumActorGen::Gen_Std;
    init->hitType = EnumActorHit::Hit_Line;
    StageSceneInit::MakeGen() = [](EnumActorGen, StageSceneData& hub) -> std::unique_ptr<StageKernel::IGen> {
        return std::make_unique<Play::Gen_Std>(hub);
    };
    initObject->SetActive(true);
    return {};
}

} // namespace Tarvo::Sim::testing
