#pragma once
// The pictures of one loading tip. `sprites` is the stored form; a tip made without a size has none.

#include <cstdint>
#include <optional>
#include <vector>

#include "core/containers/LibException.h"
#include "engine/render/Sprite.h"

namespace Tarvo::Lib {

class TipSprite {
public:
    std::optional<std::vector<engine::Sprite>> sprites;

    TipSprite() = default;
    explicit TipSprite(std::int32_t size) { sprites.emplace(static_cast<std::size_t>(size < 0 ? 0 : size)); }

    // An index outside the array (or any index without one) throws IndexOutOfRangeException.
    [[nodiscard]] const engine::Sprite& Item(std::int32_t index) const { return (*sprites)[Check(index)]; }
    void SetItem(std::int32_t index, const engine::Sprite& sprite) { (*sprites)[Check(index)] = sprite; }
    [[nodiscard]] std::int32_t Count() const { return sprites ? static_cast<std::int32_t>(sprites->size()) : 0; }
    [[nodiscard]] std::int32_t Length() const { return Count(); }

    template <class S, class V>
    static void Fields(S& s, V& v) {
        v("sprites", s.sprites);
    }

    friend bool operator==(const TipSprite&, const TipSprite&) = default;

private:
    // Out of line: inlined, the compiler warns about the element it can see the check refuse.
    [[nodiscard, gnu::noinline]] std::size_t Check(std::int32_t index) const {
        if (index < 0 || index >= Count()) throw IndexOutOfRangeException();
        return static_cast<std::size_t>(index);
    }
};

} // namespace Tarvo::Lib
