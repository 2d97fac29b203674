#pragma once
// The stage icon of a lobby slot until the lobby's own stage icons are built: it shows every stage whose
// bundle the device holds as playable, and a tap opens the room class choice as a playable icon's does
// (the jackpot amounts are fetched and their reply opens the popup). It downloads nothing and plays no
// action icon.

#include "engine/object/Component.h"
#include "engine/object/Input.h"
#include "title_lobby/lobby/ILobbyIcon.h"

namespace Tarvo::App {

class InterimStageIcon : public engine::Component, public LobbyScene::ILobbyIcon, public engine::IPointerClickHandler {
public:
    int sNo = 0;
    bool isActive = true;

    bool Init(const Lib::StageListData& data) override;
    void UpdateState() override {}
    void Download() override {}
    void PlayAni() override {}
    void SetActive(bool active) override { isActive = active; }
    engine::Component* IconComponent() override { return this; }
    void OnPointerClick(const engine::PointerEventData& data) override;
    void OnClick();
};

// Registers the icon and makes it the one lobby slots get.
void UseInterimStageIcons();

} // namespace Tarvo::App
