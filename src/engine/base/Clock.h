#pragma once
// The wall clock for dates (daily rewards, day stamps, server times). It reads the system clock until a
// test or tool fixes it; a fixed clock then moves by Advance, and by each engine's frames: an engine
// keeps its own advance, moved by each frame's unscaled step, so a minute of virtual play is a minute on
// its calendar, and the clock reads the fixed time plus the current engine's advance. Thread-safe.

#include <cstdint>

namespace engine {

struct DateTime {
    int year = 1970;
    int month = 1; // 1..12
    int day = 1;   // 1..31
    int hour = 0;
    int minute = 0;
    int second = 0;
    int millisecond = 0;
    int weekday = 4;       // 0 = Sunday
    int dayOfYear = 1;     // 1..366
    int offsetMinutes = 0; // the offset from UTC this value is expressed in

    [[nodiscard]] int SecondsSinceMidnight() const { return hour * 3600 + minute * 60 + second; }
    [[nodiscard]] int YyyyMmDd() const { return year * 10000 + month * 100 + day; }
    friend bool operator==(const DateTime&, const DateTime&) = default;
};

// One run's own movement of a fixed clock since it was last fixed. Its owner (an engine) keeps it; only
// the clock reads or writes it, under its lock.
struct ClockAdvance {
    double ms = 0;
    std::uint64_t since = 0; // which fixing of the clock the advance counts from
};

class Clock {
public:
    [[nodiscard]] static std::int64_t UtcNowMs();    // unix milliseconds
    [[nodiscard]] static std::int64_t UnixSeconds(); // whole unix seconds
    [[nodiscard]] static DateTime UtcNow();
    [[nodiscard]] static DateTime LocalNow();

    // Fixes the clock at a unix millisecond; from then on it moves only by Advance and by the frames of
    // the engine reading it, each engine's from this point.
    static void SetUtcMs(std::int64_t unixMs);
    static void SetUtc(int year, int month, int day, int hour = 0, int minute = 0, int second = 0, int ms = 0);
    // Moves the fixed time itself, for every engine.
    static void Advance(double seconds);
    static void UseSystemClock();
    [[nodiscard]] static bool IsFixed();

    // A run's frames: moves that run's advance when the clock is fixed (the frame loop calls it).
    static void Advance(ClockAdvance& run, double seconds);
    // Whose advance the clock adds (the current engine's); nullptr: none. The run must stay alive
    // until replaced.
    static void UseAdvance(const ClockAdvance* run);

    // The test and tool overrides (a fixed time, a fixed zone), to put back as they were.
    struct Overrides {
        bool fixed = false;
        double fixedMs = 0;
        bool fixedZone = false;
        int offsetMinutes = 0;
        friend bool operator==(const Overrides&, const Overrides&) = default;
    };
    [[nodiscard]] static Overrides GetOverrides();
    static void SetOverrides(const Overrides& overrides);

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
