// The browser build as an installed app: Chromium finds nothing against
// installing it (its own installability check over the DevTools protocol),
// the manifest's icons load, the service worker keeps the site once the
// first picture was opened (the other pictures follow it), and with
// the network switched off (DevTools network emulation) a new start opens
// the first picture, scratches, saves, starts again and loads the stroke
// back. The data folder reaches IndexedDB when the page is hidden, and the
// page has asked for persistent storage. With the browser's storage full a
// save shows the app's failure message, and the save before it is what the
// next start finds.
//
//   node offline.mjs SITE_FOLDER OUTPUT_FOLDER
import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { test } from 'node:test';

import { App, launchPhoneProfile } from './browser.mjs';
import { startServer } from '../../scripts/web/static_server.mjs';
import { decodePng, meanDifference } from './png_pixels.mjs';

const [site, output] = process.argv.slice(2);
if (!site || !fs.existsSync(path.join(site, 'sw.js')))
  throw new Error(`no browser build at ${site}: build it with scripts/build-web.sh (scripts/build.sh runs it)`);
const kNoFill = '{"testAds": {"fillRate": 0.0}}';

async function newPage(context) {
  const page = await context.newPage();
  const log = [];
  page.on('console', (m) => log.push(m.text()));
  page.on('pageerror', (e) => log.push('page error: ' + e.message));
  return new App({ page, cdp: await context.newCDPSession(page), log });
}

// Pixels of the saved scratch state with its mask set.
async function scratchedPixels(app) {
  const mask = await app.readData('STex/st100000.png');
  if (!mask) return 0;
  const { rgba } = decodePng(mask);
  let set = 0;
  for (let i = 0; i < rgba.length; i += 4) set += rgba[i] > 127 ? 1 : 0;
  return set;
}

async function openFirstPicture(app) {
  await app.waitForScreen('S_Start');
  await app.tap('Canvas/StartButton');
  await app.waitForScreen('S_Main');
  await app.tap('Canvas/Grid/Page1/Tile100000');
  await app.waitForScreen('S_fingerEdit');
  await app.frames(5);
}

test('installable, and after one visit it starts, scratches, saves and loads offline', async (t) => {
  fs.mkdirSync(output, { recursive: true });
  const server = await startServer(site);
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'pelloria-profile-'));
  const context = await launchPhoneProfile(profile);
  t.after(async () => {
    await context.close();
    await server.close();
    fs.rmSync(profile, { recursive: true, force: true });
  });

  // The first visit: the app starts, the first picture opens, the other
  // pictures follow in the background and the service worker takes the site.
  const first = await newPage(context);
  await first.open(server.url);
  await first.writeData('config.json', kNoFill);
  await openFirstPicture(first);
  await first.until(() => navigator.serviceWorker.controller !== null, null, 60, 'the service worker');
  assert.equal(await first.page.evaluate(() => typeof Module.pelloriaPersistent), 'boolean',
    'the page did not ask for persistent storage');

  const { installabilityErrors: errors } = await first.cdp.send('Page.getInstallabilityErrors');
  assert.deepEqual(errors, [], 'Chromium would not install the app');
  const { url: manifestUrl, errors: manifestErrors } = await first.cdp.send('Page.getAppManifest');
  assert.ok(manifestUrl.endsWith('manifest.webmanifest'));
  assert.deepEqual(manifestErrors, []);
  const icons = await first.page.evaluate(async () => {
    const link = document.querySelector('link[rel=manifest]').href;
    const m = await (await fetch(link)).json();
    return Promise.all(m.icons.map(async (icon) => {
      const image = new Image();
      image.src = new URL(icon.src, link).href;
      await image.decode();
      return [icon.sizes, icon.purpose, image.naturalWidth + 'x' + image.naturalHeight];
    }));
  });
  assert.deepEqual(icons, [['192x192', 'any', '192x192'], ['512x512', 'any', '512x512'],
    ['512x512', 'maskable', '512x512']]);

  // A file written and not yet stored reaches IndexedDB when the page is hidden.
  await first.page.evaluate(() => {
    Module.FS.writeFile('/data/hidden.txt', 'kept');
    Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => 'hidden' });
    document.dispatchEvent(new Event('visibilitychange'));
  });
  await first.storageIdle();
  await first.page.close();

  // Offline from here on.
  await context.setOffline(true);
  const offline = await newPage(context);
  await offline.open(server.url);
  assert.equal(String(await offline.readData('hidden.txt')), 'kept', 'the hidden page did not store its data');
  await openFirstPicture(offline);
  fs.writeFileSync(path.join(output, 'offline-1-cover.png'), await offline.page.screenshot());
  const banner = await offline.waitForElement('Canvas/BannerArea');
  const panel = await offline.waitForElement('Canvas/Footer/UIPanel');
  const y = (banner.y + banner.height + panel.y) / 2;
  const band = { x0: Math.round(390 * 0.3 * 2), x1: Math.round(390 * 0.7 * 2), y0: Math.round((y - 3) * 2),
    y1: Math.round((y + 3) * 2) };
  await offline.stroke({ x: 390 * 0.25, y }, { x: 390 * 0.75, y });
  await offline.tap('Canvas/Footer/UIPanel/Rows/SaveButton');
  await offline.tap('Canvas/SavePanel/Window/OKButton');
  await offline.until(() => Module.FS.analyzePath('/data/STex/st100000.png').exists, null, 20, 'the save');
  await offline.storageIdle();
  fs.writeFileSync(path.join(output, 'offline-2-saved.png'), await offline.page.screenshot());
  const saved = await scratchedPixels(offline);
  assert.ok(saved > 100, `the offline stroke was not saved (${saved} pixels)`);
  await offline.page.close();

  // Another start, still offline: the load brings the stroke back.
  const again = await newPage(context);
  await again.open(server.url);
  await openFirstPicture(again);
  assert.equal(await scratchedPixels(again), saved, 'the saved state changed across the offline start');
  const cover = decodePng(await again.page.screenshot());
  await again.tap('Canvas/Footer/UIPanel/Rows/LoadButton');
  await again.tap('Canvas/LoadPanel/Window/OKButton');
  let loaded = false;
  for (const deadline = Date.now() + 20000; !loaded && Date.now() < deadline;) {
    await again.frames(1);
    loaded = meanDifference(decodePng(await again.page.screenshot()), cover, band) > 30;
  }
  fs.writeFileSync(path.join(output, 'offline-3-loaded.png'), await again.page.screenshot());
  assert.ok(loaded, 'the offline load did not bring the stroke back');
  const problems = [...first.log, ...offline.log, ...again.log].filter((l) => l.startsWith('page error'));
  assert.deepEqual(problems, [], 'the pages had script errors');
});

test('storage full while saving: the failure message, and the earlier save is what stays', async (t) => {
  fs.mkdirSync(output, { recursive: true });
  const server = await startServer(site);
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'pelloria-profile-'));
  const context = await launchPhoneProfile(profile);
  t.after(async () => {
    await context.close();
    await server.close();
    fs.rmSync(profile, { recursive: true, force: true });
  });
  const app = await newPage(context);
  await app.open(server.url);
  await app.writeData('config.json', kNoFill);
  await app.reload();
  await openFirstPicture(app);
  const banner = await app.waitForElement('Canvas/BannerArea');
  const panel = await app.waitForElement('Canvas/Footer/UIPanel');
  const save = async () => {
    await app.tap('Canvas/Footer/UIPanel/Rows/SaveButton');
    await app.tap('Canvas/SavePanel/Window/OKButton');
  };
  const gap = panel.y - (banner.y + banner.height);
  const top = banner.y + banner.height + gap * 0.35;
  await app.stroke({ x: 390 * 0.25, y: top }, { x: 390 * 0.75, y: top });
  await save();
  await app.until(() => Module.FS.analyzePath('/data/STex/st100000.png').exists, null, 20, 'the first save');
  await app.storageIdle();
  const earlier = await app.readData('STex/st100000.png');
  assert.equal(await app.locate('Canvas/MessagePanel'), null, 'a message showed after a save that worked');

  // The browser refuses to store anything more, as when its storage is full:
  // each IndexedDB transaction that writes is aborted. (The DevTools quota
  // override does not reach IndexedDB in this Chromium.)
  await app.page.evaluate(() => {
    window.realPut = IDBObjectStore.prototype.put;
    IDBObjectStore.prototype.put = function (...args) {
      const request = window.realPut.apply(this, args);
      this.transaction.abort();
      return request;
    };
  });
  const low = banner.y + banner.height + gap * 0.65;
  await app.stroke({ x: 390 * 0.25, y: low }, { x: 390 * 0.75, y: low });
  await save();
  await app.waitForElement('Canvas/MessagePanel');
  await app.storageIdle();
  await app.frames(3);
  fs.writeFileSync(path.join(output, 'storage-full.png'), await app.page.screenshot());
  assert.ok(app.log.some((l) => l.includes('cannot store the data')), 'no storage failure was reported');

  await app.page.evaluate(() => { IDBObjectStore.prototype.put = window.realPut; });
  await app.reload();
  assert.deepEqual(await app.readData('STex/st100000.png'), earlier, 'the save before the full storage was not kept');
});
