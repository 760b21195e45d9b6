/*
 * Turns GLSL bodies into linked programs, taking a stored driver binary where it can and compiling
 * otherwise. The constructor asks the driver for its binary formats, and Link relies on that
 * answer: it builds the full sources, forms a key from them and the driver's text, tries
 * LoadCached, then compiles, links and stores the result. When binaries or the cache folder are
 * missing, the key stays empty and both cache steps are skipped. Browser builds leave the binary
 * calls out altogether.
 */
#include "engine/render/gl_program.h"

#include <algorithm>
#include <cstdint>

#include "engine/render/gl.h"
#include "engine/render/program_binary_cache.h"

namespace engine {
namespace {

// The version line has to come first in a shader, so Link puts this ahead of the defines. ES
// fragment shaders have no default precision for float or sampler2DShadow, hence the extra lines.
std::string Header(GlFlavor flavor) {
  if (flavor == GlFlavor::Es30)
    return "#version 300 es\nprecision highp float;\nprecision highp int;\nprecision highp sampler2DShadow;\n";
  return "#version 330 core\n";
}

// On failure no shader object is left: it is deleted, `out` is 0 and `error` names the stage, with
// the driver's log cut to fit the buffer.
bool Compile(GLenum stage, const std::string& source, GLuint& out, std::string& error) {
  out = glCreateShader(stage);
  const char* text = source.c_str();
  glShaderSource(out, 1, &text, nullptr);
  glCompileShader(out);
  GLint ok = 0;
  glGetShaderiv(out, GL_COMPILE_STATUS, &ok);
  if (ok) return true;
  char log[2048] = {};
  glGetShaderInfoLog(out, sizeof log, nullptr, log);
  error = std::string(stage == GL_VERTEX_SHADER ? "vertex" : "fragment") + " shader: " + log;
  glDeleteShader(out);
  out = 0;
  return false;
}

std::string DriverText(GLenum name) {
  const GLubyte* s = glGetString(name);
  return s ? std::string(reinterpret_cast<const char*>(s)) : std::string("?");
}

bool Linked(GLuint program) {
  GLint ok = 0;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  return ok != 0;
}

}  // namespace

// What the driver offers of program binaries (desktop GL 4.1 or GL_ARB_get_program_binary, GLES 3.0; WebGL
// none), and what a binary it made depends on besides the sources.
struct GlProgramLinker::Support {
  bool available = false;
  std::vector<GLint> formats;
  std::string driver;  // vendor, renderer and version lines

  // The program of the cache for these sources, or 0. A binary the driver refuses (a driver update that kept
  // its version string, say) leaves no error behind: the caller compiles instead.
  GLuint LoadCached(const std::string& key) const {
#ifndef __EMSCRIPTEN__
    ProgramBinary binary;
    if (!ProgramBinaryCache::Load(key, binary)) return 0;
    // A format the driver does not list would only raise a GL error, so it counts as a miss before
    // any program is created.
    if (std::find(formats.begin(), formats.end(), GLint(binary.format)) == formats.end()) return 0;
    GLuint program = glCreateProgram();
    glProgramBinary(program, GLenum(binary.format), binary.bytes.data(), GLsizei(binary.bytes.size()));
    if (Linked(program)) return program;
    glDeleteProgram(program);
    // glGetError hands out one recorded error per call, hence the loop. GlRenderer::Init checks
    // for errors after linking and would take a leftover for its own failure.
    while (glGetError() != GL_NO_ERROR) {
    }
#else
    (void)key;
#endif
    return 0;
  }

  // Failing to store is silent, as the linked program is usable either way.
  static void Store(GLuint program, const std::string& key) {
#ifndef __EMSCRIPTEN__
    GLint length = 0;
    glGetProgramiv(program, GL_PROGRAM_BINARY_LENGTH, &length);
    if (length <= 0) return;
    ProgramBinary binary;
    binary.bytes.resize(size_t(length));
    GLenum format = 0;
    GLsizei written = 0;
    glGetProgramBinary(program, length, &written, &format, binary.bytes.data());
    if (glGetError() != GL_NO_ERROR || written <= 0) return;
    // The driver may write less than the length it announced; LoadCached passes the vector's size
    // back as the binary's length.
    binary.bytes.resize(size_t(written));
    binary.format = format;
    ProgramBinaryCache::Store(key, binary);
#else
    (void)program, (void)key;
#endif
  }
};

GlProgramLinker::GlProgramLinker(GlFlavor flavor) : m_flavor(flavor), m_support(std::make_unique<Support>()) {
#ifndef __EMSCRIPTEN__
  // epoxy gives the version as ten times major plus minor: desktop GL 3.3 is 33 and so needs the
  // extension.
  bool api = flavor == GlFlavor::Es30 ? epoxy_gl_version() >= 30
                                      : epoxy_gl_version() >= 41 || epoxy_has_gl_extension("GL_ARB_get_program_binary");
  if (!api) return;
  GLint count = 0;
  glGetIntegerv(GL_NUM_PROGRAM_BINARY_FORMATS, &count);
  // The count sizes the array the driver fills next; outside 1 to 64, binaries stay off.
  if (count <= 0 || count > 64) return;
  m_support->formats.resize(size_t(count));
  glGetIntegerv(GL_PROGRAM_BINARY_FORMATS, m_support->formats.data());
  m_support->driver = DriverText(GL_VENDOR) + "\n" + DriverText(GL_RENDERER) + "\n" + DriverText(GL_VERSION) + "\n";
  m_support->available = true;
#endif
}

// Defined here because unique_ptr needs the complete Support type to delete it.
GlProgramLinker::~GlProgramLinker() = default;

bool GlProgramLinker::binariesOffered() const { return m_support->available; }

unsigned GlProgramLinker::Link(const char* vs, const char* fs, std::string& error, const std::string& defines) {
  std::string vertex = Header(m_flavor) + defines + vs, fragment = Header(m_flavor) + defines + fs;
  bool cache = m_support->available && !ProgramBinaryCache::folder().empty();
  // The zero byte marks where the vertex source ends, so "ab" with "c" and "a" with "bc" give
  // different keys.
  std::string key = cache ? m_support->driver + vertex + '\0' + fragment : std::string();
  if (cache) {
    if (GLuint id = m_support->LoadCached(key)) {
      ++m_fromCache;
      return id;
    }
  }
  GLuint v = 0, f = 0;
  if (!Compile(GL_VERTEX_SHADER, vertex, v, error)) return 0;
  if (!Compile(GL_FRAGMENT_SHADER, fragment, f, error)) {
    glDeleteShader(v);
    return 0;
  }
  GLuint id = glCreateProgram();
  glAttachShader(id, v);
  glAttachShader(id, f);
#ifndef __EMSCRIPTEN__
  // The hint takes effect at the next link, so it must come before glLinkProgram.
  if (cache) glProgramParameteri(id, GL_PROGRAM_BINARY_RETRIEVABLE_HINT, GL_TRUE);
#endif
  glLinkProgram(id);
  // Attached shaders are only marked here; GL frees them along with the program.
  glDeleteShader(v);
  glDeleteShader(f);
  if (Linked(id)) {
    ++m_compiled;
    if (cache) Support::Store(id, key);
    return id;
  }
  char log[2048] = {};
  glGetProgramInfoLog(id, sizeof log, nullptr, log);
  error = std::string("shader link: ") + log;
  glDeleteProgram(id);
  return 0;
}

}  // namespace engine
