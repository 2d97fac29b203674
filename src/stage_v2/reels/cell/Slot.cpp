#include "stage_v2/reels/cell/Slot.h"

#include <algorithm>
#include <string>

#include "core/errors/ErrorReport.h"
#include "core/scene/UtilSprite.h"
#include "core/store/GlobalData.h"
#include "engine/object/ComponentRegistry.h"
#include "engine/render/RenderFields.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/tween/Tweens.h"
#include "stage_v2/data/StageSceneData.h"

namespace Tarvo::StageScene_v2::Play {

void Slot::Init(int symbol) { Show(symbol, false); }

void Slot::ChangeFastSymbol(int symbol) { Show(symbol, true); }

void Slot::Show(int symbol, bool fast) {
    symbolId = symbol;
    engine::SpriteRenderer* img = normal.get();
    StageSceneData* sd = Data();
    if (!img || !sd) return;
    const auto it = sd->symbolImageDic.find(symbol);
    if (it == sd->symbolImageDic.end()) {
        // The reel's strips come from the stage's own symbol set; a stranger is shown as a blank cell.
        Lib::ReportError("reel cell: symbol " + std::to_string(symbol) + " has no picture");
        SetEmptySlot(symbol);
        return;
    }
    const SymbolDicItem& item = it->second;
    const engine::Sprite* sprite = engine::SpriteAtlas::Current().Find(fast ? item.fast : item.sprite);
    float y = 0;
    if (item.slotCount > 1) {
        const auto n = static_cast<float>(item.slotCount);
        y = Global()->CanvasToOrtho(item.height / n * (n - 1) * 0.5f);
    }
    img->transform()->SetLocalPosition({0, y, 0});
    if (sprite) {
        img->SetSprite(*sprite);
        const auto& keep = sd->nonTransparentSymbols;
        img->SetColor(std::find(keep.begin(), keep.end(), symbol) != keep.end() ? engine::Color::white() : symbolColor);
    } else {
        img->ClearSprite();
        img->SetColor(engine::Color::clear());
    }
    Lib::UtilSprite::SetScale(img, Global()->OrthoSizeInv);
    activeParent = sd->slotActionParent;
}

void Slot::Transparent(bool transparent) {
    engine::SpriteRenderer* img = normal.get();
    StageSceneData* sd = Data();
    const float alpha = transparent && sd ? sd->symbolTransparency : 1.0f;
    symbolColor = engine::Color{1, 1, 1, alpha};
    if (!img) return;
    engine::Ref<engine::SpriteRenderer> target = img;
    engine::Tweens::Colour(
        img, [target] { return target ? target->color() : engine::Color::white(); },
        [target](engine::Color c) {
            if (target) target->SetColor(c);
        },
        symbolColor, 1.0f);
}

void Slot::ActionStop() {
    if (engine::GameObject* o = currentActive.get()) o->SetActive(false);
    currentActive.Reset();
    if (engine::SpriteRenderer* img = normal.get()) img->SetColor(engine::Color::white());
}

void RegisterSlot(engine::ComponentRegistry& r) {
    r.Register<Slot>("Slot", [](engine::ComponentBuilder<Slot>& b) {
        b.Field("id", &Slot::id).Field("symbolId", &Slot::symbolId).Field("normal", &Slot::normal);
    });
}

} // namespace Tarvo::StageScene_v2::Play
