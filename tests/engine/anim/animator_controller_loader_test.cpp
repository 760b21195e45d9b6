/*
 * Feeds JSON text to the controller loader and checks what comes out: a controller whose names
 * have become indexes, or an AnimatorControllerError that lists problems by file, JSON pointer and
 * message. File and With build the texts, the first by adding a valid file header and the second
 * by putting a fragment into a valid graph. The last two tests load through AssetDatabase and
 * AnimatorControllerLibrary instead; the library's content root is global, so its test puts the
 * old one back at the end.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "anim_test_support.h"
#include "engine/anim/animator_controller_loader.h"
#include "engine/content/asset_database.h"

using namespace engine;

namespace {

// The header fields are valid, so an error in the result comes from graph. The asset database test
// later replaces the id "animators/bad" in this text.
std::string File(const std::string& graph) {
  return R"({"format": 1, "id": "animators/bad", "type": "AnimatorController", "controller": )" + graph + "}";
}

// A valid graph with one placeholder to break: {P} is replaced by each case's fragment.
const char* BASE = R"({
  "parameters": [{"name": "Gun", "type": "int"}, {"name": "Shoot", "type": "trigger"}, {"name": "Rate", "type": "float"}],
  "layers": [{"name": "Base Layer", "states": [
      {"name": "Idle", "length": 1, "loop": true},
      {"name": "Draw", "length": 0.5, "events": [{"time": 1, "operation": "Hit"}]}],
    "transitions": [{"from": "Idle", "to": "Draw", "conditions": [{"parameter": "Gun", "mode": "equals", "value": 1}]}
      {P}]}]})";

// The placeholder is 3 characters long and stands right after transition 0. A fragment that adds a
// transition therefore begins with a comma and ends up at /controller/layers/0/transitions/1. An
// empty fragment just removes the placeholder, which leaves the valid graph.
std::string With(const std::string& fragment) {
  std::string s = BASE;
  s.replace(s.find("{P}"), 3, fragment);
  return s;
}

// Names become positions in their lists: Idle is state 0 and Draw is state 1, so the transition to
// "Draw" has to == 1, while Gun, Shoot and Rate are parameters 0, 1 and 2.
TEST(AnimatorControllerLoaderTest, AGoodFileLoadsWithEverythingResolved) {
  auto c = ParseAnimatorController(File(With("")), "animators/good.json");
  // The size checks are ASSERTs because the lines after them index into the lists; a failure ends
  // the test before a read past the end.
  ASSERT_EQ(c->parameters.size(), 3u);
  EXPECT_EQ(c->parameters[1].type, AnimatorParameterType::Trigger);
  ASSERT_EQ(c->layers.size(), 1u);
  const AnimatorLayer& layer = c->layers[0];
  // The graph names no default state, so the first one in the list is used.
  EXPECT_EQ(layer.defaultState, 0);
  // A transition is found under the state it leaves, so Idle holds the one to Draw.
  ASSERT_EQ(layer.states[0].transitions.size(), 1u);
  const AnimatorTransition& t = layer.states[0].transitions[0];
  EXPECT_EQ(t.to, 1);
  ASSERT_EQ(t.conditions.size(), 1u);
  EXPECT_EQ(t.conditions[0].parameter, 0);
  EXPECT_EQ(t.conditions[0].mode, ConditionMode::Equals);
  EXPECT_EQ(c->FindState(0, "Draw"), 1);
  EXPECT_EQ(c->FindParameter("Rate"), 2);
}

// Each case is a graph that must be rejected, together with the place and part of the text of the
// error. All cases run even after one fails, since nothing in the loop is an ASSERT.
TEST(AnimatorControllerLoaderTest, ProblemsNameTheFileTheJsonPointerAndWhatWasExpected) {
  struct Case {
    // The "controller" object alone; File adds the rest.
    std::string graph;
    // JSON pointer to the fault, with list items counted from 0.
    const char* path;
    // Matched as a substring, so the wording around it is free to change.
    const char* messagePart;
  };
  // A wrong value is reported at its own field, but a missing one at the object that lacks it: a
  // condition without "value" gives .../conditions/0, while a value of 1.5 for an int gives
  // .../conditions/0/value. For duplicates and keys out of time order the pointer names the later
  // item, as in states/1/name for the second "A". Cases with With break the second transition; the
  // others bring a whole small graph of their own.
  const Case cases[] = {
      {With(R"(, {"from": "Idle", "to": "Aim", "exitTime": 1})"), "/controller/layers/0/transitions/1/to",
       "unknown state \"Aim\" (expected one of: Idle, Draw)"},
      {With(R"(, {"from": "Run", "to": "Idle", "exitTime": 1})"), "/controller/layers/0/transitions/1/from",
       "unknown state \"Run\""},
      {With(R"(, {"from": "Draw", "to": "Idle", "conditions": [{"parameter": "Fire"}]})"),
       "/controller/layers/0/transitions/1/conditions/0/parameter",
       "unknown parameter \"Fire\" (expected one of: Gun, Shoot, Rate)"},
      {With(R"(, {"from": "Draw", "to": "Idle", "conditions": [{"parameter": "Rate", "mode": "equals", "value": 1}]})"),
       "/controller/layers/0/transitions/1/conditions/0/mode", "does not apply to float parameter \"Rate\""},
      {With(R"(, {"from": "Draw", "to": "Idle", "conditions": [{"parameter": "Gun", "mode": "equals", "value": 1.5}]})"),
       "/controller/layers/0/transitions/1/conditions/0/value", "expected an integer"},
      {With(R"(, {"from": "Draw", "to": "Idle", "conditions": [{"parameter": "Gun", "mode": "equals"}]})"),
       "/controller/layers/0/transitions/1/conditions/0", "missing \"value\""},
      {With(R"(, {"from": "Draw", "to": "Idle", "conditions": [{"parameter": "Shoot", "value": 1}]})"),
       "/controller/layers/0/transitions/1/conditions/0/value", "take no value"},
      {With(R"(, {"from": "Draw", "to": "Idle"})"), "/controller/layers/0/transitions/1",
       "needs conditions, an exit time or both"},
      {With(R"(, {"from": "*", "to": "Idle", "exitTime": 1})"), "/controller/layers/0/transitions/1/exitTime",
       "conditions only"},
      {With(R"(, {"from": "Draw", "to": "Idle", "exitTime": 1, "blend": 2})"), "/controller/layers/0/transitions/1/blend",
       "unknown field"},
      {With(R"(, {"from": "Draw", "to": "Idle", "exitTime": -1})"), "/controller/layers/0/transitions/1/exitTime",
       "exit time of 0 or more"},
      {R"({"layers": [{"name": "L", "states": [{"name": "A", "length": 1, "events": [{"time": 0.5, "operation": "Explode"}]}]}]})",
       "/controller/layers/0/states/0/events/0/operation", "unknown operation \"Explode\""},
      {R"({"layers": [{"name": "L", "states": [{"name": "A", "length": 1, "events": [{"time": 0.5, "operation": "Hit", "argument": 3}]}]}]})",
       "/controller/layers/0/states/0/events/0/argument", "\"Hit\" takes no argument, found an int argument"},
      {R"({"layers": [{"name": "L", "states": [{"name": "A", "length": 1, "events": [{"time": 0.5, "operation": "Count"}]}]}]})",
       "/controller/layers/0/states/0/events/0", "\"Count\" takes an int argument, found no argument"},
      {R"({"layers": [{"name": "L", "states": [{"name": "A", "length": 1, "events": [{"time": 1.5, "operation": "Hit"}]}]}]})",
       "/controller/layers/0/states/0/events/0/time", "normalised time from 0 to 1"},
      {R"({"layers": [{"name": "L", "states": [{"name": "A", "loop": true}]}]})", "/controller/layers/0/states/0",
       "missing \"length\""},
      {R"({"layers": [{"name": "L", "states": [{"name": "A", "length": 0}]}]})", "/controller/layers/0/states/0/length",
       "above 0"},
      {R"({"layers": [{"name": "L", "states": [{"name": "A", "length": 1}, {"name": "A", "length": 2}]}]})",
       "/controller/layers/0/states/1/name", "declared twice"},
      {R"({"layers": [{"name": "L", "defaultState": "B", "states": [{"name": "A", "length": 1}]}]})",
       "/controller/layers/0/defaultState", "unknown state \"B\""},
      {R"({"layers": [{"name": "L", "states": [{"name": "A", "length": 1, "speedParameter": "Speed"}]}]})",
       "/controller/layers/0/states/0/speedParameter", "unknown parameter \"Speed\""},
      {R"({"parameters": [{"name": "S", "type": "int"}], "layers": [{"name": "L", "states": [{"name": "A", "length": 1, "speedParameter": "S"}]}]})",
       "/controller/layers/0/states/0/speedParameter", "not a float parameter"},
      {R"({"layers": [{"name": "L", "states": [{"name": "A", "length": 1, "tracks": [{"property": "colour", "keys": [[0, 1]]}]}]}]})",
       "/controller/layers/0/states/0/tracks/0/property", "unknown property \"colour\""},
      {R"({"layers": [{"name": "L", "states": [{"name": "A", "length": 1, "tracks": [{"property": "localScale", "keys": [[0.5, [1, 1, 1]], [0.2, [1, 1, 1]]]}]}]}]})",
       "/controller/layers/0/states/0/tracks/0/keys/1", "time order"},
      {R"({"layers": [{"name": "L", "states": [{"name": "A", "length": 1, "tracks": [{"property": "localScale", "keys": [[0, [1, 1]]]}]}]}]})",
       "/controller/layers/0/states/0/tracks/0/keys/0/1", "[x, y, z]"},
      {R"({"layers": [{"name": "L", "states": [{"name": "A", "length": 1, "tracks": [{"property": "channel", "keys": [[0, 1]]}]}]}]})",
       "/controller/layers/0/states/0/tracks/0", "missing \"channel\""},
      {R"({"parameters": [{"name": "P", "type": "vector"}], "layers": [{"name": "L", "states": [{"name": "A", "length": 1}]}]})",
       "/controller/parameters/0/type", "unknown parameter type \"vector\""},
      {R"({"parameters": [{"name": "P", "type": "int", "default": true}], "layers": [{"name": "L", "states": [{"name": "A", "length": 1}]}]})",
       "/controller/parameters/0/default", "expected an integer"},
      {R"({"layers": []})", "/controller/layers", "at least one layer"},
      {R"({"layer": []})", "/controller/layer", "unknown field"},
  };
  for (const Case& c : cases) {
    try {
      // Problems arrive as an exception, so the line after this one is reached just when a broken
      // graph was accepted.
      ParseAnimatorController(File(c.graph), "animators/bad.json");
      ADD_FAILURE() << "accepted: " << c.graph;
    } catch (const AnimatorControllerError& e) {
      // A single error has to match in file, pointer and text together. Other errors for the same
      // graph are allowed, and e.what() prints them all on failure.
      bool found = false;
      for (const ContentError& err : e.errors())
        found = found || (err.file == "animators/bad.json" && err.path == c.path &&
                          err.message.find(c.messagePart) != std::string::npos);
      EXPECT_TRUE(found) << "expected at " << c.path << ": " << c.messagePart << "\ngot:\n" << e.what();
    }
  }
}

// The type the operation takes decides the type that is stored, not the way the number is written
// in JSON: 2 becomes 2.0f for Weigh, and 4.0 becomes the int 4 for Count.
TEST(AnimatorControllerLoaderTest, ArgumentsFitWhatTheOperationTakes) {
  auto c = anim_test::Controller(R"({"layers": [{"name": "L", "states": [{"name": "A", "length": 1, "events": [
      {"time": 0.1, "operation": "Weigh", "argument": 2},
      {"time": 0.2, "operation": "Count", "argument": 4.0},
      {"time": 0.3, "operation": "Say", "argument": "hi"}]}]}]})");
  // std::get throws if the variant holds another type, so the checks below cover the stored type
  // as well as the value.
  const auto& events = c->layers[0].states[0].events;
  EXPECT_EQ(std::get<float>(events[0].argument), 2.0f);  // an integer literal for a float operation
  EXPECT_EQ(std::get<int>(events[1].argument), 4);       // a whole number for an int operation
  EXPECT_EQ(std::get<std::string>(events[2].argument), "hi");
}

// Covers the fields around the graph: format, type and controller.
TEST(AnimatorControllerLoaderTest, FileLevelProblemsAreReported) {
  struct Case {
    // The whole file text, not passed through File, because that would supply the very header
    // fields these cases leave out or change.
    std::string text;
    const char* path;
    const char* messagePart;
  };
  // An empty pointer stands for the whole document. It is expected for text that is not JSON and
  // for a missing top-level field, while a wrong "format" or "type" is reported at that field.
  const Case cases[] = {
      {"{", "", "not valid JSON"},
      {R"({"format": 2, "type": "AnimatorController", "controller": {"layers": []}})", "/format", "newer"},
      {R"({"type": "AnimatorController", "controller": {"layers": [{"name": "L", "states": [{"name": "A", "length": 1}]}]}})",
       "", "missing \"format\""},
      {R"({"format": 1, "type": "Template", "controller": {}})", "/type", "expected \"AnimatorController\""},
      {R"({"format": 1, "type": "AnimatorController"})", "", "missing \"controller\""},
  };
  for (const Case& c : cases) {
    try {
      ParseAnimatorController(c.text, "x.json");
      ADD_FAILURE() << "accepted: " << c.text;
    } catch (const AnimatorControllerError& e) {
      ASSERT_FALSE(e.errors().empty());
      bool found = false;
      for (const ContentError& err : e.errors())
        found = found || (err.path == c.path && err.message.find(c.messagePart) != std::string::npos);
      EXPECT_TRUE(found) << c.text << "\n" << e.what();
    }
  }
}

// Loads a good controller, a broken one and a template in one go. The broken file must cost one
// error and nothing else, and the template's "@animators/good" must lead to the loaded controller.
TEST(AnimatorControllerLoaderTest, TheAssetDatabaseReadsControllersAndAnimatorFields) {
  const std::string good = File(R"({"parameters": [{"name": "Gun", "type": "int", "default": 2}],
      "layers": [{"name": "L", "states": [{"name": "Idle", "length": 1, "loop": true}]}]})");
  const std::string bad = R"({"format": 1, "id": "animators/broken", "type": "AnimatorController", "controller":
      {"layers": [{"name": "L", "states": [{"name": "A", "length": 1}], "transitions": [{"from": "A", "to": "Z", "exitTime": 1}]}]}})";
  const std::string tmpl = R"({"format": 1, "id": "templates/hero", "type": "Template", "root": {"name": "Hero",
      "components": [{"type": "Animator", "controller": "@animators/good", "speed": 0.5}]}})";
  std::string goodFile = good;
  // File writes the id "animators/bad", 13 characters, which has to become "animators/good" to
  // agree with the file name and the template's reference.
  goodFile.replace(goodFile.find("animators/bad"), 13, "animators/good");
  ContentErrorList errors;
  auto db = AssetDatabase::LoadFiles({{"animators/good.json", goodFile}, {"animators/broken.json", bad}, {"templates/hero.json", tmpl}},
                                     errors);
  // On failure this prints the errors that were found; as an ASSERT it also guards the reads of
  // errors()[0] below.
  ASSERT_EQ(errors.size(), 1u) << errors.ToString();
  EXPECT_EQ(errors.errors()[0].file, "animators/broken.json");
  EXPECT_EQ(errors.errors()[0].path, "/controller/layers/0/transitions/0/to");
  auto controller = db->Get<AnimatorController>("animators/good");
  ASSERT_NE(controller, nullptr);
  EXPECT_EQ(controller->parameters[0].defaultInt, 2);

  World world;
  world.MakeCurrent();
  GameObject* hero = db->GetTemplate("templates/hero").Instantiate(world);
  ASSERT_NE(hero, nullptr);
  auto* animator = hero->GetComponent<Animator>();
  ASSERT_NE(animator, nullptr);
  // Compares pointers: the component shares the controller object held by the database.
  EXPECT_EQ(animator->controller(), controller);
  EXPECT_EQ(animator->speed(), 0.5f);
  // The parameter's default of 2 is readable at once, before any frame has run.
  EXPECT_EQ(animator->GetInteger("Gun"), 2);
}

// Works on a real directory below the test temp directory, because the library reads controllers
// from files.
TEST(AnimatorControllerLoaderTest, LibraryLoadsByIdFromTheContentRootOnceAndReportsMissingFiles) {
  std::string root = ::testing::TempDir() + "anim_library_root";
  std::string dir = root + "/animators";
  std::filesystem::create_directories(dir);
  {
    // The inner block closes the stream, so the text is on disk before the library reads it.
    std::ofstream out(dir + "/tiny.json");
    out << File(R"({"layers": [{"name": "L", "states": [{"name": "A", "length": 1}]}]})");
  }
  // Kept so that the end of the test can restore it for the tests that follow.
  std::string before = AnimatorControllerLibrary::ContentRoot();
  AssetDatabase::SetCurrent(nullptr);
  AnimatorControllerLibrary::SetContentRoot(root + "/");
  // Drops controllers loaded earlier, so the loads below start from an empty library.
  AnimatorControllerLibrary::Clear();
  // The two spellings, with a leading "@" and with ".json", must reach one entry; equal pointers
  // show that the second load returned the first object.
  auto a = AnimatorControllerLibrary::Load("@animators/tiny");
  auto b = AnimatorControllerLibrary::Load("animators/tiny.json");
  EXPECT_EQ(a, b);
  // The root was set with a trailing slash, yet the path has a single slash between root and id.
  EXPECT_EQ(AnimatorControllerLibrary::ResolvePath("animators/tiny"), root + "/animators/tiny.json");
  try {
    AnimatorControllerLibrary::Load("animators/absent");
    ADD_FAILURE() << "a missing file loaded";
  } catch (const AnimatorControllerError& e) {
    // The error names the file relative to the content root, with ".json" added to the id.
    EXPECT_EQ(e.errors().errors()[0].file, "animators/absent.json");
    EXPECT_NE(std::string(e.what()).find("cannot read"), std::string::npos);
  }
  // Root first, then the cache: controllers loaded from the temp directory must not stay behind
  // under the old root.
  AnimatorControllerLibrary::SetContentRoot(before);
  AnimatorControllerLibrary::Clear();
}

}  // namespace
