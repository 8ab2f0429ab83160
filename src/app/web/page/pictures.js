// Start-up script of the page, run inside the program's module before main():
// the pictures that come when a screen needs them.
//
// The picture pack the program starts with holds no covers and no patterns;
// the site serves each of them as a file of its own (the page's table
// Module.pelloriaPictures: resource path -> {url, size, sha256}). They are
// written into /generated as they arrive, where the resource loader finds
// them like packed ones.
//
// - Before main() runs, the pictures the first screen's layout names arrive
//   (the loading bar still shows).
// - Module.pelloriaPrepareScene(name, extra) tells whether every picture of
//   screen `name` (those its layout names, and `extra`, a list separated by
//   newlines) is there; when not, it fetches the missing ones and answers 0,
//   and once they came it wakes the frame loop, whose next ask is answered 1.
//   The pictures of the first screen and of a screen waited for are decoded
//   by the page's helper worker as they come (Module.pelloriaDownload with
//   `decode`), off the page's thread; the program takes the pixels instead of
//   decoding the file.
//   A wait longer than a moment shows the loading bar over the screen; a
//   failed download says so there, with a retry.
// - Module.pelloriaFillPictures(afterMs) fetches every other picture in the
//   background (after `afterMs` milliseconds), one at a time when the page
//   is idle, the patterns first, and then lets the site go offline-ready
//   (Module.pelloriaOfflineReady, start.js). The program asks for it a few
//   seconds after the first picture opened, so it does not slow that
//   screen's first frames; it also starts on its own a while after the
//   start.
(function () {
  var table = Module.pelloriaPictures || {};
  var fileOf = function (path) { return "/generated/" + path + ".png"; };
  var have = function (path) { return FS.analyzePath(fileOf(path)).exists; };
  var layouts = {};

  // The table's pictures that the layout of screen `name` names.
  function layoutPictures(name) {
    if (layouts[name]) return layouts[name];
    var found = [];
    try {
      var walk = function (node) {
        if (typeof node === "string") {
          if (table[node] && found.indexOf(node) < 0) found.push(node);
        } else if (node && typeof node === "object") {
          for (var key in node) walk(node[key]);
        }
      };
      walk(JSON.parse(FS.readFile("/content/scenes/" + name + ".json", { encoding: "utf8" })));
    } catch (error) {
      // A screen without a readable layout needs nothing here; opening it reports the fault.
    }
    layouts[name] = found;
    return found;
  }

  // Pictures a screen waits for, decoded by the page's helper as they came
  // (file -> {width, height, rgba}), until the program takes them when it
  // loads the file (Module.pelloriaDecodedPicture, then
  // Module.pelloriaForgetDecoded); the oldest are let go beyond a few.
  var decoded = new Map();
  var kDecodedKept = 8;
  Module.pelloriaDecodedPicture = function (file) { return decoded.get(file) || null; };
  Module.pelloriaForgetDecoded = function (file) { decoded.delete(file); };

  // Writes the picture into /generated and keeps what the helper decoded of it.
  function store(path, got) {
    var file = fileOf(path);
    FS.mkdirTree(file.slice(0, file.lastIndexOf("/")));
    FS.writeFile(file, new Uint8Array(got.bytes));
    if (!got.picture) return;
    decoded.set(file, got.picture);
    while (decoded.size > kDecodedKept) decoded.delete(decoded.keys().next().value);
  }

  // Fetches `paths` (one try each, `fresh` past the browser's cache; with
  // `decode`, decoded by the helper as they come); resolves when all are
  // stored, rejects on the first failure.
  function fetchAll(paths, fresh, progress, decode) {
    var total = 0, got = {};
    paths.forEach(function (p) { total += table[p].size; });
    return Promise.all(paths.map(function (path) {
      return Module.pelloriaDownload(table[path], function (n) {
        got[path] = n;
        if (progress) {
          var sum = 0;
          for (var k in got) sum += got[k];
          progress(sum / Math.max(1, total));
        }
      }, fresh, decode).then(function (result) { store(path, result); });
    }));
  }

  // One batch for the screen waited for; a new ask while it runs joins it.
  var batch = null;
  function fetchForScreen(missing) {
    if (batch) return;
    var fresh = false;
    var overlay = setTimeout(function () { Module.pelloriaShowWait(0); }, 150);
    var attempt = function () {
      batch = fetchAll(missing, fresh, Module.pelloriaShowWait ? function (f) { Module.pelloriaShowWait(f); } : null, true)
        .then(function () {
          clearTimeout(overlay);
          batch = null;
          Module.pelloriaHideWait();
          Module._pelloria_web_wake();
        }, function (error) {
          clearTimeout(overlay);
          console.warn("pelloria: pictures did not arrive: " + error.message);
          fresh = true;
          Module.pelloriaWaitFailed(attempt);
        });
    };
    attempt();
  }

  Module.pelloriaPrepareScene = function (name, extra) {
    var wanted = layoutPictures(name).concat(extra ? extra.split("\n") : []);
    var missing = wanted.filter(function (p, i) { return table[p] && !have(p) && wanted.indexOf(p) === i; });
    if (missing.length === 0) return 1;
    fetchForScreen(missing);
    return 0;
  };

  var filling = false;
  Module.pelloriaFillPictures = function (afterMs) {
    if (filling) return;
    filling = true;
    if (afterMs) {
      setTimeout(fill, afterMs);
      return;
    }
    fill();
  };
  // One picture at a time, each when the page is idle, so the fill never
  // competes with the screen the player is on.
  function fill() {
    var rest = Object.keys(table).filter(function (p) { return !have(p); });
    rest.sort(function (a, b) { return (b.indexOf("ptnImg/") === 0) - (a.indexOf("ptnImg/") === 0); });
    var whenIdle = typeof requestIdleCallback !== "undefined" ?
      function (step) { requestIdleCallback(step, { timeout: 2000 }); } :
      function (step) { setTimeout(step, 50); };
    var next = function () {
      while (rest.length && have(rest[0])) rest.shift();
      if (!rest.length) {
        if (Module.pelloriaOfflineReady) Module.pelloriaOfflineReady();
        return;
      }
      fetchAll([rest.shift()], false, null).catch(function () {}).then(function () { whenIdle(next); });
    };
    whenIdle(next);
  }

  // The first screen's pictures before main(): the shipped configuration
  // names it (the site's own file may name another).
  Module.preRun = Module.preRun || [];
  Module.preRun.push(function () {
    Module.addRunDependency("pelloria-first-pictures");
    // The start-up steps run in no order one may count on: the picture
    // pack is unpacked by one of them, so this waits for the rest first.
    Promise.resolve().then(fetchFirstScreen);
  });
  function fetchFirstScreen() {
    var first = "S_Start";
    ["/content/config.json", "/content/web/config.json"].forEach(function (file) {
      try {
        var named = JSON.parse(FS.readFile(file, { encoding: "utf8" })).firstScreen;
        if (typeof named === "string") first = named;
      } catch (error) {
        // The program reports a configuration it cannot read.
      }
    });
    var missing = layoutPictures(first).filter(function (p) { return !have(p); });
    var attempt = function (fresh) {
      fetchAll(missing, fresh, null, true).then(function () {
        Module.removeRunDependency("pelloria-first-pictures");
      }, function (error) {
        console.warn("pelloria: pictures did not arrive: " + error.message);
        Module.pelloriaWaitFailed(function () { attempt(true); });
      });
    };
    attempt(false);
  }
  if (typeof setTimeout !== "undefined") setTimeout(function () { Module.pelloriaFillPictures(); }, 30000);
})();
