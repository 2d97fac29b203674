#pragma once
// The player record: coins, level, experience, VIP, boosts, chips, missions, gifts, reward bags and the
// device-side counters of the boost and offer features. GlobalData holds the live copy; the in-app server
// keeps its own. Its JSON form (first reply "usr", uploads, the stored copy "localuserdata{pf}") lists the
// fields in the order below, nulls written. Money and day stamps are 64-bit where the record says long.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/json/RecordJson.h"
#include "core/json/RecordMap.h"

namespace platform {
class Preferences;
}

namespace Tarvo::Lib {

struct UserInfo {
    int uid = 0;
    std::int64_t coin = 300000;
    int lev = 1;
    std::int64_t exp = 0;
    std::int64_t spinCnt = 0;
    std::int64_t nExp = 0; // experience needed for the next level
    int boPoint = 0;

    template <class S, class V>
    static void Fields(S& s, V& v) {
        v("uid", s.uid), v("coin", s.coin), v("lev", s.lev), v("exp", s.exp), v("spinCnt", s.spinCnt);
        v("nExp", s.nExp), v("boPoint", s.boPoint);
    }
    friend bool operator==(const UserInfo&, const UserInfo&) = default;
};

// The extended values; the older record form differs only in `miSet` and `miGet` (see User20210120.h).
struct UserExt {
    std::string name;
    std::optional<std::string> sPack; // package code placed in every web address
    std::int64_t dwDay = 0;
    RecordMap<std::string, int> ownItem; // pending items by code ("dw", "bw", "lo", "cGw", "cGl", "cLb")
    int vLev = 1;
    int vExp = 0;
    int vNExp = 0;
    std::vector<int> sNoBuy;
    std::int64_t collectStTi = 0; // unix seconds / 1000
    int collectCnt = 0;
    int portrait = 0;
    std::int64_t vCoinDay = 0;
    std::int64_t vChipDay = 0;
    std::int64_t miDay = 0;
    std::optional<std::vector<std::int64_t>> miCom;
    int miComCnt = 0;
    RecordMap<int, std::int64_t> miSet; // by mission slot 0, 100, 200, ...
    RecordMap<int, std::int64_t> miGet;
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
    friend bool operator==(const UserExt&, const UserExt&) = default;
};

struct UserRef {
    // Nothing reads it; written back as it came, the JSON library's ISO 8601 date and time.
    static constexpr const char* kMinDate = "0001-01-01T00:00:00";

    int giftId = 0;
    std::optional<std::vector<int>> dwSelCnt; // pick bags of the daily, boost and gold wheels
    std::optional<std::vector<int>> bwSelCnt;
    std::optional<std::vector<int>> gwSelCnt;
    int lbCnt = 0;
    std::int64_t lbDay = 0;
    std::optional<std::vector<int>> lbSelCnt;
    std::string connDay = kMinDate;
    int connCnt = 0;
    std::vector<int> firBuy = std::vector<int>(7, 0);
    std::vector<std::optional<std::vector<std::int64_t>>> firBuyDay =
        std::vector<std::optional<std::vector<std::int64_t>>>(2);

    template <class S, class V>
    static void Fields(S& s, V& v) {
        v("giftId", s.giftId), v("dwSelCnt", s.dwSelCnt), v("bwSelCnt", s.bwSelCnt), v("gwSelCnt", s.gwSelCnt);
        v("lbCnt", s.lbCnt), v("lbDay", s.lbDay), v("lbSelCnt", s.lbSelCnt), v("connDay", s.connDay);
        v("connCnt", s.connCnt), v("firBuy", s.firBuy), v("firBuyDay", s.firBuyDay);
    }
    friend bool operator==(const UserRef&, const UserRef&) = default;
};

struct GiftInfo {
    std::optional<std::string> fbId; // sender's Facebook id
    int type = 0;
    int amount = 0;

    template <class S, class V>
    static void Fields(S& s, V& v) {
        v("fbId", s.fbId), v("type", s.type), v("amount", s.amount);
    }
    friend bool operator==(const GiftInfo&, const GiftInfo&) = default;
};

struct Gift {
    std::int64_t gid = 0;
    GiftInfo json;

    template <class S, class V>
    static void Fields(S& s, V& v) {
        v("gid", s.gid), v("json", s.json);
    }
    friend bool operator==(const Gift&, const Gift&) = default;
};

struct UserLocal {
    int bhc = 0, bsc = 0, bgc = 0, boc = 0, brc = 0;
    std::int64_t boMaxCoin = 0;
    int boMaxPoint = 0, boStep = 0, boIdx = 0, boIsFirst = 0, boSpinMax = 0, boStepSpinPoint = 0, boStamp = 0,
        boPointFirst = 0, nextBoPoint = 0, downBoCnt = 0, currentgcoin = 0, hbm = 0;
    int boItem = -1;
    int lastBoMulti = 1;
    int useBagFirst = 0, useBagUp = 0, useBagDown = 0, tUseBagFirst = 0, tUseBagUp = 0, tUseBagDown = 0,
        selLevFirst = 0, selLevUp = 0, selLevDown = 0;
    std::int64_t adDay = 0;
    int adCnt = 0;
    std::int64_t buyNowDay = 0;
    int buyNowCnt = -1;
    std::vector<Gift> gift;
    std::int64_t gid = 0;
    int dGiftDayCnt = 0, dGiftConnCnt = 0;
    std::int64_t dGiftDay = 0;
    std::optional<std::string> lottoState;
    int lastRClass = 0;
    std::optional<std::vector<int>> lastBClass;
    std::int64_t rateDay = 0;
    bool rateGet = false;
    int boChanceCnt = 0;
    std::int64_t boChanceDay = 0;
    std::int64_t timeOfferTime = 0, timeOfferBuyTime = 0;
    bool noti = true;
    int tutorial = 1;
    std::optional<std::string> udpCoData, udpBoData;

    template <class S, class V>
    static void Fields(S& s, V& v) {
        v("bhc", s.bhc), v("bsc", s.bsc), v("bgc", s.bgc), v("boc", s.boc), v("brc", s.brc);
        v("boMaxCoin", s.boMaxCoin), v("boMaxPoint", s.boMaxPoint), v("boStep", s.boStep), v("boIdx", s.boIdx);
        v("boIsFirst", s.boIsFirst), v("boSpinMax", s.boSpinMax), v("boStepSpinPoint", s.boStepSpinPoint);
        v("boStamp", s.boStamp), v("boPointFirst", s.boPointFirst), v("nextBoPoint", s.nextBoPoint);
        v("downBoCnt", s.downBoCnt), v("currentgcoin", s.currentgcoin), v("hbm", s.hbm), v("boItem", s.boItem);
        v("lastBoMulti", s.lastBoMulti), v("useBagFirst", s.useBagFirst), v("useBagUp", s.useBagUp);
        v("useBagDown", s.useBagDown), v("tUseBagFirst", s.tUseBagFirst), v("tUseBagUp", s.tUseBagUp);
        v("tUseBagDown", s.tUseBagDown), v("selLevFirst", s.selLevFirst), v("selLevUp", s.selLevUp);
        v("selLevDown", s.selLevDown), v("adDay", s.adDay), v("adCnt", s.adCnt), v("buyNowDay", s.buyNowDay);
        v("buyNowCnt", s.buyNowCnt), v("gift", s.gift), v("gid", s.gid), v("dGiftDayCnt", s.dGiftDayCnt);
        v("dGiftConnCnt", s.dGiftConnCnt), v("dGiftDay", s.dGiftDay), v("lottoState", s.lottoState);
        v("lastRClass", s.lastRClass), v("lastBClass", s.lastBClass), v("rateDay", s.rateDay);
        v("rateGet", s.rateGet), v("boChanceCnt", s.boChanceCnt), v("boChanceDay", s.boChanceDay);
        v("timeOfferTime", s.timeOfferTime), v("timeOfferBuyTime", s.timeOfferBuyTime), v("noti", s.noti);
        v("tutorial", s.tutorial), v("udpCoData", s.udpCoData), v("udpBoData", s.udpBoData);
    }
    friend bool operator==(const UserLocal&, const UserLocal&) = default;
};

class User {
public:
    // Preferences key format of the stored record; {0} is the login platform code `pf`.
    static constexpr const char* kPrefsKeyFormat = "localuserdata{0}";
    // App versions at or below this sent records the title treats as an upgrade.
    static constexpr int kUpgradeAppVer = 202102149;
    // Apps below this version sent the display name as typed; later ones escape it themselves.
    static constexpr int kEscapedNameAppVer = 202109160;

    std::int64_t ver = 0; // record version stamp, set on every save and upload
    int appver = 0;
    int pf = -1; // login platform code; -1: no record loaded yet
    UserInfo uInfo;
    UserExt uExt;
    UserRef uRef;
    UserLocal uLoc;
    int reward = 0;
    int nextReward = 0;

    template <class S, class V>
    static void Fields(S& s, V& v) {
        v("ver", s.ver), v("appver", s.appver), v("pf", s.pf), v("uInfo", s.uInfo), v("uExt", s.uExt);
        v("uRef", s.uRef), v("uLoc", s.uLoc), v("reward", s.reward), v("nextReward", s.nextReward);
    }
    friend bool operator==(const User&, const User&) = default;

    [[nodiscard]] nlohmann::ordered_json ToJson(JsonNulls nulls = JsonNulls::Write) const {
        return RecordToJson(*this, nulls);
    }
    // The current form only; the failing field as the error for anything else.
    [[nodiscard]] static engine::Result<User> FromJson(const nlohmann::ordered_json& j);

    // Percent-escapes `uExt.name` (every byte but letters, digits and "-._~", as a URI data string) when
    // an app below kEscapedNameAppVer wrote the record; a converted old record (appver 0) always is.
    void EscapeOldName();

    // "localuserdata" and the platform code.
    [[nodiscard]] static std::string PrefsKey(int pf);

    // Writes the record, compact with nulls, under PrefsKey(pf); the caller stamps `ver` and calls Save on the
    // preferences. A record with pf -1 (nothing loaded) is not written, so a pause before sign-in never
    // overwrites a stored player: false then.
    bool Store(platform::Preferences& prefs) const;
    bool Store() const;
    // The stored record of a platform, when present and readable (an unreadable one is reported).
    [[nodiscard]] static std::optional<User> Load(int pf, platform::Preferences& prefs);
    [[nodiscard]] static std::optional<User> Load(int pf);
};

// A downloaded or stored player record read in either form: the current one, or else the older form
// converted. `fromOldForm` tells the title to set its upgrade flag.
struct UserReadResult {
    User usr;
    bool fromOldForm = false;
};
[[nodiscard]] engine::Result<UserReadResult> ReadUserAnyForm(const nlohmann::ordered_json& j);

} // namespace Tarvo::Lib
