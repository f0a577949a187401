// Debian's chromium under playwright-core, as the test and the bench drive it: the browser found
// on PATH (playwright's own download is never used), headless, with nothing of its own going to
// the network.
import { execFileSync } from 'node:child_process';
import { chromium } from 'playwright-core';

export function chromiumOnPath() {
  return execFileSync('sh', ['-c', 'command -v chromium'], { encoding: 'utf8' }).trim();
}

export function launch() {
  return chromium.launch({
    executablePath: chromiumOnPath(),
    headless: true,
    // Playwright adds --no-sandbox itself when it runs as root, and only then.
    chromiumSandbox: process.getuid() !== 0,
    args: ['--headless', '--disable-gpu', '--no-first-run', '--disable-background-networking',
      '--disable-component-update', '--disable-sync'],
  });
}

// A page of `browser` at `url` (the page's file) on which every request but that of the file
// itself fails and is counted in the returned list.
export async function openPage(browser, url) {
  const context = await browser.newContext({ acceptDownloads: true });
  const requests = [];
  await context.route('**/*', (route) => {
    const wanted = route.request().url();
    if (wanted === url) return route.continue();
    requests.push(wanted);
    return route.abort();
  });
  const page = await context.newPage();
  await page.goto(url);
  await page.evaluate(() => window.tolbrix.ready);
  return { page, requests };
}
