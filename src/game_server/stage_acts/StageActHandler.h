#pragma once
// What the stage act handlers of both engines share: the handler copy of the stage, the tuning, the room,
// the pool units, room in and out, the spin batch, the level-ups, boost spins and the bet class, and the
// feature acts (free-spin total, bonus pool, plots, value set, jackpot and wheel steps) whose rules the two
// engines hold in common or tell apart by a few lines. Each engine's handler reads the acts' arguments
// from its own data hub and applies the replies to it.
//
// The room class has one source once the room exists: rInfo.rClass. Before that (the tuning's pool seed)
// it is the room class the room will be made with, the player's last room class.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/records/reward/RewardData.h"
#include "core/records/stage/StageRef.h"
#include "game_server/dispatcher/CSData.h"
#include "game_server/dispatcher/ILocalHandler10000.h"
#include "game_server/dispatcher/LocalCommon.h"
#include "game_server/records/RoomRecords.h"
#include "game_server/records/StageActRecords.h"
#include "game_server/stage_acts/IStageSceneData.h"

namespace Tarvo::Lib {

class UserStageData;

enum class StageEngine { v1, v2 };

// An act's own request fields, given together with the act by whoever asks for it.
struct StageActArgs {
    int ty = 0;
    int stepA = 0;
    int stepB = 0;
};

class StageActHandler : public LocalCommon, public ILocalHandler10000 {
public:
    // The boost detail analytics line (its argument the line's kind): to the store's game log, or to a
    // hook put here in its place.
    std::function<void(int)> SendBoDetail;
    void BoDetail(int stepchange);

    std::shared_ptr<CSData> uStage;
    StageRef sRef;
    std::optional<RoomInfo> rInfo;

    [[nodiscard]] StageEngine engine() const { return engine_; }

    // Takes the in-app server's player copy and stage copy and reads the stage tuning.
    void Init(LocalHandler& handler) override;
    void F_11200() override;
    void R11200() override;
    void SetExpRate() override;
    void SetNewstep() {}

    // Room in and out, the spin batch and the level, boost and bet-class acts, as Send runs them.
    void F_10000(int sNo, int rClass, int bClass);
    void R10000(const F10000& data);
    void F_10200();
    void F_11000(int uCoin, std::int64_t gCoin, std::int64_t bEarn, int spinCnt);
    void R11000(const SpinResult& data);
    void F_11400();
    void R11400(const F11400& data);
    void F_11600();
    void R11600(const F11600& data);
    void F_11800(int bClass);
    void R11800(const F11800& data);

    // Settles one stage act with the store's request fields (ty, stepA, stepB).
    void Send(int actid) override;
    // Settles `actid` at once with the fields given instead of the store's request fields, which a later
    // raise or another act may have changed by then. The only way to reach the player value set (14000).
    void SendWith(int actid, const StageActArgs& args) { Dispatch(actid, args, true); }

    // The stage money pools, in pool units worth tbm x level / 10 coins (level: the player copy's).
    [[nodiscard]] virtual int GetBm(int step, float tBetAvg) = 0;
    [[nodiscard]] virtual std::vector<std::int64_t> GetRedist(int tBetAvg) = 0;
    [[nodiscard]] virtual int GetBigAppear() const = 0;
    [[nodiscard]] int GetNBm(int step) const;
    [[nodiscard]] std::int64_t TbmToBm(std::int64_t tbm) const;
    [[nodiscard]] std::int64_t BmToTbm(std::int64_t bm) const;
    // Takes a payout of `bm` coins out of the room's pool; a pool that would wrap (one never set, at the
    // lowest long) fails the act with the pool untouched.
    void TakeFromPool(std::int64_t bm);
    // The same out of the pool of room class `rclass`; a missing room class fails the act.
    void TbmDecrease(int rclass, std::int64_t gCoin);
    // The most one game of the room's second pool can win: the whole pool at the player's level, the
    // pool the tuning starts the room class with or the room's own when that is more (stage 800's sacks).
    [[nodiscard]] std::int64_t SecondPoolBm();

    // The room acts that no stage sends: the player's room with the player entering it, and the room
    // alone.
    void F_10100();
    void F_10300();

    // The feature acts as the dispatch runs them; each leaves its reply in `msg` or fails it.
    void F_11100(std::int64_t gCoin, std::int64_t bEarn);
    void F_14000(int ty, int val);
    void F_15000(int tBetAvg);
    void F_15100(int gCoin);
    void F_15200(int step, int tBetAvg);
    void F_15300(int gCoin);
    void F_16002(int step, int tBetAvg);
    void F_16004(int ty, int step, int tBetAvg);
    void F_16005(int ty, int tBetAvg, int gCoin);
    void F_16008(int ty, int val, int val2);
    void F_16011(int val);

    // The result handlers that write only the live player and stage record.
    void R14000(const F14000& data);
    void R15000(const F15000& data);
    void R15200(const F15200& data);
    void R16002(const F16002& data);
    void R16005(const F16005& data);
    // Each room notice of the reply joins the store's received notices.
    void R10800(const F10800& data);
    // The live player's coins become `coin` when they differ.
    virtual void GetCoin(std::int64_t coin);
    // The live player's chips, boost spins, level and experience become the values given when they differ.
    void GetChip(int chip);
    void GetBoost(int cnt);
    void GetExp(int lev, std::int64_t exp);
    // Adds experience to the live player, levelling up at most once; nothing for less than 1.
    void GetExp(std::int64_t exp);
    // Pays one reward to the live player by its kind: 0 coins, 1 experience, 3 chips, 4 boost spins;
    // other kinds pay nothing.
    void GetReward(const RewardData& reward);
    // Row `step` of `table` drawn as a whole bag without replacement from the store's generator.
    [[nodiscard]] std::vector<int> GetResult(const std::vector<std::vector<int>>& table, int step) const;

protected:
    // Settles one act with its request fields; `asked` says they came with the act (SendWith).
    virtual void Dispatch(int actid, const StageActArgs& args, bool asked) = 0;
    explicit StageActHandler(StageEngine engine) : engine_(engine) {}

    // The acts both engines dispatch alike: settled into `msg`, or not answered (an empty batch).
    enum class RoomAct { none, settled, unanswered };
    [[nodiscard]] RoomAct SettleRoomAct(int actid);
    // Applies the reply of one of those acts; false when `act` is none of them.
    [[nodiscard]] bool ApplyRoomAct(int act);
    // Stage 500's wheel retrigger counts of room class `rc` back to the tuning's; other stages: nothing.
    void ResetRetriggerCounts(int rc);
    // The hub's part both engines share, and this engine's bet class at a bet-class change.
    [[nodiscard]] virtual IStageSceneData& StageHub() const = 0;
    virtual void HubSetBetLevel(int level) = 0;

    [[nodiscard]] RoomInfo& room();
    [[nodiscard]] UserStageData& LiveStage() const;
    // The copy's pool of a room class, refreshed from the live record where the acts say so.
    [[nodiscard]] StageInfo& CopyPool(int rc);
    void RefreshPool(int rc);
    // The handler copy's part of the room and its feature state; missing ones throw.
    [[nodiscard]] UserStageClass& RoomPart();
    [[nodiscard]] StageExt& RoomExt();
    // Room class 0 while the copy's N-step position is 0 or more.
    [[nodiscard]] bool NStepMode();
    // The live record's part of the room; missing throws.
    [[nodiscard]] UserStageClass& LiveRoomPart() const;
    [[nodiscard]] StageExt& LiveRoomExt() const;
    // Stage number, room class and bet class for a failure message, -1 before room in.
    [[nodiscard]] int MsgSno() const { return rInfo ? rInfo->sNo : -1; }
    [[nodiscard]] int MsgRClass() const { return rInfo ? rInfo->rClass : -1; }
    [[nodiscard]] int MsgBClass() const { return rInfo ? rInfo->bClass : -1; }
    // bigAppear moved by a draw within appearPer x bigAppear either way, from a generator seeded by the
    // clock's millisecond; the shared draws elsewhere are untouched.
    [[nodiscard]] int BigAppearDraw() const;
    // The hubs' own parts of the result handlers.
    virtual void HubSetWinTable(const std::vector<int>& result) = 0;
    // The multi-bonus controller's steps to play and its retrigger maximum.
    virtual void HubSetMultiBonus(const std::vector<DonStepResult>& results, int retriggerWinMax) = 0;

    // The kind the act being settled was asked with; the result handlers go by it.
    int actTy = 0;

private:
    // The tuning of "plot", "plotFervo" and "bonus" of the stage info document, and its common info.
    void ReadTuning();
    // Each fills the reply and says whether the kind has one.
    [[nodiscard]] bool Jackpot_v1(int ty, int step, int tBetAvg, F16004& reply);
    [[nodiscard]] bool Jackpot_v2(int ty, int step, int tBetAvg, F16004& reply);
    void WheelDraw(int tBetAvg, F16005& reply);
    void WheelStep(int gCoin, F16005& reply);
    void WheelEnd(int tBetAvg, int gCoin, F16005& reply);
    // Starts a wheel cycle at a position drawn from the clock's millisecond, with its big position.
    void StartCycle(StageAdd500& add);
    [[nodiscard]] std::int64_t JackpotPay(int g);
    // Draws the next big grade into the copy's room step.
    void DrawNextBig(std::vector<int>& bag);
    [[nodiscard]] StageAdd500& Add500();
    [[nodiscard]] EtcStr500& Etc500();

    const StageEngine engine_;
};

} // namespace Tarvo::Lib
