// The floors the game's window is measured against: the least a program can do with SDL2 and OpenGL.
//   floor_window clear-swap FRAMES WxH   opens a window like the game's (same context, no vsync), clears colour
//                                        and depth and swaps FRAMES times after a few warm-up frames, and prints
//                                        the milliseconds one frame took (the median frame)
//   floor_window first-frame WxH         opens the window, draws one cleared frame and quits: the start-up floor
// It is a separate program on purpose: nothing of the engine is linked in, so its start-up is SDL's and the
// driver's alone.
#include <SDL.h>
#include <epoxy/gl.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

bool ParseSize(const char* text, int& w, int& h) { return std::sscanf(text, "%dx%d", &w, &h) == 2 && w > 0 && h > 0; }

double ProcessCpuMs() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  auto ms = [](const timeval& t) { return double(t.tv_sec) * 1e3 + double(t.tv_usec) / 1e3; };
  return ms(u.ru_utime) + ms(u.ru_stime);
}

int Usage() {
  std::fprintf(stderr, "usage: floor_window clear-swap FRAMES WxH | floor_window first-frame WxH\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) return Usage();
  std::string mode = argv[1];
  int frames = 1, w = 0, h = 0;
  if (mode == "clear-swap") {
    if (argc != 4 || (frames = std::atoi(argv[2])) < 1 || !ParseSize(argv[3], w, h)) return Usage();
  } else if (mode == "first-frame") {
    if (argc != 3 || !ParseSize(argv[2], w, h)) return Usage();
  } else {
    return Usage();
  }
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    std::fprintf(stderr, "floor_window: %s\n", SDL_GetError());
    return 1;
  }
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
  SDL_Window* window = SDL_CreateWindow("floor", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, w, h,
                                        SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN);
  SDL_GLContext context = window ? SDL_GL_CreateContext(window) : nullptr;
  if (!context) {
    std::fprintf(stderr, "floor_window: %s\n", SDL_GetError());
    return 1;
  }
  SDL_GL_SetSwapInterval(0);
  auto frame = [&] {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
    }
    glViewport(0, 0, w, h);
    glClearColor(0.2f, 0.3f, 0.4f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    SDL_GL_SwapWindow(window);
  };
  if (mode == "first-frame") {
    frame();
    glFinish();
  } else {
    for (int i = 0; i < 3; ++i) frame();
    std::vector<double> ms;
    double cpuBefore = ProcessCpuMs();
    for (int i = 0; i < frames; ++i) {
      auto start = std::chrono::steady_clock::now();
      frame();
      ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    double cpu = (ProcessCpuMs() - cpuBefore) / frames;
    std::nth_element(ms.begin(), ms.begin() + ms.size() / 2, ms.end());
    std::printf("%.6f %.6f\n", ms[ms.size() / 2], cpu);
  }
  SDL_GL_DeleteContext(context);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
