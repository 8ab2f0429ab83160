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
// Not a test: it prints the figures. Needs the npm packages scripts/setup.sh
// installs (PELLORIA_WEB_TEST_MODULES=/opt/pelloria/web-test/node_modules).
import { App, launchBrowser, phone } from '../../tests/web/browser.mjs';
import { startServer } from '../../scripts/web/static_server.mjs';

const [site, framesText = '240'] = process.argv.slice(2);
const frames = Number(framesText);
const dpr = 3;
const server = await startServer(site);
const browser = await launchBrowser();
try {
  const app = new App(await phone(browser, { width: 390, height: 844, dpr }));
  await app.open(server.url);
  await app.writeData('config.json', '{"testAds": {"fillRate": 0.0}}');
  await app.reload();
  await app.tap('Canvas/StartButton');
  await app.waitForScreen('S_Main');
  await app.tap('Canvas/Grid/Page1/Tile100000');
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
} finally {
  await browser.close();
  await server.close();
}
