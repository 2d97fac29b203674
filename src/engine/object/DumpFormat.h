#pragma once
// How components write their parts of the scene dump (Component::DumpState and DumpText): numbers
// go into the part as they are and the dump rounds them to two decimals for its JSON form; the text
// form shows them through Number.

#include "engine/base/Math.h"

#include <nlohmann/json.hpp>

#include <string>

namespace engine::dump {

// A number as the text form shows it: two decimals at most, no trailing zeros ("12.5", "3", "0").
[[nodiscard]] std::string Number(float v);
// A colour as a part's value, [r, g, b, a].
[[nodiscard]] nlohmann::ordered_json ColorPart(Color c);
// [r, g, b, a] as "(r,g,b,a)".
[[nodiscard]] std::string ColorText(const nlohmann::ordered_json& rgba);
// A text in double quotes, its quotes and line breaks escaped.
[[nodiscard]] std::string Quote(const std::string& s);
// Each key as " key=value": texts as they are, numbers through Number, lists as "(a,b)".
[[nodiscard]] std::string PlainText(const nlohmann::ordered_json& part);
// Two decimals for every fractional number in j, deep (the JSON form).
void RoundNumbers(nlohmann::ordered_json& j);

} // namespace engine::dump
