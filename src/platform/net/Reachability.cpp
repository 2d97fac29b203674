#include "platform/net/Reachability.h"

#include "engine/base/Log.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <filesystem>
#include <map>
#include <mutex>

namespace platform {
namespace {

std::mutex gMutex;
std::optional<NetworkReachability> gForced;

} // namespace

NetworkReachability Reachability::Current() {
    {
        std::lock_guard lock(gMutex);
        if (gForced) return *gForced;
    }
    return FromInterfaces(SystemInterfaces());
}

void Reachability::Force(std::optional<NetworkReachability> value) {
    std::lock_guard lock(gMutex);
    gForced = value;
}

std::optional<NetworkReachability> Reachability::Forced() {
    std::lock_guard lock(gMutex);
    return gForced;
}

NetworkReachability Reachability::FromInterfaces(const std::vector<NetworkInterface>& interfaces) {
    for (const auto& i : interfaces) {
        // Wireless or wired, a live link is the local area network for the game.
        if (i.up && !i.loopback && i.hasAddress) return NetworkReachability::ReachableViaLocalAreaNetwork;
    }
    return NetworkReachability::NotReachable;
}

std::vector<NetworkInterface> Reachability::SystemInterfaces() {
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) {
        engine::Log::Warning("reachability: the network interfaces cannot be read");
        return {};
    }
    // getifaddrs lists an interface once per address; fold them by name, keeping the system's order.
    std::vector<NetworkInterface> out;
    std::map<std::string, size_t> index;
    for (ifaddrs* a = list; a; a = a->ifa_next) {
        if (!a->ifa_name) continue;
        auto [it, added] = index.try_emplace(a->ifa_name, out.size());
        if (added) {
            NetworkInterface i;
            i.name = a->ifa_name;
            std::error_code ec;
            i.wireless = std::filesystem::is_directory("/sys/class/net/" + i.name + "/wireless", ec);
            out.push_back(std::move(i));
        }
        NetworkInterface& i = out[it->second];
        i.up = i.up || ((a->ifa_flags & IFF_UP) && (a->ifa_flags & IFF_RUNNING));
        i.loopback = i.loopback || (a->ifa_flags & IFF_LOOPBACK);
        const int family = a->ifa_addr ? a->ifa_addr->sa_family : AF_UNSPEC;
        i.hasAddress = i.hasAddress || family == AF_INET || family == AF_INET6;
    }
    freeifaddrs(list);
    return out;
}

} // namespace platform
