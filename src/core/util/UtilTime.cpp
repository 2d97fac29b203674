#include "core/util/UtilTime.h"

#include <limits>
#include <optional>

#include "core/util/Culture.h"
#include "engine/base/Log.h"

namespace Tarvo::Lib {

namespace {

using engine::Clock;
using engine::DateTime;

constexpr std::int64_t kTicksPerSecond = 10'000'000;
constexpr std::int64_t kEpochTicks = 621'355'968'000'000'000; // 1970-01-01 in ticks from 0001-01-01

DateTime Civil(int year, int month, int day, int hour = 0, int minute = 0) {
    DateTime d;
    d.year = year, d.month = month, d.day = day, d.hour = hour, d.minute = minute;
    return Clock::ToDateTime(Clock::ToUnixMs(d, 0), 0); // fills weekday and day of year
}

// A stamp's decimal text read with the exact pattern: `fields` of yyyy, MM, dd, HH, mm in that order.
std::optional<DateTime> ParseStamp(std::int64_t stamp, int fields) {
    const int digits = 4 + 2 * (fields - 1);
    const std::string text = std::to_string(stamp);
    if (stamp < 0 || static_cast<int>(text.size()) != digits) return std::nullopt;
    int v[5] = {0, 1, 1, 0, 0};
    v[0] = std::stoi(text.substr(0, 4));
    for (int f = 1; f < fields; ++f) v[f] = std::stoi(text.substr(static_cast<std::size_t>(2 + 2 * f), 2));
    if (v[0] < 1 || v[1] < 1 || v[1] > 12 || v[2] < 1 || v[2] > Clock::DaysInMonth(v[0], v[1]) || v[3] > 23 ||
        v[4] > 59)
        return std::nullopt;
    return Civil(v[0], v[1], v[2], v[3], v[4]);
}

const DateTime& FirstDay() {
    static const DateTime first = Civil(1, 1, 1);
    return first;
}

std::int64_t DayStamp(const DateTime& d) { return static_cast<std::int64_t>(d.YyyyMmDd()); }

std::int64_t AddDays(const DateTime& today, int addDay) {
    const std::int64_t days = Clock::DaysFromCivil(today.year, today.month, today.day) + addDay;
    return DayStamp(Clock::ToDateTime(days * 86'400'000, 0));
}

// The previous calendar day with the hour raised by 15: the UTC reading of a KST time before 09:00.
DateTime PreviousDayPlus15(const DateTime& kst) {
    const std::int64_t days = Clock::DaysFromCivil(kst.year, kst.month, kst.day) - 1;
    DateTime d = Clock::ToDateTime(days * 86'400'000, 0);
    d.hour = kst.hour + 15;
    d.minute = kst.minute;
    return d;
}

} // namespace

const engine::DateTime UtilTime::unixYear0 = Civil(1970, 1, 1);

std::string UtilTime::Uniq() { return std::to_string(UnixTick()); }

// The code shared with the web server: the decimal text of the UTC unix minute (unix seconds / 60) gives the
// digits; for i = 0..3 the character of `source` at i * length / 4 chooses digit (its byte value modulo the
// text's length). The code only ties a request to its text and its minute; it proves nothing about the
// sender, and the server must not treat it as authentication.
namespace {
UtilTime::SecondsSource codeClock = nullptr;
} // namespace

void UtilTime::SetCodeClock(SecondsSource source) { codeClock = source; }

std::string UtilTime::Opt(const std::string& source) {
    const std::string minute = std::to_string((codeClock ? codeClock() : UnixTick()) / 60);
    std::string code(4, '0');
    if (source.empty()) return code;
    for (std::size_t i = 0; i < 4; ++i) {
        const auto c = static_cast<unsigned char>(source[i * source.size() / 4]);
        code[i] = minute[c % minute.size()];
    }
    return code;
}

std::int64_t UtilTime::UnixTick() { return Clock::UnixSeconds(); }

std::int64_t UtilTime::UnixTiKr() {
    const std::int64_t ms = Clock::UtcNowMs();
    return (ms + KstOffsetSeconds * 1000) / 1000;
}

std::int64_t UtilTime::UnixTiLocal() {
    const std::int64_t ms = Clock::UtcNowMs();
    return DateTimeToUnixTick(Clock::ToLocal(ms));
}

std::int64_t UtilTime::DateTimeToUnixTick(const DateTime& date) {
    DateTime civil = date;
    civil.offsetMinutes = 0; // the reading counts as it stands, whatever zone it was taken in
    return Clock::ToUnixMs(civil, 0) / 1000;
}

DateTime UtilTime::UnixTickToDateTime(std::int64_t unixTime) { return Clock::ToDateTime(unixTime * 1000, 0); }

std::int64_t UtilTime::UnixTickToDateTimeTick(std::int64_t unixTime) {
    return unixTime * kTicksPerSecond + kEpochTicks;
}

std::int64_t UtilTime::DayUtc(int addDay) { return AddDays(Clock::UtcNow(), addDay); }

std::int64_t UtilTime::DayLocal(int addDay) { return AddDays(Clock::LocalNow(), addDay); }

std::int64_t UtilTime::Hour() {
    const DateTime d = Clock::LocalNow();
    return DayStamp(d) * 100 + d.hour;
}

std::int64_t UtilTime::Minute() {
    const DateTime d = Clock::LocalNow();
    return (DayStamp(d) * 100 + d.hour) * 100 + d.minute;
}

DateTime UtilTime::UtcToLocal(const DateTime& utctime) {
    DateTime civil = utctime;
    civil.offsetMinutes = 0;
    return Clock::ToLocal(Clock::ToUnixMs(civil, 0));
}

std::int64_t UtilTime::KRToUtcMin(std::int64_t krtime) {
    const auto kst = ParseStamp(krtime, 5);
    if (!kst) {
        engine::Log::Info("wrong kr to utc time format " + std::to_string(krtime));
        return krtime;
    }
    if (kst->hour * 100 + kst->minute >= 900) return krtime - 900;
    const DateTime d = PreviousDayPlus15(*kst);
    return (DayStamp(d) * 100 + d.hour) * 100 + d.minute;
}

std::int64_t UtilTime::KRToUtcHour(std::int64_t krtime) {
    const auto kst = ParseStamp(krtime, 4);
    if (!kst) {
        engine::Log::Info("wrong kr to utc time format " + std::to_string(krtime));
        return krtime;
    }
    if (kst->hour >= 9) return krtime - 9;
    const DateTime d = PreviousDayPlus15(*kst);
    return DayStamp(d) * 100 + d.hour;
}

std::optional<std::int64_t> UtilTime::KRMinuteToUnixMs(std::int64_t krtime) {
    const auto kst = ParseStamp(krtime, 5);
    if (!kst) {
        engine::Log::Info("wrong kr time format " + std::to_string(krtime));
        return std::nullopt;
    }
    return Clock::ToUnixMs(*kst, 0) - KstOffsetSeconds * 1000;
}

DateTime UtilTime::NowKR() { return Clock::ToDateTime(Clock::UtcNowMs() + KstOffsetSeconds * 1000, 0); }

DateTime UtilTime::DayToDateTime(std::int64_t day) {
    const auto d = ParseStamp(day, 3);
    return d ? *d : FirstDay();
}

int UtilTime::DayDiff(std::int64_t current, std::int64_t old) {
    if (old >= current) return 0;
    const DateTime a = DayToDateTime(current);
    const DateTime b = DayToDateTime(old);
    return static_cast<int>(Clock::DaysFromCivil(a.year, a.month, a.day) -
                            Clock::DaysFromCivil(b.year, b.month, b.day));
}

std::int64_t UtilTime::TimeVer() {
    const DateTime d = Clock::LocalNow(); // one reading: the day and the seconds agree across midnight
    return DayStamp(d) * 100000 + d.SecondsSinceMidnight();
}

int UtilTime::BuyStamp() {
    const DateTime d = Clock::UtcNow();
    return d.month * 1000000 + d.day * 10000 + d.hour * 100 + d.minute;
}

void UtilTime::InitCulture() {
    engine::Log::Info("[CurrentCulture.strTwoLetterISOLanguage] " + Culture::Current().language);
}

} // namespace Tarvo::Lib
