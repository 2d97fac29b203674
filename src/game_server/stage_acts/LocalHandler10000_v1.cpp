// Dispatch and application of the engine-v1 stage acts, and this engine's pool rules.

#include "game_server/stage_acts/LocalHandler10000_v1.h"

#include <exception>
#include <stdexcept>

#include "core/events/ActId.h"
#include "core/events/EventBag.h"
#include "core/store/GlobalData.h"
#include "core/text/TextFormat.h"
#include "engine/base/Log.h"
#include "game_server/dispatcher/LocalHandler.h"
#include "game_server/dispatcher/LocalMath.h"

namespace Tarvo::Lib {

namespace {

// Every index goes through at(), so a step or room class outside the table throws
// std::out_of_range. A negative index turns into a huge unsigned one and throws as well.
template <class T>
const T& At(const std::vector<T>& v, int i) {
    return v.at(static_cast<std::size_t>(i));
}

// The record is returned by value so that it outlives a reuse of the reply during application. A
// reply holding another record type throws, which OnMessage reports as an apply failure.
template <class T>
T Result(const NetReturn& msg) {
    const T* data = msg.Get<T>();
    if (!data) throw std::logic_error("reply of act " + std::to_string(msg.act) + " holds another record");
    return *data;
}

} // namespace

LocalHandler10000_v1::LocalHandler10000_v1(engine::Ref<IStageSceneData_v1> hub)
    : StageActHandler(StageEngine::v1), sData(hub) {}

// The handle is looked up on each call, so a hub that has gone ends in an exception instead of a
// null access. Inside Dispatch that becomes a failed reply, inside OnMessage an error line.
IStageSceneData_v1& LocalHandler10000_v1::hub() const {
    IStageSceneData_v1* h = sData.get();
    if (!h) throw std::runtime_error("the stage's data hub is gone");
    return *h;
}

// Runs one act from start to finish: clears the reply, keeps the kind in actTy for the result
// handlers, offers the act to the shared room acts, then to this engine's own, and applies the
// reply through OnMessage before returning. The early returns skip OnMessage, so nothing is
// applied for them.
void LocalHandler10000_v1::Dispatch(int actid, const StageActArgs& args, bool asked) {
    msg.Reset(actid);
    actTy = args.ty;
    try {
        GlobalData& gd = gData();
        const RoomAct shared = SettleRoomAct(actid);
        if (shared == RoomAct::unanswered) return;
        if (shared == RoomAct::none) {
            switch (actid) {
            case kActFreeSpinTotal: {
                // The batch is held by reference and cleared after its earnings have been passed
                // on. If F_11100 throws, Reset is skipped and the batch keeps its contents.
                SpinData& batch = hub().spinData();
                F_11100(hub().fsTotalMoney(), batch.bEarn);
                batch.Reset();
                break;
            }
            case kActValueSet:
                // Only a value set asked with its own kind and value (see the engine-v2 handler).
                if (!asked) return;
                F_14000(args.ty, args.stepA);
                break;
            case kActBigBonusSelect: F_15000(LocalMath::RoundToInt(hub().AvgTotalBet())); break;
            case kActBigBonusEnd: F_15100(LocalMath::ToInt(gd.lastWin)); break;
            case kActBonusSelect: F_15200(hub().bonusGameLevel(), LocalMath::RoundToInt(hub().AvgTotalBet())); break;
            case kActBonusCoin: F_15300(LocalMath::ToInt(gd.lastWin)); break;
            case kActPlotDraw: F_16002(hub().bonusGameLevel(), LocalMath::RoundToInt(hub().AvgTotalBet())); break;
            case kActJackpot: F_16004(args.ty, args.stepA, LocalMath::RoundToInt(hub().AvgTotalBet())); break;
            case kActBonusWheel:
                F_16005(args.ty, LocalMath::RoundToInt(hub().AvgTotalBet()), LocalMath::ToInt(gd.lastWin));
                break;
            case kActPlotPick: F_16008(args.ty, args.stepA, args.stepB); break;
            case kActPlotCounter: F_16011(args.stepA); break;
            default: return; // 11500, 16003 and 16007 are not this engine's
            }
        }
    } catch (...) {
        // A failed stage level-up is reported by its reply alone in this engine.
        const std::string text = msg.DataText();
        // The exception's own text is dropped; only text already placed in the reply is sent here.
        // OnMessage then sends its own line for the failed reply, so a failure with text gives two
        // lines, and a stage level-up one.
        if (!text.empty() && actid != kActStageLevelUp) GlobalData::SendError(text);
        // Must be set before OnMessage, which would otherwise apply a reply left half done by the
        // exception.
        msg.result = false;
    }
    OnMessage();
}

void LocalHandler10000_v1::OnMessage() {
    if (!msg.result) {
        GlobalData::SendError(TextFormat::Format("local msg false : {0}, actid {1}", msg.DataText(), msg.act));
        return;
    }
    // Copied first, because an act started during application resets msg; the error line below
    // still names the act that was being applied.
    const int act = msg.act;
    try {
        if (ApplyRoomAct(act)) return;
        switch (act) {
        case kActFreeSpinTotal:
            // The reply carries the new balance, not an amount to add. It is written before the
            // event, so listeners already find it in the live player.
            GetCoin(Result<NetCoinReward>(msg).coin);
            EventBag::Invoke(EnumEvent::EvNet_UsrAll);
            break;
        case kActValueSet: R14000(Result<F14000>(msg)); break;
        case kActBigBonusSelect: R15000(Result<F15000>(msg)); break;
        case kActBigBonusEnd:
            for (int& c : hub().spinCounts()) c = 0;
            break;
        case kActBonusSelect: R15200(Result<F15200>(msg)); break;
        case kActPlotDraw: R16002(Result<F16002>(msg)); break;
        case kActJackpot:
            // A reply without this record is passed over quietly, unlike the acts read through
            // Result, which throw.
            if (const F16004* d = msg.Get<F16004>()) R16004(*d);
            break;
        case kActBonusWheel:
            if (const F16005* d = msg.Get<F16005>()) R16005(*d);
            break;
        case kActPlotPick: R16008(Result<F16008>(msg)); break;
        // The bonus coin and plot counter acts end here: Dispatch runs them, but their replies
        // change nothing further.
        default: break;
        }
    } catch (const std::exception& e) {
        // There is no rollback: whatever a result handler wrote before it threw stays written.
        GlobalData::SendError(TextFormat::Format("local msg apply failed : {0}, actid {1}", e.what(), act));
    }
}

// The warning is written on each call, even when the base finds the balance unchanged and writes
// nothing.
void LocalHandler10000_v1::GetCoin(std::int64_t coin) {
    StageActHandler::GetCoin(coin);
    engine::Log::Warning(TextFormat::Format("get coin {0}", coin));
}

// The kind kept in actTy decides which hub values are replaced: kind 0 only the grades, kinds 1 to
// 3 also the appearance count and the drawn grade.
void LocalHandler10000_v1::R16004(const F16004& data) {
    IStageSceneData_v1& h = hub();
    switch (actTy) {
    case 0: h.SetRedist(data.reDist); break;
    case 1:
        // -1: the appearance count and the drawn grade stay.
        if (data.bigAppear != -1) {
            h.SetBigAppear(data.bigAppear);
            h.SetJackpotCount(data.pickNo);
        }
        h.SetRedist(data.reDist);
        break;
    case 2:
        h.SetBigAppear(data.bigAppear);
        h.SetJackpotCount(data.pickNo);
        h.SetRedist(data.reDist);
        break;
    case 3: {
        h.SetBigAppear(data.bigAppear);
        h.SetJackpotCount(data.pickNo);
        UserStageClass& live = LiveRoomPart();
        // Checked after the two hub setters, so a room class without feature state keeps their new
        // values but not the new grades.
        if (!live.sExt) throw std::out_of_range("the stage record's room class has no feature state");
        live.sExt->step = data.pickNo;
        h.SetRedist(data.reDist);
        break;
    }
    default: break;
    }
}

void LocalHandler10000_v1::R16008(const F16008& data) {
    // Starts true so that kinds without a plot setter, such as 1 and 3, pass without an error.
    bool found = true;
    if (actTy == 0) found = hub().SetPlot800ASelPick(data.pickNo);
    if (actTy == 2) found = hub().SetPlot800KSelPick(data.pickNo);
    if (!found) throw std::runtime_error("the stage has no stage-800 plot");
}

void LocalHandler10000_v1::HubSetMultiBonus(const std::vector<DonStepResult>& results, int retriggerWinMax) {
    hub().SetMultiBonus(results, retriggerWinMax);
}

// The larger of the pool's share and a minimum taken from the mean bet. With pay rate 0.5, tbm
// 1000 and level 3, the share is 1500 / 10 = 150; with minimum rate 2 and mean bet 20, the other
// side is 120, so 150 is returned.
int LocalHandler10000_v1::GetBm(int step, float tBetAvg) {
    const std::int64_t t = CopyPool(room().rClass).tbm;
    const int level = usr().uInfo.lev;
    const float pool = At(hub().payRate(), step) * static_cast<float>(LocalMath::MulLong(t, level));
    const int a = LocalMath::RoundToInt(pool) / 10;
    const int b = LocalMath::RoundToInt(At(sRef.bonus.minReward, step) * tBetAvg * static_cast<float>(level));
    return a > b ? a : b;
}

std::vector<std::int64_t> LocalHandler10000_v1::GetRedist(int) {
    const RoomInfo& r = room();
    StageInfo& pool = CopyPool(r.rClass);
    const int level = usr().uInfo.lev;
    const StageRefBonus& bonus = sRef.bonus;
    std::int64_t m = LocalMath::MulLong(pool.tbm, level) / 10;
    // The seed is the floor of the grades: a pool below it is raised to it.
    const std::int64_t seed = At(bonus.tbmFirst, r.rClass);
    const std::int64_t floor = LocalMath::MulLong(seed, level) / 10;
    // Both sides are compared after scaling. With seed 500, tbm 200 and level 4, m is 80 and the
    // floor 200, so the stage copy's tbm becomes 500 and m 200. This getter therefore can change
    // the pool.
    if (m < floor) {
        pool.tbm = seed;
        m = floor;
    }
    std::vector<std::int64_t> values;
    for (int i = 0; i < static_cast<int>(bonus.payRate.size()); ++i) {
        // An empty useBase means that each grade comes from the pool. A grade marked 1 ignores it:
        // minimum rate 3, bet rate 10, 20 lines and level 2 give 1200. The lists share the index,
        // so one shorter than payRate throws when it is read past its end.
        if (!bonus.useBase.empty() && At(bonus.useBase, i) == 1) {
            values.push_back(LocalMath::RoundToLong(At(bonus.minReward, i) *
                                                    static_cast<float>(LocalMath::Mul(r.betRate, r.line, level))));
        } else {
            values.push_back(LocalMath::RoundToLong(At(bonus.payRate, i) * static_cast<float>(m)));
        }
    }
    return values;
}

int LocalHandler10000_v1::GetBigAppear() const { return BigAppearDraw(); }

} // namespace Tarvo::Lib
