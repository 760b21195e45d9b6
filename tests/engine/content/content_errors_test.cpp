// Bad content: each problem is one error naming the file, the JSON path and what was expected.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "engine/content/asset_database.h"
#include "engine/content/content.h"
#include "engine/content/content_check.h"
#include "engine/content/content_scene_provider.h"
#include "engine/core/world.h"
#include "probe_types.h"

namespace engine {
namespace {

// Files every case can refer to.
const std::pair<std::string, std::string> kLead{"defs/lead.json",
                                                R"({"format": 1, "id": "bullets/lead", "type": "ProbeBullet"})"};
// Loaded beside every case, so it must stay free of errors itself. It has a child Left and no
// child Right, which is what makes '#Hands/Right' dangle in SceneReferenceIntoNestedTemplate, so
// adding a Right here would break that case.
const std::pair<std::string, std::string> kHands{
    "templates/hands.json",
    R"({"format": 1, "id": "templates/hands", "type": "Template",
        "root": {"name": "Hands", "children": [{"name": "Left", "components": [{"type": "ProbeHand"}]}]}})"};

// One row of the table below. The fields are bare pointers and own nothing, so what they point to
// must outlive the tests: string literals, or the namespace-scope strings kTooManyChildren and
// kTooLarge.
struct ErrorCase {
  const char* title;
  const char* file;
  const char* text;
  // An empty path stands for the file as a whole, as when the JSON cannot be parsed or "format" is
  // absent. ToString() prints such a path as "/".
  const char* path;         // JSON path of the one error expected
  // Looked up with find, so the message may have more text before or after it; file and path must
  // match in full.
  const char* messagePart;  // part of its message
};

class ContentErrorCases : public ::testing::TestWithParam<ErrorCase> {};

// Loads the case's file together with the two shared ones and expects exactly one error. That
// count also proves that a mistake does not set off further errors, and that kLead and kHands load
// without any.
TEST_P(ContentErrorCases, ReportsFilePathAndExpectation) {
  const ErrorCase& c = GetParam();
  ContentErrorList errors;
  AssetDatabase::LoadFiles({kLead, kHands, {c.file, c.text}}, errors);
  // ASSERT rather than EXPECT: with an empty list the test has to stop here, before errors()[0] is
  // read.
  ASSERT_EQ(errors.size(), 1u) << errors.ToString();
  const ContentError& e = errors.errors()[0];
  EXPECT_EQ(e.file, c.file);
  EXPECT_EQ(e.path, c.path);
  EXPECT_NE(e.message.find(c.messagePart), std::string::npos) << e.ToString();
}

// Texts too large to write out: one array entry, and one byte, past the limits.
std::string TemplateWithChildren(size_t count) {
  // Entries are joined with a comma before each one but the first, so a count of 2 gives {"name":
  // "C"},{"name": "C"} and a count of 0 gives an empty, still valid array.
  std::string children;
  for (size_t i = 0; i < count; ++i) children += std::string(i ? "," : "") + R"({"name": "C"})";
  return R"({"format": 1, "id": "t/many", "type": "Template", "root": {"name": "X", "children": [)" + children + "]}}";
}
// Builds a valid template of exactly the given number of bytes by padding the root's name. The 3
// taken off are the closing quote and two braces, so head + padding + 3 adds up to bytes. The
// argument must be at least head.size() + 3, since the subtraction is unsigned and would wrap
// round below that.
std::string TemplateOfBytes(size_t bytes) {
  std::string head = R"({"format": 1, "id": "t/long", "type": "Template", "root": {"name": ")";
  return head + std::string(bytes - head.size() - 3, 'a') + "\"}}";
}
// These two live at namespace scope because the cases keep c_str() pointers into them. With a
// limit of 1000 this one holds 1001 children, and the next is 262145 bytes long against a limit of
// 262144.
const std::string kTooManyChildren = TemplateWithChildren(AssetDatabase::kMaxArrayLength + 1);
const std::string kTooLarge = TemplateOfBytes(AssetDatabase::kMaxFileBytes + 1);

// A macro, not a function, so that the pieces join into one literal at compile time and the result
// can be kept as a const char*. The argument must itself be a string literal. Commas inside a raw
// string do not split macro arguments. The first component passed in ends up at
// /root/components/0, the path the cases expect.
#define TEMPLATE_WITH(components) \
  R"({"format": 1, "id": "t/x", "type": "Template", "root": {"name": "X", "components": [)" components R"(]}})"

// An error about a key points at that key, while a missing field has no key to point at and is
// reported on the object that lacks it: /root/components/0/mas against /root/components/0. A slash
// within a key is written ~1, so "a/b" under root becomes /root/a~1b. The lambda at the end turns
// each title into a test name, so titles must be unique and hold only letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Cases, ContentErrorCases,
    ::testing::Values(
        ErrorCase{"UnknownField", "t.json", TEMPLATE_WITH(R"({"type": "ProbeBody", "mass": 1, "mas": 2})"),
                  "/root/components/0/mas", "unknown field 'mas' of ProbeBody"},
        ErrorCase{"MissingRequired", "t.json", TEMPLATE_WITH(R"({"type": "ProbeBody"})"), "/root/components/0",
                  "missing required field 'mass' of ProbeBody"},
        ErrorCase{"WrongType", "t.json", TEMPLATE_WITH(R"({"type": "ProbeBody", "mass": [1]})"),
                  "/root/components/0/mass", "expected a number, found an array"},
        ErrorCase{"UnknownComponentType", "t.json", TEMPLATE_WITH(R"({"type": "Rigidbodee"})"),
                  "/root/components/0/type", "unknown component type 'Rigidbodee'"},
        ErrorCase{"DefinitionAsComponent", "t.json", TEMPLATE_WITH(R"({"type": "ProbeBullet"})"),
                  "/root/components/0/type", "'ProbeBullet' is not a component type"},
        ErrorCase{"DanglingChildPath", "t.json",
                  TEMPLATE_WITH(R"({"type": "ProbeBody", "mass": 1, "hand": "#Body/RightHand"})"),
                  "/root/components/0/hand", "dangling reference '#Body/RightHand': no child 'Body' under the root"},
        ErrorCase{"DanglingComponent", "t.json", TEMPLATE_WITH(R"({"type": "ProbeBody", "mass": 1, "hand": "#:ProbeHand"})"),
                  "/root/components/0/hand", "no ProbeHand component on '#'"},
        ErrorCase{"WrongComponentForField", "t.json",
                  TEMPLATE_WITH(R"({"type": "ProbeBody", "mass": 1, "hand": "#:ProbeBody"})"),
                  "/root/components/0/hand", "cannot be held as a Hand"},
        ErrorCase{"UnknownTypeInReference", "t.json",
                  TEMPLATE_WITH(R"({"type": "ProbeBody", "mass": 1, "hand": "#:Hnad"})"), "/root/components/0/hand",
                  "unknown component type 'Hnad'"},
        ErrorCase{"BadReferenceSyntax", "t.json", TEMPLATE_WITH(R"({"type": "ProbeBody", "mass": 1, "hand": "Body"})"),
                  "/root/components/0/hand", "expected an object reference"},
        ErrorCase{"DanglingAsset", "t.json",
                  TEMPLATE_WITH(R"({"type": "ProbeBody", "mass": 1, "weapon": "@weapons/none"})"),
                  "/root/components/0/weapon", "no definition '@weapons/none'"},
        ErrorCase{"AssetOfAnotherType", "t.json",
                  TEMPLATE_WITH(R"({"type": "ProbeBody", "mass": 1, "weapon": "@bullets/lead"})"),
                  "/root/components/0/weapon", "'@bullets/lead' is a ProbeBullet, expected a Weapon"},
        ErrorCase{"DanglingTemplate", "t.json", TEMPLATE_WITH(R"({"type": "ProbeBody", "mass": 1, "spawn": "@t/none"})"),
                  "/root/components/0/spawn", "no template '@t/none'"},
        ErrorCase{"ObjectReferenceInDefinition", "w.json",
                  R"({"format": 1, "id": "w", "type": "ProbeWeapon", "damage": 1, "template": "#Body"})", "/template",
                  "expected an asset reference"},
        ErrorCase{"UnknownDefinitionType", "w.json", R"({"format": 1, "id": "w", "type": "Weapn"})", "/type",
                  "unknown type 'Weapn'"},
        ErrorCase{"ComponentAsFile", "w.json", R"({"format": 1, "id": "w", "type": "ProbeHand"})", "/type",
                  "'ProbeHand' is not a definition type"},
        ErrorCase{"DuplicateId", "z.json", R"({"format": 1, "id": "bullets/lead", "type": "ProbeBullet"})", "/id",
                  "duplicate id 'bullets/lead' (also in defs/lead.json)"},
        ErrorCase{"NewerFormat", "w.json", R"({"format": 2, "id": "w", "type": "ProbeBullet"})", "/format",
                  "format 2 is newer than this game reads (1)"},
        ErrorCase{"MissingFormat", "w.json", R"({"id": "w", "type": "ProbeBullet"})", "", "missing \"format\""},
        ErrorCase{"NotJson", "w.json", R"({"format": 1, "id": )", "", "not valid JSON"},
        ErrorCase{"LayerOutOfRange", "t.json",
                  R"({"format": 1, "id": "t", "type": "Template", "root": {"name": "X", "layer": 40}})", "/root/layer",
                  "expected a layer 0..31"},
        ErrorCase{"UnknownObjectKey", "t.json",
                  R"({"format": 1, "id": "t", "type": "Template", "root": {"name": "X", "positon": [0, 0, 0]}})",
                  "/root/positon", "unknown key 'positon' of an object"},
        ErrorCase{"DanglingNestedTemplate", "s.json",
                  R"({"format": 1, "id": "s", "type": "Scene", "objects": [{"template": "@templates/gone"}]})",
                  "/objects/0/template", "no template '@templates/gone'"},
        ErrorCase{"SceneReferenceToMissingRoot", "s.json",
                  R"({"format": 1, "id": "s", "type": "Scene", "objects": [
                      {"name": "A", "components": [{"type": "ProbeBody", "mass": 1, "hand": "#B/Left"}]}]})",
                  "/objects/0/components/0/hand", "no root object 'B' in the scene"},
        ErrorCase{"SceneReferenceIntoNestedTemplate", "s.json",
                  R"({"format": 1, "id": "s", "type": "Scene", "objects": [{"template": "@templates/hands"},
                      {"name": "A", "components": [{"type": "ProbeBody", "mass": 1, "hand": "#Hands/Right"}]}]})",
                  "/objects/1/components/0/hand", "no child 'Right' under 'Hands'"},
        ErrorCase{"TemplateContainingItself", "t.json",
                  R"({"format": 1, "id": "t/self", "type": "Template",
                      "root": {"name": "X", "children": [{"template": "@t/self"}]}})",
                  "/root", "contains itself"},
        ErrorCase{"SecondId", "w.json", R"({"format": 1, "id": "w", "type": "ProbeBullet", "id": "w2"})", "/id",
                  "duplicate key \"id\""},
        ErrorCase{"DuplicateFieldOfAComponent", "t.json", TEMPLATE_WITH(R"({"type": "ProbeBody", "mass": 1, "mass": 2})"),
                  "/root/components/0/mass", "duplicate key \"mass\""},
        ErrorCase{"DuplicateKeyWithASlash", "t.json",
                  R"({"format": 1, "id": "t", "type": "Template", "root": {"name": "X", "a/b": 1, "a/b": 2}})",
                  "/root/a~1b", "duplicate key \"a/b\""},
        ErrorCase{"ArrayPastTheLimit", "t.json", kTooManyChildren.c_str(), "/root/children",
                  "an array in content holds at most 1000"},
        ErrorCase{"FilePastTheLimit", "t.json", kTooLarge.c_str(), "",
                  "the file is 262145 bytes; a content file is at most 262144 bytes"},
        ErrorCase{"DefinitionRule", "w.json", R"({"format": 1, "id": "w", "type": "ProbeWeapon", "damage": -1})", "",
                  "damage must not be negative"}),
    [](const ::testing::TestParamInfo<ErrorCase>& info) { return std::string(info.param.title); });

// Covers what the single-error cases cannot: several errors in one file, errors across files, and
// a database that can still be used after a load that reported errors.
TEST(ContentErrors, EveryErrorOfEveryFileIsCollected) {
  ContentErrorList errors;
  auto db = AssetDatabase::LoadDirectory(std::string(DUEL_TEST_DATA_DIR) + "/content/bad", errors);
  std::vector<std::string> lines;
  for (const ContentError& e : errors) lines.push_back(e.ToString());
  std::vector<std::string> expected = {
      "broken_template.json: /root/children/1/components/0/mass: expected a number, found a string \"heavy\"",
      "broken_template.json: /root/children/1/components/0/hand: dangling reference '#Nowhere': no child "
      "'Nowhere' under the root",
      "future.json: /format: format 2 is newer than this game reads (1); the content needs a newer game",
      "weapon.json: /: missing required field 'damage' of ProbeWeapon",
      "weapon.json: /bullet: no definition '@bullets/missing' (expected a Bullet)",
  };
  // Compares whole lines and their order: files by name, then the errors within each file. In
  // weapon.json the missing 'damage' does not stop the check of 'bullet', so both are listed.
  EXPECT_EQ(lines, expected);
  // A template with errors is never built.
  World world;
  // Must exist before Instantiate runs, or the logged refusal checked below would not be caught.
  LogCapture capture;
  // GetTemplate still hands back something to call for a template whose file had errors; the
  // refusal shows up as a null result from Instantiate, with nothing added to the world.
  EXPECT_EQ(db->GetTemplate("templates/broken").Instantiate(world), nullptr);
  EXPECT_EQ(world.objectCount(), 0u);
  EXPECT_TRUE(capture.Contains("did not load"));
}

// Pairs with ArrayPastTheLimit and FilePastTheLimit: at exactly 1000 children and exactly 262144
// bytes there must be no error, so at.json and t.json add nothing to the list. Their ids, t/long
// and t/many, differ, so no duplicate id gets in the way.
TEST(ContentErrors, EveryDuplicateKeyIsReportedAndTheLimitsThemselvesAreAllowed) {
  ContentErrorList errors;
  AssetDatabase::LoadFiles({{"w.json", R"({"format": 1, "id": "w", "type": "ProbeBullet", "type": "ProbeBullet",
                                         "id": "w"})"},
                            {"at.json", TemplateOfBytes(AssetDatabase::kMaxFileBytes)},
                            {"t.json", TemplateWithChildren(AssetDatabase::kMaxArrayLength)}},
                           errors);
  std::vector<std::string> lines;
  for (const ContentError& e : errors) lines.push_back(e.file + " " + e.path);
  // Both repeats are reported, in the order they stand in the text: the second "type" comes before
  // the second "id".
  EXPECT_EQ(lines, (std::vector<std::string>{"w.json /type", "w.json /id"})) << errors.ToString();
}

TEST(ContentErrors, AFolderFilePastTheSizeLimitIsRefusedUnread) {
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / "content-size-test";
  // Clears what an interrupted earlier run may have left, since any other file in the folder could
  // add errors and upset the count of one.
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  // The stream is a temporary, destroyed at the end of this statement, so the file is flushed and
  // closed before LoadDirectory looks at it.
  std::ofstream(dir / "big.json") << kTooLarge;
  ContentErrorList errors;
  AssetDatabase::LoadDirectory(dir.string(), errors);
  // Done before the checks, because a failing ASSERT returns from the test and would leave the
  // folder behind.
  std::filesystem::remove_all(dir);
  ASSERT_EQ(errors.size(), 1u) << errors.ToString();
  // The file is named relative to the folder that was loaded, not by its full path.
  EXPECT_EQ(errors.errors()[0].ToString(), "big.json: /: the file is 262145 bytes; a content file is at most 262144 bytes");
}

// The one error is the 'mass' that ProbeBody requires. A single bad component is enough to keep
// the whole scene out: object A is not created either.
TEST(ContentErrors, SceneWithErrorsIsNotBuilt) {
  ContentErrorList errors;
  auto db = AssetDatabase::LoadFiles(
      {{"scenes/Broken.json",
        R"({"format": 1, "id": "s", "type": "Scene", "objects": [{"name": "A", "components": [{"type": "ProbeBody"}]}]})"}},
      errors);
  ASSERT_EQ(errors.size(), 1u);
  World world;
  world.SetSceneProvider(std::make_shared<ContentSceneProvider>(db));
  LogCapture capture;
  // The scene is asked for as "Broken", after its file scenes/Broken.json; its id is "s".
  world.LoadScene("Broken");
  EXPECT_EQ(world.objectCount(), 0u);
  EXPECT_TRUE(capture.Contains("has content errors"));
}

// Runs the check on a folder with errors, on a good one and on one that does not exist. The result
// is 1 for failure however many errors there are, and 0 for success.
TEST(ContentCheck, PrintsOneLinePerErrorAndFails) {
  // Capturing has to start before the call and ends with GetCapturedStderr, which is why each run
  // below starts its own.
  testing::internal::CaptureStderr();
  int bad = RunContentCheck(std::string(DUEL_TEST_DATA_DIR) + "/content/bad", "Arena");
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(bad, 1);
  EXPECT_NE(err.find("weapon.json: /bullet: no definition '@bullets/missing'"), std::string::npos) << err;
  // The bad folder holds no scene at all, hence "scenes: none". This error comes from the check
  // itself and is not among those LoadDirectory reports for the same folder.
  EXPECT_NE(err.find("scenes/Arena.json: /: missing: the game starts in scene 'Arena' (scenes: none)"),
            std::string::npos) << err;
  // The five errors that EveryErrorOfEveryFileIsCollected lists for this folder, plus the missing
  // start scene.
  EXPECT_NE(err.find("6 content errors"), std::string::npos) << err;

  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  int good = RunContentCheck(std::string(DUEL_TEST_DATA_DIR) + "/content/good", "Arena");
  std::string out = testing::internal::GetCapturedStdout();
  std::string goodErr = testing::internal::GetCapturedStderr();
  EXPECT_EQ(good, 0) << goodErr;
  // Success is silent on stderr; the summary goes to stdout.
  EXPECT_EQ(goodErr, "");
  EXPECT_NE(out.find("content OK: 6 files"), std::string::npos) << out;

  testing::internal::CaptureStderr();
  EXPECT_EQ(RunContentCheck(std::string(DUEL_TEST_DATA_DIR) + "/content/none", "Arena"), 1);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("content directory not found"), std::string::npos);
}

// Content the game cannot start from is not "OK": no files at all, or no scene to start in.
TEST(ContentCheck, TheStartSceneMustExistAndAFolderMustHoldContent) {
  namespace fs = std::filesystem;
  const fs::path root = fs::path(::testing::TempDir()) / "content_check_start";
  // The expected message lists the scenes found, so a scene file left from an earlier run would
  // change the text and fail the case.
  fs::remove_all(root);
  struct Case {
    const char* title;
    std::vector<const char*> scenes;  // scene files to write
    const char* start;
    const char* messagePart;  // "" when the check passes
  };
  // The second and fourth cases differ in what they ask for, not just in what is there: Demo alone
  // is enough when the game starts in Demo, but Demo and EngineDemo are not when it starts in
  // GameScene.
  const Case cases[] = {
      {"empty", {}, "GameScene", "the folder has no content (no .json files)"},
      {"start scene deleted", {"Demo", "EngineDemo"}, "GameScene",
       "scenes/GameScene.json: /: missing: the game starts in scene 'GameScene' (scenes: Demo, EngineDemo)"},
      {"start scene present", {"Demo", "GameScene"}, "GameScene", ""},
      {"another start scene", {"Demo"}, "Demo", ""},
  };
  for (const Case& c : cases) {
    // The title doubles as the folder name, so titles must differ from each other, or one case
    // would see another's scenes.
    const fs::path dir = root / c.title;
    // Created for the "empty" case too, which therefore tests a folder that exists and has a
    // subfolder but holds no .json file.
    fs::create_directories(dir / "scenes");
    for (const char* name : c.scenes)
      std::ofstream(dir / "scenes" / (std::string(name) + ".json"))
          << R"({"format": 1, "id": "scenes/)" << name << R"(", "type": "Scene", "objects": []})";
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    const int rc = RunContentCheck(dir.string(), c.start);
    const std::string out = testing::internal::GetCapturedStdout(), err = testing::internal::GetCapturedStderr();
    // An empty messagePart starts with the terminating zero, so this is false for the cases that
    // should pass.
    if (*c.messagePart) {
      EXPECT_EQ(rc, 1) << c.title;
      EXPECT_NE(err.find(c.messagePart), std::string::npos) << c.title << ": " << err;
      EXPECT_EQ(out.find("content OK"), std::string::npos) << c.title;
    } else {
      EXPECT_EQ(rc, 0) << c.title << ": " << err;
      EXPECT_NE(out.find("content OK"), std::string::npos) << c.title;
    }
  }
  // Reached even when a case fails, because the loop uses EXPECT and never returns early.
  fs::remove_all(root);
}

// A file that fails to load makes every reference to it fail too; the broken file is reported first even
// when the file referring to it sorts before it.
TEST(ContentCheck, RootCausesComeBeforeTheirKnockOnErrors) {
  // Each file yields one error. a/list.json is at fault only through z/item.json, which cannot be
  // parsed, so its error moves behind; the other two keep their order, giving m, z, a.
  ContentErrorList errors;
  AssetDatabase::LoadFiles(
      {{"a/list.json", R"({"format": 1, "id": "a/list", "type": "ProbeWeapon", "damage": 1, "bullet": "@z/item"})"},
       {"m/other.json", R"({"format": 1, "id": "m/other", "type": "ProbeWeapon", "damage": 1, "bullet": "@nowhere/x"})"},
       {"z/item.json", "{ broken"}},
      errors);
  std::vector<std::string> files;
  for (const ContentError& e : RootCausesFirst(errors)) files.push_back(e.file);
  // The reference to a missing id is a root cause of its own and keeps its place.
  EXPECT_EQ(files, (std::vector<std::string>{"m/other.json", "z/item.json", "a/list.json"})) << errors.ToString();
}

// Truncated and byte-flipped copies of good files must give errors, never a crash or a hang.
TEST(ContentErrors, MangledFilesNeverCrashTheLoader) {
  ContentErrorList goodErrors;
  std::vector<std::pair<std::string, std::string>> good;
  // The texts must not be empty, because the rounds below take rng() % text.size(), which would
  // divide by zero.
  for (const char* f : {"templates/gunman.json", "templates/posse.json", "scenes/Arena.json", "definitions/revolver.json"}) {
    std::ifstream in(std::string(DUEL_TEST_DATA_DIR) + "/content/good/" + f);
    std::string text((std::istreambuf_iterator<char>(in)), {});
    ASSERT_FALSE(text.empty()) << f;
    good.emplace_back(f, text);
  }
  // A fixed seed makes every run damage the same places, so a failing round can be repeated. The
  // standard fixes the numbers mt19937 produces.
  std::mt19937 rng(1234);
  int rejected = 0;
  for (int round = 0; round < 300; ++round) {
    // A fresh copy each round, so damage does not build up and exactly one of the four files is
    // altered at a time.
    auto files = good;
    auto& [name, text] = files[rng() % files.size()];
    if (round % 3 == 0) {
      // The new length is between 0 and size - 1, so the text always gets shorter and may end up
      // empty. Rounds 0, 3, 6 and so on do this, 100 of the 300.
      text.resize(rng() % text.size());
    } else {
      // Favours characters that matter to JSON and to references, to reach deeper than random
      // bytes would. The literal has 15 characters plus its ending zero, so index 15 writes a zero
      // byte into the text.
      for (int k = 0; k < 3; ++k) text[rng() % text.size()] = static_cast<char>(" {}[]\",:#@0-xe."[rng() % 16]);
    }
    ContentErrorList errors;
    auto db = AssetDatabase::LoadFiles(files, errors);
    World world;
    LogCapture quiet;
    // Building is tried as well as loading, since damage may leave a file that still parses. A
    // template that is not found is skipped.
    for (const char* id : {"templates/gunman", "templates/posse"})
      if (auto t = db->FindTemplate(id)) t->Instantiate(world);
    rejected += errors.empty() ? 0 : 1;
  }
  // Some changes do no harm, such as a different letter inside a name, so not every round has to
  // fail. This only shows that the damage does reach the loader's checks.
  EXPECT_GT(rejected, 0);
}

// The nesting is refused while the text is read, before the paths of its levels are built (each one longer than
// the last): a document 100,000 levels deep is refused like one just past the limit, and one at the limit loads.
TEST(ContentErrors, DeeplyNestedDocumentsAreRefused) {
  // The outer object is one level and the arrays add depth - 1, so 258 means one object around 257
  // arrays, the shallowest document this test expects to be refused.
  for (int depth : {258, 5000, 100000}) {
    SCOPED_TRACE(depth);
    std::string deep = R"({"format": 1, "id": "d", "type": "ProbeBullet", "x": )" + std::string(depth - 1, '[') +
                       std::string(depth - 1, ']') + "}";
    ContentErrorList errors;
    AssetDatabase::LoadFiles({{"deep.json", deep}}, errors);
    // One error for the file however deep it goes, not one for each level past the limit.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors.errors()[0].message, "not valid content: nested deeper than 256 levels");
  }
  // The accepted side of the boundary: 257 is the outer object plus 256 arrays. Other errors may
  // be reported for these documents; what must not appear is the one about nesting.
  for (int depth : {256, 257}) {
    SCOPED_TRACE(depth);
    std::string deep = R"({"format": 1, "id": "d", "type": "ProbeBullet", "x": )" + std::string(depth - 1, '[') +
                       std::string(depth - 1, ']') + "}";
    ContentErrorList errors;
    AssetDatabase::LoadFiles({{"deep.json", deep}}, errors);
    for (const auto& e : errors.errors()) EXPECT_EQ(e.message.find("nested deeper"), std::string::npos) << e.ToString();
  }
}

}  // namespace
}  // namespace engine
