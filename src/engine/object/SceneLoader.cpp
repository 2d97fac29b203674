/*
 * Turns JSON descriptions into game objects and live objects back into JSON; copying an object
 * does the second and then the first. BuildRoots runs one Builder over the root descriptions while
 * the engine holds the new objects apart, runs the fixups, and returns either the roots or an
 * error after discarding what was built. Its callers then place the roots and activate them, in
 * that order. A shared LoadContext carries the current place, the failure state and the lookups.
 * In the other direction, DescribeObject writes the tree, and ContextFor names references in the
 * path form that ResolvePath reads.
 */
#include "engine/object/SceneLoader.h"

#include "engine/base/Log.h"
#include "engine/base/Settings.h"
#include "engine/object/ComponentRegistry.h"
#include "engine/object/DescriptionText.h"
#include "engine/object/Engine.h"
#include "engine/object/SceneManager.h"
#include "engine/object/Transform.h"
#include "engine/object/TreeWalk.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <string_view>

namespace engine {

// The loader's reach into the engine and its objects: it stages a build out of the scene, and sets
// what callbacks would otherwise react to before anything wakes.
struct BuildAccess {
    static void SetActiveSelf(GameObject* go, bool active) { go->activeSelf_ = active; }
    static void SetTypeName(Component* c, const std::string& name) { c->typeName_ = name; }
    static void SetEnabled(Component* c, bool enabled) { c->enabled_ = enabled; }
    static void BeginBuild(Engine& e) { e.BeginBuild(); }
    static void EndBuild(Engine& e) { e.EndBuild(); }
    static std::vector<GameObject*> TakeBuildRoots(Engine& e) { return e.TakeBuildRoots(); }
    static void DiscardBuild(Engine& e, const std::vector<GameObject*>& roots) { e.DiscardBuild(roots); }
    static void PlaceBuilt(Engine& e, GameObject* root, GameObject* parent, int sceneHandle) {
        e.PlaceBuilt(root, parent, sceneHandle);
    }
    static void ActivateMany(Engine& e, const std::vector<GameObject*>& objects) { e.ActivateMany(objects); }
};

namespace {

// The name stored on the component wins over the registry's. References are written and resolved
// through this same function, so both sides compare equal names. The static empty string gives the
// reference something to bind to when the type is unknown.
const std::string& TypeNameOf(const Component& c) {
    if (!c.TypeName().empty()) return c.TypeName();
    static const std::string kNone;
    const ComponentType* t = ComponentRegistry::Global().FindFor(c);
    return t ? t->name : kNone;
}

// Builds objects from descriptions while the engine holds them out of the scene.
class Builder {
public:
    // The path lookup captures this builder, so the builder must stay at its address and outlive
    // every use of the context's lookups, the fixups included.
    Builder(LoadContext& ctx) : ctx_(ctx) {
        ctx_.resolvePath = [this](const std::string& path) { return ResolvePath(path); };
        ctx_.resolveComponent = [](GameObject* go, const std::string& typeName, int index) -> Component* {
            // The short circuit raises the count on matching types alone: with components A, B, A,
            // index 1 of type A gives the third one.
            int seen = 0;
            for (Component* c : go->components())
                if (TypeNameOf(*c) == typeName && seen++ == index) return c;
            return nullptr;
        };
    }

    // Failure is reported through the context, not the return value: after a late error this still
    // returns a half-built object. Callers must ask ctx_.failed(), and BuildRoots then discards
    // the tree.
    GameObject* Build(const Json& j, GameObject* parent, const std::string& path) {
        if (ctx_.failed()) return nullptr;
        ctx_.where = path;
        if (!j.is_object()) {
            ctx_.Fail("an object description must be a JSON object");
            return nullptr;
        }
        // One pass over the keys; each is then taken in a fixed order, whatever the text's order.
        const Json *nameJ = nullptr, *active = nullptr, *tag = nullptr, *layer = nullptr, *transform = nullptr,
                   *components = nullptr, *children = nullptr;
        // The first unknown key is kept back until the name has been read, so that the error can
        // give the object's full path.
        const std::string* unknown = nullptr;
        for (auto it = j.begin(); it != j.end(); ++it) {
            const std::string& k = it.key();
            const Json* v = &it.value();
            if (k == "name") nameJ = v;
            else if (k == "active") active = v;
            else if (k == "tag") tag = v;
            else if (k == "layer") layer = v;
            else if (k == "transform") transform = v;
            else if (k == "components") components = v;
            else if (k == "children") children = v;
            else if (!unknown) unknown = &k;
        }
        std::string name = "GameObject";
        if (nameJ) {
            if (!nameJ->is_string()) {
                ctx_.Fail("name must be a string");
                return nullptr;
            }
            name = nameJ->get<std::string>();
        }
        // Error places grow with the recursion: a root gives "Root", its child "Root/child".
        const std::string here = path.empty() ? name : path + "/" + name;
        ctx_.where = here;
        if (unknown) {
            ctx_.Fail("unknown key '" + *unknown + "'");
            return nullptr;
        }
        GameObject* go = Engine::Get().CreateGameObject(name, parent);
        // Children hang from their parents, so only roots are listed, in the order of their
        // descriptions; ResolvePath starts its search here.
        if (!parent) roots_.push_back(go);
        if (active) {
            if (!active->is_boolean()) {
                ctx_.Fail("active must be a bool");
                return go;
            }
            BuildAccess::SetActiveSelf(go, active->get<bool>());
        }
        if (tag) {
            if (!tag->is_string()) {
                ctx_.Fail("tag must be a string");
                return go;
            }
            go->SetTag(tag->get<std::string>());
        }
        if (layer) {
            if (!layer->is_number_integer()) {
                ctx_.Fail("layer must be a whole number");
                return go;
            }
            // The parser keeps whole numbers from zero up as unsigned and negative ones as signed,
            // so each is tested against the bound it can cross: 3000000000 fails the first test,
            // -3000000000 the second. This has to come before get<int>, which would narrow the
            // value silently.
            if (layer->is_number_unsigned() ? layer->get<std::uint64_t>() > std::numeric_limits<int>::max()
                                            : layer->get<std::int64_t>() < std::numeric_limits<int>::min()) {
                ctx_.Fail("layer " + layer->dump() + " out of range");
                return go;
            }
            go->SetLayer(layer->get<int>());
        }
        // The transform comes before components and children, so a replacement type is already in
        // place when they are added.
        if (transform) ReadTransform(go, *transform, here);
        if (components) {
            if (!components->is_array()) {
                ctx_.Fail("components must be an array");
                return go;
            }
            for (std::size_t i = 0; i < components->size() && !ctx_.failed(); ++i)
                ReadComponent(go, (*components)[i], here, i);
        }
        if (children) {
            if (!children->is_array()) {
                ctx_.Fail("children must be an array");
                return go;
            }
            // Each child gets this object's path as its prefix. The loop ends at the first
            // failure, as the whole build is thrown away then.
            for (const Json& child : *children) {
                if (ctx_.failed()) break;
                Build(child, go, here);
            }
        }
        return go;
    }

    const std::vector<GameObject*>& roots() const { return roots_; }

private:
    void ReadTransform(GameObject* go, const Json& j, const std::string& here) {
        ctx_.where.assign(here).append(".transform");
        if (!j.is_object()) {
            ctx_.Fail("transform must be an object");
            return;
        }
        if (j.contains("type")) {
            const std::string typeName = j["type"].is_string() ? j["type"].get<std::string>() : "";
            const ComponentType* t = ComponentRegistry::Global().Find(typeName, ctx_.scope);
            if (!t || !t->create) {
                ctx_.Fail("unknown transform type '" + typeName + "'");
                return;
            }
            // The new object stays owned by `made` until the cast has shown it to be a Transform;
            // a wrong type is freed on the early return. After release(), `tr` is the one pointer
            // left and goes straight into a new owner.
            auto made = t->create();
            auto* tr = dynamic_cast<Transform*>(made.get());
            if (!tr) {
                ctx_.Fail("'" + typeName + "' is not a transform type");
                return;
            }
            made.release();
            go->UseTransform(std::unique_ptr<Transform>(tr));
        }
        // Asks for the type of the transform the object has now, which is the replacement if one
        // was just put in and the one it was created with otherwise.
        const ComponentType* t = ComponentRegistry::Global().FindFor(*go->transform());
        if (!t) {
            ctx_.Fail("transform type is not registered");
            return;
        }
        // Every key but the type names a field.
        t->readPart(*go->transform(), j, ctx_, [](const std::string& k) { return k != "type"; });
    }

    void ReadComponent(GameObject* go, const Json& j, const std::string& here, std::size_t index) {
        // The place is given by position until the type is known: "Root.components[2]" here, then
        // "Root." and the type name once that has been found.
        ctx_.where.assign(here).append(".components[").append(std::to_string(index)).append("]");
        const Json *type = nullptr, *enabled = nullptr, *fields = nullptr;
        const std::string* unknown = nullptr;
        if (j.is_object()) {
            for (auto it = j.begin(); it != j.end(); ++it) {
                const std::string& k = it.key();
                if (k == "type") type = &it.value();
                else if (k == "enabled") enabled = &it.value();
                else if (k == "fields") fields = &it.value();
                else if (!unknown) unknown = &k;
            }
        }
        // A description that is not an object leaves `type` null and so ends here too.
        if (!type || !type->is_string()) {
            ctx_.Fail("a component needs a \"type\" name");
            return;
        }
        if (unknown) {
            ctx_.Fail("unknown key '" + *unknown + "'");
            return;
        }
        const std::string& typeName = type->get_ref<const std::string&>();
        const ComponentType* t = ComponentRegistry::Global().Find(typeName, ctx_.scope);
        if (!t || !t->create) {
            ctx_.Fail("unknown component type '" + typeName + "'");
            return;
        }
        ctx_.where.assign(here).append(".").append(typeName);
        std::unique_ptr<Component> made = t->create();
        // Name and enabled flag are set while the component is still detached, so attaching it
        // already shows the final state. A return before AddComponentInstance frees it through
        // `made`.
        BuildAccess::SetTypeName(made.get(), t->name);
        if (enabled) {
            if (!enabled->is_boolean()) {
                ctx_.Fail("enabled must be a bool");
                return;
            }
            BuildAccess::SetEnabled(made.get(), enabled->get<bool>());
        }
        Component* c = go->AddComponentInstance(std::move(made));
        // Fields are read after attaching, so the reader gets a component that already belongs to
        // its object. Without "fields" the component keeps the values it was created with.
        if (fields) t->read(*c, *fields, ctx_);
    }

    // Walks a path such as "Root/#1/Leaf" from a root downwards: the root named Root, its second
    // child, then that child's first child named Leaf. Among equal names the first one wins, and a
    // segment without a match gives null.
    GameObject* ResolvePath(const std::string& path) const {
        std::string_view rest = path;
        // Cuts off the segment before the next slash: "a/b" gives "a" and leaves "b", then gives
        // "b" and leaves nothing. The last segment needs its own case, since npos + 1 would wrap
        // to 0 and leave the same text again.
        auto next = [&rest]() {
            const auto slash = rest.find('/');
            std::string_view part = rest.substr(0, slash);
            rest = slash == std::string_view::npos ? std::string_view{} : rest.substr(slash + 1);
            return part;
        };
        const std::string_view head = next();
        GameObject* o = nullptr;
        for (GameObject* r : roots_)
            if (r->name() == head) {
                o = r;
                break;
            }
        while (o && !rest.empty()) {
            const std::string_view part = next();
            if (!part.empty() && part.front() == '#') {
                // "#n": the n-th child, for copies of trees with twin names
                int n = -1;
                // The number must fill the whole segment: "#12" is child 12, while "#", "#x" and
                // "#12x" become -1 and resolve to null. A segment starting with '#' is never
                // compared with names, so a child whose own name starts that way is reached by its
                // number.
                const auto [end, ec] = std::from_chars(part.data() + 1, part.data() + part.size(), n);
                if (ec != std::errc() || end != part.data() + part.size()) n = -1;
                o = n >= 0 && n < o->childCount() ? o->children()[static_cast<std::size_t>(n)] : nullptr;
                continue;
            }
            GameObject* found = nullptr;
            for (GameObject* c : o->children())
                if (c->name() == part) {
                    found = c;
                    break;
                }
            o = found;
        }
        return o;
    }

    LoadContext& ctx_;
    std::vector<GameObject*> roots_;
};

// How deep a description may nest (objects, arrays and the values in them): the loader, its error
// texts and copies of a description recurse over it.
int MaxDepth() {
    // Clamped while still a long long, so that a huge setting cannot wrap in the cast: 0 becomes
    // 1, and five billion becomes 100000.
    const long long limit = Settings::GetInt("scene_max_depth", 256);
    return static_cast<int>(std::clamp<long long>(limit, 1, 100000));
}

// Counts the nesting of a JSON text without building it; false as soon as it passes the limit.
bool TextNestingWithin(std::string_view text, int limit) {
    int depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            // Skips the escaped character, so that \" does not end the string. Brackets inside
            // strings are text and must not count.
            if (c == '\\') ++i;
            else if (c == '"') inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            // With a limit of 2, "[[1]]" passes and "[[[" fails at its third bracket.
            if (++depth > limit) return false;
        } else if (c == ']' || c == '}') {
            // Brackets are not matched by kind here; Json::parse refuses a badly paired text
            // afterwards.
            --depth;
        }
    }
    return true;
}

// The same for a description already built; without recursion, however deep it is.
bool NestingWithin(const Json& root, int limit) {
    // Pairs each container still to be visited with its depth, the root being 1. Plain values add
    // no level: with a limit of 1, {"a":1} passes and {"a":{}} fails.
    std::vector<std::pair<const Json*, int>> open{{&root, 1}};
    while (!open.empty()) {
        // The pair is copied out before pop_back destroys it.
        const auto [j, depth] = open.back();
        open.pop_back();
        if (!j->is_structured()) continue;
        if (depth > limit) return false;
        for (const Json& child : *j)
            if (child.is_structured()) open.emplace_back(&child, depth + 1);
    }
    return true;
}

std::string TooDeep(const std::string& origin, int limit) {
    return origin + ": nested deeper than " + std::to_string(limit) + " levels (setting scene_max_depth)";
}

// Builds a list of root descriptions; on any failure nothing remains.
Result<std::vector<GameObject*>> BuildRoots(const std::vector<const Json*>& descriptions, const std::string& origin,
                                            bool liveReferences = false, std::string scope = {}) {
    RegisterTransformComponent(ComponentRegistry::Global());
    Engine& e = Engine::Get();
    LoadContext ctx;
    ctx.file = origin;
    ctx.liveReferences = liveReferences;
    ctx.scope = std::move(scope);
    Builder builder(ctx);
    // From here to EndBuild there must be no early return, as the two calls belong together;
    // failures are left in the context and handled below.
    BuildAccess::BeginBuild(e);
    for (const Json* d : descriptions) {
        if (ctx.failed()) break;
        builder.Build(*d, nullptr, "");
    }
    // Fixups wait until every root is built, so that what they look up may lie in a later
    // description. They still run inside the build, and they can fail it, which is why failed() is
    // asked again below.
    if (!ctx.failed()) ctx.RunFixups();
    BuildAccess::EndBuild(e);
    // The engine's list of staged roots is taken on success as well as on failure. A failure hands
    // it to DiscardBuild; a success returns the builder's own list, which follows the order of the
    // descriptions.
    std::vector<GameObject*> built = BuildAccess::TakeBuildRoots(e);
    if (ctx.failed()) {
        BuildAccess::DiscardBuild(e, built);
        return Error{ctx.error()};
    }
    return builder.roots();
}

// A document's optional "scope": the engine whose component types its plain names mean.
Result<std::string> ScopeOf(const Json& doc, const std::string& origin) {
    // A missing scope is not an error and gives an empty string, while a scope that is present but
    // empty is refused.
    if (!doc.is_object() || !doc.contains("scope")) return std::string{};
    const Json& scope = doc["scope"];
    if (!scope.is_string() || scope.get<std::string>().empty() ||
        scope.get<std::string>().find(':') != std::string::npos)
        return Error{origin + ": \"scope\" must be a name without ':'"};
    return scope.get<std::string>();
}

// Returns nothing and fills `error` when the text is too deep or not JSON; on success `error` is
// left alone.
std::optional<Json> Parse(const std::string& text, const std::string& origin, std::string& error) {
    const int limit = MaxDepth();
    // Most descriptions are in the plain form the quick reader takes; it leaves the rest, the bad
    // ones among them, to the full reader and its messages.
    if (auto quick = ReadDescriptionText(text, limit)) return quick;
    // The quick reader's refusal does not say why, so the depth is measured here, before the full
    // reader builds anything from the text.
    if (!TextNestingWithin(text, limit)) {
        error = TooDeep(origin, limit);
        return std::nullopt;
    }
    // The last argument turns exceptions off; a bad text comes back as a discarded value instead.
    Json j = Json::parse(text, nullptr, false);
    if (j.is_discarded()) {
        error = origin + ": not a JSON document";
        return std::nullopt;
    }
    return j;
}

} // namespace

// Everything that can fail comes before beforeWake, so a bad scene text returns its error with
// that callback not yet run.
Result<std::vector<GameObject*>> SceneLoader::BuildScene(const std::string& text, const std::string& origin,
                                                         int sceneHandle, const std::function<void()>& beforeWake) {
    std::string error;
    auto doc = Parse(text, origin, error);
    if (!doc) return Error{error};
    if (!doc->is_object() || !doc->contains("objects") || !(*doc)["objects"].is_array()) {
        return Error{origin + ": a scene needs an \"objects\" array"};
    }
    auto scope = ScopeOf(*doc, origin);
    if (!scope) return Error{scope.error()};
    std::vector<const Json*> list;
    // These point into `doc`, which must stay unchanged and alive until BuildRoots is done. An
    // empty array is a valid scene without roots, and beforeWake still runs for it.
    for (const Json& o : (*doc)["objects"]) list.push_back(&o);
    auto built = BuildRoots(list, origin, false, scope.value());
    if (!built) return built;
    Engine& e = Engine::Get();
    if (beforeWake) beforeWake();
    // All roots are placed before the single activation call, so that no callback meets a scene
    // with some of its roots still unplaced.
    for (GameObject* r : built.value()) e.PlaceBuilt(r, nullptr, sceneHandle);
    e.ActivateMany(built.value());
    return built;
}

namespace {

// The shared last stretch of every Instantiate. `keepWorldOf` may be null; otherwise the new
// object takes over its position and rotation.
Result<GameObject*> BuildInstance(const Json& description, const std::string& origin, GameObject* parent,
                                  const Transform* keepWorldOf, bool liveReferences) {
    // Descriptions can arrive here without passing through Parse, so the depth is checked before
    // Build recurses over them.
    if (const int limit = MaxDepth(); !NestingWithin(description, limit)) return Error{TooDeep(origin, limit)};
    const Json* root = &description;
    // A scope is read beside "root". In a bare object the same key reaches Build, which refuses it
    // as unknown.
    if (description.is_object() && description.contains("root")) root = &description["root"];
    auto scope = ScopeOf(description, origin);
    if (!scope) return Error{scope.error()};
    auto built = BuildRoots({root}, origin, liveReferences, scope.value());
    if (!built) return Error{built.error()};
    Engine& e = Engine::Get();
    // One description went in and the build succeeded, so there is exactly one root.
    GameObject* go = built.value().front();
    // The new name has to wait until the fixups have run, because their paths begin with the name
    // in the description. A copy of a copy collects suffixes: "A(Clone)(Clone)".
    go->SetName(go->name() + "(Clone)");
    // A parent that has been destroyed counts as none, and the object then goes to the root of the
    // active scene.
    BuildAccess::PlaceBuilt(e, go, parent && !parent->IsDestroyed() ? parent : nullptr, e.scenes().ActiveSceneHandle());
    if (keepWorldOf) {
        // Set after placing, so that the new parent cannot shift the result, and before
        // activation, so that callbacks see the final pose. Scale is not carried over and stays as
        // described.
        go->transform()->SetPosition(keepWorldOf->position());
        go->transform()->SetRotation(keepWorldOf->rotation());
    }
    BuildAccess::ActivateMany(e, {go});
    return go;
}

} // namespace

Result<GameObject*> SceneLoader::Instantiate(const Json& description, const std::string& origin, GameObject* parent) {
    return BuildInstance(description, origin, parent, nullptr, false);
}

Result<GameObject*> SceneLoader::InstantiateText(const std::string& text, const std::string& origin,
                                                 GameObject* parent) {
    std::string error;
    auto doc = Parse(text, origin, error);
    if (!doc) return Error{error};
    return Instantiate(*doc, origin, parent);
}

Result<GameObject*> SceneLoader::InstantiateResource(const std::string& path, GameObject* parent) {
    // The engine's template sources: the assets look in the built-in resources, then in the loaded
    // bundles, with their own path checks.
    auto text = Engine::Get().scenes().FindTemplateText(path);
    if (!text) return Error{"template '" + path + "' is not in the resources or any loaded bundle"};
    auto built = InstantiateText(text->text, text->origin, parent);
    // The hook is optional and runs on success alone, when the instance has already been placed
    // and activated.
    if (built && text->onBuilt) text->onBuilt(built.value());
    return built;
}

namespace {

// One object without its children.
Json DescribeOne(const GameObject* o, WriteContext& w) {
    // Tag and layer are left out at "Untagged" and 0, the values a reader is to assume when the
    // keys are absent.
    Json j = Json::object();
    j["name"] = o->name();
    j["active"] = o->activeSelf();
    if (o->tag() != "Untagged") j["tag"] = o->tag();
    if (o->layer() != 0) j["layer"] = o->layer();
    auto& reg = ComponentRegistry::Global();
    if (const ComponentType* t = reg.FindFor(*o->transform())) {
        Json tr = t->write(*o->transform(), w);
        // The plain transform needs no type, since ReadTransform then keeps the one the object was
        // created with.
        if (t->name != "Transform") tr["type"] = t->key;
        j["transform"] = std::move(tr);
    }
    Json comps = Json::array();
    for (const Component* c : o->components()) {
        // The transform is among the components but has been written above; a second entry would
        // add it again on building.
        if (c == o->transform() || c->IsDestroyed()) continue;
        const ComponentType* t = reg.FindFor(*c);
        if (!t) {
            // An unregistered component is logged and left out, and the rest of the object is
            // still described.
            Log::Error("component on '" + o->Path() + "' is not registered and cannot be copied");
            continue;
        }
        Json one = Json::object();
        one["type"] = t->key;
        one["enabled"] = c->enabled();
        one["fields"] = t->write(*c, w);
        comps.push_back(std::move(one));
    }
    if (!comps.empty()) j["components"] = std::move(comps);
    return j;
}

// The object and its live descendants, each under its parent's "children".
Json DescribeObject(const GameObject* root, WriteContext& w) {
    Json out;
    // The descriptions from the root down to the parent of the object being visited.
    std::vector<std::pair<const GameObject*, Json*>> open;
    // The cast is there for the walker's parameter type; the visitor only reads the objects.
    ForEachInTree(const_cast<GameObject*>(root), [root, &w, &out, &open](GameObject& o) {
        // A destroyed descendant is dropped with its whole subtree, but the root is described
        // whatever its state.
        if (&o != root && o.IsDestroyed()) return TreeStep::SkipChildren;
        while (!open.empty() && open.back().first != o.parent()) open.pop_back();
        Json j = DescribeOne(&o, w);
        if (open.empty()) {
            out = std::move(j);
            open.emplace_back(&o, &out);
        } else {
            // push_back may move the siblings already in this array. That is harmless because
            // finished siblings have left the stack, which holds ancestors only. With R over A and
            // B, and A over A1, visiting B first pops A1 and A and then adds B under R.
            Json& kids = (*open.back().second)["children"];
            kids.push_back(std::move(j));
            open.emplace_back(&o, &kids.back());
        }
        return TreeStep::Continue;
    });
    return out;
}

// "Root/#i/#j" of an object inside the tree under root, or empty when it lies outside.
std::string IndexPath(const GameObject* root, const GameObject* o) {
    std::string path;
    while (o && o != root) {
        const GameObject* p = o->parent();
        // Reached the top without meeting root, so the object lies outside the tree.
        if (!p) return {};
        int index = 0, live = 0;
        for (const GameObject* c : p->children()) {
            // The index counts live siblings only, to agree with the description, which leaves
            // destroyed ones out: after a destroyed X and a live A, B is "#1".
            if (c == o) index = live;
            if (!c->IsDestroyed()) ++live;
        }
        path = "/#" + std::to_string(index) + path;
        o = p;
    }
    if (o != root) return {};
    return root->name() + path;
}

WriteContext ContextFor(const GameObject* root) {
    WriteContext w;
    w.nameReference = [root](const Object* target) -> Json {
        const GameObject* go = dynamic_cast<const GameObject*>(target);
        const Component* comp = dynamic_cast<const Component*>(target);
        // A component is named through its object, with its type added below.
        if (comp) go = comp->gameObject();
        const std::string path = go ? IndexPath(root, go) : std::string{};
        if (path.empty()) {
            const ObjectId id = target->Id();
            // A target outside the tree has no path in the description, so it is named by its live
            // id, which means something only while the engine runs.
            return {{"id", {id.engine, id.index, id.gen}}};
        }
        Json ref = {{"ref", path}};
        if (comp) {
            const std::string& type = TypeNameOf(*comp);
            // Counts the components of the same type before this one, as resolveComponent does
            // when reading. The first has index 0, which is left out.
            int index = 0;
            for (const Component* c : go->components()) {
                if (c == comp) break;
                if (TypeNameOf(*c) == type) ++index;
            }
            ref["component"] = type;
            if (index) ref["index"] = index;
        }
        return ref;
    };
    return w;
}

} // namespace

Json SceneLoader::Describe(const GameObject* object) {
    // Describing may come before any build, so the transform type is registered here as well.
    RegisterTransformComponent(ComponentRegistry::Global());
    WriteContext w = ContextFor(object);
    return DescribeObject(object, w);
}

Result<GameObject*> SceneLoader::InstantiateDescribed(const Json& description, const std::string& origin,
                                                      GameObject* parent) {
    // Live references are on because Describe writes ids for targets outside the subtree.
    return BuildInstance(description, origin, parent, nullptr, /*liveReferences=*/true);
}

Result<GameObject*> SceneLoader::Instantiate(GameObject* original, GameObject* parent, bool worldPositionStays) {
    if (!original || original->IsDestroyed()) return Error{"Instantiate of a destroyed object"};
    Json description = Describe(original);
    // Without a parent there is no pose to correct, and the copy keeps the transform values from
    // the description.
    return BuildInstance(description, "copy of " + original->Path(), parent,
                         worldPositionStays && parent ? original->transform() : nullptr, /*liveReferences=*/true);
}

} // namespace engine
