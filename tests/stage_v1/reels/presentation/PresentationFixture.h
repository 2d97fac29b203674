#pragma once
// An engine-v1 hub over five reels of three rows with two paylines (the middle row, and a zigzag), a
// fresh engine and store, and the raised events recorded by name.

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/events/EventBag.h"
#include "core/settings/ReelSetting.h"
#include "core/store/GlobalDataFixture.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/object/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "stage_v1/data/StageSceneData.h"

namespace Tarvo::StageScene::Play::testing {

class PresentationFixture : public Lib::testing::GlobalDataFixture {
protected:
    static constexpr int kReels = 5;

    PresentationFixture() {
        gd().reel.hitLineBlinkTi = 0.5f;
        sd = engine::GameObject::Create("StageSceneData")->AddComponent<StageSceneData>();
        sd->reelCount = kReels;
        sd->slotHeight = 2;
        sd->jsonRule_Engine.rule.ns.reel.stripSlotCnt.assign(kReels, 3);
        for (const auto& rows : {std::vector<int>{1, 1, 1, 1, 1}, std::vector<int>{0, 1, 2, 1, 0}}) {
            Lib::IntArray2D line;
            for (int r = 0; r < kReels; ++r) line.SetItem(r, rows[static_cast<std::size_t>(r)]);
            sd->jsonRule_Line.lineNS.push_back(line);
        }
    }

    void Hear(Lib::EnumEvent ev, const std::string& name) {
        Lib::EventBag::AddListening(ev, [this, name] { events.push_back(name); });
    }
    [[nodiscard]] int Count(const std::string& name) const {
        return static_cast<int>(std::count(events.begin(), events.end(), name));
    }
    engine::Animator* MakeAnimator(const char* json, const char* name) {
        engine::GameObject* go = engine::GameObject::Create(name);
        auto* a = go->AddComponent<engine::Animator>();
        auto parsed = engine::AnimatorController::Parse(json, name);
        EXPECT_TRUE(parsed.controller) << parsed.error;
        a->SetController(parsed.controller);
        return a;
    }
    engine::CanvasGroup* Group(const std::string& name, engine::GameObject* parent) {
        engine::GameObject* g = engine::GameObject::Create(name, parent);
        auto* cg = g->AddComponent<engine::CanvasGroup>();
        for (int r = 0; r < kReels; ++r)
            engine::GameObject::Create("seg" + std::to_string(r), g)->AddComponent<engine::Image>();
        return cg;
    }
    // A payline display with a normal and (optionally) a hit look for both lines and a frame per reel.
    template <class L>
    L* MakeLines(bool withHitLook = true) {
        engine::GameObject* go = engine::GameObject::Create("LineControl");
        go->SetActive(false);
        auto* lc = go->template AddComponent<L>();
        for (int a = 0; a < 2; ++a) {
            lc->normalLineGroup.emplace_back(Group("normal" + std::to_string(a), go));
            if (withHitLook) lc->hitLineGroup.emplace_back(Group("hit" + std::to_string(a), go));
        }
        for (int r = 0; r < kReels; ++r) {
            engine::GameObject* f = engine::GameObject::Create("box" + std::to_string(r), go);
            f->transform()->SetLocalPosition({static_cast<float>(r), 9, 3});
            engine::GameObject::Create("frame", f)->template AddComponent<engine::Image>();
            lc->box.emplace_back(f->template AddComponent<engine::CanvasGroup>());
            f->SetActive(false);
        }
        lc->colorTable = R"([{"x":1,"y":0,"z":0,"w":1},{"x":0,"y":1,"z":0,"w":0.5}])";
        go->SetActive(true);
        for (auto* lines : {&lc->normalLines, &lc->hitLines})
            for (auto& l : *lines)
                for (auto& s : l) s->SetActive(false);
        return lc;
    }
    static std::vector<bool> Shown(const std::vector<engine::Ref<engine::GameObject>>& segments) {
        std::vector<bool> out;
        for (const auto& s : segments) out.push_back(s->activeSelf());
        return out;
    }

    StageSceneData* sd = nullptr;
    std::vector<std::string> events;
};

} // namespace Tarvo::StageScene::Play::testing
