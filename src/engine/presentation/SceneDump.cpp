#include "engine/presentation/SceneDump.h"

#include "engine/audio/AudioSource.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/object/Engine.h"
#include "engine/ui/Image.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/SpriteSkin.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/object/Transform.h"

#include <cmath>
#include <cstdio>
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

std::string Num(float v) {
    if (std::fabs(v) < 0.005f) v = 0;
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f", static_cast<double>(v));
    std::string s = buf;
    // Shortest form: 12.50 -> 12.5, 3.00 -> 3.
    while (!s.empty() && s.back() == '0') s.pop_back();
    if (!s.empty() && s.back() == '.') s.pop_back();
    return s;
}

// Two decimals, as a double whose text is short.
double J(float v) { return std::fabs(v) < 0.005f ? 0.0 : std::round(static_cast<double>(v) * 100) / 100; }

std::string ColorText(Color c) { return "(" + Num(c.r) + "," + Num(c.g) + "," + Num(c.b) + "," + Num(c.a) + ")"; }
OJson ColorJson(Color c) { return OJson::array({J(c.r), J(c.g), J(c.b), J(c.a)}); }

std::string Quote(const std::string& s) {
    std::string out = "\"";
    for (char c : s) {
        if (c == '\n') out += "\\n";
        else if (c == '"') out += "\\\"";
        else out += c;
    }
    return out + "\"";
}

// The built-in parts: what the presentation components show.
bool Builtin(const Component& c, std::string& text, OJson& parts) {
    if (auto* s = dynamic_cast<const SpriteRenderer*>(&c)) {
        if (!s->enabled()) return true;
        text += " sprite=" + (s->sprite().valid() ? s->sprite().name : std::string("none"));
        parts["sprite"] = s->sprite().name;
        if (s->color() != Color::white()) {
            text += " color=" + ColorText(s->color());
            parts["color"] = ColorJson(s->color());
        }
        if (s->sortingOrder != 0) {
            text += " order=" + std::to_string(s->sortingOrder);
            parts["order"] = s->sortingOrder;
        }
        return true;
    }
    if (auto* k = dynamic_cast<const SpriteSkin*>(&c)) {
        if (!k->enabled()) return true;
        text += " mesh=" + k->meshVariant();
        parts["mesh"] = k->meshVariant();
        return true;
    }
    if (auto* l = dynamic_cast<const LineRenderer*>(&c)) {
        if (!l->enabled()) return true;
        text += " line=" + std::to_string(l->positionCount());
        OJson pts = OJson::array();
        for (int i = 0; i < l->positionCount(); ++i) {
            const Vector3 p = l->WorldPosition(i);
            pts.push_back(OJson::array({J(p.x), J(p.y)}));
        }
        parts["line"] = pts;
        return true;
    }
    if (auto* i = dynamic_cast<const Image*>(&c)) {
        if (!i->enabled()) return true;
        text += " image=" + (i->sprite().valid() ? i->sprite().name : std::string("none"));
        parts["image"] = i->sprite().name;
        if (i->type == ImageType::Filled) {
            text += " fill=" + Num(i->fillAmount());
            parts["fill"] = J(i->fillAmount());
        }
        if (i->color() != Color::white()) {
            text += " color=" + ColorText(i->color());
            parts["color"] = ColorJson(i->color());
        }
        return true;
    }
    if (auto* t = dynamic_cast<const Text*>(&c)) {
        if (!t->enabled()) return true;
        text += " text=" + Quote(t->text());
        parts["text"] = t->text();
        if (t->color() != Color::white()) parts["textColor"] = ColorJson(t->color());
        return true;
    }
    if (auto* b = dynamic_cast<const Button*>(&c)) {
        text += b->IsInteractable() ? " button" : " button(off)";
        parts["button"] = b->IsInteractable();
        return true;
    }
    if (auto* g = dynamic_cast<const Toggle*>(&c)) {
        text += g->isOn() ? " toggle=on" : " toggle=off";
        parts["toggle"] = g->isOn();
        return true;
    }
    if (auto* g = dynamic_cast<const CanvasGroup*>(&c)) {
        if (g->enabled() && g->alpha != 1) {
            text += " alpha=" + Num(g->alpha);
            parts["alpha"] = J(g->alpha);
        }
        return true;
    }
    if (auto* p = dynamic_cast<const ParticleSystem*>(&c)) {
        if (p->isPlaying()) {
            text += " particles=" + std::to_string(p->particleCount());
            parts["particles"] = p->particleCount();
        }
        return true;
    }
    if (auto* a = dynamic_cast<const AudioSource*>(&c)) {
        if (a->isPlaying()) {
            text += " sound=" + a->clip().name + "@" + Num(a->time());
            parts["sound"] = {{"clip", a->clip().name}, {"time", J(a->time())}, {"loop", a->loop}};
        }
        return true;
    }
    return false;
}

void Describe(const GameObject& o, std::string& text, OJson& parts) {
    for (const Component* c : o.components()) {
        if (c->IsDestroyed() || c == o.transform()) continue;
        if (Builtin(*c, text, parts)) continue;
        for (const Entry& e : Describers())
            if (e.fn && e.fn(*c, text, parts)) break;
    }
}

void TextOf(const GameObject& o, int depth, std::string& out) {
    if (o.IsDestroyed() || !o.activeInHierarchy()) return;
    const Vector3 p = o.transform()->position();
    std::string line(static_cast<std::size_t>(depth) * 2, ' ');
    line += o.name() + " (" + Num(p.x) + "," + Num(p.y) + ")";
    OJson ignored = OJson::object();
    Describe(o, line, ignored);
    out += line + "\n";
    for (const GameObject* c : o.children()) TextOf(*c, depth + 1, out);
}

OJson JsonOf(const GameObject& o) {
    const Vector3 p = o.transform()->position();
    OJson j = OJson::object();
    j["name"] = o.name();
    j["position"] = OJson::array({J(p.x), J(p.y), J(p.z)});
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
