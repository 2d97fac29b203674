#include "stage_v2/reels/presentation/Popup_Std.h"

#include "core/events/EventBag.h"
#include "core/store/GlobalData.h"
#include "engine/animation/Animator.h"
#include "engine/object/ComponentRegistry.h"
#include "engine/object/GameObject.h"
#include "engine/render/RenderFields.h"
#include "stage_v2/data/StageSceneData.h"

namespace Tarvo::StageScene_v2::Play {

namespace {
using Lib::EnumEvent;
using Lib::EventBag;

// The length of what the animator plays now on its first layer.
float CurrentLength(const engine::Animator* a) { return a ? a->GetCurrentAnimatorStateInfo(0).length : 0; }
} // namespace

// ----- Five of a kind -----

void Popup_Std::SetSoundType(int type) {
    if (StageSceneData* sd = StageSceneData::Instance(); sd && sd->features.setSoundType)
        sd->features.setSoundType(type);
}

// ----- Mode display -----

void Display::Awake() {
    sData = StageSceneData::Instance();
    EventBag::AddListening(EnumEvent::EvUI_Display, this, &Display::EvUI_Display);
}

void Display::EvUI_Display() {
    engine::Text* text = display.get();
    if (!text || !sData) return;
    engine::Animator* anim = nsObject.get();
    if (sData->displayMent.empty()) {
        if (anim) anim->Play(nsHash);
        StartCoroutine(ClearAfterNS());
    } else {
        text->SetText(sData->displayMent);
        if (anim) anim->Play(fsHash);
    }
}

engine::Routine Display::ClearAfterNS() {
    engine::Ref<Display> self = this;
    co_await engine::WaitForSeconds(CurrentLength(nsObject.get()));
    if (!self) co_return;
    // A later free-spin text is cleared too: the pending clear is not cancelled.
    if (engine::Text* text = self->display.get()) text->SetText("");
}

void RegisterPopup_Std(engine::ComponentRegistry& r) {
    r.Register<Popup_Std>("Popup_Std", [](engine::ComponentBuilder<Popup_Std>&) {});
}

void RegisterDisplay(engine::ComponentRegistry& r) {
    r.Register<Display>("Display", [](engine::ComponentBuilder<Display>& b) {
        b.Field("nsObject", &Display::nsObject).Field("display", &Display::display);
    });
}

} // namespace Tarvo::StageScene_v2::Play
