// The page's mirror of the program's lookup (page-stream.js's dictionaryBytes
// and spellings, with accent-fold.js's other spellings), by which the stream
// finds the part of the dictionary that holds a word's term, against
// Dictionary::lookup itself, over every word of every definition of a real
// dictionary: lookup_words (built with the tests) answers each distinct word
// with the program's term, the mirror runs here among the same terms, and any
// word on which they differ fails the check, the first few named.
//   node lookup_test.js LOOKUP_WORDS FOLDER [MIN_OTHER_SPELLINGS]
// MIN_OTHER_SPELLINGS: at least so many words must find their term by another
// spelling (a dictionary whose words carry accents: GCIDE).
'use strict';
const assert = require('assert');
const { execFileSync } = require('child_process');
const fs = require('fs');
const path = require('path');
const vm = require('vm');

const [tool, folder, leastOther] = process.argv.slice(2);
if (!tool || !folder) {
  console.error('usage: node lookup_test.js LOOKUP_WORDS FOLDER [MIN_OTHER_SPELLINGS]');
  process.exit(2);
}
for (const file of ['index.def', 'data.def']) {
  if (!fs.existsSync(path.join(folder, file))) {
    console.error(`FAIL: no dictionary in ${folder} (${file} is missing): build it first (make build)`);
    process.exit(1);
  }
}

// The page's scripts, as the page loads them, in a context of their own.
const context = vm.createContext({ TextEncoder, TextDecoder });
context.window = context;
for (const script of ['accent-fold.js', 'page-stream.js']) {
  const file = path.join(__dirname, '..', '..', 'web', script);
  vm.runInContext(fs.readFileSync(file, 'utf8'), context, { filename: file });
}
const { dictionaryBytes, spellings } = context.wordsnakeStream;

const started = Date.now();
const records = execFileSync(tool, [folder], { maxBuffer: 1 << 30, stdio: ['ignore', 'pipe', 'inherit'] });
// NUL-ended records: the terms, an empty one, then word and term found in turn.
const fields = records.toString('latin1').split('\0');
fields.pop();
const end = fields.indexOf('');
assert.ok(end > 0, 'lookup_words gave no terms');
const terms = new Set(fields.slice(0, end));
const decoder = new TextDecoder(); // as the page reads the program's strings
const differing = [];
const found = { exact: 0, shorter: 0, other: 0, none: 0 };
let words = 0;
for (let i = end + 1; i + 1 < fields.length; i += 2) {
  const [bytes, program] = [fields[i], fields[i + 1]];
  words++;
  // The word as the page meets it: text, from the program's UTF-8.
  const word = decoder.decode(Buffer.from(bytes, 'latin1'));
  const asLooked = dictionaryBytes(word);
  let page = '';
  for (const spelling of spellings(asLooked)) {
    if (terms.has(spelling)) {
      page = spelling;
      break;
    }
  }
  if (page !== program) differing.push([bytes, program, page]);
  if (!program) found.none++;
  else if (program === asLooked) found.exact++;
  else if (asLooked.startsWith(program)) found.shorter++;
  else found.other++;
}
const shown = (s) => JSON.stringify(decoder.decode(Buffer.from(s, 'latin1')));
const counts = `${words} distinct words of ${terms.size} terms' definitions: ${found.exact} found as they stand, ` +
               `${found.shorter} by a shorter beginning, ${found.other} by another spelling, ${found.none} not at all`;
console.log(`${counts} (${Date.now() - started} ms)`);
if (differing.length) {
  console.error(`FAIL: the page's lookup and the program's differ on ${differing.length} words, among them:\n` +
                differing.slice(0, 8).map(([w, p, m]) => `  ${shown(w)}: the program finds ${shown(p)}, the page ${shown(m)}`)
                  .join('\n'));
  process.exit(1);
}
// Every way of finding a term is met (else the check proves little).
assert.ok(words > 10000, `only ${words} words`);
assert.ok(found.exact > 0 && found.shorter > 0 && found.none > 0, counts);
assert.ok(found.other >= Number(leastOther || 0), `fewer than ${leastOther} words found by another spelling`);
console.log('PASS: the page and the program find the same term for every word');
