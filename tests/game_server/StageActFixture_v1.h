#pragma once
// A player of level 40 in an engine-v1 stage (500, the wheel stage, with stage 400's record beside it for
// the jackpot bag; both listed with 25 lines and highest level 10) in room class 1 at bet class 2 (bet
// rate 40), with the stage act handler of that engine attached and its room set as room in leaves it.
// Enter() attaches a fresh handler and settles room in itself.

#include <memory>
#include <string>
#include <vector>

#include "FakeStageHub_v1.h"
#include "GameDataDocument.h"
#include "LocalHandlerFixture.h"
#include "core/records/stage/StageListData.h"
#include "game_server/stage_acts/LocalHandler10000_v1.h"

namespace Tarvo::Lib::testing {

class StageActFixture_v1 : public LocalHandlerFixture {
protected:
    explicit StageActFixture_v1(int sno = 500) : sno_(sno) {
        auto result = server().SetGameData(SmallGameData());
        EXPECT_TRUE(result.ok());
        GlobalData& g = gd();
        g.usr.uInfo.lev = 40;
        server().usr.uInfo.lev = 40;
        g.selectSNo = sno;
        g.selectRClass = 1;
        g.usr.uLoc.lastRClass = 1;
        g.usr.uLoc.lastBClass = std::vector<int>{0, 2, 0};
        for (int s : {400, 500}) {
            g.stageInfo[s] = g.stageInfo.at(100);
            g.stageInfo[s].sNo = s;
        }
        g.selectedStage = g.stageInfo.at(sno);
        g.stageStateString = R"({"sData": {}})";
        g.userStageData[400] = UserStageData::NewRecord(400, 7, 1000, 3, 4);
        g.userStageData[500] = UserStageData::NewRecord(500, 7, 1000, 3, 4);
        for (int s : {400, 500}) {
            for (int c = 0; c < 3; ++c) g.userStageData[s].rClass[static_cast<std::size_t>(c)]->sInfo.tbm = 50000;
        }
        server().SetNewUStage(sno);
        Attach();
        RoomInfo r;
        r.sNo = sno;
        r.rClass = 1;
        r.bClass = 2;
        r.betRate = 40;
        r.line = 25;
        handler->rInfo = r;
    }

    // A fresh hub and handler for the stage, as the stage's hub makes them when it comes up.
    void Attach() {
        hub = engine::GameObject::Create("hub_v1")->AddComponent<FakeStageHub_v1>();
        hub->game = sno_;
        handler = std::make_shared<LocalHandler10000_v1>(engine::Ref<IStageSceneData_v1>(hub.get()));
        server().StageIn(handler, sno_);
    }
    // Attaches a fresh handler and sends room in.
    void Enter() {
        Attach();
        Send(10000);
    }
    // What the hub was asked, in order, with the boost detail lines a test hooks in.
    [[nodiscard]] std::vector<std::string>& hubCalls() { return hub->calls; }
    [[nodiscard]] RoomInfo& room() { return *handler->rInfo; }
    [[nodiscard]] CSData& stageCopy() { return *handler->uStage; }
    [[nodiscard]] UserStageData& liveStage() { return gd().userStageData.at(sno_); }
    [[nodiscard]] UserStageClass& livePart(int rc = 1) { return *liveStage().RoomClass(rc); }
    [[nodiscard]] UserStageClass& copyPart(int rc = 1) { return *handler->uStage->RoomClass(rc); }
    [[nodiscard]] StageExt& copyExt(int rc = 1) { return *copyPart(rc).sExt; }

    int sno_;
    engine::Ref<FakeStageHub_v1> hub;
    std::shared_ptr<LocalHandler10000_v1> handler;
};

} // namespace Tarvo::Lib::testing
