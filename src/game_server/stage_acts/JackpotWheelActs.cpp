// The jackpot of stage 400 (its grade values, the coins of a won grade, the next big grade and its
// appearance count) and the multi-bonus wheel of stage 500 (drawing the steps, settling each step's coins,
// the retrigger game's end).

#include <exception>
#include <stdexcept>

#include "core/base/SharedRandom.h"
#include "core/settings/CommonSetting.h"
#include "core/store/GlobalData.h"
#include "core/text/TextFormat.h"
#include "core/util/UtilNumber.h"
#include "engine/base/Clock.h"
#include "engine/base/Random.h"
#include "engine/object/Engine.h"
#include "game_server/dispatcher/LocalHandler.h"
#include "game_server/dispatcher/LocalMath.h"
#include "game_server/stage_acts/StageActHandler.h"

namespace Tarvo::Lib {

namespace {

template <class T>
const T& At(const std::vector<T>& v, int i) {
    return v.at(static_cast<std::size_t>(i));
}
template <class T>
T& At(std::vector<T>& v, int i) {
    return v.at(static_cast<std::size_t>(i));
}

int Drawn(int index) {
    if (index < 0) throw std::out_of_range("the count bag gave nothing");
    return index;
}

// A jackpot act's step check: the grade asked for is not the one the server holds.
class StepCheckFailure : public std::runtime_error {
public:
    StepCheckFailure() : std::runtime_error("step check") {}
};

} // namespace

std::int64_t StageActHandler::JackpotPay(int g) {
    const RoomInfo& r = room();
    const StageRefBonus& bonus = sRef.bonus;
    const float lev = static_cast<float>(usr().uInfo.lev);
    const std::int64_t minPay = LocalMath::RoundToLong(At(bonus.minReward, g) * static_cast<float>(r.betRate) *
                                                       static_cast<float>(r.line) * lev);
    // Engine v1 pays a pool grade what its board shows, the share of the pool's coins (tenths times the
    // level, cut once); cutting the tenths first paid a coin less than shown on some pools.
    const std::int64_t tbm = RoomPart().sInfo.tbm;
    const std::int64_t poolPay = engine() == StageEngine::v1
                                     ? LocalMath::RoundToLong(At(bonus.payRate, g) * static_cast<float>(TbmToBm(tbm)))
                                     : LocalMath::RoundToLong(At(bonus.payRate, g) * static_cast<float>(tbm / 10) *
                                                              lev);
    if (At(bonus.useBase, g) == 1 || poolPay < minPay) return minPay;
    return poolPay;
}

void StageActHandler::DrawNextBig(std::vector<int>& bag) {
    RoomExt().step = UtilNumber::SelCntPick(bag, sRef.bonus.bigSelCnt, &gData().rnd, UtilNumber::Refill::CopyOverlap);
}

void StageActHandler::F_16004(int ty, int step, int tBetAvg) {
    F16004 reply;
    bool hasReply = false;
    try {
        hasReply = engine() == StageEngine::v1 ? Jackpot_v1(ty, step, tBetAvg, reply)
                                               : Jackpot_v2(ty, step, tBetAvg, reply);
    } catch (const std::exception& e) {
        const bool stepCheck = dynamic_cast<const StepCheckFailure*>(&e) != nullptr;
        if (engine() == StageEngine::v2) {
            // Kept for the developer only: the reply carries no message.
            errStr = TextFormat::Format("jumbo act fail. type {0}, rclass {1}, bclass {2}", ty, MsgRClass(),
                                        MsgBClass());
            msg.result = false;
            msg.data = std::monostate{};
            throw;
        }
        if (stepCheck) {
            const int serverStep = RoomExt().step;
            Fail(
                TextFormat::Format("jumbo act fail. type {0}, rclass {1}, bclass {2}, client step {3}, server step {4}",
                                   ty, MsgRClass(), MsgBClass(), step, serverStep));
        }
        Fail(TextFormat::Format("jumbo act fail. type {0}, rclass {1}, bclass {2}, step {3}, msg {4}", ty, MsgRClass(),
                                MsgBClass(), step, e.what()));
    }
    msg.result = true;
    if (hasReply) msg.data = std::move(reply);
}

bool StageActHandler::Jackpot_v1(int ty, int step, int tBetAvg, F16004& reply) {
    if (ty < 0 || ty > 3) return false;
    // The bag lives in the live record of stage 400, so every copy the server makes draws from one bag.
    UserStageClass* livePart = gData().userStageData.at(400).RoomClass(room().rClass);
    if (!livePart || !livePart->sExt) throw std::out_of_range("stage 400 has no jackpot state in the room class");
    std::optional<std::vector<int>>& bag = livePart->sExt->bigSelCnt;
    const std::vector<int>& initial = sRef.bonus.bigSelCnt;
    StageExt& ext = RoomExt();
    UserInfo& p = usr().uInfo;
    const std::vector<int>& useBase = sRef.bonus.useBase;
    switch (ty) {
    case 0:
        if (!bag) bag = initial;
        reply.reDist = GetRedist(tBetAvg);
        return true;
    case 1: {
        const std::int64_t pay = JackpotPay(step);
        if (NStepMode()) {
            p.coin = LocalMath::AddLong(p.coin, pay);
            reply.bigAppear = -1;
            reply.coin = p.coin;
            reply.reDist = GetRedist(tBetAvg);
            return true;
        }
        if (!bag) throw std::out_of_range("no jackpot bag");
        int& count = At(*bag, step);
        if (At(useBase, step) == 0 && count == 0) throw StepCheckFailure();
        if (At(useBase, step) == 0) TakeFromPool(pay);
        if (count > 0) count -= 1;
        p.coin = LocalMath::AddLong(p.coin, pay);
        const int next = ext.step;
        bool draw = false;
        if (At(useBase, next) == 1) {
            At(*bag, next) += 1;
            draw = true;
        } else {
            // The drawn big grade came at random and used up its count: the next one is drawn.
            draw = next == step && At(*bag, next) == 0;
        }
        reply.coin = p.coin;
        if (draw) {
            DrawNextBig(*bag);
            reply.bigAppear = GetBigAppear();
            reply.pickNo = ext.step;
        } else {
            reply.bigAppear = -1;
        }
        reply.reDist = GetRedist(tBetAvg);
        return true;
    }
    case 2: {
        int& nStep = uStage->comm.sExt.nStep;
        if (room().rClass == 0 && nStep == -1 && step != ext.step) throw StepCheckFailure();
        const std::int64_t pay = JackpotPay(step);
        if (At(useBase, step) == 0 && (nStep == -1 || room().rClass >= 1)) TakeFromPool(pay);
        p.coin = LocalMath::AddLong(p.coin, pay);
        if (!bag) bag = std::vector<int>(initial.size(), 0);
        DrawNextBig(*bag);
        nStep = -1;
        reply.coin = p.coin;
        reply.bigAppear = GetBigAppear();
        reply.pickNo = ext.step;
        reply.reDist = GetRedist(tBetAvg);
        return true;
    }
    default: // 3: draw when none is drawn
        if (!bag) bag = std::vector<int>(initial.size(), 0);
        if (ext.step == -1) DrawNextBig(*bag);
        reply.bigAppear = GetBigAppear();
        reply.pickNo = ext.step;
        reply.reDist = GetRedist(tBetAvg);
        return true;
    }
}

bool StageActHandler::Jackpot_v2(int ty, int step, int tBetAvg, F16004& reply) {
    if (ty < 0 || ty > 3) return false;
    StageExt& ext = RoomExt();
    std::optional<std::vector<int>>& bag = ext.bigSelCnt;
    const std::vector<int>& initial = sRef.bonus.bigSelCnt;
    UserInfo& p = usr().uInfo;
    switch (ty) {
    case 0: reply.reDist = GetRedist(tBetAvg); return true;
    case 1:
    case 2: {
        if (ty == 2 && step != ext.step) throw StepCheckFailure();
        const std::int64_t pay = JackpotPay(step);
        TakeFromPool(pay);
        p.coin = LocalMath::AddLong(p.coin, pay);
        reply.coin = p.coin;
        if (ty == 2) {
            if (!bag) bag = std::vector<int>(initial.size(), 0);
            DrawNextBig(*bag);
            reply.bigAppear = GetBigAppear();
            reply.pickNo = ext.step;
        }
        reply.reDist = GetRedist(tBetAvg);
        return true;
    }
    default:
        if (!bag) bag = std::vector<int>(initial.size(), 0);
        DrawNextBig(*bag);
        reply.bigAppear = GetBigAppear();
        reply.pickNo = ext.step;
        return true;
    }
}

StageAdd500& StageActHandler::Add500() {
    UserStageClass& part = RoomPart();
    StageAdd500* add = part.sAdd ? std::get_if<StageAdd500>(&*part.sAdd) : nullptr;
    if (!add) throw std::out_of_range("the room has no wheel state");
    return *add;
}

EtcStr500& StageActHandler::Etc500() {
    StageExt& ext = RoomExt();
    EtcStr500* etc = ext.etcStr ? std::get_if<EtcStr500>(&*ext.etcStr) : nullptr;
    if (!etc) throw std::out_of_range("the room has no wheel counters");
    return *etc;
}

void StageActHandler::F_16005(int ty, int tBetAvg, int gCoin) {
    F16005 reply;
    bool hasReply = true;
    try {
        switch (ty) {
        case 0: WheelDraw(tBetAvg, reply); break;
        case 1: WheelStep(gCoin, reply); break;
        case 2: WheelEnd(tBetAvg, gCoin, reply); break;
        default: hasReply = false; break;
        }
    } catch (const std::exception& e) {
        if (engine() == StageEngine::v1) {
            Fail(TextFormat::Format("donQuixote act fail. type {0}, rclass {1}, bclass {2}, gCoin {3}, msg {4}", ty,
                                    MsgRClass(), MsgBClass(), gCoin, e.what()));
        }
        Fail(TextFormat::Format("donQuixote act fail. type {0}, rclass {1}, bclass {2}, gCoin {3}", ty, MsgRClass(),
                                MsgBClass(), gCoin));
    }
    msg.result = true;
    if (hasReply) msg.data = std::move(reply);
}

void StageActHandler::StartCycle(StageAdd500& add) {
    const std::vector<int>& wheel = sRef.bonus.wSelData;
    const int n = static_cast<int>(wheel.size());
    if (n == 0) throw std::out_of_range("the wheel has no positions");
    // The start comes from the clock's millisecond; the shared generator is put back for its other users.
    engine::Random& rnd = engine::Engine::Get().random();
    const engine::Random::State saved = rnd.GetState();
    rnd.InitState(Lib::SeedMillisecond());
    const int w = rnd.Range(0, n);
    rnd.SetState(saved);
    int pos = w + At(sRef.bonus.wBigSt, room().rClass);
    if (pos >= n) pos -= n;
    // The big step goes to the first position from there that may carry it; a wheel without one fails.
    for (int looked = 1; At(wheel, pos) != 0; ++looked) {
        if (looked >= n) throw std::out_of_range("the wheel has no position for the big step");
        pos = pos + 1 == n ? 0 : pos + 1;
    }
    add.wIdx = w;
    add.wStIdx = w;
    add.wBigPos = pos;
}

void StageActHandler::WheelDraw(int tBetAvg, F16005& reply) {
    StageAdd500& add = Add500();
    const StageRefBonus& bonus = sRef.bonus;
    engine::SysRandom* rnd = &gData().rnd;
    if (engine() == StageEngine::v2) {
        // This engine's wheel builds no steps here: a count to build fails the act.
        add.wResult.clear();
        if (add.rtSelCnt.empty()) add.rtSelCnt.assign(bonus.rtSelCnt.size(), 0);
        const int count = NStepMode() ? sRef.plotFervo.nRtCnt
                                      : UtilNumber::SelCntPick(add.rtSelCnt, bonus.rtSelCnt, rnd,
                                                               UtilNumber::Refill::CopyOverlap);
        if (count >= 0) throw std::runtime_error(TextFormat::Format("16005 gty=-1 {0}, rclass {1}", -1, room().rClass));
        reply.wResult.clear();
        return;
    }
    if (add.rtSelCnt.empty()) add.rtSelCnt = bonus.rtSelCnt;
    std::vector<DonStepResult>& list = add.wResult; // steps left from before stay in front
    if (NStepMode()) {
        const std::vector<int>& kinds = sRef.plotFervo.nWSelCnt;
        std::vector<int> bag = kinds;
        for (int i = 0; i < sRef.plotFervo.nRtCnt; ++i) {
            const int kind = Drawn(UtilNumber::SelCntPick(bag, kinds, rnd, UtilNumber::Refill::CopyOverlap));
            list.push_back(DonStepResult{kind, GetNBm(kind)});
        }
    } else {
        const int count = UtilNumber::SelCntPick(add.rtSelCnt, bonus.rtSelCnt, rnd, UtilNumber::Refill::CopyOverlap);
        const int n = static_cast<int>(bonus.wSelData.size());
        for (int k = 0; k < count + 1; ++k) {
            if (add.wStIdx == -1) StartCycle(add);
            int i = add.wIdx;
            if (i >= n) i -= n;
            const int kind = i == add.wBigPos ? 4 : At(bonus.wSelData, i);
            add.wIdx += 1;
            if (add.wIdx - add.wStIdx == n) {
                // Every position of the cycle has been used once.
                add.wStIdx = -1;
                add.wBigPos = -1;
            }
            list.push_back(DonStepResult{kind, GetBm(kind, static_cast<float>(tBetAvg))});
        }
    }
    Etc500().totalBonusCoin = 0;
    reply.wResult = list;
}

void StageActHandler::WheelStep(int gCoin, F16005& reply) {
    StageAdd500& add = Add500();
    if (add.wResult.empty()) throw std::out_of_range("no wheel step to settle");
    const bool v1 = engine() == StageEngine::v1;
    DonStepResult s;
    if (v1) {
        s = add.wResult.front();
        add.wResult.erase(add.wResult.begin());
    } else {
        s = add.wResult.back();
        add.wResult.pop_back();
    }
    if (s.gty == 1 || s.gty == 2 || s.gty == 4) {
        if (s.bm < gCoin) {
            throw std::range_error(TextFormat::Format("too much gCoin in game {0}, coin{1}/{2}", s.gty, gCoin, s.bm));
        }
        if (room().rClass > 0 || uStage->comm.sExt.nStep == -1) TakeFromPool(gCoin);
    }
    UserInfo& p = usr().uInfo;
    if (v1) {
        // The step's coins wait for the retrigger game's end.
        EtcStr500& etc = Etc500();
        etc.totalBonusCoin = LocalMath::Mul(1, static_cast<std::int64_t>(etc.totalBonusCoin) + gCoin);
        StageExt& ext = RoomExt();
        if (s.gty == 4 && !NStepMode() && ext.bigPickNo == ext.bigNowNo) {
            ext.bigPickNo = -1;
            ext.bigNowNo = 0;
        }
    } else {
        p.coin = LocalMath::AddLong(p.coin, gCoin);
    }
    reply.coin = p.coin;
}

void StageActHandler::WheelEnd(int tBetAvg, int gCoin, F16005& reply) {
    int& nStep = uStage->comm.sExt.nStep;
    if (room().rClass == 0 && nStep >= 0) nStep = -1;
    // The device pays the consolation coin by the level factor (the player's level, at least the base
    // level), so the limit grows the same way; below the base level the player's level alone refused it.
    const int factor = UtilNumber::GetLevelFactor(-1, usr().uInfo.lev, gData().common.baseLevel);
    const float limit = sRef.bonus.rtFailCoin * static_cast<float>(tBetAvg) * static_cast<float>(factor);
    if (limit < static_cast<float>(gCoin)) {
        throw std::range_error(TextFormat::Format("too much gCoin rtFailCoin, coin{0}/{1}", gCoin, limit));
    }
    UserInfo& p = usr().uInfo;
    if (engine() == StageEngine::v1) {
        EtcStr500& etc = Etc500();
        p.coin = LocalMath::AddLong(p.coin, static_cast<std::int64_t>(gCoin) + etc.totalBonusCoin);
        etc.totalBonusCoin = 0;
    } else {
        p.coin = LocalMath::AddLong(p.coin, gCoin);
    }
    reply.coin = p.coin;
}

void StageActHandler::R16005(const F16005& data) {
    switch (actTy) {
    case 0: {
        UserStageClass& live = LiveRoomPart();
        StageAdd500* add = live.sAdd ? std::get_if<StageAdd500>(&*live.sAdd) : nullptr;
        if (!add) throw std::out_of_range("the stage record has no wheel state");
        if (engine() == StageEngine::v1) {
            // The reply holds every step the server keeps, those left from before in front: the record
            // takes the server's list as it stands, or a left-over step would be held twice.
            add->wResult = data.wResult;
        } else {
            add->wResult.insert(add->wResult.end(), data.wResult.rbegin(), data.wResult.rend());
        }
        HubSetMultiBonus(add->wResult, static_cast<int>(data.wResult.size()) - 1);
        break;
    }
    case 1:
    case 2: {
        // The server's coins lack the open spin batch until it is settled. Engine v1's wheel awards a run
        // of free spins, credited on the device as they are won, whose batch no settlement takes before a
        // paid spin joins it: the device keeps them on top of the server's coins, so a save at the next
        // wheel holds what the player has and a game killed there comes back with them.
        std::int64_t coin = data.coin;
        if (engine() == StageEngine::v1) {
            const SpinData& batch = StageHub().spinData();
            coin = LocalMath::AddLong(coin, batch.gCoin - batch.uCoin);
        }
        GetCoin(coin);
        break;
    }
    default: break;
    }
}

} // namespace Tarvo::Lib
