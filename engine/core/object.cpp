/*
 * Gives each object a table slot on construction and empties it on destruction, raising the slot's
 * generation so Resolve rejects older handles; the table has no lock.
 */
#include "engine/core/object.h"

#include <vector>

namespace engine {
namespace {

struct Slot {
  Object* object = nullptr;
  uint32_t generation = 1;
};

struct Table {
  std::vector<Slot> slots{Slot{}};  // slot 0 stays empty: index 0 is the null handle
  std::vector<uint32_t> freeList;
  size_t live = 0;
};

Table& GetTable() {
  static Table table;
  return table;
}

}  // namespace

Object::Object() {
  Table& t = GetTable();
  uint32_t index;
  if (!t.freeList.empty()) {
    // The slot freed last is reused first.
    index = t.freeList.back();
    t.freeList.pop_back();
  } else {
    index = static_cast<uint32_t>(t.slots.size());
    t.slots.push_back(Slot{});
  }
  t.slots[index].object = this;
  m_id = ObjectId{index, t.slots[index].generation};
  ++t.live;
}

Object::~Object() {
  Table& t = GetTable();
  Slot& slot = t.slots[m_id.index];
  slot.object = nullptr;
  // A handle {3, 1} stops matching once slot 3 reaches generation 2, even with a new object in it.
  ++slot.generation;
  // On wraparound, skips 0, the generation of a default handle.
  if (slot.generation == 0) slot.generation = 1;
  t.freeList.push_back(m_id.index);
  --t.live;
}

Object* Object::Resolve(ObjectId id) {
  if (!id) return nullptr;
  Table& t = GetTable();
  if (id.index >= t.slots.size()) return nullptr;
  const Slot& slot = t.slots[id.index];
  return slot.generation == id.generation ? slot.object : nullptr;
}

size_t Object::LiveCount() { return GetTable().live; }

}  // namespace engine
