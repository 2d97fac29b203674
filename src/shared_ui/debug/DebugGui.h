#pragma once
// A headless immediate-mode debug interface for the developers' widgets: each interface pass (once a
// frame, after the frame's presentation) every client draws its controls by calling Button and
// HorizontalSlider. Nothing is drawn on screen; the pass keeps the list of controls it drew, and a test
// or a script presses a button or moves a slider for the next pass.

#include <optional>
#include <string>
#include <vector>

#include "engine/object/Engine.h"
#include "engine/object/Ref.h"

namespace Tarvo::Lib {

class DebugGui;

// A component that draws debug controls in every pass while it is enabled on an active object.
class IDebugGuiClient {
public:
    virtual ~IDebugGuiClient() = default;
    virtual void OnGUI(DebugGui& gui) = 0;
};

class DebugGui : public engine::EngineSystem {
public:
    enum class Kind { Button, Slider };
    struct Control {
        Kind kind = Kind::Button;
        std::string label;
        float value = 0, min = 0, max = 0, width = 0;
    };

    explicit DebugGui(engine::Engine& engine);
    ~DebugGui() override;
    DebugGui(const DebugGui&) = delete;
    DebugGui& operator=(const DebugGui&) = delete;

    [[nodiscard]] static DebugGui& Of(engine::Engine& engine);

    // Clients: a component that implements IDebugGuiClient. A dead one is dropped.
    void Add(engine::Ref<engine::Component> client);
    void Remove(const engine::Component* client);

    // Drawing, during a pass. True when the button was pressed for this pass.
    bool Button(const std::string& label);
    // The slider's value: the one set for this pass (kept within min..max), else value.
    float HorizontalSlider(float value, float min, float max, float width);

    // Feeding and reading, between passes.
    void Press(const std::string& label) { presses_.push_back(label); }
    void MoveSlider(float value) { slider_ = value; }
    [[nodiscard]] const std::vector<Control>& controls() const { return drawn_; }
    [[nodiscard]] bool Shows(const std::string& label) const;

    // One pass now (the frame hook runs one each frame).
    void Pass();

private:
    engine::Engine& engine_;
    int hook_ = 0;
    std::vector<engine::Ref<engine::Component>> clients_;
    std::vector<Control> drawn_;
    std::vector<std::string> presses_;
    std::optional<float> slider_;
};

} // namespace Tarvo::Lib
