#pragma once
// The game-log analytics lines that the store sends for the floors above it (GlobalData::SendBuyUdpAnalytics
// and its kin). The lines are the server link's, a floor above the core: it fills these hooks on the store
// when it comes up; a hook left empty sends nothing.

#include <functional>
#include <string>

namespace Tarvo::Lib {

struct GameLogHooks {
    // A purchase ("buy2") and the coin run it ends ("alling2"); `isfirst` 1 when the product was bought
    // before, else 0.
    std::function<void(const std::string& product, int isfirst)> SendBuyUdpAnalytics;
    std::function<void(const std::string& product, int isfirst)> SendAllinUdpAnalytics;
    // The boost step line ("bodetail2"); `stepchange` advances the run's step.
    std::function<void(bool stepchange)> SendBoDetail;
};

} // namespace Tarvo::Lib
