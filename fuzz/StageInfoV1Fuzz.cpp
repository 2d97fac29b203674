// Engine-v1 stage info documents as the stage info reply brings them, into a stage-400 hub on five reels
// of three cells: the start-up parse either refuses the document (with its error kept and the player sent
// back) or leaves a model that cannot break the level steps, the boost-point draws and the pools.

#include "FuzzSupport.h"

#include <memory>
#include <string>
#include <vector>

#include "core/base/SharedRandom.h"
#include "core/store/GlobalData.h"
#include "core/store/GlobalDataRecords.h"
#include "engine/base/Random.h"
#include "engine/object/Engine.h"
#include "engine/object/GameObject.h"
#include "platform/storage/Preferences.h"
#include "stage_v1/data/StageSceneData.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using Tarvo::StageScene::StageSceneData;
    const std::string dir = fuzzsupport::Setup();
    engine::LogCapture log;
    engine::Engine e;
    platform::Preferences::SetCurrent(std::make_unique<platform::Preferences>(dir + "/prefs.db"));
    engine::SysRandom rnd(5);
    Tarvo::Lib::SetSharedRandom(&rnd);
    Tarvo::Lib::GlobalData& gd = *Tarvo::Lib::GlobalData::Instance();
    gd.usr.uInfo.lev = 10;
    gd.usr.uInfo.coin = 100000;
    gd.usr.uInfo.boPoint = 300;
    gd.usr.uLoc.boMaxPoint = 900;
    gd.bettingTable = {100, 200, 400, 800};
    gd.boost.useBoCnt = {{1, 1, 1, 1}, {1, 1, 1, 1}, {1, 1, 1, 1}};
    gd.stageStateString = std::string(fuzzsupport::Text(data, size));

    engine::GameObject* go = engine::GameObject::Create("StageSceneData");
    go->SetActive(false);
    auto* hub = go->AddComponent<StageSceneData>();
    hub->gameId = 400;
    auto& rule = hub->jsonRule_Engine.rule;
    rule.ns.reel.stripSlotCnt = {3, 3, 3, 3, 3};
    rule.ns.reel.slotCnt = {20, 20, 20, 20, 20};
    rule.ns.reel.top = rule.ns.reel.bottom = 1;
    rule.ns.reel.normalSpeed = rule.ns.reel.fastSpeed = 30;
    rule.ns.gen.firstSymbolCnt.resize(5);
    for (auto& row : rule.ns.gen.firstSymbolCnt) row.col = std::vector<int>(4, 1);
    rule.fs = rule.ns;
    hub->jsonRule_Symbol.symbols.resize(4);
    hub->jsonRule_Symbol.scatterId = 3;
    go->SetActive(true);

    const auto failed = hub->Init();
    if (failed.has_value() != hub->startError.has_value()) fuzzsupport::Broken("a refusal not kept on the hub");
    if (!failed) {
        // A model that started plays its level steps, boost-point draws and pools.
        for (int k = 0; k < 4; ++k) {
            gd.usr.uInfo.boPoint -= 100;
            hub->SetGenData();
            hub->SaveMoney();
        }
        int unused = 0;
        (void)hub->CheckHitPer(unused);
        hub->TakeMoney(1000);
        (void)hub->SavedMoney();
        (void)hub->MinReward();
    }
    Tarvo::Lib::SetSharedRandom(nullptr);
    return 0;
}
