#include <typeindex>

#include <gtest/gtest.h>

#include "engine/object/ComponentRegistry.h"
#include "stage_v1/StageV1Components.h"
#include "stage_v1/plots/stage1100/Plot_Tamagotchi.h"
#include "stage_v1/plots/stage1500/Plot1500.h"
#include "stage_v1/plots/stage1800/Plot1800.h"
#include "stage_v1/plots/stage200/Plot_BaseBall.h"
#include "stage_v1/plots/stage300/Plot_Burger.h"
#include "stage_v1/plots/stage700/Plot_Bingo.h"
#include "stage_v1/plots/stage800/Plot800.h"

namespace Tarvo::StageScene::Play::testing {
namespace {

// The stage plots of this engine under the scope "v1", so that the other engine's plot of the same game
// name keeps its plain name.
TEST(PlotScope, TheStagePlotsRegisterUnderTheEnginesScope) {
    engine::ComponentRegistry r;
    Tarvo::StageScene::RegisterStageV1Components(r);
    const std::pair<const char*, std::type_index> want[] = {
        {"Plot800", typeid(Plot800)},
        {"Plot1800", typeid(Plot1800)},
        {"Plot_Bingo", typeid(Plot_Bingo)},
        {"Plot1500", typeid(Plot1500)},
        {"Plot_Tamagotchi", typeid(Plot_Tamagotchi)},
        {"Plot_Burger", typeid(Plot_Burger)},
        {"Plot_BaseBall", typeid(Plot_BaseBall)},
    };
    for (const auto& [name, type] : want) {
        const engine::ComponentType* t = r.Find(std::string("v1:") + name);
        ASSERT_NE(t, nullptr) << name;
        EXPECT_EQ(t->type, type) << name;
        EXPECT_EQ(r.Find(name), nullptr) << name;
    }
}

} // namespace
} // namespace Tarvo::StageScene::Play::testing
