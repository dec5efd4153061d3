// The web page's costs in headless chromium, served from build-web/ over
// loopback (not run by the tests):
//  - a first visit (a new browser profile): bytes transferred, and the time
//    from navigation start to the end of the first annotate of 4,700
//    characters (the module, the data fetched, decompressed, checked and
//    compiled, the run, its documents and its HTML, DOCX and ODT exports);
//  - a second visit (the same profile): the same time with the data from
//    IndexedDB, and the data files fetched (none expected);
//  - a later annotate in a loaded page;
//  - the deflation of that run's DOCX and ODT (zip.js, which the worker runs
//    on the module's stored archives), timed in the page, with the sizes
//    stored and deflated.
// The two visits alternate, ROUNDS times (default 7), since the machine is
// shared; the figures are the median and the range. With GLOSSA_BENCH_MARKS
// set, each round also prints the module's worker's steps (its
// performance marks: fetched, compiled, annotated, each export made, ...)
// of the first annotate, in ms from navigation start, and of the last later
// annotate, in ms from the worker's taking it. GLOSSA_SITE names another
// site to measure (the previous round's, built from its commit).
//
//   node tests/web/bench_page.mjs [ROUNDS]
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import {fileURLToPath} from 'node:url';
import {chromium} from 'playwright-core';
import {startServer} from './serve.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const source = path.resolve(here, '../..');
const site = process.env.GLOSSA_SITE || path.join(source, 'build-web');
const rounds = Number(process.argv[2] || 7);

const sample = new TextDecoder('gbk').decode(fs.readFileSync(path.join(source, 'data/sample.txt')))
  .replace(/\r/g, '');
let text = '';
while (text.length < 4700) text += sample;
text = text.slice(0, 4700);

const server = await startServer(site);
const scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'glossa-web-bench-'));
const figures = {firstVisit: [], secondVisit: [], later: [], firstBytes: [], secondData: [],
  deflate: [], sizes: null};

async function visit(context) {
  server.log.length = 0;
  const page = await context.newPage();
  await page.goto(server.url);
  const done = await page.evaluate(async (t) => {
    await glossa.annotate(t);
    return {done: performance.now(), origin: performance.timeOrigin};
  }, text);
  // The steps of the first load and run: the module's worker's marks
  // (loader_worker.js), in ms from the page's navigation start.
  const marks = {};
  for (const worker of page.workers()) {
    if (!worker.url().endsWith('loader_worker.js')) continue;
    const {origin, entries} = await worker.evaluate(() => ({origin: performance.timeOrigin,
      entries: performance.getEntriesByType('mark').map((m) => [m.name, m.startTime])}));
    for (const [name, at] of entries) {
      if (!(name in marks)) marks[name] = Math.round(origin + at - done.origin);
    }
  }
  done.marks = marks;
  const bytes = server.log.reduce((n, r) => n + r.bytes, 0);
  const data = server.log.filter((r) => r.path.startsWith('/data/')).length;
  return {page, done: done.done, marks: done.marks, bytes, data};
}

for (let round = 0; round < rounds; round++) {
  const context = await chromium.launchPersistentContext(fs.mkdtempSync(path.join(scratch, 'p-')),
    {executablePath: '/usr/bin/chromium', headless: true, args: ['--no-sandbox']});
  const first = await visit(context);
  figures.firstVisit.push(first.done);
  if (process.env.GLOSSA_BENCH_MARKS) console.log(JSON.stringify(first.marks));
  figures.firstBytes.push(first.bytes);
  // Later annotates, each timed inside the page.
  const later = await first.page.evaluate(async (t) => {
    const times = [];
    for (let i = 0; i < 5; i++) {
      const start = performance.now();
      await glossa.annotate(t);
      times.push(performance.now() - start);
    }
    return times;
  }, text);
  figures.later.push(...later);
  // The steps of the last of them, in ms from the worker's taking it.
  if (process.env.GLOSSA_BENCH_MARKS) {
    for (const worker of first.page.workers()) {
      if (!worker.url().endsWith('loader_worker.js')) continue;
      console.log(JSON.stringify(await worker.evaluate(() => {
        const entries = performance.getEntriesByType('mark');
        const start = entries.filter((m) => m.name === 'glossa:request annotate').pop().startTime;
        return Object.fromEntries(entries.filter((m) => m.startTime >= start)
          .map((m) => [m.name, Math.round(m.startTime - start)]));
      })));
    }
  }
  // The run's DOCX and ODT made stored again (as the module writes them),
  // then deflated as the worker deflates them.
  const deflation = await first.page.evaluate(async (t) => {
    const {exports} = await glossa.annotate(t);
    async function stored(archive) {
      const view = new DataView(archive.buffer, archive.byteOffset, archive.byteLength);
      const entries = [];
      for (let at = 0; view.getUint32(at, true) === 0x04034b50;) {
        const method = view.getUint16(at + 8, true);
        const packed = view.getUint32(at + 18, true);
        const nameLength = view.getUint16(at + 26, true);
        const data = at + 30 + nameLength + view.getUint16(at + 28, true);
        let bytes = archive.subarray(data, data + packed);
        if (method === 8) {
          const stream = new Blob([bytes]).stream().pipeThrough(new DecompressionStream('deflate-raw'));
          bytes = new Uint8Array(await new Response(stream).arrayBuffer());
        }
        entries.push({name: new TextDecoder().decode(archive.subarray(at + 30, at + 30 + nameLength)),
          bytes, crc: view.getUint32(at + 14, true), stored: true});
        at = data + packed;
      }
      return new Uint8Array(await (await glossaZip.zipFiles(entries)).arrayBuffer());
    }
    const archives = [await stored(exports.docx), await stored(exports.odt)];
    const times = [];
    let deflated;
    for (let i = 0; i < 5; i++) {
      const start = performance.now();
      deflated = await Promise.all(archives.map((a) => glossaZip.deflateArchive(a)));
      times.push(performance.now() - start);
    }
    return {times, sizes: {docx: [archives[0].length, deflated[0].length],
      odt: [archives[1].length, deflated[1].length]}};
  }, text);
  figures.deflate.push(...deflation.times);
  figures.sizes = deflation.sizes;
  await first.page.close();
  const second = await visit(context);
  figures.secondVisit.push(second.done);
  figures.secondData.push(second.data);
  await context.close();
}
await server.close();
fs.rmSync(scratch, {recursive: true, force: true});

const summary = (values, unit, digits = 0) => {
  const sorted = [...values].sort((a, b) => a - b);
  const at = (q) => sorted[Math.min(sorted.length - 1, Math.floor(q * sorted.length))];
  return `median ${at(0.5).toFixed(digits)} ${unit} (${sorted[0].toFixed(digits)}-` +
    `${sorted[sorted.length - 1].toFixed(digits)})`;
};
console.log(`rounds: ${rounds}, text: ${text.length} characters`);
console.log(`first visit, transfer: ${summary(figures.firstBytes.map((b) => b / 1048576), 'MB', 2)}` +
  ' (target at most 4 MB)');
console.log(`first visit, navigation start to first annotate done: ${summary(figures.firstVisit, 'ms')}` +
  ' (target at most 1500 ms)');
console.log(`later annotate: ${summary(figures.later, 'ms', 1)} (target at most 150 ms)`);
const kb = (n) => `${(n / 1024).toFixed(0)} KB`;
console.log(`deflating the DOCX (${kb(figures.sizes.docx[0])} stored, ${kb(figures.sizes.docx[1])} ` +
  `deflated) and the ODT (${kb(figures.sizes.odt[0])}, ${kb(figures.sizes.odt[1])}): ` +
  `${summary(figures.deflate, 'ms', 1)}, part of the later annotate`);
console.log(`second visit, navigation start to first annotate done: ` +
  `${summary(figures.secondVisit, 'ms')}; data files fetched: ${Math.max(...figures.secondData)}`);
