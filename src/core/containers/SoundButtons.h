#pragma once
// The buttons that play one sound clip. `buttons` is the stored form; handles, so a destroyed button
// reads as empty instead of dangling.

#include <cstdint>
#include <optional>
#include <vector>

#include "core/containers/LibException.h"
#include "engine/object/Ref.h"
#include "engine/ui/Button.h"

namespace Tarvo::Lib {

class SoundButtons {
public:
    std::optional<std::vector<engine::Ref<engine::Button>>> buttons;

    SoundButtons() = default;
    explicit SoundButtons(std::int32_t size) { buttons.emplace(static_cast<std::size_t>(size < 0 ? 0 : size)); }

    // An index outside the array (or any index without one) throws IndexOutOfRangeException.
    [[nodiscard]] const engine::Ref<engine::Button>& Item(std::int32_t index) const { return (*buttons)[Check(index)]; }
    void SetItem(std::int32_t index, engine::Ref<engine::Button> button) { (*buttons)[Check(index)] = button; }
    [[nodiscard]] std::int32_t Count() const { return buttons ? static_cast<std::int32_t>(buttons->size()) : 0; }
    [[nodiscard]] std::int32_t Length() const { return Count(); }

    template <class S, class V>
    static void Fields(S& s, V& v) {
        v("buttons", s.buttons);
    }

private:
    // Out of line: inlined, the compiler warns about the element it can see the check refuse.
    [[nodiscard, gnu::noinline]] std::size_t Check(std::int32_t index) const {
        if (index < 0 || index >= Count()) throw IndexOutOfRangeException();
        return static_cast<std::size_t>(index);
    }
};

} // namespace Tarvo::Lib
