#pragma once
// Whether this build runs under AddressSanitizer: its long seeded runs play shorter samples, in a test's time.

#if defined(__SANITIZE_ADDRESS__)
#define TARVO_SANITIZED_BUILD 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TARVO_SANITIZED_BUILD 1
#endif
#endif

namespace testsupport {

#ifdef TARVO_SANITIZED_BUILD
inline constexpr bool kSanitizedBuild = true;
#else
inline constexpr bool kSanitizedBuild = false;
#endif

} // namespace testsupport
