// Reference readings for measure_words.py: reads a JSON list of strings of Han
// characters on stdin and prints, for each, the list of its characters'
// pinyin as pinyin-pro's segmenting converter gives it, with citation tones.
// The folder that holds pinyin-pro is the first argument.
import { join } from 'node:path';
import { pathToFileURL } from 'node:url';

const { pinyin } = await import(
  pathToFileURL(join(process.argv[2], 'pinyin-pro/dist/esm/index.mjs')).href);

let input = '';
process.stdin.setEncoding('utf8');
process.stdin.on('data', (chunk) => { input += chunk; });
process.stdin.on('end', () => {
  const runs = JSON.parse(input);
  const out = runs.map((run) => pinyin(run, { type: 'array', toneSandhi: false }));
  process.stdout.write(JSON.stringify(out));
});
