#pragma once
// What the player would see, as text or JSON: the active objects of the live tree with their world
// positions and what they show (sprites, images, texts, particles, sounds playing, animator states).
// Each component gives its own part once, as JSON (Component::DumpState), and the line's text is
// drawn from it; describers add parts for components that give none of their own.
//
// Text form, one object a line, two spaces per level:
//   Canvas (960,540)
//     Spin (0,-400) image=btn_spin text="SPIN" button
//
// JSON form: {"name", "position": [x,y,z], "parts": {...}, "children": [...]}.

#include <nlohmann/json.hpp>

#include <functional>
#include <string>

namespace engine {

class Component;
class GameObject;

class SceneDump {
public:
    // Adds what the component shows to a line (text, starting with a space) and to the object's
    // "parts" (json); returns false when the component is not of its kind. Asked only for components
    // whose DumpState answers false.
    using Describer = std::function<bool(const Component&, std::string& text, nlohmann::ordered_json& parts)>;
    // Describers stay for the process; returns an id for RemoveDescriber.
    static int AddDescriber(Describer describer);
    static void RemoveDescriber(int id);

    // Every root of the current engine, or one subtree.
    [[nodiscard]] static std::string Text();
    [[nodiscard]] static std::string Text(const GameObject* root);
    [[nodiscard]] static nlohmann::ordered_json Json();
    [[nodiscard]] static nlohmann::ordered_json Json(const GameObject* root);
};

} // namespace engine
