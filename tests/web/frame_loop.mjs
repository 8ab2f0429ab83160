// The browser build's frame loop draws on demand: a page nobody touches runs
// no frames over many of the browser's display refreshes, a touch brings
// frames back, and so does a timer the screen set (the brush preview hides
// itself a moment after the brush size changed) with no input at all. After
// a finger lifts, the loop still runs the frame with no finger down that the
// gallery's swipe waits for, so every swipe turns a page, not only the first.
// Frames are counted, against the browser's own animation frames; nothing
// waits for a length of time.
//
//   node frame_loop.mjs SITE_FOLDER
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { test } from 'node:test';

import { openSite } from './browser.mjs';

const [site] = process.argv.slice(2);
if (!site || !fs.existsSync(path.join(site, 'sw.js')))
  throw new Error(`no browser build at ${site}: build it with scripts/build-web.sh (scripts/build.sh runs it)`);
const kQuiet = '{"testAds": {"fillRate": 0.0}, "registrationServer": ""}';
const kRefreshes = 90;  // display refreshes an idle page must get through without a frame

async function expectNoFramesWhileUntouched(app, where) {
  await app.waitForSleep();
  const from = await app.frame();
  await app.displayFrames(kRefreshes);
  assert.equal(await app.frame(), from, `the untouched ${where} ran frames`);
  assert.equal(await app.idle(), 2, `the frame loop of the untouched ${where} woke up`);
}

test('an untouched page sleeps; a touch and a timer wake it', async (t) => {
  const { app } = await openSite(t, site, { config: kQuiet });
  await app.waitForScreen('S_Start');
  await expectNoFramesWhileUntouched(app, 'start screen');

  // A touch on the screen's empty top corner: frames while the finger is
  // down and just after, then sleep again.
  const before = await app.frame();
  await app.touch('touchStart', [{ x: 10, y: 10, id: 1 }]);
  await app.until((f) => Module.ccall('pelloria_web_frame', 'number') > f, before, 30, 'a frame for the touch');
  await app.touch('touchEnd', []);
  await app.frames(2);
  assert.ok(await app.frame() > before, 'the touch brought no frames back');
  assert.equal(await app.screen(), 'S_Start');
  await expectNoFramesWhileUntouched(app, 'start screen after a touch');

  // The scratch screen: a tap on the brush slider shows the brush preview,
  // which hides itself on a timer the loop sleeps towards.
  await app.tap('Canvas/StartButton');
  await app.waitForScreen('S_Main');
  await app.tap('Canvas/Grid/Page1/Tile100000');
  await app.waitForScreen('S_fingerEdit');
  await expectNoFramesWhileUntouched(app, 'scratch screen');
  const slider = await app.waitForElement('Canvas/Footer/UIPanel/Rows/BrushRow/BrushSlider');
  await app.touch('touchStart', [{ x: slider.x + slider.width * 0.1, y: slider.cy, id: 2 }]);
  await app.frames(1);
  await app.touch('touchEnd', []);
  await app.waitForElement('Canvas/BrushPreview');
  await app.until(() => Module.ccall('pelloria_web_idle', 'number') === 1, null, 30, 'a sleep until the preview hides');
  const shown = await app.frame();
  await app.until(() => Module.ccall('pelloria_web_locate', 'string', ['string'], ['Canvas/BrushPreview']) === '',
    null, 30, 'the brush preview to hide');
  assert.ok(await app.frame() > shown, 'the preview hid without a frame');
  await expectNoFramesWhileUntouched(app, 'scratch screen after the preview');
  assert.deepEqual(app.log.filter((line) => line.startsWith('page error')), [], 'the page had script errors');
});

test('every swipe of a finger turns a gallery page, with the loop asleep between them', async (t) => {
  const { app } = await openSite(t, site, { config: kQuiet });
  await app.waitForScreen('S_Start');
  await app.tap('Canvas/StartButton');
  await app.waitForScreen('S_Main');
  const shown = (tile) => app.page.evaluate((p) => Module.ccall('pelloria_web_locate', 'string', ['string'], [p]) !== '',
    'Canvas/Grid/' + tile);
  const swipe = async (from, to) => {
    await app.stroke({ x: from, y: 420 }, { x: to, y: 420 }, 8);
    await app.waitForSleep();
  };
  await app.waitForSleep();
  const pages = [];
  for (const [from, to] of [[330, 60], [60, 330], [330, 60], [60, 330]]) {
    await swipe(from, to);
    pages.push((await shown('Page2/Tile100009')) ? 2 : (await shown('Page1/Tile100000')) ? 1 : 0);
  }
  assert.deepEqual(pages, [2, 1, 2, 1], 'a swipe did not turn the page');
  assert.deepEqual(app.log.filter((line) => line.startsWith('page error')), [], 'the page had script errors');
});
