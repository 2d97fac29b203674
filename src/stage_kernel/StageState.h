#pragma once
// The stored form of a stage's saved state (the JSON text kept in the room-class part of the stage record),
// and the guarded steps of its save and restore.

#include <cstdint>
#include <exception>
#include <optional>
#include <string>
#include <string_view>

#include "core/events/EnumEvent.h"
#include "core/json/JsonFields.h"
#include "engine/base/Result.h"

namespace Tarvo::Lib {
struct StageLocClass;
}

namespace Tarvo::StageKernel {

// Compact JSON with every key, absent parts written as null, enums as their numbers.
template <class Level>
[[nodiscard]] std::string StageStateText(const Level& level) {
    return Lib::JsonFields::TextOf(level, Lib::JsonNulls::Write);
}

// The same text written over the stored one, keeping its storage: the state is stored at every spin.
template <class Level>
void StoreStageStateText(const Level& level, std::optional<std::string>& stored) {
    if (!stored) stored.emplace();
    stored->clear();
    Lib::JsonFields::AppendText(*stored, level, Lib::JsonNulls::Write);
}

// The reason for a text that is not JSON or not the record's form.
template <class Level>
[[nodiscard]] engine::Result<Level> ParseStageState(std::string_view text) {
    const auto json = Lib::JsonFields::ParseText(text);
    if (!json) return engine::Error{"not JSON: " + json.error()};
    return Lib::JsonFields::FromJson<Level>(*json, Lib::kRecordJson);
}

// The save time as stored: "yyyy-MM-ddTHH:mm:ss.fffZ" (UTC).
[[nodiscard]] std::string StageStateTime(std::int64_t utcMs);
// The same written over `out`.
void StageStateTime(std::int64_t utcMs, std::string& out);

// Runs one step of a restore; the text of the error it (or a listener it raised) gave, or nothing.
template <class F>
std::optional<std::string> Guarded(F&& step) {
    try {
        return step();
    } catch (const std::exception& e) {
        return std::string(e.what());
    } catch (...) {
        return std::string("unknown error");
    }
}

// Raises the event as a step: a step that raised without an error gives nothing.
std::optional<std::string> Raise(Lib::EnumEvent e);

// A save that is asked for while one runs (a listener of the upload saving again) is dropped.
template <class F>
void SaveOnce(bool& saving, F&& save) {
    if (saving) return;
    saving = true;
    struct Clear {
        bool& flag;
        ~Clear() { flag = false; }
    } clear{saving};
    save();
}

// Sends the state just written into the stage record up with the player record (a failed upload is the
// server link's to report and retry; the device copy is written all the same), then keeps the room
// class's analytics text on the device, where the hub has the class's local part.
void UploadState(int gameId, int roomClass, const Lib::StageLocClass* loc);

// Has one part of the stage fill its share of the state (the bonus game, the plot). A part that fails to
// export keeps its last saved text and the failure is reported; the rest of the state is still saved.
void ExportStatePart(Lib::EnumEvent e, const char* what);

} // namespace Tarvo::StageKernel
