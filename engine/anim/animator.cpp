/*
 * Runs the state machine and writes its results to transforms and channels. Rebind sizes the
 * parameter, layer and binding arrays from the controller, and the other methods index them with
 * the controller's own indices. Advance takes the layers in turn: AdvanceLayer picks transitions
 * and cuts the step at exit times and fade ends, MoveTo moves a time and fires the events it
 * passes, and ApplyPose then samples the tracks. Event handlers run in the middle of this and may
 * change the animator, so m_epoch, the layer's generation and the Outcome values tell the callers
 * whether to go on.
 */
#include "engine/anim/animator.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/anim/animation_system.h"
#include "engine/core/errors.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"

namespace engine {
namespace {

constexpr int MAX_HOPS = 16;         // transitions and exit-time cuts one layer may take in one advance
constexpr double TIME_EPSILON = 1e-9;  // normalised time slack: exit points land exactly, sums may not
constexpr float MAX_RATE = 1e6f;       // speeds and rates above this are held here (finite times only)

std::string Quoted(std::string_view s) { return "\"" + std::string(s) + "\""; }

double SampleTime(const AnimatorState& s, double t) {
  if (!s.loop) return t < 1.0 ? t : 1.0;
  return t - std::floor(t);
}

bool SameTarget(const AnimationTrack& a, const AnimationTrack& b) {
  return a.property == b.property && a.path == b.path && a.channel == b.channel;
}

}  // namespace

bool AnimatorStateInfo::IsName(std::string_view stateName) const {
  // An info taken without a controller has an empty name and matches nothing, not even an empty
  // string.
  if (name.empty()) return false;
  if (stateName == name) return true;
  // The length test comes first: it keeps the index below in range and prevents prefix and suffix
  // from overlapping. For "Base Layer.Draw" it is 10 + 1 + 4 = 15.
  return stateName.size() == layerName.size() + 1 + name.size() && stateName.starts_with(layerName) &&
         stateName[layerName.size()] == '.' && stateName.ends_with(name);
}

Animator::~Animator() = default;

// ---- set-up ----

void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
  m_controller = std::move(controller);
  Rebind();
}

void Animator::Rebind() {
  // Layer generations restart at 0 here, so they cannot tell a running advance that its layers
  // were replaced; the epoch can.
  ++m_epoch;
  m_ints.clear();
  m_floats.clear();
  m_bools.clear();
  m_layers.clear();
  // Bindings hold indices into m_channels, so both must be cleared together.
  m_bindings.clear();
  m_channels.clear();
  if (!m_controller) return;
  // Each parameter gets a slot in all three arrays whatever its type, so one controller index fits
  // any of them.
  for (const AnimatorParameter& p : m_controller->parameters) {
    m_ints.push_back(p.defaultInt);
    m_floats.push_back(p.defaultFloat);
    m_bools.push_back(p.defaultBool ? 1 : 0);
  }
  const auto& layers = m_controller->layers;
  m_layers.resize(layers.size());
  m_bindings.resize(layers.size());
  for (size_t l = 0; l < layers.size(); ++l) {
    StartState(static_cast<int>(l), m_layers[l].current, layers[l].defaultState, 0.0);
    for (const AnimatorState& s : layers[l].states) m_bindings[l].emplace_back(s.tracks.size());
  }
}

void Animator::OnEnable() {
  AnimationSystem::Of(world()).Register(*this);
  // The first enable keeps what was set before it, such as parameters or a Play.
  if (m_hasRun && !keepStateOnDisable) Rebind();
  m_hasRun = true;
}

void Animator::OnDisable() {
  if (auto* system = world().GetSystem<AnimationSystem>()) system->Unregister(*this);
}

const AnimatorState& Animator::StateOf(int layer, int state) const {
  return m_controller->layers[static_cast<size_t>(layer)].states[static_cast<size_t>(state)];
}

// Places p at a time in a state and points its cursor at the first event still to fire. It touches
// nothing but p; the caller deals with inTransition and generation.
void Animator::StartState(int layer, Playing& p, int state, double normalizedTime) const {
  const AnimatorState& s = StateOf(layer, state);
  p.state = state;
  p.time = normalizedTime;
  p.cursor.loop = s.loop ? static_cast<int64_t>(std::floor(normalizedTime)) : 0;
  double within = normalizedTime - static_cast<double>(p.cursor.loop);
  // Earlier events count as passed, while one exactly at the start time still fires. Starting a
  // looping state at 1.25 gives loop 1 and within 0.25: an event at 0.1 is skipped, one at 0.25 is
  // next.
  p.cursor.index = 0;
  while (p.cursor.index < s.events.size() && s.events[p.cursor.index].time < within - TIME_EPSILON) ++p.cursor.index;
}

// ---- parameters ----

int Animator::Parameter(std::string_view name, AnimatorParameterType type, bool triggerToo, const char* op) const {
  // Each failure logs and yields -1, which the setters and getters test before indexing. A result
  // of 0 or more is valid in m_ints, m_floats and m_bools alike.
  if (!m_controller) {
    Log::Warning("Animator on " + Quoted(gameObject().name()) + " has no controller (" + op + " " + Quoted(name) + ")");
    return -1;
  }
  int index = m_controller->FindParameter(name);
  if (index < 0) {
    Log::Warning("Animator on " + Quoted(gameObject().name()) + ": parameter " + Quoted(name) + " does not exist");
    return -1;
  }
  AnimatorParameterType actual = m_controller->parameters[static_cast<size_t>(index)].type;
  if (actual != type && !(triggerToo && actual == AnimatorParameterType::Trigger)) {
    Log::Warning("Animator on " + Quoted(gameObject().name()) + ": parameter " + Quoted(name) + " is " +
                 AnimatorParameterTypeName(actual) + ", not " + AnimatorParameterTypeName(type) + " (" + op + ")");
    return -1;
  }
  return index;
}

void Animator::SetInteger(std::string_view name, int value) {
  if (int i = Parameter(name, AnimatorParameterType::Int, false, "SetInteger"); i >= 0) m_ints[static_cast<size_t>(i)] = value;
}

int Animator::GetInteger(std::string_view name) const {
  int i = Parameter(name, AnimatorParameterType::Int, false, "GetInteger");
  return i >= 0 ? m_ints[static_cast<size_t>(i)] : 0;
}

void Animator::SetFloat(std::string_view name, float value) {
  if (int i = Parameter(name, AnimatorParameterType::Float, false, "SetFloat"); i >= 0) m_floats[static_cast<size_t>(i)] = value;
}

float Animator::GetFloat(std::string_view name) const {
  int i = Parameter(name, AnimatorParameterType::Float, false, "GetFloat");
  return i >= 0 ? m_floats[static_cast<size_t>(i)] : 0.0f;
}

void Animator::SetBool(std::string_view name, bool value) {
  if (int i = Parameter(name, AnimatorParameterType::Bool, false, "SetBool"); i >= 0) m_bools[static_cast<size_t>(i)] = value;
}

bool Animator::GetBool(std::string_view name) const {
  int i = Parameter(name, AnimatorParameterType::Bool, true, "GetBool");  // a trigger reads as whether it is set
  return i >= 0 && m_bools[static_cast<size_t>(i)];
}

void Animator::SetTrigger(std::string_view name) {
  if (int i = Parameter(name, AnimatorParameterType::Trigger, false, "SetTrigger"); i >= 0) m_bools[static_cast<size_t>(i)] = 1;
}

void Animator::ResetTrigger(std::string_view name) {
  if (int i = Parameter(name, AnimatorParameterType::Trigger, false, "ResetTrigger"); i >= 0) m_bools[static_cast<size_t>(i)] = 0;
}

// ---- states ----

void Animator::Play(std::string_view stateName, int layer, float normalizedTime) {
  if (!m_controller) {
    Log::Warning("Animator on " + Quoted(gameObject().name()) + " has no controller (Play " + Quoted(stateName) + ")");
    return;
  }
  int state = -1;
  // When no layer has the state, layer stays negative and the warning leaves the layer number out.
  if (layer < 0) {
    for (int l = 0; l < layerCount() && state < 0; ++l)
      if ((state = m_controller->FindState(l, stateName)) >= 0) layer = l;
  } else if (layer < layerCount()) {
    state = m_controller->FindState(layer, stateName);
  }
  if (state < 0) {
    Log::Warning("Animator on " + Quoted(gameObject().name()) + ": state " + Quoted(stateName) +
                 " could not be found" + (layer >= 0 ? " in layer " + std::to_string(layer) : std::string()));
    return;
  }
  LayerRun& run = m_layers[static_cast<size_t>(layer)];
  // Drops a running cross-fade; run.next is not read again until BeginTransition refills it.
  run.inTransition = false;
  // Must change on each jump: MoveTo compares it after an event and gives up the old state's
  // remaining events.
  ++run.generation;
  // Negative and NaN times fail the comparison and start at 0.
  StartState(layer, run.current, state, normalizedTime > 0.0f ? normalizedTime : 0.0);
  ApplyPose();
}

int Animator::layerCount() const { return m_controller ? static_cast<int>(m_controller->layers.size()) : 0; }

int Animator::GetLayerIndex(std::string_view layerName) const {
  return m_controller ? m_controller->FindLayer(layerName) : -1;
}

std::string_view Animator::GetLayerName(int layer) const {
  if (layer < 0 || layer >= layerCount()) return {};
  return m_controller->layers[static_cast<size_t>(layer)].name;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
  AnimatorStateInfo info;
  if (!m_controller) return info;
  if (layer < 0 || layer >= layerCount())
    throw ArgumentOutOfRangeException("Animator on " + Quoted(gameObject().name()) + " has no layer " + std::to_string(layer));
  // During a cross-fade this is still the outgoing state; the destination shows up once the fade
  // has ended.
  const LayerRun& run = m_layers[static_cast<size_t>(layer)];
  const AnimatorState& s = StateOf(layer, run.current.state);
  info.name = s.name;
  info.layerName = m_controller->layers[static_cast<size_t>(layer)].name;
  info.normalizedTime = static_cast<float>(run.current.time);
  info.length = s.length;
  info.speed = s.speed;
  info.loop = s.loop;
  return info;
}

bool Animator::IsInTransition(int layer) const {
  return layer >= 0 && layer < static_cast<int>(m_layers.size()) && m_layers[static_cast<size_t>(layer)].inTransition;
}

// ---- transitions ----

bool Animator::ConditionsHold(const AnimatorTransition& t) const {
  // An empty condition list holds, so such a transition depends on its exit time alone, if it has
  // one.
  for (const AnimatorCondition& c : t.conditions) {
    auto i = static_cast<size_t>(c.parameter);
    bool ok = false;
    switch (c.mode) {
      // The threshold loses its fraction for ints: 2.7 compares as 2.
      case ConditionMode::Equals: ok = m_ints[i] == static_cast<int>(c.threshold); break;
      case ConditionMode::NotEqual: ok = m_ints[i] != static_cast<int>(c.threshold); break;
      case ConditionMode::Greater:
        ok = m_controller->parameters[i].type == AnimatorParameterType::Int ? m_ints[i] > static_cast<int>(c.threshold)
                                                                            : m_floats[i] > c.threshold;
        break;
      case ConditionMode::Less:
        ok = m_controller->parameters[i].type == AnimatorParameterType::Int ? m_ints[i] < static_cast<int>(c.threshold)
                                                                            : m_floats[i] < c.threshold;
        break;
      case ConditionMode::True:
      case ConditionMode::Trigger: ok = m_bools[i] != 0; break;
      case ConditionMode::False: ok = m_bools[i] == 0; break;
    }
    if (!ok) return false;
  }
  return true;
}

bool Animator::ExitTimeReached(const AnimatorTransition& t, const AnimatorState& s, const Playing& p) {
  // Without an exit time the conditions alone decide.
  if (!t.hasExitTime) return true;
  // Below 1 on a looping state the exit time recurs in every pass; otherwise it is one moment.
  if (!s.loop || t.exitTime >= 1.0f) return p.time + TIME_EPSILON >= t.exitTime;
  // Only the place within the pass counts. With exit time 0.75, 2.8 gives 0.8 and is reached, 3.1
  // gives 0.1 and is not. The slack inside floor makes a time a hair below 3 count as the start of
  // the next pass.
  return p.time - std::floor(p.time + TIME_EPSILON) + TIME_EPSILON >= t.exitTime;
}

const AnimatorTransition* Animator::FindTransition(int layer) const {
  const LayerRun& run = m_layers[static_cast<size_t>(layer)];
  // The first match wins, so list order is priority. Exit times are not looked at for any-state
  // transitions, and one leading to the current state is skipped unless it allows that, or it
  // would restart the state again and again while its conditions hold.
  for (const AnimatorTransition& t : m_controller->layers[static_cast<size_t>(layer)].anyStateTransitions)
    if ((t.to != run.current.state || t.canTransitionToSelf) && ConditionsHold(t)) return &t;
  const AnimatorState& s = StateOf(layer, run.current.state);
  for (const AnimatorTransition& t : s.transitions)
    if (ExitTimeReached(t, s, run.current) && ConditionsHold(t)) return &t;
  return nullptr;
}

double Animator::NextExitPoint(int layer) const {
  const LayerRun& run = m_layers[static_cast<size_t>(layer)];
  const AnimatorState& s = StateOf(layer, run.current.state);
  double best = std::numeric_limits<double>::infinity();
  for (const AnimatorTransition& t : s.transitions) {
    // Transitions without an exit time need no stop: AdvanceLayer has just tried them through
    // FindTransition.
    if (!t.hasExitTime || !ConditionsHold(t)) continue;
    double point = t.exitTime;
    if (s.loop && t.exitTime < 1.0f) {
      // The exit time in the current pass, or in the next one if already behind. With exit time
      // 0.25 at time 2.5, 2.25 has passed, so the result is 3.25.
      point = std::floor(run.current.time) + t.exitTime;
      if (point <= run.current.time + TIME_EPSILON) point += 1.0;
    }
    // Points at or behind the current time are left out, since they would cut the step to nothing
    // and use up hops.
    if (point > run.current.time + TIME_EPSILON && point < best) best = point;
  }
  return best;
}

void Animator::BeginTransition(int layer, const AnimatorTransition& t) {
  // Only the triggers tested by this transition are cleared; others stay set for later.
  for (const AnimatorCondition& c : t.conditions)
    if (c.mode == ConditionMode::Trigger) m_bools[static_cast<size_t>(c.parameter)] = 0;  // consumed
  LayerRun& run = m_layers[static_cast<size_t>(layer)];
  // Without a duration the destination replaces the current state at once and there is no fade,
  // which also keeps a zero divisor out of the blend weight in ApplyPose.
  if (t.duration <= 0.0f) {
    run.inTransition = false;
    StartState(layer, run.current, t.to, t.offset);
    return;
  }
  StartState(layer, run.next, t.to, t.offset);
  run.inTransition = true;
  run.transitionElapsed = 0.0f;
  run.transitionDuration = t.duration;
}

void Animator::SetSpeed(float speed) {
  // NaN needs its own test because it compares false with everything and would slip past the lower
  // bound.
  if (std::isnan(speed) || speed < 0.0f) speed = 0.0f;
  m_speed = std::min(speed, MAX_RATE);
}

double Animator::Rate(const AnimatorState& s) const {
  double multiplier = s.speedParameter >= 0 ? m_floats[static_cast<size_t>(s.speedParameter)] : 1.0;
  // Speed 1, state speed 2 and length 4 give 0.5 passes per second. A zero length gives infinity,
  // which the cap below turns into MAX_RATE.
  double rate = static_cast<double>(m_speed) * s.speed * multiplier / s.length;
  if (!(rate > 0.0)) return 0.0;  // NaN too
  return std::min(rate, static_cast<double>(MAX_RATE));
}

// ---- advancing ----

void Animator::Advance(float deltaTime) {
  if (!m_controller || !IsActiveAndEnabled()) return;
  // MoveTo and Fire hold references into the controller's states while handlers run, so it must
  // outlive this call.
  auto keepAlive = m_controller;  // an event may replace the controller
  uint64_t epoch = m_epoch;
  // Negative and NaN steps become 0, which moves no time but still lets ready transitions start.
  double seconds = deltaTime > 0.0f ? deltaTime : 0.0f;
  for (int layer = 0; layer < static_cast<int>(m_layers.size()); ++layer) {
    Outcome o = AdvanceLayer(layer, seconds);
    // Tested before anything else, because reading m_epoch would touch a destroyed object.
    if (o == Outcome::Dead) return;  // `this` is gone
    if (o == Outcome::Stop || epoch != m_epoch) return;
  }
  // Written once, after all layers have moved; a stopped advance skips it.
  ApplyPose();
}

Animator::Outcome Animator::AdvanceLayer(int layer, double seconds) {
  double remaining = seconds;
  uint64_t generation = m_layers[static_cast<size_t>(layer)].generation;
  // Each round either starts a transition or moves to the nearest stop: end of step, exit point or
  // end of fade. The limit ends cycles of instant transitions that would otherwise spin forever;
  // time left over is then dropped.
  for (int hop = 0; hop < MAX_HOPS; ++hop) {
    LayerRun& run = m_layers[static_cast<size_t>(layer)];
    // A running fade is not interrupted by other transitions, only by Play or Rebind.
    if (!run.inTransition) {
      if (const AnimatorTransition* t = FindTransition(layer)) {
        BeginTransition(layer, *t);
        continue;
      }
    }
    // Checked after the transitions, so an exit time reached exactly at the end of the step still
    // starts its transition in this advance.
    if (remaining <= 0.0) break;
    const AnimatorState& cur = StateOf(layer, run.current.state);
    double rate = Rate(cur);
    double step = remaining;
    double target = run.current.time + step * rate;
    bool cut = false;
    if (run.inTransition) {
      // Fades run in plain seconds, so they finish even when the playback rate is 0.
      double left = run.transitionDuration - run.transitionElapsed;
      if (left <= step) {
        step = left;
        target = run.current.time + step * rate;
        cut = true;
      }
    } else if (rate > 0.0) {
      double exitPoint = NextExitPoint(layer);
      if (exitPoint <= target) {
        // At time 0.9 with rate 0.5 and exit point 1.0, a step of 0.5 s is cut to 0.2 s and 0.3 s
        // remain for the following rounds.
        step = (exitPoint - run.current.time) / rate;
        target = exitPoint;  // exactly, so events at the exit time fire and the transition sees it reached
        cut = true;
      }
    }
    bool transitioning = run.inTransition;
    // Worked out before any event fires, since a handler may change a speed parameter; both states
    // then move by the same step.
    double nextTarget = transitioning ? run.next.time + step * Rate(StateOf(layer, run.next.state)) : 0.0;
    Outcome o = MoveTo(layer, false, target);
    if (o == Outcome::Ok && transitioning) o = MoveTo(layer, true, nextTarget);
    // Play has already placed the layer, so its remaining time is dropped and the other layers go
    // on.
    if (o == Outcome::Interrupted) return Outcome::Ok;
    if (o != Outcome::Ok) return o;
    if (m_layers[static_cast<size_t>(layer)].generation != generation) return Outcome::Ok;
    // Fetched again because handlers have run since the first lookup.
    LayerRun& after = m_layers[static_cast<size_t>(layer)];
    if (transitioning) {
      after.transitionElapsed += static_cast<float>(step);
      // cut ends the fade even if the float sum falls just short of the duration.
      if (cut || after.transitionElapsed >= after.transitionDuration) {
        // The event cursor is copied along, so events the destination fired during the fade do not
        // repeat.
        after.current = after.next;
        after.inTransition = false;
      }
    }
    remaining -= step;
    // Rounding in the exit step can leave a tiny negative rest.
    if (remaining < 0.0 || (!cut && remaining <= 1e-12)) remaining = 0.0;
  }
  return Outcome::Ok;
}

// Sets the time of the current or next state and fires the events up to it. Moving a looping state
// from 0.4 to 2.6 with one event at 0.5 fires it at 0.5, 1.5 and 2.5.
Animator::Outcome Animator::MoveTo(int layer, bool next, double newTime) {
  uint64_t generation = m_layers[static_cast<size_t>(layer)].generation;
  Playing& p = next ? m_layers[static_cast<size_t>(layer)].next : m_layers[static_cast<size_t>(layer)].current;
  const AnimatorState& s = StateOf(layer, p.state);
  // Set before the events, so handlers that query the animator see the new time.
  p.time = newTime;
  for (;;) {
    Playing& q = next ? m_layers[static_cast<size_t>(layer)].next : m_layers[static_cast<size_t>(layer)].current;
    if (q.cursor.index >= s.events.size()) {
      // The pass is used up. The cursor wraps only when the next pass's first event is due;
      // otherwise it waits at the end for a later call.
      if (!s.loop || s.events.empty() || static_cast<double>(q.cursor.loop + 1) + s.events.front().time > newTime + TIME_EPSILON)
        break;
      ++q.cursor.loop;
      q.cursor.index = 0;
      continue;
    }
    const AnimationEventDef& ev = s.events[q.cursor.index];
    if (static_cast<double>(q.cursor.loop) + ev.time > newTime + TIME_EPSILON) break;
    // Moved on before the call, so a handler that advances this animator again does not fire the
    // same event twice.
    ++q.cursor.index;
    uint64_t epoch = m_epoch;
    Outcome o = Fire(layer, s, ev);
    // Must precede the member reads below, which are invalid when the outcome is Dead.
    if (o != Outcome::Ok) return o;
    // The epoch test must come before m_layers is indexed again, as a Rebind may have left fewer
    // layers.
    if (epoch != m_epoch || !IsActiveAndEnabled()) return Outcome::Stop;
    if (m_layers[static_cast<size_t>(layer)].generation != generation) return Outcome::Interrupted;
  }
  return Outcome::Ok;
}

Animator::Outcome Animator::Fire(int /*layer*/, const AnimatorState& s, const AnimationEventDef& ev) {
  // The id and name are copied first, because the operation may destroy this animator or its
  // object.
  ObjectId self = Id();
  GameObject& go = gameObject();
  std::string objectName = go.name();
  int receivers = 0;
  GuardedCall("animation event", [&] { receivers = Operations::Dispatch(go, ev.operation, OperationArg(ev.argument)); });
  if (!Object::IsAlive(self)) return Outcome::Dead;
  if (receivers == 0)
    Log::Error("Animation event " + Quoted(ev.operation) + " of state " + Quoted(s.name) + " on " + Quoted(objectName) +
               " has no receiver");
  return Outcome::Ok;
}

// ---- pose ----

void Animator::ApplyPose() {
  if (!m_controller) return;
  // Layers are written in order, so a later layer overrides an earlier one that drives the same
  // target.
  for (int layer = 0; layer < static_cast<int>(m_layers.size()); ++layer) {
    const LayerRun& run = m_layers[static_cast<size_t>(layer)];
    const AnimatorState& cur = StateOf(layer, run.current.state);
    double curTime = SampleTime(cur, run.current.time);
    if (!run.inTransition) {
      for (size_t i = 0; i < cur.tracks.size(); ++i)
        ApplyTrack(layer, run.current.state, i, cur.tracks[i].Evaluate(static_cast<float>(curTime)), nullptr);
      continue;
    }
    const AnimatorState& nxt = StateOf(layer, run.next.state);
    float nextTime = static_cast<float>(SampleTime(nxt, run.next.time));
    // 0.1 s into a 0.4 s fade gives 0.25, so a position going from 0 to 8 is written as 2.
    float w = Mathf::Clamp01(run.transitionElapsed / run.transitionDuration);
    // Marks destination tracks already paired, so each is used at most once.
    std::vector<char> matched(nxt.tracks.size(), 0);
    for (size_t i = 0; i < cur.tracks.size(); ++i) {
      Vector3 a = cur.tracks[i].Evaluate(static_cast<float>(curTime));
      size_t j = 0;
      while (j < nxt.tracks.size() && (matched[j] || !SameTarget(cur.tracks[i], nxt.tracks[j]))) ++j;
      if (j == nxt.tracks.size()) {
        ApplyTrack(layer, run.current.state, i, a, nullptr);  // only the outgoing state drives it
        continue;
      }
      matched[j] = 1;
      Vector3 b = nxt.tracks[j].Evaluate(nextTime);
      if (cur.tracks[i].property == AnimatedProperty::LocalRotation) {
        // Blended as quaternions: mixing the angles 350 and 10 directly would pass through 180.
        Quat q = Quaternion::Slerp(Quaternion::Euler(a), Quaternion::Euler(b), w);
        ApplyTrack(layer, run.current.state, i, a, &q);
      } else {
        ApplyTrack(layer, run.current.state, i, a + (b - a) * w, nullptr);
      }
    }
    // Tracks found only in the destination apply at full value from the fade's start.
    for (size_t j = 0; j < nxt.tracks.size(); ++j)
      if (!matched[j]) ApplyTrack(layer, run.next.state, j, nxt.tracks[j].Evaluate(nextTime), nullptr);
  }
}

Transform* Animator::TrackTarget(Binding& b, const AnimationTrack& track) {
  // While the cached id resolves, the path is not searched again, even if the child has been moved
  // elsewhere.
  if (auto* t = static_cast<Transform*>(Object::Resolve(b.transform))) return t;
  Transform* t = track.path.empty() ? &transform() : transform().Find(track.path);
  b.transform = t ? t->Id() : ObjectId{};
  return t;  // a missing child is looked for again next time (it may be attached later)
}

int Animator::ChannelIndex(const std::string& path, const std::string& name) {
  // States that write the same path and name share one slot. Slots are only appended until Rebind,
  // so cached indices stay valid.
  for (size_t i = 0; i < m_channels.size(); ++i)
    if (m_channels[i].name == name && m_channels[i].path == path) return static_cast<int>(i);
  m_channels.push_back({path, name, 0.0f});
  return static_cast<int>(m_channels.size() - 1);
}

void Animator::ApplyTrack(int layer, int state, size_t track, const Vector3& value, const Quat* blended) {
  const AnimationTrack& tr = StateOf(layer, state).tracks[track];
  // These indices must match the shape that Rebind built from the same controller.
  Binding& b = m_bindings[static_cast<size_t>(layer)][static_cast<size_t>(state)][track];
  if (tr.property == AnimatedProperty::Channel) {
    if (b.channel < 0) b.channel = ChannelIndex(tr.path, tr.channel);
    m_channels[static_cast<size_t>(b.channel)].value = value.x;
    return;
  }
  Transform* t = TrackTarget(b, tr);
  if (!t) return;
  switch (tr.property) {
    case AnimatedProperty::LocalPosition: t->SetLocalPosition(value); break;
    case AnimatedProperty::LocalRotation: t->SetLocalRotation(blended ? *blended : Quaternion::Euler(value)); break;
    case AnimatedProperty::LocalScale: t->SetLocalScale(value); break;
    case AnimatedProperty::Channel: break;
  }
}

// ---- channels ----

std::optional<float> Animator::GetChannel(std::string_view name, std::string_view path) const {
  // A channel exists from its first write after a Rebind, and keeps its last value when the
  // playing state no longer drives it.
  for (const Channel& c : m_channels)
    if (c.name == name && c.path == path) return c.value;
  return std::nullopt;
}

std::optional<float> Animator::ReadChannel(const GameObject& target, std::string_view name) {
  std::string path;
  // Climbs to the root while building the path from each ancestor to the target. For Icon in Panel
  // in Hud, the paths tried are "", "Icon" and "Panel/Icon". An animator without that channel does
  // not end the search.
  for (const Transform* t = &target.transform(); t; t = t->parent()) {
    if (auto* a = t->gameObject().GetComponent<Animator>())
      if (auto v = a->GetChannel(name, path)) return v;
    path = path.empty() ? t->gameObject().name() : t->gameObject().name() + "/" + path;
  }
  return std::nullopt;
}

}  // namespace engine
