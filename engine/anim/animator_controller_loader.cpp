/*
 * Turns animator controller JSON into an AnimatorController and caches the controllers it reads
 * from files. The text is parsed, its outer fields are checked, and ControllerParser fills the
 * object while Reader records problems by JSON pointer, so one load can report many mistakes.
 * Success means that no error was added; ParseAnimatorController throws the collected list
 * otherwise. Names become indices while parsing, which fixes the order: parameters before layers,
 * and within a layer the state names before state bodies and transitions. The library asks the
 * current AssetDatabase first and falls back to a file. The content root and the cache are shared
 * by all callers.
 */
#include "engine/anim/animator_controller_loader.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <initializer_list>
#include <map>
#include <optional>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/content/asset_database.h"
#include "engine/core/file_text.h"
#include "engine/core/json_parse.h"
#include "engine/content/content.h"

namespace engine {
namespace {

using Json = nlohmann::json;

// Taken from the asset database rather than set here, so raising the format there also raises what
// ParseAnimatorController accepts.
constexpr int ANIMATOR_CONTROLLER_FORMAT = AssetDatabase::kFormatVersion;

std::string QuotedName(std::string_view s) { return "\"" + std::string(s) + "\""; }

// Joins names for error messages; an empty list gives "none", so the text still reads as a
// sentence: "(expected one of: none)".
std::string NameList(const std::vector<std::string>& names) {
  std::string out;
  for (size_t i = 0; i < names.size(); ++i) out += (i ? ", " : "") + names[i];
  return out.empty() ? "none" : out;
}

// Reads JSON values, reporting each problem against the file and a JSON pointer.
class Reader {
 public:
  // Paths given to Error are below `base` (the JSON pointer of the value being read).
  Reader(ContentErrorList& errors, std::string file, std::string base = "")
      : m_errors(errors), m_file(std::move(file)), m_base(std::move(base)) {}

  // Joins the base and the local path: base "/controller" with path "/layers/0" is reported as
  // "/controller/layers/0".
  void Error(const std::string& path, std::string message) { m_errors.Add(m_file, m_base + path, std::move(message)); }
  // Counts the whole shared list, which may already hold errors from elsewhere. Callers therefore
  // compare a count taken before with one taken after, not with zero.
  size_t errorCount() const { return m_errors.size(); }

  // Callers must stop on false, because the field readers below look up keys and expect an object.
  bool Object(const Json& j, const std::string& path, const char* what) {
    if (j.is_object()) return true;
    Error(path, std::string("expected ") + what + " (a JSON object)");
    return false;
  }

  // Reports one error for each unknown field, pointing at the field itself, and returns nothing:
  // the caller goes on to read the known fields, so a misspelt name doesn't hide other problems.
  void OnlyFields(const Json& obj, const std::string& path, std::initializer_list<const char*> allowed) {
    for (auto it = obj.begin(); it != obj.end(); ++it) {
      bool known = std::any_of(allowed.begin(), allowed.end(), [&](const char* a) { return it.key() == a; });
      if (known) continue;
      std::string list;
      for (const char* a : allowed) list += (list.empty() ? "" : ", ") + std::string(a);
      Error(JsonPathJoin(path, it.key()), "unknown field (expected one of: " + list + ")");
    }
  }

  // Gives nullopt both for an absent field and for one of the wrong type. A missing required field
  // is reported at the object, as there is no field to point at; a wrong type is reported at the
  // field.
  std::optional<std::string> String(const Json& obj, const std::string& path, const char* key, bool required) {
    auto it = obj.find(key);
    if (it == obj.end()) {
      if (required) Error(path, std::string("missing \"") + key + "\" (a string)");
      return std::nullopt;
    }
    if (!it->is_string()) {
      Error(JsonPathJoin(path, key), "expected a string");
      return std::nullopt;
    }
    return it->get<std::string>();
  }

  std::optional<double> Number(const Json& obj, const std::string& path, const char* key, bool required) {
    auto it = obj.find(key);
    if (it == obj.end()) {
      if (required) Error(path, std::string("missing \"") + key + "\" (a number)");
      return std::nullopt;
    }
    // NaN must not get through: it compares false with both bounds in Ranged and would pass as in
    // range.
    if (!it->is_number() || !std::isfinite(it->get<double>())) {
      Error(JsonPathJoin(path, key), "expected a number");
      return std::nullopt;
    }
    return it->get<double>();
  }

  // There is no `required` flag: an absent field gives nullopt without an error, and the caller
  // keeps its own default.
  std::optional<bool> Bool(const Json& obj, const std::string& path, const char* key) {
    auto it = obj.find(key);
    if (it == obj.end()) return std::nullopt;
    if (!it->is_boolean()) {
      Error(JsonPathJoin(path, key), "expected true or false");
      return std::nullopt;
    }
    return it->get<bool>();
  }

  // Absent: nullptr without error unless required.
  const Json* Array(const Json& obj, const std::string& path, const char* key, bool required) {
    // The returned pointer refers into `obj`, so it is valid only while that JSON value lives
    // unchanged. An empty array is returned like any other; callers that need an element check for
    // it themselves.
    auto it = obj.find(key);
    if (it == obj.end()) {
      if (required) Error(path, std::string("missing \"") + key + "\" (an array)");
      return nullptr;
    }
    if (!it->is_array()) {
      Error(JsonPathJoin(path, key), "expected an array");
      return nullptr;
    }
    return &*it;
  }

  // A number in [lo, hi] under `key`; reports and returns nullopt otherwise.
  std::optional<float> Ranged(const Json& obj, const std::string& path, const char* key, bool required, double lo,
                              double hi, const char* what) {
    auto v = Number(obj, path, key, required);
    if (!v) return std::nullopt;
    // Both bounds are allowed, and the test is made on the double before it is narrowed. With 0 to
    // 1, a value of 1 passes and 1.01 is reported.
    if (*v < lo || *v > hi) {
      Error(JsonPathJoin(path, key), std::string("expected ") + what);
      return std::nullopt;
    }
    return static_cast<float>(*v);
  }

 private:
  ContentErrorList& m_errors;
  std::string m_file;
  std::string m_base;
};

// Upper limit for numbers that have no natural one. It lies below the largest float (about
// 3.4e38), so narrowing stays finite: 1e39 would become infinite as a float and is refused
// instead.
constexpr double HUGE_NUMBER = 1e30;

// Fills `c` from the graph JSON and keeps going after most errors, to report as many as it can.
// After an error `c` may hold incomplete entries, so its content counts only if the reader gained
// no errors. Both references must outlive the parser.
class ControllerParser {
 public:
  ControllerParser(Reader& r, AnimatorController& c) : r(r), c(c) {}

  // The "controller" object: parameters and layers.
  void Parse(const Json& root) {
    // Parameters come first because states and conditions look them up in `c` by name. They may be
    // left out altogether; layers may not.
    if (!r.Object(root, "", "an animator controller graph with \"parameters\" and \"layers\"")) return;
    r.OnlyFields(root, "", {"parameters", "layers"});
    if (const Json* params = r.Array(root, "", "parameters", false)) ParseParameters(*params, "/parameters");
    const Json* layers = r.Array(root, "", "layers", true);
    if (!layers) return;
    if (layers->empty()) r.Error("/layers", "expected at least one layer");
    for (size_t i = 0; i < layers->size(); ++i) ParseLayer((*layers)[i], JsonPathJoin("/layers", i));
  }

 private:
  // Appends the parameters in file order. Their positions become the indices that states and
  // conditions store, so the order must not change afterwards.
  void ParseParameters(const Json& list, const std::string& base) {
    for (size_t i = 0; i < list.size(); ++i) {
      const Json& p = list[i];
      std::string path = JsonPathJoin(base, i);
      if (!r.Object(p, path, "a parameter")) continue;
      r.OnlyFields(p, path, {"name", "type", "default"});
      AnimatorParameter param;
      auto name = r.String(p, path, "name", true);
      auto type = r.String(p, path, "type", true);
      // Name and type are both read before this test, so a parameter lacking both gets both errors
      // in one pass.
      if (!name || !type) continue;
      if (name->empty()) r.Error(JsonPathJoin(path, "name"), "expected a non-empty name");
      // A duplicate is reported but still added; the recorded error is enough to make the load
      // fail.
      if (c.FindParameter(*name) >= 0) r.Error(JsonPathJoin(path, "name"), "parameter " + QuotedName(*name) + " is declared twice");
      param.name = *name;
      if (*type == "int") param.type = AnimatorParameterType::Int;
      else if (*type == "float") param.type = AnimatorParameterType::Float;
      else if (*type == "bool") param.type = AnimatorParameterType::Bool;
      else if (*type == "trigger") param.type = AnimatorParameterType::Trigger;
      else {
        // The parameter is not added, so later references to its name are reported as unknown too.
        r.Error(JsonPathJoin(path, "type"), "unknown parameter type " + QuotedName(*type) + " (expected int, float, bool or trigger)");
        continue;
      }
      // Read after the type, which decides what JSON value is accepted. Without a default the
      // parameter keeps 0 or false.
      if (auto d = p.find("default"); d != p.end()) ReadDefault(*d, JsonPathJoin(path, "default"), param);
      c.parameters.push_back(std::move(param));
    }
  }

  void ReadDefault(const Json& d, const std::string& path, AnimatorParameter& param) {
    switch (param.type) {
      case AnimatorParameterType::Int:
        // An int parameter needs a JSON integer, so 1.0 is refused here, while a float parameter
        // accepts both 1 and 1.0.
        if (d.is_number_integer()) param.defaultInt = d.get<int>();
        else r.Error(path, "expected an integer");
        break;
      case AnimatorParameterType::Float:
        if (d.is_number() && std::isfinite(d.get<double>())) param.defaultFloat = d.get<float>();
        else r.Error(path, "expected a number");
        break;
      // Triggers share the bool's field and take true or false as well.
      case AnimatorParameterType::Bool:
      case AnimatorParameterType::Trigger:
        if (d.is_boolean()) param.defaultBool = d.get<bool>();
        else r.Error(path, "expected true or false");
        break;
    }
  }

  // Builds the layer in a local and appends it at the end, so the duplicate check sees only
  // earlier layers. States are read in two passes, names and then bodies, and transitions come
  // last, when each name can be resolved.
  void ParseLayer(const Json& j, const std::string& path) {
    AnimatorLayer layer;
    if (!r.Object(j, path, "a layer")) return;
    r.OnlyFields(j, path, {"name", "defaultState", "states", "transitions"});
    if (auto name = r.String(j, path, "name", true)) {
      if (c.FindLayer(*name) >= 0) r.Error(JsonPathJoin(path, "name"), "layer " + QuotedName(*name) + " is declared twice");
      layer.name = *name;
    }
    const Json* states = r.Array(j, path, "states", true);
    if (states) {
      if (states->empty()) r.Error(JsonPathJoin(path, "states"), "expected at least one state");
      // Names first: transitions may name states declared after them.
      for (size_t i = 0; i < states->size(); ++i) {
        const Json& s = (*states)[i];
        std::string spath = JsonPathJoin(JsonPathJoin(path, "states"), i);
        AnimatorState state;
        if (r.Object(s, spath, "a state")) {
          if (auto name = r.String(s, spath, "name", true)) {
            // "*" is reserved: a transition uses it in "from" to mean any state.
            if (name->empty() || *name == "*") r.Error(JsonPathJoin(spath, "name"), "expected a state name (not empty, not \"*\")");
            // Compares with the earlier states of this layer only; two layers may each have a
            // state of the same name.
            for (const auto& other : layer.states)
              if (other.name == *name) r.Error(JsonPathJoin(spath, "name"), "state " + QuotedName(*name) + " is declared twice in this layer");
            state.name = *name;
          }
        }
        // Pushed even when the element is broken, so that layer.states[i] still matches
        // (*states)[i] in the second pass.
        layer.states.push_back(std::move(state));
      }
      // Elements that are not objects were already reported in the first pass and are skipped
      // here.
      for (size_t i = 0; i < states->size(); ++i)
        if ((*states)[i].is_object())
          ParseState((*states)[i], JsonPathJoin(JsonPathJoin(path, "states"), i), layer.states[i]);
    }
    // When left out, the default stays at index 0, the first state in the file.
    if (auto def = r.String(j, path, "defaultState", false)) {
      int index = FindState(layer, *def);
      if (index < 0) r.Error(JsonPathJoin(path, "defaultState"), UnknownState(layer, *def));
      else layer.defaultState = index;
    }
    // Must follow the states: each transition is resolved against their names and then stored in
    // its source state or in the layer's any-state list.
    if (const Json* transitions = r.Array(j, path, "transitions", false))
      for (size_t i = 0; i < transitions->size(); ++i)
        ParseTransition((*transitions)[i], JsonPathJoin(JsonPathJoin(path, "transitions"), i), layer);
    c.layers.push_back(std::move(layer));
  }

  // Exact, case-sensitive match. The -1 for "not found" is also the value that means "any state"
  // in AnimatorTransition::from, so ParseTransition has to keep the two apart by its error count.
  static int FindState(const AnimatorLayer& layer, std::string_view name) {
    for (size_t i = 0; i < layer.states.size(); ++i)
      if (layer.states[i].name == name) return static_cast<int>(i);
    return -1;
  }

  // Lists the layer's names to help with typing errors, for example: unknown state "Drw" (expected
  // one of: Idle, Draw).
  static std::string UnknownState(const AnimatorLayer& layer, std::string_view name) {
    std::vector<std::string> names;
    for (const auto& s : layer.states) names.push_back(s.name);
    return "unknown state " + QuotedName(name) + " (expected one of: " + NameList(names) + ")";
  }

  std::string UnknownParameter(std::string_view name) const {
    std::vector<std::string> names;
    for (const auto& p : c.parameters) names.push_back(p.name);
    return "unknown parameter " + QuotedName(name) + " (expected one of: " + NameList(names) + ")";
  }

  // Fills the entry that the name pass created; the name itself is already set. Optional fields
  // that are absent or wrong leave the defaults of AnimatorState in place.
  void ParseState(const Json& s, const std::string& path, AnimatorState& state) {
    r.OnlyFields(s, path, {"name", "length", "loop", "speed", "speedParameter", "tracks", "events"});
    if (auto length = r.Number(s, path, "length", true)) {
      // Zero is excluded, which Ranged cannot express because its bounds are inclusive.
      if (*length <= 0 || *length > HUGE_NUMBER) r.Error(JsonPathJoin(path, "length"), "expected a length in seconds above 0");
      else state.length = static_cast<float>(*length);
    }
    if (auto loop = r.Bool(s, path, "loop")) state.loop = *loop;
    // A speed of 0 is allowed; negative speeds are refused.
    if (auto speed = r.Ranged(s, path, "speed", false, 0, HUGE_NUMBER, "a speed of 0 or more")) state.speed = *speed;
    if (auto param = r.String(s, path, "speedParameter", false)) {
      // Stored as an index into the parameters, and only when the parameter is a float, since its
      // value multiplies the speed.
      int index = c.FindParameter(*param);
      if (index < 0) r.Error(JsonPathJoin(path, "speedParameter"), UnknownParameter(*param));
      else if (c.parameters[static_cast<size_t>(index)].type != AnimatorParameterType::Float)
        r.Error(JsonPathJoin(path, "speedParameter"), "parameter " + QuotedName(*param) + " is not a float parameter");
      else state.speedParameter = index;
    }
    if (const Json* tracks = r.Array(s, path, "tracks", false))
      for (size_t i = 0; i < tracks->size(); ++i)
        ParseTrack((*tracks)[i], JsonPathJoin(JsonPathJoin(path, "tracks"), i), state);
    if (const Json* events = r.Array(s, path, "events", false))
      for (size_t i = 0; i < events->size(); ++i)
        ParseEvent((*events)[i], JsonPathJoin(JsonPathJoin(path, "events"), i), state);
    // Events may be listed in any order. The stable sort keeps file order for equal times: A at
    // 0.5, B at 0.2 and C at 0.5 become B, A, C.
    std::stable_sort(state.events.begin(), state.events.end(),
                     [](const AnimationEventDef& a, const AnimationEventDef& b) { return a.time < b.time; });
  }

  // An unknown property or missing keys drop the track. Other problems are only recorded, and the
  // track is still added, because the load fails anyway.
  void ParseTrack(const Json& t, const std::string& path, AnimatorState& state) {
    if (!r.Object(t, path, "a track")) return;
    r.OnlyFields(t, path, {"path", "property", "channel", "keys"});
    AnimationTrack track;
    if (auto p = r.String(t, path, "path", false)) track.path = *p;
    auto property = r.String(t, path, "property", true);
    if (!property) return;
    if (*property == "localPosition") track.property = AnimatedProperty::LocalPosition;
    else if (*property == "localRotation") track.property = AnimatedProperty::LocalRotation;
    else if (*property == "localScale") track.property = AnimatedProperty::LocalScale;
    else if (*property == "channel") track.property = AnimatedProperty::Channel;
    else {
      r.Error(JsonPathJoin(path, "property"),
              "unknown property " + QuotedName(*property) + " (expected localPosition, localRotation, localScale or channel)");
      return;
    }
    bool isChannel = track.property == AnimatedProperty::Channel;
    // Required only for channel tracks. For other properties it is still read, so that the next
    // line can refuse it.
    auto channel = r.String(t, path, "channel", isChannel);
    if (channel && !isChannel) r.Error(JsonPathJoin(path, "channel"), "only channel tracks name a channel");
    if (channel && isChannel) {
      if (channel->empty()) r.Error(JsonPathJoin(path, "channel"), "expected a channel name");
      track.channel = *channel;
    }
    const Json* keys = r.Array(t, path, "keys", true);
    if (!keys) return;
    if (keys->empty()) r.Error(JsonPathJoin(path, "keys"), "expected at least one key");
    for (size_t i = 0; i < keys->size(); ++i) {
      AnimationKey key;
      std::string kpath = JsonPathJoin(JsonPathJoin(path, "keys"), i);
      if (!ReadKey((*keys)[i], kpath, isChannel, key)) continue;
      // Compares with the last accepted key, as rejected ones are not stored. Equal times are
      // allowed; only going back is an error, for example 0.5 followed by 0.4. Unlike events, keys
      // are not sorted here.
      if (!track.keys.empty() && key.time < track.keys.back().time)
        r.Error(kpath, "keys must be in time order");
      track.keys.push_back(key);
    }
    state.tracks.push_back(std::move(track));
  }

  // {"time": t, "value": v} or [t, v]; v is [x, y, z] or, for channels, a number.
  bool ReadKey(const Json& k, const std::string& path, bool isChannel, AnimationKey& key) {
    // Both ways of writing a key are reduced to a time and a value pointer, each with its own
    // path, so the checks below are shared. For the third key the time is reported at
    // "/keys/2/time" in the object form and at "/keys/2/0" in the pair form.
    const Json* time = nullptr;
    const Json* value = nullptr;
    std::string timePath = path, valuePath = path;
    if (k.is_object()) {
      r.OnlyFields(k, path, {"time", "value"});
      if (auto it = k.find("time"); it != k.end()) time = &*it;
      if (auto it = k.find("value"); it != k.end()) value = &*it;
      timePath = JsonPathJoin(path, "time");
      valuePath = JsonPathJoin(path, "value");
    } else if (k.is_array() && k.size() == 2) {
      time = &k[0];
      value = &k[1];
      timePath = JsonPathJoin(path, 0);
      valuePath = JsonPathJoin(path, 1);
    }
    // Catches a key of another shape, an array that doesn't have two elements, and an object
    // missing either field.
    if (!time || !value) {
      r.Error(path, "expected a key: {\"time\": t, \"value\": v} or [t, v]");
      return false;
    }
    // Only ever goes from true to false. Time and value are both checked before returning, so a
    // key wrong in both gets two errors.
    bool ok = true;
    if (!time->is_number() || time->get<double>() < 0 || time->get<double>() > 1) {
      r.Error(timePath, "expected a normalised time from 0 to 1");
      ok = false;
    } else {
      key.time = time->get<float>();
    }
    // A channel value is one number, kept in x; y and z stay 0.
    if (isChannel) {
      if (value->is_number() && std::isfinite(value->get<double>())) key.value.x = value->get<float>();
      else ok = (r.Error(valuePath, "expected a number"), false);
    } else if (value->is_array() && value->size() == 3 &&
               std::all_of(value->begin(), value->end(), [](const Json& v) { return v.is_number() && std::isfinite(v.get<double>()); })) {
      key.value = Vector3((*value)[0].get<float>(), (*value)[1].get<float>(), (*value)[2].get<float>());
    } else {
      ok = (r.Error(valuePath, "expected [x, y, z] numbers"), false);
    }
    return ok;
  }

  // Checks the event against the registered operations at load time, so the components' operations
  // must be registered before a controller that names them is parsed.
  void ParseEvent(const Json& e, const std::string& path, AnimatorState& state) {
    if (!r.Object(e, path, "an event")) return;
    r.OnlyFields(e, path, {"time", "operation", "argument"});
    AnimationEventDef ev;
    auto time = r.Ranged(e, path, "time", true, 0, 1, "a normalised time from 0 to 1");
    auto op = r.String(e, path, "operation", true);
    if (!time || !op) return;
    ev.time = *time;
    ev.operation = *op;
    std::string argPath = JsonPathJoin(path, "argument");
    if (auto a = e.find("argument"); a != e.end()) {
      // The integer test comes first because the JSON library keeps 3 and 3.0 apart: 3 becomes an
      // int and 3.0 a float. FitArgument reconciles them with what the operation takes.
      if (a->is_number_integer()) ev.argument = a->get<int>();
      else if (a->is_number_float() && std::isfinite(a->get<double>())) ev.argument = a->get<float>();
      else if (a->is_string()) ev.argument = a->get<std::string>();
      else {
        r.Error(argPath, "expected an integer, a number or a string");
        return;
      }
    }
    // One operation name can have several argument types; an empty list is taken to mean that
    // nobody registered the name.
    auto types = Operations::ArgumentTypes(ev.operation);
    if (types.empty()) {
      r.Error(JsonPathJoin(path, "operation"),
              "unknown operation " + QuotedName(ev.operation) + " (no component registers it for animation events)");
      return;
    }
    // May also rewrite ev.argument to the type the operation takes, so the stored event needs no
    // conversion later.
    if (!FitArgument(types, ev.argument)) {
      std::string takes;
      for (auto t : types) takes += (takes.empty() ? "" : " or ") + ArgumentTypeName(t);
      // Points at the argument when one is written, and otherwise at the event, since the problem
      // is then that the argument is absent.
      r.Error(e.contains("argument") ? argPath : path,
              QuotedName(ev.operation) + " takes " + takes + " argument, found " +
                  ArgumentTypeName(OperationArg(ev.argument).type()) + " argument");
      return;
    }
    state.events.push_back(std::move(ev));
  }

  // Makes the argument one of the types the operation takes: exact first, then an int for a float parameter or
  // a whole number for an int one.
  static bool FitArgument(const std::vector<std::type_index>& types, FixedArgument& arg) {
    auto takes = [&](std::type_index t) { return std::find(types.begin(), types.end(), t) != types.end(); };
    // An exact match wins, so an operation registered for both int and float gets the int 3
    // unchanged.
    if (takes(OperationArg(arg).type())) return true;
    if (std::holds_alternative<int>(arg) && takes(typeid(float))) {
      arg = static_cast<float>(std::get<int>(arg));
      return true;
    }
    if (std::holds_alternative<float>(arg) && takes(typeid(int))) {
      float f = std::get<float>(arg);
      // For an int operation 3.0 becomes 3 and 2.5 is refused. The 2e9 limit is below the largest
      // int, 2147483647, so the cast stays in range.
      if (f == std::floor(f) && std::fabs(f) < 2e9f) {
        arg = static_cast<int>(f);
        return true;
      }
    }
    return false;
  }

  // Collects all problems of one transition and stores it only if there were none. The layer's
  // states must be complete, since both ends are saved as indices into them.
  void ParseTransition(const Json& t, const std::string& path, AnimatorLayer& layer) {
    if (!r.Object(t, path, "a transition")) return;
    r.OnlyFields(t, path, {"from", "to", "conditions", "exitTime", "duration", "offset", "canTransitionToSelf"});
    AnimatorTransition tr;
    // Errors from this point on belong to this transition; the later comparisons with `before`
    // tell whether it is valid.
    size_t before = r.errorCount();
    auto from = r.String(t, path, "from", true);
    auto to = r.String(t, path, "to", true);
    // For "*" the source stays at -1, the mark for any state. An unknown name also gives -1, but
    // its error keeps the transition from being stored.
    if (from && *from != "*") {
      tr.from = FindState(layer, *from);
      if (tr.from < 0) r.Error(JsonPathJoin(path, "from"), UnknownState(layer, *from) + " or \"*\" for any state");
    }
    if (to) {
      tr.to = FindState(layer, *to);
      if (tr.to < 0) r.Error(JsonPathJoin(path, "to"), UnknownState(layer, *to));
    }
    // Writing the field is what turns the exit time on. Values above 1 are valid because state
    // time keeps growing: 2.5 is halfway through the third pass of a looping state.
    if (auto exit = r.Ranged(t, path, "exitTime", false, 0, HUGE_NUMBER, "a normalised exit time of 0 or more")) {
      tr.hasExitTime = true;
      tr.exitTime = *exit;
    }
    if (auto d = r.Ranged(t, path, "duration", false, 0, HUGE_NUMBER, "a duration in seconds of 0 or more")) tr.duration = *d;
    if (auto o = r.Ranged(t, path, "offset", false, 0, 1, "a normalised offset from 0 to 1")) tr.offset = *o;
    if (auto self = r.Bool(t, path, "canTransitionToSelf")) {
      // Refused for a named source even when the value is false, as the flag has a meaning only
      // for any-state transitions.
      if (from && *from != "*") r.Error(JsonPathJoin(path, "canTransitionToSelf"), "only any-state transitions (\"from\": \"*\") take this");
      tr.canTransitionToSelf = *self;
    }
    // An exit time is measured in one source state, which an any-state transition doesn't have.
    if (from && *from == "*" && tr.hasExitTime)
      r.Error(JsonPathJoin(path, "exitTime"), "any-state transitions start on conditions only");
    if (const Json* conditions = r.Array(t, path, "conditions", false))
      for (size_t i = 0; i < conditions->size(); ++i)
        ParseCondition((*conditions)[i], JsonPathJoin(JsonPathJoin(path, "conditions"), i), tr);
    // Without either, nothing would say when the transition starts. The error count is tested too,
    // so that a transition whose only condition was rejected doesn't also get this misleading
    // message.
    if (!tr.hasExitTime && tr.conditions.empty() && r.errorCount() == before)
      r.Error(path, "a transition needs conditions, an exit time or both");
    // Past this line `to` is a real state index, and a `from` of -1 can only mean "*".
    if (r.errorCount() != before) return;
    // Appending keeps file order within each list, and that order is the priority in which
    // transitions are tried.
    if (tr.from < 0) layer.anyStateTransitions.push_back(std::move(tr));
    else layer.states[static_cast<size_t>(tr.from)].transitions.push_back(std::move(tr));
  }

  // The mode names offered in ParseCondition's error text must agree with this table; a mode added
  // here has to be added there and to MODES.
  static bool ModeFits(AnimatorParameterType type, ConditionMode mode) {
    switch (type) {
      case AnimatorParameterType::Int:
        return mode == ConditionMode::Equals || mode == ConditionMode::NotEqual || mode == ConditionMode::Greater ||
               mode == ConditionMode::Less;
      case AnimatorParameterType::Float: return mode == ConditionMode::Greater || mode == ConditionMode::Less;
      case AnimatorParameterType::Bool: return mode == ConditionMode::True || mode == ConditionMode::False;
      case AnimatorParameterType::Trigger: return mode == ConditionMode::Trigger;
    }
    // Reached only if `type` is outside the enum.
    return false;
  }

  // Adds one condition to `tr`, or reports why not. An early return leaves the condition out, and
  // the error it recorded makes ParseTransition drop the whole transition.
  void ParseCondition(const Json& j, const std::string& path, AnimatorTransition& tr) {
    if (!r.Object(j, path, "a condition")) return;
    r.OnlyFields(j, path, {"parameter", "mode", "value"});
    auto name = r.String(j, path, "parameter", true);
    if (!name) return;
    int index = c.FindParameter(*name);
    if (index < 0) {
      r.Error(JsonPathJoin(path, "parameter"), UnknownParameter(*name));
      return;
    }
    AnimatorCondition cond;
    cond.parameter = index;
    // The parameter's type decides which modes fit, whether a mode must be written and whether a
    // value is needed.
    AnimatorParameterType type = c.parameters[static_cast<size_t>(index)].type;
    static const std::map<std::string, ConditionMode> MODES = {
        {"equals", ConditionMode::Equals}, {"notEqual", ConditionMode::NotEqual}, {"greater", ConditionMode::Greater},
        {"less", ConditionMode::Less},     {"true", ConditionMode::True},         {"false", ConditionMode::False},
        {"trigger", ConditionMode::Trigger}};
    const char* allowed = "";
    switch (type) {
      case AnimatorParameterType::Int: allowed = "equals, notEqual, greater or less"; break;
      case AnimatorParameterType::Float: allowed = "greater or less"; break;
      case AnimatorParameterType::Bool: allowed = "true or false"; break;
      case AnimatorParameterType::Trigger: allowed = "trigger"; break;
    }
    // Numbers need an explicit mode. A bool condition without one means "is true", and a trigger
    // has just one mode.
    auto mode = r.String(j, path, "mode", type == AnimatorParameterType::Int || type == AnimatorParameterType::Float);
    // Also taken when "mode" is present but not a string. A bool or trigger then goes on with its
    // default, but the recorded error still drops the transition.
    if (!mode) {
      if (type == AnimatorParameterType::Bool) cond.mode = ConditionMode::True;
      else if (type == AnimatorParameterType::Trigger) cond.mode = ConditionMode::Trigger;
      else return;
    } else {
      auto it = MODES.find(*mode);
      // An unknown mode name and a known one of the wrong kind, such as "equals" on a float, get
      // the same message with the allowed list.
      bool fits = it != MODES.end() && ModeFits(type, it->second);
      if (!fits) {
        r.Error(JsonPathJoin(path, "mode"), "mode " + QuotedName(*mode) + " does not apply to " +
                                                AnimatorParameterTypeName(type) + " parameter " + QuotedName(*name) +
                                                " (expected " + allowed + ")");
        return;
      }
      cond.mode = it->second;
    }
    bool needsValue = type == AnimatorParameterType::Int || type == AnimatorParameterType::Float;
    auto value = j.find("value");
    if (!needsValue) {
      if (value != j.end()) r.Error(JsonPathJoin(path, "value"), "bool and trigger conditions take no value");
    } else if (value == j.end()) {
      r.Error(path, std::string("missing \"value\" (") + (type == AnimatorParameterType::Int ? "an integer" : "a number") + ")");
      return;
    } else if (type == AnimatorParameterType::Int && !value->is_number_integer()) {
      r.Error(JsonPathJoin(path, "value"), "expected an integer");
      return;
    } else if (!value->is_number() || !std::isfinite(value->get<double>())) {
      r.Error(JsonPathJoin(path, "value"), "expected a number");
      return;
    } else {
      // The threshold is a float for both kinds; an int condition got here only with a JSON
      // integer, so 3 is stored as 3.0.
      cond.threshold = value->get<float>();
    }
    tr.conditions.push_back(cond);
  }

  Reader& r;
  AnimatorController& c;
};

// A static inside a function is set up on first use, so the default root is ready even for a
// caller that runs during static initialisation. The reference is writable, which SetContentRoot
// uses.
std::string& RootStorage() {
  static std::string root = Content::DefaultRoot();
  return root;
}

// Keyed by the resolved path and holding only controllers that parsed without errors.
std::map<std::string, std::shared_ptr<const AnimatorController>>& Cache() {
  static std::map<std::string, std::shared_ptr<const AnimatorController>> cache;
  return cache;
}

}  // namespace

// The message is built from `errors` before the member takes it over: a base class is initialised
// before the members. Moving it earlier would leave the text empty. The final newline is removed
// so that the message ends cleanly in a log.
AnimatorControllerError::AnimatorControllerError(ContentErrorList errors)
    : std::runtime_error([&] {
        std::string text = errors.ToString();
        if (!text.empty() && text.back() == '\n') text.pop_back();
        return text;
      }()),
      m_errors(std::move(errors)) {}

// Judges success by growth of the list, so errors already in it from other values don't make this
// graph fail. On false, `out` may be partly filled and should be dropped.
bool ReadAnimatorGraph(const Json& graph, AnimatorController& out, ContentErrorList& errors, const std::string& file,
                       const std::string& path) {
  size_t before = errors.size();
  Reader reader(errors, file, path);
  ControllerParser(reader, out).Parse(graph);
  return errors.size() == before;
}

// Controllers are content: the same size and nesting limits as every content file.
constexpr JsonLimits CONTROLLER_LIMITS{AssetDatabase::kMaxFileBytes, 256};

// Reads a whole controller file. Text that isn't valid JSON throws at once with a single error;
// past that point problems are collected and thrown together at the end. `file` is used only as
// the label in messages.
std::shared_ptr<const AnimatorController> ParseAnimatorController(std::string_view json, const std::string& file) {
  ContentErrorList errors;
  Reader r(errors, file);
  JsonParseFailure failure;
  std::optional<Json> parsed = ParseJson(json, CONTROLLER_LIMITS, failure);
  if (!parsed) {
    r.Error("", failure.message);
    throw AnimatorControllerError(std::move(errors));
  }
  Json root = std::move(*parsed);
  auto controller = std::make_shared<AnimatorController>();
  if (r.Object(root, "", "a content object {\"format\", \"id\", \"type\", \"controller\"}")) {
    r.OnlyFields(root, "", {"format", "id", "type", "controller"});
    // A wrong or newer format is reported, but reading goes on, so errors in the other fields
    // appear in the same exception.
    auto format = root.find("format");
    if (format == root.end()) r.Error("", "missing \"format\" (this game reads format " + std::to_string(ANIMATOR_CONTROLLER_FORMAT) + ")");
    else if (!format->is_number_integer() || format->get<long long>() < 1) r.Error("/format", "expected a format number");
    else if (format->get<long long>() > ANIMATOR_CONTROLLER_FORMAT)
      r.Error("/format", "format " + std::to_string(format->get<long long>()) + " is newer than this game reads (" +
                             std::to_string(ANIMATOR_CONTROLLER_FORMAT) + ")");
    // The result is dropped on purpose: the id is optional here, and only its being a string is
    // checked.
    r.String(root, "", "id", false);
    auto type = r.String(root, "", "type", true);
    if (type && *type != "AnimatorController") r.Error("/type", "expected \"AnimatorController\", found " + QuotedName(*type));
    // The base path "/controller" makes pointers inside the graph count from the top of the file.
    if (auto graph = root.find("controller"); graph == root.end()) r.Error("", "missing \"controller\" (parameters and layers)");
    else ReadAnimatorGraph(*graph, *controller, errors, file, "/controller");
  }
  if (!errors.empty()) throw AnimatorControllerError(std::move(errors));
  return controller;
}

namespace {

// "animators/x.json" below the content root, or an absolute path as it is.
std::string ContentRelative(std::string_view idOrPath) {
  // Brings the accepted spellings to one form: "@animators/x", "animators/x" and
  // "animators/x.json" all give "animators/x.json".
  std::string p(idOrPath);
  if (!p.empty() && p.front() == '@') p.erase(0, 1);
  // The size test must come first: for a shorter string, size() - 5 would wrap around and compare
  // would throw.
  if (p.size() < 5 || p.compare(p.size() - 5, 5, ".json") != 0) p += ".json";
  return p;
}

}  // namespace

// An absolute path bypasses the content root. Otherwise the root is put in front: with root
// "data", "@animators/x" gives "data/animators/x.json".
std::string AnimatorControllerLibrary::ResolvePath(std::string_view idOrPath) {
  std::string p = ContentRelative(idOrPath);
  if (!p.empty() && p.front() == '/') return p;
  return RootStorage() + "/" + p;
}

// Looks in the current asset database, then in the cache, then on disk. An unreadable or faulty
// file throws AnimatorControllerError, so a normal return from the file path is never null.
std::shared_ptr<const AnimatorController> AnimatorControllerLibrary::Load(std::string_view idOrPath) {
  if (auto db = AssetDatabase::Current()) {
    // Database lookups use the bare id, so "@animators/x.json" is looked up as "animators/x".
    std::string id(idOrPath.starts_with('@') ? idOrPath.substr(1) : idOrPath);
    if (id.ends_with(".json")) id.resize(id.size() - 5);
    // No match is not an error: the file lookup below gets its turn.
    if (auto found = db->Get<AnimatorController>(id)) return found;
  }
  std::string path = ResolvePath(idOrPath);
  std::string label = ContentRelative(idOrPath);  // messages name files as content refers to them
  auto& cache = Cache();
  // A cached controller is returned without looking at the file again, so an edit on disk is seen
  // only after Clear.
  if (auto it = cache.find(path); it != cache.end()) return it->second;
  FileTextResult read = ReadFileText(path, CONTROLLER_LIMITS.maxBytes);
  if (!read.text) {
    ContentErrorList errors;
    errors.Add(label, "", "cannot read the animator controller file (looked for " + path + "): it " + read.message);
    throw AnimatorControllerError(std::move(errors));
  }
  auto controller = ParseAnimatorController(*read.text, label);
  // Reached only when parsing didn't throw. A faulty file is therefore never cached, and the next
  // Load reads it again.
  cache[path] = controller;
  return controller;
}

// Strips trailing slashes because ResolvePath adds its own: "/data//" becomes "/data", while a
// lone "/" is kept. Cached entries remain, but their keys contain the old root, so relative ids
// resolve to new keys.
void AnimatorControllerLibrary::SetContentRoot(std::string root) {
  while (root.size() > 1 && root.back() == '/') root.pop_back();
  RootStorage() = std::move(root);
}

// Refers to the live setting, so a later SetContentRoot changes what a kept reference shows.
const std::string& AnimatorControllerLibrary::ContentRoot() { return RootStorage(); }

// Drops only the cache's share of each controller; anyone still holding a pointer keeps a valid
// one, and the next file-based Load builds a new object.
void AnimatorControllerLibrary::Clear() { Cache().clear(); }

}  // namespace engine
