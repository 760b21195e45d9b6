#include "engine/render/gl_renderer.h"

#include "engine/render/gl.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <ctime>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/render/frustum.h"
#include "engine/render/gl_program.h"
#include "engine/render/gl_shaders.h"
#include "engine/render/gl_texture.h"
#include "engine/render/render_queue.h"

namespace engine {
namespace {

struct Program {
  GLuint id = 0;
  // Asks the driver by name at each call. A uniform the linker dropped as unused gives -1, which
  // the glUniform calls silently ignore.
  GLint Loc(const char* name) const { return glGetUniformLocation(id, name); }
};

struct GpuMesh {
  GLuint vao = 0, vbo = 0, ebo = 0;
  GLsizei indexCount = 0;
  bool closed = true;  // back faces may be culled
};

// What the lit and depth programs read of one mesh drawn, as per-instance attributes (locations 3 to 10).
struct MeshInstance {
  float model[16];
  float normal[9];
  float color[4];
};
constexpr GLuint kModelLocation = 3, kNormalLocation = 7, kColorLocation = 10;

// Consecutive instances of one mesh and winding: one draw call.
struct InstanceRun {
  PrimitiveType mesh = PrimitiveType::Box;
  bool mirrored = false;  // a mirroring scale turns the winding round
  uint32_t first = 0, count = 0;
};

// GL_FALSE means no transpose: glm already stores matrices column by column, as GL expects.
void SetMat4(GLint loc, const Matrix4x4& m) { glUniformMatrix4fv(loc, 1, GL_FALSE, glm::value_ptr(m)); }
void SetVec3(GLint loc, const Color& c) { glUniform3f(loc, c.r, c.g, c.b); }

std::string GlText(GLenum name) {
  const GLubyte* s = glGetString(name);
  // glGetString can return null, from which a std::string must not be built.
  return s ? std::string(reinterpret_cast<const char*>(s)) : std::string("?");
}

double WallMs() {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

double ProcessCpuMs() { return 1e3 * double(std::clock()) / CLOCKS_PER_SEC; }  // every thread of the process

}  // namespace

// Only the change from off to on resets the totals; enabling twice keeps what was measured, and
// disabling leaves the last figures in place.
void GlPassTimer::SetEnabled(bool on) {
  if (on && !m_enabled) {
    // Lets the GPU finish what was queued before, so the first marked pass is not charged for it.
    glFinish();
    m_last = WallMs();
    m_lastCpu = ProcessCpuMs();
    std::fill(std::begin(m_ms), std::end(m_ms), 0.0);
    std::fill(std::begin(m_cpuMs), std::end(m_cpuMs), 0.0);
  }
  m_enabled = on;
}

// Charges the time since the previous mark to `pass`, so it is called at the end of a pass, not
// its start. With the last mark at 10.0 ms, Mark(Opaque) at 12.5 adds 2.5 to opaque. glFinish
// makes GPU work count towards the pass that issued it, at the price of a stall; while disabled
// the call costs nothing.
void GlPassTimer::Mark(GlPass pass) {
  if (!m_enabled) return;
  glFinish();
  double now = WallMs(), cpu = ProcessCpuMs();
  m_ms[static_cast<int>(pass)] += now - m_last;
  m_cpuMs[static_cast<int>(pass)] += cpu - m_lastCpu;
  m_last = now;
  m_lastCpu = cpu;
}

const char* GlPassTimer::Name(GlPass pass) {
  static const char* const names[kGlPassCount] = {"other", "logic",       "shadow",  "clear",   "opaque", "sky",
                                                  "transparent", "effects", "upscale", "gui", "swap"};
  return names[static_cast<int>(pass)];
}

// Lit programs by shadow filter: none, hard, soft.
constexpr int kShadowModes = 3;

struct GlRenderer::Impl {
  GlFlavor flavor;
  std::array<Program, kShadowModes> lit;
  Program depth, color, sky, upscale;
  std::array<GpuMesh, kPrimitiveTypeCount> meshes{};
  std::array<GpuMesh, kPrimitiveTypeCount> shadowMeshes{};  // PrimitiveShadowMesh's, for the casters
  GLuint effectVao = 0, effectVbo = 0;
  GLsizeiptr effectCapacity = 0;
  GLuint emptyVao = 0;  // the sky needs one bound, though it reads no attributes
  GLuint shadowFbo = 0, shadowTexture = 0;
  int shadowSize = 0;
  int drawableWidth = 1, drawableHeight = 1;
  float renderScale = 1;
  // The scaled views' target; `target` is the framebuffer views draw into this frame (0: the default one).
  GLuint sceneFbo = 0, sceneColor = 0, sceneDepth = 0;
  int sceneWidth = 0, sceneHeight = 0;
  GLuint target = 0;
  int targetWidth = 1, targetHeight = 1;
  long long triangles = 0;
  bool ready = false;
  bool frameCleared = false;  // BeginFrame leaves the clear to the first view, which may need less of it
  GlPassTimer timer;
  int fromCache = 0, compiled = 0;
  bool binariesOffered = false;
  std::vector<uint32_t> order;  // of the opaque draws, reused from frame to frame
  std::vector<float> farEnd;
  // Every mesh instance of the view being drawn, uploaded once before its first pass.
  GLuint instanceVbo = 0;
  GLsizeiptr instanceCapacity = 0;
  std::vector<MeshInstance> instances;
  std::vector<InstanceRun> casterRuns, opaqueRuns[2], transparentRuns;  // opaque by receive flag: 0 no, 1 yes
  std::vector<bool> transparentReceives;  // of each transparent run
  std::array<std::vector<uint32_t>, kPrimitiveTypeCount * 2> groups;  // by mesh and winding
  std::vector<uint32_t> byReceiving[2];

  void Upload(PrimitiveType type, const MeshData& data, GpuMesh& g) {
    std::vector<float> interleaved;
    interleaved.reserve(data.positions.size() * 6);
    for (size_t i = 0; i < data.positions.size(); ++i) {
      const Vector3 &p = data.positions[i], &n = data.normals[i];
      interleaved.insert(interleaved.end(), {p.x, p.y, p.z, n.x, n.y, n.z});
    }
    glGenVertexArrays(1, &g.vao);
    glBindVertexArray(g.vao);
    glGenBuffers(1, &g.vbo);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(interleaved.size() * sizeof(float)), interleaved.data(), GL_STATIC_DRAW);
    glGenBuffers(1, &g.ebo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ebo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(data.indices.size() * sizeof(uint32_t)), data.indices.data(),
                 GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), reinterpret_cast<void*>(3 * sizeof(float)));
    // The instance attributes point into the instance buffer at each run's first instance (PointInstances).
    for (GLuint a = kModelLocation; a <= kColorLocation; ++a) {
      glEnableVertexAttribArray(a);
      glVertexAttribDivisor(a, 1);
    }
    glBindVertexArray(0);
    g.indexCount = GLsizei(data.indices.size());
    g.closed = type != PrimitiveType::Plane && type != PrimitiveType::Quad;
  }

  // Keeps the texture while the size stays the same and gives it new storage when it changes.
  // Filtering is not set here: BindShadowMap does that before any sampling, which the texture
  // needs because GL's default filter expects mipmaps.
  void EnsureShadowMap(int size) {
    if (size == shadowSize && shadowTexture) return;
    if (!shadowTexture) glGenTextures(1, &shadowTexture);
    glBindTexture(GL_TEXTURE_2D, shadowTexture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Makes a lookup return the result of comparing against the stored depth, which is what a
    // shadow sampler needs.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    if (!shadowFbo) glGenFramebuffers(1, &shadowFbo);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTexture, 0);
    // The framebuffer has no colour attachment, so drawing and reading colour are switched off;
    // desktop GL may otherwise call it incomplete.
    GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    shadowSize = size;
  }

  // GL 3.3 and GLES 3.0 have no base instance: a run starts where its attributes point.
  void PointInstances(uint32_t first) {
    auto at = [&](size_t offset) {
      return reinterpret_cast<void*>(size_t(first) * sizeof(MeshInstance) + offset);
    };
    const GLsizei stride = sizeof(MeshInstance);
    for (GLuint c = 0; c < 4; ++c)
      glVertexAttribPointer(kModelLocation + c, 4, GL_FLOAT, GL_FALSE, stride,
                            at(offsetof(MeshInstance, model) + c * 4 * sizeof(float)));
    for (GLuint c = 0; c < 3; ++c)
      glVertexAttribPointer(kNormalLocation + c, 3, GL_FLOAT, GL_FALSE, stride,
                            at(offsetof(MeshInstance, normal) + c * 3 * sizeof(float)));
    glVertexAttribPointer(kColorLocation, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(MeshInstance, color)));
  }

  // `cull`: back faces of closed meshes are culled (the lit passes); the depth pass draws both sides.
  void DrawRun(const InstanceRun& r, bool cull, const std::array<GpuMesh, kPrimitiveTypeCount>& shapes) {
    const GpuMesh& g = shapes[static_cast<size_t>(r.mesh)];
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo);
    PointInstances(r.first);
    glFrontFace(r.mirrored ? GL_CW : GL_CCW);
    if (cull && g.closed)
      glEnable(GL_CULL_FACE);
    else
      glDisable(GL_CULL_FACE);
    glDrawElementsInstanced(GL_TRIANGLES, g.indexCount, GL_UNSIGNED_INT, nullptr, GLsizei(r.count));
    triangles += static_cast<long long>(g.indexCount / 3) * r.count;
  }

  static bool Mirrored(const MeshDraw& d) { return glm::determinant(glm::mat3(d.model)) < 0; }

  // The instance of a mesh for the depth pass (the model matrix is all it reads) or for a lit pass.
  void AddInstance(const MeshDraw& d, const ViewSetup* litView) {
    MeshInstance& in = instances.emplace_back();
    std::copy_n(glm::value_ptr(d.model), 16, in.model);
    if (!litView) return;
    glm::mat3 nm = glm::transpose(glm::inverse(glm::mat3(d.model)));
    if (!meshes[static_cast<size_t>(d.mesh)].closed) {
      // An open mesh is one flat face, seen from one side only: when the camera is behind it, it is lit as
      // its back (the normal turned round), as a per-pixel facing test would.
      Vector3 n = nm * PrimitiveMesh(d.mesh).normals[0];
      if (glm::dot(n, litView->position - Vector3(d.model[3])) < 0) nm = -nm;
    }
    std::copy_n(glm::value_ptr(nm), 9, in.normal);
    in.color[0] = d.color.r, in.color[1] = d.color.g, in.color[2] = d.color.b, in.color[3] = d.color.a;
  }

  // Appends `indices` of `draws` (already in drawing order) grouped by mesh and winding, the groups in the
  // order of their last member: drawn front to back, a group of far things comes after the near ones.
  void AddGrouped(const std::vector<MeshDraw>& draws, const std::vector<uint32_t>& indices, const float* rank,
                  const ViewSetup* litView, std::vector<InstanceRun>& runs) {
    runs.clear();
    for (auto& g : groups) g.clear();
    for (uint32_t i : indices) groups[size_t(draws[i].mesh) * 2 + (Mirrored(draws[i]) ? 1 : 0)].push_back(i);
    std::array<size_t, kPrimitiveTypeCount * 2> byLast{};
    size_t used = 0;
    for (size_t k = 0; k < groups.size(); ++k)
      if (!groups[k].empty()) byLast[used++] = k;
    if (rank)
      std::sort(byLast.begin(), byLast.begin() + ptrdiff_t(used),
                [&](size_t a, size_t b) { return rank[groups[a].back()] < rank[groups[b].back()]; });
    for (size_t u = 0; u < used; ++u) {
      const std::vector<uint32_t>& g = groups[byLast[u]];
      InstanceRun run{draws[g.front()].mesh, byLast[u] % 2 == 1, uint32_t(instances.size()), uint32_t(g.size())};
      for (uint32_t i : g) AddInstance(draws[i], litView);
      runs.push_back(run);
    }
  }

  // The instances of one view, every pass's, in one upload: the shadow casters that can reach the shadow map,
  // the opaque meshes grouped for each program, the transparent ones in their back-to-front order.
  void PrepareInstances(const RenderQueue& q, bool shadows) {
    instances.clear();
    casterRuns.clear();
    if (shadows) {
      // What lies outside the shadow map's volume is clipped away when drawn: leaving it out changes no texel.
      Frustum volume = Frustum::FromMatrix(q.light.shadowViewProjection);
      order.clear();
      for (size_t i = 0; i < q.casters.size(); ++i) {
        const MeshDraw& d = q.casters[i];
        if (volume.Intersects(PrimitiveBounds(d.mesh).Transformed(d.model))) order.push_back(uint32_t(i));
      }
      AddGrouped(q.casters, order, nullptr, nullptr, casterRuns);
    }
    SortOpaque(q);
    for (auto& list : byReceiving) list.clear();
    for (uint32_t i : order) byReceiving[q.opaque[i].receiveShadows ? 1 : 0].push_back(i);
    for (int r = 0; r < 2; ++r) AddGrouped(q.opaque, byReceiving[r], farEnd.data(), &q.view, opaqueRuns[r]);
    transparentRuns.clear();
    transparentReceives.clear();
    for (const MeshDraw& d : q.transparent) {
      bool mirrored = Mirrored(d);
      if (transparentRuns.empty() || transparentRuns.back().mesh != d.mesh ||
          transparentRuns.back().mirrored != mirrored || transparentReceives.back() != d.receiveShadows) {
        transparentRuns.push_back({d.mesh, mirrored, uint32_t(instances.size()), 0});
        transparentReceives.push_back(d.receiveShadows);
      }
      ++transparentRuns.back().count;
      AddInstance(d, &q.view);
    }
    if (instances.empty()) return;
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo);
    GLsizeiptr bytes = GLsizeiptr(instances.size() * sizeof(MeshInstance));
    instanceCapacity = std::max(instanceCapacity, bytes * 2);
    // A fresh store each view, so a driver never waits for draws still reading the last one.
    glBufferData(GL_ARRAY_BUFFER, instanceCapacity, nullptr, GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, instances.data());
  }

  void ShadowPass(const RenderQueue& q) {
    EnsureShadowMap(q.light.shadowMapSize);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
    glViewport(0, 0, shadowSize, shadowSize);
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    glDisable(GL_CULL_FACE);  // planes and quads cast from both sides
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.5f, 3.0f);
    glUseProgram(depth.id);
    SetMat4(depth.Loc("uViewProjection"), q.light.shadowViewProjection);
    for (const InstanceRun& r : casterRuns) DrawRun(r, false, shadowMeshes);
    glFrontFace(GL_CCW);
    glDisable(GL_POLYGON_OFFSET_FILL);
    glBindFramebuffer(GL_FRAMEBUFFER, target);
  }

  // False when the driver cannot make the target: the frame is then drawn at the full resolution.
  bool EnsureSceneTarget(int width, int height) {
    if (sceneFbo && width == sceneWidth && height == sceneHeight) return true;
    if (!sceneFbo) {
      glGenFramebuffers(1, &sceneFbo);
      glGenTextures(1, &sceneColor);
      glGenRenderbuffers(1, &sceneDepth);
    }
    // A texture, not a renderbuffer: stretching it is one textured draw (a blit between framebuffers of
    // different sizes is a slow path on software rasterisers).
    AllocateRenderTexture(sceneColor, width, height, GL_LINEAR);
    glBindRenderbuffer(GL_RENDERBUFFER, sceneDepth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, sceneFbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, sceneColor, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, sceneDepth);
    bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    sceneWidth = complete ? width : 0;
    sceneHeight = complete ? height : 0;
    return complete;
  }

  void DeleteSceneTarget() {
    if (!sceneFbo) return;
    glDeleteFramebuffers(1, &sceneFbo);
    glDeleteTextures(1, &sceneColor);
    glDeleteRenderbuffers(1, &sceneDepth);
    sceneFbo = sceneColor = sceneDepth = 0;
    sceneWidth = sceneHeight = 0;
  }

  // A view's pixels in the target: its size on the drawable, scaled as the target is.
  int ToTarget(int drawablePixels, int drawableSide, int targetSide) const {
    int clamped = std::min(drawablePixels, drawableSide);
    if (targetSide == drawableSide) return clamped;
    return std::max(1, int(std::lround(double(clamped) * targetSide / drawableSide)));
  }

  void FrameClear() {
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // Set here so that neither a later view nor EndFrame wipes the frame again.
    frameCleared = true;
  }

  // The first view takes over the clear BeginFrame left: a sky over the whole drawable needs only depth (the
  // sky writes every pixel the meshes leave), a colour clear already covers everything (glClear ignores the
  // viewport). Later views clear as their flags say.
  void Clear(const ViewSetup& v, bool coversDrawable) {
    if (!frameCleared) {
      frameCleared = true;
      if (v.clearFlags == CameraClearFlags::Skybox && coversDrawable) {
        glClear(GL_DEPTH_BUFFER_BIT);
        return;
      }
      // A Depth or Nothing view, or a sky that covers only part of the drawable, starts from a
      // wholly black frame. SolidColor goes on to ClearView, whose clear covers the whole drawable
      // anyway.
      if (v.clearFlags != CameraClearFlags::SolidColor) return FrameClear();  // depth is clear now too
    }
    ClearView(v);
  }

  void ClearView(const ViewSetup& v) {
    switch (v.clearFlags) {
      // Colour is left alone because Sky paints over it later in the same view.
      case CameraClearFlags::Skybox: glClear(GL_DEPTH_BUFFER_BIT); break;
      case CameraClearFlags::SolidColor:
        glClearColor(v.backgroundColor.r, v.backgroundColor.g, v.backgroundColor.b, v.backgroundColor.a);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        break;
      case CameraClearFlags::Depth: glClear(GL_DEPTH_BUFFER_BIT); break;
      case CameraClearFlags::Nothing: break;
    }
  }

  void Sky(const RenderQueue& q) {
    // The sky must not write depth, or it could hide the transparent meshes and effects drawn
    // after it.
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glUseProgram(sky.id);
    SetMat4(sky.Loc("uInverseViewProjection"), glm::inverse(q.view.viewProjection));
    glUniform3fv(sky.Loc("uCameraPosition"), 1, glm::value_ptr(q.view.position));
    SetVec3(sky.Loc("uSkyTop"), q.environment.skyTopColor);
    SetVec3(sky.Loc("uSkyHorizon"), q.environment.skyHorizonColor);
    SetVec3(sky.Loc("uSkyGround"), q.environment.skyGroundColor);
    glBindVertexArray(emptyVao);
    // Three vertices with no buffers behind them; the vertex shader has only the vertex number to
    // work from.
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glDepthMask(GL_TRUE);
  }

  // Program `p` must already be in use, as glUniform writes to the current program. With fog from
  // 20 to 120 the scale is 0.01 and the offset -0.2, so at distance 70 the amount is 0.7 - 0.2 =
  // 0.5. The 0.001 floor keeps equal start and end distances from dividing by zero.
  void Fog(const Program& p, const RenderQueue& q) {
    const RenderEnvironment& e = q.environment;
    // amount = (distance - start) / (end - start), as one multiply-add; no fog is both zero.
    float scale = e.fog ? 1.0f / std::max(e.fogEndDistance - e.fogStartDistance, 0.001f) : 0.0f;
    glUniform2f(p.Loc("uFog"), scale, -e.fogStartDistance * scale);
    SetVec3(p.Loc("uFogColor"), e.fogColor);
    glUniform3fv(p.Loc("uCameraPosition"), 1, glm::value_ptr(q.view.position));
  }

  // Per-frame uniforms of one lit program.
  void SetUpLit(const Program& p, const RenderQueue& q) {
    glUseProgram(p.id);
    SetMat4(p.Loc("uViewProjection"), q.view.viewProjection);
    const LightSetup& l = q.light;
    glUniform3fv(p.Loc("uToLight"), 1, glm::value_ptr(l.toLight));
    // Without a light the program still runs with a black one, so only the ambient colours remain.
    Color lc = l.present ? l.color * l.intensity : Color::Black();
    SetVec3(p.Loc("uLightColor"), lc);
    SetVec3(p.Loc("uAmbientSky"), q.environment.ambientSkyColor);
    SetVec3(p.Loc("uAmbientGround"), q.environment.ambientGroundColor);
    Fog(p, q);
    // Clip space of the shadow map to its texture space: x, y and depth from [-1, 1] to [0, 1].
    Matrix4x4 toTexture = glm::translate(Matrix4x4(1), Vector3(0.5f)) * glm::scale(Matrix4x4(1), Vector3(0.5f));
    SetMat4(p.Loc("uShadowMatrix"), toTexture * l.shadowViewProjection);
    glUniform1f(p.Loc("uShadowNormalOffset"), l.shadowBias);
    glUniform1f(p.Loc("uShadowStrength"), l.shadowStrength);
    // Texture unit 0, the one BindShadowMap binds to.
    glUniform1i(p.Loc("uShadowMap"), 0);
  }

  void BindShadowMap(const LightSetup& l) {
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, shadowTexture);
    if (shadowTexture) {
      // Set at each use, because views sharing this texture may differ in softness. With
      // comparison on, linear filtering can blend neighbouring lit-or-not results into a soft
      // edge, while nearest gives a hard one.
      GLint filter = l.softShadows ? GL_LINEAR : GL_NEAREST;
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    }
  }

  // Opaque meshes front to back, by the far end of each mesh's box along the view, so the depth test turns
  // away the pixels of what lies behind before they are shaded (a ground plane, whose far end is far away,
  // comes last). Leaves `order` and `farEnd` for PrepareInstances to group.
  void SortOpaque(const RenderQueue& q) {
    order.resize(q.opaque.size());
    farEnd.resize(q.opaque.size());
    for (size_t i = 0; i < q.opaque.size(); ++i) {
      const MeshDraw& d = q.opaque[i];
      Bounds b = PrimitiveBounds(d.mesh);
      Vector3 centre = MultiplyPoint(d.model, b.center);
      float reach = 0;
      for (int axis = 0; axis < 3; ++axis)
        reach += std::abs(glm::dot(Vector3(d.model[axis]), q.view.forward)) * b.extents[axis];
      farEnd[i] = glm::dot(centre - q.view.position, q.view.forward) + reach;
      order[i] = uint32_t(i);
    }
    std::sort(order.begin(), order.end(), [&](uint32_t a, uint32_t b) { return farEnd[a] < farEnd[b]; });
  }

  // The receivers' program first, then the one without the shadow lookup.
  void Opaque(const RenderQueue& q, int mode) {
    BindShadowMap(q.light);
    glDisable(GL_BLEND);
    for (int receivers : {1, 0}) {
      if (opaqueRuns[receivers].empty()) continue;
      SetUpLit(lit[static_cast<size_t>(receivers ? mode : 0)], q);
      for (const InstanceRun& r : opaqueRuns[receivers]) DrawRun(r, true, meshes);
    }
    glFrontFace(GL_CCW);
  }

  // Transparent meshes keep the queue's back-to-front order, switching program where the receive flag does.
  void Transparent(const RenderQueue& q, int mode) {
    if (transparentRuns.empty()) return;
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    const Program* current = nullptr;
    for (size_t r = 0; r < transparentRuns.size(); ++r) {
      const Program& p = lit[static_cast<size_t>(transparentReceives[r] ? mode : 0)];
      if (&p != current) SetUpLit(*(current = &p), q);
      DrawRun(transparentRuns[r], true, meshes);
    }
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glFrontFace(GL_CCW);
  }

  // Copies the effect vertices into one buffer, seven floats each, and draws them blended in queue
  // order as a plain triangle list, so three consecutive vertices form a triangle.
  void Effects(const RenderQueue& q) {
    if (q.effects.empty()) return;
    std::vector<float> data;
    data.reserve(q.effects.size() * 7);
    for (const EffectVertex& v : q.effects)
      data.insert(data.end(), {v.position.x, v.position.y, v.position.z, v.color.r, v.color.g, v.color.b, v.color.a});
    glBindVertexArray(effectVao);
    glBindBuffer(GL_ARRAY_BUFFER, effectVbo);
    GLsizeiptr bytes = GLsizeiptr(data.size() * sizeof(float));
    if (bytes > effectCapacity) {
      // Doubling leaves room to grow. 700 vertices need 19,600 bytes and get 39,200, so up to
      // 1,400 fit before the next allocation.
      effectCapacity = bytes * 2;
      glBufferData(GL_ARRAY_BUFFER, effectCapacity, nullptr, GL_STREAM_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, data.data());
    glUseProgram(color.id);
    SetMat4(color.Loc("uViewProjection"), q.view.viewProjection);
    Fog(color, q);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    glDrawArrays(GL_TRIANGLES, 0, GLsizei(q.effects.size()));
    triangles += GLsizei(q.effects.size()) / 3;
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
  }
};

// Makes no GL call, so the object can exist before the context does; Init is the first to need
// one.
GlRenderer::GlRenderer(GlFlavor flavor) : m(std::make_unique<Impl>()) { m->flavor = flavor; }
// Defined here because unique_ptr needs the complete Impl to delete it. It frees no GL objects:
// call Shutdown first, while the context is still current.
GlRenderer::~GlRenderer() = default;

bool GlRenderer::Init(std::string& error) {
  namespace s = gl_shaders;
  GlProgramLinker linker(m->flavor);
  m->binariesOffered = linker.binariesOffered();
  auto link = [&](const std::string& vs, const std::string& fs, Program& p, const std::string& defines = {}) {
    p.id = linker.Link(vs.c_str(), fs.c_str(), error, defines);
    m->fromCache = linker.fromCache(), m->compiled = linker.compiled();
    return p.id != 0;
  };
  const std::string fog = s::kFogFunctions, fullView = s::kFullViewTriangle;
  for (int mode = 0; mode < kShadowModes; ++mode)
    if (!link(s::kLitVertex, fog + s::kLitFragment, m->lit[static_cast<size_t>(mode)],
              "#define SHADOW_MODE " + std::to_string(mode) + "\n"))
      return false;
  if (!link(s::kDepthVertex, s::kDepthFragment, m->depth) ||
      !link(s::kColorVertex, fog + s::kColorFragment, m->color) ||
      !link(fullView + s::kSkyVertex, s::kSkyFragment, m->sky) ||
      !link(fullView + s::kUpscaleVertex, s::kUpscaleFragment, m->upscale))
    return false;
  glGenBuffers(1, &m->instanceVbo);
  for (int i = 0; i < kPrimitiveTypeCount; ++i) {
    auto type = static_cast<PrimitiveType>(i);
    m->Upload(type, PrimitiveMesh(type), m->meshes[size_t(i)]);
    m->Upload(type, PrimitiveShadowMesh(type), m->shadowMeshes[size_t(i)]);
  }
  glGenVertexArrays(1, &m->effectVao);
  glBindVertexArray(m->effectVao);
  glGenBuffers(1, &m->effectVbo);
  glBindBuffer(GL_ARRAY_BUFFER, m->effectVbo);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 7 * sizeof(float), nullptr);
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, 7 * sizeof(float), reinterpret_cast<void*>(3 * sizeof(float)));
  glGenVertexArrays(1, &m->emptyVao);
  glBindVertexArray(0);
  GLenum status = glGetError();
  if (status != GL_NO_ERROR) {
    error = "OpenGL error " + std::to_string(status) + " while setting up the renderer";
    return false;
  }
  m->ready = true;
  return true;
}

void GlRenderer::Shutdown() {
  if (!m->ready) return;
  for (auto* shapes : {&m->meshes, &m->shadowMeshes})
    for (GpuMesh& g : *shapes) {
      glDeleteVertexArrays(1, &g.vao);
      glDeleteBuffers(1, &g.vbo);
      glDeleteBuffers(1, &g.ebo);
    }
  glDeleteVertexArrays(1, &m->effectVao);
  glDeleteBuffers(1, &m->effectVbo);
  glDeleteVertexArrays(1, &m->emptyVao);
  glDeleteBuffers(1, &m->instanceVbo);
  m->instanceVbo = 0;
  m->instanceCapacity = 0;
  m->DeleteSceneTarget();
  if (m->shadowFbo) glDeleteFramebuffers(1, &m->shadowFbo);
  if (m->shadowTexture) glDeleteTextures(1, &m->shadowTexture);
  for (Program& p : m->lit) glDeleteProgram(p.id);
  for (Program* p : {&m->depth, &m->color, &m->sky, &m->upscale}) glDeleteProgram(p->id);
  m->ready = false;
}

void GlRenderer::SetDrawableSize(int width, int height) {
  m->drawableWidth = width < 1 ? 1 : width;
  m->drawableHeight = height < 1 ? 1 : height;
}

void GlRenderer::SetRenderScale(float scale) {
  m->renderScale = std::isfinite(scale) ? std::clamp(scale, 0.25f, 1.0f) : 1.0f;
}

void GlRenderer::BeginFrame() {
  if (!m->ready) return;
  int width = m->drawableWidth, height = m->drawableHeight;
  m->target = 0;
  if (m->renderScale < 1) {
    int w = std::max(1, int(std::lround(width * m->renderScale))), h = std::max(1, int(std::lround(height * m->renderScale)));
    if ((w < width || h < height) && m->EnsureSceneTarget(w, h)) {
      m->target = m->sceneFbo;
      width = w, height = h;
    }
  } else {
    m->DeleteSceneTarget();
  }
  m->targetWidth = width, m->targetHeight = height;
  glBindFramebuffer(GL_FRAMEBUFFER, m->target);
  glDisable(GL_SCISSOR_TEST);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glDepthMask(GL_TRUE);
  glViewport(0, 0, width, height);
  glClearDepthf(1.0f);
  m->frameCleared = false;
}

void GlRenderer::EndFrame() {
  if (!m->ready) return;
  if (!m->frameCleared) {
    glBindFramebuffer(GL_FRAMEBUFFER, m->target);
    glViewport(0, 0, m->targetWidth, m->targetHeight);
    m->FrameClear();  // no view drew: the frame still starts from black
  }
  if (m->target) {
    GlPassTimer& timer = m->timer;
    timer.Mark(GlPass::Logic);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, m->drawableWidth, m->drawableHeight);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    glUseProgram(m->upscale.id);
    glUniform1i(m->upscale.Loc("uScene"), 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, m->sceneColor);
    glBindVertexArray(m->emptyVao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    glBindTexture(GL_TEXTURE_2D, 0);
    glUseProgram(0);
    glDepthMask(GL_TRUE);
    m->target = 0;
    timer.Mark(GlPass::Upscale);
  }
  glViewport(0, 0, m->drawableWidth, m->drawableHeight);
}

void GlRenderer::DrawView(const RenderQueue& q) {
  if (!m->ready) return;
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_BLEND);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glCullFace(GL_BACK);
  GlPassTimer& timer = m->timer;
  timer.Mark(GlPass::Logic);
  bool shadows = q.light.present && q.light.shadows && q.light.shadowMapSize > 0 && !q.casters.empty();
  m->PrepareInstances(q, shadows);
  if (shadows) m->ShadowPass(q);
  timer.Mark(GlPass::Shadow);
  int width = m->ToTarget(q.view.pixelWidth, m->drawableWidth, m->targetWidth);
  int height = m->ToTarget(q.view.pixelHeight, m->drawableHeight, m->targetHeight);
  glViewport(0, 0, width, height);
  m->Clear(q.view, width == m->targetWidth && height == m->targetHeight);
  timer.Mark(GlPass::Clear);
  int mode = shadows ? (q.light.softShadows ? 2 : 1) : 0;
  m->Opaque(q, mode);
  timer.Mark(GlPass::Opaque);
  if (q.view.clearFlags == CameraClearFlags::Skybox) m->Sky(q);
  timer.Mark(GlPass::Sky);
  m->Transparent(q, mode);
  timer.Mark(GlPass::Transparent);
  m->Effects(q);
  timer.Mark(GlPass::Effects);
  glBindVertexArray(0);
  glUseProgram(0);
}

std::string GlRenderer::Describe() const {
  std::string version = GlText(GL_VERSION);  // ES drivers start it with "OpenGL ES" themselves
  // A version starting "4.6" becomes "OpenGL 4.6...", while one that already starts with "OpenGL"
  // is not given the word twice.
  return (version.rfind("OpenGL", 0) == 0 ? version : "OpenGL " + version) + " (" + GlText(GL_RENDERER) + ")";
}

long long GlRenderer::trianglesDrawn() const { return m->triangles; }
GlPassTimer& GlRenderer::passTimer() { return m->timer; }
bool GlRenderer::programBinariesOffered() const { return m->binariesOffered; }
int GlRenderer::programsFromCache() const { return m->fromCache; }
int GlRenderer::programsCompiled() const { return m->compiled; }

// Reads the default framebuffer as tightly packed RGBA with the top row first. Call it before the
// buffers are swapped, as the back buffer's content is undefined afterwards. `out` is changed only
// on success.
bool ReadFramebufferRgba(int width, int height, std::vector<unsigned char>& out, std::string& error) {
  if (width < 1 || height < 1) {
    error = "nothing to read: the drawable area is " + std::to_string(width) + "x" + std::to_string(height);
    return false;
  }
  // Widened to size_t before multiplying, so a large drawable cannot overflow int.
  std::vector<unsigned char> bottomUp(size_t(width) * size_t(height) * 4);
  // Errors left by earlier drawing are not the read's.
  for (int i = 0; i < 16 && glGetError() != GL_NO_ERROR; ++i) {
  }
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  // Rows follow each other without padding. Under an alignment of 8, a row of 3 pixels (12 bytes)
  // would take 16 and break the row arithmetic below.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
  GLenum status = glGetError();
  if (status != GL_NO_ERROR) {
    error = "reading the frame failed with OpenGL error " + std::to_string(status);
    return false;
  }
  out.resize(bottomUp.size());
  size_t row = size_t(width) * 4;
  // GL returns the bottom row first, so rows are copied in reverse: at height 4, output row 0
  // comes from row 3.
  for (int y = 0; y < height; ++y)
    std::copy_n(bottomUp.data() + size_t(height - 1 - y) * row, row, out.data() + size_t(y) * row);
  return true;
}

}  // namespace engine
