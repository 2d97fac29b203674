#include <string>

#include <gtest/gtest.h>

#include "core/CoreComponents.h"
#include "engine/object/ComponentRegistry.h"
#include "engine/object/Engine.h"
#include "stage_v2/StageV2Components.h"

namespace Tarvo::StageScene_v2 {
namespace {

TEST(StageV2Components, EveryStagePartCanStandInAScene) {
    engine::Engine e;
    Lib::RegisterCoreComponents();
    RegisterStageV2Components();
    RegisterStageV2Components(); // twice is harmless
    const auto& r = engine::ComponentRegistry::Global();
    for (const char* name : {"StageSceneData", "StageSceneInit", "StageHubActs", "Engine_Std", "Pay_Std", "SpinBar",
                             "Jackpot", "Scatter", "Bonus", "Respin", "ReelGroup_Std", "Reel", "CoinAni_Std"})
        EXPECT_TRUE(r.Find(name)) << name;
}

} // namespace
} // namespace Tarvo::StageScene_v2
