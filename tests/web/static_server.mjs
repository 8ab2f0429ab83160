// The site's static server on loopback, without a browser: which body it
// sends for each Accept-Encoding, its validators and 304s, how long a
// browser may keep each kind of file, the refusals, and HTTPS with a
// certificate made here by openssl.
//
//   node static_server.mjs
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import https from 'node:https';
import os from 'node:os';
import path from 'node:path';
import { test } from 'node:test';
import zlib from 'node:zlib';

import { startServer } from '../../scripts/web/static_server.mjs';

const program = Buffer.from('console.log("pelloria");\n'.repeat(200));
const kHashed = 'pelloria.0123456789ab.js';

function makeSite() {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'pelloria-site-'));
  fs.writeFileSync(path.join(dir, 'index.html'), '<!doctype html><title>Pelloria</title>');
  fs.writeFileSync(path.join(dir, kHashed), program);
  fs.writeFileSync(path.join(dir, kHashed + '.br'), zlib.brotliCompressSync(program));
  fs.writeFileSync(path.join(dir, kHashed + '.gz'), zlib.gzipSync(program));
  fs.writeFileSync(path.join(dir, 'manifest.webmanifest'), '{"name": "Pelloria"}');
  return dir;
}

function request(url, { method = 'GET', headers = {}, ca } = {}) {
  const get = url.startsWith('https:') ? https.request : http.request;
  return new Promise((resolve, reject) => {
    const req = get(url, { method, headers, ca }, (res) => {
      const chunks = [];
      res.on('data', (c) => chunks.push(c));
      res.on('end', () => resolve({ status: res.statusCode, headers: res.headers, body: Buffer.concat(chunks) }));
    });
    req.on('error', reject);
    req.end();
  });
}

async function serve(t, options = {}) {
  const dir = makeSite();
  const server = await startServer(dir, options);
  t.after(async () => {
    await server.close();
    fs.rmSync(dir, { recursive: true, force: true });
  });
  return { url: server.url, dir };
}

test('each request gets the body its Accept-Encoding allows, brotli first', async (t) => {
  const { url } = await serve(t);
  const cases = [
    { accept: 'gzip, deflate, br', encoding: 'br', decode: zlib.brotliDecompressSync },
    { accept: 'br;q=0, gzip', encoding: 'gzip', decode: zlib.gunzipSync },
    { accept: 'gzip;q=0.5', encoding: 'gzip', decode: zlib.gunzipSync },
    { accept: undefined, encoding: undefined, decode: (b) => b },
    { accept: 'identity', encoding: undefined, decode: (b) => b },
  ];
  for (const c of cases) {
    const res = await request(url + kHashed, { headers: c.accept ? { 'Accept-Encoding': c.accept } : {} });
    assert.equal(res.status, 200, c.accept);
    assert.equal(res.headers['content-encoding'], c.encoding, c.accept);
    assert.equal(res.headers.vary, 'Accept-Encoding');
    assert.equal(Number(res.headers['content-length']), res.body.length, c.accept);
    assert.deepEqual(c.decode(res.body), program, c.accept);
    assert.match(res.headers['content-type'], /^text\/javascript/);
  }
  // A file without twins is sent as it is whatever the request accepts.
  const page = await request(url, { headers: { 'Accept-Encoding': 'br, gzip' } });
  assert.equal(page.headers['content-encoding'], undefined);
  assert.equal(String(page.body), '<!doctype html><title>Pelloria</title>');
});

test('hashed names are kept for a year, every other file is revalidated', async (t) => {
  const { url } = await serve(t);
  const cases = [
    [kHashed, 'public, max-age=31536000, immutable'],
    ['', 'no-cache'],
    ['manifest.webmanifest', 'no-cache'],
  ];
  for (const [name, control] of cases) {
    const res = await request(url + name, { method: 'HEAD' });
    assert.equal(res.status, 200, name);
    assert.equal(res.headers['cache-control'], control, name);
    assert.equal(res.body.length, 0, 'a HEAD reply has no body');
  }
  assert.equal((await request(url + 'manifest.webmanifest')).headers['content-type'], 'application/manifest+json');
});

test('validators: 304 while they hold, 200 after the file changed', async (t) => {
  const { url, dir } = await serve(t);
  const first = await request(url + 'index.html');
  const { etag } = first.headers;
  const modified = first.headers['last-modified'];
  assert.ok(etag && modified, 'no ETag or Last-Modified');
  assert.equal((await request(url + 'index.html', { headers: { 'If-None-Match': etag } })).status, 304);
  assert.equal((await request(url + 'index.html', { headers: { 'If-Modified-Since': modified } })).status, 304);
  assert.equal((await request(url + 'index.html', { headers: { 'If-None-Match': '"other"' } })).status, 200);
  // The compressed body has a tag of its own: a cache keyed by the plain one must not take it.
  const br = await request(url + kHashed, { headers: { 'Accept-Encoding': 'br' } });
  const plain = await request(url + kHashed);
  assert.notEqual(br.headers.etag, plain.headers.etag);

  const later = new Date(Date.now() + 5000);
  fs.writeFileSync(path.join(dir, 'index.html'), '<!doctype html><title>Pelloria 2</title>');
  fs.utimesSync(path.join(dir, 'index.html'), later, later);
  const again = await request(url + 'index.html', { headers: { 'If-None-Match': etag } });
  assert.equal(again.status, 200);
  assert.equal(String(again.body), '<!doctype html><title>Pelloria 2</title>');
});

test('refusals: other methods, missing files, paths out of the folder', async (t) => {
  const { url } = await serve(t);
  const cases = [
    [{ method: 'POST' }, '', 405],
    [{}, 'missing.js', 404],
    [{}, '..%2f..%2fetc%2fpasswd', 403],
    [{}, '%E0%A4%A', 400],
  ];
  for (const [options, name, status] of cases) assert.equal((await request(url + name, options)).status, status, name);
});

test('with a certificate and key the site is served over HTTPS', async (t) => {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'pelloria-cert-'));
  t.after(() => fs.rmSync(dir, { recursive: true, force: true }));
  const cert = path.join(dir, 'cert.pem'), key = path.join(dir, 'key.pem');
  execFileSync('openssl', ['req', '-x509', '-newkey', 'rsa:2048', '-nodes', '-days', '1', '-subj', '/CN=127.0.0.1',
    '-addext', 'subjectAltName=IP:127.0.0.1', '-keyout', key, '-out', cert], { stdio: 'ignore' });
  const { url } = await serve(t, { cert, key });
  assert.match(url, /^https:\/\/127\.0\.0\.1:\d+\/$/);
  const res = await request(url, { ca: fs.readFileSync(cert) });
  assert.equal(res.status, 200);
  assert.equal(String(res.body), '<!doctype html><title>Pelloria</title>');
});
