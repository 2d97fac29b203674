#pragma once
// A plot's social record: when a spin brought one of its social symbols, and the spins since the record
// before. Plots keep spare records in a pool and reuse them.

#include <cstdint>

namespace Tarvo::StageKernel {

struct SocialData {
    std::int64_t wTime = 0; // unix seconds, UTC
    int wSpin = 0;
};

} // namespace Tarvo::StageKernel
