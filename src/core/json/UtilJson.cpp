#include "core/json/UtilJson.h"

#include "engine/base/Log.h"

namespace Tarvo::Lib {

using Json = UtilJson::Json;

std::optional<UtilJson::ArrayToken> UtilJson::ReadArrayToken(const Json& token) {
    if (!token.is_object()) return std::nullopt;
    auto a = token.find("a");
    auto v = token.find("v");
    if (a == token.end() || !a->is_array() || v == token.end()) return std::nullopt;
    ArrayToken out;
    if (!JsonFields::Read(*v, out.v)) return std::nullopt;
    out.a = *a;
    return out;
}

bool UtilJson::ValidArray(const Json* token, std::string_view name) {
    const bool hasValues = token && ((token->is_object() || token->is_array()) && !token->empty());
    if (!hasValues) {
        engine::Log::Warning("array token " + std::string(name) + " is empty");
        return false;
    }
    const auto wrapper = ReadArrayToken(*token);
    if (!wrapper || !ValidCheck(wrapper->a, wrapper->v, 0)) {
        engine::Log::Warning("array token " + std::string(name) + " is not valid");
        return false;
    }
    return true;
}

bool UtilJson::ValidCheck(const Json& array, const std::vector<std::int32_t>& size, std::size_t tier) {
    if (tier >= size.size()) return true; // deeper than "v": not checked
    if (size[tier] == -1) return true;
    if (!array.is_array() || static_cast<std::int64_t>(array.size()) != size[tier]) return false;
    if (tier + 1 >= size.size()) return true;
    for (const auto& element : array)
        if (!ValidCheck(element, size, tier + 1)) return false;
    return true;
}

Json UtilJson::FindDiff(const Json& current, const Json& model) {
    Json diff = Json::object();
    if (current == model) return diff;
    if (current.is_object() && model.is_object()) {
        for (auto it = current.begin(); it != current.end(); ++it) {
            auto other = model.find(it.key());
            if (other == model.end()) {
                diff[it.key()] = Json{{"+", it.value()}};
            } else if (it.value() != *other) {
                Json inner = FindDiff(it.value(), *other);
                if (!inner.empty()) diff[it.key()] = std::move(inner);
            }
        }
        for (auto it = model.begin(); it != model.end(); ++it)
            if (!current.contains(it.key())) diff[it.key()] = Json{{"-", it.value()}};
        return diff;
    }
    if (current.is_array() && model.is_array()) {
        // Each element once: an element matched on the other side is used up.
        auto missing = [](const Json& from, const Json& in) {
            Json out = Json::array();
            std::vector<bool> used(in.size(), false);
            for (const auto& e : from) {
                bool found = false;
                for (std::size_t i = 0; i < in.size() && !found; ++i)
                    if (!used[i] && in[i] == e) used[i] = found = true;
                if (!found) out.push_back(e);
            }
            return out;
        };
        Json plus = missing(current, model), minus = missing(model, current);
        if (!plus.empty()) diff["+"] = std::move(plus);
        if (!minus.empty()) diff["-"] = std::move(minus);
        return diff;
    }
    diff["+"] = current;
    diff["-"] = model;
    return diff;
}

std::optional<std::vector<std::pair<std::int64_t, std::string>>> UtilJson::ParsePairs(const Json& obj) {
    if (!obj.is_object()) {
        engine::Log::Warning("pairs: expected an object");
        return std::nullopt;
    }
    std::vector<std::pair<std::int64_t, std::string>> out;
    for (auto it = obj.begin(); it != obj.end(); ++it) {
        std::int64_t key = 0;
        if (!JsonFields::Read(Json(it.key()), key)) {
            engine::Log::Warning("pairs: property " + it.key() + " is not a number");
            return std::nullopt;
        }
        out.emplace_back(key, it.value().dump());
    }
    return out;
}

} // namespace Tarvo::Lib
