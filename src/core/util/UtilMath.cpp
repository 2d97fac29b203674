/*
 * Divides with a guard: the two whole-number overloads share one template, the float one checks
 * for itself, and a refused division is reported and answered with the caller's default. The power
 * function stands apart and reports nothing.
 */
#include "core/util/UtilMath.h"

#include <limits>
#include <string>

#include "core/errors/ErrorReport.h"
#include "engine/base/Log.h"

namespace Tarvo::Lib {

namespace {

void Report(const char* what) { ReportError(std::string(what) + engine::Log::StackTrace(2)); }

template <class T>
T DivideWhole(T baseval, int div, T defaultval) {
    if (div == 0) {
        Report("divide by zero, ");
        return defaultval;
    }
    // For int, -2147483648 / -1 would be 2147483648, one more than the type holds, and dividing
    // anyway would be undefined behaviour.
    if (div == -1 && baseval == std::numeric_limits<T>::min()) {
        Report("divide overflow, ");
        return defaultval;
    }
    return static_cast<T>(baseval / div);
}

} // namespace

int UtilMath::Divide(int baseval, int div, int defaultval) { return DivideWhole(baseval, div, defaultval); }

std::int64_t UtilMath::Divide(std::int64_t baseval, int div, std::int64_t defaultval) {
    return DivideWhole(baseval, div, defaultval);
}

float UtilMath::Divide(float baseval, float div, float defaultval) {
    if (div == 0.0f) {
        Report("divide by zero, ");
        return defaultval;
    }
    return baseval / div;
}

std::uint64_t LibMath::Pow(std::uint64_t baseval, int exp) {
    if (exp < 0) return baseval == 1 ? 1 : 0;
    std::uint64_t result = (exp & 1) ? baseval : 1;
    // 3 to the 5th: result starts at 3, the base goes to 9 (bit clear), then 81 (bit set), giving
    // 243.
    for (int e = exp >> 1; e != 0; e >>= 1) {
        baseval *= baseval;
        if (e & 1) result *= baseval;
    }
    return result;
}

} // namespace Tarvo::Lib
