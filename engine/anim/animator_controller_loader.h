#pragma once
// Reads animator controllers from JSON content. A controller file is a content definition:
//
//   {
//     "format": 1,
//     "id": "animators/demo_character",
//     "type": "AnimatorController",
//     "controller": {
//       "parameters": [
//         {"name": "GunDraw", "type": "int", "default": 0},        int | float | bool | trigger
//         {"name": "Shoot", "type": "trigger"}
//       ],
//       "layers": [{
//         "name": "Base Layer",
//         "defaultState": "Idle",                                   optional; the first state by default
//         "states": [{
//           "name": "Draw", "length": 0.5, "loop": false,           seconds at speed 1; loop false by default
//           "speed": 1.0, "speedParameter": "SpeedMultiplier",      optional; a float parameter
//           "tracks": [{"path": "Body/RightArm", "property": "localRotation",
//                       "keys": [{"time": 0, "value": [0, 0, 0]}, [1, [-90, 0, 0]]]},
//                      {"property": "channel", "channel": "alpha", "keys": [[0, 0], [1, 1]]}],
//           "events": [{"time": 0.4, "operation": "DrawGun"},
//                      {"time": 1.0, "operation": "OnGunDrawAnimationFinished", "argument": 2}]
//         }],
//         "transitions": [
//           {"from": "Idle", "to": "Draw", "conditions": [{"parameter": "GunDraw", "mode": "equals", "value": 1}]},
//           {"from": "Draw", "to": "Aim", "exitTime": 1.0, "duration": 0.1, "offset": 0},
//           {"from": "*", "to": "Shoot", "conditions": [{"parameter": "Shoot"}], "canTransitionToSelf": true}
//         ]
//       }]
//     }
//   }
//
// Properties: localPosition, localRotation (Euler degrees), localScale, channel. Condition modes: int
// equals/notEqual/greater/less with an integer value; float greater/less with a number; bool true/false;
// trigger (the default for triggers). "from": "*" is any state. Event arguments: a JSON integer, number or
// string, checked against what the operation takes.
//
// The asset database reads these files with the rest of the content (the "controller" field is read by the
// parser here, so every problem is reported with the file, the JSON pointer and what was expected, and a file
// with any problem is refused). Components refer to a controller by id: "controller": "@animators/demo_character".
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "engine/anim/animator_controller.h"
#include "engine/content/content_error.h"

namespace engine {

class AnimatorControllerError : public std::runtime_error {
 public:
  explicit AnimatorControllerError(ContentErrorList errors);
  const ContentErrorList& errors() const { return m_errors; }

 private:
  ContentErrorList m_errors;
};

// Reads the value of a "controller" field (the object with "parameters" and "layers") into `out`, reporting
// each problem under `path`. False when there was any.
bool ReadAnimatorGraph(const nlohmann::json& graph, AnimatorController& out, ContentErrorList& errors,
                       const std::string& file, const std::string& path);

// A whole controller file's text (as above) outside the asset database; `file` names it in messages.
// Throws AnimatorControllerError.
std::shared_ptr<const AnimatorController> ParseAnimatorController(std::string_view json, const std::string& file);

class AnimatorControllerLibrary {
 public:
  // By id or content path: "animators/demo_character", "@animators/demo_character" or
  // "animators/demo_character.json". The current asset database's definition when it has one; otherwise the
  // file below the content root (an absolute path is taken as it is), read once and shared.
  // Throws AnimatorControllerError (a missing file too).
  static std::shared_ptr<const AnimatorController> Load(std::string_view idOrPath);
  static std::string ResolvePath(std::string_view idOrPath);

  static void SetContentRoot(std::string root);  // default: Content::DefaultRoot()
  static const std::string& ContentRoot();
  static void Clear();  // forget loaded controllers (tests, content reload)
};

}  // namespace engine
