#pragma once
// Size of the drawable area in pixels. The windowed runner writes it when the window opens or resizes; headless
// runs and tests set it themselves. Starts at the portrait reference size, 720 x 1280.
namespace engine {

class Screen {
 public:
  static constexpr int DEFAULT_WIDTH = 720;
  static constexpr int DEFAULT_HEIGHT = 1280;

  static int width() { return s_width; }
  static int height() { return s_height; }
  // Sizes below 1 are taken as 1, so layout never divides by zero.
  static void SetResolution(int width, int height);
  static void Reset() { SetResolution(DEFAULT_WIDTH, DEFAULT_HEIGHT); }

 private:
  static inline int s_width = DEFAULT_WIDTH;
  static inline int s_height = DEFAULT_HEIGHT;
};

}  // namespace engine
