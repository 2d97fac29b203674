#pragma once
// The JSON form of one two-level table row, as records that hold rows store it: {"col": [...]}, with a
// row never written as {"col": null}. Include this where a record with IntArray2D or FloatArray2D fields
// is read or written.

#include <string>

#include "core/containers/FloatArray2D.h"
#include "core/containers/IntArray2D.h"
#include "core/json/JsonFields.h"

namespace Tarvo::Lib {

namespace array2d_json_detail {
template <class Row>
bool Read(const nlohmann::ordered_json& j, Row& out, std::string& error) {
    if (j.is_null()) return true;
    if (!j.is_object()) return JsonFields::TypeError("an object", j, error);
    auto col = out.col;
    if (auto it = j.find("col"); it != j.end()) {
        if (auto read = JsonFields::Read(*it, col); !read) {
            error = JsonFields::Path("col", read.error());
            return false;
        }
    }
    out.col = std::move(col);
    return true;
}
template <class Row>
nlohmann::ordered_json Write(const Row& row, JsonNulls nulls) {
    nlohmann::ordered_json obj = nlohmann::ordered_json::object();
    obj["col"] = JsonFields::Write(row.col, nulls);
    return obj;
}
} // namespace array2d_json_detail

template <>
struct JsonCodec<IntArray2D> {
    static bool Read(const nlohmann::ordered_json& j, IntArray2D& out, std::string& error) {
        return array2d_json_detail::Read(j, out, error);
    }
    static nlohmann::ordered_json Write(const IntArray2D& row, JsonNulls nulls) {
        return array2d_json_detail::Write(row, nulls);
    }
};

template <>
struct JsonCodec<FloatArray2D> {
    static bool Read(const nlohmann::ordered_json& j, FloatArray2D& out, std::string& error) {
        return array2d_json_detail::Read(j, out, error);
    }
    static nlohmann::ordered_json Write(const FloatArray2D& row, JsonNulls nulls) {
        return array2d_json_detail::Write(row, nulls);
    }
};

} // namespace Tarvo::Lib
