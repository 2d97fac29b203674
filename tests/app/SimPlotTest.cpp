// The simulator plays the plot sample with the plot's own code: the objects a plot needs stay in its
// scene, the movers walk to their targets before the player's next tap, and a seeded run reaches every
// part of the chase (the catch and its pick game, the big bonus, the escape) with the coins right spin by
// spin.
#include <cmath>
#include <cstdint>
#include <memory>
#include <set>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/SimDriver.h"
#include "app/SimPlot.h"
#include "core/events/ActId.h"
#include "core/store/GlobalData.h"
#include "engine/EngineComponents.h"
#include "engine/base/Log.h"
#include "engine/object/Engine.h"
#include "platform/storage/Preferences.h"
#include "stage_v2/StageV2Components.h"
#include "stage_v2/data/StageSceneData.h"
#include "stage_v2/plots/framework/Plot_Common.h"
#include "support/ScratchDir.h"

namespace Tarvo::Sim {
namespace {

TEST(SimPlotObjects, APlotKeepsWhatItRefersToAndNothingElse) {
    const auto objects = nlohmann::json::parse(R"([
        {"name": "Track", "components": [{"type": "Plot_Common",
            "fields": {"plotData": [{"targetBonusGame": {"ref": "WolfGame", "type": "BonusGame"}}]}}],
         "children": [{"name": "Pig", "components": [{"type": "Plot100",
            "fields": {"spinButton": {"ref": "SpinBar/Spin", "type": "Button"}}}]}]},
        {"name": "WolfGame", "components": [{"type": "BonusGame",
            "fields": {"resultPopup": {"ref": "WolfGame/Result"}, "extra": [{"ref": "Popups/Big"}]}}]},
        {"name": "Popups"},
        {"name": "SpinBar"},
        {"name": "Reels", "components": [{"type": "ReelGroup_Std",
            "fields": {"plot": {"ref": "Track", "type": "Plot_Common"}}}]},
        {"name": "Lonely"}
    ])");
    // The game the plot starts comes along with what it names in turn; what names the plot does not.
    EXPECT_EQ(PlotObjects(objects), (std::set<std::string>{"Track", "WolfGame", "Popups", "SpinBar"}));
    EXPECT_TRUE(PlotObjects(nlohmann::json::parse(R"([{"name": "Reels"}, {"name": "Track"}])")).empty());
    EXPECT_TRUE(PlotObjects(nlohmann::json::object()).empty());
}

TEST(SimPlotObjects, APoolThePlotNamesComesWithItsTemplates) {
    const auto objects = nlohmann::json::parse(R"([
        {"name": "PetCare", "components": [{"type": "Plot_Common"}, {"type": "Plot1100",
            "fields": {"plotPool": "plot"}}]},
        {"name": "plot", "components": [{"type": "SpawnPool",
            "fields": {"templates": [{"name": "Pet0", "object": {"ref": "PetShelf/Pet0"}}]}}]},
        {"name": "PetShelf"},
        {"name": "slotAction", "components": [{"type": "SpawnPool"}]},
        {"name": "Lonely", "components": [{"type": "Text", "fields": {"plotPool": "slotAction"}}]}
    ])");
    // A pool is named, not referred to: the plot's own name brings it; another object's does not.
    EXPECT_EQ(PlotObjects(objects), (std::set<std::string>{"PetCare", "plot", "PetShelf"}));
}

// A plot's script may spawn from pools whose names it keeps by default, which the description then never
// states: they come along all the same, and a name the description does state replaces the default.
TEST(SimPlotObjects, PoolsAPlotsScriptNamesByDefaultComeAlong) {
    engine::RegisterEngineComponents();
    StageScene_v2::RegisterStageV2Components();
    auto objects = nlohmann::json::parse(R"([
        {"name": "Nobles", "components": [{"type": "Plot_Common"}, {"type": "Plot1800",
            "fields": {"areaWidth": 1.8}}]},
        {"name": "noblePool", "components": [{"type": "SpawnPool",
            "fields": {"templates": [{"name": "noble1", "object": {"ref": "NobleShelf/noble1"}}]}}]},
        {"name": "NobleShelf"},
        {"name": "winpool", "components": [{"type": "SpawnPool"}]},
        {"name": "effectPool", "components": [{"type": "SpawnPool"}]},
        {"name": "guests", "components": [{"type": "SpawnPool"}]},
        {"name": "slotAction", "components": [{"type": "SpawnPool"}]}
    ])");
    EXPECT_EQ(PlotObjects(objects),
              (std::set<std::string>{"Nobles", "noblePool", "NobleShelf", "winpool", "effectPool"}));
    objects[0]["components"][1]["fields"]["poolname"] = "guests";
    EXPECT_EQ(PlotObjects(objects), (std::set<std::string>{"Nobles", "guests", "winpool", "effectPool"}));
    // A pool left without a name of its own names nothing, not every object without a name.
    objects[0]["components"].push_back(nlohmann::json::parse(R"({"type": "SpawnPool"})"));
    objects.push_back(nlohmann::json::parse(R"({"components": [{"type": "Text"}]})"));
    EXPECT_EQ(PlotObjects(objects), (std::set<std::string>{"Nobles", "guests", "winpool", "effectPool"}));
    // A damaged component entry (not an object) is passed over, not read.
    objects[0]["components"].push_back(7);
    EXPECT_EQ(PlotObjects(objects), (std::set<std::string>{"Nobles", "guests", "winpool", "effectPool"}));
}

// Reels a plot keeps animate their rows from the pool they find by its name: it comes along with them.
TEST(SimPlotObjects, ReelsThePlotKeepsBringTheirSymbolsPool) {
    const auto objects = nlohmann::json::parse(R"([
        {"name": "Ladder", "components": [{"type": "Plot1200",
            "fields": {"reelGroup": {"ref": "ReelGroup", "type": "ReelGroup_Std"}}}, {"type": "Plot_Common"}]},
        {"name": "ReelGroup", "components": [{"type": "ReelGroup_Std"}],
            "children": [{"name": "Reel0", "components": [{"type": "Reel"}]}]},
        {"name": "slotAction", "components": [{"type": "SpawnPool",
            "fields": {"templates": [{"name": "0", "object": {"ref": "SlotActionShelf/T0"}}]}}]},
        {"name": "SlotActionShelf"}
    ])");
    EXPECT_EQ(PlotObjects(objects), (std::set<std::string>{"Ladder", "ReelGroup", "slotAction", "SlotActionShelf"}));
    // Without reels the pool stays behind.
    auto noReels = objects;
    noReels[0]["components"][0].erase("fields");
    EXPECT_EQ(PlotObjects(noReels), (std::set<std::string>{"Ladder"}));
}

// A plot under the stage's skin is found there: the whole skin comes along with what the plot names.
TEST(SimPlotObjects, APlotBelowATopLevelObjectKeepsThatObject) {
    const auto objects = nlohmann::json::parse(R"([
        {"name": "Skin", "components": [], "children": [
            {"name": "rock_left"},
            {"name": "Plot", "components": [{"type": "Plot800"}, {"type": "Plot_Common",
                "fields": {"plotData": [{"targetBonusGame": {"ref": "AliGame", "type": "BonusGame"}}]}}]}]},
        {"name": "AliGame", "components": [{"type": "BonusGame"}]},
        {"name": "Decor", "children": [{"name": "Deep", "children": [{"name": "Deeper",
            "components": [{"type": "Plot_Base"}]}]}]},
        {"name": "KasimGame"}
    ])");
    EXPECT_EQ(PlotObjects(objects), (std::set<std::string>{"Skin", "AliGame"}));
    // Three levels down is still below it.
    const auto deep = nlohmann::json::parse(R"([{"name": "A", "children": [{"name": "B", "children": [
        {"name": "C", "components": [{"type": "Plot_Common"}]}]}]}, {"name": "D"}])");
    EXPECT_EQ(PlotObjects(deep), (std::set<std::string>{"A"}));
}

class SimPlotTest : public ::testing::Test {
protected:
    SimPlotTest() { engine::Log::SetEcho(false); }
    ~SimPlotTest() override { platform::Preferences::SetCurrent(nullptr); }

    SimDriver& Enter(std::int32_t seed) {
        PrepareSim((scratch_.path / "sim").string());
        SimOptions o;
        o.dataDir = TARVO_DEFAULT_DATA_DIR;
        o.seed = seed;
        o.stage = 100;
        driver_ = std::make_unique<SimDriver>(o);
        auto entered = driver_->Enter();
        EXPECT_TRUE(entered) << entered.error();
        return *driver_;
    }

    // The driver's engine is the thread's current one.
    static StageScene_v2::Play::Plot_Common* Plot(SimDriver& sim) {
        return sim.Hub() ? engine::Engine::Get().FindObjectOfType<StageScene_v2::Play::Plot_Common>() : nullptr;
    }

    testsupport::ScratchDir scratch_{"tarvo-simplot"};
    std::unique_ptr<SimDriver> driver_;
};

float X(const StageScene_v2::Play::PlotData& row) { return row.moveTrans ? row.moveTrans->localPosition().x : 0; }

int Count(const std::vector<std::vector<int>>& window, const std::vector<int>& ids) {
    int n = 0;
    for (const auto& reel : window)
        for (int s : reel)
            for (int id : ids) n += s == id ? 1 : 0;
    return n;
}

// A spin without a completion leaves each mover where its symbols take it: its step per symbol times the
// track over its symbols, per symbol of its own in the window, its walk over before the next tap. As in
// play, the walk's last frame may take it a little past that point, never short of it; a mover without a
// symbol of its own stays where it stood.
constexpr float kLastStep = 0.01f;

TEST_F(SimPlotTest, MoversStandAtTheirTargetsAfterEachSpin) {
    SimDriver& sim = Enter(11);
    StageScene_v2::Play::Plot_Common* plot = Plot(sim);
    ASSERT_NE(plot, nullptr);
    ASSERT_EQ(plot->plotData.size(), 2u);
    int checked = 0;
    for (int k = 0; k < 400 && checked < 20; ++k) {
        const float before[2] = {X(plot->plotData[0]), X(plot->plotData[1])};
        const auto ids0 = plot->plotData[0].collectSymbolId;
        const auto ids1 = plot->plotData[1].collectSymbolId;
        const float per[2] = {plot->plotData[0].movePerSymbol, plot->plotData[1].movePerSymbol};
        auto spin = sim.Spin();
        ASSERT_TRUE(spin) << spin.error();
        if (spin->plotCatch || spin->plotEscape || spin->bonus) continue;
        const auto& window = sim.Hub()->pLastResultSymbol;
        const std::vector<int>* ids[2] = {&ids0, &ids1};
        for (std::size_t r = 0; r < 2; ++r) {
            const auto& row = plot->plotData[r];
            const int n = Count(window, *ids[r]);
            const float step = (row.endPos - row.startPos) / static_cast<float>(row.collectMax);
            const float target = before[r] + per[r] * static_cast<float>(n) * step;
            const float past = (X(row) - target) * (step < 0 ? -1.0f : 1.0f);
            EXPECT_GE(past, -1e-4f) << "row " << r << ", spin " << k + 1 << ", " << n << " symbols: short";
            EXPECT_LE(past, n > 0 ? kLastStep : 1e-4f) << "row " << r << ", spin " << k + 1 << ", " << n << " symbols";
            if (n > 0) ++checked;
        }
    }
    EXPECT_GE(checked, 20);
}

// A seeded run reaches every part of the chase, and each spin's coins are the ones before, less its
// stake, plus its win (the pick games' settlements included); the games ask and settle with the acts of
// their kind.
TEST_F(SimPlotTest, ASeededRunReachesEveryPartOfTheChaseWithTheCoinsRight) {
    SimDriver& sim = Enter(7);
    StageScene_v2::Play::Plot_Common* plot = Plot(sim);
    ASSERT_NE(plot, nullptr);
    int catches = 0, games = 0, bigs = 0, escapes = 0;
    std::int64_t gamePay = 0;
    for (int k = 0; k < 6000 && (bigs < 2 || escapes < 2); ++k) {
        const std::int64_t before = sim.Coins();
        const int levelBefore = plot->bonusIdx;
        auto spin = sim.Spin();
        ASSERT_TRUE(spin) << "spin " << k + 1 << ": " << spin.error();
        ASSERT_EQ(sim.Coins(), before - spin->stake + spin->win) << "spin " << k + 1;
        catches += spin->plotCatch ? 1 : 0;
        escapes += spin->plotEscape ? 1 : 0;
        if (!spin->bonus) EXPECT_EQ(plot->bonusIdx, levelBefore) << "spin " << k + 1;
        if (spin->plotEscape) {
            // The pig is home: the chase of the same level starts again, both back at their starts.
            EXPECT_EQ(plot->bonusIdx, levelBefore);
            EXPECT_LE(X(plot->plotData[0]), plot->plotData[0].startPos + 0.2f);
            EXPECT_FLOAT_EQ(X(plot->plotData[1]), plot->plotData[1].startPos);
        }
        if (spin->bonus) {
            ++games;
            gamePay += spin->bonusWin;
            EXPECT_TRUE(spin->plotCatch) << "a game without a catch, spin " << k + 1;
            EXPECT_EQ(spin->bigBonus, levelBefore == 3) << "spin " << k + 1;
            bigs += spin->bigBonus ? 1 : 0;
            // One reset per game: a won game brings the next pig (the big bonus the first again), a lost one
            // the same pig again; never a level skipped.
            const int next = (levelBefore + 1) % 4;
            EXPECT_TRUE(plot->bonusIdx == levelBefore || plot->bonusIdx == next)
                << "level " << levelBefore << " became " << plot->bonusIdx << ", spin " << k + 1;
            if (spin->bigBonus) EXPECT_EQ(plot->bonusIdx, 0) << "spin " << k + 1;
            // The chase goes on at once: the next level's pig stands at its start, the stage takes spins.
            EXPECT_FALSE(plot->isBonus);
            EXPECT_FALSE(Lib::HasFlag(sim.Hub()->enumStageState, Lib::EnumStageSceneState::Es_PlotStop));
        }
    }
    EXPECT_GE(bigs, 2);
    EXPECT_GE(escapes, 2);
    EXPECT_EQ(games, catches);
    EXPECT_GT(gamePay, 0);
    int asked = 0, settled = 0, bigAsked = 0, bigSettled = 0;
    for (int act : sim.Acts()) {
        asked += act == Lib::kActBonusSelect ? 1 : 0;
        settled += act == Lib::kActBonusCoin ? 1 : 0;
        bigAsked += act == Lib::kActBigBonusSelect ? 1 : 0;
        bigSettled += act == Lib::kActBigBonusEnd ? 1 : 0;
    }
    EXPECT_EQ(bigAsked, bigs);
    EXPECT_EQ(bigSettled, bigs);
    // Each pig's game asks for its money once: no second bonus play runs beside the plot's own.
    EXPECT_EQ(asked, games - bigs);
    EXPECT_GT(settled, 0);
    EXPECT_LE(settled, games - bigs);
    EXPECT_EQ(sim.Errors(), 0) << (sim.FirstErrors().empty() ? "" : sim.FirstErrors().front());
}

// A scene held up for good (here by a popup nobody closes) ends the run with an error saying the stage
// did not come to rest, after the frames a spin may take, instead of spinning on with the plot stuck.
TEST_F(SimPlotTest, ASceneThatCannotEndIsReportedNotWaitedOn) {
    SimDriver& sim = Enter(7);
    Lib::GlobalData* gd = Lib::GlobalData::Instance();
    ASSERT_NE(gd, nullptr);
    gd->topState |= Lib::EnumTopState::Es_Popup;
    std::string error;
    int k = 0;
    for (; k < 3000 && error.empty(); ++k) {
        auto spin = sim.Spin();
        if (!spin) error = spin.error();
        else ASSERT_FALSE(spin->bonus) << "a game played under a popup, spin " << k + 1;
    }
    ASSERT_FALSE(error.empty()) << "no catch or escape in " << k << " spins";
    EXPECT_EQ(error.find("the plot stage did not come to rest"), 0u) << error;
}

} // namespace
} // namespace Tarvo::Sim
