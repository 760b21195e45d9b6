/*
 * Checks how one JSON text becomes a set of optional features, where each bad setting yields one
 * plain line and turns off the feature that needs it. Most tests start from a valid object, spoil
 * one part and parse the dumped text, while the file tests put a settings file in a temporary
 * folder and read back what loading logs. Loading depends on the process environment, so the file
 * fixture clears DUEL_SETTINGS before and after each test. A thread through the tests is that
 * messages describe the expected form and do not quote a value from the file.
 */
#include "game/services/deployment_settings.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "game/support/unreadable_files.h"

namespace {

using Corvane::Integration::DeploymentSettings;
using nlohmann::json;

// Made-up values of the right form; the same shapes as settings.example.json.
json ValidSettings() {
  // The key is built from three parts so that its length is easy to check: 40 + 2 + 44 = 86
  // characters, with "-" and "_" in the middle to show that both are allowed.
  return json{{"adSdkKey", std::string(40, 'k') + "-_" + std::string(44, 'Z')},
              {"interstitialAdUnitId", "0123456789abcdef"},
              {"rewardedAdUnitId", "fedcba9876543210"},
              {"bannerAdUnitId", "00112233aabbccdd"},
              {"rewardedToken", "rw12ab"},
              {"interstitialToken", "in34cd"},
              {"notificationTitle", "The town is waiting"},
              {"notificationMessages",
               {{"1", {"a", "b", "c", "d", "e", "f"}},
                {"4", {"a", "b", "c", "d"}},
                {"7", {"a", "b", "c", "d"}},
                {"14", {"a", "b"}},
                {"30", {"a", "b"}}}},
              {"consoleUnlockSequence", {0, 1, 2, 3, 3, 2, 1, 0, 0, 1}},
              {"adNetwork", "fake"}};
}

// Goes through dumped text, so the tests exercise the same text parser as a file would. The second
// argument is the folder against which relative paths in the settings are resolved; "/base" need
// not exist for these tests.
DeploymentSettings Parse(const json& j, std::vector<std::string>& problems) {
  return DeploymentSettings::Parse(j.dump(), "/base", problems);
}

// The baseline for the table below: a bad case can blame its single changed setting because the
// unchanged object gives no problems here.
TEST(DeploymentSettingsTest, ValidSettingsTurnEveryFeatureOnWithoutProblems) {
  std::vector<std::string> problems;
  DeploymentSettings s = Parse(ValidSettings(), problems);
  // The message after << is evaluated only when the check fails, so front() is not called on an
  // empty list.
  EXPECT_TRUE(problems.empty()) << problems.front();
  EXPECT_EQ(s.AdSdkKey->size(), 86u);
  EXPECT_EQ(s.RewardedAdUnitId, "fedcba9876543210");
  EXPECT_EQ(s.InterstitialToken, "in34cd");
  EXPECT_TRUE(s.AdvertsConfigured());
  EXPECT_TRUE(s.NotificationsConfigured());
  // The size is asserted before indexing. The entries are expected in ascending order of days, 1,
  // 4, 7, 14, 30, so index 3 is the entry for 14 days and index 0 the one with six messages.
  ASSERT_EQ(s.NotificationMessages->size(), 5u);
  EXPECT_EQ((*s.NotificationMessages)[3].Days, 14);
  EXPECT_EQ((*s.NotificationMessages)[0].Messages.size(), 6u);
  EXPECT_EQ((*s.ConsoleUnlockSequence)[3], 3);
}

// Each bad value: the line names the setting and its form, never the value, and only that feature is off.
struct BadCase {
  // Also becomes the last part of the generated test name, so it must be unique in the table and
  // hold nothing but letters, digits and underscores.
  const char* name;
  // The top-level key that is replaced or erased. It is also compared with two setting names at
  // the end of the test, to leave out the check that the case itself breaks.
  const char* setting;
  json value;  // null: the setting is left out
  // Compared in full with the one problem reported, so changing the wording of a message means
  // changing its rows here.
  const char* expectedLine;
  // Must return true for the parsed result. It can also state what has to survive: the uppercase
  // placement case demands that the interstitial placement is still set.
  std::function<bool(const DeploymentSettings&)> featureOff;
};

// GoogleTest finds this overload by its name and namespace when it prints a parameter. Without it
// a failure would show the raw bytes of the struct.
void PrintTo(const BadCase& c, std::ostream* os) { *os << c.name; }

class DeploymentSettingsBadTest : public ::testing::TestWithParam<BadCase> {};

// One run per row of the table: start valid, break one setting, then expect exactly one line and
// one lost feature. A second problem caused by the same fault would fail the test.
TEST_P(DeploymentSettingsBadTest, NamesTheSettingAndItsFormAndTurnsOnlyItsFeatureOff) {
  const BadCase& c = GetParam();
  json j = ValidSettings();
  // A nullptr in the table turns into a JSON null, which stands for "erase the key". An explicit
  // null in the settings therefore cannot be written as a row of this table.
  if (c.value.is_null()) j.erase(c.setting);
  else j[c.setting] = c.value;
  std::vector<std::string> problems;
  DeploymentSettings s = Parse(j, problems);
  // Stops here when the count is wrong, because the lines below index the first problem.
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_EQ(problems[0], c.expectedLine);
  EXPECT_TRUE(c.featureOff(s));
  // An empty text is skipped because find("") returns 0 for any line, which would fail the check
  // for the empty title. Numbers, lists and objects are not searched for.
  if (c.value.is_string() && !c.value.get<std::string>().empty()) {
    EXPECT_EQ(problems[0].find(c.value.get<std::string>()), std::string::npos);
  }
  // Everything else stays on.
  if (std::string(c.setting) != "rewardedToken") {
    // Two settings stand in for the rest: the token and the unlock sequence have nothing to do
    // with each other or with most rows, so both must survive a fault elsewhere.
    EXPECT_TRUE(s.RewardedToken);
  }
  if (std::string(c.setting) != "consoleUnlockSequence") {
    EXPECT_TRUE(s.ConsoleUnlockSequence);
  }
}

// Most rows sit just beyond a limit: 85 key characters instead of 86, a token of 7 instead of 6,
// nine codes instead of ten, or the code 4 where 3 is the highest. The last row differs in kind: a
// bad fakeAdNetwork turns nothing off, so its check is that the load delay is still the default of
// 1 second.
INSTANTIATE_TEST_SUITE_P(
    Settings, DeploymentSettingsBadTest,
    ::testing::Values(
        BadCase{"KeyMissing", "adSdkKey", nullptr,
                "Setting \"adSdkKey\" is missing: expected 86 characters of letters, digits, \"-\" and \"_\"; adverts are off.",
                [](const DeploymentSettings& s) { return !s.AdvertsConfigured(); }},
        BadCase{"KeyOneShort", "adSdkKey", std::string(85, 'q'),
                "Setting \"adSdkKey\" is malformed: expected 86 characters of letters, digits, \"-\" and \"_\"; adverts are off.",
                [](const DeploymentSettings& s) { return !s.AdSdkKey; }},
        BadCase{"KeyWithABadCharacter", "adSdkKey", std::string(85, 'q') + "!",
                "Setting \"adSdkKey\" is malformed: expected 86 characters of letters, digits, \"-\" and \"_\"; adverts are off.",
                [](const DeploymentSettings& s) { return !s.AdSdkKey; }},
        BadCase{"PlacementUppercase", "rewardedAdUnitId", "0123456789ABCDEF",
                "Setting \"rewardedAdUnitId\" is malformed: expected 16 lowercase hexadecimal digits; rewarded adverts are off.",
                [](const DeploymentSettings& s) { return !s.RewardedAdUnitId && s.InterstitialAdUnitId; }},
        BadCase{"PlacementANumber", "bannerAdUnitId", 1234567890123456,
                "Setting \"bannerAdUnitId\" is malformed: expected 16 lowercase hexadecimal digits; the banner is off.",
                [](const DeploymentSettings& s) { return !s.BannerAdUnitId; }},
        BadCase{"TokenTooLong", "rewardedToken", "rw12abc",
                "Setting \"rewardedToken\" is malformed: expected 6 lowercase letters and digits; attribution events "
                "for rewarded adverts are off.",
                [](const DeploymentSettings& s) { return !s.RewardedToken; }},
        BadCase{"TokenMissing", "interstitialToken", nullptr,
                "Setting \"interstitialToken\" is missing: expected 6 lowercase letters and digits; attribution events "
                "for interstitial adverts are off.",
                [](const DeploymentSettings& s) { return !s.InterstitialToken; }},
        BadCase{"TitleEmpty", "notificationTitle", "",
                "Setting \"notificationTitle\" is malformed: expected a text of 1 to 120 characters without control "
                "characters; notifications are off.",
                [](const DeploymentSettings& s) { return !s.NotificationsConfigured(); }},
        BadCase{"MessagesOneShort", "notificationMessages",
                json{{"1", {"a", "b", "c", "d", "e"}}, {"4", {"a", "b", "c", "d"}}, {"7", {"a", "b", "c", "d"}},
                     {"14", {"a", "b"}}, {"30", {"a", "b"}}},
                "Setting \"notificationMessages\" is malformed: expected an object whose keys \"1\", \"4\", \"7\", "
                "\"14\" and \"30\" hold 6, 4, 4, 2 and 2 non-empty texts; notifications are off.",
                [](const DeploymentSettings& s) { return !s.NotificationsConfigured(); }},
        BadCase{"SequenceNine", "consoleUnlockSequence", json{0, 1, 2, 3, 0, 1, 2, 3, 0},
                "Setting \"consoleUnlockSequence\" is malformed: expected a list of ten quadrant codes, each 0, 1, 2 "
                "or 3; the console cannot be unlocked.",
                [](const DeploymentSettings& s) { return !s.ConsoleUnlockSequence; }},
        BadCase{"SequenceCodeFour", "consoleUnlockSequence", json{0, 1, 2, 3, 0, 1, 2, 3, 0, 4},
                "Setting \"consoleUnlockSequence\" is malformed: expected a list of ten quadrant codes, each 0, 1, 2 "
                "or 3; the console cannot be unlocked.",
                [](const DeploymentSettings& s) { return !s.ConsoleUnlockSequence; }},
        BadCase{"SequenceAsText", "consoleUnlockSequence", "0123012301",
                "Setting \"consoleUnlockSequence\" is malformed: expected a list of ten quadrant codes, each 0, 1, 2 "
                "or 3; the console cannot be unlocked.",
                [](const DeploymentSettings& s) { return !s.ConsoleUnlockSequence; }},
        BadCase{"UnknownNetwork", "adNetwork", "real",
                "Setting \"adNetwork\" is malformed: expected \"none\" or \"fake\"; adverts are off.",
                [](const DeploymentSettings& s) { return !s.AdvertsConfigured(); }},
        BadCase{"FakeNetworkWithANegativeDelay", "fakeAdNetwork", json{{"loadSeconds", -1}},
                "Setting \"fakeAdNetwork\" is malformed: expected an object with \"loadSeconds\" and \"showSeconds\" "
                "(0 to 600), \"fill\" (true or false) and \"failCode\" (an integer); the local advert network keeps "
                "its defaults.",
                [](const DeploymentSettings& s) { return s.FakeAds.LoadSeconds == 1.0f; }}),
    [](const ::testing::TestParamInfo<BadCase>& info) { return info.param.name; });

TEST(DeploymentSettingsTest, AFileThatIsNotJsonTurnsEverythingOffWithoutQuotingIt) {
  std::vector<std::string> problems;
  const std::string secret = std::string(86, 's');
  // The stray word after the closed string breaks the syntax on the second line, right next to the
  // key, where an error that quoted its surroundings would show the key.
  DeploymentSettings s = DeploymentSettings::Parse("{\n  \"adSdkKey\": \"" + secret + "\" oops\n}", "/", problems);
  ASSERT_EQ(problems.size(), 1u);
  // rfind with position 0 finds the text only at the very start, so this is a "starts with" check.
  // The column is left open.
  EXPECT_EQ(problems[0].rfind("The settings are not valid JSON (line 2, column ", 0), 0u) << problems[0];
  // A run of three is enough to catch a message that quotes just a fragment of the key.
  EXPECT_EQ(problems[0].find("sss"), std::string::npos);
  EXPECT_FALSE(s.AdSdkKey);
  EXPECT_FALSE(s.AdvertsConfigured());
}

// The second name holds a token value, as when a value is typed where a name belongs, so it must
// not be echoed. The expected order follows from the JSON library, which keeps object keys sorted:
// "adKey" comes before "rw12ab...".
TEST(DeploymentSettingsTest, UnknownSettingsAreNamedOnlyWhenTheNameIsPlain) {
  json j = ValidSettings();
  j["adKey"] = "x";
  j["rw12ab in the wrong place"] = 1;
  std::vector<std::string> problems;
  Parse(j, problems);
  EXPECT_EQ(problems, (std::vector<std::string>{"Unknown setting \"adKey\" is ignored.", "An unknown setting is ignored."}));
}

TEST(DeploymentSettingsTest, TheRemoteConfigurationFileIsRelativeToTheSettingsFile) {
  json j = ValidSettings();
  j["remoteConfigFile"] = "rc.json";
  std::vector<std::string> problems;
  // The folder passed in is "/etc/duel", so "rc.json" becomes "/etc/duel/rc.json" whatever the
  // working directory is.
  EXPECT_EQ(DeploymentSettings::Parse(j.dump(), "/etc/duel", problems).RemoteConfigFile, "/etc/duel/rc.json");
}

// Gives each test its own empty folder to act as the data folder. The environment variable belongs
// to the whole process, so one set outside the test would otherwise outrank that folder.
class DeploymentSettingsFileTest : public ::testing::Test {
 protected:
  DeploymentSettingsFileTest() {
    std::string pattern = (std::filesystem::temp_directory_path() / "duel-settings-XXXXXX").string();
    // mkdtemp creates the folder and writes its name over the six X characters in place, so it
    // needs a writable buffer and the path is taken from it afterwards.
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot create a temporary folder");
    m_dir = pattern;
    unsetenv("DUEL_SETTINGS");
  }
  // Runs even when an ASSERT leaves a test early, so the variable and the folder do not leak into
  // the next test.
  ~DeploymentSettingsFileTest() override {
    unsetenv("DUEL_SETTINGS");
    std::filesystem::remove_all(m_dir);
  }
  std::filesystem::path m_dir;
};

// The steps add one source at a time without removing the earlier ones, so each answer shows the
// newer source winning. The third argument is filled in with the name of the winner, which the
// error lines of loading repeat.
TEST_F(DeploymentSettingsFileTest, TheFlagWinsOverTheEnvironmentWhichWinsOverTheDataFolder) {
  std::string source;
  EXPECT_EQ(DeploymentSettings::ChooseFile("", m_dir, source), m_dir / "settings.json");
  EXPECT_EQ(source, "the data folder");
  setenv("DUEL_SETTINGS", "/from/env.json", 1);
  EXPECT_EQ(DeploymentSettings::ChooseFile("", m_dir, source), "/from/env.json");
  EXPECT_EQ(source, "DUEL_SETTINGS");
  EXPECT_EQ(DeploymentSettings::ChooseFile("/from/flag.json", m_dir, source), "/from/flag.json");
  EXPECT_EQ(source, "--settings");
}

// A malformed file in the data folder: every problem is a warning naming the setting, and no value of the file
// appears in any line.
TEST_F(DeploymentSettingsFileTest, LoadingLogsEachProblemAndNoSecret) {
  json j = ValidSettings();
  // Three separate faults, hence three warnings below: a key one character too long, a token of
  // the right length but in capitals, and a token left out.
  j["adSdkKey"] = std::string(87, 'S');
  j["rewardedToken"] = "SECRET";
  j.erase("interstitialToken");
  // The temporary stream is closed at the end of this statement, so the whole text is on disk
  // before it is loaded.
  std::ofstream(m_dir / "settings.json") << j.dump();
  engine::LogCapture log;
  DeploymentSettings s = DeploymentSettings::Load("", m_dir);
  EXPECT_FALSE(s.AdvertsConfigured());
  EXPECT_FALSE(s.RewardedToken);
  EXPECT_TRUE(s.InterstitialAdUnitId);
  int warnings = 0;
  for (const auto& line : log.Lines()) {
    // The comparison counts as 1 or 0, so this adds up the warnings.
    warnings += line.type == engine::LogType::Warning;
    for (const std::string secret : {"SSSS", "SECRET", "0123456789abcdef", "rw12ab", "in34cd", "kkkk"})
      EXPECT_EQ(line.message.find(secret), std::string::npos) << line.message;
  }
  EXPECT_EQ(warnings, 3);
  EXPECT_TRUE(log.Contains("Setting \"interstitialToken\" is missing"));
}

// A file missing from its default place gives a line that points to the example, while a file
// somebody named must be there, so its absence is an error that says who named it. Both leave the
// features off.
TEST_F(DeploymentSettingsFileTest, AMissingFileIsOneLineAndAMissingChosenFileAnError) {
  {
    // Confined to a block so that this capture is over before the one for the second load begins.
    engine::LogCapture log;
    DeploymentSettings::Load("", m_dir);
    EXPECT_EQ(log.Messages(), (std::vector<std::string>{
                                  "No settings file at " + (m_dir / "settings.json").string() +
                                  "; adverts, attribution events, notifications and the console unlock are off "
                                  "(settings.example.json shows the settings)."}));
  }
  engine::LogCapture log;
  DeploymentSettings s = DeploymentSettings::Load((m_dir / "nope.json").string(), m_dir);
  ASSERT_EQ(log.Lines().size(), 1u);
  EXPECT_EQ(log.Lines()[0].type, engine::LogType::Error);
  EXPECT_EQ(log.Lines()[0].message, "Cannot read the settings file " + (m_dir / "nope.json").string() +
                                        " given by --settings: it does not exist; adverts, attribution events, "
                                        "notifications and the console unlock are off.");
  EXPECT_FALSE(s.AdvertsConfigured());
}

// A settings file is read only when it is a regular file of a sane size, and parsed to a bounded depth: an endless
// device, a pipe nobody writes, a folder or a huge or deeply nested file is one error line naming what is wrong,
// wherever the name came from, and the game goes on with everything off.
TEST_F(DeploymentSettingsFileTest, AFileThatCannotBeSettingsIsOneErrorLineSayingWhyAndEverythingOff) {
  // Passes a size one byte over the limit, the smallest that has to be refused.
  const auto cases = duel_test::UnreadableFileCases(DeploymentSettings::MAX_FILE_BYTES + 1);
  for (const char* source : {"--settings", "DUEL_SETTINGS", "the data folder"}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.name) + " given by " + source);
      const std::filesystem::path file = m_dir / "settings.json";
      // The previous case may have left a folder or a pipe under this name, so whatever is there
      // is removed before the next one is made.
      std::filesystem::remove_all(file);
      c.make(file);
      if (std::string(source) == "DUEL_SETTINGS") setenv("DUEL_SETTINGS", file.c_str(), 1);
      engine::LogCapture log;
      // The same path is used for all three sources, and it is also the default place. With
      // neither flag nor variable, loading finds it through the data folder; the source named in
      // the message tells the runs apart.
      DeploymentSettings s = DeploymentSettings::Load(std::string(source) == "--settings" ? file.string() : "", m_dir);
      // Cleared straight after loading, so the variable cannot decide the next round.
      unsetenv("DUEL_SETTINGS");
      ASSERT_EQ(log.Lines().size(), 1u) << ::testing::PrintToString(log.Messages());
      EXPECT_EQ(log.Lines()[0].type, engine::LogType::Error);
      // Checks the start of the line only; anything after the reason is left open.
      EXPECT_EQ(log.Lines()[0].message.rfind("Cannot read the settings file " + file.string() + " given by " +
                                                 source + ": it " + c.says,
                                             0),
                0u)
          << log.Lines()[0].message;
      EXPECT_FALSE(s.AdvertsConfigured());
    }
  }
}

TEST(DeploymentSettingsTest, SettingsNestedTooDeeplyAreRefusedWhileRead) {
  std::vector<std::string> problems;
  // The 100000 opening brackets are all closed again, so the text is well-formed JSON and its
  // depth is the one ground for refusing it.
  const std::string deep = "{\"notificationMessages\": " + std::string(100000, '[') + std::string(100000, ']') + "}";
  DeploymentSettings s = DeploymentSettings::Parse(deep, "/base", problems);
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_EQ(problems[0].rfind("The settings are nested deeper than ", 0), 0u) << problems[0];
  EXPECT_FALSE(s.NotificationsConfigured());
}

// The committed example must itself be valid, or a deployment copying it starts with features off.
TEST(DeploymentSettingsTest, TheCommittedExampleIsValid) {
  const std::filesystem::path example = std::filesystem::path(DUEL_TEST_DATA_DIR) / ".." / ".." / "settings.example.json";
  engine::LogCapture log;
  // The data folder does not exist, so everything checked below comes from the example itself.
  DeploymentSettings s = DeploymentSettings::Load(example.string(), "/nonexistent");
  // The whole log is compared, so a single warning about any setting of the example fails here.
  EXPECT_EQ(log.Messages(), (std::vector<std::string>{"Settings file: " + example.string()}));
  EXPECT_TRUE(s.AdvertsConfigured());
  EXPECT_TRUE(s.NotificationsConfigured());
  EXPECT_TRUE(s.RewardedToken && s.InterstitialToken && s.ConsoleUnlockSequence);
  EXPECT_TRUE(s.InterstitialAdUnitId && s.RewardedAdUnitId && s.BannerAdUnitId);
}

}  // namespace
