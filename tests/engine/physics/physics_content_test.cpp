// Physics components read from content: field names, defaults, and load errors for bad values.
#include "engine/content/asset_database.h"
#include "engine/content/template.h"
#include "physics_fixture.h"

namespace engine::physics_test {
namespace {

// Both arguments are JSON array text pasted in unchanged, so callers bring their own brackets. The
// components belong to the root object, which is why error paths for the first one begin with
// /root/components/0.
std::string TemplateFile(const std::string& components, const std::string& children = "[]") {
  return R"({"format": 1, "id": "t/body", "type": "Template", "root": {"name": "Body", "components": )" +
         components + R"(, "children": )" + children + "}}";
}

// Builds a database from a single in-memory file. The name given here is the one that load errors
// carry in their file field.
std::shared_ptr<AssetDatabase> Load(const std::string& text, ContentErrorList& errors) {
  return AssetDatabase::LoadFiles({{"t/body.json", text}}, errors);
}

class PhysicsContentTest : public PhysicsTest {};

TEST_F(PhysicsContentTest, TemplateSetsEveryField) {
  ContentErrorList errors;
  auto db = Load(TemplateFile(R"([
      {"type": "Rigidbody", "mass": 2.5, "drag": 0.5, "angularDrag": 0.1, "maxAngularVelocity": 12,
       "useGravity": false, "isKinematic": true, "velocity": [1, 2, 3], "angularVelocity": [0, 1, 0]},
      {"type": "BoxCollider", "center": [0, 0.5, 0], "size": [1, 2, 3], "isTrigger": true}])",
                              R"([{"name": "Head", "components": [
      {"type": "SphereCollider", "center": [0, 1, 0], "radius": 0.25},
      {"type": "CapsuleCollider", "radius": 0.2, "height": 1.5, "direction": "Z"}]}])"),
                 errors);
  ASSERT_TRUE(errors.empty()) << errors.ToString();
  GameObject* go = db->FindTemplate("t/body")->Instantiate(world);
  ASSERT_NE(go, nullptr);
  auto* rb = go->GetComponent<Rigidbody>();
  ASSERT_NE(rb, nullptr);
  EXPECT_FLOAT_EQ(rb->mass(), 2.5f);
  EXPECT_FLOAT_EQ(rb->drag(), 0.5f);
  EXPECT_FLOAT_EQ(rb->angularDrag(), 0.1f);
  EXPECT_FLOAT_EQ(rb->maxAngularVelocity(), 12.0f);
  EXPECT_FALSE(rb->useGravity());
  EXPECT_TRUE(rb->isKinematic());
  ExpectVec(rb->velocity(), {1, 2, 3});
  auto* box = go->GetComponent<BoxCollider>();
  ExpectVec(box->center(), {0, 0.5f, 0});
  ExpectVec(box->size(), {1, 2, 3});
  EXPECT_TRUE(box->isTrigger());
  GameObject* head = &go->transform().Find("Head")->gameObject();
  EXPECT_FLOAT_EQ(head->GetComponent<SphereCollider>()->radius(), 0.25f);
  auto* capsule = head->GetComponent<CapsuleCollider>();
  // The axis is written as the letter "Z" in content and reads back as the index 2.
  EXPECT_EQ(capsule->direction(), 2);
  EXPECT_FLOAT_EQ(capsule->height(), 1.5f);
  // The capsule sits on the child, which has no body of its own, so it belongs to the root's body.
  // That link must be there right after instantiating, as no frame has run.
  EXPECT_EQ(capsule->attachedRigidbody(), rb);
}

TEST_F(PhysicsContentTest, DefaultsMatchCodeDefaults) {
  ContentErrorList errors;
  // Only the types are given, so each value read below is what the loader leaves when a field is
  // absent.
  auto db = Load(TemplateFile(R"([{"type": "Rigidbody"}, {"type": "SphereCollider"}])"), errors);
  ASSERT_TRUE(errors.empty()) << errors.ToString();
  GameObject* go = db->FindTemplate("t/body")->Instantiate(world);
  auto* rb = go->GetComponent<Rigidbody>();
  EXPECT_FLOAT_EQ(rb->mass(), 1.0f);
  EXPECT_FLOAT_EQ(rb->angularDrag(), 0.05f);
  EXPECT_FLOAT_EQ(rb->maxAngularVelocity(), 7.0f);
  EXPECT_TRUE(rb->useGravity());
  EXPECT_FALSE(rb->isKinematic());
  EXPECT_FLOAT_EQ(go->GetComponent<SphereCollider>()->radius(), 0.5f);
}

TEST_F(PhysicsContentTest, BadValuesAreLoadErrorsNamingTheField) {
  // An empty message accepts any wording, because finding an empty string succeeds at position 0.
  struct Case {
    const char* component;
    const char* path;
    const char* message;
  };
  // The rows mix values out of range, values of the wrong JSON type, a field name the box does not
  // take, and a component type that is refused as a whole. That last error points at the component
  // and not at a field.
  const Case cases[] = {
      {R"({"type": "Rigidbody", "mass": 0})", "/root/components/0/mass", "greater than 0"},
      {R"({"type": "Rigidbody", "drag": -1})", "/root/components/0/drag", "0 or more"},
      {R"({"type": "Rigidbody", "isKinematic": "yes"})", "/root/components/0/isKinematic", ""},
      {R"({"type": "BoxCollider", "size": [1, -1, 1]})", "/root/components/0/size", "0 or more"},
      {R"({"type": "SphereCollider", "radius": "big"})", "/root/components/0/radius", ""},
      {R"({"type": "CapsuleCollider", "direction": 3})", "/root/components/0/direction", "axis"},
      {R"({"type": "BoxCollider", "extent": [1, 1, 1]})", "/root/components/0/extent", ""},
      {R"({"type": "Collider"})", "/root/components/0", ""},
  };
  for (const Case& c : cases) {
    // A fresh list per case keeps the first error from being one left by an earlier row.
    ContentErrorList errors;
    Load(TemplateFile(std::string("[") + c.component + "]"), errors);
    // This has to stop the test, since taking the front of an empty list is undefined.
    ASSERT_FALSE(errors.empty()) << c.component;
    const ContentError& e = errors.errors().front();
    EXPECT_EQ(e.file, "t/body.json") << c.component;
    // Searching backwards from position 0 can match only at the very start, so this is a prefix
    // test. An error at /root/components/0/size/1 would pass for the size row as well.
    EXPECT_EQ(e.path.rfind(c.path, 0), 0u) << c.component << ": " << e.ToString();
    EXPECT_NE(e.message.find(c.message), std::string::npos) << c.component << ": " << e.ToString();
  }
}

}  // namespace
}  // namespace engine::physics_test
