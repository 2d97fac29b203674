#pragma once
// Addresses of the terms and support pages.

#include <cstdint>
#include <string>

namespace Tarvo::Lib {

struct UrlSetting {
    std::string terms;
    std::string support;

    template <class S, class V>
    static void Fields(S& s, V& v) {
        v("terms", s.terms), v("support", s.support);
    }
    friend bool operator==(const UrlSetting&, const UrlSetting&) = default;
};

} // namespace Tarvo::Lib
