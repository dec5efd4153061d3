// The page's JavaScript API over the module (web_api.cpp):
//
//   await glossa.annotate(text, options)
//     -> {documents: [Uint8Array], exports: {html}, report}
//   options: {script: 'modern' | 'citation' | 'classical',
//             template: 'standard' | 'large', lineBreaks: true,
//             rowMark: '', rowEndMark: '', title: 'PMOUTPUT'}
//   await glossa.decodeFile(bytes) -> {text, encoding, badBytes, firstBadByte}
//   await glossa.load(options, onProgress) loads what a run of `options` needs
//
// A failure rejects with a GlossaError: its message in the page's language,
// as the window words it, and `error` the module's fields (code, role, ...).
//
// The data are fetched once: each file gzip-compressed under a name with its
// hash (manifest in index.html), decompressed by the browser, checked against
// its SHA-256 and kept in IndexedDB (data_store.js). A script is kept as its
// compiled image, so that a later visit neither fetches nor compiles it.
'use strict';

(function () {
  const manifest = window.GLOSSA_MANIFEST;
  const store = window.glossaStore;
  const messages = window.glossaMessages;

  const SCRIPTS = {modern: 'RUBETA.DAT', citation: 'RUBETA-CITATION.DAT',
    classical: 'RUBETA-CLASSICAL.DAT'};
  const TEMPLATES = {standard: 'RUBETA.PRO', large: 'RUBETA-LARGE.PRO'};
  // The documents the preview shows of a long text, as the window's preview.
  const PREVIEWED_DOCUMENTS = 50;
  const DEFAULTS = {script: 'modern', template: 'standard', lineBreaks: true, rowMark: '',
    rowEndMark: '', title: 'PMOUTPUT'};

  class GlossaError extends Error {
    constructor(error) {
      super(messages.errorText(error));
      this.name = 'GlossaError';
      this.error = error;
    }
  }

  function failure(code, role, file, extra) {
    return new GlossaError(Object.assign({code, role, file, count: 0, limit: 0, line: 0,
      character: 0}, extra || {}));
  }

  let session = null;
  let moduleLoading = null;

  function loadModule() {
    if (!moduleLoading) {
      if (typeof WebAssembly !== 'object' || typeof DecompressionStream !== 'function') {
        return Promise.reject(new Error(messages.words.noBrowserSupport));
      }
      moduleLoading = window.createGlossaModule({
        locateFile: (name) => new URL(name, document.baseURI).href,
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

  // The bytes of the data file `name` (a manifest entry), fetched and
  // decompressed, `onBytes(received)` told as they arrive.
  async function fetchData(name, role, onBytes) {
    const entry = manifest.files[name];
    let response;
    try {
      response = await fetch(entry.url);
    } catch (e) {
      throw failure('downloadFailed', role, name, {reason: messages.words.networkError});
    }
    if (!response.ok) {
      throw failure('downloadFailed', role, name,
        {reason: messages.format(messages.words.httpError, response.status)});
    }
    const chunks = [];
    let received = 0;
    const reader = response.body.getReader();
    try {
      for (;;) {
        const {done, value} = await reader.read();
        if (done) break;
        chunks.push(value);
        received += value.length;
        onBytes(received);
      }
    } catch (e) {
      throw failure('downloadFailed', role, name, {reason: messages.words.networkError});
    }
    let bytes;
    try {
      const stream = new Blob(chunks).stream().pipeThrough(new DecompressionStream('gzip'));
      bytes = new Uint8Array(await new Response(stream).arrayBuffer());
    } catch (e) {
      throw failure('downloadFailed', role, name, {reason: messages.words.damagedDownload});
    }
    // crypto.subtle exists only in secure contexts (https, localhost); the
    // gzip trailer's CRC has checked the bytes on the way in any case.
    if (window.crypto && crypto.subtle) {
      const digest = hex(await crypto.subtle.digest('SHA-256', bytes));
      if (digest !== entry.sha256 || bytes.length !== entry.size) {
        throw failure('downloadFailed', role, name, {reason: messages.words.damagedDownload});
      }
    }
    return bytes;
  }

  function imageKey(name) {
    return 'script:' + manifest.files[name].sha256 + ':' + manifest.module;
  }
  function fileKey(name) {
    return 'file:' + manifest.files[name].sha256;
  }

  // Lets the page draw (a progress bar) before a long step in this thread.
  const nextFrame = () => new Promise((resolve) => setTimeout(resolve, 0));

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
    store.put(key, value).catch(() => {});
  }

  // The script from its compiled image where the store keeps one, else
  // fetched and compiled (while the module may still be loading), and its
  // image kept for the next visit.
  async function loadScript(key, progress) {
    const name = SCRIPTS[key];
    const kept = await store.get(imageKey(name));
    if (kept) {
      await loadModule();
      const loaded = session.loadScriptImage(name, kept, manifest.files[name].size);
      if (loaded.ok) return;
      await store.remove(imageKey(name));
    }
    progress('script', name, 0);
    const bytes = await fetchData(name, 'script', (n) => progress('script', name, n));
    performance.mark('glossa:script-fetched');
    await loadModule();
    progress('compile', name, 0);
    await nextFrame();
    const loaded = session.loadScript(name, bytes);
    performance.mark('glossa:script-compiled');
    if (!loaded.ok) throw new GlossaError(loaded.error);
    keepLater(imageKey(name), session.scriptImage(name));
  }

  async function loadTemplate(key, progress) {
    const name = TEMPLATES[key];
    let bytes = await store.get(fileKey(name));
    const kept = !!bytes;
    if (!bytes) {
      progress('template', name, 0);
      bytes = await fetchData(name, 'template', (n) => progress('template', name, n));
    }
    await loadModule();
    const loaded = session.loadTemplate(name, bytes);
    if (!loaded.ok) {
      if (kept) await store.remove(fileKey(name));
      throw new GlossaError(loaded.error);
    }
    if (!kept) keepLater(fileKey(name), bytes);
  }

  // Removes what the store keeps that the current manifest names no more (an
  // older script, a compiled image of an older module).
  async function forgetOldData() {
    const wanted = new Set();
    for (const name of Object.values(SCRIPTS)) wanted.add(imageKey(name));
    for (const name of Object.values(TEMPLATES)) wanted.add(fileKey(name));
    for (const key of await store.keys()) {
      if (typeof key === 'string' && /^(script|file):/.test(key) && !wanted.has(key)) {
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

  async function annotate(text, options, onProgress) {
    const o = settingsOf(options);
    await load(o, onProgress);
    // The module knows the scripts and templates by their files' names, which
    // its errors name.
    const run = session.annotate(String(text), SCRIPTS[o.script], TEMPLATES[o.template],
      {lineBreaks: !!o.lineBreaks, rowMark: String(o.rowMark), rowEndMark: String(o.rowEndMark)});
    if (!run.ok) throw new GlossaError(run.error);
    performance.mark('glossa:annotated');
    const documents = [];
    for (let i = 0; i < run.documents; i++) documents.push(session.document(i));
    delete run.ok;
    const made = (html) => {
      if (!html.ok) throw new GlossaError(html.error);
      return html.html;
    };
    // The preview is the HTML export of the first PREVIEWED_DOCUMENTS
    // documents: for a text of no more, the export itself. A longer text's
    // export (which takes seconds) is made from the documents' bytes when
    // first asked for, and kept. DOCX and ODT (render/document_exports.h)
    // join html here, one field each.
    const preview = made(session.html(o.title, PREVIEWED_DOCUMENTS));
    const exports = {};
    if (documents.length <= PREVIEWED_DOCUMENTS) {
      exports.html = preview;
    } else {
      let html = null;
      Object.defineProperty(exports, 'html', {enumerable: true, get: () => {
        if (html === null) html = made(session.htmlOfDocuments(o.title, documents));
        return html;
      }});
    }
    performance.mark('glossa:exported');
    return {documents, exports, report: run, preview};
  }

  async function decodeFile(bytes) {
    await loadModule();
    const decoded = session.decodeText(bytes);
    if (!decoded.ok) throw new GlossaError(decoded.error);
    delete decoded.ok;
    return decoded;
  }

  window.glossa = {annotate, decodeFile, load, GlossaError, SCRIPTS, TEMPLATES,
    PREVIEWED_DOCUMENTS, manifest};
})();
