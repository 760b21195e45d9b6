/*
 * Runs the remote configuration manager against a local service that reads its answers from a JSON
 * file, and checks the log lines and values that result. A run installs the service, adds the
 * manager to a world and steps one frame, in which the dependency check, the fetch and the
 * activation happen. Values activated in one run are kept in a second file, so a later run over
 * the same folder can fall back on them. The last test replaces the check with one that answers
 * late and from another thread.
 */
#include "game/services/remote_config_manager.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "game/support/unreadable_files.h"
#include "engine/core/world.h"
#include "game/services/recording_services.h"
#include "game/services/service_environment.h"

namespace {

using Corvane::Integration::DependencyStatus;
using Corvane::Integration::FetchTaskEnd;
using Corvane::Integration::LocalRemoteConfigService;
using Corvane::Integration::ServiceBackends;
using Corvane::Integration::ServiceEnvironment;
using nlohmann::json;
using Lines = std::vector<std::string>;

// A fixed clock makes the logged times exact. The throttled case below uses 1798074000, which is
// 3600 seconds later and so prints as 01:00:00.
constexpr long long NOW = 1798070400;  // 2026-12-24 00:00:00 UTC

// The local service, remembering the cache expiry of each fetch and the thread values were activated on.
class ObservedService : public LocalRemoteConfigService {
 public:
  using LocalRemoteConfigService::LocalRemoteConfigService;
  // Notes the argument and then lets the base class do the work, so the behaviour under test is
  // unchanged.
  void FetchAsync(double cacheExpirationSeconds, std::function<void(FetchTaskEnd)> done) override {
    CacheExpirations.push_back(cacheExpirationSeconds);
    LocalRemoteConfigService::FetchAsync(cacheExpirationSeconds, std::move(done));
  }
  void Activate() override {
    ActivatedOn = std::this_thread::get_id();
    LocalRemoteConfigService::Activate();
  }
  std::vector<double> CacheExpirations;
  // A default id matches no running thread, so comparing it with the test's thread also proves
  // that an activation took place.
  std::thread::id ActivatedOn;
};

// Holds a temporary folder for both files and the service of the latest run. The installed
// environment is static and would outlive a test, so the destructor resets it.
class RemoteConfigManagerTest : public ::testing::Test {
 protected:
  RemoteConfigManagerTest() {
    std::string pattern = (std::filesystem::temp_directory_path() / "duel-rc-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot create a temporary folder");
    m_dir = pattern;
  }
  ~RemoteConfigManagerTest() override {
    ServiceEnvironment::Reset();
    std::filesystem::remove_all(m_dir);
  }

  // Replaces the whole file. The stream is a temporary and closes with the statement, so the text
  // is complete before a fetch reads it.
  void WriteConfig(const json& config) { std::ofstream(m_dir / "rc.json") << config.dump(); }

  // One run of the game: a new service over the same files, a manager, one frame.
  RemoteConfigManager& Run(engine::World& world) {
    // Both paths stay the same from run to run, while the object is new. What a second run knows
    // of the first has therefore come through active.json and not through memory.
    m_service = std::make_shared<ObservedService>(m_dir / "rc.json", m_dir / "services" / "active.json");
    m_service->Clock = [] { return NOW; };
    ServiceBackends backends;
    backends.RemoteConfig = m_service;
    // Has to come before the manager is created and stepped, so that it finds this service.
    ServiceEnvironment::Install({}, backends);
    world.MakeCurrent();
    auto* manager = world.CreateGameObject("RemoteConfigManager")->AddComponent<RemoteConfigManager>();
    world.Step(1.0f / 60.0f);
    // The world owns the manager, so the reference is good only while the caller's world lives.
    return *manager;
  }

  std::filesystem::path m_dir;
  std::shared_ptr<ObservedService> m_service;
};

// The interval is a number here but can be read back both as 45 and as the text "45". The listing
// comes out sorted by key, with Greeting first although it is written second.
const json TWO_KEYS = {{"values", {{"RC_InterAdInterval", 45}, {"Greeting", "howdy"}}}};

TEST_F(RemoteConfigManagerTest, ASuccessfulFetchActivatesAndListsTheKeys) {
  WriteConfig(TWO_KEYS);
  engine::LogCapture log;
  engine::World world;
  RemoteConfigManager& manager = Run(world);
  EXPECT_EQ(log.Messages(), (Lines{"Remote Config configured and ready!",
                                   "Fetching data from the remote configuration service...",
                                   "Fetch completed successfully!",
                                   "Remote data loaded and ready (last fetch time 2026-12-24 00:00:00 UTC).",
                                   "Current Keys:", "    Greeting: howdy", "    RC_InterAdInterval: 45"}));
  EXPECT_TRUE(manager.isServiceInitialized);
  EXPECT_EQ(manager.GetValue("RC_InterAdInterval")->LongValue(), 45);
  EXPECT_EQ(manager.GetValue("Greeting")->Text, "howdy");
  EXPECT_FALSE(manager.GetValue("Absent"));
  // Always fresh values, and the fetch ends on the main thread, not on the dependency check's worker.
  EXPECT_EQ(m_service->CacheExpirations, (std::vector<double>{0.0}));
  EXPECT_EQ(m_service->ActivatedOn, std::this_thread::get_id());
}

// Hiding concerns the listing alone: the key still appears, marked as secret, and code that asks
// for the value gets the true text.
TEST_F(RemoteConfigManagerTest, SecretValuesAreNotListed) {
  WriteConfig({{"values", {{"ApiSecret", "s3cr3t-value"}, {"Plain", 1}}}, {"secretKeys", {"ApiSecret"}}});
  engine::LogCapture log;
  engine::World world;
  RemoteConfigManager& manager = Run(world);
  EXPECT_EQ(log.Count("    ApiSecret: (secret)"), 1);
  EXPECT_EQ(log.Count("    Plain: 1"), 1);
  for (const auto& line : log.Messages()) EXPECT_EQ(line.find("s3cr3t"), std::string::npos) << line;
  EXPECT_EQ(manager.GetValue("ApiSecret")->Text, "s3cr3t-value");
}

TEST_F(RemoteConfigManagerTest, ADependencyFailureLogsOnceAndFetchesNothing) {
  WriteConfig({{"dependencyStatus", "UpdateRequired"}, {"values", {{"A", 1}}}});
  engine::LogCapture log;
  engine::World world;
  RemoteConfigManager& manager = Run(world);
  // A second frame shows that the failure is neither logged again nor followed by a late fetch.
  world.Step(1.0f / 60.0f);
  ASSERT_EQ(log.Lines().size(), 1u);
  EXPECT_EQ(log.Lines()[0].type, engine::LogType::Error);
  EXPECT_EQ(log.Lines()[0].message, "Could not resolve all remote configuration dependencies: UpdateRequired");
  EXPECT_FALSE(manager.isServiceInitialized);
  EXPECT_TRUE(m_service->CacheExpirations.empty());
  EXPECT_FALSE(manager.GetValue("A"));
}

// Every way a fetch can go wrong logs its lines, activates nothing and keeps the values of the earlier run.
struct FetchCase {
  const char* name;
  // Written into the "fetch" part of the configuration file, where it tells the local service how
  // the fetch should end.
  json fetch;
  // The lines expected after the two opening ones, which are the same for every case and are added
  // by the test.
  Lines log;
};
void PrintTo(const FetchCase& c, std::ostream* os) { *os << c.name; }
// The fixture derives from the plain test class, so the parameter access has to be mixed in
// separately.
class RemoteConfigFetchTest : public RemoteConfigManagerTest, public ::testing::WithParamInterface<FetchCase> {};

// The first run stores 45 and ends with its world. The file then offers 999 along with a fetch
// that goes wrong, so reading 45 afterwards proves that the new value was not activated. The
// capture starts after the first run to keep its lines out.
TEST_P(RemoteConfigFetchTest, KeepsTheEarlierValues) {
  WriteConfig(TWO_KEYS);
  {
    engine::World first;
    Run(first);
  }
  WriteConfig({{"fetch", GetParam().fetch}, {"values", {{"RC_InterAdInterval", 999}}}});
  engine::LogCapture log;
  engine::World second;
  RemoteConfigManager& manager = Run(second);
  Lines expected{"Remote Config configured and ready!", "Fetching data from the remote configuration service..."};
  expected.insert(expected.end(), GetParam().log.begin(), GetParam().log.end());
  EXPECT_EQ(log.Messages(), expected);
  EXPECT_EQ(manager.GetValue("RC_InterAdInterval")->Text, "45");
}

// Two things vary independently: "task" decides the first line (completed when it is left out) and
// "status" with its reason decides the second. So a throttled fetch counts as a completed task,
// and a failure for another reason adds no second line.
INSTANTIATE_TEST_SUITE_P(
    Statuses, RemoteConfigFetchTest,
    ::testing::Values(
        FetchCase{"Throttled",
                  {{"status", "failure"}, {"failureReason", "throttled"}, {"throttledUntil", 1798074000}},
                  {"Fetch completed successfully!", "Fetch throttled until 2026-12-24 01:00:00 UTC"}},
        FetchCase{"Failed", {{"task", "faulted"}, {"status", "failure"}, {"failureReason", "error"}},
                  {"Fetch encountered an error.", "Fetch failed for an unexplained reason."}},
        FetchCase{"FailedForAnotherReason", {{"status", "failure"}, {"failureReason", "other"}},
                  {"Fetch completed successfully!"}},
        FetchCase{"Pending", {{"status", "pending"}}, {"Fetch completed successfully!", "Latest fetch call still pending."}},
        FetchCase{"Cancelled", {{"task", "cancelled"}, {"status", "pending"}},
                  {"Fetch cancelled.", "Latest fetch call still pending."}}),
    [](const ::testing::TestParamInfo<FetchCase>& info) { return info.param.name; });

TEST_F(RemoteConfigManagerTest, AMissingOrBrokenFileIsAFailedFetch) {
  engine::LogCapture log;
  {
    engine::World world;
    Run(world);
  }
  EXPECT_EQ(log.Messages(), (Lines{"Remote Config configured and ready!",
                                   "Fetching data from the remote configuration service...",
                                   "Fetch encountered an error.", "Fetch failed for an unexplained reason."}));
  // The text breaks off after 11 characters, so the error is reported at column 12, where a value
  // should begin.
  std::ofstream(m_dir / "rc.json") << "{\"values\": ";
  // Drops the lines of the run without a file, so the checks below see the second run alone.
  log.Clear();
  engine::World world;
  Run(world);
  EXPECT_TRUE(log.Contains("is not valid JSON (line 1, column 12)")) << ::testing::PrintToString(log.Messages());
  EXPECT_EQ(log.Messages().back(), "Fetch failed for an unexplained reason.");
}

// Whatever the configuration file turns out to be, a fetch reads a bounded amount of it, says in one warning what
// is wrong, and fails like a broken file: no hang on an endless device or a pipe, no crash on deep nesting.
TEST_F(RemoteConfigManagerTest, AFileThatCannotBeAConfigurationIsAFailedFetchWithOneWarningSayingWhy) {
  // The size passed is 2 << 20 = 2097152 bytes. The list is a local copy, to which one more case
  // is added that is well-formed JSON but far too deep.
  auto cases = duel_test::UnreadableFileCases(2 << 20);
  cases.push_back({"nested 100000 deep",
                   [](const auto& f) {
                     std::ofstream(f) << "{\"fetch\": " << std::string(100000, '[') << std::string(100000, ']') << "}";
                   },
                   "is nested deeper than"});
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A case may leave something other than a plain file here, so the path is cleared before the
    // next one is made.
    std::filesystem::remove_all(m_dir / "rc.json");
    c.make(m_dir / "rc.json");
    engine::LogCapture log;
    {
      engine::World world;
      Run(world);
    }
    EXPECT_TRUE(log.Contains("Remote configuration file " + (m_dir / "rc.json").string() + " " + c.says))
        << ::testing::PrintToString(log.Messages());
    EXPECT_EQ(log.Messages().back(), "Fetch failed for an unexplained reason.");
    // The world is already gone at this point, so nothing still running loses its services. The
    // next round installs them again.
    ServiceEnvironment::Reset();
  }
}

TEST_F(RemoteConfigManagerTest, TheServiceServesItsCacheOnlyWhenAskedTo) {
  WriteConfig(TWO_KEYS);
  engine::World world;
  Run(world);
  WriteConfig({{"values", {{"RC_InterAdInterval", 7}}}});
  int ended = 0;
  // The clock stands still, so the last fetch is 0 seconds old and well within 3600: the answer is
  // the cached 45, although the file already says 7. The later fetch with 0 accepts no cache and
  // reads 7.
  m_service->FetchAsync(3600.0, [&](FetchTaskEnd) { ++ended; });
  m_service->Poll();
  m_service->Activate();
  EXPECT_EQ(m_service->GetValue("RC_InterAdInterval")->Text, "45");
  m_service->FetchAsync(0.0, [&](FetchTaskEnd) { ++ended; });
  m_service->Poll();
  m_service->Activate();
  EXPECT_EQ(m_service->GetValue("RC_InterAdInterval")->Text, "7");
  // Both callbacks ran once, including the one for the fetch answered from the cache.
  EXPECT_EQ(ended, 2);
}

// The dependency check's answer arrives on another thread after the manager is gone: nothing acts on it.
class SlowCheckService : public LocalRemoteConfigService {
 public:
  using LocalRemoteConfigService::LocalRemoteConfigService;
  // Keeps the callback instead of calling it, which lets the test choose the moment and the thread
  // of the answer.
  void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done) override { Done = std::move(done); }
  std::function<void(DependencyStatus)> Done;
};

TEST_F(RemoteConfigManagerTest, ALateCheckIsTakenAtALaterFrameAndNotAfterTheManagerIsGone) {
  WriteConfig(TWO_KEYS);
  const auto savedWait = RemoteConfigManager::FirstWaitForCheck;
  // With no waiting time the first frame goes on without an answer. The setting is static, so the
  // old value is put back at the end.
  RemoteConfigManager::FirstWaitForCheck = std::chrono::milliseconds(0);
  for (bool destroyFirst : {false, true}) {
    auto service = std::make_shared<SlowCheckService>(m_dir / "rc.json", m_dir / "active.json");
    ServiceBackends backends;
    backends.RemoteConfig = service;
    ServiceEnvironment::Install({}, backends);
    engine::World world;
    world.MakeCurrent();
    auto* manager = world.CreateGameObject("RemoteConfigManager")->AddComponent<RemoteConfigManager>();
    engine::LogCapture log;
    world.Step(1.0f / 60.0f);
    EXPECT_TRUE(log.Lines().empty());
    // Calling an empty function object would throw on the worker thread, so the test stops here if
    // the check was not requested.
    ASSERT_TRUE(service->Done);
    if (destroyFirst) world.DestroyImmediate(&manager->gameObject());
    std::thread worker([&] { service->Done(DependencyStatus::Available); });
    // Joining before the next frame means the answer has already arrived when that frame runs, so
    // the result does not depend on timing. In the second pass the callback runs with the manager
    // already destroyed.
    worker.join();
    world.Step(1.0f / 60.0f);
    EXPECT_EQ(log.Count("Remote Config configured and ready!"), destroyFirst ? 0 : 1);
  }
  RemoteConfigManager::FirstWaitForCheck = savedWait;
}

}  // namespace
