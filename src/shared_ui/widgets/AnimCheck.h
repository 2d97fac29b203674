#pragma once
// Watches an animation that its clip's events open (StartAni) and close (EndAni): one that has not closed
// half a second after its state's length is reported by name and forgotten; nothing else waits for it.

#include <string>

#include "engine/animation/Animator.h"
#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "engine/object/Routine.h"

namespace Tarvo::Lib {

class AnimCheck : public engine::Component {
public:
    AnimCheck() = default;

    bool isplay = false;
    std::string statename;
    engine::Ref<engine::Animator> anim; // the animator on the same object

    void StartAni(std::string name);
    void EndAni(std::string name);

protected:
    void Awake() override { anim = GetComponent<engine::Animator>(); }
    void OnDisable() override;

private:
    engine::Routine Check();
};

} // namespace Tarvo::Lib
