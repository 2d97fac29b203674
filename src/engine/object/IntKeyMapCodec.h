#pragma once
// The codec of a map by whole number (a symbol's id) for serialized fields: its own header, since few
// fields hold one.

#include <exception>
#include <limits>
#include <map>
#include <string>

#include "engine/object/FieldCodec.h"

namespace engine {

// A map by whole number (a symbol's id): an object whose keys are the numbers in decimal, written in
// ascending order. A key that is not a whole number of the key's range fails the read.
template <class V>
struct FieldCodec<std::map<int, V>> {
    static void Read(std::map<int, V>& out, const Json& j, LoadContext& ctx) {
        if (!j.is_object()) {
            ctx.Fail("expected an object, found " + detail::JsonKind(j));
            return;
        }
        out.clear();
        for (auto it = j.begin(); it != j.end() && !ctx.failed(); ++it) {
            const std::string& key = it.key();
            std::size_t used = 0;
            long long k = 0;
            try {
                k = std::stoll(key, &used);
            } catch (const std::exception&) {
                used = 0;
            }
            if (key.empty() || used != key.size() || k < std::numeric_limits<int>::min() ||
                k > std::numeric_limits<int>::max()) {
                ctx.Fail("key \"" + key + "\" is not a whole number");
                return;
            }
            FieldCodec<V>::Read(out[static_cast<int>(k)], it.value(), ctx);
        }
    }
    static Json Write(const std::map<int, V>& v, WriteContext& w) {
        Json o = Json::object();
        for (auto& [k, e] : v) o[std::to_string(k)] = FieldCodec<V>::Write(e, w);
        return o;
    }
};

} // namespace engine
