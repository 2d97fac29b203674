// The state both stage act handlers share, the pool units and the small result helpers.

#include "game_server/stage_acts/StageActHandler.h"

#include <cstdint>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "core/base/SharedRandom.h"
#include "core/store/GlobalData.h"
#include "engine/base/Clock.h"
#include "engine/base/Random.h"
#include "engine/object/Engine.h"
#include "game_server/dispatcher/LocalCommon.h"
#include "game_server/dispatcher/LocalHandler.h"
#include "game_server/dispatcher/LocalMath.h"

namespace Tarvo::Lib {

// Room in must come first: without a room this throws, where LiveStage and LiveRoomPart fall back
// to number 0.
RoomInfo& StageActHandler::room() {
    if (!rInfo) throw std::runtime_error("no room before room in");
    return *rInfo;
}

// A stage without a record throws from at(); no empty record is created for it.
UserStageData& StageActHandler::LiveStage() const { return gData().userStageData.at(rInfo ? rInfo->sNo : 0); }

// The reference points into the stage copy, so a change made through it alters the pool itself.
// The live record is not touched.
StageInfo& StageActHandler::CopyPool(int rc) {
    UserStageClass* part = uStage ? uStage->RoomClass(rc) : nullptr;
    if (!part) throw std::out_of_range("the stage copy has no room class " + std::to_string(rc));
    return part->sInfo;
}

void StageActHandler::Send(int actid) {
    StageActArgs args;
    if (mainhandler) {
        const GlobalData& gd = gData();
        // Without mainhandler the arguments keep their defaults. Dispatch is told the act was not
        // asked, so a value set sent this way is ignored.
        args = StageActArgs{gd.ty, gd.stepA, gd.stepB};
    }
    Dispatch(actid, args, false);
}

// Brings only tbm over from the live record; the copy's other pool fields, tbm2 among them, stay
// as they are.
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

// The live counterpart of RoomPart. Writes here do not reach the stage copy, so a value needed on
// both sides must be written to both.
UserStageClass& StageActHandler::LiveRoomPart() const {
    const int rc = rInfo ? rInfo->rClass : 0;
    UserStageClass* part = LiveStage().RoomClass(rc);
    if (!part) throw std::out_of_range("the stage record has no room class " + std::to_string(rc));
    return *part;
}

bool StageActHandler::NStepMode() {
    if (!uStage) throw std::runtime_error("no stage copy");
    // An nStep of 0 already counts as on; only a negative one, or a room class other than 0, turns
    // the mode off.
    return room().rClass == 0 && uStage->comm.sExt.nStep >= 0;
}

int StageActHandler::GetNBm(int step) const {
    // Unlike TbmToBm there is no division by 10: a table value of 50 at level 3 gives 150.
    return LocalMath::Mul(sRef.plotFervo.nTbm.at(static_cast<std::size_t>(step)), usr().uInfo.lev);
}

// Pool units hold tenths per level: 1234 at level 3 is 3702 / 10, cut to 370.
std::int64_t StageActHandler::TbmToBm(std::int64_t tbm) const { return LocalMath::MulLong(tbm, usr().uInfo.lev) / 10; }

std::int64_t StageActHandler::BmToTbm(std::int64_t bm) const {
    const int level = usr().uInfo.lev;
    if (level == 0) return 0;
    // Divides before multiplying, so the remainder is lost: 370 at level 3 gives 123 * 10 = 1230,
    // not 1234. An amount smaller than the level becomes 0.
    return bm / level * 10;
}

void StageActHandler::TakeFromPool(std::int64_t bm) { TbmDecrease(room().rClass, bm); }

void StageActHandler::TbmDecrease(int rclass, std::int64_t gCoin) {
    UserStageClass* part = uStage ? uStage->RoomClass(rclass) : nullptr;
    if (!part) throw std::out_of_range("the stage copy has no room class " + std::to_string(rclass));
    part->sInfo.tbm = LocalMath::SubLong(part->sInfo.tbm, BmToTbm(gCoin));
}

void StageActHandler::F_10100() {
    F10100 reply;
    reply.room = GetRoomData();
    // Needs at least one entry in usrVal, and must come before the reply is moved into msg.
    reply.usrIn = reply.room.usrVal.front();
    msg.result = true;
    msg.data = std::move(reply);
}

void StageActHandler::F_10300() {
    // Act 10300 answers with the F10200 record, so its reader must ask for that type.
    F10200 reply;
    reply.room = GetRoomData();
    msg.result = true;
    msg.data = std::move(reply);
}

void StageActHandler::R10800(const F10800& data) {
    std::vector<NotiPopupData>& received = gData().notiReceived;
    received.insert(received.end(), data.noti.begin(), data.noti.end());
}

int StageActHandler::BigAppearDraw() const {
    engine::Random& rnd = engine::Engine::Get().random();
    // The engine's random state is saved and put back around the private seed, so this draw does
    // not disturb the sequence other users see.
    const engine::Random::State saved = rnd.GetState();
    rnd.InitState(Lib::SeedMillisecond());
    // With bigAppear 100 and appearPer 0.2 the spread is 20, so the result lies between 80 and
    // 120.
    const float spread = sRef.bonus.appearPer * static_cast<float>(sRef.bonus.bigAppear);
    const float r = rnd.Range(-spread, spread);
    rnd.SetState(saved);
    return LocalMath::RoundToInt(r) + sRef.bonus.bigAppear;
}

// Takes the new balance, not a gain; GetChip and GetBoost work the same way. Callers with a gain
// add it first, as GetReward does.
void StageActHandler::GetCoin(std::int64_t coin) {
    UserInfo& live = gData().usr.uInfo;
    if (live.coin != coin) live.coin = coin;
}

void StageActHandler::GetChip(int chip) {
    UserExt& live = gData().usr.uExt;
    if (live.chip != chip) live.chip = chip;
}

void StageActHandler::GetBoost(int cnt) {
    UserExt& live = gData().usr.uExt;
    if (live.boCnt != cnt) live.boCnt = cnt;
}

void StageActHandler::GetExp(int lev, std::int64_t exp) {
    UserInfo& live = gData().usr.uInfo;
    if (live.lev != lev || live.exp != exp) {
        live.lev = lev;
        live.exp = exp;
    }
}

void StageActHandler::GetExp(std::int64_t exp) {
    if (exp < 1) return;
    UserInfo& live = gData().usr.uInfo;
    const std::int64_t total = LocalMath::AddLong(live.exp, exp);
    // Reaching nExp exactly also raises the level. With 80 held, nExp 100 and a gain of 50, the
    // level rises by one and 30 remains.
    if (total >= live.nExp) {
        live.lev += 1;
        live.exp = total - live.nExp;
    } else {
        live.exp = total;
    }
}

// A reward adds its amount to what the live player holds.
void StageActHandler::GetReward(const RewardData& reward) {
    const User& live = gData().usr;
    switch (reward.ty) {
    case 0: GetCoin(LocalMath::AddLong(live.uInfo.coin, reward.amount)); break;
    case 1: GetExp(reward.amount); break;
    // Widened to 64 bits before adding, so the sum cannot wrap in int before ToInt sees it.
    case 3: GetChip(LocalMath::ToInt(static_cast<std::int64_t>(live.uExt.chip) + reward.amount)); break;
    case 4: GetBoost(LocalMath::ToInt(static_cast<std::int64_t>(live.uExt.boCnt) + reward.amount)); break;
    default: break;
    }
}

std::vector<int> StageActHandler::GetResult(const std::vector<std::vector<int>>& table, int step) const {
    // Draws with the store's random source, not the engine's that BigAppearDraw uses.
    return DrawWholeBag(table, step, gData().rnd);
}

} // namespace Tarvo::Lib
