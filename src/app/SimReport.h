#pragma once
// What `tarvo sim` prints: the figures as plain text, or as one JSON object for tools.

#include <string>

#include <nlohmann/json.hpp>

#include "app/SimRun.h"

namespace Tarvo::Sim {

struct SimHeader {
    int stage = 1300; // the plain sample: the simulator plays no plots
    std::uint64_t seed = 1;
    int threads = 1;
    int roomClass = 0;
    std::int64_t bet = 0; // the stake of a paid spin
};

[[nodiscard]] nlohmann::ordered_json ReportJson(const SimHeader& h, const SimResult& r);
[[nodiscard]] std::string ReportText(const SimHeader& h, const SimResult& r);

} // namespace Tarvo::Sim
