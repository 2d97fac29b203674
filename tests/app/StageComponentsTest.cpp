// Both stage engines' components stand in one registry: each engine's type of a shared game name is found
// under its own scope, and registering both engines, in either order and twice, reports no clash and no base missing.
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/base/Log.h"
#include "engine/object/ComponentRegistry.h"
#include "stage_v1/StageV1Components.h"
#include "stage_v2/StageV2Components.h"

namespace {

TEST(StageComponents, BothEnginesRegisterTheirOwnTypeOfEachSharedGameName) {
    std::vector<std::string> errors;
    const auto hook = engine::Log::AddHook(
        [&errors](const std::string& text, const std::string&, engine::LogType type) {
            if (type == engine::LogType::Error) errors.push_back(text);
        });
    Tarvo::StageScene_v2::RegisterStageV2Components();
    Tarvo::StageScene::RegisterStageV1Components();
    Tarvo::StageScene::RegisterStageV1Components();
    Tarvo::StageScene_v2::RegisterStageV2Components();
    engine::Log::RemoveHook(hook);
    EXPECT_TRUE(errors.empty()) << errors.front();

    const engine::ComponentRegistry& r = engine::ComponentRegistry::Global();
    for (const char* name : {"Engine_Std", "Pay_Std", "Scatter", "Reel", "ReelGroup_Std", "Plot_Common", "BonusGame",
                             "MultiBonusController", "Jackpot", "CoinAni_Std"}) {
        SCOPED_TRACE(name);
        const engine::ComponentType* v1 = r.Find(name, "v1");
        const engine::ComponentType* v2 = r.Find(name);
        ASSERT_NE(v1, nullptr);
        ASSERT_NE(v2, nullptr);
        EXPECT_NE(v1, v2) << "engine v1's scene would build the other engine's type";
        EXPECT_EQ(v1->scope, "v1");
        EXPECT_EQ(v1->name, name);
        EXPECT_TRUE(v2->scope.empty());
    }
}

} // namespace
