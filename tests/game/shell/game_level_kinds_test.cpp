/*
 * Pins the names and numbers under which two game level enums are registered, by reading them back
 * from the type registry.
 */
#include "game/shell/game_level_kinds.h"

#include <gtest/gtest.h>

#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/content/type_registry.h"

namespace {

using Values = std::vector<std::pair<std::string, long long>>;

// Returns the name and number pairs in registration order, so the comparisons check order too. An
// unregistered enum gives an empty list, which fails the comparison instead of crashing.
Values Registered(const std::type_info& type) {
  const engine::EnumInfo* info = engine::TypeRegistry::Instance().FindEnum(type);
  if (!info) return {};
  return Values(info->values.begin(), info->values.end());
}

// Content and the console spell these kinds by name; the numbers are the framework's stored form.
TEST(GameLevelKindsTest, SceneSwitchModesAndPoolKindsCarryTheirNamesAndNumbers) {
  EXPECT_EQ(Registered(typeid(Corvane::Controlling::MainMenuSceneSwitchMod)),
            (Values{{"Home", 0}, {"Animation", 1}, {"Character", 2}, {"MiniGame", 3}}));
  EXPECT_EQ(Registered(typeid(Corvane::Controlling::Core::GameLevelDefinitionContainerKind)),
            (Values{{"StandardPool", 0}, {"MiniGamePool", 1}}));
}

}  // namespace
