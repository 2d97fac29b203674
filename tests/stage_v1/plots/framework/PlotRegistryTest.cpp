#include <typeindex>

#include <gtest/gtest.h>

#include "engine/object/ComponentRegistry.h"
#include "stage_v1/StageV1Components.h"
#include "stage_v1/plots/framework/PlotFixture.h"
#include "stage_v1/plots/letters/Plot_Mahjong.h"
#include "stage_v1/plots/stage400/Plot_Jumbo.h"
#include "stage_v1/plots/stage500/Plot_Don.h"

namespace Tarvo::StageScene::Play::testing {
namespace {

// The scene description of this engine's plot: its own field list, none of the other engine's.
TEST(PlotRegistry, ThisEnginesPlotReadsItsOwnSceneFields) {
    engine::ComponentRegistry r;
    RegisterPlot_Common(r);
    const engine::ComponentType* t = r.Find("v1:Plot_Common");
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

// This engine's plots under the scope "v1", so that the other engine's plot of the same game name keeps
// its plain name.
TEST(PlotRegistry, ThisEnginesPlotsRegisterUnderTheirScope) {
    engine::ComponentRegistry r;
    Tarvo::StageScene::RegisterStageV1Components(r);
    const std::pair<const char*, std::type_index> want[] = {
        {"v1:Plot_Common", typeid(Plot_Common)},
        {"v1:Plot_Jumbo", typeid(Plot_Jumbo)},
        {"v1:Plot_Don", typeid(Plot_Don)},
        {"v1:Plot_Mahjong", typeid(Plot_Mahjong)},
    };
    for (const auto& [name, type] : want) {
        const engine::ComponentType* t = r.Find(name);
        ASSERT_NE(t, nullptr) << name;
        EXPECT_EQ(t->type, type) << name;
    }
    for (const char* plain : {"Plot_Common", "Plot_Jumbo", "Plot_Don", "Plot_Mahjong"})
        EXPECT_EQ(r.Find(plain), nullptr) << plain;
    engine::LoadContext ctx;
    auto don = r.Find("v1:Plot_Don")->create();
    r.Find("v1:Plot_Don")->read(*don, Plot_Common::Json::parse(R"({"controller":null})"), ctx);
    EXPECT_FALSE(ctx.failed()) << ctx.error();
}

} // namespace
} // namespace Tarvo::StageScene::Play::testing
