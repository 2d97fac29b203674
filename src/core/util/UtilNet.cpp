#include "core/util/UtilNet.h"

#include "core/errors/ErrorReport.h"

#include <string>

namespace Tarvo::Lib {

void UtilNet::AddExp(int& level, std::int64_t& exp, int addexp, std::int64_t nexp) {
    exp += addexp;
    if (exp >= nexp) {
        ++level;
        exp -= nexp;
    }
}

std::int64_t UtilNet::StepWeight(int maxlen, int index) {
    std::uint64_t w = 1;
    for (int i = 0; i < maxlen - 1 - index; ++i) w *= 100u; // unsigned: wraps instead of undefined
    return static_cast<std::int64_t>(w);
}

namespace {

// A 64-bit number holds nine base-100 pairs; a mission of more steps, or a step before the first, would
// need a weight past it and pack into a wrapped number.
bool Packable(int maxlen, int index, const char* what) {
    if (maxlen <= UtilNet::kMaxMissionSteps && index >= 0) return true;
    ReportError(std::string(what) + ": a mission of " + std::to_string(maxlen) + " steps, step " +
                std::to_string(index) + ", does not fit one number (at most " +
                std::to_string(UtilNet::kMaxMissionSteps) + " steps)");
    return false;
}

} // namespace

std::int64_t UtilNet::GetMission(std::int64_t set, int maxlen, int index) {
    if (!Packable(maxlen, index, "mission counter not read")) return 0;
    return (set / StepWeight(maxlen, index)) % 100;
}

void UtilNet::SetMission(RecordMap<int, std::int64_t>& midict, int sno, int maxlen, int index, int add) {
    std::int64_t* set = midict.Find(sno);
    if (!set) {
        ReportError("mission set of stage " + std::to_string(sno) + " is missing");
        return;
    }
    SetMission(*set, maxlen, index, add);
}

void UtilNet::SetMission(std::int64_t& set, int maxlen, int index, int add) {
    if (!Packable(maxlen, index, "mission counter not set")) return;
    const auto step = static_cast<std::uint64_t>(static_cast<std::int64_t>(add)) *
                      static_cast<std::uint64_t>(StepWeight(maxlen, index));
    set = static_cast<std::int64_t>(static_cast<std::uint64_t>(set) + step);
}

} // namespace Tarvo::Lib
