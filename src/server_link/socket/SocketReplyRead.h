#pragma once
// Typed reads of a reply's members. A member a row reads must be there and of its kind: anything else
// throws, which ends the reply routine at that member with what was applied before it kept.

#include <cstdint>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>
#include <type_traits>

#include <nlohmann/json.hpp>

#include "core/json/JsonFields.h"
#include "core/records/user/UserStageData.h"

namespace Tarvo::Lib::socket_reply {

using Json = nlohmann::ordered_json;

class ReplyStop : public std::runtime_error {
public:
    explicit ReplyStop(const std::string& what) : std::runtime_error(what) {}
};

inline const Json& Member(const Json& data, const char* key) {
    if (!data.is_object()) throw ReplyStop(std::string("reply data is not an object, reading ") + key);
    auto it = data.find(key);
    if (it == data.end()) throw ReplyStop(std::string("reply lacks ") + key);
    return *it;
}

// Whole numbers of the member's width; a fraction or a value past the width stops the reply.
template <class T>
T Number(const Json& data, const char* key) {
    const Json& v = Member(data, key);
    if (v.is_number_integer()) {
        if (v.is_number_unsigned()) {
            const auto u = v.get<std::uint64_t>();
            if (u > static_cast<std::uint64_t>(std::numeric_limits<T>::max())) {
                throw ReplyStop(std::string(key) + ": out of range");
            }
            return static_cast<T>(u);
        }
        const auto s = v.get<std::int64_t>();
        if constexpr (std::is_unsigned_v<T>) {
            if (s < 0) throw ReplyStop(std::string(key) + ": out of range");
            if (static_cast<std::uint64_t>(s) > std::numeric_limits<T>::max()) {
                throw ReplyStop(std::string(key) + ": out of range");
            }
        } else if (s < std::numeric_limits<T>::min() || s > std::numeric_limits<T>::max()) {
            throw ReplyStop(std::string(key) + ": out of range");
        }
        return static_cast<T>(s);
    }
    if (v.is_number_float()) {
        const double d = v.get<double>();
        if (d != static_cast<double>(static_cast<std::int64_t>(d))) throw ReplyStop(std::string(key) + ": not whole");
        if (d < static_cast<double>(std::numeric_limits<T>::min()) ||
            d > static_cast<double>(std::numeric_limits<T>::max())) {
            throw ReplyStop(std::string(key) + ": out of range");
        }
        return static_cast<T>(d);
    }
    throw ReplyStop(std::string(key) + ": expected a number");
}

inline int Int(const Json& data, const char* key) { return Number<int>(data, key); }
inline std::int64_t Long(const Json& data, const char* key) { return Number<std::int64_t>(data, key); }
inline std::uint32_t UInt(const Json& data, const char* key) { return Number<std::uint32_t>(data, key); }
inline std::uint64_t ULong(const Json& data, const char* key) { return Number<std::uint64_t>(data, key); }

inline bool Bool(const Json& data, const char* key) {
    const Json& v = Member(data, key);
    if (!v.is_boolean()) throw ReplyStop(std::string(key) + ": expected a flag");
    return v.get<bool>();
}

inline float Float(const Json& data, const char* key) {
    const Json& v = Member(data, key);
    if (!v.is_number()) throw ReplyStop(std::string(key) + ": expected a number");
    return v.get<float>();
}

// A text the reply lacks reads as none.
inline std::optional<std::string> Text(const Json& data, const char* key) {
    if (!data.is_object()) return std::nullopt;
    auto it = data.find(key);
    if (it == data.end() || it->is_null()) return std::nullopt;
    if (!it->is_string()) throw ReplyStop(std::string(key) + ": expected a text");
    return it->get<std::string>();
}

inline bool Has(const Json& data, const char* key) { return data.is_object() && data.contains(key); }

template <class T>
T Record(const Json& value, const char* what) {
    T out{};
    if (const engine::Result<void> r = JsonFields::Read(value, out); !r) {
        throw ReplyStop(std::string(what) + r.error());
    }
    return out;
}

} // namespace Tarvo::Lib::socket_reply

namespace engine {
struct Sprite;
}

namespace Tarvo::Lib::socket_reply {

// The built-in portrait "Common/portraits/{n}"; a portrait not shipped is named all the same, so what
// the player chose is kept.
[[nodiscard]] engine::Sprite PortraitSprite(int n);

} // namespace Tarvo::Lib::socket_reply
