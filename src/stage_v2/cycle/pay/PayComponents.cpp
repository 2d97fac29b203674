#include "stage_v2/cycle/pay/PayComponents.h"

#include "core/containers/ContainerFields.h"
#include "engine/object/ComponentRegistry.h"
#include "stage_v2/cycle/pay/Pay_FSMulti.h"
#include "stage_v2/cycle/pay/Pay_FSMultiPerSpin.h"
#include "stage_v2/cycle/pay/Pay_Std.h"

namespace Tarvo::StageScene_v2::Play {

namespace {
template <class P>
void PayFields(engine::ComponentBuilder<P>& b) {
    b.Field("additionRule", &P::additionRule).Field("multiList", &P::multiList);
}
} // namespace

void RegisterPayComponents() {
    auto& r = engine::ComponentRegistry::Global();
    r.Register<Pay_Std>("Pay_Std", [](engine::ComponentBuilder<Pay_Std>& b) { PayFields(b); });
    r.Register<Pay_FSMulti>("Pay_FSMulti", [](engine::ComponentBuilder<Pay_FSMulti>& b) { PayFields(b); });
    r.Register<Pay_FSMultiPerSpin>("Pay_FSMultiPerSpin", [](engine::ComponentBuilder<Pay_FSMultiPerSpin>& b) {
        using P = Pay_FSMultiPerSpin;
        PayFields(b);
        b.Field("multiplier", &P::multiplier)
            .Field("levelLights", &P::levelLights)
            .Field("fsAmountResultText", &P::fsAmountResultText)
            .Field("fsResultText", &P::fsResultText)
            .Field("multiText", &P::multiText)
            .Method("CloseFreeSpin", &P::CloseFreeSpin)
            .Method("Reset", &P::Reset);
    });
}

} // namespace Tarvo::StageScene_v2::Play
