#pragma once
// The remote configuration service's client interface, as the remote configuration manager uses it, and the
// local backend that serves values from a JSON file.
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/background_work.h"

namespace Corvane::Integration {

// The platform's answer to "are the services' dependencies present?". Other (7) is also the value before any
// check.
enum class DependencyStatus {
  Available = 0,
  Disabled = 1,
  Invalid = 2,
  Missing = 3,
  PermissionDenied = 4,
  UpdateRequired = 5,
  Updating = 6,
  Other = 7,
};
const char* DependencyStatusName(DependencyStatus status);

// How a fetch task ended, and what the service recorded about its last fetch.
enum class FetchTaskEnd { Completed, Faulted, Cancelled };
enum class LastFetchStatus { Success, Failure, Pending };
enum class FetchFailureReason { None, Error, Throttled, Other };

struct FetchInfo {
  LastFetchStatus Status = LastFetchStatus::Pending;
  FetchFailureReason Reason = FetchFailureReason::None;
  long long FetchTime = 0;        // s since the epoch (UTC) of the last successful fetch; 0 when none
  long long ThrottledEndTime = 0; // s since the epoch (UTC) when a throttle ends
};

struct ConfigValue {
  std::string Text;
  bool Secret = false;  // never written to the log
  // The value as a 64-bit integer; none when the text is not one.
  std::optional<long long> LongValue() const;
};

class IRemoteConfigService {
 public:
  virtual ~IRemoteConfigService() = default;
  // Checks (and where it can, fixes) the dependencies off the main thread; `done` runs on that worker thread
  // (in the browser: between two frames) with the result, so it must only hand the result over.
  virtual void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done) = 0;
  virtual void SetDefaults(const std::map<std::string, std::string>& defaults) = 0;
  // Starts a fetch; values cached for less than `cacheExpirationSeconds` are served without asking. `done` runs
  // on the main thread (from Poll) when the task ends.
  virtual void FetchAsync(double cacheExpirationSeconds, std::function<void(FetchTaskEnd)> done) = 0;
  // Makes the last fetched values the ones lookups return.
  virtual void Activate() = 0;
  virtual FetchInfo Info() const = 0;
  virtual std::vector<std::string> Keys() const = 0;  // of the active values and defaults, sorted
  virtual std::optional<ConfigValue> GetValue(const std::string& key) const = 0;
  // Main thread, every frame: delivers ended fetch tasks.
  virtual void Poll() = 0;
};

// Serves the file `configFile`:
//   {"dependencyStatus": "Available",                  -- or another DependencyStatus name
//    "fetch": {"task": "completed" | "faulted" | "cancelled",
//              "status": "success" | "failure" | "pending",
//              "failureReason": "error" | "throttled" | "other",
//              "throttledUntil": <s since the epoch>},
//    "values": {"RC_InterAdInterval": 69, ...},          -- numbers, texts or booleans
//    "secretKeys": ["..."]}                              -- values never to be logged
// Everything but "values" is optional (a plain successful fetch). A missing or unreadable file makes the fetch
// fail with an error. Activated values are kept in `activeFile`, so a later run that cannot fetch starts from
// them, as a real client's cache would.
class LocalRemoteConfigService : public IRemoteConfigService {
 public:
  LocalRemoteConfigService(std::filesystem::path configFile, std::filesystem::path activeFile);
  ~LocalRemoteConfigService() override;

  void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done) override;
  void SetDefaults(const std::map<std::string, std::string>& defaults) override;
  void FetchAsync(double cacheExpirationSeconds, std::function<void(FetchTaskEnd)> done) override;
  void Activate() override;
  FetchInfo Info() const override { return m_info; }
  std::vector<std::string> Keys() const override;
  std::optional<ConfigValue> GetValue(const std::string& key) const override;
  void Poll() override;

  // Tests: the clock fetch times are read from (s since the epoch).
  std::function<long long()> Clock;

 private:
  struct Values {
    std::map<std::string, ConfigValue> Items;
  };
  void LoadActive();
  void SaveActive() const;

  std::filesystem::path m_configFile;
  std::filesystem::path m_activeFile;
  std::map<std::string, std::string> m_defaults;
  Values m_active;
  std::optional<Values> m_fetched;   // fetched, not yet active
  long long m_fetchedAt = 0;         // when m_fetched was read
  FetchInfo m_info;
  struct PendingFetch {
    FetchTaskEnd End;
    std::function<void(FetchTaskEnd)> Done;
  };
  std::vector<PendingFetch> m_pending;
  engine::BackgroundWork m_worker;
};

}  // namespace Corvane::Integration
