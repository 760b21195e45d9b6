/*
 * Checks which calls the analytics manager makes on the social, analytics, event report and
 * attribution services, and what it logs. One fixture installs recording services that keep each
 * call as text; the other installs the local backends, which write JSON lines to a temporary
 * folder, and reads the files back. Services go into the static ServiceEnvironment before the
 * manager is added to a world, because adding it already calls the social client. Tests that
 * compare whole event sequences therefore clear the record, or start the log capture, only after
 * creation.
 */
#include "game/services/analytics_manager.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "game/services/recording_services.h"
#include "game/services/service_environment.h"

namespace {

using Corvane::Integration::AnalyticsManager;
using Corvane::Integration::DeploymentSettings;
using Corvane::Integration::ServiceEnvironment;
using corvane_test::RecordingServices;
using Calls = std::vector<std::string>;

// Two different tokens, so that an attribution call carrying the wrong one shows up in the
// recorded text.
DeploymentSettings WithTokens() {
  DeploymentSettings s;
  s.RewardedToken = "rw12ab";
  s.InterstitialToken = "in34cd";
  return s;
}

// Builds the manager over recording services. Tests call Create themselves, so they can choose the
// settings or prepare the environment first.
class AnalyticsManagerTest : public ::testing::Test {
 protected:
  AnalyticsManager& Create(DeploymentSettings settings = WithTokens()) {
    // Installing comes first: adding the component below already makes calls on the social client,
    // and these must reach the recorder.
    m_services = RecordingServices::Install(std::move(settings));
    m_world.MakeCurrent();
    return *m_world.CreateGameObject("AnalyticsManager")->AddComponent<AnalyticsManager>();
  }

  // Members are destroyed in reverse order, so the world and its manager go first and this guard
  // last, when no manager is left to use the environment.
  corvane_test::ServiceEnvironmentReset m_reset;
  std::shared_ptr<RecordingServices> m_services;
  engine::World m_world;
};

// The number is written without padding: 7 gives "Level7", and 0 is accepted like any other level.
TEST_F(AnalyticsManagerTest, LevelNamesAreLevelFollowedByTheNumber) {
  EXPECT_EQ(AnalyticsManager::GetLevelName(7), "Level7");
  EXPECT_EQ(AnalyticsManager::GetLevelName(12), "Level12");
  EXPECT_EQ(AnalyticsManager::GetLevelName(0), "Level0");
}

TEST_F(AnalyticsManagerTest, CreationInitialisesTheSocialClientAndActivatesTheApp) {
  Create();
  EXPECT_EQ(m_services->Of("social"), (Calls{"Init", "ActivateApp"}));
}

// Create is not used here, because the flag has to be set between installing the services and
// adding the component; the choice between Init and activation alone is made at creation.
TEST_F(AnalyticsManagerTest, AnInitialisedSocialClientIsOnlyActivated) {
  auto services = RecordingServices::Install();
  services->Initialized = true;
  m_world.MakeCurrent();
  m_world.CreateGameObject("AnalyticsManager")->AddComponent<AnalyticsManager>();
  EXPECT_EQ(services->Of("social"), (Calls{"ActivateApp"}));
}

// Each operation: what the social log, the analytics service, the event report and the attribution service
// receive, in order, and the log lines.
struct EventCase {
  // Becomes the suffix of the test's name, so googletest needs it unique and made of letters,
  // digits or underscores.
  const char* name;
  // Takes the manager as an argument because the cases are built before any test body has created
  // one.
  std::function<void(AnalyticsManager&)> send;
  // The cases below fill these by position, so the order of the fields matters. An empty list is a
  // check too: that service must receive nothing.
  Calls social, analytics, report, attribution, log;
};

// Found by googletest through the type's namespace; a failing case then shows its name instead of
// the bytes of the struct.
void PrintTo(const EventCase& c, std::ostream* os) { *os << c.name; }

// Inherits the fixture for Create and the recorder, and adds only the parameter.
class AnalyticsEventTest : public AnalyticsManagerTest, public ::testing::WithParamInterface<EventCase> {};

TEST_P(AnalyticsEventTest, SendsTheEventsInOrderToEachService) {
  const EventCase& c = GetParam();
  AnalyticsManager& analytics = Create();
  // Drops the calls made at creation, such as ActivateApp, which would otherwise stand first in
  // the social list.
  m_services->Calls.clear();
  engine::LogCapture log;
  c.send(analytics);
  // Each service is compared by itself, so the order of calls within one service is fixed, while
  // the order between services is not checked.
  EXPECT_EQ(m_services->Of("social"), c.social);
  EXPECT_EQ(m_services->Of("analytics"), c.analytics);
  EXPECT_EQ(m_services->Of("report"), c.report);
  EXPECT_EQ(m_services->Of("attribution"), c.attribution);
  EXPECT_EQ(log.Messages(), c.log);
}

// Social parameters appear in braces and analytics parameters in square brackets, both with the
// level as a name; the event report gets the bare number and a flush after the event. Completing a
// level sends two events to the first two services but one report. Times round halves to even:
// 33.5 gives 34, and 2.5 gives 2, where rounding halves up would give 3. Progress is cut off, so
// 0.876 gives 87.
INSTANTIATE_TEST_SUITE_P(
    Operations, AnalyticsEventTest,
    ::testing::Values(
        EventCase{"LevelStart", [](AnalyticsManager& a) { a.SendLevelStartEvent(3); },
                  {"Level_Start {Level=\"Level3\"}"}, {"Level_Start [Level=\"Level3\"]"},
                  {"level_start {level=3}", "flush"}, {}, {"Analytic Event: Level_Start (Level3)."}},
        EventCase{"LevelCompleteRoundsHalvesToEvenAndTruncatesProgress",
                  [](AnalyticsManager& a) { a.SendLevelCompleteEvent(12, 33.5f, 0.876f); },
                  {"fb_mobile_level_achieved {fb_level=\"Level12\"}", "Level_Complete {Level=\"Level12\"}"},
                  {"fb_mobile_level_achieved [fb_level=\"Level12\"]", "Level_Complete [Level=\"Level12\"]"},
                  {"level_finish {level=12,result=\"win\",time=34,progress=87}", "flush"},
                  {},
                  {"Analytic Event: fb_mobile_level_achieved ().", "Analytic Event: Level_Complete (Level12)."}},
        EventCase{"LevelFail", [](AnalyticsManager& a) { a.SendLevelFailEvent(1, 2.5f, 0.0f); },
                  {"Level_Failed {Level=\"Level1\"}"}, {"Level_Failed [Level=\"Level1\"]"},
                  {"level_finish {level=1,result=\"lose\",time=2,progress=0}", "flush"}, {},
                  {"Analytic Event: Level_Failed (Level1)."}},
        EventCase{"LevelQuitHasNoReport", [](AnalyticsManager& a) { a.SendLevelQuitEvent(5); },
                  {"Level_Quit {Level=\"Level5\"}"}, {"Level_Quit [Level=\"Level5\"]"}, {}, {},
                  {"Analytic Event: Level_Quit (Level5)."}},
        EventCase{"RewardedType", [](AnalyticsManager& a) { a.SendRewardedTypeEvent("reward_ItemUnlock", 4); },
                  {"reward_ItemUnlock {Level=\"Level4\"}"}, {"reward_ItemUnlock [Level=\"Level4\"]"}, {}, {},
                  {"Analytic Event: reward_ItemUnlock (Level4)."}},
        EventCase{"RewardedShownIsAttributed", [](AnalyticsManager& a) { a.SendRewardedAdDisplayedEvent(); },
                  {"Ad_Rwd_Show {}"}, {"Ad_Rwd_Show []"}, {}, {"rewarded rw12ab"}, {"Analytic Event: Ad_Rwd_Show"}},
        EventCase{"RewardedClickedIsNot", [](AnalyticsManager& a) { a.SendRewardedAdClickedEvent(); },
                  {"Ad_Rwd_Clicked {}"}, {"Ad_Rwd_Clicked []"}, {}, {}, {"Analytic Event: Ad_Rwd_Clicked"}},
        EventCase{"RewardedDismissedIsNot", [](AnalyticsManager& a) { a.SendRewardedAdDismissedEvent(); },
                  {"Ad_Rwd_Dismissed {}"}, {"Ad_Rwd_Dismissed []"}, {}, {}, {"Analytic Event: Ad_Rwd_Dismissed"}},
        EventCase{"InterstitialShownIsAttributed", [](AnalyticsManager& a) { a.SendShowInterstitialAdEvent(); },
                  {"Ad_Instl_Show {}"}, {"Ad_Instl_Show []"}, {}, {"interstitial in34cd"},
                  {"Analytic Event: Ad_Instl_Show"}},
        EventCase{"InterstitialRequest", [](AnalyticsManager& a) { a.SendShowInterstitalAdRequestEvent(); },
                  {"Ad_Instl_Request {}"}, {"Ad_Instl_Request []"}, {}, {}, {"Analytic Event: Ad_Instl_Request"}},
        EventCase{"TestEventIsAttributedWithTheInterstitialToken", [](AnalyticsManager& a) { a.SendTestEvent(); },
                  {"fbTest {}"}, {"fbTest []"}, {}, {"interstitial in34cd"},
                  {"Analytic Event: fbTest (Social network test event)."}},
        EventCase{"NotificationResponseKeepsIntegerTypes",
                  [](AnalyticsManager& a) { a.SendUserRespondedToLocalNotificationEvent("evening", 19, 30); },
                  {"User_Responded_To_Notification {Label=\"evening\",Hour=19,Minute=30}"},
                  {"User_Responded_To_Notification [Label=\"evening\",Hour=19,Minute=30]"}, {}, {},
                  {"Analytic Event: User_Responded_To_Notification ()."}}),
    [](const ::testing::TestParamInfo<EventCase>& info) { return info.param.name; });

TEST_F(AnalyticsManagerTest, ReportedTimesAndProgressSurviveValuesOutsideTheUsualRange) {
  struct Case {
    float value;
    long long seconds, percent;
  };
  const float inf = std::numeric_limits<float>::infinity();
  // The 0.29 case guards the percent arithmetic: the nearest float lies just below 0.29, so a
  // product in double precision would be cut to 28, while one in float rounds to 29 first.
  for (const Case& c : {Case{0.5f, 0, 50}, Case{1.5f, 2, 150}, Case{-2.5f, -2, -250}, Case{0.29f, 0, 29},
                        Case{std::nanf(""), 0, 0}, Case{inf, 0, 0}, Case{3e12f, 2147483647, 2147483647}}) {
    EXPECT_EQ(AnalyticsManager::ReportedSeconds(c.value), c.seconds) << c.value;
    EXPECT_EQ(AnalyticsManager::ReportedPercent(c.value), c.percent) << c.value;
  }
}

// A missing token silences the attribution service alone; the same two events still reach
// analytics.
TEST_F(AnalyticsManagerTest, WithoutTokensNoAttributionEventIsSent) {
  AnalyticsManager& analytics = Create(DeploymentSettings{});
  analytics.SendRewardedAdDisplayedEvent();
  analytics.SendShowInterstitialAdEvent();
  EXPECT_TRUE(m_services->Of("attribution").empty());
  EXPECT_EQ(m_services->Of("analytics"), (Calls{"Ad_Rwd_Show []", "Ad_Instl_Show []"}));
}

// One failing client costs only its own copy of the event; every other service, including the event report
// and the attribution service, still gets it, and each failure is an error line.
TEST_F(AnalyticsManagerTest, AThrowingClientIsLoggedAndTheOtherServicesStillReceive) {
  struct Case {
    std::set<std::string> throwing;
    int errors;
  };
  // The error counts follow from the two events sent below. Social and analytics are each called
  // twice; the report is called for the level start and again for its flush, so it also fails
  // twice; attribution is called once, for the advert. All four together make 2 + 2 + 2 + 1 = 7.
  for (const Case& c : {Case{{"social"}, 2}, Case{{"analytics"}, 2}, Case{{"report"}, 2}, Case{{"attribution"}, 1},
                        Case{{"social", "analytics", "report", "attribution"}, 7}}) {
    AnalyticsManager& analytics = Create();
    // Set after Create, so the calls made at creation succeed and add nothing to the errors
    // counted.
    m_services->Throwing = c.throwing;
    m_services->Calls.clear();
    engine::LogCapture log;
    analytics.SendLevelStartEvent(2);
    analytics.SendRewardedAdDisplayedEvent();
    // The expected calls are the same in each round: the recorder notes a call even when it then
    // throws, so these lists prove that the call was attempted.
    EXPECT_EQ(m_services->Of("social"), (Calls{"Level_Start {Level=\"Level2\"}", "Ad_Rwd_Show {}"}));
    EXPECT_EQ(m_services->Of("analytics"), (Calls{"Level_Start [Level=\"Level2\"]", "Ad_Rwd_Show []"}));
    EXPECT_EQ(m_services->Of("report"), (Calls{"level_start {level=2}", "flush"}));
    EXPECT_EQ(m_services->Of("attribution"), (Calls{"rewarded rw12ab"}));
    int errors = 0;
    for (const auto& line : log.Lines()) errors += line.type == engine::LogType::Error;
    EXPECT_EQ(errors, c.errors) << *c.throwing.begin();
    // Each round creates its own manager in the shared world, so the old one is removed before the
    // next.
    m_world.DestroyImmediate(&analytics.gameObject());
  }
}

// With the environment reset and nothing installed, the operations must still run and write their
// log lines. An event with empty details logs "()", while the advert event logs its bare name.
TEST_F(AnalyticsManagerTest, WithoutBackendsEveryOperationOnlyLogs) {
  ServiceEnvironment::Reset();
  m_world.MakeCurrent();
  auto* analytics = m_world.CreateGameObject("AnalyticsManager")->AddComponent<AnalyticsManager>();
  engine::LogCapture log;
  analytics->SendLevelCompleteEvent(1, 1.0f, 1.0f);
  analytics->SendRewardedAdDisplayedEvent();
  EXPECT_EQ(log.Messages(), (Calls{"Analytic Event: fb_mobile_level_achieved ().", "Analytic Event: Level_Complete (Level1).",
                                   "Analytic Event: Ad_Rwd_Show"}));
}

// The local backends: one JSON-lines file per service under services/, read back here.
class LocalAnalyticsFilesTest : public ::testing::Test {
 protected:
  LocalAnalyticsFilesTest() {
    // mkdtemp replaces the X's in place, so the path is kept in a writable string and read back
    // from it afterwards.
    std::string pattern = (std::filesystem::temp_directory_path() / "duel-services-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot create a temporary folder");
    m_dir = pattern;
  }
  ~LocalAnalyticsFilesTest() override {
    // The environment lets go of the backends before the folder they write to is deleted.
    ServiceEnvironment::Reset();
    std::filesystem::remove_all(m_dir);
  }
  // Parses one JSON value per line, in file order. A missing file yields an empty list, which the
  // size checks in the test catch; a blank or broken line makes parse throw and fails the test.
  std::vector<nlohmann::json> Lines(const char* file) const {
    std::vector<nlohmann::json> lines;
    std::ifstream in(m_dir / "services" / file);
    for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
    return lines;
  }
  std::filesystem::path m_dir;
};

TEST_F(LocalAnalyticsFilesTest, LevelStartCompleteFailAndQuitLeaveTheirLinesInEachFile) {
  DeploymentSettings settings = WithTokens();
  ServiceEnvironment::Install(settings, ServiceEnvironment::LocalBackends(m_dir, settings));
  {
    // The inner scope destroys the world and its manager before the environment is reset and the
    // files are read.
    engine::World world;
    world.MakeCurrent();
    auto* analytics = world.CreateGameObject("AnalyticsManager")->AddComponent<AnalyticsManager>();
    analytics->SendLevelStartEvent(1);
    analytics->SendLevelCompleteEvent(1, 33.5f, 0.876f);
    analytics->SendLevelFailEvent(2, 2.5f, 0.0f);
    analytics->SendLevelQuitEvent(2);
    analytics->SendRewardedAdDisplayedEvent();
  }
  ServiceEnvironment::Reset();

  using nlohmann::json;
  auto social = Lines("social_app_events.jsonl");
  // Seven lines: the activation, two for the completed level, and one each for start, fail, quit
  // and the advert.
  ASSERT_EQ(social.size(), 7u);
  EXPECT_EQ(social[0], json({{"call", "ActivateApp"}}));
  EXPECT_EQ(social[1], json({{"call", "LogAppEvent"}, {"event", "Level_Start"}, {"valueToSum", nullptr},
                             {"params", {{"Level", "Level1"}}}}));
  EXPECT_EQ(social[2]["params"], json({{"fb_level", "Level1"}}));
  std::vector<std::string> events;
  // The activation line has no "event" key, so it shows up as "-" in the list.
  for (const auto& line : social) events.push_back(line.value("event", "-"));
  EXPECT_EQ(events, (Calls{"-", "Level_Start", "fb_mobile_level_achieved", "Level_Complete", "Level_Failed",
                           "Level_Quit", "Ad_Rwd_Show"}));

  auto analytics = Lines("analytics.jsonl");
  // One line fewer than the social record, since activation is not an analytics event; the quit
  // event is therefore at index 4.
  ASSERT_EQ(analytics.size(), 6u);
  // Parameters are stored here as an array of name and value objects, unlike the social record,
  // which keys one object by name.
  EXPECT_EQ(analytics[0], json({{"call", "LogEvent"}, {"event", "Level_Start"},
                                {"params", json::array({{{"name", "Level"}, {"value", "Level1"}}})}}));
  EXPECT_EQ(analytics[4]["event"], "Level_Quit");

  auto report = Lines("event_report.jsonl");
  // Three reports, each followed by its flush, so the events sit at 0, 2 and 4. Quitting and the
  // advert add nothing here.
  ASSERT_EQ(report.size(), 6u);
  EXPECT_EQ(report[0], json({{"call", "ReportEvent"}, {"event", "level_start"}, {"params", {{"level", 1}}}}));
  EXPECT_EQ(report[1], json({{"call", "Flush"}, {"events", 1}}));
  EXPECT_EQ(report[2]["params"], json({{"level", 1}, {"result", "win"}, {"time", 34}, {"progress", 87}}));
  EXPECT_EQ(report[4]["params"], json({{"level", 2}, {"result", "lose"}, {"time", 2}, {"progress", 0}}));
  // The comparisons above would also accept 1.0, because the JSON library treats equal integers
  // and floats as equal; this pins the stored type.
  EXPECT_TRUE(report[2]["params"]["level"].is_number_integer());

  // The token is a secret of the deployment: the record names the advert kind only.
  auto attribution = Lines("attribution.jsonl");
  ASSERT_EQ(attribution.size(), 1u);
  EXPECT_EQ(attribution[0], json({{"call", "TrackEvent"}, {"kind", "rewarded"}}));
  // Searches each file in the folder, not just the attribution record, so a token that slips into
  // another service's file fails the test as well.
  for (const auto& entry : std::filesystem::directory_iterator(m_dir / "services")) {
    std::ifstream in(entry.path());
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text.find("rw12ab"), std::string::npos) << entry.path();
  }
}

TEST_F(LocalAnalyticsFilesTest, AnUnwritableFolderIsReportedOnceAndTheGameGoesOn) {
  // A regular file takes the folder's name, so neither the folder nor a record inside it can be
  // created.
  std::ofstream(m_dir / "services") << "a file where the folder should be";
  DeploymentSettings settings;
  ServiceEnvironment::Install(settings, ServiceEnvironment::LocalBackends(m_dir, settings));
  engine::LogCapture log;
  engine::World world;
  world.MakeCurrent();
  auto* analytics = world.CreateGameObject("AnalyticsManager")->AddComponent<AnalyticsManager>();
  analytics->SendLevelStartEvent(1);
  analytics->SendLevelStartEvent(2);
  // Two events are sent but the message may appear only once. The text includes the path of the
  // analytics file, so messages about other services' files are not counted.
  EXPECT_EQ(log.Count("Cannot write the service record " + (m_dir / "services" / "analytics.jsonl").string() +
                      "; its events are not kept."),
            1);
}

}  // namespace
