#include "engine/base/Clock.h"

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <ctime>
#include <mutex>

namespace engine {

namespace {

// Read on every spin of every engine's thread, set a few times a run: readers take no lock and write
// nothing shared. A writer holds the mutex and makes the sequence odd while it changes the fields; a
// reader that saw it odd, or saw it move, reads again.
struct State {
    std::mutex mutex; // writers only
    std::atomic<std::uint64_t> seq{0};
    std::atomic<bool> fixed{false};
    std::atomic<double> fixedMs{0};       // fractional so that 1/60 s frames do not drift
    std::atomic<std::uint64_t> fixing{0}; // counts each fixing, so runs' older advances no longer count
    std::atomic<bool> fixedZone{false};
    std::atomic<int> offsetMinutes{0};
};

struct Snapshot {
    bool fixed;
    double fixedMs;
    std::uint64_t fixing;
    bool fixedZone;
    int offsetMinutes;
};

State& S() {
    static State s;
    return s;
}

Snapshot Read() {
    const State& s = S();
    for (;;) {
        const std::uint64_t before = s.seq.load(std::memory_order_acquire);
        if (before & 1) continue;
        const Snapshot v{s.fixed.load(std::memory_order_relaxed), s.fixedMs.load(std::memory_order_relaxed),
                         s.fixing.load(std::memory_order_relaxed), s.fixedZone.load(std::memory_order_relaxed),
                         s.offsetMinutes.load(std::memory_order_relaxed)};
        std::atomic_thread_fence(std::memory_order_acquire);
        if (s.seq.load(std::memory_order_relaxed) == before) return v;
    }
}

// Holds the writers' mutex and keeps the sequence odd while it stands.
class Writing {
public:
    Writing() : s_(S()), lock_(s_.mutex) {
        s_.seq.store(s_.seq.load(std::memory_order_relaxed) + 1, std::memory_order_relaxed);
        std::atomic_thread_fence(std::memory_order_release);
    }
    ~Writing() { s_.seq.store(s_.seq.load(std::memory_order_relaxed) + 1, std::memory_order_release); }
    Writing(const Writing&) = delete;
    Writing& operator=(const Writing&) = delete;
    State* operator->() { return &s_; }

private:
    State& s_;
    std::lock_guard<std::mutex> lock_;
};

// The advance of this thread's current engine: each thread runs its own engine and its own virtual time.
thread_local const ClockAdvance* tRun = nullptr;

double RunMs(const Snapshot& v) { return tRun && tRun->since == v.fixing ? tRun->ms : 0; }

std::int64_t SystemMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
    std::int64_t q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
    return q;
}

} // namespace

std::int64_t Clock::UtcNowMs() {
    const Snapshot v = Read();
    return v.fixed ? static_cast<std::int64_t>(std::floor(v.fixedMs + RunMs(v))) : SystemMs();
}

std::int64_t Clock::UnixSeconds() { return FloorDiv(UtcNowMs(), 1000); }

DateTime Clock::UtcNow() { return ToDateTime(UtcNowMs(), 0); }

DateTime Clock::LocalNow() { return ToLocal(UtcNowMs()); }

void Clock::SetUtcMs(std::int64_t unixMs) {
    Writing w;
    w->fixed.store(true, std::memory_order_relaxed);
    w->fixedMs.store(static_cast<double>(unixMs), std::memory_order_relaxed);
    w->fixing.store(w->fixing.load(std::memory_order_relaxed) + 1, std::memory_order_relaxed);
}

void Clock::SetUtc(int year, int month, int day, int hour, int minute, int second, int ms) {
    DateTime d;
    d.year = year;
    d.month = month;
    d.day = day;
    d.hour = hour;
    d.minute = minute;
    d.second = second;
    d.millisecond = ms;
    SetUtcMs(ToUnixMs(d, 0));
}

void Clock::Advance(double seconds) {
    Writing w;
    if (w->fixed.load(std::memory_order_relaxed))
        w->fixedMs.store(w->fixedMs.load(std::memory_order_relaxed) + seconds * 1000.0, std::memory_order_relaxed);
}

void Clock::Advance(ClockAdvance& run, double seconds) {
    // The run belongs to the engine of the calling thread: only the fixing is shared.
    const Snapshot v = Read();
    if (!v.fixed) return;
    if (run.since != v.fixing) {
        run.since = v.fixing;
        run.ms = 0;
    }
    run.ms += seconds * 1000.0;
}

void Clock::UseAdvance(const ClockAdvance* run) { tRun = run; }

Clock::Overrides Clock::GetOverrides() {
    const Snapshot v = Read();
    return {v.fixed, v.fixedMs, v.fixedZone, v.offsetMinutes};
}

void Clock::SetOverrides(const Overrides& o) {
    Writing w;
    w->fixed.store(o.fixed, std::memory_order_relaxed);
    w->fixedMs.store(o.fixedMs, std::memory_order_relaxed);
    w->fixing.store(w->fixing.load(std::memory_order_relaxed) + 1, std::memory_order_relaxed);
    w->fixedZone.store(o.fixedZone, std::memory_order_relaxed);
    w->offsetMinutes.store(o.offsetMinutes, std::memory_order_relaxed);
}

void Clock::UseSystemClock() {
    Writing w;
    w->fixed.store(false, std::memory_order_relaxed);
}

bool Clock::IsFixed() { return Read().fixed; }

void Clock::SetLocalOffsetMinutes(int minutes) {
    Writing w;
    w->fixedZone.store(true, std::memory_order_relaxed);
    w->offsetMinutes.store(minutes, std::memory_order_relaxed);
}

void Clock::UseSystemTimeZone() {
    Writing w;
    w->fixedZone.store(false, std::memory_order_relaxed);
}

int Clock::LocalOffsetMinutes(std::int64_t utcMs) {
    if (const Snapshot v = Read(); v.fixedZone) return v.offsetMinutes;
    const std::time_t t = static_cast<std::time_t>(FloorDiv(utcMs, 1000));
    std::tm tm{};
    localtime_r(&t, &tm);
    return static_cast<int>(tm.tm_gmtoff / 60);
}

DateTime Clock::ToLocal(std::int64_t utcMs) { return ToDateTime(utcMs, LocalOffsetMinutes(utcMs)); }

bool Clock::IsLeapYear(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int Clock::DaysInMonth(int y, int m) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (m < 1 || m > 12) return 0;
    return m == 2 && IsLeapYear(y) ? 29 : kDays[m - 1];
}

// Days since 1970-01-01 of a civil date (H. Hinnant's algorithm).
std::int64_t Clock::DaysFromCivil(int y, int m, int d) {
    y -= m <= 2;
    const std::int64_t era = FloorDiv(y, 400);
    const std::int64_t yoe = y - era * 400;
    const std::int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

DateTime Clock::ToDateTime(std::int64_t unixMs, int offsetMinutes) {
    const std::int64_t ms = unixMs + static_cast<std::int64_t>(offsetMinutes) * 60000;
    const std::int64_t days = FloorDiv(ms, 86400000);
    const std::int64_t msOfDay = ms - days * 86400000;

    const std::int64_t z = days + 719468;
    const std::int64_t era = FloorDiv(z, 146097);
    const std::int64_t doe = z - era * 146097;
    const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const std::int64_t mp = (5 * doy + 2) / 153;
    const int d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    const int m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    const int y = static_cast<int>(yoe + era * 400 + (m <= 2));

    DateTime out;
    out.year = y;
    out.month = m;
    out.day = d;
    out.hour = static_cast<int>(msOfDay / 3600000);
    out.minute = static_cast<int>(msOfDay / 60000 % 60);
    out.second = static_cast<int>(msOfDay / 1000 % 60);
    out.millisecond = static_cast<int>(msOfDay % 1000);
    out.weekday = static_cast<int>(((days + 4) % 7 + 7) % 7); // 1970-01-01 was a Thursday
    out.dayOfYear = static_cast<int>(days - DaysFromCivil(y, 1, 1) + 1);
    out.offsetMinutes = offsetMinutes;
    return out;
}

std::int64_t Clock::ToUnixMs(const DateTime& c, int offsetMinutes) {
    const std::int64_t days = DaysFromCivil(c.year, c.month, c.day);
    const std::int64_t ms = days * 86400000 + static_cast<std::int64_t>(c.hour) * 3600000 +
                            static_cast<std::int64_t>(c.minute) * 60000 + static_cast<std::int64_t>(c.second) * 1000 +
                            c.millisecond;
    return ms - static_cast<std::int64_t>(offsetMinutes) * 60000;
}

} // namespace engine
