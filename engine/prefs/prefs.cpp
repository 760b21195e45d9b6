/*
 * Holds the process's current preference store in one slot, created on first use and never null,
 * since SetCurrent swaps a null store for a fresh memory store.
 */
#include "engine/prefs/prefs.h"

#include "engine/prefs/memory_preference_store.h"

namespace engine {
namespace {

std::shared_ptr<PreferenceStore>& Slot() {
  static std::shared_ptr<PreferenceStore> current = std::make_shared<MemoryPreferenceStore>();
  return current;
}

}  // namespace

PreferenceStore& Prefs::Current() { return *Slot(); }

std::shared_ptr<PreferenceStore> Prefs::CurrentShared() { return Slot(); }

void Prefs::SetCurrent(std::shared_ptr<PreferenceStore> store) {
  Slot() = store ? std::move(store) : std::make_shared<MemoryPreferenceStore>();
}

}  // namespace engine
