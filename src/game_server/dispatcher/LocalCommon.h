#pragma once
// What the stage act handlers share: the dispatcher's player copy (the same record, never a further
// copy), the global store, the handler's one reusable reply and its failure path.

#include <string>
#include <vector>

#include "engine/object/Ref.h"
#include "game_server/records/NetReturn.h"
#include "game_server/records/RoomRecords.h"

namespace engine {
class SysRandom;
}

namespace Tarvo::Lib {

class GlobalData;
class LocalHandler;
class User;

// A whole bag drawn without replacement: every index i of row `step` of `table` exactly table[step][i]
// times, in the order drawn from `rnd`; an all-zero row gives nothing. A step outside the table throws.
[[nodiscard]] std::vector<int> DrawWholeBag(const std::vector<std::vector<int>>& table, int step,
                                            engine::SysRandom& rnd);

class LocalCommon {
public:
    LocalCommon() = default;
    virtual ~LocalCommon() = default;
    LocalCommon(const LocalCommon&) = delete;
    LocalCommon& operator=(const LocalCommon&) = delete;

    std::string errStr; // the message of the last failed act
    NetReturn msg;

    // A room with the player alone: the copy's uid, channel 0, its portrait and name.
    [[nodiscard]] RoomData GetRoomData() const;
    // VIP experience: always adds, then lowers the level to the top one (VIP table entries + 1).
    void AddVExp(int& vLev, int& vExp, int addvexp, int vNext) const;

protected:
    // The dispatcher's player copy and the store; both throw when their owner is gone, which fails the act.
    [[nodiscard]] User& usr() const;
    [[nodiscard]] GlobalData& gData() const;
    // Marks the reply failed with `message` (kept in errStr too) and leaves the act.
    [[noreturn]] void Fail(const std::string& message);

    engine::Ref<LocalHandler> mainhandler;
};

} // namespace Tarvo::Lib
