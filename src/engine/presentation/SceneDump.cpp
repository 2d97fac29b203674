#include "engine/presentation/SceneDump.h"

#include "engine/object/DumpFormat.h"
#include "engine/object/Engine.h"
#include "engine/object/Transform.h"
#include "engine/object/TreeWalk.h"

#include <utility>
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

bool Shown(const GameObject& o) { return !o.IsDestroyed() && o.activeInHierarchy(); }

// The shown objects below and with `root`, depth first; a hidden object hides its subtree. The dump only
// reads what the walk hands out.
template <class F>
void ForEachShown(const GameObject& root, F&& visit) {
    ForEachInTree(const_cast<GameObject*>(&root), [&](GameObject& o) {
        if (!Shown(o)) return TreeStep::SkipChildren;
        visit(static_cast<const GameObject&>(o));
        return TreeStep::Continue;
    });
}

// One line an object, indented two spaces a level below `root`.
void TextOf(const GameObject& root, std::string& out) {
    ForEachShown(root, [&](const GameObject& o) {
        std::size_t depth = 0;
        for (const GameObject* a = &o; a != &root; a = a->parent()) ++depth;
        const Vector3 p = o.transform()->position();
        std::string line(depth * 2, ' ');
        line += o.name() + " (" + dump::Number(p.x) + "," + dump::Number(p.y) + ")";
        OJson ignored = OJson::object();
        Describe(o, line, ignored);
        out += line + "\n";
    });
}

OJson NodeOf(const GameObject& o) {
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
    return j;
}

// The tree as nested nodes, each after its parts; children only where some are shown. Depth first, so a
// node's place in its parent's list is final once the walk has left its subtree.
OJson JsonOf(const GameObject& root) {
    OJson top;
    std::vector<std::pair<const GameObject*, OJson*>> open;
    ForEachShown(root, [&](const GameObject& o) {
        while (!open.empty() && open.back().first != o.parent()) open.pop_back();
        OJson* node = nullptr;
        if (open.empty()) {
            top = NodeOf(o);
            node = &top;
        } else {
            OJson& kids = (*open.back().second)["children"];
            kids.push_back(NodeOf(o));
            node = &kids.back();
        }
        open.emplace_back(&o, node);
    });
    return top;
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
    for (GameObject* r : e->roots()) TextOf(*r, out);
    return out;
}

std::string SceneDump::Text(const GameObject* root) {
    std::string out;
    if (root) TextOf(*root, out);
    return out;
}

nlohmann::ordered_json SceneDump::Json() {
    OJson list = OJson::array();
    Engine* e = Engine::Current();
    if (!e) return list;
    for (GameObject* r : e->roots())
        if (Shown(*r)) list.push_back(JsonOf(*r));
    return list;
}

nlohmann::ordered_json SceneDump::Json(const GameObject* root) {
    if (!root || !Shown(*root)) return OJson();
    return JsonOf(*root);
}

} // namespace engine
