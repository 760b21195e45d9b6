/*
 * Looks up each motion component in the type registry and checks that it is registered as a
 * component with the listed fields.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/content/type_registry.h"

namespace {

struct Declared {
  const char* type;
  std::vector<std::string> fields;
};

// Scene data sets these; runtime fields (phase, wander targets, start time) are not content.
TEST(MotionRegistrationTest, ComponentsDeclareTheirDesignerFields) {
  const std::vector<Declared> cases = {
      {"SinusoidTranslation", {"Displacement"}},
      {"TimeDrivenRotater", {"RotationSpeed"}},
      {"Wiggle", {"curve", "distance", "speed"}},
      {"ShootVfxHandler", {"MuzzleFlashAndSmoke"}},
      {"PlayerInputHandler", {"ShootButton"}},
      {"Player", {}},
  };
  for (const Declared& d : cases) {
    const engine::TypeInfo* info = engine::TypeRegistry::Instance().Find(d.type);
    ASSERT_NE(info, nullptr) << d.type;
    EXPECT_EQ(info->kind(), engine::TypeKind::Component) << d.type;
    // The equal count together with the name lookups makes the list exact: an extra registered
    // field fails here, an absent one below. Player must declare none.
    EXPECT_EQ(info->fields().size(), d.fields.size()) << d.type;
    for (const std::string& field : d.fields) EXPECT_NE(info->FindField(field), nullptr) << d.type << "." << field;
  }
}

}  // namespace
