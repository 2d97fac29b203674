#pragma once
// Free-spin and bonus result popups.

#include <cstdint>

namespace Tarvo::Lib {

struct AutoPopupSetting {
    bool autoClose = false; // the popup closes by itself
    float autoCloseTi = 2;  // seconds before it closes

    template <class S, class V>
    static void Fields(S& s, V& v) {
        v("autoClose", s.autoClose), v("autoCloseTi", s.autoCloseTi);
    }
    friend bool operator==(const AutoPopupSetting&, const AutoPopupSetting&) = default;
};

} // namespace Tarvo::Lib
