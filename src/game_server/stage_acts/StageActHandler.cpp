// The state both stage act handlers share, the pool units and the small result helpers.

#include "game_server/stage_acts/StageActHandler.h"

#include <stdexcept>

#include "core/store/GlobalData.h"
#include "engine/base/Clock.h"
#include "engine/base/Random.h"
#include "engine/object/Engine.h"
#include "game_server/LocalMath.h"
#include "game_server/dispatcher/LocalHandler.h"

namespace Tarvo::Lib {

RoomInfo& StageActHandler::room() {
    if (!rInfo) throw std::runtime_error("no room before room in");
    return *rInfo;
}

UserStageData& StageActHandler::LiveStage() const { return gData().userStageData.at(rInfo ? rInfo->sNo : 0); }

StageInfo& StageActHandler::CopyPool(int rc) {
    UserStageClass* part = uStage ? uStage->RoomClass(rc) : nullptr;
    if (!part) throw std::out_of_range("the stage copy has no room class " + std::to_string(rc));
    return part->sInfo;
}

void StageActHandler::Send(int actid) {
    StageActArgs args;
    if (mainhandler) {
        const GlobalData& gd = gData();
        args = StageActArgs{gd.ty, gd.stepA, gd.stepB};
    }
    Dispatch(actid, args, false);
}

void StageActHandler::RefreshPool(int rc) {
    const UserStageClass* live = LiveStage().RoomClass(rc);
    if (!live) throw std::out_of_range("the stage record has no room class " + std::to_string(rc));
    CopyPool(rc).tbm = live->sInfo.tbm;
}

UserStageClass& StageActHandler::RoomPart() {
    const int rc = room().rClass;
    UserStageClass* part = uStage ? uStage->RoomClass(rc) : nullptr;
    if (!part) throw std::out_of_range("the stage copy has no room class " + std::to_string(rc));
    return *part;
}

StageExt& StageActHandler::RoomExt() {
    UserStageClass& part = RoomPart();
    if (!part.sExt) throw std::out_of_range("the stage copy's room class has no feature state");
    return *part.sExt;
}

UserStageClass& StageActHandler::LiveRoomPart() const {
    const int rc = rInfo ? rInfo->rClass : 0;
    UserStageClass* part = LiveStage().RoomClass(rc);
    if (!part) throw std::out_of_range("the stage record has no room class " + std::to_string(rc));
    return *part;
}

bool StageActHandler::NStepMode() {
    if (!uStage) throw std::runtime_error("no stage copy");
    return room().rClass == 0 && uStage->comm.sExt.nStep >= 0;
}

int StageActHandler::GetNBm(int step) const {
    return LocalMath::Mul(sRef.plotFervo.nTbm.at(static_cast<std::size_t>(step)), usr().uInfo.lev);
}

std::int64_t StageActHandler::TbmToBm(std::int64_t tbm) const { return LocalMath::MulLong(tbm, usr().uInfo.lev) / 10; }

std::int64_t StageActHandler::BmToTbm(std::int64_t bm) const {
    const int level = usr().uInfo.lev;
    if (level == 0) return 0;
    return bm / level * 10;
}

void StageActHandler::TakeFromPool(std::int64_t bm) {
    std::int64_t& tbm = RoomPart().sInfo.tbm;
    tbm = LocalMath::SubLong(tbm, BmToTbm(bm));
}

int StageActHandler::BigAppearDraw() const {
    engine::Random& rnd = engine::Engine::Get().random();
    const engine::Random::State saved = rnd.GetState();
    rnd.InitState(static_cast<std::int32_t>(engine::Clock::UtcNowMs() % 1000));
    const float spread = sRef.bonus.appearPer * static_cast<float>(sRef.bonus.bigAppear);
    const float r = rnd.Range(-spread, spread);
    rnd.SetState(saved);
    return LocalMath::RoundToInt(r) + sRef.bonus.bigAppear;
}

void StageActHandler::GetCoin(std::int64_t coin) {
    UserInfo& live = gData().usr.uInfo;
    if (live.coin != coin) live.coin = coin;
}

} // namespace Tarvo::Lib
