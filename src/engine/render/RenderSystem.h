#pragma once
// The drawing side of one engine: the sprite atlas, textures, shaders and the frame step of particle
// systems. An engine system: made the first time something asks for it (a sprite looked up by name,
// a particle system waking) and gone with its engine, after its objects.

#include "engine/object/Engine.h"
#include "engine/object/Ref.h"
#include "engine/render/Shader.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/render/Texture.h"

#include <vector>

namespace engine {

class ParticleSystem;

class RenderSystem : public EngineSystem {
public:
    explicit RenderSystem(Engine& engine);
    ~RenderSystem() override;
    RenderSystem(const RenderSystem&) = delete;
    RenderSystem& operator=(const RenderSystem&) = delete;

    // The engine's drawing state, made on first use.
    [[nodiscard]] static RenderSystem& Of(Engine& engine);
    [[nodiscard]] static RenderSystem& Current();

    [[nodiscard]] SpriteAtlas& sprites() { return sprites_; }
    [[nodiscard]] TextureTable& textures() { return textures_; }
    [[nodiscard]] ShaderTable& shaders() { return shaders_; }

    // Stepped at the presentation phase while its object lives.
    void Track(ParticleSystem* system);

private:
    void Step(float scaledDelta, float unscaledDelta);

    Engine& engine_;
    int hook_ = 0;
    SpriteAtlas sprites_;
    TextureTable textures_;
    ShaderTable shaders_;
    std::vector<Ref<ParticleSystem>> particles_;
};

} // namespace engine
