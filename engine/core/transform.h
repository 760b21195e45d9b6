#pragma once
// Position, rotation and scale relative to a parent; children are kept in order. World values are derived
// from the parent chain and cached until something above changes.
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/math/math.h"

namespace engine {

enum class Space { World, Self };

class Transform final : public Component {
 public:
  Vector3 localPosition() const { return m_localPosition; }
  Quat localRotation() const { return m_localRotation; }
  Vector3 localScale() const { return m_localScale; }
  Vector3 localEulerAngles() const { return Quaternion::EulerAngles(m_localRotation); }
  void SetLocalPosition(const Vector3& p);
  void SetLocalRotation(const Quat& q);
  void SetLocalScale(const Vector3& s);
  void SetLocalEulerAngles(const Vector3& e) { SetLocalRotation(Quaternion::Euler(e)); }

  Vector3 position() const;
  Quat rotation() const;
  Vector3 eulerAngles() const { return Quaternion::EulerAngles(rotation()); }
  Vector3 lossyScale() const;
  void SetPosition(const Vector3& p);
  void SetRotation(const Quat& q);
  void SetEulerAngles(const Vector3& e) { SetRotation(Quaternion::Euler(e)); }
  void SetPositionAndRotation(const Vector3& p, const Quat& q);

  Vector3 forward() const { return rotation() * Vec3::Forward; }
  Vector3 right() const { return rotation() * Vec3::Right; }
  Vector3 up() const { return rotation() * Vec3::Up; }
  void SetForward(const Vector3& f) { SetRotation(Quaternion::LookRotation(f)); }

  const Matrix4x4& localToWorldMatrix() const;
  Matrix4x4 worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }
  Vector3 TransformPoint(const Vector3& p) const { return MultiplyPoint(localToWorldMatrix(), p); }
  Vector3 InverseTransformPoint(const Vector3& p) const { return MultiplyPoint(worldToLocalMatrix(), p); }
  Vector3 TransformDirection(const Vector3& d) const { return rotation() * d; }
  Vector3 InverseTransformDirection(const Vector3& d) const { return glm::inverse(rotation()) * d; }
  Vector3 TransformVector(const Vector3& v) const { return MultiplyVector(localToWorldMatrix(), v); }

  void Translate(const Vector3& delta, Space relativeTo = Space::Self);
  void Rotate(const Vector3& eulers, Space relativeTo = Space::Self);
  void RotateAround(const Vector3& point, const Vector3& axis, float degrees);
  void LookAt(const Vector3& worldPosition, const Vector3& worldUp = Vec3::Up);
  void LookAt(const Transform& target, const Vector3& worldUp = Vec3::Up) { LookAt(target.position(), worldUp); }

  Transform* parent() const { return m_parent; }
  Transform& root();
  // worldPositionStays keeps the world pose; otherwise the local values are kept under the new parent.
  void SetParent(Transform* parent, bool worldPositionStays = true);
  int childCount() const { return static_cast<int>(m_children.size()); }
  Transform* GetChild(int index) const;  // nullptr when out of range
  const std::vector<Transform*>& children() const { return m_children; }
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling();
  // "A/B/C" relative to this transform; nullptr when any step is missing.
  Transform* Find(std::string_view path) const;
  bool IsChildOf(const Transform& ancestor) const;  // true for itself too
  void DetachChildren();


  // Bumped whenever the world pose may have changed; physics uses it to see teleports.
  uint64_t poseVersion() const { return m_poseVersion; }

 private:
  friend class GameObject;
  friend class World;
  void Invalidate();
  std::vector<Transform*>& SiblingList();

  Vector3 m_localPosition{0};
  Quat m_localRotation{1, 0, 0, 0};
  Vector3 m_localScale{1};
  Transform* m_parent = nullptr;
  std::vector<Transform*> m_children;
  mutable Matrix4x4 m_world{1};
  mutable bool m_dirty = true;
  uint64_t m_poseVersion = 0;
};

}  // namespace engine
