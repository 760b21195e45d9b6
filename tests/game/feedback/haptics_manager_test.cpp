/*
 * Plays haptic definitions through a manager and checks which kinds reach a backend that only
 * records them. The fixture installs that backend in the static engine::Haptics before it adds the
 * manager to a world, so a test acts through m_manager and reads the result from m_backend. The
 * enabled flag travels separately, through the preference store. Further tests load definitions
 * from JSON text and instantiate the shipped registry, whose slots must hold perceptible pulses.
 */
#include "game/feedback/haptics_manager.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/content/asset_database.h"
#include "engine/content/resources.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/haptics/haptics_backend.h"
#include "engine/haptics/null_haptics_backend.h"
#include "game/feedback/haptics_registry.h"
#include "game/progress/player_progress.h"
#include "tests/game/support/preference_store_fixture.h"
#include "tests/game/support/shipped_manager_content.h"

namespace {

using Corvane::Dueling::PlayerProgress;
using engine::HapticKind;

HapticDefinition Pulse(HapticKind kind) {
  HapticDefinition definition;
  definition.SimpleHapticType = kind;
  return definition;
}

class HapticsManagerTest : public corvane_test::PreferenceStoreFixture {
 protected:
  HapticsManagerTest() : m_backend(std::make_shared<engine::NullHapticsBackend>()) {
    engine::Haptics::SetBackend(m_backend);
    m_world.MakeCurrent();
    m_manager = m_world.CreateGameObject("HapticsManager")->AddComponent<HapticsManager>();
  }
  // The backend is shared by the whole process, so it is taken out here and the next test does not
  // inherit it. A destructor body runs before the members are destroyed, so m_world goes down with
  // this backend already detached.
  ~HapticsManagerTest() override { engine::Haptics::SetBackend(nullptr); }

  std::shared_ptr<engine::NullHapticsBackend> m_backend;
  engine::World m_world;
  // Borrowed from the game object in m_world; the fixture never deletes it.
  HapticsManager* m_manager = nullptr;
};

TEST_P(HapticsManagerTest, PlaysThePulseKindWhenHapticsAreOn) {
  const HapticDefinition light = Pulse(HapticKind::LightImpact), failure = Pulse(HapticKind::Failure);
  m_manager->PlaySimpleHaptic(&light);
  m_manager->PlaySimpleHaptic(&failure);
  EXPECT_EQ(m_backend->played(), (std::vector<HapticKind>{HapticKind::LightImpact, HapticKind::Failure}));
}

TEST_P(HapticsManagerTest, HapticsOffPlaysNothing) {
  PlayerProgress::SetHapticsEnabled(false);
  // Reopening between the write and the play makes the result depend on the stored setting.
  Reopen();
  const HapticDefinition heavy = Pulse(HapticKind::HeavyImpact);
  m_manager->PlaySimpleHaptic(&heavy);
  EXPECT_TRUE(m_backend->played().empty());
  PlayerProgress::SetHapticsEnabled(true);
  // The same manager is used before and after the switch, so the flag has to be consulted at each
  // play. A value remembered when the manager was created would fail one of the two checks.
  m_manager->PlaySimpleHaptic(&heavy);
  EXPECT_EQ(m_backend->played(), (std::vector<HapticKind>{HapticKind::HeavyImpact}));
}

TEST_P(HapticsManagerTest, ANewDefinitionAsksForNothingPerceptible) {
  const HapticDefinition fresh;
  m_manager->PlaySimpleHaptic(&fresh);
  // The None kind is still handed to the backend and recorded as one entry. That differs from a
  // null definition or haptics being off, where the list stays empty.
  EXPECT_EQ(m_backend->played(), (std::vector<HapticKind>{HapticKind::None}));
}

TEST_P(HapticsManagerTest, AMissingDefinitionPlaysNothingWithAWarning) {
  engine::LogCapture log;
  m_manager->PlaySimpleHaptic(nullptr);
  EXPECT_TRUE(m_backend->played().empty());
  EXPECT_EQ(log.Count("HapticsManager.PlaySimpleHaptic was given no haptic definition; nothing is played"), 1);
}

struct KindFileCase {
  const char* value;                // SimpleHapticType as written in content
  std::optional<HapticKind> kind;  // empty: a load error
};

// Names match regardless of case, as "heavyimpact" shows. Numbers are accepted from 0 to 9, where
// 9 is None, so -1 and 10 test both edges. A fraction or a boolean is refused rather than
// converted.
TEST(HapticDefinitionTest, TheKindIsReadByNameOrByTheLibrarysNumber) {
  const std::vector<KindFileCase> cases = {
      {R"("Selection")", HapticKind::Selection}, {R"("LightImpact")", HapticKind::LightImpact},
      {R"("heavyimpact")", HapticKind::HeavyImpact}, {"0", HapticKind::Selection}, {"3", HapticKind::Failure},
      {"8", HapticKind::SoftImpact}, {"9", HapticKind::None}, {R"("Buzz")", std::nullopt}, {"10", std::nullopt},
      {"-1", std::nullopt}, {"4.5", std::nullopt}, {"true", std::nullopt},
  };
  for (const auto& c : cases) {
    engine::ContentErrorList errors;
    // The value is spliced in as raw JSON, which is why names in the table carry their own quotes:
    // 3 arrives as a number and "Buzz" as a string.
    auto db = engine::AssetDatabase::LoadFiles(
        {{"haptics/pulse.json", std::string(R"({"format": 1, "id": "haptics/pulse", "type": "HapticDefinition",
            "SimpleHapticType": )") + c.value + "}"}},
        errors);
    if (!c.kind) {
      // This has to be an ASSERT, because the lines below index the first error.
      ASSERT_EQ(errors.size(), 1u) << c.value;
      EXPECT_EQ(errors.errors()[0].file, "haptics/pulse.json");
      EXPECT_EQ(errors.errors()[0].path, "/SimpleHapticType");
      EXPECT_NE(errors.errors()[0].message.find("expected a haptic kind"), std::string::npos) << errors.ToString();
      continue;
    }
    ASSERT_TRUE(errors.empty()) << c.value << "\n" << errors.ToString();
    auto pulse = db->Get<HapticDefinition>("haptics/pulse");
    ASSERT_TRUE(pulse);
    EXPECT_EQ(pulse->SimpleHapticType, *c.kind) << c.value;
  }
}

TEST_P(HapticsManagerTest, TheShippedRegistryHasAPerceptiblePulseInEverySlot) {
  ASSERT_EQ(corvane_test::ManagerContentErrors(), "");
  // The shipped content must be current before Resources::Load can find the registry by name.
  corvane_test::ShippedContent().MakeCurrent();
  engine::GameObject* object = engine::Resources::Load("HapticsRegistry").Instantiate(m_world);
  ASSERT_NE(object, nullptr);
  auto* registry = object->GetComponent<HapticsRegistry>();
  ASSERT_NE(registry, nullptr);
  EXPECT_EQ(HapticsRegistry::Instance(), registry);
  for (const auto* slot : {&registry->ButtonTap, &registry->GunFiring, &registry->PlayerDeath,
                           &registry->LevelComplete, &registry->LevelFailed}) {
    ASSERT_TRUE(*slot);
    EXPECT_NE((*slot)->SimpleHapticType, HapticKind::None) << (*slot)->id();
  }
  // The shipped manager is instantiated only to show that it loads. The pulse below goes through
  // the fixture's manager, and the single recorded entry also shows that instantiating played
  // nothing.
  ASSERT_NE(engine::Resources::Load("HapticsManager").Instantiate(m_world), nullptr);
  m_manager->PlaySimpleHaptic(registry->PlayerDeath);
  EXPECT_EQ(m_backend->played(), (std::vector<HapticKind>{HapticKind::HeavyImpact}));
}

CORVANE_INSTANTIATE_STORE_SUITE(HapticsManagerTest);

}  // namespace
