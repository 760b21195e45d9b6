/*
 * Plays sounds through AudioManager and reads back what reached the null audio backend, which
 * records each play with its source, clip, volume and flags. The fixture prepares the audio
 * system, the global listener state and a world; CreateManager then builds a manager with chosen
 * pool sizes, and the tests compare the recorded plays with the expected channel rotation. Volume
 * tests also go through the preference store, so the fixture's tests are parameterised over
 * stores. Reading clip volumes from content is tested apart from the manager, and the closing
 * tests instantiate the shipped templates instead of a hand-built manager.
 */
#include "game/feedback/audio_manager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>
#include <string>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/audio/audio_listener.h"
#include "engine/audio/null_audio_backend.h"
#include "engine/content/asset_database.h"
#include "engine/content/resources.h"
#include "engine/content/type_registry.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/world.h"
#include "game/feedback/audio_registry.h"
#include "game/progress/player_progress.h"
#include "tests/game/support/preference_store_fixture.h"
#include "tests/game/support/shipped_manager_content.h"

// A component with one sound slot, to read variants from content the way the registry does.
namespace audio_manager_test {
struct SoundSlot : engine::Component {
  Corvane::Controlling::Core::AudioClipData Data;
};
}  // namespace audio_manager_test

// The registered name is what the JSON below gives as its component type, and "Data" is the key it
// fills; changing either here means changing the template text too.
ENGINE_REGISTER_COMPONENT(audio_manager_test::SoundSlot, "AudioManagerTestSoundSlot",
                          [](engine::TypeBuilder<audio_manager_test::SoundSlot>& t) {
                            t.Field("Data", &audio_manager_test::SoundSlot::Data);
                          });

namespace {

using Corvane::Controlling::Core::AudioClipData;
using Corvane::Controlling::Core::AudioManager;
using Corvane::Controlling::Core::AudioRegistry;
using Corvane::Dueling::PlayerProgress;

// 4410 samples at 44100 Hz last a tenth of a second. No test advances time between plays, so
// earlier voices are still live when the mixer is asked for its count.
engine::AudioClipPtr MakeClip(const std::string& name) {
  return engine::AudioClip::Create(name, 44100, std::vector<float>(4410, 0.25f));
}

// Equal default bounds pin the volume to 1, so tests about channels do not depend on the random
// volume pick.
AudioClipData Data(const std::string& clip, float minVolume = 1.0f, float maxVolume = 1.0f) {
  AudioClipData data;
  data.Clip = MakeClip(clip);
  data.MinVolume = minVolume;
  data.MaxVolume = maxVolume;
  return data;
}

// Tests name only the counts they change; a count left out of the braces keeps its default here.
// Designated initialisers must follow this declaration order.
struct ChannelCounts {
  int music = 1;
  int gameSfx = 5;
  int uiSfx = 2;
};

// Each test starts from a null backend, reset listener globals and a fixed random seed. The
// manager is not created here, because some tests must first store a volume or load the shipped
// templates.
class AudioManagerTest : public corvane_test::PreferenceStoreFixture {
 protected:
  AudioManagerTest() {
    engine::Audio::InitBackend(true);
    engine::AudioListener::ResetGlobals();
    // A fixed seed makes the volume and variant picks repeat from run to run, so the checks on
    // random results cannot pass one time and fail the next.
    engine::Random::InitState(1234);
    m_world.MakeCurrent();
  }
  // The listener's volume and pause are global and outlive the fixture, so they are reset for
  // whichever test runs next.
  ~AudioManagerTest() override { engine::AudioListener::ResetGlobals(); }

  // The counts are assigned between BeginBatch and EndBatch, so they are in place before the
  // manager builds its channels from them. The returned reference points to a component owned by
  // m_world and must not outlive it.
  AudioManager& CreateManager(ChannelCounts counts = {}) {
    m_world.BeginBatch();
    m_object = m_world.CreateGameObject("AudioManager");
    auto* manager = m_object->AddComponent<AudioManager>();
    manager->MusicChannelCount = counts.music;
    manager->GameSfxChannelCount = counts.gameSfx;
    manager->UiSfxChannelCount = counts.uiSfx;
    m_world.EndBatch();
    // Drops whatever was recorded during creation, so each test counts only its own plays.
    Plays().ClearPlays();
    return *manager;
  }

  // Dereferences the null backend without a check, so it relies on the constructor having called
  // InitBackend(true).
  static engine::NullAudioBackend& Plays() { return *engine::Audio::System().nullBackend(); }

  // Lists the channel names in the order of the plays, repeats included, which is what shows the
  // rotation.
  static std::vector<std::string> PlayedSources() {
    std::vector<std::string> sources;
    for (const auto& play : Plays().plays()) sources.push_back(play.source);
    return sources;
  }

  // Reads m_object, so a test must call CreateManager or assign the object itself first.
  std::vector<std::string> ChildNames() const {
    std::vector<std::string> names;
    for (engine::Transform* child : m_object->transform().children()) names.push_back(child->gameObject().name());
    return names;
  }

  engine::World m_world;
  // Not owned: the object lives in m_world and the pointer is null until a manager exists.
  engine::GameObject* m_object = nullptr;
};

// The pools are created in the order music, game, interface, and the numbering restarts at 1 in
// each: 1 + 5 + 2 = 8 children.
TEST_P(AudioManagerTest, DefaultCountsGiveEightNamedChannelsUnderTheManager) {
  AudioManager& manager = CreateManager();
  EXPECT_EQ(ChildNames(), (std::vector<std::string>{"Music Channel 1", "Game SFX Channel 1", "Game SFX Channel 2",
                                                      "Game SFX Channel 3", "Game SFX Channel 4", "Game SFX Channel 5",
                                                      "Ui SFX Channel 1", "Ui SFX Channel 2"}));
  EXPECT_EQ(manager.MusicChannels().size(), 1u);
  EXPECT_EQ(manager.GameSfxChannels().size(), 5u);
  EXPECT_EQ(manager.UiSfxChannels().size(), 2u);
  for (const auto& channel : manager.GameSfxChannels()) {
    ASSERT_TRUE(channel);
    EXPECT_EQ(channel->gameObject().transform().parent(), &m_object->transform());
  }
}

// A count of 0 creates no channel and leaves no gap: 2 + 0 + 1 gives three children.
TEST_P(AudioManagerTest, ChannelCountsComeFromTheFields) {
  CreateManager({.music = 2, .gameSfx = 0, .uiSfx = 1});
  EXPECT_EQ(ChildNames(), (std::vector<std::string>{"Music Channel 1", "Music Channel 2", "Ui SFX Channel 1"}));
}

// The sixth play wraps round: after channels 1 to 5 the next one is channel 1 again, whether or
// not its earlier sound has ended.
TEST_P(AudioManagerTest, SixGameEffectsRotateOverTheFiveChannels) {
  AudioManager& manager = CreateManager();
  for (int i = 0; i < 6; ++i) manager.PlayGameSfxOneShot(Data("shot" + std::to_string(i)));
  EXPECT_EQ(PlayedSources(), (std::vector<std::string>{"Game SFX Channel 1", "Game SFX Channel 2",
                                                         "Game SFX Channel 3", "Game SFX Channel 4",
                                                         "Game SFX Channel 5", "Game SFX Channel 1"}));
  for (const auto& play : Plays().plays()) EXPECT_TRUE(play.oneShot);
}

// Each pool keeps its own position. The three clicks go to interface channels 1, 2, 1, and the
// second hit still lands on game channel 2 as if they had not happened.
TEST_P(AudioManagerTest, InterfaceEffectsRotateOverTheirOwnPool) {
  AudioManager& manager = CreateManager();
  manager.PlayGameSfxOneShot(Data("hit"));
  for (int i = 0; i < 3; ++i) manager.PlayUiSfxOneShot(Data("click"));
  manager.PlayGameSfxOneShot(Data("hit"));
  EXPECT_EQ(PlayedSources(), (std::vector<std::string>{"Game SFX Channel 1", "Ui SFX Channel 1", "Ui SFX Channel 2",
                                                         "Ui SFX Channel 1", "Game SFX Channel 2"}));
}

// With a single channel both effects share one source, and two live voices show that the second
// did not cut off the first.
TEST_P(AudioManagerTest, OneShotsOnOneChannelOverlap) {
  AudioManager& manager = CreateManager({.music = 1, .gameSfx = 1, .uiSfx = 1});
  manager.PlayGameSfxOneShot(Data("first"));
  manager.PlayGameSfxOneShot(Data("second"));
  EXPECT_EQ(PlayedSources(), (std::vector<std::string>{"Game SFX Channel 1", "Game SFX Channel 1"}));
  EXPECT_EQ(engine::Audio::System().mixer().LiveVoiceCount(), 2u);
}

// Unlike one-shots, music is set as the channel's clip and loops, so a second piece on the only
// music channel leaves one live voice, not two.
TEST_P(AudioManagerTest, MusicLoopsAndOneMusicChannelReplacesWhatPlays) {
  AudioManager& manager = CreateManager();
  manager.PlayMusic(Data("ambience", 0.4f, 0.4f));
  auto* channel = manager.MusicChannels()[0].Get();
  ASSERT_NE(channel, nullptr);
  EXPECT_EQ(channel->clip()->name(), "ambience");
  EXPECT_TRUE(channel->loop());
  EXPECT_FLOAT_EQ(channel->volume(), 0.4f);
  EXPECT_TRUE(channel->isPlaying());

  // The same channel pointer is checked after the second call, since the channel is reused and
  // only its clip changes.
  manager.PlayMusic(Data("theme"));
  EXPECT_EQ(channel->clip()->name(), "theme");
  EXPECT_EQ(engine::Audio::System().mixer().LiveVoiceCount(), 1u);
  ASSERT_EQ(Plays().plays().size(), 2u);
  EXPECT_TRUE(Plays().plays()[1].loop);
  EXPECT_FALSE(Plays().plays()[1].oneShot);
}

// The third piece wraps to channel 1 and replaces "a", while "b" stays on channel 2.
TEST_P(AudioManagerTest, MusicRotatesOverSeveralMusicChannels) {
  AudioManager& manager = CreateManager({.music = 2, .gameSfx = 1, .uiSfx = 1});
  for (const char* clip : {"a", "b", "c"}) manager.PlayMusic(Data(clip));
  EXPECT_EQ(PlayedSources(), (std::vector<std::string>{"Music Channel 1", "Music Channel 2", "Music Channel 1"}));
  EXPECT_EQ(manager.MusicChannels()[0]->clip()->name(), "c");
  EXPECT_EQ(manager.MusicChannels()[1]->clip()->name(), "b");
}

// Both ends of the range are allowed. A volume picked once and reused would leave a single value
// in the set, so more than 100 distinct values in 200 plays show a new pick each time.
TEST_P(AudioManagerTest, AVariantNeverPlaysOutsideItsVolumeRange) {
  AudioManager& manager = CreateManager();
  AudioClipData data = Data("glass", 0.5f, 0.8f);
  std::set<float> seen;
  for (int i = 0; i < 200; ++i) manager.PlayGameSfxOneShot(data);
  for (const auto& play : Plays().plays()) {
    EXPECT_GE(play.volume, 0.5f);
    EXPECT_LE(play.volume, 0.8f);
    seen.insert(play.volume);
  }
  EXPECT_GT(seen.size(), 100u);  // picked afresh for each play
}

TEST_P(AudioManagerTest, MusicVolumeIsPickedFromItsRange) {
  AudioManager& manager = CreateManager();
  for (int i = 0; i < 50; ++i) {
    manager.PlayMusic(Data("ambience", 0.2f, 0.3f));
    // For music the picked volume is read from the channel itself, which holds it while the piece
    // loops.
    float volume = manager.MusicChannels()[0]->volume();
    EXPECT_GE(volume, 0.2f);
    EXPECT_LE(volume, 0.3f);
  }
}

// The set comparison fails both for a variant that is never picked and for a foreign clip. The
// total of 90 + 30 + 30 = 150 shows that each call plays exactly one sound.
TEST_P(AudioManagerTest, RandomOperationsPickEveryVariantAndOnlyThose) {
  AudioManager& manager = CreateManager();
  const std::vector<AudioClipData> variants = {Data("v0"), Data("v1"), Data("v2")};
  for (int i = 0; i < 90; ++i) manager.PlayGameSfxOneShotRandom(variants);
  for (int i = 0; i < 30; ++i) manager.PlayUiSfxOneShotRandom(variants);
  for (int i = 0; i < 30; ++i) manager.PlayMusicRandom(variants);
  std::set<std::string> clips;
  for (const auto& play : Plays().plays()) clips.insert(play.clip);
  EXPECT_EQ(clips, (std::set<std::string>{"v0", "v1", "v2"}));
  EXPECT_EQ(Plays().plays().size(), 150u);
}

// An empty variant list and an empty pool are separate cases with their own messages. Each must be
// logged once and neither may reach the backend.
TEST_P(AudioManagerTest, EmptyVariantListsAndEmptyPoolsPlayNothing) {
  AudioManager& manager = CreateManager({.music = 0, .gameSfx = 0, .uiSfx = 1});
  // Capturing starts after the manager exists, so only messages from the three calls below are
  // counted.
  engine::LogCapture log;
  manager.PlayGameSfxOneShotRandom({});
  manager.PlayGameSfxOneShot(Data("hit"));
  manager.PlayMusic(Data("ambience"));
  EXPECT_TRUE(Plays().plays().empty());
  EXPECT_EQ(log.Count("AudioManager.PlayGameSfxOneShotRandom was given no variant; nothing is played"), 1);
  EXPECT_EQ(log.Count("AudioManager has no game SFX channel; the sound is not played"), 1);
  EXPECT_EQ(log.Count("AudioManager has no music channel; the sound is not played"), 1);
}

// The volume handed to SetVolume and the one expected both on the listener and in the store.
struct VolumeCase {
  float given;
  float applied;
};

TEST_P(AudioManagerTest, SetVolumeClampsStoresAndApplies) {
  AudioManager& manager = CreateManager();
  // NaN needs a rule of its own: it compares false with everything, so a plain clamp would let it
  // through. It is expected to become 0, while infinity clamps to 1 like any value that is too
  // large.
  const std::vector<VolumeCase> cases = {
      {1.7f, 1.0f}, {-0.2f, 0.0f}, {0.35f, 0.35f}, {0.0f, 0.0f}, {1.0f, 1.0f},
      {std::numeric_limits<float>::quiet_NaN(), 0.0f}, {std::numeric_limits<float>::infinity(), 1.0f}};
  for (const auto& c : cases) {
    manager.SetVolume(c.given);
    EXPECT_FLOAT_EQ(engine::AudioListener::volume(), c.applied) << "given " << c.given;
    // Reopening before the read shows that the clamped value reached the store and was not just
    // held in memory.
    Reopen();
    EXPECT_FLOAT_EQ(PlayerProgress::Volume(), c.applied) << "given " << c.given;
  }
}

// The volume must be stored before CreateManager, because the manager applies it while being
// created.
TEST_P(AudioManagerTest, CreationAppliesTheStoredVolume) {
  PlayerProgress::SetVolume(0.3f);
  CreateManager();
  EXPECT_FLOAT_EQ(engine::AudioListener::volume(), 0.3f);
}

TEST_P(AudioManagerTest, ABadStoredVolumeIsClampedAtCreation) {
  PlayerProgress::SetVolume(4.0f);
  CreateManager();
  EXPECT_FLOAT_EQ(engine::AudioListener::volume(), 1.0f);
  Reopen();
  EXPECT_FLOAT_EQ(PlayerProgress::Volume(), 1.0f);
}

TEST_P(AudioManagerTest, AFreshPlayerHearsFullVolume) {
  // The listener is moved away from full volume first, so the 1.0 below has to come from the
  // manager's creation and not from the fixture's reset.
  engine::AudioListener::SetVolume(0.1f);
  CreateManager();
  EXPECT_FLOAT_EQ(engine::AudioListener::volume(), 1.0f);
}

TEST_P(AudioManagerTest, SetPauseGoesThroughTheListener) {
  AudioManager& manager = CreateManager();
  manager.SetPause(true);
  EXPECT_TRUE(engine::AudioListener::pause());
  manager.SetPause(false);
  EXPECT_FALSE(engine::AudioListener::pause());
}

// The volumes text is spliced in right after the clip reference, so a non-empty one starts with a
// comma. The expected bounds are used only when the variant is accepted.
struct VariantFileCase {
  const char* volumes;  // the volume fields of the variant, as written in content
  bool accepted;
  float minVolume;
  float maxVolume;
};

// A volume left out reads as 1, and 0 and 1 themselves are valid. Values beyond them and text in
// place of a number are refused with the same message.
TEST(AudioClipDataTest, VariantVolumesAreReadFromContentAndMustBeWithinFullScale) {
  const std::vector<VariantFileCase> cases = {
      {"", true, 1.0f, 1.0f},
      {R"(, "MinVolume": 0.5, "MaxVolume": 0.8)", true, 0.5f, 0.8f},
      {R"(, "MinVolume": 0, "MaxVolume": 1)", true, 0.0f, 1.0f},
      {R"(, "MinVolume": 8.5)", false, 0, 0},
      {R"(, "MaxVolume": -0.1)", false, 0, 0},
      {R"(, "MaxVolume": "loud")", false, 0, 0},
  };
  for (const auto& c : cases) {
    engine::ContentErrorList errors;
    // Both files are given as text in memory. The template refers to the sound by its id, and the
    // closing brackets after the volumes end the data, the component, the list, the root and the
    // template in turn.
    auto db = engine::AssetDatabase::LoadFiles(
        {{"sounds/tick.json", R"({"format": 1, "id": "sounds/tick", "type": "SoundDefinition",
            "clip": {"name": "tick", "layers": [{"kind": "noise", "noise": "white", "duration": 0.05}]}})"},
         {"templates/slot.json", std::string(R"({"format": 1, "id": "templates/slot", "type": "Template",
            "root": {"name": "Slot", "components": [{"type": "AudioManagerTestSoundSlot",
              "Data": {"Clip": "@sounds/tick")") + c.volumes + "}}]}}"}},
        errors);
    // A refused variant must give exactly one error, naming the rule and the file. Nothing is
    // instantiated for it, so the loop moves on.
    if (!c.accepted) {
      ASSERT_EQ(errors.size(), 1u) << c.volumes << "\n" << errors.ToString();
      EXPECT_NE(errors.ToString().find("expected a volume from 0 to 1 (of full scale)"), std::string::npos)
          << errors.ToString();
      EXPECT_NE(errors.ToString().find("templates/slot.json"), std::string::npos) << errors.ToString();
      continue;
    }
    ASSERT_TRUE(errors.empty()) << c.volumes << "\n" << errors.ToString();
    // Each accepted case gets its own world, which takes the instantiated object with it at the
    // end of the pass.
    engine::World world;
    world.MakeCurrent();
    engine::GameObject* object = db->GetTemplate("templates/slot").Instantiate(world);
    ASSERT_NE(object, nullptr);
    const AudioClipData& data = object->GetComponent<audio_manager_test::SoundSlot>()->Data;
    ASSERT_TRUE(data.Clip) << c.volumes;
    EXPECT_FLOAT_EQ(data.MinVolume, c.minVolume) << c.volumes;
    EXPECT_FLOAT_EQ(data.MaxVolume, c.maxVolume) << c.volumes;
  }
}

// ---- the templates the game starts with ----

TEST_P(AudioManagerTest, TheShippedRegistryHasASynthesisedSoundInEverySlot) {
  // Comparing with an empty string prints the content errors on failure and stops before a
  // template is loaded from broken content.
  ASSERT_EQ(corvane_test::ManagerContentErrors(), "");
  corvane_test::ShippedContent().MakeCurrent();
  engine::GameObject* object = engine::Resources::Load("AudioRegistry").Instantiate(m_world);
  ASSERT_NE(object, nullptr);
  auto* registry = object->GetComponent<AudioRegistry>();
  ASSERT_NE(registry, nullptr);
  EXPECT_EQ(AudioRegistry::Instance(), registry);
  // A failed ASSERT inside the lambda returns only from the lambda, so the remaining slots are
  // still checked and one run reports every bad slot.
  auto expectSound = [](const AudioClipData& data, const std::string& slot) {
    ASSERT_TRUE(data.Clip) << slot;
    EXPECT_GT(data.Clip->length(), 0.0f) << slot;
    EXPECT_LE(data.MinVolume, data.MaxVolume) << slot;
    EXPECT_GE(data.MinVolume, 0.0f) << slot;
    EXPECT_LE(data.MaxVolume, 1.0f) << slot;
    // A clip can have a length and still hold only zeros, so the largest absolute sample is
    // compared with a small threshold.
    float peak = 0.0f;
    for (float sample : data.Clip->data()) peak = std::max(peak, std::abs(sample));
    EXPECT_GT(peak, 0.01f) << slot << " is silent";
  };
  // The lists are held by pointer next to their slot names, so failures can name the slot without
  // copying the variants.
  const std::vector<std::pair<const char*, const AudioRegistry::Variants*>> variants = {
      {"RevolverTargetHit", &registry->RevolverTargetHit}, {"RevolverTargetMissed", &registry->RevolverTargetMissed},
      {"ShotgunTargetHit", &registry->ShotgunTargetHit}, {"ShotgunTargetMissed", &registry->ShotgunTargetMissed},
      {"LevelComplete", &registry->LevelComplete}, {"LevelFailed", &registry->LevelFailed},
      {"GunDrawAnnouncement", &registry->GunDrawAnnouncement}, {"GunDrawn", &registry->GunDrawn},
      {"GunHolstered", &registry->GunHolstered}, {"MaleEnemyDeath", &registry->MaleEnemyDeath},
      {"FemaleEnemyDeath", &registry->FemaleEnemyDeath}, {"ScarecrowHit", &registry->ScarecrowHit},
      {"BirdDeath", &registry->BirdDeath}, {"BirdSmashedOnGround", &registry->BirdSmashedOnGround},
      {"PlayerDeath", &registry->PlayerDeath}, {"GlassBreak", &registry->GlassBreak},
      {"TinCanHit", &registry->TinCanHit}, {"TntExplosion", &registry->TntExplosion},
      {"PowderKegExplosion", &registry->PowderKegExplosion}, {"CutoutGuyHit", &registry->CutoutGuyHit},
      {"RewardScreenReveal", &registry->RewardScreenReveal}, {"RewardClaimed", &registry->RewardClaimed}};
  for (const auto& [slot, list] : variants) {
    // Without this check an empty list would pass unnoticed, because the loop after it would have
    // nothing to test.
    EXPECT_FALSE(list->empty()) << slot;
    for (const auto& data : *list) expectSound(data, slot);
  }
  expectSound(registry->ButtonClick, "ButtonClick");
  expectSound(registry->Ambience, "Ambience");
  EXPECT_GE(registry->Ambience.Clip->length(), 4.0f);  // a bed that loops, not a blip
}

TEST_P(AudioManagerTest, TheShippedManagerTemplatePlaysTheAmbienceOnTheMusicChannel) {
  ASSERT_EQ(corvane_test::ManagerContentErrors(), "");
  corvane_test::ShippedContent().MakeCurrent();
  // The registry has to exist before the play below, which takes the ambience from
  // AudioRegistry::Instance().
  ASSERT_NE(engine::Resources::Load("AudioRegistry").Instantiate(m_world), nullptr);
  // Assigned to the fixture's member because ChildNames reads it; this test does not go through
  // CreateManager.
  m_object = engine::Resources::Load("AudioManager").Instantiate(m_world);
  ASSERT_NE(m_object, nullptr);
  EXPECT_EQ(ChildNames().size(), 8u);
  Plays().ClearPlays();
  AudioManager::Instance()->PlayMusic(AudioRegistry::Instance()->Ambience);
  ASSERT_EQ(Plays().plays().size(), 1u);
  EXPECT_EQ(Plays().plays()[0].source, "Music Channel 1");
  EXPECT_EQ(Plays().plays()[0].clip, "ambience");
  EXPECT_TRUE(Plays().plays()[0].loop);
}

// Runs the fixture's TEST_P cases for the preference stores; without an instantiation they would
// have no parameters to run with. AudioClipDataTest is a plain TEST and runs once.
CORVANE_INSTANTIATE_STORE_SUITE(AudioManagerTest);

}  // namespace
