// Start-up script of the page, run inside the program's module before main():
// the data folder /data on IndexedDB, its syncs, and the browser's back.

// /data is filled from IndexedDB before main() runs, so the preference
// store, the save pairs and the scratch states of the last visit are there.
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  FS.mkdir("/data");
  FS.mount(IDBFS, {}, "/data");
  Module.addRunDependency("pelloria-data");
  FS.syncfs(true, function (error) {
    if (error) console.error("storage: cannot read the saved data (" + error + ")");
    Module.removeRunDependency("pelloria-data");
  });
});

// Copies /data to IndexedDB: one sync at a time, and one more when asked
// again meanwhile, so the last write always reaches it. Module.pelloriaIdle
// tells whether every write asked for has been stored. A sync is one
// IndexedDB transaction: when the browser refuses it (its storage is full)
// nothing of it is stored, so what the last good sync stored stays whole,
// and the program tells the player the save failed (once, until a sync
// works again). A sync can also fail here, in the file system, when a file
// it listed was renamed before it was read (a durable write's replacement
// in the middle of it): then it runs again at once, a few times at most.
(function () {
  var running = false;
  var again = false;
  var raced = 0;
  var refused = false;
  Module.pelloriaPersist = function () {
    if (running) {
      again = true;
      return;
    }
    running = true;
    FS.syncfs(false, function (error) {
      running = false;
      if (!error) {
        raced = 0;
        refused = false;
      } else if (error.errno !== undefined) {
        if (++raced <= 3) again = true;
        else console.warn("storage: the data folder kept changing while it was stored (" + error + ")");
      } else {
        console.warn("storage: cannot store the data (" + error + ")");
        if (!refused) Module._pelloria_web_store_failed();
        refused = true;
      }
      if (again) {
        again = false;
        Module.pelloriaPersist();
      }
    });
  };
  Module.pelloriaIdle = function () { return !running && !again; };
})();

// A phone may end a hidden page without another word: whatever is still
// waiting for IndexedDB goes there as soon as the page is hidden.
if (typeof document !== "undefined") {
  var flushWhenHidden = function () {
    if (document.visibilityState === "hidden" && Module.pelloriaPersist) Module.pelloriaPersist();
  };
  document.addEventListener("visibilitychange", flushWhenHidden);
  window.addEventListener("pagehide", function () {
    if (Module.pelloriaPersist) Module.pelloriaPersist();
  });
}

// Once every picture is here (pictures.js), the service worker that keeps
// the site for offline starts (on secure pages only, as browsers allow); it
// finds the files in the browser's cache. Once the app runs, the page asks
// the browser to keep the site's storage even when space runs short, so saves
// are not evicted.
Module.pelloriaOfflineReady = function () {
  if (typeof navigator === "undefined" || !navigator.serviceWorker || !window.isSecureContext) return;
  navigator.serviceWorker.register("sw.js").catch(function (error) {
    console.warn("offline: the service worker did not install (" + error + ")");
  });
};
Module.postRun = Module.postRun || [];
Module.postRun.push(function () {
  if (typeof navigator !== "undefined" && navigator.storage && navigator.storage.persist) {
    navigator.storage.persist().then(function (granted) {
      Module.pelloriaPersistent = granted;
    }, function () {});
  }
});

// The browser's back button is the phone's back key where the app has a
// use for it. While the open screen has a use for the back key (a panel to close,
// a picture to start again) the page keeps one history entry of its own:
// going back over it presses Escape and, while the use lasts, puts the
// entry back. Without one (the start screen) there is no entry, and the
// browser's back leaves the page as on any other site.
(function () {
  if (typeof history === "undefined") return;
  var wanted = false;    // the app has a use for the back key
  var held = false;      // our entry is on top of the history
  var dropping = false;  // we stepped back over our entry ourselves
  function hold() {
    if (!wanted || held) return;
    history.pushState({pelloria: true}, "");
    held = true;
  }
  Module.pelloriaWantBack = function (on) {
    wanted = on;
    if (wanted) {
      hold();
    } else if (held && !dropping) {
      dropping = true;
      history.back();
    }
  };
  window.addEventListener("popstate", function () {
    held = false;
    if (dropping) {
      dropping = false;
      hold();
      return;
    }
    if (!wanted) return;
    Module._pelloria_web_back();
    hold();
  });
})();
