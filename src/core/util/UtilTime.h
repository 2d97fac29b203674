#pragma once
// The game's one set of time number forms: unix seconds, yyyyMMdd day stamps, hour and minute stamps, the
// record version (day stamp * 100000 + seconds since local midnight), the purchase stamp, and the Korea
// Standard Time minute stamps the web server sends. Every reading goes through engine::Clock, so a test
// that fixes the clock and the local offset fixes every form. Nothing here throws for any stamp value.

#include <cstdint>
#include <optional>
#include <string>

#include "engine/base/Clock.h"

namespace Tarvo::Lib {

class UtilTime {
public:
    // 1970-01-01 00:00:00 with no zone: a calendar reading converts to seconds the same way whichever
    // clock it came from.
    static const engine::DateTime unixYear0;
    static constexpr std::int64_t KstOffsetSeconds = 9 * 3600;

    // The UTC unix seconds as decimal text (sent as "uniq").
    [[nodiscard]] static std::string Uniq();
    // The four-digit request code sent as "code"; see the .cpp for the derivation the web server shares.
    [[nodiscard]] static std::string Opt(const std::string& source);
    // The unix seconds the request codes follow: the game's clock unless a run names another. A run whose
    // clock is virtual (it runs ahead of every server's) names the wall clock; nullptr: the game's again.
    using SecondsSource = std::int64_t (*)();
    static void SetCodeClock(SecondsSource source);

    [[nodiscard]] static std::int64_t UnixTick();    // UTC
    [[nodiscard]] static std::int64_t UnixTiKr();    // the KST reading counted from the epoch
    [[nodiscard]] static std::int64_t UnixTiLocal(); // the device's local reading counted from the epoch

    // Whole seconds from the epoch to the reading, truncated toward zero (negative before 1970).
    [[nodiscard]] static std::int64_t DateTimeToUnixTick(const engine::DateTime& date);
    [[nodiscard]] static engine::DateTime UnixTickToDateTime(std::int64_t unixTime);
    // 100-nanosecond ticks counted from 0001-01-01 00:00.
    [[nodiscard]] static std::int64_t UnixTickToDateTimeTick(std::int64_t unixTime);

    // Day stamps `addDay` calendar days from today: months and years roll over.
    [[nodiscard]] static std::int64_t DayUtc(int addDay);
    [[nodiscard]] static std::int64_t DayLocal(int addDay);
    [[nodiscard]] static std::int64_t Hour();   // local yyyyMMddHH
    [[nodiscard]] static std::int64_t Minute(); // local yyyyMMddHHmm

    [[nodiscard]] static engine::DateTime UtcToLocal(const engine::DateTime& utctime);
    // KST stamps to UTC stamps; a stamp that does not read as a date is logged and returned unchanged.
    [[nodiscard]] static std::int64_t KRToUtcMin(std::int64_t krtime);
    [[nodiscard]] static std::int64_t KRToUtcHour(std::int64_t krtime);
    [[nodiscard]] static engine::DateTime NowKR();
    // A KST minute stamp (yyyyMMddHHmm, as the web server sends a maintenance start) as the UTC instant it
    // names, in unix milliseconds; nullopt (logged) for a stamp that does not read as a date.
    [[nodiscard]] static std::optional<std::int64_t> KRMinuteToUnixMs(std::int64_t krtime);

    // The date of a day stamp at 00:00; 0001-01-01 for a stamp that is not a date.
    [[nodiscard]] static engine::DateTime DayToDateTime(std::int64_t day);
    // Whole days from `old` to `current`; 0 unless `old` is earlier. An unreadable stamp counts as
    // 0001-01-01, so an `old` of 0 means "long ago".
    [[nodiscard]] static int DayDiff(std::int64_t current, std::int64_t old);

    [[nodiscard]] static std::int64_t TimeVer();
    [[nodiscard]] static int BuyStamp(); // UTC MMddHHmm

    // Logs the culture's two-letter language at start-up.
    static void InitCulture();
};

} // namespace Tarvo::Lib
