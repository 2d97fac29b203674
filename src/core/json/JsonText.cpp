#include "core/json/JsonText.h"

namespace Tarvo::Lib {

nlohmann::ordered_json JsonText::Parse(std::string_view text) { return nlohmann::ordered_json::parse(text); }

nlohmann::ordered_json JsonText::ParseOrDiscarded(std::string_view text) {
    return nlohmann::ordered_json::parse(text, nullptr, false);
}

} // namespace Tarvo::Lib
