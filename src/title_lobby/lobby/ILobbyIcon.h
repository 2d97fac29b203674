#pragma once
// What the lobby asks of the stage icon in each slot of its pages. The stage icons implement it beside
// their component; a slot without one gets an icon from the maker set here (the stage icons' floor sets
// it as it comes up). The lobby holds icons through their component's handle, never across frames raw.

#include <functional>

#include "core/records/stage/StageListData.h"

namespace engine {
class Component;
class GameObject;
} // namespace engine

namespace Tarvo::LobbyScene {

class ILobbyIcon {
public:
    virtual ~ILobbyIcon() = default;
    // Takes the stage and gives itself back; null when the stage has no picture (the page gives the slot
    // to the next stage).
    [[nodiscard]] virtual ILobbyIcon* Init(const Lib::StageListData& data) = 0;
    virtual void UpdateState() = 0;
    // Starts the stage's download; the lobby's queue calls it for one icon at a time.
    virtual void Download() = 0;
    // Plays the action icon once.
    virtual void PlayAni() = 0;
    // The page's active flag: an inactive icon ignores taps and hides its action icon.
    virtual void SetActive(bool active) = 0;
    // The tutorial's way into the stage: the tutorial button calls it on the first stage's icon.
    virtual void TutorialClick() = 0;
    // The component that carries the icon, for the lobby's handles.
    [[nodiscard]] virtual engine::Component* IconComponent() = 0;
};

class LobbyIconSeam {
public:
    using Maker = std::function<ILobbyIcon*(engine::GameObject& slot)>;
    static void Set(Maker maker) { Slot() = std::move(maker); }
    static void Clear() { Slot() = nullptr; }
    // The icon of a slot: its own, else one the maker adds; null when neither is there.
    [[nodiscard]] static ILobbyIcon* IconOf(engine::GameObject& slot);

private:
    static Maker& Slot() {
        static Maker maker;
        return maker;
    }
};

} // namespace Tarvo::LobbyScene
