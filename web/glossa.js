// The page's JavaScript API over the module, which runs in a worker
// (loader_worker.js) so that the page stays responsive while the data load
// and while a long text is annotated:
//
//   await glossa.annotate(text, options, onProgress)
//     -> {documents: [Uint8Array], exports: {html, docx, odt}, report, preview}
//   (exports.html a string, exports.docx and exports.odt Uint8Arrays; the
//   PDF is no export of the page, which has no painter)
//   options: {script: 'modern' | 'citation' | 'classical',
//             template: 'standard' | 'large', lineBreaks: true,
//             rowMark: '', rowEndMark: '', title: 'PMOUTPUT'}
//   options.words: the user's word list (the text of a words.txt); '' none
//   options.keepCorrections: the same text again (with another list), so
//     that the corrections of cells before stay undoable
//   report.marks: for each previewed document, {pages, doubtful: [cell
//     numbers]}, the doubtful readings the preview marks; report.doubts
//     counts them all, report.canUndo says whether a correction can be undone
//   await glossa.readings(document, cell, typed) -> the readings menu of cell
//     `cell` (its data-cell number) of previewed document `document`:
//     {placed, character, readings: [current first], words: [for each
//     reading, [{word, readings}]]}, or null for a cell without a character;
//     with `typed`, that reading alone (a GlossaError when it is no syllable)
//   await glossa.correct(placed, reading, options) -> as annotate: the last
//     run's placed-th character read `reading`, the documents filled again
//   await glossa.undo(options) -> as annotate, or null when there is nothing
//     to undo: the last correction of a cell taken back
//   await glossa.checkWords(words) checks a word list (text or bytes),
//     rejecting at its first bad line as a run would
//   await glossa.decodeFile(file) -> {text, encoding, badBytes, firstBadByte}
//     (file: a File or Blob, or a Uint8Array of its bytes)
//   await glossa.load(options, onProgress) loads what a run of `options` needs
//
// onProgress({step, file, fraction}) is told of the first load: step
// 'module', 'script', 'compile', 'template' or 'ready', fraction of the bytes
// to fetch. A failure rejects with a GlossaError: its message in the page's
// language, as the window words it, and `error` the module's fields (code,
// role, file, count, ...).
'use strict';

(function () {
  const messages = window.glossaMessages;

  class GlossaError extends Error {
    constructor(error) {
      super(messages.errorText(error));
      this.name = 'GlossaError';
      this.error = error;
    }
  }

  let worker = null;
  let nextId = 1;
  const pending = new Map();

  // Sends `op` to the worker; resolves with its result, calling `onProgress`
  // with each progress it reports meanwhile.
  function call(op, args, onProgress, transfer) {
    if (!worker) {
      worker = new Worker('loader_worker.js');
      worker.onmessage = (event) => {
        const {id, progress, result, error} = event.data;
        const request = pending.get(id);
        if (!request) return;
        if (progress) {
          request.onProgress(progress);
          return;
        }
        pending.delete(id);
        if (error) request.reject(new GlossaError(error));
        else request.resolve(result);
      };
      worker.onerror = (event) => {
        event.preventDefault();
        for (const request of pending.values()) {
          request.reject(new GlossaError({code: 'noBrowserSupport', role: '', file: ''}));
        }
        pending.clear();
      };
      pending.set(0, {onProgress() {}, resolve() {}, reject() {}});
      worker.postMessage({id: 0, op: 'init', args: {manifest: window.GLOSSA_MANIFEST}});
    }
    const id = nextId++;
    return new Promise((resolve, reject) => {
      pending.set(id, {resolve, reject, onProgress: onProgress || (() => {})});
      worker.postMessage({id, op, args}, transfer || []);
    });
  }

  const load = (options, onProgress) => call('load', {options}, onProgress);
  // A run's result; its preview, where the worker sent none, is the HTML
  // export itself (a text of no more documents than the preview shows).
  const withPreview = (result) => {
    if (result && result.preview === null) result.preview = result.exports.html;
    return result;
  };
  const annotate = (text, options, onProgress) =>
    call('annotate', {text: String(text), options: options || {}}, onProgress).then(withPreview);
  const decodeFile = (file) => call('decodeFile', {file});
  const readings = (document, cell, typed) =>
    call('readings', {document, cell, typed: typed || ''});
  const correct = (placed, reading, options) =>
    call('correct', {placed, reading, options: options || {}}).then(withPreview);
  const undo = (options) => call('undo', {options: options || {}}).then(withPreview);
  const checkWords = (words) => call('checkWords', {words});

  const {SCRIPTS, TEMPLATES, PREVIEWED_DOCUMENTS} = window.glossaChoices;
  window.glossa = {annotate, decodeFile, load, readings, correct, undo, checkWords, GlossaError,
    SCRIPTS, TEMPLATES, PREVIEWED_DOCUMENTS};
})();
