#pragma once
// The process-wide preference store behind the game's static option and progress classes.
#include <memory>

#include "engine/prefs/preference_store.h"

namespace engine {

class Prefs {
 public:
  // The installed store; a MemoryPreferenceStore until one is set. The reference stays valid until the next
  // SetCurrent, so callers fetch it for each access instead of keeping it.
  static PreferenceStore& Current();
  static std::shared_ptr<PreferenceStore> CurrentShared();
  // A null store installs a fresh MemoryPreferenceStore, so Current() always has something to answer.
  static void SetCurrent(std::shared_ptr<PreferenceStore> store);
};

}  // namespace engine
