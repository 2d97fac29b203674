#pragma once
// One entry of the error ring: when it was written (unix seconds, UTC), its text and, for an engine log
// line, the engine's stack text. An overrun report carries each entry in this JSON form, keys in this order.

#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

namespace Tarvo::Lib {

struct ErrorInfo {
    std::int64_t time = 0;
    std::string errorMsg;
    std::string stackTrace;

    [[nodiscard]] nlohmann::ordered_json ToJson() const {
        nlohmann::ordered_json j;
        j["time"] = time;
        j["errorMsg"] = errorMsg;
        j["stackTrace"] = stackTrace;
        return j;
    }
    // Compact; bytes that are not UTF-8 come out as U+FFFD instead of failing the report.
    [[nodiscard]] std::string ToJsonText() const {
        return ToJson().dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
    }
    friend bool operator==(const ErrorInfo&, const ErrorInfo&) = default;
};

} // namespace Tarvo::Lib
