#pragma once
// Reads a JSON text into a record without failing on a malformed text: nothing comes back instead, with a
// warning naming the document.

#include <optional>
#include <string>
#include <string_view>

#include "core/JsonFields.h"

namespace Tarvo::Lib {

class JsonReader {
public:
    template <FieldRecord T>
    [[nodiscard]] static std::optional<T> ReadJson(std::string_view json, std::string_view document = "json") {
        const auto j = nlohmann::ordered_json::parse(json.begin(), json.end(), nullptr, false);
        if (j.is_discarded()) {
            JsonFields::Warn(std::string(document) + ": not JSON");
            return std::nullopt;
        }
        return JsonFields::FromJson<T>(j, document);
    }
};

} // namespace Tarvo::Lib
