/*
 * Checks two effect components against the engine clock: one that speeds up the live particles of
 * a ParticleSystem, and one that switches a row of animated pieces on in turn. Both fixtures
 * configure the component on an inactive object and then activate it, so the start-up code sees
 * the final settings. The tests then step frames or run fractions of a second and compare particle
 * speeds or the pieces' active flags with the expected timing. A last test looks at a generated
 * plane mesh and needs no running time.
 */
#include "shared_ui/SharedUiFixture.h"

#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/render/ParticleSystem.h"
#include "shared_ui/widgets/ParticleAccel.h"
#include "shared_ui/widgets/backani.h"

namespace Tarvo::Lib {
namespace {

class ParticleAccelTest : public testing::SharedUiFixture {
protected:
    // The settings make the speeds predictable: at 60 particles a second the limit of three is
    // soon reached, and a lifetime of 5 s outlasts the tests, so no particle is replaced while its
    // speed is followed.
    ParticleAccelTest() {
        auto* go = engine::GameObject::Create("Sparkle");
        go->SetActive(false);
        fx = go->AddComponent<engine::ParticleSystem>();
        fx->main().maxParticles = 3;
        fx->main().duration = 1;
        fx->main().loop = false;
        fx->main().startLifetime = 5;
        fx->main().startSpeed = 2;
        fx->emission().rateOverTime = 60;
        accel = go->AddComponent<ParticleAccel>();
        go->SetActive(true);
    }
    // Returns -1 for an index without a live particle. Real speeds start at 2 and grow, so the two
    // cannot be confused.
    [[nodiscard]] float Speed(std::size_t i) {
        std::vector<engine::ParticleSystem::Particle> buffer(3);
        const int n = fx->GetParticles(buffer);
        return static_cast<int>(i) < n ? buffer[i].velocity.y : -1;
    }
    engine::ParticleSystem* fx = nullptr;
    ParticleAccel* accel = nullptr;
};

TEST_F(ParticleAccelTest, RestartsOneFrameAfterItIsSwitchedOn) {
    EXPECT_EQ(accel->particles.size(), 3u);
    EXPECT_FLOAT_EQ(accel->duration, 1);
    // Coming up stops the effect and turns its emission off; the next frame turns both on again.
    EXPECT_FALSE(fx->isPlaying());
    EXPECT_FALSE(fx->emission().enabled);
    e.Step();
    EXPECT_TRUE(fx->isPlaying());
    EXPECT_TRUE(fx->emission().enabled);
    accel->gameObject()->SetActive(false);
    EXPECT_FALSE(fx->isPlaying());
    EXPECT_EQ(fx->particleCount(), 0);
}

TEST_F(ParticleAccelTest, LiveParticlesSpeedUpByTheRatioEachFrameUntilTheDuration) {
    e.RunFrames(10); // the buffer of three is full
    ASSERT_EQ(fx->particleCount(), 3);
    const float before = Speed(0);
    e.Step();
    EXPECT_NEAR(Speed(0), before * 1.1f, 1e-4f);
    e.Step();
    EXPECT_NEAR(Speed(0), before * 1.1f * 1.1f, 1e-4f) << "it compounds";
    e.RunFor(1); // past the effect's duration
    // Acceleration ends with the effect's duration of 1 s, but the particles live on at the speed
    // reached. Five more frames would raise it by a factor of about 1.6 if it still compounded.
    const float held = Speed(0);
    e.RunFrames(5);
    EXPECT_FLOAT_EQ(Speed(0), held);
}

class BackaniTest : public testing::SharedUiFixture {
protected:
    // Each piece is switched off before it enters the list, so Shown starts from 000 and a 1 means
    // that the component turned the piece on.
    BackaniTest() {
        auto parsed = engine::AnimatorController::Parse(
            R"({"name": "House", "defaultState": "run", "states": [{"name": "run", "length": 1}]})", "house");
        auto* go = engine::GameObject::Create("Back");
        go->SetActive(false);
        back = go->AddComponent<backani>();
        for (int i = 0; i < 3; ++i) {
            auto* piece = engine::GameObject::Create("house" + std::to_string(i), go);
            auto* a = piece->AddComponent<engine::Animator>();
            a->SetController(parsed.controller);
            piece->SetActive(false);
            back->objects.emplace_back(a);
        }
        light = engine::GameObject::Create("light", go);
        light->SetActive(false);
        back->lightback = light;
        go->SetActive(true);
        e.Step(); // it has run once: current is 0
    }
    // One digit per piece in list order, 1 for on, so a whole state can be compared at once.
    [[nodiscard]] std::string Shown() const {
        std::string s;
        for (const auto& o : back->objects) s += o->gameObject()->activeSelf() ? '1' : '0';
        return s;
    }
    backani* back = nullptr;
    engine::GameObject* light = nullptr;
};

TEST_F(BackaniTest, PiecesComeOnInTurnAndGoAfterTheirState) {
    back->StartHouseGen();
    EXPECT_EQ(Shown(), "100");
    // Pieces start 0.35 s apart, so the checks fall just after 0.35, 0.70 and 1.05 s. At the last
    // one the first piece has ended and restarted, which leaves current at 1, the piece due next.
    e.RunFor(0.36);
    EXPECT_EQ(Shown(), "110");
    e.RunFor(0.35);
    EXPECT_EQ(Shown(), "111");
    e.RunFor(0.35); // the first went off at 1 s and comes on again
    EXPECT_EQ(Shown(), "111");
    EXPECT_EQ(back->current, 1);
}

TEST_F(BackaniTest, SpeedUpRunsFasterAndLightsTheBack) {
    back->SpeedUp();
    EXPECT_TRUE(light->activeSelf());
    for (const auto& o : back->objects) EXPECT_FLOAT_EQ(o->speed, 2);
    back->StartHouseGen();
    e.RunFor(0.2); // the next piece after 0.35 / 2 s
    EXPECT_EQ(Shown(), "110");
    // At 0.51 s the third piece has been on since 0.35 s and the first has ended at 0.5 s. Its
    // restart is due at 0.525 s, hence 011.
    e.RunFor(0.31); // each piece lasts 1 / 2 s
    EXPECT_EQ(Shown(), "011");
    back->SpeedDown();
    EXPECT_TRUE(light->activeSelf()) << "the light stays on";
    for (const auto& o : back->objects) EXPECT_FLOAT_EQ(o->speed, 1);
    EXPECT_FLOAT_EQ(back->anispeed, 1);
}

TEST_F(BackaniTest, ThePlaneMeshHasItsFourCornersAndTwoTriangles) {
    const PlaneMesh m = backani::CreatePlaneMesh();
    EXPECT_FLOAT_EQ(m.vertices[2].x, -2);
    EXPECT_FLOAT_EQ(m.vertices[2].y, 2);
    EXPECT_FLOAT_EQ(m.uv[1].y, 0);
    EXPECT_EQ(m.triangles.size(), 6u);
    // An index of 4 or more would point past the four corners.
    for (int t : m.triangles) EXPECT_LT(t, 4);
}

} // namespace
} // namespace Tarvo::Lib
