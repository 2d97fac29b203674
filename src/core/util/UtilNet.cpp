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

std::int64_t UtilNet::GetMission(std::int64_t set, int maxlen, int index) {
    const std::int64_t w = StepWeight(maxlen, index);
    if (w == 0) return 0; // far past what one number can hold
    return (set / w) % 100;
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
    const auto step = static_cast<std::uint64_t>(static_cast<std::int64_t>(add)) *
                      static_cast<std::uint64_t>(StepWeight(maxlen, index));
    set = static_cast<std::int64_t>(static_cast<std::uint64_t>(set) + step);
}

} // namespace Tarvo::Lib
