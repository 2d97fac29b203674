#pragma once
// Whether the game can reach the network, read from the system's interfaces on each call. Linux has no
// carrier data link the game can tell apart, so every usable link counts as the local area network (Wi-Fi or
// wired); tests force a value to play the other cases.

#include <optional>
#include <string>
#include <vector>

namespace platform {

enum class NetworkReachability {
    NotReachable = 0,
    ReachableViaCarrierDataNetwork = 1,
    ReachableViaLocalAreaNetwork = 2
};

// One interface as the system reports it.
struct NetworkInterface {
    std::string name;
    bool up = false; // up and running
    bool loopback = false;
    bool hasAddress = false; // an IPv4 or IPv6 address
    bool wireless = false;
};

class Reachability {
public:
    [[nodiscard]] static NetworkReachability Current();          // from the system's interfaces unless forced
    static void Force(std::optional<NetworkReachability> value); // nullopt goes back to the system
    [[nodiscard]] static std::optional<NetworkReachability> Forced();

    [[nodiscard]] static NetworkReachability FromInterfaces(const std::vector<NetworkInterface>& interfaces);
    [[nodiscard]] static std::vector<NetworkInterface> SystemInterfaces();
};

} // namespace platform
