/*
 * Steps a world by fixed times and checks the whole life of a particle effect: starting, bursts
 * and steady emission, flight, ageing, stopping and drawing. New particles appear at the end of a
 * step, so they neither move nor age until the next one. Play only arms the effect, and a step is
 * needed before there is anything to count. An effect can stop emitting while its particles live
 * on, which is why the tests ask about emitting, playing and being alive separately. The drawing
 * tests read the vertices that a camera's render queue receives.
 */
#include "engine/render/particle_effect.h"

#include "engine/core/random.h"
#include "engine/render/camera.h"
#include "engine/render/render_system.h"
#include "render_fixture.h"

using namespace engine;

namespace {

class ParticleEffectTest : public render_test::RenderTest {
 protected:
  ParticleEffect* fx = nullptr;
  void SetUp() override {
    // Adding a component outside a batch enables it at once, and playOnAwake would start it with
    // default settings. The batch delays that until EndBatch, after the fields are set.
    world.BeginBatch();
    fx = Make<ParticleEffect>("Fx", {0, 1, 0});
    fx->playOnAwake = false;
    fx->burstCount = 10;
    fx->startLifetime = 0.5f;
    fx->duration = 0.2f;
    world.EndBatch();
  }
  void Steps(int n, float dt = 0.05f) {
    for (int i = 0; i < n; ++i) world.Step(dt);
  }
};

TEST_F(ParticleEffectTest, PlayOnAwakeStartsWhenEnabled) {
  auto* auto_ = Make<ParticleEffect>("Auto");
  EXPECT_TRUE(auto_->isPlaying());
  EXPECT_FALSE(fx->isPlaying());
  world.Step(0.05f);
  EXPECT_EQ(auto_->particleCount(), auto_->burstCount);
}

TEST_F(ParticleEffectTest, BurstLivesItsLifetimeAndANonLoopingEffectEnds) {
  fx->Play();
  EXPECT_TRUE(fx->isPlaying());
  Steps(1);
  EXPECT_EQ(fx->particleCount(), 10);
  // Six steps in all pass the 0.2 s duration, but the burst from the end of the first step is only
  // 0.25 s old.
  Steps(5);  // 0.3 s: the cycle is over, particles still alive
  EXPECT_FALSE(fx->isEmitting());
  EXPECT_TRUE(fx->isPlaying());
  EXPECT_EQ(fx->particleCount(), 10);
  // The burst is now 0.55 s old, past its lifetime, and with its last particle gone the effect
  // stops by itself.
  Steps(6);  // past 0.5 s of life
  EXPECT_EQ(fx->particleCount(), 0);
  EXPECT_FALSE(fx->isPlaying());
  EXPECT_TRUE(fx->isStopped());
}

TEST_F(ParticleEffectTest, StopLetsParticlesFinishUnlessCleared) {
  fx->Play();
  Steps(1);
  fx->Stop();
  // After an explicit Stop the effect no longer counts as playing even with particles left, unlike
  // one that has reached the end of its duration.
  EXPECT_FALSE(fx->isPlaying());
  EXPECT_TRUE(fx->IsAlive());
  Steps(1);
  EXPECT_EQ(fx->particleCount(), 10);
  fx->Play();
  Steps(1);
  // Playing after a stop starts a new cycle, so a second burst of 10 joins the first, which is
  // only 0.1 s old.
  EXPECT_EQ(fx->particleCount(), 20);
  fx->Stop(true, ParticleStopBehavior::StopEmittingAndClear);
  EXPECT_EQ(fx->particleCount(), 0);
  EXPECT_TRUE(fx->isStopped());
}

TEST_F(ParticleEffectTest, PlayingAgainWhileEmittingDoesNotRestart) {
  fx->duration = 1;
  fx->Play();
  Steps(2);
  float t = fx->time();
  fx->Play();
  Steps(1);
  EXPECT_GT(fx->time(), t);
  // A restart would have set the time back and added a second burst, giving 20.
  EXPECT_EQ(fx->particleCount(), 10);
}

TEST_F(ParticleEffectTest, LoopingEffectBurstsEveryCycleAndRateEmitsBetween) {
  fx->loop = true;
  fx->duration = 0.25f;
  fx->burstCount = 2;
  fx->rateOverTime = 80;  // five a 1/16 s frame
  fx->startLifetime = 10;
  fx->Play();
  // Sixteenths of a second are exact in binary, so four of them add up to exactly 0.25 and the
  // cycle ends on a frame boundary.
  Steps(4, 0.0625f);  // one cycle done, the next burst is due
  EXPECT_EQ(fx->particleCount(), 2 + 20);
  Steps(1, 0.0625f);
  // The fifth frame brings the second burst of 2 and five more from the rate. The 10 s lifetime
  // keeps earlier particles in the count, 29 in total.
  EXPECT_EQ(fx->particleCount(), 2 + 20 + 2 + 5);
  EXPECT_TRUE(fx->isPlaying());
}

TEST_F(ParticleEffectTest, ChildrenFollowPlayAndStopWhenAsked) {
  GameObject* child = world.CreateGameObject("Child", &fx->transform());
  world.BeginBatch();
  auto* sub = child->AddComponent<ParticleEffect>();
  sub->playOnAwake = false;
  world.EndBatch();
  fx->Play(false);
  EXPECT_FALSE(sub->isPlaying());
  // The parent is already playing, yet the call must still reach the child.
  fx->Play();
  EXPECT_TRUE(sub->isPlaying());
  fx->Stop(false);
  EXPECT_TRUE(sub->isPlaying());
  fx->Stop();
  EXPECT_FALSE(sub->isPlaying());
}

TEST_F(ParticleEffectTest, ConeAndGravityShapeTheFlight) {
  fx->spreadAngle = 0;
  fx->speedVariation = 0;
  fx->startSpeed = 2;
  fx->transform().SetRotation(Quaternion::Euler(0, 90, 0));  // +Z turned to +X
  fx->Play();
  Steps(1);
  for (const Particle& p : fx->particles()) {
    EXPECT_NEAR(p.velocity.x, 2, 1e-4f);
    EXPECT_NEAR(p.velocity.y, 0, 1e-4f);
  }
  fx->gravityModifier = 1;
  Steps(1);
  // One step of gravity: -9.81 * 0.05 is about -0.49.
  for (const Particle& p : fx->particles()) EXPECT_NEAR(p.velocity.y, -9.81f * 0.05f, 1e-4f);
  fx->spreadAngle = 45;
  fx->Clear();
  // Only 0.1 s of the cycle has passed, so without this stop the effect would still be emitting
  // and Play would not start a new burst.
  fx->Stop();
  fx->Play();
  Steps(1);
  // The angle is measured from the effect's forward axis, now +X, so no direction may lean more
  // than 45 degrees from it.
  for (const Particle& p : fx->particles())
    EXPECT_GE(glm::dot(Vec3::Normalized(p.velocity), Vec3::Right), std::cos(45.0f * Mathf::Deg2Rad) - 0.01f);
}

TEST_F(ParticleEffectTest, OwnRandomNumbersLeaveTheGamesAlone) {
  Random::InitState(7);
  float expected = Random::Value();
  Random::InitState(7);
  fx->randomSeed = 3;
  fx->Play();
  Steps(1);
  // The first value after seeding with 7 is unchanged, so emitting drew nothing from the shared
  // generator.
  EXPECT_FLOAT_EQ(Random::Value(), expected);
}

TEST_F(ParticleEffectTest, SameSeedSameParticles) {
  world.BeginBatch();
  auto* a = Make<ParticleEffect>("A", {0, 1, 0});
  auto* b = Make<ParticleEffect>("B", {0, 1, 0});
  a->playOnAwake = b->playOnAwake = false;
  a->randomSeed = b->randomSeed = 42;  // taken when first enabled, at the end of the batch
  world.EndBatch();
  a->Play();
  b->Play();
  Steps(2);
  ASSERT_EQ(a->particleCount(), b->particleCount());
  for (int i = 0; i < a->particleCount(); ++i)
    render_test::ExpectVec(a->particles()[i].position, b->particles()[i].position, 0);
}

TEST_F(ParticleEffectTest, ParticlesAreDrawnAsBillboardsFadingOverTheirLife) {
  auto* cam = Make<Camera>("Cam", {0, 1, -10});
  fx->startColor = Color(1, 0, 0, 1);
  fx->endColor = Color(1, 0, 0, 0);
  fx->startSize = 0.2f;
  fx->endSize = 0.2f;
  fx->Play();
  Steps(2);
  RenderQueue q;
  RenderSystem::Of(world).BuildQueue(*cam, q);
  // Each of the 10 particles is a square of two triangles, six vertices.
  ASSERT_EQ(q.effects.size(), 10u * 6u);
  // After two steps the particles are 0.05 s old, a tenth of their life, so alpha has fallen from
  // 1 to 0.9.
  EXPECT_NEAR(q.effects[0].color.a, 1.0f - 0.05f / 0.5f, 1e-4f);
  EXPECT_NEAR(glm::length(q.effects[1].position - q.effects[0].position), 0.2f, 1e-4f);
  fx->gameObject().SetActive(false);
  EXPECT_EQ(fx->particleCount(), 0);
  // The same queue is passed again, so building must drop the old vertices and not append to them.
  RenderSystem::Of(world).BuildQueue(*cam, q);
  EXPECT_TRUE(q.effects.empty());
}

}  // namespace

namespace {

// Drag slows every particle by e^-drag per second, on top of gravity; without drag the speed is kept.
TEST_F(ParticleEffectTest, DragSlowsParticlesByItsFactorEachSecond) {
  fx->spreadAngle = 0;
  fx->speedVariation = 0;
  fx->startSpeed = 4;
  fx->drag = 2;
  fx->Play();
  Steps(1);  // emitted at the end of the step, not moved yet
  ASSERT_GT(fx->particleCount(), 0);
  for (const Particle& p : fx->particles()) EXPECT_FLOAT_EQ(p.velocity.z, 4);
  Steps(4);
  // Four steps are 0.2 s of drag, so the speed is 4 * e^-0.4, about 2.68. The effect faces +Z, so
  // gravity does not touch this component.
  for (const Particle& p : fx->particles()) EXPECT_NEAR(p.velocity.z, 4 * std::exp(-2 * 0.2f), 1e-4f);
}

// Each particle keeps its own size within the variation and its own start colour between the two colours; an
// effect using none of these draws the plain squares of its start values.
TEST_F(ParticleEffectTest, ParticlesDifferInSizeAndColourOnlyWhenAsked) {
  fx->startSize = fx->endSize = 0.2f;
  fx->startColor = fx->endColor = Color(1, 0, 0, 1);
  fx->burstCount = 40;
  fx->Play();
  // A step of zero length emits the burst without ageing it, so size and colour are read at their
  // start values.
  world.Step(0.0f);
  for (const Particle& p : fx->particles()) {
    EXPECT_FLOAT_EQ(fx->SizeAt(p), 0.2f);
    EXPECT_FLOAT_EQ(fx->ColorAt(p).g, 0.0f);
  }
  fx->Clear();
  fx->Stop();
  fx->sizeVariation = 0.5f;
  fx->SetStartColorB(Color(1, 1, 0, 1));
  fx->endColor = Color(1, 0, 0, 1);
  fx->Play();
  world.Step(0.0f);
  float smallest = 1, largest = 0, leastGreen = 1, mostGreen = 0;
  for (const Particle& p : fx->particles()) {
    smallest = std::min(smallest, fx->SizeAt(p));
    largest = std::max(largest, fx->SizeAt(p));
    leastGreen = std::min(leastGreen, fx->ColorAt(p).g);
    mostGreen = std::max(mostGreen, fx->ColorAt(p).g);
  }
  // A variation of 0.5 allows 0.2 * (1 ± 0.5), from 0.1 to 0.3.
  EXPECT_GE(smallest, 0.1f - 1e-5f);
  EXPECT_LE(largest, 0.3f + 1e-5f);
  EXPECT_GT(largest - smallest, 0.05f) << "sizes vary";
  EXPECT_GE(leastGreen, 0.0f);
  EXPECT_LE(mostGreen, 1.0f);
  EXPECT_GT(mostGreen - leastGreen, 0.3f) << "start colours vary between the two";
}

// A shaped particle is a rectangle `aspect` times as tall as it is wide, turned by its angle in the view plane,
// and its spin turns it over time.
TEST_F(ParticleEffectTest, ShapedParticlesAreTurnedRectanglesThatSpin) {
  auto* cam = Make<Camera>("Cam", {0, 1, -10});
  fx->burstCount = 1;
  fx->startSpeed = 0;
  fx->startSize = fx->endSize = 0.1f;
  fx->aspect = 3;
  fx->spinSpeed = 360;
  fx->Play();
  world.Step(0.0f);
  ASSERT_EQ(fx->particleCount(), 1);
  const float angle0 = fx->particles()[0].angle;
  const float spin = fx->particles()[0].spin;
  // spinSpeed is in degrees per second and a particle's spin in radians, so 360 allows up to one
  // full turn, 2π, in either direction.
  EXPECT_LE(std::fabs(spin), 2 * Mathf::PI + 1e-4f);
  RenderQueue q;
  RenderSystem::Of(world).BuildQueue(*cam, q);
  ASSERT_EQ(q.effects.size(), 6u);
  // corners a, b, c of the first triangle: a-b is the width, b-c the height
  EXPECT_NEAR(glm::length(q.effects[1].position - q.effects[0].position), 0.1f, 1e-4f);
  EXPECT_NEAR(glm::length(q.effects[2].position - q.effects[1].position), 0.3f, 1e-4f);
  const Vector3 across = Vec3::Normalized(q.effects[1].position - q.effects[0].position);
  // The unrotated camera has +X to its right, so the cosine of the particle's angle is the x part
  // of its width direction.
  EXPECT_NEAR(glm::dot(across, Vec3::Right), std::cos(angle0), 1e-3f) << "the width runs along the angle";
  Steps(1);
  EXPECT_NEAR(fx->particles()[0].angle, angle0 + spin * 0.05f, 1e-4f);
}

}  // namespace
