// The page's helper worker (src/app/web/page/helper.js) in Node, no browser:
// its messages as the page sends them, its downloads from a real loopback
// server, and its PNG decoder against ImageMagick's reading of the same
// files: the site's own pictures (between them every row filter but "none")
// and pictures ImageMagick writes in each colour type (rows unfiltered). The
// kinds it leaves to the program's decoder, and damaged files, come back
// without a picture.
//
//   node helper.mjs SITE_FOLDER
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import crypto from 'node:crypto';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { test } from 'node:test';
import { fileURLToPath } from 'node:url';

import { startServer } from '../../scripts/web/static_server.mjs';

const [site] = process.argv.slice(2);
if (!site || !fs.existsSync(path.join(site, 'index.html')))
  throw new Error(`no browser build at ${site}: build it with scripts/build-web.sh (scripts/build.sh runs it)`);
const helperSource = fs.readFileSync(
  path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../../src/app/web/page/helper.js'), 'utf8');

// The helper as a worker would run it: `self` is its side of the channel.
function startHelper() {
  const answers = [];
  const waiting = [];
  const self = {
    crypto: globalThis.crypto,
    postMessage(message) {
      answers.push(message);
      for (const w of waiting.splice(0)) w();
    },
  };
  new Function('self', helperSource)(self);
  return {
    send: (message) => self.onmessage({ data: message }),
    // The final answer to the fetch `id`, and the progress answers before it.
    async fetched(id) {
      for (;;) {
        const done = answers.find((a) => a.fetched === id);
        if (done) return { done, progress: answers.filter((a) => a.progress === id).map((a) => a.have) };
        await new Promise((wake) => waiting.push(wake));
      }
    },
  };
}

const describe = (bytes, url) => ({ url, size: bytes.length, sha256: crypto.createHash('sha256').update(bytes).digest('base64') });

// ImageMagick's pixels of a PNG as 8-bit RGBA, turned bottom row first.
function referencePixels(file) {
  const [width, height] = execFileSync('identify', ['-format', '%w %h', file]).toString().split(' ').map(Number);
  const top = execFileSync('convert', [file, '-depth', '8', 'rgba:-'], { maxBuffer: 1 << 28 });
  const rgba = Buffer.alloc(top.length);
  const stride = width * 4;
  for (let y = 0; y < height; y++) top.copy(rgba, (height - 1 - y) * stride, y * stride, (y + 1) * stride);
  return { width, height, rgba };
}

test('the helper downloads, checks and decodes as the page asks', async (t) => {
  const work = fs.mkdtempSync(path.join(os.tmpdir(), 'pelloria-helper-'));
  const served = path.join(work, 'served');
  fs.mkdirSync(served);
  const server = await startServer(served);
  t.after(async () => {
    await server.close();
    fs.rmSync(work, { recursive: true, force: true });
  });

  // A small picture with every channel varying, the source of the written kinds.
  const source = path.join(work, 'source.png');
  execFileSync('convert', ['-size', '61x37', 'gradient:#ff000080-#00ff00ff', '(', '-size', '61x37', 'plasma:', ')',
    '-compose', 'blend', '-define', 'compose:args=50', '-composite', source]);

  const written = (name, ...options) => {
    const file = path.join(served, name);
    execFileSync('convert', [source, ...options, file]);
    return name;
  };
  const sitePictures = fs.readdirSync(site).filter((f) => /^(Surface-mini-100000|ptnImg-200000|blckCover)\..*\.png$/.test(f));
  assert.equal(sitePictures.length, 3, 'the site lacks the pictures this test reads');
  for (const f of sitePictures) fs.copyFileSync(path.join(site, f), path.join(served, f));

  const decoded = [
    ...sitePictures,
    written('rgba.png', '-define', 'png:color-type=6', '-depth', '8'),
    written('rgb.png', '-alpha', 'off', '-define', 'png:color-type=2', '-depth', '8'),
    written('grey.png', '-alpha', 'off', '-colorspace', 'Gray', '-define', 'png:color-type=0', '-depth', '8'),
    written('grey-alpha.png', '-colorspace', 'Gray', '-define', 'png:color-type=4', '-depth', '8'),
  ];
  const leftToTheProgram = [
    written('palette.png', '-colors', '16', '-define', 'png:color-type=3'),
    written('sixteen-bits.png', '-define', 'png:color-type=6', '-depth', '16'),
    written('interlaced.png', '-interlace', 'PNG', '-define', 'png:color-type=6', '-depth', '8'),
  ];
  const damaged = Buffer.from(fs.readFileSync(path.join(served, 'rgba.png')));
  damaged[damaged.length - 20] ^= 0x40;  // inside the last data chunk: its CRC no longer holds
  fs.writeFileSync(path.join(served, 'bad-crc.png'), damaged);
  fs.writeFileSync(path.join(served, 'not-a-png.png'), 'GIF89a, not a PNG at all');
  leftToTheProgram.push('bad-crc.png', 'not-a-png.png');

  const helper = startHelper();
  helper.send({ start: 'graphics' });  // no graphics here: nothing to start, nothing breaks
  let id = 0;
  const fetch = async (name, extra = {}) => {
    const bytes = fs.readFileSync(path.join(served, name));
    const ask = id++;
    helper.send({ fetch: ask, file: { ...describe(bytes, `${server.url}${name}`), ...extra.file }, fresh: false, decode: true });
    return { bytes, ...(await helper.fetched(ask)) };
  };

  for (const name of decoded) {
    const { bytes, done, progress } = await fetch(name);
    assert.equal(done.error, undefined, `${name}: ${done.error}`);
    assert.deepEqual(Buffer.from(done.bytes), bytes, `${name}: the file came changed`);
    assert.ok(progress.every((have) => have <= bytes.length), `${name}: progress beyond the file`);
    assert.ok(done.picture, `${name} was not decoded`);
    const want = referencePixels(path.join(served, name));
    assert.equal(done.picture.width, want.width, name);
    assert.equal(done.picture.height, want.height, name);
    assert.ok(Buffer.from(done.picture.rgba).equals(want.rgba), `${name}: the pixels differ from ImageMagick's`);
  }
  for (const name of leftToTheProgram) {
    const { bytes, done } = await fetch(name);
    assert.equal(done.error, undefined, `${name}: ${done.error}`);
    assert.deepEqual(Buffer.from(done.bytes), bytes, `${name}: the file came changed`);
    assert.equal(done.picture, null, `${name} should be left to the program's decoder`);
  }

  // Downloads that must be refused, as the page's own download refuses them.
  const whole = fs.readFileSync(path.join(served, sitePictures[0]));
  const refused = [
    ['cut short', { size: whole.length + 10 }, /cut short at \d+ of \d+ bytes/],
    ['longer than the table says', { size: whole.length - 10 }, /longer than expected/],
    ['damaged', { sha256: describe(Buffer.from('other bytes'), '').sha256 }, /damaged/],
    ['missing', { url: `${server.url}no-such-file.png` }, /HTTP 404/],
  ];
  for (const [what, file, error] of refused) {
    const { done } = await fetch(sitePictures[0], { file });
    assert.match(String(done.error), error, what);
    assert.equal(done.bytes, undefined, `${what}: bytes were handed over`);
  }
});
