#include "stage_kernel/StageState.h"

#include <cstdio>

#include "core/events/EventBag.h"
#include "core/records/user/UserStageData.h"
#include "core/store/GlobalData.h"
#include "core/util/UtilPrefs.h"
#include "engine/base/Clock.h"

namespace Tarvo::StageKernel {

void UploadState(int gameId, int roomClass, const Lib::StageLocClass* loc) {
    if (const auto failed = Guarded([] { return Raise(Lib::EnumEvent::EvNet_UsrAll); }))
        Lib::GlobalData::SendError("stage state save: upload failed: " + *failed);
    if (loc)
        Lib::UtilPrefs::SetString("ga_" + std::to_string(gameId) + "_" + std::to_string(roomClass), loc->analyticsData);
}

std::string StageStateTime(std::int64_t utcMs) {
    std::string out;
    StageStateTime(utcMs, out);
    return out;
}

void StageStateTime(std::int64_t utcMs, std::string& out) {
    const engine::DateTime t = engine::Clock::ToDateTime(utcMs);
    if (t.year < 0 || t.year > 9999) {
        char buf[48];
        std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", t.year, t.month, t.day, t.hour, t.minute,
                      t.second, t.millisecond);
        out = buf;
        return;
    }
    // Every save stamps its time: the digits are written in place rather than through a format.
    out = "0000-00-00T00:00:00.000Z";
    const auto put = [&out](std::size_t at, int value, int width) {
        for (int i = width - 1; i >= 0; --i, value /= 10)
            out[at + static_cast<std::size_t>(i)] = static_cast<char>('0' + value % 10);
    };
    put(0, t.year, 4);
    put(5, t.month, 2);
    put(8, t.day, 2);
    put(11, t.hour, 2);
    put(14, t.minute, 2);
    put(17, t.second, 2);
    put(20, t.millisecond, 3);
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
