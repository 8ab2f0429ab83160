// "Film" in the browser build: on a 390 x 844 phone, a touch stroke on the
// first picture, then Film. The browser's own encoder makes the film; the
// page's media element plays it back with the card's size and a length of a
// second (the finished picture) plus the replay, under 15 s; it is handed to
// the share sheet (a download where the browser cannot share files).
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

test('a film of the replay is made, plays back and is shared', async (t) => {
  const { app } = await openSite(t, site, { config: kNoFill, width: 390, height: 844, dpr: 1 });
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
  const film = await app.page.evaluate(async () => {
    const bytes = Module.FS.readFile('/data/film.webm');
    const video = document.createElement('video');
    video.muted = true;
    video.src = URL.createObjectURL(new Blob([bytes], { type: 'video/webm' }));
    await new Promise((done, failed) => { video.onloadedmetadata = done; video.onerror = () => failed(new Error('the film does not play')); });
    return { size: bytes.length, width: video.videoWidth, height: video.videoHeight, seconds: video.duration,
      leftOver: Module.FS.readdir('/data').filter((n) => n.endsWith('.part')) };
  });
  assert.ok(film.size > 1000, `the film is ${film.size} bytes`);
  assert.equal(film.width % 2, 0);
  assert.ok(Math.abs(film.width / film.height - 2 / 3) < 0.01, `a ${film.width} x ${film.height} film`);
  assert.ok(film.seconds > 1 && film.seconds <= 15, `a film of ${film.seconds} s`);
  assert.deepEqual(film.leftOver, []);
  assert.deepEqual(app.log.filter((line) => line.startsWith('page error')), [], 'the page had script errors');
});
