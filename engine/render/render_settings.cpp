/*
 * Holds the one shared environment, built with its defaults on first use.
 */
#include "engine/render/render_settings.h"

namespace engine {

RenderEnvironment& RenderSettings::Current() {
  static RenderEnvironment environment;
  return environment;
}

}  // namespace engine
