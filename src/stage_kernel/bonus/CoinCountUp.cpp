#include "stage_kernel/bonus/CoinCountUp.h"

#include "core/text/UtilString.h"
#include "engine/object/Engine.h"

namespace Tarvo::StageKernel::PickBonus {

engine::Routine CoinCountUp::CoinGetCor(engine::Ref<engine::Text> moneyText, std::int64_t start, std::int64_t add,
                                        float duration) {
    float elapsed = 0;
    const float rate = duration > 0 ? 1.0f / duration : 0.0f;
    const std::int64_t end = start + add;
    for (;;) {
        if (!(duration >= elapsed)) {
            if (engine::Text* t = moneyText.get()) t->SetText(Lib::UtilString::MoneyFormat(end));
            co_return;
        }
        elapsed += engine::Time::deltaTime();
        const float shown = rate * elapsed * static_cast<float>(add);
        if (engine::Text* t = moneyText.get())
            t->SetText(Lib::UtilString::MoneyFormat(start + static_cast<std::int64_t>(shown)));
        co_await engine::NextFrame{};
    }
}

} // namespace Tarvo::StageKernel::PickBonus
