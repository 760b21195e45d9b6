/*
 * Checks that audio content in JSON becomes working sources and sound definitions, and that bad
 * content gives exact error messages. JSON goes through the registered TypeInfo into a parsed
 * object, whose fields are then applied to a new instance; "@id" references are resolved through
 * an in-memory lookup. Errors from each load collect in one list held by the fixture. The last
 * test loads the shipped demo sounds the same way and measures their samples.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>

#include "engine/audio/audio.h"
#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/clip_content.h"
#include "engine/audio/null_audio_backend.h"
#include "engine/audio/sound_definition.h"
#include "engine/core/world.h"

namespace engine {
namespace {

// Stands in for the asset database: a test puts definitions in the map, and "@id" references in
// its JSON find them there. Keys have no "@". An unknown id gives nullptr, which the parser turns
// into a load error.
class Lookup : public AssetLookup {
 public:
  std::shared_ptr<const Definition> FindDefinition(std::string_view id) const override {
    auto it = definitions.find(std::string(id));
    return it == definitions.end() ? nullptr : it->second;
  }
  std::shared_ptr<const Template> FindTemplate(std::string_view) const override { return nullptr; }
  std::map<std::string, std::shared_ptr<const Definition>> definitions;
};

// A definition that exists but is not a sound, for the error about a reference of the wrong type.
class OtherDefinition : public Definition {};

const char* kShot = R"({"layers": [{"kind": "noise", "duration": 0.1, "envelope": {"decay": 0.1}}]})";

// The world is built with the fixture, before SetUp starts the null backend, but sources are added
// only in the test bodies, when the backend is there to play them.
class AudioContentTest : public ::testing::Test {
 protected:
  void SetUp() override { Audio::InitBackend(true); }
  void TearDown() override {
    // The world goes first, so its sources are destroyed while the audio system still exists.
    world.reset();
    Audio::Shutdown();
  }

  // Reads a sound definition as a content file would hold it; nullptr when the file has errors.
  std::shared_ptr<SoundDefinition> LoadSound(const Json& json, const std::string& file) {
    const TypeInfo* info = TypeRegistry::Instance().Find("SoundDefinition");
    EXPECT_NE(info, nullptr);
    ParseContext ctx(errors, file, &assets);
    // The listed keys belong to the file and not to the type's fields; without them "id" and
    // "type" would be reported as unknown fields.
    auto parsed = info->ParseObject(json, ctx, "", {"format", "id", "type"});
    if (!parsed) return nullptr;
    // The cast is unchecked and holds because `info` was looked up as SoundDefinition.
    auto definition = std::static_pointer_cast<SoundDefinition>(info->CreateDefinition());
    parsed->ApplyEarly(info->InstanceOf(definition.get()));
    return definition;
  }

  // Parses component fields onto a fresh source the way a template does (fields before Awake).
  AudioSource* LoadSource(const std::string& text) {
    const TypeInfo* info = TypeRegistry::Instance().Find("AudioSource");
    EXPECT_NE(info, nullptr);
    ParseContext ctx(errors, "templates/speaker.json", &assets);
    // Parsing comes before any object is created, so bad JSON leaves the world as it was. The path
    // given here is the prefix of each field's error path.
    auto parsed = info->ParseObject(Json::parse(text), ctx, "/components/0");
    if (!parsed) return nullptr;
    // Awake waits for EndBatch, so play on awake finds the clip and the other fields already set.
    world->BeginBatch();
    auto* source = world->CreateGameObject("Speaker")->AddComponent<AudioSource>();
    parsed->ApplyEarly(info->InstanceOf(source));
    world->EndBatch();
    return source;
  }

  std::string Errors() const { return errors.ToString(); }

  ContentErrorList errors;
  Lookup assets;
  std::unique_ptr<World> world = std::make_unique<World>();
};

TEST_F(AudioContentTest, SourceFieldsWithAnInlineClip) {
  AudioSource* source = LoadSource(std::string(R"({"clip": )") + kShot +
                                   R"(, "volume": 0.5, "pitch": 1.5, "loop": true, "mute": true, "playOnAwake": false})");
  ASSERT_NE(source, nullptr) << Errors();
  ASSERT_NE(source->clip(), nullptr);
  EXPECT_EQ(source->clip()->name(), "speaker") << "an unnamed inline clip is named after its file";
  // 0.1 s at 44100 samples a second is 4410 samples.
  EXPECT_EQ(source->clip()->samples(), 4410u);
  EXPECT_FLOAT_EQ(source->volume(), 0.5f);
  EXPECT_FLOAT_EQ(source->pitch(), 1.5f);
  EXPECT_TRUE(source->loop());
  EXPECT_TRUE(source->mute());
  EXPECT_FALSE(source->playOnAwake());
  EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioContentTest, SourcePlaysASoundDefinitionByIdOnAwake) {
  auto sound = LoadSound(Json::parse(std::string(R"({"id": "sounds/shot", "type": "SoundDefinition", "clip": )") +
                                     kShot + "}"),
                         "sounds/shot.json");
  ASSERT_NE(sound, nullptr) << Errors();
  ASSERT_NE(sound->clip, nullptr);
  EXPECT_EQ(sound->clip->name(), "shot");
  assets.definitions["sounds/shot"] = sound;
  AudioSource* source = LoadSource(R"({"clip": "@sounds/shot"})");
  ASSERT_NE(source, nullptr) << Errors();
  // The source shares the definition's clip object; the reference does not build a second one.
  EXPECT_EQ(source->clip(), sound->clip);
  EXPECT_TRUE(source->isPlaying()) << "play on awake is the default";
  // at() throws if nothing was played, so the test fails cleanly instead of reading past an empty
  // record.
  EXPECT_EQ(Audio::System().nullBackend()->plays().at(0).clip, "shot");
}

TEST_F(AudioContentTest, BadSourceFieldsAreLoadErrorsWithPaths) {
  assets.definitions["levels/one"] = std::make_shared<OtherDefinition>();
  struct Case {
    const char* json;
    const char* error;
  };
  // Each error is matched as a prefix, which lets some entries stop before the name of the type
  // that was found.
  const Case cases[] = {
      {R"({"volume": 2})", "templates/speaker.json: /components/0/volume: expected a number from 0 to 1, found 2"},
      {R"({"pitch": -1})", "templates/speaker.json: /components/0/pitch: expected a number from 0 to 3, found -1"},
      {R"({"clip": "@sounds/none"})",
       "templates/speaker.json: /components/0/clip: no definition '@sounds/none' (expected a SoundDefinition)"},
      {R"({"clip": "@levels/one"})", "templates/speaker.json: /components/0/clip: '@levels/one' is a "},
      {R"({"clip": 5})",
       "templates/speaker.json: /components/0/clip: expected a sound \"@id\", a clip description object or null, found "},
      {R"({"clip": {"layers": [{"kind": "tone", "duration": 1}]}})",
       "templates/speaker.json: /components/0/clip/layers/0/frequency: missing (expected a number)"},
      {R"({"volum": 1})", "templates/speaker.json: /components/0/volum: unknown field 'volum' of AudioSource"},
  };
  for (const Case& c : cases) {
    // Loads append to the shared list, so it is emptied for each case; otherwise the count of one
    // would fail from the second case on.
    errors = {};
    EXPECT_EQ(LoadSource(c.json), nullptr) << c.json;
    ASSERT_EQ(errors.size(), 1u) << c.json << "\n" << Errors();
    EXPECT_EQ(errors.errors()[0].ToString().rfind(c.error, 0), 0u) << Errors() << "want: " << c.error;
  }
}

TEST_F(AudioContentTest, SoundDefinitionNeedsAClip) {
  EXPECT_EQ(LoadSound(Json::parse(R"({"id": "sounds/x", "type": "SoundDefinition"})"), "sounds/x.json"), nullptr);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors.errors()[0].message, "missing required field 'clip' of SoundDefinition");
}

TEST_F(AudioContentTest, ListenerIsAFieldlessComponent) {
  const TypeInfo* info = TypeRegistry::Instance().Find("AudioListener");
  ASSERT_NE(info, nullptr);
  EXPECT_TRUE(info->fields().empty());
  EXPECT_TRUE(info->CanCreate());
}

// Loudest absolute sample in a window given in seconds. The end is cut to the clip's length, and a
// window that starts past the end gives 0, which meets any upper bound.
float PeakBetween(const AudioClip& clip, float from, float to) {
  float peak = 0.0f;
  size_t end = std::min(clip.samples(), static_cast<size_t>(to * clip.frequency()));
  for (size_t i = static_cast<size_t>(from * clip.frequency()); i < end; ++i) peak = std::max(peak, std::abs(clip.data()[i]));
  return peak;
}

// Upward zero crossings per second in a window: the pitch of a plain tone.
float PitchBetween(const AudioClip& clip, float from, float to) {
  // The window must lie inside the clip, since its end is not cut here. Counting whole crossings
  // makes the result coarse: 523.25 Hz over 0.12 s is 62.8 cycles, so 62 or 63 crossings, read as
  // about 517 or 525 Hz.
  int crossings = 0;
  size_t first = static_cast<size_t>(from * clip.frequency()), end = static_cast<size_t>(to * clip.frequency());
  for (size_t i = first + 1; i < end; ++i) crossings += clip.data()[i - 1] < 0.0f && clip.data()[i] >= 0.0f;
  return crossings / (to - from);
}

TEST_F(AudioContentTest, DemoSoundsLoadAndSoundAsMeant) {
  namespace fs = std::filesystem;
  const fs::path root = fs::path(DUEL_CONTENT_DIR);
  std::map<std::string, std::shared_ptr<SoundDefinition>> sounds;
  for (const auto& entry : fs::directory_iterator(root / "demo" / "sounds")) {
    std::ifstream in(entry.path());
    Json json = Json::parse(in);
    std::string file = fs::relative(entry.path(), root).string();
    EXPECT_EQ(json.value("id", "") + ".json", file) << "ids follow the file path";
    auto sound = LoadSound(json, file);
    ASSERT_NE(sound, nullptr) << Errors();
    // Keyed by clip name, not id, so two files whose clips share a name would collapse into one
    // entry and fail the count below.
    sounds[sound->clip->name()] = sound;
  }
  ASSERT_EQ(sounds.size(), 4u);

  const AudioClip& shot = *sounds.at("gunshot")->clip;
  EXPECT_GT(PeakBetween(shot, 0.0f, 0.02f), 0.5f) << "a sharp start";
  EXPECT_LT(PeakBetween(shot, 0.3f, shot.length()), 0.1f) << "and a fast decay";
  EXPECT_LT(shot.length(), 0.6f);

  EXPECT_LT(sounds.at("click")->clip->length(), 0.05f);

  const AudioClip& melody = *sounds.at("melody")->clip;
  const float notes[] = {523.25f, 659.25f, 783.99f, 1046.5f};
  // Notes start 0.14 s apart, and each window leaves out 0.01 s at both ends of its slot: note 1
  // fills 0.14 to 0.28 s and is measured from 0.15 to 0.27 s. The 5% tolerance, 26 Hz for the
  // lowest note, covers the coarse crossing count.
  for (int i = 0; i < 4; ++i)
    EXPECT_NEAR(PitchBetween(melody, 0.14f * i + 0.01f, 0.14f * i + 0.13f), notes[i], notes[i] * 0.05f) << "note " << i;

  const AudioClip& wind = *sounds.at("wind")->clip;
  EXPECT_LT(PeakBetween(wind, 0.0f, 0.01f), 0.02f) << "fades in, so it can loop without a click";
  EXPECT_LT(PeakBetween(wind, wind.length() - 0.01f, wind.length()), 0.02f);
}

}  // namespace
}  // namespace engine
