#include "stage_v1/reels/cell/Slot.h"

#include "core/scene/UtilSprite.h"
#include "core/store/GlobalData.h"
#include "engine/object/ComponentRegistry.h"
#include "engine/object/GameObject.h"
#include "engine/render/RenderFields.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/render/SpriteRenderer.h"
#include "stage_v1/data/StageSceneData.h"
#include "stage_v1/reels/cell/SlotAction.h"

namespace Tarvo::StageScene::Play {

void Slot::Init(int symbol) {
    Data();
    Global();
    Show(symbol, false);
}

void Slot::ChangeFastSymbol(int symbol) { Show(symbol, true); }

void Slot::SetEmptySlot(int symbol) {
    Data();
    Global();
    StageKernel::Slot::SetEmptySlot(symbol);
}

void Slot::Show(int symbol, bool fast) {
    symbolId = symbol;
    engine::SpriteRenderer* img = normal.get();
    if (!img) return;
    const engine::Sprite* sprite = nullptr;
    int n = 1;
    float height = 0;
    if (sData_) {
        const auto it = sData_->symbolImageDic.find(symbol);
        if (it != sData_->symbolImageDic.end()) {
            sprite = engine::SpriteAtlas::Current().Find(fast ? it->second.fast : it->second.sprite);
            n = it->second.slotCount;
            height = it->second.height;
        }
    }
    if (sprite) img->SetSprite(*sprite);
    else img->ClearSprite();
    float y = 0;
    if (n > 1 && gData_) {
        const auto cells = static_cast<float>(n);
        y = gData_->CanvasToOrtho(height / cells * (cells - 1) * 0.5f);
    }
    img->transform()->SetLocalPosition({0, y, 0});
    img->SetColor(sprite ? engine::Color::white() : engine::Color::clear());
    if (sprite && gData_) Lib::UtilSprite::SetScale(img, gData_->OrthoSizeInv);
    if (sData_) activeParent = sData_->slotActionParent;
}

void Slot::ActionStop() {
    if (engine::Transform* home = normalParent.get()) transform()->SetParent(home, true);
    if (engine::GameObject* o = currentActive.get()) o->SetActive(false);
    currentActive.Reset();
    if (engine::SpriteRenderer* img = normal.get()) img->SetColor(engine::Color::white());
}

void Slot::ActionPlay(EnumSymbolActionType type, bool on) {
    using T = EnumSymbolActionType;
    SlotAction* a = action.get();
    if (!a) return;
    engine::Transform* t = transform();
    if (on) {
        if (t->parent() != activeParent.get()) normalParent = t->parent();
        if (engine::Transform* lift = activeParent.get()) t->SetParent(lift, true);
    } else if (engine::Transform* home = normalParent.get()) {
        t->SetParent(home, true);
    }
    auto show = [this, on](const engine::Ref<engine::GameObject>& form, bool clearImage) {
        if (engine::GameObject* g = form.get()) g->SetActive(on);
        currentActive = form;
        if (clearImage)
            if (engine::SpriteRenderer* img = normal.get()) img->SetColor(engine::Color::clear());
    };
    switch (type) {
    case T::Active: show(a->active, true); break;
    case T::ActiveFront: show(a->frontActive, false); break;
    case T::ActiveFreeSpin: show(a->activeFS ? a->activeFS : a->active, true); break;
    case T::StopActive: {
        // The landing form plays on the reel's first holder: the second one under a "FirstParent".
        engine::Transform* p = t->parent();
        engine::Transform* grand = p ? p->parent() : nullptr;
        const int branch = p && p->gameObject()->name() == "FirstParent" ? 1 : 0;
        if (grand && branch < grand->childCount()) {
            engine::Transform* side = grand->GetChild(branch);
            if (side->childCount() > 0) normalParent = side->GetChild(0);
        }
        show(a->stopActive, false);
        break;
    }
    default: break;
    }
}

void RegisterSlot(engine::ComponentRegistry& r) {
    r.Register<Slot>("v1:Slot", [](engine::ComponentBuilder<Slot>& b) {
        b.Field("id", &Slot::id)
            .Field("symbolId", &Slot::symbolId)
            .Field("normal", &Slot::normal)
            .Field("action", &Slot::action);
    });
}

} // namespace Tarvo::StageScene::Play
