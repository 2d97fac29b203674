#pragma once
// A player of level 40 in an engine-v1 stage (500, the wheel stage, with stage 400's record beside it for
// the jackpot bag; both listed with 25 lines and highest level 10) in room class 1 at bet class 2 (bet
// rate 40), the records the stage act handler of that engine works on; the fixtures over a fake hub and
// over the real one attach the handler.

#include <memory>
#include <string>
#include <vector>

#include "GameDataDocument.h"
#include "LocalHandlerFixture.h"
#include "core/records/stage/StageListData.h"
#include "game_server/stage_acts/LocalHandler10000_v1.h"

namespace Tarvo::Lib::testing {

class StageActRecords_v1 : public LocalHandlerFixture {
protected:
    explicit StageActRecords_v1(int sno) : sno_(sno) {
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
    }

    [[nodiscard]] RoomInfo& room() { return *handler->rInfo; }
    [[nodiscard]] CSData& stageCopy() { return *handler->uStage; }
    [[nodiscard]] UserStageData& liveStage() { return gd().userStageData.at(sno_); }
    [[nodiscard]] UserStageClass& livePart(int rc = 1) { return *liveStage().RoomClass(rc); }
    [[nodiscard]] UserStageClass& copyPart(int rc = 1) { return *handler->uStage->RoomClass(rc); }
    [[nodiscard]] StageExt& copyExt(int rc = 1) { return *copyPart(rc).sExt; }

    int sno_;
    std::shared_ptr<LocalHandler10000_v1> handler;
};

} // namespace Tarvo::Lib::testing
