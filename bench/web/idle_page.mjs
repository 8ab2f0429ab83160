// CPU of an untouched page of the browser build: Debian's Chromium
// (SwiftShader WebGL 2) as a 390 x 844 phone at three device pixels per CSS
// pixel, on SCREEN: "start" (the start screen, before any gesture, so before
// any sound), "gallery" (after the tap that starts the sound device),
// "scratch" (the first picture's scratch screen), "scratched" (the same
// after a stroke that played the scratching sound, the finger lifted), and
// after that stroke "back" (the gallery again) or "painter" (the mask
// painter's screen, opened from the gallery). After
// SETTLE seconds it measures, over SECONDS seconds,
// the page thread's busy time (the DevTools protocol's TaskDuration and
// ScriptDuration) and the CPU time of the whole browser (every process of
// it, from /proc), and prints them as shares of one core.
//
//   node bench/web/idle_page.mjs SITE_FOLDER [SCREEN] [SECONDS] [SETTLE]
//
// Not a test: it prints the figures. Needs the npm packages scripts/setup.sh
// installs (PELLORIA_WEB_TEST_MODULES=/opt/pelloria/web-test/node_modules).
import fs from 'node:fs';

import { App, launchBrowser, phone } from '../../tests/web/browser.mjs';
import { startServer } from '../../scripts/web/static_server.mjs';

const [site, screen = 'start', secondsText = '10', settleText = '3'] = process.argv.slice(2);
const seconds = Number(secondsText), settle = Number(settleText);
const ticks = 100;  // clock ticks per second of /proc/<pid>/stat

// CPU seconds of every process below `pid` (not its own).
function treeCpu(pid) {
  const children = new Map();
  const cpu = new Map();
  for (const entry of fs.readdirSync('/proc')) {
    if (!/^\d+$/.test(entry)) continue;
    let stat;
    try { stat = fs.readFileSync(`/proc/${entry}/stat`, 'utf8'); } catch { continue; }
    const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
    const parent = Number(fields[1]);
    cpu.set(Number(entry), (Number(fields[11]) + Number(fields[12])) / ticks);
    if (!children.has(parent)) children.set(parent, []);
    children.get(parent).push(Number(entry));
  }
  let total = 0;
  const walk = (p) => { total += cpu.get(p) || 0; for (const c of children.get(p) || []) walk(c); };
  walk(pid);
  return total - (cpu.get(pid) || 0);
}

const pause = (s) => new Promise((done) => setTimeout(done, s * 1000));
const server = await startServer(site);
const browser = await launchBrowser();
try {
  const app = new App(await phone(browser));
  await app.open(server.url);
  await app.writeData('config.json', '{"testAds": {"fillRate": 0.0}, "registrationServer": ""}');
  await app.reload();
  await app.waitForScreen('S_Start');
  if (screen !== 'start') {
    await app.tap('Canvas/StartButton');
    await app.waitForScreen('S_Main');
  }
  const afterStroke = ['scratched', 'back', 'painter'].includes(screen);
  if (screen === 'scratch' || afterStroke) {
    await app.tap('Canvas/Grid/Page1/Tile100000');
    await app.waitForScreen('S_fingerEdit');
  }
  if (afterStroke) {
    const banner = await app.waitForElement('Canvas/BannerArea');
    const panel = await app.waitForElement('Canvas/Footer/UIPanel');
    await app.stroke({ x: 60, y: (banner.y + banner.height + panel.y) / 2 },
      { x: 330, y: (banner.y + banner.height + panel.y) / 2 }, 30);
  }
  if (screen === 'back' || screen === 'painter') {
    // Leaving asks about the unsaved stroke first.
    await app.tap('Canvas/Footer/UIPanel/Rows/BackButton');
    await app.tap('Canvas/LeavePanel/Window/DiscardButton');
    await app.waitForScreen('S_Main');
  }
  if (screen === 'painter') {
    await app.tap('Canvas/Header/PainterButton');
    await app.waitForScreen('S_paint');
  }
  await pause(settle);
  const pid = process.pid;  // the browser runs below this process
  await app.cdp.send('Performance.enable');
  const metrics = async () => Object.fromEntries((await app.cdp.send('Performance.getMetrics')).metrics
    .map((m) => [m.name, m.value]));
  const frame0 = await app.frame();
  const m0 = await metrics();
  const cpu0 = treeCpu(pid);
  const t0 = performance.now();
  await pause(seconds);
  const wall = (performance.now() - t0) / 1000;
  const m1 = await metrics();
  const cpu1 = treeCpu(pid);
  const frames = (await app.frame()) - frame0;
  const share = (x) => `${(100 * x / wall).toFixed(2)} %`;
  const audio = await app.page.evaluate(() => (Module.pelloriaAudio ? Module.pelloriaAudio.state : 'none'));
  console.log(`screen ${screen}, ${wall.toFixed(1)} s untouched: ${frames} engine frames, sound device ${audio}`);
  console.log(`page thread busy: ${share(m1.TaskDuration - m0.TaskDuration)} of a core ` +
    `(script ${share(m1.ScriptDuration - m0.ScriptDuration)})`);
  console.log(`whole browser: ${share(cpu1 - cpu0)} of a core`);
} finally {
  await browser.close();
  await server.close();
}
