#include "stage_kernel/parts/StorePrices.h"

#include "core/store/GlobalData.h"
#include "core/store/INetworkHandler.h"
#include "engine/base/Log.h"
#include "engine/object/Engine.h"
#include "game_server/dispatcher/LocalHandler.h"
#include "platform/services/PurchaseService.h"

namespace Tarvo::StageKernel {

engine::Routine WaitStorePrices(engine::Ref<Lib::GlobalData> gd, std::string offer, float limit) {
    // The service is looked up at each step: it may be replaced (and the old one gone) between frames.
    if (platform::PurchaseService::Current().IsInitialized()) co_return;
    platform::PurchaseService::Current().Initialize({});
    float waited = 0;
    while (!platform::PurchaseService::Current().IsInitialized()) {
        if (waited >= limit) {
            engine::Log::Warning(offer + ": the store did not come up; prices may be missing");
            break;
        }
        co_await engine::NextFrame{};
        waited += engine::Time::unscaledDeltaTime();
    }
    if (Lib::GlobalData* global = gd.get())
        if (auto* handler = dynamic_cast<Lib::LocalHandler*>(global->networkHandler.get())) handler->SetPriceStr();
}

} // namespace Tarvo::StageKernel
