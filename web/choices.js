// What the page and its worker both name: the shipped scripts and templates
// by the settings' values, the defaults of a run, and how many documents the
// preview shows.
'use strict';

self.glossaChoices = {
  SCRIPTS: {modern: 'RUBETA.DAT', citation: 'RUBETA-CITATION.DAT',
    classical: 'RUBETA-CLASSICAL.DAT'},
  TEMPLATES: {standard: 'RUBETA.PRO', large: 'RUBETA-LARGE.PRO'},
  DEFAULTS: {script: 'modern', template: 'standard', lineBreaks: true, rowMark: '',
    rowEndMark: '', title: 'PMOUTPUT'},
  // The documents the preview shows of a long text, as the window's preview.
  PREVIEWED_DOCUMENTS: 50,
};
