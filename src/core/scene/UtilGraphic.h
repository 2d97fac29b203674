#pragma once
// Builders of a stage's look from its view document (engine v1): one scene object per graphic or text
// element, with its pictures and templates from an asset bundle folder. A graphic element is an image
// ("<path>/<name>.png"), an empty transparent panel, or an instance of the bundle's template "<path>/<name>"
// scaled to the element's size. Nothing in the game builds a stage this way yet.
//
// The UI forms make UI elements (rect transforms) placed at (x, y) from the parent's centre and sized by
// the element; the sprite form makes sprite renderers, sized through the screen's pixels-to-units ratio.
// An element's `layer` becomes its object's layer. A missing picture or template is logged and leaves
// the object without it.

#include "core/records/content/GraphicJson.h"
#include "core/records/content/TextJson.h"

#include <string>

namespace engine {
class GameObject;
} // namespace engine

namespace Tarvo::Lib {

class UtilGraphic {
public:
    UtilGraphic() = delete;

    // The text a text element shows until the stage writes its own.
    static constexpr const char* kPlaceholder = "$1234";

    // A UI element under `parent` for the graphic; its pictures and templates under `path`.
    static engine::GameObject* InitGraphic(engine::GameObject* parent, const StageScene::GraphicJson& graphic,
                                           const std::string& path);
    // An empty, transparent UI panel placed and sized by the graphic.
    static engine::GameObject* InitPanel(engine::GameObject* parent, const StageScene::GraphicJson& graphic);
    // A centred UI text with the element's font and size, showing kPlaceholder.
    static engine::GameObject* InitText(engine::GameObject* parent, const StageScene::TextJson& text,
                                        const std::string& path);
    // The same graphic on sprite renderers, drawn on the sorting layer and order given; `ratioinv` turns
    // the element's pixels into world units.
    static engine::GameObject* InitGraphic(engine::GameObject* parent, const StageScene::GraphicJson& graphic,
                                           const std::string& path, const std::string& sortingLayer, int sortingOrder,
                                           float ratioinv);
};

} // namespace Tarvo::Lib
