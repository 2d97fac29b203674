#include "engine/presentation/SceneDump.h"

#include "engine/object/DumpFormat.h"
#include "engine/object/Engine.h"
#include "engine/object/Transform.h"

#include <vector>

namespace engine {

namespace {

using OJson = nlohmann::ordered_json;

struct Entry {
    int id;
    SceneDump::Describer fn;
};

std::vector<Entry>& Describers() {
    static std::vector<Entry> list;
    return list;
}
int gNextId = 1;

// Each component's part: to the line (text, drawn from the part) and to "parts" (its numbers rounded).
// Later components' keys replace earlier ones of the same name.
void Describe(const GameObject& o, std::string& text, OJson& parts) {
    for (const Component* c : o.components()) {
        if (c->IsDestroyed() || c == o.transform()) continue;
        OJson part = OJson::object();
        if (c->DumpState(part)) {
            text += c->DumpText(part);
            dump::RoundNumbers(part);
            for (auto it = part.begin(); it != part.end(); ++it) parts[it.key()] = it.value();
            continue;
        }
        for (const Entry& e : Describers())
            if (e.fn && e.fn(*c, text, parts)) break;
    }
}

void TextOf(const GameObject& o, int depth, std::string& out) {
    if (o.IsDestroyed() || !o.activeInHierarchy()) return;
    const Vector3 p = o.transform()->position();
    std::string line(static_cast<std::size_t>(depth) * 2, ' ');
    line += o.name() + " (" + dump::Number(p.x) + "," + dump::Number(p.y) + ")";
    OJson ignored = OJson::object();
    Describe(o, line, ignored);
    out += line + "\n";
    for (const GameObject* c : o.children()) TextOf(*c, depth + 1, out);
}

OJson JsonOf(const GameObject& o) {
    const Vector3 p = o.transform()->position();
    OJson j = OJson::object();
    j["name"] = o.name();
    OJson position = OJson::array({p.x, p.y, p.z});
    dump::RoundNumbers(position);
    j["position"] = position;
    OJson parts = OJson::object();
    std::string ignored;
    Describe(o, ignored, parts);
    if (!parts.empty()) j["parts"] = parts;
    OJson kids = OJson::array();
    for (const GameObject* c : o.children())
        if (!c->IsDestroyed() && c->activeInHierarchy()) kids.push_back(JsonOf(*c));
    if (!kids.empty()) j["children"] = kids;
    return j;
}

} // namespace

int SceneDump::AddDescriber(Describer describer) {
    const int id = gNextId++;
    Describers().push_back({id, std::move(describer)});
    return id;
}

void SceneDump::RemoveDescriber(int id) {
    std::erase_if(Describers(), [id](const Entry& e) { return e.id == id; });
}

std::string SceneDump::Text() {
    std::string out;
    Engine* e = Engine::Current();
    if (!e) return out;
    for (const GameObject* r : e->roots()) TextOf(*r, 0, out);
    return out;
}

std::string SceneDump::Text(const GameObject* root) {
    std::string out;
    if (root) TextOf(*root, 0, out);
    return out;
}

nlohmann::ordered_json SceneDump::Json() {
    OJson list = OJson::array();
    Engine* e = Engine::Current();
    if (!e) return list;
    for (const GameObject* r : e->roots())
        if (!r->IsDestroyed() && r->activeInHierarchy()) list.push_back(JsonOf(*r));
    return list;
}

nlohmann::ordered_json SceneDump::Json(const GameObject* root) {
    if (!root || root->IsDestroyed() || !root->activeInHierarchy()) return OJson();
    return JsonOf(*root);
}

} // namespace engine
