#pragma once
// One text element of an engine-v1 stage's view document: where it stands, how large it is, and its font.

#include <string>

namespace Tarvo::StageScene {

struct TextJson {
    std::string name;
    float x = 0;
    float y = 0;
    float width = 0;
    float height = 0;
    std::string font;
    int fontSize = 0;

    template <class S, class V>
    static void Fields(S& s, V& v) {
        v("name", s.name), v("x", s.x), v("y", s.y), v("width", s.width), v("height", s.height), v("font", s.font),
            v("fontSize", s.fontSize);
    }
    friend bool operator==(const TextJson&, const TextJson&) = default;
};

} // namespace Tarvo::StageScene
