#pragma once
// The three kinds of cell highlight an Effect adds to its object when it wakes: a back panel and its
// shadow that swell and drift once per start, two particle emitters that run round a rectangle until
// stopped, and an object with its own animation that is only shown and hidden.

#include <functional>
#include <vector>

#include "engine/object/Routine.h"
#include "stage_v2/reels/highlight/Effect.h"

namespace Tarvo::StageScene_v2::Play {

class Effect_Panel : public engine::Component, public IEffect {
public:
    engine::Ref<engine::SpriteRenderer> backPanel, shadow, backPanelFS;
    bool _isFS = false;
    engine::RoutineHandle panelHighlightCor;
    engine::Vector3 panelTargetPosition{};
    float width = 0, height = 0;
    int swells = 0; // panel passes started, for the stage's tools and tests

    // Needs a parent: the drift follows the parent's place across the reels.
    void Init(engine::Transform* parent, engine::Vector3 position) override;
    void StartHighlight() override;
    void StopHighlight() override;
    [[nodiscard]] float Width() const override { return width; }
    void Width(float w) override { width = w; }
    [[nodiscard]] float Height() const override { return height; }
    void Height(float h) override { height = h; }
    [[nodiscard]] engine::Transform* trans() override;
    [[nodiscard]] engine::Transform* GetHighlightPanel() { return trans(); }

private:
    engine::Routine PanelHighlight();
    engine::SpriteRenderer* MakePart(const char* name, const std::string& sprite, int order);
    bool started_ = false;
};

class Effect_Particle : public engine::Component, public IEffect {
public:
    engine::Ref<engine::ParticleSystem> particle1, particle2;
    engine::RoutineHandle effect1Cor, effect2Cor;
    bool isPlaying = false;
    float width = 0, height = 0;

    void Init(engine::Transform* parent, engine::Vector3 position) override;
    void StartHighlight() override;
    void StopHighlight() override;
    [[nodiscard]] float Width() const override { return width; }
    void Width(float w) override { width = w; }
    [[nodiscard]] float Height() const override { return height; }
    void Height(float h) override { height = h; }
    [[nodiscard]] engine::Transform* trans() override { return transform(); }

private:
    // One emitter's loop: first leg vertical (up, or down with `sign` -1), then horizontal.
    engine::Routine Path(engine::Ref<engine::ParticleSystem> emitter, float sign);
    // One leg: `rate` of the leg per second, ending on the frame that reaches its end.
    static engine::Routine Leg(engine::Ref<engine::ParticleSystem> emitter, engine::Vector3 from, engine::Vector3 to,
                               float rate);
    engine::ParticleSystem* MakeEmitter(engine::Vector3 at);
};

class Effect_Prefab : public engine::Component, public IEffect {
public:
    using OnTimeEnd = std::function<void()>;
    std::vector<OnTimeEnd> OnPlayFinish;
    engine::Ref<engine::Animator> thisAnimation;
    float endTime = 0;
    std::string clipName;
    float width = 0, height = 0;

    void Init(engine::Transform*, engine::Vector3) override {}
    void StartHighlight() override;
    void StartHighlight(bool) {}
    void StopHighlight() override;
    void CheckEndTime();
    [[nodiscard]] float Width() const override { return width; }
    void Width(float w) override { width = w; }
    [[nodiscard]] float Height() const override { return height; }
    void Height(float h) override { height = h; }
    [[nodiscard]] engine::Transform* trans() override { return transform(); }

protected:
    void Awake() override;
};

} // namespace Tarvo::StageScene_v2::Play
