#pragma once
// One page of the lobby: four slots of stage icons (the main page's slot 0 belongs to the scene), filled
// in the server's order, switched on and off with the lobby, and the icons' action animations played in
// the game data's schedule while the page is shown.

#include <vector>

#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "engine/object/Routine.h"

namespace engine {
class ComponentRegistry;
class GameObject;
} // namespace engine

namespace Tarvo::LobbyScene {

class ILobbyIcon;
class LobbyManager;

class LobbyPage : public engine::Component {
public:
    bool mainPage = false;
    std::vector<engine::Ref<engine::GameObject>> icons; // the slots
    int currentpage = 0;
    bool isactive = true;

    // Fills `count` slots from order index `startindex`; returns the stages it skipped.
    int Init(LobbyManager& manager, int page, int startindex, int count);
    void Active();
    void InActive();
    void UpdateState();
    engine::Routine Play();

    // The icon in slot i, or null.
    [[nodiscard]] ILobbyIcon* IconAt(std::size_t i) const;
    // The first slot that code fills.
    [[nodiscard]] std::size_t FirstSlot() const { return mainPage ? 1 : 0; }

protected:
    void Awake() override;
    void Start() override;

private:
    void Layout();
    std::vector<bool> filled_; // slots holding an accepted icon
};

void RegisterLobbyPage(engine::ComponentRegistry& registry);

} // namespace Tarvo::LobbyScene
