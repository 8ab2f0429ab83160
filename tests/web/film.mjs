// "Film" in the browser build: on a 390 x 844 phone, a touch stroke on the
// first picture, then Film. The browser's own encoder makes the film: H.264 in
// MP4 where it offers H.264 (this Chromium does), VP8 in WebM where it does not
// (the page told so before the program starts). The page's media element plays
// the film back with the card's size and a length of a second (the finished
// picture) plus the replay, under 15 s, and shows its last frame; the MP4's
// boxes are read here: one AVC track whose frame count, times and data agree
// with each other and with what the media element plays. The film is handed to
// the share sheet (a download where the browser cannot share files) and no
// half-written file is left.
//
//   node film.mjs SITE_FOLDER
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { test } from 'node:test';

import { openSite } from './browser.mjs';

const [site] = process.argv.slice(2);
if (!site || !fs.existsSync(path.join(site, 'sw.js')))
  throw new Error(`no browser build at ${site}: build it with scripts/build-web.sh (scripts/build.sh runs it)`);
const kNoFill = '{"testAds": {"fillRate": 0.0}}';

// The boxes of an MP4 file (or of a box's payload), each {type, start, end, body}.
function boxes(bytes, from = 0, to = bytes.length) {
  const view = new DataView(bytes.buffer, bytes.byteOffset, bytes.byteLength);
  const out = [];
  for (let at = from; at < to;) {
    const size = view.getUint32(at);
    assert.ok(size >= 8 && at + size <= to, `a box of ${size} bytes at ${at} runs past its parent`);
    out.push({ type: String.fromCharCode(...bytes.subarray(at + 4, at + 8)), start: at, end: at + size, body: at + 8 });
    at += size;
  }
  return out;
}

// What the MP4 says of its one video track.
function readMp4(bytes) {
  const view = new DataView(bytes.buffer, bytes.byteOffset, bytes.byteLength);
  const top = boxes(bytes);
  assert.deepEqual(top.map((b) => b.type), ['ftyp', 'moov', 'mdat'], 'the description comes before the data');
  const child = (box, type) => {
    const found = boxes(bytes, box.body, box.end).find((b) => b.type === type);
    assert.ok(found, `no ${type} in ${box.type}`);
    return found;
  };
  const moov = top[1], mdat = top[2];
  const traks = boxes(bytes, moov.body, moov.end).filter((b) => b.type === 'trak');
  assert.equal(traks.length, 1, 'one track');
  const mdia = child(traks[0], 'mdia');
  const mdhd = child(mdia, 'mdhd');
  const stbl = child(child(mdia, 'minf'), 'stbl');
  const full = (box) => box.body + 4;  // past version and flags
  const stsd = child(stbl, 'stsd');
  const entry = boxes(bytes, full(stsd) + 4, stsd.end)[0];
  const avcC = boxes(bytes, entry.body + 78, entry.end).find((b) => b.type === 'avcC');
  const stts = child(stbl, 'stts'), stsz = child(stbl, 'stsz'), stss = child(stbl, 'stss'), stco = child(stbl, 'stco');
  let frames = 0, ticks = 0;
  for (let i = 0, n = view.getUint32(full(stts)); i < n; ++i) {
    const count = view.getUint32(full(stts) + 4 + i * 8), delta = view.getUint32(full(stts) + 8 + i * 8);
    frames += count;
    ticks += count * delta;
  }
  const samples = view.getUint32(full(stsz) + 4);
  let sampleBytes = 0;
  for (let i = 0; i < samples; ++i) sampleBytes += view.getUint32(full(stsz) + 8 + i * 4);
  return {
    handler: String.fromCharCode(...bytes.subarray(full(child(mdia, 'hdlr')) + 4, full(child(mdia, 'hdlr')) + 8)),
    entry: entry.type, width: view.getUint16(entry.body + 24), height: view.getUint16(entry.body + 26),
    avcProfile: avcC ? bytes[avcC.body + 1] : -1,
    timescale: view.getUint32(full(mdhd) + 8), duration: view.getUint32(full(mdhd) + 12), frames, ticks, samples,
    firstKey: view.getUint32(full(stss) + 4), dataAt: view.getUint32(full(stco) + 4), dataStart: mdat.body,
    dataBytes: mdat.end - mdat.body, sampleBytes,
  };
}

const cases = [
  { name: 'H.264 in MP4 where the browser encodes H.264', hideH264: false, file: 'film.mp4', type: 'video/mp4' },
  { name: 'VP8 in WebM where it does not', hideH264: true, file: 'film.webm', type: 'video/webm' },
];

for (const c of cases) {
  test(`a film of the replay is made, plays back and is shared: ${c.name}`, async (t) => {
    const { app } = await openSite(t, site, { config: kNoFill, width: 390, height: 844, dpr: 1 });
    if (c.hideH264) {
      await app.page.addInitScript(() => {
        const asked = VideoEncoder.isConfigSupported.bind(VideoEncoder);
        VideoEncoder.isConfigSupported = (config) =>
          String(config.codec).startsWith('avc') ? Promise.resolve({ supported: false, config }) : asked(config);
      });
      await app.reload();
    }
    await app.waitForScreen('S_Start');
    await app.tap('Canvas/StartButton');
    await app.waitForScreen('S_Main');
    await app.tap('Canvas/Grid/Page1/Tile100000');
    await app.waitForScreen('S_fingerEdit');
    await app.page.evaluate(() => {
      window.filmShares = [];
      const before = Module.pelloriaShared;
      Module.pelloriaShared = (how) => { window.filmShares.push(how); if (before) before(how); };
    });
    const banner = await app.waitForElement('Canvas/BannerArea');
    const panel = await app.waitForElement('Canvas/Footer/UIPanel');
    const y = (banner.y + banner.height + panel.y) / 2;
    await app.stroke({ x: 390 * 0.3, y }, { x: 390 * 0.7, y: y + 40 });

    await app.tap('Canvas/RightTools/FilmButton');
    await app.until(() => window.filmShares.length > 0, null, 90, 'the film to be shared');
    const film = await app.page.evaluate(async ({ file, type }) => {
      const files = Module.FS.readdir('/data');
      if (!files.includes(file)) return { files };
      const bytes = Module.FS.readFile('/data/' + file);
      const video = document.createElement('video');
      video.muted = true;
      video.src = URL.createObjectURL(new Blob([bytes], { type }));
      const event = (name) => new Promise((done, failed) => {
        video.addEventListener(name, done, { once: true });
        video.onerror = () => failed(new Error('the film does not play'));
      });
      await event('loadedmetadata');
      const seconds = video.duration;
      video.currentTime = Math.max(0, seconds - 0.05);
      await event('seeked');
      return { files, bytes: Array.from(bytes), width: video.videoWidth, height: video.videoHeight, seconds,
        shownAtTheEnd: video.readyState >= 2 };
    }, c);
    assert.ok(film.bytes, `no ${c.file} in the data folder: ${film.files}`);
    assert.ok(film.bytes.length > 1000, `the film is ${film.bytes.length} bytes`);
    assert.equal(film.width % 2, 0);
    assert.ok(Math.abs(film.width / film.height - 2 / 3) < 0.01, `a ${film.width} x ${film.height} film`);
    assert.ok(film.seconds > 1 && film.seconds <= 15, `a film of ${film.seconds} s`);
    assert.ok(film.shownAtTheEnd, 'the last frame does not show');
    assert.deepEqual(film.files.filter((n) => n.endsWith('.part')), []);
    assert.deepEqual(film.files.filter((n) => n.startsWith('film.')), [c.file], 'one film, in the format chosen');
    if (c.type === 'video/mp4') {
      const mp4 = readMp4(Uint8Array.from(film.bytes));
      assert.equal(mp4.handler, 'vide');
      assert.equal(mp4.entry, 'avc1');
      assert.equal(mp4.avcProfile, 0x42, 'an AVC description of the baseline profile');
      assert.deepEqual([mp4.width, mp4.height], [film.width, film.height]);
      assert.equal(mp4.samples, mp4.frames, 'as many sizes as times');
      assert.equal(mp4.ticks, mp4.duration, 'the track lasts as long as its frames');
      assert.ok(Math.abs(mp4.duration / mp4.timescale - mp4.frames / 30) < 1e-6, '30 frames a second');
      assert.ok(Math.abs(film.seconds - mp4.frames / 30) < 0.05, `${mp4.frames} frames played as ${film.seconds} s`);
      assert.equal(mp4.firstKey, 1, 'the film starts on a key frame');
      assert.equal(mp4.dataAt, mp4.dataStart, 'the samples are where the table says');
      assert.equal(mp4.sampleBytes, mp4.dataBytes, 'the data holds the samples and nothing else');
    }
    assert.deepEqual(app.log.filter((line) => line.startsWith('page error')), [], 'the page had script errors');
  });
}
