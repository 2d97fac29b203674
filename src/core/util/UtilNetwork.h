#pragma once
// Whether the device can reach the internet: it decides between the web and the local copies, whether
// analytics lines go out, and whether a stage download may start without asking (Wi-Fi).

namespace Tarvo::Lib {

class UtilNetwork {
public:
    // Reachable over carrier data or a local area network.
    [[nodiscard]] static bool IsOnline();
    // Reachable over a local area network (Wi-Fi) only.
    [[nodiscard]] static bool IsWifi();
};

} // namespace Tarvo::Lib
