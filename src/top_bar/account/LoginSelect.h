#pragma once
// After a Facebook login that found a record of that account on the server, the player chooses which data
// to keep: the record on this device or the server's. The choice holds the game while it is shown and is
// left only by its buttons, never with the back key.

#include "core/store/IPopup.h"
#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "engine/object/Routine.h"

namespace engine {
class Animator;
class ComponentRegistry;
class GameObject;
class Image;
class Text;
} // namespace engine

namespace Tarvo::Lib {

class User;

class LoginSelect : public engine::Component, public IPopup {
public:
    engine::Ref<engine::GameObject> darkBack;
    engine::Ref<engine::Text> level_cur, coin_cur, boost_cur, chip_cur;
    engine::Ref<engine::Image> expGauge_cur;
    engine::Ref<engine::Text> level_fb, coin_fb, boost_fb, chip_fb;
    engine::Ref<engine::Image> expGauge_fb;
    engine::Ref<engine::Animator> popupAni;

    void Init();
    void ClickApply(int index);
    void ClickClose();
    void ClosePopup() override {}
    void DisablePopup() override;

protected:
    void Awake() override;
    void Start() override;

private:
    friend void RegisterLoginSelect(engine::ComponentRegistry& registry);
    void Fill(const User& u, engine::Text* level, engine::Image* gauge, engine::Text* coin, engine::Text* boost,
              engine::Text* chip);
    engine::Routine Closing();
    bool closing_ = false;
};

void RegisterLoginSelect(engine::ComponentRegistry& registry);

} // namespace Tarvo::Lib
