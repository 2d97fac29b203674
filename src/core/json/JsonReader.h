#pragma once
// Reads a JSON text (or a text asset of a bundle) into a record without failing on a malformed text: nothing comes back
// instead, with a warning naming the document.

#include <optional>
#include <string>
#include <string_view>

#include "core/json/JsonFields.h"
#include "core/json/JsonText.h"
#include "engine/assets/AssetBundle.h"

namespace Tarvo::Lib {

class JsonReader {
public:
    template <FieldRecord T>
    [[nodiscard]] static std::optional<T> ReadJson(std::string_view json, std::string_view document = "json") {
        const auto j = JsonText::ParseOrDiscarded(json);
        if (j.is_discarded()) {
            JsonFields::Warn(std::string(document) + ": not JSON");
            return std::nullopt;
        }
        auto record = JsonFields::FromJson<T>(j, document);
        if (!record) return std::nullopt;
        return std::move(*record);
    }

    // Nothing when there is no bundle or no text asset at `path`; else the asset read as above.
    template <FieldRecord T>
    [[nodiscard]] static std::optional<T> ReadJsonFromBundle(const engine::AssetBundle* bundle, std::string_view path) {
        if (!bundle || bundle->TypeOf(path) != engine::AssetType::Text) return std::nullopt;
        const auto text = bundle->LoadText(path);
        if (!text) return std::nullopt;
        return ReadJson<T>(*text, bundle->Name() + "/" + std::string(path));
    }
};

} // namespace Tarvo::Lib
