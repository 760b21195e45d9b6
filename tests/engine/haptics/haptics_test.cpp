/*
 * Checks that pulses played through the static Haptics calls reach the installed backend, and that
 * haptic kinds convert to and from numbers and names. The null backend keeps a record of the
 * pulses and mentions them at debug level, while the log backend only has its log lines checked.
 * The installed backend is shared by the whole process, so the fixture takes it out again after
 * each test.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/log.h"
#include "engine/haptics/haptics_backend.h"
#include "engine/haptics/log_haptics_backend.h"
#include "engine/haptics/null_haptics_backend.h"

using namespace engine;

namespace {

class HapticsTest : public ::testing::Test {
 protected:
  void TearDown() override { Haptics::SetBackend(nullptr); }
};

TEST_F(HapticsTest, NullBackendRecordsEveryPulseInOrder) {
  auto backend = std::make_shared<NullHapticsBackend>();
  Haptics::SetBackend(backend);
  Haptics::Play(HapticKind::HeavyImpact);
  Haptics::Play(HapticKind::Selection);
  // None is recorded like any other kind: the record holds what was asked for, whereas the log
  // lines leave None out.
  Haptics::Play(HapticKind::None);
  EXPECT_EQ(backend->played(),
            (std::vector<HapticKind>{HapticKind::HeavyImpact, HapticKind::Selection, HapticKind::None}));
  backend->Clear();
  EXPECT_TRUE(backend->played().empty());
}

// Headless runs use the null backend; what a player would feel shows as debug lines, and only at that level.
TEST_F(HapticsTest, NullBackendLogsPerceptiblePulsesAsDebugLinesOnlyAtDebugLevel) {
  Haptics::SetBackend(std::make_shared<NullHapticsBackend>());
  for (LogType level : {LogType::Debug, LogType::Log, LogType::Warning}) {
    SCOPED_TRACE(LogTypeName(level));
    // Level and capture live for one pass of the loop, so each level starts with no captured
    // lines.
    ScopedSinkLevel scoped(level);
    LogCapture capture;
    Haptics::Play(HapticKind::MediumImpact);
    Haptics::Play(HapticKind::None);
    Haptics::Play(HapticKind::Success);
    if (level != LogType::Debug) {
      EXPECT_TRUE(capture.Lines().empty());
      // With nothing captured there is no first line for the checks below to read.
      continue;
    }
    ASSERT_EQ(capture.Messages(), (std::vector<std::string>{"Haptic: MediumImpact", "Haptic: Success"}));
    EXPECT_EQ(capture.Lines()[0].type, LogType::Debug);
  }
}

TEST_F(HapticsTest, ResettingTheBackendGivesAFreshSilentOne) {
  // Holding on to the old backend keeps its address in use, so the comparison of addresses at the
  // end cannot be fooled by a new object placed at the same spot.
  auto backend = std::make_shared<NullHapticsBackend>();
  Haptics::SetBackend(backend);
  Haptics::SetBackend(nullptr);
  Haptics::Play(HapticKind::Success);
  EXPECT_TRUE(backend->played().empty());
  EXPECT_NE(&Haptics::Backend(), backend.get());
}

TEST_F(HapticsTest, LogBackendWritesOneLinePerPerceptiblePulse) {
  Haptics::SetBackend(std::make_shared<LogHapticsBackend>());
  LogCapture capture;
  Haptics::Play(HapticKind::LightImpact);
  // Placed between two pulses that can be felt, so skipping it must neither add a line nor end the
  // logging.
  Haptics::Play(HapticKind::None);
  Haptics::Play(HapticKind::Failure);
  EXPECT_EQ(capture.Messages(), (std::vector<std::string>{"Haptic: LightImpact", "Haptic: Failure"}));
}

TEST(HapticKindTest, NumbersAndNamesMatchTheStoredValues) {
  struct Case {
    int number;
    const char* name;
  };
  // The numbers are written out rather than taken from the enum, so inserting or reordering a kind
  // fails here.
  const Case cases[] = {{0, "Selection"},   {1, "Success"},     {2, "Warning"},
                        {3, "Failure"},     {4, "LightImpact"}, {5, "MediumImpact"},
                        {6, "HeavyImpact"}, {7, "RigidImpact"}, {8, "SoftImpact"}, {9, "None"}};
  for (const Case& c : cases) {
    auto fromInt = HapticKindFromInt(c.number);
    // Has to stop the test on failure, because the next line dereferences the optional.
    ASSERT_TRUE(fromInt.has_value()) << c.number;
    EXPECT_STREQ(HapticKindName(*fromInt), c.name);
    EXPECT_EQ(ParseHapticKind(c.name), fromInt);
    // The parser takes a kind's number in digits as well as its name.
    EXPECT_EQ(ParseHapticKind(std::to_string(c.number)), fromInt);
  }
}

TEST(HapticKindTest, ParseAcceptsAnyCaseAndRejectsTheRest) {
  EXPECT_EQ(ParseHapticKind("softimpact"), HapticKind::SoftImpact);
  EXPECT_EQ(ParseHapticKind("SUCCESS"), HapticKind::Success);
  // "10" is one past the last kind, "4x" only begins with a valid number, and "Light" and "Impact"
  // are just parts of names.
  for (const char* bad : {"", "10", "-1", "Light", "4x", "Impact"}) EXPECT_FALSE(ParseHapticKind(bad)) << bad;
  EXPECT_FALSE(HapticKindFromInt(10));
  // A value outside the enum still gets a printable name.
  EXPECT_STREQ(HapticKindName(static_cast<HapticKind>(42)), "Unknown");
}

}  // namespace
