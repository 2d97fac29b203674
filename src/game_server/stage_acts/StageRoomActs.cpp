// Set-up, room in and out and the spin batch of both engines' stage act handlers, with the acts the batch
// chains and the room's experience per spin.

#include <stdexcept>

#include "core/events/ActId.h"
#include "core/events/EventBag.h"
#include "core/records/stage/StageListData.h"
#include "core/settings/BetSetting.h"
#include "core/settings/BoostSetting.h"
#include "core/settings/ExpSetting.h"
#include "core/store/GlobalData.h"
#include "core/store/SendAct.h"
#include "core/text/TextFormat.h"
#include "engine/base/Log.h"
#include "game_server/dispatcher/LocalHandler.h"
#include "game_server/dispatcher/LocalMath.h"
#include "game_server/stage_acts/StageActHandler.h"

namespace Tarvo::Lib {

namespace {

// The reply's record, copied: a chained act reuses the reply while the result is being applied.
template <class T>
T Result(const NetReturn& msg) {
    const T* data = msg.Get<T>();
    if (!data) throw std::logic_error("reply of act " + std::to_string(msg.act) + " holds another record");
    return *data;
}

int Rate(const std::vector<std::vector<int>>& table, int row, int col) {
    return table.at(static_cast<std::size_t>(row)).at(static_cast<std::size_t>(col));
}

} // namespace

void StageActHandler::Init(LocalHandler& handler) {
    mainhandler = &handler;
    uStage = handler.uStage;
    ReadTuning();
}

StageActHandler::RoomAct StageActHandler::SettleRoomAct(int actid) {
    GlobalData& gd = gData();
    switch (actid) {
    case kActRoomIn: {
        const int rc = gd.usr.uLoc.lastRClass;
        const int bc = gd.usr.uLoc.lastBClass.value().at(static_cast<std::size_t>(rc));
        F_10000(gd.selectSNo, rc, bc);
        return RoomAct::settled;
    }
    case kActRoomOut: F_10200(); return RoomAct::settled;
    case kActRoomNotices:
        // Nothing sends it; answered with nothing in it.
        msg.result = true;
        msg.data = F10800{};
        return RoomAct::settled;
    case kActSpinBatch: {
        SpinData& batch = StageHub().spinData();
        if (batch.spinCnt == 0) return RoomAct::unanswered;
        F_11000(batch.uCoin, batch.gCoin, batch.bEarn, batch.spinCnt);
        batch.Reset(); // a failed settlement keeps the batch for the next flush
        return RoomAct::settled;
    }
    case kActStageLevelUp: F_11400(); return RoomAct::settled;
    case kActBoostSpin: F_11600(); return RoomAct::settled;
    case kActBetClass: F_11800(StageHub().betLevel()); return RoomAct::settled;
    default: return RoomAct::none;
    }
}

bool StageActHandler::ApplyRoomAct(int act) {
    switch (act) {
    case kActRoomIn: R10000(Result<F10000>(msg)); return true;
    case kActSpinBatch: R11000(Result<SpinResult>(msg)); return true;
    case kActStageLevelUp: R11400(Result<F11400>(msg)); return true;
    case kActBoostSpin: R11600(Result<F11600>(msg)); return true;
    case kActBetClass: R11800(Result<F11800>(msg)); return true;
    case kActRoomOut:
    case kActRoomNotices: return true; // nothing applies them
    default: return false;
    }
}

void StageActHandler::F_10000(int sNo, int rClass, int bClass) {
    F10000 reply;
    try {
        const GlobalData& gd = gData();
        reply.betRate = Rate(gd.bet.rate, rClass, bClass);
        const int expRate = Rate(gd.exp.rate, rClass, bClass);
        const int line = gd.stageInfo.at(sNo).line;
        reply.bpRate = Rate(gd.boost.rate, rClass, bClass);
        reply.spinExp = LocalMath::Mul(expRate, line, usr().uInfo.lev);
    } catch (const std::exception&) {
        Fail(TextFormat::Format("room in failed. sno {0}, rclass {1}, bclass {2}", sNo, rClass, bClass));
    }
    reply.room = GetRoomData();
    reply.usrIn = reply.room.usrVal.front();
    msg.result = true;
    msg.data = std::move(reply);
}

void StageActHandler::R10000(const F10000& data) {
    GlobalData& gd = gData();
    RoomInfo r;
    r.sNo = gd.selectSNo;
    r.rNo = data.rNo;
    r.rClass = gd.usr.uLoc.lastRClass;
    r.bClass = gd.usr.uLoc.lastBClass.value().at(static_cast<std::size_t>(r.rClass));
    r.betRate = data.betRate;
    r.bpRate = data.bpRate;
    r.spinExp = data.spinExp;
    r.line = gd.stageInfo.at(gd.selectSNo).line;
    rInfo = r;
    gd.currentExpRate = data.spinExp;
    gd.currentBetRate = data.betRate;
    // From here the room's class is the one source; a selection that says otherwise is a fault upstream.
    if (gd.selectRClass != r.rClass) {
        GlobalData::SendError(TextFormat::Format("room class {0} differs from the selected {1}, sno {2}", r.rClass,
                                                 gd.selectRClass, r.sNo));
    }
}

void StageActHandler::F_10200() {
    F10200 reply;
    reply.room = GetRoomData();
    reply.usrOut = reply.room.usrVal.front();
    reply.room = RoomData{};
    msg.result = true;
    msg.data = std::move(reply);
}

void StageActHandler::F_11000(int uCoin, std::int64_t gCoin, std::int64_t bEarn, int spinCnt) {
    const RoomInfo& r = room();
    User& u = usr();
    UserInfo& p = u.uInfo;
    // Every value is worked out before anything changes, so a failed settlement leaves the copies whole
    // and the batch open for the next flush.
    int bp = 0;
    std::int64_t liveTbm = 0;
    int e = 0;
    try {
        bp = u.uExt.boCnt < 1 ? LocalMath::Mul(r.bpRate, spinCnt) : 0;
        const UserStageClass* live = LiveStage().RoomClass(r.rClass);
        if (!live || !uStage || !uStage->RoomClass(r.rClass)) throw std::out_of_range("room class");
        liveTbm = live->sInfo.tbm;
        e = LocalMath::Mul(r.spinExp, spinCnt);
    } catch (const std::exception&) {
        Fail(TextFormat::Format("11000 failed. sno {0}, rclass {1}, bclass {2}, bp {3}", r.sNo, r.rClass, r.bClass,
                                p.boPoint));
    }
    StageInfoComm& c = uStage->comm.sInfo;
    c.bEarn += bEarn;
    c.wEarn += gCoin;
    CopyPool(r.rClass).tbm = liveTbm;
    p.coin += gCoin - uCoin;
    p.spinCnt += spinCnt;
    p.boPoint -= bp;
    p.exp += e;
    c.exp += e;
    msg.result = true;
    msg.data = SpinResult{p.coin, p.exp, p.boPoint, c.exp};
}

void StageActHandler::R11000(const SpinResult& data) {
    GlobalData& gd = gData();
    gd.usr.uInfo.boPoint = data.boPoint;
    // Engine v1 takes the settled coins unless a level-up waits, whose reward the popup counts up;
    // engine v2 leaves them as the device credited them spin by spin.
    if (engine() == StageEngine::v1 && !gd.levUp) {
        gd.usr.uInfo.coin = data.coin;
        engine::Log::Warning(TextFormat::Format("11000 coin {0}", data.coin));
    }
    gd.usr.uInfo.exp = data.exp;
    LiveStage().comm.sInfo.exp = data.sExp;
    SendActsAfterBatch(gd);
    // Every settled batch reaches the game web server's copy of the player, with the stage it is in.
    EventBag::Invoke(EnumEvent::EvNet_UsrAll);
}

void StageActHandler::F_11200() {
    RoomInfo& r = room();
    r.spinExp = LocalMath::Mul(Rate(gData().exp.rate, r.rClass, r.bClass), r.lineExp, usr().uInfo.lev);
}

void StageActHandler::R11200() { gData().currentExpRate = room().spinExp; }

void StageActHandler::SetExpRate() {
    // A refused room in leaves no room to rate; the stage's parse goes on and the player is sent back.
    if (!rInfo) return;
    RoomInfo& r = *rInfo;
    const int lineExp = StageHub().lineExp();
    const int spinExp = LocalMath::Mul(Rate(gData().exp.rate, r.rClass, r.bClass), lineExp, usr().uInfo.lev);
    r.lineExp = lineExp;
    r.spinExp = spinExp;
    gData().currentExpRate = spinExp;
}

} // namespace Tarvo::Lib
