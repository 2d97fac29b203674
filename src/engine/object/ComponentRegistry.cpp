/*
 * Indexes the registered component types by key and by C++ type, and calls their named methods.
 * Register, in the header, builds a type and hands it to Add; the Find functions and Invoke then
 * read what Add stored, so a type has to be added before anything looks it up. The detail
 * functions help with fields as JSON: they write floats in short form, read vectors and turn
 * references into objects. They report bad input through LoadContext::Fail and return false or
 * null.
 */
#include "engine/object/ComponentRegistry.h"

#include "engine/base/Log.h"
#include "engine/object/GameObject.h"

#include <charconv>
#include <cstdint>
#include <cstdlib>

namespace engine {

ComponentRegistry& ComponentRegistry::Global() {
    static ComponentRegistry registry;
    return registry;
}

// The maps hold plain pointers to objects that types_ owns. Growing types_ moves the unique_ptrs
// but not the objects, so these pointers, and the one the type's own read function captures, stay
// valid.
void ComponentRegistry::Add(std::unique_ptr<ComponentType> type) {
    // Whole keys are compared, so "Reel" and "v1:Reel" can both be added. When a key is taken, the
    // new type is destroyed on return and the first one stays.
    if (byName_.count(type->key)) {
        Log::Error("component type name '" + type->key + "' registered twice for different types");
        return;
    }
    const ComponentType* raw = type.get();
    byName_[raw->key] = raw;
    byType_[raw->type] = raw;
    types_.push_back(std::move(type));
}

// Only logs. Register carries on with a null base, so the type is still added but inherits
// nothing.
void ComponentRegistry::ReportMissingBase(const std::string& key, std::string_view baseName) {
    Log::Error("component type '" + key + "' names the base '" + std::string(baseName) +
               "', which is not registered yet");
}

const ComponentType* ComponentRegistry::Find(std::string_view name) const {
    auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : it->second;
}

const ComponentType* ComponentRegistry::Find(std::string_view name, std::string_view scope) const {
    // With scope "v1", the name "Reel" is tried as "v1:Reel" and then as "Reel". A name that
    // already has a colon is a full key and gets no prefix.
    if (!scope.empty() && name.find(':') == std::string_view::npos) {
        std::string scoped;
        scoped.reserve(scope.size() + 1 + name.size());
        scoped.append(scope).append(":").append(name);
        if (const ComponentType* t = Find(scoped)) return t;
    }
    return Find(name);
}

// Matches the exact type: an unregistered subclass of a registered type gives null.
const ComponentType* ComponentRegistry::FindByType(const std::type_index& type) const {
    auto it = byType_.find(type);
    return it == byType_.end() ? nullptr : it->second;
}

std::vector<std::string> ComponentRegistry::Names() const {
    std::vector<std::string> out;
    for (auto& [name, type] : byName_) out.push_back(name);
    return out;
}

// Walks from the component's own type up through its bases and stops at the first match. Both
// method tables of one type are tried before its base, so a derived method hides a base method of
// the same name whichever form either has. An unregistered type starts the walk at null and gives
// false.
bool ComponentRegistry::Invoke(Component& c, std::string_view method, const Json* arg) const {
    for (const ComponentType* t = FindFor(c); t; t = t->base) {
        if (arg) {
            if (auto it = t->methodsWithArg.find(method); it != t->methodsWithArg.end()) {
                it->second(c, *arg);
                return true;
            }
        }
        // Reached with an argument too: a method without parameters is still called and the
        // argument is dropped.
        if (auto it = t->methods.find(method); it != t->methods.end()) {
            it->second(c);
            return true;
        }
        if (!arg) {
            if (auto it = t->methodsWithArg.find(method); it != t->methodsWithArg.end()) {
                // Given a null Json, the wrapper made by ComponentBuilder::Method skips reading
                // and passes a value-initialised argument, such as 0 for an int.
                it->second(c, Json());
                return true;
            }
        }
    }
    return false;
}

namespace detail {

std::string JsonKind(const Json& j) {
    switch (j.type()) {
    case Json::value_t::null: return "null";
    case Json::value_t::object: return "an object";
    case Json::value_t::array: return "an array";
    case Json::value_t::string: return "a string";
    case Json::value_t::boolean: return "a bool";
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned:
    case Json::value_t::number_float: return "a number";
    default: return "something else";
    }
}

// Widening 0.1f directly would be written as 0.10000000149011612. Going through the shortest text
// that names the float, "0.1", gives the double that prints as 0.1.
double ShortestFloat(float v) {
    char buf[64];
    // to_chars writes no terminator, so one byte is kept back for the zero that strtod needs.
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf - 1, v);
    if (ec != std::errc{}) return static_cast<double>(v);
    *end = '\0';
    return std::strtod(buf, nullptr);
}

Json WriteVec(std::initializer_list<float> v) {
    Json a = Json::array();
    for (float f : v) a.push_back(ShortestFloat(f));
    return a;
}

// Sets only the elements that j names and leaves the rest of out as the caller filled it: with n =
// 4, [1, 2] changes out[0] and out[1]. On failure, elements read before the bad one have already
// been written. n must be at most 4, the length of the name lists below.
bool ReadFloats(const Json& j, float* out, std::size_t n, LoadContext& ctx) {
    if (j.is_array()) {
        if (j.size() < 2 || j.size() > n) {
            ctx.Fail("expected an array of 2 to " + std::to_string(n) + " numbers, found " + j.dump());
            return false;
        }
        for (std::size_t i = 0; i < j.size(); ++i) {
            if (!j[i].is_number()) {
                ctx.Fail("expected numbers, found " + j.dump());
                return false;
            }
            out[i] = j[i].get<float>();
        }
        return true;
    }
    if (j.is_object()) {
        static const char* kNames[2][4] = {{"x", "y", "z", "w"}, {"r", "g", "b", "a"}};
        // One set of names serves the whole object, so {"r": 1, "x": 0} fails at "x". Names past n
        // are unknown too, such as "z" when n is 2.
        const int set = j.contains("r") || j.contains("g") ? 1 : 0;
        for (auto it = j.begin(); it != j.end(); ++it) {
            bool known = false;
            for (std::size_t i = 0; i < n; ++i) {
                if (it.key() == kNames[set][i]) {
                    if (!it.value().is_number()) {
                        ctx.Fail("expected a number for " + it.key());
                        return false;
                    }
                    out[i] = it.value().get<float>();
                    known = true;
                }
            }
            if (!known) {
                ctx.Fail("unknown member '" + it.key() + "'");
                return false;
            }
        }
        return true;
    }
    ctx.Fail("expected an array or object of numbers, found " + JsonKind(j));
    return false;
}

// Takes an object that holds either "id" or "ref"; "id" wins when both are there. pick is the type
// check: it returns the object as the field's type wants it, or null when it does not fit.
Object* ResolveReference(const Json& j, LoadContext& ctx, bool wantComponent, const std::string& defaultType,
                         const std::function<Object*(Object*)>& pick) {
    GameObject* go = nullptr;
    if (j.contains("id")) {
        // A live object outside the copied tree (Instantiate of a live object).
        if (!ctx.liveReferences) {
            ctx.Fail("a reference by live id is only for copies of live objects: " + j.dump());
            return nullptr;
        }
        const Json& id = j["id"];
        const auto part = [](const Json& p) { return p.is_number_unsigned() && p.get<std::uint64_t>() <= UINT32_MAX; };
        // The size is tested before the parts are indexed, and each part must fit 32 bits so the
        // conversions below lose nothing.
        if (!id.is_array() || id.size() != 3 || !part(id[0]) || !part(id[1]) || !part(id[2])) {
            ctx.Fail("bad live reference " + j.dump());
            return nullptr;
        }
        ObjectId oid{id[0].get<std::uint32_t>(), id[1].get<std::uint32_t>(), id[2].get<std::uint32_t>()};
        Object* o = detail::ResolveLive(oid);
        if (!o) return nullptr; // it died meanwhile: the copy reads empty, like the source it copies
        if (Object* hit = pick(o)) return hit;
        ctx.Fail("live reference is of another type");
        return nullptr;
    }
    if (!j["ref"].is_string()) {
        ctx.Fail("reference path must be a string: " + j.dump());
        return nullptr;
    }
    const std::string path = j["ref"].get<std::string>();
    go = ctx.resolvePath ? ctx.resolvePath(path) : nullptr;
    if (!go) {
        ctx.Fail("reference '" + path + "' does not resolve");
        return nullptr;
    }
    if (!wantComponent) {
        if (Object* hit = pick(go)) return hit;
        ctx.Fail("reference '" + path + "' is not of the field's type");
        return nullptr;
    }
    // A "component" in the reference replaces the field's default type name. If both are empty,
    // the search at the end goes by pick alone.
    std::string typeName = defaultType;
    if (j.contains("component")) {
        if (!j["component"].is_string()) {
            ctx.Fail("reference component must be a type name");
            return nullptr;
        }
        typeName = j["component"].get<std::string>();
    }
    int index = 0;
    if (j.contains("index")) {
        const Json& n = j["index"];
        // The upper bound keeps the conversion to int from overflowing.
        if (!n.is_number_unsigned() || n.get<std::uint64_t>() > INT32_MAX) {
            ctx.Fail("reference index must be a whole number of 0 or more: " + n.dump());
            return nullptr;
        }
        index = n.get<int>();
    }
    if (!typeName.empty()) {
        Component* c = ctx.resolveComponent ? ctx.resolveComponent(go, typeName, index) : nullptr;
        if (!c) {
            ctx.Fail("reference '" + path + "' has no component " + typeName);
            return nullptr;
        }
        if (Object* hit = pick(c)) return hit;
        ctx.Fail("component " + typeName + " at '" + path + "' is not of the field's type");
        return nullptr;
    }
    // No type named: the first component of the field's type.
    int seen = 0;
    for (Component* c : go->components()) {
        if (Object* hit = pick(c)) {
            // Only components that pick accepts are counted. With index 1 and two matches among
            // the components, the first match makes seen 1 and the second is returned; an index
            // past the last match falls through to the failure.
            if (seen++ == index) return hit;
        }
    }
    ctx.Fail("reference '" + path + "' has no component of the field's type");
    return nullptr;
}

} // namespace detail

} // namespace engine
