#pragma once
// How the storable containers sit in scene descriptions: each is written and read in its stored form
// (the fields the container keeps public), so a filled map or table comes back exactly as saved, and
// the record maps of the game's records, so any record with a `Fields` list can be a scene field.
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
#include "core/json/JsonFields.h"
#include "core/json/RecordMap.h"

#include "engine/audio/AudioFields.h"
#include "engine/object/FieldCodec.h"
#include "engine/render/RenderFields.h"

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

// The stored forms, each listed once: read, written and checked for unknown keys through the same list.
struct RowList {
    template <class S, class V>
    void operator()(S& s, V& v) const {
        v("col", s.col);
    }
};

struct DictionaryList {
    template <class S, class V>
    void operator()(S& s, V& v) const {
        v("_buckets", s._buckets), v("_hashCodes", s._hashCodes), v("_next", s._next), v("_count", s._count);
        v("_version", s._version), v("_freeList", s._freeList), v("_freeCount", s._freeCount);
        v("_keys", s._keys), v("_values", s._values);
    }
};

} // namespace Tarvo::Lib::container_fields

namespace engine {

// A table row or plane: null is a row never written.
template <class T>
struct FieldCodec<T, std::enable_if_t<Tarvo::Lib::container_fields::IsArray2D<T>::value ||
                                      Tarvo::Lib::container_fields::IsArray3D<T>::value>> {
    static constexpr const char* kKind = Tarvo::Lib::container_fields::IsArray2D<T>::value ? "table row"
                                                                                           : "table plane";
    static void Read(T& out, const Json& j, LoadContext& ctx) {
        if (j.is_null()) {
            out.col.reset();
            return;
        }
        detail::ReadListed(out, j, ctx, kKind, Tarvo::Lib::container_fields::RowList{});
    }
    static Json Write(const T& v, WriteContext& w) {
        return detail::WriteListed(v, w, Tarvo::Lib::container_fields::RowList{});
    }
};

template <class T>
struct FieldCodec<T, std::enable_if_t<Tarvo::Lib::container_fields::IsDictionary<T>::value>> {
    static void Read(T& out, const Json& j, LoadContext& ctx) {
        T fresh; // all or nothing: a bad stored form leaves the field as it was
        if (!detail::ReadListed(fresh, j, ctx, "stored map", Tarvo::Lib::container_fields::DictionaryList{})) return;
        if (const std::string bad = fresh.StoredFormError(); !bad.empty()) {
            ctx.Fail("stored map field " + bad);
            return;
        }
        out = std::move(fresh);
    }
    static Json Write(const T& v, WriteContext& w) {
        return detail::WriteListed(v, w, Tarvo::Lib::container_fields::DictionaryList{});
    }
};

// The maps of the player and stage records, keys as text (an int key in decimal); null keeps the map.
template <class K, class V>
struct FieldCodec<Tarvo::Lib::RecordMap<K, V>> {
    static void Read(Tarvo::Lib::RecordMap<K, V>& out, const Json& j, LoadContext& ctx) {
        if (j.is_null()) return;
        if (!j.is_object()) {
            ctx.Fail("a record map must be an object, found " + detail::JsonKind(j));
            return;
        }
        Tarvo::Lib::RecordMap<K, V> items;
        const std::string base = ctx.where;
        for (auto it = j.begin(); it != j.end(); ++it) {
            ctx.where = base + "[" + it.key() + "]";
            K key{};
            if (!Tarvo::Lib::JsonFields::KeyRead(it.key(), key)) {
                ctx.Fail("not a valid key");
                return;
            }
            FieldCodec<V>::Read(items[key], it.value(), ctx);
            if (ctx.failed()) return;
        }
        ctx.where = base;
        out = std::move(items);
    }
    static Json Write(const Tarvo::Lib::RecordMap<K, V>& v, WriteContext& w) {
        Json o = Json::object();
        for (const auto& [key, value] : v) o[Tarvo::Lib::JsonFields::KeyText(key)] = FieldCodec<V>::Write(value, w);
        return o;
    }
};

} // namespace engine
