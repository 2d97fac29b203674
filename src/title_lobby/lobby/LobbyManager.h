#pragma once
// The lobby scene's controller, for the life of the lobby. As it comes up it takes over the objects that
// live for the whole run (the top bar and the top, popup and common canvases), fits the lobby to the
// screen, builds pages of stage icons in the server's order, places the banner advert, shows the page
// the player last looked at, starts the music and the lobby's opening event, and six seconds later the
// periodic notice call. Then it moves between pages on swipes and arrows (the pages wrap around), answers
// the back key, keeps the single-file queue of stage downloads and switches the shown page off while a
// popup covers the lobby.

#include <deque>
#include <map>
#include <string>
#include <vector>

#include "core/events/EnumEvent.h"
#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "engine/object/Routine.h"

namespace engine {
class Animator;
class Button;
class Camera;
class ComponentRegistry;
class GameObject;
class RectTransform;
class Transform;
} // namespace engine

namespace Tarvo::Lib {
class GlobalData;
}

namespace Tarvo::LobbyScene {

class ILobbyIcon;
class LobbyPage;

class LobbyManager : public engine::Component {
public:
    engine::Ref<Lib::GlobalData> gData;
    engine::Ref<engine::Camera> mainCamera;
    engine::Ref<LobbyPage> mainPage;
    engine::Ref<engine::GameObject> pagePrefab;
    engine::Ref<engine::RectTransform> topParent;
    engine::Ref<engine::Transform> adParent;
    std::map<int, engine::Ref<engine::Component>> stageIcons; // by stage number
    std::deque<int> downloadQueue;
    bool isDownloading = false;
    engine::Ref<engine::GameObject> tutorial;
    engine::Ref<engine::Animator> tutorialArrow;
    engine::Ref<engine::Button> tutorialButton;
    bool stopMoving = false;
    float pageMoveSpeed = 0.5f;
    std::vector<engine::Ref<LobbyPage>> pages;
    std::vector<engine::Ref<engine::RectTransform>> pageTrans;
    engine::Ref<engine::RectTransform> pageParent;
    engine::Ref<engine::RectTransform> currentPage;
    int pagePos = 0;
    int pagePrePos = 1;
    int maxPage = 0;
    bool bMove = false;
    int pageWidth = 1280;
    bool m_Dragging = false;
    // A page change started by a swipe runs; the icons ignore taps meanwhile.
    static inline bool IsPageMoving = false;
    float startDragPoint = 0, preDragPoint = 0, dragDirect = 0;
    float m_MovingGap = 1.7777779f;
    int disappearHash = 0;
    bool isquitting = false;
    int inputlevel = 0, inputslevel = 0;

    // The lobby up now, or null.
    [[nodiscard]] static LobbyManager* Current();

    // The wrapped neighbours of the shown page.
    [[nodiscard]] int PrePage() const { return pagePos == 0 ? maxPage : pagePos - 1; }
    [[nodiscard]] int NextPage() const { return pagePos >= maxPage ? 0 : pagePos + 1; }

    void Click_Left();
    void Click_Right();
    void TutorialStart();
    void PageLeft();
    void PageRight();
    // The swipe's start and end as separate steps, at a world x.
    void StartDrag(float x);
    void EndDrag(float x);
    // Logs the experience a level and a stage level need (inputlevel, inputslevel).
    void test();

    void EvLobby_StartDownload();
    void EvLobby_EndDownload();
    void EvLobby_EndAttend() {}
    void EvLobby_Active();
    void EvLobby_InActive();
    void EvLobby_StageIconUpdate();
    void EvPop_LevelUp();
    void EvLobby_ClassSelect();

    // The icon of a stage, or null.
    [[nodiscard]] ILobbyIcon* IconOf(int sno) const;
    [[nodiscard]] LobbyPage* PageAt(int index) const;
    // The event the lobby opened with.
    [[nodiscard]] Lib::EnumEvent openingEvent() const { return openingEvent_; }
    // The opening event by the player's owned items.
    [[nodiscard]] static Lib::EnumEvent OpeningEvent(const std::map<std::string, int>& ownItem);

protected:
    void Awake() override;
    void Update() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;
    void OnDestroy() override;

private:
    friend void RegisterLobbyManager(engine::ComponentRegistry& registry);

    Lib::GlobalData& gd();
    void FitToScreen();
    // The lobby's own popups (unlock question, no-chips notice, friends) from their templates.
    void MakePopups();
    engine::Routine Opening();
    void BuildPages();
    void BindTutorialIcon();
    void PlaceBanner();
    engine::Routine Slide(float endPosition);
    engine::Routine ClearDragAtEndOfFrame();
    void MovePage(float d);
    void StartNextDownload();
    [[nodiscard]] engine::RectTransform* TransOf(int index) const;
    Lib::EnumEvent openingEvent_ = Lib::EnumEvent::Ev_Daily;
};

void RegisterLobbyManager(engine::ComponentRegistry& registry);

} // namespace Tarvo::LobbyScene
