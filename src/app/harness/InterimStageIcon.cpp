#include "app/harness/InterimStageIcon.h"

#include "core/events/EventBag.h"
#include "core/store/GlobalData.h"
#include "engine/object/ComponentRegistry.h"
#include "engine/object/GameObject.h"
#include "title_lobby/loading/StageBundleSeam.h"
#include "title_lobby/lobby/LobbyManager.h"

namespace Tarvo::App {

using Lib::EnumEvent;
using Lib::EventBag;

bool InterimStageIcon::Init(const Lib::StageListData& data) {
    // Only stages the device can play: a bundle on file.
    if (!LoadScene::StageLoad::StageBundleSeam::DownloadedVersion(data.sNo)) return false;
    sNo = data.sNo;
    return true;
}

void InterimStageIcon::OnPointerClick(const engine::PointerEventData&) { OnClick(); }

void InterimStageIcon::OnClick() {
    if (LobbyScene::LobbyManager::IsPageMoving || !isActive) return;
    Lib::GlobalData* gd = Lib::GlobalData::Instance();
    if (!gd) return;
    const auto info = gd->stageInfo.find(sNo);
    if (info == gd->stageInfo.end()) return;
    EventBag::Trigger(EnumEvent::EvPop_Close);
    EventBag::Invoke(EnumEvent::EvSn_Button);
    gd->selectSNo = sNo;
    gd->selectedStage = info->second;
    EventBag::Invoke(EnumEvent::EvNet_GetJPCoin);
    gd->useLocalBundle = false;
    gd->ActionStart(Lib::EnumActionState::SelectClass, 5);
}

void UseInterimStageIcons() {
    engine::ComponentRegistry::Global().Register<InterimStageIcon>("InterimStageIcon", [](auto&) {});
    LobbyScene::LobbyIconSeam::Set(
        [](engine::GameObject& slot) -> LobbyScene::ILobbyIcon* { return slot.AddComponent<InterimStageIcon>(); });
}

} // namespace Tarvo::App
