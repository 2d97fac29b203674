// Dispatch and application of the engine-v2 stage acts.

#include "game_server/stage_acts/LocalHandler10000_v2.h"

#include <exception>
#include <stdexcept>

#include "core/events/ActId.h"
#include "core/events/EventBag.h"
#include "core/store/GlobalData.h"
#include "core/text/TextFormat.h"
#include "game_server/dispatcher/LocalHandler.h"
#include "game_server/dispatcher/LocalMath.h"

namespace Tarvo::Lib {

LocalHandler10000_v2::LocalHandler10000_v2(engine::Ref<IStageSceneData_v2> hub)
    : StageActHandler(StageEngine::v2), sData(hub) {}

// Throws when the hub component no longer exists. Callers inside Dispatch and OnMessage rely on
// their catch blocks to turn that into an error line.
IStageSceneData_v2& LocalHandler10000_v2::hub() const {
    IStageSceneData_v2* h = sData.get();
    if (!h) throw std::runtime_error("the stage's data hub is gone");
    return *h;
}

// Settles the act and applies it in the same call. The shared room acts get the first chance; the
// switch sees only what they leave. actTy is set before any act runs, because R16004 and R16008
// choose by it what to write.
void LocalHandler10000_v2::Dispatch(int actid, const StageActArgs& args, bool asked) {
    msg.Reset(actid);
    actTy = args.ty;
    try {
        GlobalData& gd = gData();
        const RoomAct shared = SettleRoomAct(actid);
        if (shared == RoomAct::unanswered) return;
        if (shared == RoomAct::none) {
            switch (actid) {
            // The earnings must be read before Reset clears the batch. An exception from F_11100
            // leaves the batch uncleared.
            case kActFreeSpinTotal: {
                SpinData& batch = hub().spinData();
                F_11100(hub().fsTotalMoney(), batch.bEarn);
                batch.Reset();
                break;
            }
            case kActPlotCoin: F_11500(args.ty, hub().coin11500(), hub().AvgTotalBet()); break;
            case kActValueSet:
                // Only a value set asked with its own kind and value; the mission list request that raises
                // the same number through the store's fields is not one.
                if (!asked) return;
                F_14000(args.ty, args.stepA);
                break;
            case kActBigBonusSelect: F_15000(LocalMath::RoundToInt(hub().AvgTotalBet())); break;
            case kActBigBonusEnd: F_15100(LocalMath::ToInt(gd.lastWin)); break;
            case kActBonusSelect: {
                // The step comes from the live stage record, not from the hub's bonus level that
                // the plot draw below uses. Missing feature state throws and so fails the act.
                const UserStageClass& live = LiveRoomPart();
                if (!live.sExt) throw std::out_of_range("the stage record's room class has no feature state");
                F_15200(live.sExt->step, LocalMath::RoundToInt(hub().AvgTotalBet()));
                break;
            }
            case kActBonusCoin: F_15300(LocalMath::ToInt(gd.lastWin)); break;
            case kActPlotDraw: F_16002(hub().bonusGameLevel(), LocalMath::RoundToInt(hub().AvgTotalBet())); break;
            case kActJackpot: {
                // The grade comes from the front of the hub's pending list, not from args.stepA.
                // It is only read here, not removed, and an empty list fails the act before
                // front() is reached.
                const std::vector<int>& pending = hub().jackpotPay();
                if (pending.empty()) throw std::out_of_range("no pending jackpot grade");
                F_16004(args.ty, pending.front(), LocalMath::RoundToInt(hub().AvgTotalBet()));
                break;
            }
            case kActBonusWheel:
                // This engine's one sender is the retrigger game's coin collect: kind 2 unless asked otherwise.
                actTy = asked ? args.ty : 2;
                F_16005(actTy, LocalMath::RoundToInt(hub().AvgTotalBet()), LocalMath::ToInt(gd.lastWin));
                break;
            case kActPlotCollect: F_16007(args.ty, hub().AvgTotalBet(), args.stepA); break;
            case kActPlotPick: F_16008(args.ty, args.stepA, args.stepB); break;
            case kActPlotCounter: F_16011(args.stepA); break;
            // An act number without an entry returns before OnMessage: the reply stays reset and
            // no error is sent.
            default: return;
            }
        }
    } catch (...) {
        // Only text the act left in the reply is sent, so an exception raised before any text was
        // set is reported by OnMessage's line alone.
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
    // OnMessage catches this like any other std::exception and sends it as an apply failure with
    // the act number.
    if (!data) throw std::logic_error("reply of act " + std::to_string(msg.act) + " holds another record");
    return *data;
}

} // namespace

// Applies the reply to the live side. A failed reply is reported and changes nothing, so the cases
// below can take the act as done.
void LocalHandler10000_v2::OnMessage() {
    if (!msg.result) {
        GlobalData::SendError(TextFormat::Format("local msg false : {0}, actid {1}", msg.DataText(), msg.act));
        return;
    }
    // Kept apart from msg, which a chained act overwrites, so that the switch and the error line
    // stay with this act.
    const int act = msg.act;
    try {
        if (ApplyRoomAct(act)) return;
        switch (act) {
        // Only the event is raised; the reply's coin is not written to the live player at this
        // point.
        case kActFreeSpinTotal: EventBag::Invoke(EnumEvent::EvNet_UsrAll); break;
        // The hub's waiting coins are cleared only once the award has succeeded. After a failed
        // reply this line is not reached and the amount stays in the hub.
        case kActPlotCoin: hub().SetCoin11500(0); break;
        case kActValueSet: R14000(Result<F14000>(msg)); break;
        case kActBigBonusSelect: R15000(Result<F15000>(msg)); break;
        case kActBigBonusEnd:
            // The mean total bet starts again from the next spin.
            for (int& c : hub().spinCounts()) c = 0;
            // Raised after the counts are zeroed, so a listener that reads them finds the cleared
            // values.
            EventBag::Invoke(EnumEvent::Ev_SaveStateLocal);
            break;
        case kActBonusSelect: R15200(Result<F15200>(msg)); break;
        case kActBonusCoin: EventBag::Invoke(EnumEvent::Ev_SaveStateLocal); break;
        case kActPlotDraw: R16002(Result<F16002>(msg)); break;
        case kActJackpot:
            // No record of this type means nothing to apply, and no error.
            if (const F16004* d = msg.Get<F16004>()) R16004(*d);
            break;
        case kActBonusWheel:
            if (const F16005* d = msg.Get<F16005>()) R16005(*d);
            break;
        case kActPlotPick: R16008(Result<F16008>(msg)); break;
        default: break;
        }
    } catch (const std::exception& e) {
        GlobalData::SendError(TextFormat::Format("local msg apply failed : {0}, actid {1}", e.what(), act));
    }
}

// Each kind replaces only its own part: kind 0 the appearance count and drawn grade, kind 1 the
// coin balance and the grades, kind 2 the grades alone.
void LocalHandler10000_v2::R16004(const F16004& data) {
    IStageSceneData_v2& h = hub();
    switch (actTy) {
    case 0:
        h.SetBigAppear(data.bigAppear);
        h.SetJackpotCount(data.pickNo);
        break;
    case 1:
        // data.coin becomes the live balance as it stands; it is not added to the old one.
        GetCoin(data.coin);
        h.SetRedist(data.reDist);
        break;
    case 2: h.SetRedist(data.reDist); break;
    default: break; // kind 3's draw is not shown
    }
}

void LocalHandler10000_v2::R16008(const F16008& data) {
    // The kind is tested first, so the hub is asked to store a pick for kind 0 only. For the other
    // kinds nothing is written here; their counters and coins were already changed in the copies
    // by F_16008.
    if (actTy == 0 && !hub().SetPlot800ASelPick(data.pickNo))
        throw std::runtime_error("the stage has no stage-800 plot");
}

void LocalHandler10000_v2::HubSetBetLevel(int level) { hub().SetBetLevel(level); }
void LocalHandler10000_v2::HubSetWinTable(const std::vector<int>& result) { hub().SetWinTable(result); }
// This engine's multi-bonus controller keeps its own results; the wheel steps stay in the stage record.
void LocalHandler10000_v2::HubSetMultiBonus(const std::vector<DonStepResult>&, int) {}

void LocalHandler10000_v2::SetNormalStep() {
    // LiveStage() goes by the current room, while the room class below comes from the hub. Other
    // stages must stop here, since the reset needs stage 500's add-on.
    if (LiveStage().sNo != 500) return;
    ResetRetriggerCounts(hub().stageClassLevel());
}

} // namespace Tarvo::Lib
