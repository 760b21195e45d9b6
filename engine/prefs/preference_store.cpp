#include "engine/prefs/preference_store.h"

namespace engine {

// Out of line so the vtable lives in one object file.
PreferenceStore::~PreferenceStore() = default;

}  // namespace engine
