#pragma once
// The pay-table popup of a stage, whichever engine plays it: picture pages that explain the stage's pays
// and features, one shown at a time, changed by the left and right buttons or a horizontal swipe, cyclic
// both ways. It sits on the global popup stack while open; closing it lets auto play or free spins that
// were running go on. `Hub` is the engine's data hub.

#include "core/events/EventBag.h"
#include "core/store/GlobalData.h"
#include "core/store/IPopup.h"
#include "core/text/TextModule.h"
#include "engine/animation/Animator.h"
#include "engine/base/Math.h"
#include "engine/object/Component.h"
#include "engine/object/Engine.h"
#include "engine/object/GameObject.h"
#include "engine/object/Input.h"
#include "engine/object/Ref.h"
#include "engine/render/RenderFields.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "platform/services/AnalyticsAuthService.h"
#include <cmath>
#include <cstddef>
#include <vector>

namespace engine {
template <class T>
class ComponentBuilder;
}

namespace Tarvo::StageKernel {

namespace paytable {
// What a swipe at this angle does (degrees in [0, 360)): +1 next picture, -1 previous, 0 nothing.
[[nodiscard]] inline int SwipeStep(float degrees) {
    if (degrees > 160.0f && degrees < 200.0f) return 1; // a swipe to the left shows the next picture
    if ((degrees >= 0.0f && degrees < 20.0f) || (degrees > 340.0f && degrees < 360.0f)) return -1;
    return 0;
}
} // namespace paytable

template <class Hub>
class PayInfoFrame : public engine::Component, public Lib::IPopup {
public:
    using EnumEvent = Lib::EnumEvent;
    using EventBag = Lib::EventBag;
    using State = Lib::EnumStageSceneState;
    static constexpr float kMinSwipeShare = 0.05f; // of the screen width

    Lib::GlobalData* gData = nullptr;
    Hub* sData = nullptr;
    float pageMoveSpeed = 1;
    engine::Ref<engine::Animator> appearAni;
    std::vector<engine::Ref<engine::RectTransform>> pages;
    std::vector<engine::Ref<engine::Image>> content;
    std::vector<engine::Sprite> contentSprite;
    bool bInit = false;
    bool bMove = false;
    engine::Ref<engine::RectTransform> currentPage;
    int pagePos = 0, pagePrePos = 1;
    int contentPos = 0;
    int maxContent = 0, maxPage = 0;
    float pageWidth = 0;
    engine::Vector2 stDrag{};

    // What a swipe at this angle does (degrees in [0, 360)): +1 next picture, -1 previous, 0 nothing.
    [[nodiscard]] static int SwipeStep(float degrees) { return paytable::SwipeStep(degrees); }

    void Appear();
    void BtnRight();
    void BtnLeft();
    void BeginDrag(const engine::PointerEventData& data);
    void EndDrag(const engine::PointerEventData& data);
    void BtnBack();
    void ClosePopup() override;
    void DisablePopup() override;
    void Init();

    [[nodiscard]] int PreContent() const { return contentPos <= 0 ? maxContent : contentPos - 1; }
    [[nodiscard]] int NextContent() const { return contentPos >= maxContent ? 0 : contentPos + 1; }
    [[nodiscard]] int PrePage() const { return pagePos <= 0 ? maxPage : pagePos - 1; }
    [[nodiscard]] int NextPage() const { return pagePos >= maxPage ? 0 : pagePos + 1; }

    // The page slide and the show routine: kept for scenes that bind them, nothing starts them.
    engine::Routine MovePage(float endPos);
    engine::Routine ShowPage(float targetY);

private:
    engine::Routine CloseCor();
    void ShowContent();
    bool closing_ = false;
};

template <class Hub>
void PayInfoFrame<Hub>::Init() {
    if (!gData) gData = Lib::GlobalData::Instance();
    if (!sData) sData = Hub::Instance();
    if (!appearAni) appearAni = GetComponent<engine::Animator>();
    bMove = false;
    maxPage = static_cast<int>(pages.size()) - 1;
    maxContent = static_cast<int>(contentSprite.size()) - 1;
    pagePos = 0;
    pagePrePos = 1;
    bInit = true;
}

template <class Hub>
void PayInfoFrame<Hub>::Appear() {
    Lib::GlobalData* gd = gData ? gData : Lib::GlobalData::Instance();
    Hub* sd = sData ? sData : Hub::Instance();
    if (!gd || !sd) return;
    if (Lib::HasFlag(sd->stageState, State::Es_Bigwin) || Lib::HasFlag(sd->stageState, State::Es_PayTable) ||
        Lib::HasFlag(gd->topState, Lib::EnumTopState::Es_Popup))
        return;
    gd->topState |= Lib::EnumTopState::Es_Popup;
    sd->stageState |= State::Es_PayTable;
    gd->PushPopup(this);
    if (!bInit) Init();
    sd->showPaytableCount += 1;

    currentPage = pages.empty() ? engine::Ref<engine::RectTransform>{} : pages.front();
    if (engine::RectTransform* first = currentPage.get()) {
        pageWidth = first->width();
        const engine::Vector2 origin = first->anchoredPosition();
        float x = origin.x;
        // Each frame sits k widths right of the one before it.
        for (std::size_t k = 0; k < pages.size(); ++k) {
            if (k > 0) x += static_cast<float>(k) * pageWidth;
            if (engine::RectTransform* page = pages[k].get()) page->SetAnchoredPosition({x, origin.y});
        }
    }
    for (std::size_t k = 0; k < content.size() && k < contentSprite.size(); ++k)
        if (engine::Image* image = content[k].get()) {
            image->SetSprite(contentSprite[k]);
            image->SetNativeSize();
        }
    pagePos = 0;
    contentPos = 0;
    closing_ = false;
    gameObject()->SetActive(true);
    if (engine::Animator* ani = appearAni.get()) ani->Play("appear");

    platform::AnalyticsAuthService::Current().LogEvent(
        "정보 확인", {{"category", std::string("정보창")}, {Lib::TextModule::StageCode(sd->gameId), 1LL}});
}

template <class Hub>
void PayInfoFrame<Hub>::ShowContent() {
    if (content.empty() || contentPos < 0 || static_cast<std::size_t>(contentPos) >= contentSprite.size()) return;
    if (engine::Image* image = content.front().get())
        image->SetSprite(contentSprite[static_cast<std::size_t>(contentPos)]);
}

template <class Hub>
void PayInfoFrame<Hub>::BtnRight() {
    if (bMove || maxContent < 0) return;
    contentPos = NextContent();
    ShowContent();
}

template <class Hub>
void PayInfoFrame<Hub>::BtnLeft() {
    if (bMove || maxContent < 0) return;
    contentPos = PreContent();
    ShowContent();
}

template <class Hub>
void PayInfoFrame<Hub>::BeginDrag(const engine::PointerEventData& data) {
    stDrag = data.position;
}

template <class Hub>
void PayInfoFrame<Hub>::EndDrag(const engine::PointerEventData& data) {
    const float dx = data.position.x - stDrag.x, dy = data.position.y - stDrag.y;
    const float distance = std::sqrt(dx * dx + dy * dy);
    if (distance < static_cast<float>(engine::Screen::width()) * kMinSwipeShare) return;
    float degrees = std::atan2(dy, dx) * 180.0f / 3.14159265358979f;
    if (degrees < 0) degrees += 360.0f;
    const int step = SwipeStep(degrees);
    if (step > 0) BtnRight();
    if (step < 0) BtnLeft();
}

template <class Hub>
void PayInfoFrame<Hub>::BtnBack() {
    if (bMove || closing_ || !gameObject()->activeInHierarchy()) return;
    closing_ = true;
    StartCoroutine(CloseCor());
}

template <class Hub>
void PayInfoFrame<Hub>::ClosePopup() {
    BtnBack();
}

template <class Hub>
void PayInfoFrame<Hub>::DisablePopup() {
    gameObject()->SetActive(false);
}

template <class Hub>
engine::Routine PayInfoFrame<Hub>::CloseCor() {
    EventBag::Invoke(EnumEvent::EvSn_Button);
    float wait = 0;
    if (engine::Animator* ani = appearAni.get()) {
        ani->Play("disappear");
        wait = ani->GetCurrentAnimatorStateInfo(0).length;
    }
    if (wait > 0) co_await engine::WaitForSeconds(wait);

    Lib::GlobalData* gd = gData ? gData : Lib::GlobalData::Instance();
    Hub* sd = sData ? sData : Hub::Instance();
    closing_ = false;
    if (sd) {
        const bool playing = Lib::HasFlag(sd->stageState, State::Es_FS) || Lib::HasFlag(sd->stageState, State::Es_Auto);
        if (playing && !Lib::HasFlag(sd->stageState, State::Es_BonusGame)) EventBag::Trigger(EnumEvent::EvUI_Spin);
    }
    // Off the stack before the panel goes: deactivating ends this routine.
    if (gd && gd->PeekPopup() == this) gd->PopupRemove(true);
    if (sd) sd->stageState &= ~State::Es_PayTable;
    gameObject()->SetActive(false);
}

template <class Hub>
engine::Routine PayInfoFrame<Hub>::MovePage(float endPos) {
    if (pages.empty()) co_return;
    bMove = true;
    const auto cur = static_cast<std::size_t>(pagePos), pre = static_cast<std::size_t>(pagePrePos);
    engine::Ref<engine::RectTransform> now = cur < pages.size() ? pages[cur] : engine::Ref<engine::RectTransform>{};
    engine::Ref<engine::RectTransform> old = pre < pages.size() ? pages[pre] : engine::Ref<engine::RectTransform>{};
    const float startX = now ? now->anchoredPosition().x : 0.0f;
    float elapsed = 0;
    while (now && old) {
        elapsed += engine::Time::deltaTime();
        const float f = pageMoveSpeed > 0 ? std::fmin(elapsed / pageMoveSpeed, 1.0f) : 1.0f;
        now->SetAnchoredX(startX + (0 - startX) * f);
        old->SetAnchoredX(endPos * f);
        if (f >= 1.0f || std::fabs(now->anchoredPosition().x) < 0.01f) {
            now->SetAnchoredX(0);
            old->SetAnchoredX(endPos);
            break;
        }
        co_await engine::NextFrame{};
    }
    bMove = false;
}

template <class Hub>
engine::Routine PayInfoFrame<Hub>::ShowPage(float targetY) {
    engine::Ref<engine::RectTransform> page = currentPage;
    if (!page) co_return;
    bMove = true;
    const float startY = page->anchoredPosition().y;
    float elapsed = 0;
    while (page) {
        elapsed += engine::Time::deltaTime();
        const float f = std::fmin(1.2f * elapsed, 1.0f);
        page->SetAnchoredY(startY + (targetY - startY) * f);
        if (f >= 1.0f) break;
        co_await engine::NextFrame{};
    }
    bMove = false;
}

// Registers the popup's scene fields on the engine's builder.
template <class S>
void RegisterPayInfoFields(engine::ComponentBuilder<S>& b) {
    using P = S;
    b.Field("pageMoveSpeed", &P::pageMoveSpeed)
        .Field("appearAni", &P::appearAni)
        .Field("pages", &P::pages)
        .Field("content", &P::content)
        .Field("contentSprite", &P::contentSprite);
}

} // namespace Tarvo::StageKernel
