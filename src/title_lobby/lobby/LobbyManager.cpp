#include "title_lobby/lobby/LobbyManager.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <exception>

#include "core/events/EventBag.h"
#include "core/records/analytics/AdData.h"
#include "core/records/stage/StageOrderData.h"
#include "core/records/user/User.h"
#include "core/scene/UtilScreen.h"
#include "core/store/GlobalData.h"
#include "core/store/IPopup.h"
#include "core/text/TextFormat.h"
#include "core/util/UtilMath.h"
#include "engine/animation/Animator.h"
#include "engine/assets/AssetBundle.h"
#include "engine/base/Log.h"
#include "engine/object/ComponentRegistry.h"
#include "engine/object/Engine.h"
#include "engine/object/GameObject.h"
#include "engine/object/Input.h"
#include "engine/object/SceneLoader.h"
#include "engine/object/SceneManager.h"
#include "engine/object/Transform.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "shared_ui/sound/SoundManager.h"
#include "title_lobby/lobby/ILobbyIcon.h"
#include "title_lobby/lobby/LobbyLayout.h"
#include "title_lobby/lobby/LobbyPage.h"
#include "title_lobby/room/StageClassSelect.h"

namespace Tarvo::LobbyScene {

using Lib::EnumEvent;
using Lib::EventBag;
using Lib::GlobalData;

namespace {

struct LobbySlot : engine::EngineSystem {
    engine::Ref<LobbyManager> current;
};

void Show(engine::GameObject* go, bool on) {
    if (go) go->SetActive(on);
}

engine::Transform* ChildAt(const engine::GameObject* go, std::size_t i) {
    return go && i < go->children().size() ? go->children()[i]->transform() : nullptr;
}

std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

} // namespace

LobbyManager* LobbyManager::Current() {
    engine::Engine* e = engine::Engine::Current();
    return e ? e->System<LobbySlot>().current.get() : nullptr;
}

GlobalData& LobbyManager::gd() {
    if (!gData) gData = GlobalData::Instance();
    return *gData.get();
}

Lib::EnumEvent LobbyManager::OpeningEvent(const std::map<std::string, int>& ownItem) {
    // A bought item waiting to be played comes before the day's own popups.
    if (ownItem.contains("cGw")) return EnumEvent::Ev_GoldWheel;
    if (ownItem.contains("cGl")) return EnumEvent::Ev_GoldLotto;
    if (ownItem.contains("cLb")) return EnumEvent::EvPop_BuyBox;
    if (ownItem.contains("bw")) return EnumEvent::Ev_BoostWheel;
    return EnumEvent::Ev_Daily;
}

// --- Coming up ---

void LobbyManager::Awake() {
    gData = GlobalData::Instance();
    engine::Engine::Get().System<LobbySlot>().current = this;
    IsPageMoving = false;
    disappearHash = engine::Animator::StringToHash("disappear");
    GlobalData& g = gd();
    pageWidth = engine::Screen::width();
    g.UdpCheckFinish(Lib::EnumActionState::Title_lobbyload);

    g.pause = false;
    g.enumSceneState = Lib::EnumSceneState::Es_LobbyScene;
    g.selectedStage.reset();
    g.selectSNo = 0;
    g.rName.clear();
    g.stageIn = false;
    g.ClearPopup();

    engine::Camera* cam = mainCamera.get();
    if (engine::GameObject* top = g.topCanvas.get()) {
        if (auto* c = top->GetComponent<engine::Canvas>(); c && cam) c->SetWorldCamera(cam);
        top->SetActive(true);
    }
    if (engine::GameObject* bar = g.topObject.get()) {
        if (engine::RectTransform* parent = topParent.get()) bar->transform()->SetParent(parent, false);
        bar->transform()->SetLocalScale(engine::Vector3::one());
        if (auto* rt = dynamic_cast<engine::RectTransform*>(bar->transform())) {
            rt->SetAnchoredPosition({0, 0});
            rt->SetSizeDelta({0, 77});
        }
        bar->SetActive(true);
    }
    FitToScreen();
    MakePopups();
    for (engine::GameObject* canvas : {g.popupCanvas.get(), g.commonCanvas.get()})
        if (auto* c = canvas ? canvas->GetComponent<engine::Canvas>() : nullptr; c && cam) c->SetWorldCamera(cam);

    EventBag::AddListening(EnumEvent::EvLobby_ClassSelect, this, &LobbyManager::EvLobby_ClassSelect);
    EventBag::AddListening(EnumEvent::EvLobby_StartDownload, this, &LobbyManager::EvLobby_StartDownload);
    EventBag::AddListening(EnumEvent::EvLobby_EndDownload, this, &LobbyManager::EvLobby_EndDownload);
    EventBag::AddListening(EnumEvent::EvLobby_EndAttend, this, &LobbyManager::EvLobby_EndAttend);
    EventBag::AddListening(EnumEvent::EvLobby_Active, this, &LobbyManager::EvLobby_Active);
    EventBag::AddListening(EnumEvent::EvLobby_InActive, this, &LobbyManager::EvLobby_InActive);
    EventBag::AddListening(EnumEvent::EvLobby_StageIconUpdate, this, &LobbyManager::EvLobby_StageIconUpdate);
    EventBag::AddListening(EnumEvent::EvPop_LevelUp, this, &LobbyManager::EvPop_LevelUp);

    StartCoroutine(Opening());
}

void LobbyManager::FitToScreen() {
    const GlobalData& g = gd();
    if (!g.lobbyLayout) return;
    const Lib::CustomLayout& layout = *g.lobbyLayout;
    const LayoutRow at = LayoutRowOf(layout, Lib::UtilScreen::GetRatio());
    Widen(transform(), layout, at, -1);
    const auto row = static_cast<std::size_t>(at.row);
    const std::size_t lastCol = row < layout.objRate.size() && !layout.objRate[row].empty()
                                    ? layout.objRate[row].size() - 1
                                    : 0;
    const std::size_t lastPos = row < layout.objPos.size() && !layout.objPos[row].empty()
                                    ? layout.objPos[row].size() - 1
                                    : 0;
    engine::Transform* first = ChildAt(gameObject(), 0);
    engine::Transform* second = ChildAt(gameObject(), 1);
    Widen(first, layout, at, 0);
    Place(first, layout, at, 0);
    Widen(second, layout, at, static_cast<int>(lastCol));
    Place(second, layout, at, lastPos);
}

engine::Routine LobbyManager::Opening() {
    GlobalData& g = gd();
    LobbyPage* main = mainPage.get();
    if (main) {
        currentPage = dynamic_cast<engine::RectTransform*>(main->transform());
        pageParent = dynamic_cast<engine::RectTransform*>(main->transform()->parent());
    }
    pagePos = 0;
    pagePrePos = 1;
    m_MovingGap = 1.7777779f;
    if (g.isTutorial) {
        EventBag::Invoke(EnumEvent::EvNet_Usr);
        Show(tutorial.get(), true);
    }
    PlaceBanner();
    BuildPages();
    BindTutorialIcon();
    if (g.lobbyPage != 0 && g.lobbyPage <= maxPage) {
        pagePos = g.lobbyPage;
        if (engine::RectTransform* m = TransOf(0)) m->SetAnchoredPosition({static_cast<float>(-pageWidth), 0});
        if (engine::RectTransform* p = TransOf(pagePos)) {
            p->SetAnchoredPosition({0, 0});
            currentPage = p;
        }
        if (LobbyPage* m = PageAt(0)) m->InActive();
        if (LobbyPage* p = PageAt(pagePos)) p->Active();
    }
    isDownloading = false;
    Lib::SoundManager::type() = Lib::PlayType::BGM_Main;
    EventBag::Invoke(EnumEvent::EvSn_Play);
    openingEvent_ = OpeningEvent(std::map<std::string, int>(g.usr.uExt.ownItem.begin(), g.usr.uExt.ownItem.end()));
    EventBag::Trigger(openingEvent_);
    co_await engine::WaitForSeconds{6};
    EventBag::Trigger(EnumEvent::EvNet_Period);
}

void LobbyManager::MakePopups() {
    engine::Transform* up = transform()->parent();
    engine::GameObject* canvas = up ? up->gameObject() : gameObject();
    auto& scenes = engine::Engine::Get().scenes();
    for (const char* path : {"LobbyScene/UnLockStage", "LobbyScene/NoChips", "LobbyScene/FriendPopup"}) {
        if (!scenes.FindTemplateText(path)) continue; // a build without the look has no such popup
        auto made = engine::SceneLoader::InstantiateResource(path, canvas);
        if (!made) GlobalData::SendError(std::string("lobby popup ") + path + " not made: " + made.error());
    }
}

void LobbyManager::PlaceBanner() {
    GlobalData& g = gd();
    engine::Transform* parent = adParent.get();
    if (!parent) return;
    std::string path;
    if (!g.adData.empty() && g.adBundle) {
        for (const Lib::AdData& ad : g.adData) {
            if (ad.type != 0) continue;
            if (g.adBundle->Contains(ad.name) || g.adBundle->Contains(ad.name + ".json")) {
                path = ad.name;
                break;
            }
            GlobalData::SendError(Lib::TextFormat::Format("banner {0} not exist.", ad.name));
        }
    }
    auto& scenes = engine::Engine::Get().scenes();
    if (path.empty()) {
        const std::string own = "LobbyScene/ad/" + Lower(g.language) + "/banner";
        if (scenes.FindTemplateText(own)) path = own;
        else if (scenes.FindTemplateText("LobbyScene/ad/en/banner")) path = "LobbyScene/ad/en/banner";
    }
    if (path.empty()) return; // no banner at all: the lobby has none
    auto made = engine::SceneLoader::InstantiateResource(path, parent->gameObject());
    if (!made) {
        engine::Log::Warning("banner " + path + ": " + made.error());
        return;
    }
    engine::Transform* t = (*made)->transform();
    t->SetLocalScale(engine::Vector3::one());
    t->SetLocalPosition({0, 0, 0});
}

void LobbyManager::BuildPages() {
    GlobalData& g = gd();
    LobbyPage* main = mainPage.get();
    if (!main) return;
    const int total = static_cast<int>(g.stageOrder.size());
    int skipped = main->Init(*this, 0, 0, 3);
    pages.push_back(main);
    pageTrans.push_back(dynamic_cast<engine::RectTransform*>(main->transform()));
    maxPage = 0;
    const int further = std::max(0, static_cast<int>(std::ceil(static_cast<double>(total - skipped - 3) / 4.0)));
    engine::GameObject* prefab = pagePrefab.get();
    engine::RectTransform* parent = pageParent.get();
    const auto* mainRect = dynamic_cast<engine::RectTransform*>(main->transform());
    for (int p = 1; p <= further && prefab; ++p) {
        if (3 + skipped >= total) break;
        const int start = 3 + skipped + 4 * (p - 1);
        const int count = std::min(4, total - start);
        if (count <= 0) break;
        auto made = engine::SceneLoader::Instantiate(prefab, parent ? parent->gameObject() : nullptr, false);
        if (!made) {
            engine::Log::Error("lobby page " + std::to_string(p) + ": " + made.error());
            break;
        }
        engine::GameObject* go = *made;
        go->SetActive(true);
        go->SetName("Page" + std::to_string(p));
        auto* rect = dynamic_cast<engine::RectTransform*>(go->transform());
        if (rect)
            rect->SetAnchoredPosition({static_cast<float>(pageWidth), mainRect ? mainRect->anchoredPosition().y : 0});
        auto* page = go->GetComponent<LobbyPage>();
        if (!page) break;
        pages.push_back(page);
        pageTrans.push_back(rect);
        skipped += page->Init(*this, p, start, count);
        page->InActive();
        maxPage += 1;
    }
}

// The tutorial's button leads the new player into the first stage of the order, by that stage's icon,
// which the pages have just made (the pages themselves stay held during the tutorial).
void LobbyManager::BindTutorialIcon() {
    engine::Button* button = tutorialButton.get();
    const GlobalData& g = gd();
    if (!button || g.stageOrder.empty()) return;
    const int first = g.stageOrder.front().sNo;
    if (!stageIcons.contains(first)) return;
    button->onClick.AddListener([this, first] {
        if (ILobbyIcon* icon = IconOf(first)) icon->TutorialClick();
    });
}

// --- Pages ---

LobbyPage* LobbyManager::PageAt(int index) const {
    return index >= 0 && static_cast<std::size_t>(index) < pages.size() ? pages[static_cast<std::size_t>(index)].get()
                                                                        : nullptr;
}

engine::RectTransform* LobbyManager::TransOf(int index) const {
    return index >= 0 && static_cast<std::size_t>(index) < pageTrans.size()
               ? pageTrans[static_cast<std::size_t>(index)].get()
               : nullptr;
}

ILobbyIcon* LobbyManager::IconOf(int sno) const {
    const auto found = stageIcons.find(sno);
    if (found == stageIcons.end()) return nullptr;
    return dynamic_cast<ILobbyIcon*>(found->second.get());
}

void LobbyManager::Click_Left() {
    EventBag::Trigger(EnumEvent::EvPop_Close);
    PageLeft();
    StartCoroutine(ClearDragAtEndOfFrame());
}

void LobbyManager::Click_Right() {
    EventBag::Trigger(EnumEvent::EvPop_Close);
    PageRight();
    StartCoroutine(ClearDragAtEndOfFrame());
}

engine::Routine LobbyManager::ClearDragAtEndOfFrame() {
    co_await engine::WaitForEndOfFrame{};
    m_Dragging = false;
}

void LobbyManager::TutorialStart() {
    if (engine::Animator* a = tutorialArrow.get()) a->Play(disappearHash);
}

void LobbyManager::PageLeft() {
    if (bMove) return;
    if (LobbyPage* shown = PageAt(pagePos)) shown->InActive();
    pagePrePos = pagePos;
    pagePos = pagePos > 0 ? pagePos - 1 : maxPage;
    if (engine::RectTransform* t = TransOf(pagePos)) {
        t->SetAnchoredPosition({static_cast<float>(-pageWidth), 0});
        currentPage = t;
    }
    gd().lobbyPage = pagePos;
    StartCoroutine(Slide(static_cast<float>(pageWidth)));
}

void LobbyManager::PageRight() {
    if (bMove) return;
    if (LobbyPage* shown = PageAt(pagePos)) shown->InActive();
    pagePrePos = pagePos;
    pagePos = pagePos < maxPage ? pagePos + 1 : 0;
    if (engine::RectTransform* t = TransOf(pagePos)) {
        t->SetAnchoredPosition({static_cast<float>(pageWidth), 0});
        currentPage = t;
    }
    gd().lobbyPage = pagePos;
    StartCoroutine(Slide(static_cast<float>(-pageWidth)));
}

engine::Routine LobbyManager::Slide(float endPosition) {
    bMove = true;
    co_await engine::NextFrame{};
    const float speed = Lib::UtilMath::Divide(1.0f, pageMoveSpeed, 2.0f);
    engine::RectTransform* shown = currentPage.get();
    const float start = shown ? shown->anchoredPosition().x : 0;
    float t = 0;
    while ((shown = currentPage.get()) && shown->anchoredPosition().x != 0) {
        t += engine::Time::deltaTime();
        const float f = std::min(speed * t, 1.0f);
        if (engine::RectTransform* out = TransOf(pagePrePos)) out->SetAnchoredPosition({endPosition * f, 0});
        shown->SetAnchoredPosition({start + (0 - start) * f, 0});
        if (shown->anchoredPosition().x == 0) break;
        co_await engine::NextFrame{};
    }
    if (engine::RectTransform* out = TransOf(pagePrePos)) out->SetAnchoredPosition({endPosition, 0});
    if (shown) shown->SetAnchoredPosition({0, 0});
    bMove = false;
    IsPageMoving = false;
    if (LobbyPage* p = PageAt(pagePos)) p->Active();
}

// --- Input ---

void LobbyManager::Update() {
    GlobalData& g = gd();
    engine::Input& input = engine::Engine::Get().input();
    if (input.GetKeyDown(engine::KeyCode::Escape)) {
        Lib::IPopup* top = g.PeekPopup();
        if (!top) {
            EventBag::Invoke(EnumEvent::EvPop_ExitGame);
            return;
        }
        top->ClosePopup();
    }
    if (input.touchCount() == 0) return;
    const engine::Touch touch = input.GetTouch(0);
    if (touch.phase == engine::TouchPhase::Began && !input.IsPointerOverGameObject())
        EventBag::Trigger(EnumEvent::EvPop_Close);
    if (stopMoving || bMove || g.isFirst || g.isTutorial) return;
    engine::Camera* cam = mainCamera.get();
    const float x = cam ? cam->ScreenToWorldPoint({touch.position.x, touch.position.y, 0}).x : touch.position.x;
    if (!m_Dragging) {
        if (touch.phase == engine::TouchPhase::Began || touch.phase == engine::TouchPhase::Moved) StartDrag(x);
        return;
    }
    switch (touch.phase) {
    case engine::TouchPhase::Canceled: m_Dragging = false; break;
    case engine::TouchPhase::Moved:
        dragDirect = x - preDragPoint;
        if ((x - startDragPoint) * (x - preDragPoint) < 0) {
            startDragPoint = x; // the finger turned back: the measure starts again here
        } else if (std::abs(x - startDragPoint) > m_MovingGap) {
            m_Dragging = false;
            MovePage(x - startDragPoint);
        }
        preDragPoint = x;
        break;
    case engine::TouchPhase::Ended: EndDrag(x); break;
    default: break;
    }
}

void LobbyManager::StartDrag(float x) {
    startDragPoint = x;
    preDragPoint = x;
    dragDirect = 0;
    m_Dragging = true;
}

void LobbyManager::EndDrag(float x) {
    m_Dragging = false;
    if (std::abs(x - startDragPoint) > m_MovingGap) MovePage(x - startDragPoint);
}

void LobbyManager::MovePage(float d) {
    IsPageMoving = true;
    if (d < 0) PageRight();
    else PageLeft();
}

void LobbyManager::test() {
    const GlobalData& g = gd();
    engine::Log::Warning(
        Lib::TextFormat::Format("nExp {0}, sNExp {1}", g.GetNextExp(inputlevel), g.GetNextSExp(inputslevel)));
}

// --- Events ---

void LobbyManager::EvLobby_ClassSelect() {
    if (StageClassSelect* popup = StageClassSelect::Current()) popup->Init();
}

void LobbyManager::EvLobby_StartDownload() {
    GlobalData& g = gd();
    const int sno = g.downloadStage;
    if (!IconOf(sno)) return;
    downloadQueue.push_back(sno);
    g.lastDownloadStage = sno;
    if (isDownloading) return;
    isDownloading = true;
    StartNextDownload();
}

void LobbyManager::EvLobby_EndDownload() {
    if (downloadQueue.empty()) {
        isDownloading = false;
        return;
    }
    StartNextDownload();
}

void LobbyManager::StartNextDownload() {
    while (!downloadQueue.empty()) {
        const int sno = downloadQueue.front();
        downloadQueue.pop_front();
        if (ILobbyIcon* icon = IconOf(sno)) {
            icon->Download();
            return;
        }
    }
    isDownloading = false;
}

void LobbyManager::EvLobby_Active() {
    GlobalData& g = gd();
    if (g.isTutorial) {
        if (engine::Animator* a = tutorialArrow.get()) a->gameObject()->SetActive(true);
        if (engine::Button* b = tutorialButton.get()) b->SetInteractable(true);
        return;
    }
    if (LobbyPage* p = PageAt(pagePos)) p->Active();
    stopMoving = false;
    m_Dragging = false;
}

void LobbyManager::EvLobby_InActive() {
    stopMoving = true;
    if (LobbyPage* p = PageAt(pagePos)) p->InActive();
}

void LobbyManager::EvLobby_StageIconUpdate() {
    if (ILobbyIcon* icon = IconOf(gd().selectSNo)) icon->UpdateState();
}

void LobbyManager::EvPop_LevelUp() {
    for (const auto& page : pages)
        if (LobbyPage* p = page.get()) p->UpdateState();
}

// --- Going ---

void LobbyManager::OnApplicationPause(bool) { m_Dragging = false; }

void LobbyManager::OnApplicationQuit() { isquitting = true; }

void LobbyManager::OnDestroy() {
    if (engine::Engine* e = engine::Engine::Current()) {
        auto& slot = e->System<LobbySlot>();
        if (slot.current.get() == this) slot.current = {};
    }
    if (isquitting) return;
    try {
        EventBag::Invoke(EnumEvent::EvNet_PeriodStop);
        EventBag::ReleaseListening(this);
    } catch (const std::exception& ex) {
        engine::Log::Info(ex.what());
    }
}

void RegisterLobbyManager(engine::ComponentRegistry& registry) {
    registry.Register<LobbyManager>("LobbyManager", [](engine::ComponentBuilder<LobbyManager>& b) {
        b.Field("mainCamera", &LobbyManager::mainCamera)
            .Field("mainPage", &LobbyManager::mainPage)
            .Field("pagePrefab", &LobbyManager::pagePrefab)
            .Field("topParent", &LobbyManager::topParent)
            .Field("adParent", &LobbyManager::adParent)
            .Field("tutorial", &LobbyManager::tutorial)
            .Field("tutorialArrow", &LobbyManager::tutorialArrow)
            .Field("tutorialButton", &LobbyManager::tutorialButton)
            .Field("pageMoveSpeed", &LobbyManager::pageMoveSpeed)
            .Field("inputlevel", &LobbyManager::inputlevel)
            .Field("inputslevel", &LobbyManager::inputslevel);
        b.Method("Click_Left", &LobbyManager::Click_Left)
            .Method("Click_Right", &LobbyManager::Click_Right)
            .Method("TutorialStart", &LobbyManager::TutorialStart)
            .Method("test", &LobbyManager::test);
    });
}

} // namespace Tarvo::LobbyScene
