#include "engine/core/quit_request.h"

namespace engine {

namespace {
bool g_quitRequested = false;  // main thread only, like everything the game touches
}

void RequestQuit() { g_quitRequested = true; }
bool QuitRequested() { return g_quitRequested; }
void ClearQuitRequest() { g_quitRequested = false; }

}  // namespace engine
