#pragma once
// The in-app server's own copy of one stage record: the common part and one part per room class. The
// dispatcher and the stage act handler of the running stage hold the very same copy.

#include <optional>
#include <vector>

#include "core/json/JsonFields.h"
#include "core/records/user/UserStageData.h"

namespace Tarvo::Lib {

// The parts of a stage record that a copy made for a stage on entry (act 21100) shares with the live
// record: the common info, and by stage, per room class, the draw bags, add-on and counters it took from
// the record. A part neither record holds is not shared.
struct SharedStageParts {
    struct Room {
        std::optional<StageAdd> sAdd;             // stages 200 and 800: the whole add-on
        std::optional<std::vector<int>> rtSelCnt; // stage 500: its retrigger bag
        std::optional<IEtcStr> etcStr;            // stages 500, 800 and 1100
        friend bool operator==(const Room&, const Room&) = default;
    };
    int sno = 0;
    StageInfoComm sInfo;
    std::vector<Room> rooms;
    friend bool operator==(const SharedStageParts&, const SharedStageParts&) = default;
};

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

    // The parts shared with the live record of stage `shared->sno`, as they were when the two last met;
    // none for a copy that shares nothing (one read from the game data, or one made for every stage at
    // start-up and not yet entered).
    std::optional<SharedStageParts> shared;
    // Starts sharing: the copy takes the shared parts as the live record holds them.
    void ShareWith(const UserStageData& live, int sno);
    // Brings the shared parts together, as one record seen from both: a part changed in the copy since they
    // last met goes into the live record, otherwise one changed there comes into the copy.
    void MeetLive(UserStageData& live);
};

} // namespace Tarvo::Lib
