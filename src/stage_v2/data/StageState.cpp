#include "stage_v2/data/StageState.h"

#include <cstdio>

#include "core/json/JsonFields.h"
#include "engine/base/Clock.h"

namespace Tarvo::StageScene_v2 {

std::string StageStateText(const StageStateLevel& level) {
    return Lib::JsonFields::Text(Lib::JsonFields::ToJson(level, Lib::JsonNulls::Write));
}

engine::Result<StageStateLevel> ParseStageState(std::string_view text) {
    const auto json = Lib::JsonFields::ParseText(text);
    if (!json) return engine::Error{"not JSON: " + json.error()};
    return Lib::JsonFields::FromJson<StageStateLevel>(*json, Lib::kRecordJson);
}

std::string StageStateTime(std::int64_t utcMs) {
    const engine::DateTime t = engine::Clock::ToDateTime(utcMs);
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", t.year, t.month, t.day, t.hour, t.minute,
                  t.second, t.millisecond);
    return buf;
}

} // namespace Tarvo::StageScene_v2
