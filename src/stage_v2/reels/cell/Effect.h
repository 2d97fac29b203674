#pragma once
// The highlight of one reel row: the frame and back panel lit around a winning cell. The reels size,
// place, start and stop it; what a lit row shows beyond its flags and back panel belongs to the cell
// highlight effects, which build on this component.

#include "engine/base/Math.h"
#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "engine/object/Transform.h"

namespace Tarvo::StageScene_v2::Play {

// The kind of highlight, set in the scene.
enum class EnumEffectType : int { Particle = 0, Particle1 = 1, Panel = 2, Prefab = 3 };

class Effect : public engine::Component {
public:
    engine::Ref<engine::GameObject> backPanel; // shown behind symbols that ask for a panel
    float width = 0, height = 0;
    bool isHighlight = false;
    // Read by the reel-wide highlights of the anticipation, which size only the particle and panel kinds.
    EnumEffectType type = EnumEffectType::Particle;

    virtual void Width(float w) { width = w; }
    virtual void Height(float h) { height = h; }
    // Places the highlight under the parent at the local position.
    virtual void Init(engine::Transform* parent, engine::Vector3 localPosition);
    virtual void StartHighlight();
    virtual void StopHighlight();
    void ShowBackPanel(bool show);
};

} // namespace Tarvo::StageScene_v2::Play
