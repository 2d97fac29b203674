#pragma once
// The stage script's part of the plot state ("custom") as a record of its own: written through the record's
// one field list, keys in its order, and read back key by key. A key of the wrong type is skipped with a
// warning that names the stage and the key, a missing key keeps its field, and the other keys are read, so
// one bad key costs only itself. Nothing here throws.

#include <charconv>
#include <string>
#include <type_traits>

#include <nlohmann/json.hpp>

#include "core/json/JsonFields.h"
#include "engine/base/Math.h"

namespace Tarvo::StageKernel {

// A float that the saved text holds widened to double ("0.10000000149011612", "2.0"): these plots store
// their fractions so, and their texts must read back and write again byte for byte.
struct WideFloat {
    float value = 0;
};

// A position of plain coordinates, each a WideFloat.
struct WidePosition {
    WideFloat x, y, z;

    WidePosition() = default;
    explicit WidePosition(engine::Vector3 v) : x{v.x}, y{v.y}, z{v.z} {}
    [[nodiscard]] engine::Vector3 Vector() const { return {x.value, y.value, z.value}; }

    template <class S, class V>
    static void Fields(S& s, V& v) {
        v("x", s.x);
        v("y", s.y);
        v("z", s.z);
    }
};

// A position whose coordinates are written in their shortest round-trip text.
struct PlotPosition {
    float x = 0, y = 0, z = 0;

    PlotPosition() = default;
    explicit PlotPosition(engine::Vector3 v) : x(v.x), y(v.y), z(v.z) {}
    [[nodiscard]] engine::Vector3 Vector() const { return {x, y, z}; }

    template <class S, class V>
    static void Fields(S& s, V& v) {
        v("x", s.x);
        v("y", s.y);
        v("z", s.z);
    }
};

namespace PlotSaved {

using Json = nlohmann::ordered_json;

template <Lib::FieldRecord T>
[[nodiscard]] Json Write(const T& record) {
    return Lib::JsonFields::Write(record, Lib::JsonNulls::Write);
}

// Write(record).dump() for a record of whole numbers and flags only, appended to `out` without the tree:
// a save writes the script's part at every spin.
template <Lib::FieldRecord T>
void PutFlat(std::string& out, const T& record) {
    bool first = true;
    auto put = [&out, &first](const char* key, const auto& field) {
        using F = std::remove_cvref_t<decltype(field)>;
        static_assert(std::is_same_v<F, bool> || std::is_integral_v<F>, "a flat record holds numbers and flags");
        out += first ? "{\"" : ",\"";
        first = false;
        out += key; // the record's own names, which need no escapes
        out += "\":";
        if constexpr (std::is_same_v<F, bool>) {
            out += field ? "true" : "false";
        } else {
            char digits[24];
            const auto end = std::to_chars(digits, digits + sizeof digits, field).ptr;
            out.append(digits, end);
        }
    };
    T::Fields(record, put);
    out += first ? "{}" : "}";
}

// Reads the saved value into `record` (null or not an object: nothing saved, nothing read); the number of
// keys skipped.
template <Lib::FieldRecord T>
int Read(const Json& token, T& record, int stage) {
    if (!token.is_object()) return 0;
    return Lib::JsonFields::ReadKeys(token, record, "stage " + std::to_string(stage) + " plot custom",
                                     Lib::kRecordJson);
}

} // namespace PlotSaved

} // namespace Tarvo::StageKernel

namespace Tarvo::Lib {

template <>
struct JsonCodec<StageKernel::WideFloat> {
    static bool Read(const nlohmann::ordered_json& j, StageKernel::WideFloat& out, std::string& error) {
        float v = out.value;
        auto read = JsonFields::Read(j, v, kRecordJson);
        if (!read) {
            error = read.error();
            return false;
        }
        out.value = v;
        return true;
    }
    static nlohmann::ordered_json Write(const StageKernel::WideFloat& v, JsonNulls) {
        return static_cast<double>(v.value);
    }
};

} // namespace Tarvo::Lib
