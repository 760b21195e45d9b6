/*
 * Keeps local poses, derives world values through the parent chain, and edits the tree. The
 * setters end in Invalidate, which marks the whole subtree, so localToWorldMatrix rebuilds a
 * matrix only when it is next read. World setters convert into the parent's space and go through
 * the local ones. SetParent also keeps the world's root list and the components' active state in
 * step with the new place.
 */
#include "engine/core/transform.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/world.h"

namespace engine {

// Recurses even when this node is already dirty, because the pose version of each descendant has
// to move with every change, not just once per rebuild.
void Transform::Invalidate() {
  m_dirty = true;
  ++m_poseVersion;
  for (Transform* c : m_children) c->Invalidate();
}

void Transform::SetLocalPosition(const Vector3& p) {
  m_localPosition = p;
  Invalidate();
}

void Transform::SetLocalRotation(const Quat& q) {
  m_localRotation = glm::normalize(q);
  Invalidate();
}

void Transform::SetLocalScale(const Vector3& s) {
  m_localScale = s;
  Invalidate();
}

const Matrix4x4& Transform::localToWorldMatrix() const {
  if (m_dirty) {
    Matrix4x4 local = TRS(m_localPosition, m_localRotation, m_localScale);
    // Asking the parent rebuilds any stale ancestor first, so the cached matrix is built from
    // up-to-date ones above it.
    m_world = m_parent ? m_parent->localToWorldMatrix() * local : local;
    m_dirty = false;
  }
  return m_world;
}

Vector3 Transform::position() const { return Vector3(localToWorldMatrix()[3]); }

// Composed from the rotations, not taken from the matrix, whose columns also carry scale.
Quat Transform::rotation() const {
  return m_parent ? glm::normalize(m_parent->rotation() * m_localRotation) : m_localRotation;
}

Vector3 Transform::lossyScale() const { return m_parent ? m_parent->lossyScale() * m_localScale : m_localScale; }

void Transform::SetPosition(const Vector3& p) {
  SetLocalPosition(m_parent ? m_parent->InverseTransformPoint(p) : p);
}

void Transform::SetRotation(const Quat& q) {
  SetLocalRotation(m_parent ? glm::inverse(m_parent->rotation()) * q : q);
}

void Transform::SetPositionAndRotation(const Vector3& p, const Quat& q) {
  SetPosition(p);
  SetRotation(q);
}

void Transform::Translate(const Vector3& delta, Space relativeTo) {
  SetPosition(position() + (relativeTo == Space::Self ? TransformDirection(delta) : delta));
}

void Transform::Rotate(const Vector3& eulers, Space relativeTo) {
  Quat q = Quaternion::Euler(eulers);
  if (relativeTo == Space::Self) SetLocalRotation(m_localRotation * q);
  else SetRotation(q * rotation());
}

void Transform::RotateAround(const Vector3& point, const Vector3& axis, float degrees) {
  Quat q = Quaternion::AngleAxis(degrees, axis);
  SetPosition(point + q * (position() - point));
  SetRotation(q * rotation());
}

void Transform::LookAt(const Vector3& worldPosition, const Vector3& worldUp) {
  Vector3 d = worldPosition - position();
  if (glm::dot(d, d) < 1e-12f) return;
  SetRotation(Quaternion::LookRotation(d, worldUp));
}

Transform& Transform::root() {
  Transform* t = this;
  while (t->m_parent) t = t->m_parent;
  return *t;
}

Transform* Transform::GetChild(int index) const {
  if (index < 0 || index >= childCount()) return nullptr;
  return m_children[index];
}

std::vector<Transform*>& Transform::SiblingList() {
  // Roots are ordered by the world; only children are ordered here.
  return m_parent->m_children;
}

int Transform::GetSiblingIndex() const {
  if (m_parent) {
    auto& v = m_parent->m_children;
    return static_cast<int>(std::find(v.begin(), v.end(), this) - v.begin());
  }
  auto& roots = gameObject().world().m_roots;
  return static_cast<int>(std::find(roots.begin(), roots.end(), &gameObject()) - roots.begin());
}

void Transform::SetSiblingIndex(int index) {
  auto move = [&](auto& v, auto* item) {
    auto it = std::find(v.begin(), v.end(), item);
    if (it == v.end()) return;
    v.erase(it);
    // Clamped after the removal, so index means the final place: in [A, B, C], moving A to 2 gives
    // [B, C, A].
    int i = std::clamp(index, 0, static_cast<int>(v.size()));
    v.insert(v.begin() + i, item);
  };
  if (m_parent) move(m_parent->m_children, this);
  else move(gameObject().world().m_roots, &gameObject());
}

void Transform::SetAsLastSibling() { SetSiblingIndex(1 << 30); }

Transform* Transform::Find(std::string_view path) const {
  // An empty path gives this transform itself. Among children of the same name the first in order
  // wins, with no way back to the others.
  const Transform* t = this;
  while (!path.empty()) {
    size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    const Transform* next = nullptr;
    for (Transform* c : t->m_children)
      if (c->gameObject().name() == part) {
        next = c;
        break;
      }
    if (!next) return nullptr;
    t = next;
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  return const_cast<Transform*>(t);
}

bool Transform::IsChildOf(const Transform& ancestor) const {
  for (const Transform* t = this; t; t = t->m_parent)
    if (t == &ancestor) return true;
  return false;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
  if (newParent == m_parent) return;
  // IsChildOf is true for the transform itself, so this also refuses self-parenting; either would
  // make a loop that the walks up m_parent never leave.
  if (newParent && newParent->IsChildOf(*this)) {
    Log::Error("Cannot parent '" + gameObject().name() + "' under its own descendant '" +
               newParent->gameObject().name() + "'.");
    return;
  }
  GameObject& go = gameObject();
  // Taken before any link changes, since these values are derived from the old parent chain.
  bool wasActive = go.activeInHierarchy();
  Vector3 worldPos = position();
  Quat worldRot = rotation();
  Vector3 worldScale = lossyScale();
  Transform* oldParent = m_parent;
  // Scene membership is read from the root, so an object that becomes a root takes over the number
  // of the root it leaves.
  int oldScene = root().gameObject().m_scene;

  if (m_parent) {
    auto& v = m_parent->m_children;
    v.erase(std::remove(v.begin(), v.end(), this), v.end());
  }
  m_parent = newParent;
  if (m_parent) m_parent->m_children.push_back(this);
  else go.m_scene = oldScene;
  go.world().RootsChanged(go, oldParent);

  if (worldPositionStays) {
    m_localPosition = m_parent ? m_parent->InverseTransformPoint(worldPos) : worldPos;
    m_localRotation = m_parent ? glm::normalize(glm::inverse(m_parent->rotation()) * worldRot) : worldRot;
    // A parent scale of 0 can't be divided out, so that axis keeps the world scale. World scale 6
    // under parent scale 2 becomes local 3.
    Vector3 ps = m_parent ? m_parent->lossyScale() : Vector3(1);
    m_localScale = Vector3(ps.x != 0 ? worldScale.x / ps.x : worldScale.x, ps.y != 0 ? worldScale.y / ps.y : worldScale.y,
                           ps.z != 0 ? worldScale.z / ps.z : worldScale.z);
  }
  Invalidate();
  bool nowActive = go.activeInHierarchy();
  // Compares before and after, so a move under an inactive parent disables the subtree and a move
  // out of one wakes it.
  if (wasActive != nowActive) go.world().ObjectActivationChanged(go, nowActive);
}

void Transform::DetachChildren() {
  auto copy = m_children;
  for (Transform* c : copy) c->SetParent(nullptr, true);
}

}  // namespace engine
