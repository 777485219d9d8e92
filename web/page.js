// Runs inside tapbrawl.js before the game starts (emscripten --pre-js).
// The data folder (preferences, analytics) lives on IndexedDB: it is loaded
// before main() and copied back at the end of every frame that changed it,
// and again whenever the page is hidden or left, so a closed or reloaded tab
// keeps every change the game reported saved. Where IndexedDB is missing or
// fails, the game plays from memory and the page says progress is not kept.
(function () {
  var DATA = '/data';
  // A browser that never answers (a stuck IndexedDB) must not keep the game from starting.
  var WAIT_MS = 5000;
  var loaded = false;  // a copy made before the saved data was read would overwrite it with nothing
  // What IndexedDB holds of each path: {mtime, size, copiedAt} in ms and bytes.
  var copied = {};
  var database = null;

  Module.tapbrawlSyncs = 0;  // copies handed to IndexedDB
  Module.tapbrawlSaved = 0;  // copies IndexedDB reported written
  Module.tapbrawlSaveFailures = 0;
  Module.tapbrawlStorage = 'loading';  // then 'saved' or 'memory'

  // IndexedDB is asked as soon as this script runs, while the game's code
  // and data still download; the saved files go into the data folder once
  // the folder exists, just before the game starts.
  var savedAnswer = null;  // {error, paths, entries} once IndexedDB has answered or given up
  var whenAnswered = null;
  Promise.resolve().then(readSaved);  // once the rest of the script has defined IDBFS

  Module.preRun = Module.preRun || [];
  Module.preRun.push(function mountData() {
    // A MEMFS folder either way; the page copies it to and from IndexedDB itself.
    FS.mkdir(DATA);
    FS.mount(IDBFS, {}, DATA);
    addRunDependency('tapbrawl-data');
    whenAnswered = function () {
      whenAnswered = null;
      loadSaved(savedAnswer);
      removeRunDependency('tapbrawl-data');
    };
    readSaved();
    if (savedAnswer) whenAnswered();
  });

  // The game plays from memory: nothing is written to IndexedDB this visit,
  // so whatever it already holds stays as it is.
  function playFromMemory(why) {
    loaded = false;
    Module.tapbrawlStorage = 'memory';
    console.warn('tapbrawl: progress will not be kept this visit: ' + why);
    if (Module.tapbrawlShowNotice) Module.tapbrawlShowNotice(why);
  }

  // Opens the data folder's database as emscripten's IDBFS lays it out, so
  // saves of earlier versions of the page open as they are.
  function openDatabase(answer) {
    if (database) return answer(null, database);
    var answered = false;
    function callback(error, db) {  // a blocked open may still succeed later: one answer only
      if (answered) return;
      answered = true;
      answer(error, db);
    }
    var request;
    try {
      var factory = typeof indexedDB !== 'undefined' ? indexedDB : null;
      if (!factory) return callback(new Error('this browser offers no IndexedDB'));
      request = factory.open(DATA, IDBFS.DB_VERSION);
    } catch (error) {
      return callback(error);  // a sandboxed frame: SecurityError
    }
    request.onupgradeneeded = function () {
      var db = request.result;
      var store = db.objectStoreNames.contains(IDBFS.DB_STORE_NAME)
        ? request.transaction.objectStore(IDBFS.DB_STORE_NAME)
        : db.createObjectStore(IDBFS.DB_STORE_NAME);
      if (!store.indexNames.contains('timestamp')) store.createIndex('timestamp', 'timestamp', { unique: false });
    };
    request.onsuccess = function () {
      var db = request.result;
      // Another tab upgrading, or the browser clearing storage: open afresh next time.
      db.onversionchange = db.onclose = function () {
        db.close();
        if (database === db) database = null;
      };
      if (answered) return db.close();
      database = db;
      callback(null, db);
    };
    request.onerror = function (event) {
      event.preventDefault();
      callback(request.error || new Error('IndexedDB refused to open'));
    };
    request.onblocked = function () { callback(new Error('IndexedDB is blocked by another tab')); };
  }

  // Reads every saved path, or the reason there are none to read:
  // IndexedDB is missing, refuses, fails, or does not answer in time. An
  // answer that comes after that is ignored.
  function readSaved() {
    if (readSaved.started) return;
    readSaved.started = true;
    var timer = setTimeout(function () {
      finish(new Error('IndexedDB did not answer within ' + WAIT_MS / 1000 + ' s'));
    }, WAIT_MS);
    function finish(error, paths, entries) {
      if (savedAnswer) return;
      clearTimeout(timer);
      savedAnswer = { error: error, paths: paths, entries: entries };
      if (whenAnswered) whenAnswered();
    }
    openDatabase(function (error, db) {
      if (error) return finish(error);
      try {
        var store = db.transaction([IDBFS.DB_STORE_NAME], 'readonly').objectStore(IDBFS.DB_STORE_NAME);
        var keys = store.getAllKeys();
        var values = store.getAll();
        values.onsuccess = function () { finish(null, keys.result, values.result); };
        values.onerror = keys.onerror = function (event) {
          event.preventDefault();
          finish(event.target.error || new Error('IndexedDB could not be read'));
        };
      } catch (problem) {
        finish(problem);
      }
    });
  }

  // Writes what IndexedDB answered into the data folder, or plays from memory.
  function loadSaved(saved) {
    var error = saved.error || storeEntries(saved.paths, saved.entries);
    if (error) {
      clearFolder();
      playFromMemory(String(error.message || error));
    } else {
      loaded = true;
      Module.tapbrawlStorage = 'saved';
      rememberAllCopied();
    }
  }

  // Writes the saved entries into the data folder, parents first; null or the error.
  function storeEntries(paths, entries) {
    var order = paths.map(function (path, i) { return i; });
    order.sort(function (a, b) { return paths[a] < paths[b] ? -1 : paths[a] > paths[b] ? 1 : 0; });
    var problem = null;
    order.forEach(function (i) {
      if (problem || paths[i].indexOf(DATA + '/') !== 0) return;
      IDBFS.storeLocalEntry(paths[i], entries[i], function (error) { problem = error || null; });
    });
    return problem;
  }

  // A half-read folder would be a mix of saved and new: memory play starts empty.
  function clearFolder() {
    var entries = localEntries();
    Object.keys(entries).sort().reverse().forEach(function (path) {
      if (FS.isDir(FS.stat(path).mode)) FS.rmdir(path); else FS.unlink(path);
    });
  }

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

    openDatabase(function (error, db) {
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
      transaction.oncomplete = function () {
        Module.tapbrawlSaved += 1;
        if (Module.tapbrawlHideNotice) Module.tapbrawlHideNotice();
      };
      transaction.onabort = function () { failed(why, transaction.error || 'aborted'); };
      // The page may unload next: say that nothing more is coming.
      if (transaction.commit) transaction.commit();
    });
  }

  // A copy that did not land (a full disk: QuotaExceededError): the player is
  // told, and everything is copied again by the next one (the next change, or
  // the page being hidden), which takes the notice away when it lands.
  function failed(why, error) {
    Module.tapbrawlSaveFailures += 1;
    copied = {};
    if (database) database.close();
    database = null;  // a connection the browser closed is opened afresh
    console.error('tapbrawl: saving to IndexedDB failed (' + why + '): ' + error);
    if (Module.tapbrawlShowNotice) Module.tapbrawlShowNotice(String(error && error.name || error));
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
