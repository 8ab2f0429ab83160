// Share and Export in the browser build, on a phone upright (390 x 844) and
// on its side (844 x 390). Without a share sheet that takes files the
// picture is downloaded, named after the picture and the time, and the
// toast says "Saved to your downloads"; with one (stubbed: it takes
// everything) nothing is downloaded and the toast says "Shared", unless the
// tap's activation has run out, when the picture is downloaded again. A
// screenshot with each toast is left in the output folder for people to
// look at (where the toast sits against the card and the controls).
//
//   node share_download.mjs SITE_FOLDER OUTPUT_FOLDER
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { test } from 'node:test';

import { openSite } from './browser.mjs';

const [site, output] = process.argv.slice(2);
if (!site || !fs.existsSync(path.join(site, 'sw.js')))
  throw new Error(`no browser build at ${site}: build it with scripts/build-web.sh (scripts/build.sh runs it)`);
const kNoFill = '{"testAds": {"fillRate": 0.0}}';

const toastText = (app) => app.page.evaluate(() => Module.ccall('pelloria_web_text', 'string', ['string'], ['Canvas/Toast']));

async function waitForToast(app, text) {
  await app.until((t) => Module.ccall('pelloria_web_text', 'string', ['string'], ['Canvas/Toast']) === t, text, 30,
    `the toast "${text}"`);
}

// The toast's time runs out before the next one is asked for.
async function waitForNoToast(app) {
  await app.until(() => Module.ccall('pelloria_web_text', 'string', ['string'], ['Canvas/Toast']) === '', null, 30,
    'the toast to go');
}

for (const { width, height, shape } of [{ width: 390, height: 844, shape: 'upright' }, { width: 844, height: 390, shape: 'on-its-side' }]) {
  test(`share and export on a phone ${shape}: downloads named after the picture, toasts that say so`, async (t) => {
    fs.mkdirSync(output, { recursive: true });
    const { app } = await openSite(t, site, { config: kNoFill, width, height, dpr: 2 });
    await app.waitForScreen('S_Start');
    await app.tap('Canvas/StartButton');
    await app.waitForScreen('S_Main');
    await app.tap('Canvas/Grid/Page1/Tile100000');
    await app.waitForScreen('S_fingerEdit');
    const card = await app.waitForElement('Canvas/CardArea');
    await app.stroke({ x: card.x + card.width * 0.3, y: card.cy }, { x: card.x + card.width * 0.7, y: card.cy + 20 });

    // No share sheet for files.
    await app.page.evaluate(() => {
      Object.defineProperty(navigator, 'canShare', { value: undefined, configurable: true });
      Object.defineProperty(navigator, 'share', { value: undefined, configurable: true });
    });
    for (const [button, kind] of [['Canvas/Footer/UIPanel/Rows/ShareButton', ''], ['Canvas/RightTools/ExportButton', 'artwork-']]) {
      const download = app.page.waitForEvent('download', { timeout: 30000 });
      await app.tap(button);
      const file = await download;
      assert.match(file.suggestedFilename(), new RegExp(`^pelloria-100000-${kind}\\d{8}-\\d{6}\\.png$`));
      const bytes = fs.readFileSync(await file.path());
      assert.deepEqual([...bytes.subarray(0, 4)], [0x89, 0x50, 0x4e, 0x47], 'a PNG was downloaded');
      await waitForToast(app, 'Saved to your downloads');
      await app.frames(12);
      fs.writeFileSync(path.join(output, `share-${shape}-${kind || 'screenshot-'}downloaded.png`), await app.page.screenshot());
      await waitForNoToast(app);
    }

    // A share sheet that takes files: no download, "Shared".
    await app.page.evaluate(() => {
      window.sheetShares = 0;
      Object.defineProperty(navigator, 'canShare', { value: () => true, configurable: true });
      Object.defineProperty(navigator, 'share', { value: async () => { ++window.sheetShares; }, configurable: true });
    });
    let downloads = 0;
    app.page.on('download', () => ++downloads);
    await app.tap('Canvas/Footer/UIPanel/Rows/ShareButton');
    await waitForToast(app, 'Shared');
    await app.until(() => window.sheetShares === 1, null, 30, 'the share sheet to take the picture');
    assert.equal(downloads, 0);
    assert.equal(await toastText(app), 'Shared');
    await waitForNoToast(app);

    // The same sheet once the tap's activation has run out (a film made
    // over many seconds): it would refuse, so the picture is downloaded.
    await app.page.evaluate(() => {
      Object.defineProperty(navigator, 'userActivation', { value: { isActive: false, hasBeenActive: true }, configurable: true });
    });
    const late = app.page.waitForEvent('download', { timeout: 30000 });
    await app.tap('Canvas/RightTools/ExportButton');
    assert.match((await late).suggestedFilename(), /^pelloria-100000-artwork-\d{8}-\d{6}\.png$/);
    await waitForToast(app, 'Saved to your downloads');
    assert.equal(await app.page.evaluate(() => window.sheetShares), 1, 'the share sheet was not asked');
    assert.deepEqual(app.log.filter((line) => line.startsWith('page error')), [], 'the page had script errors');
  });
}
