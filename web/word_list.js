// The user's word list in the browser: the text of a words.txt (one entry a
// line: the word, white space, one syllable a character; "#" starts a
// comment; engine/user_words.h), kept in the page's storage and given to
// every run, and 我的词语..., the dialog that shows it as a table (word,
// pinyin; add, delete, find), checks it as it saves (glossa.checkWords,
// the module's own check), and exports and imports it as words.txt in the
// format of the window's file. A list with a bad line is never kept: the
// dialog names the line in the window's words, and what was kept stays.
'use strict';

(function () {
  const {words, errorText} = window.glossaMessages;
  const $ = (id) => document.getElementById(id);
  const WORDS_KEY = 'glossa.words';
  const FILE_NAME = 'words.txt';

  // The list kept; '' when none.
  function text() {
    try {
      return localStorage.getItem(WORDS_KEY) || '';
    } catch (e) {
      return '';
    }
  }

  // Keeps `list` (already checked); false when the storage refused it.
  function keep(list) {
    try {
      if (list === '') localStorage.removeItem(WORDS_KEY);
      else localStorage.setItem(WORDS_KEY, list);
      return true;
    } catch (e) {
      return false;
    }
  }

  // `list` with the entry `word` `readings` (tone-marked syllables) added as
  // its last line, which wins over any earlier entry of the word (as
  // ListWithEntry writes it).
  function withEntry(list, word, readings) {
    const head = list !== '' && !list.endsWith('\n') ? list + '\n' : list;
    return head + word + ' ' + readings.join(' ') + '\n';
  }

  // The dialog's rows, and the comment lines before them.
  let comments = '';

  function addRow(word, pinyin) {
    const row = document.createElement('tr');
    for (const [value, label] of [[word, words.wordColumn], [pinyin, words.pinyinColumn]]) {
      const cell = document.createElement('td');
      const input = document.createElement('input');
      input.type = 'text';
      input.value = value;
      input.spellcheck = false;
      input.setAttribute('aria-label', label);
      input.addEventListener('focus', () => setCurrent(row));
      cell.appendChild(input);
      row.appendChild(cell);
    }
    $('word-rows').appendChild(row);
    return row;
  }

  function setCurrent(row) {
    for (const r of $('word-rows').querySelectorAll('tr.current')) r.classList.remove('current');
    if (row) row.classList.add('current');
  }

  // The table filled from the list's text, as the window's dialog reads the
  // file: each entry a row of its word and its pinyin as typed; the comment
  // lines kept, to be written before the rows.
  function fill(list) {
    $('word-rows').textContent = '';
    comments = '';
    for (const line of list.split('\n')) {
      const entry = line.split('#')[0].trim();
      if (entry === '') {
        if (line.trim().startsWith('#')) comments += line.trim() + '\n';
        continue;
      }
      const blank = entry.search(/\s/);
      addRow(blank < 0 ? entry : entry.slice(0, blank), blank < 0 ? '' : entry.slice(blank).trim());
    }
  }

  // The list the table holds, as the window's dialog writes it: the
  // comments, then a line for each row (an empty row an empty line).
  function tableText() {
    let list = comments;
    for (const row of $('word-rows').rows) {
      const [word, pinyin] = Array.from(row.querySelectorAll('input'),
        (input) => input.value.replace(/\s+/g, ' ').trim());
      list += word === '' && pinyin === '' ? '\n' : word + ' ' + pinyin + '\n';
    }
    return list;
  }

  function find() {
    const wanted = $('word-find').value.toLowerCase();
    for (const row of $('word-rows').rows) {
      const values = Array.from(row.querySelectorAll('input'), (i) => i.value.toLowerCase());
      row.hidden = wanted !== '' && !values.some((v) => v.includes(wanted));
    }
  }

  let showMessage = null;

  async function save() {
    const list = tableText();
    try {
      await glossa.checkWords(list);
    } catch (e) {
      if (!e.error || e.error.code !== 'wordList') {
        await showMessage(e.message);
        return;
      }
      // The line counts the comment lines before the rows.
      const row = e.error.line - comments.split('\n').length;
      const rows = $('word-rows').rows;
      if (row >= 0 && row < rows.length) {
        rows[row].hidden = false;
        rows[row].querySelector('input').focus();
      }
      await showMessage(words.notSaved + errorText(Object.assign({}, e.error, {line: row + 1})));
      return;
    }
    if (!keep(list)) {
      await showMessage(words.notStored);
      return;
    }
    $('words').close('saved');
  }

  // Imports the file `file` into the table, as it is, once it reads as a
  // list; a file with a bad line is refused with the line named, and the
  // table keeps what it held.
  async function importFile(file) {
    if (!file) return;
    const bytes = new Uint8Array(await file.arrayBuffer());
    try {
      await glossa.checkWords(bytes);
    } catch (e) {
      const error = e.error && e.error.code === 'wordList'
        ? errorText(Object.assign({}, e.error, {file: file.name})) : e.message;
      await showMessage(words.notImported + error);
      return;
    }
    fill(new TextDecoder().decode(bytes));
    $('word-find').value = '';
  }

  // The list kept, downloaded as words.txt.
  function exportFile() {
    const link = document.createElement('a');
    link.href = URL.createObjectURL(new Blob([text()], {type: 'text/plain;charset=utf-8'}));
    link.download = FILE_NAME;
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(link.href), 60000);
  }

  function applyWords() {
    $('words-open').textContent = words.wordsCommand;
    $('words-title').textContent = words.wordsTitle;
    $('word-column').textContent = words.wordColumn;
    $('pinyin-column').textContent = words.pinyinColumn;
    $('word-add').textContent = words.add;
    $('word-remove').textContent = words.remove;
    $('word-find').placeholder = words.find;
    $('word-save').textContent = words.save;
    $('word-cancel').textContent = words.cancel;
    $('words-import-caption').textContent = words.importWords;
    $('words-export').textContent = words.exportWords;
  }

  // Wires the dialog; `message(text)` shows the page's message box.
  function wire(message) {
    showMessage = message;
    applyWords();
    $('words-open').addEventListener('click', () => {
      fill(text());
      $('word-find').value = '';
      $('words').showModal();
    });
    $('word-add').addEventListener('click', () => {
      $('word-find').value = '';
      find();
      const row = addRow('', '');
      row.querySelector('input').focus();
    });
    $('word-remove').addEventListener('click', () => {
      const row = $('word-rows').querySelector('tr.current');
      if (row) row.remove();
    });
    $('word-find').addEventListener('input', find);
    // Enter in a row or in 查找 would submit the dialog's form, which its
    // first button (取消) closes: it moves to the next field instead, so
    // that nothing typed is dropped.
    $('words').addEventListener('keydown', (e) => {
      if (e.key !== 'Enter' || !(e.target instanceof HTMLInputElement)) return;
      e.preventDefault();
      const fields = Array.from($('words').querySelectorAll('#word-rows input'));
      const next = fields[fields.indexOf(e.target) + 1];
      if (next) next.focus();
    });
    $('word-save').addEventListener('click', save);
    $('words-export').addEventListener('click', exportFile);
    $('words-import').addEventListener('change', (e) => {
      const file = e.target.files[0];
      e.target.value = '';
      importFile(file);
    });
  }

  window.glossaWordList = {text, keep, withEntry, wire, importFile, FILE_NAME};
})();
