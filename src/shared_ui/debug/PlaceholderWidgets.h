#pragma once
// Placeholders that scenes carry: BuildButton and Text3DControl keep their settings and do nothing;
// Test says when it runs and each time it is switched on.

#include <string>
#include <vector>

#include "engine/object/Component.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"

namespace Tarvo::Lib {

class BuildButton : public engine::Component {
public:
    BuildButton() = default;

    engine::Ref<engine::GameObject> buyPopup;
    bool isAab = true;
    int lastVer = 0;
    engine::Ref<engine::Image> verImage;
    std::vector<engine::Sprite> textures;
    int textureIdx = 0;

    void Init() {}
};

class Text3DControl : public engine::Component {
public:
    Text3DControl() = default;

    engine::Ref<engine::Component> target; // the mesh renderer of a 3D text
    std::string sortingLayer;
    int sortingOrder = 0;
};

class Test : public engine::Component {
public:
    Test() = default;

protected:
    void Start() override;
    void OnEnable() override;
};

} // namespace Tarvo::Lib
