#pragma once
// A fresh engine and global store with the common canvas, the common popup and the maintenance popup made
// from their shipped templates, the events around them recorded, the error reports captured, and the
// "StageLoad" and "Lobby" scenes served as empty scenes (their loads recorded).

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/errors/ErrorCapture.h"
#include "core/events/ActId.h"
#include "core/events/EventBag.h"
#include "core/store/GlobalDataFixture.h"
#include "core/store/IPopup.h"
#include "core/text/TextModule.h"
#include "engine/EngineComponents.h"
#include "engine/animation/Animator.h"
#include "engine/object/ComponentRegistry.h"
#include "engine/object/GameObject.h"
#include "engine/object/SceneManager.h"
#include "engine/object/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiComponents.h"
#include "shared_ui/popups/CommonPopup.h"
#include "shared_ui/popups/PopupComponents.h"
#include "shared_ui/popups/PopupTemplates.h"
#include "shared_ui/popups/ShutDownPopup.h"

namespace Tarvo::Lib::testing {

class PopupFixture : public GlobalDataFixture {
protected:
    PopupFixture() {
        engine::RegisterEngineComponents();
        auto& registry = engine::ComponentRegistry::Global();
        RegisterCommonPopup(registry);
        RegisterShutDownPopup(registry);
        gd().enumSceneState = EnumSceneState::Es_StageScene;
        canvas = engine::GameObject::Create("CommonCanvas");
        e.DontDestroyOnLoad(canvas);
        e.scenes().AddSceneSource([](const std::string& name) -> std::optional<engine::SceneText> {
            if (name != "StageLoad" && name != "Lobby") return std::nullopt;
            return engine::SceneText{R"({"objects": []})", name + ".json"};
        });
        e.scenes().AddSceneLoaded([this](const engine::Scene& s, engine::LoadSceneMode) { loaded.push_back(s.name); });
    }

    // Records each raise of `ev` under `name`.
    void Hear(EnumEvent ev, const std::string& name) {
        EventBag::AddListening(ev, [this, name] { events.push_back(name); });
    }
    [[nodiscard]] int Count(const std::string& name) const {
        return static_cast<int>(std::count(events.begin(), events.end(), name));
    }

    CommonPopup& Common() {
        if (!common_) common_ = PopupTemplates::MakeCommonPopup(canvas);
        return *common_;
    }
    ShutDownPopup& ShutDown() {
        if (!shutDown_) shutDown_ = PopupTemplates::MakeShutDownPopup(canvas);
        return *shutDown_;
    }

    void Raise(EnumEvent ev) { EventBag::Invoke(ev); }
    // Long enough for the opening animation to make OK react.
    void Settle() { e.RunFor(0.5); }
    // A tap on the button: nothing while it does not react.
    static void Tap(engine::Button* b) {
        ASSERT_NE(b, nullptr);
        b->OnPointerClick({});
    }

    [[nodiscard]] bool Shown(const engine::Ref<engine::GameObject>& go) const { return go && go->activeInHierarchy(); }
    template <class T>
    [[nodiscard]] bool Shown(const engine::Ref<T>& c) const {
        return c && c->gameObject()->activeInHierarchy();
    }
    [[nodiscard]] static std::string Text(TextModule::KeyString key) { return TextModule::String(key); }

    engine::GameObject* canvas = nullptr;
    std::vector<std::string> events;
    std::vector<std::string> loaded;
    std::vector<std::string> reports;
    ErrorCapture capture{[this](const std::string& text) { reports.push_back(text); }};

private:
    CommonPopup* common_ = nullptr;
    ShutDownPopup* shutDown_ = nullptr;
};

// A popup of another kind on the stack.
class OtherPopup : public IPopup {
public:
    void ClosePopup() override { ++closed; }
    void DisablePopup() override { ++disabled; }
    int closed = 0, disabled = 0;
};

} // namespace Tarvo::Lib::testing
