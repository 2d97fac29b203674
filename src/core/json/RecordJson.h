#pragma once
// The names the player and stage records use for JsonFields, read by its player record rules
// (kRecordJson): a null list keeps its value, and errors name a flag "a bool". Writing takes the records'
// choice of nulls: stored stage records leave them out; the player record and the uploads write them.

#include <optional>
#include <string>
#include <string_view>

#include "core/json/JsonFields.h"
#include "engine/base/Result.h"

namespace Tarvo::Lib {

template <class T>
[[nodiscard]] engine::Result<void> RecordRead(const nlohmann::ordered_json& j, T& out) {
    return JsonFields::Read(j, out, kRecordJson);
}

template <class T>
nlohmann::ordered_json RecordWrite(const T& v, JsonNulls nulls) {
    return JsonFields::Write(v, nulls);
}

// A whole record from JSON: the failing field's path as the error when a value has the wrong type or the
// JSON is not an object. Nothing is logged; the caller reports.
template <FieldRecord T>
[[nodiscard]] engine::Result<T> RecordFromJson(const nlohmann::ordered_json& j) {
    return JsonFields::FromJson<T>(j, kRecordJson);
}

template <FieldRecord T>
[[nodiscard]] nlohmann::ordered_json RecordToJson(const T& record, JsonNulls nulls) {
    return JsonFields::ToJson(record, nulls);
}

[[nodiscard]] inline std::string RecordText(const nlohmann::ordered_json& j) { return JsonFields::Text(j); }

// The stored text of a record, written straight out (the same text as RecordText(RecordToJson(...))).
template <FieldRecord T>
[[nodiscard]] std::string RecordTextOf(const T& record, JsonNulls nulls) {
    return JsonFields::TextOf(record, nulls);
}

// The same text written over `out` (a kept text written again every spin reuses its room).
template <FieldRecord T>
void RecordTextInto(std::string& out, const T& record, JsonNulls nulls) {
    JsonFields::TextInto(out, record, nulls);
}

[[nodiscard]] inline engine::Result<nlohmann::ordered_json> ParseRecordText(std::string_view text) {
    return JsonFields::ParseText(text);
}

inline bool RecordKeyRead(const std::string& text, int& out) { return JsonFields::KeyRead(text, out); }

} // namespace Tarvo::Lib
