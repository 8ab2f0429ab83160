// Every finger sample reaches the stroke in the browser build: a fast circle
// whose touch moves pile up between two frames (the page's thread is kept
// busy while they are sent, as a phone's is while it draws) is scratched as
// a ring, not as the chords between the few positions the frames saw; and the
// same circle drawn slowly, one move a frame as the desktop window sees it,
// saves the same mask.
//
//   node every_sample.mjs SITE_FOLDER OUTPUT_FOLDER
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { test } from 'node:test';

import { openSite } from './browser.mjs';
import { decodePng } from './png_pixels.mjs';

const [site, output] = process.argv.slice(2);
if (!site || !fs.existsSync(path.join(site, 'sw.js')))
  throw new Error(`no browser build at ${site}: build it with scripts/build-web.sh (scripts/build.sh runs it)`);
const kQuiet = '{"testAds": {"fillRate": 0.0}, "registrationServer": ""}';
const kPoints = 48;  // moves around the circle
const kBursts = 2;   // the fast circle's moves arrive in this many piles

// The circle's points in CSS pixels, the first again at the end.
function circle(centre, radius) {
  const points = [];
  for (let i = 0; i <= kPoints; ++i) {
    const a = (2 * Math.PI * i) / kPoints;
    points.push({ x: centre.x + radius * Math.cos(a), y: centre.y + radius * Math.sin(a), id: 5 });
  }
  return points;
}

// Sends `points` as touch moves while the page's thread is busy, so the
// browser holds them and hands them over at once, coalesced into one move.
async function burst(app, points) {
  const busy = app.page.evaluate(() => {
    const end = performance.now() + 300;
    while (performance.now() < end);
  });
  const sent = points.map((p) => app.touch('touchMove', [p]));
  await busy;
  await Promise.all(sent);
}

async function saveMask(app) {
  await app.tap('Canvas/Footer/UIPanel/Rows/SaveButton');
  await app.tap('Canvas/SavePanel/Window/OKButton');
  await app.until(() => Module.FS.analyzePath('/data/STex/st100000.png').exists, null, 20, 'the saved scratch state');
  return decodePng(await app.readData('STex/st100000.png'));
}

// The scratched pixels of a mask: their count, centre, and the nearest and
// farthest from that centre.
function ring({ width, height, rgba }) {
  const set = [];
  for (let y = 0; y < height; ++y)
    for (let x = 0; x < width; ++x)
      if (rgba[(y * width + x) * 4] > 127) set.push([x, y]);
  const cx = set.reduce((s, p) => s + p[0], 0) / Math.max(1, set.length);
  const cy = set.reduce((s, p) => s + p[1], 0) / Math.max(1, set.length);
  let near = Infinity, far = 0;
  for (const [x, y] of set) {
    const d = Math.hypot(x - cx, y - cy);
    near = Math.min(near, d);
    far = Math.max(far, d);
  }
  return { count: set.length, near, far };
}

test('a fast circle on a phone is scratched as a ring, the same as a slow one', async (t) => {
  fs.mkdirSync(output, { recursive: true });
  const { app } = await openSite(t, site, { config: kQuiet });
  await app.waitForScreen('S_Start');
  await app.tap('Canvas/StartButton');
  await app.waitForScreen('S_Main');
  await app.tap('Canvas/Grid/Page1/Tile100000');
  await app.waitForScreen('S_fingerEdit');
  await app.frames(10);
  const banner = await app.waitForElement('Canvas/BannerArea');
  const panel = await app.waitForElement('Canvas/Footer/UIPanel');
  const centre = { x: 195, y: (banner.y + banner.height + panel.y) / 2 };
  const points = circle(centre, 100);

  // Fast: the moves arrive in a few piles, each one pointer move event of
  // the page (and so within one frame) with the others coalesced into it.
  await app.page.evaluate(() => {
    window.pointerMoves = 0;
    document.getElementById('canvas').addEventListener('pointermove', () => ++window.pointerMoves);
  });
  await app.touch('touchStart', [points[0]]);
  await app.frames(1);
  const perBurst = Math.ceil(kPoints / kBursts);
  for (let b = 0; b < kBursts; ++b) {
    await burst(app, points.slice(1 + b * perBurst, 1 + (b + 1) * perBurst));
    await app.frames(1);
  }
  const moveEvents = await app.page.evaluate(() => window.pointerMoves);
  await app.touch('touchEnd', []);
  await app.frames(3);
  fs.writeFileSync(path.join(output, 'fast-circle.png'), await app.page.screenshot());
  assert.ok(moveEvents <= kPoints / 4, `the moves did not pile up: ${kPoints} moves came as ${moveEvents} events`);
  const fast = await saveMask(app);

  // Slow: the picture starts again (the back key), the same circle one move
  // a frame.
  await app.page.evaluate(() => history.back());
  await app.frames(5);
  // The fresh screen's save must be seen to arrive: the first one goes (a
  // file taken away under an open screen would count as unsaved work).
  await app.page.evaluate(() => Module.FS.unlink('/data/STex/st100000.png'));
  await app.touch('touchStart', [points[0]]);
  await app.frames(1);
  for (const p of points.slice(1)) {
    await app.touch('touchMove', [p]);
    await app.frames(1);
  }
  await app.touch('touchEnd', []);
  await app.frames(3);
  fs.writeFileSync(path.join(output, 'slow-circle.png'), await app.page.screenshot());
  const slow = await saveMask(app);

  const fastRing = ring(fast), slowRing = ring(slow);
  assert.ok(slowRing.count > 1000, `the slow circle scratched almost nothing (${slowRing.count} pixels)`);
  // A ring: nothing scratched near its middle. A chord between two far
  // apart samples would cross it.
  assert.ok(slowRing.near > slowRing.far / 2, `the slow circle is no ring: ${JSON.stringify(slowRing)}`);
  assert.ok(fastRing.near > fastRing.far / 2, `the fast circle has chords: ${JSON.stringify(fastRing)}`);
  // The same samples, the same mask.
  let differ = 0;
  for (let i = 0; i < fast.rgba.length; i += 4) differ += (fast.rgba[i] > 127) !== (slow.rgba[i] > 127) ? 1 : 0;
  assert.ok(differ < slowRing.count / 50,
    `the fast and the slow circle differ in ${differ} of ${slowRing.count} scratched pixels`);
  assert.deepEqual(app.log.filter((line) => line.startsWith('page error')), [], 'the page had script errors');
});
