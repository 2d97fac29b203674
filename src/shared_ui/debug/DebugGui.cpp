#include "shared_ui/debug/DebugGui.h"

#include <algorithm>

#include "engine/object/Component.h"

namespace Tarvo::Lib {

DebugGui::DebugGui(engine::Engine& engine) : engine_(engine) {
    hook_ = engine_.AddFrameHook(engine::FramePhase::Presentation, [this](float, float) { Pass(); });
}

DebugGui::~DebugGui() { engine_.RemoveFrameHook(hook_); }

DebugGui& DebugGui::Of(engine::Engine& engine) { return engine.System<DebugGui>(); }

void DebugGui::Add(engine::Ref<engine::Component> client) {
    if (!client || std::find(clients_.begin(), clients_.end(), client) != clients_.end()) return;
    clients_.push_back(client);
}

void DebugGui::Remove(const engine::Component* client) {
    std::erase_if(clients_, [client](const engine::Ref<engine::Component>& c) { return !c || c.get() == client; });
}

bool DebugGui::Button(const std::string& label) {
    drawn_.push_back({Kind::Button, label, 0, 0, 0, 0});
    const auto it = std::find(presses_.begin(), presses_.end(), label);
    if (it == presses_.end()) return false;
    presses_.erase(it);
    return true;
}

float DebugGui::HorizontalSlider(float value, float min, float max, float width) {
    if (slider_) {
        value = std::clamp(*slider_, std::min(min, max), std::max(min, max));
        slider_.reset();
    }
    drawn_.push_back({Kind::Slider, {}, value, min, max, width});
    return value;
}

bool DebugGui::Shows(const std::string& label) const {
    return std::any_of(drawn_.begin(), drawn_.end(), [&](const Control& c) { return c.label == label; });
}

void DebugGui::Pass() {
    drawn_.clear();
    // Over a copy: a client may add or remove clients while it draws.
    const auto clients = clients_;
    for (const auto& c : clients) {
        engine::Component* comp = c.get();
        if (!comp || !comp->isActiveAndEnabled()) continue;
        if (auto* client = dynamic_cast<IDebugGuiClient*>(comp)) client->OnGUI(*this);
    }
    std::erase_if(clients_, [](const engine::Ref<engine::Component>& c) { return !c; });
    presses_.clear(); // a press is for one pass
}

} // namespace Tarvo::Lib
