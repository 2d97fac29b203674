#pragma once
// The sign-in's preferences: the platform of the last sign-in ("loginpf", -1 when absent), the log-out
// mark ("loginchange" 1: the next start shows the sign-in buttons) and the player id the game web server
// gave this device ("uid").

#include "core/util/UtilPrefs.h"

namespace Tarvo::Lib {

struct LoginPrefs {
    static constexpr const char* kPlatform = "loginpf";
    static constexpr const char* kChange = "loginchange";
    static constexpr const char* kUid = "uid";

    // A completed interactive sign-in clears the log-out mark.
    static void RemoveLoginChange() {
        if (UtilPrefs::HasKey(kChange)) UtilPrefs::RemoveKey(kChange);
    }
};

} // namespace Tarvo::Lib
