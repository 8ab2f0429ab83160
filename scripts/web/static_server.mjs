// A static file server for the browser build's site folder, on loopback
// unless told otherwise. Only GET and HEAD of files inside the folder.
//
// - A file with a precompressed twin beside it (NAME.br, NAME.gz, written by
//   the site build) is sent as that twin when the request accepts its
//   encoding, brotli first; the reply varies on Accept-Encoding.
// - Every reply carries an ETag (size and modification time of the bytes
//   sent) and Last-Modified; a request that still holds them gets 304.
// - Files whose names carry their content hash (name.0123456789ab.ext) may be
//   kept by the browser for a year without asking again; every other file
//   (the page, the service worker, the manifest) is revalidated each time, so
//   a rebuilt site is what the next load gets.
//
//   node scripts/web/static_server.mjs SITE_FOLDER [--port N] [--host ADDRESS]
//                                      [--cert FILE --key FILE]
//
// With a certificate and its key the server speaks HTTPS. As a module:
// startServer(folder, {port, host, cert, key}) resolves to {url, close(),
// bytesSent()}, the last the bytes written to every connection so far
// (headers and bodies as they went on the wire).
import fs from 'node:fs';
import http from 'node:http';
import https from 'node:https';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const types = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
  '.png': 'image/png',
  '.ico': 'image/x-icon',
  '.json': 'application/json',
  '.webmanifest': 'application/manifest+json',
  '.txt': 'text/plain; charset=utf-8',
};
const encodings = [['br', '.br'], ['gzip', '.gz']];
const hashedName = /\.[0-9a-f]{12}\.[a-z0-9]+$/;

// The encodings a request accepts (q=0 refuses one).
function accepted(header) {
  const names = new Set();
  for (const part of String(header || '').split(',')) {
    const [name, ...params] = part.trim().toLowerCase().split(';');
    const q = params.map((p) => p.trim()).find((p) => p.startsWith('q='));
    if (name && !(q && Number(q.slice(2)) === 0)) names.add(name);
  }
  return names;
}

function statFile(file) {
  try {
    const stat = fs.statSync(file);
    return stat.isFile() ? stat : null;
  } catch {
    return null;
  }
}

// Whether the request's validators still match what would be sent.
function unchanged(req, etag, modified) {
  const match = req.headers['if-none-match'];
  if (match !== undefined) return match.split(',').some((tag) => tag.trim().replace(/^W\//, '') === etag);
  const since = Date.parse(req.headers['if-modified-since'] || '');
  return Number.isFinite(since) && Math.floor(modified / 1000) <= Math.floor(since / 1000);
}

function serve(root, req, res) {
  if (req.method !== 'GET' && req.method !== 'HEAD') {
    res.writeHead(405, { Allow: 'GET, HEAD' }).end();
    return;
  }
  let name;
  try {
    name = decodeURIComponent(new URL(req.url, 'http://site').pathname);
  } catch {
    res.writeHead(400).end();
    return;
  }
  if (name.endsWith('/')) name += 'index.html';
  const file = path.resolve(root, '.' + name);
  if (file !== root && !file.startsWith(root + path.sep)) {
    res.writeHead(403).end();
    return;
  }
  const stat = statFile(file);
  if (!stat) {
    res.writeHead(404, { 'Content-Type': 'text/plain' }).end('not found\n');
    return;
  }
  let sent = file, sentStat = stat, encoding = null;
  const accepts = accepted(req.headers['accept-encoding']);
  for (const [coding, suffix] of encodings) {
    const twin = accepts.has(coding) ? statFile(file + suffix) : null;
    if (twin) {
      [sent, sentStat, encoding] = [file + suffix, twin, coding];
      break;
    }
  }
  const etag = `"${sentStat.size.toString(16)}-${Math.floor(sentStat.mtimeMs).toString(16)}${encoding ? '-' + encoding : ''}"`;
  const headers = {
    'Content-Type': types[path.extname(file)] || 'application/octet-stream',
    'Cache-Control': hashedName.test(file) ? 'public, max-age=31536000, immutable' : 'no-cache',
    ETag: etag,
    'Last-Modified': new Date(sentStat.mtimeMs).toUTCString(),
    Vary: 'Accept-Encoding',
  };
  if (unchanged(req, etag, sentStat.mtimeMs)) {
    res.writeHead(304, headers).end();
    return;
  }
  if (encoding) headers['Content-Encoding'] = encoding;
  headers['Content-Length'] = sentStat.size;
  res.writeHead(200, headers);
  if (req.method === 'HEAD') res.end();
  else fs.createReadStream(sent).pipe(res);
}

export function startServer(folder, { port = 0, host = '127.0.0.1', cert, key } = {}) {
  const root = fs.realpathSync(folder);
  const handler = (req, res) => serve(root, req, res);
  const secure = Boolean(cert && key);
  const server = secure ? https.createServer({ cert: fs.readFileSync(cert), key: fs.readFileSync(key) }, handler)
    : http.createServer(handler);
  const sockets = new Set();
  let closedBytes = 0;
  server.on('connection', (socket) => {
    sockets.add(socket);
    socket.on('close', () => {
      closedBytes += socket.bytesWritten;
      sockets.delete(socket);
    });
  });
  const bytesSent = () => [...sockets].reduce((sum, s) => sum + s.bytesWritten, closedBytes);
  return new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(port, host, () => {
      const address = server.address();
      const shown = address.family === 'IPv6' ? `[${address.address}]` : address.address;
      resolve({
        url: `${secure ? 'https' : 'http'}://${shown}:${address.port}/`,
        bytesSent,
        close: () => new Promise((done) => {
          server.close(done);
          server.closeAllConnections();
        }),
      });
    });
  });
}

if (process.argv[1] && fileURLToPath(import.meta.url) === fs.realpathSync(process.argv[1])) {
  const args = process.argv.slice(2);
  const option = (name, fallback) => {
    const i = args.indexOf(name);
    return i >= 0 && i + 1 < args.length ? args[i + 1] : fallback;
  };
  const folder = args[0];
  if (!folder || !fs.existsSync(path.join(folder, 'index.html'))) {
    console.error('static_server: no site at ' + folder + ' (build it with scripts/build-web.sh)');
    process.exit(1);
  }
  const cert = option('--cert'), key = option('--key');
  if (Boolean(cert) !== Boolean(key)) {
    console.error('static_server: --cert and --key go together');
    process.exit(1);
  }
  const { url } = await startServer(folder, {
    port: Number(option('--port', '8080')), host: option('--host', '127.0.0.1'), cert, key,
  });
  console.log('Serving ' + folder + ' at ' + url + ' (Ctrl-C stops)');
}
