#pragma once
// An animator controller as loaded from content (a definition, "type": "AnimatorController"): parameters with
// defaults, and layers of states joined by transitions. Immutable once loaded and shared by every Animator
// that plays it. The file format is described in animator_controller_loader.h.
//
// Times: a state's `length` is in seconds at speed 1; everything inside a state (keys, events, exit times,
// offsets) is normalised, 0 at the state's start and 1 at its end. Transition durations are in seconds.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/operations.h"
#include "engine/content/definition.h"
#include "engine/math/math.h"

namespace engine {

enum class AnimatorParameterType { Int, Float, Bool, Trigger };
const char* AnimatorParameterTypeName(AnimatorParameterType type);  // "int", "float", "bool", "trigger"

struct AnimatorParameter {
  std::string name;
  AnimatorParameterType type = AnimatorParameterType::Int;
  int defaultInt = 0;
  float defaultFloat = 0.0f;
  bool defaultBool = false;  // bools and triggers
};

// What a track drives: a transform value of the animator's object or of a child, or a named float channel
// that other components read (a canvas group's alpha).
enum class AnimatedProperty { LocalPosition, LocalRotation, LocalScale, Channel };

struct AnimationKey {
  float time = 0.0f;  // normalised
  Vector3 value{0.0f};  // rotation: Euler degrees; channel: x only
};

struct AnimationTrack {
  std::string path;     // child path below the animator's object ("Body/RightArm"); "" = the object itself
  AnimatedProperty property = AnimatedProperty::LocalPosition;
  std::string channel;  // Channel tracks: the channel's name
  std::vector<AnimationKey> keys;  // sorted by time, at least one

  // Linear between keys, held before the first and after the last.
  Vector3 Evaluate(float normalizedTime) const;
};

struct AnimationEventDef {
  float time = 0.0f;  // normalised, 0..1
  std::string operation;
  FixedArgument argument;
};

enum class ConditionMode { Equals, NotEqual, Greater, Less, True, False, Trigger };

struct AnimatorCondition {
  int parameter = -1;  // index into the controller's parameters
  ConditionMode mode = ConditionMode::Trigger;
  float threshold = 0.0f;  // int parameters compare with the integer value of it
};

struct AnimatorTransition {
  int from = -1;  // state index; -1 = any state
  int to = -1;
  std::vector<AnimatorCondition> conditions;  // all must hold
  bool hasExitTime = false;
  float exitTime = 1.0f;  // normalised time of the source state at which the transition may start
  float duration = 0.0f;  // seconds of cross-fade
  float offset = 0.0f;    // normalised time at which the destination starts
  bool canTransitionToSelf = false;  // any-state transitions only
};

struct AnimatorState {
  std::string name;
  float length = 1.0f;      // seconds at speed 1
  bool loop = false;
  float speed = 1.0f;
  int speedParameter = -1;  // float parameter multiplying the speed, -1 for none
  std::vector<AnimationTrack> tracks;
  std::vector<AnimationEventDef> events;  // sorted by time (stable)
  std::vector<AnimatorTransition> transitions;  // from this state, in priority order
};

struct AnimatorLayer {
  std::string name;
  int defaultState = 0;
  std::vector<AnimatorState> states;
  std::vector<AnimatorTransition> anyStateTransitions;  // checked before the current state's own
};

class AnimatorController : public Definition {
 public:
  std::vector<AnimatorParameter> parameters;
  std::vector<AnimatorLayer> layers;

  int FindParameter(std::string_view name) const;  // -1 when absent
  int FindLayer(std::string_view name) const;
  int FindState(int layer, std::string_view name) const;
};

}  // namespace engine
