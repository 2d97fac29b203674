#pragma once
// The presentation layer's per-engine state: the sprite atlas, the clip table, the record of sounds,
// the listener volume, the named pools, the UI hit-tester and the frame step of particles and audio.
// It is an engine system: made the first time something asks for it (a particle system or a sound
// source waking, a canvas installing the hit-tester) and gone with its engine, after its objects.

#include "engine/audio/AudioClipTable.h"
#include "engine/audio/AudioLog.h"
#include "engine/object/Engine.h"
#include "engine/object/Ref.h"
#include "engine/render/SpriteAtlas.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine {

class AudioSource;
class GameObject;
class ParticleSystem;
class SpawnPool;
struct Vector2;

class Presentation : public EngineSystem {
public:
    explicit Presentation(Engine& engine);
    ~Presentation() override;
    Presentation(const Presentation&) = delete;
    Presentation& operator=(const Presentation&) = delete;

    // The engine's presentation state, made on first use.
    [[nodiscard]] static Presentation& Of(Engine& engine);
    [[nodiscard]] static Presentation& Current();
    // Without making one.
    [[nodiscard]] static Presentation* Find(Engine& engine);

    [[nodiscard]] SpriteAtlas& sprites() { return sprites_; }
    [[nodiscard]] AudioClipTable& clips() { return clips_; }
    [[nodiscard]] AudioLog& audioLog() { return audioLog_; }

    // The listener's master volume and pause, for every source of this engine.
    float listenerVolume = 1;
    bool listenerPaused = false;

    // Stepped at the presentation phase while their objects live.
    void Track(ParticleSystem* system);
    void Track(AudioSource* source);

    // Pools by name; the last one woken under a name wins.
    void AddPool(SpawnPool* pool);
    void RemovePool(const SpawnPool* pool);
    [[nodiscard]] SpawnPool* FindPool(std::string_view name) const;
    [[nodiscard]] std::vector<SpawnPool*> Pools() const;

    // Puts the UI hit-tester into the engine's input (once).
    void InstallRaycaster();

private:
    void Step(float scaledDelta, float unscaledDelta);

    Engine& engine_;
    int hook_ = 0;
    bool raycasterInstalled_ = false;
    SpriteAtlas sprites_;
    AudioClipTable clips_;
    AudioLog audioLog_;
    std::vector<Ref<ParticleSystem>> particles_;
    std::vector<Ref<AudioSource>> sources_;
    struct NamedPool {
        std::string name;
        Ref<SpawnPool> pool;
    };
    std::vector<NamedPool> pools_;
};

} // namespace engine
