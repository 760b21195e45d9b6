/*
 * Hands save requests to a hook on the page's Module object.
 */
#include "engine/platform/web_storage.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace engine {

void SyncSavedData() {
#ifdef __EMSCRIPTEN__
  // Without the hook this does nothing, silently.
  EM_ASM({
    if (Module.engineSyncSaves) Module.engineSyncSaves();
  });
#endif
}

}  // namespace engine
