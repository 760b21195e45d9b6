// The render components read from content files by their registered field names.
#include "engine/content/type_registry.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/line_renderer.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_effect.h"
#include "engine/render/trail_renderer.h"
#include "render_fixture.h"

using namespace engine;

namespace {

// Loads single components from JSON through the type registry, the way the tests below need them.
// A failed load returns nullptr and leaves its messages in the shared error list, which keeps
// growing until a test replaces it.
class RenderContentTest : public render_test::RenderTest {
 protected:
  ContentErrorList errors;
  // Reads `json` as the fields of `typeName` into a new component on a new object; nullptr on load errors.
  template <class T>
  T* Load(const char* typeName, const Json& json) {
    // A non-fatal check followed by a plain return, because gtest's ASSERT macros only work in
    // functions returning void.
    const TypeInfo* info = TypeRegistry::Instance().Find(typeName);
    EXPECT_NE(info, nullptr) << typeName;
    if (!info) return nullptr;
    ParseContext ctx(errors, "test.json");
    auto parsed = info->ParseObject(json, ctx, "");
    // Returning here means that a rejected file adds no object to the world.
    if (!parsed) return nullptr;
    // The object, its component and its fields are set up inside one batch, so a value such as
    // playOnAwake is in place before the batch ends.
    world.BeginBatch();
    GameObject* go = world.CreateGameObject(typeName);
    Component* c = go->AddComponent(info->CreateComponent());
    parsed->ApplyEarly(info->InstanceOf(c));
    world.EndBatch();
    // Also gives nullptr when the registered type is not a T; FirstError is then empty, which
    // tells this case from a parse error.
    return dynamic_cast<T*>(c);
  }
  std::string FirstError() const { return errors.size() ? errors.errors()[0].path + ": " + errors.errors()[0].message : ""; }
};

TEST_F(RenderContentTest, MeshRendererFields) {
  auto* r = Load<MeshRenderer>("MeshRenderer", Json::parse(R"({"mesh": "Capsule", "color": "#FF8000",
                                                             "castShadows": false})"));
  ASSERT_NE(r, nullptr) << FirstError();
  EXPECT_EQ(r->mesh, PrimitiveType::Capsule);
  // Hex 80 is 128, so green is about 0.502. The tolerance is tight enough to reject a plain 0.5.
  EXPECT_NEAR(r->color.g, 128.0f / 255.0f, 1e-3f);
  EXPECT_FALSE(r->castShadows);
  // Not in the JSON, so this checks that an omitted field keeps its default.
  EXPECT_TRUE(r->receiveShadows);
}

TEST_F(RenderContentTest, UnknownPrimitiveNamesTheChoices) {
  EXPECT_EQ(Load<MeshRenderer>("MeshRenderer", Json::parse(R"({"mesh": "Teapot"})")), nullptr);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors.errors()[0].path, "/mesh");
  // The message has to list valid names, not just reject the wrong one.
  EXPECT_NE(errors.errors()[0].message.find("Sphere"), std::string::npos) << errors.errors()[0].message;
}

TEST_F(RenderContentTest, LightAndCameraFields) {
  auto* l = Load<Light>("Light", Json::parse(R"({"shadows": "Hard", "shadowResolution": "Low", "intensity": 1.5})"));
  ASSERT_NE(l, nullptr) << FirstError();
  EXPECT_EQ(l->shadows, LightShadows::Hard);
  EXPECT_EQ(l->shadowMapSize(), 512);
  EXPECT_FLOAT_EQ(l->intensity, 1.5f);
  auto* c = Load<Camera>("Camera", Json::parse(R"({"fieldOfView": 50, "clearFlags": "SolidColor",
                                                  "backgroundColor": [0, 0, 0], "cullingMask": -1})"));
  ASSERT_NE(c, nullptr) << FirstError();
  EXPECT_FLOAT_EQ(c->fieldOfView, 50);
  EXPECT_EQ(c->clearFlags, CameraClearFlags::SolidColor);
  // -1 in the content becomes an unsigned mask with all 32 bits set.
  EXPECT_EQ(c->cullingMask, 0xFFFFFFFFu);
}

TEST_F(RenderContentTest, LinePositionsAndCount) {
  auto* l = Load<LineRenderer>("LineRenderer", Json::parse(R"({"positions": [[0,0,0],[1,0,0],[2,0,0]],
                                                              "positionCount": 2, "startWidth": 0.02,
                                                              "endColor": "#FFFFFF00"})"));
  ASSERT_NE(l, nullptr) << FirstError();
  // The count wins over the three listed positions and drops the last one.
  EXPECT_EQ(l->positionCount(), 2);
  EXPECT_FLOAT_EQ(l->GetPosition(1).x, 1);
  EXPECT_FLOAT_EQ(l->startWidth, 0.02f);
  // The last two hex digits are alpha, here 00.
  EXPECT_FLOAT_EQ(l->endColor.a, 0);
  EXPECT_EQ(Load<LineRenderer>("LineRenderer", Json::parse(R"({"positionCount": -3})")), nullptr);
  // Exactly one, since the valid load above added no error to the shared list.
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors.errors()[0].path, "/positionCount");
}

TEST_F(RenderContentTest, TrailAndParticleFields) {
  auto* t = Load<TrailRenderer>("TrailRenderer", Json::parse(R"({"time": 0.3, "emitting": false,
      "colorGradient": {"colors": [{"color": "#FF0000", "time": 0}], "alphas": [{"alpha": 1, "time": 0}, {"alpha": 0, "time": 1}]}})"));
  ASSERT_NE(t, nullptr) << FirstError();
  EXPECT_FLOAT_EQ(t->time, 0.3f);
  EXPECT_FALSE(t->emitting);
  // Alpha runs from 1 at time 0 to 0 at time 1, independently of the single colour key.
  EXPECT_FLOAT_EQ(t->colorGradient.Evaluate(1).a, 0);
  auto* p = Load<ParticleEffect>("ParticleEffect", Json::parse(R"({"burstCount": 7, "playOnAwake": false,
                                                                  "gravityModifier": 1, "loop": true})"));
  ASSERT_NE(p, nullptr) << FirstError();
  EXPECT_EQ(p->burstCount, 7);
  EXPECT_TRUE(p->loop);
  EXPECT_FALSE(p->isPlaying());
  // A misspelt field name is a load error rather than being ignored, and the message quotes the
  // name.
  EXPECT_EQ(Load<ParticleEffect>("ParticleEffect", Json::parse(R"({"burstCnt": 7})")), nullptr);
  EXPECT_NE(FirstError().find("burstCnt"), std::string::npos);
}

// The particles' shape fields: a second start colour given in content is taken; a negative drag or size
// variation and a flat or negative aspect are load errors naming the field.
TEST_F(RenderContentTest, ParticleShapeFieldsAreCheckedAtLoad) {
  auto* p = Load<ParticleEffect>("ParticleEffect", Json::parse(R"({"drag": 1.5, "sizeVariation": 0.4, "aspect": 2.5,
                                                                  "spinSpeed": -90, "startColorB": "#00FF00"})"));
  ASSERT_NE(p, nullptr) << FirstError();
  EXPECT_FLOAT_EQ(p->drag, 1.5f);
  EXPECT_FLOAT_EQ(p->aspect, 2.5f);
  // The flag records that content supplied the colour; the empty object below leaves it false.
  EXPECT_TRUE(p->hasStartColorB());
  EXPECT_FALSE(Load<ParticleEffect>("ParticleEffect", Json::parse("{}"))->hasStartColorB());
  struct Case {
    const char* json;
    const char* field;
  };
  for (const Case& c : {Case{R"({"drag": -1})", "drag"}, Case{R"({"sizeVariation": -0.1})", "sizeVariation"},
                        Case{R"({"aspect": 0})", "aspect"}, Case{R"({"aspect": -2})", "aspect"}}) {
    // Adds the JSON to failure messages, which would otherwise not tell the four cases apart.
    SCOPED_TRACE(c.json);
    // FirstError reports the oldest entry, so without a new list later cases would be judged by
    // the first case's error.
    errors = ContentErrorList();
    EXPECT_EQ(Load<ParticleEffect>("ParticleEffect", Json::parse(c.json)), nullptr);
    EXPECT_NE(FirstError().find(c.field), std::string::npos) << FirstError();
  }
}

}  // namespace
