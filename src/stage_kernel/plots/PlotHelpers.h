#pragma once
// Small reads a stand-alone plot makes everywhere: a table entry that may be missing, a saved text as a
// JSON object, whether a popup holds the game, an animator's current length, a runner's local x, and
// showing or hiding what a reference points at.

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "core/json/JsonFields.h"
#include "core/json/UtilJson.h"
#include "core/store/GlobalData.h"
#include "engine/animation/Animator.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"

namespace Tarvo::StageKernel {

// The entry `i`, or `fallback` where the table has none.
template <class T>
[[nodiscard]] T At(const std::vector<T>& v, int i, T fallback = T{}) {
    return i >= 0 && static_cast<std::size_t>(i) < v.size() ? v[static_cast<std::size_t>(i)] : fallback;
}

template <class T>
[[nodiscard]] bool Has(const std::vector<T>& v, int i) {
    return i >= 0 && static_cast<std::size_t>(i) < v.size();
}

// The text as a JSON object; none for an empty, unreadable or other text.
[[nodiscard]] inline std::optional<nlohmann::ordered_json> ObjectOf(const std::string& text) {
    if (text.empty()) return std::nullopt;
    auto parsed = Lib::JsonFields::ParseText(text);
    if (parsed && parsed->is_object()) return std::move(*parsed);
    return std::nullopt;
}

// The plot's tuning text as a JSON object; none, with a warning naming `what`, when it does not read.
[[nodiscard]] inline std::optional<nlohmann::ordered_json> TuningOf(const std::string& text, const std::string& what) {
    std::optional<nlohmann::ordered_json> doc = ObjectOf(text);
    if (!doc) Lib::JsonFields::Warn(what + ": not a JSON object (left out)");
    return doc;
}

// A key the tuning must hold: a missing one keeps the field as it was, and says so.
template <class T>
void ReadRequired(const nlohmann::ordered_json& doc, const char* key, T& field, const std::string& what) {
    if (Lib::UtilJson::ReadKey(doc, key, field, what) == Lib::JsonKeyRead::Missing)
        Lib::JsonFields::Warn(what + "." + key + ": missing (kept as it was)");
}

[[nodiscard]] inline bool PopupOpen(const Lib::GlobalData* gd) {
    return gd && HasFlag(gd->topState, Lib::EnumTopState::Es_Popup);
}

[[nodiscard]] inline float StateLength(const engine::Ref<engine::Animator>& a) {
    return a ? a->GetCurrentAnimatorStateInfo(0).length : 0;
}

[[nodiscard]] inline float LocalX(const engine::Ref<engine::Animator>& a) {
    return a ? a->transform()->localPosition().x : 0;
}

inline void SetLocalX(const engine::Ref<engine::Animator>& a, float x) {
    if (!a) return;
    engine::Vector3 p = a->transform()->localPosition();
    p.x = x;
    a->transform()->SetLocalPosition(p);
}

template <class C>
void ShowOf(const engine::Ref<C>& c, bool on) {
    if (C* p = c.get(); p && p->gameObject()) p->gameObject()->SetActive(on);
}
inline void ShowOf(const engine::Ref<engine::GameObject>& g, bool on) {
    if (engine::GameObject* p = g.get()) p->SetActive(on);
}

} // namespace Tarvo::StageKernel
