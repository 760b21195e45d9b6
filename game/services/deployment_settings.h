#pragma once
// What one deployment of the game supplies outside code and content: the advert network's account key and
// placements, the attribution event tokens, the local-notification texts, the hidden console's unlock sequence,
// and which local service backends to use. They come from one JSON file (see settings.example.json at the top of
// the source tree).
//
// Every value is checked against its form when the file is read. A missing or malformed value is logged with
// its name and the form expected, never with the value itself (the key and the tokens are secrets), and the
// feature that needs it stays off. Nothing read here is ever logged or shown.
#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Corvane::Integration {

// How the local advert network behaves ("fakeAdNetwork" in the file). Times are game seconds.
struct FakeAdNetworkOptions {
  float LoadSeconds = 1.0f;   // from a load request to its fill or failure
  bool Fill = true;           // false: every load fails with FailCode
  int FailCode = 204;         // the error code of a failed load ("no fill")
  float ShowSeconds = 2.0f;   // from display to dismissal
};

struct DeploymentSettings {
  // One day of the return-notification plan: the days after the last visit and its alternative texts.
  struct NotificationTexts {
    int Days = 0;
    std::vector<std::string> Messages;
  };
  // Days of the plan and how many texts each must have.
  static constexpr std::array<int, 5> NOTIFICATION_DAYS = {1, 4, 7, 14, 30};
  static constexpr std::array<int, 5> NOTIFICATION_MESSAGE_COUNTS = {6, 4, 4, 2, 2};
  static constexpr int UNLOCK_SEQUENCE_LENGTH = 10;

  std::optional<std::string> AdSdkKey;              // "adSdkKey": 86 of [A-Za-z0-9_-]
  std::optional<std::string> InterstitialAdUnitId;  // "interstitialAdUnitId": 16 lowercase hex digits
  std::optional<std::string> RewardedAdUnitId;      // "rewardedAdUnitId"
  std::optional<std::string> BannerAdUnitId;        // "bannerAdUnitId"
  std::optional<std::string> RewardedToken;         // "rewardedToken": 6 of [a-z0-9]
  std::optional<std::string> InterstitialToken;     // "interstitialToken"
  std::optional<std::string> NotificationTitle;     // "notificationTitle": non-empty text
  std::optional<std::vector<NotificationTexts>> NotificationMessages;  // "notificationMessages"
  // "consoleUnlockSequence": ten screen quadrants tapped in order: 0 bottom-left, 1 bottom-right, 2 top-left,
  // 3 top-right.
  std::optional<std::array<int, UNLOCK_SEQUENCE_LENGTH>> ConsoleUnlockSequence;

  std::string AdNetwork = "none";  // "adNetwork": "none" (no adverts at all) or "fake" (the local network)
  FakeAdNetworkOptions FakeAds;    // "fakeAdNetwork"
  // "remoteConfigFile": the remote configuration's values, relative to the settings file's folder. Empty when
  // not given; the services then look in their own folder.
  std::filesystem::path RemoteConfigFile;

  bool AdvertsConfigured() const { return AdNetwork != "none" && AdSdkKey.has_value(); }
  bool NotificationsConfigured() const { return NotificationTitle && NotificationMessages; }

  // The most a settings file may hold; a larger one is refused unread.
  static constexpr size_t MAX_FILE_BYTES = 1024 * 1024;

  // Reads settings from JSON text. Problems (one line each, naming the setting and its form, never a value) go
  // to `problems`; the settings they concern stay empty. `baseDir` anchors relative file names.
  static DeploymentSettings Parse(std::string_view jsonText, const std::filesystem::path& baseDir,
                                  std::vector<std::string>& problems);

  // The file to read: `flagPath` (--settings) when given, else $DUEL_SETTINGS when set, else settings.json in the
  // data folder. `source` names where the choice came from, for the log.
  static std::filesystem::path ChooseFile(const std::string& flagPath, const std::filesystem::path& dataDir,
                                          std::string& source);

  // Reads the chosen file and logs what is off and why. A file that was asked for by flag or environment but
  // cannot be read is an error line; a missing default file is one plain line. Either way everything is off.
  static DeploymentSettings Load(const std::string& flagPath, const std::filesystem::path& dataDir);
};

}  // namespace Corvane::Integration
