// The page: the date field, the log, the key wait after a fatal report, the tones, the file.

const page = {
  form: document.getElementById('ask'),
  date: document.getElementById('date'),
  button: document.getElementById('answer'),
  gregorian: document.getElementById('gregorian'),
  log: document.getElementById('log'),
  soundNote: document.getElementById('sound-note'),
  file: document.getElementById('file'),
  fileStatus: document.getElementById('file-status'),
  download: document.getElementById('download'),
};
const decoder = new TextDecoder();
const kFileChunk = 1 << 20;
const kFirstAnswers = 20;
let audio = null;
let waitingForKey = false;

window.tolbrix = { ready, run, filter, renderTones };

function show(bytes) {
  page.log.textContent += decoder.decode(bytes).replace(/\r\n/g, '\n');
  page.log.scrollTop = page.log.scrollHeight;
}

// A browser lets a page sound only after the user has clicked or pressed a key on it.
function userActed() {
  page.soundNote.hidden = true;
  if (audio === null) audio = new AudioContext();
  if (audio.state === 'suspended') audio.resume();
}

function play(tones) {
  if (tones.length === 0 || audio === null) return;
  scheduleTones(audio, tones, audio.currentTime + 0.01);
}

const kModifiers = new Set(['Shift', 'Control', 'Alt', 'Meta', 'AltGraph']);

function awaitKey() {
  waitingForKey = true;
  page.date.disabled = true;
  page.button.disabled = true;
}

function endKeyWait() {
  waitingForKey = false;
  page.date.disabled = false;
  page.button.disabled = false;
  page.date.focus();
}

document.addEventListener('keydown', (event) => {
  if (waitingForKey) {
    if (kModifiers.has(event.key)) return;
    event.preventDefault();  // the key ends the wait and is not typed
    endKeyWait();
  }
  userActed();
}, true);
document.addEventListener('pointerdown', (event) => {
  userActed();
  if (waitingForKey) {
    event.preventDefault();
    endKeyWait();
  }
}, true);

page.form.addEventListener('submit', (event) => {
  event.preventDefault();
  if (waitingForKey) return;
  const text = page.date.value;
  const result = run(text === '' ? [] : [text], { gregorian: page.gregorian.checked, atPage: true });
  show(result.stdout);
  show(result.stderr);
  play(result.tones);
  if (result.awaitsKey) awaitKey();
});

// The start of every line of `bytes` but the first `count`.
function firstLinesEnd(bytes, count) {
  let at = 0;
  for (let line = 0; line < count; ++line) {
    const end = bytes.indexOf(10, at);
    if (end < 0) return bytes.length;
    at = end + 1;
  }
  return at;
}

// A line that has not ended yet, cut to what its answer can depend on: its leading blanks go, as
// the program drops them, and of the rest only far more than the program keeps of a line, and
// its last byte (a CR before the line feed to come).
function cutLongLine(line) {
  let start = 0;
  while (start < line.length && line[start] === 32) ++start;
  if (line.length - start <= 8192) return line.slice(start);
  const cut = new Uint8Array(4097);
  cut.set(line.subarray(start, start + 4096));
  cut[4096] = line[line.length - 1];
  return cut;
}

// `tolbrix -f NAME`'s answer to `file`, read a chunk at a time: each chunk's whole lines are
// filtered on their own, which answers each as the whole file would (every line is answered
// alone); the unfinished last line waits for the next chunk.
async function answerFile(file, gregorian) {
  const parts = [];
  let carry = new Uint8Array(0);
  let firstShown = false;
  for (let at = 0; at < file.size; at += kFileChunk) {
    const piece = new Uint8Array(await file.slice(at, at + kFileChunk).arrayBuffer());
    const bytes = new Uint8Array(carry.length + piece.length);
    bytes.set(carry);
    bytes.set(piece, carry.length);
    const end = bytes.lastIndexOf(10) + 1;
    if (end > 0) parts.push(filter(bytes.subarray(0, end), { gregorian }).stdout);
    carry = end > 0 ? bytes.slice(end) : bytes;
    if (carry.length > 65536) carry = cutLongLine(carry);
    if (!firstShown && parts.length > 0) {
      firstShown = true;
      show(parts[0].subarray(0, firstLinesEnd(parts[0], kFirstAnswers)));
    }
    page.fileStatus.textContent = `Answered ${Math.min(at + kFileChunk, file.size)} of ${file.size} bytes`;
  }
  if (carry.length > 0) parts.push(filter(carry, { gregorian }).stdout);
  if (!firstShown && parts.length > 0) show(parts[0].subarray(0, firstLinesEnd(parts[0], kFirstAnswers)));
  return new Blob(parts, { type: 'text/plain' });
}

async function answerChosen(file) {
  page.download.hidden = true;
  if (page.download.href) URL.revokeObjectURL(page.download.href);
  page.fileStatus.textContent = `Answering ${file.name}`;
  const answers = await answerFile(file, page.gregorian.checked);
  const name = `${file.name}.answers.txt`;
  page.download.href = URL.createObjectURL(answers);
  page.download.download = name;
  page.download.textContent = `Download ${name}`;
  page.download.hidden = false;
  page.fileStatus.textContent = `${file.name}: answered; the first answers are in the log above`;
}

page.file.addEventListener('change', () => {
  if (page.file.files.length > 0) answerChosen(page.file.files[0]);
});
document.addEventListener('dragover', (event) => {
  event.preventDefault();
  document.body.classList.add('dropping');
});
document.addEventListener('dragleave', () => document.body.classList.remove('dropping'));
document.addEventListener('drop', (event) => {
  event.preventDefault();
  document.body.classList.remove('dropping');
  if (event.dataTransfer.files.length > 0) answerChosen(event.dataTransfer.files[0]);
});

ready.then(() => {
  // Milliseconds since the navigation began, for bench/web.
  window.tolbrixReadyAt = performance.now();
  document.documentElement.dataset.ready = 'yes';
});
