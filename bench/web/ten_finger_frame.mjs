// A frame of ten-finger scratching in the browser build: Debian's Chromium
// (WebGL 2 on SwiftShader, no GPU) as a 390 x 844 phone at three device
// pixels per CSS pixel, on the first picture's scratch screen. Ten fingers go
// down, then move together for FRAMES frames, each finger on its own circle
// with consecutive samples 60 degrees apart (a 100-device-pixel chord, as the
// desktop benchmark's Frame case draws); every frame the app's own time for
// the frame is read (page thread; the GPU's share where the frame waits for
// it, as the progress read-back does) and the wall time between frames.
//
//   node bench/web/ten_finger_frame.mjs SITE_FOLDER [FRAMES]
//
// Then the desktop build (build/src/app/pelloria beside build/web/site, or
// PELLORIA_DESKTOP) plays the same taps and touches headless on a screen of
// the same size in device pixels, from a recorded session: the same stamps
// on the same card. Its frame time is the difference between a run with
// FRAMES more ten-finger frames and one without, divided by FRAMES (the
// whole frame, the GPU's work included, as a headless frame waits for it);
// three pairs, the median.
//
// Not a test: it prints the figures. Needs the npm packages scripts/setup.sh
// installs (PELLORIA_WEB_TEST_MODULES=/opt/pelloria/web-test/node_modules).
import { spawnSync } from 'node:child_process';
import { mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';

import { App, launchBrowser, phone } from '../../tests/web/browser.mjs';
import { startServer } from '../../scripts/web/static_server.mjs';

const [site, framesText = '240'] = process.argv.slice(2);
const frames = Number(framesText);
const desktop = process.env.PELLORIA_DESKTOP ?? path.resolve(site, '../../src/app/pelloria');
const taps = [];  // the taps' points, CSS pixels, for the desktop's session
const dpr = 3;
const server = await startServer(site);
const browser = await launchBrowser();
try {
  const app = new App(await phone(browser, { width: 390, height: 844, dpr }));
  await app.open(server.url);
  await app.writeData('config.json', '{"testAds": {"fillRate": 0.0}}');
  await app.reload();
  for (const element of ['Canvas/StartButton', 'Canvas/Grid/Page1/Tile100000']) {
    const box = await app.waitForElement(element);
    taps.push({ x: box.cx, y: box.cy });
    await app.tap(element);
    if (element === 'Canvas/StartButton') await app.waitForScreen('S_Main');
  }
  await app.waitForScreen('S_fingerEdit');
  await app.frames(20);

  const card = await app.waitForElement('Canvas/BannerArea');
  const panel = await app.waitForElement('Canvas/Footer/UIPanel');
  const top = card.y + card.height + 60, bottom = panel.y - 60;
  const radius = 100 / dpr;  // CSS pixels: a 100-device-pixel chord at 60 degrees
  const points = (step) => Array.from({ length: 10 }, (_, f) => {
    const cx = 70 + 125 * (f % 3), cy = top + (bottom - top) * (Math.floor(f / 3) % 4) / 3;
    const angle = step * Math.PI / 3;
    return { x: cx + radius * Math.cos(angle), y: cy + radius * Math.sin(angle), id: f + 1 };
  });
  await app.touch('touchStart', points(0));
  await app.frames(1);
  const own = [], wall = [];
  let last = performance.now();
  for (let step = 1; step <= frames; ++step) {
    await app.touch('touchMove', points(step));
    await app.frames(1);
    const now = performance.now();
    wall.push(now - last);
    last = now;
    own.push(await app.page.evaluate(() => Module.ccall('pelloria_web_frame_ms', 'number')));
  }
  await app.touch('touchEnd', []);
  const sorted = (a) => [...a].sort((x, y) => x - y);
  const median = (a) => sorted(a)[Math.floor(a.length / 2)];
  const mean = (a) => a.reduce((s, x) => s + x, 0) / a.length;
  const p90 = (a) => sorted(a)[Math.floor(a.length * 0.9)];
  console.log(`ten-finger frames: ${frames}`);
  console.log(`app frame time (ms): median ${median(own).toFixed(2)}, mean ${mean(own).toFixed(2)}, p90 ${p90(own).toFixed(2)}`);
  console.log(`wall time per frame incl. the driver (ms): median ${median(wall).toFixed(2)}, mean ${mean(wall).toFixed(2)}`);

  // The desktop build on the same input: device pixels, origin bottom-left.
  const canvas = await app.page.evaluate(() => {
    const r = document.getElementById('canvas').getBoundingClientRect();
    return { left: r.left, top: r.top, width: r.width, height: r.height };
  });
  const width = Math.round(canvas.width * dpr), height = Math.round(canvas.height * dpr);
  const at = (p) => `${((p.x - canvas.left) * dpr).toFixed(3)} ${(height - (p.y - canvas.top) * dpr).toFixed(3)}`;
  const step = 'dt 0.0166667';
  const session = (moves) => {
    const lines = ['pelloria-session 2'];
    const idle = (n) => { for (let i = 0; i < n; ++i) lines.push(step); };
    idle(30);
    for (const t of taps) {
      lines.push(`${step} touch 1 began ${at(t)}`, `${step} touch 1 ended ${at(t)}`);
      idle(120);
    }
    lines.push(`${step} ${points(0).map((p) => `touch ${p.id} began ${at(p)}`).join(' ')}`);
    for (let i = 1; i <= moves; ++i) lines.push(`${step} ${points(i).map((p) => `touch ${p.id} moved ${at(p)}`).join(' ')}`);
    lines.push(`${step} ${points(moves).map((p) => `touch ${p.id} ended ${at(p)}`).join(' ')}`);
    return lines.join('\n') + '\n';
  };
  const folder = mkdtempSync(path.join(tmpdir(), 'pelloria-frame-'));
  try {
    const run = (moves, name) => {
      const file = path.join(folder, `${name}.txt`);
      writeFileSync(file, session(moves));
      const data = path.join(folder, `data-${name}`);
      spawnSync('mkdir', ['-p', data]);
      writeFileSync(path.join(data, 'config.json'), '{"testAds": {"fillRate": 0.0}}');
      const began = performance.now();
      const result = spawnSync(desktop, ['--headless', '--replay', file, '--size', `${width}x${height}`,
        '--data-dir', data], { stdio: 'ignore' });
      if (result.status !== 0) throw new Error(`the desktop build did not run (${result.status})`);
      return performance.now() - began;
    };
    const perFrame = [];
    for (let pair = 0; pair < 3; ++pair) perFrame.push((run(frames, 'long') - run(0, 'short')) / frames);
    const desktopMs = median(perFrame);
    console.log(`desktop frame on the same stamps (ms, ${width} x ${height}): median of 3 ${desktopMs.toFixed(2)}` +
      ` (${perFrame.map((x) => x.toFixed(2)).join(', ')})`);
    console.log(`browser app frame / desktop frame: ${(median(own) / desktopMs).toFixed(2)}` +
      `; browser wall per frame / desktop frame: ${(median(wall) / desktopMs).toFixed(2)} (goal: at most 2)`);
  } finally {
    rmSync(folder, { recursive: true, force: true });
  }
} finally {
  await browser.close();
  await server.close();
}
