/*
 * Turns calls on four service interfaces into text that a test can compare. Each override formats
 * its arguments and passes them to Record, which appends "service: call" to Calls, then runs
 * OnCall, then throws if that service is listed in Throwing. Install puts one object behind all
 * four interfaces, so Calls keeps the order across services, while Of narrows it to one of them.
 */
#pragma once
// Recording stand-ins for the analytics services: every call becomes one line, in order, so a test can compare
// what each service received. A service named in `Throwing` fails every call after recording it.
#include <functional>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "game/services/service_clients.h"
#include "game/services/service_environment.h"

namespace corvane_test {

// Strings are quoted so that the text "5" and the number 5 give different output. A value that is
// not a string must hold a long long, or std::get throws.
inline std::string ValueText(const Corvane::Integration::ParameterValue& v) {
  if (const auto* s = std::get_if<std::string>(&v)) return "\"" + *s + "\"";
  return std::to_string(std::get<long long>(v));
}

class RecordingServices : public Corvane::Integration::ISocialAppEventLog,
                          public Corvane::Integration::IAnalyticsService,
                          public Corvane::Integration::IEventReportService,
                          public Corvane::Integration::IAttributionService {
 public:
  std::vector<std::string> Calls;
  // Runs after the call is stored and before a failure is thrown, so it sees failing calls too.
  // Its argument refers into Calls and holds only until the next call is recorded.
  std::function<void(const std::string&)> OnCall;
  std::set<std::string> Throwing;  // "social", "analytics", "report", "attribution"
  bool Initialized = false;

  std::vector<std::string> Of(const std::string& service) const {
    std::vector<std::string> out;
    for (const auto& c : Calls)
      if (c.rfind(service + ": ", 0) == 0) out.push_back(c.substr(service.size() + 2));
    return out;
  }

  bool IsInitialized() const override { return Initialized; }
  void Init(std::function<void()> done) override {
    // If "social" is in Throwing, this throws, so Initialized stays false and `done` is not run.
    Record("social", "Init");
    Initialized = true;
    done();
  }
  void ActivateApp() override { Record("social", "ActivateApp"); }
  void LogAppEvent(const std::string& name, std::optional<float> value,
                   const Corvane::Integration::ParameterMap& params) override {
    // Only the presence of a value is recorded, not its number.
    Record("social", name + (value ? " value" : "") + " " + Map(params));
  }
  void LogEvent(const std::string& name, const std::vector<Corvane::Integration::NamedParameter>& params) override {
    std::string list = "[";
    // A size above 1 means an entry already follows the bracket, so the comma goes before the
    // second and later ones: [a=1,b="x"].
    for (const auto& p : params) list += (list.size() > 1 ? "," : "") + p.Name + "=" + ValueText(p.Value);
    Record("analytics", name + " " + list + "]");
  }
  void SetCurrentScreen(const std::string& screen, const std::string& cls) override {
    Record("analytics", "screen " + screen + " " + cls);
  }
  void ReportEvent(const std::string& name, const Corvane::Integration::ParameterMap& params) override {
    Record("report", name + " " + Map(params));
  }
  void Flush() override { Record("report", "flush"); }
  void TrackEvent(const std::string& token, const char* kind) override {
    Record("attribution", std::string(kind) + " " + token);
  }

  // Installs this recorder as the four analytics services (other backends empty) with `settings`.
  static std::shared_ptr<RecordingServices> Install(Corvane::Integration::DeploymentSettings settings = {}) {
    auto r = std::make_shared<RecordingServices>();
    Corvane::Integration::ServiceBackends b;
    b.Social = r;
    b.Analytics = r;
    b.EventReport = r;
    b.Attribution = r;
    Corvane::Integration::ServiceEnvironment::Install(std::move(settings), std::move(b));
    return r;
  }

 private:
  static std::string Map(const Corvane::Integration::ParameterMap& params) {
    std::string map = "{";
    for (const auto& [k, v] : params) map += (map.size() > 1 ? "," : "") + k + "=" + ValueText(v);
    return map + "}";
  }
  void Record(const std::string& service, const std::string& call) {
    Calls.push_back(service + ": " + call);
    if (OnCall) OnCall(Calls.back());
    if (Throwing.count(service)) throw std::runtime_error(service + " client is down");
  }
};

// Puts the services back to nothing installed when the test ends.
struct ServiceEnvironmentReset {
  ~ServiceEnvironmentReset() { Corvane::Integration::ServiceEnvironment::Reset(); }
};

}  // namespace corvane_test
