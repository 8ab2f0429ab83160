// Builds the served site from the linked program, the page and the app
// icons, as one content-addressed set:
//
// - the program (pelloria.js, .wasm, .data), the page's helper worker, the
//   icons and the pictures that
//   are not packed (covers and patterns, served one by one when a screen
//   needs them) get their content hash in their names
//   (pelloria.0123456789ab.wasm, Surface-mini-100000.0123456789ab.png), so a
//   browser may keep them for good and a new build never reuses an old name;
// - the page (index.html), the manifest and the service worker keep their
//   names; every %%NAME%% in them becomes NAME's hashed file name (and
//   %%NAME:inline%% its bytes as a data: URL), %%FILES%%
//   in the page the {url, size, sha256} table of the program and of the
//   pictures by resource path, and in the service
//   worker %%VERSION%% a hash of the whole set and %%PRECACHE%% its table;
// - text and program files get precompressed twins (NAME.br, NAME.gz) where
//   compression saves something, for the static server to send;
// - files of an earlier build that are not in the set are removed.
//
//   node make_site.mjs --program DIR --page DIR --icons DIR --pictures DIR --out DIR
//
// The pictures folder is the content tool's output: its Surface/ and ptnImg/
// folders and blckCover.png are the pictures served one by one.
import crypto from 'node:crypto';
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';

const args = process.argv.slice(2);
const option = (name) => {
  const i = args.indexOf(name);
  if (i < 0 || i + 1 >= args.length) throw new Error(`make_site: ${name} DIR is missing`);
  return args[i + 1];
};
const programDir = option('--program'), pageDir = option('--page'), iconDir = option('--icons');
const pictureDir = option('--pictures');
const out = option('--out');

const sha256 = (bytes) => crypto.createHash('sha256').update(bytes).digest('base64');
const hashedName = (name, bytes) => {
  const ext = path.extname(name);
  const hex = crypto.createHash('sha256').update(bytes).digest('hex').slice(0, 12);
  return `${path.basename(name, ext)}.${hex}${ext}`;
};

// name -> {file: served name, bytes}
const entries = new Map();
const hashed = [
  ...['pelloria.js', 'pelloria.wasm', 'pelloria.data'].map((n) => [n, path.join(programDir, n)]),
  ['helper.js', path.join(pageDir, 'helper.js')],
  ...['icon-192.png', 'icon-512.png', 'icon-maskable-512.png', 'apple-touch-icon.png', 'favicon.png']
    .map((n) => [n, path.join(iconDir, n)]),
];
for (const [name, source] of hashed) {
  const bytes = fs.readFileSync(source);
  entries.set(name, { file: hashedName(name, bytes), bytes });
}
// %%NAME%% -> NAME's hashed name; %%NAME:inline%% -> NAME as a data: URL (a
// picture the page shows before anything else arrives).
const fill = (text, extra = {}) => text.replace(/%%([A-Za-z0-9_.-]+)(:inline)?%%/g, (whole, key, inline) => {
  if (key in extra) return extra[key];
  const entry = entries.get(key);
  if (!entry) throw new Error(`make_site: no file for ${whole}`);
  return inline ? `data:image/png;base64,${entry.bytes.toString('base64')}` : entry.file;
});
const describe = (name) => {
  const { file, bytes } = entries.get(name);
  return { url: file, size: bytes.length, sha256: sha256(bytes) };
};

// Resource path ("Surface/mini/100000") -> its file below the pictures folder.
const pictures = new Map();
const findPictures = (folder) => {
  for (const entry of fs.readdirSync(path.join(pictureDir, folder), { withFileTypes: true })) {
    const relative = path.posix.join(folder, entry.name);
    if (entry.isDirectory()) findPictures(relative);
    else if (entry.name.endsWith('.png')) pictures.set(relative.slice(0, -4), relative);
  }
};
findPictures('Surface');
findPictures('ptnImg');
pictures.set('blckCover', 'blckCover.png');
for (const [resource, relative] of [...pictures].sort()) {
  const bytes = fs.readFileSync(path.join(pictureDir, relative));
  entries.set(relative, { file: hashedName(resource.replaceAll('/', '-') + '.png', bytes), bytes });
}

const program = {
  js: describe('pelloria.js'), wasm: describe('pelloria.wasm'), data: describe('pelloria.data'),
  helper: describe('helper.js'),
  pictures: Object.fromEntries([...pictures].sort().map(([resource, relative]) => [resource, describe(relative)])),
};
const page = fill(fs.readFileSync(path.join(pageDir, 'index.html'), 'utf8'), { FILES: JSON.stringify(program) });
entries.set('index.html', { file: 'index.html', bytes: Buffer.from(page) });
const manifest = fill(fs.readFileSync(path.join(pageDir, 'manifest.webmanifest'), 'utf8'));
entries.set('manifest.webmanifest', { file: 'manifest.webmanifest', bytes: Buffer.from(manifest) });

// The service worker caches every file above; its version names the set.
const precache = [...entries.values()].map(({ file, bytes }) => ({
  url: file === 'index.html' ? './' : file, sha256: sha256(bytes),
})).sort((a, b) => (a.url < b.url ? -1 : 1));
const version = crypto.createHash('sha256').update(JSON.stringify(precache)).digest('hex').slice(0, 16);
const worker = fill(fs.readFileSync(path.join(pageDir, 'sw.js'), 'utf8'),
  { VERSION: version, PRECACHE: JSON.stringify(precache) });
entries.set('sw.js', { file: 'sw.js', bytes: Buffer.from(worker) });

fs.mkdirSync(out, { recursive: true });
const keep = new Set();
const writeIfChanged = (file, bytes) => {
  keep.add(file);
  const target = path.join(out, file);
  if (fs.existsSync(target) && fs.readFileSync(target).equals(bytes)) return false;
  fs.writeFileSync(target, bytes);
  return true;
};
const compressible = new Set(['.js', '.wasm', '.data', '.html', '.webmanifest']);
for (const { file, bytes } of entries.values()) {
  const changed = writeIfChanged(file, bytes);
  if (!compressible.has(path.extname(file))) continue;
  // A twin that exists for these bytes is kept as it is (hashed names never change content).
  const twins = [
    ['.br', () => zlib.brotliCompressSync(bytes, { params: {
      [zlib.constants.BROTLI_PARAM_QUALITY]: bytes.length > 4e6 ? 9 : 11,
      [zlib.constants.BROTLI_PARAM_SIZE_HINT]: bytes.length } })],
    ['.gz', () => zlib.gzipSync(bytes, { level: 9 })],
  ];
  for (const [suffix, compress] of twins) {
    const twin = file + suffix;
    if (!changed && fs.existsSync(path.join(out, twin))) {
      keep.add(twin);
      continue;
    }
    const packed = compress();
    if (packed.length < bytes.length * 0.95) writeIfChanged(twin, packed);
  }
}
for (const file of fs.readdirSync(out)) {
  if (!keep.has(file)) fs.rmSync(path.join(out, file), { recursive: true, force: true });
}
console.log(`make_site: ${entries.size} files, version ${version}, in ${out}`);
