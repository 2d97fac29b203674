#include "core/tools/LinesData.h"

#include "core/json/JsonFloat.h"
#include "core/json/JsonText.h"
#include "engine/base/Log.h"

namespace Tarvo::Lib {

namespace {

using Json = nlohmann::ordered_json;

float FloatAt(const Json& j, const char* key) {
    auto it = j.find(key);
    return it != j.end() && it->is_number() ? it->get<float>() : 0.0f;
}

} // namespace

void to_json(Json& j, const LineData& d) {
    Json points = Json::array();
    for (const auto& p : d.positions) points.push_back({{"x", JsonFloat(p.x)}, {"y", JsonFloat(p.y)}});
    j = {{"positions", points},
         {"color",
          {{"x", JsonFloat(d.color.r)},
           {"y", JsonFloat(d.color.g)},
           {"z", JsonFloat(d.color.b)},
           {"w", JsonFloat(d.color.a)}}}};
}

void from_json(const Json& j, LineData& d) {
    d = LineData{};
    if (auto it = j.find("positions"); it != j.end() && it->is_array())
        for (const auto& p : *it)
            if (p.is_object()) d.positions.emplace_back(FloatAt(p, "x"), FloatAt(p, "y"));
    if (auto it = j.find("color"); it != j.end() && it->is_object())
        d.color = {FloatAt(*it, "x"), FloatAt(*it, "y"), FloatAt(*it, "z"), FloatAt(*it, "w")};
}

void to_json(Json& j, const LinesData& d) {
    j = {{"slotWidth", JsonFloat(d.slotWidth)},
         {"slotHeight", JsonFloat(d.slotHeight)},
         {"lineWidth", JsonFloat(d.lineWidth)},
         {"lines", d.lines}};
}

void from_json(const Json& j, LinesData& d) {
    d = LinesData{};
    d.slotWidth = FloatAt(j, "slotWidth");
    d.slotHeight = FloatAt(j, "slotHeight");
    d.lineWidth = FloatAt(j, "lineWidth");
    if (auto it = j.find("lines"); it != j.end() && it->is_array())
        for (const auto& line : *it)
            if (line.is_object()) d.lines.push_back(line.get<LineData>());
}

std::optional<LinesData> LinesData::Parse(std::string_view json) {
    auto doc = JsonText::ParseOrDiscarded(json);
    if (doc.is_discarded() || !doc.is_object()) {
        engine::Log::Error("line file is not a JSON object");
        return std::nullopt;
    }
    return doc.get<LinesData>();
}

} // namespace Tarvo::Lib
