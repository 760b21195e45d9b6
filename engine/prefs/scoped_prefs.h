#pragma once
// Installs a preference store as the current one for a scope and puts the previous one back afterwards.
#include <memory>

#include "engine/prefs/preference_store.h"

namespace engine {

class ScopedPrefs {
 public:
  // Installs a fresh MemoryPreferenceStore.
  ScopedPrefs();
  explicit ScopedPrefs(std::shared_ptr<PreferenceStore> store);
  ~ScopedPrefs();
  ScopedPrefs(const ScopedPrefs&) = delete;
  ScopedPrefs& operator=(const ScopedPrefs&) = delete;

  PreferenceStore& Store() const { return *m_store; }

 private:
  std::shared_ptr<PreferenceStore> m_previous;
  std::shared_ptr<PreferenceStore> m_store;
};

}  // namespace engine
