#pragma once
// Bit operators for the game's flag words (the top bar's state, a stage scene's state): an enum opts in
// by specialising IsFlagWord, so no other enum gets them.

#include <type_traits>

namespace Tarvo::Lib {

template <class E>
struct IsFlagWord : std::false_type {};

template <class E>
concept FlagWord = std::is_enum_v<E> && IsFlagWord<E>::value;

template <FlagWord E>
constexpr E operator|(E a, E b) {
    using U = std::underlying_type_t<E>;
    return static_cast<E>(static_cast<U>(a) | static_cast<U>(b));
}
template <FlagWord E>
constexpr E operator&(E a, E b) {
    using U = std::underlying_type_t<E>;
    return static_cast<E>(static_cast<U>(a) & static_cast<U>(b));
}
template <FlagWord E>
constexpr E operator~(E a) {
    using U = std::underlying_type_t<E>;
    return static_cast<E>(~static_cast<U>(a));
}
template <FlagWord E>
constexpr E& operator|=(E& a, E b) {
    return a = a | b;
}
template <FlagWord E>
constexpr E& operator&=(E& a, E b) {
    return a = a & b;
}
// Every bit of flag is set in word.
template <FlagWord E>
constexpr bool HasFlag(E word, E flag) {
    return (word & flag) == flag;
}

} // namespace Tarvo::Lib
