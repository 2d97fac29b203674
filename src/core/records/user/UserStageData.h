#pragma once
// The player's record of one stage: the part common to all room classes (stage level and experience), one
// part per room class (money pools, bag selections, feature state, the stage's add-on and its saved scene
// state) and device-side parts. Stored under the stage number ("100", "1500", ...) compact with nulls left
// out, the list of stored stage numbers under "userstages"; uploads send `comm` and one `rClass` entry.

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/json/RecordJson.h"
#include "core/records/analytics/AnalyticsData.h"
#include "core/records/stage/StageAdd.h"

namespace platform {
class Preferences;
}

namespace Tarvo::Lib {

struct StageInfoComm {
    int lev = 1;
    std::int64_t exp = 0;
    std::int64_t nExp = 0; // stage experience of the next stage level
    std::int64_t bEarn = 0;
    std::int64_t wEarn = 0;
    int umb = -1;
    std::vector<int> forceUmb = std::vector<int>(3, 0); // big-win step bag

    template <class S, class V>
    static void Fields(S& s, V& v) {
        v("lev", s.lev), v("exp", s.exp), v("nExp", s.nExp), v("bEarn", s.bEarn), v("wEarn", s.wEarn);
        v("umb", s.umb), v("forceUmb", s.forceUmb);
    }
    friend bool operator==(const StageInfoComm&, const StageInfoComm&) = default;

    // Level and experience values only (not `umb`, not `forceUmb`): the in-app server merges server copies.
    void CopyTo(StageInfoComm& target) const;
};

struct StageExtComm {
    int spend = 0;
    int nStep = 0;

    template <class S, class V>
    static void Fields(S& s, V& v) {
        v("spend", s.spend), v("nStep", s.nStep);
    }
    friend bool operator==(const StageExtComm&, const StageExtComm&) = default;
};

struct UserStageComm {
    std::int64_t ver = 0;
    StageInfoComm sInfo;
    StageExtComm sExt;

    template <class S, class V>
    static void Fields(S& s, V& v) {
        v("ver", s.ver), v("sInfo", s.sInfo), v("sExt", s.sExt);
    }
    friend bool operator==(const UserStageComm&, const UserStageComm&) = default;
};

struct StageInfo {
    // A money pool at the lowest long is not set yet; the stage tuning's first value replaces it.
    static constexpr std::int64_t kUnsetPool = std::numeric_limits<std::int64_t>::min();

    std::int64_t tbm = kUnsetPool;
    std::int64_t tbm2 = kUnsetPool;
    std::int64_t jptbm = 0;
    int boStamp = 0;
    std::string boItem = "st";
    int useBagFirst = 0, useBagUp = 0, useBagDown = 0, tUseBagFirst = 0, tUseBagUp = 0, tUseBagDown = 0;
    std::optional<std::vector<int>> selCntFirst, selCntUp, selCntDown; // pick bags of the generation tables

    template <class S, class V>
    static void Fields(S& s, V& v) {
        v("tbm", s.tbm), v("tbm2", s.tbm2), v("jptbm", s.jptbm), v("boStamp", s.boStamp), v("boItem", s.boItem);
        v("useBagFirst", s.useBagFirst), v("useBagUp", s.useBagUp), v("useBagDown", s.useBagDown);
        v("tUseBagFirst", s.tUseBagFirst), v("tUseBagUp", s.tUseBagUp), v("tUseBagDown", s.tUseBagDown);
        v("selCntFirst", s.selCntFirst), v("selCntUp", s.selCntUp), v("selCntDown", s.selCntDown);
    }
    friend bool operator==(const StageInfo&, const StageInfo&) = default;

    // The pools and fresh copies of the pick bags that are present.
    void CopyTo(StageInfo& target) const;
};

struct StageExt {
    int bm = 0; // bonus money of the room class
    int step = 0;
    std::optional<std::vector<int>> bigSelCnt;
    int bigPickNo = -1;
    int bigNowNo = 0;
    std::optional<IEtcStr> etcStr;

    template <class S, class V>
    static void Fields(S& s, V& v) {
        v("bm", s.bm), v("step", s.step), v("bigSelCnt", s.bigSelCnt), v("bigPickNo", s.bigPickNo);
        v("bigNowNo", s.bigNowNo), v("etcStr", s.etcStr);
    }
    friend bool operator==(const StageExt&, const StageExt&) = default;
};

struct UserStageClass {
    std::int64_t ver = 0;
    StageInfo sInfo;
    std::optional<StageExt> sExt;
    std::optional<StageAdd> sAdd;
    std::optional<std::string> sState; // saved stage scene state, a JSON text of the stage data hub

    template <class S, class V>
    static void Fields(S& s, V& v) {
        v("ver", s.ver), v("sInfo", s.sInfo), v("sExt", s.sExt), v("sAdd", s.sAdd), v("sState", s.sState);
    }
    friend bool operator==(const UserStageClass&, const UserStageClass&) = default;
};

struct StageLoc {
    std::int64_t lastBetShowDay = 0;
    int betNoShowDay = 0;

    template <class S, class V>
    static void Fields(S& s, V& v) {
        v("lastBetShowDay", s.lastBetShowDay), v("betNoShowDay", s.betNoShowDay);
    }
    friend bool operator==(const StageLoc&, const StageLoc&) = default;
};

struct StageLocClass {
    std::optional<std::vector<int>> spinCnt; // per bet level
    std::optional<std::string> currentState;
    AnalyticsData analyticsData;

    template <class S, class V>
    static void Fields(S& s, V& v) {
        v("spinCnt", s.spinCnt), v("currentState", s.currentState), v("analyticsData", s.analyticsData);
    }
    friend bool operator==(const StageLocClass&, const StageLocClass&) = default;
};

class UserStageData {
public:
    // Room classes a record has room for from the start; a game data document may name more, and the record
    // then grows to hold them.
    static constexpr int kDefaultRoomClasses = 3;
    static constexpr const char* kStageListKey = "userstages";

    int sNo = 0;
    int uid = 0;
    UserStageComm comm;
    std::vector<std::optional<UserStageClass>> rClass = std::vector<std::optional<UserStageClass>>(
        kDefaultRoomClasses); // index = room class
    std::optional<StageLoc> sLoc;
    std::optional<std::vector<std::optional<StageLocClass>>> sLocClass; // per room class, made when played

    template <class S, class V>
    static void Fields(S& s, V& v) {
        v("sNo", s.sNo), v("uid", s.uid), v("comm", s.comm), v("rClass", s.rClass), v("sLoc", s.sLoc);
        v("sLocClass", s.sLocClass);
    }
    friend bool operator==(const UserStageData&, const UserStageData&) = default;

    // A fresh record with its per-stage defaults: the next stage experience twice the stage list's, one
    // room-class part per room class of the game data (unset pools, no big pick, the stage's add-on and
    // counters; step -1 for stage 400) and empty device-side slots per bet table entry.
    [[nodiscard]] static UserStageData NewRecord(int sno, int uid, std::int64_t sNextExp, int roomClassCount,
                                                 int betRateCount);

    // The room-class part, or nullptr when the index is outside the record or the part is not made yet.
    [[nodiscard]] UserStageClass* RoomClass(int rc);
    [[nodiscard]] const UserStageClass* RoomClass(int rc) const;

    [[nodiscard]] nlohmann::ordered_json ToJson(JsonNulls nulls) const { return RecordToJson(*this, nulls); }
    [[nodiscard]] static engine::Result<UserStageData> FromJson(const nlohmann::ordered_json& j) {
        return RecordFromJson<UserStageData>(j);
    }

    // The stage number in decimal.
    [[nodiscard]] static std::string PrefsKey(int sno) { return std::to_string(sno); }

    // Writes the record under PrefsKey(sno), compact with nulls left out; the caller calls Save on the
    // preferences.
    void Store(int sno, platform::Preferences& prefs) const;
    void Store(int sno) const;
    // Writes the JSON array of the stored stage numbers under "userstages", in the order given.
    static void StoreStageList(const std::vector<int>& stageNumbers, platform::Preferences& prefs);
    static void StoreStageList(const std::vector<int>& stageNumbers);

    // Every record named in "userstages", in the list's order, keyed by the listed number. A listed number
    // without text is passed over; a record that is not readable is reported and passed over, so one damaged
    // record never stops the others from loading.
    [[nodiscard]] static std::vector<std::pair<int, UserStageData>> RestoreAll(platform::Preferences& prefs);
    [[nodiscard]] static std::vector<std::pair<int, UserStageData>> RestoreAll();
};

} // namespace Tarvo::Lib
