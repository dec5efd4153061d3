// The page: the text box, 注音, the settings, the preview, the downloads and
// printing, over the API of glossa.js. What the box holds and the settings
// are kept in the browser's storage at every change, so that a closed tab, a
// reload or a failed run loses nothing that was typed.
'use strict';

(function () {
  const {words, format, errorText, noteText, decodingText} = window.glossaMessages;
  const $ = (id) => document.getElementById(id);
  const TEXT_KEY = 'glossa.text';
  const SETTINGS_KEY = 'glossa.settings';
  const DOCUMENT_NAME = 'PMOUTPUT';

  const box = $('text');
  let keptText = null;   // the box's text when it was last opened or annotated
  let last = null;       // the last run: {result, title}
  let busy = false;
  let ready = null;

  // The captions in the page's language.
  function applyWords() {
    document.documentElement.lang = words.lang;
    const version = (window.GLOSSA_MANIFEST || {}).version || '';
    const title = words.title.replace('@', version.split('.').slice(0, 2).join('.'));
    document.title = title;
    $('title').textContent = title;
    $('licence').textContent = words.licence;
    $('open-caption').textContent = words.open;
    $('annotate').textContent = words.annotate;
    $('print').textContent = words.print;
    $('download').textContent = words.download;
    $('text-label').textContent = words.boxLabel;
    box.placeholder = words.boxPlaceholder;
    $('settings-caption').textContent = words.settings;
    $('script-caption').textContent = words.script;
    $('template-caption').textContent = words.template;
    const options = {modern: words.scriptModern, citation: words.scriptCitation,
      classical: words.scriptClassical, standard: words.templateStandard,
      large: words.templateLarge};
    for (const option of document.querySelectorAll('#script option, #template option')) {
      option.textContent = options[option.value];
    }
    $('line-breaks-caption').textContent = words.lineBreaks;
    $('row-mark-caption').textContent = words.rowMark;
    $('row-end-mark-caption').textContent = words.rowEndMark;
    $('preview-caption').textContent = words.preview;
    $('preview').title = words.preview;
    $('preview-empty').textContent = words.previewEmpty;
    $('message-title').textContent = words.messageTitle;
    $('message-ok').textContent = words.ok;
    $('message-cancel').textContent = words.cancel;
  }

  // The message box ("系统提示"): resolves true for OK. With `question`, it
  // has a cancel button too and OK reads `okCaption`.
  function showMessage(text, question, okCaption) {
    const dialog = $('message');
    $('message-text').textContent = text;
    $('message-cancel').hidden = !question;
    $('message-ok').textContent = okCaption || words.ok;
    return new Promise((resolve) => {
      dialog.addEventListener('close', () => resolve(dialog.returnValue === 'ok'), {once: true});
      dialog.returnValue = '';
      dialog.showModal();
    });
  }

  function settings() {
    return {script: $('script').value, template: $('template').value,
      lineBreaks: $('line-breaks').checked, rowMark: $('row-mark').value,
      rowEndMark: $('row-end-mark').value};
  }

  // The box's text and the settings go to the page's storage; where it is
  // full, the user is told once, and the text stays in the box.
  let toldNotStored = false;
  function keep(key, value) {
    try {
      localStorage.setItem(key, value);
      return true;
    } catch (e) {
      if (!toldNotStored) {
        toldNotStored = true;
        showMessage(words.notStored);
      }
      return false;
    }
  }
  function keepText() {
    keep(TEXT_KEY, JSON.stringify({text: box.value, kept: box.value === keptText}));
  }
  function keepSettings() {
    keep(SETTINGS_KEY, JSON.stringify(settings()));
  }

  function restore() {
    try {
      const stored = JSON.parse(localStorage.getItem(TEXT_KEY) || 'null');
      if (stored && typeof stored.text === 'string') {
        box.value = stored.text;
        if (stored.kept) keptText = stored.text;
      }
      const s = JSON.parse(localStorage.getItem(SETTINGS_KEY) || 'null');
      if (s) {
        if (s.script in glossa.SCRIPTS) $('script').value = s.script;
        if (s.template in glossa.TEMPLATES) $('template').value = s.template;
        $('line-breaks').checked = s.lineBreaks !== false;
        $('row-mark').value = s.rowMark || '';
        $('row-end-mark').value = s.rowEndMark || '';
      }
    } catch (e) {
      // A damaged entry is no text of the user's: the box starts empty.
    }
  }

  function setStatus(text, fraction) {
    $('status').textContent = text;
    const bar = $('progress');
    bar.hidden = fraction === undefined;
    if (fraction !== undefined) bar.value = fraction;
  }

  function progressText(step, file) {
    switch (step) {
      case 'module': return words.loadingModule;
      case 'script': return format(words.loadingScript, file);
      case 'compile': return words.compilingScript;
      case 'template': return words.loadingTemplate;
      default: return words.loading;
    }
  }
  function onProgress(p) {
    if (p.step === 'ready') setStatus(words.ready);
    else setStatus(progressText(p.step, p.file), p.fraction);
  }

  function holdsUnsavedText() {
    return box.value !== '' && box.value !== keptText;
  }

  // A download of the export `id` (a name of glossaChoices.EXPORTS), its
  // bytes from result.exports, as a file of the extension `id` of `type`.
  const exportRow = (id, caption, type) => ({
    id,
    caption: () => words[caption],
    file: async (r, title) => ({name: title + '.' + id, blob: new Blob([r.exports[id]], {type})}),
  });

  // The downloads of a run, one row each: its caption, the file's name and
  // its bytes.
  const DOWNLOADS = [
    {
      id: 'pm6',
      caption: (r) => r.documents.length === 1 ? words.downloadPm6
        : format(words.downloadPm6Series, r.documents.length),
      file: async (r, title) => {
        if (r.documents.length === 1) {
          return {name: title + '.pm6', blob: new Blob([r.documents[0]],
            {type: 'application/octet-stream'})};
        }
        const files = r.documents.map((bytes, i) =>
          ({name: title + (i === 0 ? '' : '-' + (i + 1)) + '.pm6', bytes}));
        return {name: title + '.zip', blob: await glossaZip.zipFiles(files)};
      },
    },
    // The exports in the order of the exporter table.
    exportRow('html', 'downloadHtml', 'text/html;charset=utf-8'),
    exportRow('docx', 'downloadDocx',
      'application/vnd.openxmlformats-officedocument.wordprocessingml.document'),
    exportRow('odt', 'downloadOdt', 'application/vnd.oasis.opendocument.text'),
  ];

  // Fills the list of downloads with the rows' captions for `result` (a
  // run, or before the first one a stand-in of one document).
  function listDownloads(result) {
    const choice = $('download-choice');
    choice.textContent = '';
    for (const row of DOWNLOADS) {
      const option = document.createElement('option');
      option.value = row.id;
      option.textContent = row.caption(result);
      choice.appendChild(option);
    }
  }

  function showDownloads(result) {
    listDownloads(result);
    $('download-choice').disabled = $('download').disabled = $('print').disabled = false;
  }

  async function download() {
    if (!last) return;
    const row = DOWNLOADS.find((d) => d.id === $('download-choice').value) || DOWNLOADS[0];
    const {name, blob} = await row.file(last.result, last.title);
    const link = document.createElement('a');
    link.href = URL.createObjectURL(blob);
    link.download = name;
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(link.href), 60000);
  }

  let previewUrl = null;
  function showPreview(html) {
    const frame = $('preview');
    if (previewUrl) URL.revokeObjectURL(previewUrl);
    previewUrl = URL.createObjectURL(new Blob([html], {type: 'text/html;charset=utf-8'}));
    frame.src = previewUrl;
    frame.hidden = false;
    $('preview-empty').hidden = true;
  }

  // The closing message of a run, as the window words it.
  function summaryOf(result, title) {
    const report = result.report;
    const names = result.documents.map((d, i) => title + (i === 0 ? '' : '-' + (i + 1)) + '.pm6');
    let text;
    if (names.length === 1) {
      text = format(words.done, names[0]);
    } else {
      text = format(words.doneSeries, names.length);
      const listed = 10;
      for (let i = 0; i < names.length; i++) {
        if (i === listed && names.length > listed + 1) {
          text += '\n……';
          i = names.length - 1;
        }
        text += '\n' + format(words.documentLine, names[i], report.placed[i]);
      }
    }
    text += '\n' + format(words.placedLine, report.counts.placed);
    for (const note of report.notes) text += '\n' + noteText(note, report.rowsUnknown);
    if (names.length > glossa.PREVIEWED_DOCUMENTS) {
      text += '\n' + format(words.previewed, glossa.PREVIEWED_DOCUMENTS);
    }
    return text;
  }

  // The documents are named as the window names them: PMOUTPUT.pm6, then
  // PMOUTPUT-2.pm6, ...; the exports take the same name.
  const title = DOCUMENT_NAME;
  async function annotate() {
    const text = box.value;
    if (busy || text === '') return;
    busy = true;
    $('annotate').disabled = true;
    keepText();
    try {
      await ready;
      setStatus(words.annotating);
      const result = await glossa.annotate(text, Object.assign(settings(), {title}), onProgress);
      last = {result, title};
      keptText = text;
      keepText();
      showPreview(result.preview);
      showDownloads(result);
      $('summary').textContent = summaryOf(result, title);
      setStatus(words.ready);
    } catch (e) {
      setStatus('');
      await showMessage(words.annotateFailed + e.message);
    } finally {
      busy = false;
      $('annotate').disabled = false;
    }
  }

  // Opens a file the user chose or dropped into the box, decoded by the
  // module as the window's Open decodes it.
  async function openFile(file) {
    if (!file) return;
    if (holdsUnsavedText() &&
        !(await showMessage(format(words.unsavedOpen, file.name), true, words.openAnyway))) {
      return;
    }
    try {
      const decoded = await glossa.decodeFile(file);
      box.value = decoded.text;
      keptText = decoded.text;
      keepText();
      const damaged = decodingText(decoded);
      if (damaged) await showMessage(damaged);
    } catch (e) {
      const error = e.error ? Object.assign({}, e.error, {file: file.name}) : null;
      await showMessage(words.openFailed + (error ? errorText(error) : e.message));
    }
  }

  function wire() {
    let pending = null;
    box.addEventListener('input', () => {
      clearTimeout(pending);
      pending = setTimeout(keepText, 300);
    });
    window.addEventListener('pagehide', keepText);
    for (const id of ['script', 'template', 'line-breaks', 'row-mark', 'row-end-mark']) {
      $(id).addEventListener('change', keepSettings);
    }
    $('annotate').addEventListener('click', annotate);
    box.addEventListener('keydown', (e) => {
      if (e.key === 'Enter' && (e.ctrlKey || e.metaKey)) {
        e.preventDefault();
        annotate();
      }
    });
    $('open').addEventListener('change', (e) => {
      const file = e.target.files[0];
      e.target.value = '';
      openFile(file);
    });
    box.addEventListener('dragover', (e) => {
      if (Array.from(e.dataTransfer.types).includes('Files')) {
        e.preventDefault();
        box.classList.add('drop');
      }
    });
    box.addEventListener('dragleave', () => box.classList.remove('drop'));
    box.addEventListener('drop', (e) => {
      box.classList.remove('drop');
      if (e.dataTransfer.files.length === 0) return;
      e.preventDefault();
      openFile(e.dataTransfer.files[0]);
    });
    $('download').addEventListener('click', () => download().catch((e) =>
      showMessage(e.message)));
    $('print').addEventListener('click', () => {
      const frame = $('preview');
      if (!frame.hidden && frame.contentWindow) frame.contentWindow.print();
    });
  }

  applyWords();
  listDownloads({documents: [null]});
  restore();
  wire();
  // The first load starts at once, so that the first 注音 finds the data.
  ready = glossa.load(settings(), onProgress).catch(async (e) => {
    setStatus('');
    await showMessage(e.message);
  });
  window.glossaPage = {ready, annotate, openFile, showMessage};
})();
