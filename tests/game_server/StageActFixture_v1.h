#pragma once
// A player of level 40 in an engine-v1 stage (500, the wheel stage, with stage 400's record beside it for
// the jackpot bag) in room class 1 at bet class 2 (bet rate 40, 25 lines), with the stage act handler of
// that engine attached and its room set as room in leaves it.

#include <memory>
#include <vector>

#include "FakeStageHub_v1.h"
#include "GameDataDocument.h"
#include "LocalHandlerFixture.h"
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
        g.userStageData[400] = UserStageData::NewRecord(400, 7, 1000, 3, 4);
        g.userStageData[500] = UserStageData::NewRecord(500, 7, 1000, 3, 4);
        for (int s : {400, 500}) {
            for (int c = 0; c < 3; ++c) g.userStageData[s].rClass[static_cast<std::size_t>(c)]->sInfo.tbm = 50000;
        }
        server().SetNewUStage(sno);
        hub = engine::GameObject::Create("hub_v1")->AddComponent<FakeStageHub_v1>();
        handler = std::make_shared<LocalHandler10000_v1>(engine::Ref<IStageSceneData_v1>(hub.get()));
        server().StageIn(handler, sno);
        RoomInfo r;
        r.sNo = sno;
        r.rClass = 1;
        r.bClass = 2;
        r.betRate = 40;
        r.line = 25;
        handler->rInfo = r;
    }

    [[nodiscard]] UserStageData& liveStage() { return gd().userStageData.at(sno_); }
    [[nodiscard]] UserStageClass& livePart(int rc = 1) { return *liveStage().RoomClass(rc); }
    [[nodiscard]] UserStageClass& copyPart(int rc = 1) { return *handler->uStage->RoomClass(rc); }
    [[nodiscard]] StageExt& copyExt(int rc = 1) { return *copyPart(rc).sExt; }

    int sno_;
    engine::Ref<FakeStageHub_v1> hub;
    std::shared_ptr<LocalHandler10000_v1> handler;
};

} // namespace Tarvo::Lib::testing
