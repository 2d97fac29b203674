// The burger shop's pick games in the simulator ask the in-app server for the pot of their stage: a new
// player's first cycle for the first games, the shop's own bonus tuning once that cycle is over.
#include <cmath>
#include <cstdint>
#include <fstream>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/SimDriver.h"
#include "core/events/ActId.h"
#include "core/events/EventBag.h"
#include "core/store/GlobalData.h"
#include "engine/base/Log.h"
#include "stage_v2/data/StageSceneData.h"
#include "support/ScratchDir.h"

namespace Tarvo::Sim {
namespace {

using Lib::EnumEvent;
using Lib::EventBag;

std::vector<double> Row(const nlohmann::json& wrapped) {
    std::vector<double> out;
    for (const auto& v : wrapped.at("a")) out.push_back(v.get<double>());
    return out;
}

TEST(SimShop, GamesAskForTheFirstCyclesPotsAndThenTheShopsOwn) {
    engine::Log::SetEcho(false);
    testsupport::ScratchDir scratch{"tarvo-simshoppots"};
    PrepareSim(scratch.path.string());
    std::ifstream in(std::string(TARVO_DEFAULT_DATA_DIR) + "/stage_v2/300/info.json");
    const nlohmann::json info = nlohmann::json::parse(in);
    const std::vector<double> minReward = Row(info.at("sData").at("bonus").at("minReward"));
    const std::vector<double> firstPots = Row(info.at("sData").at("plotFervo").at("nTbm"));
    // The two tunings must tell the pots apart, or the test shows nothing.
    for (std::size_t i = 0; i < 3; ++i) ASSERT_NE(minReward.at(i) * 10, firstPots.at(i)) << "step " << i;

    SimOptions o;
    o.dataDir = TARVO_DEFAULT_DATA_DIR;
    o.seed = 11;
    o.stage = 300;
    SimDriver sim(o);
    auto entered = sim.Enter();
    ASSERT_TRUE(entered) << entered.error();
    int asked = 0;
    const auto id = EventBag::AddListening(EnumEvent::EvNet_Send, [&] {
        if (const Lib::GlobalData* gd = Lib::GlobalData::Instance(); gd && gd->actID == Lib::kActBonusSelect) ++asked;
    });
    int firstGames = 0, laterGames = 0;
    for (int k = 0; k < 40000 && laterGames < 4; ++k) {
        StageScene_v2::StageSceneData* sd = sim.Hub();
        ASSERT_NE(sd, nullptr);
        const bool first = sd->nStep >= 0;
        asked = 0;
        auto r = sim.Spin();
        ASSERT_TRUE(r) << "spin " << k + 1 << ": " << r.error();
        if (asked == 0) continue;
        sd = sim.Hub();
        const Lib::UserStageClass* room = sd->userStage ? sd->userStage->RoomClass(sd->stageClassLevel) : nullptr;
        ASSERT_TRUE(room && room->sExt);
        const auto step = static_cast<std::size_t>(room->sExt->step);
        ASSERT_LT(step, 3u);
        const Lib::GlobalData* gd = Lib::GlobalData::Instance();
        const double level = gd->usr.uInfo.lev;
        const double bet = std::nearbyint(sd->AvgTotalBet());
        const double expected = first ? firstPots[step] * level : minReward[step] * bet * level;
        EXPECT_NEAR(static_cast<double>(room->sExt->bm), expected, 1.0)
            << (first ? "first-cycle" : "later") << " game at spin " << k + 1 << ", step " << step;
        ++(first ? firstGames : laterGames);
    }
    EventBag::RemoveListening(EnumEvent::EvNet_Send, id);
    EXPECT_GE(firstGames, 1);
    EXPECT_EQ(laterGames, 4);
}

} // namespace
} // namespace Tarvo::Sim
