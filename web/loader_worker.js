// The worker that runs the module (web_api.cpp) for the page, so that
// loading the data, compiling a script and a long run never hold up the page.
// glossa.js speaks to it in messages: {id, op, args} in, {id, progress} while
// it works, then {id, result} or {id, error} (the module's error fields).
//
// The data are fetched once: each file gzip-compressed under a name with its
// hash (the manifest the page passes), decompressed by the browser, checked
// against its SHA-256 and kept in IndexedDB (data_store.js). A script is
// kept as its compiled image, so that a later visit neither fetches nor
// compiles it, and as the compressed file it came in, from which it is
// compiled again with the user's word list (whose image is kept too, under
// the list's hash).
//
// The module writes the DOCX and the ODT with their entries stored; they are
// deflated (zip.js, in zip_worker.js) before they reach the page.
'use strict';

importScripts('choices.js', 'data_store.js', 'zip.js', 'glossa-web.js');

(function () {
  let manifest = null;
  const store = self.glossaStore;

  const {SCRIPTS, TEMPLATES, DEFAULTS, EXPORTS, PREVIEWED_DOCUMENTS} = self.glossaChoices;

  // A failure with the fields of the module's errors (web_api.cpp's
  // Failure), which the page words.
  class Failure extends Error {
    constructor(error) {
      super(error.code);
      this.error = error;
    }
  }
  function failure(code, role, file, extra) {
    return new Failure(Object.assign({code, role, file, count: 0, limit: 0, line: 0,
      character: 0}, extra || {}));
  }

  let session = null;
  let moduleLoading = null;

  function loadModule() {
    if (!moduleLoading) {
      if (typeof WebAssembly !== 'object' || typeof DecompressionStream !== 'function') {
        return Promise.reject(failure('noBrowserSupport', '', ''));
      }
      startZipWorker();
      moduleLoading = self.createGlossaModule({
        locateFile: (name) => new URL(name, self.location.href).href,
      }).then((module) => {
        performance.mark('glossa:module');
        session = new module.Session();
        return module;
      });
    }
    return moduleLoading;
  }

  function hex(buffer) {
    return Array.from(new Uint8Array(buffer), (b) => b.toString(16).padStart(2, '0')).join('');
  }

  // The data file `name` (a manifest entry), fetched, `onBytes(received)`
  // told as they arrive: {packed, bytes, checked}, the file as it came (a
  // Blob, gzip), its bytes, decompressed as they arrive, and the promise of
  // their check (check), which the caller awaits once it has started its
  // work on them.
  async function fetchData(name, role, onBytes) {
    const entry = manifest.files[name];
    let response;
    performance.mark('glossa:fetch ' + name);
    try {
      response = await fetch(entry.url);
    } catch (e) {
      throw failure('downloadFailed', role, name, {reason: 'network'});
    }
    if (!response.ok) {
      throw failure('downloadFailed', role, name,
        {reason: 'http', status: response.status});
    }
    const gunzip = new DecompressionStream('gzip');
    const writer = gunzip.writable.getWriter();
    const unpacked = new Response(gunzip.readable).arrayBuffer();
    unpacked.catch(() => {});
    const chunks = [];
    let received = 0;
    const reader = response.body.getReader();
    try {
      for (;;) {
        const {done, value} = await reader.read();
        if (done) break;
        chunks.push(value);
        writer.write(value).catch(() => {});
        received += value.length;
        onBytes(received);
      }
    } catch (e) {
      writer.abort().catch(() => {});
      throw failure('downloadFailed', role, name, {reason: 'network'});
    }
    writer.close().catch(() => {});
    performance.mark('glossa:arrived ' + name);
    let bytes;
    try {
      bytes = new Uint8Array(await unpacked);
    } catch (e) {
      throw failure('downloadFailed', role, name, {reason: 'damaged'});
    }
    const checked = check(name, role, bytes);
    checked.catch(() => {});  // awaited by the caller, after its own work
    return {packed: new Blob(chunks), bytes, checked};
  }

  // Resolves when `bytes` are the data file `name` (its size and SHA-256).
  // crypto.subtle hashes beside the worker's own work; it exists only in
  // secure contexts (https, localhost): elsewhere the gzip trailer's CRC
  // alone has checked the bytes on the way in.
  async function check(name, role, bytes) {
    const entry = manifest.files[name];
    if (bytes.length !== entry.size) {
      throw failure('downloadFailed', role, name, {reason: 'damaged'});
    }
    if (self.crypto && crypto.subtle) {
      const digest = hex(await crypto.subtle.digest('SHA-256', bytes));
      if (digest !== entry.sha256) {
        throw failure('downloadFailed', role, name, {reason: 'damaged'});
      }
    }
  }

  // The bytes of the data file `name` from `packed`, its gzip-compressed
  // form, decompressed by the browser and checked.
  async function unpack(name, role, packed) {
    let bytes;
    try {
      const stream = packed.stream().pipeThrough(new DecompressionStream('gzip'));
      bytes = new Uint8Array(await new Response(stream).arrayBuffer());
    } catch (e) {
      throw failure('downloadFailed', role, name, {reason: 'damaged'});
    }
    await check(name, role, bytes);
    return bytes;
  }

  // The store's keys: a script's compiled image (with the hash of the word
  // list compiled in, if any), a script's compressed file, a template.
  function imageKey(name, wordsHash) {
    return 'script:' + manifest.files[name].sha256 + ':' + manifest.module +
      (wordsHash ? ':' + wordsHash : '');
  }
  function packedKey(name) {
    return 'packed:' + manifest.files[name].sha256;
  }
  function fileKey(name) {
    return 'file:' + manifest.files[name].sha256;
  }

  // The word list of a run: its bytes and the module's key of the script
  // compiled with it (the script's name alone without a list).
  function wordsOf(o) {
    const bytes = new TextEncoder().encode(String(o.words || ''));
    const name = SCRIPTS[o.script];
    if (bytes.length === 0) return {bytes, hash: '', key: name};
    const hash = session.hashOf(bytes);
    return {bytes, hash, key: name + '+' + hash};
  }

  // One load of each file at a time: a run that asks for a file being loaded
  // waits for that load.
  const loading = new Map();
  function once(key, work) {
    if (!loading.has(key)) {
      loading.set(key, work().finally(() => loading.delete(key)));
    }
    return loading.get(key);
  }

  function ensureScript(key, progress) {
    if (session && session.hasScript(SCRIPTS[key])) return Promise.resolve();
    return once('script:' + key, () => loadScript(key, progress));
  }

  function ensureTemplate(key, progress) {
    if (session && session.hasTemplate(TEMPLATES[key])) return Promise.resolve();
    return once('template:' + key, () => loadTemplate(key, progress));
  }

  // Keeps `value` under `key` without holding up the run that made it.
  function keepLater(key, value) {
    return store.put(key, value).catch(() => {});
  }

  // Keeps `made()` under `key` once no other request is in hand: before the
  // reply to a load (so that what it loaded is kept once the page is told it
  // is ready), after the reply to a run, so that copying out and storing
  // what the next visit reads holds up no run of this one; null keeps
  // nothing.
  const keptWhenIdle = [];
  let requestsInHand = 0;
  function keepWhenIdle(key, made) {
    keptWhenIdle.push({key, made});
  }
  function keepIdleOnes(others) {
    while (others === 0 && keptWhenIdle.length > 0) {
      const {key, made} = keptWhenIdle.shift();
      const value = made();
      if (value !== null) keepLater(key, value);
    }
  }

  // The script from its compiled image where the store keeps one, else
  // fetched and compiled (while the module may still be loading), and its
  // image and its compressed file kept for the next visit.
  async function loadScript(key, progress) {
    const name = SCRIPTS[key];
    const kept = await store.get(imageKey(name));
    if (kept) {
      await loadModule();
      const loaded = session.loadScriptImage(name, name, kept, manifest.files[name].size);
      if (loaded.ok) return;
      await store.remove(imageKey(name));
    }
    progress('script', name, 0);
    const {packed, bytes, checked} =
        await fetchData(name, 'script', (n) => progress('script', name, n));
    performance.mark('glossa:script-fetched');
    await loadModule();
    progress('compile', name, 0);
    // The script compiles while the browser hashes its bytes; bytes that
    // are not the file's take back what they compiled to.
    const loaded = session.loadScript(name, name, bytes, new Uint8Array(0));
    performance.mark('glossa:script-compiled');
    try {
      await checked;
    } catch (e) {
      session.forgetScripts((k) => k !== name);
      throw e;
    }
    if (!loaded.ok) throw new Failure(loaded.error);
    keepWhenIdle(imageKey(name), () => session.scriptImage(name));
    keepWhenIdle(packedKey(name), () => packed);
  }

  // The script `key` of the settings compiled with the word list `words`
  // (wordsOf), from the image kept for that list, else compiled from the
  // script's kept or fetched file; the images of other lists are let go.
  function ensureScriptWithWords(key, words, progress) {
    if (session.hasScript(words.key)) return Promise.resolve();
    return once('words:' + words.key, async () => {
      const name = SCRIPTS[key];
      const prefix = name + '+';
      session.forgetScripts((k) => !k.startsWith(prefix));
      const kept = await store.get(imageKey(name, words.hash));
      if (kept && session.loadScriptImage(words.key, name, kept, manifest.files[name].size).ok) {
        return;
      }
      let bytes;
      const packed = await store.get(packedKey(name));
      if (packed) {
        try {
          bytes = await unpack(name, 'script', packed);
        } catch (e) {
          await store.remove(packedKey(name));
        }
      }
      if (!bytes) {
        progress('script', name, 0);
        const fetched = await fetchData(name, 'script', (n) => progress('script', name, n));
        await fetched.checked;
        bytes = fetched.bytes;
        keepLater(packedKey(name), fetched.packed);
      }
      progress('compile', name, 0);
      const loaded = session.loadScript(words.key, name, bytes, words.bytes);
      if (!loaded.ok) throw new Failure(loaded.error);
      const image = imageKey(name, words.hash);
      const others = (await store.keys()).filter((k) => typeof k === 'string' &&
        k.startsWith(imageKey(name) + ':') && k !== image);
      for (const other of others) await store.remove(other);
      keepLater(image, session.scriptImage(words.key));
    });
  }

  async function loadTemplate(key, progress) {
    const name = TEMPLATES[key];
    let bytes = await store.get(fileKey(name));
    const kept = !!bytes;
    if (!bytes) {
      progress('template', name, 0);
      const fetched = await fetchData(name, 'template', (n) => progress('template', name, n));
      await fetched.checked;
      bytes = fetched.bytes;
    }
    await loadModule();
    const loaded = session.loadTemplate(name, bytes);
    if (!loaded.ok) {
      if (kept) await store.remove(fileKey(name));
      throw new Failure(loaded.error);
    }
    if (!kept) keepLater(fileKey(name), bytes);
  }

  // Removes what the store keeps that the current manifest names no more (an
  // older script, a compiled image of an older module).
  async function forgetOldData() {
    const wanted = new Set();
    const images = [];
    for (const name of Object.values(SCRIPTS)) {
      wanted.add(imageKey(name));
      wanted.add(packedKey(name));
      images.push(imageKey(name) + ':');
    }
    for (const name of Object.values(TEMPLATES)) wanted.add(fileKey(name));
    for (const key of await store.keys()) {
      if (typeof key === 'string' && /^(script|packed|file):/.test(key) && !wanted.has(key) &&
          !images.some((prefix) => key.startsWith(prefix))) {
        await store.remove(key);
      }
    }
  }

  function settingsOf(options) {
    const o = Object.assign({}, DEFAULTS, options || {});
    if (!(o.script in SCRIPTS)) o.script = DEFAULTS.script;
    if (!(o.template in TEMPLATES)) o.template = DEFAULTS.template;
    return o;
  }

  // Loads the module, the script and the template that `options` name.
  // `onProgress({step, file, fraction})` is told of the first load: step
  // 'module', 'script', 'compile', 'template' or 'ready'; fraction of all the
  // bytes to fetch.
  let cleaned = false;
  async function load(options, onProgress) {
    const o = settingsOf(options);
    const tell = onProgress || (() => {});
    const scriptName = SCRIPTS[o.script];
    const templateName = TEMPLATES[o.template];
    const total = manifest.files[scriptName].packedSize + manifest.files[templateName].packedSize;
    let scriptBytes = 0;
    let templateBytes = 0;
    let scriptFetching = false;
    const progress = (step, file, n) => {
      if (step === 'script') scriptBytes = n;
      if (step === 'template') templateBytes = n;
      scriptFetching = step === 'script' || (scriptFetching && step === 'template');
      if (step === 'compile') scriptBytes = manifest.files[scriptName].packedSize;
      // While the script arrives, the status names it, the template beside
      // it being the smaller part.
      const shown = scriptFetching ? {step: 'script', file: scriptName} : {step, file};
      tell(Object.assign(shown, {fraction: Math.min(1, (scriptBytes + templateBytes) / total)}));
    };
    if (!session) tell({step: 'module', file: '', fraction: 0});
    // The module, the template and the script load side by side.
    await Promise.all([loadModule(), ensureTemplate(o.template, progress),
      ensureScript(o.script, progress)]);
    tell({step: 'ready', file: '', fraction: 1});
    if (!cleaned) {
      cleaned = true;
      forgetOldData();
    }
  }

  // Annotates `text` with the settings and the word list of `options`
  // (options.words, the list's text; options.keepCorrections: the same text
  // again with another list, so that the corrections before stay undoable).
  async function annotate(text, options, onProgress) {
    const o = settingsOf(options);
    await load(o, onProgress);
    const words = wordsOf(o);
    if (words.hash) await ensureScriptWithWords(o.script, words, onProgress || (() => {}));
    // The module knows the scripts by their files' names (with the list's
    // hash), which its errors name.
    const run = session.annotate(String(text), words.key, TEMPLATES[o.template],
      {lineBreaks: !!o.lineBreaks, rowMark: String(o.rowMark), rowEndMark: String(o.rowEndMark),
        previewed: PREVIEWED_DOCUMENTS, keepCorrections: !!o.keepCorrections});
    performance.mark('glossa:annotated');
    return finish(run, o);
  }

  // The DOCX and the ODT are deflated in a worker of their own
  // (zip_worker.js), each as soon as the module has written it, so that the
  // deflation runs beside the module's further work; where no worker can be
  // started, here. The worker starts with the module, so that the first run
  // does not wait for it.
  let zipWorker = null;
  let zipNext = 1;
  const zipPending = new Map();
  function startZipWorker() {
    if (zipWorker !== null) return;
    try {
      zipWorker = new Worker('zip_worker.js');
      zipWorker.onmessage = (event) => {
        const resolve = zipPending.get(event.data.id);
        zipPending.delete(event.data.id);
        if (resolve) resolve(event.data.archive);
      };
    } catch (e) {
      zipWorker = false;
    }
  }
  function deflateBeside(archive) {
    startZipWorker();
    if (!zipWorker) return self.glossaZip.deflateArchive(archive);
    const id = zipNext++;
    return new Promise((resolve) => {
      zipPending.set(id, resolve);
      zipWorker.postMessage({id, archive}, [archive.buffer]);
    });
  }

  // The result of a run of the module (annotate, correct, undoCorrection):
  // its documents, its exports (DOCX and ODT deflated) and the preview.
  async function finish(run, o) {
    if (!run.ok) throw new Failure(run.error);
    delete run.ok;
    const made = (names, most) => {
      const result = session.exports(names, String(o.title), most);
      if (!result.ok) throw new Failure(result.error);
      return result.exports;
    };
    // The exports of EXPORTS, of all the documents, from the pages the run
    // read once: the HTML a string, the others bytes, each sent to be
    // deflated as it is made. The preview is the HTML export of the first
    // PREVIEWED_DOCUMENTS documents: for a text of no more, the export
    // itself.
    // The archives come first, so that their deflation runs beside the
    // HTML and the documents' copies.
    const exports = Object.fromEntries(EXPORTS.map((name) => [name, null]));
    const deflating = [];
    for (const name of [...EXPORTS.filter((n) => n !== 'html'), 'html']) {
      const bytes = made([name], run.documents)[name];
      performance.mark('glossa:made ' + name);
      exports[name] = bytes;
      if (bytes instanceof Uint8Array) {
        deflating.push(deflateBeside(bytes).then((deflated) => { exports[name] = deflated; }));
      }
    }
    // (null: the HTML export itself, which the page then sends once.)
    const preview = run.documents <= PREVIEWED_DOCUMENTS ? null
      : made(['html'], PREVIEWED_DOCUMENTS).html;
    session.forgetPages();
    const documents = [];
    for (let i = 0; i < run.documents; i++) documents.push(session.document(i));
    performance.mark('glossa:documents');
    await Promise.all(deflating);
    performance.mark('glossa:exported');
    return {documents, exports, report: run, preview};
  }

  // The readings menu of cell `cell` of document `document` of the last run
  // (web_api.cpp's cellReadings); with `typed`, that reading alone.
  function readings(document, cell, typed) {
    const result = session.cellReadings(document, cell, String(typed || ''));
    if (!result.ok && result.error) throw new Failure(result.error);
    if (!result.ok) return null;
    delete result.ok;
    return result;
  }

  // The word list `text` checked as a run reads it.
  async function checkWords(text) {
    await loadModule();
    const bytes = text instanceof Uint8Array ? text : new TextEncoder().encode(String(text));
    const checked = session.checkWords(bytes);
    if (!checked.ok) throw new Failure(checked.error);
    return null;
  }

  // The text of `file` (a Blob, or its bytes), refused by its size before
  // it is read when it is larger than the module reads.
  async function decodeFile(file) {
    const module = await loadModule();
    if (file instanceof Blob) {
      if (file.size > module.kMaxUserTextBytes) {
        throw failure('tooLarge', 'text', '', {count: file.size, limit: module.kMaxUserTextBytes});
      }
      file = new Uint8Array(await file.arrayBuffer());
    }
    const decoded = session.decodeText(file);
    if (!decoded.ok) throw new Failure(decoded.error);
    delete decoded.ok;
    return decoded;
  }

  self.onmessage = async (event) => {
    const {id, op, args} = event.data;
    const progress = (p) => self.postMessage({id, progress: p});
    requestsInHand += 1;
    performance.mark('glossa:request ' + op);
    try {
      let result;
      let transfer = [];
      if (op === 'init') {
        manifest = args.manifest;
        result = null;
      } else if (op === 'load') {
        result = await load(args.options, progress);
      } else if (op === 'annotate' || op === 'correct' || op === 'undo') {
        const o = settingsOf(args.options);
        if (op !== 'annotate') await loadModule();  // a correction before any run finds none
        if (op === 'annotate') {
          result = await annotate(args.text, args.options, progress);
        } else if (op === 'correct') {
          result = await finish(session.correct(args.placed, String(args.reading)), o);
        } else {
          const run = session.undoCorrection();
          result = run.nothing ? null : await finish(run, o);
        }
        if (result) {
          transfer = result.documents.map((d) => d.buffer);
          for (const bytes of Object.values(result.exports)) {
            if (bytes instanceof Uint8Array) transfer.push(bytes.buffer);
          }
        }
      } else if (op === 'readings') {
        await loadModule();
        result = readings(args.document, args.cell, args.typed);
      } else if (op === 'checkWords') {
        result = await checkWords(args.words);
      } else if (op === 'decodeFile') {
        result = await decodeFile(args.file);
      }
      if (op === 'load') keepIdleOnes(requestsInHand - 1);
      self.postMessage({id, result}, transfer);
    } catch (e) {
      self.postMessage({id, error: e.error || {code: 'invalidData', role: '', file: '',
        message: String(e)}});
    } finally {
      requestsInHand -= 1;
      keepIdleOnes(requestsInHand);
    }
  };
})();
