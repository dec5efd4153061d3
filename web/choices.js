// What the page and its worker both name: the shipped scripts and templates
// by the settings' values, the defaults of a run, the exports a run makes,
// and how many documents the preview shows.
'use strict';

self.glossaChoices = {
  SCRIPTS: {modern: 'RUBETA.DAT', citation: 'RUBETA-CITATION.DAT',
    classical: 'RUBETA-CLASSICAL.DAT'},
  TEMPLATES: {standard: 'RUBETA.PRO', large: 'RUBETA-LARGE.PRO'},
  DEFAULTS: {script: 'modern', template: 'standard', lineBreaks: true, rowMark: '',
    rowEndMark: '', title: 'PMOUTPUT'},
  // The exports of a run, by their rows of the exporter table (job/exporters.h):
  // every row but the PDF's, which needs a painter the page has none of.
  EXPORTS: ['html', 'docx', 'odt'],
  // The documents the preview shows of a long text, as the window's preview.
  PREVIEWED_DOCUMENTS: 50,
};
