#include <typeindex>

#include <gtest/gtest.h>

#include "engine/object/ComponentRegistry.h"
#include "stage_v1/plots/framework/PlotFixture.h"

namespace Tarvo::StageScene::Play::testing {
namespace {

// The scene description of this engine's plot: its own field list, none of the other engine's.
TEST(PlotRegistry, ThisEnginesPlotReadsItsOwnSceneFields) {
    engine::ComponentRegistry r;
    RegisterPlot_Common(r);
    const engine::ComponentType* t = r.Find("Plot_Common");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->type, std::type_index(typeid(Plot_Common)));
    auto made = t->create();
    engine::LoadContext ctx;
    t->read(*made, Plot_Common::Json::parse(R"({"st1":true,"bonusLevel":2})"), ctx);
    ASSERT_FALSE(ctx.failed()) << ctx.error();
    const auto& plot = static_cast<const Plot_Common&>(*made);
    EXPECT_TRUE(plot.st1);
    EXPECT_EQ(plot.bonusLevel, 2);
    for (const char* other : {"bonusIdx", "isRestart", "levelInitState", "noBonusFs"}) {
        engine::LoadContext bad;
        t->read(*made, Plot_Common::Json{{other, 1}}, bad);
        EXPECT_TRUE(bad.failed()) << other;
    }
}

} // namespace
} // namespace Tarvo::StageScene::Play::testing
