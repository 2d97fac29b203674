#pragma once
// The authoring-time setters of the stage scenes, the lobby and the title: they hold the scene's
// language-dependent images, texts, buttons and objects for the scene tools, and remove themselves as
// soon as their object comes up, so they do nothing while the game runs.

#include "engine/object/Component.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <string>
#include <vector>

namespace engine {
class ComponentRegistry;
}

namespace Tarvo::Lib {

class CompSetterBase : public engine::Component {
public:
    std::vector<engine::Ref<engine::Image>> images;
    std::vector<engine::Ref<engine::Text>> texts;
    std::vector<engine::Ref<engine::Button>> buttons;
    std::vector<engine::Ref<engine::GameObject>> objects;

protected:
    void Awake() override;
    static std::string Lower(std::string code);
};

class CompSetter : public CompSetterBase {
public:
    std::string language = "en";
    void Init() { language = Lower(language); }
};

class CompSetter_lobby : public CompSetterBase {
public:
    std::string language = "en";
    void Init() { language = Lower(language); }
};

class CompSetter_title : public CompSetterBase {
public:
    std::string package = "en";
    // Takes the store's package code first.
    void Init();
};

// Each registers its setter for scene descriptions (part of RegisterCoreComponents).
void RegisterCompSetter(engine::ComponentRegistry& r);
void RegisterCompSetter_lobby(engine::ComponentRegistry& r);
void RegisterCompSetter_title(engine::ComponentRegistry& r);

} // namespace Tarvo::Lib
