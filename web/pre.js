// Runs in the page before the game's main().
//
// Saved data: /saves is an IndexedDB-backed folder. It is loaded before main (a run dependency), so the
// preference store opens on what the last visit saved; the game calls Module.engineSyncSaves after each write
// to copy the folder back. The log and the sound cache stay in memory (this visit only).
//
// Scripted input: when the page sets Module.duelScriptUrl, that file is fetched and written to
// /input/script.txt before main, for the command line the page built.
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  FS.mkdir('/saves');
  FS.mount(IDBFS, {}, '/saves');
  FS.mkdir('/state');
  FS.mkdir('/cache');
  ENV.XDG_DATA_HOME = '/saves';
  ENV.XDG_STATE_HOME = '/state';
  ENV.XDG_CACHE_HOME = '/cache';
  addRunDependency('duel-saves');
  FS.syncfs(true, function (err) {
    if (err) console.warn('Saved data could not be loaded: ' + err);
    Module.duelSavesLoaded = true;
    removeRunDependency('duel-saves');
  });
  if (Module.duelScriptUrl) {
    addRunDependency('duel-script');
    fetch(Module.duelScriptUrl).then(function (response) {
      if (!response.ok) throw new Error(response.status + ' ' + response.statusText);
      return response.text();
    }).then(function (text) {
      FS.mkdir('/input');
      FS.writeFile('/input/script.txt', text);
    }).catch(function (err) {
      console.error('Input script ' + Module.duelScriptUrl + ' could not be loaded: ' + err);
    }).finally(function () {
      removeRunDependency('duel-script');
    });
  }
});

(function () {
  var busy = false, again = false;
  Module.engineSyncSaves = function () {
    if (busy) { again = true; return; }
    busy = true;
    FS.syncfs(false, function (err) {
      busy = false;
      if (err) console.warn('Saved data could not be written: ' + err);
      if (again) { again = false; Module.engineSyncSaves(); return; }
      Module.duelSavesSynced = (Module.duelSavesSynced || 0) + 1;
    });
  };
  // Whether a write has not reached IndexedDB yet (a page closed now would lose it).
  Module.duelSavesPending = function () { return busy || again; };
})();
