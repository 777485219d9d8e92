// Runs inside tapbrawl.js before the game starts (emscripten --pre-js).
// The data folder (preferences, analytics) lives on IndexedDB: it is loaded
// before main() and copied back at the end of every frame that changed it,
// and again whenever the page is hidden or left, so a closed or reloaded tab
// keeps every change the game reported saved.
(function () {
  var DATA = '/data';
  var loaded = false;  // a copy made before the saved data was read would overwrite it with nothing
  // What IndexedDB holds of each path: {mtime, size, copiedAt} in ms and bytes.
  var copied = {};

  Module.tapbrawlSyncs = 0;  // copies handed to IndexedDB
  Module.tapbrawlSaved = 0;  // copies IndexedDB reported written
  Module.tapbrawlSaveFailures = 0;

  Module.preRun = Module.preRun || [];
  Module.preRun.push(function mountData() {
    FS.mkdir(DATA);
    FS.mount(IDBFS, {}, DATA);
    addRunDependency('tapbrawl-data');
    FS.syncfs(true, function (error) {
      if (error) {
        console.error('tapbrawl: the saved data cannot be read (' + error + '); this visit will not be saved');
      } else {
        loaded = true;
        rememberAllCopied();
      }
      removeRunDependency('tapbrawl-data');
    });
  });

  // Right after loading, the folder is exactly what IndexedDB holds.
  function rememberAllCopied() {
    var now = Date.now();
    var local = localEntries();
    Object.keys(local).forEach(function (path) {
      copied[path] = { mtime: local[path].mtime, size: local[path].size, copiedAt: now };
    });
  }

  // Every path below the data folder with its modification time and size.
  function localEntries() {
    var entries = {};
    var folders = [DATA];
    while (folders.length) {
      var folder = folders.pop();
      FS.readdir(folder).forEach(function (name) {
        if (name === '.' || name === '..') return;
        var path = folder + '/' + name;
        var stat = FS.stat(path);
        if (FS.isDir(stat.mode)) folders.push(path);
        entries[path] = { mtime: stat.mtime.getTime(), size: FS.isDir(stat.mode) ? 0 : stat.size };
      });
    }
    return entries;
  }

  // Whether `path` changed since it was copied. A file's time has a
  // resolution of one millisecond, so one written in the millisecond of its
  // copy may have changed after it and is copied again; a truncation keeps
  // the time, so the size is compared too.
  function changedSinceCopy(path, entry) {
    var before = copied[path];
    return !before || entry.mtime !== before.mtime || entry.size !== before.size || entry.mtime >= before.copiedAt;
  }

  // Copies what changed in the data folder to IndexedDB in one transaction,
  // started before this returns: the page may be gone before any callback
  // runs. The database and its journal go together, so the copy is always a
  // state SQLite can open. `why` names the caller in the console on failure.
  function flush(why) {
    if (!loaded) return;
    var local;
    try {
      local = localEntries();
    } catch (error) {
      console.error('tapbrawl: the data folder cannot be read (' + error + '); not saved (' + why + ')');
      return;
    }
    var changed = Object.keys(local).filter(function (path) { return changedSinceCopy(path, local[path]); }).sort();
    var removed = Object.keys(copied).filter(function (path) { return !local[path]; }).sort().reverse();
    if (!changed.length && !removed.length) return;

    IDBFS.getDB(DATA, function (error, db) {
      if (error) return failed(why, error);
      var transaction;
      try {
        transaction = db.transaction([IDBFS.DB_STORE_NAME], 'readwrite', { durability: 'strict' });
        var store = transaction.objectStore(IDBFS.DB_STORE_NAME);
        var now = Date.now();
        changed.forEach(function (path) {
          IDBFS.loadLocalEntry(path, function (problem, entry) {
            if (problem) throw problem;
            // Exactly the file's bytes, not the whole buffer MEMFS grew for it.
            if (entry.contents) entry.contents = entry.contents.slice();
            store.put(entry, path);
          });
          copied[path] = { mtime: local[path].mtime, size: local[path].size, copiedAt: now };
        });
        removed.forEach(function (path) {
          store.delete(path);
          delete copied[path];
        });
      } catch (problem) {
        if (transaction) transaction.abort();
        return failed(why, problem);
      }
      Module.tapbrawlSyncs += 1;
      transaction.oncomplete = function () { Module.tapbrawlSaved += 1; };
      transaction.onabort = function () { failed(why, transaction.error || 'aborted'); };
      // The page may unload next: say that nothing more is coming.
      if (transaction.commit) transaction.commit();
    });
  }

  // A copy that did not land: everything is copied again by the next one
  // (the next change, or the page being hidden).
  function failed(why, error) {
    Module.tapbrawlSaveFailures += 1;
    copied = {};
    delete IDBFS.dbs[DATA];  // a connection the browser closed is opened afresh
    console.error('tapbrawl: saving to IndexedDB failed (' + why + '): ' + error);
  }

  // Called by the game at the end of a frame that committed something.
  Module.tapbrawlSync = function () { flush('end of frame'); };

  if (typeof document !== 'undefined') {
    document.addEventListener('visibilitychange', function () {
      if (document.visibilityState === 'hidden') flush('page hidden');
    });
    window.addEventListener('pagehide', function () { flush('page left'); });
  }
})();

// A short buzz on the phone; silently nothing where there is no vibrator.
Module.tapbrawlVibrate = function (milliseconds) {
  Module.tapbrawlVibrations = (Module.tapbrawlVibrations || []);
  Module.tapbrawlVibrations.push(milliseconds);
  if (typeof navigator !== 'undefined' && navigator.vibrate) navigator.vibrate(milliseconds);
};
