#pragma once
// Base of everything the world owns. Each live object holds a slot in one process-wide table; a handle is
// (slot index, generation), so a handle to a destroyed object never resolves, even after the slot is reused.
#include <cstdint>
#include <string>

namespace engine {

struct ObjectId {
  uint32_t index = 0;       // 0 is the null handle
  uint32_t generation = 0;
  explicit operator bool() const { return index != 0; }
  bool operator==(const ObjectId&) const = default;
};

class Object {
 public:
  Object();
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  ObjectId Id() const { return m_id; }
  // Destroy was asked for; the object goes away at the end of the frame.
  bool IsPendingDestroy() const { return m_pendingDestroy; }

  // The object behind a handle, or nullptr once it is destroyed.
  static Object* Resolve(ObjectId id);
  static bool IsAlive(ObjectId id) { return Resolve(id) != nullptr; }
  static size_t LiveCount();

 private:
  friend class World;
  ObjectId m_id;
  bool m_pendingDestroy = false;
};

}  // namespace engine
