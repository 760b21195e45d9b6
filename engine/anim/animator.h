#pragma once
// Plays an AnimatorController on its object: parameters, one current state per layer, transitions, keyed
// transform and channel tracks, and animation events that call registered operations of the object's
// components (engine/core/operations.h).
//
// Advancing (by the AnimationSystem, in the animation stage of the frame): per layer, a transition whose
// conditions hold starts at once; otherwise the state advances, and a transition with an exit time starts at
// exactly that time, the rest of the frame's time going to the next state. Events fire once per pass through
// their time, in time order, also when one big step crosses several (a looping state fires them again in each
// loop). A trigger stays set until a transition that tests it starts (that transition consumes it) or until
// ResetTrigger. Playback rate: animator speed x state speed x the state's speed parameter.
//
// A disabled animator (or one on an inactive object) neither advances nor fires anything. Enabling it again
// starts over: parameters at their defaults, every layer in its default state (unless keepStateOnDisable).
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/animator_controller.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {

class Transform;
class GameObject;

struct AnimatorStateInfo {
  std::string name;           // "" when the animator has no controller
  std::string layerName;
  float normalizedTime = 0.0f;  // 0 at the start, 1 at the end of the first pass; keeps growing past 1
  float length = 0.0f;          // seconds at speed 1
  float speed = 1.0f;           // the state's own speed
  bool loop = false;
  // "Draw" or "Base Layer.Draw".
  bool IsName(std::string_view stateName) const;
};

enum class AnimatorUpdateMode { Normal, UnscaledTime };

class Animator final : public Component {
 public:
  Animator() = default;
  ~Animator() override;

  void SetController(std::shared_ptr<const AnimatorController> controller);
  const std::shared_ptr<const AnimatorController>& controller() const { return m_controller; }

  // Parameters by name. An unknown name or a parameter of another type logs a warning and changes nothing
  // (reads answer 0/false).
  void SetInteger(std::string_view name, int value);
  int GetInteger(std::string_view name) const;
  void SetFloat(std::string_view name, float value);
  float GetFloat(std::string_view name) const;
  void SetBool(std::string_view name, bool value);
  bool GetBool(std::string_view name) const;
  void SetTrigger(std::string_view name);
  void ResetTrigger(std::string_view name);

  // Jumps to the state at once (pose included); events from normalizedTime on fire as it advances.
  // layer -1: the first layer that has the state. An unknown state logs a warning.
  void Play(std::string_view stateName, int layer = 0, float normalizedTime = 0.0f);
  // ArgumentOutOfRangeException for a layer that does not exist (when there is a controller).
  AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer) const;
  bool IsInTransition(int layer) const;
  int layerCount() const;
  int GetLayerIndex(std::string_view layerName) const;  // -1 when absent
  std::string_view GetLayerName(int layer) const;

  float speed() const { return m_speed; }
  // No reverse playback: below 0 reads as 0. An infinite speed (1 / a time scale of 0) is held at a large
  // finite one, so a paused clock stays paused instead of turning times into NaN.
  void SetSpeed(float speed);
  AnimatorUpdateMode updateMode() const { return m_updateMode; }
  void SetUpdateMode(AnimatorUpdateMode mode) { m_updateMode = mode; }
  bool keepStateOnDisable = false;

  // Float channels written by channel tracks. `path` is the track's child path ("" = this object).
  std::optional<float> GetChannel(std::string_view name, std::string_view path = "") const;
  // The channel `name` that the nearest animator at or above `target` writes for `target`.
  static std::optional<float> ReadChannel(const GameObject& target, std::string_view name);

  // One step of `deltaTime` seconds before the animator's speed (the AnimationSystem calls it; tests may).
  void Advance(float deltaTime);

  void OnEnable() override;
  void OnDisable() override;

 private:
  struct EventCursor {
    int64_t loop = 0;   // pass number of the next event
    size_t index = 0;   // next event of that pass
  };
  struct Playing {
    int state = -1;
    double time = 0.0;  // normalised, grows past 1
    EventCursor cursor;
  };
  struct LayerRun {
    Playing current;
    Playing next;                 // destination while a transition runs
    bool inTransition = false;
    float transitionElapsed = 0.0f;
    float transitionDuration = 0.0f;
    uint64_t generation = 0;      // bumped by Play, so an event that calls Play stops the running advance
  };
  struct Binding {
    ObjectId transform;  // resolved target of a transform track
    int channel = -1;    // index into m_channels for a channel track
  };
  enum class Outcome { Ok, Interrupted, Stop, Dead };  // Interrupted: Play was called on the layer
  struct Channel {
    std::string path, name;
    float value = 0.0f;
  };

  int Parameter(std::string_view name, AnimatorParameterType type, bool trigger, const char* op) const;
  void Rebind();
  const AnimatorState& StateOf(int layer, int state) const;
  void StartState(int layer, Playing& p, int state, double normalizedTime) const;
  const AnimatorTransition* FindTransition(int layer) const;
  bool ConditionsHold(const AnimatorTransition& t) const;
  static bool ExitTimeReached(const AnimatorTransition& t, const AnimatorState& s, const Playing& p);
  void BeginTransition(int layer, const AnimatorTransition& t);
  double Rate(const AnimatorState& s) const;  // normalised time per second
  Outcome AdvanceLayer(int layer, double seconds);
  double NextExitPoint(int layer) const;  // earliest future exit time of a ready transition, or infinity
  Outcome MoveTo(int layer, bool next, double newTime);
  Outcome Fire(int layer, const AnimatorState& s, const AnimationEventDef& ev);
  void ApplyPose();
  void ApplyTrack(int layer, int state, size_t track, const Vector3& value, const Quat* blended);
  Transform* TrackTarget(Binding& b, const AnimationTrack& track);
  int ChannelIndex(const std::string& path, const std::string& name);

  std::shared_ptr<const AnimatorController> m_controller;
  std::vector<int> m_ints;      // per parameter
  std::vector<float> m_floats;
  std::vector<char> m_bools;    // bools and triggers
  std::vector<LayerRun> m_layers;
  std::vector<std::vector<std::vector<Binding>>> m_bindings;  // [layer][state][track]
  std::vector<Channel> m_channels;
  float m_speed = 1.0f;
  AnimatorUpdateMode m_updateMode = AnimatorUpdateMode::Normal;
  bool m_hasRun = false;  // enabled before: a later enable starts over
  uint64_t m_epoch = 0;   // bumped by Rebind: an advance under way stops
};

}  // namespace engine
