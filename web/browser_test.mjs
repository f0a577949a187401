// The page in Debian's headless chromium, opened from disk with every other request refused: the
// field, the log, the key wait, the file and its download, the tones, and the bytes of `run` and
// `filter` against the Linux binary's.
//
//   node web/browser_test.mjs BUILD_WEB LINUX_TOLBRIX
import assert from 'node:assert/strict';
import { execFileSync, spawnSync } from 'node:child_process';
import { mkdtempSync, readFileSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { after, before, describe, test } from 'node:test';
import { fileURLToPath, pathToFileURL } from 'node:url';

import { launch, openPage } from './browser.mjs';
import { mixedFile, randomArguments, tableArguments } from './cases.mjs';

const here = dirname(fileURLToPath(import.meta.url));
const buildDir = resolve(process.argv[2] ?? join(here, '..', 'build-web'));
const linuxTolbrix = resolve(process.argv[3] ?? join(here, '..', 'build', 'tolbrix'));
const pageUrl = pathToFileURL(join(buildDir, 'tolbrix.html')).href;
const scratch = mkdtempSync(join(tmpdir(), 'tolbrix-web-'));
const kTick = 1 / 18.2;

function linux(words, input = Buffer.alloc(0)) {
  const run = spawnSync(linuxTolbrix, words, { input, maxBuffer: 1 << 30 });
  return { stdout: run.stdout, stderr: run.stderr, status: run.status };
}

function hex(bytes) {
  return Buffer.from(bytes).toString('hex');
}

let browser;
let page;
let requests;

before(async () => {
  browser = await launch();
  ({ page, requests } = await openPage(browser, pageUrl));
  // Every value the page's audio graph is given, to see what it plays.
  await page.addInitScript(() => {
    window.audioEvents = [];
    const original = AudioParam.prototype.setValueAtTime;
    AudioParam.prototype.setValueAtTime = function (value, time) {
      window.audioEvents.push({ value, time });
      return original.call(this, value, time);
    };
  });
  await page.reload();
  await page.evaluate(() => window.tolbrix.ready);
});

after(async () => {
  await browser?.close();
});

async function logText() {
  return page.getByRole('log').textContent();
}

async function answer(text) {
  await page.getByLabel('Date', { exact: true }).fill(text);
  await page.getByLabel('Date', { exact: true }).press('Enter');
}

describe('the page', () => {
  test('says once, until a key or a click, that sound needs one', async () => {
    assert.equal(await page.locator('#sound-note').isVisible(), true);
    await page.getByLabel('Date', { exact: true }).focus();
    await page.keyboard.press('Tab');
    assert.equal(await page.locator('#sound-note').isVisible(), false);
  });

  test('answers a date on Enter as the console shows it', async () => {
    await answer('12/25/1990');
    assert.equal(await logText(), '\nA cold Tuesday\n');
  });

  test('is used with the keyboard alone: Tab reaches the button and the box in order', async () => {
    await page.getByLabel('Date', { exact: true }).fill('');
    await page.keyboard.type('04/04/2024');
    await page.keyboard.press('Tab');
    assert.equal(await page.evaluate(() => document.activeElement.id), 'answer');
    await page.keyboard.press('Space');
    assert.match(await logText(), /\nA warm breezy Wednesday\n$/);
    await page.keyboard.press('Tab');
    assert.equal(await page.evaluate(() => document.activeElement.id), 'gregorian');
  });

  test('fits 320 px without scrolling sideways', async () => {
    const narrow = await browser.newPage({ viewport: { width: 320, height: 640 } });
    await narrow.goto(pageUrl);
    const widths = await narrow.evaluate(() => [document.documentElement.scrollWidth, window.innerWidth]);
    await narrow.close();
    assert.ok(widths[0] <= widths[1], `${widths[0]} px wide at ${widths[1]}`);
  });

  test('answers on the button, by the Gregorian calendar when it is ticked', async () => {
    await page.getByLabel('Gregorian calendar').check();
    await page.getByLabel('Date', { exact: true }).fill('3/1/2000');
    await page.getByRole('button', { name: 'Answer' }).click();
    await page.getByLabel('Gregorian calendar').uncheck();
    // A day the two calendars name apart.
    const expected = linux(['--gregorian', '3/1/2000']).stdout.toString().replace(/\r\n/g, '\n');
    assert.notEqual(expected, linux(['3/1/2000']).stdout.toString().replace(/\r\n/g, '\n'));
    assert.ok((await logText()).endsWith(`\nA warm breezy Wednesday\n${expected}`));
  });

  test('gives a bad date the notice and plays its two tones', async () => {
    await page.evaluate(() => { window.audioEvents.length = 0; });
    await answer('13/1/1990');
    assert.match(await logText(), /\nIllegal date !\.\.\.\. specify MM\/DD\/YYYY\n\n$/);
    const events = await page.evaluate(() => window.audioEvents);
    const frequencies = events.filter((event) => event.value > 1).map((event) => event.value);
    assert.deepEqual(frequencies, [1000, 500]);
    const starts = events.filter((event) => event.value > 1).map((event) => event.time);
    assert.ok(Math.abs(starts[1] - starts[0] - 2 * kTick) < 1e-6);
    const last = events[events.length - 1];
    assert.equal(last.value, 0);
    assert.ok(Math.abs(last.time - starts[1] - 4 * kTick) < 1e-6);
  });

  test('after a fatal report waits for a key, which a modifier alone is not', async () => {
    await answer('1/1/32768');
    assert.match(await logText(),
      /\n\nOverflow in module TOLBRIX {2}at address 0001:002A\n\nHit any key to return to system\n$/);
    const field = page.getByLabel('Date', { exact: true });
    assert.equal(await field.isDisabled(), true);
    for (const modifier of ['Shift', 'Control', 'Alt', 'Meta']) {
      await page.keyboard.press(modifier);
      assert.equal(await field.isDisabled(), true, `${modifier} ended the wait`);
    }
    await page.keyboard.press('x');
    assert.equal(await field.isDisabled(), false);
    assert.equal(await field.inputValue(), '1/1/32768', 'the key that ended the wait was typed');
  });

  test('after a fatal report a click ends the wait too', async () => {
    await answer('99999/1/90');
    assert.equal(await page.getByLabel('Date', { exact: true }).isDisabled(), true);
    await page.locator('h1').click();
    assert.equal(await page.getByLabel('Date', { exact: true }).isDisabled(), false);
  });

  test('answers a chosen file, and its download holds what tolbrix -f writes', async () => {
    for (const gregorian of [false, true]) {
      // More than one chunk of the page's reading, and a line longer than the page carries
      // whose CR ends a chunk, its LF starting the next.
      const mixed = mixedFile(200000, gregorian ? 7 : 8);
      const head = '\n' + ' '.repeat(70000) + '1/1/2000';
      const chunk = 1 << 20;
      const crAt = (Math.ceil((mixed.length + head.length + 2000000) / chunk) + 1) * chunk - 1;
      const bytes = Buffer.concat([mixed,
        Buffer.from(head + 'z'.repeat(crAt - mixed.length - head.length) + '\r\n4/4/2000')]);
      assert.equal(bytes[crAt], 13);
      const path = join(scratch, gregorian ? 'gregorian dates.txt' : 'dates.txt');
      writeFileSync(path, bytes);
      await page.getByLabel('Gregorian calendar').setChecked(gregorian);
      await page.getByLabel('Dates file').setInputFiles(path);
      const link = page.locator('#download');
      await link.waitFor({ state: 'visible', timeout: 60000 });
      const [download] = await Promise.all([page.waitForEvent('download'), link.click()]);
      const name = gregorian ? 'gregorian dates.txt.answers.txt' : 'dates.txt.answers.txt';
      assert.equal(download.suggestedFilename(), name);
      const expected = linux([...(gregorian ? ['--gregorian'] : []), '-f', path]);
      const got = readFileSync(await download.path());
      assert.equal(got.length, expected.stdout.length);
      assert.ok(got.equals(expected.stdout), 'the download differs from tolbrix -f');
      const firstLines = expected.stdout.toString('latin1').split('\n').slice(0, 3).join('\n');
      assert.ok((await logText()).includes(firstLines.replace(/\r/g, '')));
    }
    await page.getByLabel('Gregorian calendar').setChecked(false);
  });

  test('answers a file dropped on the page as one chosen', async () => {
    const text = '12/25/1990\r\n13/1/1990\n1/1/32768';
    const dropped = await page.evaluateHandle((content) => {
      const transfer = new DataTransfer();
      transfer.items.add(new File([content], 'dropped.txt'));
      return transfer;
    }, text);
    await page.dispatchEvent('main', 'drop', { dataTransfer: dropped });
    const link = page.locator('#download');
    // A selector, not waitForFunction: that one evaluates its test as a string in the page after
    // its first try, which the page's content security policy refuses.
    await page.locator('#download[download="dropped.txt.answers.txt"]').waitFor({ state: 'attached' });
    const [download] = await Promise.all([page.waitForEvent('download'), link.click()]);
    const path = join(scratch, 'dropped.txt');
    writeFileSync(path, text);
    assert.ok(readFileSync(await download.path()).equals(linux(['-f', path]).stdout));
  });
});

describe('the script interface', () => {
  test('renders the bad date tones: 1000 Hz for two ticks, then 500 Hz for four', async () => {
    const sampleRate = 48000;
    const samples = await page.evaluate(async (rate) => {
      const { tones } = window.tolbrix.run(['13/1/1990']);
      return Array.from(await window.tolbrix.renderTones(tones, rate));
    }, sampleRate);
    // Each tone's length and frequency, from where the square wave changes sign.
    const crossings = [];
    for (let i = 1; i < samples.length; ++i) {
      if ((samples[i - 1] < 0) !== (samples[i] < 0) && samples[i] !== 0) crossings.push(i);
    }
    const gaps = crossings.slice(1).map((at, i) => at - crossings[i]);
    const firstHalfPeriod = gaps[0];
    const split = gaps.findIndex((gap) => gap > firstHalfPeriod * 1.5);
    const first = crossings.slice(0, split + 1);
    const second = crossings.slice(split + 1);
    const frequency = (part) => ((part.length - 1) / 2) / ((part[part.length - 1] - part[0]) / sampleRate);
    assert.ok(Math.abs(frequency(first) - 1000) < 5, `first tone ${frequency(first)} Hz`);
    assert.ok(Math.abs(frequency(second) - 500) < 5, `second tone ${frequency(second)} Hz`);
    assert.ok(Math.abs(second[0] / sampleRate - 2 * kTick) < 0.002, 'first tone length');
    assert.ok(Math.abs(samples.length / sampleRate - 6 * kTick) < 0.002, 'both tones length');
    assert.ok(Math.abs(second[second.length - 1] / sampleRate - 6 * kTick) < 0.002);
  });

  async function pageRun(words, gregorian) {
    return page.evaluate(({ words, gregorian }) => {
      const result = window.tolbrix.run(words, { gregorian });
      return { stdout: Array.from(result.stdout), stderr: Array.from(result.stderr), status: result.status };
    }, { words, gregorian });
  }

  function assertSameRun(got, expected, label) {
    assert.equal(hex(got.stdout), hex(expected.stdout), `${label}: standard output`);
    assert.equal(hex(got.stderr), hex(expected.stderr), `${label}: standard error`);
    assert.equal(got.status, expected.status, `${label}: exit status`);
  }

  test('run gives the Linux bytes on the end-to-end tables, by both calendars', async () => {
    const cases = tableArguments(join(here, '..', 'src'));
    assert.ok(cases.length > 20, 'the tables were not read');
    for (const gregorian of [false, true]) {
      for (const { name, words } of cases) {
        const expected = linux([...(gregorian ? ['--gregorian'] : []), ...words]);
        assertSameRun(await pageRun(words, gregorian), expected, `${name} ${gregorian}`);
      }
    }
  });

  test('run gives the Linux bytes on random arguments', async () => {
    const all = randomArguments(1000, 29).map((words, i) => ({ words, gregorian: i % 2 === 1 }));
    const got = await page.evaluate((runs) => runs.map(({ words, gregorian }) => {
      const result = window.tolbrix.run(words, { gregorian });
      return { stdout: Array.from(result.stdout), stderr: Array.from(result.stderr), status: result.status };
    }), all);
    for (const [i, { words, gregorian }] of all.entries()) {
      const expected = linux([...(gregorian ? ['--gregorian'] : []), ...words]);
      assertSameRun(got[i], expected, JSON.stringify(words));
    }
  });

  test('filter gives the Linux bytes of tolbrix -f - on a mixed file, by both calendars', async () => {
    for (const gregorian of [false, true]) {
      const bytes = mixedFile(200000, gregorian ? 3 : 4);
      const expected = linux([...(gregorian ? ['--gregorian'] : []), '-f', '-'], bytes);
      const got = await page.evaluate(({ data, gregorian }) => {
        const input = Uint8Array.from(atob(data), (c) => c.charCodeAt(0));
        const result = window.tolbrix.filter(input, { gregorian });
        let text = '';
        for (const byte of result.stdout) text += String.fromCharCode(byte);
        return { stdout: btoa(text), stderr: Array.from(result.stderr), status: result.status };
      }, { data: bytes.toString('base64'), gregorian });
      assert.ok(Buffer.from(got.stdout, 'base64').equals(expected.stdout), 'filter output differs');
      assert.equal(hex(got.stderr), hex(expected.stderr));
      assert.equal(got.status, expected.status);
    }
  });

  test('the module beside the page exports the same interface', async () => {
    // A page of someone else's, blank and without the page's policy, imports the module's text.
    const context = await browser.newContext();
    const other = await context.newPage();
    const refused = [];
    await context.route('**/*', (route) => {
      refused.push(route.request().url());
      return route.abort();
    });
    await other.goto('about:blank');
    const source = readFileSync(join(buildDir, 'tolbrix.mjs'), 'utf8');
    const out = await other.evaluate(async (text) => {
      const url = URL.createObjectURL(new Blob([text], { type: 'text/javascript' }));
      const module = await import(url);
      await module.ready;
      const run = module.run(['04/04/2024']);
      const filtered = module.filter(new TextEncoder().encode('12/25/1990\n'));
      const samples = await module.renderTones(run.tones, 8000);
      return [new TextDecoder().decode(run.stdout), new TextDecoder().decode(filtered.stdout),
        samples.length];
    }, source);
    assert.deepEqual(out, ['\r\nA warm breezy Wednesday\r\n', 'A cold Tuesday\n', 1]);
    assert.deepEqual(refused, []);
    await context.close();
  });
});

describe('the network', () => {
  test('nothing was requested but the page itself', () => {
    assert.deepEqual(requests, []);
  });
});
