#pragma once
// Digit counts and cuts for showing amounts, abbreviation grades, powers, the reward level factor, the
// count bags drawn without replacement, and numbers that pack one decimal digit per position. Many steps
// run in single precision on purpose: other parts of the game show or store their results.

#include <cstdint>
#include <vector>

#include "core/json/RecordMap.h"
#include "engine/base/Random.h"

namespace Tarvo::Lib {

class UtilNumber {
public:
    UtilNumber() = delete;

    // The float digit count: v = trunc(v * 0.1f) until 0, at least 1. Beyond 2^24 it can count one more
    // than the digits (99,999,999 counts 9).
    [[nodiscard]] static int Length(int source);
    [[nodiscard]] static int Length(std::int64_t source);

    // The last digits become 0 (at most `digit` of them, one fewer than the magnitude when it is smaller);
    // amounts of at most 100 are only truncated.
    [[nodiscard]] static int CutNumberTail(float source, int digit);
    // Keeps the leading `digit` digits and zeroes the rest.
    [[nodiscard]] static int CutNumberHead(float source, int digit);
    // How many groups of three digits an amount of `len` digits is shortened by (-1: count them from
    // `source`): 7-9 digits give 1, 10-12 give 2, 13-15 give 3, fewer than 7 give 0.
    [[nodiscard]] static int FindCutGrade(float source, int len);
    [[nodiscard]] static int FindWheelCutGrade(float source, int len);
    // The amount with three (or one) leading digits kept before it is shown with its grade's suffix.
    [[nodiscard]] static int FormattedNumber(int source, int grade);
    [[nodiscard]] static std::int64_t FormattedNumber(std::int64_t source, int grade);
    // Six or more digits keep their three leading digits; fewer drop below a multiple of 1000.
    [[nodiscard]] static std::int64_t ExpFormatNumber(std::int64_t source);

    // `source` multiplied `power` times in 64 bits (wrapping); `power` below 1 gives 1.
    [[nodiscard]] static std::int64_t Pow(int source, int power);
    // The largest element; an empty list gives the lowest long or the most negative finite float.
    [[nodiscard]] static std::int64_t FindMax(const std::vector<std::int64_t>& param);
    [[nodiscard]] static float FindMax(const std::vector<float>& param);
    // The smallest and the largest element; an empty list gives the highest and the lowest int.
    struct MinMax {
        int max = 0;
        int min = 0;
    };
    [[nodiscard]] static MinMax FindMinMax(const std::vector<int>& source);

    // `multiplier` times the integer nearest to source / multiplier (a half to the even one), in single
    // precision; a multiplier of 0 is reported (as a division by zero) and gives 0.
    [[nodiscard]] static int NearMultiple(float source, int multiplier);
    // The nearest multiple of 10^digit (digit below 0: of a tenth, a hundredth...), a half to the even one.
    [[nodiscard]] static float NearMultiple10(float source, int digit);
    // The nearest multiple of multiplier * 10^digit; a multiplier of 0 is reported and gives 0.
    [[nodiscard]] static float NearMultipleMulti10(float source, int multiplier, int digit);

    // Rewards grow with the larger of the level (-1: the player's level) and the game's base level.
    [[nodiscard]] static int GetLevelFactor(int level, int playerLevel, int baseLevel);

    // How an empty bag takes its counts from the reference table. Every caller names its own: the bags
    // of the generation-level selection, the big-win step, the in-app server's acts 20000, 20100, 20400
    // and 95200 and the stage-300 plot replace; the others copy.
    enum class Refill {
        CopyOverlap,             // element by element, up to the shorter length
        ReplaceWhenLengthDiffers // a table of another length replaces the bag (level bags, big-win steps...)
    };
    // One pick from the count bag `sel`: an index drawn with probability proportional to its count, whose
    // count then drops by one; an empty bag is refilled from `org` first. So each refill hands out every
    // item exactly as often as the table says. `rnd` null means the shared generator. A bag that is still
    // empty after the refill (a table summing to 0) cannot give anything: it reports and returns -1, which
    // a caller checks before it uses the answer as an index.
    [[nodiscard]] static int SelCntPick(std::vector<int>& sel, const std::vector<int>& org, engine::SysRandom* rnd,
                                        Refill refill);
    // Summed in 64 bits, so large tables do not wrap.
    [[nodiscard]] static std::int64_t GetSum(const std::vector<int>& array);
    // The sum of count * (index + 1): the bag's total with each item weighted by its one-based place.
    [[nodiscard]] static std::int64_t GetSelSum(const std::vector<int>& array);
    // The pick itself, given the bag's sum; -1 (reported) when the bag holds nothing.
    [[nodiscard]] static int Pick(std::vector<int>& sel, std::int64_t sum, engine::SysRandom* rnd = nullptr);

    // Packed digits: position 0 is the leftmost of `maxlen` digits; a position of `maxlen` or more reads 0.
    [[nodiscard]] static int GetDigit(int set, int maxlen, int index);
    [[nodiscard]] static std::int64_t GetDigit(std::int64_t set, int maxlen, int index);
    static void AddDigit(int& set, int maxlen, int index, int add);
    // The same on a 64-bit number; the step (add * weight) is formed in 32 bits, as the stage map's is.
    static void AddDigit(std::int64_t& set, int maxlen, int index, int add);
    // midict[sno] += add at the position; a missing key is reported and nothing changes.
    static void AddDigit(RecordMap<int, std::int64_t>& midict, int sno, int maxlen, int index, int add);
    // Sets the digit at the position to 0 (nothing when the number has fewer digits); `add` is not used.
    static void ResetDigit(int& set, int maxlen, int index, int add);

    // Float to whole number as the game's arithmetic does it: toward zero, and the lowest value for
    // anything out of range (or not a number) instead of undefined behaviour.
    [[nodiscard]] static int TruncToInt(float v);
    [[nodiscard]] static std::int64_t TruncToLong(float v);
};

} // namespace Tarvo::Lib
