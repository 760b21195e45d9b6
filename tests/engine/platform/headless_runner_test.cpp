/*
 * Drives HeadlessRunner over small worlds and checks the frames it runs, the engine time that
 * results and the transcript it collects, then checks how ResolveGamePaths picks folders from an
 * override, the environment and the home folder. Time is static state shared by the runner tests,
 * so each new world is preceded by Time::Reset(). The path tests likewise share the process
 * environment, so they clear the variables they depend on first and unset what they set
 * afterwards.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

#include "engine/core/random.h"
#include "engine/platform/headless_runner.h"
#include "engine/platform/paths.h"

using namespace engine;

namespace {

// Gives the transcript content that depends on both the frame count and the random sequence, so a
// change of either shows when transcripts are compared.
struct Chatty : Component {
  void Update() override {
    // The count is already 30 in the frame the transcript numbers 29. A run of 120 frames logs at
    // counts 30, 60, 90 and 120, which makes four lines.
    if (Time::FrameCount() % 30 == 0) Log::Message("tick " + std::to_string(Random::Range(0, 1000)));
  }
};

// Each call starts from a reset clock and a new world, so two calls with equal options differ by
// the seed alone. The options come by value, so setting the seed leaves the caller's copy
// unchanged.
std::vector<std::string> RunOnce(uint32_t seed, HeadlessRunner::Options o) {
  Time::Reset();
  World world;
  world.CreateGameObject("C")->AddComponent<Chatty>();
  o.seed = seed;
  HeadlessRunner runner(world, o);
  runner.Run();
  return runner.Transcript();
}

TEST(HeadlessRunner, FrameAndTimeLimits) {
  Time::Reset();
  World world;
  HeadlessRunner::Options o;
  // No frame time is set, so the 300 frames expected below follow from the default step: 5 s at
  // 1/60 s each.
  o.seconds = 5;
  HeadlessRunner runner(world, o);
  EXPECT_EQ(runner.Run(), 300);
  EXPECT_NEAR(Time::GameTime(), 5.0f, 1e-3f);
  EXPECT_NEAR(Time::RealTimeSinceStartup(), 5.0f, 1e-3f);

  // The first run left the static clock near 5 s; without this reset the 0.35 s expected below (7
  // frames of 0.05 s) would not hold.
  Time::Reset();
  World other;
  HeadlessRunner::Options f;
  f.frames = 7;
  f.frameTime = 0.05f;
  HeadlessRunner r2(other, f);
  EXPECT_EQ(r2.Run(), 7);
  EXPECT_NEAR(Time::GameTime(), 0.35f, 1e-4f);
}

TEST(HeadlessRunner, SameSeedSameTranscriptAndFramesReplaceTimestamps) {
  HeadlessRunner::Options o;
  o.frames = 120;
  auto a = RunOnce(11, o);
  auto b = RunOnce(11, o);
  auto c = RunOnce(12, o);
  ASSERT_EQ(a.size(), 4u);
  EXPECT_EQ(a, b);
  EXPECT_NE(a, c);
  // rfind with position 0 can match only at the start, so this is a prefix test; the random number
  // after it is left open.
  EXPECT_EQ(a[0].rfind("29 tick ", 0), 0u) << a[0];
}

TEST(HeadlessRunner, FeedRunsBeforeEachFrameAndStopWhenEndsEarly) {
  Time::Reset();
  World world;
  HeadlessRunner::Options o;
  o.frames = 100;
  HeadlessRunner runner(world, o);
  std::vector<int64_t> seen;
  runner.SetBeforeFrame([&](int64_t frame, double) { seen.push_back(frame); });
  // The condition becomes true once the hook of frame 2 has stored the third entry, and that frame
  // still counts, so Run() returns 3 rather than 100.
  runner.SetStopWhen([&] { return seen.size() == 3; });
  EXPECT_EQ(runner.Run(), 3);
  EXPECT_EQ(seen, (std::vector<int64_t>{0, 1, 2}));
}

// Each step adds a source that outranks the earlier ones, so a wrong precedence shows as the path
// of the weaker source.
TEST(GamePaths, OverrideThenEnvironmentThenXdgThenHome) {
  setenv("HOME", "/home/u", 1);
  unsetenv("DUEL_DATA_DIR");
  unsetenv("XDG_DATA_HOME");
  unsetenv("XDG_STATE_HOME");
  unsetenv("XDG_CACHE_HOME");
  // The folder, the overriding variable and the log's name are the application's, given by the caller.
  const AppNames duel{"corvane-duel", "DUEL_DATA_DIR", "duel.log"};
  GamePaths p = ResolveGamePaths({"some-game", "SOME_GAME_DATA", "some.log"}, "");
  EXPECT_EQ(p.dataDir, "/home/u/.local/share/some-game");
  EXPECT_EQ(p.logDir, "/home/u/.local/state/some-game");
  EXPECT_EQ(p.cacheDir, "/home/u/.cache/some-game");
  EXPECT_EQ(p.logFile(), "/home/u/.local/state/some-game/some.log");
  setenv("SOME_GAME_DATA", "/some/dir", 1);
  EXPECT_EQ(ResolveGamePaths({"some-game", "SOME_GAME_DATA", "some.log"}, "").dataDir, "/some/dir");
  EXPECT_EQ(ResolveGamePaths(duel, "").dataDir, "/home/u/.local/share/corvane-duel") << "another game's variable";
  unsetenv("SOME_GAME_DATA");
  setenv("XDG_DATA_HOME", "/x/data", 1);
  setenv("XDG_STATE_HOME", "/x/state", 1);
  setenv("XDG_CACHE_HOME", "/x/cache", 1);
  p = ResolveGamePaths(duel, "");
  EXPECT_EQ(p.prefsFile(), "/x/data/corvane-duel/prefs.sqlite");
  EXPECT_EQ(p.logFile(), "/x/state/corvane-duel/duel.log");
  EXPECT_EQ(p.cacheDir, "/x/cache/corvane-duel");
  setenv("DUEL_DATA_DIR", "/env/dir", 1);
  EXPECT_EQ(ResolveGamePaths(duel, "").dataDir, "/env/dir");
  // A single data folder given by variable or argument also takes the logs, while the cache gets a
  // subfolder of its own.
  EXPECT_EQ(ResolveGamePaths(duel, "").cacheDir, "/env/dir/cache");
  EXPECT_EQ(ResolveGamePaths(duel, "/cli").dataDir, "/cli");
  EXPECT_EQ(ResolveGamePaths(duel, "/cli").logDir, "/cli");
  EXPECT_EQ(ResolveGamePaths(duel, "/cli").cacheDir, "/cli/cache");
  unsetenv("DUEL_DATA_DIR");
  unsetenv("XDG_DATA_HOME");
  unsetenv("XDG_STATE_HOME");
  unsetenv("XDG_CACHE_HOME");
}

// The XDG rules: a value that is not an absolute path is invalid and ignored.
TEST(GamePaths, RelativeXdgValuesAreIgnored) {
  setenv("HOME", "/home/u", 1);
  unsetenv("DUEL_DATA_DIR");
  // The tilde is expanded by a shell, not by setenv, so "~/data" arrives literally and counts as
  // relative.
  for (const char* value : {"relative/data", "./here", "~/data", "."}) {
    setenv("XDG_DATA_HOME", value, 1);
    setenv("XDG_STATE_HOME", value, 1);
    setenv("XDG_CACHE_HOME", value, 1);
    GamePaths p = ResolveGamePaths({"corvane-duel", "DUEL_DATA_DIR", "duel.log"}, "");
    EXPECT_EQ(p.dataDir, "/home/u/.local/share/corvane-duel") << value;
    EXPECT_EQ(p.logDir, "/home/u/.local/state/corvane-duel") << value;
    EXPECT_EQ(p.cacheDir, "/home/u/.cache/corvane-duel") << value;
  }
  unsetenv("XDG_DATA_HOME");
  unsetenv("XDG_STATE_HOME");
  unsetenv("XDG_CACHE_HOME");
}

// A write that fails only when the buffer reaches the disk (a full disk) is a failed transcript.
TEST(HeadlessRunner, WriteTranscriptReportsEveryFailure) {
  HeadlessRunner::Options o;
  // Sixty frames reach counts 30 and 60, so there are two lines to write.
  o.frames = 60;
  Time::Reset();
  World world;
  world.CreateGameObject("C")->AddComponent<Chatty>();
  HeadlessRunner runner(world, o);
  runner.Run();
  ASSERT_FALSE(runner.Transcript().empty());
  // On Linux /dev/full opens normally and refuses the data with a disk-full error, so checking the
  // open alone would miss it. The next path fails at the open instead.
  EXPECT_FALSE(runner.WriteTranscript("/dev/full"));
  EXPECT_FALSE(runner.WriteTranscript("/nonexistent-folder/t.txt"));
  const std::string path = ::testing::TempDir() + "headless_transcript.txt";
  ASSERT_TRUE(runner.WriteTranscript(path));
  std::ifstream in(path);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  EXPECT_EQ(lines, runner.Transcript());
  std::remove(path.c_str());
}

}  // namespace
