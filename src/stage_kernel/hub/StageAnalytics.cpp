#include "stage_kernel/hub/StageAnalytics.h"

#include <random>

#include "engine/object/GameObject.h"
#include "platform/net/UdpSender.h"
#include "server_link/errors/ErrorHandlerCor.h"

namespace Tarvo::StageKernel {

std::string StageAnalyticsBase::AnalyticsId() {
    platform::Preferences& prefs = platform::Preferences::Current();
    std::string id = prefs.GetString(kAnalyticsIdKey, "");
    if (!id.empty()) return id;
    // 128 random bits: nothing ties the id to the player's account or device.
    std::random_device rd;
    static constexpr char kHex[] = "0123456789abcdef";
    for (int i = 0; i < 8; ++i) {
        const unsigned v = rd();
        for (int k = 0; k < 4; ++k) id.push_back(kHex[(v >> (4 * k)) & 0xfu]);
    }
    prefs.SetString(kAnalyticsIdKey, id);
    prefs.Save();
    return id;
}

void StageAnalyticsBase::SendToCollector(Lib::GlobalData* gd, const std::string& text) {
    if (!gd) return;
    const auto* handler = gd->gameObject()->GetComponent<Lib::ErrorHandlerCor>();
    if (!handler || !handler->udpLogClient()) return;
    // A game data without a collector (no address, port 0) drops the lines quietly.
    const std::string url = Lib::GlobalData::gamelogUrl();
    const int port = Lib::GlobalData::gamelogPort();
    if (url.empty() || port <= 0 || port > 65535) return;
    handler->udpLogClient()->SendTo(url, port, text);
}

} // namespace Tarvo::StageKernel
