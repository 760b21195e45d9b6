/*
 * Checks how shadow settings become shadow map sizes, how the quality level and render scale are
 * range checked, and how a light reaches the LightSetup of a render queue. QualitySettings is
 * shared by the whole process, so the tests that change it reset it at both ends. The LightTest
 * cases start from one camera, one light and one box, and read results through LightNow.
 */
#include "engine/render/light.h"

#include <cmath>

#include "engine/core/errors.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_system.h"
#include "render_fixture.h"

using namespace engine;

namespace {

TEST(ShadowMapSize, EachResolutionDoublesTheSide) {
  const std::pair<LightShadowResolution, int> cases[] = {{LightShadowResolution::Low, 512},
                                                         {LightShadowResolution::Medium, 1024},
                                                         {LightShadowResolution::High, 2048},
                                                         {LightShadowResolution::VeryHigh, 4096}};
  for (auto [resolution, size] : cases) EXPECT_EQ(ShadowMapSize(resolution), size);
}

TEST(QualitySettings, LevelDecidesTheResolutionOfLightsThatAskForIt) {
  QualitySettings::Reset();
  const int expected[] = {512, 1024, 2048, 4096};
  for (int level = 0; level < 4; ++level) {
    QualitySettings::SetQualityLevel(level);
    EXPECT_EQ(ShadowMapSize(LightShadowResolution::FromQualitySettings), expected[level]);
  }
  // Levels run from 0 to 3, so 4 and -1 are the nearest values outside. The loop ended on level 3,
  // and reading 3 afterwards shows that a refused level changes nothing.
  EXPECT_THROW(QualitySettings::SetQualityLevel(4), ArgumentOutOfRangeException);
  EXPECT_THROW(QualitySettings::SetQualityLevel(-1), ArgumentOutOfRangeException);
  EXPECT_EQ(QualitySettings::GetQualityLevel(), 3);
  EXPECT_EQ(QualitySettings::names().size(), 4u);
  QualitySettings::Reset();
}

TEST(QualitySettings, RenderScaleTakesFractionsFromAQuarterToOneAndKeepsItsValueOtherwise) {
  QualitySettings::Reset();
  EXPECT_EQ(QualitySettings::renderScale(), QualitySettings::kDefaultRenderScale);
  for (float scale : {0.25f, 0.5f, 0.75f, 1.0f}) {
    QualitySettings::SetRenderScale(scale);
    EXPECT_EQ(QualitySettings::renderScale(), scale);
  }
  // The range is closed, so 0.2499 and 1.0001 fall just outside it. NaN needs its own case: every
  // ordered comparison with it is false, so a test like `scale < min || scale > max` would let it
  // through.
  QualitySettings::SetRenderScale(0.6f);
  for (float bad : {0.0f, 0.2499f, 1.0001f, -1.0f, std::nanf(""), INFINITY}) {
    EXPECT_THROW(QualitySettings::SetRenderScale(bad), ArgumentOutOfRangeException) << bad;
    EXPECT_EQ(QualitySettings::renderScale(), 0.6f);
  }
  QualitySettings::Reset();
  EXPECT_EQ(QualitySettings::renderScale(), QualitySettings::kDefaultRenderScale);
}

class LightTest : public render_test::RenderTest {
 protected:
  Light* light = nullptr;
  Camera* cam = nullptr;
  void SetUp() override {
    cam = Make<Camera>("Cam", {0, 2, -10});
    light = Make<Light>("Sun");
    // A pitch of 50 degrees tips forward downwards, so the direction back to the light has y = sin
    // 50, about 0.77, just above the 0.7 that LightShinesAlongItsForward asks for.
    light->transform().SetRotation(Quaternion::Euler(50, 0, 0));
    Make<MeshRenderer>("Box");
  }
  // Builds a new queue on each call, so the result follows the light's settings at that moment.
  LightSetup LightNow() {
    RenderQueue q;
    RenderSystem::Of(world).BuildQueue(*cam, q);
    return q.light;
  }
};

TEST_F(LightTest, ShadowSettingsReachTheView) {
  struct Row {
    LightShadows shadows;
    LightShadowResolution resolution;
    bool on, soft;
    int size;
  };
  // With shadows off the size is 0 although High is asked for. The last row expects 1024 because
  // the base fixture resets the quality settings, and the default level gives that size.
  const Row rows[] = {{LightShadows::None, LightShadowResolution::High, false, false, 0},
                      {LightShadows::Soft, LightShadowResolution::Low, true, true, 512},
                      {LightShadows::Hard, LightShadowResolution::VeryHigh, true, false, 4096},
                      {LightShadows::Soft, LightShadowResolution::FromQualitySettings, true, true, 1024}};
  for (const Row& r : rows) {
    light->shadows = r.shadows;
    light->shadowResolution = r.resolution;
    EXPECT_EQ(light->shadowMapSize(), r.size);
    LightSetup s = LightNow();
    EXPECT_TRUE(s.present);
    EXPECT_EQ(s.shadows, r.on);
    EXPECT_EQ(s.softShadows, r.soft);
    EXPECT_EQ(s.shadowMapSize, r.size);
  }
}

TEST_F(LightTest, LightShinesAlongItsForward) {
  LightSetup s = LightNow();
  render_test::ExpectVec(s.toLight, -light->transform().forward());
  EXPECT_GT(s.toLight.y, 0.7f);
}

TEST_F(LightTest, FirstEnabledLightLightsTheScene) {
  // `light` was made first, in SetUp, so it wins while both are enabled.
  Light* second = Make<Light>("Second");
  second->intensity = 3;
  EXPECT_EQ(RenderSystem::Of(world).mainLight(), light);
  light->SetEnabled(false);
  EXPECT_EQ(RenderSystem::Of(world).mainLight(), second);
  EXPECT_FLOAT_EQ(LightNow().intensity, 3.0f);
  second->gameObject().SetActive(false);
  EXPECT_FALSE(LightNow().present);
}

}  // namespace
