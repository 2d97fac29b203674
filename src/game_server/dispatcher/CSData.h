#pragma once
// The in-app server's own copy of one stage record: the common part and one part per room class. The
// dispatcher and the stage act handler of the running stage hold the very same copy.

#include <optional>
#include <vector>

#include "core/json/JsonFields.h"
#include "core/records/UserStageData.h"

namespace Tarvo::Lib {

struct CSData {
    static constexpr int kRoomClasses = 3;

    UserStageComm comm;
    std::vector<std::optional<UserStageClass>> rClass = std::vector<std::optional<UserStageClass>>(kRoomClasses);

    template <class S, class V>
    static void Fields(S& s, V& v) {
        v("comm", s.comm), v("rClass", s.rClass);
    }
    friend bool operator==(const CSData&, const CSData&) = default;

    // The copy of a live record: level, experience and earnings of the common part, its N-step state, and
    // per room class only the money pool, the feature state and fresh copies of the add-on and counters.
    [[nodiscard]] static CSData FromRecord(const UserStageData& record);

    // The room-class part, or nullptr when the index is outside the copy or the part is missing.
    [[nodiscard]] UserStageClass* RoomClass(int rc);
};

} // namespace Tarvo::Lib
