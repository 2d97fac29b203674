#pragma once
// What the socket act client reads and writes of the running engine-v1 stage's data hub (stages 400 and
// 500): the spin batch it settles, the jackpot-time bidding, the jackpot redistribution, the forced big
// bonus and the room panel. The hub, on a floor above, implements this on its scene component; the client
// finds it among the active objects, and where no engine-v1 stage runs it reads no stage value and
// changes none.

#include <cstdint>
#include <string>
#include <vector>

namespace Tarvo::Lib {

// One counted spin of the open batch: its hit and its win.
struct SocketSpinEntry {
    int hit = 0;
    std::int64_t coin = 0;
};

// The hub's fields that the client shares with it.
struct SocketStageFields {
    int stageClassLevel = 0;
    int bonusGameLevel = 0;
    std::int64_t wCoin = 0;
    int spinCount = 0;
    int oldSpinCount = 0;
    int noHitCount = 0;
    std::vector<SocketSpinEntry> spinData1;
    int jackpotBetCount = 0;
    // The jackpot's save-money table (the engine rule's jackpot option).
    std::vector<float> saveMoney;
    bool manipulate = false;
    bool bigbonusWin = false;
    bool shutDownWait = false;
    // Jackpot time.
    int jackpotTopChip = 0;
    std::string jackpotTopName, jackpotTopUid, jackpotTopFbId;
    bool jackpotTopChanged = false;
    int jackpotMyBet = 0;
    int jackpotRank = 0;
    std::uint64_t jackpotTimeAmount = 0;
};

class ISocketStage_v1 {
public:
    virtual ~ISocketStage_v1() = default;
    [[nodiscard]] virtual SocketStageFields& socketFields() = 0;
    [[nodiscard]] virtual float AvgTotalBet() const = 0;
    // Whether the stage has a room panel (its periodic room messages).
    [[nodiscard]] virtual bool HasSocialModule() const = 0;
    // Play stops: Es_Play leaves the stage scene state.
    virtual void ClearPlayState() = 0;
    // The multi-bonus controller's shared retrigger limit.
    virtual void SetRetriggerWinMax(int count) = 0;
};

} // namespace Tarvo::Lib
