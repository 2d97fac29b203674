#pragma once
// One downloadable bundle.

#include <cstdint>
#include <string>

namespace Tarvo::Lib {

struct AssetBundleInfo {
    int sNo = 0;
    int base = 0;          // lowest app bundle base that can use it
    int ver = 0;           // bundle version
    std::string url;       // download address
    std::uint32_t crc = 0; // checked after a download

    template <class S, class V>
    static void Fields(S& s, V& v) {
        v("sNo", s.sNo), v("base", s.base), v("ver", s.ver), v("url", s.url), v("crc", s.crc);
    }
    friend bool operator==(const AssetBundleInfo&, const AssetBundleInfo&) = default;
};

} // namespace Tarvo::Lib
