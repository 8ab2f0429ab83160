// Bytes on the wire of a first visit to the browser build (Debian's
// Chromium as a 390 x 844 phone, an empty cache): until the start screen
// takes a tap, until the first picture can be scratched, until the whole site
// is kept for offline, and for a second start. Prints them with the time each
// takes at 4 and 10 Mbit/s at the least (bytes alone, no round trips).
//
//   node bench/web/first_visit_bytes.mjs SITE_FOLDER
//
// Not a test (tests/web/first_visit.mjs holds the budgets): it prints the
// figures. Needs the npm packages scripts/setup.sh installs
// (PELLORIA_WEB_TEST_MODULES=/opt/pelloria/web-test/node_modules).
import { kBudgetBeforeScratch, kBudgetBeforeTap, measureFirstVisit } from '../../tests/web/first_visit.mjs';

const [site] = process.argv.slice(2);
if (!site) throw new Error('usage: first_visit_bytes.mjs SITE_FOLDER');
const bytes = await measureFirstVisit(site);
const seconds = (n, mbit) => (n * 8 / (mbit * 1e6)).toFixed(1);
const line = (what, n, budget) => console.log(`${what.padEnd(28)} ${(n / 1e6).toFixed(3).padStart(7)} MB` +
  `  ${seconds(n, 4).padStart(5)} s at 4 Mbit/s  ${seconds(n, 10).padStart(5)} s at 10 Mbit/s` +
  (budget ? `  (budget ${(budget / 1e6).toFixed(1)} MB)` : ''));
line('before the first tap', bytes.beforeTap, kBudgetBeforeTap);
line('before the first scratch', bytes.beforeScratch, kBudgetBeforeScratch);
if (bytes.offlineReady !== null) line('until kept for offline', bytes.offlineReady);
line('a second start', bytes.secondStart);
