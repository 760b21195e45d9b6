#pragma once
// The game's way to end the run: a request the runners read after every frame (the window closes as when its
// close button is pressed; stored data is already written through).
namespace engine {

void RequestQuit();
bool QuitRequested();
void ClearQuitRequest();  // a new run, or a test

}  // namespace engine
