// The browser build's sound: the sound device waits for the first gesture
// (browsers start sound only from one), then pulls the mixer's samples block
// by block whether frames run or not; a stroke on the scratch screen makes
// them loud, and they fall silent again once the finger is lifted. What
// reaches the speakers cannot be heard here: the checks read what the
// device pulled from the mixer.
//
//   node sound.mjs SITE_FOLDER
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { test } from 'node:test';

import { openSite } from './browser.mjs';

const [site] = process.argv.slice(2);
if (!site || !fs.existsSync(path.join(site, 'pelloria.wasm')))
  throw new Error(`no browser build at ${site}: build it with scripts/build-web.sh (scripts/build.sh runs it)`);
const kQuiet = '{"testAds": {"fillRate": 0.0}, "registrationServer": ""}';
const kBlock = 2048;  // samples the device pulls at a time

const audioState = (app) => app.page.evaluate(() => (Module.pelloriaAudio ? Module.pelloriaAudio.state : 'none'));
const pulled = (app) => app.page.evaluate(() => Module.ccall('pelloria_web_audio_pulled', 'number'));
const peak = (app) => app.page.evaluate(() => Module.ccall('pelloria_web_audio_peak', 'number'));
// Waits until the device pulled `blocks` more blocks.
async function blocks(app, count) {
  const from = await pulled(app);
  await app.until(([f, n]) => Module.ccall('pelloria_web_audio_pulled', 'number') >= f + n, [from, count * kBlock], 30,
    `${count} blocks of sound`);
}

test('the first touch starts the sound, a stroke makes it loud, a lifted finger silent', async (t) => {
  const { app } = await openSite(t, site, { config: kQuiet });
  await app.waitForScreen('S_Start');
  assert.equal(await audioState(app), 'waiting', 'the sound started before any gesture');
  assert.equal(await pulled(app), 0);

  await app.tap('Canvas/StartButton');
  await app.until(() => Module.pelloriaAudio.state === 'running', null, 30, 'the sound device to run');
  await blocks(app, 2);
  await peak(app);
  await blocks(app, 2);
  assert.equal(await peak(app), 0, 'the gallery is not silent');

  await app.waitForScreen('S_Main');
  await app.tap('Canvas/Grid/Page1/Tile100000');
  await app.waitForScreen('S_fingerEdit');
  await app.frames(10);
  await peak(app);
  const banner = await app.waitForElement('Canvas/BannerArea');
  const panel = await app.waitForElement('Canvas/Footer/UIPanel');
  const y = (banner.y + banner.height + panel.y) / 2;
  await app.touch('touchStart', [{ x: 60, y, id: 3 }]);
  await app.frames(1);
  for (let i = 1; i <= 30; ++i) {
    await app.touch('touchMove', [{ x: 60 + i * 9, y: y + (i % 2) * 20, id: 3 }]);
    await app.frames(1);
  }
  await blocks(app, 1);
  const loud = await peak(app);
  await app.touch('touchEnd', []);
  assert.ok(loud > 0.01, `the stroke made no sound (peak ${loud})`);

  // Lifted: the device goes on pulling while the frame loop sleeps, and
  // what it pulls is silence.
  await app.waitForSleep();
  await blocks(app, 2);
  await peak(app);
  await blocks(app, 2);
  assert.equal(await peak(app), 0, 'the sound goes on after the finger was lifted');
  assert.deepEqual(app.log.filter((line) => line.startsWith('page error')), [], 'the page had script errors');
});
