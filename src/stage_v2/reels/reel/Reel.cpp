#include "stage_v2/reels/reel/Reel.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/errors/ErrorReport.h"
#include "core/events/EventBag.h"
#include "core/store/GlobalData.h"
#include "core/util/UtilMath.h"
#include "engine/object/ComponentRegistry.h"
#include "engine/object/Engine.h"
#include "engine/object/GameObject.h"
#include "engine/render/RenderFields.h"
#include "stage_v2/data/StageSceneData.h"
#include "stage_v2/reels/anticipation/EffectReel.h"
#include "stage_v2/reels/anticipation/IReelGroup.h"
#include "stage_v2/reels/cell/Slot.h"
#include "stage_v2/reels/cell/SlotAction.h"
#include "stage_v2/reels/cell/SlotMask.h"
#include "stage_v2/reels/highlight/Effect.h"

namespace Tarvo::StageScene_v2::Play {

namespace {
using Lib::EnumEvent;
using Lib::EventBag;
using SS = EnumStageSceneState;

constexpr int kSoundReelStop = 133;
constexpr int kSortingLayerSymbols = 4;

std::size_t U(int i) { return static_cast<std::size_t>(i); }

float LerpClamped(float a, float b, float t) { return engine::Lerp(a, b, std::clamp(t, 0.0f, 1.0f)); }

float MoveTowards(float current, float target, float maxDelta) {
    if (std::abs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
}

int At(const std::vector<int>& v, int i, int fallback = 0) { return i >= 0 && U(i) < v.size() ? v[U(i)] : fallback; }
} // namespace

Reel::Reel() = default;

void Reel::Awake() {
    if (!sData) sData = StageSceneData::Instance();
    if (!gData_) gData_ = Lib::GlobalData::Instance();
}

int Reel::SymbolCells(int symbol) const {
    if (!sData) return 1;
    const auto it = sData->symbolImageDic.find(symbol);
    return it == sData->symbolImageDic.end() ? 1 : std::max(it->second.slotCount, 1);
}

EnumSymbolType Reel::SymbolTypeOf(int symbol) const {
    if (!sData || symbol < 0) return EnumSymbolType::Normal;
    const auto& symbols = sData->jsonRule_Symbol.symbols;
    return U(symbol) < symbols.size() ? symbols[U(symbol)].type : EnumSymbolType::Normal;
}

int Reel::FirstExtraId(int symbol) const {
    if (!sData || symbol < 0) return symbol;
    const auto& symbols = sData->jsonRule_Symbol.symbols;
    if (U(symbol) >= symbols.size() || symbols[U(symbol)].extraId.empty()) return symbol;
    return symbols[U(symbol)].extraId.front();
}

bool Reel::HasSpin3Respin() const {
    return sData && sData->respin && sData->respin->RespinType() == EnumRespinType::Spin3;
}

// ----- Set-up -----

void Reel::Init(const std::vector<int>& results, EffectReel* rh, IReelGroup* rg) {
    Awake();
    effectReel = rh;
    reelGroup = rg;
    if (!sData || !gData_) return;
    const JsonRule_Engine& rules = sData->jsonRule_Engine;
    nsOption = rules.rule.ns.reel;
    fsOption = rules.rule.fs.reel;
    flagoption = rules.initOption.flagOption;

    slotCount = At(nsOption.stripSlotCnt, reelId);
    defaultSpin = At(nsOption.slotCnt, reelId);
    slotTop = nsOption.top;
    slotBottom = nsOption.bottom;
    if (slotWidth == 0) slotWidth = sData->optSlotWidth;
    if (slotHeight == 0) slotHeight = sData->optSlotHeight;

    orthoSlotHeight = gData_->CanvasToOrtho(slotHeight);
    slotMax = slotCount + slotTop + slotBottom;
    totalHeight = gData_->CanvasToOrtho(slotHeight * static_cast<float>(slotMax));

    normalSpeed = spinSpeed = orthoSlotHeight * static_cast<float>(nsOption.normalSpeed);
    spinSpeedInv = Lib::UtilMath::Divide(1.0f, normalSpeed, 1.0f);
    fastSpeed = orthoSlotHeight * static_cast<float>(nsOption.fastSpeed);
    orthoRebound = gData_->CanvasToOrtho(rebound);
    reboundInv = Lib::UtilMath::Divide(1.0f, orthoRebound, 1.0f);
    if (!parent) parent = transform();

    auto bind = [this](const ReelOption& option, int fastSymbol) -> BoolAction {
        const EnumReelSpinType type = U(reelId) < option.spinType.size() ? option.spinType[U(reelId)]
                                                                         : EnumReelSpinType::None;
        switch (type) {
        case EnumReelSpinType::Normal:
            return fastSymbol == 1 ? &Reel::SpinTopToBottomFastSymbol : &Reel::SpinTopToBottom;
        case EnumReelSpinType::Reverse:
            return fastSymbol == 1 ? &Reel::SpinBottomToTopFastSymbol : &Reel::SpinBottomToTop;
        default: return nullptr;
        }
    };
    SpinNS = bind(nsOption, rules.rule.ns.symbol.flag.fastSymbol);
    SpinFS = bind(fsOption, rules.rule.fs.symbol.flag.fastSymbol);
    Spin = HasFlag(sData->enumStageState, SS::Es_FS) ? SpinFS : SpinNS;

    bottomPosition = -(orthoSlotHeight * (static_cast<float>(slotCount - 1) * 0.5f + static_cast<float>(slotBottom)));
    circularArray.Init(slotMax);
    if (static_cast<int>(circularArray.slots.size()) < slotMax) {
        Lib::ReportError("reel " + std::to_string(reelId) + ": the ring holds " +
                         std::to_string(circularArray.slots.size()) + " cells, the layout needs " +
                         std::to_string(slotMax));
        Spin = SpinNS = SpinFS = nullptr;
        return;
    }
    slots.assign(U(slotMax), {});
    // From the lowest cell up, as the scroll draws: a tall symbol sits on its lowest cell, blanks above.
    for (int k = 0; k < slotMax; ++k) {
        Slot* cell = circularArray.GetSlot(k);
        if (!cell) continue;
        slots[U(k)] = cell->transform();
        const engine::Vector3 p = cell->transform()->localPosition();
        cell->transform()->SetLocalPosition({p.x, bottomPosition + orthoSlotHeight * static_cast<float>(k), p.z});
        if (!initView) continue;
        const int symbol = At(results, k);
        if (multiSeatCount != 0) {
            cell->SetEmptySlot(symbol);
            --multiSeatCount;
        } else {
            multiSeatCount = SymbolCells(symbol) - 1;
            cell->Init(symbol);
        }
    }
    resultSpinCount = defaultSpin;
    multiSeatCount = 0;
    targetPosition = orthoSlotHeight * static_cast<float>(slotTop + slotBottom + slotCount - defaultSpin);

    materials.assign(U(slotMax), {});
    for (int k = 0; k < slotMax; ++k) {
        engine::SpriteMask* m = U(k) < mask.size() ? mask[U(k)].get() : nullptr;
        const engine::Transform* holder = U(k) < activeSlotParent.size() ? activeSlotParent[U(k)].get() : nullptr;
        materials[U(k)] = SlotMask::ApplyMask(holder, k, m);
    }

    switch (highlightType) {
    case EnumHighlightType::Effect:
    case EnumHighlightType::Type3:
        for (const auto& h : highlights) {
            if (!h) continue;
            h->Width(slotWidth);
            h->Height(slotHeight);
        }
        break;
    case EnumHighlightType::Panel:
    case EnumHighlightType::Type6:
        for (std::size_t j = 0; j < highlights.size(); ++j) {
            Effect* h = highlights[j].get();
            if (!h) continue;
            h->Width(gData_->CanvasToOrtho(slotWidth));
            h->Height(orthoSlotHeight);
            const float y = gData_->CanvasToOrtho(slotHeight * static_cast<float>(slotCount - 1) * 0.5f -
                                                  slotHeight * static_cast<float>(j));
            h->Init(h->transform()->parent(), {0, y, 0});
        }
        break;
    default: break;
    }
    if (slotActions.size() < U(slotMax)) slotActions.resize(U(slotMax));
}

// ----- Spin -----

void Reel::SpinStart() {
    if (isSpin) return;
    ApplySetting();
    spinCount = 0;
    isSpin = true;
}

void Reel::ApplySetting() {
    resultSpinCount = At(sData->pReelSlotCount, reelId);
    const auto& strips = sData->ReelSecond();
    const std::size_t have = U(reelId) < strips.size() ? strips[U(reelId)].size() : 0;
    if (resultSpinCount > static_cast<int>(have) || resultSpinCount < 0) {
        // The strip is sized once for the longest spin; a longer request scrolls what the strip holds.
        Lib::ReportError("reel " + std::to_string(reelId) + ": scroll length " + std::to_string(resultSpinCount) +
                         " is past its sequence of " + std::to_string(have));
        resultSpinCount = std::clamp(resultSpinCount, 0, static_cast<int>(have));
    }
    currentSpeed = initSpeed;
    spinSpeed = ChosenSpeed();
}

float Reel::ChosenSpeed() const {
    const bool fast = HasFlag(sData->opState, EnumStageOption::Eo_FastSpin);
    if (fast && HasFlag(sData->enumStageState, SS::Es_Auto)) return fastAutoSpeed;
    return fast ? fastSpeed : normalSpeed;
}

void Reel::MoveCells(float dt) {
    const float target = targetPosition - orthoRebound;
    const float step = currentSpeed * dt;
    for (const auto& ref : slots) {
        engine::Transform* t = ref.get();
        if (!t) continue;
        engine::Vector3 p = t->localPosition();
        p.y = MoveTowards(p.y, target, step);
        t->SetLocalPosition(p);
    }
}

void Reel::Land() {
    engine::Transform* low = slots[U(circularArray.Bottom())].get();
    if (!low || !(low->localPosition().y - bottomPosition < -orthoRebound)) return;
    isSpin = false;
    isRebound = true;
    if (!isStopping)
        if (EffectReel* rh = effectReel.get(); rh && rh->Check) rh->Check(reelId);
    if (sData->features.setSoundType) sData->features.setSoundType(kSoundReelStop);
    EventBag::Invoke(EnumEvent::EvSn_Play);
}

bool Reel::SpinTopToBottom() {
    const float dt = engine::Time::smoothDeltaTime();
    if (currentSpeed * spinSpeedInv < 1)
        currentSpeed = LerpClamped(initSpeed, spinSpeed, currentSpeed * spinSpeedInv + 2 * dt);
    if (isSpin) {
        MoveCells(dt);
        if (spinCount < resultSpinCount) MoveBottomToTop();
        else Land();
    }
    if (isRebound) ReboundTopToBottom();
    return isSpin;
}

bool Reel::SpinTopToBottomFastSymbol() {
    const float dt = engine::Time::smoothDeltaTime();
    if (currentSpeed * spinSpeedInv < 1)
        currentSpeed = LerpClamped(initSpeed, spinSpeed, currentSpeed * spinSpeedInv + 2 * dt);
    if (isSpin) {
        MoveCells(dt);
        if (spinCount < resultSpinCount) MoveBottomToTopFastSymbol();
        else Land();
    }
    if (isRebound) ReboundTopToBottom();
    return isSpin;
}

void Reel::ShiftOrder(Slot* cell) {
    engine::SpriteRenderer* img = cell->normal.get();
    if (!img) return;
    img->sortingOrder += HasFlag(flagoption, EnumInitFlag::SymbolOrder) ? slotMax : -slotMax;
}

void Reel::Recycle(bool fastSymbol) {
    const std::vector<int>& strip = sData->ReelSecond()[U(reelId)];
    const int interval = sData->optFastSymbolInterval;
    while (spinCount < resultSpinCount) {
        Slot* cell = circularArray.GetBottomSlot();
        if (!cell) return;
        engine::Transform* t = cell->transform();
        const float y = t->localPosition().y;
        const bool passed = fastSymbol ? y - bottomPosition <= -0.5f * orthoSlotHeight : y < bottomPosition;
        if (!passed) return;
        t->SetLocalPosition({0, y + totalHeight, 0});
        const int e = strip[U(spinCount)];
        if (multiSeatCount != 0) {
            cell->SetEmptySlot(e);
            --multiSeatCount;
        } else {
            multiSeatCount = SymbolCells(e) - 1;
            if (fastSymbol && interval <= spinCount && spinCount < resultSpinCount - interval - 1)
                cell->ChangeFastSymbol(e);
            else cell->Change(e);
        }
        ShiftOrder(cell);
        ++spinCount;
        circularArray.Move();
    }
}

void Reel::MoveBottomToTop() { Recycle(false); }

void Reel::MoveBottomToTopFastSymbol() { Recycle(true); }

void Reel::ReboundTopToBottom() {
    const float dt = engine::Time::smoothDeltaTime();
    engine::Transform* low = slots[U(circularArray.Bottom())].get();
    if (low && low->localPosition().y < bottomPosition) {
        for (int i = 0; i < slotMax; ++i) {
            int idx = circularArray.Bottom() + i;
            if (idx >= slotMax) idx -= slotMax;
            engine::Transform* t = slots[U(idx)].get();
            if (!t) continue;
            const float b = bottomPosition + orthoSlotHeight * static_cast<float>(i);
            engine::Vector3 p = t->localPosition();
            const float f = reboundInv * (orthoRebound - (b - p.y)) + reboundSpeed * dt;
            p.y = LerpClamped(b - orthoRebound, b, f);
            t->SetLocalPosition(p);
        }
        return;
    }
    isRebound = false;
    StartCoroutine(StopActionPlay());
    isStopping = false;
    if (reelId == sData->reelCount - 1 && reelGroup) reelGroup->SpinEnd();
}

void Reel::SpinStop() {
    if (!isSpin || isStopping) return;
    isStopping = true;
    // Each reel scrolls its ring plus its own index more cells, so the reels land one cell apart in order.
    spinCount = std::max(resultSpinCount - slotCount - reelId - slotBottom - slotTop, 0);
    currentSpeed = spinSpeed = 2 * ChosenSpeed();
}

void Reel::SpinFast() {
    if (isSpin) currentSpeed = spinSpeed = fastSpeed;
}

void Reel::SpinNormal() {
    if (isSpin) currentSpeed = spinSpeed = normalSpeed;
}

void Reel::ChangeFS() {
    Spin = SpinFS;
    defaultSpin = At(fsOption.slotCnt, reelId);
    normalSpeed = spinSpeed = orthoSlotHeight * static_cast<float>(fsOption.normalSpeed);
    spinSpeedInv = Lib::UtilMath::Divide(1.0f, normalSpeed, 1.0f);
    fastSpeed = orthoSlotHeight * static_cast<float>(fsOption.fastSpeed);
}

void Reel::ChangeNS() {
    Spin = SpinNS;
    defaultSpin = At(nsOption.slotCnt, reelId);
    normalSpeed = spinSpeed = orthoSlotHeight * static_cast<float>(nsOption.normalSpeed);
    spinSpeedInv = Lib::UtilMath::Divide(1.0f, normalSpeed, 1.0f);
    fastSpeed = orthoSlotHeight * static_cast<float>(nsOption.fastSpeed);
}

void Reel::ResetOrder() {
    const bool up = HasFlag(flagoption, EnumInitFlag::SymbolOrder);
    for (int i = 0; i < slotMax && U(i) < circularArray.slots.size(); ++i) {
        Slot* cell = circularArray.slots[U(i)].get();
        if (!cell || !cell->normal) continue;
        cell->normal->sortingOrder = up ? i : slotMax - 1 - i;
    }
}

engine::Transform* Reel::MakeSlot(int symbolID, int order, bool empty) {
    const int count = circularArray.Count();
    engine::Transform* holder = parent ? parent.get() : transform();
    const auto it = sData->symbolImageDic.find(symbolID);
    const int child = it == sData->symbolImageDic.end() ? 0 : it->second.order;
    if (child >= 0 && child < holder->childCount()) holder = holder->GetChild(child);
    engine::GameObject* obj = engine::GameObject::Create("Slot" + std::to_string(count), holder->gameObject());
    obj->transform()->SetLocalScale({1, 1, 1});
    obj->transform()->SetLocalPosition({0, bottomPosition + orthoSlotHeight * static_cast<float>(count), 0});
    engine::GameObject* still = engine::GameObject::Create("Normal", obj);
    auto* img = still->AddComponent<engine::SpriteRenderer>();
    (void)img->SetSortingLayerIndex(kSortingLayerSymbols);
    img->sortingOrder = HasFlag(flagoption, EnumInitFlag::SymbolOrder) ? order : slotMax - 1 - order;
    auto* cell = obj->AddComponent<Slot>();
    cell->normal = img;
    cell->id = count;
    if (empty) cell->SetEmptySlot(symbolID);
    else cell->Init(symbolID);
    circularArray.Add(cell);
    return obj->transform();
}

engine::Transform* Reel::InitSlot(int symbolID, int order) { return MakeSlot(symbolID, order, false); }

engine::Transform* Reel::InitSlotEmpty(int symbolID, int order) { return MakeSlot(symbolID, order, true); }

void RegisterReel(engine::ComponentRegistry& r) {
    r.Register<Reel>("Reel", [](engine::ComponentBuilder<Reel>& b) {
        b.Field("circularArray", &Reel::circularArray)
            .Field("effectReel", &Reel::effectReel)
            .Field("parent", &Reel::parent)
            .Field("highlights", &Reel::highlights)
            .Field("activeSlotParent", &Reel::activeSlotParent)
            .Field("mask", &Reel::mask)
            .Field("noMaskSlotActions", &Reel::noMaskSlotActions)
            .Field("initView", &Reel::initView)
            .Field("reelId", &Reel::reelId)
            .Field("slotWidth", &Reel::slotWidth)
            .Field("slotHeight", &Reel::slotHeight)
            .Field("highlightType", &Reel::highlightType)
            .Field("initSpeed", &Reel::initSpeed)
            .Field("fastAutoSpeed", &Reel::fastAutoSpeed)
            .Field("rebound", &Reel::rebound)
            .Field("reboundSpeed", &Reel::reboundSpeed);
    });
}

} // namespace Tarvo::StageScene_v2::Play
