#include "engine/render/Texture.h"

#include "engine/object/Engine.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Sprite.h"

#include <nlohmann/json.hpp>

namespace engine {

Texture2D TextureOf(const Sprite& sprite) {
    return sprite.texture.empty() ? Texture2D() : TextureTable::Current().Find(sprite.texture);
}

TextureTable& TextureTable::Current() { return RenderSystem::Current().textures(); }

TextureTable::Slot* Texture2D::entry() const {
    if (gen_ == 0) return nullptr;
    Engine* e = Engine::Current();
    if (!e || e->serial() != engine_) return nullptr;
    RenderSystem* rs = e->FindSystem<RenderSystem>();
    if (!rs) return nullptr;
    return rs->textures().Resolve(*this);
}

bool Texture2D::valid() const { return entry() != nullptr; }

const std::string& Texture2D::name() const {
    static const std::string kNone;
    const TextureTable::Slot* e = entry();
    return e ? e->name : kNone;
}
int Texture2D::width() const {
    const TextureTable::Slot* e = entry();
    return e ? e->width : 0;
}
int Texture2D::height() const {
    const TextureTable::Slot* e = entry();
    return e ? e->height : 0;
}
TextureWrapMode Texture2D::wrapMode() const {
    const TextureTable::Slot* e = entry();
    return e ? e->wrapMode : TextureWrapMode::Clamp;
}
void Texture2D::SetWrapMode(TextureWrapMode mode) {
    if (TextureTable::Slot* e = entry()) e->wrapMode = mode;
}
FilterMode Texture2D::filterMode() const {
    const TextureTable::Slot* e = entry();
    return e ? e->filterMode : FilterMode::Bilinear;
}
void Texture2D::SetFilterMode(FilterMode mode) {
    if (TextureTable::Slot* e = entry()) e->filterMode = mode;
}

TextureTable::Slot* TextureTable::Resolve(const Texture2D& t) {
    if (t.engine_ != engine_ || t.slot_ >= slots_.size()) return nullptr;
    Slot& s = slots_[t.slot_];
    return s.used && s.gen == t.gen_ ? &s : nullptr;
}

Texture2D TextureTable::Add(const std::string& name, int width, int height, TextureWrapMode wrap, FilterMode filter) {
    if (name.empty() || width < 0 || height < 0) return {};
    std::uint32_t index;
    if (auto it = byName_.find(name); it != byName_.end()) {
        index = it->second;
    } else if (!free_.empty()) {
        index = free_.back();
        free_.pop_back();
    } else {
        index = static_cast<std::uint32_t>(slots_.size());
        slots_.emplace_back();
    }
    Slot& s = slots_[index];
    s.name = name;
    s.width = width;
    s.height = height;
    s.wrapMode = wrap;
    s.filterMode = filter;
    s.used = true;
    byName_[name] = index;
    Texture2D t;
    t.engine_ = engine_;
    t.slot_ = index;
    t.gen_ = s.gen;
    return t;
}

Texture2D TextureTable::Find(std::string_view name) const {
    const auto it = byName_.find(name);
    if (it == byName_.end()) return {};
    Texture2D t;
    t.engine_ = engine_;
    t.slot_ = it->second;
    t.gen_ = slots_[it->second].gen;
    return t;
}

bool TextureTable::Remove(const Texture2D& texture) {
    Slot* s = Resolve(texture);
    if (!s) return false;
    byName_.erase(s->name);
    s->used = false;
    s->name.clear();
    ++s->gen;
    free_.push_back(texture.slot_);
    return true;
}

namespace {

template <class E>
bool ModeByName(const nlohmann::json& j, const std::vector<std::pair<const char*, E>>& names, E& out) {
    if (!j.is_string()) return false;
    for (const auto& [n, v] : names)
        if (j.get_ref<const std::string&>() == n) {
            out = v;
            return true;
        }
    return false;
}

} // namespace

Result<int> TextureTable::LoadJson(std::string_view text, const std::string& origin) {
    const nlohmann::json doc = nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
    if (doc.is_discarded()) return Error{origin + ": not valid JSON"};
    const nlohmann::json list = doc.is_object() && doc.contains("textures") ? doc["textures"]
                                                                            : nlohmann::json::array({doc});
    if (!list.is_array()) return Error{origin + ": \"textures\" must be a list"};
    struct Parsed {
        std::string name;
        int width = 0, height = 0;
        TextureWrapMode wrap = TextureWrapMode::Clamp;
        FilterMode filter = FilterMode::Bilinear;
    };
    std::vector<Parsed> parsed;
    for (const nlohmann::json& t : list) {
        const std::string where = origin + ": texture " + std::to_string(parsed.size() + 1);
        if (!t.is_object() || !t.contains("name") || !t["name"].is_string() ||
            t["name"].get_ref<const std::string&>().empty())
            return Error{where + " needs a \"name\""};
        Parsed p;
        p.name = t["name"].get<std::string>();
        const std::string whereT = origin + ": texture '" + p.name + "'";
        for (auto it = t.begin(); it != t.end(); ++it) {
            const std::string& k = it.key();
            const nlohmann::json& v = it.value();
            if (k == "name") continue;
            if (k == "width" || k == "height") {
                if (!v.is_number_integer() || v.get<long long>() < 0 || v.get<long long>() > 1 << 16)
                    return Error{whereT + ": \"" + k + "\" must be a whole number of pixels from 0 to 65536"};
                (k == "width" ? p.width : p.height) = v.get<int>();
            } else if (k == "wrapMode") {
                if (!ModeByName<TextureWrapMode>(v,
                                                 {{"Repeat", TextureWrapMode::Repeat},
                                                  {"Clamp", TextureWrapMode::Clamp},
                                                  {"Mirror", TextureWrapMode::Mirror},
                                                  {"MirrorOnce", TextureWrapMode::MirrorOnce}},
                                                 p.wrap))
                    return Error{whereT + ": \"wrapMode\" must be Repeat, Clamp, Mirror or MirrorOnce"};
            } else if (k == "filterMode") {
                if (!ModeByName<FilterMode>(v,
                                            {{"Point", FilterMode::Point},
                                             {"Bilinear", FilterMode::Bilinear},
                                             {"Trilinear", FilterMode::Trilinear}},
                                            p.filter))
                    return Error{whereT + ": \"filterMode\" must be Point, Bilinear or Trilinear"};
            } else {
                return Error{whereT + ": unknown key \"" + k + "\""};
            }
        }
        parsed.push_back(std::move(p));
    }
    for (const Parsed& p : parsed) Add(p.name, p.width, p.height, p.wrap, p.filter);
    return static_cast<int>(parsed.size());
}

} // namespace engine
