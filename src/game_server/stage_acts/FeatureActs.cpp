// The free-spin and bonus total, the plot coin awards and the acts of the bonus-game money pool: a bonus
// start asks for its step's money (or the big bonus's, with whether the big bonus comes), and the bonus
// game's end checks its win against that money and takes it out of the pool.

#include <algorithm>
#include <cmath>
#include <exception>
#include <stdexcept>
#include <variant>

#include "core/events/EventBag.h"
#include "core/settings/CommonSetting.h"
#include "core/store/GlobalData.h"
#include "core/text/TextFormat.h"
#include "core/util/UtilNumber.h"
#include "engine/base/Log.h"
#include "game_server/dispatcher/LocalActFailure.h"
#include "game_server/dispatcher/LocalHandler.h"
#include "game_server/dispatcher/LocalMath.h"
#include "game_server/stage_acts/LocalHandler10000_v2.h"
#include "game_server/stage_acts/StageActHandler.h"

namespace Tarvo::Lib {

void StageActHandler::F_11100(std::int64_t gCoin, std::int64_t bEarn) {
    try {
        if (!uStage) throw std::runtime_error("no stage copy");
        StageInfoComm& c = uStage->comm.sInfo;
        c.bEarn = LocalMath::AddLong(c.bEarn, bEarn);
        c.wEarn = LocalMath::AddLong(c.wEarn, gCoin);
        UserInfo& p = usr().uInfo;
        p.coin = LocalMath::AddLong(p.coin, gCoin);
        msg.result = true;
        msg.data = NetCoinReward{p.coin};
    } catch (const std::exception&) {
        const int bp = mainhandler ? usr().uInfo.boPoint : 0;
        Fail(TextFormat::Format("11100 failed. sno {0}, rclass {1}, bclass {2}, bp {3}", MsgSno(), MsgRClass(),
                                MsgBClass(), bp));
    }
}

void StageActHandler::F_15000(int tBetAvg) {
    try {
        StageExt& ext = RoomExt();
        int bm = 0;
        int success = 0;
        const int top = static_cast<int>(StageHub().payRate().size()) - 1;
        if (!NStepMode()) {
            bm = GetBm(top, static_cast<float>(tBetAvg));
            const std::vector<int>& initial = sRef.bonus.bigSelCnt;
            if (!ext.bigSelCnt) ext.bigSelCnt = std::vector<int>(initial.size(), 0);
            const int before = ext.bigPickNo;
            const bool drew = ext.bigPickNo == -1;
            if (drew) {
                ext.bigPickNo = UtilNumber::SelCntPick(*ext.bigSelCnt, initial, &gData().rnd,
                                                       UtilNumber::Refill::CopyOverlap);
            }
            if (engine() == StageEngine::v2) {
                success = ext.bigNowNo >= ext.bigPickNo ? 1 : 0;
            } else if (drew) {
                success = 1; // the call that draws the pick brings the big bonus
            } else if (ext.bigNowNo < before) {
                ext.bigNowNo += 1;
            } else {
                success = 1;
            }
        } else {
            bm = GetNBm(top);
            success = 1;
        }
        ext.bm = bm;
        msg.result = true;
        msg.data = F15000{bm, success};
    } catch (const std::exception&) {
        Fail(TextFormat::Format("big bonus select fail. sno {0}, rclass {1}, bclass {2}", MsgSno(), MsgRClass(),
                                MsgBClass()));
    }
}

void StageActHandler::F_15100(int gCoin) {
    try {
        StageExt& ext = RoomExt();
        if (ext.bm < gCoin) throw std::range_error("win above the bonus money");
        if (!NStepMode()) {
            TakeFromPool(gCoin);
            if (ext.bigPickNo == ext.bigNowNo) {
                ext.bigPickNo = -1; // the next big bonus select draws again
                ext.bigNowNo = 0;
            } else if (engine() == StageEngine::v2) {
                ext.bigNowNo += 1;
            }
        } else {
            uStage->comm.sExt.nStep = -1;
        }
        UserInfo& p = usr().uInfo;
        if (engine() == StageEngine::v2) {
            p.coin = LocalMath::AddLong(p.coin, gCoin);
            msg.data = NetCoinReward{p.coin};
        } else {
            msg.data = NetCoinReward{LocalMath::AddLong(p.coin, gCoin)};
        }
        msg.result = true;
    } catch (const std::exception&) {
        const char* text = engine() == StageEngine::v2 ? "big bonus receive fail. sno {0}, rclass {1}, bclass {2}"
                                                       : "bonus receive fail. sno {0}, rclass {1}, bclass {2}";
        Fail(TextFormat::Format(text, MsgSno(), MsgRClass(), MsgBClass()));
    }
}

void StageActHandler::F_15200(int step, int tBetAvg) {
    try {
        StageExt& ext = RoomExt();
        ext.step = step; // kept when the act then fails
        const int bm = NStepMode() ? GetNBm(step) : GetBm(step, static_cast<float>(tBetAvg));
        ext.bm = bm;
        msg.result = true;
        msg.data = F15200{bm};
    } catch (const std::exception&) {
        Fail(TextFormat::Format("bonus select fail. sno {0}, rclass {1}, bclass {2}", MsgSno(), MsgRClass(),
                                MsgBClass()));
    }
}

void StageActHandler::F_15300(int gCoin) {
    try {
        StageExt& ext = RoomExt();
        UserInfo& p = usr().uInfo;
        const bool nStep = NStepMode();
        if (engine() == StageEngine::v2) {
            const std::vector<int>& multiples = sRef.bonus.selMultiple;
            const int m = multiples.empty() ? 1 : UtilNumber::FindMinMax(multiples).max;
            if (!nStep) {
                std::int64_t limit = static_cast<std::int64_t>(m) * ext.bm;
                // Stage 800's lamps: the game that lights the last pays the gold the earlier ones kept
                // (stored here as they closed) with its own, which its pool bounds.
                const EtcStr800* etc = ext.etcStr ? std::get_if<EtcStr800>(&*ext.etcStr) : nullptr;
                if (etc && etc->kSesame > 0)
                    limit = std::max(limit, LocalMath::AddLong(TbmToBm(etc->kGCoin), SecondPoolBm()));
                if (limit < gCoin) {
                    throw std::range_error(TextFormat::Format("too much gCoin {0}/{1}", gCoin, ext.bm));
                }
                TakeFromPool(gCoin);
            } else {
                // The N-step pool of the step, from the tuning, bounds the win: the amount is the device's word.
                const int nBm = GetNBm(ext.step);
                if (static_cast<std::int64_t>(m) * nBm < gCoin) {
                    throw std::range_error(TextFormat::Format("too much gCoin {0}/{1}", gCoin, nBm));
                }
            }
            p.coin = LocalMath::AddLong(p.coin, gCoin);
            msg.data = NetCoinReward{p.coin};
        } else {
            if (!nStep) {
                if (ext.bm < gCoin) throw std::range_error(TextFormat::Format("too much gCoin {0}/{1}", gCoin, ext.bm));
                TakeFromPool(gCoin);
            }
            msg.data = NetCoinReward{LocalMath::AddLong(p.coin, gCoin)};
        }
        msg.result = true;
    } catch (const std::exception& e) {
        if (engine() == StageEngine::v1) {
            Fail(
                TextFormat::Format("bonus getcoin fail. gcoin {0}, sno {1}, rClass {2}", gCoin, MsgSno(), MsgRClass()));
        }
        Fail(TextFormat::Format("bonus getcoin fail. gcoin {0}, sno {1}, rClass {2}, msg {3}", gCoin, MsgSno(),
                                MsgRClass(), e.what()));
    }
}

void StageActHandler::R15000(const F15000& data) {
    LiveRoomExt().bm = data.bm;
    StageHub().MarkBigBonus(data.success == 1);
}

void StageActHandler::R15200(const F15200& data) { LiveRoomExt().bm = data.bm; }

StageExt& StageActHandler::LiveRoomExt() const {
    UserStageClass& part = LiveRoomPart();
    if (!part.sExt) throw std::out_of_range("the stage record's room class has no feature state");
    return *part.sExt;
}

void LocalHandler10000_v2::F_11500(int ty, std::int64_t gCoin, float tBetAvg) {
    if (ty != 0 && ty != 201 && ty != 202 && ty != 300 && ty != 1500) return; // no award of that kind
    try {
        if (ty == 300) {
            GlobalData& gd = gData();
            const int factor = UtilNumber::GetLevelFactor(-1, gd.usr.uInfo.lev, gd.common.baseLevel);
            const std::vector<int>& rewards = sRef.plot.guestReward;
            if (rewards.empty()) throw std::out_of_range("no guest rewards");
            const int largest = UtilNumber::FindMinMax(rewards).max;
            const int limit = LocalMath::Mul(largest, factor);
            if (gCoin > limit) {
                const std::string text = TextFormat::Format("11500/300 too big coin {0}/({1} * {2} = {3})", gCoin,
                                                            largest, factor, limit);
                engine::Log::Warning(text);
                throw LocalActFailure(text);
            }
        } else if (ty == 201 || ty == 202) {
            // A lost or drawn ball game pays its consolation rate of the average bet at the player's level
            // factor, worked out as the stage works it out; more than that is not the game's to pay.
            GlobalData& gd = gData();
            const int factor = UtilNumber::GetLevelFactor(-1, gd.usr.uInfo.lev, gd.common.baseLevel);
            const float rate = ty == 201 ? sRef.plot.loseRate : sRef.plot.drawRate;
            const float most = rate * tBetAvg * static_cast<float>(factor);
            const std::int64_t limit = std::isfinite(most) && most > 0 ? static_cast<std::int64_t>(most) : 0;
            if (gCoin > limit) {
                const std::string text = TextFormat::Format("11500/{0} too big coin {1}/({2} * {3} * {4} = {5})", ty,
                                                            gCoin, rate, tBetAvg, factor, limit);
                engine::Log::Warning(text);
                throw LocalActFailure(text);
            }
        }
        UserInfo& p = usr().uInfo;
        p.coin = LocalMath::AddLong(p.coin, gCoin);
        msg.result = true;
        msg.data = NetCoinReward{p.coin};
    } catch (const std::exception&) {
        const std::string text = TextFormat::Format("11500 fail. ty {0} gCoin {1}, tBetAvg {2}", ty, gCoin, tBetAvg);
        engine::Log::Warning(text);
        // The reports get it through the reply; the handler's last failure stays as it was.
        msg.result = false;
        msg.data = text;
        throw LocalActFailure(text);
    }
}

void LocalHandler10000_v2::F_16003(int step, float tBetAvg) {
    StageExt& ext = RoomExt();
    ext.step = step;
    // Outside the act's own message: a step past the multipliers is reported with none.
    const int m = sRef.bonus.selMultiple.at(static_cast<std::size_t>(step));
    try {
        const int bm = LocalMath::Mul(m, NStepMode() ? GetNBm(step) : GetBm(step, tBetAvg));
        ext.bm = bm;
        msg.result = true;
        msg.data = F15200{bm};
    } catch (const std::exception&) {
        Fail(TextFormat::Format("burger bonus select fail. sno {0}, rclass {1}, bclass {2}", MsgSno(), MsgRClass(),
                                MsgBClass()));
    }
}

} // namespace Tarvo::Lib
