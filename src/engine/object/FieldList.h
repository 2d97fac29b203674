#pragma once
// A record that lists its serialized fields once, in declaration order:
//
//   template <class S, class V> static void Fields(S& s, V& v) { v("count", s.count), v("pays", s.pays); }
//
// S is the record (const when writing) and v is called with each key and field. Scene descriptions read
// and write such a record through this list (FieldCodec), and so do the game's stored JSON and
// datagrams, so a field is never known under two names or in two orders.

namespace engine {

namespace detail {
struct FieldListProbe {
    template <class F>
    void operator()(const char*, F&) {}
};
} // namespace detail

template <class T>
concept FieldList = requires(T& t, detail::FieldListProbe& p) {
    T::Fields(t, p);
};

} // namespace engine
