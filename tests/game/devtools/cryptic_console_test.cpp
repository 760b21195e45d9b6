/*
 * Checks the tap-unlocked command console, first in parts and then in a running world. The ring of
 * taps, the mapping from screen position to quadrant and the parser of level parameters are run
 * alone over tables of cases. After that a fixture wires up a console with its panel, field and
 * label, opens it with ten quadrant taps, types commands and compares the text each one adds. Two
 * derived fixtures vary the setup: one has no unlock sequence, the other lacks the progress
 * commands. The service settings and the command switch are global, so they are set before the
 * console is built and cleared afterwards.
 */
#include "game/devtools/cryptic_console.h"

#include <gtest/gtest.h>

#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/errors.h"
#include "engine/ui/input_field.h"
#include "engine/ui/text.h"
#include "game/devtools/developer_commands.h"
#include "game/devtools/game_level_definition_maker.h"
#include "game/progress/player_progress.h"
#include "game/services/service_environment.h"
#include "tests/game/screens/screen_fixture.h"

namespace {

using Corvane::Controlling::GameLevelPassKind;
using Corvane::Controlling::Core::Debugging::GameLevelDefinitionMaker;
using Corvane::Dueling::PlayerProgress;
using engine::Vector2;

// ---- the tap ring --------------------------------------------------------------------------------------------

TEST(CyclicUserPassword, ComparesTheLastTenTapsOldestFirst) {
  // Reads differently backwards, so comparing from the newest tap would fail the case of the ten
  // correct taps.
  const std::vector<int> sequence = {0, 1, 2, 3, 3, 2, 1, 0, 1, 2};
  // Only the last ten taps count. In the sliding case 15 taps are made and the first five, 0 1 2 3
  // 0, drop out, leaving the sequence. With one tap too many the window becomes 1 2 3 3 2 1 0 1 2
  // 2 and no longer matches.
  struct Case {
    const char* what;
    std::vector<int> taps;
    bool equal;
  } cases[] = {
      {"nothing tapped", {}, false},
      {"nine correct taps", {0, 1, 2, 3, 3, 2, 1, 0, 1}, false},
      {"the ten taps", {0, 1, 2, 3, 3, 2, 1, 0, 1, 2}, true},
      {"a stray tap before the ten", {3, 0, 1, 2, 3, 3, 2, 1, 0, 1, 2}, true},
      {"a wrong tap inside the ten", {0, 1, 2, 3, 0, 2, 1, 0, 1, 2}, false},
      {"the window slides past a wrong start", {0, 1, 2, 3, 0, 0, 1, 2, 3, 3, 2, 1, 0, 1, 2}, true},
      {"one tap too many after the ten", {0, 1, 2, 3, 3, 2, 1, 0, 1, 2, 2}, false},
      {"the ten in rotated order", {1, 2, 3, 3, 2, 1, 0, 1, 2, 0}, false},
  };
  for (const Case& c : cases) {
    CrypticConsole::CyclicUserPassword ring;
    for (int tap : c.taps) ring.AddKey(tap);
    EXPECT_EQ(ring.IsEqual(sequence), c.equal) << c.what;
    // Length must stop at the size of the window even when more taps came in, as in the 15-tap
    // case.
    EXPECT_LE(ring.Length, CrypticConsole::PASSWORD_LENGTH) << c.what;
  }
}

TEST(CyclicUserPassword, ResetNeedsTheWholeSequenceAgain) {
  // Ten equal codes make the count since Reset the only thing that matters: a single tap surviving
  // the reset would already complete the match at the ninth new one.
  const std::vector<int> sequence(10, 1);
  CrypticConsole::CyclicUserPassword ring;
  for (int i = 0; i < 10; ++i) ring.AddKey(1);
  ASSERT_TRUE(ring.IsEqual(sequence));
  ring.Reset();
  for (int i = 0; i < 9; ++i) ring.AddKey(1);
  EXPECT_FALSE(ring.IsEqual(sequence)) << "taps before the reset do not count";
  ring.AddKey(1);
  EXPECT_TRUE(ring.IsEqual(sequence));
  EXPECT_FALSE(ring.IsEqual({1, 1, 1})) << "a sequence of another length never matches";
}

TEST(CrypticConsoleQuadrant, DividingLinesBelongToTheRightAndTop) {
  // The code is 1 for the right half plus 2 for the top half. On 1080 x 1920 the lines are x = 540
  // and y = 960, so (540, 960) gives 3 and (539.9, 959.9) still gives 0. A width of 1081 halves to
  // 540, so x = 540 is right there too.
  struct Case {
    float x, y;
    int width, height, code;
  } cases[] = {
      {0, 0, 1080, 1920, 0},       {540, 0, 1080, 1920, 1},     {539, 0, 1080, 1920, 0},
      {539.9f, 959.9f, 1080, 1920, 0}, {0, 960, 1080, 1920, 2},  {1079, 1919, 1080, 1920, 3},
      {540, 960, 1080, 1920, 3},   {540, 0, 1081, 1920, 1},     {539, 0, 1081, 1920, 0},  // odd width halves down
  };
  for (const Case& c : cases)
    EXPECT_EQ(CrypticConsole::QuadrantOf(c.x, c.y, c.width, c.height), c.code) << c.x << "," << c.y << " on "
                                                                                << c.width << "x" << c.height;
}

// ---- make level ---------------------------------------------------------------------------------------------

std::vector<std::string> Words(const std::string& line) {
  std::vector<std::string> words;
  std::istringstream in(line);
  for (std::string w; in >> w;) words.push_back(w);
  return words;
}

TEST(GameLevelDefinitionMaker, ReadsEveryParameter) {
  // Keys and values are read without regard to case. An unknown key is skipped with or without a
  // value, whereas a known key without a value is an error, as the next test shows.
  GameLevelDefinitionMaker m = GameLevelDefinitionMaker::Parse(
      Words("KIND:Escape id:7 coinamount:12 playercount:3 decoratecoins:TRUE distancebetweencoins:1.25 "
            "playerplacement:Perlin unknown:whatever also-unknown"),
      0);
  EXPECT_EQ(m.Id, 7);
  // The cast from a number pins the numeric value of the kind as well as its word; reordering the
  // enum would fail here.
  EXPECT_EQ(m.Kind, static_cast<GameLevelPassKind>(3));
  EXPECT_EQ(m.CoinAmount, 12);
  EXPECT_EQ(m.PlayerCount, 3);
  EXPECT_EQ(m.DecorateCoins, true);
  // With value_or a parameter that was not read fails the comparison instead of being dereferenced
  // while empty.
  EXPECT_FLOAT_EQ(m.DistanceBetweenCoins.value_or(-1.0f), 1.25f);

  GameLevelDefinitionMaker current = GameLevelDefinitionMaker::Parse(Words("id:current decoratecoins:yes"), 0);
  EXPECT_EQ(current.Id, GameLevelDefinitionMaker::CURRENT_LEVEL_ID);
  EXPECT_EQ(current.DecorateCoins, false) << "anything but true is false";
  // A parameter that is not given stays empty, which keeps it apart from kind 0, "standard".
  EXPECT_FALSE(current.Kind.has_value());

  struct KindCase {
    const char* word;
    int kind;
  } kinds[] = {{"standard", 0}, {"survival", 1}, {"coin", 2}, {"escape", 3}};
  for (const KindCase& k : kinds)
    EXPECT_EQ(GameLevelDefinitionMaker::Parse(Words(std::string("id:1 kind:") + k.word), 0).Kind,
              static_cast<GameLevelPassKind>(k.kind))
        << k.word;
}

TEST(GameLevelDefinitionMaker, BadParametersNameWhatIsWrong) {
  // The message tells a malformed number from one outside its range. "+7", "7x" and "1e3" are no
  // whole numbers at all, while -4 and 99999999999 are well formed and get the range message.
  struct Case {
    const char* line;
    const char* message;
  } cases[] = {
      {"kind:coin", "You must specify a Level Id (id:current for currentlevel)"},
      {"", "You must specify a Level Id (id:current for currentlevel)"},
      {"kind:boss id:1", "Invalid Parameter (Parameter 'kind')"},
      {"id:1 playerplacement:grid", "Invalid Parameter (Parameter 'playerplacement')"},
      {"id:1 :", "Parameter ':' is empty: expected key:value"},
      {"id:1 coinamount", "Parameter 'coinamount' has no value: expected coinamount:value"},
      {"id:", "Parameter 'id' has no value: expected id:value"},
      {"id:1:2", "Parameter 'id' has more than one value"},
      {"id:7x", "Parameter 'id': '7x' is not a whole number"},
      {"id:+7", "Parameter 'id': '+7' is not a whole number"},
      {"id:1 coinamount:1e3", "Parameter 'coinamount': '1e3' is not a whole number"},
      {"id:99999999999", "Parameter 'id': 99999999999 is out of range (0 to 2147483647)"},
      {"id:-4", "Parameter 'id': -4 is out of range (0 to 2147483647)"},
      {"id:1 playercount:-1", "Parameter 'playercount': -1 is out of range (0 to 2147483647)"},
      {"id:1 distancebetweencoins:1,5", "Parameter 'distancebetweencoins': '1,5' is not a decimal number such as 1.5"},
      {"id:1 distancebetweencoins:nan", "Parameter 'distancebetweencoins': 'nan' is not a decimal number such as 1.5"},
      {"id:1 distancebetweencoins:2.5m", "Parameter 'distancebetweencoins': '2.5m' is not a decimal number such as 1.5"},
      {"id:1 distancebetweencoins:-0.5", "Parameter 'distancebetweencoins': -0.5 is out of range (0 or more)"},
  };
  for (const Case& c : cases) {
    try {
      GameLevelDefinitionMaker::Parse(Words(c.line), 0);
      // Reached only when Parse did not throw. It does not end the test, so the remaining cases
      // still run.
      ADD_FAILURE() << "accepted: " << c.line;
    } catch (const engine::ArgumentException& e) {
      EXPECT_EQ(std::string(e.what()), c.message) << c.line;
    }
  }
}

// ---- the console in a world ---------------------------------------------------------------------------------

class CrypticConsoleWorld : public corvane_test::ScreenFixture {
 protected:
  static constexpr CrypticConsole::Sequence SEQUENCE = {3, 3, 0, 1, 2, 3, 0, 0, 1, 2};

  void SetUp() override {
    ScreenFixture::SetUp();
    Corvane::Integration::DeploymentSettings settings;
    settings.ConsoleUnlockSequence = SEQUENCE;
    // Settings and command switch are in place before the console exists, so it finds them
    // whenever it reads them.
    Corvane::Integration::ServiceEnvironment::Install(settings, {});
    // The console of a developer build, unless a test says otherwise.
    Corvane::Controlling::Core::Debugging::EnableProgressCommands(DeveloperBuild());
    BuildConsole();
  }
  void TearDown() override {
    ScreenFixture::TearDown();
    // Both are global: left set, the sequence and the progress commands would carry over into
    // later tests of the same process.
    Corvane::Integration::ServiceEnvironment::Reset();
    Corvane::Controlling::Core::Debugging::EnableProgressCommands(false);
  }
  // Called from SetUp rather than from a constructor, so the override in a derived fixture takes
  // effect.
  virtual bool DeveloperBuild() const { return true; }

  // The console object with its panel (closed), the field and the output, as the shipped scene has them.
  void BuildConsole() {
    // The three references are assigned before EndBatch, so the console is fully wired when the
    // batch closes.
    world.BeginBatch();
    console = world.CreateGameObject("CrypticConsole")->AddComponent<CrypticConsole>();
    panel = Element("ConsolePanel", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
    // The field and the output label are children of the panel, so closing it hides them as well.
    panel->SetActive(false);
    engine::GameObject* fieldObject =
        &ImageElement("Field", {{0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {600, 60}, {0, -10}}, panel)->gameObject();
    field = fieldObject->AddComponent<engine::InputField>();
    field->textComponent = Label("FieldText", fieldObject);
    output = Label("Output", panel);
    console->ConsoleRoot = panel;
    console->InputField = field;
    console->Output = output;
    world.EndBatch();
  }

  // The reverse of QuadrantOf: odd codes lie to the right, codes 2 and 3 at the top, so 2 gives
  // (100, 1200). The points keep well away from the dividing lines.
  static Vector2 PointIn(int quadrant) {
    return Vector2(quadrant % 2 ? 600.0f : 100.0f, quadrant >= 2 ? 1200.0f : 100.0f);
  }
  void TapQuadrants(const std::vector<int>& quadrants) {
    for (int q : quadrants) Tap(PointIn(q));
  }
  void TapSequence() { TapQuadrants(std::vector<int>(SEQUENCE.begin(), SEQUENCE.end())); }

  // Types a line into the focused field and presses Return; the output added by it.
  std::string Run(const std::string& line) {
    // What the command added is found by the old length, which works only while the output grows.
    // Once the oldest results are dropped beyond MAX_RESULTS the offset no longer fits, so a test
    // using Run must stay below that number.
    size_t before = console->OutputText().size();
    if (!line.empty()) Type(line);
    Key(engine::KeyCode::Return);
    return console->OutputText().substr(before);
  }

  CrypticConsole* console = nullptr;
  engine::GameObject* panel = nullptr;
  engine::InputField* field = nullptr;
  engine::Text* output = nullptr;
};

TEST_F(CrypticConsoleWorld, StartsClosedAndOpensOnTheTenthMatchingTap) {
  Frame();
  EXPECT_FALSE(console->IsDecrypted);
  // The tenth tap is kept apart so that the panel can be seen closed after nine.
  TapQuadrants({3, 3, 0, 1, 2, 3, 0, 0, 1});
  EXPECT_FALSE(panel->activeSelf()) << "nine taps";
  Tap(PointIn(2));
  EXPECT_TRUE(console->IsDecrypted);
  EXPECT_TRUE(panel->activeSelf());
  EXPECT_TRUE(field->isFocused()) << "the field is ready for typing";
}

TEST_F(CrypticConsoleWorld, AWrongTapSlidesTheWindowAndCloseAsksForTheWholeSequenceAgain) {
  TapQuadrants({3, 3, 0, 1, 1});  // a wrong fifth tap
  EXPECT_FALSE(console->IsDecrypted);
  TapSequence();
  ASSERT_TRUE(console->IsDecrypted) << "no reset needed after a wrong tap";

  // The match covers the whole added text, such as a line break and "Success (1.23)". The capital
  // in "Close" shows that case is ignored.
  EXPECT_TRUE(std::regex_match(Run("Close"), std::regex("\nSuccess \\([0-9]+\\.[0-9]{2}\\)")));
  EXPECT_FALSE(console->IsDecrypted);
  EXPECT_FALSE(panel->activeSelf());
  TapQuadrants({1, 2});  // the last two of the sequence: with the buffer kept these would reopen it
  TapQuadrants({3, 3, 0, 1, 2, 3, 0, 0});
  EXPECT_FALSE(console->IsDecrypted) << "only eight taps of the new sequence";
  // Ten taps have come in since closing, but the window holds 1 2 3 3 0 1 2 3 0 0. These two push
  // the leading 1 2 out and complete the sequence.
  TapQuadrants({1, 2});
  EXPECT_TRUE(console->IsDecrypted);
}

class CrypticConsoleUnconfigured : public CrypticConsoleWorld {
 protected:
  void SetUp() override {
    // Calls the base fixture directly and skips CrypticConsoleWorld::SetUp, which would install
    // the unlock sequence.
    corvane_test::ScreenFixture::SetUp();
    Corvane::Integration::ServiceEnvironment::Reset();
    BuildConsole();
  }
};

TEST_F(CrypticConsoleUnconfigured, NoTapsEverOpenIt) {
  EXPECT_FALSE(console->Password.has_value());
  // Twelve taps in each quadrant fill the window with one repeated code, which would open a
  // console that fell back to a sequence of equal codes. The other fixture's sequence is tried
  // last.
  for (int q = 0; q < 4; ++q) TapQuadrants(std::vector<int>(12, q));
  TapSequence();
  EXPECT_FALSE(console->IsDecrypted);
  EXPECT_FALSE(panel->activeSelf());
}

TEST_F(CrypticConsoleWorld, CommandsAnswerWithTheirExactResponse) {
  TapSequence();
  ASSERT_TRUE(console->IsDecrypted);
  const std::string time = " \\([0-9]+\\.[0-9]{2}\\)";
  // Words after a complete command are ignored, but a command that stops early or meets an unknown
  // word lists what could follow, in alphabetical order. Failures end with the time as well. Since
  // the responses are regular expressions, literal parentheses need a backslash.
  struct Case {
    const char* line;
    std::string response;  // a regular expression
  } cases[] = {
      {"set currentlevel id", "\nSuccess" + time},
      {"SET CurrentLevel ID extra words", "\nSuccess" + time},
      {"set currentlevel order coin", "\nSuccess" + time},
      {"set currentlevel order escape", "\nSuccess" + time},
      {"set level", "\nInvalid Command\nUnknown word 'level': expected one of currentlevel" + time},
      {"set", "\nInvalid Command\nThe command is incomplete: expected one of currentlevel" + time},
      {"set currentlevel order", "\nInvalid Command\nThe command is incomplete: expected one of coin, escape, "
                                 "standard, survival" + time},
      {"jump", "\nInvalid Command\nUnknown word 'jump': expected one of close, help, level, make, set, wallet" + time},
      {"make level kind:coin id:7", "\nSuccess" + time},
      {"make level id:current", "\nSuccess" + time},
      {"make level id:3 playerplacement:perlin colour:blue", "\nSuccess" + time},
      {"make level kind:coin", "\nInvalid Command\nYou must specify a Level Id \\(id:current for currentlevel\\)" + time},
      {"make level kind:gold id:1", "\nInvalid Command\nInvalid Parameter \\(Parameter 'kind'\\)" + time},
  };
  for (const Case& c : cases) {
    std::string got = Run(c.line);
    EXPECT_TRUE(std::regex_match(got, std::regex(c.response))) << c.line << " gave: " << got;
    // The field must be empty again, or the next command would be typed onto the end of this one.
    EXPECT_EQ(field->text(), "") << c.line;
    EXPECT_TRUE(field->isFocused()) << "ready for the next command after: " << c.line;
    EXPECT_TRUE(console->IsDecrypted) << c.line;
  }
  EXPECT_EQ(output->text, console->OutputText()) << "the output label shows every result";
}

TEST_F(CrypticConsoleWorld, TheTimeIsTheRealTimeSinceStart) {
  TapSequence();
  std::string got = Run("set currentlevel id");
  // Conversion starts after the opening parenthesis and stops at the closing one, so "(1.23)"
  // gives 1.23.
  double shown = std::stod(got.substr(got.find('(') + 1));
  // The tolerance covers the rounding to two decimals and the time that passes between the command
  // and this check.
  EXPECT_NEAR(shown, engine::Time::RealTimeSinceStartup(), 0.05);
  EXPECT_GT(shown, 0.0);
}

TEST_F(CrypticConsoleWorld, ABlankLineDoesNothing) {
  TapSequence();
  // Puts a result into the output first, so the comparison would also notice a blank line clearing
  // it.
  Run("set currentlevel id");
  const std::string before = console->OutputText();
  Type("    ");
  Key(engine::KeyCode::Return);
  EXPECT_EQ(console->OutputText(), before);
}

TEST_F(CrypticConsoleWorld, KeepsTheNewestResultsOnly) {
  TapSequence();
  // Runs three failing commands and then MAX_RESULTS good ones, so exactly the failing ones have
  // to drop out. The text is set directly and Return is not used, which spares the typing.
  for (size_t i = 0; i < CrypticConsole::MAX_RESULTS + 3; ++i) {
    field->SetText(i < 3 ? "set level" : "set currentlevel id");
    console->ExecuteCommand();
  }
  const std::string& text = console->OutputText();
  EXPECT_EQ(text.find("Invalid"), std::string::npos) << "the three oldest results are gone";
  size_t count = 0;
  // The search resumes one character after the last match, otherwise it would find the same one
  // for ever.
  for (size_t at = text.find("\nSuccess"); at != std::string::npos; at = text.find("\nSuccess", at + 1)) ++count;
  EXPECT_EQ(count, CrypticConsole::MAX_RESULTS);
}

TEST_F(CrypticConsoleWorld, TypedLettersDoNotReachTheGameKeys) {
  TapSequence();
  ASSERT_TRUE(field->isFocused());
  bool sawS = false;
  // The key press and its letter arrive in the same frame, as they do from a keyboard.
  Send(engine::InputEvent::Key(engine::InputEventType::KeyDown, engine::KeyCode::S));
  Send(engine::InputEvent::Typed("s"));
  Frame();
  // Input is the view the game reads, and it hides keys while a field has the focus; State below
  // still shows them. Both are read before the key is released.
  sawS = engine::Input::GetKeyDown(engine::KeyCode::S) || engine::Input::GetKey(engine::KeyCode::S);
  EXPECT_FALSE(sawS);
  EXPECT_TRUE(engine::Input::State().KeyDown(engine::KeyCode::S)) << "the field itself still sees it";
  Send(engine::InputEvent::Key(engine::InputEventType::KeyUp, engine::KeyCode::S));
  Frame();
  EXPECT_EQ(field->text(), "s");
}

// ---- the developer commands ---------------------------------------------------------------------------------

TEST_F(CrypticConsoleWorld, HelpListsEveryCommand) {
  TapSequence();
  std::string got = Run("help");
  // Each name is looked for with a line break on both sides, so "level" is not satisfied by the
  // end of "make level".
  for (const char* line : {"\nclose", "\nhelp", "\nlevel", "\nmake level", "\nset currentlevel id",
                           "\nset currentlevel order coin", "\nset currentlevel order escape",
                           "\nset currentlevel order standard", "\nset currentlevel order survival", "\nwallet"})
    EXPECT_NE(got.find(std::string(line) + "\n"), std::string::npos) << line << " missing from: " << got;
  EXPECT_NE(got.find("\nSuccess"), std::string::npos);
}

TEST_F(CrypticConsoleWorld, WalletAndLevelWriteTheStoredProgress) {
  TapSequence();
  EXPECT_NE(Run("wallet 5000").find("\nWallet: 5000\nSuccess"), std::string::npos);
  EXPECT_EQ(PlayerProgress::GetPlayerWealth(), 5000);
  // The argument counts from 0 and is the level to play next: 4 is shown as level number 5, and
  // the highest completed index is stored as 3.
  EXPECT_NE(Run("level 4").find("\nNext level: 4 (level number 5)\nSuccess"), std::string::npos);
  EXPECT_EQ(PlayerProgress::GetHighestCompletedLevelIndex(), 3);
  Run("level 0");
  EXPECT_EQ(PlayerProgress::GetHighestCompletedLevelIndex(), -1) << "level 0 is a new player's next level";

  // The limit for a level is one lower than for the wallet because the level number is the index
  // plus 1: 2147483646 + 1 is the largest int.
  struct Case {
    const char* line;
    const char* message;
  } bad[] = {
      {"wallet -5", "\nInvalid Command\nWallet -5 is out of range (0 to 2147483647)"},
      {"wallet 12abc", "\nInvalid Command\nWallet '12abc' is not a whole number"},
      {"wallet 3000000000", "\nInvalid Command\nWallet 3000000000 is out of range (0 to 2147483647)"},
      {"level x", "\nInvalid Command\nLevel index 'x' is not a whole number"},
      {"level -1", "\nInvalid Command\nLevel index -1 is out of range (0 to 2147483646)"},
  };
  // Compares the start of the answer only, as the time that follows changes from run to run.
  for (const Case& c : bad) EXPECT_EQ(Run(c.line).rfind(c.message, 0), 0u) << c.line;
  EXPECT_EQ(PlayerProgress::GetPlayerWealth(), 5000) << "a refused command writes nothing";
  EXPECT_EQ(Run("wallet").rfind("\nWallet: 5000\nSuccess", 0), 0u) << "without a number it shows the wallet";
  EXPECT_EQ(Run("level").rfind("\nNext level: 0 (level number 1)\nSuccess", 0), 0u);
  // Still -1 from "level 0" above: neither the refused commands nor the query has written
  // anything.
  EXPECT_EQ(PlayerProgress::GetHighestCompletedLevelIndex(), -1);
}

// The console as the installed game has it: the commands that change progress do not exist, whatever unlocked it.
class CrypticConsoleRelease : public CrypticConsoleWorld {
 protected:
  // SetUp passes this to EnableProgressCommands before the console is built.
  bool DeveloperBuild() const override { return false; }
};

TEST_F(CrypticConsoleRelease, HasNoCommandThatChangesProgress) {
  TapSequence();
  ASSERT_TRUE(console->IsDecrypted);
  // The stored values are read first and compared at the end, so the test does not depend on what
  // a fresh store holds.
  const int wallet = PlayerProgress::GetPlayerWealth();
  const int level = PlayerProgress::GetHighestCompletedLevelIndex();
  for (const char* line : {"wallet 2147483647", "level 500", "wallet", "level"}) {
    // Takes the first word; without a space, find gives npos and substr returns the whole line.
    const std::string word = std::string(line).substr(0, std::string(line).find(' '));
    // The same list as for "jump" in the developer console, less "level" and "wallet", so the
    // answer does not reveal them either.
    EXPECT_EQ(Run(line).rfind("\nInvalid Command\nUnknown word '" + word + "': expected one of close, help, make, set", 0),
              0u)
        << line;
  }
  EXPECT_EQ(PlayerProgress::GetPlayerWealth(), wallet);
  EXPECT_EQ(PlayerProgress::GetHighestCompletedLevelIndex(), level);
  const std::string help = Run("help");
  EXPECT_NE(help.find("\nmake level\n"), std::string::npos) << "the console's own commands stay";
  EXPECT_EQ(help.find("\nwallet"), std::string::npos) << help;
  EXPECT_EQ(help.find("\nlevel\n"), std::string::npos) << help;
}

}  // namespace
