#pragma once
// Hash, equality, null test and message text of the keys of the stored hash maps. The hash of a text key is
// FNV-1a over its bytes: a stored map is used as it was saved, so the hash must not change between runs or
// builds (std::hash may). Integer and enumeration keys hash to their own value.
//
// Messages name an enumeration key by its member: an enumeration gives its names through a function
// `std::string_view EnumMemberName(E)` beside it (found by argument-dependent lookup; empty for a value
// that is no member). Without one, or for a value that is no member, the key reads as its number.

#include <concepts>
#include <cstdint>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <type_traits>

#include "core/errors/EnumActionState.h"
#include "core/events/EnumEvent.h"

namespace Tarvo::Lib {

[[nodiscard]] inline std::string_view EnumMemberName(EnumEvent e) { return EnumEventName(e); }
[[nodiscard]] inline std::string_view EnumMemberName(EnumActionState s) { return EnumActionStateName(s); }

template <class K, class = void>
struct DefaultKeyComparer;

template <class K>
struct DefaultKeyComparer<K, std::enable_if_t<std::is_integral_v<K> || std::is_enum_v<K>>> {
    static constexpr bool CanBeNull = false;
    [[nodiscard]] std::int32_t Hash(K key) const {
        if constexpr (std::is_enum_v<K>) {
            return DefaultKeyComparer<std::underlying_type_t<K>>{}.Hash(static_cast<std::underlying_type_t<K>>(key));
        } else if constexpr (sizeof(K) > 4) {
            const auto v = static_cast<std::uint64_t>(key);
            return static_cast<std::int32_t>(static_cast<std::uint32_t>(v) ^ static_cast<std::uint32_t>(v >> 32));
        } else {
            return static_cast<std::int32_t>(key);
        }
    }
    [[nodiscard]] bool Equals(K a, K b) const { return a == b; }
    [[nodiscard]] bool IsNull(K) const { return false; }
    [[nodiscard]] std::string Text(K key) const {
        if constexpr (std::is_enum_v<K>) {
            if constexpr (requires {
                              { EnumMemberName(key) } -> std::convertible_to<std::string_view>;
                          }) {
                const std::string_view name = EnumMemberName(key);
                if (!name.empty()) return std::string(name);
            }
            return std::to_string(static_cast<std::underlying_type_t<K>>(key));
        } else {
            return std::to_string(key);
        }
    }
};

template <>
struct DefaultKeyComparer<std::string> {
    static constexpr bool CanBeNull = false;
    [[nodiscard]] std::int32_t Hash(const std::string& key) const {
        std::uint32_t h = 2166136261u;
        for (const char c : key) h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
        return static_cast<std::int32_t>(h);
    }
    [[nodiscard]] bool Equals(const std::string& a, const std::string& b) const { return a == b; }
    [[nodiscard]] bool IsNull(const std::string&) const { return false; }
    [[nodiscard]] std::string Text(const std::string& key) const { return key; }
};

// Object keys (raw or shared pointers) compare by identity and may be null.
template <class K>
struct DefaultKeyComparer<K, std::enable_if_t<std::is_pointer_v<K>>> {
    static constexpr bool CanBeNull = true;
    [[nodiscard]] std::int32_t Hash(K key) const {
        return DefaultKeyComparer<std::uintptr_t>{}.Hash(reinterpret_cast<std::uintptr_t>(key));
    }
    [[nodiscard]] bool Equals(K a, K b) const { return a == b; }
    [[nodiscard]] bool IsNull(K key) const { return key == nullptr; }
    [[nodiscard]] std::string Text(K key) const {
        std::ostringstream out;
        out << static_cast<const void*>(key);
        return out.str();
    }
};

template <class T>
struct DefaultKeyComparer<std::shared_ptr<T>> {
    static constexpr bool CanBeNull = true;
    [[nodiscard]] std::int32_t Hash(const std::shared_ptr<T>& key) const {
        return DefaultKeyComparer<T*>{}.Hash(key.get());
    }
    [[nodiscard]] bool Equals(const std::shared_ptr<T>& a, const std::shared_ptr<T>& b) const { return a == b; }
    [[nodiscard]] bool IsNull(const std::shared_ptr<T>& key) const { return key == nullptr; }
    [[nodiscard]] std::string Text(const std::shared_ptr<T>& key) const {
        return DefaultKeyComparer<T*>{}.Text(key.get());
    }
};

} // namespace Tarvo::Lib
