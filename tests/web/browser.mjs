// Debian's Chromium, headless, with WebGL 2 on SwiftShader (no GPU here),
// driven through playwright-core: never a browser of playwright's own. The
// page helpers talk to the running app through its page queries
// (src/app/web/page_queries.cpp) and touch it through the DevTools
// protocol's touch events, so the app sees real touches with their ids.
import fs from 'node:fs';
import { createRequire } from 'node:module';
import path from 'node:path';

import { startServer } from '../../scripts/web/static_server.mjs';

// playwright-core from the folder scripts/setup.sh installs it in (named by
// PELLORIA_WEB_TEST_MODULES), else from a node_modules beside these files.
const modules = process.env.PELLORIA_WEB_TEST_MODULES;
const require = createRequire(modules ? path.join(modules, 'resolve-from-here.js') : import.meta.url);
let chromium;
try {
  ({ chromium } = require('playwright-core'));
} catch {
  throw new Error(`playwright-core is not installed${modules ? ' in ' + modules : ''}: run scripts/setup.sh`);
}

export const chromiumPath = process.env.PELLORIA_CHROMIUM || '/usr/bin/chromium';

const kBrowserArgs = ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--ignore-gpu-blocklist', '--no-sandbox',
  '--disable-background-timer-throttling', '--disable-renderer-backgrounding'];

export async function launchBrowser() {
  if (!fs.existsSync(chromiumPath)) throw new Error(`no Chromium at ${chromiumPath}: run scripts/setup.sh`);
  return chromium.launch({ executablePath: chromiumPath, headless: true, args: kBrowserArgs });
}

// A browser with a profile of its own in `folder` (a browser context of
// launchBrowser() is an incognito one, where Chromium installs no app), as a
// phone upright. Resolves to the context; closing it ends the browser.
export async function launchPhoneProfile(folder, { width = 390, height = 844, dpr = 2 } = {}) {
  if (!fs.existsSync(chromiumPath)) throw new Error(`no Chromium at ${chromiumPath}: run scripts/setup.sh`);
  return chromium.launchPersistentContext(folder, {
    executablePath: chromiumPath, headless: true, args: kBrowserArgs,
    viewport: { width, height }, deviceScaleFactor: dpr, hasTouch: true, isMobile: true,
  });
}

// A phone held upright: touch, mobile viewport, device pixel ratio.
export async function phone(browser, { width = 390, height = 844, dpr = 3 } = {}) {
  const context = await browser.newContext({
    viewport: { width, height }, deviceScaleFactor: dpr, hasTouch: true, isMobile: true,
  });
  const page = await context.newPage();
  const log = [];
  page.on('console', (m) => log.push(m.text()));
  page.on('pageerror', (e) => log.push('page error: ' + e.message));
  const cdp = await context.newCDPSession(page);
  return { context, page, cdp, log };
}

// The site served on loopback and opened in a browser of its own as a
// `device` (phone()'s sizes); with `config`, that text is written to the data
// folder's config.json and the page reloaded to read it. Both close when the
// test `t` ends. Resolves to {app, url, origin}.
export async function openSite(t, site, { config, ...device } = {}) {
  const server = await startServer(site);
  const browser = await launchBrowser();
  t.after(async () => {
    await browser.close();
    await server.close();
  });
  const app = new App(await phone(browser, device));
  await app.open(server.url);
  if (config !== undefined) {
    await app.writeData('config.json', config);
    await app.reload();
  }
  return { app, url: server.url, origin: new URL(server.url).origin };
}

export class App {
  constructor({ page, cdp, log }) {
    this.page = page;
    this.cdp = cdp;
    this.log = log;
  }

  // Waits until `test` (run in the page) holds, at most `seconds`.
  async until(test, arg, seconds = 30, what = 'the page') {
    try {
      await this.page.waitForFunction(test, arg, { timeout: seconds * 1000, polling: 50 });
    } catch (e) {
      throw new Error(`${what} did not happen within ${seconds} s; page log:\n  ${this.log.slice(-20).join('\n  ')}`);
    }
  }

  async open(url) {
    await this.page.goto(url);
    await this.started();
  }
  async reload() {
    await this.page.reload();
    await this.started();
  }
  async started() {
    await this.until(() => window.pelloriaStarted === true, null, 60, 'the app start');
  }

  screen() { return this.page.evaluate(() => Module.ccall('pelloria_web_screen', 'string')); }
  frame() { return this.page.evaluate(() => Module.ccall('pelloria_web_frame', 'number')); }
  async waitForScreen(name) {
    await this.until((n) => Module.ccall('pelloria_web_screen', 'string') === n, name, 30, `the screen ${name}`);
  }
  // Whether the app's frame loop sleeps: 0 frames run, 1 it sleeps until a
  // timer of the app (or an event), 2 only an event can wake it.
  idle() { return this.page.evaluate(() => Module.ccall('pelloria_web_idle', 'number')); }
  // Waits until the app ran `count` more frames, or sleeps: an app that has
  // nothing to draw runs no frames.
  async frames(count = 2) {
    const from = await this.frame();
    await this.until(([f, c]) => Module.ccall('pelloria_web_frame', 'number') >= f + c ||
      Module.ccall('pelloria_web_idle', 'number') > 0, [from, count], 30, `${count} frames or sleep`);
  }
  // Waits until the frame loop sleeps with nothing due: only an event can wake it.
  async waitForSleep() {
    await this.until(() => Module.ccall('pelloria_web_idle', 'number') === 2, null, 30, 'the frame loop to sleep');
  }
  // Waits for `count` of the browser's own animation frames (display refreshes).
  displayFrames(count) {
    return this.page.evaluate((n) => new Promise((done) => {
      const step = () => (--n <= 0 ? done() : requestAnimationFrame(step));
      requestAnimationFrame(step);
    }), count);
  }
  // The shown element's box in the page's CSS pixels, or null.
  async locate(path) {
    const [answer, left, top] = await this.page.evaluate((p) => {
      const canvas = document.getElementById('canvas').getBoundingClientRect();
      return [Module.ccall('pelloria_web_locate', 'string', ['string'], [p]), canvas.left, canvas.top];
    }, path);
    if (!answer) return null;
    const [x, y, width, height] = answer.trim().split(' ').map(Number);
    return { x: x + left, y: y + top, width, height, cx: x + left + width / 2, cy: y + top + height / 2 };
  }
  async waitForElement(path) {
    await this.until((p) => Module.ccall('pelloria_web_locate', 'string', ['string'], [p]) !== '', path, 30,
      `the element ${path}`);
    return this.locate(path);
  }

  // Touch events: points are {x, y, id} in CSS pixels.
  async touch(type, points) {
    await this.cdp.send('Input.dispatchTouchEvent', {
      type, touchPoints: points.map((p) => ({ x: p.x, y: p.y, id: p.id, radiusX: 4, radiusY: 4, force: 1 })),
    });
  }
  // A tap on the middle of an element, the finger held for a frame.
  async tap(path) {
    const box = await this.waitForElement(path);
    await this.touch('touchStart', [{ x: box.cx, y: box.cy, id: 1 }]);
    await this.frames(1);
    await this.touch('touchEnd', []);
    await this.frames(2);
  }
  // One finger from `from` to `to` in `steps` moves, a frame each.
  async stroke(from, to, steps = 20) {
    await this.touch('touchStart', [{ ...from, id: 7 }]);
    await this.frames(1);
    for (let i = 1; i <= steps; ++i) {
      const t = i / steps;
      await this.touch('touchMove', [{ x: from.x + (to.x - from.x) * t, y: from.y + (to.y - from.y) * t, id: 7 }]);
      await this.frames(1);
    }
    await this.touch('touchEnd', []);
    await this.frames(2);
  }

  // A file of the app's data folder, or null.
  readData(name) {
    return this.page.evaluate((n) => {
      const path = '/data/' + n;
      return Module.FS.analyzePath(path).exists ? Array.from(Module.FS.readFile(path)) : null;
    }, name).then((bytes) => (bytes ? Buffer.from(bytes) : null));
  }
  async writeData(name, text) {
    await this.page.evaluate(([n, t]) => {
      Module.FS.writeFile('/data/' + n, t);
      Module.pelloriaPersist();
    }, [name, text]);
    await this.storageIdle();
  }
  // Waits until every write of the data folder reached IndexedDB.
  async storageIdle() {
    await this.until(() => Module.pelloriaIdle(), null, 30, 'the store of the data folder');
  }
}
