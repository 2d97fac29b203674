#pragma once
// The flag test used on every state word of the game: a word "has" a value when every bit of the value is
// set, so a check of 0 always holds.

#include <cstdint>
#include <type_traits>

namespace Tarvo::Lib {

class UtilEnum {
public:
    template <class T>
        requires(std::is_enum_v<T> || std::is_integral_v<T>)
    [[nodiscard]] static constexpr bool HasState(T state, T check) {
        const auto s = static_cast<std::int32_t>(state);
        const auto c = static_cast<std::int32_t>(check);
        return (s & c) == c;
    }
};

} // namespace Tarvo::Lib
