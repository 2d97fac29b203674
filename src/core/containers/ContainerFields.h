#pragma once
// How the storable containers sit in scene descriptions: each is written and read in its stored form
// (the fields the container keeps public), so a filled map or table comes back exactly as saved.
// Include this where a component with such fields registers them.
//
//   IntArray2D     {"col": [1, 2, 3]}                 (null: a row never written)
//   IntArray3D     {"col": [{"col": [1]}, null]}
//   IntDictionary  {"_buckets": [...], "_hashCodes": [...], "_next": [...], "_count": n, "_version": n,
//                   "_freeList": n, "_freeCount": n, "_keys": [...], "_values": [...]}

#include "core/containers/Array2D.h"
#include "core/containers/Array3D.h"
#include "core/containers/SerializableDictionary.h"
#include "core/containers/SoundButtons.h"
#include "core/containers/TipSprite.h"

#include "engine/object/FieldCodec.h"
#include "engine/presentation/PresentationFields.h"

#include <type_traits>

namespace Tarvo::Lib::container_fields {

template <class E>
E Array2DElement(const Array2D<E>*);
template <class E>
E Array3DElement(const Array3D<E>*);
template <class K, class V, class C>
SerializableDictionary<K, V, C> DictionaryBase(const SerializableDictionary<K, V, C>*);

template <class T, class = void>
struct IsArray2D : std::false_type {};
template <class T>
struct IsArray2D<T, std::void_t<decltype(Array2DElement(static_cast<const T*>(nullptr)))>> : std::true_type {};

template <class T, class = void>
struct IsArray3D : std::false_type {};
template <class T>
struct IsArray3D<T, std::void_t<decltype(Array3DElement(static_cast<const T*>(nullptr)))>> : std::true_type {};

template <class T, class = void>
struct IsDictionary : std::false_type {};
template <class T>
struct IsDictionary<T, std::void_t<decltype(DictionaryBase(static_cast<const T*>(nullptr)))>> : std::true_type {};

// Reads the keys of an object into the named members; an unknown key is an error naming it.
template <class Self>
struct Members {
    const engine::Json& j;
    engine::LoadContext& ctx;
    const char* kind;
    template <class M>
    void operator()(const char* key, M& member) {
        if (ctx.failed()) return;
        if (auto it = j.find(key); it != j.end()) {
            const std::string base = ctx.where;
            ctx.where = base + "." + key;
            engine::FieldCodec<M>::Read(member, *it, ctx);
            if (!ctx.failed()) ctx.where = base;
        }
    }
};

inline bool OnlyKeys(const engine::Json& j, std::initializer_list<const char*> keys, engine::LoadContext& ctx, const char* kind) {
    if (!j.is_object()) {
        ctx.Fail(std::string("a ") + kind + " must be an object, found " + engine::detail::JsonKind(j));
        return false;
    }
    for (auto it = j.begin(); it != j.end(); ++it) {
        bool known = false;
        for (const char* k : keys) known = known || it.key() == k;
        if (!known) {
            ctx.Fail("unknown member '" + it.key() + "' of a " + kind);
            return false;
        }
    }
    return true;
}

} // namespace Tarvo::Lib::container_fields

namespace engine {

template <>
struct RecordFields<Tarvo::Lib::TipSprite> {
    static void Fields(FieldTable<Tarvo::Lib::TipSprite>& f) { f.Field("sprites", &Tarvo::Lib::TipSprite::sprites); }
};

template <>
struct RecordFields<Tarvo::Lib::SoundButtons> {
    static void Fields(FieldTable<Tarvo::Lib::SoundButtons>& f) { f.Field("buttons", &Tarvo::Lib::SoundButtons::buttons); }
};

template <class T>
struct FieldCodec<T, std::enable_if_t<Tarvo::Lib::container_fields::IsArray2D<T>::value>> {
    static void Read(T& out, const Json& j, LoadContext& ctx) {
        if (j.is_null()) {
            out.col.reset();
            return;
        }
        if (!Tarvo::Lib::container_fields::OnlyKeys(j, {"col"}, ctx, "table row")) return;
        Tarvo::Lib::container_fields::Members<T>{j, ctx, "table row"}("col", out.col);
    }
    static Json Write(const T& v, WriteContext& w) { return Json{{"col", FieldCodec<decltype(v.col)>::Write(v.col, w)}}; }
};

template <class T>
struct FieldCodec<T, std::enable_if_t<Tarvo::Lib::container_fields::IsArray3D<T>::value>> {
    static void Read(T& out, const Json& j, LoadContext& ctx) {
        if (j.is_null()) {
            out.col.reset();
            return;
        }
        if (!Tarvo::Lib::container_fields::OnlyKeys(j, {"col"}, ctx, "table plane")) return;
        Tarvo::Lib::container_fields::Members<T>{j, ctx, "table plane"}("col", out.col);
    }
    static Json Write(const T& v, WriteContext& w) { return Json{{"col", FieldCodec<decltype(v.col)>::Write(v.col, w)}}; }
};

template <class T>
struct FieldCodec<T, std::enable_if_t<Tarvo::Lib::container_fields::IsDictionary<T>::value>> {
    static void Read(T& out, const Json& j, LoadContext& ctx) {
        using namespace Tarvo::Lib::container_fields;
        if (!OnlyKeys(j, {"_buckets", "_hashCodes", "_next", "_count", "_version", "_freeList", "_freeCount", "_keys", "_values"},
                      ctx, "stored map"))
            return;
        T fresh; // all or nothing: a bad stored form leaves the field as it was
        Members<T> m{j, ctx, "stored map"};
        m("_buckets", fresh._buckets);
        m("_hashCodes", fresh._hashCodes);
        m("_next", fresh._next);
        m("_count", fresh._count);
        m("_version", fresh._version);
        m("_freeList", fresh._freeList);
        m("_freeCount", fresh._freeCount);
        m("_keys", fresh._keys);
        m("_values", fresh._values);
        if (ctx.failed()) return;
        if (const std::string bad = fresh.StoredFormError(); !bad.empty()) {
            ctx.Fail("stored map field " + bad);
            return;
        }
        out = std::move(fresh);
    }
    static Json Write(const T& v, WriteContext& w) {
        Json o = Json::object();
        o["_buckets"] = FieldCodec<decltype(v._buckets)>::Write(v._buckets, w);
        o["_hashCodes"] = FieldCodec<decltype(v._hashCodes)>::Write(v._hashCodes, w);
        o["_next"] = FieldCodec<decltype(v._next)>::Write(v._next, w);
        o["_count"] = v._count;
        o["_version"] = v._version;
        o["_freeList"] = v._freeList;
        o["_freeCount"] = v._freeCount;
        o["_keys"] = FieldCodec<decltype(v._keys)>::Write(v._keys, w);
        o["_values"] = FieldCodec<decltype(v._values)>::Write(v._values, w);
        return o;
    }
};

} // namespace engine
