// What the browser test runs through the page and the Linux binary alike: the arguments of the
// end-to-end tables (read from their C++ sources), random arguments, and a large mixed file.
import { readFileSync } from 'node:fs';

// The bytes of the C++ string literals in `text` (a latin1 string of the source's bytes) from
// `at` on, adjacent ones joined: [bytes, end].
function literalAt(text, at) {
  let bytes = '';
  for (;;) {
    while (/\s/.test(text[at])) ++at;
    if (text[at] !== '"') return [bytes, at];
    for (++at; text[at] !== '"'; ++at) {
      if (text[at] !== '\\') {
        bytes += text[at];
        continue;
      }
      const next = text[++at];
      const simple = { n: '\n', r: '\r', t: '\t', '\\': '\\', '"': '"', "'": "'" };
      if (next in simple) {
        bytes += simple[next];
      } else if (next === 'x') {
        const hex = /^[0-9a-fA-F]+/.exec(text.slice(at + 1))[0];
        bytes += String.fromCharCode(parseInt(hex, 16));
        at += hex.length;
      } else {
        const octal = /^[0-7]{1,3}/.exec(text.slice(at))[0];
        bytes += String.fromCharCode(parseInt(octal, 8));
        at += octal.length - 1;
      }
    }
    ++at;
  }
}

// The word lists of `{"a", "b"}` from `at` (at its brace).
function wordListAt(text, at) {
  const words = [];
  for (++at; ;) {
    while (/[\s,]/.test(text[at])) ++at;
    if (text[at] === '}') return words;
    const [bytes, end] = literalAt(text, at);
    if (end === at) throw new Error(`not a literal at ${text.slice(at, at + 40)}`);
    words.push(Buffer.from(bytes, 'latin1').toString('utf8'));
    at = end;
  }
}

function source(path) {
  return readFileSync(path).toString('latin1');
}

// The argument lists of the end-to-end tables: each case's words, each documented address's
// argument, and the refusals that name no file (the page has no file system to name one in).
export function tableArguments(sourceDir) {
  const cases = [];
  const main = source(`${sourceDir}/main_test.cpp`);
  for (const match of main.matchAll(/EndToEndCase\{\s*"([^"]+)",\s*\{/g)) {
    cases.push({ name: match[1], words: wordListAt(main, match.index + match[0].length - 1) });
  }
  const addresses = main.slice(main.indexOf('kDocumentedAddresses{'));
  for (const match of addresses.matchAll(/\{"(\w+)", "([^"]*)", "[^"]*"\}/g)) {
    cases.push({ name: `Address${match[1]}`, words: [match[2]] });
  }
  const filterSource = source(`${sourceDir}/main_filter_test.cpp`);
  for (const match of filterSource.matchAll(/RefusalCase\{\s*"(\w+)",\s*\{/g)) {
    const words = wordListAt(filterSource, match.index + match[0].length - 1);
    const file = words[words.indexOf('-f') + 1];
    if (!words.includes('-f') || file === undefined || file === '-') cases.push({ name: match[1], words });
  }
  cases.push({ name: 'Help', words: ['--help'] }, { name: 'Version', words: ['--version'] });
  return cases;
}

// A small deterministic generator, so that a failure comes back on the next run.
export function randomSource(seed) {
  let state = seed >>> 0;
  return (limit) => {
    state = (Math.imul(state, 1664525) + 1013904223) >>> 0;
    return state % limit;
  };
}

const kPieces = ['0', '1', '2', '9', '12', '25', '1990', '32767', '32768', '99999', '/', '/', '-',
  '.', 'e', 'E', 'd', 'D', '&H', '&O', '%', '!', '#', '$', '+', ' ', '\t', 'ā', '²', '日'];

export function randomWord(next) {
  let word = '';
  for (let length = next(12); length > 0; --length) word += kPieces[next(kPieces.length)];
  return word;
}

export function randomArguments(count, seed) {
  const next = randomSource(seed);
  const all = [];
  for (let i = 0; i < count; ++i) {
    const words = [];
    for (let n = next(3) + 1; n > 0; --n) words.push(randomWord(next));
    // A first word of an option would make most of them usage errors: those are in the table.
    if (words[0].startsWith('-')) words[0] = words[0].slice(1);
    all.push(words);
  }
  return all;
}

// `lines` lines of every kind the filter meets: plain dates, good and bad, random words, CR LF
// ends, empty lines, a NUL, a line longer than the program keeps, and no end on the last one.
export function mixedFile(lines, seed) {
  const next = randomSource(seed);
  const parts = [];
  for (let i = 0; i < lines; ++i) {
    let line;
    switch (next(8)) {
      case 0: case 1: case 2:
        line = `${next(14)}/${next(33)}/${next(4000)}`;
        break;
      case 3:
        line = `${String(next(13)).padStart(2, '0')}-${String(next(32)).padStart(2, '0')}-${next(70000) - 35000}`;
        break;
      case 4:
        line = randomWord(next);
        break;
      case 5:
        line = next(50) === 0 ? ' '.repeat(200) + 'x'.repeat(next(300)) + '12/25/1990' : '';
        break;
      case 6:
        line = next(20) === 0 ? '12/25/1990\0tail' : `  ${next(13)}/${next(32)}/${next(100)}`;
        break;
      default:
        line = `${next(13)}/${next(32)}/${next(3000)}\r`;
    }
    parts.push(line);
  }
  return Buffer.from(parts.join('\n'), 'utf8');
}
