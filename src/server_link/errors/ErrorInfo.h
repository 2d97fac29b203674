#pragma once
// One entry of the error ring: when it was written (unix seconds, UTC), its text and, for an engine log
// line, the engine's stack text. An overrun report carries each entry in this JSON form, keys in this order.

#include <cstdint>
#include <string>

#include "core/json/DatagramText.h"

namespace Tarvo::Lib {

struct ErrorInfo {
    std::int64_t time = 0;
    std::string errorMsg;
    std::string stackTrace;

    template <class S, class V>
    static void Fields(S& s, V& v) {
        v("time", s.time), v("errorMsg", s.errorMsg), v("stackTrace", s.stackTrace);
    }

    // Compact; bytes that are not UTF-8 come out as U+FFFD instead of failing the report.
    [[nodiscard]] std::string ToJsonText() const { return DatagramText(*this); }
    friend bool operator==(const ErrorInfo&, const ErrorInfo&) = default;
};

} // namespace Tarvo::Lib
