// The browser's back button on a phone: where the app has a use for the
// back key (an open panel, a picture) it is the phone's back key; where it
// has none (the start screen, the gallery with no panel open) it leaves the
// page as on any other site: the app keeps no history entry there.
//
//   node back_button.mjs SITE_FOLDER
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { test } from 'node:test';

import { openSite } from './browser.mjs';

const [site] = process.argv.slice(2);
if (!site || !fs.existsSync(path.join(site, 'sw.js')))
  throw new Error(`no browser build at ${site}: build it with scripts/build-web.sh (scripts/build.sh runs it)`);
const kQuiet = '{"testAds": {"fillRate": 0.0}, "registrationServer": "", ' +
  '"storeLinks": {"siblingName": "Tidewatch", "sibling2Name": "Lumen Garden"}}';
const kBefore = 'data:text/html,before';

// A page before the app's in the tab's history, then the app.
async function openAfterAnotherPage(t) {
  const { app, url } = await openSite(t, site, { config: kQuiet });
  await app.page.goto(kBefore);
  await app.open(url);
  return { app, url };
}

test('back on the start screen leaves the page', async (t) => {
  const { app } = await openAfterAnotherPage(t);
  await app.waitForScreen('S_Start');
  await app.frames(3);
  await app.page.goBack();
  assert.equal(app.page.url(), kBefore, 'the start screen kept the browser on the page');
});

test('back closes an open panel of the gallery, then leaves the page', async (t) => {
  const { app, url } = await openAfterAnotherPage(t);
  await app.waitForScreen('S_Start');
  await app.tap('Canvas/StartButton');
  await app.waitForScreen('S_Main');
  await app.tap('Canvas/Header/PainterButton');
  await app.waitForScreen('S_paint');
  // A screen with a use for the key: back brings the gallery.
  await app.page.evaluate(() => history.back());
  await app.waitForScreen('S_Main');
  assert.equal(app.page.url(), url);
  await app.tap('Canvas/Header/MoreAppsButton');
  await app.waitForElement('Canvas/AdPanel/Window');
  await app.frames(2);
  await app.page.evaluate(() => history.back());
  await app.until((p) => Module.ccall('pelloria_web_locate', 'string', ['string'], [p]) === '',
    'Canvas/AdPanel/Window', 30, 'the panel to close');
  assert.equal(app.page.url(), url, 'back over an open panel left the page');
  assert.equal(await app.screen(), 'S_Main');
  await app.frames(3);
  await app.page.goBack();
  assert.equal(app.page.url(), kBefore, 'the gallery with no panel open kept the browser on the page');
  assert.deepEqual(app.log.filter((line) => line.startsWith('page error')), [], 'the page had script errors');
});
