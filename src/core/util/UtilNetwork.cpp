/*
 * Both tests ask the platform for its reachability state on each call; a Wi-Fi state also counts
 * as online.
 */
#include "core/util/UtilNetwork.h"

#include "platform/net/Reachability.h"

namespace Tarvo::Lib {

bool UtilNetwork::IsOnline() {
    return platform::Reachability::Current() != platform::NetworkReachability::NotReachable;
}

bool UtilNetwork::IsWifi() {
    return platform::Reachability::Current() == platform::NetworkReachability::ReachableViaLocalAreaNetwork;
}

} // namespace Tarvo::Lib
