#pragma once
// The bar's widgets as its sources set them: a widget the scene leaves out is skipped.

#include <string>
#include <utility>

#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace Tarvo::StageScene_v2::spinbar_widgets {

inline void SetText(const engine::Ref<engine::Text>& t, std::string s) {
    if (t) t->SetText(std::move(s));
}
inline void SetInteractable(const engine::Ref<engine::Button>& b, bool on) {
    if (b) b->SetInteractable(on);
}
inline void Show(const engine::Ref<engine::Button>& b, bool on) {
    if (b) b->gameObject()->SetActive(on);
}

} // namespace Tarvo::StageScene_v2::spinbar_widgets
