// TOLBRIX's script interface, the same on the page (window.tolbrix) and in the ES module:
// ready, run, filter, renderTones.

const kTicksPerSecond = 18.2;
const kVolume = 0.2;
const encoder = new TextEncoder();
let tolbrixModule = null;

export const ready = createTolbrixModule().then((instance) => {
  tolbrixModule = instance;
});

function joined(chunks) {
  const all = new Uint8Array(chunks.reduce((sum, chunk) => sum + chunk.length, 0));
  let at = 0;
  for (const chunk of chunks) {
    all.set(chunk, at);
    at += chunk.length;
  }
  return all;
}

// One run of the program on `words`, reading `input` as standard input.
function runWords(words, atPage, input) {
  if (tolbrixModule === null) throw new Error('tolbrix: not ready yet (await tolbrix.ready)');
  const m = tolbrixModule;
  const stdout = [];
  const stderr = [];
  const tones = [];
  let awaitsKey = false;
  let read = 0;
  m.tolbrixHandOver = (stream, bytes) => (stream === 1 ? stdout : stderr).push(bytes);
  m.tolbrixReadInput = (heap, buffer, count) => {
    const length = Math.min(count, input.length - read);
    heap.set(input.subarray(read, read + length), buffer);
    read += length;
    return length;
  };
  m.tolbrixTone = (frequency, ticks) => tones.push({ frequency, ticks });
  m.tolbrixAwaitKey = () => {
    awaitsKey = true;
  };
  // A word is text, sent as UTF-8, or bytes as they are.
  const encoded = words.map((word) => (word instanceof Uint8Array ? word : encoder.encode(String(word))));
  const packed = new Uint8Array(encoded.reduce((sum, word) => sum + word.length + 1, 0));
  let at = 0;
  for (const word of encoded) {
    packed.set(word, at);
    at += word.length + 1;
  }
  const address = m._malloc(Math.max(packed.length, 1));
  m.HEAPU8.set(packed, address);
  let status;
  try {
    status = m._tolbrix_run(address, encoded.length, atPage ? 1 : 0);
  } finally {
    m._free(address);
  }
  return { stdout: joined(stdout), stderr: joined(stderr), status, tones, awaitsKey };
}

function ruleWords(options) {
  return options && options.gregorian ? ['--gregorian'] : [];
}

// `tolbrix WORDS`, with `--gregorian` first when asked for. `atPage`: a user reads the answer at
// the page, as at a terminal (the fatal report then ends with the key prompt, and `awaitsKey`).
export function run(words, options = {}) {
  const result = runWords([...ruleWords(options), ...words], Boolean(options.atPage), new Uint8Array(0));
  const { stdout, stderr, status, tones } = result;
  return options.atPage ? result : { stdout, stderr, status, tones };
}

// `tolbrix -f -` given `bytes` on standard input, read in blocks.
export function filter(bytes, options = {}) {
  const { stdout, stderr, status } = runWords([...ruleWords(options), '-f', '-'], false, bytes);
  return { stdout, stderr, status };
}

// The audio graph the page plays: a square wave, as a speaker's, switched to each tone's
// frequency at its start and silent for a pause. Returns the length in seconds.
export function scheduleTones(context, tones, start) {
  const oscillator = context.createOscillator();
  const gain = context.createGain();
  oscillator.type = 'square';
  gain.gain.setValueAtTime(0, start);
  let at = start;
  for (const { frequency, ticks } of tones) {
    if (ticks === 0) break;  // silences at once, dropping what follows
    if (frequency > 0) oscillator.frequency.setValueAtTime(frequency, at);
    gain.gain.setValueAtTime(frequency > 0 ? kVolume : 0, at);
    at += ticks / kTicksPerSecond;
  }
  gain.gain.setValueAtTime(0, at);
  oscillator.connect(gain).connect(context.destination);
  oscillator.start(start);
  oscillator.stop(at);
  return at - start;
}

export function tonesLength(tones) {
  let seconds = 0;
  for (const { ticks } of tones) {
    if (ticks === 0) break;
    seconds += ticks / kTicksPerSecond;
  }
  return seconds;
}

// The samples the page plays for `tones`, rendered offline.
export async function renderTones(tones, sampleRate = 44100) {
  const length = Math.max(1, Math.ceil(tonesLength(tones) * sampleRate));
  const context = new OfflineAudioContext({ numberOfChannels: 1, length, sampleRate });
  scheduleTones(context, tones, 0);
  const rendered = await context.startRendering();
  return rendered.getChannelData(0);
}
