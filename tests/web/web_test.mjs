// The web page in headless chromium (Debian's /usr/bin/chromium, driven by
// playwright-core), served from build-web/ on a loopback port:
//  - the documents and the HTML export equal the native command line's;
//  - the first visit's transfer, its timings, and a second visit that
//    fetches no data file (figures printed);
//  - the page itself: typing, 注音, the preview, the downloads, printing;
//  - the preview's marks where the command line finds doubtful readings,
//    the readings menu, a cell's correction and its undo, and the user's
//    word list in the browser's storage, each held to the command line's
//    documents with the same words.txt;
//  - its DOCX and ODT in LibreOffice (where soffice is installed);
//  - bad input gets the window's messages and keeps the text;
//  - screenshots for a person to look at (out/web/).
//
//   node --test tests/web/web_test.mjs
// with GLOSSA_SITE (build-web), GLOSSA_ANNOTATE (build/bin/glossa-annotate)
// and GLOSSA_CHROMIUM (/usr/bin/chromium) to point elsewhere.
import {test, before, after} from 'node:test';
import assert from 'node:assert/strict';
import {execFileSync} from 'node:child_process';
import crypto from 'node:crypto';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import {fileURLToPath} from 'node:url';
import {chromium} from 'playwright-core';
import {startServer} from './serve.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const source = path.resolve(here, '../..');
const site = process.env.GLOSSA_SITE || path.join(source, 'build-web');
const annotateProgram = process.env.GLOSSA_ANNOTATE || path.join(source, 'build/bin/glossa-annotate');
const chromiumPath = process.env.GLOSSA_CHROMIUM || '/usr/bin/chromium';
const shots = path.join(source, 'out/web');
const MB = 1024 * 1024;

let server;
let scratch;
let browsers = [];

const sha256 = (bytes) => crypto.createHash('sha256').update(bytes).digest('hex');
const withoutTitle = (html) => html.replace(/<title>[^<]*<\/title>/, '');

// data/sample.txt, which is GBK.
function sampleText() {
  return new TextDecoder('gbk').decode(fs.readFileSync(path.join(source, 'data/sample.txt')));
}

// A text of exactly 4,700 characters: the sample's lines again and again,
// so that it fills several documents of rows.
function longText(length) {
  const sample = sampleText().replace(/\r/g, '');
  let text = '';
  while (text.length < length) text += sample;
  return text.slice(0, length);
}

// The native command line's document and HTML export of `text` (a string,
// written as UTF-8, or a file's bytes).
function native(name, text) {
  const input = path.join(scratch, name + '.txt');
  fs.writeFileSync(input, text);
  execFileSync(annotateProgram, ['-q', input, '--html', path.join(scratch, name + '.html')]);
  return {document: fs.readFileSync(path.join(scratch, name + '.pm6')),
    html: fs.readFileSync(path.join(scratch, name + '.html'), 'utf8')};
}

async function launch(options = {}) {
  const dir = fs.mkdtempSync(path.join(scratch, 'profile-'));
  const context = await chromium.launchPersistentContext(dir, Object.assign({
    executablePath: chromiumPath, headless: true, args: ['--no-sandbox'], locale: 'zh-CN',
    viewport: {width: 1280, height: 860}, acceptDownloads: true,
  }, options));
  browsers.push(context);
  return context;
}

// Opens the page and waits until its first load is done.
async function openPage(context) {
  const page = await context.newPage();
  await page.goto(server.url);
  await page.evaluate(() => window.glossaPage.ready);
  return page;
}

// The text of the message box once it shows; answers it with `button`,
// after a screenshot named `shot` where one is given.
async function messageBox(page, button = '#message-ok', shot = '') {
  await page.waitForSelector('#message[open]');
  if (shot) await page.screenshot({path: path.join(shots, shot)});
  const text = await page.textContent('#message-text');
  const title = await page.textContent('#message-title');
  await page.click(button);
  return {title, text};
}

const skip = [];
if (!fs.existsSync(path.join(site, 'index.html'))) skip.push(`no site at ${site} (./build.sh web)`);
if (!fs.existsSync(chromiumPath)) skip.push(`no chromium at ${chromiumPath}`);
if (!fs.existsSync(annotateProgram)) skip.push(`no command line at ${annotateProgram}`);
const skipReason = skip.length ? skip.join('; ') : false;
// Each test is skipped with the reason, or given three minutes: a page that
// hangs fails its test rather than the whole run.
const options = {skip: skipReason, timeout: 3 * 60 * 1000};

before(async () => {
  if (skipReason) return;
  scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'glossa-web-'));
  fs.mkdirSync(shots, {recursive: true});
  server = await startServer(site);
});

after(async () => {
  for (const context of browsers) await context.close();
  if (server) await server.close();
  if (scratch) fs.rmSync(scratch, {recursive: true, force: true});
});

test('the page gives the native documents and HTML; the first visit loads under 4 MB, ' +
     'the second fetches no data', options, async () => {
  const context = await launch();
  const page = await context.newPage();
  const elsewhere = [];
  page.on('request', (request) => {
    if (!request.url().startsWith(server.url) && !/^(blob|data):/.test(request.url())) {
      elsewhere.push(request.url());
    }
  });
  server.log.length = 0;
  // The sample goes in as the file's bytes (GBK), decoded by the page.
  const sampleBytes = Array.from(fs.readFileSync(path.join(source, 'data/sample.txt')));
  const texts = {sample: sampleText(), long: longText(4700)};
  await page.goto(server.url);
  // The first annotate is of the long text, timed from the navigation's start.
  const run = (text, title, bytes) => page.evaluate(async ({text, title, bytes}) => {
    if (bytes) text = (await glossa.decodeFile(new Uint8Array(bytes))).text;
    const result = await glossa.annotate(text, {title});
    const done = performance.now();
    const digest = await crypto.subtle.digest('SHA-256', result.documents[0]);
    return {done, documents: result.documents.length, html: result.exports.html,
      sha256: Array.from(new Uint8Array(digest), (b) => b.toString(16).padStart(2, '0')).join('')};
  }, {text, title, bytes});
  const first = await run(texts.long, 'long');
  const firstVisitBytes = server.log.reduce((n, r) => n + r.bytes, 0);
  const later = [];
  for (let i = 0; i < 5; i++) {
    const start = await page.evaluate(() => performance.now());
    const again = await run(texts.long, 'long');
    later.push(again.done - start);
  }
  later.sort((a, b) => a - b);
  for (const [name, text] of Object.entries(texts)) {
    const expected = native(name, name === 'sample' ? Buffer.from(sampleBytes) : text);
    const got = name === 'long' ? first : await run('', 'web', sampleBytes);
    assert.equal(got.sha256, sha256(expected.document), `${name}: the first document`);
    assert.equal(withoutTitle(got.html), withoutTitle(expected.html), `${name}: the HTML export`);
  }
  console.log(`first visit: ${(firstVisitBytes / MB).toFixed(2)} MB in ${server.log.length} ` +
    `requests; first annotate of 4,700 characters done ${first.done.toFixed(0)} ms after ` +
    `navigation start (${first.documents} documents); later annotates ` +
    `${later[0].toFixed(1)}-${later[later.length - 1].toFixed(1)} ms (median ` +
    `${later[2].toFixed(1)} ms)`);
  assert.ok(firstVisitBytes <= 4 * MB, `first visit transferred ${firstVisitBytes} bytes`);
  assert.deepEqual(elsewhere, [], 'requests to other hosts');
  await page.close();

  server.log.length = 0;
  const second = await context.newPage();
  await second.goto(server.url);
  const revisit = await second.evaluate(async (text) => {
    await glossa.annotate(text);
    return performance.now();
  }, texts.long);
  const data = server.log.filter((r) => r.path.startsWith('/data/'));
  console.log(`second visit: ${server.log.length} requests ` +
    `(${(server.log.reduce((n, r) => n + r.bytes, 0) / MB).toFixed(2)} MB), ` +
    `${data.length} of data; first annotate done ${revisit.toFixed(0)} ms after navigation start`);
  assert.deepEqual(data, [], 'the second visit fetched data again');
});

test('each script, template and line-break setting gives the native document',
     options, async () => {
  const context = await launch();
  const page = await openPage(context);
  const text = longText(2000) + '\n一个不是，一起去。换行#标志。';
  const cases = [
    {options: {script: 'citation', template: 'large'},
      flags: ['--script', 'data/RUBETA-CITATION.DAT', '--template', 'data/RUBETA-LARGE.PRO']},
    {options: {script: 'classical', lineBreaks: false},
      flags: ['--script', 'data/RUBETA-CLASSICAL.DAT', '--flow']},
    {options: {rowMark: '#', rowEndMark: '。'}, flags: ['--break-mark', '#', '--break-after', '。']},
  ];
  for (const {options, flags} of cases) {
    const input = path.join(scratch, 'settings.txt');
    fs.writeFileSync(input, text);
    execFileSync(annotateProgram, ['-q', ...flags, input, '-o', path.join(scratch, 'settings.pm6')],
      {cwd: source});
    const got = await page.evaluate(async ({text, options}) => {
      const result = await glossa.annotate(text, options);
      return Promise.all(result.documents.map(async (d) => Array.from(
        new Uint8Array(await crypto.subtle.digest('SHA-256', d)),
        (b) => b.toString(16).padStart(2, '0')).join('')));
    }, {text, options});
    const expected = got.map((_, i) => sha256(fs.readFileSync(path.join(scratch,
      i === 0 ? 'settings.pm6' : `settings-${i + 1}.pm6`))));
    assert.deepEqual(got, expected, flags.join(' '));
    assert.ok(!fs.existsSync(path.join(scratch, `settings-${got.length + 1}.pm6`)),
      `${flags.join(' ')}: the native run has more documents`);
    for (const f of fs.readdirSync(scratch)) {
      if (/^settings.*\.pm6$/.test(f)) fs.rmSync(path.join(scratch, f));
    }
  }
});

test('typing, 注音, the preview, the downloads and printing', options, async () => {
  const context = await launch();
  const page = await context.newPage();
  // No request of the page fails (its icon is its own, inline).
  const failed = [];
  page.on('response', (response) => {
    if (response.status() >= 400) failed.push(response.url());
  });
  // The first load held back, to show its progress.
  let release;
  const held = new Promise((resolve) => { release = resolve; });
  await page.route('**/data/RUBETA.*.DAT.gz', async (route) => {
    await held;
    await route.continue();
  });
  await page.goto(server.url);
  await page.waitForSelector('#progress:not([hidden])');
  await page.screenshot({path: path.join(shots, 'first-load.png')});
  release();
  await page.evaluate(() => window.glossaPage.ready);
  await page.screenshot({path: path.join(shots, 'before.png')});

  const sample = sampleText();
  const expected = native('sample', sample);
  await page.fill('#text', sample);
  await page.click('#annotate');
  await page.waitForSelector('#preview:not([hidden])');
  await page.waitForFunction(() => {
    const view = document.getElementById('preview').contentDocument;
    return view && view.readyState === 'complete' && view.querySelector('ruby');
  });
  assert.equal(await page.frameLocator('#preview').locator('ruby').count(), 101,
    'one ruby a placed character');
  assert.match(await page.textContent('#summary'), /^注音完成。.*\n81 个字连同拼音排入了文档。\n20 个其他字符（字母、数字、标点等）排入了文档，没有拼音。/);
  await page.screenshot({path: path.join(shots, 'preview.png')});
  // 适合宽度, on at first, fits the widest page into the frame, and only on
  // screen; off, the page has its own width, wider than the frame.
  const widths = () => page.frameLocator('#preview').locator('html').evaluate((html) => ({
    scroll: html.scrollWidth, frame: html.clientWidth,
    printed: [...html.ownerDocument.styleSheets].some((sheet) => [...sheet.cssRules].some(
      (rule) => rule.media && rule.media.mediaText === 'print' &&
        /zoom/.test(rule.cssText)))}));
  const fitted = await widths();
  assert.ok(fitted.scroll <= fitted.frame, `fitted: ${JSON.stringify(fitted)}`);
  assert.equal(fitted.printed, false, 'print keeps the pages\' size');
  await page.uncheck('#fit-width');
  const own = await widths();
  assert.ok(own.scroll > own.frame, `own width: ${JSON.stringify(own)}`);
  await page.check('#fit-width');
  assert.deepEqual(failed, [], 'failed requests');

  const download = async (choice) => {
    await page.selectOption('#download-choice', choice);
    const [file] = await Promise.all([page.waitForEvent('download'), page.click('#download')]);
    const saved = path.join(scratch, file.suggestedFilename());
    await file.saveAs(saved);
    return {name: file.suggestedFilename(), bytes: fs.readFileSync(saved), path: saved};
  };
  const pm6 = await download('pm6');
  assert.equal(pm6.name, 'PMOUTPUT.pm6');
  assert.equal(sha256(pm6.bytes), sha256(expected.document));
  const html = await download('html');
  assert.equal(withoutTitle(html.bytes.toString('utf8')), withoutTitle(expected.html));
  assert.match(html.bytes.toString('utf8'), /@media print/);

  // Printing prints the preview, which is the HTML export with its print CSS.
  const printed = await page.evaluate(() => {
    const view = document.getElementById('preview').contentWindow;
    let calls = 0;
    view.print = () => { calls += 1; };
    document.getElementById('print').click();
    return {calls, printCss: /@media print/.test(view.document.documentElement.outerHTML)};
  });
  assert.deepEqual(printed, {calls: 1, printCss: true});

  // A series downloads as one ZIP of the documents, read back by Python's
  // zipfile (CRCs checked) and held to the native documents.
  const long = longText(4700);
  const nativeLong = path.join(scratch, 'series');
  fs.mkdirSync(nativeLong);
  fs.writeFileSync(path.join(nativeLong, 'PMOUTPUT.txt'), long);
  execFileSync(annotateProgram, ['-q', path.join(nativeLong, 'PMOUTPUT.txt')]);
  await page.fill('#text', long);
  await page.click('#annotate');
  await page.waitForFunction(() => /文档（\d+ 个，ZIP）/.test(
    document.getElementById('download-choice').textContent));
  const zip = await download('pm6');
  assert.equal(zip.name, 'PMOUTPUT.zip');
  const listing = JSON.parse(execFileSync('python3', ['-c', `
import hashlib, json, sys, zipfile
with zipfile.ZipFile(sys.argv[1]) as z:
    assert z.testzip() is None
    print(json.dumps({i.filename: hashlib.sha256(z.read(i)).hexdigest() for i in z.infolist()}))
`, zip.path]).toString());
  const nativeFiles = fs.readdirSync(nativeLong).filter((f) => f.endsWith('.pm6'));
  assert.ok(nativeFiles.length > 1);
  assert.deepEqual(Object.keys(listing).sort(), nativeFiles.sort());
  for (const name of nativeFiles) {
    assert.equal(listing[name], sha256(fs.readFileSync(path.join(nativeLong, name))), name);
  }
});

// The archive at `file` as Python's zipfile reads it, every CRC checked: its
// entries in order, how its first is stored, and the rubies of its
// content.xml (an ODT's).
function readZip(file) {
  return JSON.parse(execFileSync('python3', ['-c', `
import json, re, sys, zipfile
with zipfile.ZipFile(sys.argv[1]) as z:
    assert z.testzip() is None
    first = z.infolist()[0]
    names = z.namelist()
    content = z.read('content.xml').decode('utf-8') if 'content.xml' in names else ''
    stored = [i.filename for i in z.infolist() if i.compress_type == zipfile.ZIP_STORED]
    print(json.dumps({'names': names, 'firstStored': first.compress_type == zipfile.ZIP_STORED,
                      'firstExtra': len(first.extra), 'stored': stored,
                      'rubies': len(re.findall(r'<text:ruby[ >]', content))}))
`, file]).toString());
}

function onPath(program) {
  return (process.env.PATH || '').split(path.delimiter)
    .some((dir) => dir && fs.existsSync(path.join(dir, program)));
}

test('the DOCX and the ODT downloaded from the page open in LibreOffice with one ruby a ' +
     'character with pinyin', {...options, skip: skipReason || (!onPath('soffice') &&
       'LibreOffice\'s soffice is not on PATH (Debian: libreoffice-writer-nogui)')},
async () => {
  const context = await launch();
  const page = await openPage(context);
  // The sample, and a text of several documents in the large-print template.
  const runs = [{name: 'sample', text: sampleText(), template: 'standard'},
    {name: 'long', text: longText(2000), template: 'large'}];
  const converted = path.join(scratch, 'converted');
  const files = [];
  const placed = {};
  const withPinyin = {};
  for (const {name, text, template} of runs) {
    await page.selectOption('#template', template);
    await page.fill('#text', text);
    await page.evaluate(() => window.glossaPage.annotate());  // resolves when the run is shown
    const summary = await page.textContent('#summary');
    placed[name] = Number(/\n(\d+) 个字连同拼音排入了文档。/.exec(summary)[1]);
    // The characters with pinyin, as the HTML export of the same run sets
    // them: the rubies a word processor gets (a punctuation mark is placed
    // with no pinyin, so it is plain text there).
    withPinyin[name] = await page.evaluate(async ({text, template}) => {
      const {exports} = await glossa.annotate(text, {template});
      const html = new DOMParser().parseFromString(exports.html, 'text/html');
      return Array.from(html.querySelectorAll('ruby rt'), (rt) => rt.textContent.trim())
        .filter((pinyin) => pinyin !== '').length;
    }, {text, template});
    for (const format of ['docx', 'odt']) {
      await page.selectOption('#download-choice', format);
      if (name === 'sample' && format === 'docx') {
        await page.screenshot({path: path.join(shots, 'downloads.png')});
      }
      const [file] = await Promise.all([page.waitForEvent('download'), page.click('#download')]);
      assert.equal(file.suggestedFilename(), `PMOUTPUT.${format}`);
      const saved = path.join(scratch, `${name}-${format}.${format}`);
      await file.saveAs(saved);
      files.push({name, format, saved});
    }
  }
  assert.deepEqual([placed.sample, withPinyin.sample], [81, 81]);
  assert.ok(withPinyin.long > 1000, `${withPinyin.long} characters with pinyin`);
  for (const {format, saved} of files) {
    const zip = readZip(saved);
    // Deflated, but for ODF's mimetype.
    assert.deepEqual(zip.stored, format === 'odt' ? ['mimetype'] : [], saved);
    if (format === 'odt') {
      // ODF: the mimetype first, stored, with no extra field.
      assert.equal(zip.names[0], 'mimetype', saved);
      assert.ok(zip.firstStored && zip.firstExtra === 0, saved);
    } else {
      assert.ok(zip.names.includes('word/document.xml'), saved);
    }
  }
  // LibreOffice converts each to ODT, in a profile of its own; the ODT of a
  // DOCX is LibreOffice's reading of its w:ruby, that of an ODT its reading
  // of our text:ruby.
  const profile = path.join(scratch, 'soffice-profile');
  execFileSync('soffice', [`-env:UserInstallation=file://${profile}`, '--headless',
    '--convert-to', 'odt', '--outdir', converted, ...files.map((f) => f.saved)],
  {stdio: 'pipe', timeout: 150000});
  for (const {name, format, saved} of files) {
    const odt = path.join(converted, path.basename(saved, '.' + format) + '.odt');
    assert.equal(readZip(odt).rubies, withPinyin[name], `${name}: the ${format} in LibreOffice`);
  }
});

// The command line's first document of `text` with the word list `words`
// (a words.txt's text; none when empty) in place of the user's own, and its
// doubtful readings (--doubts: [character, reading]).
function nativeWithWords(text, words = '') {
  const input = path.join(scratch, 'words-run.txt');
  const output = path.join(scratch, 'words-run.pm6');
  fs.writeFileSync(input, text);
  const lists = ['--no-user-words'];
  if (words) {
    fs.writeFileSync(path.join(scratch, 'words.txt'), words);
    lists.push('--words', path.join(scratch, 'words.txt'));
  }
  const doubts = execFileSync(annotateProgram, ['-q', ...lists, '--doubts', input, '-o', output])
    .toString().split('\n').filter((line) => line !== '')
    .map((line) => { const [character, , reading] = line.split('\t'); return [character, reading]; });
  return {document: fs.readFileSync(output), doubts};
}

const POLYPHONES = '他们还没有到。\n春眠不觉晓，处处闻啼鸟。夜来风雨声，花落知多少。';

// Does `action` and waits until the preview it brings is shown with its
// marks.
async function shown(page, action) {
  const before = await page.evaluate(() => window.glossaPage.previewsShown());
  await action();
  await page.waitForFunction((n) => window.glossaPage.previewsShown() > n, before);
}

// The preview's marked cells: each one's character and pinyin, in reading
// order.
function markedCells(page) {
  return page.frameLocator('#preview').locator('.cell.doubt ruby').evaluateAll((rubies) =>
    rubies.map((ruby) => [ruby.firstChild.textContent, ruby.querySelector('rt').textContent]));
}

// The run's first document as the page downloads it.
async function downloadedDocument(page) {
  await page.selectOption('#download-choice', 'pm6');
  const [file] = await Promise.all([page.waitForEvent('download'), page.click('#download')]);
  return fs.readFileSync(await file.path());
}

// Opens the readings menu of the first marked cell whose character is `c`,
// and that menu's items.
async function openMenu(page, c) {
  await page.frameLocator('#preview').locator('.cell.doubt', {hasText: c}).first().click();
  await page.waitForSelector('#readings-menu .menu');
  return page.locator('#readings-menu .menu').first().locator('li').allTextContents();
}

// Chooses, in the open menu, reading `reading`, then 只改这一处 or (with
// `word`) 以后都这样读 and that word; resolves once the run is shown.
async function choose(page, reading, word) {
  const menu = page.locator('#readings-menu');
  await menu.locator('li[data-name=reading]', {hasText: reading}).click();
  await shown(page, async () => {
    if (!word) {
      await menu.locator('li[data-name=thisCell]').click();
    } else {
      await menu.locator('li[data-name=everywhere]').click();
      await menu.locator('li[data-name=word]').filter({hasText: new RegExp(`^${word}$`)}).click();
    }
  });
}

test('the preview marks the doubtful readings; a cell is corrected, and undone, as the ' +
     'window does', options, async () => {
  const context = await launch();
  const page = await openPage(context);
  const plain = nativeWithWords(POLYPHONES);
  await page.fill('#text', POLYPHONES);
  await shown(page, () => page.click('#annotate'));
  // The marks are the command line's doubts, in order, and the message
  // counts them as the window's does.
  assert.ok(plain.doubts.length >= 2, JSON.stringify(plain.doubts));
  assert.deepEqual(await markedCells(page), plain.doubts);
  assert.match(await page.textContent('#summary'),
    new RegExp(`其中 ${plain.doubts.length} 个多音字按常用读音注出，已在预览中标出，请核对`));
  await page.screenshot({path: path.join(shots, 'marks.png')});
  // 标出多音字 shows and hides the marks, which printing never shows.
  const underline = () => page.frameLocator('#preview').locator('.cell.doubt').first()
    .evaluate((cell) => getComputedStyle(cell, '::after').content);
  assert.equal(await underline(), '""');
  await page.uncheck('#mark-readings');
  assert.equal(await underline(), 'none');
  await page.check('#mark-readings');
  await page.emulateMedia({media: 'print'});
  assert.equal(await underline(), 'none');
  await page.emulateMedia({media: 'screen'});

  // The window's menu: the readings, the current one checked, 其他读音...;
  // under a reading its scope, and the words around the character.
  assert.deepEqual(await openMenu(page, '还'), ['“还”的读音', 'hái', 'huán', '', '其他读音...']);
  assert.equal(await page.getAttribute('#readings-menu li[data-name=reading] >> nth=0',
    'aria-checked'), 'true');
  await page.locator('#readings-menu li[data-name=reading]', {hasText: 'huán'}).hover();
  await page.locator('#readings-menu li[data-name=everywhere]').hover();
  assert.deepEqual(await page.locator('#readings-menu li[data-name=word]').allTextContents(),
    ['还', '们还', '还没', '他们还', '们还没', '还没有', '他们还没', '们还没有', '还没有到',
      '他们还没有', '们还没有到', '他们还没有到']);
  await page.screenshot({path: path.join(shots, 'menu.png')});

  // 只改这一处: the cell reads huán and is no longer doubtful; the document
  // is the command line's with 还 read huán (the text has one 还).
  await choose(page, 'huán');
  assert.deepEqual(await markedCells(page), plain.doubts.filter(([c]) => c !== '还'));
  assert.equal(sha256(await downloadedDocument(page)),
    sha256(nativeWithWords(POLYPHONES, '还 huán\n').document));
  // Ctrl+Z takes it back.
  await shown(page, () => page.keyboard.press('Control+z'));
  assert.deepEqual(await markedCells(page), plain.doubts);
  assert.equal(sha256(await downloadedDocument(page)), sha256(plain.document));

  // The keyboard: the arrows choose a cell, Enter opens its menu; Escape
  // closes it. 其他读音... checks what is typed against the syllables.
  await page.frameLocator('#preview').locator('.cell.reading').first().focus();
  await page.keyboard.press('ArrowRight');
  await page.keyboard.press('ArrowRight');
  await page.keyboard.press('Enter');
  await page.waitForSelector('#readings-menu .menu');
  assert.equal(await page.textContent('#readings-menu li.caption'), '“还”的读音');
  await page.locator('#readings-menu li[data-name=otherReading]').click();
  await page.fill('#other-reading-text', 'xyz');
  await page.press('#other-reading-text', 'Enter');  // takes it, as 确定 does
  assert.equal((await messageBox(page)).text, '“xyz”不是普通话的音节。');
});

test('the word list is kept in the browser, applied to every run, and goes out and comes in ' +
     'as words.txt', options, async () => {
  const context = await launch();
  let page = await openPage(context);
  await page.fill('#text', POLYPHONES);
  await shown(page, () => page.click('#annotate'));
  // 以后都这样读 on the word 还没: the list holds the line, and the run is the
  // command line's with that list.
  await openMenu(page, '还');
  await choose(page, 'huán', '还没');
  const line = '还没 huán méi\n';
  assert.equal(await page.evaluate(() => localStorage.getItem('glossa.words')), line);
  const withList = nativeWithWords(POLYPHONES, line);
  assert.equal(sha256(await downloadedDocument(page)), sha256(withList.document));
  assert.deepEqual(await markedCells(page), withList.doubts);

  // A reload keeps it; 我的词语... shows it as a table.
  await page.reload();
  await page.evaluate(() => window.glossaPage.ready);
  await page.click('#words-open');
  const rows = () => page.locator('#word-rows tr').evaluateAll((trs) =>
    trs.map((tr) => Array.from(tr.querySelectorAll('input'), (input) => input.value)));
  assert.deepEqual(await rows(), [['还没', 'huán méi']]);
  await page.click('#word-add');
  await page.keyboard.type('银行');
  await page.keyboard.press('Tab');
  await page.keyboard.type('yín xíng');
  await page.screenshot({path: path.join(shots, 'words.png')});
  await page.click('#word-save');
  await page.waitForFunction(() => !document.getElementById('words').open);
  const saved = '还没 huán méi\n银行 yín xíng\n';
  assert.equal(await page.evaluate(() => localStorage.getItem('glossa.words')), saved);

  // Exported as words.txt, it is the window's file: the command line reads
  // it to the same document as the page's run with it.
  await page.click('#words-open');
  const [file] = await Promise.all([page.waitForEvent('download'), page.click('#words-export')]);
  assert.equal(file.suggestedFilename(), 'words.txt');
  const exported = fs.readFileSync(await file.path());
  assert.equal(exported.toString('utf8'), saved);
  const text = POLYPHONES + '我们去银行取钱。';
  await page.click('#word-cancel');
  await page.fill('#text', text);
  await shown(page, () => page.click('#annotate'));
  assert.equal(sha256(await downloadedDocument(page)),
    sha256(nativeWithWords(text, exported.toString('utf8')).document));

  // A bad row is not saved, and a bad file is not imported: the window's
  // message names the line, and the list stays as it was. The exported
  // file imported again gives the same list.
  await page.click('#words-open');
  await page.click('#word-add');
  await page.keyboard.type('行');
  await page.keyboard.press('Tab');
  await page.keyboard.type('xyz');
  await page.keyboard.press('Enter');  // keeps the dialog open, and what was typed
  await page.click('#word-save');
  assert.equal((await messageBox(page)).text, '未保存。词语表 words.txt 第 3 行有误：“xyz”不是普通话的音节。');
  const bad = [
    {bytes: Buffer.from('# mine\n银行 yín xíng\n银行 yin\n'),
      message: '未导入。词语表 bad.txt 第 3 行有误：“银行”有 2 个字，却有 1 个音节，应当一字一个音节。'},
    {bytes: Buffer.from([0x61, 0x20, 0xff, 0x0a]),
      message: '未导入。词语表 bad.txt 第 1 行有误：有不是 UTF-8 的字节。'},
    {bytes: Buffer.from('😀 xiao\n'),
      message: '未导入。词语表 bad.txt 第 1 行有误：“😀”不在 GBK 字符集中，无法排版。'},
  ];
  for (const {bytes, message} of bad) {
    await page.setInputFiles('#words-import', {name: 'bad.txt', mimeType: 'text/plain', buffer: bytes});
    assert.equal((await messageBox(page)).text, message);
  }
  assert.equal((await rows()).length, 3, 'the rows as they were');
  await page.setInputFiles('#words-import', {name: 'words.txt', mimeType: 'text/plain',
    buffer: exported});
  await page.waitForFunction(() => document.querySelectorAll('#word-rows tr').length === 2);
  await page.click('#word-save');
  await page.waitForFunction(() => !document.getElementById('words').open);
  assert.equal(await page.evaluate(() => localStorage.getItem('glossa.words')), saved);
});

test('bad input gets the window\'s messages and nothing typed is lost', options,
     async () => {
  const context = await launch();
  const page = await openPage(context);
  const typed = '我们去银行取钱。';
  const gbk = Buffer.from('c4e3bac3', 'hex');  // 你好 in GBK
  const utf16 = Buffer.concat([Buffer.from([0xff, 0xfe]), Buffer.from('你好', 'utf16le')]);
  const png = Buffer.from('89504e470d0a1a0a0000000d49484452000000010000000108060000001f15c489',
    'hex');
  const damaged = Buffer.concat([Buffer.from('你好，世界。'.repeat(3), 'utf8'), Buffer.from([0xff]),
    Buffer.from('再见', 'utf8')]);
  // Files opened over a typed text: the question first, then what the window says.
  const files = [
    {name: 'picture.txt', bytes: png, message: /^打开文件失败：这不是文本文件：偏移 \d+ 处的字节在 UTF-8、UTF-16 和 GBK 中都不是文字：picture\.txt$/, box: typed},
    {name: 'gbk.txt', bytes: gbk, box: '你好'},
    {name: 'utf16.txt', bytes: utf16, box: '你好'},
    {name: 'damaged.txt', bytes: damaged, message: /^文件按 UTF-8 读取，其中 1 个字节不是有效的 UTF-8 文字（第一个在偏移 54 处），已替换为“\uFFFD”。$/, box: /\uFFFD再见$/},
  ];
  for (const file of files) {
    await page.fill('#text', typed);
    await page.setInputFiles('#open', {name: file.name, mimeType: 'text/plain', buffer: file.bytes});
    const question = await messageBox(page, '#message-ok');
    assert.equal(question.title, '系统提示');
    assert.match(question.text, new RegExp(`打开“${file.name.replace('.', '\\.')}”会替换它们`));
    if (file.message) {
      const shot = file.name === 'picture.txt' ? 'message.png' : '';
      assert.match((await messageBox(page, '#message-ok', shot)).text, file.message, file.name);
    }
    // The box changes once the file is decoded.
    if (file.box !== typed) {
      await page.waitForFunction((typed) => document.getElementById('text').value !== typed, typed);
    }
    const box = await page.inputValue('#text');
    if (file.box instanceof RegExp) assert.match(box, file.box, file.name);
    else assert.equal(box, file.box, file.name);
  }

  // Texts 注音 refuses, or takes whole.
  const texts = [
    {text: '😀😀', message: /^注音失败：没有任何字符排入文档：文字中的 2 个字符都没有排入（第一个是 U\+1F600“😀”）。$/},
    {text: '\n\n', message: /^注音失败：文字中只有换行，没有可排入文档的字符。$/},
  ];
  for (const {text, message} of texts) {
    await page.fill('#text', text);
    await page.click('#annotate');
    assert.match((await messageBox(page)).text, message);
    assert.equal(await page.inputValue('#text'), text);
  }
  // A file larger than the module reads is refused unread.
  await page.fill('#text', '');
  await page.evaluate(() => {
    window.glossaPage.openFile(new File([new Uint8Array(64 * 1024 * 1024 + 1)], 'big.txt'));
  });
  assert.equal((await messageBox(page)).text,
    '打开文件失败：文本文件太大：big.txt 超过了允许的 67108864 字节');

  // A file dropped on the box opens as one chosen does.
  await page.fill('#text', '');
  await page.evaluate((bytes) => {
    const files = new DataTransfer();
    files.items.add(new File([new Uint8Array(bytes)], 'dropped.txt'));
    document.getElementById('text').dispatchEvent(
      new DragEvent('drop', {dataTransfer: files, bubbles: true, cancelable: true}));
  }, Array.from(gbk));
  await page.waitForFunction(() => document.getElementById('text').value === '你好');

  const huge = longText(300000);
  await page.evaluate((text) => {
    const box = document.getElementById('text');
    box.value = text;
    box.dispatchEvent(new Event('input'));
  }, huge);
  const started = Date.now();
  await page.click('#annotate');
  await page.waitForFunction(() => /文字排成/.test(document.getElementById('summary').textContent),
    null, {timeout: 120000});
  console.log(`300,000 characters: annotated, exported and previewed in ${Date.now() - started} ms`);
  // The summary gives the count, and the documents in a folded list, each
  // once, the last named in the fold's caption.
  const summary = await page.textContent('#summary');
  const count = Number(/^注音完成。文字排成 (\d+) 个文档：\n/.exec(summary)[1]);
  const fold = await page.$eval('#summary details', (d) => ({open: d.open,
    caption: d.querySelector('summary').textContent, listed: d.lastChild.textContent}));
  assert.equal(fold.open, false, 'the list of documents is folded');
  assert.equal(fold.caption, `PMOUTPUT.pm6 至 PMOUTPUT-${count}.pm6`);
  assert.equal((fold.listed.match(/^PMOUTPUT(-\d+)?\.pm6（\d+ 字）$/gm) || []).length, count);
  assert.match(summary, /\n\d+ 个字连同拼音排入了文档。\n/);
  assert.match(summary, /\n预览显示前 50 个文档。$/);
  // What the box held is there again after a reload.
  await page.reload();
  assert.equal(await page.inputValue('#text'), huge);
});

test('a script that cannot be downloaded is named, and the next 注音 loads it',
     options, async () => {
  const context = await launch();
  const page = await context.newPage();
  await page.route('**/data/RUBETA.*.DAT.gz', (route) => route.abort('connectionreset'));
  await page.goto(server.url);
  assert.equal((await messageBox(page)).text, '无法下载替换脚本：RUBETA.DAT（网络错误），请检查网络后重试。');
  await page.unroute('**/data/RUBETA.*.DAT.gz');
  await page.fill('#text', '我们去银行取钱。');
  await page.click('#annotate');
  await page.waitForFunction(() => /^注音完成/.test(document.getElementById('summary').textContent));
});

test('a damaged script image in the browser\'s store is fetched and compiled again',
     options, async () => {
  const context = await launch();
  let page = await openPage(context);
  // The worker's store (data_store.js), written over from the page.
  await page.evaluate(() => new Promise((resolve, reject) => {
    const request = indexedDB.open('glossa', 1);
    request.onerror = () => reject(request.error);
    request.onsuccess = () => {
      const tx = request.result.transaction('files', 'readwrite');
      const files = tx.objectStore('files');
      files.getAllKeys().onsuccess = (event) => {
        for (const key of event.target.result) {
          if (key.startsWith('script:')) files.put(new Uint8Array(4096).fill(7), key);
        }
      };
      tx.oncomplete = () => resolve();
      tx.onerror = () => reject(tx.error);
    };
  }));
  await page.close();
  server.log.length = 0;
  page = await openPage(context);
  const placed = await page.evaluate(async () =>
    (await glossa.annotate('我们去银行取钱。')).report.counts.placed);
  assert.equal(placed, 8);
  assert.equal(server.log.filter((r) => /\/data\/RUBETA\.\w+\.DAT\.gz$/.test(r.path)).length, 1);
});

test('an English browser gets the page and its messages in English', options,
     async () => {
  const context = await launch({locale: 'en-US'});
  const page = await openPage(context);
  assert.equal(await page.textContent('#annotate'), 'Annotate');
  await page.screenshot({path: path.join(shots, 'english.png')});
  await page.fill('#text', '😀');
  await page.click('#annotate');
  const message = await messageBox(page);
  assert.equal(message.title, 'System message');
  assert.match(message.text, /^Annotation failed: No character reached the document/);
});
