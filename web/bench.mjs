// bench/web's measurements in Debian's headless chromium: the page's sizes, how soon it is ready
// after navigation from disk, and how fast it answers a file of plain dates next to the Linux
// filter on the same file.
//
//   node web/bench.mjs BUILD_WEB LINUX_TOLBRIX LINES ROUNDS
import { spawnSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { pathToFileURL } from 'node:url';
import { gzipSync } from 'node:zlib';

import { launch, openPage } from './browser.mjs';
import { randomSource } from './cases.mjs';

const [buildDir, linuxTolbrix] = process.argv.slice(2, 4).map((path) => resolve(path));
const lines = Number(process.argv[4] ?? 4000000);
const rounds = Number(process.argv[5] ?? 5);
const pagePath = join(buildDir, 'tolbrix.html');
const pageUrl = pathToFileURL(pagePath).href;

function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
}

function plainDates(count) {
  const next = randomSource(11);
  const parts = [];
  for (let i = 0; i < count; ++i) {
    const month = String(next(12) + 1).padStart(2, '0');
    const day = String(next(28) + 1).padStart(2, '0');
    parts.push(`${month}/${day}/${1600 + next(800)}\n`);
  }
  return Buffer.from(parts.join(''));
}

const html = readFileSync(pagePath);
console.log(`tolbrix.html        ${(html.length / 1024).toFixed(1)} KiB (goal <= 160), ` +
  `${(gzipSync(html, { level: 9 }).length / 1024).toFixed(1)} KiB gzipped (goal <= 64)`);

const browser = await launch();
const readyTimes = [];
for (let round = 0; round < Math.max(rounds, 5); ++round) {
  const { page, requests } = await openPage(browser, pageUrl);
  readyTimes.push(await page.evaluate(() => window.tolbrixReadyAt));
  if (requests.length > 0) throw new Error(`the page requested ${requests}`);
  await page.context().close();
}
console.log(`ready               ${median(readyTimes).toFixed(1)} ms after navigation, median of ` +
  `${readyTimes.length} (goal <= 150; all: ${readyTimes.map((t) => t.toFixed(0)).join(' ')})`);

const scratch = mkdtempSync(join(tmpdir(), 'tolbrix-bench-'));
const file = join(scratch, 'plain.txt');
writeFileSync(file, plainDates(lines));
const { page } = await openPage(browser, pageUrl);
await page.getByLabel('Dates file').setInputFiles(file);
await page.locator('#download').waitFor({ state: 'visible', timeout: 600000 });
const linux = [];
const api = [];
const pageFile = [];
for (let round = 0; round < rounds; ++round) {
  // The same file, in turn: the Linux filter, the module's filter on the file's bytes, and the
  // page's own reading of the chosen file in chunks.
  const start = process.hrtime.bigint();
  const run = spawnSync(linuxTolbrix, ['-f', file], { stdio: ['ignore', 'ignore', 'inherit'] });
  if (run.status !== 0) throw new Error('the Linux filter failed');
  linux.push(Number(process.hrtime.bigint() - start) / 1e9);
  api.push(await page.evaluate(async () => {
    const bytes = new Uint8Array(await document.getElementById('file').files[0].arrayBuffer());
    const begin = performance.now();
    window.tolbrix.filter(bytes);
    return (performance.now() - begin) / 1000;
  }));
  pageFile.push(await page.evaluate(async () => {
    const download = document.getElementById('download');
    download.hidden = true;
    const begin = performance.now();
    document.getElementById('file').dispatchEvent(new Event('change'));
    while (download.hidden) await new Promise((done) => setTimeout(done, 1));
    return (performance.now() - begin) / 1000;
  }));
}
const rate = (seconds) => `${(lines / median(seconds) / 1e6).toFixed(2)}M lines/s`;
console.log(`filter, ${lines} plain lines (${(readFileSync(file).length / 1e6).toFixed(0)} MB), median of ${rounds}:`);
console.log(`  Linux tolbrix -f FILE          ${rate(linux)}`);
console.log(`  chromium, tolbrix.filter       ${rate(api)} (goal >= 4M)`);
console.log(`  chromium, the page's file      ${rate(pageFile)} (read in 1 MiB chunks)`);
await browser.close();
rmSync(scratch, { recursive: true });
