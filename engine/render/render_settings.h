#pragma once
// Scene-wide look: the sky gradient behind everything, the hemispheric ambient light, distance fog and how far
// from the camera shadows reach. Process-wide like the clock: RenderSettings::Current() is read by every
// camera's drawing; Reset() brings back the defaults below.
#include "engine/math/color.h"

namespace engine {

struct RenderEnvironment {
  Color skyTopColor{0.33f, 0.55f, 0.85f, 1};
  Color skyHorizonColor{0.86f, 0.80f, 0.68f, 1};  // warm, dusty horizon
  Color skyGroundColor{0.55f, 0.45f, 0.34f, 1};   // below the horizon
  Color ambientSkyColor{0.52f, 0.56f, 0.64f, 1};  // light from above, on upward faces
  Color ambientGroundColor{0.36f, 0.31f, 0.26f, 1};
  bool fog = true;
  Color fogColor{0.86f, 0.80f, 0.68f, 1};         // same as the horizon: far objects melt into the sky
  float fogStartDistance = 40.0f;                 // world units from the camera; fog is linear
  float fogEndDistance = 220.0f;
  float shadowDistance = 45.0f;                   // shadows are drawn up to this far from the camera
};

class RenderSettings {
 public:
  static RenderEnvironment& Current();
  static void Reset() { Current() = RenderEnvironment{}; }
};

}  // namespace engine
