#pragma once
// How a serialized field's value reads from and writes to a scene description. Codecs exist for
// numbers, bools, strings, enums (number or registered name), vectors, colours, arrays, records that list
// their fields once (FieldList), records with a field table (specialise RecordFields<T>), and Ref<T> to
// objects and components by path. Floats are written in their shortest round-trip form for their width.

#include "engine/base/Math.h"
#include "engine/object/FieldList.h"
#include "engine/object/Ref.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace engine {

class GameObject;
class Component;
template <class T>
class FieldTable;

using Json = nlohmann::json;

// What a read knows: where it is (for error messages) and how to resolve references once every object
// of the description exists.
class LoadContext {
public:
    std::string file;
    std::string where; // object path and field, for messages

    void Fail(const std::string& message) {
        if (!failed_) firstError_ = file + ": " + where + ": " + message;
        failed_ = true;
    }
    [[nodiscard]] bool failed() const { return failed_; }
    [[nodiscard]] const std::string& error() const { return firstError_; }

    // References resolve after the whole tree is built.
    void Defer(std::function<void(LoadContext&)> fixup) { fixups_.push_back({where, std::move(fixup)}); }
    void RunFixups() {
        for (auto& f : fixups_) {
            where = f.first;
            f.second(*this);
        }
        fixups_.clear();
    }
    // Set by the loader: a path "Root/a/b" inside the description, or null.
    std::function<GameObject*(const std::string&)> resolvePath;
    // Set by the loader: a component of that registered type name (or any when empty) on the object.
    std::function<Component*(GameObject*, const std::string& typeName, int index)> resolveComponent;
    // Only a copy of live objects may name objects outside itself by live id ({"id": [...]}); a
    // description from a file or a bundle refers only to its own objects.
    bool liveReferences = false;
    // The description's component scope ("v1"): its type names find that scope's types first.
    std::string scope;

private:
    bool failed_ = false;
    std::string firstError_;
    std::vector<std::pair<std::string, std::function<void(LoadContext&)>>> fixups_;
};

// What a write knows: how to name a referenced object (a path inside the written tree, or a live id).
class WriteContext {
public:
    std::function<Json(const Object*)> nameReference;
};

// Optional names for an enum's members; specialise with a static `names()` returning pairs.
// A specialisation belongs in a header beside its enum's other codecs: a unit that does not see it
// reads and writes the enum as a number.
template <class E>
using EnumNameList = std::vector<std::pair<std::string, E>>;

template <class E>
struct EnumNames {
    static const std::vector<std::pair<std::string, E>>& names() {
        static const std::vector<std::pair<std::string, E>> none;
        return none;
    }
};

// Records (plain serializable classes) specialise this with `static void Fields(FieldTable<T>&)`.
template <class T>
struct RecordFields;

template <class T, class = void>
struct HasRecordFields : std::false_type {};
template <class T>
struct HasRecordFields<T, std::void_t<decltype(RecordFields<T>::Fields)>> : std::true_type {};

template <class T, class = void>
struct FieldCodec; // no codec: a compile error names the type

namespace detail {
std::string JsonKind(const Json& j);
Object* ResolveReference(const Json& j, LoadContext& ctx, bool wantComponent, const std::string& defaultType,
                         const std::function<Object*(Object*)>& pick);
Json WriteVec(std::initializer_list<float> v);
// The double nearest the float's shortest text: 0.1f is written "0.1", not "0.10000000149011612".
double ShortestFloat(float v);
bool ReadFloats(const Json& j, float* out, std::size_t n, LoadContext& ctx);
} // namespace detail

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_arithmetic_v<T> && !std::is_same_v<T, bool>>> {
    static void Read(T& out, const Json& j, LoadContext& ctx) {
        if (!j.is_number()) {
            ctx.Fail("expected a number, found " + detail::JsonKind(j));
            return;
        }
        if constexpr (std::is_integral_v<T>) {
            if (j.is_number_float()) {
                // Checked as a double before any cast: 1e300 fits no integer. 2^digits is exact, the
                // type's maximum may not be.
                const double d = j.get<double>();
                if (!std::isfinite(d) || d != std::trunc(d)) {
                    ctx.Fail("expected a whole number, found " + j.dump());
                    return;
                }
                const double limit = std::ldexp(1.0, std::numeric_limits<T>::digits);
                if (d >= limit || d < (std::is_signed_v<T> ? -limit : 0.0)) {
                    ctx.Fail("number " + j.dump() + " out of range");
                    return;
                }
                out = static_cast<T>(d);
                return;
            }
            if (j.is_number_unsigned()) {
                const auto u = j.get<std::uint64_t>();
                if (u > static_cast<std::uint64_t>(std::numeric_limits<T>::max())) {
                    ctx.Fail("number " + j.dump() + " out of range");
                    return;
                }
                out = static_cast<T>(u);
                return;
            }
            const auto v = j.get<long long>();
            if (v < static_cast<long long>(std::numeric_limits<T>::min()) ||
                (v > 0 &&
                 static_cast<unsigned long long>(v) > static_cast<unsigned long long>(std::numeric_limits<T>::max()))) {
                ctx.Fail("number " + j.dump() + " out of range");
                return;
            }
            out = static_cast<T>(v);
        } else {
            out = static_cast<T>(j.get<double>());
        }
    }
    static Json Write(const T& v, WriteContext&) {
        if constexpr (std::is_same_v<T, float>) return detail::ShortestFloat(v);
        else return v;
    }
};

template <>
struct FieldCodec<bool> {
    static void Read(bool& out, const Json& j, LoadContext& ctx) {
        if (j.is_boolean()) out = j.get<bool>();
        else if (j.is_number_integer()) out = j.get<long long>() != 0;
        else ctx.Fail("expected a bool, found " + detail::JsonKind(j));
    }
    static Json Write(const bool& v, WriteContext&) { return v; }
};

template <>
struct FieldCodec<std::string> {
    static void Read(std::string& out, const Json& j, LoadContext& ctx) {
        if (j.is_string()) out = j.get<std::string>();
        else if (j.is_null()) out.clear();
        else ctx.Fail("expected a string, found " + detail::JsonKind(j));
    }
    static Json Write(const std::string& v, WriteContext&) { return v; }
};

template <class E>
struct FieldCodec<E, std::enable_if_t<std::is_enum_v<E>>> {
    using U = std::underlying_type_t<E>;
    static void Read(E& out, const Json& j, LoadContext& ctx) {
        if (j.is_string()) {
            const auto s = j.get<std::string>();
            for (auto& [name, value] : EnumNames<E>::names())
                if (name == s) {
                    out = value;
                    return;
                }
            ctx.Fail("unknown enum member '" + s + "'");
            return;
        }
        U u{};
        FieldCodec<U>::Read(u, j, ctx);
        if (ctx.failed()) return;
        // An enum with names takes only its members: code switches over them.
        const auto& names = EnumNames<E>::names();
        if (!names.empty() && std::none_of(names.begin(), names.end(),
                                           [&](const auto& member) { return member.second == static_cast<E>(u); })) {
            ctx.Fail("enum value " + j.dump() + " is not a member");
            return;
        }
        out = static_cast<E>(u);
    }
    static Json Write(const E& v, WriteContext&) { return static_cast<U>(v); }
};

template <>
struct FieldCodec<Vector2> {
    static void Read(Vector2& out, const Json& j, LoadContext& ctx) {
        float f[2] = {out.x, out.y};
        if (detail::ReadFloats(j, f, 2, ctx)) out = {f[0], f[1]};
    }
    static Json Write(const Vector2& v, WriteContext&) { return detail::WriteVec({v.x, v.y}); }
};

template <>
struct FieldCodec<Vector3> {
    static void Read(Vector3& out, const Json& j, LoadContext& ctx) {
        float f[3] = {out.x, out.y, out.z};
        if (detail::ReadFloats(j, f, 3, ctx)) out = {f[0], f[1], f[2]};
    }
    static Json Write(const Vector3& v, WriteContext&) { return detail::WriteVec({v.x, v.y, v.z}); }
};

template <>
struct FieldCodec<Color> {
    static void Read(Color& out, const Json& j, LoadContext& ctx) {
        float f[4] = {out.r, out.g, out.b, out.a};
        if (detail::ReadFloats(j, f, 4, ctx)) out = {f[0], f[1], f[2], f[3]};
    }
    static Json Write(const Color& v, WriteContext&) { return detail::WriteVec({v.r, v.g, v.b, v.a}); }
};

template <class T>
struct FieldCodec<std::vector<T>> {
    static void Read(std::vector<T>& out, const Json& j, LoadContext& ctx) {
        if (j.is_null()) {
            out.clear();
            return;
        }
        if (!j.is_array()) {
            ctx.Fail("expected an array, found " + detail::JsonKind(j));
            return;
        }
        // Sized first so references into elements stay put until they resolve.
        out.clear();
        out.resize(j.size());
        const std::string base = ctx.where;
        for (std::size_t i = 0; i < j.size() && !ctx.failed(); ++i) {
            ctx.where.assign(base).append("[").append(std::to_string(i)).append("]");
            FieldCodec<T>::Read(out[i], j[i], ctx);
        }
        if (!ctx.failed()) ctx.where = base;
    }
    static Json Write(const std::vector<T>& v, WriteContext& w) {
        Json a = Json::array();
        for (const auto& e : v) a.push_back(FieldCodec<T>::Write(e, w));
        return a;
    }
};

template <>
struct FieldCodec<std::vector<bool>> {
    static void Read(std::vector<bool>& out, const Json& j, LoadContext& ctx) {
        if (j.is_null()) {
            out.clear();
            return;
        }
        if (!j.is_array()) {
            ctx.Fail("expected an array, found " + detail::JsonKind(j));
            return;
        }
        out.clear();
        for (auto& e : j) {
            bool b = false;
            FieldCodec<bool>::Read(b, e, ctx);
            out.push_back(b);
        }
    }
    static Json Write(const std::vector<bool>& v, WriteContext&) {
        Json a = Json::array();
        for (bool b : v) a.push_back(b);
        return a;
    }
};

template <class T>
struct FieldCodec<std::optional<T>> {
    static void Read(std::optional<T>& out, const Json& j, LoadContext& ctx) {
        if (j.is_null()) {
            out.reset();
            return;
        }
        // Read in place: references inside the value resolve later, into where it stays.
        std::optional<T> old = std::move(out);
        out.emplace();
        FieldCodec<T>::Read(*out, j, ctx);
        if (ctx.failed()) out = std::move(old);
    }
    static Json Write(const std::optional<T>& v, WriteContext& w) { return v ? FieldCodec<T>::Write(*v, w) : Json(); }
};

template <class T>
struct FieldCodec<std::shared_ptr<T>> {
    static void Read(std::shared_ptr<T>& out, const Json& j, LoadContext& ctx) {
        if (j.is_null()) {
            out.reset();
            return;
        }
        auto value = std::make_shared<T>();
        FieldCodec<T>::Read(*value, j, ctx);
        if (!ctx.failed()) out = std::move(value);
    }
    static Json Write(const std::shared_ptr<T>& v, WriteContext& w) { return v ? FieldCodec<T>::Write(*v, w) : Json(); }
};

template <class V>
struct FieldCodec<std::map<std::string, V>> {
    static void Read(std::map<std::string, V>& out, const Json& j, LoadContext& ctx) {
        if (!j.is_object()) {
            ctx.Fail("expected an object, found " + detail::JsonKind(j));
            return;
        }
        out.clear();
        for (auto it = j.begin(); it != j.end() && !ctx.failed(); ++it)
            FieldCodec<V>::Read(out[it.key()], it.value(), ctx);
    }
    static Json Write(const std::map<std::string, V>& v, WriteContext& w) {
        Json o = Json::object();
        for (auto& [k, e] : v) o[k] = FieldCodec<V>::Write(e, w);
        return o;
    }
};

// References: null, or {"ref": "Root/a/b"} with "component": "TypeName" (and "index") for components.
template <class T>
struct FieldCodec<Ref<T>> {
    static void Read(Ref<T>& out, const Json& j, LoadContext& ctx) {
        out.Reset();
        if (j.is_null()) return;
        if (!j.is_object() || (!j.contains("ref") && !j.contains("id"))) {
            ctx.Fail("expected a reference {\"ref\": path}, found " + j.dump());
            return;
        }
        Ref<T>* slot = &out;
        Json copy = j;
        ctx.Defer([slot, copy](LoadContext& c) {
            constexpr bool wantComponent = !std::is_same_v<T, GameObject>;
            Object* o = detail::ResolveReference(copy, c, wantComponent, "", [](Object* cand) -> Object* {
                return dynamic_cast<T*>(cand) ? cand : nullptr;
            });
            if (!o) return;
            *slot = Ref<T>(dynamic_cast<T*>(o));
        });
    }
    static Json Write(const Ref<T>& v, WriteContext& w) {
        T* t = v.get();
        if (!t) return nullptr;
        return w.nameReference(dynamic_cast<const Object*>(t));
    }
};

// A table of a type's serialized fields, in declaration order.
template <class T>
class FieldTable {
public:
    struct Entry {
        std::string name;
        std::function<void(T&, const Json&, LoadContext&)> read;
        std::function<Json(const T&, WriteContext&)> write;
    };

    template <class M, class C>
    FieldTable& Field(std::string name, M C::*member) {
        static_assert(std::is_base_of_v<C, T>, "the member must belong to the type or a base");
        entries_.push_back(
            {std::move(name),
             [member](T& obj, const Json& j, LoadContext& ctx) { FieldCodec<M>::Read(obj.*member, j, ctx); },
             [member](const T& obj, WriteContext& w) { return FieldCodec<M>::Write(obj.*member, w); }});
        return *this;
    }

    // A field read and written through accessors (for values kept behind setters).
    template <class M>
    FieldTable& Property(std::string name, std::function<M(const T&)> get, std::function<void(T&, const M&)> set) {
        entries_.push_back({std::move(name),
                            [set, get](T& obj, const Json& j, LoadContext& ctx) {
                                M value = get(obj);
                                FieldCodec<M>::Read(value, j, ctx);
                                if (!ctx.failed()) set(obj, value);
                            },
                            [get](const T& obj, WriteContext& w) { return FieldCodec<M>::Write(get(obj), w); }});
        return *this;
    }

    [[nodiscard]] const std::vector<Entry>& entries() const { return entries_; }
    [[nodiscard]] const Entry* Find(const std::string& name) const {
        for (auto& e : entries_)
            if (e.name == name) return &e;
        return nullptr;
    }

    // Reads an object of fields; an unknown key is an error naming it.
    void ReadAll(T& obj, const Json& j, LoadContext& ctx, const std::string& typeName) const {
        if (j.is_null()) return;
        if (!j.is_object()) {
            ctx.Fail("fields of " + typeName + " must be an object");
            return;
        }
        ReadSome(obj, j, ctx, typeName, [](const std::string&) { return true; });
    }
    // The same over the keys that `take` accepts; j is an object.
    template <class Take>
    void ReadSome(T& obj, const Json& j, LoadContext& ctx, const std::string& typeName, const Take& take) const {
        const std::string base = ctx.where;
        for (auto it = j.begin(); it != j.end() && !ctx.failed(); ++it) {
            if (!take(it.key())) continue;
            const Entry* e = Find(it.key());
            // Built in place: a scene names thousands of fields on the way to the first spin.
            ctx.where.assign(base).append(".").append(it.key());
            if (!e) {
                ctx.Fail("unknown field '" + it.key() + "' of " + typeName);
                return;
            }
            e->read(obj, it.value(), ctx);
        }
        if (!ctx.failed()) ctx.where = base;
    }

    [[nodiscard]] Json WriteAll(const T& obj, WriteContext& w) const {
        Json o = Json::object();
        for (auto& e : entries_) o[e.name] = e.write(obj, w);
        return o;
    }

private:
    std::vector<Entry> entries_;
};

namespace detail {

// Reads an object's keys into the fields a list names (`list(obj, visit)` calls visit(key, field) in
// declaration order); a key the list does not name fails, naming its path. False on any failure.
template <class T, class List>
bool ReadListed(T& obj, const Json& j, LoadContext& ctx, const char* kind, const List& list) {
    if (!j.is_object()) {
        ctx.Fail(std::string("a ") + kind + " must be an object, found " + JsonKind(j));
        return false;
    }
    const std::string base = ctx.where;
    for (auto it = j.begin(); it != j.end(); ++it) {
        bool known = false;
        auto probe = [&known, &it](const char* key, const auto&) { known = known || it.key() == key; };
        list(std::as_const(obj), probe);
        if (!known) {
            ctx.where = base + "." + it.key();
            ctx.Fail("unknown member '" + it.key() + "' of a " + kind);
            return false;
        }
    }
    auto read = [&j, &ctx, &base](const char* key, auto& field) {
        if (ctx.failed()) return;
        auto it = j.find(key);
        if (it == j.end()) return; // a missing key keeps the field's value
        ctx.where.assign(base).append(".").append(key);
        FieldCodec<std::remove_cvref_t<decltype(field)>>::Read(field, *it, ctx);
    };
    list(obj, read);
    if (ctx.failed()) return false;
    ctx.where = base;
    return true;
}

template <class T, class List>
Json WriteListed(const T& obj, WriteContext& w, const List& list) {
    Json o = Json::object();
    auto write = [&o, &w](const char* key, const auto& field) {
        o[key] = FieldCodec<std::remove_cvref_t<decltype(field)>>::Write(field, w);
    };
    list(obj, write);
    return o;
}

template <FieldList T>
struct ListOf {
    template <class S, class V>
    void operator()(S& s, V& v) const {
        T::Fields(s, v);
    }
};

} // namespace detail

// A record that lists its fields once: read and written through that list. Null keeps the field as it
// is, as for a record with a field table.
template <class T>
struct FieldCodec<T, std::enable_if_t<FieldList<T> && !HasRecordFields<T>::value>> {
    static void Read(T& out, const Json& j, LoadContext& ctx) {
        if (j.is_null()) return;
        detail::ReadListed(out, j, ctx, "record", detail::ListOf<T>{});
    }
    static Json Write(const T& v, WriteContext& w) { return detail::WriteListed(v, w, detail::ListOf<T>{}); }
};

template <class T>
struct FieldCodec<T, std::enable_if_t<HasRecordFields<T>::value>> {
    static const FieldTable<T>& Table() {
        static const FieldTable<T> table = [] {
            FieldTable<T> t;
            RecordFields<T>::Fields(t);
            return t;
        }();
        return table;
    }
    static void Read(T& out, const Json& j, LoadContext& ctx) { Table().ReadAll(out, j, ctx, "record"); }
    static Json Write(const T& v, WriteContext& w) { return Table().WriteAll(v, w); }
};

} // namespace engine
