// The browser build on a phone: Debian's Chromium emulating a 390 x 844
// phone at three device pixels per CSS pixel, with touch. From the start
// screen to the gallery, the first picture, a touch stroke and a save; then
// the page is reloaded (a new run, the data only in IndexedDB), the same
// picture opens with its cover whole, and a load brings the stroke back;
// the browser's back button, the phone's back key, starts the picture again. The checks read
// screenshots (the stroke shown, gone after the reload, back after the load)
// and the data folder (the scratch state's mask, the item's save data).
// The same build then opens on a 768 x 1024 tablet. Screenshots of every
// step are left in the output folder for people to look at.
//
//   node phone_flow.mjs SITE_FOLDER OUTPUT_FOLDER
//
// The data folder's configuration gives the test-ad service no fill, so no
// full-screen ad can cover the screen (the ad paths are tested on their own).
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { test } from 'node:test';

import { openSite } from './browser.mjs';
import { decodePng, meanDifference } from './png_pixels.mjs';

const [site, output] = process.argv.slice(2);
if (!site || !fs.existsSync(path.join(site, 'sw.js')))
  throw new Error(`no browser build at ${site}: build it with scripts/build-web.sh (scripts/build.sh runs it)`);
const kNoFill = '{"testAds": {"fillRate": 0.0}}';

// Screenshots until `ready` holds for one (at most 20 s); the last one.
async function waitForPicture(app, ready, name) {
  const deadline = Date.now() + 20000;
  let picture;
  do {
    await app.frames(1);
    const bytes = await app.page.screenshot();
    picture = decodePng(bytes);
    if (ready(picture)) {
      fs.writeFileSync(path.join(output, name + '.png'), bytes);
      return picture;
    }
  } while (Date.now() < deadline);
  fs.writeFileSync(path.join(output, name + '-timed-out.png'), await app.page.screenshot());
  return null;
}

test('a touch stroke saved on a phone comes back after a reload', async (t) => {
  fs.mkdirSync(output, { recursive: true });
  const dpr = 3;
  const { app } = await openSite(t, site, { config: kNoFill, width: 390, height: 844, dpr });

  // Start screen, gallery, the first picture.
  await app.waitForScreen('S_Start');
  await app.frames(3);
  fs.writeFileSync(path.join(output, 'phone-1-start.png'), await app.page.screenshot());
  await app.tap('Canvas/StartButton');
  await app.waitForScreen('S_Main');
  await app.frames(3);
  fs.writeFileSync(path.join(output, 'phone-2-gallery.png'), await app.page.screenshot());
  await app.tap('Canvas/Grid/Page1/Tile100000');
  await app.waitForScreen('S_fingerEdit');

  // The stroke: across the middle of the picture, between the banner area
  // and the controls; the band checked lies inside it (device pixels).
  const banner = await app.waitForElement('Canvas/BannerArea');
  const panel = await app.waitForElement('Canvas/Footer/UIPanel');
  const y = (banner.y + banner.height + panel.y) / 2;
  const from = { x: 390 * 0.25, y }, to = { x: 390 * 0.75, y };
  const band = { x0: Math.round((from.x + 20) * dpr), x1: Math.round((to.x - 20) * dpr),
    y0: Math.round((y - 4) * dpr), y1: Math.round((y + 4) * dpr) };
  const same = (a, b) => meanDifference(a, b, band) < 8;
  const different = (a, b) => meanDifference(a, b, band) > 30;

  await app.frames(10);
  const cover = decodePng(await app.page.screenshot());
  fs.writeFileSync(path.join(output, 'phone-3-cover.png'), await app.page.screenshot());
  await app.stroke(from, to);
  const scratched = await waitForPicture(app, (p) => different(p, cover), 'phone-4-stroke');
  assert.ok(scratched, 'the touch stroke scratched nothing');

  // The save: the mask and the save data reach IndexedDB.
  await app.tap('Canvas/Footer/UIPanel/Rows/SaveButton');
  await app.tap('Canvas/SavePanel/Window/OKButton');
  await app.until(() => {
    const saved = (p) => Module.FS.analyzePath(p).exists;
    return saved('/data/STex/st100000.png') && saved('/data/FILENAME_SAVEDATA') &&
      Module.FS.readFile('/data/FILENAME_SAVEDATA', { encoding: 'utf8' }).includes('"i100000isImgSave":1');
  }, null, 20, 'the scratch state and the save data');
  await app.storageIdle();
  const expectSavedState = async (when) => {
    const mask = await app.readData('STex/st100000.png');
    assert.ok(mask, `no scratch state in the data folder ${when}`);
    const { rgba } = decodePng(mask);
    let set = 0;
    for (let i = 0; i < rgba.length; i += 4) set += rgba[i] > 127 ? 1 : 0;
    assert.ok(set > 100, `the stroke is not in the saved state ${when} (${set} pixels)`);
    assert.ok(set < rgba.length / 16, `far more than one stroke is saved ${when} (${set} pixels)`);
    const saveData = String(await app.readData('FILENAME_SAVEDATA'));
    assert.ok(saveData.includes('"i100000isImgSave":1'), `the save data has no saved image ${when}: ${saveData}`);
  };
  await expectSavedState('after the save');

  // A new run from IndexedDB: the same picture with its cover whole...
  await app.reload();
  await expectSavedState('after the reload');
  await app.waitForScreen('S_Start');
  await app.tap('Canvas/StartButton');
  await app.waitForScreen('S_Main');
  await app.tap('Canvas/Grid/Page1/Tile100000');
  await app.waitForScreen('S_fingerEdit');
  assert.ok(await waitForPicture(app, (p) => same(p, cover), 'phone-5-reopened'),
    'the picture does not open with its whole cover after the reload');
  // ...until the load brings the stroke back.
  await app.tap('Canvas/Footer/UIPanel/Rows/LoadButton');
  await app.tap('Canvas/LoadPanel/Window/OKButton');
  const loaded = await waitForPicture(app, (p) => same(p, scratched), 'phone-6-loaded');
  assert.ok(loaded, 'the load did not show the saved stroke');

  // The browser's back button is the phone's back key, which starts the
  // picture again from its whole cover.
  await app.page.evaluate(() => history.back());
  assert.ok(await waitForPicture(app, (p) => same(p, cover), 'phone-7-back-key'),
    "the browser's back button did not restart the picture");
  assert.equal(await app.screen(), 'S_fingerEdit');
  assert.deepEqual(app.log.filter((line) => line.startsWith('page error')), [], 'the page had script errors');
});

test('the same build on a 768 x 1024 tablet', async (t) => {
  const { app } = await openSite(t, site, { config: kNoFill, width: 768, height: 1024, dpr: 2 });
  await app.waitForScreen('S_Start');
  await app.frames(3);
  fs.writeFileSync(path.join(output, 'tablet-1-start.png'), await app.page.screenshot());
  await app.tap('Canvas/StartButton');
  await app.waitForScreen('S_Main');
  await app.frames(3);
  fs.writeFileSync(path.join(output, 'tablet-2-gallery.png'), await app.page.screenshot());
  await app.tap('Canvas/Grid/Page1/Tile100000');
  await app.waitForScreen('S_fingerEdit');
  await app.frames(10);
  fs.writeFileSync(path.join(output, 'tablet-3-cover.png'), await app.page.screenshot());
  const canvas = await app.page.evaluate(() => {
    const c = document.getElementById('canvas');
    return [c.width, c.height, c.getBoundingClientRect().width, c.getBoundingClientRect().height];
  });
  assert.deepEqual(canvas, [1536, 2048, 768, 1024], 'the canvas does not fill the tablet at its pixel ratio');
});
