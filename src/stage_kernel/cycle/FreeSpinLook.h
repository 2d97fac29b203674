#pragma once
// How the spin cycle shows the change between normal spins and free spins on the scene's objects (any of
// which a stage may lack), and keeps a run that starts, grows or ends on the device.

#include <string>
#include <vector>

#include "core/store/GlobalData.h"
#include "core/store/KeepOnDevice.h"
#include "engine/animation/Animator.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/ui/Text.h"

namespace Tarvo::StageKernel::FreeSpinLook {

inline void ShowAll(const std::vector<engine::Ref<engine::GameObject>>& objects, bool show) {
    for (const auto& o : objects)
        if (engine::GameObject* go = o.get()) go->SetActive(show);
}

inline void PlayAll(const std::vector<engine::Ref<engine::Animator>>& animators, const char* state) {
    for (const auto& a : animators)
        if (engine::Animator* ani = a.get()) ani->Play(state);
}

inline void SetText(const engine::Ref<engine::Text>& text, const std::string& value) {
    if (engine::Text* t = text.get()) t->SetText(value);
}

// A run that starts, grows or ends goes to the device at once, in one save with the player's coins of that
// moment: a process that dies during the run comes back into it, one that dies after it does not play
// it again, and nothing is paid twice.
inline void SaveRunChange(Lib::GlobalData* gd) { Lib::KeepOnDevice(gd, Lib::KeepWhat::StageAndPlayer); }

} // namespace Tarvo::StageKernel::FreeSpinLook
