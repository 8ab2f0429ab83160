// The browser build's sound: the sound device waits for the first gesture
// (browsers start sound only from one), then pulls the mixer's samples block
// by block while something plays: a stroke on the scratch screen makes them
// loud. While nothing plays (the gallery, a lifted finger), while the sound
// is muted and while the page is hidden, the device is suspended and pulls
// nothing, so it costs nothing. What reaches the speakers cannot be heard
// here: the checks read what the device pulled from the mixer.
//
//   node sound.mjs SITE_FOLDER
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { test } from 'node:test';

import { openSite } from './browser.mjs';

const [site] = process.argv.slice(2);
if (!site || !fs.existsSync(path.join(site, 'sw.js')))
  throw new Error(`no browser build at ${site}: build it with scripts/build-web.sh (scripts/build.sh runs it)`);
const kQuiet = '{"testAds": {"fillRate": 0.0}, "registrationServer": ""}';

const audioState = (app) => app.page.evaluate(() => (Module.pelloriaAudio ? Module.pelloriaAudio.state : 'none'));
const pulled = (app) => app.page.evaluate(() => Module.ccall('pelloria_web_audio_pulled', 'number'));
const peak = (app) => app.page.evaluate(() => Module.ccall('pelloria_web_audio_peak', 'number'));

const state = (app) => app.page.evaluate(() => Module.pelloriaAudio.state);
async function waitForState(app, wanted) {
  await app.until((w) => Module.pelloriaAudio.state === w, wanted, 30, `the sound device to be ${wanted}`);
}
// Pulls nothing over many display refreshes.
async function expectPaused(app, where) {
  await waitForState(app, 'suspended');
  const from = await pulled(app);
  await app.displayFrames(30);
  assert.equal(await pulled(app), from, `the sound device pulled samples ${where}`);
  assert.equal(await state(app), 'suspended', `the sound device woke up ${where}`);
}
// A finger down at `y` that keeps moving: a move a frame, `moves` of them.
async function scratch(app, y, moves, from = 0) {
  for (let i = from + 1; i <= from + moves; ++i) {
    await app.touch('touchMove', [{ x: 40 + (i % 30) * 10, y: y + (i % 2) * 20, id: 3 }]);
    await app.frames(1);
  }
}
// Keeps the finger moving until the device runs and what it pulled is loud
// (at most 300 moves, however slow the machine); the loudest sample, or 0.
async function scratchUntilPlayed(app, y, from) {
  let loud = 0;
  for (let i = from + 1; i <= from + 300 && loud <= 0.01; ++i) {
    await scratch(app, y, 1, i - 1);
    if ((await state(app)) === 'running') loud = Math.max(loud, await peak(app));
  }
  return loud;
}

test('the sound plays while scratching and is suspended while nothing plays, muted or hidden', async (t) => {
  const { app } = await openSite(t, site, { config: kQuiet });
  await app.waitForScreen('S_Start');
  assert.equal(await audioState(app), 'waiting', 'the sound started before any gesture');
  assert.equal(await pulled(app), 0);

  // The first gesture makes the device; the gallery plays nothing.
  await app.tap('Canvas/StartButton');
  await app.until(() => Module.pelloriaAudio.context !== null, null, 30, 'the sound device to be made');
  await app.waitForScreen('S_Main');
  await expectPaused(app, 'on the silent gallery');

  await app.tap('Canvas/Grid/Page1/Tile100000');
  await app.waitForScreen('S_fingerEdit');
  await app.frames(10);
  await expectPaused(app, 'on the untouched scratch screen');
  const banner = await app.waitForElement('Canvas/BannerArea');
  const panel = await app.waitForElement('Canvas/Footer/UIPanel');
  const y = (banner.y + banner.height + panel.y) / 2;

  // A stroke resumes it and is loud.
  await app.touch('touchStart', [{ x: 40, y, id: 3 }]);
  await app.frames(1);
  const loud = await scratchUntilPlayed(app, y, 0);
  assert.ok(loud > 0.01, `the stroke made no sound (peak ${loud})`);

  // Hidden while the finger moves: suspended; shown again and scratching:
  // running. Headless Chromium hides no page, so the page is told it is
  // hidden as a phone tells it when the app goes to the background.
  const setHidden = (hidden) => app.page.evaluate((h) => {
    Object.defineProperty(document, 'hidden', { value: h, configurable: true });
    Object.defineProperty(document, 'visibilityState', { value: h ? 'hidden' : 'visible', configurable: true });
    document.dispatchEvent(new Event('visibilitychange'));
  }, hidden);
  await setHidden(true);
  await scratch(app, y, 10, 20);
  await expectPaused(app, 'while the page is hidden');
  await setHidden(false);
  assert.ok((await scratchUntilPlayed(app, y, 30)) > 0.01, 'no sound once the page was shown again');

  // Lifted: silent, then suspended.
  await app.touch('touchEnd', []);
  await app.waitForSleep();
  await expectPaused(app, 'after the finger was lifted');
  await peak(app);

  // Muted: a stroke plays nothing and the device stays suspended.
  await app.tap('Canvas/RightTools/SoundButton');
  const resumes = await app.page.evaluate(() => Module.pelloriaAudio.resumes);
  await app.touch('touchStart', [{ x: 40, y, id: 4 }]);
  await app.frames(1);
  for (let i = 1; i <= 20; ++i) {
    await app.touch('touchMove', [{ x: 40 + i * 12, y: y + (i % 2) * 20, id: 4 }]);
    await app.frames(1);
  }
  await app.touch('touchEnd', []);
  assert.equal(await app.page.evaluate(() => Module.pelloriaAudio.resumes), resumes, 'a muted stroke resumed the sound');
  await expectPaused(app, 'while muted');
  assert.deepEqual(app.log.filter((line) => line.startsWith('page error')), [], 'the page had script errors');
});
