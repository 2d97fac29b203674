#pragma once
// One opacity for every sprite and skinned sprite mesh below an object (inactive ones included): each
// frame the group applies `_alpha`, which the scene or an animation drives; FadeOut takes it to nothing
// and switches the object off.

#include <vector>

#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "engine/object/Routine.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/SpriteSkin.h"

namespace Tarvo::Lib {

class SpriteGroup : public engine::Component {
public:
    SpriteGroup() = default;

    float _alpha = 1;
    std::vector<engine::Ref<engine::SpriteRenderer>> renderers;
    std::vector<engine::Ref<engine::SpriteSkin>> sprMeshes;
    int sprCount = 0, meshCount = 0;

    [[nodiscard]] float Alpha() const { return _alpha; }
    // Applies the value without storing it: the next frame applies `_alpha` again.
    void SetAlpha(float value) { Apply(value); }

    void ChangeAlphaStart();
    void ChangeAlphaStop();
    void FadeOut(float duration);

protected:
    void Awake() override;
    void Update() override { Apply(_alpha); }

private:
    void Apply(float value);
    engine::Routine ChangeAlpha();
    engine::Routine FadeOutRoutine(float duration);
};

} // namespace Tarvo::Lib
