// Runs inside tapbrawl.js before the game starts (emscripten --pre-js).
// The data folder (preferences, analytics) lives on IndexedDB: it is loaded
// before main() and copied back whenever the game commits a change.
Module.preRun = Module.preRun || [];
Module.preRun.push(function mountData() {
  FS.mkdir('/data');
  FS.mount(IDBFS, {}, '/data');
  addRunDependency('tapbrawl-data');
  FS.syncfs(true, function (error) {
    if (error) console.error('tapbrawl: the saved data cannot be read: ' + error);
    removeRunDependency('tapbrawl-data');
  });
});

(function () {
  var writing = false;
  var again = false;
  // Called by the game at the end of a frame that committed something. A copy
  // asked for while one is being written follows it, so the last one wins.
  Module.tapbrawlSync = function () {
    if (writing) {
      again = true;
      return;
    }
    writing = true;
    Module.tapbrawlSyncs = (Module.tapbrawlSyncs || 0) + 1;
    FS.syncfs(false, function (error) {
      writing = false;
      if (error) console.error('tapbrawl: saving to IndexedDB failed: ' + error);
      if (again) {
        again = false;
        Module.tapbrawlSync();
      } else {
        Module.tapbrawlSaved = (Module.tapbrawlSaved || 0) + 1;
      }
    });
  };
})();

// A short buzz on the phone; silently nothing where there is no vibrator.
Module.tapbrawlVibrate = function (milliseconds) {
  Module.tapbrawlVibrations = (Module.tapbrawlVibrations || []);
  Module.tapbrawlVibrations.push(milliseconds);
  if (typeof navigator !== 'undefined' && navigator.vibrate) navigator.vibrate(milliseconds);
};
