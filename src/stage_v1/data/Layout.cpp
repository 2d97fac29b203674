#include "stage_v1/data/Layout.h"

#include "core/store/GlobalData.h"
#include "engine/base/Log.h"
#include "engine/object/ComponentRegistry.h"
#include "engine/object/Engine.h"
#include "engine/object/GameObject.h"
#include "stage_v1/data/StageSceneData.h"

namespace Tarvo::StageScene {

bool Layout::IsReelFrame(const engine::Transform& trans) const {
    return trans.gameObject()->name() == "500" || StageKernel::Layout::IsReelFrame(trans);
}

void StageSceneFirstLoad::Awake() {
    Lib::GlobalData* gd = Lib::GlobalData::Instance();
    // The scene's own hub; the first load never makes one.
    StageSceneData* sd = engine::Engine::Get().FindObjectOfType<StageSceneData>();
    if (!gd || !sd) return;
    gd->topState = Lib::EnumTopState::Es_None;
    if (!gd->bettingTable.empty()) {
        sd->betMoneyList = gd->bettingTable;
        return;
    }
    for (int k = 1; k <= 100; ++k) sd->betMoneyList.push_back(static_cast<float>(k * 100));
}

void StageSceneFirstLoad::a() { engine::Log::Info("first load a"); }
void StageSceneFirstLoad::b() { engine::Log::Info("first load b"); }
void StageSceneFirstLoad::c() { engine::Log::Info("first load c"); }

void RegisterStageLayout(engine::ComponentRegistry& r) {
    StageKernel::RegisterLayout(r);
    r.Register<Layout>("v1:Layout", {}, "Layout");
    r.Register<StageSceneFirstLoad>("v1:StageSceneFirstLoad");
}

} // namespace Tarvo::StageScene
