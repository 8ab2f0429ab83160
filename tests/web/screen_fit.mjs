// The browser build on phones of every shape: at 390 x 844 with a notch and
// a home bar (safe-area insets set through the DevTools protocol), turned to
// 844 x 390 and back, and at 412 x 915 and 360 x 640. At each, the canvas
// keeps clear of the insets, draws at the device's pixel ratio (so it
// refitted after the turn), and the start screen's button lies inside it.
// Screenshots of each shape are left in the output folder.
//
//   node screen_fit.mjs SITE_FOLDER OUTPUT_FOLDER
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { test } from 'node:test';

import { openSite } from './browser.mjs';

const [site, output] = process.argv.slice(2);
if (!site || !fs.existsSync(path.join(site, 'sw.js')))
  throw new Error(`no browser build at ${site}: build it with scripts/build-web.sh (scripts/build.sh runs it)`);

const dpr = 3;
const shapes = [
  { name: 'portrait-notch', width: 390, height: 844, insets: { top: 47, bottom: 34, left: 0, right: 0 } },
  { name: 'landscape-notch', width: 844, height: 390, insets: { top: 0, bottom: 21, left: 47, right: 47 } },
  { name: 'portrait-again', width: 390, height: 844, insets: { top: 47, bottom: 34, left: 0, right: 0 } },
  { name: 'tall', width: 412, height: 915, insets: { top: 24, bottom: 0, left: 0, right: 0 } },
  { name: 'small', width: 360, height: 640, insets: { top: 0, bottom: 0, left: 0, right: 0 } },
];

test('the canvas keeps clear of the insets and refits when the phone turns', async (t) => {
  fs.mkdirSync(output, { recursive: true });
  const { app } = await openSite(t, site, { width: 390, height: 844, dpr });
  await app.waitForScreen('S_Start');
  for (const shape of shapes) {
    await app.cdp.send('Emulation.setSafeAreaInsetsOverride', { insets: shape.insets });
    await app.page.setViewportSize({ width: shape.width, height: shape.height });
    const fitted = (s) => {
      const c = document.getElementById('canvas');
      const box = c.getBoundingClientRect();
      return Math.abs(c.width - Math.round(box.width * devicePixelRatio)) <= 1 &&
        Math.abs(c.height - Math.round(box.height * devicePixelRatio)) <= 1 &&
        Math.abs(box.top - s.insets.top) < 0.5 && Math.abs(s.height - box.bottom - s.insets.bottom) < 0.5;
    };
    await app.until(fitted, shape, 20, `the canvas to fit ${shape.name}`);
    await app.frames(3);
    fs.writeFileSync(path.join(output, `fit-${shape.name}.png`), await app.page.screenshot());
    const box = await app.page.evaluate(() => {
      const r = document.getElementById('canvas').getBoundingClientRect();
      return { left: r.left, top: r.top, right: r.right, bottom: r.bottom };
    });
    assert.ok(box.left >= shape.insets.left - 0.5 && box.right <= shape.width - shape.insets.right + 0.5,
      `${shape.name}: the canvas runs under a side inset (${JSON.stringify(box)})`);
    assert.ok(box.bottom - box.top > shape.height * 0.8, `${shape.name}: the canvas does not fill the height`);
    const button = await app.waitForElement('Canvas/StartButton');
    assert.ok(button.y >= box.top && button.y + button.height <= box.bottom && button.x >= box.left &&
      button.x + button.width <= box.right, `${shape.name}: the start button lies outside the canvas`);
  }
  assert.deepEqual(app.log.filter((l) => l.startsWith('page error')), []);
});
