/*
 * Parses sprite metadata into Sprite values and keeps them in a map ordered by name. Load looks in
 * the map first, then reads the resource's text and passes it to LoadJson, which checks each entry
 * with ParseSprite before handing the results to Add. Parse errors travel back as results, and
 * Load logs them and returns null. Pointers handed out aim into the map's nodes, so adding sprites
 * under other names leaves them valid.
 */
#include "engine/render/SpriteAtlas.h"

#include "engine/assets/Resources.h"
#include "engine/base/Log.h"
#include "engine/render/RenderSystem.h"

#include <nlohmann/json.hpp>

namespace engine {

SpriteAtlas& SpriteAtlas::Current() { return RenderSystem::Current().sprites(); }

namespace {

// Accepts an array of exactly n numbers. A failure part way leaves out partly written, so callers
// may read it only after true.
bool Floats(const nlohmann::json& j, float* out, std::size_t n) {
    if (!j.is_array() || j.size() != n) return false;
    for (std::size_t i = 0; i < n; ++i) {
        if (!j[i].is_number()) return false;
        out[i] = j[i].get<float>();
    }
    return true;
}

} // namespace

Result<Sprite> ParseSprite(const nlohmann::json& j, const std::string& defaultName) {
    if (!j.is_object()) return Error{"a sprite must be an object"};
    Sprite s;
    s.name = defaultName;
    // The name is settled before the other keys are read, so that their error messages can quote
    // it whatever the key order. An explicit name wins over defaultName even when it is empty, and
    // is then refused below.
    if (j.contains("name")) {
        if (!j["name"].is_string()) return Error{"a sprite's name must be a string"};
        s.name = j["name"].get<std::string>();
    }
    if (s.name.empty()) return Error{"a sprite needs a \"name\""};
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& k = it.key();
        const nlohmann::json& v = it.value();
        if (k == "name") continue;
        if (k == "texture") {
            if (!v.is_string()) return Error{"sprite '" + s.name + "': texture must be a string"};
            s.texture = v.get<std::string>();
        } else if (k == "rect") {
            float f[4];
            // The size checks run only after Floats has succeeded, so f is fully written when they
            // read it.
            if (!Floats(v, f, 4) || f[2] < 0 || f[3] < 0)
                return Error{"sprite '" + s.name + "': rect must be [x, y, width, height] with no negative size"};
            s.rect = {f[0], f[1], f[2], f[3]};
        } else if (k == "pivot") {
            float f[2];
            if (!Floats(v, f, 2)) return Error{"sprite '" + s.name + "': pivot must be [x, y]"};
            s.pivot = {f[0], f[1]};
        } else if (k == "pixelsPerUnit") {
            // Zero would divide every drawn size by nothing.
            if (!v.is_number() || v.get<double>() <= 0)
                return Error{"sprite '" + s.name + "': pixelsPerUnit must be a number above zero"};
            s.pixelsPerUnit = v.get<float>();
        } else if (k == "border") {
            float f[4];
            if (!Floats(v, f, 4)) return Error{"sprite '" + s.name + "': border must be [left, bottom, right, top]"};
            s.border = {f[0], f[1], f[2], f[3]};
        } else {
            return Error{"sprite '" + s.name + "': unknown key '" + k + "'"};
        }
    }
    return s;
}

bool SpriteAtlas::Add(Sprite sprite) {
    if (!sprite.valid()) return false;
    // The key is copied out first, because the sprite that holds the name is moved from in the
    // next statement.
    std::string key = sprite.name;
    sprites_[std::move(key)] = std::move(sprite);
    return true;
}

Result<int> SpriteAtlas::LoadJson(std::string_view text, const std::string& origin, const std::string& defaultName) {
    // With the last argument false, malformed text gives a discarded value instead of throwing.
    const nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded()) return Error{origin + ": not a JSON document"};
    // Entries wait here until the last one has parsed; a bad third entry thus returns before the
    // first two reach the map.
    std::vector<Sprite> parsed;
    if (doc.is_object() && doc.contains("sprites")) {
        if (!doc["sprites"].is_array()) return Error{origin + ": \"sprites\" must be an array"};
        for (std::size_t i = 0; i < doc["sprites"].size(); ++i) {
            // No default name is passed on: several nameless entries would share it and replace
            // one another.
            auto s = ParseSprite(doc["sprites"][i]);
            if (!s) return Error{origin + ": sprites[" + std::to_string(i) + "]: " + s.error()};
            parsed.push_back(std::move(s.value()));
        }
    } else {
        auto s = ParseSprite(doc, defaultName);
        if (!s) return Error{origin + ": " + s.error()};
        parsed.push_back(std::move(s.value()));
    }
    for (auto& s : parsed) Add(std::move(s));
    // Counts entries, not distinct names: two entries of the same name give 2, though the later
    // replaces the earlier.
    return static_cast<int>(parsed.size());
}

const Sprite* SpriteAtlas::Load(const Resources& resources, const std::string& path) {
    if (const Sprite* s = Find(path)) return s;
    auto text = resources.LoadText(path);
    if (!text) return nullptr; // Resources has said which path is missing
    auto loaded = LoadJson(*text, path, path);
    if (!loaded) {
        Log::Warning("sprite " + loaded.error());
        return nullptr;
    }
    // The document may name its sprites differently from the path. They stay in the atlas under
    // those names, but this call then finds nothing to return.
    if (const Sprite* s = Find(path)) return s;
    Log::Warning("sprite resource '" + path + "' holds no sprite of that name");
    return nullptr;
}

const Sprite* SpriteAtlas::Find(std::string_view name) const {
    auto it = sprites_.find(name);
    return it == sprites_.end() ? nullptr : &it->second;
}

std::vector<const Sprite*> SpriteAtlas::FindAll(std::string_view prefix) const {
    std::vector<const Sprite*> out;
    // Names with a common prefix lie next to each other in map order, so the walk starts at the
    // first name not below the prefix and stops at the first mismatch. For "a/", it takes "a/1"
    // and "a/2" and ends at "b".
    for (auto it = sprites_.lower_bound(prefix); it != sprites_.end(); ++it) {
        if (it->first.compare(0, prefix.size(), prefix) != 0) break;
        out.push_back(&it->second);
    }
    return out;
}

bool SpriteAtlas::Remove(std::string_view name) {
    auto it = sprites_.find(name);
    if (it == sprites_.end()) return false;
    sprites_.erase(it);
    return true;
}

} // namespace engine
