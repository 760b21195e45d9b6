#pragma once
// Textures the renderers draw into and then sample: the scene at its render scale, the interface's layer.
// Backend files only (needs the platform's GL header); the context must be current.
#include "engine/render/gl.h"

namespace engine {

// Gives `texture` (a name from glGenTextures) fresh RGBA8 storage of that size, sampled with `filter` and
// clamped at the edges; leaves no texture bound.
inline void AllocateRenderTexture(GLuint texture, int width, int height, GLint filter) {
  glBindTexture(GL_TEXTURE_2D, texture);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glBindTexture(GL_TEXTURE_2D, 0);
}

}  // namespace engine
