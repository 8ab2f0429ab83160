// Vibration in the browser build: what the scratch screen asks
// navigator.vibrate for (the page's own call is replaced by one that
// records, before the app starts). A stroke asks for short pulses that
// follow the area swept, the finish (the rest revealed by itself once a
// little is scratched, by the configuration) one longer pulse, and with the
// player's vibration setting off nothing is asked at all.
//
//   node vibration.mjs SITE_FOLDER
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { test } from 'node:test';

import { openSite } from './browser.mjs';

const [site] = process.argv.slice(2);
if (!site || !fs.existsSync(path.join(site, 'sw.js')))
  throw new Error(`no browser build at ${site}: build it with scripts/build-web.sh (scripts/build.sh runs it)`);
const kRevealEarly = '{"testAds": {"fillRate": 0.0}, "registrationServer": "", "autoRevealAt": 0.02}';
const kMinTextureMs = 2, kMaxTextureMs = 12, kFinishPulseMs = 60;  // screens/scratch/scratch_vibration.h

function recordVibrations() {
  window.vibrations = [];
  navigator.vibrate = (pattern) => {
    window.vibrations.push(Array.isArray(pattern) ? pattern : [pattern]);
    return true;
  };
}

// Opens the first picture and scratches across it, slowly at first (a CSS
// pixel a frame), then fast (a zigzag, nine a frame).
async function scratchThePicture(app) {
  await app.waitForScreen('S_Start');
  await app.tap('Canvas/StartButton');
  await app.waitForScreen('S_Main');
  await app.tap('Canvas/Grid/Page1/Tile100000');
  await app.waitForScreen('S_fingerEdit');
  await app.frames(10);
  await app.page.evaluate(() => { window.vibrations = []; });
  const banner = await app.waitForElement('Canvas/BannerArea');
  const panel = await app.waitForElement('Canvas/Footer/UIPanel');
  const y = (banner.y + banner.height + panel.y) / 2;
  await app.touch('touchStart', [{ x: 60, y, id: 3 }]);
  await app.frames(1);
  for (let i = 1; i <= 8; ++i) {
    await app.touch('touchMove', [{ x: 60 + i, y, id: 3 }]);
    await app.frames(1);
  }
  for (let i = 1; i <= 30; ++i) {
    await app.touch('touchMove', [{ x: 68 + i * 9, y: y + (i % 2) * 40, id: 3 }]);
    await app.frames(1);
  }
  await app.touch('touchEnd', []);
  await app.frames(2);
}

test('scratching feels like a light texture and the finish like a pulse; off when the player says so', async (t) => {
  const { app } = await openSite(t, site, { config: kRevealEarly });
  await app.page.context().addInitScript(recordVibrations);
  await app.reload();
  await scratchThePicture(app);
  await app.until((ms) => window.vibrations.some((p) => p[0] === ms), kFinishPulseMs, 30, 'the finish pulse');
  const asked = await app.page.evaluate(() => window.vibrations);
  const finish = asked.findIndex((p) => p.length === 1 && p[0] === kFinishPulseMs);
  const texture = asked.slice(0, finish);
  assert.ok(texture.length >= 10, `the stroke asked for ${texture.length} pulses: ${JSON.stringify(asked)}`);
  for (const p of texture) {
    assert.equal(p.length, 1, `a texture pulse is one pulse: ${JSON.stringify(p)}`);
    assert.ok(p[0] >= kMinTextureMs && p[0] <= kMaxTextureMs, `a texture pulse of ${p[0]} ms`);
  }
  const ms = texture.map((p) => p[0]);
  assert.ok(ms[1] < ms[ms.length - 1], `the slow moves felt no lighter than the fast ones: ${JSON.stringify(ms)}`);
  assert.equal(asked.filter((p) => p[0] === kFinishPulseMs).length, 1, 'one finish pulse');

  // The player turns vibration off (the preference the settings panel keeps): nothing.
  const prefs = JSON.parse(String((await app.readData('preferences.json')) || '{}'));
  prefs.vibration = { int: 0 };
  await app.writeData('preferences.json', JSON.stringify(prefs));
  await app.reload();
  await scratchThePicture(app);
  await app.frames(30);
  assert.deepEqual(await app.page.evaluate(() => window.vibrations), [], 'vibration was asked for while off');
  assert.deepEqual(app.log.filter((line) => line.startsWith('page error')), [], 'the page had script errors');
});
