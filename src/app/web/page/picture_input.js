// The player's pictures, in the page: Module.pelloriaPickPicture(camera)
// opens a file input for pictures (with camera, one that asks a phone for
// its camera). The browser decodes the picked file; its size and the
// picture's are checked against the same limits as on the desktop before
// the pixels are taken, and a large photo is drawn smaller (at most 4096 x
// 4096 pixels' worth) on the way. The pixels, or the reason why not, go to
// the program (web_import.cpp). Fault numbers are pel::picture::Fault's.
(function () {
  var kMaxFileBytes = 50 * 1024 * 1024;
  var kMaxPixels = 100000000;
  var kMaxSide = 20000;
  var kMaxDecodedPixels = 4096 * 4096;
  var kNotAPicture = 1, kDamaged = 2, kFileTooLarge = 3, kTooManyPixels = 4;
  var inputs = {};

  function refuse(fault) { Module._pelloria_web_import_refused(fault); }

  function take(file) {
    if (!file) return;
    if (file.type && file.type.indexOf("image/") !== 0) return refuse(kNotAPicture);
    if (file.size > kMaxFileBytes) return refuse(kFileTooLarge);
    var url = URL.createObjectURL(file);
    var image = new Image();
    image.onerror = function () {
      URL.revokeObjectURL(url);
      refuse(kDamaged);
    };
    image.onload = function () {
      var w = image.naturalWidth, h = image.naturalHeight;
      if (!w || !h) { URL.revokeObjectURL(url); return refuse(kDamaged); }
      if (w > kMaxSide || h > kMaxSide || w * h > kMaxPixels) { URL.revokeObjectURL(url); return refuse(kTooManyPixels); }
      var scale = Math.min(1, Math.sqrt(kMaxDecodedPixels / (w * h)));
      var dw = Math.max(1, Math.floor(w * scale)), dh = Math.max(1, Math.floor(h * scale));
      var canvas = document.createElement("canvas");
      canvas.width = dw;
      canvas.height = dh;
      var context = canvas.getContext("2d");
      context.drawImage(image, 0, 0, dw, dh);
      URL.revokeObjectURL(url);
      var pixels;
      try {
        pixels = context.getImageData(0, 0, dw, dh).data;
      } catch (error) {
        return refuse(kDamaged);
      }
      var at = Module._malloc(pixels.length);
      if (!at) return refuse(kTooManyPixels);
      HEAPU8.set(pixels, at);
      Module._pelloria_web_import(at, dw, dh);
      Module._free(at);
    };
    image.src = url;
  }

  function input(camera) {
    var key = camera ? "camera" : "files";
    if (inputs[key]) return inputs[key];
    var element = document.createElement("input");
    element.type = "file";
    element.accept = "image/*";
    if (camera) element.setAttribute("capture", "environment");
    element.id = camera ? "picture-camera" : "picture-file";
    element.style.display = "none";
    element.addEventListener("change", function () {
      take(element.files && element.files[0]);
      element.value = "";
    });
    document.body.appendChild(element);
    inputs[key] = element;
    return element;
  }

  Module.pelloriaPickPicture = function (camera) { input(camera).click(); };
})();
