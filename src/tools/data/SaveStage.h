#pragma once
// Prepares a work scene to be saved: shows and hides listed objects, blanks listed texts and makes
// listed pictures transparent, keeping their colour.

#include <vector>

#include "engine/object/Component.h"
#include "engine/object/Ref.h"

namespace engine {
class GameObject;
class Image;
class SpriteRenderer;
class Text;
class TextMesh;
} // namespace engine

namespace Tarvo::Tool {

class SaveStage : public engine::Component {
public:
    std::vector<engine::Ref<engine::GameObject>> enableObject, disableObject;
    std::vector<engine::Ref<engine::Text>> emptyText;
    std::vector<engine::Ref<engine::TextMesh>> emptyTextMesh;
    std::vector<engine::Ref<engine::Image>> transparentImg;
    std::vector<engine::Ref<engine::SpriteRenderer>> transparentSprite;

    void Save();
};

} // namespace Tarvo::Tool
