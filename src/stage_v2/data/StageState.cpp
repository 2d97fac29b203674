#include "stage_v2/data/StageState.h"

#include <cstdio>

#include "core/json/JsonFields.h"
#include "engine/base/Clock.h"

namespace Tarvo::StageScene_v2 {

std::string StageStateText(const StageStateLevel& level) {
    return Lib::JsonFields::Text(Lib::JsonFields::ToJson(level, Lib::JsonNulls::Write));
}

std::optional<StageStateLevel> ParseStageState(std::string_view text, std::string* error) {
    std::string why;
    const auto json = Lib::JsonFields::ParseText(text, &why);
    if (!json) {
        if (error) *error = "not JSON: " + why;
        return std::nullopt;
    }
    auto level = Lib::JsonFields::FromJson<StageStateLevel>(*json, &why, Lib::kRecordJson);
    if (!level && error) *error = why;
    return level;
}

std::string StageStateTime(std::int64_t utcMs) {
    const engine::DateTime t = engine::Clock::ToDateTime(utcMs);
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", t.year, t.month, t.day, t.hour, t.minute,
                  t.second, t.millisecond);
    return buf;
}

} // namespace Tarvo::StageScene_v2
