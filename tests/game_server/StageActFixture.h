#pragma once
// A player of level 40 entering stage 100 (25 lines, highest level 10) in room class 1 at bet class 2,
// with the small game data document read, the stage info's tuning, the stage act handler attached and
// room in (act 10000) settled.

#include <algorithm>
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "FakeHubAccess.h"
#include "FakeStageHub.h"
#include "GameDataDocument.h"
#include "LocalHandlerFixture.h"
#include "core/records/stage/StageListData.h"
#include "game_server/stage_acts/LocalHandler10000_v2.h"

namespace Tarvo::Lib::testing {

// The reports from index `from` on: one case's share of a table's run.
inline std::vector<std::string> Tail(const std::vector<std::string>& all, std::size_t from) {
    return {all.begin() + static_cast<std::ptrdiff_t>(std::min(from, all.size())), all.end()};
}

inline const char* kStageInfo = R"({
  "sData": {
    "plot": {"maxDiaCoin": 7},
    "bonus": {"stackRate": 0.02, "minReward": {"a": [20, 40, 60], "v": [3]}, "payRate": {"a": [0.5, 0.2, 0.1], "v": [3]},
              "useBase": {"a": [0, 0, 1], "v": [3]}, "tbmFirst": {"a": [1000, 2000, 3000], "v": [3]},
              "bigAppear": 100, "appearPer": 0.2, "rtFailCoin": 2.5}
  },
  "sInfo": {"lev": 1, "exp": 0, "nExp": 10000, "bEarn": 0, "wEarn": 0, "umb": 0}
})";

class StageActFixture : public LocalHandlerFixture, public FakeHubAccess<FakeStageHub, IStageSceneData_v2> {
protected:
    StageActFixture() {
        auto result = server().SetGameData(SmallGameData());
        EXPECT_TRUE(result.ok());
        GlobalData& g = gd();
        g.usr.uInfo.lev = 40;
        g.usr.uLoc.lastRClass = 1;
        g.usr.uLoc.lastBClass = std::vector<int>{0, 2, 0};
        server().usr.uInfo.lev = 40;
        g.selectSNo = 100;
        g.selectRClass = 1;
        g.selectedStage = g.stageInfo.at(100);
        g.userStageData[100] = UserStageData::NewRecord(100, 7, 1000, 3, 4);
        g.userStageData[100].rClass[1]->sInfo.tbm = 50000;
        g.stageStateString = kStageInfo;
        server().SetNewUStage(100);
    }

    // What the hub was asked, in order, with the boost detail lines a test hooks in.
    [[nodiscard]] std::vector<std::string>& hubCalls() { return calls; }
    // Attaches a fresh handler for the stage and sends room in.
    void Enter() {
        hub = engine::GameObject::Create("hub")->AddComponent<FakeStageHub>();
        hub->calls = &calls;
        handler = std::make_shared<LocalHandler10000_v2>(engine::Ref<IStageSceneData_v2>(hub.get()));
        server().StageIn(handler, 100);
        Send(10000);
    }
    [[nodiscard]] RoomInfo& room() { return *handler->rInfo; }
    [[nodiscard]] UserStageData& liveStage() { return gd().userStageData.at(100); }
    [[nodiscard]] CSData& stageCopy() { return *handler->uStage; }

    std::shared_ptr<LocalHandler10000_v2> handler;
    std::vector<std::string> calls;
};

} // namespace Tarvo::Lib::testing
