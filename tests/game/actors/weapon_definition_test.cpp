/*
 * Loads weapon definitions from JSON text and checks how their fields are filled. Load hands the
 * text over as one file named weapons/colt.json, and problems land in the caller's error list, so
 * each test decides whether an error is expected.
 */
#include "game/actors/weapon_definition.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/content/asset_database.h"

namespace {

using Corvane::Dueling::WeaponDefinition;

std::shared_ptr<engine::AssetDatabase> Load(const std::string& text, engine::ContentErrorList& errors) {
  return engine::AssetDatabase::LoadFiles({{"weapons/colt.json", text}}, errors);
}

TEST(WeaponDefinitionTest, ANewWeaponHasNoIdAndLevelOne) {
  const WeaponDefinition weapon;
  EXPECT_EQ(weapon.Id, "");
  EXPECT_EQ(weapon.Name, "");
  EXPECT_EQ(weapon.Level, 1);
}

TEST(WeaponDefinitionTest, TheStoredIdIsTheWeaponsOwnNotItsContentId) {
  engine::ContentErrorList errors;
  // Two keys differ only in case: "id" is the content id that Get looks up, "Id" is the weapon's
  // own field. Matching keys without regard to case would mix them up.
  auto db = Load(R"({"format": 1, "id": "weapons/colt", "type": "WeaponDefinition", "Id": "long_colt",
                     "Name": "Long Colt", "Level": 3})",
                 errors);
  ASSERT_TRUE(errors.empty()) << errors.ToString();
  auto weapon = db->Get<WeaponDefinition>("weapons/colt");
  ASSERT_TRUE(weapon);
  EXPECT_EQ(weapon->Id, "long_colt");
  EXPECT_EQ(weapon->id(), "weapons/colt");
  EXPECT_EQ(weapon->Name, "Long Colt");
  EXPECT_EQ(weapon->Level, 3);
}

TEST(WeaponDefinitionTest, AWeaponWithoutAnIdIsALoadError) {
  engine::ContentErrorList errors;
  Load(R"({"format": 1, "id": "weapons/colt", "type": "WeaponDefinition", "Name": "Long Colt"})", errors);
  // Fatal on purpose: the lines below read errors()[0], which needs an entry.
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors.errors()[0].file, "weapons/colt.json");
  EXPECT_NE(errors.errors()[0].message.find("missing required field 'Id'"), std::string::npos)
      << errors.ToString();
}

}  // namespace
