#pragma once
// Checks of a plot script's saved "custom" value, each answering why a key cannot be taken (empty when it
// can, or when the key is absent and the script keeps its own value then).

#include <cstdint>
#include <initializer_list>
#include <string>

#include <nlohmann/json.hpp>

namespace Tarvo::StageKernel::ImportCheck {

using Json = nlohmann::ordered_json;

// An integer from `lo` to `hi` (both included).
[[nodiscard]] std::string Int(const Json& o, const char* key, std::int64_t lo, std::int64_t hi);
// Any number.
[[nodiscard]] std::string Number(const Json& o, const char* key);
[[nodiscard]] std::string Bool(const Json& o, const char* key);
// An array of at most `most` entries.
[[nodiscard]] std::string Array(const Json& o, const char* key, std::size_t most);
// An array of at most `most` numbers.
[[nodiscard]] std::string Numbers(const Json& o, const char* key, std::size_t most);
// An array of at most `most` integers from `lo` to `hi`.
[[nodiscard]] std::string Ints(const Json& o, const char* key, std::size_t most, std::int64_t lo, std::int64_t hi);
// The value is an object (or null: nothing saved).
[[nodiscard]] std::string ObjectOrNull(const Json& o);
// The first problem of a list, with the entry it was found in.
[[nodiscard]] std::string First(std::initializer_list<std::string> problems);
[[nodiscard]] std::string In(const std::string& where, const std::string& problem);

} // namespace Tarvo::StageKernel::ImportCheck
