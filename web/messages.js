// The page's words: its captions and the window's messages (the Chinese as
// forms/user_messages.cpp and the main window word them), in Chinese, and in
// English where the browser's first language is English. An error or a note
// arrives from the module as data (its code, role, counts) and is worded
// here.
'use strict';

(function () {
  const languages = navigator.languages && navigator.languages.length
    ? navigator.languages : [navigator.language || 'zh-CN'];
  const english = /^en\b/i.test(languages[0] || '');

  const zh = {
    lang: 'zh-CN',
    title: 'Glossa 汉字注音排版系统 V@ — 网页版',
    boxLabel: '要注音的文字',
    boxPlaceholder: '在这里输入或粘贴中文，或把 .txt 文件拖到这里。',
    open: '打开文件...',
    annotate: '注音',
    print: '打印',
    download: '下载',
    downloadPm6: 'PageMaker 文档',
    downloadPm6Series: 'PageMaker 文档（%1 个，ZIP）',
    downloadDocx: 'Word 文档',
    downloadOdt: 'OpenDocument 文本',
    downloadHtml: 'HTML 网页',
    settings: '设置',
    script: '替换脚本',
    scriptModern: '现代文章：“一”“不”按实际读音标变调（默认）',
    scriptCitation: '“一”“不”一律标本调',
    scriptClassical: '古诗文：文读音，实词不标轻声',
    template: '模板',
    templateStandard: '紧凑：16 磅宋体，每行 21 字，A4 四页（默认）',
    templateLarge: '大字：28 磅楷体，每行 12 字，供低年级学生',
    lineBreaks: '文中每一行另起一行排',
    rowMark: '换行控制标志',
    rowEndMark: '辅助换行标志',
    preview: '预览',
    previewEmpty: '注音后，这里显示文档的页面。',
    licence: '许可与来源',
    loading: '正在载入……',
    loadingModule: '正在载入程序……',
    loadingScript: '正在下载替换脚本 %1……',
    compilingScript: '正在准备替换脚本……',
    loadingTemplate: '正在下载模板……',
    ready: '就绪。',
    annotating: '正在注音……',
    ok: '确定',
    cancel: '取消',
    openAnyway: '打开',
    messageTitle: '系统提示',
    unsavedOpen: '文本框里的文字还没有注音，也没有保存成文档；打开\u201c%1\u201d会替换它们。\n仍要打开吗？',
    openFailed: '打开文件失败：',
    annotateFailed: '注音失败：',
    done: '注音完成。文档可以下载：%1',
    doneSeries: '注音完成。文字排成 %1 个文档：',
    documentLine: '%1（%2 字）',
    documentRange: '%1 至 %2',
    previewed: '预览显示前 %1 个文档。',
    placedLine: '%1 个字连同拼音排入了文档。',
    othersLine: '%1 个其他字符（字母、数字、标点等）排入了文档，没有拼音。',
    emptyBox: '文本框是空的，没有可保存的文档。请先输入或打开要注音的文字。',
    notStored: '浏览器无法保存文本框里的文字（存储空间已满）；关闭网页前请先把文字另存。',
    downloadFailed: '无法下载%1：%2（%3），请检查网络后重试。',
    noBrowserSupport: '这个浏览器不支持本网页需要的功能（WebAssembly、DecompressionStream）。请换用新版的浏览器。',
    roles: {script: '替换脚本', template: '模板文件', text: '文本文件', document: '文档',
      settings: '设置文件', help: '帮助文件', '': '文件'},
    errors: {
      notFound: '找不到%role：%path',
      readFailed: '无法读取%role：%path（原因不明）',
      invalidData: '%role的内容无法识别%suffix',
      tooShort: '%role不完整：%path 只有 %count 字节，至少需要 %limit 字节',
      noText: '没有可注音的文字。',
      tooLarge: '%role太大：%path 超过了允许的 %limit 字节',
      notText: '这不是文本文件：偏移 %count 处的字节在 UTF-8、UTF-16 和 GBK 中都不是文字%suffix',
      noSections: '%role中没有任何替换节（没有一行是\u201c[Found]\u201d）%suffix',
      notPageMaker: '%role不是 PageMaker 文档%suffix',
      noCharacterCells: '%role中没有可填入汉字的位置（\u201c囗\u201d）%suffix',
      noPinyinCells: '%role中没有可填入拼音的位置%suffix',
      workingTextTooLong: '替换脚本的第 %count 节（第 %line 行）会使文字超过 %limit 个字符，注音已停止%suffix',
      nothingPlacedBreaks: '文字中只有换行，没有可排入文档的字符。',
      nothingPlaced: '没有任何字符排入文档：文字中的 %count 个字符都没有排入（第一个是 %character）。',
      cellGone: '这一格已不在文档中，请重新注音。',
      other: '%role的内容无法识别%suffix',
    },
    notes: {
      textCut: '全文 %total 个字符，只处理了前 %count 个。',
      documentLimit: '全文排满了一次注音最多写的 %count 个文档，其余的字未排入。',
      scriptIncomplete: '替换脚本的最后一节不完整，未执行。',
      charactersDropped: '%count 个字因模板已无空位未排入：%shown',
      charactersSkipped: '%count 个字不是 GBK 的双字节字符，无法排版，已跳过：%shown',
      scriptDamaged: '替换脚本第 %count 行有损坏的字节（不是 GBK 或 UTF-8 文字），该处的替换节可能不起作用。',
      readingsDoubtful: '其中 %count 个多音字按常用读音注出，已在预览中标出，请核对',
      charactersUnmarked: '%count 个字符在替换脚本中没有拼音，未排入：%shown',
      pinyinBlanked: '%count 个拼音超过六个字母或含非 ASCII 字符，拼音格留空',
      malformedEnd: '替换结果中有不完整的注音标记，其后的内容未排入',
      rowBreaksIgnored: '模板的行无法识别，文中 %count 处换行未能另起一行，正文接排',
    },
    rowsUnknown: {
      notADocument: '模板不是本程序能读的 PageMaker 文档',
      noCells: '模板里没有字格',
      outsideRanges: '模板有字格不在程序填写的范围内',
      notInFrames: '模板有字格不在任何页面的文字框里',
      outOfOrder: '模板的字格填写次序与阅读次序不同',
      pinyinNotOver: '模板的拼音格与字格对不上',
    },
    decoding: '文件按 %1 读取，其中 %2 个字节不是有效的 %1 文字（第一个在偏移 %3 处），%4。',
    decodingKeptGbk: '已原样保留，无法排版',
    decodingReplaced: '已替换为\u201c\uFFFD\u201d',
    markReadings: '标出多音字',
    fitWidth: '适合宽度',
    undoCorrection: '撤销更正',
    thisCell: '只改这一处',
    everywhere: '以后都这样读',
    otherReading: '其他读音...',
    otherReadingTitle: '其他读音',
    otherReadingPrompt: '\u201c%1\u201d的读音（如 zhòng、zhong4、lü、lv）：',
    readingsFor: '\u201c%1\u201d的读音',
    wordsCommand: '我的词语...',
    wordsTitle: '我的词语',
    wordColumn: '词语',
    pinyinColumn: '拼音',
    find: '查找',
    add: '添加',
    remove: '删除',
    save: '保存',
    notSaved: '未保存。',
    importWords: '导入 words.txt...',
    exportWords: '导出 words.txt',
    notImported: '未导入。',
    listNotSaved: '词语表有误，未保存：',
    wordList: {
      where: '词语表 %1 第 %2 行有误：',
      badByte: '有不是 UTF-8 的字节。',
      outsideGbk: '\u201c%1\u201d不在 GBK 字符集中，无法排版。',
      syllableCount: '\u201c%1\u201d有 %2 个字，却有 %3 个音节，应当一字一个音节。',
      noSyllable: '\u201c%1\u201d不是普通话的音节。',
    },
    networkError: '网络错误',
    httpError: '服务器答复 %1',
    damagedDownload: '下载的内容已损坏',
  };

  const en = {
    lang: 'en',
    title: 'Glossa Chinese text with pinyin V@ — on the web',
    boxLabel: 'Text to annotate',
    boxPlaceholder: 'Type or paste Chinese text here, or drop a .txt file here.',
    open: 'Open file...',
    annotate: 'Annotate',
    print: 'Print',
    download: 'Download',
    downloadPm6: 'PageMaker document',
    downloadPm6Series: 'PageMaker documents (%1, ZIP)',
    downloadDocx: 'Word document',
    downloadOdt: 'OpenDocument text',
    downloadHtml: 'HTML page',
    settings: 'Settings',
    script: 'Replacement script',
    scriptModern: 'Modern texts: 一 and 不 with their tone changes (default)',
    scriptCitation: '一 and 不 always in their citation tones',
    scriptClassical: 'Classical poetry: literary readings, no neutral tones on content words',
    template: 'Template',
    templateStandard: 'Compact: SimSun 16 pt, 21 characters a row, four A4 pages (default)',
    templateLarge: 'Large print: KaiTi 28 pt, 12 characters a row, for early readers',
    lineBreaks: 'Each line of the text starts a new row',
    rowMark: 'Row break mark',
    rowEndMark: 'Row end mark',
    preview: 'Preview',
    previewEmpty: 'After annotating, the document\'s pages show here.',
    licence: 'Licences and sources',
    loading: 'Loading…',
    loadingModule: 'Loading the program…',
    loadingScript: 'Downloading the replacement script %1…',
    compilingScript: 'Preparing the replacement script…',
    loadingTemplate: 'Downloading the template…',
    ready: 'Ready.',
    annotating: 'Annotating…',
    ok: 'OK',
    cancel: 'Cancel',
    openAnyway: 'Open',
    messageTitle: 'System message',
    unsavedOpen: 'The text in the box has not been annotated or saved as a document; opening \u201c%1\u201d replaces it.\nOpen it anyway?',
    openFailed: 'Could not open the file: ',
    annotateFailed: 'Annotation failed: ',
    done: 'Annotation done. The document can be downloaded: %1',
    doneSeries: 'Annotation done. The text fills %1 documents:',
    documentLine: '%1 (%2 characters)',
    documentRange: '%1 to %2',
    previewed: 'The preview shows the first %1 documents.',
    placedLine: '%1 characters reached the documents with their pinyin.',
    othersLine: 'Other characters (letters, digits, marks) set in the documents, without pinyin: %1.',
    emptyBox: 'The text box is empty: there is no document to save. Type or open the text to annotate first.',
    notStored: 'The browser cannot keep the text of the box (its storage is full); save the text elsewhere before closing the page.',
    downloadFailed: 'Could not download the %1: %2 (%3). Check the network and try again.',
    noBrowserSupport: 'This browser lacks what the page needs (WebAssembly, DecompressionStream). Please use a recent browser.',
    roles: {script: 'replacement script', template: 'template', text: 'text file', document: 'document',
      settings: 'settings file', help: 'help file', '': 'file'},
    errors: {
      notFound: 'Cannot find the %role: %path',
      readFailed: 'Cannot read the %role: %path',
      invalidData: 'The content of the %role is not recognised%suffix',
      tooShort: 'The %role is incomplete: %path has only %count bytes, at least %limit are needed',
      noText: 'There is no text to annotate.',
      tooLarge: 'The %role is too large: %path is more than the %limit bytes allowed',
      notText: 'This is no text file: the byte at offset %count is text in neither UTF-8, UTF-16 nor GBK%suffix',
      noSections: 'The %role has no replacement section (no line is \u201c[Found]\u201d)%suffix',
      notPageMaker: 'The %role is no PageMaker document%suffix',
      noCharacterCells: 'The %role has no place for a character (\u201c囗\u201d)%suffix',
      noPinyinCells: 'The %role has no place for a pinyin%suffix',
      workingTextTooLong: 'Section %count of the replacement script (line %line) would make the text longer than %limit characters; annotation stopped%suffix',
      nothingPlacedBreaks: 'The text holds only line breaks: nothing can go into a document.',
      nothingPlaced: 'No character reached the document: none of the %count characters of the text was placed (the first is %character).',
      cellGone: 'This cell is no longer in the document: annotate the text again.',
      other: 'The content of the %role is not recognised%suffix',
    },
    notes: {
      textCut: 'The text has %total characters; only the first %count were annotated.',
      documentLimit: 'The text filled the %count documents one run writes at most; the rest was not placed.',
      scriptIncomplete: 'The last section of the replacement script is incomplete and was not applied.',
      charactersDropped: '%count characters found no free cell in the template: %shown',
      charactersSkipped: '%count characters are no two-byte GBK characters, cannot be set and were skipped: %shown',
      scriptDamaged: 'Line %count of the replacement script holds a damaged byte (no GBK or UTF-8 text); the sections there may not work.',
      readingsDoubtful: 'Polyphones given their common reading, marked in the preview; please check them: %count',
      charactersUnmarked: '%count characters have no pinyin in the replacement script and were not placed: %shown',
      pinyinBlanked: '%count pinyin are longer than six letters or not ASCII; their cells stay blank',
      malformedEnd: 'The replacement left an unfinished mark; what follows it was not placed',
      rowBreaksIgnored: 'The template\'s rows cannot be read: %count line breaks of the text start no new row and the text runs on',
    },
    rowsUnknown: {
      notADocument: 'the template is no PageMaker document this program reads',
      noCells: 'the template has no character cells',
      outsideRanges: 'a cell of the template lies outside the ranges the program fills',
      notInFrames: 'a cell of the template is in no text frame of a page',
      outOfOrder: 'the template\'s cells are filled in another order than they are read',
      pinyinNotOver: 'the template\'s pinyin cells do not match its character cells',
    },
    decoding: 'The file was read as %1; %2 bytes are no valid %1 text (the first at offset %3) and were %4.',
    decodingKeptGbk: 'kept as they are, and cannot be set',
    decodingReplaced: 'replaced by \u201c\uFFFD\u201d',
    markReadings: 'Mark Polyphones',
    fitWidth: 'Fit Width',
    undoCorrection: 'Undo Correction',
    thisCell: 'Only Here',
    everywhere: 'Always Read So',
    otherReading: 'Other Reading...',
    otherReadingTitle: 'Other Reading',
    otherReadingPrompt: 'Reading of \u201c%1\u201d (as zhòng, zhong4, lü, lv):',
    readingsFor: 'Readings of \u201c%1\u201d',
    wordsCommand: 'My Words...',
    wordsTitle: 'My Words',
    wordColumn: 'Word',
    pinyinColumn: 'Pinyin',
    find: 'Find',
    add: 'Add',
    remove: 'Delete',
    save: 'Save',
    notSaved: 'Not saved.',
    importWords: 'Import words.txt...',
    exportWords: 'Export words.txt',
    notImported: 'Not imported.',
    listNotSaved: 'The word list has an error and was not saved: ',
    wordList: {
      where: 'The word list %1 has an error on line %2: ',
      badByte: 'it holds bytes that are no UTF-8.',
      outsideGbk: '\u201c%1\u201d is not in the GBK character set and cannot be set.',
      syllableCount: '\u201c%1\u201d has %2 characters but %3 syllables: one syllable a character.',
      noSyllable: '\u201c%1\u201d is no Mandarin syllable.',
    },
    networkError: 'network error',
    httpError: 'the server answered %1',
    damagedDownload: 'what arrived is damaged',
  };

  const words = english ? en : zh;

  // `text` with %1, %2, ... replaced by the arguments.
  function format(text, ...args) {
    return text.replace(/%(\d)/g, (m, n) => String(args[Number(n) - 1]));
  }

  // "U+1F600“😀”" for a character a message names.
  function characterText(code) {
    const hex = 'U+' + code.toString(16).toUpperCase().padStart(4, '0');
    if (code < 0x20 || (code >= 0x7f && code <= 0x9f)) return hex;
    return hex + '\u201c' + String.fromCodePoint(code) + '\u201d';
  }

  // One sentence for an error of the module (web_api.cpp's {code, role,
  // file, count, limit, line, character}), as the window's errorText says it;
  // `file` is the name the page gave the file.
  function errorText(error) {
    const role = words.roles[error.role || ''] || words.roles[''];
    const path = error.file || '';
    const suffix = path ? (english ? ': ' : '：') + path : '';
    let text;
    if (error.code === 'nothingPlaced') {
      text = error.count === 0 ? words.errors.nothingPlacedBreaks : words.errors.nothingPlaced;
    } else if (error.code === 'downloadFailed') {
      const reason = error.reason === 'http' ? format(words.httpError, error.status)
        : error.reason === 'damaged' ? words.damagedDownload : words.networkError;
      return format(words.downloadFailed, role, path, reason);
    } else if (error.code === 'noBrowserSupport') {
      return words.noBrowserSupport;
    } else if (error.code === 'wordList') {
      return wordListText(error);
    } else if (error.code === 'noSyllable') {
      return format(words.wordList.noSyllable, error.what);
    } else {
      text = words.errors[error.code] || words.errors.other;
    }
    return text.replace(/%(role|path|suffix|count|limit|line|character)/g, (m, name) => {
      switch (name) {
        case 'role': return role;
        case 'path': return path;
        case 'suffix': return suffix;
        case 'character': return characterText(error.character || 0);
        default: return String(error[name]);
      }
    });
  }

  // A bad line of a word list (web_api.cpp's WordListFailure: {file, line,
  // problem, what, characters, syllables}), as the window's
  // wordListProblemText says it.
  function wordListText(error) {
    const w = words.wordList;
    const where = format(w.where, error.file, error.line);
    switch (error.problem) {
      case 'badByte': return where + w.badByte;
      case 'outsideGbk': return where + format(w.outsideGbk, error.what);
      case 'syllableCount':
        return where + format(w.syllableCount, error.what, error.characters, error.syllables);
      case 'noSyllable': return where + format(w.noSyllable, error.what);
      default: return where;
    }
  }

  // The closing message's line for one note of a run.
  function noteText(note, rowsUnknown) {
    const shown = note.shown + (note.cut ? '……' : '');
    let text = (words.notes[note.kind] || '').replace(/%(count|total|shown)/g,
      (m, name) => name === 'shown' ? shown : String(note[name]));
    if (note.kind === 'rowBreaksIgnored' && rowsUnknown && words.rowsUnknown[rowsUnknown]) {
      text += (english ? ' (' : '（') + words.rowsUnknown[rowsUnknown] + (english ? ')' : '）');
    }
    return text;
  }

  // What the reading of a text file did not keep; empty when it kept every byte.
  function decodingText(decoded) {
    if (!decoded.badBytes) return '';
    const kept = decoded.encoding === 'GBK' ? words.decodingKeptGbk : words.decodingReplaced;
    return format(words.decoding, decoded.encoding, decoded.badBytes, decoded.firstBadByte, kept);
  }

  window.glossaMessages = {words, english, format, errorText, noteText, decodingText};
})();
