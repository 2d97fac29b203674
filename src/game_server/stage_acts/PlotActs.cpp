// The plots' picks and collects: the stage-200 result draws, the stage-700 coin and experience collects,
// the stage-800 picks and stored coins, and the stage-1100 pet count.

#include <algorithm>
#include <exception>
#include <stdexcept>
#include <variant>

#include "core/store/GlobalData.h"
#include "core/text/TextFormat.h"
#include "core/util/UtilNumber.h"
#include "game_server/dispatcher/LocalHandler.h"
#include "game_server/dispatcher/LocalMath.h"
#include "game_server/stage_acts/LocalHandler10000_v2.h"
#include "game_server/stage_acts/StageActHandler.h"

namespace Tarvo::Lib {

namespace {

template <class T>
const T& At(const std::vector<T>& v, int i) {
    return v.at(static_cast<std::size_t>(i));
}

// A drawn index that the plot will use as one: an empty bag gives none and fails the act.
int Drawn(int index) {
    if (index < 0) throw std::out_of_range("the count bag gave nothing");
    return index;
}

// The counters' first field: what act 16011 writes.
int& FirstField(EtcStr500& e) { return e.totalBonusCoin; }
int& FirstField(EtcStr800& e) { return e.aBanditCnt; }
int& FirstField(EtcStr1100& e) { return e.collectedPet; }

} // namespace

void StageActHandler::F_16002(int step, int tBetAvg) {
    try {
        StageExt& ext = RoomExt();
        const bool nStep = NStepMode();
        const int bm = nStep ? GetNBm(step) : GetBm(step, static_cast<float>(tBetAvg));
        ext.bm = bm;
        const std::vector<int>& row = At(nStep ? sRef.plotFervo.nWinSelTable : sRef.bonus.winSelTable, step);
        UserStageClass& part = RoomPart();
        const bool v2 = engine() == StageEngine::v2;
        if (!part.sAdd && v2) part.sAdd = StageAdd200{};
        StageAdd200* add = part.sAdd ? std::get_if<StageAdd200>(&*part.sAdd) : nullptr;
        if (!add) throw std::out_of_range("the room has no result bag");
        std::vector<int>& bag = add->winSelCnt;
        if (v2 && bag.empty()) {
            bag = row;
            if (bag.empty()) {
                // A row without entries: the bag takes the N-step row, and the live bag the copy's count
                // at the room class's place on the way.
                const std::vector<int>& fervo = At(sRef.plotFervo.nWinSelTable, step);
                bag.assign(fervo.size(), 0);
                UserStageClass& live = LiveRoomPart();
                StageAdd200* liveAdd = live.sAdd ? std::get_if<StageAdd200>(&*live.sAdd) : nullptr;
                if (!liveAdd) throw std::out_of_range("the stage record has no result bag");
                const auto rc = static_cast<std::size_t>(room().rClass);
                liveAdd->winSelCnt.at(rc) = bag.at(rc);
                bag = fervo;
            }
        }
        if (ext.step != step) {
            // A new step starts its bag afresh from the step's row.
            ext.step = step;
            std::copy_n(row.begin(), std::min(row.size(), bag.size()), bag.begin());
        }
        F16002 reply;
        reply.bm = bm;
        for (int i = 0; i < 2; ++i) {
            reply.result.push_back(
                Drawn(UtilNumber::SelCntPick(bag, row, &gData().rnd, UtilNumber::Refill::CopyOverlap)));
        }
        msg.result = true;
        msg.data = std::move(reply);
    } catch (const std::exception&) {
        Fail(TextFormat::Format("baseball result select fail. sno {0}, rclass {1}, bclass {2}", MsgSno(), MsgRClass(),
                                MsgBClass()));
    }
}

void StageActHandler::R16002(const F16002& data) {
    LiveRoomExt().bm = data.bm;
    HubSetWinTable(data.result);
}

void StageActHandler::F_16008(int ty, int val, int val2) {
    try {
        const bool v2 = engine() == StageEngine::v2;
        UserInfo& p = usr().uInfo;
        F16008 reply;
        reply.pickNo = -1;
        if (ty == 0) {
            UserStageClass& part = RoomPart();
            if (!part.sAdd && v2) part.sAdd = StageAdd800{};
            StageAdd800* add = part.sAdd ? std::get_if<StageAdd800>(&*part.sAdd) : nullptr;
            if (!add) throw std::out_of_range("the room has no pick bag");
            const std::vector<int>* refill = &sRef.bonus.aSelCnt;
            if (NStepMode()) {
                if (!sRef.plotFervo.nBonus) throw std::out_of_range("no N-step pick counts");
                refill = &sRef.plotFervo.nBonus->aSelCnt;
            }
            if (v2 && add->aSelCnt.empty()) add->aSelCnt.assign(sRef.bonus.aSelCnt.size(), 0);
            reply.pickNo = UtilNumber::SelCntPick(add->aSelCnt, *refill, &gData().rnd, UtilNumber::Refill::CopyOverlap);
        } else if (ty >= 1 && ty <= 3) {
            StageExt& ext = RoomExt();
            EtcStr800* etc = ext.etcStr ? std::get_if<EtcStr800>(&*ext.etcStr) : nullptr;
            if (!etc) throw std::out_of_range("the room has no stage-800 counters");
            if (ty == 1) {
                etc->aBanditCnt = val;
            } else if (ty == 2) {
                // The second game's coins are kept level-free until they are paid.
                if (v2) {
                    // The device's word for one game's gold, no more than that game's pool can give.
                    if (val < 0 || val > SecondPoolBm()) throw std::range_error("gold above the second pool");
                    // No lamp left lit: the game's own settlement paid the kept gold out with this game's.
                    etc->kGCoin = val2 == 0 ? 0 : LocalMath::AddLong(etc->kGCoin, BmToTbm(val));
                    etc->kSesame = val2;
                    ext.bm = 0;
                } else {
                    if (ext.bm < val) throw std::range_error("win above the bonus money");
                    TbmDecrease(room().rClass, val);
                    etc->kGCoin = LocalMath::AddLong(etc->kGCoin, BmToTbm(val));
                    etc->kSesame = val2;
                }
            } else {
                p.coin = LocalMath::AddLong(p.coin, TbmToBm(etc->kGCoin));
                etc->kGCoin = 0;
                etc->kSesame = 0;
            }
        }
        reply.coin = p.coin;
        msg.result = true;
        msg.data = reply;
    } catch (const std::exception&) {
        Fail(TextFormat::Format("ali baba act fail. type {0}, rclass {1}, bclass {2}", ty, MsgRClass(), MsgBClass()));
    }
}

std::int64_t StageActHandler::SecondPoolBm() {
    const int rc = room().rClass;
    std::int64_t pool = 0;
    if (const auto& first = sRef.bonus.tbm2First; rc >= 0 && static_cast<std::size_t>(rc) < first.size())
        pool = first[static_cast<std::size_t>(rc)];
    const std::int64_t own = CopyPool(rc).tbm2;
    if (own != StageInfo::kUnsetPool) pool = std::max(pool, own);
    return TbmToBm(std::max<std::int64_t>(pool, 0));
}

void StageActHandler::F_16011(int val) {
    // No message of its own: a room without counters is reported by the dispatch alone.
    std::optional<IEtcStr>& etc = RoomExt().etcStr;
    if (!etc) throw std::out_of_range("the room has no counters");
    std::visit([val](auto& e) { FirstField(e) = val; }, *etc);
    msg.result = true;
}

void LocalHandler10000_v2::F_16007(int ty, float tBetAvg, int val) {
    try {
        UserInfo& p = usr().uInfo;
        if (ty == 0) {
            const std::int64_t limit = LocalMath::RoundToLong(static_cast<float>(sRef.plot.maxDiaCoin) * tBetAvg *
                                                              static_cast<float>(p.lev));
            if (val > limit) throw std::range_error("coins above the collect limit");
            p.coin = LocalMath::AddLong(p.coin, val);
        } else if (ty == 1) {
            // The table's experience for the room class, whatever the plot says it added.
            p.exp = LocalMath::AddLong(p.exp, At(sRef.plot.lineExpReward, room().rClass));
        }
        msg.result = true;
        msg.data = F16007{p.coin, p.exp};
    } catch (const std::exception&) {
        Fail(TextFormat::Format("bingo action fail. type {0}, rclass {1}, bclass {2}, val {3}", ty, MsgRClass(),
                                MsgBClass(), val));
    }
}

} // namespace Tarvo::Lib
