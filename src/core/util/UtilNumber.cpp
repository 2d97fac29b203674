/*
 * Counts and cuts decimal digits, rounds amounts, draws from count bags and edits numbers that
 * pack one digit per position. The counts and cuts scale by a single-precision tenth and return to
 * whole numbers through TruncToInt and TruncToLong, so the float rounding is part of their
 * results. A bag draw runs from SelCntPick, which refills an exhausted bag, to Pick, which takes
 * one unit out of the caller's vector. The packed-digit methods find a position by its
 * power-of-ten weight, except ResetDigit, which edits the decimal text.
 */
#include "core/util/UtilNumber.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>

#include "core/base/SharedRandom.h"
#include "core/errors/ErrorReport.h"
#include "core/util/UtilMath.h"
#include "engine/base/Log.h"

namespace Tarvo::Lib {

namespace {

// The single-precision tenth the digit steps multiply by.
constexpr float kTenth = 0.1f;

template <class T>
int FloatDigitCount(T v) {
    int n = 0;
    // The body runs before the test, so 0 counts as one digit; 1234 goes through 123, 12, 1 and 0
    // and counts 4.
    do {
        const float scaled = static_cast<float>(v) * kTenth;
        v = static_cast<T>(std::is_same_v<T, int> ? UtilNumber::TruncToInt(scaled) : UtilNumber::TruncToLong(scaled));
        ++n;
    } while (v != 0);
    return n;
}

// Steps of x * 0.1f until x <= 1, at least one. Bounded so an infinite amount cannot hang the caller.
int FloatMagnitudeCount(float x) {
    int k = 0;
    // An exact power of ten takes one step fewer than it has digits: 1000 stops at 1 after 3
    // steps, while 1234 goes on to 0.1234 and takes 4.
    do {
        x = x * kTenth;
        ++k;
    } while (x > 1.0f && k < 64);
    return k;
}

float Pow10f(int p) { return static_cast<float>(std::pow(10.0, p)); }
// The base is the single-precision tenth, not 0.1 itself, so another base or a division by Pow10f
// could truncate differently near a digit boundary.
float PowTenthf(int p) { return static_cast<float>(std::pow(static_cast<double>(kTenth), p)); }

// Whole-number products that wrap like the game's 32- and 64-bit arithmetic, without undefined behaviour.
int Mul32(int a, int b) { return static_cast<int>(static_cast<std::uint32_t>(a) * static_cast<std::uint32_t>(b)); }
std::int64_t Mul64(std::int64_t a, std::int64_t b) {
    return static_cast<std::int64_t>(static_cast<std::uint64_t>(a) * static_cast<std::uint64_t>(b));
}

// Scales the amount down, drops the fraction and scales it back up. 1234567 with digit 3 takes 7
// steps, so p is 4: 123.4567 becomes 123, then 1230000. A negative p means there are fewer digits
// than asked for, and the amount comes back unchanged.
std::int64_t CutNumberHead64(std::int64_t source, int digit) {
    const int p = FloatMagnitudeCount(static_cast<float>(source)) - digit;
    if (p < 0) return source;
    return Mul64(UtilNumber::TruncToLong(Pow10f(p)),
                 UtilNumber::TruncToLong(PowTenthf(p) * static_cast<float>(source)));
}

int Grade(int len) {
    if (len < 7) return 0;
    // A full group stays in front of the suffix, hence the extra 1 taken off for multiples of
    // three: 8 gives 2 - 1 = 1, 9 gives 3 - 2 = 1, and 10 gives 3 - 1 = 2.
    return len % 3 != 0 ? len / 3 - 1 : len / 3 - 2;
}

// The weight of a packed-digit position, in single precision and truncated to 32 bits.
int DigitWeight(int maxlen, int index) { return UtilNumber::TruncToInt(Pow10f(maxlen - 1 - index)); }

} // namespace

// The range test is written negated because a NaN fails both comparisons and must land in the
// fallback; casting it would be undefined.
int UtilNumber::TruncToInt(float v) {
    // The float bounds are exact powers of two: [-2^31, 2^31).
    if (!(v >= -2147483648.0f && v < 2147483648.0f)) return std::numeric_limits<int>::min();
    return static_cast<int>(v);
}

std::int64_t UtilNumber::TruncToLong(float v) {
    if (!(v >= -9223372036854775808.0f && v < 9223372036854775808.0f)) return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(v);
}

int UtilNumber::Length(int source) { return FloatDigitCount(source); }
int UtilNumber::Length(std::int64_t source) { return FloatDigitCount(source); }

int UtilNumber::CutNumberTail(float source, int digit) {
    const int k = FloatMagnitudeCount(source);
    if (k < 3) return TruncToInt(source);
    const int p = k < digit ? k - 1 : digit;
    // 12345 with digit 2 scales to 123.45, is cut to 123 and comes back as 12300.
    return TruncToInt(Pow10f(p) * std::trunc(PowTenthf(p) * source));
}

int UtilNumber::CutNumberHead(float source, int digit) {
    const int p = FloatMagnitudeCount(source) - digit;
    if (p < 0) return TruncToInt(source);
    // The fraction is dropped before scaling, so only whole units are cut: 98765.4 with digit 3
    // has p = 2 and gives 987 * 100 = 98700.
    const int whole = TruncToInt(source);
    return Mul32(TruncToInt(Pow10f(p)), TruncToInt(PowTenthf(p) * static_cast<float>(whole)));
}

int UtilNumber::FindCutGrade(float source, int len) {
    // A length given by the caller is used as it is, and `source` then plays no part.
    if (len == -1) len = FloatDigitCount(TruncToLong(source));
    return Grade(len);
}

int UtilNumber::FindWheelCutGrade(float source, int len) { return FindCutGrade(source, len); }

int UtilNumber::FormattedNumber(int source, int grade) {
    const int n = FloatDigitCount(source);
    if (n == 1) return source;
    // The grade decides how much is kept: 1234567 has 7 digits, so grade 1 (7 > 3) gives 1230000,
    // while grade 3 (7 is not above 9) gives 1000000.
    return CutNumberHead(static_cast<float>(source), n > 3 * grade ? 3 : 1);
}

std::int64_t UtilNumber::FormattedNumber(std::int64_t source, int grade) {
    const int n = FloatDigitCount(source);
    if (n == 1) return source;
    return CutNumberHead64(source, n > 3 * grade ? 3 : 1);
}

std::int64_t UtilNumber::ExpFormatNumber(std::int64_t source) {
    const int n = FloatDigitCount(source);
    std::int64_t v = 1000;
    if (n >= 6) {
        v = 1;
        // For 1234567, n is 7 and v reaches 10000; the whole division leaves 123, and the result
        // is 1230000.
        for (int i = 0; i < n - 3; ++i) v *= 10;
    }
    return (source / v) * v;
}

std::int64_t UtilNumber::Pow(int source, int power) {
    std::int64_t result = 1;
    for (int i = 0; i < power; ++i) result = Mul64(result, source);
    return result;
}

std::int64_t UtilNumber::FindMax(const std::vector<std::int64_t>& param) {
    std::int64_t best = std::numeric_limits<std::int64_t>::min();
    for (auto v : param) best = std::max(best, v);
    return best;
}

float UtilNumber::FindMax(const std::vector<float>& param) {
    // lowest() is needed here, since min() for float is the smallest positive normal value and
    // would beat a list of negatives. A NaN element is passed over, because comparing it with best
    // is false.
    float best = std::numeric_limits<float>::lowest();
    for (auto v : param) best = std::max(best, v);
    return best;
}

UtilNumber::MinMax UtilNumber::FindMinMax(const std::vector<int>& source) {
    // Set in declaration order, max first. Each starts at the opposite extreme so that the first
    // element sets both; an empty list therefore leaves max below min.
    MinMax out{std::numeric_limits<int>::min(), std::numeric_limits<int>::max()};
    for (int v : source) {
        out.max = std::max(out.max, v);
        out.min = std::min(out.min, v);
    }
    return out;
}

int UtilNumber::NearMultiple(float source, int multiplier) {
    const auto m = static_cast<float>(multiplier);
    if (multiplier == 0) return TruncToInt(UtilMath::Divide(source, m, 0.0f)); // reported
    // nearbyint follows the current rounding mode, by default half to even: with multiplier 10, 25
    // gives 2.5, then 2, so 20, while 35 gives 3.5, then 4, so 40.
    return Mul32(multiplier, TruncToInt(std::nearbyint(source / m)));
}

float UtilNumber::NearMultiple10(float source, int digit) { return NearMultipleMulti10(source, 1, digit); }

float UtilNumber::NearMultipleMulti10(float source, int multiplier, int digit) {
    const float step = static_cast<float>(multiplier) * Pow10f(digit);
    // Testing the product also catches a digit so low that its power of ten becomes 0 in single
    // precision, such as -50.
    if (step == 0.0f) return UtilMath::Divide(source, step, 0.0f); // reported
    return step * std::nearbyint(source / step);
}

int UtilNumber::GetLevelFactor(int level, int playerLevel, int baseLevel) {
    return std::max(level == -1 ? playerLevel : level, baseLevel);
}

std::int64_t UtilNumber::GetSum(const std::vector<int>& array) {
    std::int64_t sum = 0;
    for (int v : array) sum += v;
    return sum;
}

std::int64_t UtilNumber::GetSelSum(const std::vector<int>& array) {
    std::int64_t sum = 0;
    // Counts {2, 0, 3} give 2 * 1 + 0 * 2 + 3 * 3 = 11.
    for (std::size_t i = 0; i < array.size(); ++i)
        sum += static_cast<std::int64_t>(array[i]) * static_cast<std::int64_t>(i + 1);
    return sum;
}

int UtilNumber::SelCntPick(std::vector<int>& sel, const std::vector<int>& org, engine::SysRandom* rnd, Refill refill) {
    std::int64_t sum = GetSum(sel);
    if (sum <= 0) {
        // With equal lengths both modes do the same copy. The modes part only when the lengths
        // differ: replacing also changes the bag's size, whereas copying keeps it, so an empty
        // vector stays empty and Pick then returns -1.
        if (refill == Refill::ReplaceWhenLengthDiffers && org.size() != sel.size()) {
            sel = org;
        } else {
            std::copy_n(org.begin(), std::min(org.size(), sel.size()), sel.begin());
        }
        // The old sum described the exhausted bag; Pick would refuse it although the bag is full
        // again.
        sum = GetSum(sel);
    }
    return Pick(sel, sum, rnd);
}

int UtilNumber::Pick(std::vector<int>& sel, std::int64_t sum, engine::SysRandom* rnd) {
    // Drawing past the bag's real total only redraws until a draw lands inside it, which is the same as
    // drawing inside it at once; a bag with nothing in it would redraw for ever.
    const std::int64_t total = GetSum(sel);
    if (total <= 0 || sum <= 0) {
        ReportError("count bag empty after refill, sum " + std::to_string(total) + ", " + engine::Log::StackTrace(2));
        return -1;
    }
    // A sum below the total confines the draw to the first `sum` units of the bag, so items
    // further on cannot come up.
    sum = std::min(sum, total);
    engine::SysRandom& gen = rnd ? *rnd : SharedRandom();
    // Bags of more than 2^31 - 1 units draw through a fraction, as an int draw cannot reach them.
    const std::int64_t r = sum <= std::numeric_limits<int>::max()
                               ? gen.Next(static_cast<int>(sum))
                               : std::min<std::int64_t>(
                                     static_cast<std::int64_t>(gen.NextDouble() * static_cast<double>(sum)), sum - 1);
    std::int64_t running = 0;
    // Finds the item whose stretch of units contains r. With counts {2, 0, 3}, r = 0 or 1 gives
    // index 0 and r = 2 to 4 gives index 2; a count of 0 does not raise the running sum and is
    // passed over.
    for (std::size_t i = 0; i < sel.size(); ++i) {
        running += sel[i];
        if (running > r) {
            --sel[i];
            return static_cast<int>(i);
        }
    }
    return -1; // not reached: the running sum reaches the total, which exceeds r
}

int UtilNumber::GetDigit(int set, int maxlen, int index) {
    const int w = DigitWeight(maxlen, index);
    // 50312 with maxlen 5 and index 2 has weight 100: 503 % 10 is 3. Positions at or past maxlen
    // have a fractional power that truncates to weight 0, and the test keeps that from being a
    // division by zero.
    return w == 0 ? 0 : (set / w) % 10;
}

std::int64_t UtilNumber::GetDigit(std::int64_t set, int maxlen, int index) {
    const int w = DigitWeight(maxlen, index);
    return w == 0 ? 0 : (set / w) % 10;
}

void UtilNumber::AddDigit(int& set, int maxlen, int index, int add) {
    // Nothing holds the digit within 0 to 9: adding 1 at index 1 of 193 (maxlen 3) adds 10 and
    // gives 203, carrying into the digit on its left.
    const int step = Mul32(add, DigitWeight(maxlen, index));
    set = static_cast<int>(static_cast<std::uint32_t>(set) + static_cast<std::uint32_t>(step));
}

void UtilNumber::AddDigit(std::int64_t& set, int maxlen, int index, int add) {
    const std::int64_t step = Mul32(add, DigitWeight(maxlen, index));
    set = static_cast<std::int64_t>(static_cast<std::uint64_t>(set) + static_cast<std::uint64_t>(step));
}

void UtilNumber::AddDigit(RecordMap<int, std::int64_t>& midict, int sno, int maxlen, int index, int add) {
    std::int64_t* value = midict.Find(sno);
    if (!value) {
        ReportError("add digit: no entry " + std::to_string(sno) + ", " + engine::Log::StackTrace(2));
        return;
    }
    // The step is formed in 32 bits, as the game does; the sum is 64-bit.
    const std::int64_t step = Mul32(add, DigitWeight(maxlen, index));
    *value = static_cast<std::int64_t>(static_cast<std::uint64_t>(*value) + static_cast<std::uint64_t>(step));
}

void UtilNumber::ResetDigit(int& set, int maxlen, int index, int /*add*/) {
    std::string text = std::to_string(set);
    // The text has no leading zeros, so the position shifts by the missing digits. For 312 with
    // maxlen 5, index 2 lands on the 3 and leaves 12; index 1 gives -1, a digit that is already 0.
    const long pos = static_cast<long>(index) + static_cast<long>(text.size()) - maxlen;
    if (pos < 0 || pos >= static_cast<long>(text.size())) return;
    text[static_cast<std::size_t>(pos)] = '0';
    int value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec == std::errc{} && end == text.data() + text.size()) set = value;
}

} // namespace Tarvo::Lib
