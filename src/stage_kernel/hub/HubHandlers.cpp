#include "stage_kernel/hub/HubHandlers.h"

#include <algorithm>
#include <string>

#include "core/json/JsonFields.h"
#include "core/util/UtilMath.h"
#include "engine/base/Log.h"

namespace Tarvo::StageKernel {

float TopExpChangeRate(const ReelOption& reel) {
    const float last = reel.slotCnt.empty() ? 0.0f : static_cast<float>(reel.slotCnt.back());
    return (Lib::UtilMath::Divide(last, static_cast<float>(reel.normalSpeed), 0.0f) + 0.5f) * 0.5f;
}

std::optional<std::vector<float>> TakeJackpotRedist(nlohmann::ordered_json& received) {
    nlohmann::ordered_json got = received;
    received = "";
    if (got.is_string()) {
        auto parsed = Lib::JsonFields::ParseText(got.get<std::string>());
        got = parsed ? *parsed : nlohmann::ordered_json();
    }
    std::vector<float> values;
    if (auto read = Lib::JsonFields::Read(got, values); !read) {
        engine::Log::Warning("jackpot redistribution not a list of numbers" + read.error());
        return std::nullopt;
    }
    return values;
}

void PlaceJackpotRedist(std::vector<float>& saveMoney, const std::vector<float>& values) {
    for (std::size_t k = 1; k <= std::min(values.size(), saveMoney.size()); ++k)
        saveMoney[saveMoney.size() - k] = values[values.size() - k];
}

} // namespace Tarvo::StageKernel
