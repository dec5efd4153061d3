// A small static server for build-web/, on 127.0.0.1 only: GET and HEAD of
// the files under its root, nothing else, every answer uncached (so that a
// test sees each request the page makes), each request logged with the bytes
// sent. It closes itself after `lifetimeMs`.
//
//   node tests/web/serve.mjs [ROOT] [PORT]   serves ROOT (build-web) until stopped
import http from 'node:http';
import fs from 'node:fs';
import path from 'node:path';
import {fileURLToPath} from 'node:url';

const TYPES = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8', '.wasm': 'application/wasm', '.gz': 'application/gzip',
  '.json': 'application/json',
};

export function startServer(root, {port = 0, lifetimeMs = 15 * 60 * 1000} = {}) {
  const base = fs.realpathSync(root);
  const log = [];
  const server = http.createServer((request, response) => {
    if (request.method !== 'GET' && request.method !== 'HEAD') {
      response.writeHead(405, {Allow: 'GET, HEAD'}).end();
      return;
    }
    let name;
    try {
      name = decodeURIComponent(new URL(request.url, 'http://127.0.0.1').pathname);
    } catch (e) {
      response.writeHead(400).end();
      return;
    }
    if (name.endsWith('/')) name += 'index.html';
    const file = path.resolve(base, '.' + name);
    let real;
    try {
      real = fs.realpathSync(file);
    } catch (e) {
      real = null;
    }
    if (!real || !real.startsWith(base + path.sep) || !fs.statSync(real).isFile()) {
      log.push({path: name, status: 404, bytes: 0});
      response.writeHead(404).end();
      return;
    }
    const body = fs.readFileSync(real);
    log.push({path: name, status: 200, bytes: body.length});
    response.writeHead(200, {
      'Content-Type': TYPES[path.extname(real)] || 'application/octet-stream',
      'Content-Length': body.length,
      'Cache-Control': 'no-store',
    });
    response.end(request.method === 'HEAD' ? undefined : body);
  });
  return new Promise((resolve) => {
    server.listen(port, '127.0.0.1', () => {
      const timer = setTimeout(() => server.close(), lifetimeMs);
      timer.unref();
      resolve({
        url: `http://127.0.0.1:${server.address().port}/`,
        log,
        close: () => new Promise((done) => {
          clearTimeout(timer);
          server.closeAllConnections();
          server.close(() => done());
        }),
      });
    });
  });
}

if (process.argv[1] === fileURLToPath(import.meta.url)) {
  const root = process.argv[2] || 'build-web';
  const served = await startServer(root, {port: Number(process.argv[3] || 8000),
    lifetimeMs: 24 * 60 * 60 * 1000});
  console.log(`serving ${root} at ${served.url} (Ctrl+C stops)`);
}
