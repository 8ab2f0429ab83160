// The browser build's registration exchange through the browser's fetch,
// against the reference registration server on loopback. A server that
// allows the page's origin gives the install its device id, which a reload
// keeps and sends again; a server that does not is, to the app, a transport
// failure, since the browser keeps the answer from the page (CORS).
//
//   node registration.mjs SITE_FOLDER REGISTRATION_SERVER_PROGRAM
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { test } from 'node:test';

import { openSite } from './browser.mjs';

const [site, serverProgram] = process.argv.slice(2);
if (!site || !fs.existsSync(path.join(site, 'sw.js')))
  throw new Error(`no browser build at ${site}: build it with scripts/build-web.sh (scripts/build.sh runs it)`);
if (!serverProgram || !fs.existsSync(serverProgram)) throw new Error(`no registration server at ${serverProgram}`);
const kUuid = /^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$/;

// The reference server on a free loopback port with a database of its own;
// resolves once it listens, to {address, lines, stop()}.
function startRegistrationServer(t, extraArgs) {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'pelloria-registration-'));
  const child = spawn(serverProgram, ['--port', '0', '--db', path.join(folder, 'devices.db'), ...extraArgs],
    { stdio: ['ignore', 'pipe', 'inherit'] });
  const lines = [];
  t.after(async () => {
    if (child.exitCode === null) {
      const ended = new Promise((done) => child.once('exit', done));
      child.kill('SIGTERM');
      await ended;
    }
    fs.rmSync(folder, { recursive: true, force: true });
  });
  return new Promise((resolve, reject) => {
    let text = '';
    child.stdout.on('data', (chunk) => {
      text += chunk;
      let end;
      while ((end = text.indexOf('\n')) >= 0) {
        const line = text.slice(0, end);
        text = text.slice(end + 1);
        lines.push(line);
        const listening = / listening on (http:\/\/\S+\/brivo\/)/.exec(line);
        if (listening) resolve({ address: listening[1], lines });
      }
    });
    child.once('exit', (code) => reject(new Error(`the registration server ended with ${code}`)));
  });
}

// Reloads (a new run of the app); resolves to that run's exchange's ending
// line. Only lines logged after the reload's navigation count (the browser
// reports what a document logged before the navigation that replaces it), so
// a line of the run before is never taken for this one. No time limit of its
// own: the test's (CTest's) bounds the wait.
async function runAgain(app) {
  let reloaded = false;
  const navigated = (frame) => { if (frame === app.page.mainFrame()) reloaded = true; };
  app.page.on('framenavigated', navigated);
  try {
    const ended = app.page.waitForEvent('console', {
      predicate: (m) => reloaded && m.text().includes('registration: ended with'), timeout: 0,
    });
    await app.reload();
    return (await ended).text();
  } finally {
    app.page.off('framenavigated', navigated);
  }
}

// Waits until `test()` holds; what the test reads next then no longer
// depends on which of two processes reported first (the server's log line
// and the browser's console arrive through different pipes). Bounded by the
// test's time limit.
async function eventually(test) {
  while (!test()) await new Promise((done) => setTimeout(done, 20));
}
const requestsIn = (server) => server.lines.filter((line) => line.includes(' /brivo/app_init.php ')).length;

async function storedDevice(app) {
  await app.storageIdle();
  const prefs = JSON.parse(String(await app.readData('preferences.json')));
  return { id: prefs.var_01_UUID?.string, registered: prefs.strInitNet?.int };
}

test('a server that allows the page gives the install its id, which a reload keeps', async (t) => {
  const { origin, app } = await openSite(t, site);
  const server = await startRegistrationServer(t, ['--allow-origin', origin]);
  await app.writeData('config.json', JSON.stringify({ testAds: { fillRate: 0 }, registrationServer: server.address }));
  assert.match(await runAgain(app), /ended with \(1, 0\)/);
  const first = await storedDevice(app);
  assert.match(String(first.id), kUuid, 'no device id was stored');
  assert.equal(first.registered, 1);

  assert.match(await runAgain(app), /ended with \(1, 0\)/);
  assert.deepEqual(await storedDevice(app), first, 'the reload changed the device');
  await eventually(() => requestsIn(server) >= 2);
  assert.equal(requestsIn(server), 2, server.lines.join('\n'));
  assert.deepEqual(app.log.filter((line) => line.startsWith('page error')), [], 'the page had script errors');
});

test('a server that does not allow the page is a transport failure', async (t) => {
  const { origin, app } = await openSite(t, site);
  const other = origin.replace(/:(\d+)$/, (_, port) => ':' + (Number(port) + 1));
  const server = await startRegistrationServer(t, ['--allow-origin', other]);
  await app.writeData('config.json', JSON.stringify({ testAds: { fillRate: 0 }, registrationServer: server.address }));
  app.log.length = 0;
  // The server answered, but the browser kept the answer from the page: for
  // an install without an id that ends the exchange with the app's code.
  assert.match(await runAgain(app), /ended with \(-1, 30000\)/);
  await eventually(() => app.log.some((line) => line.includes('CORS')));
  await eventually(() => requestsIn(server) >= 1);
  assert.equal(requestsIn(server), 1, server.lines.join('\n'));
  assert.equal((await storedDevice(app)).id, undefined, 'an id was stored from an answer the page may not read');
});
