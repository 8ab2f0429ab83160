// The page's helper worker: work of the start-up that need not hold up the
// page's own thread.
//
// - {start: "graphics"}: makes a WebGL 2 context of its own, which gets the
//   browser's graphics process going while the program downloads, so the
//   program's context on the canvas comes quickly; {stop: "graphics"} lets
//   it go again.
// - {fetch: id, file: {url, size, sha256}, fresh, decode}: downloads the file
//   whole (`fresh`: past the browser's cache) and checks its size and, where
//   the page is a secure one, its SHA-256 hash, as the page's own download
//   does; answers {progress: id, have} now and then while it comes, then
//   {fetched: id, bytes} or {fetched: id, error: text}. With `decode`, a PNG
//   file is decoded here too and the answer carries {picture: {width,
//   height, rgba}}: 8-bit RGBA, bottom row first, as the program's textures
//   hold pixels; picture is null where the file is left to the program's own
//   decoder: data that is not an intact PNG (the program reports it), and
//   the kinds of PNG decoded here by no one (other bit depths, palettes,
//   transparency chunks, interlacing).
"use strict";

const kSignature = [0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a];
const kChannels = { 0: 1, 2: 3, 4: 2, 6: 4 };  // by colour type, 8 bits each

const kCrcTable = (() => {
  const table = new Uint32Array(256);
  for (let n = 0; n < 256; n++) {
    let c = n;
    for (let k = 0; k < 8; k++) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
    table[n] = c >>> 0;
  }
  return table;
})();

function crc32(bytes) {
  let c = 0xffffffff;
  for (let i = 0; i < bytes.length; i++) c = kCrcTable[(c ^ bytes[i]) & 0xff] ^ (c >>> 8);
  return (c ^ 0xffffffff) >>> 0;
}

// The chunks of an intact PNG: {width, height, type, data: [IDAT parts]},
// or null.
function readChunks(bytes) {
  if (bytes.length < 8 || kSignature.some((b, i) => bytes[i] !== b)) return null;
  const view = new DataView(bytes.buffer, bytes.byteOffset, bytes.byteLength);
  let at = 8;
  let header = null;
  const data = [];
  for (;;) {
    if (at + 12 > bytes.length) return null;
    const length = view.getUint32(at);
    if (at + 12 + length > bytes.length) return null;
    const type = String.fromCharCode(bytes[at + 4], bytes[at + 5], bytes[at + 6], bytes[at + 7]);
    if (crc32(bytes.subarray(at + 4, at + 8 + length)) !== view.getUint32(at + 8 + length)) return null;
    const body = bytes.subarray(at + 8, at + 8 + length);
    at += 12 + length;
    if (!header) {
      if (type !== "IHDR" || length !== 13) return null;
      const h = new DataView(body.buffer, body.byteOffset, 13);
      header = { width: h.getUint32(0), height: h.getUint32(4), depth: body[8], type: body[9],
        compression: body[10], filter: body[11], interlace: body[12] };
    } else if (type === "IDAT") {
      data.push(body);
    } else if (type === "PLTE" || type === "tRNS") {
      return null;
    } else if (type === "IEND") {
      break;
    }
  }
  if (header.depth !== 8 || !(header.type in kChannels) || header.compression || header.filter || header.interlace ||
      header.width === 0 || header.height === 0 || data.length === 0)
    return null;
  return { ...header, data };
}

function paeth(a, b, c) {
  const p = a + b - c;
  const pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
  return pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
}

async function decodePng(buffer) {
  const png = readChunks(new Uint8Array(buffer));
  if (!png) return null;
  const { width, height } = png;
  const channels = kChannels[png.type];
  const stride = width * channels;
  let raw;
  try {
    const inflated = new Blob(png.data).stream().pipeThrough(new DecompressionStream("deflate"));
    raw = new Uint8Array(await new Response(inflated).arrayBuffer());
  } catch {
    return null;
  }
  if (raw.length !== height * (stride + 1)) return null;
  const rgba = new Uint8Array(width * height * 4);
  let previous = new Uint8Array(stride);
  let line = new Uint8Array(stride);
  for (let y = 0; y < height; y++) {
    const start = y * (stride + 1);
    const filter = raw[start];
    const row = raw.subarray(start + 1, start + 1 + stride);
    switch (filter) {
      case 0: line.set(row); break;
      case 1:
        for (let i = 0; i < stride; i++) line[i] = row[i] + (i >= channels ? line[i - channels] : 0);
        break;
      case 2:
        for (let i = 0; i < stride; i++) line[i] = row[i] + previous[i];
        break;
      case 3:
        for (let i = 0; i < stride; i++) line[i] = row[i] + (((i >= channels ? line[i - channels] : 0) + previous[i]) >> 1);
        break;
      case 4:
        for (let i = 0; i < stride; i++) {
          const left = i >= channels ? line[i - channels] : 0;
          const upLeft = i >= channels ? previous[i - channels] : 0;
          line[i] = row[i] + paeth(left, previous[i], upLeft);
        }
        break;
      default: return null;
    }
    // The file's top row goes last.
    let out = (height - 1 - y) * width * 4;
    if (channels === 4) {
      rgba.set(line, out);
    } else {
      for (let x = 0, i = 0; x < width; x++, out += 4) {
        if (channels === 3) {
          rgba[out] = line[i++]; rgba[out + 1] = line[i++]; rgba[out + 2] = line[i++]; rgba[out + 3] = 255;
        } else {
          const grey = line[i++];
          rgba[out] = rgba[out + 1] = rgba[out + 2] = grey;
          rgba[out + 3] = channels === 2 ? line[i++] : 255;
        }
      }
    }
    [previous, line] = [line, previous];
  }
  return { width, height, rgba };
}

function base64(bytes) {
  let text = "";
  for (const byte of bytes) text += String.fromCharCode(byte);
  return btoa(text);
}

const kProgressEveryMs = 50;

async function fetchFile(id, file, fresh, decode) {
  const response = await fetch(file.url, fresh ? { cache: "reload" } : {});
  if (!response.ok) throw new Error("HTTP " + response.status);
  const bytes = new Uint8Array(file.size);
  let have = 0;
  let told = performance.now();
  const reader = response.body.getReader();
  for (;;) {
    const { done, value } = await reader.read();
    if (done) break;
    if (have + value.length > file.size) throw new Error("longer than expected");
    bytes.set(value, have);
    have += value.length;
    if (performance.now() - told >= kProgressEveryMs) {
      told = performance.now();
      self.postMessage({ progress: id, have });
    }
  }
  if (have !== file.size) throw new Error("cut short at " + have + " of " + file.size + " bytes");
  if (self.crypto && crypto.subtle) {
    if (base64(new Uint8Array(await crypto.subtle.digest("SHA-256", bytes))) !== file.sha256)
      throw new Error("damaged");
  }
  const picture = decode ? await decodePng(bytes.buffer).catch(() => null) : null;
  const moved = picture ? [bytes.buffer, picture.rgba.buffer] : [bytes.buffer];
  self.postMessage({ fetched: id, bytes: bytes.buffer, picture }, moved);
}

let graphics = null;
self.onmessage = (event) => {
  const message = event.data;
  if (message.start === "graphics") {
    try {
      graphics = new OffscreenCanvas(1, 1).getContext("webgl2");
    } catch {
      graphics = null;  // the program makes its own context and reports what is missing
    }
  } else if (message.stop === "graphics") {
    const lose = graphics && graphics.getExtension("WEBGL_lose_context");
    if (lose) lose.loseContext();
    graphics = null;
  } else if (message.fetch !== undefined) {
    fetchFile(message.fetch, message.file, message.fresh, message.decode)
      .catch((error) => self.postMessage({ fetched: message.fetch, error: error.message }));
  }
};
