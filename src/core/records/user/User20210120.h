#pragma once
// The older player record form, still sent by servers and stored by app versions of that time: the same
// as User without `appver`, and with the mission maps `miSet` and `miGet` as arrays by slot index. It is
// only read, and converted at once with ConvertNew.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/records/user/User.h"

namespace Tarvo::Lib {

struct UserExt20210120 {
    std::string name;
    std::optional<std::string> sPack;
    std::int64_t dwDay = 0;
    RecordMap<std::string, int> ownItem;
    int vLev = 1;
    int vExp = 0;
    int vNExp = 0;
    std::vector<int> sNoBuy;
    std::int64_t collectStTi = 0;
    int collectCnt = 0;
    int portrait = 0;
    std::int64_t vCoinDay = 0;
    std::int64_t vChipDay = 0;
    std::int64_t miDay = 0;
    std::optional<std::vector<std::int64_t>> miCom;
    int miComCnt = 0;
    std::vector<std::int64_t> miSet; // entry i is mission slot i * 100
    std::vector<std::int64_t> miGet;
    int boCnt = 0;
    int chip = 0;
    std::int64_t chipDay = 0;
    int chipDayCnt = -1;
    int boLevGap = 0;

    template <class S, class V>
    static void Fields(S& s, V& v) {
        v("name", s.name), v("sPack", s.sPack), v("dwDay", s.dwDay), v("ownItem", s.ownItem);
        v("vLev", s.vLev), v("vExp", s.vExp), v("vNExp", s.vNExp), v("sNoBuy", s.sNoBuy);
        v("collectStTi", s.collectStTi), v("collectCnt", s.collectCnt), v("portrait", s.portrait);
        v("vCoinDay", s.vCoinDay), v("vChipDay", s.vChipDay), v("miDay", s.miDay), v("miCom", s.miCom);
        v("miComCnt", s.miComCnt), v("miSet", s.miSet), v("miGet", s.miGet), v("boCnt", s.boCnt);
        v("chip", s.chip), v("chipDay", s.chipDay), v("chipDayCnt", s.chipDayCnt), v("boLevGap", s.boLevGap);
    }

    // The current form: the mission arrays become maps keyed by slot (index * 100); pending items and the
    // next VIP points start empty, as the server fills them anew.
    [[nodiscard]] UserExt ConvertNew() const;
};

struct User20210120 {
    std::int64_t ver = 0;
    int pf = -1;
    UserInfo uInfo;
    UserExt20210120 uExt;
    UserRef uRef;
    UserLocal uLoc;
    int reward = 0;
    int nextReward = 0;

    template <class S, class V>
    static void Fields(S& s, V& v) {
        v("ver", s.ver), v("pf", s.pf), v("uInfo", s.uInfo), v("uExt", s.uExt), v("uRef", s.uRef);
        v("uLoc", s.uLoc), v("reward", s.reward), v("nextReward", s.nextReward);
    }

    [[nodiscard]] static engine::Result<User20210120> FromJson(const nlohmann::ordered_json& j) {
        return RecordFromJson<User20210120>(j);
    }

    // A current record with this one's core, local and reference parts, version and platform, and the
    // converted extended part; `appver`, `reward` and `nextReward` stay 0.
    [[nodiscard]] User ConvertNew() const;
};

} // namespace Tarvo::Lib
