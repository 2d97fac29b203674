#include "stage_v1/cycle/features/respin/Respin.h"

#include "core/containers/ContainerFields.h"
#include "core/errors/EnumActionState.h"
#include "core/store/GlobalData.h"
#include "engine/object/ComponentRegistry.h"
#include "stage_v1/data/StageSceneData.h"

template class Tarvo::StageKernel::Respin<Tarvo::StageScene::Play::RespinNames>;

namespace Tarvo::StageScene::Play {

void Respin::Init() {
    Check = [this] { CheckRespinLock(); };
    CheckRespin = [this] { return CheckRespinNormal(); };
}

void Respin::SymbolsAnimate() {
    if (Lib::GlobalData* gd = Lib::GlobalData::Instance())
        gd->UdpCheckExtend(Lib::EnumActionState::Engine_Respin, symbolActionTime);
}

void RegisterRespin(engine::ComponentRegistry& r) {
    r.Register<Respin>("v1:Respin", [](engine::ComponentBuilder<Respin>& b) {
        b.Field("type", &Respin::type)
            .Field("respinSymbolId", &Respin::respinSymbolId)
            .Field("symbolActionTime", &Respin::symbolActionTime)
            .Field("checkSlot", &Respin::checkSlot)
            .Field("respinAnimation", &Respin::respinAnimation);
    });
}

} // namespace Tarvo::StageScene::Play
