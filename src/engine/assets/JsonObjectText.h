#pragma once
// Whether a bundle's JSON asset is a well-formed document whose value is an object, decided without
// building the document: the bundle refuses a broken asset when it loads, and the loaders that use the
// asset build its document once, then. Agrees with the JSON reader's own strict check (RFC 8259, UTF-8
// checked, a leading byte order mark allowed, a number too large for a double refused).

#include <string_view>

namespace engine {

[[nodiscard]] bool IsJsonObjectText(std::string_view text);

} // namespace engine
