/*
 * Swaps the process-wide store for as long as an object lives; nested scopes must end in reverse
 * order to restore the right one.
 */
#include "engine/prefs/scoped_prefs.h"

#include "engine/prefs/memory_preference_store.h"
#include "engine/prefs/prefs.h"

namespace engine {

ScopedPrefs::ScopedPrefs() : ScopedPrefs(std::make_shared<MemoryPreferenceStore>()) {}

ScopedPrefs::ScopedPrefs(std::shared_ptr<PreferenceStore> store) : m_previous(Prefs::CurrentShared()) {
  Prefs::SetCurrent(std::move(store));
  // Read back because a null argument is replaced on installation.
  m_store = Prefs::CurrentShared();
}

ScopedPrefs::~ScopedPrefs() { Prefs::SetCurrent(std::move(m_previous)); }

}  // namespace engine
