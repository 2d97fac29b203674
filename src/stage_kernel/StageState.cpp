#include "stage_kernel/StageState.h"

#include <cstdio>

#include "core/events/EventBag.h"
#include "core/store/GlobalData.h"
#include "engine/base/Clock.h"

namespace Tarvo::StageKernel {

std::string StageStateTime(std::int64_t utcMs) {
    const engine::DateTime t = engine::Clock::ToDateTime(utcMs);
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", t.year, t.month, t.day, t.hour, t.minute,
                  t.second, t.millisecond);
    return buf;
}

std::optional<std::string> Raise(Lib::EnumEvent e) {
    Lib::EventBag::Invoke(e);
    return std::nullopt;
}

void ExportStatePart(Lib::EnumEvent e, const char* what) {
    if (const auto failed = Guarded([e] { return Raise(e); }))
        Lib::GlobalData::SendError(std::string("stage state save: ") + what + " export failed: " + *failed);
}

} // namespace Tarvo::StageKernel
