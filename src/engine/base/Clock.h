#pragma once
// The wall clock for dates (daily rewards, day stamps, server times). It reads the system clock until a
// test or tool fixes it; a fixed clock moves only by Advance, which the frame loop calls with each frame's
// unscaled step, so a minute of virtual play is a minute on the calendar. Thread-safe.

#include <cstdint>

namespace engine {

struct DateTime {
    int year = 1970;
    int month = 1;   // 1..12
    int day = 1;     // 1..31
    int hour = 0;
    int minute = 0;
    int second = 0;
    int millisecond = 0;
    int weekday = 4;   // 0 = Sunday
    int dayOfYear = 1; // 1..366
    int offsetMinutes = 0; // the offset from UTC this value is expressed in

    [[nodiscard]] int SecondsSinceMidnight() const { return hour * 3600 + minute * 60 + second; }
    [[nodiscard]] int YyyyMmDd() const { return year * 10000 + month * 100 + day; }
    friend bool operator==(const DateTime&, const DateTime&) = default;
};

class Clock {
public:
    [[nodiscard]] static std::int64_t UtcNowMs();   // unix milliseconds
    [[nodiscard]] static std::int64_t UnixSeconds(); // whole unix seconds
    [[nodiscard]] static DateTime UtcNow();
    [[nodiscard]] static DateTime LocalNow();

    // Fixes the clock at a unix millisecond; from then on it moves only by Advance.
    static void SetUtcMs(std::int64_t unixMs);
    static void SetUtc(int year, int month, int day, int hour = 0, int minute = 0, int second = 0, int ms = 0);
    static void Advance(double seconds);
    static void UseSystemClock();
    [[nodiscard]] static bool IsFixed();

    // Local time: the system's zone unless a fixed offset from UTC is set.
    static void SetLocalOffsetMinutes(int minutes);
    static void UseSystemTimeZone();
    [[nodiscard]] static int LocalOffsetMinutes(std::int64_t utcMs);
    [[nodiscard]] static DateTime ToLocal(std::int64_t utcMs);

    // Calendar arithmetic, exact for the proleptic Gregorian calendar.
    [[nodiscard]] static DateTime ToDateTime(std::int64_t unixMs, int offsetMinutes = 0);
    [[nodiscard]] static std::int64_t ToUnixMs(const DateTime& civil, int offsetMinutes = 0);
    [[nodiscard]] static std::int64_t DaysFromCivil(int year, int month, int day);
    [[nodiscard]] static bool IsLeapYear(int year);
    [[nodiscard]] static int DaysInMonth(int year, int month);
};

} // namespace engine
