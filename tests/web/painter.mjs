// The mask painter in the browser build, on a phone upright: the picture is
// seen only where the finger painted, the cover everywhere else. The cover is
// the picture's line art in grey, the picture its coloured lines, so the
// share of strongly coloured pixels over the painting area tells them apart:
// next to none before a stroke, some along the painted band after it, and
// the rest of the area still covered. A screenshot of each is left in the
// output folder.
//
// The earlier mask painter keeps what was painted: leaving the screen and
// coming back, and reloading the page, bring back the same painted share
// and the same band of picture.
//
//   node painter.mjs SITE_FOLDER OUTPUT_FOLDER
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { test } from 'node:test';

import { openSite } from './browser.mjs';
import { decodePng } from './png_pixels.mjs';

const [site, output] = process.argv.slice(2);
if (!site || !fs.existsSync(path.join(site, 'sw.js')))
  throw new Error(`no browser build at ${site}: build it with scripts/build-web.sh (scripts/build.sh runs it)`);
const kNoFill = '{"testAds": {"fillRate": 0.0}}';
const dpr = 2;

// Share of pixels in a box of CSS pixels whose channels spread by more than 80.
function colouredShare(picture, box) {
  let coloured = 0, n = 0;
  for (let y = Math.round(box.y0 * dpr); y < Math.round(box.y1 * dpr); ++y)
    for (let x = Math.round(box.x0 * dpr); x < Math.round(box.x1 * dpr); ++x) {
      const o = (y * picture.width + x) * 4;
      const c = [picture.rgba[o], picture.rgba[o + 1], picture.rgba[o + 2]];
      if (Math.max(...c) - Math.min(...c) > 80) ++coloured;
      ++n;
    }
  return coloured / n;
}

// The band across the middle of the painting area and the area above it.
function paintingBoxes(area) {
  const band = { x0: area.x + area.width * 0.1, x1: area.x + area.width * 0.9, y0: area.cy - 30, y1: area.cy + 30 };
  const above = { x0: band.x0, x1: band.x1, y0: area.y + area.height * 0.1, y1: area.cy - 80 };
  return { band, above };
}

test('the mask painter shows the picture only where it was painted', async (t) => {
  fs.mkdirSync(output, { recursive: true });
  const { app } = await openSite(t, site, { config: kNoFill, width: 390, height: 844, dpr });
  await app.waitForScreen('S_Start');
  await app.tap('Canvas/StartButton');
  await app.waitForScreen('S_Main');
  await app.tap('Canvas/Header/PainterButton');
  await app.waitForScreen('S_paint');
  const area = await app.waitForElement('Canvas/CardArea');
  await app.frames(10);
  const { band, above } = paintingBoxes(area);
  const before = await app.page.screenshot();
  fs.writeFileSync(path.join(output, 'painter-before.png'), before);
  const unpainted = decodePng(before);
  assert.ok(colouredShare(unpainted, band) < 0.002,
    `the picture shows through the cover before any painting (${colouredShare(unpainted, band)})`);

  for (const dy of [-20, 0, 20])
    await app.stroke({ x: band.x0, y: area.cy + dy }, { x: band.x1, y: area.cy + dy }, 24);
  await app.frames(10);
  const after = await app.page.screenshot();
  fs.writeFileSync(path.join(output, 'painter-after.png'), after);
  const painted = decodePng(after);
  assert.ok(colouredShare(painted, band) > 0.01, `the painted band does not show the picture (${colouredShare(painted, band)})`);
  assert.ok(colouredShare(painted, above) < 0.002, `the picture shows where nothing was painted (${colouredShare(painted, above)})`);
  assert.deepEqual(app.log.filter((line) => line.startsWith('page error')), [], 'the page had script errors');
});

const kOtherPainter = 'Canvas/Footer/UIPanel/Rows/OtherButton';

// From the start screen to the earlier painter (through the first painter's
// button to the other one), once its share is shown.
async function openEarlierPainter(app) {
  await app.waitForScreen('S_Start');
  await app.tap('Canvas/StartButton');
  await app.waitForScreen('S_Main');
  await app.tap('Canvas/Header/PainterButton');
  await app.waitForScreen('S_paint');
  await app.tap(kOtherPainter);
  await app.waitForScreen('S_paintOld');
  await app.until(() => /^\d+%$/.test(Module.ccall('pelloria_web_text', 'string', ['string'], ['Canvas/Header/Percent'])),
    null, 30, 'the painted share');
  await app.frames(10);
  return app.waitForElement('Canvas/CardArea');
}

// The share the screen shows and how much of the band shows the picture,
// with a screenshot named `name`.
async function paintedState(app, band, name) {
  const shot = await app.page.screenshot();
  fs.writeFileSync(path.join(output, name), shot);
  const percent = await app.page.evaluate(() => Module.ccall('pelloria_web_text', 'string', ['string'], ['Canvas/Header/Percent']));
  return { percent, shown: colouredShare(decodePng(shot), band) };
}

test('the earlier mask painter keeps its painting when the player leaves and after a reload', async (t) => {
  fs.mkdirSync(output, { recursive: true });
  const { app } = await openSite(t, site, { config: kNoFill, width: 390, height: 844, dpr });
  const area = await openEarlierPainter(app);
  const { band } = paintingBoxes(area);
  assert.equal((await paintedState(app, band, 'painter-old-before.png')).percent, '0%');

  for (const dy of [-20, 0, 20])
    await app.stroke({ x: band.x0, y: area.cy + dy }, { x: band.x1, y: area.cy + dy }, 24);
  await app.frames(10);
  const painted = await paintedState(app, band, 'painter-old-painted.png');
  assert.notEqual(painted.percent, '0%', 'the strokes painted nothing');
  assert.ok(painted.shown > 0.01, `the painted band does not show the picture (${painted.shown})`);

  // Away to the first painter and back.
  await app.tap(kOtherPainter);
  await app.waitForScreen('S_paint');
  await app.tap(kOtherPainter);
  await app.waitForScreen('S_paintOld');
  await app.frames(10);
  const back = await paintedState(app, band, 'painter-old-back.png');
  assert.equal(back.percent, painted.percent, 'the painting was lost on leaving the screen');
  assert.ok(back.shown > painted.shown * 0.8, `the band no longer shows the picture (${back.shown})`);

  await app.storageIdle();
  await app.reload();
  await openEarlierPainter(app);
  const reloaded = await paintedState(app, band, 'painter-old-reloaded.png');
  assert.equal(reloaded.percent, painted.percent, 'the painting was lost in the reload');
  assert.ok(reloaded.shown > painted.shown * 0.8, `the band no longer shows the picture after the reload (${reloaded.shown})`);

  assert.deepEqual(app.log.filter((line) => line.startsWith('page error') || line.includes('mask file cannot be created')),
    [], 'the page had script errors or the mask file was not made');
});
