/*
 * Clamps width and height separately: 0 x 50 becomes 1 x 50.
 */
#include "engine/core/screen.h"

namespace engine {

void Screen::SetResolution(int width, int height) {
  s_width = width < 1 ? 1 : width;
  s_height = height < 1 ? 1 : height;
}

}  // namespace engine
