/*
 * Stands in for the outside services by turning the game's calls into JSON objects and appending
 * them to the file each backend owns. The event-report backend alone holds its lines in memory
 * until Flush. The ordered JSON type keeps the fields in the order they are written here.
 */
#include "game/services/local_service_backends.h"

#include <cmath>

namespace Corvane::Integration {
namespace {

using OrderedJson = nlohmann::ordered_json;

OrderedJson ValueJson(const ParameterValue& value) {
  if (const auto* text = std::get_if<std::string>(&value)) return *text;
  return std::get<long long>(value);
}

OrderedJson MapJson(const ParameterMap& params) {
  // Made an object up front, so an empty parameter map is written as {} and not as null.
  OrderedJson map = OrderedJson::object();
  for (const auto& [name, value] : params) map[name] = ValueJson(value);
  return map;
}

}  // namespace

void LocalSocialAppEventLog::Init(std::function<void()> onInitComplete) {
  m_initialized = true;
  if (onInitComplete) onInitComplete();
}

void LocalSocialAppEventLog::ActivateApp() { m_file.Append(OrderedJson{{"call", "ActivateApp"}}); }

void LocalSocialAppEventLog::LogAppEvent(const std::string& name, std::optional<float> valueToSum,
                                         const ParameterMap& params) {
  OrderedJson line{{"call", "LogAppEvent"}, {"event", name}};
  // JSON has no form for NaN or infinity, so such a sum is written as null, just like an absent
  // one; the field is there either way.
  line["valueToSum"] = valueToSum && std::isfinite(*valueToSum) ? OrderedJson(*valueToSum) : OrderedJson(nullptr);
  line["params"] = MapJson(params);
  m_file.Append(line);
}

void LocalAnalyticsService::LogEvent(const std::string& name, const std::vector<NamedParameter>& params) {
  // An array keeps the parameters in the order sent and keeps two of the same name, which an
  // object would merge.
  OrderedJson list = OrderedJson::array();
  for (const NamedParameter& p : params) list.push_back(OrderedJson{{"name", p.Name}, {"value", ValueJson(p.Value)}});
  m_file.Append(OrderedJson{{"call", "LogEvent"}, {"event", name}, {"params", list}});
}

void LocalAnalyticsService::SetCurrentScreen(const std::string& screenName, const std::string& screenClass) {
  m_file.Append(OrderedJson{{"call", "SetCurrentScreen"}, {"screen", screenName}, {"class", screenClass}});
}

void LocalEventReportService::ReportEvent(const std::string& name, const ParameterMap& params) {
  m_buffer.push_back(OrderedJson{{"call", "ReportEvent"}, {"event", name}, {"params", MapJson(params)}});
}

// With three buffered events this writes four lines, the last with "events":3. An empty buffer
// writes nothing, so the destructor's Flush adds no line when nothing was reported since the last
// one.
void LocalEventReportService::Flush() {
  if (m_buffer.empty()) return;
  for (const OrderedJson& line : m_buffer) m_file.Append(line);
  m_file.Append(OrderedJson{{"call", "Flush"}, {"events", m_buffer.size()}});
  m_buffer.clear();
}

void LocalAttributionService::TrackEvent(const std::string&, const char* kind) {
  m_file.Append(OrderedJson{{"call", "TrackEvent"}, {"kind", kind}});
}

void LocalNotificationService::Schedule(long long fireTime, const std::string& title, const std::string& content,
                                        int notificationIndex) {
  m_file.Append(OrderedJson{{"call", "Schedule"}, {"fireTime", fireTime}, {"title", title}, {"content", content},
                     {"index", notificationIndex}});
}

void LocalAchievementService::ReportAchievementCompleted(const std::string& key) {
  m_file.Append(OrderedJson{{"call", "ReportAchievementCompleted"}, {"key", key}});
}

void LocalAchievementService::ShowAchievementsUI() { m_file.Append(OrderedJson{{"call", "ShowAchievementsUI"}}); }

void LocalAchievementService::ShowLeaderboardUI(const std::string& leaderboardKey) {
  m_file.Append(OrderedJson{{"call", "ShowLeaderboardUI"}, {"leaderboard", leaderboardKey}});
}

// The answer does not depend on the record: Append drops a line it cannot write, and the sign-in
// still succeeds.
bool LocalAchievementService::Authenticate() {
  m_file.Append(OrderedJson{{"call", "Authenticate"}});
  return true;
}

}  // namespace Corvane::Integration
