// The small debug widgets: the scale-zero finder, the spinner and the placeholders.

#include "engine/base/Log.h"
#include "engine/object/ComponentRegistry.h"
#include "engine/object/Engine.h"
#include "engine/object/GameObject.h"
#include "engine/render/RenderFields.h"
#include "shared_ui/debug/DebugComponents.h"
#include "shared_ui/debug/InvalidAABBFinder.h"
#include "shared_ui/debug/LoadingScript.h"
#include "shared_ui/debug/PlaceholderWidgets.h"

namespace Tarvo::Lib {

namespace {

void CheckTree(const engine::GameObject& o) {
    const engine::Vector3 s = o.transform()->localScale();
    if (s.x == 0 || s.y == 0 || s.z == 0) engine::Log::Info("scale zero " + o.name());
    for (const engine::GameObject* child : o.children()) CheckTree(*child);
}

} // namespace

void InvalidAABBFinder::Check() {
    if (const engine::RectTransform* r = root.get()) CheckTree(*r->gameObject());
    engine::Log::Info("check complete");
}

void LoadingScript::Start() { startTime = static_cast<float>(engine::Time::time()); }

void LoadingScript::Update() {
    const auto now = static_cast<float>(engine::Time::time());
    if (now - startTime < timeStep) return;
    if (engine::RectTransform* r = image.get()) r->SetLocalRotation(r->localRotation() + oneStepAngle);
    startTime = now;
}

void Test::Start() { engine::Log::Info("test active"); }

void Test::OnEnable() { engine::Log::Info("test active2"); }

void RegisterDebugWidgets(engine::ComponentRegistry& registry) {
    registry.Register<InvalidAABBFinder>("InvalidAABBFinder", [](engine::ComponentBuilder<InvalidAABBFinder>& b) {
        b.Field("root", &InvalidAABBFinder::root);
        b.Method("Check", &InvalidAABBFinder::Check);
    });
    registry.Register<LoadingScript>("LoadingScript", [](engine::ComponentBuilder<LoadingScript>& b) {
        b.Field("image", &LoadingScript::image)
            .Field("timeStep", &LoadingScript::timeStep)
            .Field("oneStepAngle", &LoadingScript::oneStepAngle);
    });
    registry.Register<BuildButton>("BuildButton", [](engine::ComponentBuilder<BuildButton>& b) {
        b.Field("buyPopup", &BuildButton::buyPopup)
            .Field("isAab", &BuildButton::isAab)
            .Field("lastVer", &BuildButton::lastVer)
            .Field("verImage", &BuildButton::verImage)
            .Field("textures", &BuildButton::textures)
            .Field("textureIdx", &BuildButton::textureIdx);
        b.Method("Init", &BuildButton::Init);
    });
    registry.Register<Text3DControl>("Text3DControl", [](engine::ComponentBuilder<Text3DControl>& b) {
        b.Field("target", &Text3DControl::target)
            .Field("sortingLayer", &Text3DControl::sortingLayer)
            .Field("sortingOrder", &Text3DControl::sortingOrder);
    });
    registry.Register<Test>("Test");
}

} // namespace Tarvo::Lib
