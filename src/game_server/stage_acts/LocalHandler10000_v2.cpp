// Set-up, dispatch and application of the engine-v2 stage acts, room in and out, and the spin batch.

#include "game_server/stage_acts/LocalHandler10000_v2.h"

#include <exception>
#include <stdexcept>

#include "core/events/EventBag.h"
#include "core/store/GlobalData.h"
#include "core/text/TextFormat.h"
#include "game_server/LocalMath.h"
#include "game_server/dispatcher/LocalHandler.h"

namespace Tarvo::Lib {

LocalHandler10000_v2::LocalHandler10000_v2(engine::Ref<IStageSceneData_v2> hub)
    : StageActHandler(StageEngine::v2), sData(hub) {}

void LocalHandler10000_v2::Init(LocalHandler& handler) {
    mainhandler = &handler;
    uStage = handler.uStage;
    ReadTuning();
}

IStageSceneData_v2& LocalHandler10000_v2::hub() const {
    IStageSceneData_v2* h = sData.get();
    if (!h) throw std::runtime_error("the stage's data hub is gone");
    return *h;
}

void LocalHandler10000_v2::Dispatch(int actid, const StageActArgs& args, bool asked) {
    msg.Reset(actid);
    actTy = args.ty;
    try {
        GlobalData& gd = gData();
        switch (actid) {
        case 10000: {
            const int rc = gd.usr.uLoc.lastRClass;
            const int bc = gd.usr.uLoc.lastBClass.value().at(static_cast<std::size_t>(rc));
            F_10000(gd.selectSNo, rc, bc);
            break;
        }
        case 10200: F_10200(); break;
        case 10800:
            // Nothing sends it; answered with nothing in it.
            msg.result = true;
            msg.data = F10800{};
            break;
        case 11000: {
            SpinData& batch = hub().spinData();
            if (batch.spinCnt == 0) return; // an empty batch is not answered
            F_11000(batch.uCoin, batch.gCoin, batch.bEarn, batch.spinCnt);
            batch.Reset();
            break;
        }
        case 11100: {
            SpinData& batch = hub().spinData();
            F_11100(hub().fsTotalMoney(), batch.bEarn);
            batch.Reset();
            break;
        }
        case 11400: F_11400(); break;
        case 11500: F_11500(args.ty, hub().coin11500(), hub().AvgTotalBet()); break;
        case 11600: F_11600(); break;
        case 11800: F_11800(hub().betLevel()); break;
        case 14000:
            // Only a value set asked with its own kind and value; the mission list request that raises
            // the same number through the store's fields is not one.
            if (!asked) return;
            F_14000(args.ty, args.stepA);
            break;
        case 15000: F_15000(LocalMath::RoundToInt(hub().AvgTotalBet())); break;
        case 15100: F_15100(LocalMath::ToInt(gd.lastWin)); break;
        case 15200: {
            const UserStageClass& live = LiveRoomPart();
            if (!live.sExt) throw std::out_of_range("the stage record's room class has no feature state");
            F_15200(live.sExt->step, LocalMath::RoundToInt(hub().AvgTotalBet()));
            break;
        }
        case 15300: F_15300(LocalMath::ToInt(gd.lastWin)); break;
        case 16002: F_16002(hub().bonusGameLevel(), LocalMath::RoundToInt(hub().AvgTotalBet())); break;
        case 16004: {
            const std::vector<int>& pending = hub().jackpotPay();
            if (pending.empty()) throw std::out_of_range("no pending jackpot grade");
            F_16004(args.ty, pending.front(), LocalMath::RoundToInt(hub().AvgTotalBet()));
            break;
        }
        case 16005:
            // This engine's one sender is the retrigger game's coin collect: kind 2 unless asked otherwise.
            actTy = asked ? args.ty : 2;
            F_16005(actTy, LocalMath::RoundToInt(hub().AvgTotalBet()), LocalMath::ToInt(gd.lastWin));
            break;
        case 16007: F_16007(args.ty, hub().AvgTotalBet(), args.stepA); break;
        case 16008: F_16008(args.ty, args.stepA, args.stepB); break;
        case 16011: F_16011(args.stepA); break;
        default: return;
        }
    } catch (...) {
        const std::string text = msg.DataText();
        if (!text.empty()) GlobalData::SendError(text);
        msg.result = false;
    }
    OnMessage();
}

namespace {

// The reply's record, copied: a chained act reuses the reply while the result is being applied.
template <class T>
T Result(const NetReturn& msg) {
    const T* data = msg.Get<T>();
    if (!data) throw std::logic_error("reply of act " + std::to_string(msg.act) + " holds another record");
    return *data;
}

} // namespace

void LocalHandler10000_v2::OnMessage() {
    if (!msg.result) {
        GlobalData::SendError(TextFormat::Format("local msg false : {0}, actid {1}", msg.DataText(), msg.act));
        return;
    }
    const int act = msg.act;
    try {
        switch (act) {
        case 10000: R10000(Result<F10000>(msg)); break;
        case 11000: R11000(Result<SpinResult>(msg)); break;
        case 11400: R11400(Result<F11400>(msg)); break;
        case 11600: R11600(Result<F11600>(msg)); break;
        case 11800: R11800(Result<F11800>(msg)); break;
        case 11100: EventBag::Invoke(EnumEvent::EvNet_UsrAll); break;
        case 11500: hub().SetCoin11500(0); break;
        case 14000: R14000(Result<F14000>(msg)); break;
        case 15000: R15000(Result<F15000>(msg)); break;
        case 15100:
            // The mean total bet starts again from the next spin.
            for (int& c : hub().spinCounts()) c = 0;
            EventBag::Invoke(EnumEvent::Ev_SaveStateLocal);
            break;
        case 15200: R15200(Result<F15200>(msg)); break;
        case 15300: EventBag::Invoke(EnumEvent::Ev_SaveStateLocal); break;
        case 16002: R16002(Result<F16002>(msg)); break;
        case 16004:
            if (const F16004* d = msg.Get<F16004>()) R16004(*d);
            break;
        case 16005:
            if (const F16005* d = msg.Get<F16005>()) R16005(*d);
            break;
        case 16008: R16008(Result<F16008>(msg)); break;
        default: break;
        }
    } catch (const std::exception& e) {
        GlobalData::SendError(TextFormat::Format("local msg apply failed : {0}, actid {1}", e.what(), act));
    }
}

void LocalHandler10000_v2::F_10000(int sNo, int rClass, int bClass) {
    F10000 reply;
    try {
        const GlobalData& gd = gData();
        const auto rc = static_cast<std::size_t>(rClass);
        const auto bc = static_cast<std::size_t>(bClass);
        reply.betRate = gd.bet.rate.at(rc).at(bc);
        const int expRate = gd.exp.rate.at(rc).at(bc);
        const int line = gd.stageInfo.at(sNo).line;
        reply.bpRate = gd.boost.rate.at(rc).at(bc);
        reply.spinExp = LocalMath::Mul(expRate, line, usr().uInfo.lev);
    } catch (const std::exception&) {
        Fail(TextFormat::Format("room in failed. sno {0}, rclass {1}, bclass {2}", sNo, rClass, bClass));
    }
    reply.room = GetRoomData();
    reply.usrIn = reply.room.usrVal.front();
    msg.result = true;
    msg.data = std::move(reply);
}

void LocalHandler10000_v2::R10000(const F10000& data) {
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

void LocalHandler10000_v2::F_10200() {
    F10200 reply;
    reply.room = GetRoomData();
    reply.usrOut = reply.room.usrVal.front();
    reply.room = RoomData{};
    msg.result = true;
    msg.data = std::move(reply);
}

void LocalHandler10000_v2::F_11000(int uCoin, std::int64_t gCoin, std::int64_t bEarn, int spinCnt) {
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

void LocalHandler10000_v2::R11000(const SpinResult& data) {
    GlobalData& gd = gData();
    gd.usr.uInfo.boPoint = data.boPoint;
    // The live coins stay as the device credited them spin by spin.
    gd.usr.uInfo.exp = data.exp;
    LiveStage().comm.sInfo.exp = data.sExp;
    // What waited for the batch, in this order, each settled and applied before the next.
    if (gd.waitServer) {
        gd.waitServer = false;
        gd.actID = 11800;
        EventBag::Invoke(EnumEvent::EvNet_Send);
    }
    if (gd.levUp) {
        gd.levUp = false;
        gd.buLevUp = true;
        gd.actID = 11200;
        EventBag::Invoke(EnumEvent::EvNet_Send);
    }
    if (gd.bsLevUp) {
        gd.bsLevUp = false;
        gd.actID = 11400;
        EventBag::Invoke(EnumEvent::EvNet_Send);
    }
}

void LocalHandler10000_v2::R16004(const F16004& data) {
    IStageSceneData_v2& h = hub();
    switch (actTy) {
    case 0:
        h.SetBigAppear(data.bigAppear);
        h.SetJackpotCount(data.pickNo);
        break;
    case 1:
        GetCoin(data.coin);
        h.SetRedist(data.reDist);
        break;
    case 2: h.SetRedist(data.reDist); break;
    default: break; // kind 3's draw is not shown
    }
}

void LocalHandler10000_v2::R16008(const F16008& data) {
    if (actTy == 0 && !hub().SetPlot800ASelPick(data.pickNo))
        throw std::runtime_error("the stage has no stage-800 plot");
}

std::size_t LocalHandler10000_v2::HubPayRateCount() const { return hub().payRate().size(); }
void LocalHandler10000_v2::HubMarkBigBonus(bool bigbonusWin) { hub().MarkBigBonus(bigbonusWin); }
void LocalHandler10000_v2::HubSetWinTable(const std::vector<int>& result) { hub().SetWinTable(result); }
// This engine's multi-bonus controller keeps its own results; the wheel steps stay in the stage record.
void LocalHandler10000_v2::HubSetMultiBonus(const std::vector<DonStepResult>&, int) {}

} // namespace Tarvo::Lib
