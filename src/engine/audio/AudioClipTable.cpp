/*
 * Fills a table of sound clips from JSON metadata and uses it to turn clip names in scene
 * descriptions into clips and back. Loading parses a whole document first and only then adds its
 * clips. The scene codec looks names up in the current audio system's table, so metadata has to be
 * loaded before scenes that refer to clips by name.
 */
#include "engine/audio/AudioClipTable.h"

#include "engine/audio/AudioFields.h"
#include "engine/audio/AudioSystem.h"

#include <nlohmann/json.hpp>

#include <vector>

namespace engine {

AudioClipTable& AudioClipTable::Current() { return AudioSystem::Current().clips(); }

bool AudioClipTable::Add(AudioClip clip) {
    if (!clip.valid() || clip.length < 0) return false;
    // The key is copied out first because the clip itself is moved in the next statement. A clip
    // of the same name is replaced.
    std::string key = clip.name;
    clips_[std::move(key)] = std::move(clip);
    return true;
}

namespace {

// Checks types before converting, so a wrong field gives an error message instead of an exception
// from get.
Result<AudioClip> ParseClip(const nlohmann::json& j) {
    if (!j.is_object()) return Error{"a clip must be an object"};
    AudioClip c;
    if (!j.contains("name") || !j["name"].is_string() || j["name"].get<std::string>().empty())
        return Error{"a clip needs a \"name\""};
    c.name = j["name"].get<std::string>();
    if (!j.contains("length") || !j["length"].is_number() || j["length"].get<double>() < 0)
        return Error{"clip '" + c.name + "' needs a \"length\" of zero or more seconds"};
    c.length = j["length"].get<float>();
    // Optional: when it is left out, AudioClip's default of 44100 stays, as 2 does for channels.
    if (j.contains("frequency")) {
        if (!j["frequency"].is_number_integer())
            return Error{"clip '" + c.name + "': frequency must be a whole number"};
        c.frequency = j["frequency"].get<int>();
    }
    if (j.contains("channels")) {
        if (!j["channels"].is_number_integer()) return Error{"clip '" + c.name + "': channels must be a whole number"};
        c.channels = j["channels"].get<int>();
    }
    return c;
}

} // namespace

Result<int> AudioClipTable::LoadJson(std::string_view text, const std::string& origin) {
    // The false turns exceptions off; a syntax error gives a discarded value instead.
    const nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded()) return Error{origin + ": not a JSON document"};
    // Clips are collected here first, so an error in clips[3] leaves the table without clips 0 to
    // 2 as well.
    std::vector<AudioClip> parsed;
    if (doc.is_object() && doc.contains("clips")) {
        if (!doc["clips"].is_array()) return Error{origin + ": \"clips\" must be an array"};
        for (std::size_t i = 0; i < doc["clips"].size(); ++i) {
            auto c = ParseClip(doc["clips"][i]);
            if (!c) return Error{origin + ": clips[" + std::to_string(i) + "]: " + c.error()};
            parsed.push_back(std::move(c.value()));
        }
    } else {
        // Without a "clips" member the document itself is taken as one clip.
        auto c = ParseClip(doc);
        if (!c) return Error{origin + ": " + c.error()};
        parsed.push_back(std::move(c.value()));
    }
    for (auto& c : parsed) Add(std::move(c));
    // Counts the clips read, not the names: two clips of one name count as 2, though the later
    // replaces the earlier.
    return static_cast<int>(parsed.size());
}

const AudioClip* AudioClipTable::Find(std::string_view name) const {
    auto it = clips_.find(name);
    return it == clips_.end() ? nullptr : &it->second;
}

// ---- scene descriptions -----------------------------------------------------------------------------

void FieldCodec<AudioClip>::Read(AudioClip& out, const Json& j, LoadContext& ctx) {
    // Null and the empty string both mean no clip, and neither is an error.
    if (j.is_null() || (j.is_string() && j.get<std::string>().empty())) {
        out = {};
        return;
    }
    if (j.is_string()) {
        const std::string name = j.get<std::string>();
        const AudioClip* c = AudioClipTable::Current().Find(name);
        if (!c) {
            // Fails without touching out.
            ctx.Fail("unknown clip '" + name + "'");
            return;
        }
        out = *c;
        return;
    }
    if (!j.is_object() || !j.contains("name") || !j["name"].is_string() || !j.contains("length") ||
        !j["length"].is_number() || j["length"].get<double>() < 0) {
        ctx.Fail("expected a clip name or {\"name\", \"length\"}, found " + j.dump());
        return;
    }
    // Resets first, so frequency and channels get their defaults rather than values left from
    // before.
    out = {};
    out.name = j["name"].get<std::string>();
    out.length = j["length"].get<float>();
}

Json FieldCodec<AudioClip>::Write(const AudioClip& v, WriteContext&) {
    if (!v.valid()) return nullptr;
    // The bare name is used only if the table holds an equal clip. If the table says 3 seconds and
    // this clip 2.5, the name would read back as 3, so the length is written too.
    if (const AudioClip* c = AudioClipTable::Current().Find(v.name); c && *c == v) return v.name;
    return {{"name", v.name}, {"length", v.length}};
}

} // namespace engine
