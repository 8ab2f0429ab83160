// What a first visit costs on the wire: every byte the site's server writes
// (headers and bodies, to the page and to its service worker) until the start
// screen takes a tap, until the first picture can be scratched, and until
// the site is kept for offline; then what a second start costs. Budgets: at
// most 1.5 MB before the first tap, 3 MB before the first scratch.
//
//   node first_visit.mjs SITE_FOLDER
//
// measureFirstVisit(site) is also what bench/web/first_visit_bytes.mjs prints.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { test } from 'node:test';
import { fileURLToPath } from 'node:url';

import { App, launchBrowser } from './browser.mjs';
import { startServer } from '../../scripts/web/static_server.mjs';

export const kBudgetBeforeTap = 1.5e6;
export const kBudgetBeforeScratch = 3e6;

// Resolves to {beforeTap, beforeScratch, offlineReady, secondStart} in bytes
// (offlineReady null for a site without a service worker, as builds before
// it were).
export async function measureFirstVisit(site) {
  const server = await startServer(site);
  const browser = await launchBrowser();
  try {
    const context = await browser.newContext({ viewport: { width: 390, height: 844 }, deviceScaleFactor: 3,
      hasTouch: true, isMobile: true });
    const page = await context.newPage();
    const log = [];
    page.on('console', (m) => log.push(m.text()));
    const app = new App({ page, cdp: await context.newCDPSession(page), log });
    await app.open(server.url);
    await app.waitForScreen('S_Start');
    await app.waitForElement('Canvas/StartButton');
    const beforeTap = server.bytesSent();
    await app.tap('Canvas/StartButton');
    await app.waitForScreen('S_Main');
    await app.tap('Canvas/Grid/Page1/Tile100000');
    await app.waitForScreen('S_fingerEdit');
    await app.waitForElement('Canvas/Footer/UIPanel');
    const beforeScratch = server.bytesSent();
    const missing = log.filter((l) => l.includes('resource not found'));
    if (missing.length) throw new Error(`pictures did not come before their screen:\n  ${missing.join('\n  ')}`);
    const offline = fs.existsSync(path.join(site, 'sw.js'));
    if (offline) await app.until(() => navigator.serviceWorker.controller !== null, null, 120, 'the site kept for offline');
    const settled = server.bytesSent();
    const offlineReady = offline ? settled : null;
    await page.close();
    const again = new App({ page: await context.newPage(), cdp: null, log });
    await again.open(server.url);
    await again.waitForScreen('S_Start');
    const secondStart = server.bytesSent() - settled;
    return { beforeTap, beforeScratch, offlineReady, secondStart };
  } finally {
    await browser.close();
    await server.close();
  }
}

if (process.argv[1] && fileURLToPath(import.meta.url) === fs.realpathSync(process.argv[1])) {
  const [site] = process.argv.slice(2);
  if (!site || !fs.existsSync(path.join(site, 'sw.js')))
    throw new Error(`no browser build at ${site}: build it with scripts/build-web.sh (scripts/build.sh runs it)`);
  test('a first visit stays inside its byte budgets', async () => {
    const bytes = await measureFirstVisit(site);
    console.log(`first visit: ${bytes.beforeTap} bytes before the first tap, ${bytes.beforeScratch} before the ` +
      `first scratch, ${bytes.offlineReady} until kept for offline; a second start ${bytes.secondStart}`);
    assert.ok(bytes.beforeTap <= kBudgetBeforeTap, `${bytes.beforeTap} bytes before the first tap`);
    assert.ok(bytes.beforeScratch <= kBudgetBeforeScratch, `${bytes.beforeScratch} bytes before the first scratch`);
    assert.ok(bytes.secondStart < 50e3, `a second start downloaded ${bytes.secondStart} bytes`);
  });
}
