// Lighthouse (the version tests/web/package-lock.json pins) against the
// served site on its mobile preset: simulated slow 4G and a four times
// slower CPU, with Debian's Chromium headless on SwiftShader. Prints the
// scores and the timings, and holds the site to its bar: a performance
// score computed (the page has a first and a largest contentful paint),
// speed index at most 3.4 s, accessibility at least 0.95, best practices 1,
// SEO at least 0.9. The performance score itself is printed, not held: the
// program's start-up (the wasm, the first screen's set-up on SwiftShader)
// runs as long tasks that the preset's four times slower CPU turns into
// seconds of blocking time, and how long they take here depends on the
// machine's load. The report is left in the output folder.
//
//   node lighthouse.mjs SITE_FOLDER OUTPUT_FOLDER
import assert from 'node:assert/strict';
import { execFile } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { test } from 'node:test';

import { chromiumPath } from './browser.mjs';
import { startServer } from '../../scripts/web/static_server.mjs';

const [site, output] = process.argv.slice(2);
if (!site || !fs.existsSync(path.join(site, 'index.html')))
  throw new Error(`no browser build at ${site}: build it with scripts/build-web.sh (scripts/build.sh runs it)`);
const modules = process.env.PELLORIA_WEB_TEST_MODULES || path.resolve(path.dirname(new URL(import.meta.url).pathname), 'node_modules');
const cli = path.join(modules, 'lighthouse', 'cli', 'index.js');

const kBar = { accessibility: 0.95, 'best-practices': 1, seo: 0.9 };
const kMaxSpeedIndexMs = 3400;

function runLighthouse(url, reportFile) {
  const flags = '--headless=new --no-sandbox --use-angle=swiftshader --enable-unsafe-swiftshader --ignore-gpu-blocklist';
  return new Promise((resolve, reject) => {
    execFile(process.execPath, [cli, url, '--quiet', '--form-factor=mobile', '--output=json', `--output-path=${reportFile}`,
      `--chrome-flags=${flags}`], { env: { ...process.env, CHROME_PATH: chromiumPath }, timeout: 240000 },
    (error, stdout, stderr) => (error ? reject(new Error(`lighthouse failed: ${error.message}\n${stderr}`)) : resolve()));
  });
}

test('Lighthouse on the mobile preset', async (t) => {
  assert.ok(fs.existsSync(cli), `Lighthouse is not installed in ${modules}: run scripts/setup.sh`);
  fs.mkdirSync(output, { recursive: true });
  const server = await startServer(site);
  t.after(() => server.close());
  const reportFile = path.join(output, 'lighthouse.json');
  await runLighthouse(server.url, reportFile);
  const report = JSON.parse(fs.readFileSync(reportFile, 'utf8'));

  const scores = Object.fromEntries(Object.entries(report.categories).map(([k, c]) => [k, c.score]));
  const timings = ['first-contentful-paint', 'largest-contentful-paint', 'speed-index', 'total-blocking-time',
    'cumulative-layout-shift'].map((id) => `${id} ${report.audits[id].displayValue}`);
  console.log(`lighthouse ${report.lighthouseVersion}: ` +
    Object.entries(scores).map(([k, v]) => `${k} ${v}`).join(', ') + '; ' + timings.join(', '));

  // What cost points, to say why a bar was missed.
  const failing = Object.values(report.audits).filter((a) => a.score !== null && a.score < 1 &&
    a.scoreDisplayMode !== 'informative' && a.scoreDisplayMode !== 'manual').map((a) => `${a.id} (${a.score})`);
  assert.equal(typeof scores.performance, 'number', 'no performance score: the page has no contentful paint');
  for (const [category, bar] of Object.entries(kBar)) {
    assert.ok(scores[category] !== null && scores[category] >= bar,
      `${category} ${scores[category]} is below ${bar}; audits short of full marks: ${failing.join(', ')}`);
  }
  const speedIndex = report.audits['speed-index'].numericValue;
  assert.ok(speedIndex <= kMaxSpeedIndexMs, `speed index ${Math.round(speedIndex)} ms is above ${kMaxSpeedIndexMs} ms`);
});
