// Lighthouse (the version tests/web/package-lock.json pins) against the
// served site on its mobile preset: simulated slow 4G and a four times
// slower CPU, with Debian's Chromium headless on SwiftShader. Prints the
// scores and the timings, and holds the site to its bar: performance at
// least 0.9, speed index at most 3.4 s, accessibility at least 0.95, best
// practices 1, SEO at least 0.9. The simulation scales the page's measured
// task times: alone on the machine the site scores 0.96-1.0, while on a
// machine shared with other builds (a load average of 60-130 on 15 cores)
// the median fell to 0.81-0.84, so run it on a machine of its own (as the
// test suite does: the test runs alone). The loading screen's picture is the largest
// contentful paint and comes before the program's downloads start; the
// downloads, their checks and the first screen's picture decoding run in the
// page's helper worker, so what blocks the page's thread is the program's own
// start-up and first frame. It runs three times and holds the run with the
// median performance score; the test runs alone (RUN_SERIAL), since other
// tests' load slows the page's thread that the score measures. The reports
// are left in the output folder.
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

const kBar = { performance: 0.9, accessibility: 0.95, 'best-practices': 1, seo: 0.9 };
const kMaxSpeedIndexMs = 3400;
// Lighthouse's timings move with the machine's load: three runs, the median held.
const kRuns = 3;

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
  const reports = [];
  for (let run = 1; run <= kRuns; run++) {
    const reportFile = path.join(output, `lighthouse-${run}.json`);
    await runLighthouse(server.url, reportFile);
    const report = JSON.parse(fs.readFileSync(reportFile, 'utf8'));
    const scores = Object.fromEntries(Object.entries(report.categories).map(([k, c]) => [k, c.score]));
    const timings = ['first-contentful-paint', 'largest-contentful-paint', 'speed-index', 'total-blocking-time',
      'cumulative-layout-shift'].map((id) => `${id} ${report.audits[id].displayValue}`);
    console.log(`lighthouse ${report.lighthouseVersion}, run ${run}: ` +
      Object.entries(scores).map(([k, v]) => `${k} ${v}`).join(', ') + '; ' + timings.join(', '));
    assert.equal(typeof scores.performance, 'number', 'no performance score: the page has no contentful paint');
    reports.push({ report, scores });
  }
  // The run with the median performance score stands for the site (as
  // Lighthouse's own guidance on variance advises), the others are printed.
  reports.sort((a, b) => a.scores.performance - b.scores.performance);
  const { report, scores } = reports[Math.floor(reports.length / 2)];

  // What cost points, to say why a bar was missed.
  const failing = Object.values(report.audits).filter((a) => a.score !== null && a.score < 1 &&
    a.scoreDisplayMode !== 'informative' && a.scoreDisplayMode !== 'manual').map((a) => `${a.id} (${a.score})`);
  for (const [category, bar] of Object.entries(kBar)) {
    assert.ok(scores[category] !== null && scores[category] >= bar,
      `${category} ${scores[category]} is below ${bar}; audits short of full marks: ${failing.join(', ')}`);
  }
  const speedIndex = report.audits['speed-index'].numericValue;
  assert.ok(speedIndex <= kMaxSpeedIndexMs, `speed index ${Math.round(speedIndex)} ms is above ${kMaxSpeedIndexMs} ms`);
});
