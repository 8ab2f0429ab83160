// Versions of the site and damaged downloads, in Debian's Chromium:
//
// - version 1 is served and visited; then a version 2 whose program file is
//   cut short: its service worker fails to install and the cache keeps
//   version 1 whole; then the sound version 2: it installs while version 1
//   still runs and takes over at the next start, after which no file of
//   version 1 is asked for and only version 2's cache is left;
// - a first visit whose start pack arrives cut short shows the page's
//   message with a retry, which starts the app once the download is whole;
//   a gallery tile cut short holds the gallery back the same way.
//
// Version 2 is the same program with a comment added to its script and a
// custom section to its wasm, so every program file has a new name.
//
//   node site_update.mjs SITE_FOLDER PROGRAM_FOLDER PICTURE_FOLDER PAGE_FOLDER
//
// PICTURE_FOLDER is the content tool's output (its webapp/ folder holds the icons).
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { test } from 'node:test';
import { fileURLToPath } from 'node:url';

import { App, launchBrowser } from './browser.mjs';
import { startServer } from '../../scripts/web/static_server.mjs';

const [site, programDir, pictureDir, pageDir] = process.argv.slice(2);
if (!site || !fs.existsSync(path.join(site, 'sw.js')) || !programDir || !pictureDir || !pageDir)
  throw new Error('usage: site_update.mjs SITE PROGRAM PICTURES PAGE (build the site with scripts/build-web.sh)');
const makeSite = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../../src/app/web/make_site.mjs');

// The program with new bytes in its script and wasm, made into a site.
function secondVersion(dir) {
  const program = path.join(dir, 'program');
  fs.mkdirSync(program);
  for (const name of ['pelloria.js', 'pelloria.wasm', 'pelloria.data']) fs.copyFileSync(path.join(programDir, name), path.join(program, name));
  fs.appendFileSync(path.join(program, 'pelloria.js'), '\n// version 2\n');
  const label = Buffer.from('version 2');
  fs.appendFileSync(path.join(program, 'pelloria.wasm'), Buffer.concat([Buffer.from([0, label.length + 1, label.length]), label]));
  const out = path.join(dir, 'v2');
  execFileSync(process.execPath, [makeSite, '--program', program, '--page', pageDir, '--icons',
    path.join(pictureDir, 'webapp'), '--pictures', pictureDir, '--out', out], { stdio: 'ignore' });
  return out;
}

// Replaces what `served` holds with the files of `from`.
function put(from, served) {
  for (const f of fs.readdirSync(served)) fs.rmSync(path.join(served, f));
  for (const f of fs.readdirSync(from)) fs.copyFileSync(path.join(from, f), path.join(served, f));
}

const programNames = (dir) => fs.readdirSync(dir).filter((f) => /^pelloria\.[0-9a-f]{12}\.(js|wasm|data)$/.test(f));

async function newPage(context, requested) {
  const page = await context.newPage();
  const log = [];
  page.on('console', (m) => log.push(m.text()));
  page.on('pageerror', (e) => log.push('page error: ' + e.message));
  page.on('request', (r) => requested.push(path.basename(new URL(r.url()).pathname)));
  return new App({ page, cdp: await context.newCDPSession(page), log });
}

// Asks for the site's new version and waits until its worker installed or failed.
function installNewVersion(app) {
  return app.page.evaluate(async () => {
    const reg = await navigator.serviceWorker.ready;
    await reg.update().catch(() => {});
    const worker = reg.installing || reg.waiting;
    if (!worker) return 'none';
    if (worker.state === 'installed' || worker.state === 'redundant') return worker.state;
    return new Promise((done) => worker.addEventListener('statechange', () => {
      if (worker.state === 'installed' || worker.state === 'redundant') done(worker.state);
    }));
  });
}
const cachedSets = (app) => app.page.evaluate(async () => {
  const sets = {};
  for (const name of await caches.keys()) {
    sets[name] = (await (await caches.open(name)).keys()).map((r) => new URL(r.url).pathname.split('/').pop());
  }
  return sets;
});
const pageFiles = (app) => app.page.evaluate(() => [kFiles.js.url, kFiles.wasm.url, kFiles.data.url].sort());

test('a new version replaces the old one whole at the next start, a damaged one never', async (t) => {
  const work = fs.mkdtempSync(path.join(os.tmpdir(), 'pelloria-versions-'));
  const served = path.join(work, 'served');
  fs.mkdirSync(served);
  put(site, served);
  const v2 = secondVersion(work);
  const v1Files = programNames(site).sort(), v2Files = programNames(v2).sort();
  assert.equal(v1Files.length, 3);
  assert.equal(v2Files.filter((f) => v1Files.includes(f)).length, 1, 'only the start pack is the same in both');

  const server = await startServer(served);
  const browser = await launchBrowser();
  t.after(async () => {
    await browser.close();
    await server.close();
    fs.rmSync(work, { recursive: true, force: true });
  });
  const context = await browser.newContext({ viewport: { width: 390, height: 844 }, hasTouch: true, isMobile: true });

  const requested = [];
  const first = await newPage(context, requested);
  await first.open(server.url);
  // The site is kept once every picture came (as after the first picture opened).
  await first.page.evaluate(() => Module.pelloriaFillPictures());
  await first.until(() => navigator.serviceWorker.controller !== null, null, 60, 'the service worker');
  const v1Sets = await cachedSets(first);
  assert.equal(Object.keys(v1Sets).length, 1);
  await first.page.close();

  // Version 2 with its wasm cut short: its worker fails, version 1 stays whole.
  put(v2, served);
  const wasm = v2Files.find((f) => f.endsWith('.wasm'));
  const whole = fs.readFileSync(path.join(v2, wasm));
  fs.writeFileSync(path.join(served, wasm), whole.subarray(0, whole.length >> 1));
  fs.rmSync(path.join(served, wasm + '.br'), { force: true });
  fs.rmSync(path.join(served, wasm + '.gz'), { force: true });
  const damaged = await newPage(context, requested);
  await damaged.open(server.url);
  assert.deepEqual(await pageFiles(damaged), v1Files, 'the page left version 1 while version 2 was not whole');
  assert.equal(await installNewVersion(damaged), 'redundant', 'a damaged version 2 was installed');
  assert.deepEqual(await cachedSets(damaged), v1Sets, 'the damaged version 2 changed the cache');
  await damaged.page.close();

  // The sound version 2 installs while version 1 runs...
  put(v2, served);
  const during = await newPage(context, requested);
  await during.open(server.url);
  assert.deepEqual(await pageFiles(during), v1Files, 'version 2 took over while version 1 was running');
  assert.equal(await installNewVersion(during), 'installed');
  await during.page.close();

  // ...and is in force at the next start, as a whole.
  requested.length = 0;
  const next = await newPage(context, requested);
  await next.open(server.url);
  assert.deepEqual(await pageFiles(next), v2Files);
  const sets = await cachedSets(next);
  assert.equal(Object.keys(sets).length, 1, 'the old cache is still there');
  const kept = Object.values(sets)[0];
  for (const f of v2Files) assert.ok(kept.includes(f), `${f} is not cached`);
  const old = requested.filter((f) => v1Files.includes(f) && !v2Files.includes(f));
  assert.deepEqual(old, [], 'files of version 1 were used after the switch');
  assert.deepEqual(next.log.filter((l) => l.startsWith('page error')), []);
});

test('a download cut short shows a message with a retry that then goes on', async (t) => {
  const server = await startServer(site);
  const browser = await launchBrowser();
  t.after(async () => {
    await browser.close();
    await server.close();
  });
  const context = await browser.newContext({ viewport: { width: 390, height: 844 }, hasTouch: true, isMobile: true });
  const app = await newPage(context, []);
  const data = programNames(site).find((f) => f.endsWith('.data'));
  const whole = fs.readFileSync(path.join(site, data));
  await app.page.route('**/' + data, (route) => route.fulfill({
    status: 200, contentType: 'application/octet-stream', body: whole.subarray(0, whole.length >> 1),
  }));
  await app.page.goto(server.url);
  const retry = app.page.locator('#retry');
  await retry.waitFor({ state: 'visible', timeout: 30000 });
  assert.match(await app.page.locator('#message').textContent(), /could not be downloaded completely/);
  assert.equal(await app.page.evaluate(() => document.querySelector('script[src*="pelloria."]')), null,
    'the program was started on a cut pack');
  assert.equal(await app.page.evaluate(async () => (await navigator.serviceWorker.getRegistrations()).length), 0,
    'a service worker was installed for a site that did not start');

  await app.page.unroute('**/' + data);
  await retry.tap();
  await app.started();
  await app.waitForScreen('S_Start');
  assert.equal(await retry.isVisible(), false);

  // A gallery tile cut short on its way: the start screen stays, with the
  // message and the retry over it; the retry opens the gallery.
  const tile = fs.readdirSync(site).find((f) => /^Surface-mini-100003\.[0-9a-f]{12}\.png$/.test(f));
  const tileBytes = fs.readFileSync(path.join(site, tile));
  await app.page.route('**/' + tile, (route) => route.fulfill({
    status: 200, contentType: 'image/png', body: tileBytes.subarray(0, tileBytes.length - 100),
  }));
  await app.tap('Canvas/StartButton');
  await retry.waitFor({ state: 'visible', timeout: 30000 });
  assert.equal(await app.screen(), 'S_Start', 'the gallery opened without its tiles');
  assert.equal(await app.page.evaluate(() => Module.FS.analyzePath('/generated/Surface/mini/100003.png').exists), false,
    'a cut tile was stored');
  await app.page.unroute('**/' + tile);
  await retry.tap();
  await app.waitForScreen('S_Main');
  assert.equal(await retry.isVisible(), false);
  assert.deepEqual(app.log.filter((l) => l.startsWith('page error')), []);
});
