/*
 * Serves configuration values from a local JSON file and keeps the last activated set in a second
 * file. A fetch parses the first file into a staged set, Activate moves that set into the active
 * one and saves it, and lookups try active values before defaults. Fetch completions are queued
 * and run from Poll, so FetchAsync does not call back into its caller. Only the dependency check
 * uses the worker, with its own copy of the path; the remaining state has no lock and belongs to
 * one thread.
 */
#include "game/services/remote_config_service.h"

#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/file_text.h"
#include "engine/core/json_parse.h"
#include "engine/core/log.h"

namespace Corvane::Integration {
namespace {

using Json = nlohmann::json;

// Indexed by the numeric value of DependencyStatus and searched to turn a name back into a status,
// so order and length must match the enum and the literal 8 in both users.
const char* const DEPENDENCY_NAMES[] = {"Available",        "Disabled",       "Invalid",  "Missing",
                                        "PermissionDenied", "UpdateRequired", "Updating", "Other"};

// A configuration is a few keys: a megabyte is far more than one needs, and the nesting limit keeps every later
// copy and walk of the tree shallow.
constexpr engine::JsonLimits CONFIG_LIMITS{1024 * 1024, 32};

// The file as a JSON object, or nothing with `why` saying what is wrong with it.
std::optional<Json> ReadJsonFile(const std::filesystem::path& file, std::string* why = nullptr) {
  engine::FileTextResult read = engine::ReadFileText(file, CONFIG_LIMITS.maxBytes);
  if (!read.text) {
    if (why) *why = read.message;
    return std::nullopt;
  }
  engine::JsonParseFailure failure;
  std::optional<Json> value = engine::ParseJson(*read.text, CONFIG_LIMITS, failure);
  // A root such as [] or 3 parses but is refused, because callers look members up by name.
  if (!value || !value->is_object()) {
    if (why) *why = value ? "is not a JSON object" : "is " + failure.message;
    return std::nullopt;
  }
  return value;
}

// The value as the service hands it out: always text, numbers in their shortest form.
std::optional<std::string> ValueText(const Json& value) {
  // Taken directly because dump() would put quotes around it.
  if (value.is_string()) return value.get<std::string>();
  // 69 becomes "69" and true becomes "true". Null, lists and objects have no text form and give
  // nothing.
  if (value.is_number() || value.is_boolean()) return value.dump();
  return std::nullopt;
}

// Tells three cases apart: a missing member gives the fallback, a known text gives its value, and
// anything else gives nothing so that the caller can refuse the file. For "status", leaving it out
// means success, while a misspelt "succes" is an error.
template <class E>
std::optional<E> ReadChoice(const Json& object, const char* name, std::initializer_list<std::pair<const char*, E>> choices,
                            E fallback) {
  auto it = object.find(name);
  if (it == object.end()) return fallback;
  if (!it->is_string()) return std::nullopt;
  for (const auto& [text, value] : choices)
    if (*it == text) return value;
  return std::nullopt;
}

}  // namespace

const char* DependencyStatusName(DependencyStatus status) {
  const int i = static_cast<int>(status);
  // The range test keeps a number cast to the enum from indexing past the table.
  return i >= 0 && i < 8 ? DEPENDENCY_NAMES[i] : "Other";
}

std::optional<long long> ConfigValue::LongValue() const {
  if (Text.empty()) return std::nullopt;
  // strtoll sets errno on overflow but does not clear it on success, so an old ERANGE would
  // otherwise spoil a good value.
  errno = 0;
  char* end = nullptr;
  const long long v = std::strtoll(Text.c_str(), &end, 10);
  // The whole text must be consumed: "69" gives 69, while "69s" and "0.5" stop early and give
  // nothing.
  if (errno == ERANGE || end != Text.c_str() + Text.size()) return std::nullopt;
  return v;
}

LocalRemoteConfigService::LocalRemoteConfigService(std::filesystem::path configFile, std::filesystem::path activeFile)
    : Clock([] { return static_cast<long long>(std::time(nullptr)); }),
      m_configFile(std::move(configFile)),
      m_activeFile(std::move(activeFile)) {
  // Makes the previous run's values available before any fetch. m_info is left alone, so loaded
  // values do not count as a recent fetch.
  LoadActive();
}

// Waits while the members still exist, ahead of their destruction.
LocalRemoteConfigService::~LocalRemoteConfigService() { m_worker.Wait(); }

void LocalRemoteConfigService::CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done) {
  // The worker reads only its own copy of the file name and writes nothing but its answer.
  m_worker.Start([file = m_configFile, done = std::move(done)] {
    // A missing or unreadable file, or one without the key, counts as Available. A key that is
    // present but matches no name gives Other.
    DependencyStatus status = DependencyStatus::Available;
    if (auto config = ReadJsonFile(file); config && config->contains("dependencyStatus")) {
      status = DependencyStatus::Other;
      const Json& name = (*config)["dependencyStatus"];
      for (int i = 0; i < 8; ++i)
        if (name == DEPENDENCY_NAMES[i]) status = static_cast<DependencyStatus>(i);
    }
    done(status);
  });
}

void LocalRemoteConfigService::SetDefaults(const std::map<std::string, std::string>& defaults) {
  m_defaults = defaults;
}

void LocalRemoteConfigService::FetchAsync(double cacheExpirationSeconds, std::function<void(FetchTaskEnd)> done) {
  const long long now = Clock();
  // The FetchTime test keeps a service that has never fetched from answering as if it had a cache.
  // With an expiration of 60 and a fetch at 1000, a call at 1059 is served from the cache and one
  // at 1060 reads the file.
  if (cacheExpirationSeconds > 0 && m_info.FetchTime > 0 && now - m_info.FetchTime < cacheExpirationSeconds) {
    m_pending.push_back({FetchTaskEnd::Completed, std::move(done)});
    return;
  }
  // No file is the local form of an unreachable service: the fetch fails, with no line of its own.
  auto fault = [&](const std::string& why) {
    // Each use returns straight afterwards, which matters because `done` is moved away here. The
    // staged and active values and the last fetch time stay as they were.
    if (!why.empty()) engine::Log::Warning("Remote configuration file " + m_configFile.string() + " " + why + ".");
    m_info.Status = LastFetchStatus::Failure;
    m_info.Reason = FetchFailureReason::Error;
    m_pending.push_back({FetchTaskEnd::Faulted, std::move(done)});
  };
  // With an error code, exists() reports a failed lookup as false instead of throwing, so it is
  // treated like a missing file.
  std::error_code ec;
  if (!std::filesystem::exists(m_configFile, ec)) return fault("");
  std::string why;
  std::optional<Json> config = ReadJsonFile(m_configFile, &why);
  if (!config) return fault(why);
  const Json fetch = config->value("fetch", Json::object());
  if (!fetch.is_object()) return fault("has a \"fetch\" that is not an object");
  auto task = ReadChoice<FetchTaskEnd>(fetch, "task",
                                       {{"completed", FetchTaskEnd::Completed},
                                        {"faulted", FetchTaskEnd::Faulted},
                                        {"cancelled", FetchTaskEnd::Cancelled}},
                                       FetchTaskEnd::Completed);
  auto status = ReadChoice<LastFetchStatus>(fetch, "status",
                                            {{"success", LastFetchStatus::Success},
                                             {"failure", LastFetchStatus::Failure},
                                             {"pending", LastFetchStatus::Pending}},
                                            LastFetchStatus::Success);
  auto reason = ReadChoice<FetchFailureReason>(fetch, "failureReason",
                                               {{"error", FetchFailureReason::Error},
                                                {"throttled", FetchFailureReason::Throttled},
                                                {"other", FetchFailureReason::Other}},
                                               FetchFailureReason::Error);
  if (!task || !status || !reason) return fault("has an unknown \"task\", \"status\" or \"failureReason\"");
  long long throttledUntil = 0;
  if (auto it = fetch.find("throttledUntil"); it != fetch.end()) {
    // Checked even when no throttle is reported. 1700000000 passes; 1.7e9 is parsed as a
    // floating-point number and is refused.
    if (!it->is_number_integer()) return fault("has a \"throttledUntil\" that is not a whole number");
    throttledUntil = it->get<long long>();
  }

  Values values;
  // Both branches yield a temporary, a copy when the member exists, and the const reference keeps
  // it alive until the function ends.
  const Json& items = config->contains("values") ? (*config)["values"] : Json::object();
  const Json& secret = config->contains("secretKeys") ? (*config)["secretKeys"] : Json::array();
  if (!items.is_object() || !secret.is_array()) return fault("needs \"values\" as an object and \"secretKeys\" as a list");
  std::set<std::string> secretKeys;
  for (const Json& key : secret)
    if (key.is_string()) secretKeys.insert(key.get<std::string>());
  for (auto it = items.begin(); it != items.end(); ++it) {
    std::optional<std::string> text = ValueText(it.value());
    // One unusable value costs only its own key; the rest of the fetch goes on.
    if (!text) {
      engine::Log::Warning("Remote configuration value \"" + it.key() + "\" is not a number, text or boolean; it is left out.");
      continue;
    }
    values.Items[it.key()] = ConfigValue{*text, secretKeys.count(it.key()) > 0};
  }

  // The file has been accepted by now, so no refusal can leave m_info half updated. The reason is
  // recorded only for a failure, since it defaults to Error even when the file names none, and the
  // end time only for a throttle.
  m_info.Status = *status;
  m_info.Reason = *status == LastFetchStatus::Failure ? *reason : FetchFailureReason::None;
  m_info.ThrottledEndTime = m_info.Reason == FetchFailureReason::Throttled ? throttledUntil : 0;
  // For a failed or pending status the parsed values are dropped and an earlier staged set
  // survives. The task's end plays no part: a "faulted" task with status "success" still stages
  // its values.
  if (*status == LastFetchStatus::Success) {
    m_fetched = std::move(values);
    m_info.FetchTime = now;
  }
  m_pending.push_back({*task, std::move(done)});
}

void LocalRemoteConfigService::Activate() {
  if (!m_fetched) return;
  // Replaces the whole set instead of merging, so a key gone from the file falls back to its
  // default or to nothing.
  m_active = std::move(*m_fetched);
  // Moving from the content leaves the optional engaged; without the reset a second Activate would
  // overwrite the active values with the moved-from set.
  m_fetched.reset();
  SaveActive();
}

std::vector<std::string> LocalRemoteConfigService::Keys() const {
  // The set sorts the keys and lists one that is both active and a default only once.
  std::set<std::string> keys;
  for (const auto& [key, value] : m_active.Items) keys.insert(key);
  for (const auto& [key, value] : m_defaults) keys.insert(key);
  return {keys.begin(), keys.end()};
}

std::optional<ConfigValue> LocalRemoteConfigService::GetValue(const std::string& key) const {
  // An active value wins even when its text is empty. Defaults carry no secret mark.
  if (auto it = m_active.Items.find(key); it != m_active.Items.end()) return it->second;
  if (auto it = m_defaults.find(key); it != m_defaults.end()) return ConfigValue{it->second, false};
  return std::nullopt;
}

void LocalRemoteConfigService::Poll() {
  std::vector<PendingFetch> ended;
  // Emptied before the callbacks run, so one that starts another fetch adds to m_pending and not
  // to the list being walked. Its completion waits for the next Poll.
  ended.swap(m_pending);
  for (PendingFetch& fetch : ended)
    if (fetch.Done) fetch.Done(fetch.End);
}

void LocalRemoteConfigService::LoadActive() {
  std::optional<Json> saved = ReadJsonFile(m_activeFile);
  if (!saved) return;
  const Json values = saved->value("values", Json::object());
  const Json secret = saved->value("secretKeys", Json::array());
  if (!values.is_object() || !secret.is_array()) return;
  for (auto it = values.begin(); it != values.end(); ++it) {
    // SaveActive writes every value as text, so other types are skipped.
    if (!it->is_string()) continue;
    bool isSecret = false;
    for (const Json& key : secret) isSecret = isSecret || key == it.key();
    m_active.Items[it.key()] = ConfigValue{it->get<std::string>(), isSecret};
  }
}

void LocalRemoteConfigService::SaveActive() const {
  Json values = Json::object(), secret = Json::array();
  for (const auto& [key, value] : m_active.Items) {
    // Only the text form is kept: a number 69 comes back from the file as "69", which LongValue
    // reads the same way.
    values[key] = value.Text;
    if (value.Secret) secret.push_back(key);
  }
  std::error_code ec;
  // A failure here is not reported by itself; a directory that is still missing makes the open
  // below fail.
  std::filesystem::create_directories(m_activeFile.parent_path(), ec);
  // Written beside and renamed over, so a crash mid-write leaves the previous values, not half a file.
  const std::filesystem::path temp = m_activeFile.string() + ".tmp";
  {
    // The inner block closes the stream, and so flushes it, before the rename; otherwise the
    // renamed file could lack its last bytes.
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    if (!out) {
      engine::Log::Error("Cannot keep the active remote configuration in " + m_activeFile.string() + ".");
      // The new values stay active in memory for this run; only the saved copy remains the old
      // one.
      return;
    }
    out << Json{{"values", values}, {"secretKeys", secret}}.dump(2) << "\n";
  }
  std::filesystem::rename(temp, m_activeFile, ec);
  if (ec) engine::Log::Error("Cannot keep the active remote configuration in " + m_activeFile.string() + ".");
}

}  // namespace Corvane::Integration
