#pragma once
// A top bar made in code: its texts, gauges and popups as the scene would give them, the bar switched on
// in the scene the test names.

#include <string>

#include "core/store/GlobalData.h"
#include "engine/animation/Animator.h"
#include "engine/object/Engine.h"
#include "engine/object/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "top_bar/top/UITop.h"

namespace Tarvo::Top::testing {

inline engine::Text* MakeText(const std::string& name, engine::GameObject* parent) {
    engine::GameObject* go = engine::GameObject::Create(name, parent);
    engine::EnsureRectTransform(go);
    return go->AddComponent<engine::Text>();
}

inline engine::Animator* MakePanel(const std::string& name, engine::GameObject* parent) {
    engine::GameObject* go = engine::GameObject::Create(name, parent);
    engine::EnsureRectTransform(go);
    go->SetActive(false);
    return go->AddComponent<engine::Animator>();
}

// The bar under a canvas, switched on at the end (Awake, then OnEnable in the global store's scene).
inline UITop* MakeBar(Lib::GlobalData& gd) {
    engine::GameObject* canvas = engine::GameObject::Create("TopCanvas");
    engine::EnsureRectTransform(canvas);
    engine::Engine::Get().DontDestroyOnLoad(canvas); // the top canvas outlives scene loads
    engine::GameObject* go = engine::GameObject::Create("UITop", canvas);
    engine::EnsureRectTransform(go);
    go->SetActive(false);
    auto* bar = go->AddComponent<UITop>();
    bar->txtMoney = MakeText("coin", go);
    bar->txtLevel = MakeText("level", go);
    bar->txtExpPercent = MakeText("percent", go);
    bar->txtVip = MakeText("vip", go);
    bar->chipCount = MakeText("chip", go);
    bar->chipEffect = MakeText("chipEffect", go);
    bar->nextExp = MakeText("nextExp", go);
    bar->nextReward = MakeText("nextReward", go);
    bar->levelupLevel = MakeText("levelupLevel", go);
    bar->levelupBonus = MakeText("levelupBonus", go);
    bar->levelupNext = MakeText("levelupNext", go);
    bar->minNext = MakeText("minNext", go);
    engine::GameObject* bar0 = engine::GameObject::Create("expBar", go);
    engine::EnsureRectTransform(bar0)->SetSizeDelta({200, 20});
    bar->expProgress = bar0->AddComponent<engine::Image>();
    engine::GameObject* vip = engine::GameObject::Create("vipBar", go);
    engine::EnsureRectTransform(vip);
    bar->vipProgress = vip->AddComponent<engine::Image>();
    bar->darkBack = engine::GameObject::Create("dark", go);
    bar->darkBack->SetActive(false);
    bar->panExpDetail = engine::GameObject::Create("expDetail", go);
    bar->panExpDetail->SetActive(false);
    bar->backButton = engine::GameObject::Create("back", go);
    bar->profileButton = engine::GameObject::Create("profile", go);
    bar->btnBuy = engine::GameObject::Create("buy", go);
    bar->btnSale = engine::GameObject::Create("sale", go);
    bar->optionAni = MakePanel("option", go);
    bar->optionButton = engine::GameObject::Create("optionButton", go)->AddComponent<engine::Toggle>();
    bar->stageExit = MakePanel("stageExit", go);
    bar->stageExitClose = engine::GameObject::Create("close", bar->stageExit->gameObject())
                              ->AddComponent<engine::Button>();
    bar->jackpotChipPopup = MakePanel("jackpotChip", go);
    bar->chipPopupCount = MakeText("current", bar->jackpotChipPopup->gameObject());
    bar->chipPopupToday = MakeText("today", bar->jackpotChipPopup->gameObject());
    bar->panLevelUp = MakePanel("levelUp", go);
    engine::GameObject::Create("close", bar->panLevelUp->gameObject())->AddComponent<engine::Button>();
    gd.topObject = go;
    gd.topCanvas = canvas;
    go->SetActive(true);
    return bar;
}

inline std::string TextOf(const engine::Ref<engine::Text>& t) { return t ? t->text() : std::string("<none>"); }

} // namespace Tarvo::Top::testing
