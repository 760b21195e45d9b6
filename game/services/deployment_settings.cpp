/*
 * Turns one JSON settings file into a DeploymentSettings value; a bad value leaves its own setting
 * empty or at its default and does not stop the rest from being read. Load picks the file through
 * ChooseFile, reads its text, hands it to Parse and logs the problem lines Parse collected. Parse
 * checks the plain texts by table and gives the structured settings to small readers that return
 * nothing unless the whole value fits. Messages about a known setting are built from its name and
 * expected form, which keeps the value out of the log.
 */
#include "game/services/deployment_settings.h"

#include <cstdlib>
#include <fstream>
#include <functional>
#include <regex>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/file_text.h"
#include "engine/core/json_parse.h"
#include "engine/core/log.h"

namespace Corvane::Integration {
namespace {

using Json = nlohmann::json;

// Settings are a dozen short values: far below this, and shallow.
constexpr engine::JsonLimits SETTINGS_LIMITS{DeploymentSettings::MAX_FILE_BYTES, 16};

constexpr const char* EVERYTHING_OFF =
    "adverts, attribution events, notifications and the console unlock are off";

// One setting read from the file: its name, the form it must have and what is off without it. Messages name the
// setting and the form only; the value never appears in them.
struct Problems {
  std::vector<std::string>& lines;

  void Missing(const char* name, const char* form, const char* off) {
    lines.push_back(std::string("Setting \"") + name + "\" is missing: expected " + form + "; " + off + ".");
  }
  void Malformed(const char* name, const char* form, const char* off) {
    lines.push_back(std::string("Setting \"") + name + "\" is malformed: expected " + form + "; " + off + ".");
  }
};

// One row per plain text setting, so that a single loop in Parse can check and store them. The
// member pointer tells the loop which optional field of DeploymentSettings to fill.
struct TextSetting {
  const char* name;
  const char* pattern;
  const char* form;
  const char* off;
  std::optional<std::string> DeploymentSettings::*member;
};

// A new row is read without further code, but its name must also go into KNOWN in Parse, or the
// setting is used and still reported as unknown. A changed pattern needs its form text changed
// too, since the message shows only the latter.
const TextSetting TEXT_SETTINGS[] = {
    {"adSdkKey", "[A-Za-z0-9_-]{86}", "86 characters of letters, digits, \"-\" and \"_\"", "adverts are off",
     &DeploymentSettings::AdSdkKey},
    {"interstitialAdUnitId", "[0-9a-f]{16}", "16 lowercase hexadecimal digits", "interstitial adverts are off",
     &DeploymentSettings::InterstitialAdUnitId},
    {"rewardedAdUnitId", "[0-9a-f]{16}", "16 lowercase hexadecimal digits", "rewarded adverts are off",
     &DeploymentSettings::RewardedAdUnitId},
    {"bannerAdUnitId", "[0-9a-f]{16}", "16 lowercase hexadecimal digits", "the banner is off",
     &DeploymentSettings::BannerAdUnitId},
    {"rewardedToken", "[a-z0-9]{6}", "6 lowercase letters and digits",
     "attribution events for rewarded adverts are off", &DeploymentSettings::RewardedToken},
    {"interstitialToken", "[a-z0-9]{6}", "6 lowercase letters and digits",
     "attribution events for interstitial adverts are off", &DeploymentSettings::InterstitialToken},
    {"notificationTitle", "[^\\x00-\\x1f]{1,120}", "a text of 1 to 120 characters without control characters",
     "notifications are off", &DeploymentSettings::NotificationTitle},
};

constexpr const char* MESSAGES_FORM =
    "an object whose keys \"1\", \"4\", \"7\", \"14\" and \"30\" hold 6, 4, 4, 2 and 2 non-empty texts";
constexpr const char* UNLOCK_FORM = "a list of ten quadrant codes, each 0, 1, 2 or 3";
constexpr const char* FAKE_ADS_FORM =
    "an object with \"loadSeconds\" and \"showSeconds\" (0 to 600), \"fill\" (true or false) and \"failCode\" "
    "(an integer)";

// Accepts the plan whole or not at all. The key count must equal the number of days, and each day
// is then looked up by its number as text, so an extra key cannot slip through: with five keys of
// which one is "2", a wanted day is missing and the result is empty. Entries come out in
// NOTIFICATION_DAYS order whatever the order in the file.
std::optional<std::vector<DeploymentSettings::NotificationTexts>> ReadMessages(const Json& value) {
  if (!value.is_object() || value.size() != DeploymentSettings::NOTIFICATION_DAYS.size()) return std::nullopt;
  std::vector<DeploymentSettings::NotificationTexts> plan;
  for (size_t i = 0; i < DeploymentSettings::NOTIFICATION_DAYS.size(); ++i) {
    auto day = value.find(std::to_string(DeploymentSettings::NOTIFICATION_DAYS[i]));
    if (day == value.end() || !day->is_array() ||
        day->size() != static_cast<size_t>(DeploymentSettings::NOTIFICATION_MESSAGE_COUNTS[i]))
      return std::nullopt;
    DeploymentSettings::NotificationTexts entry{DeploymentSettings::NOTIFICATION_DAYS[i], {}};
    for (const Json& text : *day) {
      if (!text.is_string() || text.get_ref<const std::string&>().empty()) return std::nullopt;
      entry.Messages.push_back(text.get<std::string>());
    }
    plan.push_back(std::move(entry));
  }
  return plan;
}

std::optional<std::array<int, DeploymentSettings::UNLOCK_SEQUENCE_LENGTH>> ReadUnlockSequence(const Json& value) {
  if (!value.is_array() || value.size() != DeploymentSettings::UNLOCK_SEQUENCE_LENGTH) return std::nullopt;
  std::array<int, DeploymentSettings::UNLOCK_SEQUENCE_LENGTH> sequence{};
  for (size_t i = 0; i < sequence.size(); ++i) {
    const Json& code = value[i];
    // is_number_integer refuses 3.0 as well as "3". The range is checked on the wide integer
    // before the value is narrowed to int, so a large number cannot wrap into 0 to 3.
    if (!code.is_number_integer() || code.get<long long>() < 0 || code.get<long long>() > 3) return std::nullopt;
    sequence[i] = code.get<int>();
  }
  return sequence;
}

// Returns false only for a value that is present and wrong. An absent one counts as success and
// leaves `out` at the default it came with.
bool ReadSeconds(const Json& object, const char* name, float& out) {
  auto it = object.find(name);
  if (it == object.end()) return true;
  if (!it->is_number() || !(it->get<double>() >= 0.0 && it->get<double>() <= 600.0)) return false;
  out = it->get<float>();
  return true;
}

// The fields are filled in a local copy of the defaults that is returned only when everything
// fits: a valid loadSeconds beside a failCode given as text is dropped with it, and the caller
// keeps its defaults.
std::optional<FakeAdNetworkOptions> ReadFakeAds(const Json& value) {
  if (!value.is_object()) return std::nullopt;
  FakeAdNetworkOptions options;
  // An unknown name refuses the whole object, so a misspelt option is reported instead of silently
  // doing nothing.
  for (auto it = value.begin(); it != value.end(); ++it)
    if (it.key() != "loadSeconds" && it.key() != "showSeconds" && it.key() != "fill" && it.key() != "failCode")
      return std::nullopt;
  if (!ReadSeconds(value, "loadSeconds", options.LoadSeconds) || !ReadSeconds(value, "showSeconds", options.ShowSeconds))
    return std::nullopt;
  if (auto fill = value.find("fill"); fill != value.end()) {
    if (!fill->is_boolean()) return std::nullopt;
    options.Fill = fill->get<bool>();
  }
  if (auto code = value.find("failCode"); code != value.end()) {
    if (!code->is_number_integer() || code->get<long long>() < INT32_MIN || code->get<long long>() > INT32_MAX)
      return std::nullopt;
    options.FailCode = code->get<int>();
  }
  return options;
}

}  // namespace

DeploymentSettings DeploymentSettings::Parse(std::string_view jsonText, const std::filesystem::path& baseDir,
                                             std::vector<std::string>& problemLines) {
  DeploymentSettings settings;
  Problems problems{problemLines};
  engine::JsonParseFailure failure;
  std::optional<Json> parsed = engine::ParseJson(jsonText, SETTINGS_LIMITS, failure);
  if (!parsed) {
    // The failure never quotes the text, which may hold a secret.
    problemLines.push_back("The settings are " + failure.message + "; " + EVERYTHING_OFF + ".");
    return settings;
  }
  Json root = std::move(*parsed);
  if (!root.is_object()) {
    problemLines.push_back(std::string("The settings must be one JSON object; ") + EVERYTHING_OFF + ".");
    return settings;
  }

  for (const TextSetting& s : TEXT_SETTINGS) {
    // The type test below has to come before the pattern, because get_ref throws on a value that
    // is not a string. regex_match must cover the whole text, so an advert unit id of 17 digits is
    // malformed even though 16 of them fit.
    auto it = root.find(s.name);
    if (it == root.end()) {
      problems.Missing(s.name, s.form, s.off);
    } else if (!it->is_string() || !std::regex_match(it->get_ref<const std::string&>(), std::regex(s.pattern))) {
      problems.Malformed(s.name, s.form, s.off);
    } else {
      settings.*s.member = it->get<std::string>();
    }
  }

  if (auto it = root.find("notificationMessages"); it == root.end()) {
    problems.Missing("notificationMessages", MESSAGES_FORM, "notifications are off");
  } else if (!(settings.NotificationMessages = ReadMessages(*it))) {
    problems.Malformed("notificationMessages", MESSAGES_FORM, "notifications are off");
  }

  if (auto it = root.find("consoleUnlockSequence"); it == root.end()) {
    problems.Missing("consoleUnlockSequence", UNLOCK_FORM, "the console cannot be unlocked");
  } else if (!(settings.ConsoleUnlockSequence = ReadUnlockSequence(*it))) {
    problems.Malformed("consoleUnlockSequence", UNLOCK_FORM, "the console cannot be unlocked");
  }

  // The backend choices have harmless defaults, so their absence is no problem.
  if (auto it = root.find("adNetwork"); it != root.end()) {
    // A refused value leaves AdNetwork at "none", which is why the message can say that adverts
    // are off.
    if (it->is_string() && (*it == "none" || *it == "fake")) settings.AdNetwork = it->get<std::string>();
    else problems.Malformed("adNetwork", "\"none\" or \"fake\"", "adverts are off");
  }
  if (auto it = root.find("fakeAdNetwork"); it != root.end()) {
    if (auto options = ReadFakeAds(*it)) settings.FakeAds = *options;
    else problems.Malformed("fakeAdNetwork", FAKE_ADS_FORM, "the local advert network keeps its defaults");
  }
  if (auto it = root.find("remoteConfigFile"); it != root.end()) {
    // A relative name is joined to baseDir, while joining an absolute path replaces baseDir
    // altogether. An empty name is refused because the join would give the folder itself.
    if (it->is_string() && !it->get_ref<const std::string&>().empty())
      settings.RemoteConfigFile = baseDir / it->get<std::string>();
    else problems.Malformed("remoteConfigFile", "a file name", "remote configuration uses its default file");
  }

  static const char* const KNOWN[] = {"adSdkKey", "interstitialAdUnitId", "rewardedAdUnitId", "bannerAdUnitId",
                                      "rewardedToken", "interstitialToken", "notificationTitle",
                                      "notificationMessages", "consoleUnlockSequence", "adNetwork", "fakeAdNetwork",
                                      "remoteConfigFile"};
  for (auto it = root.begin(); it != root.end(); ++it) {
    bool known = false;
    for (const char* k : KNOWN) known = known || it.key() == k;
    // Only a name made of plain characters is repeated; anything else might be a value pasted in the wrong place.
    if (!known)
      problemLines.push_back(std::regex_match(it.key(), std::regex("[A-Za-z0-9_]{1,40}"))
                                 ? "Unknown setting \"" + it.key() + "\" is ignored."
                                 : std::string("An unknown setting is ignored."));
  }
  return settings;
}

// The first choice that is set wins, and nothing here checks that the file exists: a wrong
// --settings path does not fall back to the environment or the data folder but fails later in
// Load.
std::filesystem::path DeploymentSettings::ChooseFile(const std::string& flagPath,
                                                     const std::filesystem::path& dataDir, std::string& source) {
  if (!flagPath.empty()) {
    source = "--settings";
    return flagPath;
  }
  // A variable that is set but empty counts as unset.
  if (const char* env = std::getenv("DUEL_SETTINGS"); env && *env) {
    source = "DUEL_SETTINGS";
    return env;
  }
  source = "the data folder";
  return dataDir / "settings.json";
}

DeploymentSettings DeploymentSettings::Load(const std::string& flagPath, const std::filesystem::path& dataDir) {
  std::string source;
  const std::filesystem::path file = ChooseFile(flagPath, dataDir, source);
  engine::FileTextResult read = engine::ReadFileText(file, MAX_FILE_BYTES);
  if (!read.text) {
    // The source text is compared with what ChooseFile assigns for the default file, so the two
    // strings must stay equal; otherwise a missing default file becomes an error line. Any other
    // failure to read the default file is an error as well.
    if (read.error == engine::FileTextError::Missing && source == "the data folder")
      engine::Log::Message("No settings file at " + file.string() + "; " + EVERYTHING_OFF +
                           " (settings.example.json shows the settings).");
    else
      engine::Log::Error("Cannot read the settings file " + file.string() + " given by " + source + ": it " +
                         read.message + "; " + EVERYTHING_OFF + ".");
    return {};
  }
  engine::Log::Message("Settings file: " + file.string());
  std::vector<std::string> problems;
  // For a bare file name the parent path is empty, and a relative remoteConfigFile is then taken
  // from the working directory.
  DeploymentSettings settings = Parse(*read.text, file.parent_path(), problems);
  for (const std::string& line : problems) engine::Log::Warning(line);
  return settings;
}

}  // namespace Corvane::Integration
