/*
 * Checks what the framework registers for content files: the fields of several types, the
 * numbering of the level pass kinds, and that the event bus can be created by name.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/content/type_registry.h"
#include "game/shell/event_manager.h"
#include "game/shell/game_level_kinds.h"

namespace {

// A registered type name with the full list of fields it should declare.
struct Declared {
  const char* type;
  std::vector<std::string> fields;
};

// Content files name these types and fields; a rename here would break every file that sets them.
TEST(FrameworkRegistrationTest, TypesDeclareTheirContentFields) {
  const std::vector<Declared> cases = {
      {"EventManager", {"LogTriggersToConsole", "LogListenersToConsole"}},
      {"GameLevel", {"StartProvider"}},
      {"GameDefinition", {"Id", "Name", "TutorialLevelCount"}},
      {"GameStateDefinition", {"Name"}},
      {"QualitySettingContainer", {"Assets"}},
  };
  for (const Declared& d : cases) {
    const engine::TypeInfo* info = engine::TypeRegistry::Instance().Find(d.type);
    // Stops at the first missing type, because info is dereferenced right after.
    ASSERT_NE(info, nullptr) << d.type;
    // The count catches an added field and the lookups below a renamed or removed one, so together
    // they pin the exact set.
    EXPECT_EQ(info->fields().size(), d.fields.size()) << d.type;
    for (const std::string& field : d.fields) EXPECT_NE(info->FindField(field), nullptr) << d.type << "." << field;
  }
}

TEST(FrameworkRegistrationTest, LevelPassKindsAreNamedWithTheirNumbers) {
  const engine::EnumInfo* info =
      engine::TypeRegistry::Instance().FindEnum(typeid(Corvane::Controlling::GameLevelPassKind));
  ASSERT_NE(info, nullptr);
  ASSERT_EQ(info->values.size(), 12u);
  // The values must run from 0 to 11 without gaps, in registration order.
  for (size_t i = 0; i < info->values.size(); ++i) EXPECT_EQ(info->values[i].second, static_cast<long long>(i));
  EXPECT_EQ(info->values[0].first, "Standard");
}

TEST(FrameworkRegistrationTest, TheBusCanBeMadeFromContent) {
  const engine::TypeInfo* info = engine::TypeRegistry::Instance().Find("EventManager");
  ASSERT_NE(info, nullptr);
  EXPECT_TRUE(info->CanCreate());
  // The created component is a temporary that lives until the end of this statement, long enough
  // for the cast to look at it.
  EXPECT_NE(dynamic_cast<Corvane::Core::EventManager*>(info->CreateComponent().get()), nullptr);
}

}  // namespace
