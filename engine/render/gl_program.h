#pragma once
// Linking the shader programs of one GL context, each through ProgramBinaryCache when its folder is set and the
// driver offers program binaries, so every part that draws (the scene, the interface) starts from the driver's
// earlier work alike. The context must be current on the calling thread.
#include <memory>
#include <string>
#include <vector>

namespace engine {

enum class GlFlavor { Desktop33, Es30 };

class GlProgramLinker {
 public:
  // Asks the driver what it offers of program binaries.
  explicit GlProgramLinker(GlFlavor flavor);
  ~GlProgramLinker();
  GlProgramLinker(const GlProgramLinker&) = delete;
  GlProgramLinker& operator=(const GlProgramLinker&) = delete;

  // The linked program of these GLSL bodies (the flavor's version and precision lines, then `defines`, go in
  // front), or 0 with the driver's message in `error`.
  unsigned Link(const char* vertex, const char* fragment, std::string& error, const std::string& defines = {});

  GlFlavor flavor() const { return m_flavor; }
  bool binariesOffered() const;
  int fromCache() const { return m_fromCache; }
  int compiled() const { return m_compiled; }

 private:
  struct Support;
  GlFlavor m_flavor;
  std::unique_ptr<Support> m_support;
  int m_fromCache = 0, m_compiled = 0;
};

}  // namespace engine
