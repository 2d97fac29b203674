#pragma once
// A quick reader for the text of scene and template descriptions. It reads the plain form they are
// written in (ASCII strings with the short escapes, whole numbers that fit 64 bits, decimals that fit a
// double, unique keys) straight into the tree, without the full reader's per-character bookkeeping.
// Anything else (other text, \u escapes, a repeated key, a number out of range, bad text, nesting past
// the limit) gives no answer, and the full reader decides: what this reader gives is always what the
// full reader would have given.

#include "engine/object/FieldCodec.h"

#include <optional>
#include <string_view>

namespace engine {

// The tree of a description's text, or nothing when the full reader must decide. depthLimit: the
// deepest nesting of objects and arrays that this reader takes.
[[nodiscard]] std::optional<Json> ReadDescriptionText(std::string_view text, int depthLimit);

} // namespace engine
