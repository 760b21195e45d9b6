/*
 * Pins down the input script format in its text and JSON forms, the errors for bad scripts, the
 * loading of files and the key names. Good scripts are compared event by event. Bad ones sit in
 * tables that give the place and part of the message expected from InputScriptError.
 * ParseInputScript works on a string and takes the source name to report, while LoadInputScript
 * reads a file and uses its path as that name.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <string>

#include "engine/input/input_script.h"

using namespace engine;

namespace {

TEST(InputScriptTest, TextFormReadsEveryEventKind) {
  InputScript s = ParseInputScript(
      "# a drag, a key tap and typing\n"
      "0 down 360 200\n"
      "t=0.5 move 360.5 700   # trailing comment\n"
      "\n"
      "   40   up 360 700 1\n"
      "60 key Return\n"
      "61 keydown BackQuote\n"
      "62 keyup backquote\n"
      "63 text make level  id:3\n",
      "drag.txt");
  // Nine lines give seven events, since the comment line and the blank one produce none.
  ASSERT_EQ(s.events.size(), 7u);
  EXPECT_EQ(s.source, "drag.txt");

  const auto& down = s.events[0];
  EXPECT_FALSE(down.byTime);
  EXPECT_EQ(down.frame, 0);
  EXPECT_EQ(down.event.type, InputEventType::PointerDown);
  EXPECT_EQ(down.event.position, Vector2(360, 200));
  // The line names no button, which means button 0.
  EXPECT_EQ(down.event.button, 0);

  const auto& move = s.events[1];
  // A "t=" prefix places the event by time in seconds instead of by frame number; byTime tells
  // which of the two fields counts.
  EXPECT_TRUE(move.byTime);
  EXPECT_DOUBLE_EQ(move.time, 0.5);
  EXPECT_EQ(move.event.type, InputEventType::PointerMove);
  EXPECT_FLOAT_EQ(move.event.position.x, 360.5f);

  EXPECT_EQ(s.events[2].event.type, InputEventType::PointerUp);
  EXPECT_EQ(s.events[2].event.button, 1);
  EXPECT_EQ(s.events[2].frame, 40);

  // "key" yields a single KeyDown event with tap set, which stands for press and release;
  // "keydown" gives the same type without tap.
  EXPECT_TRUE(s.events[3].tap);
  EXPECT_EQ(s.events[3].event.key, KeyCode::Return);
  EXPECT_EQ(s.events[3].event.type, InputEventType::KeyDown);
  EXPECT_FALSE(s.events[4].tap);
  EXPECT_EQ(s.events[4].event.key, KeyCode::BackQuote);
  EXPECT_EQ(s.events[5].event.type, InputEventType::KeyUp);
  EXPECT_EQ(s.events[6].event.type, InputEventType::Text);
  // Everything after the word "text" is kept as typed, including the double space.
  EXPECT_EQ(s.events[6].event.text, "make level  id:3");
  // order is the position among the events, 0 to 6 here, and not the line number.
  for (size_t i = 0; i < s.events.size(); ++i) EXPECT_EQ(s.events[i].order, static_cast<int>(i));
}

TEST(InputScriptTest, BadTextLinesNameTheLineAndTheProblem) {
  struct Case {
    const char* script;
    const char* where;
    const char* messagePart;
  };
  // One bad line rejects the whole script even if the lines before it are good, as the first row
  // shows. A fourth argument is a button for down, and so must be 0, 1 or 2, but is one too many
  // for move.
  const Case cases[] = {
      {"0 down 1 2\nabc down 1 2\n", "2", "expected a frame number"},
      {"-3 down 1 2", "1", "expected a frame number"},
      {"t=-1 down 1 2", "1", "expected a time"},
      {"t=abc up 1 2", "1", "expected a time"},
      {"# only a comment\n5", "2", "missing event"},
      {"5 jump 1 2", "1", "unknown event \"jump\""},
      {"5 down 1", "1", "down expects X Y"},
      {"5 down one 2", "1", "expected pixel coordinates"},
      {"5 move 1 2 0", "1", "too many arguments"},
      {"5 down 1 2 3", "1", "button must be 0, 1 or 2"},
      {"5 down 1 2 0.5", "1", "button must be 0, 1 or 2"},
      {"\n\n5 key", "3", "key expects one key name"},
      {"5 key Hyperspace", "1", "unknown key \"Hyperspace\""},
      {"5 keydown A B", "1", "keydown expects one key name"},
      {"5 text", "1", "text expects the text"},
  };
  for (const Case& c : cases) {
    try {
      ParseInputScript(c.script, "bad.txt");
      // Reached only if parsing did not throw, which would otherwise pass unnoticed.
      ADD_FAILURE() << "accepted: " << c.script;
    } catch (const InputScriptError& e) {
      EXPECT_EQ(e.source(), "bad.txt");
      EXPECT_EQ(e.where(), c.where) << c.script;
      EXPECT_NE(e.detail().find(c.messagePart), std::string::npos) << c.script << " -> " << e.what();
      // rfind with position 0 tests for a prefix, here for example "bad.txt:2: ".
      EXPECT_EQ(std::string(e.what()).rfind(std::string("bad.txt:") + c.where + ": ", 0), 0u) << e.what();
    }
  }
}

TEST(InputScriptTest, JsonFormReadsTheSameEvents) {
  InputScript s = ParseInputScript(R"({"format": 1, "events": [
      {"frame": 0, "event": "down", "x": 10, "y": 20},
      {"t": 0.25, "event": "up", "x": 10, "y": 30, "button": 2},
      {"frame": 3, "event": "key", "key": "F11"},
      {"frame": 4, "event": "text", "text": "help"}]})",
                                   "s.json");
  ASSERT_EQ(s.events.size(), 4u);
  EXPECT_EQ(s.events[0].event.position, Vector2(10, 20));
  EXPECT_TRUE(s.events[1].byTime);
  EXPECT_EQ(s.events[1].event.button, 2);
  EXPECT_TRUE(s.events[2].tap);
  EXPECT_EQ(s.events[2].event.key, KeyCode::F11);
  EXPECT_EQ(s.events[3].event.text, "help");

  // The events may also stand as a bare array, without the object and its format number.
  InputScript bare = ParseInputScript(R"([{"frame": 2, "event": "move", "x": 1, "y": 1}])", "b.json");
  ASSERT_EQ(bare.events.size(), 1u);
  EXPECT_EQ(bare.events[0].frame, 2);
}

TEST(InputScriptTest, BadJsonNamesTheJsonPointer) {
  struct Case {
    const char* script;
    // A JSON pointer to the culprit: "/events/0/x" for one field, "/events/0" if the event as a
    // whole is wrong, and "/" if the text is not JSON at all.
    const char* where;
    const char* messagePart;
  };
  // The large format numbers are chosen for their low bits: 4294967297 is 2^32 + 1 and -4294967295
  // is 1 - 2^32, so cut to 32 bits both would read as the valid format 1. The range has to be
  // checked on the full value.
  const Case cases[] = {
      {R"({"events": [{"frame": 0, "event": "down", "x": "a", "y": 1}]})", "/events/0/x", "expected a number"},
      {R"({"events": [{"event": "down", "x": 1, "y": 1}]})", "/events/0", "exactly one of"},
      {R"({"events": [{"frame": 1, "t": 1, "event": "down", "x": 1, "y": 1}]})", "/events/0", "exactly one of"},
      {R"({"events": [{"frame": -1, "event": "down", "x": 1, "y": 1}]})", "/events/0/frame", "frame number"},
      {R"({"events": [{"frame": 1, "event": "fly"}]})", "/events/0/event", "unknown event"},
      {R"({"events": [{"frame": 1, "event": "key", "key": "Nope"}]})", "/events/0/key", "unknown key"},
      {R"({"events": [{"frame": 1, "event": "down", "x": 1, "y": 1, "colour": 3}]})", "/events/0/colour",
       "unknown field"},
      {R"({"format": 99, "events": []})", "/format", "newer"},
      // A narrowing read would wrap these round to 1 and accept them.
      {R"({"format": 4294967297, "events": []})", "/format", "newer"},
      {R"({"format": 18446744073709551615, "events": []})", "/format", "newer"},
      {R"({"format": 0, "events": []})", "/format", "from 1 to 1"},
      {R"({"format": -4294967295, "events": []})", "/format", "from 1 to 1"},
      {R"({"format": 1.5, "events": []})", "/format", "integer"},
      {R"({"events": 3})", "/events", "expected an array"},
      {R"({"frames": []})", "/frames", "unknown field"},
      {R"({"events": [)", "/", "not valid JSON"},
  };
  for (const Case& c : cases) {
    try {
      ParseInputScript(c.script, "bad.json");
      ADD_FAILURE() << "accepted: " << c.script;
    } catch (const InputScriptError& e) {
      EXPECT_EQ(e.where(), c.where) << c.script;
      EXPECT_NE(e.detail().find(c.messagePart), std::string::npos) << c.script << " -> " << e.what();
    }
  }
}

TEST(InputScriptTest, LoadReadsAFileAndReportsAMissingOne) {
  std::string path = ::testing::TempDir() + "input_script_test.txt";
  {
    // The inner scope closes the stream, so the line is on disk before the file is loaded.
    std::ofstream out(path);
    out << "2 key Space\n";
  }
  InputScript s = LoadInputScript(path);
  EXPECT_EQ(s.source, path);
  ASSERT_EQ(s.events.size(), 1u);
  EXPECT_EQ(s.events[0].event.key, KeyCode::Space);
  // Deleting the file turns the same path into the missing-file case.
  std::remove(path.c_str());
  try {
    LoadInputScript(path);
    ADD_FAILURE() << "missing file accepted";
  } catch (const InputScriptError& e) {
    // There is no line to blame, so the message goes from the path straight to the problem and
    // ends with the system's own error text.
    EXPECT_EQ(std::string(e.what()), path + ": cannot read the file: No such file or directory");
  }
}

// Devices and pipes could be endless or never end; a file over the limit is refused before it is read whole.
TEST(InputScriptTest, LoadReadsOnlyRegularFilesUpToTheLimit) {
  const std::string dir = ::testing::TempDir() + "input_script_load_test";
  // Leftovers of an interrupted run would make mkfifo fail because the name exists.
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  const std::string fifo = dir + "/fifo", big = dir + "/big.txt", atLimit = dir + "/limit.txt";
  // Opening a pipe for reading normally blocks until a writer appears, and none does here, so a
  // loader that simply opened it would hang the test.
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  // Sparse files: the size is what counts, and the blocks stay unwritten.
  std::filesystem::resize_file((std::ofstream(big), big), MAX_SCRIPT_BYTES + 1);
  {
    // A valid event padded with spaces to exactly the limit, so the file both passes the size
    // check and parses to one event.
    std::string text = "0 key Space\n";
    text.resize(MAX_SCRIPT_BYTES, ' ');
    // The unnamed stream is closed at the end of the statement, which completes the file.
    std::ofstream(atLimit, std::ios::binary) << text;
  }
  struct Case {
    std::string path;
    const char* messagePart;
  };
  // Covers endless devices, a pipe, a directory and a file one byte too long. The last row spells
  // out the limit, 16 MiB, so changing MAX_SCRIPT_BYTES means changing the message here as well.
  const Case cases[] = {
      {"/dev/zero", "not a regular file"},
      {"/dev/urandom", "not a regular file"},
      {fifo, "not a regular file"},
      {dir, "not a regular file"},
      {big, "larger than 16777216 bytes"},
  };
  for (const Case& c : cases) {
    try {
      LoadInputScript(c.path);
      ADD_FAILURE() << "accepted: " << c.path;
    } catch (const InputScriptError& e) {
      EXPECT_EQ(e.source(), c.path);
      EXPECT_NE(e.detail().find(c.messagePart), std::string::npos) << e.what();
    }
  }
  // A file of exactly the limit is still read.
  EXPECT_EQ(LoadInputScript(atLimit).events.size(), 1u);
  std::filesystem::remove_all(dir);
}

TEST(KeyCodeTest, NamesRoundTripAndAliasesParse) {
  // Walks all values from 0, so the key codes must be contiguous and each name must parse back to
  // its own key; two keys sharing a name would fail.
  for (int i = 0; i < KEY_CODE_COUNT; ++i) {
    auto key = static_cast<KeyCode>(i);
    EXPECT_EQ(ParseKeyCode(KeyCodeName(key)), key) << KeyCodeName(key);
  }
  EXPECT_EQ(ParseKeyCode("enter"), KeyCode::Return);
  // A bare digit stands for the key in the number row. "Alpha10" below is refused, as the names
  // end with a single digit.
  EXPECT_EQ(ParseKeyCode("7"), KeyCode::Alpha7);
  EXPECT_EQ(ParseKeyCode("backquote"), KeyCode::BackQuote);
  EXPECT_FALSE(ParseKeyCode("Alpha10"));
  EXPECT_FALSE(ParseKeyCode(""));
}

}  // namespace
