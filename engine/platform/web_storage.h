#pragma once
// Saved data in the browser: the page mounts an IndexedDB-backed folder and loads it before the game starts
// (web/pre.js), so the store opens on what the last visit saved. Files written there stay in the page's memory
// until the folder is copied back to IndexedDB, which SyncSavedData asks for.
namespace engine {

// Starts copying the saved-data folder to the browser's storage and returns at once; a request made while a
// copy runs makes one more copy after it, so the last write is always copied. Does nothing outside a browser.
void SyncSavedData();

}  // namespace engine
