// The page: the text box, 注音, the settings, the preview with its marks
// and its corrections, the downloads and printing, over the API of
// glossa.js. What the box holds, the settings and the user's word list
// (word_list.js) are kept in the browser's storage at every change, so that
// a closed tab, a reload or a failed run loses nothing that was typed.
'use strict';

(function () {
  const {words, format, errorText, noteText, decodingText} = window.glossaMessages;
  const $ = (id) => document.getElementById(id);
  const TEXT_KEY = 'glossa.text';
  const SETTINGS_KEY = 'glossa.settings';
  const DOCUMENT_NAME = 'PMOUTPUT';

  const box = $('text');
  let keptText = null;   // the box's text when it was last opened or annotated
  let last = null;       // the last run: {result, title, text}
  // The corrections that 撤销更正 (Ctrl+Z) takes back, the latest last: 'cell'
  // for a cell's reading, or {list} the word list before an entry was added.
  let corrections = [];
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
    $('mark-readings-caption').textContent = words.markReadings;
    $('fit-width-caption').textContent = words.fitWidth;
    $('undo').textContent = words.undoCorrection;
    $('other-reading-title').textContent = words.otherReadingTitle;
    $('other-reading-ok').textContent = words.ok;
    $('other-reading-cancel').textContent = words.cancel;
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

  // The options of a run: the settings, the word list kept, the title.
  function runOptions(extra) {
    return Object.assign(settings(), {title, words: glossaWordList.text()}, extra || {});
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

  // The preview: the HTML export of the first documents, in a frame of its
  // own, with the cells of doubtful readings underlined while 标出多音字 is
  // on (never in print), and each character with pinyin a control that
  // opens its readings menu (a click, a tap, or Enter on the cell chosen
  // with the arrow keys). A cell's texts take no pointer: their boxes reach
  // past the cell (so that a wider face stays centred) and would take a
  // click on the neighbouring character; the cell's own box takes it.
  const PREVIEW_STYLE = `
    .marks .cell.doubt::after { content: ""; position: absolute; left: 1px; right: 1px;
      bottom: -2px; height: 2px; background: rgb(230, 80, 20); }
    .cell.reading { cursor: pointer; }
    .cell > ruby, .cell > span { pointer-events: none; }
    .cell.reading:focus { outline: 2px solid #1d5fa8; outline-offset: 1px; }
    .cell.chosen { background: rgb(255, 226, 120); }
    @media print {
      .marks .cell.doubt::after { content: none; }
      .cell.chosen { background: none; }
      .cell.reading:focus { outline: none; }
    }`;

  let previewUrl = null;
  let previewMarks = [];
  let previewScroll = null;  // where the preview stood, kept over a correction
  let previewsShown = 0;     // previews shown with their marks, for scripts and tests
  function showPreview(html, marks, keepScroll) {
    const frame = $('preview');
    const win = frame.contentWindow;
    previewScroll = keepScroll && win ? {x: win.scrollX, y: win.scrollY} : null;
    if (previewUrl) URL.revokeObjectURL(previewUrl);
    previewMarks = marks || [];
    previewUrl = URL.createObjectURL(new Blob([html], {type: 'text/html;charset=utf-8'}));
    frame.src = previewUrl;
    frame.hidden = false;
    $('preview-empty').hidden = true;
  }

  function showMarks() {
    const doc = $('preview').contentDocument;
    if (doc && doc.body) doc.body.classList.toggle('marks', $('mark-readings').checked);
  }

  // 适合宽度: while it is on, the preview's pages are scaled so that the
  // widest fills the frame's width (on screen only: print keeps the pages'
  // own size); off, they show at their size, with a scroll bar where wider.
  function fitPreview() {
    const doc = $('preview').contentDocument;
    if (!doc || !doc.body || !doc.head) return;
    let rule = doc.getElementById('glossa-fit');
    if (!rule) {
      rule = doc.createElement('style');
      rule.id = 'glossa-fit';
      doc.head.appendChild(rule);
    }
    rule.textContent = '';
    if (!$('fit-width').checked) return;
    const pages = Array.from(doc.querySelectorAll('section.page'));
    const widest = Math.max(0, ...pages.map((page) => page.offsetWidth));
    if (widest === 0) return;
    // The frame's width inside its scroll bar, a gap of 8 px each side.
    const room = doc.documentElement.clientWidth - 16;
    const scale = Math.max(0.1, room / widest);
    rule.textContent = `@media screen { body { zoom: ${scale.toFixed(4)}; } }`;
  }

  // The preview's pages are the documents' pages with text, in order
  // (marks[d].pages of document d): each page is told its document, each
  // doubtful cell marked, each character with pinyin made a control.
  function decoratePreview() {
    const frame = $('preview');
    const doc = frame.contentDocument;
    if (!doc || !doc.body || !frame.src.startsWith('blob:')) return;
    const style = doc.createElement('style');
    style.textContent = PREVIEW_STYLE;
    doc.head.appendChild(style);
    const pages = Array.from(doc.querySelectorAll('section.page'));
    let page = 0;
    previewMarks.forEach((mark, d) => {
      const own = pages.slice(page, page + mark.pages);
      page += mark.pages;
      const cells = new Map();
      for (const section of own) {
        section.dataset.document = String(d);
        for (const cell of section.querySelectorAll('.cell[data-cell]')) {
          cells.set(Number(cell.dataset.cell), cell);
        }
      }
      for (const number of mark.doubtful) {
        const cell = cells.get(number);
        if (cell) cell.classList.add('doubt');
      }
    });
    let first = true;
    for (const cell of doc.querySelectorAll('section.page[data-document] .cell')) {
      const rt = cell.querySelector('rt');
      if (!rt || rt.textContent === '') continue;
      cell.classList.add('reading');
      cell.tabIndex = first ? 0 : -1;
      cell.setAttribute('role', 'button');
      first = false;
    }
    showMarks();
    fitPreview();
    doc.addEventListener('click', (e) => {
      const cell = e.target.closest && e.target.closest('.cell.reading');
      if (cell) openReadings(cell);
    });
    doc.addEventListener('keydown', onPreviewKey);
    if (previewScroll) frame.contentWindow.scrollTo(previewScroll.x, previewScroll.y);
    previewsShown += 1;
  }

  // The arrow keys move between the cells with pinyin: left and right to
  // the one before or after, up and down to the nearest in the row above
  // or below; Enter or Space opens the readings menu.
  function onPreviewKey(e) {
    if (e.key === 'z' && (e.ctrlKey || e.metaKey)) {
      e.preventDefault();
      undoCorrection();
      return;
    }
    const doc = $('preview').contentDocument;
    const cell = doc.activeElement && doc.activeElement.closest &&
      doc.activeElement.closest('.cell.reading');
    if (!cell) return;
    const cells = Array.from(doc.querySelectorAll('.cell.reading'));
    const at = cells.indexOf(cell);
    let next = null;
    if (e.key === 'ArrowRight') next = cells[at + 1];
    else if (e.key === 'ArrowLeft') next = cells[at - 1];
    else if (e.key === 'ArrowDown' || e.key === 'ArrowUp') {
      const rowOf = (c) => c.closest('.row');
      const step = e.key === 'ArrowDown' ? 1 : -1;
      const x = cell.getBoundingClientRect().left;
      let best = null;
      for (let i = at + step; i >= 0 && i < cells.length; i += step) {
        if (rowOf(cells[i]) === rowOf(cell)) continue;
        if (best && rowOf(cells[i]) !== rowOf(best)) break;
        const d = Math.abs(cells[i].getBoundingClientRect().left - x);
        if (!best || d < Math.abs(best.getBoundingClientRect().left - x)) best = cells[i];
      }
      next = best;
    } else if (e.key === 'Enter' || e.key === ' ') {
      e.preventDefault();
      openReadings(cell);
      return;
    } else {
      return;
    }
    e.preventDefault();
    if (next) {
      cell.tabIndex = -1;
      next.tabIndex = 0;
      next.focus();
    }
  }

  // Where a cell of the preview stands in the page's viewport.
  function cellBox(cell) {
    const frame = $('preview').getBoundingClientRect();
    const box = cell.getBoundingClientRect();
    return {left: frame.left + box.left, bottom: frame.top + box.bottom};
  }

  // Opens the readings menu of `cell` (an element of the preview).
  async function openReadings(cell) {
    if (busy || !last) return;
    const documentIndex = Number(cell.closest('section.page').dataset.document);
    const number = Number(cell.dataset.cell);
    let readings;
    try {
      readings = await glossa.readings(documentIndex, number);
    } catch (e) {
      await showMessage(e.message);
      return;
    }
    if (!readings) return;
    const doc = $('preview').contentDocument;
    for (const c of doc.querySelectorAll('.cell.chosen')) c.classList.remove('chosen');
    cell.classList.add('chosen');
    const {left, bottom} = cellBox(cell);
    const closed = () => {
      cell.classList.remove('chosen');
      if (!busy) cell.focus();
    };
    glossaReadingsMenu.open(readings, left, bottom + 2, {
      choose: (choice) => correct(readings, choice),
      other: () => otherReading(cell, documentIndex, number, readings.character),
      closed,
    });
  }

  // 其他读音...: a reading typed, checked by the module, then its scope.
  async function otherReading(cell, documentIndex, number, character) {
    const dialog = $('other-reading');
    $('other-reading-prompt').textContent = format(words.otherReadingPrompt, character);
    $('other-reading-text').value = '';
    dialog.returnValue = '';
    const typed = await new Promise((resolve) => {
      dialog.addEventListener('close', () => resolve(dialog.returnValue === 'ok'
        ? $('other-reading-text').value.trim() : ''), {once: true});
      dialog.showModal();
    });
    if (typed === '') return;
    let readings;
    try {
      readings = await glossa.readings(documentIndex, number, typed);
    } catch (e) {
      await showMessage(e.message);
      return;
    }
    if (!readings) return;
    const {left, bottom} = cellBox(cell);
    glossaReadingsMenu.openScope(readings, left, bottom + 2, {
      choose: (choice) => correct(readings, choice),
    });
  }

  // Shows a run's documents, preview and downloads.
  function showRun(result, text, keepScroll) {
    last = {result, title, text};
    showPreview(result.preview, result.report.marks, keepScroll);
    showDownloads(result);
    showSummary(result, title);
    $('undo').disabled = corrections.length === 0;
  }

  // A correction chosen in the menu of the cell `cell`: 只改这一处 fills
  // the documents again from the run's marked-up text with the reading;
  // 以后都这样读 adds the word to the user's list and annotates the run's
  // text again with it.
  async function correct(cell, choice) {
    if (busy || !last) return;
    busy = true;
    try {
      if (!choice.everywhere) {
        const result = await glossa.correct(cell.placed, choice.reading, runOptions());
        corrections.push('cell');
        showRun(result, last.text, true);
        return;
      }
      const before = glossaWordList.text();
      const list = glossaWordList.withEntry(before, choice.word, choice.readings);
      try {
        await glossa.checkWords(list);
      } catch (e) {
        await showMessage(words.listNotSaved + e.message);
        return;
      }
      if (!glossaWordList.keep(list)) {
        await showMessage(words.notStored);
        return;
      }
      corrections.push({list: before});
      const result = await glossa.annotate(last.text, runOptions({keepCorrections: true}),
        onProgress);
      showRun(result, last.text, true);
      setStatus(words.ready);
    } catch (e) {
      setStatus('');
      await showMessage(e.message);
    } finally {
      busy = false;
    }
  }

  // 撤销更正 (Ctrl+Z): the last correction taken back, in the documents and
  // in the list.
  async function undoCorrection() {
    if (busy || !last || corrections.length === 0) return;
    busy = true;
    const undone = corrections.pop();
    try {
      let result;
      if (undone === 'cell') {
        result = await glossa.undo(runOptions());
      } else {
        glossaWordList.keep(undone.list);
        result = await glossa.annotate(last.text, runOptions({keepCorrections: true}),
          onProgress);
        setStatus(words.ready);
      }
      if (result) showRun(result, last.text, true);
    } catch (e) {
      setStatus('');
      await showMessage(e.message);
    } finally {
      busy = false;
      $('undo').disabled = corrections.length === 0;
    }
  }

  // The closing message of a run, as the window words it, in #summary: a
  // series of more than LISTED_DOCUMENTS documents gives its count and its
  // documents in a folded list (a <details>, closed), the others one a
  // line. The lines keep their line breaks in the element's text.
  const LISTED_DOCUMENTS = 10;
  function showSummary(result, title) {
    const report = result.report;
    const names = result.documents.map((d, i) => title + (i === 0 ? '' : '-' + (i + 1)) + '.pm6');
    const lines = names.map((name, i) => format(words.documentLine, name, report.placed[i]));
    const element = $('summary');
    element.textContent = '';
    let text;
    if (names.length === 1) {
      text = format(words.done, names[0]);
    } else if (names.length <= LISTED_DOCUMENTS) {
      text = format(words.doneSeries, names.length) + '\n' + lines.join('\n');
    } else {
      element.append(format(words.doneSeries, names.length) + '\n');
      const fold = document.createElement('details');
      const caption = document.createElement('summary');
      caption.textContent = format(words.documentRange, names[0], names[names.length - 1]);
      fold.append(caption, lines.join('\n') + '\n');
      element.append(fold);
      text = '';
    }
    // As the window counts them: only the cells that got a pinyin go with
    // their pinyin; letters, digits and marks, which have none, are apart.
    const after = [];
    const counts = report.counts;
    after.push(format(words.placedLine, counts.withPinyin));
    const others = counts.placed - counts.withPinyin - counts.knownWithoutPinyin;
    if (others > 0) after.push(format(words.othersLine, others));
    for (const note of report.notes) after.push(noteText(note, report.rowsUnknown));
    if (names.length > glossa.PREVIEWED_DOCUMENTS) {
      after.push(format(words.previewed, glossa.PREVIEWED_DOCUMENTS));
    }
    element.append((text === '' ? '' : text + '\n') + after.join('\n'));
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
      const result = await glossa.annotate(text, runOptions(), onProgress);
      corrections = [];
      keptText = text;
      keepText();
      showRun(result, text, false);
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
    $('preview').addEventListener('load', decoratePreview);
    // Enter in 其他读音's field takes what was typed (the form's first
    // button is 取消).
    $('other-reading-text').addEventListener('keydown', (e) => {
      if (e.key !== 'Enter') return;
      e.preventDefault();
      $('other-reading').close('ok');
    });
    $('mark-readings').addEventListener('change', showMarks);
    $('fit-width').addEventListener('change', fitPreview);
    let fitting = null;
    window.addEventListener('resize', () => {
      cancelAnimationFrame(fitting);
      fitting = requestAnimationFrame(fitPreview);
    });
    $('undo').addEventListener('click', undoCorrection);
    document.addEventListener('keydown', (e) => {
      const typing = e.target instanceof HTMLInputElement || e.target instanceof HTMLTextAreaElement;
      if (e.key === 'z' && (e.ctrlKey || e.metaKey) && !typing && corrections.length > 0) {
        e.preventDefault();
        undoCorrection();
      }
    });
    glossaWordList.wire(showMessage);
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
  window.glossaPage = {ready, annotate, openFile, showMessage, undoCorrection,
    previewsShown: () => previewsShown};
})();
