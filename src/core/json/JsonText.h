#pragma once
// JSON text to a document and back, compiled once here: the library's parser and writer are the heaviest
// templates it has, and every unit that called them made its own copy. A unit that reads or writes JSON
// text calls these instead.

#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace Tarvo::Lib {

class JsonText {
public:
    // The document of `text`; a malformed text throws the library's parse error, as its own parse does.
    [[nodiscard]] static nlohmann::ordered_json Parse(std::string_view text);
    // The same without throwing: a malformed text gives the discarded value (is_discarded()).
    [[nodiscard]] static nlohmann::ordered_json ParseOrDiscarded(std::string_view text);
    // Appends what dump() writes (compact; `errors` for text that is not UTF-8) through one kept writer per
    // thread, so a text written every spin does not grow a fresh buffer step by step. Written while the
    // thread's own objects are torn down (a quit save), it dumps afresh.
    static void AppendDump(std::string& out, const nlohmann::ordered_json& j,
                           nlohmann::ordered_json::error_handler_t errors);
};

} // namespace Tarvo::Lib
