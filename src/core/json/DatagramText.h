#pragma once
// The text of one datagram to a collector (an error report, a ring entry inside one, a game-log line):
// the record's `Fields` list in declaration order as compact JSON, nulls written, floats in their shortest
// form. Bytes that are not UTF-8 come out as U+FFFD, so a report is never lost to one bad byte.

#include <string>

#include "core/json/JsonFields.h"

namespace Tarvo::Lib {

template <FieldRecord T>
[[nodiscard]] std::string DatagramText(const T& record) {
    return JsonFields::Text(JsonFields::Write(record, JsonNulls::Write));
}

} // namespace Tarvo::Lib
