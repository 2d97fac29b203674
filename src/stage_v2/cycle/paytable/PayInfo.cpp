#include "stage_v2/cycle/paytable/PayInfo.h"

#include <cmath>
#include <cstddef>

#include "core/events/EventBag.h"
#include "core/store/GlobalData.h"
#include "core/text/TextModule.h"
#include "engine/animation/Animator.h"
#include "engine/object/ComponentRegistry.h"
#include "engine/object/Engine.h"
#include "engine/object/GameObject.h"
#include "engine/render/RenderFields.h"
#include "engine/ui/Image.h"
#include "platform/services/AnalyticsAuthService.h"
#include "stage_v2/data/StageSceneData.h"

namespace Tarvo::StageScene_v2::PayInfo {

using Lib::EnumEvent;
using Lib::EventBag;
using Lib::HasFlag;
using State = Lib::EnumStageSceneState;

namespace {

constexpr float kMinSwipeShare = 0.05f; // of the screen width

} // namespace

int PayInfo::SwipeStep(float degrees) {
    if (degrees > 160.0f && degrees < 200.0f) return 1; // a swipe to the left shows the next picture
    if ((degrees >= 0.0f && degrees < 20.0f) || (degrees > 340.0f && degrees < 360.0f)) return -1;
    return 0;
}

void PayInfo::Init() {
    if (!gData) gData = Lib::GlobalData::Instance();
    if (!sData) sData = StageSceneData::Instance();
    if (!appearAni) appearAni = GetComponent<engine::Animator>();
    bMove = false;
    maxPage = static_cast<int>(pages.size()) - 1;
    maxContent = static_cast<int>(contentSprite.size()) - 1;
    pagePos = 0;
    pagePrePos = 1;
    bInit = true;
}

void PayInfo::Appear() {
    Lib::GlobalData* gd = gData ? gData : Lib::GlobalData::Instance();
    StageSceneData* sd = sData ? sData : StageSceneData::Instance();
    if (!gd || !sd) return;
    if (HasFlag(sd->enumStageState, State::Es_Bigwin) || HasFlag(sd->enumStageState, State::Es_PayTable) ||
        HasFlag(gd->topState, Lib::EnumTopState::Es_Popup))
        return;
    gd->topState |= Lib::EnumTopState::Es_Popup;
    sd->enumStageState |= State::Es_PayTable;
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

void PayInfo::ShowContent() {
    if (content.empty() || contentPos < 0 || static_cast<std::size_t>(contentPos) >= contentSprite.size()) return;
    if (engine::Image* image = content.front().get())
        image->SetSprite(contentSprite[static_cast<std::size_t>(contentPos)]);
}

void PayInfo::BtnRight() {
    if (bMove || maxContent < 0) return;
    contentPos = NextContent();
    ShowContent();
}

void PayInfo::BtnLeft() {
    if (bMove || maxContent < 0) return;
    contentPos = PreContent();
    ShowContent();
}

void PayInfo::BeginDrag(const engine::PointerEventData& data) { stDrag = data.position; }

void PayInfo::EndDrag(const engine::PointerEventData& data) {
    const float dx = data.position.x - stDrag.x, dy = data.position.y - stDrag.y;
    const float distance = std::sqrt(dx * dx + dy * dy);
    if (distance < static_cast<float>(engine::Screen::width()) * kMinSwipeShare) return;
    float degrees = std::atan2(dy, dx) * 180.0f / 3.14159265358979f;
    if (degrees < 0) degrees += 360.0f;
    const int step = SwipeStep(degrees);
    if (step > 0) BtnRight();
    if (step < 0) BtnLeft();
}

void PayInfo::BtnBack() {
    if (bMove || closing_ || !gameObject()->activeInHierarchy()) return;
    closing_ = true;
    StartCoroutine(CloseCor());
}

void PayInfo::ClosePopup() { BtnBack(); }

void PayInfo::DisablePopup() { gameObject()->SetActive(false); }

engine::Routine PayInfo::CloseCor() {
    EventBag::Invoke(EnumEvent::EvSn_Button);
    float wait = 0;
    if (engine::Animator* ani = appearAni.get()) {
        ani->Play("disappear");
        wait = ani->GetCurrentAnimatorStateInfo(0).length;
    }
    if (wait > 0) co_await engine::WaitForSeconds(wait);

    Lib::GlobalData* gd = gData ? gData : Lib::GlobalData::Instance();
    StageSceneData* sd = sData ? sData : StageSceneData::Instance();
    closing_ = false;
    if (sd) {
        const bool playing = HasFlag(sd->enumStageState, State::Es_FS) || HasFlag(sd->enumStageState, State::Es_Auto);
        if (playing && !HasFlag(sd->enumStageState, State::Es_BonusGame)) EventBag::Trigger(EnumEvent::EvUI_Spin);
    }
    // Off the stack before the panel goes: deactivating ends this routine.
    if (gd && gd->PeekPopup() == this) gd->PopupRemove(true);
    if (sd) sd->enumStageState &= ~State::Es_PayTable;
    gameObject()->SetActive(false);
}

engine::Routine PayInfo::MovePage(float endPos) {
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

engine::Routine PayInfo::ShowPage(float targetY) {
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

void RegisterPayInfo(engine::ComponentRegistry& r) {
    r.Register<PayInfo>("PayInfo", [](engine::ComponentBuilder<PayInfo>& b) {
        using P = PayInfo;
        b.Field("pageMoveSpeed", &P::pageMoveSpeed)
            .Field("appearAni", &P::appearAni)
            .Field("pages", &P::pages)
            .Field("content", &P::content)
            .Field("contentSprite", &P::contentSprite);
    });
}

} // namespace Tarvo::StageScene_v2::PayInfo
