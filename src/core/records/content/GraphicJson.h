#pragma once
// One graphic element of an engine-v1 stage's view document: what it is, where it stands, how large it
// is, and on which layer. The least of the view records, as the graphic builders read it; the stage
// engine's view records build on it.

#include <string>

namespace Tarvo::StageScene {

// 0 an image, 1 an empty panel, 2 an instance of a stored object template.
enum class EnumGraphicType : int { Image = 0, Panel = 1, Prefab = 2 };

struct GraphicJson {
    std::string name;
    EnumGraphicType type = EnumGraphicType::Image;
    float x = 0;
    float y = 0;
    float width = 0;
    float height = 0;
    int layer = 0;

    template <class S, class V>
    static void Fields(S& s, V& v) {
        v("name", s.name), v("type", s.type), v("x", s.x), v("y", s.y), v("width", s.width), v("height", s.height),
            v("layer", s.layer);
    }
    friend bool operator==(const GraphicJson&, const GraphicJson&) = default;
};

} // namespace Tarvo::StageScene
